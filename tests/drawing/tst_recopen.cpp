// The recognition pen through the built plug-in with the program's own object, command,
// package, options and recognition plug-ins. What each drawing should become is asked of the
// recogniser directly, with the same strokes.
#include "enginefixture.h"
#include "idrawpage.h"
#include "igraphicbase.h"
#include "imorvish.h"
#include "ipointslist.h"
#include "privateappfolder.h"
#include "qpelanor.h"
#include "qrecopen.h"
#include "shardrows.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

using Stroke = QList<QPoint>;
using Drawing = QList<Stroke>;

// The segments are walked at about `step` pixels. A segment's end corner is left to the next
// segment, which begins with it, so no corner is doubled. From (100,100) to (400,250) the length
// is about 335, which gives n = 55, and with the last corner 56 points.
Stroke polyline(const QList<QPoint> &corners, int step = 6)
{
    Stroke stroke;
    for (int i = 0; i + 1 < corners.size(); ++i) {
        const QPointF a = corners.at(i);
        const QPointF b = corners.at(i + 1);
        // At least one piece, so a segment shorter than `step` still contributes its starting
        // corner and n is never 0 in the division below.
        const int n = qMax(1, int(std::hypot(b.x() - a.x(), b.y() - a.y()) / step));
        for (int k = 0; k < n; ++k)
            stroke.append((a + (b - a) * k / n).toPoint());
    }
    stroke.append(corners.last());
    return stroke;
}

// Starts at the top, because t begins at -π/2, and runs clockwise on the screen, where y grows
// downwards. With centre (300,300) and radius 120, point 0 is (300,180) and point 12 is (420,300).
// The loop includes i = points, so the last point falls on the first and the outline is closed.
Stroke ellipse(QPointF centre, double rx, double ry, int points = 48)
{
    Stroke stroke;
    for (int i = 0; i <= points; ++i) {
        const double t = 2 * M_PI * i / points - M_PI / 2;
        stroke.append((centre + QPointF(rx * std::cos(t), ry * std::sin(t))).toPoint());
    }
    return stroke;
}

// The points the pen passes on: the press, then every move 3 pixels or more from the last one.
Stroke taken(const Stroke &stroke)
{
    Stroke points {stroke.first()};
    for (int i = 1; i + 1 < stroke.size(); ++i) {
        const QPoint last = points.last();
        if (qAbs(last.x() - stroke.at(i).x()) < 3 && qAbs(last.y() - stroke.at(i).y()) < 3)
            continue;
        points.append(stroke.at(i));
    }
    return points;
}

// Share of pixels that differ noticeably.
double differingShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 differ = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            differ
                += qAbs(qRed(p) - qRed(q)) > 60 || qAbs(qGreen(p) - qGreen(q)) > 60 || qAbs(qBlue(p) - qBlue(q)) > 60;
        }
    return double(differ) / (double(x.width()) * x.height());
}

// What the recogniser said about one drawing. It keeps its defaults, type 0 and empty lists, when
// the library or its entry point can't be had.
struct Answer
{
    int type = 0;
    QList<QPoint> points;
    QList<QList<QPoint>> polylines;
};

} // namespace

// Each test gets an engine of its own from init(), sends strokes through the facade and waits for
// the view's tool event before it looks at the page. Where the outcome depends on the recogniser,
// ask() puts the same strokes to it, so the expectations follow its answer and not fixed
// coordinates.
class TestRecoPen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // First: a plug-in stays loaded for the process once an engine has opened it.
    void withoutCommands();
    void recognised_data();
    void recognised();
    void secondStrokeWithinTheDelay();
    void moveFilter();
    void liveInkIsTheWholeStrokeLaidAfresh_data();
    void liveInkIsTheWholeStrokeLaidAfresh();
    void withoutRecogniser();
    void releaseWhilePending();
    void shapeStaysOnItsPage_data();
    void shapeStaysOnItsPage();
    void helpers();

private:
    IDrawFacade *f() const { return m_fixture->facade; }
    // The interface doesn't offer the engine, so the facade is cast to its concrete class. The
    // cast is unchecked and relies on the fixture creating a QDrawFacade.
    QPelanor *engine() const { return static_cast<QDrawFacade *>(f())->engine(); }
    void draw(const Drawing &drawing);
    bool waitForToolEvent(int count = 1);
    Answer ask(const Drawing &drawing);
    QList<IGraphicBase *> graphics() const;

    // Owned by the test: made in init(), or in withoutCommands() itself, and deleted in cleanup(),
    // which also sets it back to null.
    EngineFixture *m_fixture = nullptr;
};

