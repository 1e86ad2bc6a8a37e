// The straight line: snapping, end markers, moving its ends, hit test and stored form.

#include "fakes/recordingwbobject.h"
#include "tst_shapes_util.h"

#include "tagioparam.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Drives a QGraphicShapeBeeline through drawing, editing, painting and saving, and compares its
// ends, repaint rectangles, pixels and stored attributes with worked values. A test builds its
// line with newLine, draws it by mouse calls or dragShape, and can read the two points back
// through ends(). Those points are the line's own, before its transform, so positions on the page
// are compared through pageOf instead. The snap tolerance m_nMinAngle is static and shared by all
// lines: init() puts it back to 5 before a test, and invoke(1) changes it, which has to happen
// before the drag it should affect.
QList<QPointF> ends(QGraphicShapeBeeline *line)
{
    QList<QPointF> points;
    line->getEditPoints(points);
    return points;
}

// The caps go into the pen record before initShape hands it to the line. The caller owns the
// result and passes it to a Releaser straight away, because a failed check returns from the test
// early.
QGraphicShapeBeeline *newLine(float width, int startCap = CAP_NONE, int endCap = CAP_NONE)
{
    QGraphicShapeBeeline *line = new QGraphicShapeBeeline;
    tagShap shap = shapeProps(width, Qt::black);
    shap.pen.nStartCap = startCap;
    shap.pen.nEndCap = endCap;
    initShape(line, shap);
    return line;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the test of the same name, which then runs once for each row.
class TestBeeline : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();
    void snap_data();
    void snap();
    void editPointRules();
    void editPointKeepsOtherEnd_data();
    void editPointKeepsOtherEnd();
    void creationRepaintRects();
    void markersGrowBound();
    void markersAreDrawn_data();
    void markersAreDrawn();
    void zeroLengthLine();
    void hittest_data();
    void hittest();
    void saveGolden();
    void roundTrip();
};

// Runs before each test function and each data row, so a tolerance such as the 30 of one snap row
// does not carry over into the next.
void TestBeeline::init()
{
    QGraphicShapeBeeline::m_nMinAngle = 5;
}

// No init() follows the last test, and roundTrip leaves the tolerance at 0.
void TestBeeline::cleanupTestCase()
{
    QGraphicShapeBeeline::m_nMinAngle = 5;
}

// The lines start at (0,0) and y grows downwards; the row names count degrees clockwise from
// straight up. A diagonal result takes the mean of the two distances without its fraction: 100 and
// 93 give 96.5, so the end becomes (96,-96). A vertical or horizontal result sets one coordinate
// to 0 and keeps the other unrounded.
void TestBeeline::snap_data()
{
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QPointF>("expected");

    QTest::newRow("off") << 0 << QPointF(100, -93) << QPointF(100, -93);
    QTest::newRow("47 degrees becomes diagonal") << 5 << QPointF(100, -93) << QPointF(96, -96);
    QTest::newRow("42 degrees becomes diagonal") << 5 << QPointF(66.9, -74.3) << QPointF(70, -70);
    QTest::newRow("30 degrees stays") << 5 << QPointF(50, -86.6) << QPointF(50, -86.6);
    QTest::newRow("3 degrees becomes vertical") << 5 << QPointF(5.23, -99.86) << QPointF(0, -99.86);
    // Closeness to the vertical has to wrap round the full circle: 358 degrees is 2 away from 0.
    QTest::newRow("358 degrees becomes vertical") << 5 << QPointF(-3.5, -99.9) << QPointF(0, -99.9);
    QTest::newRow("92 degrees becomes horizontal") << 5 << QPointF(99.9, 3.5) << QPointF(99.9, 0);
    QTest::newRow("268 degrees becomes horizontal") << 5 << QPointF(-100, 3.49) << QPointF(-100, 0);
    QTest::newRow("137 degrees becomes diagonal down") << 5 << QPointF(68.2, 73.1) << QPointF(70, 70);
    // This end lies at 35 degrees, 10 from the diagonal but 35 from the vertical, so a tolerance
    // of 30 reaches the diagonal alone. The mean of 57.4 and 81.9 is 69.65, hence 69.
    QTest::newRow("wide tolerance") << 30 << QPointF(57.4, -81.9) << QPointF(69, -69);
    // The same end snaps to the vertical in the row with tolerance 5, so staying put here is due
    // to the negative value.
    QTest::newRow("negative tolerance is off") << -3 << QPointF(5.23, -99.86) << QPointF(5.23, -99.86);
}

