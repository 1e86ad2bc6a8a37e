#ifndef QLISTWIDGETITEMCUSTOM_H
#define QLISTWIDGETITEMCUSTOM_H

#include <QListWidgetItem>

class QToolBoxList;

// A row of a gallery list. A caption typed in place is checked by the list before it is taken.
class QListWidgetItemCustom : public QListWidgetItem
{
public:
    QListWidgetItemCustom(const QString &caption, QToolBoxList *list);

    void setData(int role, const QVariant &value) override;

    QToolBoxList *m_pList = nullptr;
};

#endif // QLISTWIDGETITEMCUSTOM_H
