// The shape base and the rectangle, ellipse and circle on screen: fills, interior and hit
// tests, edit-point drags, live drawing and replay.

#include "fakes/fakepelanor.h"
#include "fakes/replaysetup.h"
#include "tst_shapes_util.h"

#include "qreplayparam.h"

#include <QPaintEvent>
#include <QPixmap>
#include <QThread>
#include <QWidget>
#include <QtTest>

namespace {

// A view that records the repaints it gets and on which thread they are painted.
class RecordingView : public QWidget
{
public:
    QList<QRect> painted;
    // Once set it stays set, so a single paint on the wrong thread during the replay is enough to
    // fail the test.
    bool offGuiThread = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        painted.append(event->rect());
        if (QThread::currentThread() != qApp->thread())
            offGuiThread = true;
    }
};

// Replays the object into the frame on a thread of its own, as the engine's replay thread does.
QThread *startReplay(IGraphicBase *shape, QReplayParam &param)
{
    // The parameters are captured by reference, so they must outlive the thread. The painter is
    // made inside the lambda and thus begins and ends on the replay thread.
    QThread *thread = QThread::create([shape, &param]() {
        QPainter painter(param.getMemImage());
        shape->replay(&painter, &param);
    });
    thread->start();
    return thread;
}

void replayHere(IGraphicBase *shape, QReplayParam &param)
{
    // The painter ends when the function returns, so callers can read the frame straight
    // afterwards.
    QPainter painter(param.getMemImage());
    shape->replay(&painter, &param);
}

QImage filledImage(QSize size, const QColor &colour)
{
    // The same format that replay() converts its frame to; images of different formats do not
    // compare equal.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

// The tests build a shape, usually by a simulated drag, and then judge it by return codes or by
// pixels painted into images in memory. Expected pictures come from a second shape, from plain
// geometry or from the shape's own draw, which serves as the reference for both live drawing and
// replay. A private TestShape with given vertices reaches the base class's polygon code without
// one of the real shapes. The tests share no state; each makes its own objects.
class TestShapesPaint : public QObject
{
    Q_OBJECT

private slots:
    void fillStaysClearOfOutline_data();
    void fillStaysClearOfOutline();
    void fillChimbShape();
    void pointPosToLine_data();
    void pointPosToLine();
    void solidShapeHittest_data();
    void solidShapeHittest();
    void hittest_data();
    void hittest();
    void editPointKeepsOtherVertices_data();
    void editPointKeepsOtherVertices();
    void drawLastModifyStaysInUpdateRect_data();
    void drawLastModifyStaysInUpdateRect();
    void replay_data();
    void replay();
    void replayStopped();
    void replayFaintFill_data();
    void replayFaintFill();
};

void TestShapesPaint::fillStaysClearOfOutline_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<float>("width");
    QTest::newRow("rectangle pen 6") << "rectangle" << 6.0f;
    QTest::newRow("rectangle pen 3") << "rectangle" << 3.0f;
    QTest::newRow("ellipse pen 6") << "ellipse" << 6.0f;
    QTest::newRow("circle pen 4") << "circle" << 4.0f;
}

// The fill ends where the outline's inner edge begins: under a see-through outline the
// picture is the same with or without the fill.
void TestShapesPaint::fillStaysClearOfOutline()
{
    // Both shapes get the same pen and drag and differ only in the fill, so a difference inside
    // the outline band can come only from the fill reaching under it.
    QFETCH(QString, type);
    QFETCH(float, width);

    IGraphicBase *filled = makeShape(type);
    IGraphicBase *hollow = makeShape(type);
    Releaser g1 {filled};
    Releaser g2 {hollow};
    const QColor pen(0, 0, 255, 100);
    initShape(filled, shapeProps(width, pen, true, QColor(255, 0, 0)));
    initShape(hollow, shapeProps(width, pen));
    dragShape(filled, QPointF(10, 10), {QPointF(50, 50)});
    dragShape(hollow, QPointF(10, 10), {QPointF(50, 50)});

    const QImage a = paintObject(filled, 60, 60);
    const QImage b = paintObject(hollow, 60, 60);
    // Halving as an integer keeps to pixels the outline covers fully: for pen 3 the band runs from
    // 8.5 to 11.5 and only x = 9 and 10 are compared. For pen 6 it is 7 to 12.
    const int w = int(width);
    // Across the left side: the outline band is identical, the inside is the fill.
    for (int x = 10 - w / 2; x < 10 + w / 2; ++x)
        QCOMPARE(a.pixelColor(x, 30), b.pixelColor(x, 30));
    QCOMPARE(a.pixelColor(30, 20), QColor(255, 0, 0));
    // The first pixel surely past the inner edge: 10 + 3 + 1 = 14 for pen 6, and 12.5 cut to 12
    // for pen 3. It fails if the fill stops short and leaves a gap.
    QCOMPARE(a.pixelColor(int(10 + width / 2 + 1), 30), QColor(255, 0, 0));
}

