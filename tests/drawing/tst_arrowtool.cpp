// The arrow tool and the arrow keys through the built plug-in, with the program's own object,
// command, package and options plug-ins. The view is shown: a hidden view has no visible area,
// and the keyboard nudge measures the selection against it.
#include "enginefixture.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "privateappfolder.h"
#include "qpelanor.h"
#include "shardrows.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QtTest>

namespace {

// Counts the object-menu requests the view receives.
class MenuCounter : public QObject
{
public:
    int menus = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ContextMenu)
            ++menus;
        // Returning false passes the event on, so counting does not change how the view handles
        // it.
        return false;
    }
};

// A copy of a graphic's geometry, so that a state taken before an operation can still be compared
// after the graphic itself has changed.
struct Shape
{
    QRectF bound;
    float angle;
    // QRectF compares with a small tolerance, while the angle has to match exactly.
    bool operator==(const Shape &other) const { return bound == other.bound && angle == other.angle; }
};

} // namespace

// Each test, and each row of a table, gets its own engine and shown view from init(). Mouse and
// key input goes straight to the facade, while the real cursor is placed separately with
// pointerAt(). Results are read back from the graphics, the selection, the history count and the
// two images.
class TestArrowTool : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scriptedDragsUndoExactly();
    void clickSelection_data();
    void clickSelection();
    void frameDrawnOnRelease();
    void dragThreshold_data();
    void dragThreshold();
    void dragOfUnselectedGraphic();
    void dragBackToStartLeavesNoEntry();
    void band_data();
    void band();
    void objectMenu();
    void editPointShrinksSelection();
    void hoverCursors();
    void canBeDragged();
    void selectionOperations();
    void nudgeEdge_data();
    void nudgeEdge();
    void nudgeRules_data();
    void nudgeRules();
    void nudgeUndoAndCursor();
    void keyReleaseDuringDrag();
    void zoomTwo();

private:
    IDrawFacade *f() const { return m_fixture->facade; }
    IFocusGraphicsMgr *focus() const { return m_fixture->engine()->getFocusGraphicsMgr(); }
    IGraphicBase *drawShape(const QString &kind, QRectF rect);
    QList<IGraphicBase *> graphics() const;
    QList<IGraphicBase *> selected() const;
    QList<Shape> shapes() const;
    // Drawing the shapes may add entries too, so tests take a start value after drawing and check
    // only the difference.
    int history() const { return m_fixture->doc()->getHistoryCount(); }
    void click(QPointF point);
    void drag(QPointF from, QPointF to, int steps = 4);
    void key(int key, bool press);
    void pointerAt(QPointF pagePoint);
    QPointF resizeHandle(IGraphicBase *graphic);
    QPointF rotateKnob(IGraphicBase *graphic);
    QPointF menuButton(IGraphicBase *graphic);
    QPointF findEditPoint(IGraphicBase *graphic);

    EngineFixture *m_fixture = nullptr;
    // Whether key() last pressed or released Ctrl; these events are made by hand, so nothing else
    // fills in their modifiers.
    bool m_ctrlHeld = false;
};

void TestArrowTool::init()
{
    m_ctrlHeld = false;
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    m_fixture->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
    QVERIFY(!m_fixture->view->visibleRegion().isEmpty());
    // The cursor belongs to the desktop and keeps its place between tests, so each test starts
    // with it at a known point over the view.
    pointerAt(QPointF(400, 300));
}

void TestArrowTool::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

// A shape drawn with the shape tool; the arrow tool is chosen again afterwards.
IGraphicBase *TestArrowTool::drawShape(const QString &kind, QRectF rect)
{
    // The count tells whether the stroke really added one graphic; otherwise the result is null,
    // which callers check before they use it.
    const int before = m_fixture->graphics();
    f()->setCurCmdType("shape", kind);
    // These are QRectF corners, so QRectF(100, 100, 100, 60) is drawn from (100, 100) through
    // (150, 130) to (200, 160).
    m_fixture->stroke({rect.topLeft(), rect.center(), rect.bottomRight(), rect.bottomRight()});
    f()->setCurCmdType("arrow", "arrow");
    if (m_fixture->graphics() != before + 1)
        return nullptr;
    // Relies on the page listing its newest graphic last.
    return graphics().last();
}

QList<IGraphicBase *> TestArrowTool::graphics() const
{
    QList<IGraphicBase *> list;
    m_fixture->page()->getAllGraphics(list, false);
    return list;
}

// Tests compare this list as a whole, so the order of the selection counts as well as its members.
QList<IGraphicBase *> TestArrowTool::selected() const
{
    QList<IGraphicBase *> list;
    focus()->getFocusGraphics(list, true);
    return list;
}

