// The selection-transform commands and the edit-point command against real pages, objects and
// a real selection: undo and redo restore exact transforms, the move snaps back at the view's
// edge, rotation snaps to right angles, a line's end snaps while its point is dragged.

#include "commandfixture.h"
#include "ifocusgraphicsmgr.h"
#include "pagedeleter.h"
#include "privateappfolder.h"
#include "qcmdparam.h"
#include "qdrawcmdeditpoint.h"
#include "qdrawcmdrotate.h"
#include "qdrawcmdscale.h"
#include "qdrawcmdtranslate.h"
#include "qfocusgraphicsmgr.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {
// Cursor position in global screen coordinates, shared by the tests. init() puts it back at the
// middle of the view before each test, so a test that moves it outside does not affect the next
// one.
QPoint g_cursor;
// A plain function because initTestCase() installs it as the translate command's cursor source.
// The tests steer the pointer by writing g_cursor, and the real mouse plays no part.
QPoint testCursor()
{
    return g_cursor;
}

// The three transform values a command may change, held by value so that a pose taken before a
// command can be compared with the graphic after it.
struct Pose
{
    QPointF translate;
    QSizeF scale;
    float angle;
    // QCOMPARE needs this operator. Qt compares the point and the size with a small tolerance,
    // while the angle is compared as a plain float.
    bool operator==(const Pose &o) const { return translate == o.translate && scale == o.scale && angle == o.angle; }
};

Pose poseOf(IGraphicBase *g)
{
    return {g->getTranslate(), g->getScaleRate(), g->getRotateAngle()};
}
} // namespace

// Each test function gets its own page, selection, engine and view from init(). Only the loaded
// fixture and the cursor source last for the whole run.
class TestTransformCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void moveUndoRedo();
    void moveSnapsBackOutsideTheView();
    void arrowKeyMovesOutsideTheView();
    void moveWithPointsFromData();
    void moveReplaySteps_data();
    void moveReplaySteps();
    void resizeByFactor();
    void resizeDragKeepsRatios();
    void rotateSnapping_data();
    void rotateSnapping();
    void rotateDragUndoRedo();
    void dragLeavesThePageWithoutFrames_data();
    void dragLeavesThePageWithoutFrames();
    void editPointSnapsALineEnd();
    void editPointNeedsTwoPoints();

private:
    // Makes a rectangle between two corners and puts it on the page. The tests do not release the
    // result, except where one takes it off the page first.
    IGraphicBase *add(QPointF from, QPointF to);
    QCmdParam param() { return QCmdParam(m_engine.get()); }

    // Declared first and so destroyed last, after the objects that were made with its help.
    CommandFixture m_fixture;
    std::unique_ptr<QDrawPage, PageDeleter> m_page;
    std::unique_ptr<TestEngine> m_engine;
    std::unique_ptr<QFocusGraphicsMgr> m_focus;
    std::unique_ptr<QWidget> m_view;
};

// A failure here makes Qt Test skip the test functions, so they can rely on the fixture being
// loaded.
void TestTransformCommands::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
    QDrawCmdTranslate::setCursorSource(&testCursor);
}

// The page and the selection come first because the engine is built with raw pointers to both.
void TestTransformCommands::init()
{
    m_page.reset(newPage());
    m_focus.reset(new QFocusGraphicsMgr(m_fixture.sombrix()));
    m_engine.reset(m_fixture.newEngine(m_page.get(), m_focus.get()));
    m_view.reset(new QWidget);
    // With a size of 400 by 300, the points inside run from (0, 0) to (399, 299). The edge cases
    // in moveSnapsBackOutsideTheView() depend on these numbers.
    m_view->setGeometry(100, 100, 400, 300);
    m_view->show();
    // The view has to be on the screen before mapToGlobal() below is used, or the cursor could be
    // worked out from a position the window does not keep.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_engine->m_pView = m_view.get();
    // The centre of the view, so a drag counts as inside unless the test says otherwise.
    g_cursor = m_view->mapToGlobal(QPoint(200, 150));
}

// Qt Test calls this after a failed test too. The selection is emptied while its graphics still
// exist, and the engine goes before the selection and the page it was given.
void TestTransformCommands::cleanup()
{
    m_focus->clear();
    m_engine.reset();
    m_focus.reset();
    m_page.reset();
    m_view.reset();
}

