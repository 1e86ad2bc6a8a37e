#include "qgraphictranspen.h"

#include "iwbobject.h"
#include "qpenstrokes.h"
#include "qreplayparam.h"
#include "safenumbers.h"
#include "tagioparam.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

const char ClassName[] = "QGraphicTransPen";

} // namespace

QGraphicTransPen::QGraphicTransPen()
{
    m_nCanModifyItems = 75; // width, colour, opacity, erasable
}

QString QGraphicTransPen::getGraphicSubType() const
{
    return QStringLiteral("transpen");
}

IGraphicBase *QGraphicTransPen::clone()
{
    auto *copy = new QGraphicTransPen;
    cloneLines(copy);
    return copy;
}

void QGraphicTransPen::mousePress(QPointF point)
{
    pressAt(point);
}

void QGraphicTransPen::mouseMove(QPointF point)
{
    extendLine(point);
    const QPointF from(SafeNumbers::roundToInt(m_pointPrev[1].x()), SafeNumbers::roundToInt(m_pointPrev[1].y()));
    const QPointF to(SafeNumbers::roundToInt(point.x()), SafeNumbers::roundToInt(point.y()));
    const qreal grow = SafeNumbers::toInt(m_fPenWidth) + 5;
    m_rectUpdate = QRectF(from, to).normalized().adjusted(-grow, -grow, grow, grow);
    m_pointPrev[1] = point;
}

void QGraphicTransPen::calcBound()
{
    m_rectGraphic = QPenStrokes::bound(m_listLines, SafeNumbers::toInt(m_fPenWidth) + 2);
}

int QGraphicTransPen::modifyGraphicProp(const QString &name, int value)
{
    if (name == QLatin1String("opacity")) {
        const int old = m_colorPen.alpha();
        m_colorPen.setAlpha(qBound(0, value, 255));
        return old;
    }
    return QGraphicPen::modifyGraphicProp(name, value);
}

void QGraphicTransPen::setOpacity(float opacity)
{
    if (std::isnan(opacity))
        return;
    m_colorPen.setAlphaF(qBound(0.0f, opacity, 1.0f));
}

float QGraphicTransPen::getOpacity()
{
    return m_colorPen.alphaF();
}

QPen QGraphicTransPen::highlightPen() const
{
    // Join left at the pen's default: the outline is filled once, whatever its joins.
    QPen pen(m_colorPen);
    pen.setBrush(QBrush(m_colorPen));
    pen.setWidth(SafeNumbers::toInt(m_fPenWidth));
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void QGraphicTransPen::paintDot(QPainter *painter, QPointF point) const
{
    const float w = m_fPenWidth;
    const QRect square(SafeNumbers::toInt(float(point.x()) - w / 2), SafeNumbers::toInt(float(point.y()) - w / 2),
        SafeNumbers::toInt(w), SafeNumbers::toInt(w));
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_colorPen);
    painter->drawEllipse(square);
    painter->restore();
}

void QGraphicTransPen::mouseRelease(QPointF point)
{
    QGraphicPen::mouseRelease(point);
    m_bLiveEnded = true;
}

void QGraphicTransPen::paintWholeStroke(QPixmap &page, QPixmap &back, float zoom)
{
    const QList<QPointF> &line = m_listLines.last();
    // The whole stroke is laid afresh over the page as it was before the stroke began, so the
    // translucent colour never builds up where the pointer passes twice.
    page = back.copy();
    {
        QPainter painter(&page);
        painter.scale(zoom, zoom);
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (line.size() == 1)
            paintDot(&painter, line.first());
        else
            painter.strokePath(QPenStrokes::straightPath(line), highlightPen());
    }
    m_liveGrid.clear();
    m_liveGrid.follow(line);
    m_live.page = page.cacheKey();
    m_live.back = back.cacheKey();
    m_live.zoom = zoom;
    m_live.lines = int(m_listLines.size());
    m_live.points = int(line.size());
}