void TestRecoPen::initTestCase() { }

void TestRecoPen::cleanupTestCase() { }

void TestRecoPen::init()
{
    // withoutCommands() must move a plug-in away before an engine opens, so it builds its own
    // fixture. Comparing with a QByteArray compares the text; two plain char pointers would be
    // compared by address.
    if (QTest::currentTestFunction() == QByteArray("withoutCommands"))
        return;
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    m_fixture->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
    f()->selectRecoPen();
}

void TestRecoPen::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

void TestRecoPen::draw(const Drawing &drawing)
{
    // A click has only one point. It is doubled so that the stroke handed to the fixture has both
    // a start and an end.
    for (const Stroke &stroke : drawing) {
        QList<QPointF> points;
        for (const QPoint &p : stroke)
            points.append(QPointF(p));
        if (points.size() == 1)
            points.append(points.first());
        m_fixture->stroke(points);
    }
}

// The count is the total since the fixture was made, not the number of new events. A test that
// draws a second time has to wait for 2, since waiting for 1 would return at once.
bool TestRecoPen::waitForToolEvent(int count)
{
    QElapsedTimer timer;
    timer.start();
    // qWait runs the event loop, without which the pen's timer couldn't fire. After 10 seconds the
    // wait gives up and the return value tells the caller so.
    while (m_fixture->view->plainEvents.count(2223) < count && timer.elapsed() < 10000)
        QTest::qWait(5);
    return m_fixture->view->plainEvents.count(2223) >= count;
}

// The library is opened only for the question, so that a test may take it away afterwards.
Answer TestRecoPen::ask(const Drawing &drawing)
{
    QModuleLibrary library(QStringLiteral("Morvish"));
    Answer answer;
    const auto entry = library.load() ? library.entryPoint<IMorvish *(*)()>() : nullptr;
    if (!entry)
        return answer;
    IMorvish *morvish = entry();
    for (const Stroke &stroke : drawing) {
        // The pen filters its moves, so the recogniser must be asked with the filtered points or
        // its answer could differ. A stroke with fewer than two points left, such as a click,
        // isn't passed on.
        const Stroke points = taken(stroke);
        if (points.size() < 2)
            continue;
        IPointsList *list = morvish->newPointsList();
        for (const QPoint &p : points)
            list->pushPoints(p);
        morvish->addPointsList(list);
    }
    // All strokes must be added before this call, and the type, points and polylines are read only
    // after it.
    morvish->recognise();
    answer.type = morvish->getRecoShapeType();
    int count = morvish->getRecoShapePointCount();
    // At least one element, so that data() points at real storage even when the shape has no
    // points. The list is cut back to the count afterwards.
    QList<QPoint> buffer(qMax(count, 1));
    float angle = 90.0f;
    morvish->getShapePoint(buffer.data(), count, angle, false, nullptr);
    answer.points = buffer.mid(0, count);
    for (int i = 0; i < morvish->getRecoPolyonCount(); ++i) {
        // Fresh for each polyline, so points from one can't run into the next.
        QList<QPoint> points;
        bool closed = false;
        morvish->getRecoPolyonData(i, points, closed);
        answer.polylines.append(points);
    }
    morvish->release();
    return answer;
}

QList<IGraphicBase *> TestRecoPen::graphics() const
{
    QList<IGraphicBase *> list;
    m_fixture->page()->getAllGraphics(list, false);
    return list;
}

