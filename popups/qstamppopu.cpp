/*
 * Shows three stamp presets as pictures beside their buttons, with a customize row below, on top
 * of the generic row panel. Each paint reads the preset list again, turns an index into a stored
 * path and asks the preview cache for the scaled picture, which spares decoding an unchanged file
 * on every repaint. The user's folder is fixed in the constructor, so paths are resolved against
 * the user known at that time.
 */
#include "qstamppopu.h"

#include "ioptionsmgr.h"
#include "qdrawpopu.h"
#include "qpreviewcache.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The stored path of stamp preset index, empty when the list holds no such preset.
QString stampPath(IOptionsMgr *options, int index)
{
    if (!options)
        return QString();
    QList<tagSigil *> list;
    // The list comes back holding objects that are deleted here, so the path is copied out first
    // and outlives them.
    options->getStampOptions()->readPresets(list);
    const QString path = index >= 0 && index < list.size() ? list.at(index)->strPath : QString();
    qDeleteAll(list);
    return path;
}

} // namespace

QStampPopu::QStampPopu(QDrawPopu *parent, IOptionsMgr *options)
    : QSubPopu(parent, popupTraits(), rows()), m_pOptionsMgr(options)
{
    // Without options the name stays empty and stampPath() finds no preset, so the rows show no
    // pictures.
    if (options)
        m_strUserName = options->getUserOptions()->getUserName();
    m_strStampFolder = QCoreApplication::applicationDirPath() + "/Users/" + m_strUserName + "/";
    creatMenuButton();
    connectRows();
}

QVector<PopupRow> QStampPopu::rows()
{
    const RowClick click = RowClick::HideThenCommand;
    const char *icon = ":/stamp.png";
    return {
        {"sigile1", nullptr, icon, QRect(5, 10, 24, 24), 0, true, QRect(), 0, 180, click, false, 0, 0},
        {"sigile2", nullptr, icon, QRect(5, 58, 24, 24), 0, true, QRect(), 48, 180, click, false, 0, 0},
        {"sigile3", nullptr, icon, QRect(5, 106, 24, 24), 0, true, QRect(), 96, 180, click, false, 0, 0},
        {"sigileCust", QT_TRANSLATE_NOOP("QStampPopu", "Customize..."), icon, QRect(5, 156, 24, 24), 0, false,
            QRect(60, 158, 115, 24), 144, 180, click, false, 0, 0},
    };
}

PopupTraits QStampPopu::popupTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(180, 440);
    traits.pressRect = QRect(0, 0, 180, 192);
    traits.moveRect = QRect(0, 0, 180, 192);
    // Releases are passed up only well below the panel: see mouseReleaseEvent.
    traits.releaseRect = QRect(0, 0, 180, 390);
    traits.bandWidth = 180;
    traits.rowHeight = 48;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    traits.hides = {PopupTraits::Self, PopupTraits::Parent, PopupTraits::Menu, PopupTraits::More};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::NaturalImage;
    traits.frame = QRect(0, 0, 179, 191);
    traits.separators = {144};
    traits.separatorWidth = 180;
    return traits;
}

QPixmap QStampPopu::getPixmap(int index) const
{
    const QString stored = stampPath(m_pOptionsMgr, index);
    if (stored.isEmpty())
        return QPixmap();
    return QPixmap::fromImage(PreviewCache::storedPicture(m_strStampFolder, stored));
}

QPixmap QStampPopu::shownPicture(int index, QSize size) const
{
    const QString stored = stampPath(m_pOptionsMgr, index);
    if (stored.isEmpty())
        return QPixmap();
    // Size and file version are both part of the key, so a replaced photo or another size misses
    // the old entry. The stored path is added because unresolved files share the version "-".
    const QString key = QStringLiteral("stamp row\n%1x%2\n").arg(size.width()).arg(size.height())
        + PreviewCache::fileStamp(m_strStampFolder, stored) + "\n" + stored;
    QPixmap shown = PreviewCache::preview(key);
    if (!shown.isNull())
        return shown;
    const QImage picture = PreviewCache::storedPicture(m_strStampFolder, stored);
    // A failed load is not kept as a preview; storedPicture() already remembers the null image for
    // this file version.
    if (picture.isNull())
        return QPixmap();
    // Squeezed as the panel's painter would draw it, so the kept picture shows the same pixels.
    shown = QPixmap(size);
    shown.fill(Qt::transparent);
    {
        // The enclosing block ends this painter before the pixmap is copied into the cache.
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
    }
    PreviewCache::keep(key, shown);
    return shown;
}

void QStampPopu::mouseReleaseEvent(QMouseEvent *event)
{
    // The base may already have clicked a row and closed the chain; hiding it again does no harm.
    QSubPopu::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Just below the rows a release closes the chain, as a click on "Customize..." would.
    if (QRect(0, 150, 180, height()).contains(event->position().toPoint()))
        hideWindow();
}

void QStampPopu::paintEvent(QPaintEvent *event)
{
    // The base's painter is gone once this call returns, so a second one may open on the panel.
    // Pictures drawn now land on top of the highlight.
    QSubPopu::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The third picture sits one pixel below its band's top.
    const int tops[] = {0, 48, 97};
    for (int i = 0; i < 3; ++i) {
        const QPixmap picture = shownPicture(i, QSize(48, 48));
        if (!picture.isNull())
            painter.drawPixmap(80, tops[i], picture);
    }
}
