// Replays of the commands on a real worker thread with a real view: each step's repaint reaches
// the view on the GUI thread, the number of steps is each command's own, the temporary page ends
// in the recorded state, and the dirty rectangles the GUI thread's commands use stay untouched.

#include "commandfixture.h"
#include "countingview.h"
#include "ifocusgraphicsmgr.h"
#include "pagedeleter.h"
#include "privateappfolder.h"
#include "qcmdparam.h"
#include "qdrawcmdeditpoint.h"
#include "qdrawcommand.h"
#include "qeditcommand.h"
#include "qfocusgraphicsmgr.h"
#include "qreplayparam.h"

#include <QApplication>
#include <QThread>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {
using PagePtr = std::unique_ptr<QDrawPage, PageDeleter>;

} // namespace

// Each test clones the page before the command changes it, runs the command on the real page, then
// replays it on the clone through replayOn(). Objects are matched by id, which the clone keeps.
class TestCommandReplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void move();
    void rotate();
    void resize();
    void editPoint();
    void deleteWithFilter();
    void newObject();
    void stoppedReplayDoesNothing();

private:
    // Replays the command on a worker thread over a copy of the page as it was before.
    void replayOn(ICommandBase *cmd, QDrawPage *temp, QList<int> *filter = nullptr, bool stopped = false);
    IGraphicBase *add(QPointF from, QPointF to);
    IDrawCommand *drag(const QString &name, QPointF from, QPointF to, int intValue = 0);

    // Declared first and so destroyed last, after the page, engine and focus manager that were
    // built with its help.
    CommandFixture m_fixture;
    PagePtr m_page;
    std::unique_ptr<TestEngine> m_engine;
    std::unique_ptr<QFocusGraphicsMgr> m_focus;
    std::unique_ptr<CountingView> m_view;
};

void TestCommandReplay::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
}

// Waiting for exposure lets the window's start-up events pass before replayOn() zeroes the
// counter. If the window never appears, the test stops here.
void TestCommandReplay::init()
{
    m_page.reset(newPage());
    m_focus.reset(new QFocusGraphicsMgr(m_fixture.sombrix()));
    m_engine.reset(m_fixture.newEngine(m_page.get(), m_focus.get()));
    m_view.reset(new CountingView);
    m_view->resize(400, 300);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// Qt Test calls this after a failed test too, so the static pointers do not carry over into the
// next one. The focus manager is emptied while the page still holds the objects it refers to.
void TestCommandReplay::cleanup()
{
    // The commands' class-wide engine lives as long as the engine does.
    QDrawCommand::m_pPelanor = nullptr;
    QEditCommand::m_pPelanor = nullptr;
    m_focus->clear();
    m_engine.reset();
    m_focus.reset();
    m_page.reset();
    m_view.reset();
}

// The pointer remains usable after addGraphic(), and the tests keep it to compare the real page
// with the clone.
IGraphicBase *TestCommandReplay::add(QPointF from, QPointF to)
{
    IGraphicBase *g = m_fixture.rectangle(from, to);
    m_page->addGraphic(g, true, false);
    return g;
}

// Performs a whole gesture, which already changes the focused objects on m_page; no execute() is
// needed afterwards. Focus, and for rotate and edit-point also m_pCur, must be set beforehand. The
// caller releases the command.
IDrawCommand *TestCommandReplay::drag(const QString &name, QPointF from, QPointF to, int intValue)
{
    IDrawCommand *cmd = m_fixture.verrick()->newDrawCommand(name);
    QCmdParam param(m_engine.get());
    param.setIntValue(intValue);
    cmd->init(param);
    cmd->mousePress(from);
    cmd->mouseMove(to);
    cmd->mouseRelease(to);
    return cmd;
}

// Runs the replay, then checks what holds for all commands: the shared rectangles are unchanged
// and the view was reached on the GUI thread. Counts and final states are left to the caller, who
// reads m_view->requests afterwards.
void TestCommandReplay::replayOn(ICommandBase *cmd, QDrawPage *temp, QList<int> *filter, bool stopped)
{
    // Lives on this stack and is captured by reference, so the worker has to finish before the
    // function returns.
    QReplayParam replay;
    replay.init(m_view.get(), false, {}, 1.0f);
    replay.setDelay(1);
    replay.resizeImage(QSize(800, 600));
    replay.getMemImage()->fill(Qt::white);
    replay.setTempPage(temp);
    if (stopped)
        replay.stop();
    // What the GUI thread's commands rely on between their own steps.
    const QRectF drawSentinel(1, 2, 3, 4);
    const QRectF editSentinel(5, 6, 7, 8);
    QDrawCommand::m_rectUpdate = drawSentinel;
    QEditCommand::m_rectUpdate = editSentinel;
    m_view->requests = 0;
    m_view->threads.clear();
    QThread *thread = QThread::create([cmd, &replay, filter] { cmd->replay(&replay, filter); });
    thread->start();
    // Keeps processing events while it waits. A plain QThread::wait() would block the GUI thread,
    // and the worker's repaint requests could not be delivered there.
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 10000);
    delete thread;
    // Delivers requests that were queued just before the thread ended, so the count is complete
    // when the caller reads it.
    QCoreApplication::processEvents();
    QCOMPARE(QDrawCommand::m_rectUpdate, drawSentinel);
    QCOMPARE(QEditCommand::m_rectUpdate, editSentinel);
    // With no requests the loop checks nothing, which is what the stopped replay needs.
    for (QThread *t : std::as_const(m_view->threads))
        QCOMPARE(t, QThread::currentThread());
}

