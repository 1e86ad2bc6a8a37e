#include "qgraphictexturepen.h"

#include "ipelanor.h"
#include "iresmgr.h"
#include "iwbobject.h"
#include "qgparam.h"
#include "qpenstrokes.h"
#include "qreplayparam.h"
#include "safenumbers.h"
#include "tagioparam.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

namespace {

const char TexturePenClassName[] = "QGraphicTexturePen";
const float DefaultWidth = 15.0f;

int maskFor(bool border)
{
    return border ? 67 : 65; // without a border the colour shows nowhere, so it is not editable
}

} // namespace

QGraphicTexturePen::QGraphicTexturePen()
{
    m_fPenWidth = DefaultWidth;
    takeBorderPenFromBase();
    m_nCanModifyItems = 67;
}

bool QGraphicTexturePen::init(QGParam &param)
{
    const auto *record = static_cast<const tagTexturePen *>(param.getData());
    if (!record)
        return false;
    m_bBorder = record->bBorder;
    m_penProp = record->pen;
    m_refTexture.setPath(record->strTexture);
    mirrorBorderPen();
    if (!m_bBorder)
        m_nCanModifyItems = maskFor(false);
    return true;
}

void QGraphicTexturePen::mirrorBorderPen()
{
    m_fPenWidth = m_penProp.fWidth;
    m_colorPen = m_penProp.color;
    m_nStartCap = LineCapStyle(m_penProp.nStartCap);
    m_nEndCap = LineCapStyle(m_penProp.nEndCap);
    m_nPenStyle = Qt::PenStyle(m_penProp.nPenStyle);
}

void QGraphicTexturePen::takeBorderPenFromBase()
{
    m_penProp.fWidth = m_fPenWidth;
    m_penProp.color = m_colorPen;
    m_penProp.nStartCap = m_nStartCap;
    m_penProp.nEndCap = m_nEndCap;
    m_penProp.nPenStyle = m_nPenStyle;
}

QString QGraphicTexturePen::getGraphicSubType() const
{
    return QStringLiteral("Texturepen");
}

IGraphicBase *QGraphicTexturePen::clone()
{
    auto *copy = new QGraphicTexturePen;
    cloneBase(copy);
    copy->m_bBorder = m_bBorder;
    copy->m_penProp = m_penProp;
    copy->m_refTexture = m_refTexture;
    copy->mirrorBorderPen();
    copy->m_listLines = m_listLines;
    return copy;
}

void QGraphicTexturePen::mousePress(QPointF point)
{
    pressAt(point);
    m_liveGrid.clear();
    m_bLiveTextureRead = false;
    m_bLiveEnded = false;
}

void QGraphicTexturePen::mouseRelease(QPointF point)
{
    QGraphicPen::mouseRelease(point);
    m_bLiveEnded = true;
}

void QGraphicTexturePen::mouseMove(QPointF point)
{
    extendLine(point);
    // The live drawing advances the previous point.
    const QPointF from(SafeNumbers::roundToInt(m_pointPrev[1].x()), SafeNumbers::roundToInt(m_pointPrev[1].y()));
    const QPointF to(SafeNumbers::roundToInt(point.x()), SafeNumbers::roundToInt(point.y()));
    const qreal grow = 5.0f + m_fPenWidth;
    m_rectUpdate = QRectF(from, to).normalized().adjusted(-grow, -grow, grow, grow);
}

void QGraphicTexturePen::calcBound()
{
    m_rectGraphic = QPenStrokes::bound(m_listLines, 2.0f + m_fPenWidth);
}

int QGraphicTexturePen::modifyGraphicProp(const QString &name, int value)
{
    const int old = QGraphicPen::modifyGraphicProp(name, value);
    takeBorderPenFromBase();
    return old;
}

void QGraphicTexturePen::setPenWidth(float width)
{
    m_penProp.fWidth = width;
    mirrorBorderPen();
    calcBound();
}