QList<Shape> TestArrowTool::shapes() const
{
    QList<Shape> list;
    for (IGraphicBase *g : graphics())
        list.append({g->getGraphicBound(), g->getRotateAngle()});
    return list;
}

// There is no move between press and release, so this cannot turn into a drag.
void TestArrowTool::click(QPointF point)
{
    f()->mousePressEvent(0, point, 0);
    f()->mouseReleaseEvent(0, point, 0);
}

void TestArrowTool::drag(QPointF from, QPointF to, int steps)
{
    f()->mousePressEvent(0, from, 0);
    // The moves are evenly spaced and the last one already lands on the end point: 20 units in 4
    // steps gives 5, 10, 15 and 20. The release then repeats that point.
    for (int i = 1; i <= steps; ++i)
        f()->mouseMoveEvent(0, from + (to - from) * (qreal(i) / steps), 0);
    f()->mouseReleaseEvent(0, to, 0);
}

void TestArrowTool::key(int code, bool press)
{
    // Every key event says whether Ctrl is held, as the window system's do.
    if (code == Qt::Key_Control)
        m_ctrlHeld = press;
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, code,
        m_ctrlHeld && code != Qt::Key_Control ? Qt::ControlModifier : Qt::NoModifier);
    if (press)
        f()->keyPressEvent(&event);
    else
        f()->keyReleaseEvent(&event);
}

// The move command follows the pointer only while it is over the view.
void TestArrowTool::pointerAt(QPointF pagePoint)
{
    // The point is taken as view pixels and rounded to whole ones, so an offset of 4.9 lands about
    // 5 away. At another zoom the caller has to pass scaled coordinates, as zoomTwo() does.
    QCursor::setPos(m_fixture->view->mapToGlobal(pagePoint.toPoint()));
}

// The point lies 5 units outside the lower right corner: a bound ending at (200, 160) gives (205,
// 165). Like the two helpers below, it reads the graphic's current bound, so it has to be called
// again after a move or resize.
QPointF TestArrowTool::resizeHandle(IGraphicBase *graphic)
{
    return graphic->getGraphicBound().bottomRight() + QPointF(5, 5);
}

// The point is 22 units above the middle of the top edge; a bound from (100, 100) to (200, 160)
// gives (150, 78).
QPointF TestArrowTool::rotateKnob(IGraphicBase *graphic)
{
    const QRectF b = graphic->getGraphicBound();
    return QPointF(b.center().x(), b.top() - 22);
}

QPointF TestArrowTool::menuButton(IGraphicBase *graphic)
{
    return graphic->getGraphicBound().topRight();
}

// Finds the point by probing instead of computing it: a grid of 2 units over the bound, widened by
// 10 on each side because a point may be hit from just outside. Both callers select the graphic
// first. A result of (-1, -1) means nothing was found, so callers check that x is not negative.
QPointF TestArrowTool::findEditPoint(IGraphicBase *graphic)
{
    const QRectF b = graphic->getGraphicBound().adjusted(-10, -10, 10, 10);
    for (qreal y = b.top(); y <= b.bottom(); y += 2)
        for (qreal x = b.left(); x <= b.right(); x += 2) {
            IGraphicBase *hit = nullptr;
            // The hit has to belong to this graphic too, since the widened area could reach a
            // neighbour.
            if (focus()->hittest(QPointF(x, y), &hit) == 4 && hit == graphic)
                return QPointF(x, y);
        }
    return QPointF(-1, -1);
}