void TestShapesPaint::fillChimbShape()
{
    QImage image = whiteImage(60, 60);
    QPainter painter(&image);

    TestShape *square = new TestShape({{10, 10}, {50, 10}, {50, 50}, {10, 50}});
    Releaser g1 {square};
    initShape(square, shapeProps(4, Qt::black, true, QColor(255, 0, 0)));
    QVERIFY(square->fillChimbShape(&painter, {{10, 10}, {50, 10}, {50, 50}, {10, 50}}));
    painter.end();
    // The fill is pulled in by half the pen on each side: 10 + 2 = 12 and 50 - 2 = 48, which
    // leaves 36 pixels each way.
    QCOMPARE(changedPixels(whiteImage(60, 60), image), QRect(12, 12, 36, 36));

    // Opposite edges closer than the pen: nothing is left to fill.
    QImage thin = whiteImage(60, 60);
    QPainter thinPainter(&thin);
    // The long edges are 3 apart, while the two halves of a pen of 4 take up 4.
    QVERIFY(!square->fillChimbShape(&thinPainter, {{10, 10}, {50, 10}, {50, 13}, {10, 13}}));
    // Two points enclose no area, and the next call has no painter; both must be refused by the
    // return value.
    QVERIFY(!square->fillChimbShape(&thinPainter, {{10, 10}, {50, 10}}));
    QVERIFY(!square->fillChimbShape(nullptr, {{10, 10}, {50, 10}, {50, 50}}));
    thinPainter.end();
    QVERIFY(changedPixels(whiteImage(60, 60), thin).isNull());
}

void TestShapesPaint::pointPosToLine_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<bool>("outsideCode");
    QTest::addColumn<int>("expected");

    // Codes for a vertical line are -2 on its left and 2 on its right. Other lines use -1 above
    // and 1 below, and 0 means on the line.
    QTest::newRow("left of a vertical line") << QPointF(0, 5) << QPointF(3, 0) << QPointF(3, 10) << false << -2;
    QTest::newRow("right of a vertical line") << QPointF(4, 5) << QPointF(3, 0) << QPointF(3, 10) << false << 2;
    QTest::newRow("on a vertical line") << QPointF(3, 5) << QPointF(3, 0) << QPointF(3, 10) << true << 0;
    // The point has the line's x of 3, but its y of 12 is past the end at 10. With the outside
    // code asked for this gives 10; the next row has the same point without it and gets 0.
    QTest::newRow("vertical line, beyond the end") << QPointF(3, 12) << QPointF(3, 0) << QPointF(3, 10) << true << 10;
    QTest::newRow("beyond the end without the code") << QPointF(3, 12) << QPointF(3, 0) << QPointF(3, 10) << false << 0;
    // Above and below are meant as on screen, with y growing downwards: at x = 5 the line has y =
    // 5, so y = 0 is above and y = 9 below.
    QTest::newRow("above a slanted line") << QPointF(5, 0) << QPointF(0, 0) << QPointF(10, 10) << false << -1;
    QTest::newRow("below a slanted line") << QPointF(5, 9) << QPointF(0, 0) << QPointF(10, 10) << false << 1;
    QTest::newRow("on a slanted line") << QPointF(5, 5) << QPointF(0, 0) << QPointF(10, 10) << true << 0;
    QTest::newRow("slanted line, before the start")
        << QPointF(-5, -5) << QPointF(0, 0) << QPointF(10, 10) << true << 10;
}

void TestShapesPaint::pointPosToLine()
{
    QFETCH(QPointF, point);
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(bool, outsideCode);
    QFETCH(int, expected);

    TestShape shape;
    QCOMPARE(shape.pointPosToLine(point, a, b, outsideCode), expected);
}

