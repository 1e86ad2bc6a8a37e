/*
 * Builds a hexagon from a drag and edits it through four handles, although it has six vertices.
 * For a drag down and to the right the vertices run from the left end of the top edge through the
 * right, bottom and left sides. getEditPoints turns them into top, right, bottom and left handles,
 * the numbering that moveHandle expects.
 */
#include "qgraphicshapehexagon.h"
#include "safenumbers.h"

#include <QtGlobal>

QString QGraphicShapeHexagon::getGraphicSubType() const
{
    return QStringLiteral("hexagon");
}

void QGraphicShapeHexagon::mouseMove(QPointF point)
{
    if (!hasKindPoints())
        return;
    const QRectF r = dragRect(m_pointPrev[0], point);
    const qreal x = r.x();
    const qreal y = r.y();
    const float w = float(r.width());
    // The horizontal edges run from a quarter to three quarters of the width.
    m_listPoints[0] = QPointF(x + 0.25f * w, y);
    m_listPoints[1] = QPointF(x + 0.25f * (3 * w), y);
    m_listPoints[2] = QPointF(x + r.width(), y + 0.5 * r.height());
    m_listPoints[3] = QPointF(m_listPoints[1].x(), y + r.height());
    m_listPoints[4] = QPointF(m_listPoints[0].x(), y + r.height());
    m_listPoints[5] = QPointF(x, m_listPoints[2].y());

    // Left unnormalised until the release computes the bound.
    setDragFrame(r, SafeNumbers::toInt(m_shapProp.pen.fWidth + 10.0));
}

void QGraphicShapeHexagon::calcPoints(QPointF start, QPointF end, QList<QPointF> &points)
{
    const int xa = SafeNumbers::toInt(start.x());
    const int ya = SafeNumbers::toInt(start.y());
    const int xb = SafeNumbers::toInt(end.x());
    const int yb = SafeNumbers::toInt(end.y());
    // The width counts the end column too. From (0, 0) to (39, 20) it is 40, so the horizontal
    // edges run from x 10 to 30 and the side vertices lie at (0, 10) and (39, 10).
    const float w = float(xb + 1 - xa);
    const float q = xa + 0.25f * w;
    const float r = xa + 0.25f * (3 * w);
    const int m = (ya + yb) / 2;
    points << QPointF(q, ya) << QPointF(r, ya) << QPointF(xb, m) << QPointF(r, yb) << QPointF(q, yb) << QPointF(xa, m);
}

int QGraphicShapeHexagon::getEditPoints(QList<QPointF> &points)
{
    if (hasKindPoints()) {
        // Handles 0 and 2 are the middles of the horizontal edges; handles 1 and 3 are the side
        // vertices themselves.
        const QList<QPointF> &v = m_listPoints;
        points << QPointF(float((v[0].x() + v[1].x()) * 0.5), float(v[0].y())) << v[2]
               << QPointF(float((v[3].x() + v[4].x()) * 0.5), float(v[3].y())) << v[5];
    }
    return int(points.size());
}

int QGraphicShapeHexagon::kindPointCount() const
{
    return 6;
}

QGraphicPolyShape *QGraphicShapeHexagon::newSameKind() const
{
    return new QGraphicShapeHexagon;
}

void QGraphicShapeHexagon::dragCorners(QPointF &start, QPointF &end) const
{
    // The side vertices hold the drag's horizontal extent and the edges its vertical extent, so
    // neither corner is a vertex.
    start = QPointF(m_listPoints[5].x(), m_listPoints[0].y());
    end = QPointF(m_listPoints[2].x(), m_listPoints[3].y());
}

int QGraphicShapeHexagon::handleCount() const
{
    return 4;
}

// Top and bottom handles move vertically without limit, the side vertices following halfway;
// the side handles move horizontally and keep the horizontal edges at least the minimum long.
void QGraphicShapeHexagon::moveHandle(int index, QPointF q)
{
    const qreal minX = minimumEditSize().x();
    QList<QPointF> &v = m_listPoints;
    // False after a leftward drag, when the minimum edge length must be kept in the opposite
    // direction.
    const bool normal = v[2].x() > v[5].x();
    switch (index) {
    case 0: {
        v[0].setY(q.y());
        v[1].setY(q.y());
        const qreal middle = q.y() - (q.y() - v[3].y()) * 0.5;
        v[2].setY(middle);
        v[5].setY(middle);
        break;
    }
    case 2: {
        v[3].setY(q.y());
        v[4].setY(q.y());
        const qreal middle = q.y() - (q.y() - v[1].y()) * 0.5;
        v[2].setY(middle);
        v[5].setY(middle);
        break;
    }
    case 1: {
        // The slant's width d stays fixed while the edge changes. With vertices 2, 3 and 4 at x
        // 40, 30 and 10 and a minimum of 10, a drag to 25 asks for 15, is held at 20, and puts the
        // side vertex at 30.
        const qreal d = v[2].x() - v[3].x();
        qreal r = q.x() - d;
        r = normal ? qMax(r, v[4].x() + minX) : qMin(r, v[4].x() - minX);
        v[1].setX(r);
        v[2].setX(r + d);
        v[3].setX(r);
        break;
    }
    case 3: {
        const qreal d = v[0].x() - v[5].x();
        qreal l = q.x() + d;
        l = normal ? qMin(l, v[3].x() - minX) : qMax(l, v[3].x() + minX);
        v[4].setX(l);
        v[5].setX(l - d);
        v[0].setX(l);
        break;
    }
    default:
        break;
    }
}
