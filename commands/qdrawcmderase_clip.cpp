// The geometry of the eraser: strokes of one pen cut by an integer rectangle in the pen's own
// coordinates, and the small mappings around that cut.
#include "qdrawcmderase.h"

#include "igraphicbase.h"
#include "qbasefunctions.h"
#include "safenumbers.h"

#include <QtGlobal>

#include <cmath>
#include <type_traits>
#include <utility>

namespace {

// Each conversion from a stored coordinate or width to a whole unit in the clipping goes through
// this one function, so the tests and the changed rectangle round alike.
int wholeOf(double v)
{
    return SafeNumbers::toInt(v);
}

// The frame tests see whole units, while the points kept in the strokes hold their fractions.
QPoint truncated(QPointF p)
{
    return QPoint(wholeOf(p.x()), wholeOf(p.y()));
}

// The normalisation the clipping was made for: a negative width keeps the cells from
// x + w - 1 to x (Qt 6 keeps x + w to x - 1, which lets points just inside the top or left
// border survive strokes leaving upward or leftward).
QRect oldNormalized(const QRect &r)
{
    // A QRect built from x 10 and width -4 has left 10 and right 5, and becomes 5 to 10, six
    // cells. Width 0 gives right 9, which is not below left - 1, so it stays unswapped and empty.
    int x1 = r.left();
    int x2 = r.right();
    int y1 = r.top();
    int y2 = r.bottom();
    if (x2 < x1 - 1)
        std::swap(x1, x2);
    if (y2 < y1 - 1)
        std::swap(y1, y2);
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

QPointF pointOf(const QPointF &p)
{
    return p;
}
QPointF pointOf(const QBrushPointF &p)
{
    return p.pointF();
}

// A plain pen point has no width and answers 0, which lets the clipper below be written once for
// both kinds of point.
template<typename P> float widthOf(const P &p)
{
    if constexpr (std::is_same_v<P, QBrushPointF>)
        return p.width();
    else
        return (void)p, 0.0f;
}

template<typename P> P makePoint(QPointF p, float width)
{
    if constexpr (std::is_same_v<P, QBrushPointF>)
        return QBrushPointF(p, width);
    else
        return (void)width, p;
}

// One clipping call: the rectangle of the tests, the changed rectangle and, for brush strokes,
// the widths met.
template<typename P> class StrokeClipper
{
public:
    // Picks the brush branches at compile time; for plain pens the width bookkeeping drops out
    // altogether.
    static constexpr bool Brush = std::is_same_v<P, QBrushPointF>;

    // The rectangle for the overlap test is one unit larger because the frame tests count left +
    // width as inside, and QRect's own intersection would miss that last column and row.
    StrokeClipper(QList<QList<P>> &strokes, QRect rect)
        : m_strokes(strokes), m_r(rect), m_w(rect), m_wx(rect.adjusted(0, 0, 1, 1))
    {
    }

    QRect run()
    {
        if (m_strokes.isEmpty())
            return QRect(0, 0, 0, 0);
        qsizetype k = 0;
        while (k < m_strokes.size()) {
            // Strokes are read through size(), at(), constFirst() and constLast() until something
            // has to change. A non-const access such as s[i] would detach the list, and
            // strokeChanges, which recognises an unchanged stroke by its shared data pointer,
            // would then take it for a changed one.
            QList<P> &s = m_strokes[k];
            if (s.isEmpty()) {
                m_strokes.removeAt(k);
                continue;
            }
            // For a stroke that arrives as a single point the frame counts as inside: with a
            // rectangle at 10 of width 10, a dot at x 20 goes. The end of a walk is stricter and
            // leaves a point on the frame.
            if (s.size() == 1 && inside(s.constFirst())) {
                grow(s.constFirst());
                if constexpr (Brush)
                    m_m = qMax(m_m, widthOf(s.constFirst()));
                m_strokes.removeAt(k);
                continue;
            }
            if constexpr (Brush)
                m_c = widthOf(s.constFirst());
            // walk() answers the index after the last piece it made, so pieces split off a stroke
            // are not clipped a second time.
            k = walk(k);
        }
        if constexpr (Brush) {
            // An empty rectangle is passed on ungrown, so that "nothing touched" stays
            // recognisable. Otherwise the area grows by the widest brush point met, and by at
            // least one unit since m_m starts at 1.
            if (!m_changed.isEmpty()) {
                const int g = wholeOf(m_m);
                return m_changed.adjusted(-g, -g, g, g);
            }
        }
        return m_changed;
    }

private:
    bool inside(const P &p) const { return QDrawCmdErase::isPointInFrame(truncated(pointOf(p)), m_w); }
    bool onFrame(const P &p) const { return QDrawCmdErase::isPointOnFrame(truncated(pointOf(p)), m_w); }
    bool strictlyInside(const P &p) const { return inside(p) && !onFrame(p); }
    void grow(const P &p) { growBy(pointOf(p)); }
    void growBy(QPointF p) { m_changed = QDrawCmdErase::unitPointInRect(truncated(p), m_changed); }

    // Moves the points from `from` on into a new stroke that follows stroke k in the list.
    void splitAt(qsizetype k, qsizetype from, const P *front)
    {
        // This reference must not be used after the insert below, which may move the strokes in
        // memory; callers likewise fetch m_strokes[k] again after a split. For the same reason
        // `front` has to point to a copy and not into the list.
        QList<P> &s = m_strokes[k];
        QList<P> tail;
        QDrawCmdErase::splicePointList(s, s.begin() + from, s.end(), tail);
        if (front)
            tail.prepend(*front);
        m_strokes.insert(k + 1, tail);
    }

    bool overlapsEraser(QPointF prev, QPointF cur)
    {
        if constexpr (Brush) {
            // The square is rebuilt from m_r for each segment, so growth does not add up. With
            // left 10, width 20 and a brush width of 3 it starts at 7 with width 27, and x from 7
            // to 34 counts as inside.
            const int g = wholeOf(m_prevWidth);
            m_w = m_r.adjusted(-g, -g, g + 1, g + 1);
            m_wx = m_w.adjusted(0, 0, 1, 1);
        }
        QRect seg(
            wholeOf(prev.x()), wholeOf(prev.y()), wholeOf(cur.x() - prev.x()) + 1, wholeOf(cur.y() - prev.y() + 1.0));
        seg = oldNormalized(seg);
        // isEmptyCrossRec calls an overlap narrower than two units empty, so a vertical or
        // horizontal segment has to be made two units thick or it could never be hit.
        if (seg.width() < 2)
            seg.setWidth(2);
        if (seg.height() < 2)
            seg.setHeight(2);
        // Meeting the border in a single column is no overlap. A piece that starts at the exit
        // (20, 15) and runs right to (30, 15) shares just column 20 with an eraser from 10 to 20,
        // so it is not cut again.
        return !QDrawCmdErase::isEmptyCrossRec(seg.intersected(m_wx));
    }

    // Walks stroke k and every piece a cut splits off it; answers the index after the last piece.
    qsizetype walk(qsizetype k)
    {
        // i is the index of the segment's first point, and `start` tells that this point opens the
        // stroke, so that nothing before it needs to be kept as a separate piece. Each round
        // either advances i, removes a point or moves on to the split-off piece, which ends the
        // loop.
        qsizetype i = 0;
        bool start = true;
        for (;;) {
            QList<P> &s = m_strokes[k];
            if (i + 1 >= s.size())
                break;
            // Copies, because the cases below insert and remove points and would leave references
            // dangling.
            const P prev = s.at(i);
            const P cur = s.at(i + 1);
            // Must be set before overlapsEraser, which grows the brush square by it.
            m_prevWidth = widthOf(prev);
            if (!overlapsEraser(pointOf(prev), pointOf(cur))) {
                start = false;
                ++i;
                continue;
            }
            QPointF h1;
            QPointF h2;
            const int n = QDrawCmdErase::getIntersectPointFs(pointOf(prev), pointOf(cur), m_w, h1, h2);
            if constexpr (Brush) {
                m_c = widthOf(prev);
                m_m = qMax(m_m, m_c);
            }
            if (!inside(prev)) {
                if (n == 1) { // A1: the entry
                    // With an eraser from 10 to 20, (0, 15) to (15, 15) gains the point (10, 15),
                    // and i moves to (15, 15). That point is judged as the start of the next
                    // segment, or by the test at the end of the walk.
                    grow(makePoint<P>(h1, 0));
                    s.insert(i + 1, makePoint<P>(h1, widthOf(cur)));
                    i += 2;
                    start = false;
                } else if (n == 2) { // A2: in and out again
                    // Both crossing points take the width of cur. The segment (0, 15) to (30, 15)
                    // leaves a head ending at (10, 15) and a new stroke starting at (20, 15). If
                    // cur is itself on the frame it already serves as the start of the tail.
                    if constexpr (Brush)
                        m_c = widthOf(cur);
                    const P exit = makePoint<P>(h2, m_c);
                    const bool exitPoint = !onFrame(cur);
                    splitAt(k, i + 1, nullptr);
                    QList<P> &head = m_strokes[k];
                    head.append(makePoint<P>(h1, m_c));
                    growBy(h1);
                    if (exitPoint) {
                        growBy(h2);
                        m_strokes[k + 1].prepend(exit);
                    }
                    ++k;
                    i = 0;
                    start = true;
                } else { // A3
                    // The boxes overlap but the line misses the square. The point stays, yet it
                    // enlarges the changed area, so a non-empty answer does not prove that a
                    // stroke was cut.
                    grow(prev);
                    ++i;
                    start = false;
                }
            } else if (!start) {
                if (n <= 0) { // B1
                    // The segment does not leave the square, so its first point goes; i stays,
                    // because the next point slides into its place.
                    grow(prev);
                    s.removeAt(i);
                } else if (strictlyInside(prev)) { // B2: leaves from inside
                    // From (15, 15) to (30, 15) the new stroke opens with the exit (20, 15), and
                    // the inside point is dropped from the head, which keeps the entry point added
                    // earlier.
                    const P exit = makePoint<P>(h1, m_c);
                    splitAt(k, i + 1, &exit);
                    m_strokes[k].removeAt(i);
                    grow(prev);
                    growBy(h1);
                    ++k;
                    i = 0;
                    start = true;
                } else { // B3: leaves from the frame
                    // Two crossings mean that the line runs on through the square: from (10, 15)
                    // to (30, 15) the head ends at the first crossing (10, 15) and the tail opens
                    // at (20, 15). With one crossing and cur off the frame, both pieces get that
                    // same point, so no gap opens between them.
                    const bool curOff = !onFrame(cur);
                    splitAt(k, i + 1, nullptr);
                    QList<P> &head = m_strokes[k];
                    head.removeAt(i);
                    grow(prev);
                    growBy(h1);
                    if (n == 2)
                        head.append(makePoint<P>(h1, m_c));
                    if (curOff) {
                        if (n == 1) {
                            m_strokes[k + 1].prepend(makePoint<P>(h1, m_c));
                            m_strokes[k].append(makePoint<P>(h1, m_c));
                        } else {
                            growBy(h2);
                            m_strokes[k + 1].prepend(makePoint<P>(h2, m_c));
                        }
                    }
                    ++k;
                    i = 0;
                    start = true;
                }
            } else {
                // The walk stands at the stroke's first point.
                s.removeFirst();
                // The first point is gone in all the C cases; they differ in whether a crossing
                // replaces it. Without a replacement i stays 0 and `start` stays true, so the next
                // point is treated as the stroke's first.
                grow(prev);
                if (n <= 0) { // C1
                } else if (strictlyInside(prev) && !onFrame(cur)) { // C2
                    // The crossing becomes the new first point, and i = 1 goes on from cur.
                    growBy(h1);
                    s.prepend(makePoint<P>(h1, m_c));
                    i = 1;
                    start = false;
                } else if (n == 2 && onFrame(prev) && !onFrame(cur)) { // C3
                    // The first crossing is where prev stood on the frame, so the stroke resumes
                    // at the second, on the far side.
                    growBy(h2);
                    s.prepend(makePoint<P>(h2, m_c));
                    i = 1;
                    start = false;
                } // C4 otherwise
            }
        }
        // The end of the walk: a last point strictly inside goes; one on the frame stays.
        QList<P> &s = m_strokes[k];
        if (!s.isEmpty() && strictlyInside(s.constLast())) {
            grow(s.constLast());
            if constexpr (Brush)
                m_m = qMax(m_m, m_c);
            s.removeLast();
        }
        // With the stroke removed, index k already names the next one.
        if (s.isEmpty()) {
            m_strokes.removeAt(k);
            return k;
        }
        return k + 1;
    }

    QList<QList<P>> &m_strokes;
    const QRect m_r;
    // Equals m_r for plain pens. For a brush it holds the growth of the latest segment tested,
    // which the test at the end of the walk uses too.
    QRect m_w;
    QRect m_wx;
    // Left 0 with no width marks "no point yet" for unitPointInRect.
    QRect m_changed {0, 0, 0, 0};
    // The width given to points made at a crossing; makePoint ignores it for plain pens.
    float m_c = 1.0f;
    float m_m = 1.0f;
    float m_prevWidth = 0.0f;
};

template<typename P> QDrawCmdErase::Reach reachOfStrokes(const QList<QList<P>> &strokes)
{
    QDrawCmdErase::Reach reach;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const QList<P> &stroke : strokes) {
        for (const P &p : stroke) {
            const QPointF q = pointOf(p);
            const float w = widthOf(p);
            if (!SafeNumbers::isSane(q.x()) || !SafeNumbers::isSane(q.y()) || !SafeNumbers::isSane(w)) {
                // The box stays unset here, and `empty` may still be true, so `sane` has to be
                // looked at first.
                reach.sane = false;
                return reach;
            }
            if (reach.empty) {
                left = right = q.x();
                top = bottom = q.y();
                reach.empty = false;
            }
            left = qMin(left, q.x());
            right = qMax(right, q.x());
            top = qMin(top, q.y());
            bottom = qMax(bottom, q.y());
            reach.widest = qMax(reach.widest, w);
        }
    }
    reach.box = QRectF(QPointF(left, top), QPointF(right, bottom));
    return reach;
}

template<typename P>
bool spliceTail(QList<P> &list, typename QList<P>::iterator from, typename QList<P>::iterator to, QList<P> &out)
{
    // `out` must be another list than `list`, and both iterators must come from `list` itself,
    // since they are turned into indexes against its begin().
    out.clear();
    if (list.isEmpty() || from == list.end())
        return false;
    const qsizetype first = from - list.begin();
    const qsizetype last = to - list.begin();
    qsizetype count = qMin(last, list.size()) - first;
    // An end at or before the start means everything up to the end of the list: in a list of five,
    // from 3 and to 2 move the last two points.
    if (count <= 0)
        count = list.size() - first;
    out = list.mid(first, count);
    list.remove(first, count);
    return true;
}

} // namespace