// Closed shapes repeat their first corner at the end, but that point arrives as the release and
// isn't passed on. For the rectangle, the last edge of 200 pixels is cut into 33 pieces, so the
// recogniser sees the outline stop at (100,106), about 6 pixels short of closing.
void TestRecoPen::recognised_data()
{
    QTest::addColumn<Drawing>("drawing");
    QTest::addColumn<int>("type");
    newRow("line") << Drawing {polyline({{100, 100}, {400, 250}})} << int(IMorvish::RECO_LINE);
    newRow("circle") << Drawing {ellipse({300, 300}, 120, 120)} << int(IMorvish::RECO_CIRCLE);
    newRow("ellipse") << Drawing {ellipse({300, 300}, 200, 90)} << int(IMorvish::RECO_ELLIPSE);
    newRow("rectangle") << Drawing {polyline({{100, 100}, {500, 100}, {500, 300}, {100, 300}, {100, 100}})}
                        << int(IMorvish::RECO_RECTANGLE);
    newRow("square") << Drawing {polyline({{100, 100}, {350, 100}, {350, 350}, {100, 350}, {100, 100}})}
                     << int(IMorvish::RECO_SQUARE);
    newRow("triangle") << Drawing {polyline({{300, 80}, {500, 400}, {100, 400}, {300, 80}})}
                       << int(IMorvish::RECO_TRIANGLE);
    // The top edge runs from 200 to 550 and the bottom one from 100 to 450: both are 350 long,
    // shifted by 100.
    newRow("parallelogram") << Drawing {polyline({{200, 100}, {550, 100}, {450, 350}, {100, 350}, {200, 100}})}
                            << int(IMorvish::RECO_PARALLELOGRAM);
    newRow("hexagon") << Drawing {polyline({{200, 100}, {400, 100}, {500, 250}, {400, 400}, {200, 400}, {100, 250},
        {200, 100}})} << int(IMorvish::RECO_HEXAGON);
    newRow("L") << Drawing {polyline({{100, 100}, {100, 400}, {350, 400}})} << int(IMorvish::RECO_POLYLINES);
    // The first stroke is straight, the second has a corner at (100,200). One answer covers both,
    // and an object is expected for each polyline in it with two points or more.
    newRow("two separate lines") << Drawing {polyline({{100, 100}, {300, 100}}),
        polyline({{100, 400}, {100, 200}, {300, 150}})}
                                 << int(IMorvish::RECO_POLYLINES);
    // No stroke reaches the recogniser here, so no object and no history step are expected.
    newRow("click") << Drawing {{QPoint(200, 200)}} << int(IMorvish::RECO_NONE);
}

