#ifndef QTREEWIDGETITEMCUSTOM_H
#define QTREEWIDGETITEMCUSTOM_H

#include <QTreeWidgetItem>

class QResourcePreTreeWidget;

// An item of the gallery's category tree: a plain tree item that knows its tree. A name typed in
// place is checked by the tree before it is taken.
class QTreeWidgetItemCustom : public QTreeWidgetItem
{
public:
    // A non-null parent gets the item as its last child; top-level items are added by the tree.
    explicit QTreeWidgetItemCustom(QTreeWidgetItemCustom *parent = nullptr);

    void setData(int column, int role, const QVariant &value) override;

    QResourcePreTreeWidget *m_pTree = nullptr;
};

#endif // QTREEWIDGETITEMCUSTOM_H
