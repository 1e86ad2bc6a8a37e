#ifndef QADDCATEGORYDIALOG_H
#define QADDCATEGORYDIALOG_H

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItemCustom;

// Asks for the name of a new category below the given parent; accepted only with a name that is
// not empty, holds no "/" and no sibling carries yet.
class QAddCategoryDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QAddCategoryDialog(QWidget *parent = nullptr);

    void setTreeItem(QTreeWidgetItemCustom *item) { m_pTreeItem = item; }
    QTreeWidgetItemCustom *getTreeItem() const { return m_pTreeItem; }

    QLineEdit *m_pLedParentName = nullptr;
    QLineEdit *m_pLedNewCategoryName = nullptr;

public slots:
    void slotOk();

private:
    QTreeWidgetItemCustom *m_pTreeItem = nullptr;
};

#endif // QADDCATEGORYDIALOG_H