// Two rectangles: a band selects both, a drag moves them (one "translate"), Left nudges them (one
// more), the handles resize and rotate them; undo takes back every step exactly.
void TestArrowTool::scriptedDragsUndoExactly()
{
    // QSKIP returns from the test, so a shard that does not own it draws nothing.
    if (!shard().take())
        QSKIP("another shard's");
    IGraphicBase *a = drawShape("rectangle", QRectF(100, 100, 100, 60));
    IGraphicBase *b = drawShape("rectangle", QRectF(300, 100, 100, 60));
    QVERIFY(a && b);
    const int start = history();
    // Holds the geometry before the first step and after each one. New states are appended only
    // after the checks, so steps.last() is the state just before the operation being checked.
    QList<QList<Shape>> steps {shapes()};

    // The band from (50, 50) to (450, 250) encloses both rectangles; selecting them must not add a
    // history entry.
    drag(QPointF(50, 50), QPointF(450, 250));
    QCOMPARE(selected(), (QList<IGraphicBase *> {a, b}));
    QCOMPARE(m_fixture->engine()->getCurGraphic(), b);
    // The selection frame is drawn into the page image only, so the two images differ while
    // something is selected. The back image keeps matching a freshly drawn page.
    QVERIFY(m_fixture->pageImage() != m_fixture->backImage());
    QCOMPARE(history(), start);

    const QPointF body = a->getGraphicBound().center();
    pointerAt(body + QPointF(20, 0));
    drag(body, body + QPointF(20, 0));
    QCOMPARE(history(), start + 1);
    QCOMPARE(a->getGraphicBound(), steps.last().at(0).bound.translated(20, 0));
    QCOMPARE(b->getGraphicBound(), steps.last().at(1).bound.translated(20, 0));
    QCOMPARE(selected().size(), 2);
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
    steps.append(shapes());

    key(Qt::Key_Left, true);
    key(Qt::Key_Left, false);
    QCOMPARE(history(), start + 2);
    // One nudge is 10 units, measured from the state after the drag.
    QCOMPARE(a->getGraphicBound(), steps.last().at(0).bound.translated(-10, 0));
    steps.append(shapes());

    // Read only now, because the drag and the nudge have moved the rectangle 10 units to the right
    // in all.
    const QPointF handle = resizeHandle(a);
    drag(handle, handle + QPointF(30, 20));
    QCOMPARE(history(), start + 3);
    QVERIFY(a->getGraphicBound().width() > steps.last().at(0).bound.width());
    QVERIFY(a->getGraphicBound().height() > steps.last().at(0).bound.height());
    steps.append(shapes());

    // The turn comes last: the knob and handle points are worked out from the bound without regard
    // to the angle, so they fit only a graphic that is not turned yet.
    const QPointF knob = rotateKnob(a);
    drag(knob, knob + QPointF(60, 30));
    QCOMPARE(history(), start + 4);
    QVERIFY(a->getRotateAngle() != 0.0f);
    steps.append(shapes());

    // Four operations left five states, so i runs from 3 down to 0 and each undo has to bring back
    // the state before its step, not merely the first one in the end.
    for (int i = steps.size() - 2; i >= 0; --i) {
        f()->doUndo();
        QCOMPARE(shapes(), steps.at(i));
        QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
    }
    QCOMPARE(history(), start);
}

// Graphics 0, 1 and 2 lie side by side; each row selects some, locks some, then clicks one.
void TestArrowTool::clickSelection_data()
{
    // The lists hold indexes of the three graphics, and a clicked value of -1 means the empty
    // page.
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("locked");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QList<int>>("after");
    using L = QList<int>;
    newRow("click an unselected graphic") << L {0, 1} << L {} << "arrow" << false << 2 << L {2};
    newRow("click empty page") << L {0, 1} << L {} << "arrow" << false << -1 << L {};
    // A plain click keeps the whole selection when it lands on a member of it; on any other
    // graphic it replaces the selection.
    newRow("plain click on a selected graphic") << L {0, 1} << L {} << "arrow" << false << 0 << L {0, 1};
    newRow("ctrl-click adds") << L {0} << L {} << "arrow" << true << 1 << L {0, 1};
    newRow("ctrl-click removes a selected graphic") << L {0, 1} << L {} << "arrow" << true << 0 << L {1};
    newRow("multi-select adds") << L {0} << L {} << "mulitarrow" << false << 2 << L {0, 2};
    newRow("multi-select removes") << L {0, 2} << L {} << "mulitarrow" << false << 2 << L {0};
    // Graphic 0 is selected and then locked, so adding graphic 1 leaves only graphic 1.
    newRow("ctrl-click drops a selected locked graphic") << L {0} << L {0} << "arrow" << true << 1 << L {1};
    newRow("ctrl-click on a locked graphic selects it alone") << L {0, 1} << L {2} << "arrow" << true << 2 << L {2};
}

void TestArrowTool::clickSelection()
{
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, locked);
    QFETCH(QString, tool);
    QFETCH(bool, ctrl);
    QFETCH(int, clicked);
    QFETCH(QList<int>, after);
    QList<IGraphicBase *> g;
    // The left edges lie at x = 100, 300 and 500 and the middle height is 230, so a click on
    // graphic 2 goes to (500, 230).
    for (int i = 0; i < 3; ++i)
        g.append(drawShape("rectangle", QRectF(100 + 200 * i, 200, 100, 60)));
    QVERIFY(!g.contains(nullptr));
    // The tool is chosen before the selection is set up, so that changing it cannot disturb the
    // selection a row starts with.
    f()->selectArrow(tool);
    QList<IGraphicBase *> initial;
    for (int i : before)
        initial.append(g.at(i));
    focus()->addFocusGraphics(initial);
    // Locking follows selecting, because one row needs a locked graphic that is already part of
    // the selection.
    for (int i : locked)
        g.at(i)->setLock(true);
    // Ctrl stays down until the test ends; init() clears the flag for the next row.
    if (ctrl)
        key(Qt::Key_Control, true);
    const int start = history();
    // The left edge: the outline of an unselected rectangle, the body of a selected one.
    click(clicked < 0 ? QPointF(50, 500) : QPointF(100 + 200 * clicked, 230));
    QList<IGraphicBase *> expected;
    for (int i : after)
        expected.append(g.at(i));
    QCOMPARE(selected(), expected);
    // However the selection changes, a click must not leave anything to undo.
    QCOMPARE(history(), start);
}

