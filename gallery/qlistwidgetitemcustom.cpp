/*
 * A list entry whose in-place edits go through its QToolBoxList: setData has a new caption checked
 * there, warns if it is taken or empty, and stores it only once the list accepts the rename.
 */
#include "qlistwidgetitemcustom.h"

#include "qtoolboxlist.h"

QListWidgetItemCustom::QListWidgetItemCustom(const QString &caption, QToolBoxList *list)
    : QListWidgetItem(caption, nullptr, QListWidgetItem::Type), m_pList(list)
{
}

void QListWidgetItemCustom::setData(int role, const QVariant &value)
{
    // Other roles, or a null list, skip the checks.
    if (role != Qt::EditRole || value.typeId() != QMetaType::QString || !m_pList) {
        QListWidgetItem::setData(role, value);
        return;
    }
    const QString text = value.toString();
    if (m_pList->isNameExists(text)) {
        m_pList->showWarning(QStringLiteral("The name had existed!"));
        return;
    }
    if (text.isEmpty()) {
        m_pList->showWarning(QStringLiteral("The name can't be empty!"));
        return;
    }
    if (m_pList->renameCaption(text))
        QListWidgetItem::setData(role, value);
}
