/*
 * Checks the arc and pie shapes from pointer input to saved element and replay. Arcs come from two
 * helpers: newArc() sets one up as a tool does, ready to be traced with the pointer, while
 * readArc() loads one with exact angles from an element in memory. Both use the same centre, and a
 * radius of 60 unless a test changes it. Expected angles are in degrees, counter-clockwise from
 * the right of the centre, while page y grows downwards, so 90 degrees lies above the centre at a
 * smaller y.
 */
#include "tst_polyshapes_util.h"

#include <QPixmap>
#include <QTest>

namespace {

// Round numbers keep the expected points easy to work out: with radius 60, angle 0 is (160, 100)
// and angle 90 is (100, 40).
const QPointF Centre(100, 100);

using ArcPtr = std::unique_ptr<QGraphicShapeArc, ReleaseGraphic>;

// The cast is unchecked, so type must name a shape derived from QGraphicShapeArc; the tests use
// "arc" and "pie". Call 102 takes a pointer to a QPoint for the centre and 103 a pointer to a
// float for the radius. Both must come before the first press, because the pointer angles are
// measured from that centre.
ArcPtr newArc(const QString &type, float width = 2, bool filled = false)
{
    ArcPtr arc(static_cast<QGraphicShapeArc *>(newShape(type).release()));
    tagShap shap = shapeProps(width, Qt::black, filled, Qt::red);
    QGParam param(&shap);
    arc->init(param);
    QPoint centre = Centre.toPoint();
    arc->invoke(102, &centre, 0);
    float radius = 60;
    arc->invoke(103, &radius, 0);
    return arc;
}

// Presses at the first pointer angle and moves through the others.
void trace(QGraphicShapeArc *arc, const QList<qreal> &angles)
{
    // The list must not be empty. No release is sent, so the arc is still being drawn when the
    // caller looks at it.
    arc->mousePress(onCircle(Centre, 60, angles.first()));
    for (int i = 1; i < angles.size(); ++i)
        arc->mouseMove(onCircle(Centre, 60, angles[i]));
}

// Walks in steps of 10 in the direction of the target and includes it when the distance is a
// multiple of 10: steps(10, 100) gives ten angles, steps(100, 10) the same ones in reverse. Angles
// above 360 are allowed, so a path can run on across 0.
QList<qreal> steps(qreal from, qreal to)
{
    QList<qreal> out;
    const qreal step = to > from ? 10 : -10;
    for (qreal a = from; step > 0 ? a <= to : a >= to; a += step)
        out << a;
    return out;
}

// An arc element as a page stores it.
std::unique_ptr<RecordingWBObject> arcElement(float start, float sweep, float radius = 60)
{
    // Neither a bound nor end points are stored, so a test that needs them adds its own.
    auto element = std::make_unique<RecordingWBObject>();
    element->set("class", "arc");
    element->set("stroke", QColor(Qt::black));
    element->set("stroke-width", 2.0f);
    element->set("fill", "none");
    element->set("x1", float(Centre.x()));
    element->set("y1", float(Centre.y()));
    element->set("radius", radius);
    element->set("start-angle", start);
    element->set("sweep-angle", sweep);
    return element;
}

ArcPtr readArc(const QString &type, float start, float sweep)
{
    ArcPtr arc(static_cast<QGraphicShapeArc *>(newShape(type).release()));
    auto element = arcElement(start, sweep);
    readFromElement(arc.get(), element.get());
    // Reading takes the stored bound as it is, and this element has none, so the bound has to be
    // worked out before the arc is used.
    arc->calcBound();
    return arc;
}

} // namespace

class TestArc : public QObject
{
    Q_OBJECT

private slots:
    void startRightOfTheCentreIs360();
    void tracing_data();
    void tracing();
    void editEndPoints_data();
    void editEndPoints();
    void labels();
    void hitTest_data();
    void hitTest();
    void assistantFollowsInvoke();
    void liveDrawingStaysInsideUpdateRect_data();
    void liveDrawingStaysInsideUpdateRect();
    void saveGolden();
    void readTakesStoredValues();
    void readRepairsPointCount();
    void replayFrames_data();
    void replayFrames();
};

