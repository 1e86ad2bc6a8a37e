/*
 * Checks a name typed into column 0 of a tree item before the item keeps it; the tree gives the
 * verdict and shows the warnings. Other data, and edits on an item without a tree, go straight to
 * QTreeWidgetItem.
 */
#include "qtreewidgetitemcustom.h"

#include "qresourcepretreewidget.h"

QTreeWidgetItemCustom::QTreeWidgetItemCustom(QTreeWidgetItemCustom *parent)
    : QTreeWidgetItem(parent, QTreeWidgetItem::Type)
{
}

void QTreeWidgetItemCustom::setData(int column, int role, const QVariant &value)
{
    if (column != 0 || role != Qt::EditRole || value.typeId() != QMetaType::QString || !m_pTree) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    const QString name = value.toString();
    if (m_pTree->isNameExists(name)) {
        m_pTree->showWarning(QStringLiteral("The name had existed!"));
        return;
    }
    if (name.isEmpty()) {
        m_pTree->showWarning(QStringLiteral("The name can't be empty!"));
        return;
    }
    // The name becomes a part of the category's path, where "/" separates the parts.
    if (name.contains(QLatin1Char('/'))) {
        m_pTree->showWarning(QStringLiteral("The category name can't contain \"/\"!"));
        return;
    }
    // The tree renames first, while the item still holds its old text; a refused rename leaves
    // that text in place.
    if (!m_pTree->renameCaption(name))
        return;
    QTreeWidgetItem::setData(column, role, value);
}
