#include "qgraphicpicture.h"

#include "ipelanor.h"
#include "iresmgr.h"
#include "iwbobject.h"
#include "qreplayparam.h"
#include "safenumbers.h"
#include "tagioparam.h"

#include <QPainter>
#include <QPixmap>

namespace {

const QString Href = QStringLiteral("xlink:href");
const QString XlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");
// Every wait of a picture's replay lasts this long, whatever the replay's pace.
constexpr unsigned int PictureReplayMs = 500;

QImage loadPicture(const QFileReference &file)
{
    return file.readImage();
}

} // namespace

QColor QGraphicPicture::getPenColor()
{
    return Qt::black;
}

void QGraphicPicture::drawLastModify(QPixmap &page, QPixmap &, QRectF *view, float zoom)
{
    QPainter painter(&page);
    painter.scale(zoom, zoom);
    draw(&painter, view, true);
}

void QGraphicPicture::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    // The caller's clip grows a little, so that a scaled picture's smoothed edge is repainted too.
    const bool unite = clip && !m_bReplayMode;
    QRectF area;
    if (unite) {
        float m = float(qMax(m_sizeScale.width(), m_sizeScale.height()));
        if (m < 1)
            m = 1;
        area = QRectF(clip->left() - m, clip->top() - m, clip->width() + 3 * m, clip->height() + 3 * m)
                   .intersected(getRotateBound());
    }

    painter->save();
    if (antialias)
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (unite)
        uniteClipRect(painter, area);
    setGraphicsTransform(painter);
    if (m_image.isNull())
        m_image = loadPicture(m_file);
    paintPicture(painter, m_image);
    painter->restore();
    // The grown area stays in the caller's clip.
    if (unite)
        uniteClipRect(painter, area);

    QGraphicBase::draw(painter, clip, antialias);
}

void QGraphicPicture::paintPicture(QPainter *painter, const QImage &picture) const
{
    if (picture.isNull())
        return;
    const QRectF target = m_rectGraphic.adjusted(2, 2, -2, -2);
    painter->drawImage(target, picture, QRectF(0, 0, picture.width(), picture.height()));
}

int QGraphicPicture::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    if (link != 0)
        return link;
    const QPointF q = LP2GP(point);
    const QPointF whole(SafeNumbers::roundToInt(q.x()), SafeNumbers::roundToInt(q.y()));
    // Transparent parts of the picture count as the object.
    return m_rectGraphic.contains(whole) ? bodyHitCode() : 0;
}

void QGraphicPicture::replay(QPainter *painter, QReplayParam *replay)
{
    if (!painter || !replay)
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    setGraphicsTransform(painter);
    // A picture of its own: the replay thread leaves the drawn object's cache alone.
    paintPicture(painter, loadPicture(m_file));
    painter->restore();

    // Where the object shows now, so that a moved or turned picture repaints its own place.
    const QRectF bound = getRotateBound();
    IPelanor *engine = replay->getPelanor();
    QRectF view = engine ? engine->rectFromDrawPageToView(bound) : bound;
    view.adjust(-5, -5, 5, 5);
    requestReplayRepaint(replay,
        QRect(SafeNumbers::roundToInt(view.left()), SafeNumbers::roundToInt(view.top()),
            SafeNumbers::roundToInt(view.width()), SafeNumbers::roundToInt(view.height())));
    replay->delay(PictureReplayMs);
}

bool QGraphicPicture::save(tagIoParam *io)
{
    auto *element = io ? static_cast<IWBObject *>(io->pNode) : nullptr;
    if (!element || !QGraphicBase::save(io))
        return false;

    element->setWBObjectAttribute(QStringLiteral("x"), SafeNumbers::toInt(m_rectGraphic.left()));
    element->setWBObjectAttribute(QStringLiteral("y"), SafeNumbers::toInt(m_rectGraphic.top()));
    element->setWBObjectAttribute(QStringLiteral("width"), SafeNumbers::toInt(m_rectGraphic.width()));
    element->setWBObjectAttribute(QStringLiteral("height"), SafeNumbers::toInt(m_rectGraphic.height()));
    element->setWBObjectAttribute(QStringLiteral("xmlns:xlink"), XlinkNamespace);

    QString href = m_file.path();
    // The package stores the file under the name it gives (a second "cat.png" becomes
    // "cat1.png"); a file that cannot be copied fails the save rather than leave a dead reference.
    if ((io->nFlags & IO_PACKAGED) && !m_file.packageEntry(io->pWBResMgr, QFileReference::Folder::Images, href))
        return false;
    element->setWBObjectAttribute(Href, href);
    return true;
}

bool QGraphicPicture::read(tagIoParam *io)
{
    auto *element = io ? static_cast<IWBObject *>(io->pNode) : nullptr;
    if (!element || !QGraphicBase::read(io))
        return false;

    QString href;
    if (!element->getWBObjectAttribute(Href, href))
        return false;
    m_file.setStored(href, io);
    if ((io->nFlags & IO_REGISTER_ON_READ) && io->pResMgr && m_file.isUsable()) {
        const QString path = m_file.path();
        QString stored = path;
        io->pResMgr->queryResource(path, stored, RES_IMAGE);
        m_file.setPath(stored);
    }

    int values[4] = {0, 0, 0, 0};
    const char *names[4] = {"x", "y", "width", "height"};
    bool damaged = false;
    for (int i = 0; i < 4; ++i) {
        element->getWBObjectAttribute(QString::fromLatin1(names[i]), values[i]);
        if (!SafeNumbers::isSane(values[i])) {
            values[i] = 0;
            damaged = true;
        }
    }
    if (damaged)
        qWarning("QGraphicPicture::read: damaged place or size of object %d, set to 0", m_nGraphicID);
    m_rectGraphic = QRectF(values[0], values[1], values[2], values[3]);
    return true;
}

void QGraphicPicture::clonePicture(QGraphicPicture *target)
{
    cloneBase(target);
    target->m_file = m_file;
}
