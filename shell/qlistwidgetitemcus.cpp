#include "qlistwidgetitemcus.h"

QListWidgetItemCus::QListWidgetItemCus(const QString &title, QListWidget *strip)
    : QListWidgetItem(title), m_pStrip(strip)
{
}

void QListWidgetItemCus::setData(int role, const QVariant &value)
{
    // A title is kept exactly as given, whatever type carried it.
    if (value.typeId() == QMetaType::QString)
        QListWidgetItem::setData(role, value.toString());
    else
        QListWidgetItem::setData(role, value);
}
