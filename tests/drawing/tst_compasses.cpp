// The compasses through the built plug-in with the program's own object, command, package and
// options plug-ins: geometry and hit codes, the drags, the menu's slots and events, drawing.
#include "enginefixture.h"
#include "igraphicbase.h"
#include "privateappfolder.h"
#include "qcompasses.h"
#include "qpelanor.h"
#include "shardrows.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QtTest>

#include <cmath>

namespace {

// Calls a function when the view receives the compasses' "done" event, after it returned.
class DoneListener : public QObject
{
public:
    // May stay empty: the filter then lets the event pass and queues nothing.
    std::function<void()> onDone;

protected:
    // A filter sees the event before the view does, while the compasses' slot that sent it is
    // still on the stack. The zero timer puts the call off until the event loop runs again, so
    // onDone may delete the compasses. With this as its context, the timer is dropped if the
    // listener goes first.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Type(2222) && onDone)
            QTimer::singleShot(0, this, onDone);
        return false;
    }
};

// Counts the presses delivered to the object it is installed on. It returns false for them, so the
// object still handles them as usual.
class PressCounter : public QObject
{
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a press and 0 for other events, so a click counts once
        // although its release passes through here too.
        presses += event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

// q turned about the pivot by the given degrees, clockwise on screen.
QPointF rotated(QPointF q, QPointF pivot, double degrees)
{
    // QTransform applies the last call first: the point is moved so that the pivot lies at the
    // origin, turned, then moved back. With y pointing down, (10, 0) turned by 90 about the origin
    // becomes (0, 10), below it on the screen.
    QTransform t;
    t.translate(pivot.x(), pivot.y());
    t.rotate(degrees);
    t.translate(-pivot.x(), -pivot.y());
    return t.map(q);
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// A view that paints as the program's does, the page image and then the compasses, and keeps
// what each paint leaves in an image of its own, as the window does: pixels outside a paint's
// region keep what they showed before.
class PaintingView : public EventRecorder
{
public:
    // Must be set before the first paint, because paintView uses it unchecked; the test sets it
    // before showing the view.
    IDrawFacade *facade = nullptr;
    // Lives on from paint to paint, so a stale pixel that no later region covers stays visible
    // here, where a fresh image would hide it.
    QImage shown;
    // One region per paint event, in order. A test clears the list to start counting and reads its
    // size as the number of paints.
    QList<QRegion> painted;

    // What one paint of the whole view shows now.
    QImage wholePaint() const
    {
        // Starts from white with no clip and leaves shown and painted untouched, so it can serve
        // as the expected picture at any moment.
        QImage image(size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintView(&painter);
        return image;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        painted.append(event->region());
        // A new size starts again from white and loses what earlier paints left, so the view must
        // keep its size during a comparison.
        if (shown.size() != size()) {
            shown = QImage(size(), QImage::Format_ARGB32_Premultiplied);
            shown.fill(Qt::white);
        }
        QPainter painter(&shown);
        // Without the clip the facade could draw outside the region Qt asked for, and shown would
        // look right even where the compasses had failed to mark a change.
        painter.setClipRegion(event->region());
        paintView(&painter);
    }

private:
    // Shared by both kinds of paint, so a difference between their images comes from the regions
    // and not from another way of drawing.
    void paintView(QPainter *painter) const
    {
        // There may be no page image; the facade then draws on the bare white ground.
        if (const QPixmap *image = facade->getImage())
            painter->drawPixmap(0, 0, *image);
        facade->paintEvent(painter);
    }
};

// The first pixel where got differs from want ("" when none).
QString firstDifference(const QImage &got, const QImage &want)
{
    // Goes row by row from the top, with the bounds of want, so got must be at least as large.
    // Callers compare the text with an empty string, which makes a failure print the place and
    // both colours in hex.
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return QStringLiteral("pixel %1,%2 is %3, a whole paint shows %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y), 0, 16)
                    .arg(want.pixel(x, y), 0, 16);
    return QString();
}

} // namespace

// Mouse input goes straight to the facade, and results are read back from the QCompasses object,
// the page and the view's events. Points are worked out in the instrument's upright frame, swung
// with a leg by onLeg where needed, and brought to the page by toPage. Each test starts from
// freshly opened compasses; later tests rely on the radius of 100, leg length of 240 and angle of
// 0 they open with.
class TestCompasses : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void geometryAndHitCodes_data();
    void geometryAndHitCodes();
    void overlapsAndEdges_data();
    void overlapsAndEdges();
    void cursors();
    void knobAndHandleClamps_data();
    void knobAndHandleClamps();
    void pencilDrawsOneObject_data();
    void pencilDrawsOneObject();
    void radiusZeroOnlyTurns();
    void inputOffOnlyClearsTheDrag();
    void menuEvents();
    void quitThroughTheHost();
    void toolSwitchesOpenAndClose();
    void viewChangeMovesThem();
    void hingeButtonOpensTheMenu();
    void cornerClickReachesTheView();
    void drawing_data();
    void drawing();
    void dragPaintsOnlyWhatChanged_data();
    void dragPaintsOnlyWhatChanged();
    void radiusLabel_data();
    void radiusLabel();
    void noRadiusLineAtZero();

private:
    IDrawFacade *f() const { return m_fixture->facade; }
    // The cast is unchecked, so the fixture's facade has to be a QDrawFacade.
    QPelanor *engine() const { return static_cast<QDrawFacade *>(f())->engine(); }
    // Asked afresh on each use, since the compasses come and go with the current tool. Null means
    // they are closed, and the tests use that as their proof.
    QCompasses *compasses() const { return engine()->getCompasses(); }
    void mouse(QEvent::Type type, QPointF viewPoint);
    void drag(QPointF from, QPointF to, int steps = 4);
    // A point of the instrument's own frame where it stands on the page.
    QPointF toPage(QPointF own) const;
    // A point of the own frame, given as if the legs hung straight, turned with its leg.
    QPointF onLeg(QPointF own, bool pencilLeg) const;
    QPointF ownNeedle() const { return compasses()->needleOnPage() - compasses()->offset(); }
    int hitAt(QPointF own) const { return compasses()->HitTest(toPage(own).toPoint(), false); }
    void turnBy(double degrees);
    void setRadius(float radius);

    // Owned by the test between init and cleanup; the helpers above go through it and must not be
    // called outside that span.
    EngineFixture *m_fixture = nullptr;
};

// Qt Test calls this before each test function and again for each data row, so no turn, radius or
// drawn object carries over. The view is shown and exposed before the tool is chosen, and choosing
// the tool is what opens the compasses.
void TestCompasses::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    m_fixture->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
    f()->setCurCmdType("compasses", "compasses");
    QVERIFY(compasses());
}

void TestCompasses::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

// Takes view coordinates and calls the facade directly, so no widget delivery or event loop lies
// between the test and the result. The left button is reported as held in all cases, also for a
// move without a press, so whether something is being dragged depends on the compasses' own drag
// mode.
void TestCompasses::mouse(QEvent::Type type, QPointF viewPoint)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, viewPoint, viewPoint, button, Qt::LeftButton, Qt::NoModifier);
    if (type == QEvent::MouseButtonPress)
        f()->mousePressEvent(&event);
    else if (type == QEvent::MouseMove)
        f()->mouseMoveEvent(&event);
    else
        f()->mouseReleaseEvent(&event);
}

