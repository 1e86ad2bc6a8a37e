/*
 * Turns a pointer drag into two box corners and paints, hit-tests and replays the figure between
 * them. A press starts the drag, moves pass through dragCorner() so a subclass can constrain the
 * corner, and the release computes the bound. Page drawing and replay both end in paintBox(), so
 * they look the same.
 */
#include "qgraphicboxshape.h"

#include <QPainter>

void QGraphicBoxShape::mousePress(QPointF point)
{
    startDrag(point, 2);
}

void QGraphicBoxShape::mouseMove(QPointF point)
{
    if (!m_listPoints.isEmpty())
        dragSecondVertex(dragCorner(point));
}

void QGraphicBoxShape::mouseRelease(QPointF)
{
    calcBound();
}

QPointF QGraphicBoxShape::dragCorner(QPointF point)
{
    return point;
}

QPen QGraphicBoxShape::figurePen() const
{
    return outlinePen();
}

void QGraphicBoxShape::paintBox(QPainter *painter, const QRectF &box)
{
    if (m_shapProp.brush.bFill) {
        // The outline is centred on the box edge, so the fill stops half a pen width inside it. A
        // pen of 4 on a box of 100 by 50 leaves 96 by 46 to fill; a box 4 wide gets no fill.
        const qreal inset = 0.5 * m_shapProp.pen.fWidth;
        const QRectF inner = box.adjusted(inset, inset, -inset, -inset);
        if (inner.width() > 0 && inner.height() > 0) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QBrush(m_shapProp.brush.fillColor, Qt::SolidPattern));
            drawFigure(painter, inner);
        }
    }
    painter->setPen(figurePen());
    painter->setBrush(Qt::NoBrush);
    drawFigure(painter, box);
}

void QGraphicBoxShape::drawBox(QPainter *painter, QRectF *clip, bool antialias)
{
    if (m_listPoints.size() < 2)
        return;
    beginPaint(painter, clip, antialias);
    if (m_shapProp.brush.bFill)
        raiseFaintFill();
    paintBox(painter, QRectF(m_listPoints.at(0), m_listPoints.at(1)).normalized());
    painter->restore();
}

void QGraphicBoxShape::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    drawBox(painter, clip, antialias);
    QGraphicBase::draw(painter, clip, antialias);
}

int QGraphicBoxShape::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    if (link != 0)
        return link;
    if (m_listPoints.size() < 2)
        return 0;
    const QPointF local = LP2GP(point);
    const QRectF box = vertexBox();
    // The inside counts only when it is filled; otherwise the point must be near the outline,
    // within a stroke 5 units wider than the pen.
    if (m_shapProp.brush.bFill && figureContains(box, local))
        return bodyHitCode();
    return strokeContains(figureOutline(box), m_shapProp.pen.fWidth + 5, local) ? bodyHitCode() : 0;
}

void QGraphicBoxShape::replay(QPainter *painter, QReplayParam *replay)
{
    replayGrowingBox(painter, replay, [this](QPainter *p, const QRectF &box) {
        setGraphicsTransform(p);
        if (m_shapProp.brush.bFill)
            raiseFaintFill();
        paintBox(p, box);
    });
}
