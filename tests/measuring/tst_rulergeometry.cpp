// The ruler's scale, frame and resize rules, as the window uses them.
#include "rulergeometry.h"

#include <QTest>
#include <QtMath>

using namespace RulerGeometry;

// Tests the ruler's arithmetic on plain numbers: where scale ticks and labels fall, how a screen
// point maps into the turned ruler's own axes, and how dragging an edge changes length, width and
// pivot. Most tests are pairs in which a _data function supplies rows and its namesake runs once
// for each. Edges are written as bits in the resizing and grabbing tables, so both read alike.
// Expected resize results are given along and across the ruler, which lets the same numbers serve
// turned and unturned cases.
class TestRulerGeometry : public QObject
{
    Q_OBJECT

private slots:
    void scale_data();
    void scale();
    void tickLengths();
    void noScale_data();
    void noScale();
    void frame_data();
    void frame();
    void resizing_data();
    void resizing();
    void grabbing_data();
    void grabbing();
};

namespace {

// Labels and positions are appended together, so equal indexes belong to the same tick. The
// positions vector is not cleared first; pass an empty one.
QStringList labelsOf(const QVector<Tick> &ticks, QVector<float> *positions = nullptr)
{
    QStringList labels;
    for (const Tick &tick : ticks) {
        if (!tick.label.isEmpty()) {
            labels << tick.label;
            if (positions)
                positions->append(tick.position);
        }
    }
    return labels;
}

} // namespace

void TestRulerGeometry::scale_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("ppm");
    QTest::addColumn<float>("length");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<float>("labelDistance");

    // Pixels per millimetre, about 3.79, so a centimetre takes about 37.9 pixels.
    const float screen = 1024.0f / 270.0f;
    // Labels must lie before 505 - 20 = 485: label 12 falls at about 455, and 13 would fall at
    // 493.
    QTest::newRow("centimetre") << 3 << screen << 505.0f << QString("0 1 2 3 4 5 6 7 8 9 10 11 12").split(' ')
                                << 10 * screen;
    QTest::newRow("millimetre") << 4 << screen << 505.0f
                                << QString("0 10 20 30 40 50 60 70 80 90 100 110 120").split(' ') << 10 * screen;
    // Pixel labels do not depend on the screen's scale. With length 205 the limit is 185, so 150
    // is the last one.
    QTest::newRow("pixel") << 1 << screen << 205.0f << QString("0 50 100 150").split(' ') << 50.0f;
    // Half an inch is 12.7 mm, about 48.2 pixels; the eleventh label, 5, lies at about 481.7, just
    // under the limit of 485.
    QTest::newRow("inch") << 2 << screen << 505.0f << QString("0 0.5 1 1.5 2 2.5 3 3.5 4 4.5 5").split(' ')
                          << 12.7f * screen;
    // With 2.845 points to the millimetre, 50 points take about 66.7 pixels; 350 lies at about
    // 467, and 400 would pass the limit.
    QTest::newRow("point") << 5 << screen << 505.0f << QString("0 50 100 150 200 250 300 350").split(' ')
                           << 50 * screen / 2.845f;
}

// Labels stop 20 pixels before the far end, ticks 10 pixels before it.
void TestRulerGeometry::scale()
{
    QFETCH(int, unit);
    QFETCH(float, ppm);
    QFETCH(float, length);
    QFETCH(QStringList, labels);
    QFETCH(float, labelDistance);

    const QVector<Tick> ticks = scaleTicks(unit, ppm, length);
    QVector<float> positions;
    QCOMPARE(labelsOf(ticks, &positions), labels);
    // Label i must lie i whole distances from the start, with 0.01 pixel allowed for float error.
    for (int i = 0; i < positions.size(); ++i)
        QVERIFY2(qAbs(positions.at(i) - i * labelDistance) < 0.01f, qPrintable(QString::number(positions.at(i))));
    QVERIFY(positions.last() < length - 20);
    // Together with the line above this fixes the end from both sides: the last label fits, and
    // one more would not. The ticks are checked the same way below.
    QVERIFY(positions.last() + labelDistance >= length - 20);
    QVERIFY(ticks.last().position < length - 10);
    // Taken from the ticks themselves, so the test needs no tick distance for each unit; it relies
    // on there being at least two ticks.
    const float tickDistance = ticks.at(1).position - ticks.at(0).position;
    QVERIFY(ticks.last().position + tickDistance >= length - 10);
}

void TestRulerGeometry::tickLengths()
{
    const QVector<Tick> ticks = scaleTicks(UnitPixel, 3.8f, 505.0f);
    QCOMPARE(ticks.size(), 50); // 0 .. 490: the next would lie at 500, within 10 of the end
    for (int i = 0; i < ticks.size(); ++i) {
        // Multiples of ten must be tested first, because they are multiples of five as well.
        const int expected = i % 10 == 0 ? 20 : (i % 5 == 0 ? 15 : 10);
        QCOMPARE(ticks.at(i).length, expected);
        QCOMPARE(ticks.at(i).position, float(10 * i));
    }
}

