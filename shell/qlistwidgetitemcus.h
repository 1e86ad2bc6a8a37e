#ifndef QLISTWIDGETITEMCUS_H
#define QLISTWIDGETITEMCUS_H

#include <QListWidgetItem>

// An item of the page strip that knows its strip.
class QListWidgetItemCus : public QListWidgetItem
{
public:
    QListWidgetItemCus(const QString &title, QListWidget *strip);

    void setData(int role, const QVariant &value) override;
    QListWidget *strip() const { return m_pStrip; }

private:
    QListWidget *m_pStrip;
};

#endif // QLISTWIDGETITEMCUS_H