bool QDrawCmdErase::isPointInFrame(QPoint p, QRect r)
{
    // 64 bits keep left + width from overflowing near the int limits.
    const qint64 l = r.left();
    const qint64 t = r.top();
    return l <= p.x() && p.x() <= l + r.width() && t <= p.y() && p.y() <= t + r.height();
}

bool QDrawCmdErase::isPointOnFrame(QPoint p, QRect r)
{
    const qint64 l = r.left();
    const qint64 t = r.top();
    const qint64 right = l + r.width();
    const qint64 bottom = t + r.height();
    // A rectangle at 10 with width 5 has its right frame at x 15, one beyond right(), so x 14 is
    // still strictly inside.
    const bool across = (p.x() == l || p.x() == right) && t <= p.y() && p.y() <= bottom;
    const bool down = (p.y() == t || p.y() == bottom) && l <= p.x() && p.x() <= right;
    return across || down;
}

bool QDrawCmdErase::isEmptyCrossRec(QRect r)
{
    return r.width() < 2 || r.height() < 2;
}

QRect QDrawCmdErase::unitPointInRect(QPoint p, QRect r)
{
    const qint64 l = r.left();
    const qint64 t = r.top();
    // The first point replaces the empty start rectangle instead of stretching it from the origin.
    // Both axes are handled separately.
    if (r.width() < 1 && l == 0) {
        r.setLeft(p.x());
        r.setRight(p.x());
    } else if (p.x() < l) {
        r.setLeft(p.x());
    } else if (p.x() > l + r.width()) {
        // Containment reaches left + width here as well: a rectangle holding just x 10 stays as it
        // is for 11 and grows to 12 for 12.
        r.setRight(p.x());
    }
    if (r.height() < 1 && t == 0) {
        r.setTop(p.y());
        r.setBottom(p.y());
    } else if (p.y() < t) {
        r.setTop(p.y());
    } else if (p.y() > t + r.height()) {
        r.setBottom(p.y());
    }
    return r;
}