void TestBeeline::snap()
{
    QFETCH(int, tolerance);
    QFETCH(QPointF, to);
    QFETCH(QPointF, expected);

    QGraphicShapeBeeline *line = newLine(2);
    Releaser guard {line};
    // The argument is unsigned, so -3 travels as a very large number and the next check wants it
    // back as -3.
    QCOMPARE(line->invoke(1, nullptr, unsigned(tolerance)), 0);
    QCOMPARE(QGraphicShapeBeeline::m_nMinAngle, tolerance);
    dragShape(line, QPointF(0, 0), {to});
    // The outer parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE(ends(line), (QList<QPointF> {{0, 0}, expected}));
}

void TestBeeline::editPointRules()
{
    QGraphicShapeBeeline *line = newLine(2);
    Releaser guard {line};
    dragShape(line, QPointF(0, 0), {QPointF(100, 30)});

    // A tolerance above 20 set for drawing is reset before an end is dragged.
    line->invoke(1, nullptr, 30);
    // 3 down over 100 across is about 1.7 degrees off the horizontal, within the restored
    // tolerance of 5, so the end lands on (100,0).
    QPointF to(100, 3);
    line->invoke(83, &to, 1);
    QCOMPARE(QGraphicShapeBeeline::m_nMinAngle, 5);
    QCOMPARE(ends(line), (QList<QPointF> {{0, 0}, {100, 0}}));

    // Only the two ends exist; -1 stands for the class-wide default index, the first end.
    QPointF elsewhere(40, 40);
    line->editPointF(2, elsewhere);
    QCOMPARE(ends(line), (QList<QPointF> {{0, 0}, {100, 0}}));
    line->invoke(1, nullptr, 0);
    line->editPointF(-1, elsewhere);
    QCOMPARE(ends(line), (QList<QPointF> {{40, 40}, {100, 0}}));
}

void TestBeeline::editPointKeepsOtherEnd_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<bool>("hflip");
    QTest::addColumn<bool>("vflip");
    QTest::addColumn<int>("index");

    QTest::newRow("plain, first end") << 0.0f << QSizeF(1, 1) << false << false << 0;
    QTest::newRow("turned, second end") << 45.0f << QSizeF(1, 1) << false << false << 1;
    QTest::newRow("scaled") << 0.0f << QSizeF(2, 0.5) << false << false << 1;
    QTest::newRow("mirrored") << 0.0f << QSizeF(1, 1) << true << false << 0;
    QTest::newRow("turned, scaled, mirrored both ways") << 200.0f << QSizeF(1.25, 3) << true << true << 1;
}

void TestBeeline::editPointKeepsOtherEnd()
{
    QFETCH(float, angle);
    QFETCH(QSizeF, scale);
    QFETCH(bool, hflip);
    QFETCH(bool, vflip);
    QFETCH(int, index);

    QGraphicShapeBeeline *line = newLine(3, CAP_ARROW, CAP_NONE);
    Releaser guard {line};
    // With snapping on, the target could be missed. In the first row the fixed end lies at
    // (90,105) on the page, and the target is 170 across and 175 up from it, about 44 degrees,
    // which a tolerance of 5 would pull onto the diagonal.
    line->invoke(1, nullptr, 0);
    dragShape(line, QPointF(20, 40), {QPointF(120, 90)});
    line->translate(QPointF(-30, 15));
    line->rotate(angle);
    line->scaleByRate(scale);
    line->setHFlip(hflip);
    line->setVFlip(vflip);

    // Taken before the move, since editing an end may change the transform that pageOf applies; 1
    // - index picks the end that is not dragged.
    const QPointF other = pageOf(line, ends(line).at(1 - index));
    QPointF target(260, -70);
    line->invoke(83, &target, unsigned(index));
    QVERIFY(nearPoint(pageOf(line, ends(line).at(index)), target));
    QVERIFY(nearPoint(pageOf(line, ends(line).at(1 - index)), other));
}

void TestBeeline::creationRepaintRects()
{
    // A fractional width tells the two margins apart: while drawing, the pen counts as 2 whole
    // pixels, not 2.5.
    QGraphicShapeBeeline *line = newLine(2.5f);
    Releaser guard {line};
    line->invoke(1, nullptr, 0);
    line->mousePress(QPointF(10, 10));
    QVERIFY(line->getUpdateRect().isNull());
    line->mouseMove(QPointF(40.7, 20.2));
    // New box (10,10)-(40,20) united with the old 1 x 1 box, grown by 2 + 5.
    QVERIFY(nearRect(line->getUpdateRect(), QRectF(QPointF(3, 3), QPointF(47, 27))));
    line->mouseRelease(QPointF(40.7, 20.2));
    QVERIFY(nearRect(line->getUpdateRect(), line->getGraphicBound()));

    // A click without a move still leaves the bound as the repaint rectangle.
    QGraphicShapeBeeline *dot = newLine(2);
    Releaser dotGuard {dot};
    dragShape(dot, QPointF(5, 5), {});
    // The margin is 2 + 5 around the single point (5,5): from -2 to 12 both ways, 14 wide and
    // high.
    QVERIFY(nearRect(dot->getUpdateRect(), QRectF(-2, -2, 14, 14)));
}

