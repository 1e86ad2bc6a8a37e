// Seeded random stroke lists against random rectangles, plain and brush: the clipping ends,
// leaves no point strictly inside and no empty stroke, and (plain) adds only border points.
#include "qdrawcmderase.h"
#include "safenumbers.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

namespace {

// bounded() leaves out its upper end, so the result is at least low and below high; high must be
// greater than low.
double between(QRandomGenerator &random, double low, double high)
{
    return low + random.bounded(high - low);
}

QPoint truncated(QPointF p)
{
    return QPoint(SafeNumbers::toInt(p.x()), SafeNumbers::toInt(p.y()));
}

// Points on the border do not count, because clipping leaves its crossings there. For a frame at
// 40 with width 20, (40, 50) may remain but (41, 50) may not.
bool strictlyInside(QPointF p, QRect r)
{
    const QPoint t = truncated(p);
    return QDrawCmdErase::isPointInFrame(t, r) && !QDrawCmdErase::isPointOnFrame(t, r);
}

// All draws come from one seeded generator, so a failing run can be repeated by its number. Adding
// or removing a draw changes every case after it.
class StrokeMaker
{
public:
    explicit StrokeMaker(quint32 seed) : m_random(seed) { }

    QRect rect()
    {
        // Width and height run from 0 to 69, so rectangles without any extent are among the cases.
        return QRect(int(m_random.bounded(-80, 120)), int(m_random.bounded(-80, 120)), int(m_random.bounded(0, 70)),
            int(m_random.bounded(0, 70)));
    }

    // A coordinate: mostly with fractions, some whole, some exactly on the rectangle's lines.
    double coordinate(int low, int size)
    {
        // One draw in six gives the near line and one the far line at low + size, which is the
        // border the eraser uses, not QRect::right(). Random fractions would hardly ever land on
        // either.
        switch (m_random.bounded(6)) {
        case 0:
            return low;
        case 1:
            return low + size;
        case 2:
            return double(m_random.bounded(-120, 220));
        default:
            return m_random.bounded(-120.0) + m_random.bounded(340.0);
        }
    }

    QList<QList<QPointF>> strokes(QRect r)
    {
        QList<QList<QPointF>> out;
        const int count = int(m_random.bounded(1, 5));
        for (int s = 0; s < count; ++s) {
            QList<QPointF> stroke;
            // 0 is possible here, so the input contains empty strokes, which the clipping has to
            // remove.
            const int points = int(m_random.bounded(0, 10));
            const int shape = int(m_random.bounded(5));
            for (int i = 0; i < points; ++i) {
                QPointF p(coordinate(r.left(), r.width()), coordinate(r.top(), r.height()));
                // The first point is always free, since the shapes build on the first or last
                // point of the stroke. Shape 0 leaves all points free.
                if (!stroke.isEmpty()) {
                    // Shape 1 repeats the last point half the time, giving segments without
                    // length. Shape 3 steps along one line away from (-7.5, 3.25): from a first
                    // point (2.5, 13.25) the difference is (10, 10), so point 1 is (5.5, 16.25).
                    if (shape == 1) // repeated points
                        p = m_random.bounded(2) ? stroke.last() : p;
                    else if (shape == 2) // axis-parallel
                        p.setY(stroke.first().y());
                    else if (shape == 3) // collinear
                        p = stroke.first() + (stroke.first() - QPointF(-7.5, 3.25)) * (i * 0.3);
                    else if (shape == 4)
                        p.setX(stroke.first().x());
                }
                stroke << p;
            }
            out << stroke;
        }
        return out;
    }

    // From 0 to just under 14, so widths below 1, whose whole part is 0, occur too.
    float width() { return float(m_random.bounded(14.0)); }

private:
    QRandomGenerator m_random;
};

} // namespace

class TestEraseClipRandom : public QObject
{
    Q_OBJECT

private slots:
    void plain();
    void brush();
    void farStrokesUncut();
};

void TestEraseClipRandom::plain()
{
    StrokeMaker maker(20261214);
    for (int run = 0; run < 6000; ++run) {
        const QRect r = maker.rect();
        QList<QList<QPointF>> strokes = maker.strokes(r);
        // Gathered before erase() changes the list in place. The lookup compares doubles exactly,
        // so a surviving point has to be an untouched copy of an input point.
        QSet<QPair<double, double>> inputs;
        for (const QList<QPointF> &s : std::as_const(strokes))
            for (const QPointF &p : s)
                inputs.insert({p.x(), p.y()});
        // The returned box is not needed here. That the call comes back at all is part of the
        // test.
        QDrawCmdErase::erase(strokes, r);
        for (const QList<QPointF> &s : std::as_const(strokes)) {
            QVERIFY2(!s.isEmpty(), qPrintable(QStringLiteral("run %1: an empty stroke").arg(run)));
            for (const QPointF &p : s) {
                QVERIFY2(!strictlyInside(p, r),
                    qPrintable(QStringLiteral("run %1: (%2, %3) inside").arg(run).arg(p.x()).arg(p.y())));
                // A point that was not in the input can only be a crossing, so in whole numbers it
                // must lie on the border.
                QVERIFY2(inputs.contains({p.x(), p.y()}) || QDrawCmdErase::isPointOnFrame(truncated(p), r),
                    qPrintable(QStringLiteral("run %1: (%2, %3) made up").arg(run).arg(p.x()).arg(p.y())));
            }
        }
    }
}

