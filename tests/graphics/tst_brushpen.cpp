// The brush pen: point widths from the drawing speed, with a clock the test drives, and the
// widths kept through drawing, the stroke exchange and the stored form.
#include "fakes/paintimage.h"
#include "fakes/recordingwbobject.h"
#include "fakes/releasegraphic.h"

#include "qgparam.h"
#include "qgraphicbrushpen.h"
#include "tagioparam.h"

#include <QPixmap>
#include <QTest>

#include <limits>
#include <memory>

namespace {

using PenPtr = std::unique_ptr<QGraphicBrushPen, ReleaseGraphic>;
using Stroke = QList<QBrushPointF>;

// The milliseconds the driven clock reports between two points.
qint64 g_nStepMs = 0;
// Stands in for the pen's own timing. The value is the time since the previous point, not a
// running clock, so a constant g_nStepMs means a steady pace. A test sets it before the press and
// then chooses the speed through the distance between its points; the widths the pen works out are
// read back through lastStroke and widthsOf. Strokes passed in with invoke(82) bring their own
// widths instead.
qint64 drivenClock()
{
    return g_nStepMs;
}

// The pointer's deleter is ReleaseGraphic, so the pen is given up through that and not by a plain
// delete, also when a check fails.
PenPtr makePen(float width, QColor colour = Qt::black)
{
    PenPtr pen(new QGraphicBrushPen);
    tagPen record;
    record.fWidth = width;
    record.color = colour;
    QGParam param(&record);
    pen->init(param);
    return pen;
}

QList<float> widthsOf(const Stroke &stroke)
{
    QList<float> widths;
    for (const QBrushPointF &p : stroke)
        widths.append(p.width());
    return widths;
}

// invoke(86) fills the list with the pen's strokes. For a pen without strokes the index is -1, and
// value() then gives an empty stroke instead of reading outside the list.
Stroke lastStroke(QGraphicBrushPen *pen)
{
    QList<Stroke> lines;
    pen->invoke(86, &lines, 0);
    return lines.value(lines.size() - 1);
}

} // namespace

class TestBrushPen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newPenDefaults();
    void widthsFollowSpeed_data();
    void widthsFollowSpeed();
    void segmentsCarryTheirStartWidth();
    void hitTestIgnoresPointWidths();
    void strokeExchangeKeepsWidths();
    void saveAndRead();
    void readDropsOrRefuses_data();
    void readDropsOrRefuses();
};

// The source is static and serves the pens of all tests here, so it is installed once, before the
// first pen is made.
void TestBrushPen::initTestCase()
{
    QGraphicBrushPen::setElapsedSource(drivenClock);
}

void TestBrushPen::cleanupTestCase()
{
    QGraphicBrushPen::setElapsedSource(nullptr);
}

void TestBrushPen::newPenDefaults()
{
    PenPtr pen = makePen(6, QColor(0, 0, 255));
    QCOMPARE(pen->getGraphicSubType(), QString("brushpen"));
    QCOMPARE(pen->getGraphicType(), QString("pen"));
    QCOMPARE(pen->getCanModifyItems(), 66);
    // The base width of a brush stroke never changes; the colour does.
    pen->setPenWidth(8);
    // Both ways of setting the width, setPenWidth and the property, have to leave it at 6.
    QCOMPARE(pen->modifyGraphicProp("stroke-width", 8), 0);
    QCOMPARE(pen->getPenWidth(), 6.0f);
    // The call returns the old colour, opaque blue as a 32-bit ARGB value; its top bit is set,
    // hence the cast to int. The new value carries no alpha, yet the colour becomes opaque red.
    QCOMPARE(pen->modifyGraphicProp("stroke", 0xff0000), int(255u << 24 | 255u));
    QCOMPARE(pen->getPenColor(), QColor(255, 0, 0));
    QCOMPARE(pen->modifyGraphicProp("opacity", 1), IGraphicBase::NotSupported);
}