// Each drawing becomes the objects the recogniser's answer calls for, one history step each,
// with the pen's properties; no ink is left and the other tools keep their own properties.
void TestRecoPen::recognised()
{
    QFETCH(Drawing, drawing);
    QFETCH(int, type);
    const Answer answer = ask(drawing);
    // Checked before drawing: the switch below indexes into the answer's points and relies on the
    // type being the expected one.
    QCOMPARE(answer.type, type);

    tagShap shapeBefore;
    tagPen beelineBefore;
    engine()->getCurShapeProp(shapeBefore);
    engine()->getCurBeelineProp(beelineBefore);
    const int history = m_fixture->doc()->getHistoryCount();
    draw(drawing);
    QVERIFY(engine()->getRecoPen());
    QVERIFY(waitForToolEvent());
    // By the time the event has been counted, the engine must have let go of the pen.
    QVERIFY(!engine()->getRecoPen());

    // What the answer should give: sub types and the area each object spans.
    QStringList subTypes;
    // Left empty for the parallelogram, for which only the sub type and the number of objects and
    // history steps are checked.
    QList<QRect> spans;
    QList<QPoint> editPoints;
    // Starting from a null rectangle, the first point gives a 1 by 1 rectangle and each further
    // point widens it. (5,7) and then (2,9) give the corners (2,7) and (5,9).
    const auto box = [](const QList<QPoint> &points) {
        QRect r;
        for (const QPoint &p : points)
            r = QRecoPen::unitPointToRect(r, p);
        return r;
    };
    const QList<QPoint> &P = answer.points;
    switch (type) {
    case IMorvish::RECO_LINE:
        subTypes = {"beeline"};
        // A line may run up or to the left, so the rectangle between its ends is normalised before
        // it is compared with the bounds.
        spans = {QRect(P.at(0), P.at(1)).normalized()};
        break;
    case IMorvish::RECO_CIRCLE:
    case IMorvish::RECO_ELLIPSE:
        subTypes = {type == IMorvish::RECO_CIRCLE ? "circle" : "ellipse"};
        spans = {QRect(P.at(0), P.at(1)).normalized()};
        break;
    case IMorvish::RECO_RECTANGLE:
    case IMorvish::RECO_SQUARE:
        subTypes = {"rectangle"};
        // Points 3 and 1 are taken as opposite corners, which is enough to span the whole
        // rectangle.
        spans = {QRect(P.at(3), P.at(1)).normalized()};
        break;
    case IMorvish::RECO_TRIANGLE:
        subTypes = {"triangle"};
        spans = {box(P)};
        editPoints = P;
        break;
    case IMorvish::RECO_PARALLELOGRAM:
        // Its edit points are the edge midpoints, moved one after the other.
        subTypes = {"parallelogram"};
        break;
    case IMorvish::RECO_HEXAGON:
        subTypes = {"hexagon"};
        spans = {box(P)};
        break;
    case IMorvish::RECO_POLYLINES:
        for (const QList<QPoint> &line : answer.polylines) {
            // A polyline needs two points to become an object; shorter ones are left out of the
            // count, as in secondStrokeWithinTheDelay().
            if (line.size() < 2)
                continue;
            subTypes.append("polygon");
            spans.append(box(line));
        }
        break;
    default:
        break;
    }

    const QList<IGraphicBase *> made = graphics();
    QCOMPARE(made.size(), subTypes.size());
    QCOMPARE(m_fixture->doc()->getHistoryCount(), history + subTypes.size());
    // Objects are matched by position, so they must have been made in the order of the answer's
    // polylines.
    for (int i = 0; i < made.size(); ++i) {
        QCOMPARE(made.at(i)->getGraphicSubType(), subTypes.at(i));
        // Set edit points lie on the object's outline.
        for (const QPoint &point : std::as_const(editPoints))
            QVERIFY(made.at(i)->hittest(QPointF(point)) != 0);
        if (spans.isEmpty())
            continue;
        // Bounds carry a margin of 7 for the handles.
        const QRectF bound = made.at(i)->getGraphicBound().adjusted(7, 7, -7, -7);
        // A QRect includes its last pixel: corners at 100 and 400 make a width of 301, and right()
        // of the QRectF is 401. The tolerance of 3 covers this and rounding.
        const QRectF want = QRectF(spans.at(i));
        QVERIFY2(qAbs(bound.left() - want.left()) <= 3 && qAbs(bound.top() - want.top()) <= 3
                && qAbs(bound.right() - want.right()) <= 3 && qAbs(bound.bottom() - want.bottom()) <= 3,
            qPrintable(QString("%1: %2,%3 %4x%5 instead of %6,%7 %8x%9")
                           .arg(subTypes.at(i))
                           .arg(bound.x())
                           .arg(bound.y())
                           .arg(bound.width())
                           .arg(bound.height())
                           .arg(want.x())
                           .arg(want.y())
                           .arg(want.width())
                           .arg(want.height())));
    }
    // The page as shown is held against one painted afresh, so leftover ink would show as a
    // difference. On an image of 800 by 600 the limit means fewer than 240 pixels.
    QVERIFY(differingShare(m_fixture->pageImage(), m_fixture->freshPage()) < 0.0005);
    QVERIFY(differingShare(m_fixture->backImage(), m_fixture->freshPage()) < 0.0005);
    tagShap shapeAfter;
    tagPen beelineAfter;
    engine()->getCurShapeProp(shapeAfter);
    engine()->getCurBeelineProp(beelineAfter);
    QCOMPARE(shapeAfter.pen.color, shapeBefore.pen.color);
    QCOMPARE(shapeAfter.pen.fWidth, shapeBefore.pen.fWidth);
    QCOMPARE(shapeAfter.brush.bFill, shapeBefore.brush.bFill);
    QCOMPARE(beelineAfter.color, beelineBefore.color);
    QCOMPARE(beelineAfter.fWidth, beelineBefore.fWidth);
}