void TestShapesPaint::solidShapeHittest_data()
{
    QTest::addColumn<QList<QPointF>>("vertices");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");

    // The slanted edge is where x + y = 100. So 50,50 lies on it and counts as inside, while 60,60
    // with a sum of 120 is outside.
    const QList<QPointF> triangle {{0, 0}, {100, 0}, {0, 100}};
    QTest::newRow("inside") << triangle << QPointF(10, 10) << true;
    QTest::newRow("on the slanted edge") << triangle << QPointF(50, 50) << true;
    QTest::newRow("on the top edge") << triangle << QPointF(50, 0) << true;
    QTest::newRow("outside") << triangle << QPointF(60, 60) << false;
    // The point is on the line through the top edge but 50 past its end at 100,0, so lying on an
    // edge's line must not be enough for a hit.
    QTest::newRow("on an edge's extension") << triangle << QPointF(150, 0) << false;
    // An empty outline excludes nothing and is expected to report a hit.
    QTest::newRow("no vertices") << QList<QPointF> {} << QPointF(5, 5) << true;
}

void TestShapesPaint::solidShapeHittest()
{
    QFETCH(QList<QPointF>, vertices);
    QFETCH(QPointF, point);
    QFETCH(bool, inside);

    TestShape shape(vertices);
    QCOMPARE(shape.solidShapeHittest(point), inside);
}

// Expected values are 0 for a miss, 1 for a hit and 6 for a hit on a whole-object link. A link
// area of -1 means that no link is set at all.
void TestShapesPaint::hittest_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("angle");
    QTest::addColumn<int>("linkArea");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("expected");

    const QRectF box(100, 100, 100, 50);
    QTest::newRow("rectangle hollow inside")
        << "rectangle" << false << box << 2.0f << 0.0f << -1 << QPointF(150, 125) << 0;
    QTest::newRow("rectangle filled inside")
        << "rectangle" << true << box << 2.0f << 0.0f << -1 << QPointF(150, 125) << 1;
    // The left edge is at 100: 3.4 outside it still hits and 3.6, in the next row, misses. These
    // two rows pin the tolerance for a pen of 2.
    QTest::newRow("rectangle edge tolerance in")
        << "rectangle" << false << box << 2.0f << 0.0f << -1 << QPointF(96.6, 125) << 1;
    QTest::newRow("rectangle edge tolerance out")
        << "rectangle" << false << box << 2.0f << 0.0f << -1 << QPointF(96.4, 125) << 0;
    // The box turns about its centre 50,10, so its half sizes of 50 and 10 change places and it
    // covers x 40 to 60 and y -40 to 60. The point is a corner of the turned box; unturned, it
    // would be 40 above the shape.
    QTest::newRow("rectangle turned") << "rectangle" << false << QRectF(0, 0, 100, 20) << 2.0f << 90.0f << -1
                                      << QPointF(60, -40) << 1;
    QTest::newRow("rectangle whole-object link")
        << "rectangle" << true << box << 2.0f << 0.0f << 1 << QPointF(150, 125) << 6;
    QTest::newRow("rectangle flag-only link")
        << "rectangle" << true << box << 2.0f << 0.0f << 0 << QPointF(150, 125) << 1;
    // The interior is the ellipse itself, not a circle of half the box's width.
    QTest::newRow("ellipse tall, inside above the centre")
        << "ellipse" << true << QRectF(0, 0, 20, 100) << 2.0f << 0.0f << -1 << QPointF(10, 35) << 1;
    // The centre is 50,10 and the vertical radius only 10, so 15 below is outside, though the
    // distance of about 33.5 is less than half the width.
    QTest::newRow("ellipse wide, outside but near the centre")
        << "ellipse" << true << QRectF(0, 0, 100, 20) << 2.0f << 0.0f << -1 << QPointF(20, 25) << 0;
    // The x radius is half the box's width: a point inside near the tip hits, one in the box's
    // corner misses.
    QTest::newRow("ellipse wide, inside near its tip")
        << "ellipse" << true << QRectF(0, 0, 200, 100) << 2.0f << 0.0f << -1 << QPointF(180, 50) << 1;
    QTest::newRow("ellipse wide, in the box's corner")
        << "ellipse" << true << QRectF(0, 0, 200, 100) << 2.0f << 0.0f << -1 << QPointF(195, 10) << 0;
    QTest::newRow("ellipse hollow on the outline")
        << "ellipse" << false << box << 2.0f << 0.0f << -1 << QPointF(150, 102) << 1;
    QTest::newRow("ellipse hollow inside") << "ellipse" << false << box << 2.0f << 0.0f << -1 << QPointF(150, 125) << 0;
    // The ellipse is hollow, so the point has to be on the outline: the link changes the code of a
    // hit and does not make the interior hittable.
    QTest::newRow("ellipse whole-object link")
        << "ellipse" << false << box << 2.0f << 0.0f << 1 << QPointF(150, 102) << 6;
    // A hollow circle can also be hit at its centre, here 50,50. With a pen of 2 the reach ends
    // between 1.9 and 2.5; with a pen of 30 it ends between 4.9 and 5.5, so it does not grow in
    // proportion to the pen.
    QTest::newRow("circle centre, thin pen")
        << "circle" << false << QRectF(0, 0, 100, 100) << 2.0f << 0.0f << -1 << QPointF(51.9, 50) << 1;
    QTest::newRow("circle beside the centre, thin pen")
        << "circle" << false << QRectF(0, 0, 100, 100) << 2.0f << 0.0f << -1 << QPointF(52.5, 50) << 0;
    QTest::newRow("circle centre, thick pen")
        << "circle" << false << QRectF(0, 0, 100, 100) << 30.0f << 0.0f << -1 << QPointF(54.9, 50) << 1;
    QTest::newRow("circle beside the centre, thick pen")
        << "circle" << false << QRectF(0, 0, 100, 100) << 30.0f << 0.0f << -1 << QPointF(55.5, 50) << 0;
}