// Takes page points and scales them to view points. The moves are evenly spaced and the last one
// lands exactly on the end: a drag by (-120, 45) in 4 steps moves (-30, 11.25) at a time. The
// release repeats that end point.
void TestCompasses::drag(QPointF from, QPointF to, int steps)
{
    const float zoom = f()->getViewZoom();
    mouse(QEvent::MouseButtonPress, from * zoom);
    for (int i = 1; i <= steps; ++i)
        mouse(QEvent::MouseMove, (from + (to - from) * i / steps) * zoom);
    mouse(QEvent::MouseButtonRelease, to * zoom);
}

// The order matters: the turn is made in the own frame and the offset is added afterwards. The
// pivot is the needle cut down to whole pixels, so a needle at (349.6, 450.2) turns points about
// (349, 450); with the unrounded pivot, points near an edge could land in another part.
QPointF TestCompasses::toPage(QPointF own) const
{
    const QPointF needle = ownNeedle();
    const QPointF c(int(needle.x()), int(needle.y()));
    return rotated(own, c, compasses()->angle()) + compasses()->offset();
}

QPointF TestCompasses::onLeg(QPointF own, bool pencilLeg) const
{
    // The legs and the line between the tips form an isosceles triangle, so each leg swings by
    // asin(r / 2L). With r = 100 and L = 240 that is about 12 degrees, and a point 240 below the
    // hinge ends 50 to the side: left for the needle, right for the pencil. A negative radius
    // swaps the sides. Beyond |r| = 2L asin has no result.
    const double a = std::asin(compasses()->radius() / compasses()->legLength() / 2) * 180 / M_PI;
    return rotated(own, compasses()->hinge(), pencilLeg ? -a : a);
}

// Drags the middle of the pencil leg around the needle. Six moves split 217 degrees into steps of
// about 36; one jump would end at the same place as a turn of -143 and could not tell the two
// apart. The moves are rounded to whole pixels, so callers allow the angle an error of up to one
// degree. The points are not scaled, so this needs zoom 1.
void TestCompasses::turnBy(double degrees)
{
    const QPointF h = compasses()->hinge();
    const double L = compasses()->legLength();
    const QPointF from = toPage(onLeg(QPointF(h.x() + 7, h.y() + L / 2), true));
    const QPointF needle = compasses()->needleOnPage();
    QCOMPARE(compasses()->HitTest(from.toPoint()), 5);
    mouse(QEvent::MouseButtonPress, from);
    for (int i = 1; i <= 6; ++i)
        mouse(QEvent::MouseMove, rotated(from, needle, degrees * i / 6).toPoint());
    mouse(QEvent::MouseButtonRelease, rotated(from, needle, degrees).toPoint());
}