// A press before the delay ran out stops the timer; both strokes are recognised together, once.
void TestRecoPen::secondStrokeWithinTheDelay()
{
    if (!shard().take())
        QSKIP("another shard's");
    const Drawing drawing {polyline({{100, 100}, {100, 400}}), polyline({{100, 400}, {350, 400}})};
    const Answer answer = ask(drawing);
    draw({drawing.first()});
    // A QPointer turns null when the pen is deleted, so the test can watch for its end without
    // touching freed memory.
    QPointer<QRecoPen> pen = engine()->getRecoPen();
    QVERIFY(pen && pen->isWaiting());
    // Sent one by one instead of through draw(), so that the timer can be looked at between press
    // and release. The press uses up the first point and the release the last, so the moves run
    // from 1 to size - 2.
    f()->mousePressEvent(0, QPointF(drawing.last().first()), 0);
    QVERIFY(!pen->isWaiting());
    for (int i = 1; i < drawing.last().size() - 1; ++i)
        f()->mouseMoveEvent(0, QPointF(drawing.last().at(i)), 0);
    f()->mouseReleaseEvent(0, QPointF(drawing.last().last()), 0);
    QVERIFY(pen->isWaiting());
    QVERIFY(waitForToolEvent());
    QTRY_VERIFY(!pen);
    // Gives a second, unwanted event time to arrive before the events are counted.
    QTest::qWait(50);
    QCOMPARE(m_fixture->view->plainEvents.count(2223), 1);
    int expected = 0;
    if (answer.type == IMorvish::RECO_POLYLINES) {
        for (const QList<QPoint> &line : answer.polylines)
            expected += line.size() >= 2;
    } else {
        expected = 1;
    }
    QCOMPARE(m_fixture->graphics(), expected);
}

// Moves closer than 3 pixels on both axes draw nothing.
void TestRecoPen::moveFilter()
{
    if (!shard().take())
        QSKIP("another shard's");
    const QImage before = m_fixture->pageImage();
    f()->mousePressEvent(0, QPointF(100, 100), 0);
    // 2 pixels away on both axes, so it is dropped. The next move is 3 away on x, which is enough
    // even though y hasn't changed.
    f()->mouseMoveEvent(0, QPointF(102, 102), 0);
    QCOMPARE(m_fixture->pageImage(), before);
    f()->mouseMoveEvent(0, QPointF(103, 100), 0);
    QVERIFY(m_fixture->pageImage() != before);
    // Live ink goes to the page image only; the back image has to stay as it was.
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
    f()->mouseReleaseEvent(0, QPointF(103, 100), 0);
    QVERIFY(waitForToolEvent());
}

// The seed is fixed for each row, so a failure can be repeated with the same stroke.
void TestRecoPen::liveInkIsTheWholeStrokeLaidAfresh_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<float>("width");
    QTest::addColumn<quint32>("seed");

    newRow("zoom 1") << 1.0f << 2.0f << 21u;
    newRow("wide, zoom 1") << 1.0f << 9.0f << 22u;
    newRow("wide, zoom 1.5") << 1.5f << 7.0f << 23u;
}

