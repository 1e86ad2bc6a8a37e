/*
 * Builds a trapezium with a vertical left side and a top edge half as long as the bottom one, then
 * lets each vertex be dragged. The vertices run top left, top right, bottom right, bottom left
 * after mouseMove, and the limits in moveHandle depend on that order.
 */
#include "qgraphicshapetrapezia.h"
#include "safenumbers.h"

#include <QtGlobal>

QString QGraphicShapeTrapezia::getGraphicSubType() const
{
    return QStringLiteral("trapezia");
}

void QGraphicShapeTrapezia::mouseMove(QPointF point)
{
    if (!hasKindPoints())
        return;
    // Normalised first, so that the drag direction never changes the form.
    const QRectF r = dragRect(m_pointPrev[0], point).normalized();
    m_listPoints[0] = r.topLeft();
    m_listPoints[1] = QPointF(r.x() + 0.5 * r.width(), r.y());
    m_listPoints[2] = QPointF(r.x() + r.width(), r.y() + r.height());
    m_listPoints[3] = QPointF(r.x(), r.y() + r.height());

    setDragFrame(r, SafeNumbers::toInt(m_shapProp.pen.fWidth + 5.0));
}

void QGraphicShapeTrapezia::calcPoints(QPointF start, QPointF end, QList<QPointF> &points)
{
    const int xa = SafeNumbers::toInt(start.x());
    const int ya = SafeNumbers::toInt(start.y());
    const int xb = SafeNumbers::toInt(end.x());
    const int yb = SafeNumbers::toInt(end.y());
    // Whole pixels, with the end column counted in the width: from (0, 0) to (39, 20) the top edge
    // ends at x 20.
    points << QPointF(xa, ya) << QPointF(xa + (xb + 1 - xa) / 2, ya) << QPointF(xb, yb) << QPointF(xa, yb);
}

int QGraphicShapeTrapezia::getEditPoints(QList<QPointF> &points)
{
    points << m_listPoints;
    return int(points.size());
}

int QGraphicShapeTrapezia::kindPointCount() const
{
    return 4;
}

QGraphicPolyShape *QGraphicShapeTrapezia::newSameKind() const
{
    return new QGraphicShapeTrapezia;
}

void QGraphicShapeTrapezia::dragCorners(QPointF &start, QPointF &end) const
{
    // These two vertices are the corners of the drag rectangle, so they can be returned as they
    // are.
    start = m_listPoints[0];
    end = m_listPoints[2];
}

int QGraphicShapeTrapezia::handleCount() const
{
    return 4;
}

// Both horizontal edges stay horizontal, the top edge and the height keep a minimum, the bottom
// edge reaches at least as far right as the top edge and the left side leans outward only.
void QGraphicShapeTrapezia::moveHandle(int index, QPointF q)
{
    const QPointF min = minimumEditSize();
    QList<QPointF> &v = m_listPoints;
    qreal x = 0;
    qreal y = 0;
    switch (index) {
    case 0:
        x = qMax(q.x(), v[3].x());
        // Applied last, so the minimum top edge wins over the limit at the left. With vertex 3 at
        // x 0, vertex 1 at 20 and a minimum of 8, a drag to 15 is held at 12.
        x = qMin(x, v[1].x() - min.x());
        y = qMin(q.y(), v[3].y() - min.y());
        v[0] = QPointF(x, y);
        // The neighbour takes the same y, which keeps the edge horizontal; the other cases do
        // likewise.
        v[1].setY(y);
        break;
    case 1:
        x = qMax(q.x(), v[0].x() + min.x());
        x = qMin(x, v[2].x());
        y = qMin(q.y(), v[3].y() - min.y());
        v[1] = QPointF(x, y);
        v[0].setY(y);
        break;
    case 2:
        // Only a lower limit applies, so the bottom edge may grow to the right freely.
        x = qMax(q.x(), v[1].x());
        y = qMax(q.y(), v[1].y() + min.y());
        v[2] = QPointF(x, y);
        v[3].setY(y);
        break;
    case 3:
        x = qMin(q.x(), v[0].x());
        y = qMax(q.y(), v[0].y() + min.y());
        v[3] = QPointF(x, y);
        v[2].setY(y);
        break;
    default:
        break;
    }
}