void TestRulerGeometry::noScale_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("ppm");
    QTest::addColumn<float>("length");
    QTest::addColumn<int>("count");
    QTest::newRow("unit 0") << 0 << 3.8f << 505.0f << 0;
    QTest::newRow("unit 6") << 6 << 3.8f << 505.0f << 0;
    // The limit for ticks is 10 - 10 = 0, and even the tick at 0 does not lie before it.
    QTest::newRow("too short") << 1 << 3.8f << 10.0f << 0;
    // A screen that reports no size still gets a finite scale, not an endless one.
    QTest::newRow("no screen size") << 4 << 0.0f << 505.0f << 131;
    // 131 ticks before 495 mean a distance between about 3.78 and 3.81 pixels, so a usable scale
    // has replaced the bad value. Comparisons with nan are false, so a test for ppm <= 0 alone
    // would let it through.
    QTest::newRow("nan") << 4 << float(qQNaN()) << 505.0f << 131;
}

void TestRulerGeometry::noScale()
{
    QFETCH(int, unit);
    QFETCH(float, ppm);
    QFETCH(float, length);
    QFETCH(int, count);
    QCOMPARE(scaleTicks(unit, ppm, length).size(), count);
    // The short ruler also has no ticks, but its unit is valid, so it is left out here.
    if (count == 0 && (unit < 1 || unit > 5))
        QVERIFY(unitName(unit).isEmpty());
}

void TestRulerGeometry::frame_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPoint>("local");
    const QPoint pivot(300, 400);
    Q_UNUSED(pivot);
    QTest::newRow("unturned") << QPoint(350, 420) << 0.0 << QPoint(50, 20);
    // The exact result is 50 along the ruler. Floating-point turning ends a hair below, and
    // truncation makes it 49.
    QTest::newRow("quarter") << QPoint(300, 450) << 90.0 << QPoint(49, 0);
    // Each coordinate is truncated, not rounded.
    QTest::newRow("30 degrees") << QPoint(400, 400) << 30.0 << QPoint(86, -49);
    // Truncation goes toward zero on both sides: -86.6 becomes -86, where rounding down would give
    // -87.
    QTest::newRow("30 degrees back") << QPoint(200, 400) << 30.0 << QPoint(-86, 49);
}

void TestRulerGeometry::frame()
{
    QFETCH(QPoint, pos);
    QFETCH(double, angle);
    QFETCH(QPoint, local);
    QCOMPARE(toRulerFrame(pos, QPoint(300, 400), angle), local);
}

void TestRulerGeometry::resizing_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("edgeBits"); // 1 left, 2 right, 4 top, 8 bottom
    QTest::addColumn<QPoint>("moved"); // along and across the ruler
    QTest::addColumn<float>("length");
    QTest::addColumn<float>("width");
    QTest::addColumn<QPoint>("pivotShift"); // along and across the ruler

    QTest::newRow("left longer") << 0.0 << 1 << QPoint(-50, 0) << 555.0f << 100.0f << QPoint(-50, 0);
    // Pulling the left edge 600 to the right would leave 505 - 600 = -95, so the length is held at
    // 150. The pivot then moves by 505 - 150 = 355, not by 600, or the right edge would shift.
    QTest::newRow("left past right") << 0.0 << 1 << QPoint(600, 0) << 150.0f << 100.0f << QPoint(355, 0);
    QTest::newRow("left beyond desktop") << 0.0 << 1 << QPoint(-900, 0) << 1280.0f << 100.0f << QPoint(-775, 0);
    QTest::newRow("right shorter") << 0.0 << 2 << QPoint(-100, 0) << 405.0f << 100.0f << QPoint(0, 0);
    QTest::newRow("right too short") << 0.0 << 2 << QPoint(-500, 0) << 150.0f << 100.0f << QPoint(0, 0);
    QTest::newRow("right too long") << 0.0 << 2 << QPoint(2000, 0) << 1280.0f << 100.0f << QPoint(0, 0);
    QTest::newRow("top up") << 0.0 << 4 << QPoint(0, -30) << 505.0f << 130.0f << QPoint(0, -30);
    // The width stops at 80 rather than 100 - 70 = 30, so the pivot follows for only 20 pixels.
    QTest::newRow("top down stops") << 0.0 << 4 << QPoint(0, 70) << 505.0f << 80.0f << QPoint(0, 20);
    // The desktop height limits the width: 100 + 1200 becomes 1024, and the pivot moves by 100 -
    // 1024 = -924.
    QTest::newRow("top beyond desktop") << 0.0 << 4 << QPoint(0, -1200) << 505.0f << 1024.0f << QPoint(0, -924);
    QTest::newRow("bottom") << 0.0 << 8 << QPoint(0, 40) << 505.0f << 140.0f << QPoint(0, 0);
    QTest::newRow("bottom too narrow") << 0.0 << 8 << QPoint(0, -60) << 505.0f << 80.0f << QPoint(0, 0);
    QTest::newRow("top-left corner") << 0.0 << 5 << QPoint(-40, -30) << 545.0f << 130.0f << QPoint(-40, -30);
    QTest::newRow("bottom-right corner") << 0.0 << 10 << QPoint(40, 30) << 545.0f << 130.0f << QPoint(0, 0);
    // The turned rows repeat unturned numbers, because the clamps must work along the ruler's
    // axes, not the screen's.
    QTest::newRow("turned top down stops") << 30.0 << 4 << QPoint(0, 70) << 505.0f << 80.0f << QPoint(0, 20);
    QTest::newRow("turned left past right") << 30.0 << 1 << QPoint(600, 0) << 150.0f << 100.0f << QPoint(355, 0);
    QTest::newRow("turned top-left corner") << 30.0 << 5 << QPoint(-40, -30) << 545.0f << 130.0f << QPoint(-40, -30);
}