// However long the stroke, after each move the page image shows the image as it was at the
// press with the whole stroke laid over it.
void TestRecoPen::liveInkIsTheWholeStrokeLaidAfresh()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(float, zoom);
    QFETCH(float, width);
    QFETCH(quint32, seed);

    f()->setViewZoom(zoom);
    // A wandering stroke that crosses itself and jumps now and then.
    QRandomGenerator random(seed);
    Stroke stroke {{200, 200}};
    for (int i = 0; i < 150; ++i) {
        // About one step in 15 jumps anywhere from 20 to 379; the others move by -9 to 9 on each
        // axis, since the upper limit of bounded() is excluded. Many of the small steps fall under
        // the move filter, so that is exercised too.
        QPoint next = random.bounded(15) == 0 ? QPoint(random.bounded(20, 380), random.bounded(20, 380))
                                              : stroke.last() + QPoint(random.bounded(-9, 10), random.bounded(-9, 10));
        // Keeps the stroke at 5 pixels or more from the page's top and left edges. At zoom 1.5 the
        // largest view position is 592.5.
        stroke.append(QPoint(qBound(5, next.x(), 395), qBound(5, next.y(), 395)));
    }

    // The first stroke makes the pen; the second is the one watched.
    draw({polyline({{20, 20}, {60, 20}})});
    QVERIFY(waitForToolEvent());
    // The core takes view positions: the stroke's page points at the zoom.
    f()->mousePressEvent(0, QPointF(stroke.first()) * zoom, 0);
    QRecoPen *pen = engine()->getRecoPen();
    QVERIFY(pen);
    // The width is changed after the press, once the pen can be had, but before the first move, so
    // the whole stroke is drawn with it.
    tagShap prop = pen->getShapeProp();
    prop.pen.fWidth = width;
    pen->setShapeProp(prop);
    const QImage atPress = m_fixture->pageImage();
    for (int i = 1; i < stroke.size(); ++i) {
        f()->mouseMoveEvent(0, QPointF(stroke.at(i)) * zoom, 0);
        // taken() drops the last point of what it is given, so the current point is added twice to
        // have it considered as a move.
        const Stroke passed = taken(stroke.mid(0, i + 1) + Stroke {stroke.at(i)});
        QImage whole = atPress;
        {
            // The block ends the painter before the image is compared.
            QPainter painter(&whole);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.scale(zoom, zoom);
            painter.setPen(QPen(prop.pen.color, int(width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // One path for the whole stroke, so crossings and joints are covered once. Separate
            // segments would blend their antialiased edges twice where they meet. While only the
            // press has been kept, the path is a bare starting point and lays no ink.
            QPainterPath path(passed.first());
            for (int k = 1; k < passed.size(); ++k)
                path.lineTo(passed.at(k));
            painter.drawPath(path);
        }
        // An exact comparison with no tolerance, so the pen's incremental drawing has to match
        // down to the last antialiased pixel.
        if (m_fixture->pageImage() != whole)
            QFAIL(qPrintable(QString("the page differs from the whole stroke after point %1").arg(i)));
    }
    f()->mouseReleaseEvent(0, QPointF(stroke.last()) * zoom, 0);
    QVERIFY(waitForToolEvent(2));
}

// Without the recogniser the pen shows no ink, makes nothing and ends; the next press tries again.
void TestRecoPen::withoutRecogniser()
{
    if (!shard().take())
        QSKIP("another shard's");
    const QString library = PrivateAppFolder::folder() + "/Morvish.so";
    QVERIFY(QFile::rename(library, library + ".away"));
    const QImage before = m_fixture->pageImage();
    // Has to be announced before the strokes are drawn, because the load fails while they are
    // being drawn.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^in dlopen\\(\\): .*Morvish\\.so"));
    draw({polyline({{100, 100}, {400, 250}})});
    // Put back before any check that could leave the function early, so the tests that follow find
    // the library again.
    QVERIFY(QFile::rename(library + ".away", library));
    QCOMPARE(m_fixture->pageImage(), before);
    QVERIFY(waitForToolEvent());
    QVERIFY(!engine()->getRecoPen());
    QCOMPARE(m_fixture->graphics(), 0);

    draw({polyline({{100, 100}, {400, 250}})});
    QVERIFY(waitForToolEvent(2));
    // Only the second drawing counts: the first left nothing behind.
    QCOMPARE(m_fixture->graphics(), 1);
}

// Without the command plug-in the pen keeps its strokes and stays.
void TestRecoPen::withoutCommands()
{
    if (!shard().take())
        QSKIP("another shard's");
    const QString library = PrivateAppFolder::folder() + "/Verrick.so";
    QVERIFY(QFile::rename(library, library + ".away"));
    m_fixture = new EngineFixture;
    QString error;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("createVerrick: dlopen"));
    // The result is kept and checked only after the file is back in place, so a failed opening
    // doesn't leave the plug-in missing for the tests that follow.
    const bool opened = m_fixture->open(&error);
    QVERIFY(QFile::rename(library + ".away", library));
    QVERIFY2(opened, qPrintable(error));
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    f()->selectRecoPen();
    draw({polyline({{100, 100}, {400, 250}})});
    QPointer<QRecoPen> pen = engine()->getRecoPen();
    QVERIFY(pen && pen->isWaiting());
    // The delay runs out, but the same pen object must still be the engine's and no event may have
    // been sent.
    QTRY_VERIFY(!pen->isWaiting());
    QTest::qWait(50);
    QCOMPARE(engine()->getRecoPen(), pen.data());
    QCOMPARE(m_fixture->view->plainEvents.count(2223), 0);
}

// The facade goes while a recognition waits: the pen is stopped and goes too.
void TestRecoPen::releaseWhilePending()
{
    if (!shard().take())
        QSKIP("another shard's");
    draw({polyline({{100, 100}, {400, 250}})});
    QPointer<QRecoPen> pen = engine()->getRecoPen();
    QVERIFY(pen && pen->isWaiting());
    f()->release();
    // The pen may be deleted at once or a little later; in either case its timer must already be
    // stopped.
    QVERIFY(!pen || !pen->isWaiting());
    QTRY_VERIFY(!pen);
    // Leaves time for a late recognition to show itself as an event.
    QTest::qWait(400);
    QCOMPARE(m_fixture->view->plainEvents.count(2223), 0);
}

void TestRecoPen::shapeStaysOnItsPage_data()
{
    QTest::addColumn<QString>("change");
    newRow("next page") << "next";
    newRow("previous page") << "previous";
    newRow("a page inserted") << "insert";
    newRow("undo") << "undo";
}

// Strokes drawn on page 2, then the page changes before the recognition delay runs out: the
// shape is made on page 2 (undone at once by an undo), and saved there.
void TestRecoPen::shapeStaysOnItsPage()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, change);
    // With the first page this makes three, and the strokes go on the middle one at index 1, which
    // has a page on either side to change to.
    QVERIFY(f()->insertPage(1));
    QVERIFY(f()->insertPage(2));
    QCOMPARE(f()->selectPageByIndex(1), 1);
    f()->selectRecoPen();
    draw({polyline({{100, 100}, {500, 100}, {500, 300}, {100, 300}, {100, 100}})});
    QPointer<QRecoPen> pen = engine()->getRecoPen();
    QVERIFY(pen && pen->isWaiting());
    if (change == QLatin1String("next"))
        QCOMPARE(f()->selectNextPage(), 2);
    else if (change == QLatin1String("previous"))
        QCOMPARE(f()->selectPrevPage(), 0);
    else if (change == QLatin1String("insert"))
        QVERIFY(f()->insertPage(2));
    else
        f()->doUndo();
    const int shapes = change == QLatin1String("undo") ? 0 : 1;
    // Made as the page changed, not when the delay runs out.
    QCOMPARE(f()->getPageByIndex(1, true)->getGraphicsCount(), shapes);
    QTRY_VERIFY(!pen);
    QTest::qWait(50);
    const int pages = f()->getPagesCount();
    // Every page is counted, so a shape that ended up on a neighbour or was made twice would be
    // noticed.
    for (int i = 0; i < pages; ++i)
        QCOMPARE(f()->getPageByIndex(i, true)->getGraphicsCount(), i == 1 ? shapes : 0);

    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    QCOMPARE(f()->saveFile(lesson, true, nullptr), 0);
    QVERIFY(m_fixture->openAllRead(lesson));
    QCOMPARE(f()->getPagesCount(), pages);
    // The same counts once more, now from the file that was written and read back.
    for (int i = 0; i < pages; ++i)
        QCOMPARE(f()->getPageByIndex(i, true)->getGraphicsCount(), i == 1 ? shapes : 0);
}

