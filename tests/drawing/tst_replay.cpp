// Replay on its worker thread through the built plug-in with the program's own object, command,
// package and options plug-ins: page order and frames, pause, stop and end, selections, the
// pages attached for a replay, and ending a replay at any moment.
#include "enginefixture.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "iupdatefacade.h"
#include "privateappfolder.h"
#include "qdrawpage.h"
#include "qpelanor.h"
#include "qreplaythread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

constexpr int ReplayEnded = 1002;

// Records the end events and the repaint requests the view receives, with their threads.
class ViewWatch : public QObject
{
public:
    QList<QThread *> endThreads;
    QList<qint64> requestTimes;
    QList<QThread *> requestThreads;
    QElapsedTimer clock;
    ViewWatch() { clock.start(); }
    int ends() const { return int(endThreads.size()); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Type(ReplayEnded))
            endThreads.append(QThread::currentThread());
        if (event->type() == QEvent::MetaCall) {
            requestTimes.append(clock.elapsed());
            requestThreads.append(QThread::currentThread());
        }
        return false;
    }
};

// Share of pixels that differ by more than a small amount in any channel.
double differingShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differ = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            differ += qAbs(qRed(p[col]) - qRed(q[col])) > 40 || qAbs(qGreen(p[col]) - qGreen(q[col])) > 40
                || qAbs(qBlue(p[col]) - qBlue(q[col])) > 40;
        }
    }
    return double(differ) / (double(x.width()) * x.height());
}

} // namespace

class TestReplay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesInOrder();
    void stateAndPace();
    void endWhileRunning_data();
    void endWhileRunning();
    void secondStartEndsTheFirst();
    void releaseDuringReplay();
    void selectionOfAGroup();
    void withoutPageOrContext();
    void pagesAttachedOnTheGuiThread();
    void frameStress();
    void reopenedPackageReplays();

private:
    IDrawFacade *f() const { return m_fixture->facade; }
    QPelanor *engine() const { return static_cast<QDrawFacade *>(f())->engine(); }
    IUpdateFacade *updates() const { return f()->getUpdateFacade(); }
    // A pen stroke of the given number of points along a zigzag starting at `from`.
    void penStroke(QPointF from, int points);
    QImage pageAtZoom(int index, float zoom) const;
    bool waitForEnd(int count = 1);

    EngineFixture *m_fixture = nullptr;
    ViewWatch *m_watch = nullptr;
};

void TestReplay::init()
{
    // Pages are loaded on the GUI thread only: pixmaps anywhere else warn.
    QTest::failOnWarning(QRegularExpression("QPixmap|thread", QRegularExpression::CaseInsensitiveOption));
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    m_watch = new ViewWatch;
    m_fixture->view->installEventFilter(m_watch);
}

void TestReplay::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
    delete m_watch;
    m_watch = nullptr;
}

void TestReplay::penStroke(QPointF from, int points)
{
    f()->setCurCmdType("pen", "normalpen");
    QList<QPointF> stroke;
    for (int i = 0; i < points; ++i)
        stroke.append(from + QPointF(i * 4, (i % 2) * 12));
    m_fixture->stroke(stroke);
}