int QDrawCmdErase::getIntersectPointFs(QPointF a, QPointF b, QRect &r, QPointF &out1, QPointF &out2)
{
    // The crossings below are computed on the endless line through a and b; this box, one unit
    // larger than the segment, rejects those beyond its ends.
    const QRect box
        = oldNormalized(QRect(wholeOf(a.x()), wholeOf(a.y()), wholeOf(b.x() - a.x()), wholeOf(b.y() - a.y())))
              .adjusted(-1, -1, 1, 1);
    QPointF found[2];
    int count = 0;
    const auto offer = [&](double x, double y, QPoint test) {
        // An almost vertical or horizontal segment can have a slope so steep that the product
        // overflows.
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        if (!isPointInFrame(test, box) || !isPointInFrame(test, r))
            return;
        // A line through a corner meets two borders at one place, which counts as one crossing.
        if (count == 1 && test == truncated(found[0]))
            return;
        found[count++] = QPointF(x, y);
    };
    if (a.x() != b.x()) {
        const double slope = (b.y() - a.y()) / (b.x() - a.x());
        const double left = double(float(r.left()));
        const double yl = a.y() + slope * (left - a.x());
        offer(left, yl, QPoint(r.left(), wholeOf(yl)));
        const double right = double(float(r.left()) + float(r.width()));
        const double yr = a.y() + slope * (right - a.x());
        offer(right, yr, QPoint(r.left() + r.width(), wholeOf(yr)));
    }
    if (a.y() != b.y()) {
        const double slope = (b.x() - a.x()) / (b.y() - a.y());
        // `found` has two places, and the left and right borders may have filled both.
        if (count < 2) {
            const double top = double(r.top());
            const double xt = a.x() + slope * (top - a.y());
            offer(xt, top, QPoint(wholeOf(xt), r.top()));
        }
        if (count < 2) {
            const double bottom = double(float(r.top()) + float(r.height()));
            const double xb = a.x() + slope * (bottom - a.y());
            offer(xb, bottom, QPoint(wholeOf(xb), r.top() + r.height()));
        }
    }
    if (count == 1) {
        out1 = found[0];
    } else if (count == 2) {
        // Orders the crossings along the way from a to b, which the walk relies on for entry and
        // exit. From (30, 15) to (0, 15) the left border is found first, so the two are swapped:
        // out1 is (20, 15) and out2 (10, 15). With fewer than two crossings out2 is left
        // untouched.
        bool secondFirst;
        if (a.x() == b.x())
            secondFirst = a.y() > b.y() ? found[1].y() >= found[0].y() : found[1].y() <= found[0].y();
        else
            secondFirst = b.x() > a.x() ? found[1].x() <= found[0].x() : found[1].x() >= found[0].x();
        out1 = secondFirst ? found[1] : found[0];
        out2 = secondFirst ? found[0] : found[1];
    }
    return count;
}