// Drags the knob sideways along the page's x axis, which is the instrument's own axis only while
// it stands upright, so call this at angle 0 and zoom 1. A knob drag yields whole radii, so ask
// for a whole number, or the closing comparison fails.
void TestCompasses::setRadius(float radius)
{
    const QPointF h = compasses()->hinge();
    const double L = compasses()->legLength();
    // The knob sits on the outer side of the pencil leg, which changes with the sign of the
    // radius. Zero counts as negative here: the parts then hang on the left.
    const double s = compasses()->radius() > 0 ? 1 : -1;
    const QPointF knob = toPage(onLeg(QPointF(h.x() + 28 * s, h.y() + L - 60), true));
    QCOMPARE(compasses()->HitTest(knob.toPoint()), 4);
    // The pencil moves against a fixed needle, so the pointer travels by the full change in
    // radius: from 100 to 20 it goes 80 to the left.
    const double dx = radius - compasses()->radius();
    mouse(QEvent::MouseButtonPress, knob);
    mouse(QEvent::MouseMove, knob + QPointF(dx, 0));
    mouse(QEvent::MouseButtonRelease, knob + QPointF(dx, 0));
    QCOMPARE(compasses()->radius(), radius);
}

// Each part answers its code wherever the instrument stands; the tips stay |r| apart.
void TestCompasses::geometryAndHitCodes_data()
{
    // A null move means no drag. A turn of 217 carries the parts past the half circle, which a
    // test that forgot to turn the point back into the own frame would not survive.
    QTest::addColumn<double>("turn");
    QTest::addColumn<QPointF>("move");
    newRow("upright") << 0.0 << QPointF();
    newRow("turned 90") << 90.0 << QPointF();
    newRow("turned 217") << 217.0 << QPointF();
    newRow("moved") << 0.0 << QPointF(-120, 45);
    newRow("turned and moved") << 217.0 << QPointF(60, -30);
}

// Turns first and moves second, then probes one point inside each part and two outside.
void TestCompasses::geometryAndHitCodes()
{
    QFETCH(double, turn);
    QFETCH(QPointF, move);
    if (turn != 0)
        turnBy(turn);
    QVERIFY(qAbs(compasses()->angle() - turn) < 1);
    if (!move.isNull()) {
        // Worked out after the turn, so the press meets the head where it now stands.
        const QPointF head = toPage(compasses()->hinge() + QPointF(-14, -16));
        QCOMPARE(compasses()->HitTest(head.toPoint()), 3);
        drag(head, head + move);
    }
    // The instrument opens with radius 100, and neither turning nor moving may change the distance
    // between the tips.
    QVERIFY(qAbs(distance(compasses()->needleOnPage(), compasses()->pencilOnPage()) - 100) < 0.01);

    const QPointF h = compasses()->hinge();
    const double L = compasses()->legLength();
    // The handle, the button and the head do not swing with the legs, so their points are taken
    // from the hinge directly. Points on a leg pass through onLeg first.
    QCOMPARE(hitAt(h + QPointF(0, -40)), 1);
    QCOMPARE(hitAt(h + QPointF(3, 3)), 2);
    QCOMPARE(hitAt(h + QPointF(-14, -16)), 3);
    QCOMPARE(hitAt(onLeg(QPointF(h.x() + 28, h.y() + L - 60), true)), 4);
    QCOMPARE(hitAt(onLeg(QPointF(h.x() - 7, h.y() + L / 2), false)), 3);
    QCOMPARE(hitAt(onLeg(QPointF(h.x() + 7, h.y() + L / 2), true)), 5);
    QCOMPARE(hitAt(onLeg(QPointF(h.x() + 50, h.y() + L - 105), true)), 6);
    // The two misses lie well to the side of the head and 40 beyond the length of the legs.
    QCOMPARE(hitAt(h + QPointF(200, 0)), 0);
    QCOMPARE(hitAt(h + QPointF(0, L + 40)), 0);
}

// At radius 0 the legs hang straight and every own-frame point is a whole pixel, so points on
// edges can be hit exactly.
void TestCompasses::overlapsAndEdges_data()
{
    // Where parts meet or overlap, the expected code tells which one wins. At radius 0 the pencil
    // leg and its knob lie left of the hinge, hence the negative x in their rows.
    QTest::addColumn<QPoint>("own"); // relative to the hinge
    QTest::addColumn<int>("code");
    // Both legs touch this line, and the needle leg wins it.
    newRow("legs' shared edge") << QPoint(0, 100) << 3;
    // The point also lies on the pencil leg's outer edge, which answers 5 at y = 100 in the next
    // row; the knob takes precedence.
    newRow("knob's edge on the pencil leg") << QPoint(-15, 240 - 60) << 4;
    newRow("pencil leg's outer edge") << QPoint(-15, 100) << 5;
    newRow("head's edge") << QPoint(18, 0) << 3;
    // In line with the head's right edge but below its end: an edge counts only along its own
    // length, not along the endless line through it.
    newRow("head's edge line below it") << QPoint(18, 40) << 0;
    newRow("head's top edge") << QPoint(10, -20) << 3;
    newRow("head's top edge line beside it") << QPoint(25, -20) << 0;
    // y = -20 is the head's top edge as well, where x = 10 answers 3; at x = 5 the handle comes
    // first.
    newRow("handle's corner") << QPoint(5, -20) << 1;
    // The button lies on the head, so a point that just misses it falls through to the head and
    // not to 0.
    newRow("button's far corner is not in") << QPoint(10, 10) << 3;
}

void TestCompasses::overlapsAndEdges()
{
    QFETCH(QPoint, own);
    QFETCH(int, code);
    // At radius 0 onLeg would turn by nothing, so the offsets in the table can be used as they
    // are.
    setRadius(0);
    // Puts the hinge on a whole pixel, 90 above the given centre. Half pixels would be rounded on
    // the way to HitTest and miss the edges.
    compasses()->setCenterPoint(QPointF(400, 300));
    QCOMPARE(compasses()->hinge(), QPointF(400, 210));
    // Adding the offset is enough here, since the angle is still 0 and toPage would have nothing
    // to turn.
    const QPoint page = (compasses()->hinge() + own).toPoint() + compasses()->offset().toPoint();
    QCOMPARE(compasses()->HitTest(page), code);
}