QImage TestReplay::pageAtZoom(int index, float zoom) const
{
    IDrawPage *page = f()->getUpdateFacade()->getPageByIndex(index, false);
    const QSize size = page->getPageSize();
    QImage image(int(size.width() * zoom), int(size.height() * zoom), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    page->drawPage(&painter, nullptr, true, zoom);
    return image;
}

bool TestReplay::waitForEnd(int count)
{
    QElapsedTimer timer;
    timer.start();
    while (m_watch->ends() < count && timer.elapsed() < 30000)
        QTest::qWait(5);
    return m_watch->ends() >= count;
}

// Pages [2, 0]: page 2's background comes first, every frame is the page at zoom 1.5, and the
// last one is page 0 as it stands, drawn after its last "clear".
void TestReplay::pagesInOrder()
{
    QCOMPARE(f()->newFile(QSize(801, 601)), 0);
    m_fixture->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
    QVERIFY(f()->insertPage(1));
    QVERIFY(f()->insertPage(2));
    f()->selectPageByIndex(2);
    f()->modifyPageBgColor(QColor(0, 90, 0));
    f()->selectPageByIndex(0);
    penStroke(QPointF(100, 100), 10);
    f()->clearPage();
    penStroke(QPointF(100, 300), 12);
    f()->setViewZoom(1.5f);
    const QColor page0 = f()->getUpdateFacade()->getPageByIndex(0, false)->getBgColor();
    const QImage expected = pageAtZoom(0, 1.5f);

    f()->replaySelPages({2, 0}, 1);
    QCOMPARE(m_fixture->view->cursor().shape(), Qt::ForbiddenCursor);
    QList<QRgb> colours;
    QList<QSize> sizes;
    QElapsedTimer timer;
    timer.start();
    while (m_watch->ends() == 0 && timer.elapsed() < 30000) {
        const QImage *frame = f()->getReplayImage();
        QVERIFY(frame);
        if (!frame->isNull()) {
            if (!sizes.contains(frame->size()))
                sizes.append(frame->size());
            const QRgb corner = frame->pixel(1, 1);
            if (colours.isEmpty() || colours.last() != corner)
                colours.append(corner);
        }
        QTest::qWait(2);
    }
    QCOMPARE(m_watch->ends(), 1);
    QCOMPARE(m_watch->endThreads.first(), QThread::currentThread());
    for (QThread *thread : std::as_const(m_watch->requestThreads))
        QCOMPARE(thread, QThread::currentThread());
    const QSize pageSize = f()->getUpdateFacade()->getPageByIndex(0, false)->getPageSize();
    QCOMPARE(pageSize.height(), 601);
    QCOMPARE(sizes, QList<QSize>({QSize(int(pageSize.width() * 1.5), 901)}));
    const int green = int(colours.indexOf(QColor(0, 90, 0).rgb()));
    const int white = int(colours.lastIndexOf(page0.rgb()));
    QVERIFY2(green >= 0 && white > green, qPrintable(QString("%1 %2").arg(green).arg(white)));
    QVERIFY(differingShare(*f()->getReplayImage(), expected) < 0.002);
    QTest::qWait(50);
    QCOMPARE(m_watch->ends(), 1);
    f()->replayEnd();
    QCOMPARE(m_fixture->view->cursor().shape(), engine()->getCursor().shape());
}

// The state through pause, resume, pause and stop; the pace changed while a stroke replays;
// the update facade and the auto-save follow the state.
void TestReplay::stateAndPace()
{
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    penStroke(QPointF(20, 100), 60);
    QCOMPARE(f()->getReplayState(), 0);
    QCOMPARE(f()->getReplayDelay(), 0u);

    f()->replaySelPages({0}, 1);
    QCOMPARE(f()->getReplayState(), 1);
    QCOMPARE(f()->getReplayDelay(), 1u);
    QVERIFY(updates()->isReplaying() && updates()->isReplayState() && !updates()->isReplayPause());
    // The auto-save writes nothing while a replay plays or pauses.
    IDrawPage *page = m_fixture->page();
    page->setModify(true);
    const auto written = [this]() {
        QStringList list;
        const QDir folder(engine()->getDocPath());
        for (const QFileInfo &info : folder.entryInfoList(QDir::Files))
            list.append(info.fileName() + info.lastModified().toString(Qt::ISODateWithMs));
        return list;
    };
    const QStringList before = written();
    QVERIFY(engine()->saveDocFile());
    QCOMPARE(written(), before);

    // Wait for the stroke to be under way, then slow it down.
    QTRY_VERIFY_WITH_TIMEOUT(m_watch->requestTimes.size() >= 3, 20000);
    f()->setReplayDelay(40);
    QCOMPARE(f()->getReplayDelay(), 40u);
    const int from = int(m_watch->requestTimes.size()) + 1;
    QTRY_VERIFY_WITH_TIMEOUT(m_watch->requestTimes.size() >= from + 6, 20000);
    QList<qint64> gaps;
    for (int i = from + 1; i < m_watch->requestTimes.size(); ++i)
        gaps.append(m_watch->requestTimes.at(i) - m_watch->requestTimes.at(i - 1));
    std::sort(gaps.begin(), gaps.end());
    QVERIFY2(gaps.at(gaps.size() / 2) >= 38, qPrintable(QString::number(gaps.at(gaps.size() / 2))));

    f()->replayPause();
    QCOMPARE(f()->getReplayState(), 2);
    QVERIFY(updates()->isReplayPause() && !updates()->isReplaying());
    f()->replayPause();
    QCOMPARE(f()->getReplayState(), 1);
    f()->replayPause();
    QCOMPARE(f()->getReplayState(), 2);
    // Paused: nothing is posted any more.
    QTest::qWait(150);
    const int paused = int(m_watch->requestTimes.size());
    QTest::qWait(150);
    QCOMPARE(int(m_watch->requestTimes.size()), paused);
    QCOMPARE(m_watch->ends(), 0);

    // Stopped while paused: the thread runs out and announces its end.
    f()->replayStop();
    QCOMPARE(f()->getReplayState(), 0);
    QCOMPARE(f()->getReplayDelay(), 0u);
    QVERIFY(!updates()->isReplayState());
    QVERIFY(waitForEnd());
    QVERIFY(f()->getReplayImage());

    f()->replayEnd();
    QCOMPARE(f()->getReplayState(), 0);
    QVERIFY(!f()->getReplayImage());
    QVERIFY(engine()->saveDocFile());
    QVERIFY(written() != before);
}

void TestReplay::endWhileRunning_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("playing") << false;
    QTest::newRow("paused") << true;
}