void TestShapesPaint::hittest()
{
    QFETCH(QString, type);
    QFETCH(bool, filled);
    QFETCH(QRectF, box);
    QFETCH(float, width);
    QFETCH(float, angle);
    QFETCH(int, linkArea);
    QFETCH(QPointF, point);
    QFETCH(int, expected);

    IGraphicBase *shape = makeShape(type);
    Releaser guard {shape};
    initShape(shape, shapeProps(width, Qt::black, filled, Qt::yellow));
    // The box comes from the drag alone, so the shape is turned only after it; the angle then
    // applies to the finished box.
    dragShape(shape, box.topLeft(), {box.bottomRight()});
    shape->rotate(angle);
    if (linkArea >= 0)
        setWebLink(shape, linkArea);
    QCOMPARE(shape->hittest(point), expected);
}

void TestShapesPaint::editPointKeepsOtherVertices_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<bool>("hflip");
    QTest::addColumn<bool>("vflip");

    QTest::newRow("plain") << 0.0f << QSizeF(1, 1) << false << false;
    QTest::newRow("turned") << 30.0f << QSizeF(1, 1) << false << false;
    QTest::newRow("scaled") << 0.0f << QSizeF(1.5, 0.5) << false << false;
    QTest::newRow("mirrored across") << 0.0f << QSizeF(1, 1) << true << false;
    QTest::newRow("mirrored up") << 0.0f << QSizeF(1, 1) << false << true;
    // All transforms at once, with an uneven scale, so that a mistake in their order or sign
    // cannot cancel out as it might in the single rows.
    QTest::newRow("everything") << -70.0f << QSizeF(0.8, 2.5) << true << true;
}

void TestShapesPaint::editPointKeepsOtherVertices()
{
    QFETCH(float, angle);
    QFETCH(QSizeF, scale);
    QFETCH(bool, hflip);
    QFETCH(bool, vflip);

    TestShape *shape = new TestShape({{0, 0}, {100, 0}, {30, 80}});
    Releaser guard {shape};
    shape->translate(QPointF(40, -15));
    shape->rotate(angle);
    shape->scaleByRate(scale);
    shape->setHFlip(hflip);
    shape->setVFlip(vflip);

    // The page positions have to be taken before the edit, as they are what the untouched vertices
    // are compared with afterwards.
    const QPointF keep1 = pageOf(shape, shape->points().at(1));
    const QPointF keep2 = pageOf(shape, shape->points().at(2));
    // Moving the first vertex here widens the untransformed box from 0,0 - 100,80 to -20,-35 -
    // 100,80, and its centre goes from 50,40 to 40,22.5. A transform about the centre would then
    // shift the other two vertices on the page unless the edit makes up for it.
    QPointF target = pageOf(shape, QPointF(-20, -35));
    // The point is handed over in page coordinates, and the checks below expect vertex 0 to end up
    // there.
    shape->invoke(83, &target, 0);

    QVERIFY(nearPoint(pageOf(shape, shape->points().at(0)), target));
    QVERIFY(nearPoint(pageOf(shape, shape->points().at(1)), keep1));
    QVERIFY(nearPoint(pageOf(shape, shape->points().at(2)), keep2));
}