void TestArrowTool::frameDrawnOnRelease()
{
    if (!shard().take())
        QSKIP("another shard's");
    IGraphicBase *a = drawShape("rectangle", QRectF(100, 100, 100, 60));
    QVERIFY(a);
    f()->mousePressEvent(0, QPointF(100, 130), 0);
    QCOMPARE(selected(), QList<IGraphicBase *> {a});
    // The press has already selected the graphic, but its frame must not appear in the page image
    // before the release.
    QCOMPARE(m_fixture->pageImage(), m_fixture->backImage());
    f()->mouseReleaseEvent(0, QPointF(100, 130), 0);
    QVERIFY(m_fixture->pageImage() != m_fixture->backImage());
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
}

// The diagonal rows are about 6.9 units long and still do not move, so the threshold of 5 applies
// to each axis on its own and not to the distance. Exactly 5 on one axis is enough.
void TestArrowTool::dragThreshold_data()
{
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("moves");
    newRow("4.9 right and 4.9 down") << QPointF(4.9, 4.9) << false;
    newRow("4.9 left and 4.9 up") << QPointF(-4.9, -4.9) << false;
    newRow("5 right") << QPointF(5, 0) << true;
    newRow("5 left") << QPointF(-5, 0) << true;
    newRow("5 down") << QPointF(0, 5) << true;
}

void TestArrowTool::dragThreshold()
{
    QFETCH(QPointF, offset);
    QFETCH(bool, moves);
    IGraphicBase *a = drawShape("rectangle", QRectF(100, 100, 100, 60));
    QVERIFY(a);
    click(QPointF(100, 130));
    const QRectF bound = a->getGraphicBound();
    const int start = history();
    const QPointF body = bound.center();
    pointerAt(body + offset);
    f()->mousePressEvent(0, body, 0);
    // One move goes straight to the end point, so only the offset from the press decides whether a
    // drag starts.
    f()->mouseMoveEvent(0, body + offset, 0);
    f()->mouseReleaseEvent(0, body + offset, 0);
    QCOMPARE(history(), start + (moves ? 1 : 0));
    // Once over the threshold, the graphic moves by the whole offset; the first 5 units are not
    // lost.
    QCOMPARE(a->getGraphicBound(), moves ? bound.translated(offset) : bound);
    QCOMPARE(selected(), QList<IGraphicBase *> {a});
}

void TestArrowTool::dragOfUnselectedGraphic()
{
    if (!shard().take())
        QSKIP("another shard's");
    IGraphicBase *a = drawShape("rectangle", QRectF(100, 100, 100, 60));
    QVERIFY(a);
    const QRectF bound = a->getGraphicBound();
    pointerAt(QPointF(130, 130));
    // An unselected rectangle is taken by its outline, here the left edge at x = 100.
    drag(QPointF(100, 130), QPointF(130, 130));
    QCOMPARE(a->getGraphicBound(), bound.translated(30, 0));
    // A graphic that was not selected before the drag is not left selected after it, so no frame
    // remains and both images agree.
    QVERIFY(focus()->isEmpty());
    QCOMPARE(m_fixture->pageImage(), m_fixture->backImage());
}

void TestArrowTool::dragBackToStartLeavesNoEntry()
{
    if (!shard().take())
        QSKIP("another shard's");
    IGraphicBase *a = drawShape("rectangle", QRectF(100, 100, 100, 60));
    QVERIFY(a);
    click(QPointF(100, 130));
    const int start = history();
    const QRectF bound = a->getGraphicBound();
    f()->mousePressEvent(0, QPointF(150, 130), 0);
    // 20 units is well past the threshold, so a real drag is under way before the pointer returns;
    // the missing history entry comes from the net move being zero.
    f()->mouseMoveEvent(0, QPointF(170, 130), 0);
    f()->mouseMoveEvent(0, QPointF(150, 130), 0);
    f()->mouseReleaseEvent(0, QPointF(150, 130), 0);
    QCOMPARE(history(), start);
    QCOMPARE(a->getGraphicBound(), bound);
}

// The band around graphic 0 reaches over a share of its turned bound.
void TestArrowTool::band_data()
{
    // The share is how much of the bound's width the band covers. Selecting takes more than half:
    // 0.5 fails and 0.6 succeeds, whichever way the band is drawn.
    QTest::addColumn<qreal>("share");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("selects");
    newRow("whole") << 1.0 << false << false << true;
    newRow("whole, right to left") << 1.0 << true << false << true;
    newRow("exactly half") << 0.5 << false << false << false;
    newRow("exactly half, right to left") << 0.5 << true << false << false;
    newRow("a little more than half") << 0.6 << false << false << true;
    newRow("locked") << 1.0 << false << true << false;
}