IGraphicBase *TestTransformCommands::add(QPointF from, QPointF to)
{
    IGraphicBase *g = m_fixture.rectangle(from, to);
    m_page->addGraphic(g, true, false);
    return g;
}

// Drags two free graphics and a locked one, then undoes, redoes and undoes again with one graphic
// missing. The locked one has to keep its pose throughout.
void TestTransformCommands::moveUndoRedo()
{
    IGraphicBase *a = add({10, 10}, {60, 40});
    IGraphicBase *b = add({100, 10}, {160, 40});
    IGraphicBase *locked = add({200, 10}, {260, 40});
    // The second graphic is already turned and scaled, so undo is also checked where the angle is
    // not 0 and the two scale rates differ.
    b->rotate(30);
    b->scaleByRate(QSizeF(1.5, 0.5));
    locked->setLock(true);
    m_focus->addFocusGraphic(a);
    m_focus->addFocusGraphic(b);
    m_focus->addFocusGraphic(locked);
    // Taken after the setup, so undo must return to the turned and scaled state and not to a fresh
    // graphic.
    const Pose a0 = poseOf(a), b0 = poseOf(b), l0 = poseOf(locked);

    auto *cmd = static_cast<QDrawCmdTranslate *>(m_fixture.verrick()->newDrawCommand("translate"));
    QCmdParam p = param();
    QVERIFY(cmd->init(p));
    cmd->mousePress({20, 20});
    cmd->mouseMove({30, 25});
    // The move counts from the press: 50.5 - 20 = 30.5 and 35.25 - 20 = 15.25. Adding up both
    // moves from the press instead would give 40.5 and 20.25.
    cmd->mouseMove({50.5, 35.25});
    cmd->mouseRelease({50.5, 35.25});
    // A result of 1 means there is something to push on the undo stack; a drag that changed
    // nothing gives 0.
    QCOMPARE(cmd->invoke(0, nullptr, 0), 1);
    QCOMPARE(a->getTranslate(), a0.translate + QPointF(30.5, 15.25));
    QCOMPARE(poseOf(locked), l0);
    const Pose a1 = poseOf(a), b1 = poseOf(b);

    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(poseOf(a), a0);
    QCOMPARE(poseOf(b), b0);
    QCOMPARE(poseOf(locked), l0);
    QVERIFY(!cmd->getUpdateRect().isEmpty());
    // Mode 2 with no data is the redo: the command has to use the offset it kept from the drag.
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    QCOMPARE(poseOf(a), a1);
    QCOMPARE(poseOf(b), b1);
    QCOMPARE(poseOf(locked), l0);
    // A graphic no longer on the page is skipped; the others still move.
    m_focus->clear();
    // The page hands the graphic back and the test drops it, so b must not be used after this
    // line. The selection was cleared just before, so it no longer refers to it.
    m_page->removeGraphic(b->getGraphicID())->release();
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(poseOf(a), a0);
    cmd->release();

    // Without a page nothing moves.
    auto *none = m_fixture.verrick()->newDrawCommand("translate");
    // Only the engine's pointer is cleared; m_page still owns the page, and the next init() builds
    // a new engine.
    m_engine->m_pPage = nullptr;
    QVERIFY(!none->execute(m_engine.get(), nullptr, 2));
    none->release();
}

// Follows one drag that leaves the view, comes back and leaves again. Outside, the graphic stands
// at its start; inside, it follows the pointer.
void TestTransformCommands::moveSnapsBackOutsideTheView()
{
    IGraphicBase *a = add({10, 10}, {60, 40});
    m_focus->addFocusGraphic(a);
    const QPointF start = a->getTranslate();
    IDrawCommand *cmd = m_fixture.verrick()->newDrawCommand("translate");
    QCmdParam p = param();
    QVERIFY(cmd->init(p));
    cmd->mousePress({20, 20});
    cmd->mouseMove({40, 30});
    QCOMPARE(a->getTranslate(), start + QPointF(20, 10));
    // The pointer leaves the view (one pixel past the right edge): back to the start.
    g_cursor = m_view->mapToGlobal(QPoint(400, 150));
    cmd->mouseMove({70, 30});
    QCOMPARE(a->getTranslate(), start);
    // A second move outside must not shift the graphic again, and since nothing changes, the
    // update rectangle is empty.
    cmd->mouseMove({90, 30});
    QCOMPARE(a->getTranslate(), start);
    QCOMPARE(cmd->getUpdateRect(), QRectF(0, 0, 0, 0));
    // On the edge itself the pointer is inside; it follows again, counted from the start.
    g_cursor = m_view->mapToGlobal(QPoint(399, 299));
    // Counted from the press at (20, 20), not from the last point outside: 25 - 20 = 5 and 22 - 20
    // = 2.
    cmd->mouseMove({25, 22});
    QCOMPARE(a->getTranslate(), start + QPointF(5, 2));
    // A release outside leaves nothing to push.
    g_cursor = m_view->mapToGlobal(QPoint(-1, 10));
    cmd->mouseMove({80, 80});
    cmd->mouseRelease({80, 80});
    QCOMPARE(cmd->invoke(0, nullptr, 0), 0);
    QCOMPARE(a->getTranslate(), start);
    cmd->release();
}