void TestCompasses::cursors()
{
    if (!shard().take())
        QSKIP("another shard's");
    QWidget *view = m_fixture->view;
    const QPointF h = compasses()->hinge();
    const double L = compasses()->legLength();
    // A move without a press before it is mere hovering, which sets the cursor and leaves the
    // compasses where they are.
    const auto shapeAt = [&](QPointF own) {
        const QPointF p = toPage(own);
        mouse(QEvent::MouseMove, p);
        return view->cursor().shape();
    };
    QCOMPARE(shapeAt(h + QPointF(0, -40)), Qt::SizeVerCursor);
    QCOMPARE(shapeAt(h + QPointF(3, 3)), Qt::PointingHandCursor);
    QCOMPARE(shapeAt(h + QPointF(-14, -16)), Qt::BitmapCursor);
    QCOMPARE(shapeAt(onLeg(QPointF(h.x() + 28, h.y() + L - 60), true)), Qt::SizeHorCursor);
    QCOMPARE(shapeAt(h + QPointF(200, 0)), Qt::ArrowCursor);

    // During a drag only the hinge button changes the cursor.
    const QPointF head = toPage(h + QPointF(-14, -16));
    mouse(QEvent::MouseButtonPress, head);
    QCOMPARE(compasses()->dragMode(), 3);
    // MoveTest is called directly: a move sent through the facade would drag the compasses along,
    // and the pointer would stay over the head.
    compasses()->MoveTest(view, toPage(h + QPointF(0, -40)).toPoint());
    QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
    compasses()->MoveTest(view, toPage(h + QPointF(3, 3)).toPoint());
    QCOMPARE(view->cursor().shape(), Qt::PointingHandCursor);
    mouse(QEvent::MouseButtonRelease, head);
}

void TestCompasses::knobAndHandleClamps_data()
{
    QTest::addColumn<double>("turn");
    newRow("upright") << 0.0;
    newRow("turned") << 217.0;
}

void TestCompasses::knobAndHandleClamps()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(double, turn);
    if (turn != 0)
        turnBy(turn);
    // The needle is the fixed point of the knob and handle drags below and is compared with this
    // position after each clamp.
    const QPointF needle = compasses()->needleOnPage();
    const QPointF h = compasses()->hinge();
    const double L = compasses()->legLength();
    const double angle = compasses()->angle();
    // A direction of the instrument's own axes on the page.
    const auto along = [angle](QPointF v) { return rotated(v, QPointF(), angle); };

    QPointF knob = toPage(onLeg(QPointF(h.x() + 28, h.y() + L - 60), true));
    mouse(QEvent::MouseButtonPress, knob);
    mouse(QEvent::MouseMove, knob + along(QPointF(13.4, 3)));
    // A pull of 13.4 must not leave a fraction: the radius is cut to whole pixels. The 3 across
    // the axis is there to show that a slanted pull works too.
    QCOMPARE(compasses()->radius(), std::trunc(compasses()->radius()));
    QVERIFY(compasses()->radius() > 100);
    mouse(QEvent::MouseMove, knob + along(QPointF(3000, 0)));
    // The legs cannot reach further than lying flat in one line, 2 * 240 = 480. The same limit
    // holds on the other side, with a negative sign.
    QCOMPARE(compasses()->radius(), 480.0f);
    QVERIFY(distance(compasses()->needleOnPage(), needle) < 0.01);
    mouse(QEvent::MouseMove, knob + along(QPointF(-3000, 0)));
    QCOMPARE(compasses()->radius(), -480.0f);
    QVERIFY(distance(compasses()->needleOnPage(), needle) < 0.01);
    mouse(QEvent::MouseButtonRelease, knob);

    // The hinge is read again, because the knob drag moved it while the needle stayed. The radius
    // is still -480 here.
    const QPointF handle = toPage(compasses()->hinge() + QPointF(0, -40));
    QCOMPARE(compasses()->HitTest(handle.toPoint()), 1);
    mouse(QEvent::MouseButtonPress, handle);
    mouse(QEvent::MouseMove, handle + along(QPointF(0, -3000)));
    QCOMPARE(compasses()->legLength(), 500.0f);
    mouse(QEvent::MouseMove, handle + along(QPointF(0, 3000)));
    // Not 120: the legs must still reach across the radius.
    QCOMPARE(compasses()->legLength(), 240.0f);
    QVERIFY(distance(compasses()->needleOnPage(), needle) < 0.01);
    mouse(QEvent::MouseButtonRelease, handle);

    // setRadius pulls along the page's x axis, so the rest runs for the upright row alone.
    if (turn != 0)
        return;
    setRadius(100);
    const QPointF handle2 = toPage(compasses()->hinge() + QPointF(0, -40));
    drag(handle2, handle2 + along(QPointF(0, 3000)), 1);
    // With radius 100 the legs would reach from a length of 50 on, so now the fixed minimum of 120
    // decides.
    QCOMPARE(compasses()->legLength(), 120.0f);
    QVERIFY(distance(compasses()->needleOnPage(), needle) < 0.01);
}

