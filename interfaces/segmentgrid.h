#ifndef SEGMENTGRID_H
#define SEGMENTGRID_H

#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QRectF>

#include <algorithm>
#include <cmath>

// Finds the segments of a polyline that lie near an area, in time that depends on how much of
// the polyline lies near the area and not on its length. The pens use it while a stroke is
// drawn: only the segments that can reach the newest piece's pixels are painted again, so a
// point costs the same at the end of a long stroke as at its start.
//
// `P` is QPointF or QPoint. The grid follows one polyline as it grows; anything else (a shorter
// list, a changed point) makes it index the polyline afresh.
template<typename P> class SegmentGrid
{
public:
    void clear()
    {
        m_cells.clear();
        m_wide.clear();
        m_indexed = 0;
        m_last = P();
    }

    // Indexes the segments of `points` that are not indexed yet.
    void follow(const QList<P> &points)
    {
        if (points.size() < m_indexed || (m_indexed > 0 && points.at(m_indexed - 1) != m_last))
            clear();
        for (int i = qMax(0, m_indexed - 1); i + 1 < points.size(); ++i)
            add(i, points.at(i), points.at(i + 1));
        m_indexed = int(points.size());
        if (m_indexed > 0)
            m_last = points.at(m_indexed - 1);
    }

    // The indices i, ascending, of the segments (points i and i + 1) whose box grown by `reach`
    // meets `area` (edges included).
    QList<int> near(const QList<P> &points, const QRectF &area, qreal reach) const
    {
        QList<int> found;
        const int segments = qMax(0, m_indexed - 1);
        if (segments == 0)
            return found;
        const QRectF grown = area.adjusted(-reach, -reach, reach, reach);
        const qint64 cx0 = cellOf(grown.left()), cx1 = cellOf(grown.right());
        const qint64 cy0 = cellOf(grown.top()), cy1 = cellOf(grown.bottom());
        if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > qint64(segments)) {
            // An area wider than the stroke: looking at every segment is cheaper.
            for (int i = 0; i < segments; ++i)
                if (meets(points.at(i), points.at(i + 1), area, reach))
                    found.append(i);
            return found;
        }
        for (qint64 cy = cy0; cy <= cy1; ++cy)
            for (qint64 cx = cx0; cx <= cx1; ++cx) {
                const auto it = m_cells.constFind(key(cx, cy));
                if (it != m_cells.constEnd())
                    found.append(*it);
            }
        found.append(m_wide);
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        found.erase(std::remove_if(found.begin(), found.end(),
                        [&](int i) { return !meets(points.at(i), points.at(i + 1), area, reach); }),
            found.end());
        return found;
    }

    // The straight path through the segments `segments` (ascending) of `points`: each run of
    // consecutive segments is one subpath, as it is in the path through all the points.
    static void addSegments(QPainterPath &path, const QList<P> &points, const QList<int> &segments)
    {
        for (int k = 0; k < segments.size(); ++k) {
            const int i = segments.at(k);
            if (k == 0 || segments.at(k - 1) != i - 1)
                path.moveTo(points.at(i));
            path.lineTo(points.at(i + 1));
        }
    }

    // Whether the segment from a to b comes within `reach` of `area` (edges included), taking
    // the rectangle grown by `reach` for the round reach: never false where it should be true.
    static bool meets(const P &a, const P &b, const QRectF &area, qreal reach)
    {
        const qreal x0 = area.left() - reach, x1 = area.right() + reach;
        const qreal y0 = area.top() - reach, y1 = area.bottom() + reach;
        if (qMin<qreal>(a.x(), b.x()) > x1 || qMax<qreal>(a.x(), b.x()) < x0 || qMin<qreal>(a.y(), b.y()) > y1
            || qMax<qreal>(a.y(), b.y()) < y0)
            return false;
        // The boxes meet; a long slanted segment may still pass the area by: clip the segment
        // to the grown rectangle and see whether anything is left.
        const qreal dx = b.x() - a.x(), dy = b.y() - a.y();
        qreal t0 = 0, t1 = 1;
        const auto clip = [&](qreal p, qreal q) {
            if (p == 0)
                return q >= 0;
            const qreal t = q / p;
            if (p < 0)
                t0 = qMax(t0, t);
            else
                t1 = qMin(t1, t);
            return t0 <= t1;
        };
        return clip(-dx, a.x() - x0) && clip(dx, x1 - a.x()) && clip(-dy, a.y() - y0) && clip(dy, y1 - a.y());
    }

private:
    // Page units per cell: about a pen's width, so that a small area looks at a few cells.
    static constexpr qreal Cell = 32;
    // A segment over more cells than this (a jump of the pointer) is looked at on every query.
    static constexpr qint64 WideCells = 64;

    static qint64 cellOf(qreal v)
    {
        // Coordinates are bounded by the page range; the clamp keeps the cast defined for any input.
        const qreal c = std::floor(v / Cell);
        if (!(c > -1e9))
            return qint64(-1e9);
        return c < 1e9 ? qint64(c) : qint64(1e9);
    }
    static quint64 key(qint64 cx, qint64 cy) { return (quint64(cx) << 32) ^ quint64(quint32(cy)); }

    void add(int index, const P &a, const P &b)
    {
        const qint64 cx0 = cellOf(qMin<qreal>(a.x(), b.x())), cx1 = cellOf(qMax<qreal>(a.x(), b.x()));
        const qint64 cy0 = cellOf(qMin<qreal>(a.y(), b.y())), cy1 = cellOf(qMax<qreal>(a.y(), b.y()));
        if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > WideCells) {
            m_wide.append(index);
            return;
        }
        for (qint64 cy = cy0; cy <= cy1; ++cy)
            for (qint64 cx = cx0; cx <= cx1; ++cx)
                m_cells[key(cx, cy)].append(index);
    }

    QHash<quint64, QList<int>> m_cells;
    QList<int> m_wide;
    int m_indexed = 0;
    P m_last;
};

#endif // SEGMENTGRID_H
