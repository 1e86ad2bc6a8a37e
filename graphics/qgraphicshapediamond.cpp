/*
 * Builds a diamond from a drag and reshapes it by its vertices. Both mouseMove and calcPoints
 * store the vertices in the order top, right, bottom, left for a drag down and to the right; other
 * directions mirror the positions but keep the indexes. getEditPoints and moveHandle rely on that
 * same numbering.
 */
#include "qgraphicshapediamond.h"
#include "safenumbers.h"

#include <QtGlobal>

QString QGraphicShapeDiamond::getGraphicSubType() const
{
    return QStringLiteral("diamond");
}

void QGraphicShapeDiamond::mouseMove(QPointF point)
{
    if (!hasKindPoints())
        return;
    // Not normalised: dragged upward, the first vertex lies at the bottom.
    const QRectF r = dragRect(m_pointPrev[0], point);
    const qreal x = r.x();
    const qreal y = r.y();
    const qreal w = r.width();
    const qreal h = r.height();
    m_listPoints[0] = QPointF(x + 0.5 * w, y);
    m_listPoints[1] = QPointF(x + w, y + 0.5 * h);
    m_listPoints[2] = QPointF(x + 0.5 * w, y + h);
    m_listPoints[3] = QPointF(x, y + 0.5 * h);

    // Only the frame is normalised; the vertices keep the direction of the drag.
    setDragFrame(r.normalized(), SafeNumbers::toInt(m_shapProp.pen.fWidth + 10.0));
}

void QGraphicShapeDiamond::calcPoints(QPointF start, QPointF end, QList<QPointF> &points)
{
    // Width and height stay signed. From (0, 0) to (40, 20) the vertices are (20, 0), (40, 10),
    // (20, 20) and (0, 10).
    const qreal w = end.x() - start.x();
    const qreal h = end.y() - start.y();
    points << QPointF(start.x() + 0.5 * w, start.y()) << QPointF(start.x() + w, start.y() + 0.5 * h)
           << QPointF(start.x() + 0.5 * w, start.y() + h) << QPointF(start.x(), start.y() + 0.5 * h);
}

int QGraphicShapeDiamond::getEditPoints(QList<QPointF> &points)
{
    points << m_listPoints;
    return int(points.size());
}

int QGraphicShapeDiamond::kindPointCount() const
{
    return 4;
}

QGraphicPolyShape *QGraphicShapeDiamond::newSameKind() const
{
    return new QGraphicShapeDiamond;
}

void QGraphicShapeDiamond::dragCorners(QPointF &start, QPointF &end) const
{
    // Undoes calcPoints: the vertices of that example give back (0, 0) and (40, 20).
    start = QPointF(m_listPoints[3].x(), m_listPoints[0].y());
    end = QPointF(m_listPoints[1].x(), m_listPoints[2].y());
}

int QGraphicShapeDiamond::handleCount() const
{
    return 4;
}

// A vertex moves along its axis and the opposite one mirrors it, so the diamond stays
// symmetric about its centre lines; the dragged vertex keeps half the minimum size from the
// centre line on its own side.
void QGraphicShapeDiamond::moveHandle(int index, QPointF q)
{
    const QPointF min = minimumEditSize();
    const float hx = float(min.x() * 0.5);
    const float hy = float(min.y() * 0.5);
    QList<QPointF> &v = m_listPoints;
    const qreal cx = v[0].x();
    const qreal cy = v[1].y();
    qreal c = 0;
    switch (index) {
    case 0:
        // The comparison finds which side of the centre this vertex is on. With vertices at y 0
        // and 20 and a minimum height of 8, a drag to 9 is held at 6 and the opposite vertex goes
        // to 14.
        c = v[2].y() > v[0].y() ? qMin(q.y(), cy - hy) : qMax(q.y(), cy + hy);
        v[0].setY(c);
        v[2].setY(2 * cy - c);
        break;
    case 2:
        c = v[0].y() > v[2].y() ? qMin(q.y(), cy - hy) : qMax(q.y(), cy + hy);
        v[2].setY(c);
        v[0].setY(2 * cy - c);
        break;
    case 1:
        c = v[3].x() > v[1].x() ? qMin(q.x(), cx - hx) : qMax(q.x(), cx + hx);
        v[1].setX(c);
        v[3].setX(2 * cx - c);
        break;
    case 3:
        c = v[1].x() > v[3].x() ? qMin(q.x(), cx - hx) : qMax(q.x(), cx + hx);
        v[3].setX(c);
        v[1].setX(2 * cx - c);
        break;
    default:
        break;
    }
}