void TestCompasses::pencilDrawsOneObject_data()
{
    QTest::addColumn<bool>("sector");
    QTest::addColumn<QString>("subType");
    newRow("arc") << false << "arc";
    newRow("sector") << true << "pie";
}

// A whole drag of the pencil holder must leave exactly one object and one history entry, not one
// for each move, and a single undo must take the object away again.
void TestCompasses::pencilDrawsOneObject()
{
    // Qt Test runs a function once even if its table is empty, and QFETCH would then fail, so this
    // test has to come first.
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(bool, sector);
    QFETCH(QString, subType);
    // Arc is the type the compasses open with, so only the sector row switches. invokeMethod
    // returns false for an unknown slot name, which QVERIFY turns into a failure.
    if (sector)
        QVERIFY(QMetaObject::invokeMethod(compasses(), "changeToPie"));
    const int graphics = m_fixture->graphics();
    const int history = m_fixture->doc()->getHistoryCount();
    const QPointF needle = compasses()->needleOnPage();
    const QPointF h = compasses()->hinge();
    const QPointF holder = toPage(onLeg(QPointF(h.x() + 50, h.y() + compasses()->legLength() - 105), true));
    QCOMPARE(compasses()->HitTest(holder.toPoint()), 6);

    // Eight moves of 12 degrees make 96. The pencil's place is noted after the fourth, at 48
    // degrees, in the middle of the arc and far from both ends.
    mouse(QEvent::MouseButtonPress, holder);
    QPointF midway;
    for (int i = 1; i <= 8; ++i) {
        mouse(QEvent::MouseMove, rotated(holder, needle, 12.0 * i).toPoint());
        if (i == 4)
            midway = compasses()->pencilOnPage();
    }
    mouse(QEvent::MouseButtonRelease, rotated(holder, needle, 96).toPoint());

    QCOMPARE(m_fixture->graphics(), graphics + 1);
    QCOMPARE(m_fixture->doc()->getHistoryCount(), history + 1);
    QList<IGraphicBase *> all;
    m_fixture->page()->getAllGraphics(all, false);
    // The newest object is taken to be the last on the page; the count above has shown that one
    // was added.
    IGraphicBase *drawn = all.last();
    QCOMPARE(drawn->getGraphicSubType(), subType);
    // On the circle about the needle: the pencil's path halfway lies on the object.
    QVERIFY(distance(midway, needle) > 99.9 && distance(midway, needle) < 100.1);
    QVERIFY(drawn->hittest(midway) != 0);
    // The point opposite the middle lies on the same circle but outside the 96 degrees drawn. A
    // full circle would be hit there.
    QCOMPARE(drawn->hittest(needle + (needle - midway)), 0);
    f()->doUndo();
    QCOMPARE(m_fixture->graphics(), graphics);
}

// A circle of radius 0 has nothing to draw, so neither the page nor the history may change
// although the holder is dragged. The angle is compared modulo 360: -320 passes as 40, since -320
// - 40 = -360 leaves a remainder of 0.
void TestCompasses::radiusZeroOnlyTurns()
{
    if (!shard().take())
        QSKIP("another shard's");
    const int graphics = m_fixture->graphics();
    const int history = m_fixture->doc()->getHistoryCount();
    const QPointF needle = compasses()->needleOnPage();
    // The side follows the sign of the radius as in setRadius; at 0 the holder is found 50 to the
    // left of the pencil leg's line.
    const auto holder = [this]() {
        const QPointF h = compasses()->hinge();
        const double s = compasses()->radius() > 0 ? 1 : -1;
        return toPage(onLeg(QPointF(h.x() + 50 * s, h.y() + compasses()->legLength() - 105), true));
    };
    // Radius 0: the drag only turns.
    setRadius(0);
    const QPointF from = holder();
    QCOMPARE(compasses()->HitTest(from.toPoint()), 6);
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, rotated(from, needle, 40).toPoint());
    mouse(QEvent::MouseButtonRelease, rotated(from, needle, 40).toPoint());
    // Passing straight above the needle the angle jumps by 360 and stays unwrapped.
    QVERIFY(qAbs(std::remainder(compasses()->angle() - 40, 360.0)) < 1);
    QCOMPARE(m_fixture->graphics(), graphics);
    QCOMPARE(m_fixture->doc()->getHistoryCount(), history);
}

// Switching the input off in the middle of a drag ends that drag at once. The compasses stay open,
// and a complete new drag on the head neither starts nor moves them.
void TestCompasses::inputOffOnlyClearsTheDrag()
{
    if (!shard().take())
        QSKIP("another shard's");
    const QPointF head = toPage(compasses()->hinge() + QPointF(-14, -16));
    mouse(QEvent::MouseButtonPress, head);
    QCOMPARE(compasses()->dragMode(), 3);
    compasses()->setCompassInNormalMode(false);
    QCOMPARE(compasses()->dragMode(), 0);
    const QPointF offset = compasses()->offset();
    drag(head, head + QPointF(50, 50));
    QCOMPARE(compasses()->offset(), offset);
    QCOMPARE(compasses()->dragMode(), 0);
}