void TestArrowTool::band()
{
    QFETCH(qreal, share);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, locked);
    QFETCH(bool, selects);
    IGraphicBase *a = drawShape("rectangle", QRectF(100, 100, 100, 60));
    QVERIFY(a);
    a->setLock(locked);
    const QRectF b = a->getRotateBound();
    // For a bound from x = 100 to 200, a share of 0.5 ends the band at 150 and 0.6 at 160. Above,
    // below and on the left the band reaches 20 units past the bound, so the share of the width is
    // also the share of the area.
    const qreal right = b.left() + b.width() * share;
    // The half has to fall on a whole coordinate, or rounding could push the band to one side of
    // the limit and the row would no longer test exactly half.
    if (share == 0.5)
        QCOMPARE(right, qreal(int(right)));
    const QPointF from(b.left() - 20, b.top() - 20);
    const QPointF to(right, b.bottom() + 20);
    // The same rectangle, drawn from its upper right to its lower left corner.
    if (rightToLeft)
        drag(QPointF(to.x(), from.y()), QPointF(from.x(), to.y()));
    else
        drag(from, to);
    QCOMPARE(selected(), selects ? QList<IGraphicBase *> {a} : QList<IGraphicBase *> {});
    // A band that selects nothing also leaves no current graphic, even though this one has just
    // been drawn.
    QCOMPARE(m_fixture->engine()->getCurGraphic(), selects ? a : nullptr);
}

void TestArrowTool::objectMenu()
{
    if (!shard().take())
        QSKIP("another shard's");
    IGraphicBase *a = drawShape("rectangle", QRectF(100, 100, 100, 60));
    QVERIFY(a);
    click(QPointF(100, 130));
    MenuCounter counter;
    m_fixture->view->installEventFilter(&counter);
    const int start = history();
    const QPointF menu = menuButton(a);
    const QRectF bound = a->getGraphicBound();
    // The menu request comes with the press, not the release, so the count is already 1 here.
    f()->mousePressEvent(0, menu, 0);
    QCOMPARE(counter.menus, 1);
    // 40 units would be more than enough to start a drag, yet after a press on the menu button the
    // graphic stays put and no second request follows.
    f()->mouseMoveEvent(0, menu + QPointF(40, 40), 0);
    f()->mouseReleaseEvent(0, menu + QPointF(40, 40), 0);
    QCOMPARE(counter.menus, 1);
    QCOMPARE(history(), start);
    QCOMPARE(a->getGraphicBound(), bound);
    QCOMPARE(selected(), QList<IGraphicBase *> {a});
    m_fixture->view->removeEventFilter(&counter);
}

void TestArrowTool::editPointShrinksSelection()
{
    if (!shard().take())
        QSKIP("another shard's");
    QList<IGraphicBase *> g;
    for (int i = 0; i < 3; ++i)
        g.append(drawShape("triangle", QRectF(100 + 200 * i, 200, 120, 100)));
    QVERIFY(!g.contains(nullptr));
    f()->doSelectAll();
    QCOMPARE(selected().size(), 3);
    const QPointF vertex = findEditPoint(g.at(1));
    QVERIFY(vertex.x() >= 0);
    const QList<Shape> before = shapes();
    const int start = history();
    pointerAt(vertex + QPointF(20, 20));
    f()->mousePressEvent(0, vertex, 0);
    // The press on the edit point alone reduces the selection to the graphic being edited, before
    // any move.
    QCOMPARE(selected(), QList<IGraphicBase *> {g.at(1)});
    for (int i = 1; i <= 4; ++i)
        f()->mouseMoveEvent(0, vertex + QPointF(5 * i, 5 * i), 0);
    f()->mouseReleaseEvent(0, vertex + QPointF(20, 20), 0);
    // Four moves of 5 units make up a single history entry, so one undo restores all three
    // triangles.
    QCOMPARE(history(), start + 1);
    QVERIFY(shapes() != before);
    f()->doUndo();
    QCOMPARE(shapes(), before);
}