// Straight right of the centre is reported as 360, not 0. Other tests depend on this, among them
// the start angle expected in saveGolden().
void TestArc::startRightOfTheCentreIs360()
{
    ArcPtr arc = newArc("arc");
    arc->mousePress(Centre + QPointF(60, 0));
    QCOMPARE(arc->startAngle(), 360.0f);
    QCOMPARE(arc->sweepAngle(), 0.0f);
    QCOMPARE(arc->pointerAngle(Centre + QPointF(0, -10)), 90.0f);
}

void TestArc::tracing_data()
{
    QTest::addColumn<QList<qreal>>("angles");
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("sweep");

    QTest::newRow("counter-clockwise") << steps(10, 100) << 10.0f << 90.0f;
    QTest::newRow("back over the arc changes nothing") << steps(10, 100) + steps(90, 10) << 10.0f << 90.0f;
    // The arc is kept counter-clockwise: dragging from 100 down to 10 leaves the end at 100 and
    // moves the start to 10, so the sweep is again 90.
    QTest::newRow("clockwise moves the start") << steps(100, 10) << 10.0f << 90.0f;
    QTest::newRow("across 0 counter-clockwise") << steps(330, 370) << 330.0f << 40.0f;
    // This row and the next both end with a move to 5, which is 355 degrees on from the start at
    // 10. They differ in the sweep before that move: 320 - 10 = 310 is above 300 and closes the
    // circle, 300 - 10 = 290 is not and gives the plain 355.
    QTest::newRow("crossing the start after 300 closes") << steps(10, 320) + QList<qreal> {5} << 10.0f << 360.0f;
    QTest::newRow("crossing the start at 290 does not close") << steps(10, 300) + QList<qreal> {5} << 10.0f << 355.0f;
    QTest::newRow("full circle stays full") << steps(10, 380) + QList<qreal> {60, 200, 30} << 10.0f << 360.0f;
    // Clockwise from 350 down to 40 (sweep 310), then on across the end at 350.
    QTest::newRow("crossing the end clockwise after 300 closes")
        << steps(350, 40) + QList<qreal> {30, 20, 10, 0, -10, -20} << 0.0f << 360.0f;
}

void TestArc::tracing()
{
    QFETCH(QList<qreal>, angles);
    QFETCH(float, start);
    QFETCH(float, sweep);

    ArcPtr arc = newArc("arc");
    trace(arc.get(), angles);
    QVERIFY2(qAbs(arc->sweepAngle() - sweep) < 0.01f, qPrintable(QString::number(arc->sweepAngle())));
    // The row that closes clockwise lists a start of 0 with a sweep of 360; this condition skips
    // the start check for that row alone.
    if (sweep < 360.0f || start != 0.0f) {
        // Both sides are reduced to one turn, since the same direction may be reported as 360 or
        // as 0.
        const float s = std::fmod(arc->startAngle(), 360.0f);
        QVERIFY2(qAbs(s - std::fmod(start, 360.0f)) < 0.01f, qPrintable(QString::number(arc->startAngle())));
    }
}

void TestArc::editEndPoints_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<qreal>("to");
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("sweep");

    // An arc of 90 degrees starting at 10.
    QTest::newRow("end back to 40") << 1 << qreal(40) << 10.0f << 30.0f;
    // The sweep is counted counter-clockwise from the fixed start: from 10 round to 5 is 355, not
    // -5.
    QTest::newRow("end before the start wraps round") << 1 << qreal(5) << 10.0f << 355.0f;
    QTest::newRow("end on to 150") << 1 << qreal(150) << 10.0f << 140.0f;
    QTest::newRow("start on to 30") << 0 << qreal(30) << 30.0f << 70.0f;
    // The end stays at 100, so the new sweep is 100 + 360 - 350 = 110.
    QTest::newRow("start back across 0") << 0 << qreal(350) << 350.0f << 110.0f;
    QTest::newRow("index -1 is the start") << -1 << qreal(30) << 30.0f << 70.0f;
    QTest::newRow("index 2 is ignored") << 2 << qreal(30) << 10.0f << 90.0f;
}

