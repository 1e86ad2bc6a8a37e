/*
 * Turns a fixed-length vertex list into a closed outline that can be drawn, clicked, edited by
 * handles and stored. A press starts the drag and clears the bound, and the release computes it
 * from the finished vertices. Incoming pointer positions go through LP2GP before they are compared
 * with vertices or move them. Editing and reading insist on exactly kindPointCount() vertices,
 * because the kinds address them by fixed index.
 */
#include "qgraphicpolyshape.h"

#include "iwbobject.h"
#include "safenumbers.h"
#include "tagioparam.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// 16 page units at the object's scale. A zero (or broken) factor has no such size: the
// limit is then taken at scale 1 instead of dividing by it.
float editSizeAtScale(qreal factor)
{
    // A floating-point division by zero gives infinity instead of trapping, so the check may
    // follow it. Factor 2 gives 8, factor 0.5 gives 32.
    const double size = 16.0 / factor;
    if (factor <= 0.0 || !std::isfinite(size))
        return 16.0f;
    return float(size);
}

} // namespace

IGraphicBase *QGraphicPolyShape::clone()
{
    QGraphicPolyShape *copy = newSameKind();
    cloneShape(copy);
    return copy;
}

void QGraphicPolyShape::mousePress(QPointF point)
{
    startDrag(point, kindPointCount());
    // With a null bound, the first setDragFrame() has no earlier rectangle to unite with.
    m_rectGraphic = QRectF();
}

void QGraphicPolyShape::mouseRelease(QPointF)
{
    calcBound();
}

void QGraphicPolyShape::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    beginPaint(painter, clip, antialias);

    QPen pen = outlinePen();
    pen.setJoinStyle(Qt::RoundJoin);
    if (m_shapProp.brush.bFill) {
        // The fill goes down before the outline, which would otherwise be partly covered.
        raiseFaintFill();
        fillChimbShape(painter, m_listPoints);
    }
    painter->setPen(pen);
    // Without this, drawPolygon() would fill the shape again with whatever brush is set.
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(m_listPoints.constData(), int(m_listPoints.size()), Qt::OddEvenFill);
    painter->restore();

    QGraphicBase::draw(painter, clip, antialias);
}

void QGraphicPolyShape::editPointF(int index, QPointF point)
{
    if (m_listPoints.isEmpty() || index < 0 || index >= m_listPoints.size() || index >= handleCount())
        return;
    if (!hasKindPoints())
        return;
    moveHandle(index, LP2GP(point));
    reboundAfterEdit();
}

int QGraphicPolyShape::hittest(QPointF point)
{
    const int linkHit = QGraphicBase::hittest(point);
    if (linkHit != 0)
        return linkHit;
    const QPointF q = LP2GP(point);
    // A filled shape is hit anywhere inside, an unfilled one only near its outline: pen width 3
    // gives a stroke width of 8.
    if (m_shapProp.brush.bFill && solidShapeHittest(q))
        return bodyHitCode();
    if (m_listPoints.isEmpty())
        return 0;

    return strokeContains(vertexRing(), m_shapProp.pen.fWidth + 5.0, q) ? bodyHitCode() : 0;
}

bool QGraphicPolyShape::save(tagIoParam *io)
{
    return saveWithVertices(io);
}

bool QGraphicPolyShape::read(tagIoParam *io)
{
    if (!QGraphicShape::read(io))
        return false;
    auto *element = static_cast<IWBObject *>(io->pNode);
    element->getPoints(m_listPoints);
    if (!hasKindPoints())
        return false;
    // A damaged object is dropped by the page, but must stay safe to draw until then.
    if (!isReadPointListSane(m_listPoints)) {
        m_listPoints.clear();
        return false;
    }
    // The bound is completed last, from vertices whose count and values have passed both checks.
    completeReadBound();
    return true;
}

bool QGraphicPolyShape::getDrawPoints(QPointF &start, QPointF &end)
{
    if (m_listPoints.size() < kindPointCount())
        return false;
    dragCorners(start, end);
    return true;
}

bool QGraphicPolyShape::hasKindPoints() const
{
    return m_listPoints.size() == kindPointCount();
}

QPointF QGraphicPolyShape::minimumEditSize() const
{
    return QPointF(editSizeAtScale(m_sizeScale.width()), editSizeAtScale(m_sizeScale.height()));
}

// Normalizing comes before growing, since a negative width would shrink: x 10 with width -6 and
// margin 2 gives 2 to 12, not 8 to 6.
QRectF QGraphicPolyShape::grownUnion(const QRectF &previous, const QRectF &area, qreal margin)
{
    // A union with a null rectangle keeps the other one as it is, negative sizes included.
    return previous.united(area).normalized().adjusted(-margin, -margin, margin, margin);
}

void QGraphicPolyShape::setDragFrame(const QRectF &frame, qreal margin)
{
    const QRectF old = m_rectGraphic;
    m_rectGraphic = frame;
    m_rectUpdate = grownUnion(old, frame, margin);
}

QRectF QGraphicPolyShape::dragRect(QPointF press, QPointF point)
{
    // Both corners are made whole before subtracting, so the far edge is whole too. A drag to the
    // left or upwards gives a negative size.
    const double x = SafeNumbers::toInt(press.x());
    const double y = SafeNumbers::toInt(press.y());
    return QRectF(x, y, SafeNumbers::toInt(point.x()) - x, SafeNumbers::toInt(point.y()) - y);
}