void TestBeeline::markersGrowBound()
{
    QGraphicShapeBeeline *line = newLine(3.5f, CAP_NONE, CAP_ROUND);
    Releaser guard {line};
    // The drag runs exactly along a diagonal, so snapping leaves its end at (60,60).
    dragShape(line, QPointF(10, 10), {QPointF(60, 60)});
    // Margin 3.5 + 5, and the whole-pixel pen width once more for the markers.
    QVERIFY(nearRect(line->getGraphicBound(), QRectF(QPointF(-1.5, -1.5), QPointF(71.5, 71.5))));

    // Changing a marker alone keeps the bound until it is computed again.
    line->setEndCapStyle(CAP_NONE);
    QVERIFY(nearRect(line->getGraphicBound(), QRectF(QPointF(-1.5, -1.5), QPointF(71.5, 71.5))));
    line->calcBound();
    // Without markers the margin is 8.5 alone, so the box from 10 to 60 grows to 1.5 and 68.5; the
    // 3 whole pixels of pen width are gone.
    QVERIFY(nearRect(line->getGraphicBound(), QRectF(QPointF(1.5, 1.5), QPointF(68.5, 68.5))));
}

void TestBeeline::markersAreDrawn_data()
{
    // The rows cast their cap to int because Qt Test wants a value of exactly the column's type.
    QTest::addColumn<int>("cap");
    QTest::addColumn<QPoint>("probe");

    // A line (20,50)-(120,50) of width 3 covers only the rows 49 to 51.
    QTest::newRow("arrow") << int(CAP_ARROW) << QPoint(27, 53);
    QTest::newRow("square") << int(CAP_SQUARE) << QPoint(18, 48);
    QTest::newRow("round") << int(CAP_ROUND) << QPoint(18, 48);
    QTest::newRow("diamond") << int(CAP_DIAMOND) << QPoint(25, 52);
}

void TestBeeline::markersAreDrawn()
{
    QFETCH(int, cap);
    QFETCH(QPoint, probe);

    QGraphicShapeBeeline *line = newLine(3, cap, cap);
    Releaser guard {line};
    QGraphicShapeBeeline *bare = newLine(3);
    Releaser bareGuard {bare};
    dragShape(line, QPointF(20, 50), {QPointF(120, 50)});
    dragShape(bare, QPointF(20, 50), {QPointF(120, 50)});

    // The line's middle, x 70, is also the middle of the 140 pixel wide image, so the mirror of
    // pixel x is 139 - x: 27 becomes 112.
    const QImage withMarkers = paintObject(line, 140, 100);
    const QImage without = paintObject(bare, 140, 100);
    // The bare line must leave the probe white first; otherwise a painted pixel would not prove
    // that a marker was drawn.
    QVERIFY(isWhite(without, probe.x(), probe.y()));
    QVERIFY(!isWhite(withMarkers, probe.x(), probe.y()));
    // The end marker mirrors the start marker.
    QVERIFY(!isWhite(withMarkers, 139 - probe.x(), probe.y()));
    // The line runs on between the markers.
    QVERIFY(!isWhite(withMarkers, 70, 50));
    QVERIFY(isWhite(withMarkers, 70, 53));
}

// Two coinciding ends have no direction: the line draws and hit-tests without markers.
void TestBeeline::zeroLengthLine()
{
    // Set before the line exists, so that a warning from any later step, such as one about an
    // invalid number while painting, fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QGraphicShapeBeeline *line = newLine(4, CAP_ARROW, CAP_DIAMOND);
    Releaser guard {line};
    dragShape(line, QPointF(30, 30), {QPointF(30, 30)});

    const QImage image = paintObject(line, 60, 60);
    const QRect painted = changedPixels(whiteImage(60, 60), image);
    // Whether a dot appears is left open, but paint outside the bound would not be covered by a
    // repaint.
    QVERIFY(painted.isNull() || line->getGraphicBound().contains(QRectF(painted)));
    QCOMPARE(line->hittest(QPointF(55, 55)), 0);
    // The result is deliberately not compared: on the point itself the call just has to finish
    // without a warning.
    line->hittest(QPointF(30, 30));
}