// The far edge stays where it was whatever the clamps do; the pivot follows the near one.
void TestRulerGeometry::resizing()
{
    QFETCH(double, angle);
    QFETCH(int, edgeBits);
    QFETCH(QPoint, moved);
    QFETCH(float, length);
    QFETCH(float, width);
    QFETCH(QPoint, pivotShift);

    const double theta = Pi * angle / 180;
    // u points along the ruler and v across it, both in screen coordinates. At 30 degrees a move
    // of (0, 70) becomes a displacement of (-35, 61) after rounding.
    const QPointF u(std::cos(theta), std::sin(theta));
    const QPointF v(-std::sin(theta), std::cos(theta));
    const QPoint displacement = (u * moved.x() + v * moved.y()).toPoint();

    Body atPress;
    atPress.length = 505;
    atPress.width = 100;
    atPress.pivot = QPoint(600, 500);
    Edges edges;
    // Corner rows set two bits: 5 is left and top, 10 is right and bottom.
    edges.left = edgeBits & 1;
    edges.right = edgeBits & 2;
    edges.top = edgeBits & 4;
    edges.bottom = edgeBits & 8;

    const Body body = resized(atPress, edges, displacement, angle, QSize(1280, 1024));
    // A turned displacement is truncated in the ruler's frame: a pixel either way.
    QVERIFY2(qAbs(body.length - length) <= 1, qPrintable(QString::number(body.length)));
    QVERIFY2(qAbs(body.width - width) <= 1, qPrintable(QString::number(body.width)));
    const QPointF expected = QPointF(atPress.pivot) + u * pivotShift.x() + v * pivotShift.y();
    // The x and y errors are added together, so 3 pixels cover truncation on both axes and a pivot
    // kept in whole pixels.
    QVERIFY2((QPointF(body.pivot) - expected).manhattanLength() <= 3,
        qPrintable(QString("(%1, %2) for (%3, %4)")
                       .arg(body.pivot.x())
                       .arg(body.pivot.y())
                       .arg(expected.x())
                       .arg(expected.y())));
}

void TestRulerGeometry::grabbing_data()
{
    QTest::addColumn<QPoint>("local");
    QTest::addColumn<int>("edgeBits");
    // A grab may lie outside the ruler, here 8 pixels left of its edge; the right row lies 7
    // pixels inside.
    QTest::newRow("left") << QPoint(-8, 50) << 1;
    QTest::newRow("right") << QPoint(498, 50) << 2;
    QTest::newRow("top") << QPoint(200, 3) << 4;
    QTest::newRow("bottom") << QPoint(200, 97) << 8;
    QTest::newRow("top-left") << QPoint(-5, 5) << 5;
    QTest::newRow("bottom-right") << QPoint(500, 99) << 10;
}

void TestRulerGeometry::grabbing()
{
    QFETCH(QPoint, local);
    QFETCH(int, edgeBits);
    const Edges edges = grabbedEdges(local, 505, 100);
    // Shifts bind tighter than |, so the edges count 1, 2, 4 and 8. Comparing the whole number
    // also catches an extra edge.
    QCOMPARE(int(edges.left) | int(edges.right) << 1 | int(edges.top) << 2 | int(edges.bottom) << 3, edgeBits);
}

// No display is needed, since screen scale and desktop size enter as plain arguments.
QTEST_GUILESS_MAIN(TestRulerGeometry)
#include "tst_rulergeometry.moc"