// Ending in the middle of a long stroke returns at once, with the thread finished and the
// cursor back; no end event follows.
void TestReplay::endWhileRunning()
{
    QFETCH(bool, paused);
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    penStroke(QPointF(20, 100), 150);
    f()->replaySelPages({0}, 500);
    QTRY_VERIFY_WITH_TIMEOUT(m_watch->requestTimes.size() >= 2, 20000);
    if (paused)
        f()->replayPause();
    QElapsedTimer timer;
    timer.start();
    f()->replayEnd();
    // Each step waits 500 ms: a return this quick means no step was waited out.
    QVERIFY2(timer.elapsed() < 400, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(f()->getReplayState(), 0);
    QVERIFY(!f()->getReplayImage());
    QCOMPARE(m_fixture->view->cursor().shape(), engine()->getCursor().shape());
    QTest::qWait(50);
    QCOMPARE(m_watch->ends(), 0);
}

void TestReplay::secondStartEndsTheFirst()
{
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    penStroke(QPointF(20, 100), 150);
    f()->replaySelPages({0}, 200);
    QTRY_VERIFY_WITH_TIMEOUT(m_watch->requestTimes.size() >= 2, 20000);
    f()->replaySelPages({0}, 1);
    QCOMPARE(f()->getReplayState(), 1);
    QVERIFY(waitForEnd());
    QTest::qWait(50);
    QCOMPARE(m_watch->ends(), 1);
    QVERIFY(differingShare(*f()->getReplayImage(), pageAtZoom(0, 1.0f)) < 0.002);
    f()->replayEnd();
}

// The facade goes while the thread is drawing: the replay ends before the document and the
// plug-ins go.
void TestReplay::releaseDuringReplay()
{
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    QVERIFY(f()->insertPage(1));
    f()->selectPageByIndex(0);
    penStroke(QPointF(20, 100), 150);
    f()->replaySelPages({1, 0}, 100);
    QTRY_VERIFY_WITH_TIMEOUT(m_watch->requestTimes.size() >= 2, 20000);
    f()->release();
    QCOMPARE(m_watch->ends(), 0);
    f()->release();
}

// A group and one more object replay on a page where the rest stands from the start; the ids
// are the members, the group, then the other object.
void TestReplay::selectionOfAGroup()
{
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    f()->setCurCmdType("shape", "rectangle");
    const auto rect = [this](QRectF r) {
        m_fixture->stroke({r.topLeft(), r.center(), r.bottomRight(), r.bottomRight()});
    };
    rect(QRectF(50, 50, 80, 60));
    rect(QRectF(200, 50, 80, 60));
    rect(QRectF(350, 50, 80, 60));
    rect(QRectF(500, 50, 80, 60));
    QList<IGraphicBase *> all;
    m_fixture->page()->getAllGraphics(all, false);
    QCOMPARE(all.size(), 4);
    IFocusGraphicsMgr *focus = engine()->getFocusGraphicsMgr();
    f()->setCurCmdType("arrow", "arrow");
    focus->clear();
    focus->addFocusGraphic(all.at(0));
    focus->addFocusGraphic(all.at(1));
    QVERIFY(engine()->executeCommand("group", nullptr, 0));
    QList<IGraphicBase *> grouped;
    m_fixture->page()->getAllGraphics(grouped, false);
    IGraphicBase *group = nullptr;
    for (IGraphicBase *g : std::as_const(grouped))
        if (g->isGraphicType("group"))
            group = g;
    QVERIFY(group);
    focus->clear();
    focus->addFocusGraphic(group);
    focus->addFocusGraphic(all.at(2));
    QList<int> ids;
    focus->getFocusGraphicsIDSpecialInterFace(ids, true);
    QCOMPARE(ids,
        QList<int>(
            {all.at(0)->getGraphicID(), all.at(1)->getGraphicID(), group->getGraphicID(), all.at(2)->getGraphicID()}));

    m_fixture->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
    const QImage expected = pageAtZoom(0, 1.0f);
    f()->setReplayDelay(1);
    f()->replaySelGraphics();
    QCOMPARE(f()->getReplayState(), 1);
    QVERIFY(waitForEnd());
    QVERIFY(differingShare(*f()->getReplayImage(), expected) < 0.002);
    f()->replayEnd();
}

void TestReplay::withoutPageOrContext()
{
    // No document yet, so no current page: the end comes at once.
    f()->replaySelGraphics();
    QVERIFY(waitForEnd());
    f()->replayEnd();

    // An index without a page is skipped.
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    penStroke(QPointF(20, 100), 10);
    f()->replaySelPages({7, 0, -1}, 1);
    QVERIFY(waitForEnd(2));
    QVERIFY(differingShare(*f()->getReplayImage(), pageAtZoom(0, 1.0f)) < 0.002);
    f()->replayEnd();

    QReplayThread thread(engine());
    QTest::ignoreMessage(QtWarningMsg, "Thread uninitlized!");
    thread.start();
    QVERIFY(thread.wait(10000));
}

// A saved document opened again loads its pages lazily; a page replay attaches each on the GUI
// thread and leaves every page with the attachment count it had.
void TestReplay::pagesAttachedOnTheGuiThread()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    QVERIFY(f()->insertPage(1));
    QVERIFY(f()->insertPage(2));
    for (int i = 0; i < 3; ++i) {
        f()->selectPageByIndex(i);
        penStroke(QPointF(20, 100 + 50 * i), 8);
    }
    const QString path = dir.filePath("lesson.kvd");
    QCOMPARE(engine()->saveFile(path, true, nullptr), 0);
    QVERIFY(engine()->openFile(path, true, nullptr));
    QCOMPARE(f()->getPagesCount(), 3);

    const auto counts = [this]() {
        QList<int> list;
        for (int i = 0; i < 3; ++i)
            list.append(static_cast<QDrawPage *>(engine()->getPageByIndex(i, false))->getAttachCount());
        return list;
    };
    const QList<int> before = counts();
    QVERIFY(before.contains(0));
    f()->replaySelPages({1, 2, 0, 1}, 1);
    QVERIFY(waitForEnd());
    QTRY_COMPARE(counts(), before);
    f()->replayEnd();
    QCOMPARE(counts(), before);

    // Ended at any moment: what was attached is detached when the replay goes.
    for (int wait : {0, 5, 20}) {
        f()->replaySelPages({1, 2, 0}, 300);
        QTest::qWait(wait);
        f()->replayEnd();
        QCOMPARE(counts(), before);
    }
    QCOMPARE(counts(), before);
}

