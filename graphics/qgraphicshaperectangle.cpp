/*
 * Supplies the rectangle's painting, pen, outline and containment test for a given box, and stores
 * its corners as vertices. read accepts exactly two corners with sane coordinates before it
 * completes the bound.
 */
#include "qgraphicshaperectangle.h"

#include "iwbobject.h"
#include "tagioparam.h"

#include <QPainter>

QGraphicShapeRectangle::QGraphicShapeRectangle() = default;

QGraphicShapeRectangle::~QGraphicShapeRectangle() = default;

QString QGraphicShapeRectangle::getGraphicSubType() const
{
    return QStringLiteral("rectangle");
}

IGraphicBase *QGraphicShapeRectangle::clone()
{
    QGraphicShapeRectangle *copy = new QGraphicShapeRectangle;
    cloneShape(copy);
    return copy;
}

void QGraphicShapeRectangle::drawFigure(QPainter *painter, const QRectF &box) const
{
    painter->drawRect(box);
}

QPen QGraphicShapeRectangle::figurePen() const
{
    QPen pen = outlinePen();
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QPainterPath QGraphicShapeRectangle::figureOutline(const QRectF &box) const
{
    QPainterPath outline;
    outline.addRect(box);
    return outline;
}

bool QGraphicShapeRectangle::figureContains(const QRectF &box, QPointF point) const
{
    // Points on the edge count as inside, but a box of zero width or height contains nothing.
    return box.contains(point);
}

bool QGraphicShapeRectangle::save(tagIoParam *io)
{
    return saveWithVertices(io);
}

bool QGraphicShapeRectangle::read(tagIoParam *io)
{
    if (!QGraphicShape::read(io))
        return false;
    // The count below must cover only the corners delivered by this read.
    m_listPoints.clear();
    static_cast<IWBObject *>(io->pNode)->getPoints(m_listPoints);
    // A damaged file may hold any number of corners; the page drops such an object.
    if (m_listPoints.size() != 2)
        return false;
    if (!isReadPointListSane(m_listPoints)) {
        // Rejected coordinates are dropped, so later code cannot use them.
        m_listPoints.clear();
        return false;
    }
    completeReadBound();
    return true;
}