// Both objects were moved; the one locked on the replayed page stays where it is.
void TestCommandReplay::move()
{
    IGraphicBase *a = add({10, 10}, {60, 40});
    IGraphicBase *locked = add({100, 10}, {160, 40});
    m_focus->addFocusGraphic(a);
    m_focus->addFocusGraphic(locked);
    PagePtr temp(static_cast<QDrawPage *>(m_page->clone()));
    // The lock is set on the clone alone. The drag therefore moves both objects on the real page,
    // and the replay has to look at the lock on the page it is given.
    temp->getGraphic(locked->getGraphicID())->setLock(true);
    IDrawCommand *cmd = drag("translate", {20, 20}, {65, 30});
    QCOMPARE(cmd->invoke(0, nullptr, 0), 1);
    // From (20,20) to (65,30) is a shift of (45,10), the same shift expected of the unlocked
    // object after the replay.
    QCOMPARE(locked->getTranslate(), QPointF(45, 10));
    const QPointF before = temp->getGraphic(a->getGraphicID())->getTranslate();
    const QPointF lockedBefore = temp->getGraphic(locked->getGraphicID())->getTranslate();
    replayOn(cmd, temp.get());
    QCOMPARE(m_view->requests, 2);
    QCOMPARE(temp->getGraphic(a->getGraphicID())->getTranslate(), before + QPointF(45, 10));
    QCOMPARE(temp->getGraphic(locked->getGraphicID())->getTranslate(), lockedBefore);
    cmd->release();
}

void TestCommandReplay::rotate()
{
    IGraphicBase *a = add({10, 10}, {60, 40});
    m_focus->addFocusGraphic(a);
    m_engine->m_pCur = a;
    PagePtr temp(static_cast<QDrawPage *>(m_page->clone()));
    const QPointF c = a->getGraphicBound().center();
    // The drag goes from straight above the centre to straight right of it, a clockwise quarter
    // turn with y pointing down. The distances, 50 and 100, differ to show that the direction
    // alone sets the angle.
    IDrawCommand *cmd = drag("rotate", c + QPointF(0, -50), c + QPointF(100, 0));
    QCOMPARE(a->getRotateAngle(), 90.0f);
    replayOn(cmd, temp.get());
    QCOMPARE(m_view->requests, 10);
    QCOMPARE(temp->getGraphic(a->getGraphicID())->getRotateAngle(), 90.0f);
    cmd->release();
}

void TestCommandReplay::resize()
{
    IGraphicBase *a = add({10, 10}, {60, 40});
    m_focus->addFocusGraphic(a);
    PagePtr temp(static_cast<QDrawPage *>(m_page->clone()));
    IDrawCommand *cmd = m_fixture.verrick()->newDrawCommand("scale");
    float factor = 2.0f;
    // Resizes through a factor instead of a gesture, after the clone was taken, so the clone still
    // has the old size.
    QVERIFY(cmd->execute(m_engine.get(), &factor, 0));
    QElapsedTimer timer;
    timer.start();
    replayOn(cmd, temp.get());
    // One step, then the resize's own pause of half a second, whatever the replay's speed.
    QCOMPARE(m_view->requests, 1);
    // The replay delay is set to 1, so it cannot account for this time. The measurement includes
    // starting the thread, hence a lower limit and no upper one.
    QVERIFY(timer.elapsed() >= 500);
    QCOMPARE(temp->getGraphic(a->getGraphicID())->getScaleRate(), QSizeF(2, 2));
    cmd->release();
}