void TestArrowTool::hoverCursors()
{
    if (!shard().take())
        QSKIP("another shard's");
    IGraphicBase *a = drawShape("rectangle", QRectF(100, 100, 100, 60));
    QVERIFY(a);
    click(QPointF(100, 130));
    // A move with no button pressed; the cursor is read straight after it.
    const auto hover = [this](QPointF point) {
        f()->mouseMoveEvent(0, point, 0);
        return m_fixture->view->cursor();
    };
    QCOMPARE(hover(QPointF(600, 500)).shape(), Qt::ArrowCursor);
    const QCursor move = hover(a->getGraphicBound().center());
    QCOMPARE(move.pixmap().toImage(), QPixmap(":/MoveCur.png").toImage());
    QCOMPARE(move.hotSpot(), QPoint(11, 11));
    const QCursor rotate = hover(rotateKnob(a));
    QCOMPARE(rotate.pixmap().toImage(), QPixmap(":/RotateCur.png").toImage());
    QCOMPARE(rotate.hotSpot(), QPoint(12, 11));
    const QCursor resize = hover(resizeHandle(a));
    QVERIFY(!resize.pixmap().isNull());
    QCOMPARE(resize.hotSpot(), QPoint(15, 15));
    QCOMPARE(hover(menuButton(a)).shape(), Qt::PointingHandCursor);
    f()->selectArrow("mulitarrow");
    const QCursor multi = hover(QPointF(600, 500));
    QCOMPARE(multi.pixmap().toImage(), QPixmap(":/MulSelCur.png").toImage());

    IGraphicBase *t = drawShape("triangle", QRectF(400, 300, 120, 100));
    QVERIFY(t);
    f()->selectArrow("arrow");
    click(t->getGraphicBound().center());
    // Checked first because the search for an edit point below depends on this graphic being
    // selected.
    QCOMPARE(selected(), QList<IGraphicBase *> {t});
    const QPointF vertex = findEditPoint(t);
    QVERIFY(vertex.x() >= 0);
    const QCursor edit = hover(vertex);
    QCOMPARE(edit.pixmap().toImage(), QPixmap(":/EditPointCur.png").toImage());
    // A missing resource gives a null pixmap, and two null images compare equal, so the
    // comparisons above could pass with no picture at all. The size check rules that out for these
    // four.
    for (const char *name : {":/MoveCur.png", ":/RotateCur.png", ":/ScaleCur.png", ":/EditPointCur.png"})
        QVERIFY2(QPixmap(name).size() == QSize(32, 32), name);
}

void TestArrowTool::canBeDragged()
{
    if (!shard().take())
        QSKIP("another shard's");
    IGraphicBase *a = drawShape("rectangle", QRectF(100, 100, 100, 60));
    IGraphicBase *b = drawShape("rectangle", QRectF(300, 100, 100, 60));
    QVERIFY(a && b);
    IUpdateFacade *update = f()->getUpdateFacade();
    f()->doSelectAll();
    // A selection alone is not enough: the flag is set only while a move is in progress and falls
    // back on release.
    QVERIFY(!update->isCanBeDragged());
    const QPointF body = a->getGraphicBound().center();
    f()->mousePressEvent(0, body, 0);
    f()->mouseMoveEvent(0, body + QPointF(20, 0), 0);
    QVERIFY(update->isCanBeDragged());
    f()->mouseReleaseEvent(0, body + QPointF(20, 0), 0);
    QVERIFY(!update->isCanBeDragged());

    const QPointF knob = rotateKnob(a);
    f()->mousePressEvent(0, knob, 0);
    f()->mouseMoveEvent(0, knob + QPointF(30, 0), 0);
    // Turning the selection is a drag of the pointer too, but does not count as moving it.
    QVERIFY(!update->isCanBeDragged());
    f()->mouseReleaseEvent(0, knob + QPointF(30, 0), 0);

    f()->doSelectAll();
    // The graphic is locked after selecting all and then added again, so the selection holds one
    // free and one locked graphic; that one locked member is enough to keep the flag off.
    b->setLock(true);
    focus()->addFocusGraphic(b);
    // Read again because the first drag moved the rectangle.
    const QPointF moved = a->getGraphicBound().center();
    f()->mousePressEvent(0, moved, 0);
    f()->mouseMoveEvent(0, moved + QPointF(20, 0), 0);
    QVERIFY(!update->isCanBeDragged());
    f()->mouseReleaseEvent(0, moved + QPointF(20, 0), 0);
}

void TestArrowTool::selectionOperations()
{
    if (!shard().take())
        QSKIP("another shard's");
    IGraphicBase *a = drawShape("rectangle", QRectF(100, 100, 100, 60));
    IGraphicBase *b = drawShape("rectangle", QRectF(300, 100, 100, 60));
    QVERIFY(a && b);
    b->setLock(true);
    f()->selectPen("normalpen");
    f()->doSelectAll();
    // Selecting all switches from the pen back to the arrow tool and leaves out the locked
    // graphic.
    QCOMPARE(f()->getUpdateFacade()->getCurCmdType(), QString("arrow"));
    QCOMPARE(selected(), QList<IGraphicBase *> {a});
    const QList<Shape> before = shapes();
    const int start = history();
    // With the unlocked graphic selected, neither call may change a shape or add a history entry.
    f()->doRotate(30);
    f()->doTranslateCurGraphics(QPointF(5, 5));
    QCOMPARE(shapes(), before);
    QCOMPARE(history(), start);
    // The starting value is read, not assumed: the first call has to flip it and the second to
    // restore it, both without a history entry.
    const bool regular = a->isScaleRegular();
    f()->doScaleRegular();
    QCOMPARE(a->isScaleRegular(), !regular);
    f()->doScaleRegular();
    QCOMPARE(a->isScaleRegular(), regular);
    QCOMPARE(history(), start);
}