void TestArc::editEndPoints()
{
    QFETCH(int, index);
    QFETCH(qreal, to);
    QFETCH(float, start);
    QFETCH(float, sweep);

    ArcPtr arc = readArc("arc", 10, 90);
    // Turned and moved: the end that is not dragged keeps its page position.
    arc->rotate(25);
    arc->translate(QPointF(7, -3));
    // Handle 0 is the start and handle 1 the end. For every index but 1 the end is the one
    // expected to stay.
    const int kept = index == 1 ? 0 : 1;
    QList<QPointF> before;
    arc->getEditPoints(before);
    const QPointF keptPage = pageOf(arc.get(), before[kept]);
    // The target angle is given in the arc's own coordinates, but the call receives a page
    // position, so the point goes through the arc's rotation and shift first.
    QPointF pointer = pageOf(arc.get(), onCircle(Centre, 60, to));

    // The index -1 arrives as a large unsigned number and must still act as the start. The result
    // is 0 in every row, even for the ignored index 2.
    QCOMPARE(arc->invoke(83, &pointer, unsigned(index)), 0);
    QVERIFY2(qAbs(arc->startAngle() - start) < 0.01f, qPrintable(QString::number(arc->startAngle())));
    QVERIFY2(qAbs(arc->sweepAngle() - sweep) < 0.01f, qPrintable(QString::number(arc->sweepAngle())));

    if (index == 0 || index == 1) {
        QList<QPointF> after;
        arc->getEditPoints(after);
        // Compared on the page, because the arc's own coordinates would not show a shift caused by
        // its transform.
        QVERIFY(nearPoint(pageOf(arc.get(), after[kept]), keptPage, 0.05));
    }
}

// The arc length is pi * 100 * 90 / 180 = 157.08; times 270 / 1024 this is 41.42, and a tenth of
// it is the 4.14 shown. A negative sweep keeps its sign. The sweep label cuts the fraction off
// instead of rounding: 89.9 shows as 89.
void TestArc::labels()
{
    QCOMPARE(QGraphicShapeArc::lengthLabel(90, 100, 270, 1024), QString("C = 4.14 cm"));
    QCOMPARE(QGraphicShapeArc::lengthLabel(-90, 100, 270, 1024), QString("C = -4.14 cm"));
    QCOMPARE(QGraphicShapeArc::sweepLabel(89.9f), QString("89") + QChar(0x00B0));
}

void TestArc::hitTest_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("code");

    // Start at 0 (straight right), sweep 90: the arc runs up to straight above the centre.
    const QPointF onArc = onCircle(Centre, 60, 45);
    // The two radii tell the types apart: an arc answers on its start radius though it is not
    // drawn, but not on its end radius, while a pie answers on its end radius as well.
    const QPointF onStartRadius = Centre + QPointF(30, 0);
    const QPointF inside = onCircle(Centre, 30, 45);
    QTest::newRow("arc on the arc") << "arc" << false << onArc << 1;
    QTest::newRow("arc on the undrawn start radius") << "arc" << false << onStartRadius << 1;
    QTest::newRow("arc inside") << "arc" << false << inside << 0;
    QTest::newRow("arc on the end radius") << "arc" << false << QPointF(Centre + QPointF(0, -30)) << 0;
    QTest::newRow("pie inside, unfilled") << "pie" << false << inside << 0;
    QTest::newRow("pie on the end radius") << "pie" << false << QPointF(Centre + QPointF(0, -30)) << 1;
    QTest::newRow("pie inside, filled") << "pie" << true << inside << 1;
    QTest::newRow("pie outside, filled") << "pie" << true << onCircle(Centre, 30, 200) << 0;
}

void TestArc::hitTest()
{
    QFETCH(QString, type);
    QFETCH(bool, filled);
    QFETCH(QPointF, point);
    QFETCH(int, code);

    ArcPtr arc = newArc(type, 4, filled);
    trace(arc.get(), steps(0, 90));
    // Makes sure the traced arc is the expected quarter, so that a failure below points to the hit
    // test and not to the tracing.
    QVERIFY(qAbs(arc->sweepAngle() - 90) < 0.01f);
    QCOMPARE(arc->hittest(point), code);
}