// Frames of three sizes replaced while the GUI thread keeps painting the hand-over copy.
void TestReplay::frameStress()
{
    QCOMPARE(f()->newFile(QSize(640, 480)), 0);
    QVERIFY(f()->insertPage(1));
    QVERIFY(f()->insertPage(2));
    const QList<QSize> pageSizes = {QSize(640, 480), QSize(900, 700), QSize(500, 1300)};
    for (int i = 0; i < 3; ++i) {
        f()->selectPageByIndex(i);
        m_fixture->page()->setPageSize(pageSizes.at(i));
        m_fixture->page()->setModify(true);
        penStroke(QPointF(20, 100), 25);
    }
    f()->selectPageByIndex(0);

    f()->replaySelPages({0, 1, 2, 1, 0}, 1);
    QList<QSize> seen;
    QImage canvas(1400, 2000, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    while (m_watch->ends() == 0 && timer.elapsed() < 30000) {
        QPainter painter(&canvas);
        if (const QImage *frame = f()->getReplayImage()) {
            painter.drawImage(0, 0, *frame);
            if (!frame->isNull() && !seen.contains(frame->size()))
                seen.append(frame->size());
        }
        painter.end();
        QCoreApplication::processEvents();
    }
    QCOMPARE(m_watch->ends(), 1);
    // Leaving a page may take back some of its size; three sizes remain.
    QCOMPARE(seen.size(), 3);
    f()->replayEnd();
}

// A package saved and opened again replays what was drawn before the save: the records travel
// in the package with their pages.
void TestReplay::reopenedPackageReplays()
{
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    m_fixture->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
    penStroke(QPointF(100, 100), 20);
    QVERIFY(f()->insertPage(1));
    f()->selectPageByIndex(1);
    penStroke(QPointF(100, 300), 20);
    penStroke(QPointF(300, 300), 20);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString kvd = dir.filePath("lesson.kvd");
    QCOMPARE(f()->saveFile(kvd, true, nullptr), 0);
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    QVERIFY(f()->openFile(kvd, true, nullptr));
    QCOMPARE(f()->getPagesCount(), 2);

    // The second page has not been shown since the opening: the replay loads it.
    f()->replaySelPages({0, 1}, 1);
    QVERIFY(waitForEnd());
    QVERIFY2(m_watch->requestTimes.size() > 30, qPrintable(QString::number(m_watch->requestTimes.size())));
    const QImage last = f()->getReplayImage()->copy();
    f()->replayEnd();
    f()->selectPageByIndex(1);
    QCOMPARE(m_fixture->page()->getGraphicsCount(), 2);
    QVERIFY(differingShare(last, pageAtZoom(1, 1.0f)) < 0.002);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    TestReplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_replay.moc"