void TestShapesPaint::drawLastModifyStaysInUpdateRect_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("marker");
    // Four shapes at three zooms give twelve rows without markers. The two rows after the loop add
    // line ends, which reach beyond the line itself.
    for (const char *type : {"rectangle", "ellipse", "circle", "beeline"}) {
        for (float zoom : {1.0f, 2.0f, 0.5f})
            QTest::newRow(qPrintable(QStringLiteral("%1 zoom %2").arg(type).arg(double(zoom)))) << type << zoom << 0;
    }
    QTest::newRow("beeline with arrows") << "beeline" << 1.0f << int(CAP_ARROW);
    QTest::newRow("beeline with diamonds, zoom 2") << "beeline" << 2.0f << int(CAP_DIAMOND);
}

// What the live drawing paints into the page image lies inside the repaint rectangle the
// engine is told about, so nothing is left on screen.
void TestShapesPaint::drawLastModifyStaysInUpdateRect()
{
    QFETCH(QString, type);
    QFETCH(float, zoom);
    QFETCH(int, marker);

    IGraphicBase *shape = makeShape(type);
    Releaser guard {shape};
    tagShap shap = shapeProps(6, QColor(0, 0, 200), true, QColor(250, 200, 0));
    shap.pen.nStartCap = marker;
    shap.pen.nEndCap = marker;
    initShape(shape, shap);

    // The image holds a page of 400 by 400 at the given zoom, so 800 pixels a side at zoom 2 and
    // 200 at zoom 0.5.
    const int side = int(400 * zoom);
    QPixmap back(side, side);
    back.fill(Qt::white);
    QPixmap page = back;
    shape->mousePress(QPointF(200, 200));
    // The pointer passes through all four quadrants around the press point 200,200, and the box
    // both grows and shrinks. Each step therefore has to remove parts of the previous picture
    // which the new one does not cover.
    const QList<QPointF> path {{260, 230}, {320, 330}, {150, 120}, {90, 260}, {60, 240}, {250, 80}};
    for (const QPointF &p : path) {
        const QImage before = page.toImage();
        shape->mouseMove(p);
        // Read after the move and before the drawing, so that it is the rectangle for this very
        // step. It is in page units and is scaled to image pixels next.
        const QRectF update = shape->getUpdateRect();
        QRectF view(update.x() * zoom, update.y() * zoom, update.width() * zoom, update.height() * zoom);
        // Rounded outwards to whole pixels, since at zoom 0.5 an edge can fall on half a pixel. It
        // is taken before the view is widened by 5, so the wider area given to the drawing does
        // not loosen the check.
        const QRect allowed = view.toAlignedRect();
        view.adjust(-5, -5, 5, 5);
        shape->drawLastModify(page, back, &view, zoom);
        const QRect changed = changedPixels(before, page.toImage());
        // Without this a step that paints nothing would pass the containment check.
        QVERIFY(!changed.isNull());
        QVERIFY2(allowed.contains(changed),
            qPrintable(QStringLiteral("changed %1,%2 %3x%4 at %5,%6")
                           .arg(changed.x())
                           .arg(changed.y())
                           .arg(changed.width())
                           .arg(changed.height())
                           .arg(p.x())
                           .arg(p.y())));
    }

    // ... and the live picture is the whole object, as a full redraw paints it.
    QImage expected = back.toImage();
    // The reference is painted in one go on the untouched background, with the zoom as the
    // painter's scale. The exact comparison also finds remains of earlier steps inside the allowed
    // rectangle.
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(zoom, zoom);
    shape->draw(&painter, nullptr, true);
    painter.end();
    QCOMPARE(page.toImage(), expected);
}

void TestShapesPaint::replay_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("withEngine");
    for (const char *type : {"rectangle", "ellipse", "circle", "beeline", "testshape"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1").arg(type))) << type << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 without engine").arg(type))) << type << false;
    }
}