void QGraphicTransPen::drawLastModify(QPixmap &page, QPixmap &back, QRectF *, float zoom)
{
    if (m_listLines.isEmpty() || m_listLines.last().isEmpty())
        return;
    const QList<QPointF> &line = m_listLines.last();
    const bool goesOn = m_live.points > 0 && m_live.page == page.cacheKey() && m_live.back == back.cacheKey()
        && m_live.zoom == zoom && zoom > 0 && page.size() == back.size() && m_live.lines == m_listLines.size()
        && line.size() >= m_live.points;
    if (!goesOn || line.size() == 1) {
        paintWholeStroke(page, back, zoom);
    } else if (line.size() > m_live.points) {
        // Laying the longer stroke afresh changes only the pixels within reach of the segments
        // the new points add (the old end's cap becomes a join there): that area is restored
        // from the page before the stroke and the part of the stroke that reaches it is laid
        // over it once, so the page ends exactly as a whole new lay would leave it.
        qreal left = line.at(m_live.points - 1).x(), right = left;
        qreal top = line.at(m_live.points - 1).y(), bottom = top;
        for (int i = m_live.points; i < line.size(); ++i) {
            left = qMin(left, line.at(i).x());
            right = qMax(right, line.at(i).x());
            top = qMin(top, line.at(i).y());
            bottom = qMax(bottom, line.at(i).y());
        }
        // Half the width, the rounding of a first dot's square and the antialiasing.
        const qreal reach = m_fPenWidth / 2 + 3;
        const QRect area = QRectF(QPointF((left - reach) * zoom, (top - reach) * zoom),
                               QPointF((right + reach) * zoom, (bottom + reach) * zoom))
                               .toAlignedRect()
                               .adjusted(-2, -2, 2, 2)
            & page.rect();
        m_liveGrid.follow(line);
        const QRectF pageArea(area.x() / zoom, area.y() / zoom, area.width() / zoom, area.height() / zoom);
        QPainterPath path;
        SegmentGrid<QPointF>::addSegments(path, line, m_liveGrid.near(line, pageArea, reach + 2 / zoom));
        {
            QPainter painter(&page);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawPixmap(area, back, area);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setClipRect(area);
            painter.scale(zoom, zoom);
            painter.setRenderHint(QPainter::Antialiasing, true);
            if (!path.isEmpty())
                painter.strokePath(path, highlightPen());
        }
        m_live.page = page.cacheKey();
        m_live.points = int(line.size());
    }
    if (m_bLiveEnded) {
        // The finished stroke is painted from the page from now on.
        m_liveGrid.clear();
        m_live = LiveInk();
        m_bLiveEnded = false;
    }
}

void QGraphicTransPen::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    painter->save();
    if (clip && !m_bReplayMode)
        uniteClipRect(painter, *clip);
    setGraphicsTransform(painter);
    const QPen pen = highlightPen();
    painter->setPen(pen);
    if (antialias)
        painter->setRenderHint(QPainter::Antialiasing, true);
    for (const QList<QPointF> &line : std::as_const(m_listLines)) {
        if (line.isEmpty())
            continue;
        if (line.size() == 1)
            paintDot(painter, line.first());
        else
            painter->strokePath(QPenStrokes::straightPath(line), pen);
    }
    painter->restore();
    QGraphicBase::draw(painter, clip, antialias);
}

int QGraphicTransPen::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    if (link != 0 || m_listLines.isEmpty())
        return link;
    return hitsLines(LP2GP(point), m_fPenWidth, m_fPenWidth) ? bodyHitCode() : 0;
}

void QGraphicTransPen::replay(QPainter *painter, QReplayParam *replay)
{
    if (!painter || !replay || replay->isStop())
        return;
    const QTransform toFrame = painter->worldTransform();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    setGraphicsTransform(painter);
    const QPen pen = highlightPen();
    painter->setPen(pen);

    // Where the object shows now, moved or turned: restored before every segment and repainted
    // after it. Without an engine the repaint falls back to the page rectangle itself.
    const QRectF shown = getRotateBound();
    const QRect area = QPenStrokes::replayArea(shown);

    for (const QList<QPointF> &line : std::as_const(m_listLines)) {
        if (replay->isStop())
            break;
        if (line.isEmpty())
            continue;
        if (line.size() == 1) {
            paintDot(painter, line.first());
            continue;
        }
        // Earlier strokes of the object stay on the frame: the snapshot is taken per stroke.
        const QImage snapshot = QPenStrokes::frameSnapshot(replay);
        QPainterPath path(line.first());
        for (int i = 1; i < line.size() && !replay->isStop(); ++i) {
            QPenStrokes::restoreSnapshot(painter, toFrame, snapshot, shown);
            path.lineTo(line[i]);
            painter->strokePath(path, pen);
            replayStep(replay, area);
        }
    }
    painter->restore();
}

bool QGraphicTransPen::read(tagIoParam *io)
{
    if (!QGraphicPen::read(io))
        return false;
    auto *element = static_cast<IWBObject *>(io->pNode);
    m_fPenWidth = repairedReadValue(m_fPenWidth, 1.0f, "stroke width");
    return readLines(element, ClassName);
}

int QGraphicTransPen::getLastLine(QList<QPointF> &out, bool remove)
{
    // The bound keeps covering the removed stroke until it is computed again.
    return takeLastLine(out, remove);
}
