/*
 * Keeps a right triangle as three points in a fixed order: press, right-angle corner, pointer. A
 * drag rewrites the last two, while the handles, the edit points and dragCorners work on the same
 * list.
 */
#include "qgraphicshapetriangle.h"

QString QGraphicShapeTriangle::getGraphicSubType() const
{
    return QStringLiteral("triangle");
}

void QGraphicShapeTriangle::mouseMove(QPointF point)
{
    if (!hasKindPoints())
        return;
    const QPointF press = m_pointPrev[0];
    // A press at (10, 10) with the pointer at (50, 40) puts the corner at (10, 40).
    m_listPoints[1] = QPointF(m_listPoints[0].x(), point.y());
    m_listPoints[2] = point;

    const QRectF area = QRectF(QPointF(roundHalfUp(press.x()), roundHalfUp(press.y())),
        QPointF(roundHalfUp(point.x()), roundHalfUp(point.y())))
                            .normalized();
    // The previous rectangle is already grown, so the area widens at every move of a drag.
    m_rectUpdate = grownUnion(m_rectUpdate, area, 10.0f + m_shapProp.pen.fWidth);
}

void QGraphicShapeTriangle::calcPoints(QPointF start, QPointF end, QList<QPointF> &points)
{
    points << start << QPointF(start.x(), end.y()) << end;
}

int QGraphicShapeTriangle::getEditPoints(QList<QPointF> &points)
{
    points << m_listPoints;
    return int(points.size());
}

int QGraphicShapeTriangle::kindPointCount() const
{
    return 3;
}

QGraphicPolyShape *QGraphicShapeTriangle::newSameKind() const
{
    return new QGraphicShapeTriangle;
}

void QGraphicShapeTriangle::dragCorners(QPointF &start, QPointF &end) const
{
    start = m_listPoints[0];
    end = m_listPoints[2];
}

int QGraphicShapeTriangle::handleCount() const
{
    return 3;
}

void QGraphicShapeTriangle::moveHandle(int index, QPointF point)
{
    // Only this point moves, so the right angle can be lost; index must be 0 to 2.
    m_listPoints[index] = point;
}
