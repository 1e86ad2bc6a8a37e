#include "qtreewidgetitemcustom.h"

QTreeWidgetItemCustom::QTreeWidgetItemCustom(QTreeWidgetItemCustom *parent)
    : QTreeWidgetItem(parent, QTreeWidgetItem::Type)
{
}
