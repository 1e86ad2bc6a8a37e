/*
 * Draws freehand polygons with simulated mouse strokes and pins when an outline counts as closed,
 * what is then painted and hit, how a saved one behaves after reading, and what a stopped replay
 * leaves behind. The tests share polygonThrough for building; the replay tests hand its result to
 * a ReplayRun and look at the frame.
 */
#include "tst_polyshapes_util.h"

#include <QTest>

namespace {

// Passes the last point twice, as a move and as the release, and makes no move for a single point.
// The list must not be empty, since first() needs an element.
ShapePtr polygonThrough(const QList<QPointF> &points, bool filled, float width = 2)
{
    ShapePtr g = newShape("polygon");
    tagShap shap = shapeProps(width, Qt::black, filled, Qt::red);
    QGParam param(&shap);
    g->init(param);
    g->mousePress(points.first());
    for (int i = 1; i < points.size(); ++i)
        g->mouseMove(points[i]);
    g->mouseRelease(points.last());
    return g;
}

} // namespace

class TestPolygon : public QObject
{
    Q_OBJECT

private slots:
    void closingRule_data();
    void closingRule();
    void smallestBoundIsKept();
    void openPolylineIsHitOnItsClosingSegment();
    void readBackKeepsOpenMaskButDrawsFill();
    void replayStoppedBeforeDrawsNothing();
    void replayStoppedHalfWayStillDrawsTheOutline();
};

void TestPolygon::closingRule_data()
{
    QTest::addColumn<QPointF>("first");
    QTest::addColumn<QPointF>("last");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("closed");

    QTest::newRow("closed") << QPointF(20, 20) << QPointF(20, 20) << false << true;
    QTest::newRow("closed and filled") << QPointF(20, 20) << QPointF(20, 20) << true << true;
    QTest::newRow("last point off by 0.001") << QPointF(20, 20) << QPointF(20, 20.001) << false << false;
    QTest::newRow("off by 0.001 and filled") << QPointF(20, 20) << QPointF(20, 20.001) << true << false;
    // Zero equals only an exact zero.
    QTest::newRow("0 against 1e-13") << QPointF(1e-13, 20) << QPointF(0, 20) << false << false;
}

void TestPolygon::closingRule()
{
    QFETCH(QPointF, first);
    QFETCH(QPointF, last);
    QFETCH(bool, filled);
    QFETCH(bool, closed);

    ShapePtr g = polygonThrough({first, {120, 20}, {70, 110}, last}, filled);
    QCOMPARE(static_cast<QGraphicShapePolygon *>(g.get())->isClosed(), closed);
    // The masks differ in one bit, 4, which only an exactly closed outline gets.
    QCOMPARE(g->getCanModifyItems(), closed ? 31 : 27);

    const QPointF inside(70, 50);
    QCOMPARE(paintObject(g.get(), 160, 160).pixelColor(inside.toPoint()) == QColor(Qt::red), closed && filled);
    // The inside of a closed outline is hit even unfilled; an open one only through its fill.
    QCOMPARE(g->hittest(inside), (closed || filled) ? 1 : 0);
}

void TestPolygon::smallestBoundIsKept()
{
    // One press and release at pen width 0 still leaves a margin of 5 on each side: 30 - 5 = 25,
    // size 10.
    ShapePtr g = polygonThrough({{30, 30}}, false, 0);
    QCOMPARE(g->getGraphicBound(), QRectF(25, 25, 10, 10));
}

void TestPolygon::openPolylineIsHitOnItsClosingSegment()
{
    ShapePtr g = polygonThrough({{20, 20}, {120, 20}, {120, 100}}, false);
    // (70, 60) is the middle of the undrawn line from (120, 100) back to (20, 20).
    QCOMPARE(g->hittest(QPointF(70, 60)), 1);
    QCOMPARE(g->hittest(QPointF(20, 100)), 0);
    // Only the drawn segments are painted.
    QCOMPARE(paintObject(g.get(), 160, 160).pixelColor(70, 60), QColor(Qt::white));
}

void TestPolygon::readBackKeepsOpenMaskButDrawsFill()
{
    // The source is closed, so its own mask is 31; the object read from it has 27 and is still
    // filled.
    ShapePtr source = polygonThrough({{20, 20}, {120, 20}, {70, 110}, {20, 20}}, true);
    auto element = saveToElement(source.get());
    ShapePtr g = newShape("polygon");
    QVERIFY(readFromElement(g.get(), element.get()));
    QCOMPARE(g->getCanModifyItems(), 27);
    QCOMPARE(paintObject(g.get(), 160, 160).pixelColor(70, 50), QColor(Qt::red));
    QCOMPARE(g->hittest(QPointF(70, 50)), 1);
}

void TestPolygon::replayStoppedBeforeDrawsNothing()
{
    ShapePtr g = polygonThrough({{20, 20}, {120, 20}, {70, 110}, {20, 20}}, true);
    ReplayRun run(true, QSize(160, 160));
    run.param.stop();
    QVERIFY(run.run(g.get(), 0));
    // Gives a call still waiting in the event queue the chance to arrive before the count is
    // checked.
    QCoreApplication::processEvents();
    QCOMPARE(run.view.queuedCalls, 0);
    QImage white(160, 160, run.frame().format());
    white.fill(Qt::white);
    QCOMPARE(run.frame(), white);
}

void TestPolygon::replayStoppedHalfWayStillDrawsTheOutline()
{
    QList<QPointF> ring;
    for (int i = 0; i < 40; ++i)
        ring << QPointF(80 + 50 * std::cos(i * M_PI / 20), 80 + 50 * std::sin(i * M_PI / 20));
    // Copying the first point closes the ring exactly, whatever cos and sin would round to.
    ring << ring.first();
    ShapePtr g = polygonThrough(ring, true);

    ReplayRun run(true, QSize(160, 160));
    run.view.afterCall = [&run] { run.param.stop(); };
    QVERIFY(run.run(g.get(), 1));
    // The fill and the whole outline are there although the segments stopped early.
    const QImage frame = run.frame();
    QCOMPARE(frame.pixelColor(80, 80), QColor(Qt::red));
    // These are points 30 and 20 of the 40 on the ring, far past its start.
    QCOMPARE(frame.pixelColor(80, 30), QColor(Qt::black));
    QCOMPARE(frame.pixelColor(30, 80), QColor(Qt::black));
}

QTEST_MAIN(TestPolygon)
#include "tst_polygon.moc"