// The left edge of the selection's turned bound lies this far right of the visible area's edge.
void TestArrowTool::nudgeEdge_data()
{
    // A nudge is 10 units, so a gap of 11 leaves 1 and is allowed, while a gap of 10 would put the
    // bound right on the edge and is refused.
    QTest::addColumn<int>("gap");
    QTest::addColumn<bool>("moves");
    newRow("11 units") << 11 << true;
    newRow("10 units") << 10 << false;
}

void TestArrowTool::nudgeEdge()
{
    // QFETCH needs a current row, so this check has to come before the first one.
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(int, gap);
    QFETCH(bool, moves);
    IGraphicBase *a = drawShape("rectangle", QRectF(100, 100, 100, 60));
    QVERIFY(a);
    // Shifts the graphic by the difference between the wanted and the present left edge, both
    // measured on the rounded bound; the next line confirms that rounding did not spoil it.
    a->translate(QPointF(gap - a->getRotateBound().toRect().x(), 0));
    QCOMPARE(a->getRotateBound().toRect().x(), gap);
    f()->doSelectAll();
    const QRectF bound = a->getGraphicBound();
    const int start = history();
    key(Qt::Key_Left, true);
    key(Qt::Key_Left, false);
    QCOMPARE(history(), start + (moves ? 1 : 0));
    QCOMPARE(a->getGraphicBound(), moves ? bound.translated(-10, 0) : bound);
}

// Key steps: "+K" presses K, "-K" releases it (L, U, R, D for the arrows, C for Ctrl).
void TestArrowTool::nudgeRules_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("lockOne");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QPointF>("moved");
    QTest::addColumn<int>("entries");
    newRow("right") << "arrow" << false << QStringList {"+R", "-R"} << QPointF(10, 0) << 1;
    newRow("down") << "arrow" << false << QStringList {"+D", "-D"} << QPointF(0, 10) << 1;
    newRow("up under multi-select") << "mulitarrow" << false << QStringList {"+U", "-U"} << QPointF(0, -10) << 1;
    // Pressing a key moves nothing yet. The first release nudges in the direction pressed last,
    // here up, and uses that press up, so the second release adds nothing.
    newRow("the last pressed key decides")
        << "arrow" << false << QStringList {"+L", "+U", "-L", "-U"} << QPointF(0, -10) << 1;
    newRow("two releases of one press") << "arrow" << false << QStringList {"+R", "-R", "-R"} << QPointF(10, 0) << 1;
    // Three press and release pairs move 30 units in three entries; repeats are not merged into
    // one undo step.
    newRow("auto-repeat") << "arrow" << false << QStringList {"+R", "-R", "+R", "-R", "+R", "-R"} << QPointF(30, 0)
                          << 3;
    // The arrow key released under Ctrl does nothing, and its second release after Ctrl is up does
    // not make up for it.
    newRow("ctrl held") << "arrow" << false << QStringList {"+C", "+R", "-R", "-C", "-R"} << QPointF(0, 0) << 0;
    newRow("pen tool") << "pen" << false << QStringList {"+R", "-R"} << QPointF(0, 0) << 0;
    // One locked member holds back the whole selection, so the free rectangle must not move
    // either.
    newRow("a locked graphic in the selection") << "arrow" << true << QStringList {"+R", "-R"} << QPointF(0, 0) << 0;
    newRow("other keys") << "arrow" << false << QStringList {"+A", "-A"} << QPointF(0, 0) << 0;
}