// Slowness is the delay divided by the distance: 20 ms over 10 units is 2. A step drops the
// fraction of the current width and moves it by one, so 5/3 goes up to 2 or down to 0. With base 5
// and slowness 12 the widths climb to 7 and stay there; the upper limit is twice the base.
void TestBrushPen::widthsFollowSpeed_data()
{
    QTest::addColumn<float>("base");
    QTest::addColumn<int>("ms"); // between two points
    QTest::addColumn<double>("distance"); // between two points
    QTest::addColumn<QList<float>>("widths");
    const float third = 5.0f / 3;
    // Base 5: the first point a third of the base, unrounded; then one step a point towards the target.
    QTest::newRow("base 5 slow") << 5.0f << 100 << 1.0 << QList<float> {third, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10};
    QTest::newRow("base 5 fast") << 5.0f << 0 << 1.0 << QList<float> {third, 0, 1, 1};
    QTest::newRow("base 5 slowness 12") << 5.0f << 12 << 1.0 << QList<float> {third, 2, 3, 4, 5, 6, 7, 7};
    QTest::newRow("base 5 slowness 2") << 5.0f << 20 << 10.0 << QList<float> {third, 2, 3, 3};
    QTest::newRow("base 5 just below 2") << 5.0f << 19 << 10.0 << QList<float> {third, 2, 2};
    // Bases 1 and 2 start at 2 instead of a third of the base.
    QTest::newRow("base 2 slow") << 2.0f << 100 << 10.0 << QList<float> {2, 3, 4, 4};
    QTest::newRow("base 1 never beyond 2") << 1.0f << 100 << 1.0 << QList<float> {2, 2, 2};
    QTest::newRow("base 1 fast") << 1.0f << 0 << 1.0 << QList<float> {2, 1, 1};
    QTest::newRow("base 10 never beyond 20")
        << 10.0f << 500 << 1.0
        << QList<float> {10.0f / 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 20};
    // Base 12 follows the piecewise rule with the cap 24.
    QTest::newRow("base 12 slowness 0.5") << 12.0f << 1 << 2.0 << QList<float> {4, 3, 2, 3, 2};
    // The target lies between 14 and 15. Whole steps cannot settle on it, so the width goes on
    // alternating around it, as it does between 2 and 3 in the row above.
    QTest::newRow("base 12 slowness 10") << 12.0f << 10 << 1.0
                                         << QList<float> {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 14, 15};
    QTest::newRow("base 12 slow up to the cap")
        << 12.0f << 50 << 1.0
        << QList<float> {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 24};
    // A pointer that did not move counts as 0.001 units: any delay is very slow.
    QTest::newRow("standing, 1 ms") << 5.0f << 1 << 0.0 << QList<float> {third, 2, 3};
    QTest::newRow("standing, no delay") << 5.0f << 0 << 0.0 << QList<float> {third, 0, 1};
}

void TestBrushPen::widthsFollowSpeed()
{
    QFETCH(float, base);
    QFETCH(int, ms);
    QFETCH(double, distance);
    QFETCH(QList<float>, widths);
    g_nStepMs = ms;
    PenPtr pen = makePen(base);
    pen->mousePress(QPointF(10, 50));
    // The press gives the first width and each move one more, so the loop starts at 1. The release
    // lies a step further on but adds no width.
    for (int i = 1; i < widths.size(); ++i)
        pen->mouseMove(QPointF(10 + i * distance, 50));
    pen->mouseRelease(QPointF(10 + widths.size() * distance, 50));
    QCOMPARE(widthsOf(lastStroke(pen.get())), widths);
    // The current width is static, so it can be read from the class and still holds the last
    // point's width after the release.
    QCOMPARE(QGraphicBrushPen::m_fCurPenWidth, widths.last());
}