void TestCompasses::menuEvents()
{
    if (!shard().take())
        QSKIP("another shard's");
    // A reference, so events recorded later show up in it. The comparisons follow the calls
    // without an event loop between them, so the events have to be sent and not posted.
    QList<int> &events = m_fixture->view->plainEvents;
    events.clear();
    QVERIFY(QMetaObject::invokeMethod(compasses(), "changeToArc"));
    QCOMPARE(events, QList<int>({2223}));
    QCOMPARE(compasses()->getDrawType(), 0);
    QVERIFY(QMetaObject::invokeMethod(compasses(), "changeToPie"));
    QVERIFY(QMetaObject::invokeMethod(compasses(), "changeToPie"));
    // The second change to the same type still sends its event; the list holds one for each of the
    // three calls.
    QCOMPARE(events, QList<int>({2223, 2223, 2223}));
    QCOMPARE(compasses()->getDrawType(), 1);
    events.clear();
    QVERIFY(QMetaObject::invokeMethod(compasses(), "compassesQuit"));
    // The order is part of the check: 2223 first, then the quit event 2222. The compasses do not
    // close themselves, they are still there afterwards and leave that to the host.
    QCOMPARE(events, QList<int>({2223, 2222}));
    QVERIFY(compasses());
}

void TestCompasses::quitThroughTheHost()
{
    if (!shard().take())
        QSKIP("another shard's");
    DoneListener listener;
    // Plays the host's part: it answers the quit event by telling the facade to close the
    // compasses.
    listener.onDone = [this]() { f()->compassQuit(); };
    m_fixture->view->installEventFilter(&listener);
    QPointer<QCompasses> open = compasses();
    QVERIFY(QMetaObject::invokeMethod(compasses(), "compassesQuit"));
    // Still alive right after the slot, because the listener's timer has not fired yet.
    // QTRY_VERIFY then runs the event loop, in which the host's call deletes them.
    QVERIFY(open);
    QTRY_VERIFY(!open);
    QVERIFY(!compasses());
    QCOMPARE(f()->getUpdateFacade()->getCurCmdType(), QString("arrow"));
    m_fixture->view->removeEventFilter(&listener);
}

void TestCompasses::toolSwitchesOpenAndClose()
{
    if (!shard().take())
        QSKIP("another shard's");
    tagShap shape;
    shape.pen.color = QColor(10, 20, 30, 128);
    shape.pen.fWidth = 5;
    shape.brush.bFill = true;
    shape.brush.fillColor = Qt::green;
    compasses()->SetProp(&shape);
    QCOMPARE(compasses()->getPenColor(), QColor(10, 20, 30, 128));
    QCOMPARE(compasses()->getPenWidth(), 5.0f);
    QCOMPARE(compasses()->getBrushColor(), QColor(Qt::green));
    // The pen colour's alpha becomes the opacity: 128 / 255 is about 0.50.
    QVERIFY(qAbs(compasses()->getOpacity() - 128 / 255.0f) < 0.01f);
    // The fill colour is still green in the structure; with bFill off the compasses must ignore it
    // and report transparent.
    shape.brush.bFill = false;
    compasses()->SetProp(&shape);
    QCOMPARE(compasses()->getBrushColor(), QColor(Qt::transparent));

    // Choosing the compasses while they are open closes them and falls back to the arrow. Choosing
    // them again opens new ones.
    f()->setCurCmdType("compasses", "compasses");
    QVERIFY(!compasses());
    QCOMPARE(f()->getUpdateFacade()->getCurCmdType(), QString("arrow"));
    f()->setCurCmdType("compasses", "compasses");
    QVERIFY(compasses());
    f()->setCurCmdType("pen", "normalpen");
    QVERIFY(!compasses());

    f()->setCurCmdType("compasses", "compasses");
    QVERIFY(compasses());
    // Starting a replay closes the compasses as well; replayEnd leaves that state before the
    // fixture is torn down.
    f()->replaySelPages({0}, 1);
    QVERIFY(!compasses());
    f()->replayEnd();
}

// The same object must survive the change and be handed to the new view as its child, and its
// events must follow it there.
void TestCompasses::viewChangeMovesThem()
{
    if (!shard().take())
        QSKIP("another shard's");
    EventRecorder other;
    QPointer<QCompasses> open = compasses();
    f()->setViewWidget(&other);
    QCOMPARE(open->parentWidget(), &other);
    QVERIFY(QMetaObject::invokeMethod(compasses(), "changeToArc"));
    QCOMPARE(other.plainEvents, QList<int>({2223}));
    // Giving the old view back is more than tidying up: other lives on the stack, and a child
    // widget is destroyed with its parent.
    f()->setViewWidget(m_fixture->view);
    QCOMPARE(open->parentWidget(), m_fixture->view);
}

void TestCompasses::hingeButtonOpensTheMenu()
{
    if (!shard().take())
        QSKIP("another shard's");
    QWidget *view = m_fixture->view;
    QStringList titles;
    // Queued before the press, because the press does not return until the menu is closed. The
    // timer fires inside the menu's own event loop, reads the titles and closes it; queued
    // afterwards it would come too late.
    QTimer::singleShot(0, this, [&titles]() {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                titles.append(action->text());
            menu->close();
        }
    });
    // Switched off so that the check below can tell that the compasses switch it on again. Without
    // tracking the view gets no moves while no button is held, and the cursor could not follow.
    view->setMouseTracking(false);
    const QPointF button = toPage(compasses()->hinge() + QPointF(3, 3));
    mouse(QEvent::MouseButtonPress, button);
    QCOMPARE(titles, QStringList({"Type of graphic", "Show Radius", "Transparency", "Quit"}));
    QCOMPARE(compasses()->dragMode(), 0);
    QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(view->hasMouseTracking());
    // The moves that follow do nothing until the next press.
    const QPointF offset = compasses()->offset();
    // The menu took the release, so the compasses never saw one. This move still reports the left
    // button as held and must not be taken for a drag.
    mouse(QEvent::MouseMove, button + QPointF(40, 40));
    QCOMPARE(compasses()->offset(), offset);
}

