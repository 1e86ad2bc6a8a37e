// Pacing of a replay step: the replay context's pause and stop, and the repaint request that a
// step sends from the replay thread to the view.
#include "fakes/fakepelanor.h"
#include "fakes/recordingview.h"
#include "fakes/replaysetup.h"

#include "qgraphicbase.h"
#include "qreplayparam.h"

#include <QPaintEvent>
#include <QTest>
#include <QThread>
#include <QWidget>

// Checks the states of QReplayParam directly, then runs QGraphicBase::replayStep on a worker
// thread while the test thread stops the replay or handles the view's events. Both threads share
// one replay object on the test's stack, so the worker has to finish before the test returns.
class TestGraphicBaseReplay : public QObject
{
    Q_OBJECT

private slots:
    void states();
    void stopReleasesAPausedStep();
    void stepRepaintsMappedArea_data();
    void stepRepaintsMappedArea();
};

void TestGraphicBaseReplay::states()
{
    QReplayParam replay;
    QCOMPARE(replay.getState(), 0);
    QCOMPARE(replay.getDelay(), 16u);
    QVERIFY(replay.init(nullptr, false, {4, 2}, 1.5f));
    QCOMPARE(replay.getState(), 1);
    // The 9 put in beforehand shows that getListIds replaces the list's content instead of
    // appending to it.
    QList<int> ids {9};
    QCOMPARE(replay.getListIds(ids), 2);
    QCOMPARE(ids, (QList<int> {4, 2}));
    // pause() is a toggle: state 1 becomes 2, and the next call brings it back to 1.
    replay.pause();
    QCOMPARE(replay.getState(), 2);
    replay.pause();
    QCOMPARE(replay.getState(), 1);
    replay.pause();
    replay.stop(); // also lets go of the pause
    QCOMPARE(replay.getState(), 0);
    QCOMPARE(replay.getDelay(), 0u);
    QVERIFY(replay.isStop());
    QVERIFY(!replay.attachThread(nullptr));
}

void TestGraphicBaseReplay::stopReleasesAPausedStep()
{
    QReplayParam replay;
    replay.init(nullptr, true, {}, 1.0f);
    // Paused before the thread starts, so the step cannot run through before stop() is called.
    replay.pause();
    QThread *thread = QThread::create([&replay] { QGraphicBase::replayStep(&replay, QRect(0, 0, 10, 10)); });
    thread->start();
    replay.stop();
    QTRY_VERIFY(thread->isFinished());
    delete thread;
}

void TestGraphicBaseReplay::stepRepaintsMappedArea_data()
{
    QTest::addColumn<bool>("withEngine");
    QTest::addColumn<QRect>("expected");
    // The page rectangle (10, 20, 30, 15) at zoom 2, grown by 5 on every side.
    QTest::newRow("with engine") << true << QRect(15, 35, 70, 40);
    // With no engine the zoom of 2 is not applied: (10, 20, 30, 15) is only grown by 5, giving (5,
    // 15, 40, 25).
    QTest::newRow("without engine") << false << QRect(5, 15, 40, 25);
}

void TestGraphicBaseReplay::stepRepaintsMappedArea()
{
    QFETCH(bool, withEngine);
    QFETCH(QRect, expected);
    RecordingView view;
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The paint caused by showing the window must be recorded before the clearing below, or it
    // would count as part of the step's repaint.
    QTRY_VERIFY(!view.threads.isEmpty());
    view.painted = QRegion();
    view.threads.clear();

    FakePelanor engine(2.0f);
    QReplayParam replay;
    prepareReplay(replay, &view, 2.0f, withEngine ? &engine : nullptr);
    QThread *thread = QThread::create([&replay] { QGraphicBase::replayStep(&replay, QRect(10, 20, 30, 15)); });
    thread->start();
    // QTRY_VERIFY keeps processing events while it waits, so a request sent to the view by the
    // worker can be handled here.
    QTRY_VERIFY(thread->isFinished());
    delete thread;

    QTRY_COMPARE(view.painted, QRegion(expected));
    // Painting must stay on the GUI thread, although the request came from the worker.
    for (QThread *t : std::as_const(view.threads))
        QCOMPARE(t, QThread::currentThread());
}

QTEST_MAIN(TestGraphicBaseReplay)
#include "tst_graphicbase_replay.moc"