void TestEraseClipRandom::brush()
{
    StrokeMaker maker(4242);
    for (int run = 0; run < 6000; ++run) {
        const QRect r = maker.rect();
        QList<QList<QBrushPointF>> strokes;
        // All strokes of a run are made before the first width is drawn. Each point then gets its
        // own width, so a stroke's width varies along its length.
        for (const QList<QPointF> &s : maker.strokes(r)) {
            QList<QBrushPointF> stroke;
            for (const QPointF &p : s)
                stroke << QBrushPointF(p, maker.width());
            strokes << stroke;
        }
        QDrawCmdErase::erase(strokes, r);
        // There is no check for made-up points here, because crossings of a brush lie on the frame
        // widened by its width and not on the border of r. Being free of points strictly inside r
        // must still hold.
        for (const QList<QBrushPointF> &s : std::as_const(strokes)) {
            QVERIFY2(!s.isEmpty(), qPrintable(QStringLiteral("run %1: an empty stroke").arg(run)));
            for (const QBrushPointF &p : s)
                QVERIFY2(!strictlyInside(p.pointF(), r),
                    qPrintable(QStringLiteral("run %1: (%2, %3) inside").arg(run).arg(p.x()).arg(p.y())));
        }
    }
}

// Strokes told out of the eraser's reach are never cut by the full walk: rectangles placed from
// inside the strokes' box to beyond it by the widest brush point, plain and brush.
void TestEraseClipRandom::farStrokesUncut()
{
    QRandomGenerator random(1729);
    int skipped = 0;
    for (int run = 0; run < 20000; ++run) {
        // Runs take turns between plain and brush, but both lists are filled every time, so the
        // random sequence does not depend on the kind.
        const bool brush = run % 2;
        QList<QList<QPointF>> strokes;
        QList<QList<QBrushPointF>> brushStrokes;
        const int count = int(random.bounded(1, 4));
        for (int s = 0; s < count; ++s) {
            QList<QPointF> stroke;
            QList<QBrushPointF> brushStroke;
            QPointF p(between(random, -60.0, 60.0), between(random, -60.0, 60.0));
            // A walk of 1 to 5 points with steps below 30 on each axis keeps the strokes close
            // together, so their box stays small enough for rectangles to miss it.
            for (int k = int(random.bounded(1, 6)); k > 0; --k) {
                stroke << p;
                brushStroke << QBrushPointF(p, float(random.bounded(40.0)));
                p += QPointF(between(random, -30.0, 30.0), between(random, -30.0, 30.0));
            }
            strokes << stroke;
            brushStrokes << brushStroke;
        }
        const QDrawCmdErase::Reach reach
            = brush ? QDrawCmdErase::reachOf(brushStrokes) : QDrawCmdErase::reachOf(strokes);
        const QRectF b = reach.box;
        // Going 12 past the widest point puts part of the rectangles clearly out of reach. The
        // further 30 on the left and top make up for the rectangle's own size of up to 29.
        const double beyond = double(reach.widest) + 12;
        const QRect r(int(between(random, b.left() - 30 - beyond, b.right() + beyond)),
            int(between(random, b.top() - 30 - beyond, b.bottom() + beyond)), int(random.bounded(0, 30)),
            int(random.bounded(0, 30)));
        // Only a no is checked. A yes promises nothing, as strokes that may be reached need not be
        // cut.
        if (QDrawCmdErase::mayReach(reach, r))
            continue;
        // Counted so that the last check can ask for more than 2000 of the 20000 runs; a
        // mayReach() that always said yes would otherwise pass without testing anything.
        ++skipped;
        const QRect changed = brush ? QDrawCmdErase::erase(brushStrokes, r) : QDrawCmdErase::erase(strokes, r);
        QVERIFY2(changed.isEmpty(),
            qPrintable(QStringLiteral("run %1: strokes out of reach cut by (%2, %3, %4, %5)")
                           .arg(run)
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height())));
    }
    // Enough rectangles out of reach for the check to mean something.
    QVERIFY(skipped > 2000);
}

// No graphics are created here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestEraseClipRandom)
#include "tst_eraseclip_random.moc"