// The widget lies at the view's corner; clicks there belong to the view.
void TestCompasses::cornerClickReachesTheView()
{
    if (!shard().take())
        QSKIP("another shard's");
    PressCounter counter;
    m_fixture->view->installEventFilter(&counter);
    QCOMPARE(compasses()->geometry().topLeft(), QPoint(0, 0));
    // Sent to the window and not to the facade, so that Qt itself picks the widget under the
    // point, as for a real click. One counted press shows that the compasses' widget at the same
    // corner did not keep it.
    QTest::mouseClick(m_fixture->view->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(counter.presses, 1);
    m_fixture->view->removeEventFilter(&counter);
}

void TestCompasses::drawing_data()
{
    QTest::addColumn<float>("zoom");
    newRow("zoom 1") << 1.0f;
    newRow("zoom 2") << 2.0f;
}

void TestCompasses::drawing()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(float, zoom);
    f()->setViewZoom(zoom);
    tagShap shape;
    shape.pen.color = QColor(0, 0, 255);
    compasses()->SetProp(&shape);
    // The image grows with the zoom, 1600 by 1200 at zoom 2, and page points are multiplied by the
    // zoom before they are looked up in it.
    const auto render = [this, zoom]() {
        QImage image(QSize(800, 600) * zoom, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        f()->paintEvent(&painter);
        return image;
    };
    const QPointF h = compasses()->hinge();
    const double L = compasses()->legLength();
    const QPoint lead = (toPage(onLeg(QPointF(h.x() + 1.7, h.y() + L - 3.3), true)) * zoom).toPoint();
    const QPoint leg = (toPage(onLeg(QPointF(h.x() - 7, h.y() + L / 2), false)) * zoom).toPoint();

    QImage image = render();
    shape.pen.color = QColor(255, 0, 0);
    compasses()->SetProp(&shape);
    const QImage redLead = render();
    // The lead takes the pen colour; nothing else does.
    QVERIFY(image.pixelColor(lead).blue() - redLead.pixelColor(lead).blue() > 60);
    QCOMPARE(image.pixelColor(leg), redLead.pixelColor(leg));
    // Legs (232, 232, 232) at alpha 150 over white.
    QVERIFY(qAbs(image.pixelColor(leg).red() - 241) <= 2);
    QVERIFY(QMetaObject::invokeMethod(compasses(), "slotSetOpacity"));
    QVERIFY(!compasses()->isTransparent());
    // After the switch the white ground no longer shines through, and the leg shows its plain 232.
    image = render();
    QVERIFY(qAbs(image.pixelColor(leg).red() - 232) <= 2);
}

// A drag marks where the compasses stood, where they stand and the arc being drawn: the moves
// queued behind one paint are shown by that paint, which leaves no trail behind, shows what a
// whole paint shows and does not take in the whole view.
void TestCompasses::dragPaintsOnlyWhatChanged_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<double>("turn");
    QTest::addColumn<QPointF>("move");
    QTest::addColumn<bool>("label");
    // Opened wide, the arc runs far from where the compasses stood and stand.
    QTest::addColumn<float>("radius");
    newRow("moved") << 3 << 0.0 << QPointF(150, 90) << false << 100.0f;
    // Nearly closed, the label reaches beyond the legs.
    newRow("moved with the radius shown") << 3 << 0.0 << QPointF(-120, 70) << true << 20.0f;
    newRow("turned") << 5 << -50.0 << QPointF() << false << 100.0f;
    newRow("drawing an arc") << 6 << 80.0 << QPointF() << false << 100.0f;
    newRow("drawing a wide arc") << 6 << -160.0 << QPointF() << false << 300.0f;
    newRow("opened") << 4 << 0.0 << QPointF(70, 0) << true << 100.0f;
    newRow("lengthened") << 1 << 0.0 << QPointF(0, -90) << false << 100.0f;
}