// The same gesture as a mouse drag, but with the cursor far outside the view, where a mouse drag
// would snap back.
void TestTransformCommands::arrowKeyMovesOutsideTheView()
{
    IGraphicBase *a = add({10, 10}, {60, 40});
    m_focus->addFocusGraphic(a);
    g_cursor = QPoint(-500, -500);
    IDrawCommand *cmd = m_fixture.verrick()->newDrawCommand("translate");
    QCmdParam p = param();
    QVERIFY(cmd->init(p));
    // This has to come before the press. After it, the moves hold although the cursor is outside;
    // the result 0 means nothing is to be pushed yet.
    QCOMPARE(cmd->invoke(2222, nullptr, 0), 0);
    cmd->mousePress({200, 150});
    cmd->mouseMove({210, 150});
    cmd->mouseRelease({210, 150});
    QCOMPARE(cmd->invoke(0, nullptr, 0), 1);
    QCOMPARE(a->getTranslate(), QPointF(10, 0));
    cmd->release();
}

// Mode 8 takes the start and end points from the caller, so no init() or mouse event is needed.
// The offset is 25 - 10 = 15 and 40 - 10 = 30, and here a locked graphic moves as well.
void TestTransformCommands::moveWithPointsFromData()
{
    IGraphicBase *a = add({10, 10}, {60, 40});
    a->setLock(true);
    m_focus->addFocusGraphic(a);
    IDrawCommand *cmd = m_fixture.verrick()->newDrawCommand("translate");
    QPointF points[2] = {{10, 10}, {25, 40}};
    // The end of a text edit: the selection with its locked graphics, points from the caller.
    QVERIFY(cmd->execute(m_engine.get(), points, 8));
    QCOMPARE(a->getTranslate(), QPointF(15, 30));
    cmd->release();
    m_focus->clear();
    // With an empty selection the same points move nothing, and execute() reports failure.
    IDrawCommand *empty = m_fixture.verrick()->newDrawCommand("translate");
    QVERIFY(!empty->execute(m_engine.get(), points, 8));
    empty->release();
}

// The rows fit one step for each full 20 units, with at least one: 100 gives 5, 45 gives 2, and
// 0.4 still gives 1. The sign does not matter, as -41 gives 2.
void TestTransformCommands::moveReplaySteps_data()
{
    QTest::addColumn<QPointF>("total");
    QTest::addColumn<int>("steps");
    QTest::newRow("45,10") << QPointF(45, 10) << 2;
    QTest::newRow("19,19") << QPointF(19, 19) << 1;
    QTest::newRow("-41,0") << QPointF(-41, 0) << 2;
    QTest::newRow("0.4,0.3") << QPointF(0.4, 0.3) << 1;
    QTest::newRow("0,-100") << QPointF(0, -100) << 5;
}

void TestTransformCommands::moveReplaySteps()
{
    QFETCH(QPointF, total);
    QFETCH(int, steps);
    QCOMPARE(QDrawCmdTranslate::replaySteps(total), steps);
}

