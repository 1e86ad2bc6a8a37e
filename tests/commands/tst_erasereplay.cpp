// Replays of the eraser and the scrape brush on a real worker thread with a real view: the erase
// in one piece, the scrape segment by segment; every repaint reaches the view on the GUI thread
// and the class-wide dirty rectangle of the drawing commands stays untouched.
#include "countingview.h"
#include "erasefixture.h"
#include "qdrawcmderase.h"
#include "qdrawcmdscrape.h"
#include "qreplayparam.h"

#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QtTest>

namespace {

QList<QPointF> path(std::initializer_list<QPointF> points)
{
    return QList<QPointF>(points);
}

} // namespace

class TestEraseReplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void erase_data();
    void erase();
    void scrape();
    void stoppedReplayDoesNothing();

private:
    void replayOn(ICommandBase *cmd, IDrawPage *temp, QList<int> *filter, bool stopped = false);

    EraseFixture m_fixture;
    std::unique_ptr<CountingView> m_view;
};

void TestEraseReplay::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
}

void TestEraseReplay::init()
{
    QVERIFY(m_fixture.open());
    QDrawCmdErase::m_bErasing = false;
    m_view.reset(new CountingView);
    m_view->resize(400, 300);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestEraseReplay::cleanup()
{
    m_fixture.close();
    m_view.reset();
}

void TestEraseReplay::replayOn(ICommandBase *cmd, IDrawPage *temp, QList<int> *filter, bool stopped)
{
    QReplayParam replay;
    replay.init(m_view.get(), false, {}, 1.0f);
    replay.setDelay(1);
    replay.resizeImage(QSize(800, 600));
    replay.getMemImage()->fill(Qt::white);
    replay.setTempPage(temp);
    if (stopped)
        replay.stop();
    const QRectF sentinel(1, 2, 3, 4);
    QDrawCommand::m_rectUpdate = sentinel;
    m_view->requests = 0;
    m_view->threads.clear();
    QThread *thread = QThread::create([cmd, &replay, filter] { cmd->replay(&replay, filter); });
    thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 10000);
    delete thread;
    QCoreApplication::processEvents();
    QCOMPARE(QDrawCommand::m_rectUpdate, sentinel);
    for (QThread *t : std::as_const(m_view->threads))
        QCOMPARE(t, QThread::currentThread());
}

void TestEraseReplay::erase_data()
{
    QTest::addColumn<bool>("filtered");
    QTest::newRow("all") << false;
    QTest::newRow("id filter") << true;
}

// Pens 0 (in the replay page's title area), 1 (cut), 2 (erased whole) and 3 (cut; the replay
// page lacks it) under one area drag.
void TestEraseReplay::erase()
{
    QFETCH(bool, filtered);
    for (int i = 0; i < 4; ++i) {
        const qreal y = 40 + 50 * i;
        const bool whole = i == 2;
        m_fixture.pen("normalpen", {{QPointF(whole ? 180 : 100, y), QPointF(whole ? 220 : 300, y)}});
    }
    m_fixture.refresh();
    IDrawPage *temp = m_fixture.page()->clone();
    temp->startTopicEdit();
    temp->endTopicEdit(0, QRect(0, 0, 800, 60));
    QVERIFY(temp->isTopicGraphic(0));
    IGraphicBase *gone = temp->removeGraphic(3);
    QVERIFY(gone);
    gone->release();
    const QString pen0 = EraseFixture::strokes(temp->getGraphic(0));
    const QString pen1 = EraseFixture::strokes(temp->getGraphic(1));

    ICommandBase *cmd = m_fixture.drag("erase", "erase-rect", path({{150, 20}, {250, 220}, {250, 220}}));
    QVERIFY(cmd);
    QCOMPARE(static_cast<QDrawCmdErase *>(cmd)->graphicsIds(), QList<int>({0, 1, 2, 3}));
    QList<int> filter {1};
    QElapsedTimer timer;
    timer.start();
    replayOn(cmd, temp, filtered ? &filter : nullptr);
    // One step, then the erase's own pause of half a second.
    QCOMPARE(m_view->requests, 1);
    QVERIFY(timer.elapsed() >= 500);
    QCOMPARE(EraseFixture::strokes(temp->getGraphic(0)), pen0);
    QCOMPARE(EraseFixture::strokes(temp->getGraphic(1)), EraseFixture::strokes(m_fixture.page()->getGraphic(1)));
    QVERIFY(EraseFixture::strokes(temp->getGraphic(1)) != pen1);
    if (filtered) {
        QVERIFY(temp->getGraphic(2));
        QVERIFY(!temp->getGraphic(3));
    } else {
        QVERIFY(!temp->getGraphic(2));
        // The page lacking the object receives its after state at the bottom.
        QCOMPARE(EraseFixture::strokes(temp->getGraphic(3)), EraseFixture::strokes(m_fixture.page()->getGraphic(3)));
        QList<IGraphicBase *> all;
        temp->getAllGraphics(all, false);
        QCOMPARE(all.first()->getGraphicID(), 3);
    }
    cmd->release();
    temp->release();
}

// Segment by segment on the covers it recorded, whatever the id filter says.
void TestEraseReplay::scrape()
{
    IGraphicBase *cover = m_fixture.cover(QRectF(50, 50, 300, 200));
    IGraphicBase *other = m_fixture.cover(QRectF(400, 50, 200, 200));
    other->setLock(true);
    m_fixture.refresh();
    IDrawPage *temp = m_fixture.page()->clone();
    temp->getGraphic(other->getGraphicID())->setLock(false);
    ICommandBase *cmd = m_fixture.drag(
        "scrape-brush", "scrape-brush", path({{100, 100}, {140, 100}, {200, 150}, {500, 150}, {500, 150}}));
    QVERIFY(cmd);
    const int before = EraseFixture::outlines(temp->getGraphic(cover->getGraphicID())).size();
    QList<int> filter {other->getGraphicID()};
    replayOn(cmd, temp, &filter);
    QCOMPARE(m_view->requests, 3);
    QCOMPARE(EraseFixture::outlines(temp->getGraphic(cover->getGraphicID())), EraseFixture::outlines(cover));
    QVERIFY(EraseFixture::outlines(temp->getGraphic(cover->getGraphicID())).size() > before);
    // A cover the drag did not scratch is not scratched by its replay.
    QCOMPARE(EraseFixture::outlines(temp->getGraphic(other->getGraphicID())), EraseFixture::outlines(other));
    cmd->release();
    temp->release();
}

void TestEraseReplay::stoppedReplayDoesNothing()
{
    m_fixture.pen("normalpen", {{QPointF(100, 100), QPointF(300, 100)}});
    m_fixture.cover(QRectF(50, 200, 300, 200));
    m_fixture.refresh();
    IDrawPage *temp = m_fixture.page()->clone();
    ICommandBase *erase = m_fixture.drag("erase", "erase-point", path({{200, 100}, {200, 100}}));
    ICommandBase *scrape = m_fixture.drag("scrape-brush", "scrape-brush", path({{100, 250}, {150, 250}, {150, 250}}));
    QVERIFY(erase && scrape);
    replayOn(erase, temp, nullptr, true);
    replayOn(scrape, temp, nullptr, true);
    QCOMPARE(m_view->requests, 0);
    QCOMPARE(EraseFixture::strokes(temp->getGraphic(0)), QStringLiteral("100,100 300,100"));
    erase->release();
    scrape->release();
    temp->release();
}

QTEST_MAIN(TestEraseReplay)
#include "tst_erasereplay.moc"