bool QDrawCmdErase::splicePointList(
    QList<QPointF> &list, QList<QPointF>::iterator from, QList<QPointF>::iterator to, QList<QPointF> &out)
{
    return spliceTail(list, from, to, out);
}

bool QDrawCmdErase::splicePointList(QList<QBrushPointF> &list, QList<QBrushPointF>::iterator from,
    QList<QBrushPointF>::iterator to, QList<QBrushPointF> &out)
{
    return spliceTail(list, from, to, out);
}

QRect QDrawCmdErase::erase(QList<QList<QPointF>> &strokes, QRect rect)
{
    // The strokes are cut in place, with pieces following each other in drawing order. The answer
    // is in the strokes' own coordinates and is empty when no point was touched.
    return StrokeClipper<QPointF>(strokes, rect).run();
}

QRect QDrawCmdErase::erase(QList<QList<QBrushPointF>> &strokes, QRect rect)
{
    return StrokeClipper<QBrushPointF>(strokes, rect).run();
}

QPointF QDrawCmdErase::GP2LP(QPointF p, IGraphicBase *g, bool rotate)
{
    if (!g)
        return p;
    const QPointF c = g->getGraphicBound().center();
    const QPointF t = g->getTranslate();
    const QSizeF scale = g->getScaleRate();
    const float a = g->getRotateAngle();
    // As the pen is drawn: mirrored about the centre of its own (untranslated) bound, moved,
    // scaled, then turned by its angle whatever the mirror, which lies inside the turn.
    const QPointF own = c - t;
    // Has to come before the translation, as it uses the centre in own coordinates: with that
    // centre at x 50, 20 becomes 80.
    if (g->isHFlip())
        p.setX((own.x() + own.x()) - p.x());
    if (g->isVFlip())
        p.setY((own.y() + own.y()) - p.y());
    p += t;
    p.setX(float(scale.width() * (p.x() - c.x()) + c.x()));
    p.setY(float(scale.height() * (p.y() - c.y()) + c.y()));
    if (rotate && a != 0.0f) {
        // The negated angle and the swapped signs below cancel out, so the point turns by +a: at
        // 90 degrees a point 10 to the right of the centre ends with y 10 larger. Turned points
        // come out as whole numbers, unturned ones keep their fractions.
        const float b = -a;
        const float dx = float(p.x() - c.x());
        const float dy = float(p.y() - c.y());
        const double k = b / QBaseFunctions::DegreesPerRadian;
        p.setX(std::trunc(c.x() + (dx * std::cos(k) + dy * std::sin(k))));
        p.setY(std::trunc(c.y() + ((-dx) * std::sin(k) + dy * std::cos(k))));
    }
    return p;
}