// Mode 0 reads a float factor from the data pointer. Unlike a drag, this resize also reaches
// locked graphics, and undo has to bring both back.
void TestTransformCommands::resizeByFactor()
{
    IGraphicBase *a = add({10, 10}, {60, 40});
    IGraphicBase *locked = add({100, 10}, {160, 40});
    locked->setLock(true);
    m_focus->addFocusGraphic(a);
    m_focus->addFocusGraphic(locked);
    const Pose a0 = poseOf(a), l0 = poseOf(locked);
    IDrawCommand *cmd = m_fixture.verrick()->newDrawCommand("scale");
    // A factor of 0 would flatten the graphics and could not be divided out again, so it is
    // refused, as is a missing factor.
    float zero = 0.0f;
    QVERIFY(!cmd->execute(m_engine.get(), &zero, 0));
    QVERIFY(!cmd->execute(m_engine.get(), nullptr, 0));
    float two = 2.0f;
    QVERIFY(cmd->execute(m_engine.get(), &two, 0));
    // Exactly 2, which also shows that the two refused calls left the scale alone.
    QCOMPARE(a->getScaleRate(), QSizeF(2, 2));
    QCOMPARE(locked->getScaleRate(), QSizeF(2, 2));
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(poseOf(a), a0);
    QCOMPARE(poseOf(locked), l0);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    QCOMPARE(a->getScaleRate(), QSizeF(2, 2));
    cmd->release();
}

// Resizes by dragging, with one graphic turned and one locked. The locked graphic stays as it is,
// while the other two go through undo and redo.
void TestTransformCommands::resizeDragKeepsRatios()
{
    IGraphicBase *a = add({10, 10}, {60, 40});
    IGraphicBase *locked = add({100, 10}, {160, 40});
    IGraphicBase *b = add({200, 10}, {260, 40});
    a->rotate(90);
    locked->setLock(true);
    m_focus->addFocusGraphic(a);
    m_focus->addFocusGraphic(locked);
    m_focus->addFocusGraphic(b);
    // The drag is made on this graphic, so it is set as the engine's current one before the
    // command's init().
    m_engine->m_pCur = a;
    const Pose a0 = poseOf(a), l0 = poseOf(locked), b0 = poseOf(b);
    const QRectF before = a->getGraphicBound();

    IDrawCommand *cmd = m_fixture.verrick()->newDrawCommand("scale");
    QCmdParam p = param();
    QVERIFY(cmd->init(p));
    // Straight down on the screen, across a graphic turned by 90 degrees: it gets wider.
    cmd->mousePress({35, 60});
    cmd->mouseMove({35, 70});
    cmd->mouseRelease({35, 70});
    QCOMPARE(cmd->invoke(0, nullptr, 0), 1);
    QVERIFY(a->getGraphicBound().width() > before.width());
    QCOMPARE(poseOf(locked), l0);
    const Pose a1 = poseOf(a), b1 = poseOf(b);
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    // Scaling up and back multiplies by factors that need not cancel exactly in floating point,
    // hence a tolerance here instead of comparing whole poses.
    QVERIFY(qAbs(a->getScaleRate().width() - a0.scale.width()) < 1e-6);
    QVERIFY(qAbs(b->getScaleRate().height() - b0.scale.height()) < 1e-6);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    QVERIFY(qAbs(a->getScaleRate().width() - a1.scale.width()) < 1e-6);
    QVERIFY(qAbs(b->getScaleRate().height() - b1.scale.height()) < 1e-6);
    cmd->release();
}

// The change is the bearing, snapped if near enough to a right angle, minus the current angle.
// With 352 and a current angle of 30, the bearing is 8 degrees from 0, so the change is 0 - 30 =
// -30.
void TestTransformCommands::rotateSnapping_data()
{
    QTest::addColumn<float>("tolerance");
    QTest::addColumn<float>("current");
    QTest::addColumn<float>("bearing");
    QTest::addColumn<float>("change");
    QTest::newRow("85 snaps to 90") << 10.f << 0.f << 85.f << 90.f;
    // Exactly 10 degrees away still snaps, so the limit is inclusive; 101 is 11 away and stays.
    QTest::newRow("100 snaps to 90") << 10.f << 0.f << 100.f << 90.f;
    QTest::newRow("352 snaps to 0") << 10.f << 30.f << 352.f << -30.f;
    QTest::newRow("101 stays") << 10.f << 0.f << 101.f << 101.f;
    QTest::newRow("no tolerance, exact 180") << 0.f << 20.f << 180.f << 160.f;
    // The change takes the short way across 0: from 350 to 10 is +20, not -340.
    QTest::newRow("no tolerance, 350 to 10") << 0.f << 350.f << 10.f << 20.f;
    QTest::newRow("no tolerance, 10 to 350") << 0.f << 10.f << 350.f << -20.f;
}

void TestTransformCommands::rotateSnapping()
{
    QFETCH(float, tolerance);
    QFETCH(float, current);
    QFETCH(float, bearing);
    QFETCH(float, change);
    QCOMPARE(QDrawCmdRotate::snappedChange(bearing, current, tolerance), change);
}