void TestCompasses::dragPaintsOnlyWhatChanged()
{
    QFETCH(int, part);
    QFETCH(double, turn);
    QFETCH(QPointF, move);
    QFETCH(bool, label);
    QFETCH(float, radius);
    // Done while the fixture's view is still in place, so the painting view starts with the final
    // radius and records nothing of this drag.
    if (radius != compasses()->radius())
        setRadius(radius);
    PaintingView view;
    view.facade = f();
    view.resize(800, 600);
    f()->setViewWidget(&view);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(!view.painted.isEmpty());
    if (label)
        QVERIFY(QMetaObject::invokeMethod(compasses(), "slotsShowRadiusPixel"));
    // Forces one full paint after the label was switched on, so shown is known to be right before
    // the drag. Otherwise an old flaw could be blamed on the moves.
    view.painted.clear();
    view.update();
    QTRY_VERIFY(!view.painted.isEmpty());
    QCOMPARE(firstDifference(view.shown, view.wholePaint()), QString());

    const QPointF h = compasses()->hinge();
    const double L = compasses()->legLength();
    QPointF from;
    switch (part) {
    case 1:
        from = toPage(h + QPointF(0, -40));
        break;
    case 3:
        from = toPage(h + QPointF(-14, -16));
        break;
    case 4:
        from = toPage(onLeg(QPointF(h.x() + 28, h.y() + L - 60), true));
        break;
    case 5:
        from = toPage(onLeg(QPointF(h.x() + 7, h.y() + L / 2), true));
        break;
    default:
        from = toPage(onLeg(QPointF(h.x() + 50, h.y() + L - 105), true));
        break;
    }
    QCOMPARE(compasses()->HitTest(from.toPoint()), part);
    const QImage before = view.wholePaint();
    const QPointF needle = compasses()->needleOnPage();
    mouse(QEvent::MouseButtonPress, from);
    // Cleared after the press, so the count covers what follows it.
    view.painted.clear();
    constexpr int moves = 4;
    // One formula serves both kinds of row: with turn 0 the rotation does nothing, with a null
    // move the shift does nothing. No event loop runs between the moves, so their update requests
    // pile up and Qt can join them into one paint.
    for (int i = 1; i <= moves; ++i)
        mouse(QEvent::MouseMove, rotated(from, needle, turn * i / moves) + move * i / moves);
    QTRY_VERIFY(!view.painted.isEmpty());
    // Lets a paint that is still queued arrive before the images are compared.
    QCoreApplication::processEvents();
    const QImage after = view.wholePaint();
    // Guards against a drag that did nothing, which would pass the other checks for free.
    QVERIFY(after != before);
    QCOMPARE(firstDifference(view.shown, after), QString());
    // Four moves must give fewer than four paints, or the moves were not gathered.
    QVERIFY2(view.painted.size() < moves, qPrintable(QStringLiteral("%1 paints").arg(view.painted.size())));
    // Joined into one region, so pixels painted twice count once when the area is summed up.
    QRegion all;
    for (const QRegion &region : std::as_const(view.painted))
        all += region;
    qint64 area = 0;
    for (const QRect &r : all)
        area += qint64(r.width()) * r.height();
    QVERIFY2(
        area < qint64(view.width()) * view.height() * 3 / 4, qPrintable(QStringLiteral("%1 pixels painted").arg(area)));
    mouse(QEvent::MouseButtonRelease, rotated(from, needle, turn) + move);
    // The local view is destroyed on return, so the facade and the compasses go back to the
    // fixture's view first.
    f()->setViewWidget(m_fixture->view);
}

void TestCompasses::radiusLabel_data()
{
    QTest::addColumn<float>("radius");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("mm");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("label");
    newRow("pixels") << 100.0f << 1 << 300 << 1080 << "r=100.00 pixel";
    // The sign only tells the side on which the pencil stands, so the label shows the length
    // alone.
    newRow("negative radius") << -37.0f << 1 << 300 << 1080 << "r=37.00 pixel";
    // The screen's size sets the scale: 100 * 300 / 1080 is 27.78 mm, shown as 2.78 cm.
    newRow("centimetres") << 100.0f << 4 << 300 << 1080 << "r=2.78 cm";
    newRow("no unit") << 100.0f << 0 << 300 << 1080 << "";
    // A screen that reports 0 mm gives a zero length and not an error.
    newRow("screen without size") << 100.0f << 4 << 0 << 1080 << "r=0.00 cm";
}

void TestCompasses::radiusLabel()
{
    QFETCH(float, radius);
    QFETCH(int, unit);
    QFETCH(int, mm);
    QFETCH(int, pixels);
    QFETCH(QString, label);
    QCOMPARE(QCompasses::radiusLabel(radius, unit, mm, pixels), label);
}

void TestCompasses::noRadiusLineAtZero()
{
    if (!shard().take())
        QSKIP("another shard's");
    QVERIFY(QMetaObject::invokeMethod(compasses(), "slotsShowRadiusPixel"));
    QCOMPARE(compasses()->showRadius(), 1);
    // Counts clearly red pixels in a box of 37 by 13 around the needle, which reaches further to
    // the left than to the right.
    const auto redNearNeedle = [this]() {
        QImage image(QSize(800, 600), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        f()->paintEvent(&painter);
        painter.end();
        const QPoint needle = compasses()->needleOnPage().toPoint();
        int red = 0;
        for (int y = needle.y() - 6; y <= needle.y() + 6; ++y)
            for (int x = needle.x() - 30; x <= needle.x() + 6; ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 120 && c.blue() < 120;
            }
        return red;
    };
    // Shows that the box does catch the line at radius 100; without this the zero below would
    // prove nothing.
    QVERIFY(redNearNeedle() > 0);
    // The radius display has not been switched off, so the line has to vanish because of the
    // length alone.
    setRadius(0);
    QCOMPARE(redNearNeedle(), 0);
    QVERIFY(QMetaObject::invokeMethod(compasses(), "slotsNoneShowRadius"));
    QCOMPARE(compasses()->showRadius(), 0);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // Comes before QApplication is created. When it returns true, the run is already over and its
    // exit code is passed on; otherwise the tests run in this process.
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    TestCompasses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_compasses.moc"