QDrawCmdErase::Reach QDrawCmdErase::reachOf(const QList<QList<QPointF>> &strokes)
{
    return reachOfStrokes(strokes);
}

QDrawCmdErase::Reach QDrawCmdErase::reachOf(const QList<QList<QBrushPointF>> &strokes)
{
    return reachOfStrokes(strokes);
}

bool QDrawCmdErase::mayReach(const Reach &reach, QRect square)
{
    // Asked before `empty`, because reachOf may give up on the first point with `empty` still
    // true. Every doubtful case answers true, which costs a walk but cannot lose a cut.
    if (!reach.sane || square.width() < 0 || square.height() < 0)
        return true;
    if (reach.empty)
        return false;
    const double limit = SafeNumbers::MaxCoordinate;
    if (std::abs(double(square.left())) > limit || std::abs(double(square.top())) > limit || square.width() > limit
        || square.height() > limit)
        return true;
    // The clipping grows the square by the brush width of each segment (truncated) and a unit,
    // tests segment boxes at least two units wide from truncated points, and counts a point at
    // left + width as inside: a few units more than that cover every case.
    const double margin = double(qMax(0.0f, reach.widest)) + 8.0;
    const QRectF near(
        square.left() - margin, square.top() - margin, square.width() + 2 * margin, square.height() + 2 * margin);
    // The box of a dot or of a straight horizontal or vertical line has no area, and
    // QRectF::intersects would answer false for it, so it is grown by a unit.
    return near.intersects(reach.box.adjusted(-1, -1, 1, 1));
}

void QDrawCmdErase::addGraphicIDTolist(int id, QList<int> &list)
{
    // Negative ids are ignored, and a repeated id keeps its first place in the list.
    if (id < 0 || list.contains(id))
        return;
    list.append(id);
}