void TestRecoPen::helpers()
{
    if (!shard().take())
        QSKIP("another shard's");
    // This pen belongs to no engine, so the test ends it itself with release().
    QRecoPen *pen = new QRecoPen;
    // A negative delay is raised to 0.
    pen->setDelay(-5);
    QCOMPARE(pen->getDelay(), 0);
    pen->setDelay(120);
    QCOMPARE(pen->getDelay(), 120);
    QCOMPARE(pen->getGraphicSubType(), QString("recognize"));
    QCOMPARE(pen->getRecoShapeType(), 0);
    pen->release();
    // The angle is measured in degrees at the middle point: the arms from (0,0) to (0,1) and to
    // (1,0) are perpendicular. When the first two points coincide, one arm has no length and the
    // result is not a number, so callers can't count on a plain value.
    QCOMPARE(QRecoPen::calcAngle(QPoint(0, 1), QPoint(0, 0), QPoint(1, 0)), 90.0f);
    QVERIFY(std::isnan(QRecoPen::calcAngle(QPoint(3, 3), QPoint(3, 3), QPoint(1, 0))));
    // A null rectangle is replaced by the point's own pixel; it doesn't count as a rectangle at
    // the origin. Corners are inclusive, so the result in the next line is 4 wide and 3 high.
    QCOMPARE(QRecoPen::unitPointToRect(QRect(), QPoint(5, 7)), QRect(5, 7, 1, 1));
    QCOMPARE(QRecoPen::unitPointToRect(QRect(5, 7, 1, 1), QPoint(2, 9)), QRect(QPoint(2, 7), QPoint(5, 9)));
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // The tests rename plug-ins, which is done in a private folder so that other programs using
    // the same files aren't disturbed. When the call returns true, all that is left here is to
    // pass on the exit code.
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options", "Morvish"}))
        return exitCode;
    QApplication app(argc, argv);
    TestRecoPen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recopen.moc"