void TestArc::assistantFollowsInvoke()
{
    ArcPtr arc = newArc("arc");
    QCOMPARE(arc->centre(), Centre);
    QCOMPARE(arc->radius(), 60.0f);
    QVERIFY(arc->isAssistantShown());
    trace(arc.get(), steps(10, 100));

    QPixmap back(240, 240);
    back.fill(Qt::white);
    // Counts pixels whose blue exceeds their red by more than 60. The white page, the black arc
    // and the greys between them have equal channels and add nothing, so what is counted comes
    // from the assistant drawing.
    auto bluePixels = [&] {
        QPixmap page;
        arc->drawLastModify(page, back, nullptr, 1.0f);
        const QImage image = page.toImage();
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                blue += image.pixelColor(x, y).blue() > image.pixelColor(x, y).red() + 60 ? 1 : 0;
        return blue;
    };
    QVERIFY(bluePixels() > 0);
    // Call 137 needs no data here and hides the assistant; the count must then drop to exactly 0.
    arc->invoke(137, nullptr, 0);
    QVERIFY(!arc->isAssistantShown());
    QCOMPARE(bluePixels(), 0);

    // Clones and objects read from a page show it again.
    ArcPtr clone(static_cast<QGraphicShapeArc *>(arc->clone()));
    // The source is hidden at this point, so this shows that the clone does not take over that
    // state, although it does take over the angles and the centre.
    QVERIFY(clone->isAssistantShown());
    QCOMPARE(clone->sweepAngle(), arc->sweepAngle());
    QCOMPARE(clone->centre(), arc->centre());
}

void TestArc::liveDrawingStaysInsideUpdateRect_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<float>("radius");
    QTest::newRow("arc") << "arc" << 1.0f << 60.0f;
    QTest::newRow("arc at zoom 2") << "arc" << 2.0f << 60.0f;
    QTest::newRow("small arc: the labels reach past the bound") << "arc" << 1.0f << 8.0f;
    QTest::newRow("pie") << "pie" << 1.5f << 60.0f;
}

void TestArc::liveDrawingStaysInsideUpdateRect()
{
    QFETCH(QString, type);
    QFETCH(float, zoom);
    QFETCH(float, radius);

    ArcPtr arc = newArc(type, 5, true);
    // Replaces the radius of 60 set by newArc(), and has to do so before the press below.
    arc->invoke(103, &radius, 0);
    QPixmap back(int(240 * zoom), int(240 * zoom));
    back.fill(Qt::white);
    const QImage blank = back.toImage();
    QPixmap page;

    arc->mousePress(onCircle(Centre, radius, 30));
    // Makes 25 moves, from 40 to 400. The last one passes the start, which lies at 390 after a
    // full turn, so the step that closes the circle is checked too.
    for (qreal a = 40; a <= 400; a += 15) {
        arc->mouseMove(onCircle(Centre, radius, a));
        arc->drawLastModify(page, back, nullptr, zoom);
        // The update rectangle is read anew after each draw, and the whole page is compared with
        // the blank one, so paint left outside it by any single move is found.
        const QString outside = paintedOutside(blank, page.toImage(), arc->getUpdateRect(), zoom);
        QVERIFY2(outside.isEmpty(), qPrintable(QString("at %1 degrees: %2").arg(a).arg(outside)));
    }
}

void TestArc::saveGolden()
{
    ArcPtr arc = newArc("pie", 3, true);
    float radius = 40;
    arc->invoke(103, &radius, 0);
    arc->mousePress(Centre + QPointF(40, 0));
    for (qreal a = 10; a <= 90; a += 10)
        arc->mouseMove(onCircle(Centre, 40, a));
    arc->mouseRelease(Centre + QPointF(0, -40));
    auto element = saveToElement(arc.get());

    QCOMPARE(element->value("class").toString(), QString("pie"));
    QCOMPARE(element->value("x1").toFloat(), 100.0f);
    QCOMPARE(element->value("y1").toFloat(), 100.0f);
    QCOMPARE(element->value("radius").toFloat(), 40.0f);
    QCOMPARE(element->value("start-angle").toFloat(), 360.0f);
    QVERIFY(qAbs(element->value("sweep-angle").toFloat() - 90.0f) < 0.01f);
    // Written in this order after the shape's own attributes, then the end points.
    const QStringList calls = element->calls();
    const int x1 = int(calls.indexOf("setWBObjectAttribute:x1"));
    QVERIFY(x1 > calls.indexOf("setFill:fill"));
    // Six entries in a row are compared, so an extra call between them fails as well as a changed
    // order.
    QCOMPARE(calls.mid(x1, 6),
        (QStringList {"setWBObjectAttribute:x1", "setWBObjectAttribute:y1", "setWBObjectAttribute:radius",
            "setWBObjectAttribute:start-angle", "setWBObjectAttribute:sweep-angle", "setPoints"}));
    // These are the element's own points, so the end points must be saved on the element itself;
    // stored as a polyline child they would not appear here.
    const QList<QPointF> points = element->points();
    QCOMPARE(points.size(), 2);
    // With radius 40 the start at 360 is (100 + 40, 100) and the end at 90 is (100, 100 - 40). The
    // tolerances leave room for the element's rounding to two decimals.
    QVERIFY(nearPoint(points[0], QPointF(140, 100), 0.02));
    QVERIFY(nearPoint(points[1], QPointF(100, 60), 0.05));
}