// Turns two graphics with one drag around the current one, then undoes and redoes it, with a
// locked graphic left out.
void TestTransformCommands::rotateDragUndoRedo()
{
    IGraphicBase *a = add({10, 10}, {60, 40});
    IGraphicBase *b = add({100, 10}, {160, 40});
    IGraphicBase *locked = add({200, 10}, {260, 40});
    b->rotate(15);
    locked->setLock(true);
    m_focus->addFocusGraphic(a);
    m_focus->addFocusGraphic(b);
    m_focus->addFocusGraphic(locked);
    m_engine->m_pCur = a;
    // Set before init(), because the drag below relies on a snap tolerance of more than 5 degrees.
    m_engine->m_metrics[0] = 10;
    const Pose a0 = poseOf(a), b0 = poseOf(b), l0 = poseOf(locked);

    auto *cmd = static_cast<QDrawCmdRotate *>(m_fixture.verrick()->newDrawCommand("rotate"));
    QCmdParam p = param();
    QVERIFY(cmd->init(p));
    // The centre is read before the drag, so the press and the moves are placed around the
    // unturned graphic. The press is straight above it, at bearing 0.
    const QPointF c = a->getGraphicBound().center();
    cmd->mousePress(c + QPointF(0, -50));
    // A little above the right: bearing about 85, snapped to exactly 90.
    cmd->mouseMove(c + QPointF(100, -9));
    cmd->mouseRelease(c + QPointF(100, -9));
    QCOMPARE(a->getRotateAngle(), 90.0f);
    // The selection shares the change, not the final angle: 15 + 90 = 105.
    QCOMPARE(b->getRotateAngle(), 105.0f);
    QCOMPARE(poseOf(locked), l0);
    QCOMPARE(cmd->rotateAngle(), 90.0f);
    QCOMPARE(cmd->invoke(0, nullptr, 0), 1);
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(poseOf(a), a0);
    QCOMPARE(poseOf(b), b0);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    QCOMPARE(a->getRotateAngle(), 90.0f);
    cmd->release();

    // Any new rotate command resets the class-wide tolerance until its init.
    QDrawCmdRotate fresh;
    QCOMPARE(QDrawCmdRotate::m_fMinRotateAngle, 0.0f);
}

// After a drag that showed the selection's frames at every step, the page image and the back
// image both hold the page as a fresh drawing gives it, frames gone.
void TestTransformCommands::dragLeavesThePageWithoutFrames_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<QPointF>>("drag"); // the press, the moves, the release
    QTest::newRow("resize") << "scale" << QList<QPointF> {{35, 60}, {45, 75}, {70, 110}, {70, 110}};
    // Only a press and a release at the same point, so the loop over the moves does not run, yet
    // the frames must still go.
    QTest::newRow("resize, no move") << "scale" << QList<QPointF> {{35, 60}, {35, 60}};
    QTest::newRow("rotate") << "rotate" << QList<QPointF> {{35, -25}, {90, 0}, {140, 40}, {140, 40}};
}

void TestTransformCommands::dragLeavesThePageWithoutFrames()
{
    QFETCH(QString, command);
    QFETCH(QList<QPointF>, drag);
    IGraphicBase *a = add({10, 10}, {60, 40});
    IGraphicBase *b = add({120, 30}, {190, 90});
    // Overlaps both selected graphics, so an image restored without redrawing the neighbours would
    // differ.
    add({30, 20}, {150, 70}); // not selected, under the drag
    m_focus->addFocusGraphic(a);
    m_focus->addFocusGraphic(b);
    m_engine->m_pCur = a;
    QPixmap *image = m_engine->getImage();
    QPixmap *back = m_engine->getImageEx();
    // Draws the page as it is at the time of the call, so a call after the drag includes the
    // changed graphics.
    const auto fresh = [&] {
        QPixmap page(image->size());
        m_page->drawPage(page, 1.0f, nullptr, true);
        return page.toImage();
    };
    // As the engine shows a selection: the back image is the page, the page image has the frames.
    m_page->drawPage(*back, 1.0f, nullptr, true);
    *image = back->copy();
    {
        // The inner block ends this painter before the pixmap is read and before the command gets
        // to work on it.
        QPainter painter(image);
        m_focus->drawFocus(&painter, 1.0f, nullptr, nullptr);
    }
    // Makes sure the frames are really visible at the start; otherwise the comparisons at the end
    // would prove nothing.
    QVERIFY(image->toImage() != fresh());

    IDrawCommand *cmd = m_fixture.verrick()->newDrawCommand(command);
    QCmdParam p = param();
    QVERIFY(cmd->init(p));
    cmd->mousePress(drag.first());
    // Skips the first point, which is the press, and the last, which is the release.
    for (int i = 1; i < drag.size() - 1; ++i)
        cmd->mouseMove(drag.at(i));
    cmd->mouseRelease(drag.last());
    cmd->release();
    const QImage page = fresh();
    QCOMPARE(back->toImage(), page);
    QCOMPARE(image->toImage(), page);
}