// A replay paints on its own thread into the frame, erases its growing steps, ends with the
// object as drawn, and has the view repainted on the GUI thread.
void TestShapesPaint::replay()
{
    QFETCH(QString, type);
    QFETCH(bool, withEngine);

    IGraphicBase *shape
        = type == QLatin1String("testshape") ? new TestShape({{40, 30}, {40, 110}, {150, 110}}) : makeShape(type);
    Releaser guard {shape};
    tagShap shap = shapeProps(3, QColor(0, 0, 200), true, QColor(250, 200, 0));
    shap.pen.nEndCap = CAP_ARROW;
    initShape(shape, shap);
    // The TestShape already has its vertices, while the real shapes get their geometry from the
    // drag.
    if (type != QLatin1String("testshape"))
        dragShape(shape, QPointF(40, 30), {QPointF(150, 110)});
    shape->rotate(20);

    // Made on the heap because the test deletes it half-way, while repaints may still be queued
    // for it.
    RecordingView *view = new RecordingView;
    view->resize(200, 150);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // Showing the window causes repaints of its own; they are dropped so that the check below sees
    // only those of the replay.
    view->painted.clear();

    FakePelanor engine;
    QReplayParam param;
    // A tinted background shows up a step that is erased with plain white instead of the frame's
    // former content.
    const QColor background(230, 255, 230);
    prepareReplay(param, view, 1.0f);
    prepareReplayFrame(param, QSize(200, 150), background);
    if (withEngine)
        param.setPelanor(&engine);

    QThread *thread = startReplay(shape, param);
    // This waits while running the event loop, so repaints queued for the GUI thread can arrive. A
    // plain wait() would block them.
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 30000);
    delete thread;
    // The repaint can be handled later than the thread's end, hence another retried check.
    QTRY_VERIFY(!view->painted.isEmpty());
    QVERIFY(!view->offGuiThread);

    const QImage frame = param.getMemImage()->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (type == QLatin1String("testshape")) {
        // The base class's replay is checked loosely: the corner pixel is untouched and something
        // has been painted. The other shapes have to match their own draw pixel for pixel.
        QCOMPARE(frame.pixelColor(0, 0), background);
        QVERIFY(frame != filledImage(QSize(200, 150), background));
    } else {
        QImage expected = filledImage(QSize(200, 150), background);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        shape->draw(&painter, nullptr, true);
        painter.end();
        QCOMPARE(frame, expected);
    }

    // Repaints still queued when the view closes are dropped.
    QThread *again = startReplay(shape, param);
    // Here the blocking wait is intended: the GUI thread runs no events, so repaints queued by the
    // replay are still pending when the view is deleted. Processing events afterwards must not
    // reach the deleted view.
    again->wait();
    delete again;
    delete view;
    QCoreApplication::processEvents();
}

void TestShapesPaint::replayStopped()
{
    IGraphicBase *shape = makeShape("rectangle");
    Releaser guard {shape};
    initShape(shape, shapeProps(3));
    dragShape(shape, QPointF(10, 10), {QPointF(50, 40)});

    QReplayParam param;
    prepareReplay(param, nullptr, 1.0f);
    prepareReplayFrame(param, QSize(60, 60), Qt::white);
    // Stopped before the start, so the replay must leave without painting even a first step, and
    // the frame stays white.
    param.stop();
    replayHere(shape, param);
    QCOMPARE(*param.getMemImage(), whiteImage(60, 60));
}

void TestShapesPaint::replayFaintFill_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("alphaAfter");
    QTest::newRow("rectangle raises it") << "rectangle" << 255;
    QTest::newRow("ellipse raises it") << "ellipse" << 255;
    QTest::newRow("circle shows it as it is") << "circle" << 13;
}

// The circle's replay shows an almost transparent fill faint; the others make it opaque first.
void TestShapesPaint::replayFaintFill()
{
    QFETCH(QString, type);
    QFETCH(int, alphaAfter);

    IGraphicBase *shape = makeShape(type);
    Releaser guard {shape};
    // An alpha of 13 out of 255 is about 5 percent, faint enough for the rectangle and the ellipse
    // to raise it.
    initShape(shape, shapeProps(2, Qt::black, true, QColor(255, 0, 0, 13)));
    dragShape(shape, QPointF(10, 10), {QPointF(50, 50)});

    QReplayParam param;
    prepareReplay(param, nullptr, 1.0f);
    prepareReplayFrame(param, QSize(60, 60), Qt::white);
    replayHere(shape, param);
    // The colour is read from the shape itself: where the alpha is raised, the replay changes the
    // object's own fill, and the change outlasts the replay.
    QCOMPARE(shape->getFillColor().alpha(), alphaAfter);
    // Red has no green, so over white an opaque fill leaves green at 0, while an alpha of 13
    // leaves about 255 - 13 = 242. The limit of 20 tells them apart clearly.
    const QColor inside = param.getMemImage()->pixelColor(30, 22);
    QCOMPARE(inside.green() < 20, alphaAfter == 255); // a faint fill leaves the page nearly white
}

// The tests use QWidget and QPixmap, so they need the GUI application object that this macro
// creates.
QTEST_MAIN(TestShapesPaint)
#include "tst_shapes_paint.moc"