void TestArc::readTakesStoredValues()
{
    ArcPtr arc(static_cast<QGraphicShapeArc *>(newShape("arc").release()));
    auto element = arcElement(15, 75);
    // A missing radius must read as 0 and not fall back to some default of the shape.
    element->remove("radius");
    element->set("bound", QRectF(1, 2, 3, 4));
    QVERIFY(readFromElement(arc.get(), element.get()));
    QCOMPARE(arc->radius(), 0.0f);
    QCOMPARE(arc->startAngle(), 15.0f);
    QCOMPARE(arc->sweepAngle(), 75.0f);
    QCOMPARE(arc->centre(), Centre);
    // The stored bound is taken as it is.
    QCOMPARE(arc->getGraphicBound(), QRectF(1, 2, 3, 4));
    QVERIFY(arc->isAssistantShown());
}

void TestArc::readRepairsPointCount()
{
    ArcPtr arc(static_cast<QGraphicShapeArc *>(newShape("arc").release()));
    auto element = arcElement(0, 90);
    // Three points do not fit an arc, which has two ends. They must be replaced by points worked
    // out from the angles: (160, 100) for the start at 0 and (100, 40) for the end at 90.
    element->setPointsRaw({{1, 1}, {2, 2}, {3, 3}});
    QVERIFY(readFromElement(arc.get(), element.get()));
    QList<QPointF> handles;
    QCOMPARE(arc->getEditPoints(handles), 2);
    QVERIFY(nearPoint(handles[0], Centre + QPointF(60, 0), 0.05));
    QVERIFY(nearPoint(handles[1], Centre + QPointF(0, -60), 0.05));
}

// The counts fit one frame for two degrees of sweep: 30 gives 15 and 2 gives 1. An odd rest of one
// degree still gets a frame, so 91 gives 46, but half a degree gives none, and neither does a
// negative sweep.
void TestArc::replayFrames_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<float>("sweep");
    QTest::addColumn<bool>("withEngine");
    QTest::addColumn<int>("frames");
    QTest::newRow("91 degrees") << "arc" << 91.0f << true << 46;
    QTest::newRow("2 degrees") << "arc" << 2.0f << true << 1;
    QTest::newRow("half a degree") << "arc" << 0.5f << true << 0;
    QTest::newRow("negative sweep") << "arc" << -40.0f << true << 0;
    QTest::newRow("pie of 91 degrees") << "pie" << 91.0f << true << 46;
    QTest::newRow("pie without an engine") << "pie" << 30.0f << false << 15;
}

void TestArc::replayFrames()
{
    QFETCH(QString, type);
    QFETCH(float, sweep);
    QFETCH(bool, withEngine);
    QFETCH(int, frames);

    ArcPtr arc = readArc(type, 20, sweep);
    ReplayRun run(withEngine, QSize(220, 220));
    QVERIFY(run.run(arc.get(), frames));
    // Calls queued for the view are delivered when the GUI thread handles its events, so this must
    // come before the count is read.
    QCoreApplication::processEvents();
    QCOMPARE(run.view.queuedCalls, frames);
    QVERIFY(run.view.allOnGuiThread);
}

// Creates the application object that the pixmaps and the replay view need.
QTEST_MAIN(TestArc)
#include "tst_arc.moc"