void TestBeeline::hittest_data()
{
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("linkArea");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("expected");

    // Width 4 along (0,0)-(100,0): a tolerance of 6 on either side. The start arrow's base
    // runs across the line at x 13.86 from y -8 to 8.
    QTest::newRow("within the tolerance") << 0 << -1 << QPointF(50, 5.9) << 1;
    QTest::newRow("beyond the tolerance") << 0 << -1 << QPointF(50, 6.1) << 0;
    QTest::newRow("past the end") << 0 << -1 << QPointF(107, 0) << 0;
    QTest::newRow("whole-object link") << 0 << 1 << QPointF(50, 5.9) << 6;
    // The point is 7 from the line, beyond its tolerance of 6, but about 1 from the arrow's base
    // at x 13.86, so the hit comes from the marker. The next row confirms it.
    QTest::newRow("arrow base beside the line") << int(CAP_ARROW) << -1 << QPointF(14.9, -7) << 1;
    QTest::newRow("same place without arrow") << 0 << -1 << QPointF(14.9, -7) << 0;
}

void TestBeeline::hittest()
{
    QFETCH(int, cap);
    QFETCH(int, linkArea);
    QFETCH(QPointF, point);
    QFETCH(int, expected);

    QGraphicShapeBeeline *line = newLine(4, cap, CAP_NONE);
    Releaser guard {line};
    dragShape(line, QPointF(0, 0), {QPointF(100, 0)});
    // Rows with -1 get no link; with a link over the whole object the same hit returns 6 instead
    // of 1.
    if (linkArea >= 0)
        setWebLink(line, linkArea);
    QCOMPARE(line->hittest(point), expected);
}

void TestBeeline::saveGolden()
{
    QGraphicShapeBeeline *line = newLine(2.5f, CAP_ARROW, CAP_DIAMOND);
    Releaser guard {line};
    line->invoke(1, nullptr, 0);
    dragShape(line, QPointF(10.5, 20.25), {QPointF(-30.75, 44)});

    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    QVERIFY(line->save(&io));
    QCOMPARE(element.value("class").toString(), QStringLiteral("beeline"));
    QCOMPARE(element.value("x1").toFloat(), 10.5f);
    QCOMPARE(element.value("y1").toFloat(), 20.25f);
    QCOMPARE(element.value("x2").toFloat(), -30.75f);
    QCOMPARE(element.value("y2").toFloat(), 44.0f);
    QCOMPARE(element.value("marker-start").toInt(), int(CAP_ARROW));
    QCOMPARE(element.value("marker-end").toInt(), int(CAP_DIAMOND));
    QCOMPARE(element.value("stroke-linecap").toString(), QStringLiteral("butt"));
    QCOMPARE(element.value("stroke-width").toFloat(), 2.5f);
    QCOMPARE(element.value("fill").toString(), QStringLiteral("none"));

    // A stored line without "x2" reads that coordinate as 0.
    element.remove("x2");
    QGraphicShapeBeeline *copy = new QGraphicShapeBeeline;
    Releaser copyGuard {copy};
    QVERIFY(copy->read(&io));
    QCOMPARE(ends(copy), (QList<QPointF> {{10.5, 20.25}, {0, 44}}));
    QCOMPARE(copy->getStartCapStyle(), CAP_ARROW);
    QCOMPARE(copy->getEndCapStyle(), CAP_DIAMOND);
    // With x2 read as 0, a newly computed bound would begin 30.75 further right, so a match shows
    // that the bound comes from the element.
    QVERIFY(nearRect(copy->getGraphicBound(), line->getGraphicBound())); // the stored bound
}

void TestBeeline::roundTrip()
{
    QGraphicShapeBeeline *line = newLine(4, CAP_SQUARE, CAP_ARROW);
    Releaser guard {line};
    line->setPenStyle(Qt::DotLine);
    line->setPenColor(QColor(0, 90, 180, 153));
    line->invoke(1, nullptr, 0);
    dragShape(line, QPointF(20, 30), {QPointF(110, 75)});
    line->translate(QPointF(5.5, 7.25));
    line->rotate(-15);
    line->scaleByRate(QSizeF(1.25, 0.5));
    line->setVFlip(true);

    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    QVERIFY(line->save(&io));
    QGraphicShapeBeeline *copy = new QGraphicShapeBeeline;
    Releaser copyGuard {copy};
    QVERIFY(copy->read(&io));

    QCOMPARE(ends(copy), ends(line));
    QCOMPARE(copy->getPenColor(), line->getPenColor());
    QCOMPARE(copy->getPenStyle(), Qt::DotLine);
    QVERIFY(nearRect(copy->getGraphicBound(), line->getGraphicBound()));
    // Equal ends say nothing about the shift, turn, scale and flip, so the painted pictures
    // compare those.
    QCOMPARE(paintObject(copy, 160, 140), paintObject(line, 160, 140));

    IGraphicBase *clone = line->clone();
    Releaser cloneGuard {clone};
    QCOMPARE(clone->getGraphicSubType(), QStringLiteral("beeline"));
    QCOMPARE(clone->getCanModifyItems(), 59);
    QCOMPARE(paintObject(clone, 160, 140), paintObject(line, 160, 140));
}

QTEST_MAIN(TestBeeline)
#include "tst_beeline.moc"
