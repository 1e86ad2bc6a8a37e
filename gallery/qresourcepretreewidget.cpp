#include "qresourcepretreewidget.h"

#include "qgalleryresourcemgr.h"
#include "qtreewidgetitemcustom.h"
#include "tagresourceitems.h"

#include <QHeaderView>

QResourcePreTreeWidget::QResourcePreTreeWidget(const QString &appDir, QWidget *parent)
    : QTreeWidget(parent), m_pStore(new QGalleryResourceMgr(appDir))
{
    setColumnCount(1);
    header()->hide();
}

QResourcePreTreeWidget::~QResourcePreTreeWidget()
{
    clearListed();
    clear();
    m_pStore->release();
}

QGalleryResourceMgr *QResourcePreTreeWidget::store() const
{
    return m_pStore;
}

QTreeWidgetItemCustom *QResourcePreTreeWidget::currentCustomItem() const
{
    return m_pCurrent;
}

QString QResourcePreTreeWidget::displayPath(const QTreeWidgetItem *item)
{
    QStringList parts;
    for (; item; item = item->parent())
        parts.prepend(item->text(0));
    return parts.join('/');
}

void QResourcePreTreeWidget::setCurrentCustomItem(QTreeWidgetItemCustom *item)
{
    if (!item)
        return;
    m_pCurrent = item;
    setCurrentItem(item);
    clearListed();
    m_pStore->getFileInfoByClassifyName(displayPath(item), m_listed);
}

const QList<tagResourceItems *> &QResourcePreTreeWidget::listedItems() const
{
    return m_listed;
}

void QResourcePreTreeWidget::clearListed()
{
    for (tagResourceItems *record : std::as_const(m_listed)) {
        delete record->image;
        delete record;
    }
    m_listed.clear();
}