void TestCommandReplay::editPoint()
{
    IGraphicBase *line = m_fixture.sombrix()->newGraphic("beeline");
    tagShap shap;
    QGParam gp(&shap);
    line->init(gp);
    line->mousePress({100, 100});
    line->mouseMove({200, 100});
    line->mouseRelease({200, 100});
    m_page->addGraphic(line, true, false);
    m_focus->addFocusGraphic(line);
    // Hitting the line's end selects the handle that getEditPoint() reports below, so this call
    // has to come before it.
    QCOMPARE(m_focus->hittest({200, 100}, nullptr), 4);
    m_engine->m_pCur = line;
    PagePtr temp(static_cast<QDrawPage *>(m_page->clone()));
    const QPointF start = m_focus->getEditPoint();
    // The cast is needed to reach points(), which must hold two entries for this straight line.
    auto *cmd = static_cast<QDrawCmdEditPoint *>(drag("edit-point", start, start + QPointF(35, 4)));
    QCOMPARE(cmd->points().size(), 2);
    replayOn(cmd, temp.get());
    QCOMPARE(m_view->requests, 3);
    QCOMPARE(temp->getGraphic(line->getGraphicID())->getGraphicBound(), line->getGraphicBound());
    cmd->release();
    // A very short move still counts as one step, so the replay of it does not vanish.
    QCOMPARE(QDrawCmdEditPoint::replaySteps(QPointF(5, 0)), 1);
}

// The command deleted both objects, but the filter names b alone, so a must survive on the
// temporary page.
void TestCommandReplay::deleteWithFilter()
{
    IGraphicBase *a = add({10, 10}, {60, 40});
    IGraphicBase *b = add({100, 10}, {160, 40});
    m_focus->addFocusGraphic(a);
    m_focus->addFocusGraphic(b);
    PagePtr temp(static_cast<QDrawPage *>(m_page->clone()));
    ICommandBase *cmd = m_fixture.verrick()->newEditCommand("delete");
    QCmdParam param(m_engine.get());
    cmd->init(param);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    QList<int> only {b->getGraphicID()};
    replayOn(cmd, temp.get(), &only);
    QCOMPARE(m_view->requests, 1);
    QCOMPARE(idsOf(temp.get()), (QList<int> {a->getGraphicID()}));
    cmd->release();
}

void TestCommandReplay::newObject()
{
    IGraphicBase *below = add({10, 10}, {60, 40});
    PagePtr temp(static_cast<QDrawPage *>(m_page->clone()));
    // Added after the clone, so it exists on the real page only. The new object is third in the
    // stack there, while the clone holds one object; the replay has to cope with a stacking place
    // beyond the clone's end.
    add({100, 100}, {150, 150});
    IDrawCommand *cmd = m_fixture.verrick()->newDrawCommand("shape");
    QCmdParam param(m_engine.get());
    param.m_strType = "shape";
    param.m_strSubType = "rectangle";
    cmd->init(param);
    cmd->mousePress({200, 200});
    cmd->mouseMove({260, 240});
    cmd->mouseRelease({260, 240});
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    // The new object is on top of the real page, so its id is the last in the list.
    const int id = idsOf(m_page.get()).last();
    replayOn(cmd, temp.get());
    // Put back at its stacking place: on top of what the temporary page holds below it.
    QCOMPARE(idsOf(temp.get()), (QList<int> {below->getGraphicID(), id}));
    // The exact number of repaints is left open here, unlike in the other tests.
    QVERIFY(m_view->requests > 0);
    cmd->release();
}

// The drag has already moved the object on the real page, so the unchanged position must be read
// from the clone. The replay is stopped before the thread starts, so not even a first step may be
// shown.
void TestCommandReplay::stoppedReplayDoesNothing()
{
    IGraphicBase *a = add({10, 10}, {60, 40});
    m_focus->addFocusGraphic(a);
    PagePtr temp(static_cast<QDrawPage *>(m_page->clone()));
    IDrawCommand *cmd = drag("translate", {20, 20}, {65, 30});
    const QPointF before = temp->getGraphic(a->getGraphicID())->getTranslate();
    replayOn(cmd, temp.get(), nullptr, true);
    QCOMPARE(m_view->requests, 0);
    QCOMPARE(temp->getGraphic(a->getGraphicID())->getTranslate(), before);
    cmd->release();
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix"}))
        return exitCode;
    // Created on the thread that runs the tests, which makes it the GUI thread replayOn() compares
    // against. It also outlives the test object, as locals are destroyed in reverse order.
    QApplication app(argc, argv);
    TestCommandReplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandreplay.moc"