void TestArrowTool::nudgeRules()
{
    QFETCH(QString, tool);
    QFETCH(bool, lockOne);
    QFETCH(QStringList, keys);
    QFETCH(QPointF, moved);
    QFETCH(int, entries);
    IGraphicBase *a = drawShape("rectangle", QRectF(200, 200, 100, 60));
    IGraphicBase *b = drawShape("rectangle", QRectF(400, 200, 100, 60));
    QVERIFY(a && b);
    if (tool == "pen")
        f()->setCurCmdType("pen", "normalpen");
    else
        f()->selectArrow(tool);
    // Drawing or choosing the tool may have left something selected, so the selection is cleared
    // and set to exactly these two, also for the pen.
    focus()->clear();
    focus()->addFocusGraphics({a, b});
    if (lockOne)
        b->setLock(true);
    const QRectF boundA = a->getGraphicBound();
    const int start = history();
    const QHash<QChar, int> codes {{'L', Qt::Key_Left}, {'U', Qt::Key_Up}, {'R', Qt::Key_Right}, {'D', Qt::Key_Down},
        {'C', Qt::Key_Control}, {'A', Qt::Key_A}};
    // The second character of a step picks the key and the first tells press from release.
    for (const QString &step : keys)
        key(codes.value(step.at(1)), step.at(0) == '+');
    QCOMPARE(a->getGraphicBound(), boundA.translated(moved));
    QCOMPARE(history(), start + entries);
    // The view has to receive event 2223 once for each nudge, and not at all when a nudge is
    // refused.
    QCOMPARE(m_fixture->view->plainEvents.count(2223), entries);
}

void TestArrowTool::nudgeUndoAndCursor()
{
    if (!shard().take())
        QSKIP("another shard's");
    IGraphicBase *a = drawShape("rectangle", QRectF(200, 200, 100, 60));
    QVERIFY(a);
    f()->doSelectAll();
    const QRectF bound = a->getGraphicBound();
    // The pointer waits where the graphic's body will be after the nudge.
    pointerAt(bound.center() + QPointF(0, 10));
    key(Qt::Key_Down, true);
    key(Qt::Key_Down, false);
    QCOMPARE(a->getGraphicBound(), bound.translated(0, 10));
    // No mouse move was sent, so the nudge itself has to update the cursor from where the pointer
    // stands.
    QCOMPARE(m_fixture->view->cursor().pixmap().toImage(), QPixmap(":/MoveCur.png").toImage());
    QVERIFY(m_fixture->pageImage() != m_fixture->backImage());
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
    f()->doUndo();
    QCOMPARE(a->getGraphicBound(), bound);
}

// A key pressed before the mouse button and released during the drag leaves the drag alone.
void TestArrowTool::keyReleaseDuringDrag()
{
    if (!shard().take())
        QSKIP("another shard's");
    IGraphicBase *a = drawShape("rectangle", QRectF(200, 200, 100, 60));
    QVERIFY(a);
    f()->doSelectAll();
    const QRectF bound = a->getGraphicBound();
    const int start = history();
    const QPointF body = bound.center();
    pointerAt(body + QPointF(20, 0));
    key(Qt::Key_Left, true);
    f()->mousePressEvent(0, body, 0);
    // 10 units pass the threshold, so the drag is running when the key is released.
    f()->mouseMoveEvent(0, body + QPointF(10, 0), 0);
    key(Qt::Key_Left, false);
    f()->mouseMoveEvent(0, body + QPointF(20, 0), 0);
    f()->mouseReleaseEvent(0, body + QPointF(20, 0), 0);
    // A nudge on that release would have shown up as a second entry and 10 units to the left.
    QCOMPARE(history(), start + 1);
    QCOMPARE(a->getGraphicBound(), bound.translated(20, 0));
    f()->doUndo();
    QCOMPARE(a->getGraphicBound(), bound);
    // The refused nudge used up its key: a later release alone does nothing.
    key(Qt::Key_Left, false);
    QCOMPARE(a->getGraphicBound(), bound);
}

// At zoom 2 the pointer arrives in view pixels; bands, drags and nudges still work in page units.
void TestArrowTool::zoomTwo()
{
    if (!shard().take())
        QSKIP("another shard's");
    f()->setViewZoom(2.0f);
    // Given in view pixels: (200, 200) to (400, 320) at zoom 2 is (100, 100) to (200, 160) on the
    // page, with its centre at (150, 130).
    IGraphicBase *a = drawShape("rectangle", QRectF(200, 200, 200, 120));
    QVERIFY(a);
    QCOMPARE(a->getGraphicBound().center(), QPointF(150, 130));
    drag(QPointF(100, 100), QPointF(900, 700));
    QCOMPARE(selected(), QList<IGraphicBase *> {a});
    const QRectF bound = a->getGraphicBound();
    pointerAt(QPointF(340, 260));
    // Starts at the centre, page point (150, 130), and goes 40 pixels to the right, which is 20
    // page units.
    drag(QPointF(300, 260), QPointF(340, 260));
    QCOMPARE(a->getGraphicBound(), bound.translated(20, 0));
    key(Qt::Key_Up, true);
    key(Qt::Key_Up, false);
    // The nudge stays 10 page units at this zoom, which is 20 pixels in the view.
    QCOMPARE(a->getGraphicBound(), bound.translated(20, -10));
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // When this returns true, exitCode already holds the result, so main ends before it creates an
    // application or runs a test itself.
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    TestArrowTool test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_arrowtool.moc"