// Drags one end of a line almost level with the other and expects it to snap level. Undo and redo
// must then use the snapped end.
void TestTransformCommands::editPointSnapsALineEnd()
{
    IGraphicBase *line = m_fixture.sombrix()->newGraphic("beeline");
    // The parameter object is built from the address of this struct, so the struct has to live
    // until the line's init() is done.
    tagShap shap;
    shap.pen.fWidth = 2;
    QGParam gp(&shap);
    line->init(gp);
    line->mousePress({100, 100});
    line->mouseMove({150, 100});
    line->mouseMove({200, 100});
    line->mouseRelease({200, 100});
    m_page->addGraphic(line, true, false);
    m_focus->addFocusGraphic(line);
    IGraphicBase *hit = nullptr;
    // The hit test also picks the end that was hit as the edit point, which getEditPoint() returns
    // below. Without it the command has no end to drag.
    QCOMPARE(m_focus->hittest({200, 100}, &hit), 4);
    QCOMPARE(hit, line);
    m_engine->m_pCur = line;
    const QPointF start = m_focus->getEditPoint();

    auto *cmd = static_cast<QDrawCmdEditPoint *>(m_fixture.verrick()->newDrawCommand("edit-point"));
    QCmdParam p = param();
    p.setIntValue(15);
    QVERIFY(cmd->init(p));
    // One unit off the end on purpose: the first stored point must be the edit point, not the
    // press.
    cmd->mousePress({201, 101});
    // The height differs by 8 over a length of 200, a little over 2 degrees from level, so the end
    // is pulled to y = 100.
    cmd->mouseMove({300, 108});
    cmd->mouseRelease({300, 108});
    QCOMPARE(cmd->points().size(), 2);
    QCOMPARE(cmd->points().first(), start);
    // The end the line snapped to, not the release point.
    QCOMPARE(cmd->points().last().y(), 100.0);
    QCOMPARE(cmd->invoke(0, nullptr, 0), 1);
    const QRectF moved = line->getGraphicBound();

    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    // Called only to pick the other end, so the redo below cannot rely on the edit point still
    // being the dragged one.
    m_focus->hittest({100, 100}, nullptr);
    // The end went from about 200 to about 300, so undo takes off about 100. Asking for 50 leaves
    // room for the pen width.
    QVERIFY(line->getGraphicBound().right() < moved.right() - 50);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    QCOMPARE(line->getGraphicBound(), moved);
    cmd->release();

    // A drag back onto the press point is nothing to push.
    m_focus->hittest({300, 100}, nullptr);
    auto *still = static_cast<QDrawCmdEditPoint *>(m_fixture.verrick()->newDrawCommand("edit-point"));
    QVERIFY(still->init(p));
    still->mousePress({300, 100});
    // Releases exactly on the edit point, so the start and end are equal and invoke() returns 0.
    still->mouseRelease(m_focus->getEditPoint());
    QCOMPARE(still->invoke(0, nullptr, 0), 0);
    still->release();
}

// No hit test has picked an end here, so init() refuses, and without stored points neither redo
// nor undo has anything to work from.
void TestTransformCommands::editPointNeedsTwoPoints()
{
    IDrawCommand *cmd = m_fixture.verrick()->newDrawCommand("edit-point");
    QCmdParam p = param();
    QVERIFY(!cmd->init(p));
    QVERIFY(!cmd->execute(m_engine.get(), nullptr, 2));
    QVERIFY(!cmd->unexecute(m_engine.get(), nullptr, 0));
    cmd->release();
}

// Written out instead of using a Qt Test macro because the private folder step must come before
// the application object. When that step returns true, the run is already finished and exitCode
// holds its result.
int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix"}))
        return exitCode;
    QApplication app(argc, argv);
    TestTransformCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_transformcommands.moc"