float QGraphicTexturePen::getPenWidth()
{
    return m_penProp.fWidth;
}

void QGraphicTexturePen::setPenColor(QColor color)
{
    m_penProp.color = color;
    mirrorBorderPen();
    calcBound();
}

QColor QGraphicTexturePen::getPenColor()
{
    return m_penProp.color;
}

QImage QGraphicTexturePen::loadTexture() const
{
    return m_refTexture.readImage();
}

QPen QGraphicTexturePen::plainPen() const
{
    return QPen(m_penProp.color, SafeNumbers::toInt(m_fPenWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void QGraphicTexturePen::strokeTextured(
    QPainter *painter, const QPainterPath &path, const QImage &texture, const QPen &plain) const
{
    const float bw = m_penProp.fWidth;
    if (!m_bBorder) {
        if (texture.isNull())
            painter->strokePath(path, plain);
        else
            painter->strokePath(
                path, QPen(QBrush(texture), SafeNumbers::toInt(bw), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        return;
    }
    painter->strokePath(path, plain);
    if (texture.isNull())
        return;
    // The textured core inside the border.
    float core;
    if (bw <= 1)
        core = bw - 0.5f;
    else if (bw <= 2)
        core = bw - 1;
    else if (bw <= 4)
        core = bw - 2;
    else
        core = bw - 4;
    painter->strokePath(
        path, QPen(QBrush(texture), SafeNumbers::toInt(core), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void QGraphicTexturePen::paintDot(QPainter *painter, QPointF point, const QImage &texture) const
{
    const float w = m_fPenWidth;
    const QRect square(SafeNumbers::toInt(float(point.x()) - w / 2), SafeNumbers::toInt(float(point.y()) - w / 2),
        SafeNumbers::toInt(w), SafeNumbers::toInt(w));
    painter->save();
    painter->setPen(QPen(m_penProp.color, 0));
    if (!texture.isNull()) {
        if (!m_bBorder)
            painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(texture));
    }
    painter->drawEllipse(square);
    painter->restore();
}

void QGraphicTexturePen::paintStrokes(QPainter *painter, const QImage &texture, const QPen &plain) const
{
    QPainterPath common;
    for (const QList<QPointF> &line : std::as_const(m_listLines)) {
        if (line.size() == 1)
            paintDot(painter, line.first(), texture);
        else if (line.size() > 1)
            common.addPath(QPenStrokes::straightPath(line));
    }
    if (!common.isEmpty())
        strokeTextured(painter, common, texture, plain);
}

void QGraphicTexturePen::paintStrokesNear(
    QPainter *painter, const QRectF &area, qreal reach, const QImage &texture, const QPen &plain)
{
    // Dots and segments farther away leave the area's pixels as they are; the segments that
    // remain keep their order and their runs, so the area is painted as by the whole strokes.
    QPainterPath common;
    for (int k = 0; k < m_listLines.size(); ++k) {
        const QList<QPointF> &line = m_listLines.at(k);
        if (line.size() == 1) {
            if (SegmentGrid<QPointF>::meets(line.first(), line.first(), area, reach))
                paintDot(painter, line.first(), texture);
            continue;
        }
        if (k + 1 == m_listLines.size()) {
            m_liveGrid.follow(line);
            SegmentGrid<QPointF>::addSegments(common, line, m_liveGrid.near(line, area, reach));
            continue;
        }
        QList<int> near;
        for (int i = 0; i + 1 < line.size(); ++i)
            if (SegmentGrid<QPointF>::meets(line.at(i), line.at(i + 1), area, reach))
                near.append(i);
        SegmentGrid<QPointF>::addSegments(common, line, near);
    }
    if (!common.isEmpty())
        strokeTextured(painter, common, texture, plain);
}

void QGraphicTexturePen::drawLastModify(QPixmap &page, QPixmap &, QRectF *, float zoom)
{
    if (m_listLines.isEmpty() || m_listLines.last().isEmpty())
        return;
    const QList<QPointF> &line = m_listLines.last();
    if (!m_bLiveTextureRead) {
        m_liveTexture = loadTexture();
        m_bLiveTextureRead = true;
    }
    const QImage &texture = m_liveTexture;
    {
        QPainter painter(&page);
        painter.scale(zoom, zoom);
        if (line.size() == 1) {
            paintDot(&painter, line.first(), texture);
        } else {
            // Only the newest segment's area changes; the strokes are painted there as a whole,
            // so the pattern joins the earlier segments without a seam.
            const QPointF last = line.last();
            const qreal bw = m_penProp.fWidth;
            const QRectF clip = QRectF(m_pointPrev[1], last).normalized().adjusted(-bw, -bw, bw, bw);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setClipRect(clip, Qt::ReplaceClip);
            if (zoom > 0) {
                // Half the width, the whole pixels the clip is widened to and the antialiasing.
                const qreal reach = bw / 2 + 2 + 3 / zoom;
                paintStrokesNear(&painter, clip, reach, texture, plainPen());
            } else {
                paintStrokes(&painter, texture, plainPen());
            }
            m_pointPrev[1] = last;
        }
    }
    if (m_bLiveEnded) {
        // The finished object reads its file whenever it is painted.
        m_liveGrid.clear();
        m_liveTexture = QImage();
        m_bLiveTextureRead = false;
        m_bLiveEnded = false;
    }
}

void QGraphicTexturePen::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    painter->save();
    const bool clipped = clip && !m_bReplayMode;
    QRectF area;
    if (clipped) {
        // Widened by the larger scale factor, so that a scaled-up stroke's edge is not cut.
        const float m = float(qMax(m_sizeScale.width(), m_sizeScale.height()));
        if (m < 1)
            area = QRectF(clip->x() - 1, clip->y() - 1, clip->width() + 3, clip->height() + 3);
        else
            area = QRectF(clip->x() - m, clip->y() - m, clip->width() + 3 * m, clip->height() + 3 * m);
        area = area.intersected(getRotateBound());
        uniteClipRect(painter, area);
    }
    setGraphicsTransform(painter);
    if (antialias)
        painter->setRenderHint(QPainter::Antialiasing, true);
    paintStrokes(painter, loadTexture(), plainPen());
    painter->restore();

    // The decorations are limited to the same area; the caller's painter is left as it was.
    painter->save();
    if (clipped)
        uniteClipRect(painter, area);
    QGraphicBase::draw(painter, clip, antialias);
    painter->restore();
}

int QGraphicTexturePen::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    if (link != 0 || m_listLines.isEmpty())
        return link;
    return hitsLines(LP2GP(point), m_fPenWidth, m_fPenWidth) ? bodyHitCode() : 0;
}

int QGraphicTexturePen::invoke(unsigned int id, void *data, unsigned int param)
{
    switch (id) {
    case 85:
        // A reference refused on read is not handed out: it must never be registered or copied.
        if (auto *path = static_cast<QString *>(data))
            *path = m_refTexture.openPath();
        return 0;
    case 129:
        if (const auto *path = static_cast<const QString *>(data))
            m_refTexture.setPath(*path);
        return 0;
    default:
        return QGraphicLinePen::invoke(id, data, param);
    }
}

void QGraphicTexturePen::textureReplayStep(QReplayParam *replay, const QRect &area)
{
    // Without an engine the page rectangle itself is repainted.
    IPelanor *engine = replay->getPelanor();
    QRect view = engine ? engine->rectFromDrawPageToView(area) : area;
    view.adjust(-35, -35, 70, 70);
    requestReplayRepaint(replay, view);
    replay->delay(0);
}

void QGraphicTexturePen::replay(QPainter *painter, QReplayParam *replay)
{
    if (!painter || !replay || replay->isStop())
        return;
    const QTransform toFrame = painter->worldTransform();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    setGraphicsTransform(painter);
    const QPen plain(m_penProp.color, SafeNumbers::toInt(m_fPenWidth), Qt::SolidLine, Qt::RoundCap);
    painter->setPen(plain);

    // Where the object shows now, moved or turned.
    const QRectF shown = getRotateBound();
    const QRect area = QPenStrokes::replayArea(shown);
    const QImage snapshot = QPenStrokes::frameSnapshot(replay);
    const QImage texture = loadTexture(); // read here, on the replay thread, as an image

    // Each step lays the strokes replayed so far afresh over the snapshot, as one common path,
    // so earlier strokes stay and the pattern runs on as in the finished object.
    QList<QPointF> dots;
    QPainterPath done;
    for (const QList<QPointF> &line : std::as_const(m_listLines)) {
        if (replay->isStop())
            break;
        if (line.isEmpty())
            continue;
        if (line.size() == 1) {
            paintDot(painter, line.first(), texture);
            dots.append(line.first());
            textureReplayStep(replay, area);
            continue;
        }
        QPainterPath path(line.first());
        for (int i = 1; i < line.size() && !replay->isStop(); ++i) {
            QPenStrokes::restoreSnapshot(painter, toFrame, snapshot, shown);
            for (const QPointF &dot : std::as_const(dots))
                paintDot(painter, dot, texture);
            path.lineTo(line[i]);
            QPainterPath all = done;
            all.addPath(path);
            strokeTextured(painter, all, texture, plain);
            textureReplayStep(replay, area);
        }
        done.addPath(path);
    }
    textureReplayStep(replay, area);
    painter->restore();
}

bool QGraphicTexturePen::save(tagIoParam *io)
{
    if (!QGraphicPen::save(io))
        return false;
    auto *element = static_cast<IWBObject *>(io->pNode);
    element->setWBObjectAttribute(QStringLiteral("border"), m_bBorder ? 1 : 0);
    QString veins = m_refTexture.path();
    // A packaged save carries the file into the package and stores the name it got there. A
    // texture whose file is gone is no error (its strokes are painted plain): its path is kept.
    const bool present = QFileInfo(m_refTexture.openPath()).isFile();
    if ((io->nFlags & IO_PACKAGED) && present
        && !m_refTexture.packageEntry(io->pWBResMgr, QFileReference::Folder::Images, veins))
        return false;
    element->setWBObjectAttribute(QStringLiteral("veins"), veins);
    saveLines(element);
    return true;
}

bool QGraphicTexturePen::read(tagIoParam *io)
{
    if (!QGraphicPen::read(io))
        return false;
    auto *element = static_cast<IWBObject *>(io->pNode);
    m_fPenWidth = repairedReadValue(m_fPenWidth, DefaultWidth, "stroke width");
    takeBorderPenFromBase();

    int border = 0;
    element->getWBObjectAttribute(QStringLiteral("border"), border);
    m_bBorder = border != 0;

    QString veins;
    element->getWBObjectAttribute(QStringLiteral("veins"), veins);
    m_refTexture.setStored(veins, io);
    // Only a file that may be opened is registered again: a refused one is never copied.
    if ((io->nFlags & IO_REGISTER_ON_READ) && io->pResMgr && m_refTexture.isUsable()) {
        QString registered = m_refTexture.path();
        io->pResMgr->queryResource(registered, registered, RES_IMAGE);
        m_refTexture.setStored(registered, io);
    }

    if (!QPenStrokes::readStrokes(element, m_listLines, TexturePenClassName))
        return false;
    m_nCanModifyItems = maskFor(m_bBorder);
    calcBound();
    return true;
}

int QGraphicTexturePen::getLastLine(QList<QPointF> &out, bool remove)
{
    // The bound keeps covering the removed stroke until it is computed again.
    return takeLastLine(out, remove);
}
