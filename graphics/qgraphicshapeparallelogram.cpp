#include "qgraphicshapeparallelogram.h"
#include "safenumbers.h"

QString QGraphicShapeParallelogram::getGraphicSubType() const
{
    return QStringLiteral("parallelogram");
}

void QGraphicShapeParallelogram::mouseMove(QPointF point)
{
    if (!hasKindPoints())
        return;
    // The lean follows the drag: the top edge covers the half of the width next to the press.
    const QPointF press = m_pointPrev[0];
    const QRectF r = dragRect(press, point);
    const qreal middle = r.x() + 0.5 * r.width();
    m_listPoints[0] = press;
    m_listPoints[1] = QPointF(middle, press.y());
    m_listPoints[2] = point;
    m_listPoints[3] = QPointF(middle, point.y());

    // Left unnormalised until the release computes the bound.
    setDragFrame(r, SafeNumbers::toInt(m_shapProp.pen.fWidth + 10.0));
}

void QGraphicShapeParallelogram::calcPoints(QPointF start, QPointF end, QList<QPointF> &points)
{
    const int xa = SafeNumbers::toInt(start.x());
    const int xb = SafeNumbers::toInt(end.x());
    const int middle = xa + (xb + 1 - xa) / 2;
    points << start << QPointF(middle, start.y()) << end << QPointF(middle, end.y());
}

int QGraphicShapeParallelogram::getEditPoints(QList<QPointF> &points)
{
    if (hasKindPoints()) {
        for (int k = 0; k < 4; ++k) {
            const QPointF &a = m_listPoints[k];
            const QPointF &b = m_listPoints[(k + 1) % 4];
            points << QPointF(float((a.x() + b.x()) * 0.5), float((a.y() + b.y()) * 0.5));
        }
    }
    return int(points.size());
}

int QGraphicShapeParallelogram::kindPointCount() const
{
    return 4;
}

QGraphicPolyShape *QGraphicShapeParallelogram::newSameKind() const
{
    return new QGraphicShapeParallelogram;
}

void QGraphicShapeParallelogram::dragCorners(QPointF &start, QPointF &end) const
{
    start = m_listPoints[0];
    end = m_listPoints[2];
}

int QGraphicShapeParallelogram::handleCount() const
{
    return 4;
}

// The edge whose middle is dragged moves parallel to itself; the opposite edge stays.
void QGraphicShapeParallelogram::moveHandle(int index, QPointF q)
{
    QPointF &a = m_listPoints[index];
    QPointF &b = m_listPoints[(index + 1) % 4];
    const QPointF half = (a - b) * 0.5;
    a = q + half;
    b = q - half;
}