// Each segment is drawn with the width of the point it starts from.
void TestBrushPen::segmentsCarryTheirStartWidth()
{
    PenPtr pen = makePen(10, Qt::black);
    Stroke thickFirst {QBrushPointF(QPointF(10, 30), 20), QBrushPointF(QPointF(90, 30), 2)};
    Stroke thinFirst {QBrushPointF(QPointF(10, 70), 2), QBrushPointF(QPointF(90, 70), 20)};
    Stroke dot {QBrushPointF(QPointF(120, 50), 12)};
    pen->invoke(82, &thickFirst, 0);
    pen->invoke(82, &thinFirst, 0);
    pen->invoke(82, &dot, 0);
    const QImage image = paintObject(pen.get(), 140, 100);
    // The stroke along y 30 starts 20 wide and covers y 20 to 40, so row 38 is black. With the
    // end's width of 2 it would be white.
    QCOMPARE(image.pixelColor(50, 38), QColor(Qt::black));
    QCOMPARE(image.pixelColor(50, 78), QColor(Qt::white));
    QCOMPARE(image.pixelColor(50, 70), QColor(Qt::black));
    QCOMPARE(image.pixelColor(124, 50), QColor(Qt::black)); // the dot has its own width
    QCOMPARE(image.pixelColor(127, 50), QColor(Qt::white));

    // Live, the newest piece has the width of the point before the last.
    g_nStepMs = 100;
    PenPtr live = makePen(5, Qt::black);
    QPixmap page(100, 100);
    page.fill(Qt::white);
    // The copy is taken while the page is still white, so paint that strays into it shows up in
    // the check below.
    QPixmap back = page.copy();
    live->mousePress(QPointF(10, 50));
    QRectF view;
    live->drawLastModify(page, back, &view, 1.0f);
    for (int x = 20; x <= 90; x += 10) {
        live->mouseMove(QPointF(x, 50));
        // Called after each move, because it paints the newest piece and not the whole stroke.
        live->drawLastModify(page, back, &view, 1.0f);
    }
    // The widths grew 2, 3, ..., so the end is thicker than the start.
    const QImage image2 = page.toImage();
    QCOMPARE(image2.pixelColor(85, 52), QColor(Qt::black));
    QCOMPARE(image2.pixelColor(25, 53), QColor(Qt::white));
    QCOMPARE(back.toImage().pixelColor(50, 50), QColor(Qt::white));

    // The press leaves a dot of the first point's width: a third of a base of 12.
    PenPtr dotted = makePen(12, Qt::black);
    dotted->mousePress(QPointF(50, 50));
    dotted->drawLastModify(page, back, &view, 1.0f);
    const QImage image3 = page.toImage();
    QCOMPARE(image3.pixelColor(49, 49), QColor(Qt::black));
    // A third of 12 is 4, so the dot reaches y 52. One of the full base width would reach 56 and
    // cover this pixel.
    QCOMPARE(image3.pixelColor(50, 53), QColor(Qt::white));
}

void TestBrushPen::hitTestIgnoresPointWidths()
{
    PenPtr pen = makePen(10);
    Stroke wide {QBrushPointF(QPointF(10, 50), 20), QBrushPointF(QPointF(90, 50), 20)};
    pen->invoke(82, &wide, 0);
    // The tolerance is half of 10 + 5, that is 7.5: 7 off the line hits and 8 misses, although the
    // drawn stroke is 10 thick on either side.
    QCOMPARE(pen->hittest(QPointF(50, 57)), 1);
    QCOMPARE(pen->hittest(QPointF(50, 58)), 0); // drawn, but beyond half of 10 + 5
    Stroke dot {QBrushPointF(QPointF(150, 50), 2)};
    pen->invoke(82, &dot, 0);
    QCOMPARE(pen->hittest(QPointF(154, 54)), 1); // the base width's square, not the point's
    // The points span x 10 to 150 at y 50. A margin of 10 + 2 gives -2 to 162 and 38 to 62.
    QCOMPARE(pen->getGraphicBound(), QRectF(-2, 38, 164, 24)); // grown by base + 2
}

void TestBrushPen::strokeExchangeKeepsWidths()
{
    PenPtr pen = makePen(4);
    Stroke out;
    // With 1 as last argument, 81 hands out the last stroke and removes it; with 0 it leaves the
    // stroke in place. An empty pen answers -1.
    QCOMPARE(pen->invoke(81, &out, 1), -1);
    QCOMPARE(pen->invoke(86, nullptr, 0), 0);
    Stroke first {QBrushPointF(QPointF(1, 2), 1.5f), QBrushPointF(QPointF(3, 4), 3)};
    Stroke second {QBrushPointF(QPointF(100, 100), 7)};
    QCOMPARE(pen->invoke(82, &first, 0), 0);
    QCOMPARE(pen->invoke(82, &second, 0), 0);
    QCOMPARE(pen->invoke(81, &out, 0), 0);
    QCOMPARE(widthsOf(out), QList<float> {7});
    QCOMPARE(pen->invoke(81, &out, 1), 0);
    // The far stroke at (100,100) no longer counts. The remaining points (1,2) and (3,4) grow by 4
    // + 2, from (-5,-4) to (9,10).
    QCOMPARE(pen->getGraphicBound(), QRectF(-5, -4, 14, 14)); // computed again at once
    QList<Stroke> lines;
    QCOMPARE(pen->invoke(86, &lines, 0), 1);
    QCOMPARE(widthsOf(lines.first()), (QList<float> {1.5f, 3}));
    QList<Stroke> replaced {second, first, second};
    QCOMPARE(pen->invoke(87, &replaced, 0), 3);
    // Taken before the pen's strokes are replaced through a null list, the clone must still hold
    // its three strokes afterwards.
    PenPtr copy(static_cast<QGraphicBrushPen *>(pen->clone()));
    QCOMPARE(pen->invoke(87, nullptr, 0), 0);
    QCOMPARE(copy->invoke(86, &lines, 0), 3);
    QCOMPARE(widthsOf(lines[1]), (QList<float> {1.5f, 3}));
}

void TestBrushPen::saveAndRead()
{
    g_nStepMs = 30;
    PenPtr pen = makePen(6, QColor(20, 40, 60));
    pen->mousePress(QPointF(10, 10));
    for (int i = 1; i < 8; ++i)
        pen->mouseMove(QPointF(10 + 10 * i, 10 + 5 * i));
    pen->mouseRelease(QPointF(90, 50));
    const QList<float> widths = widthsOf(lastStroke(pen.get()));

    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    QVERIFY(pen->save(&io));
    QCOMPARE(element.value("class").toString(), QString("brushpen"));
    // The base width is stored as an attribute, while the width of each point goes through
    // setPointsWidths.
    QCOMPARE(element.value("stroke-width").toFloat(), 6.0f);
    QVERIFY(element.calls().contains("setPointsWidths"));

    // This pen gets no init, so its width and colour have to come from the element.
    PenPtr back(new QGraphicBrushPen);
    QVERIFY(back->read(&io));
    QCOMPARE(widthsOf(lastStroke(back.get())), widths);
    QCOMPARE(back->getPenWidth(), 6.0f);
    QCOMPARE(paintObjectAntialiased(back.get(), 100, 100), paintObjectAntialiased(pen.get(), 100, 100));
}

void TestBrushPen::readDropsOrRefuses_data()
{
    QTest::addColumn<QList<float>>("widths");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("strokes");
    QTest::newRow("matching") << QList<float> {1, 2, 3} << true << 2;
    // The count of 1 is the good polyline that the test stores first; the other one is dropped
    // alone.
    QTest::newRow("widths shorter than points") << QList<float> {1, 2} << true << 1;
    // A NaN compares false with any limit, so a plain range check could let it through.
    QTest::newRow("width not a number") << QList<float> {1, std::numeric_limits<float>::quiet_NaN(), 3} << false << 0;
    QTest::newRow("width beyond any page") << QList<float> {1, 2e8f, 3} << false << 0;
    QTest::newRow("negative width") << QList<float> {1, -2, 3} << false << 0;
}

// A polyline whose widths do not match its points is dropped; a damaged number costs the object.
void TestBrushPen::readDropsOrRefuses()
{
    QFETCH(QList<float>, widths);
    QFETCH(bool, readable);
    QFETCH(int, strokes);
    RecordingWBObject element;
    element.set("class", "brushpen");
    element.set("stroke-width", 4.0f);
    QList<QPointF> good {{1, 1}, {2, 2}};
    QList<float> goodWidths {3, 4};
    // A sound polyline comes first, which separates the outcomes: 1 means that just the second was
    // dropped, 0 that the whole object was refused.
    element.setPoints(good, goodWidths, true);
    QList<QPointF> points {{10, 10}, {20, 20}, {30, 30}};
    element.setPoints(points, widths, true);
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    // Has to be announced before the read. Qt Test also fails the row if the expected warning does
    // not appear.
    if (!readable)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QGraphicBrushPen: damaged point list"));
    PenPtr pen(new QGraphicBrushPen);
    QCOMPARE(pen->read(&io), readable);
    QList<Stroke> lines;
    // After a refused read the pen must be empty, without the sound polyline that came before the
    // damaged one.
    QCOMPARE(pen->invoke(86, &lines, 0), strokes);
}

QTEST_MAIN(TestBrushPen)
#include "tst_brushpen.moc"
