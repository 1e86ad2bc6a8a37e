// The drawing plug-in's worker threads end whole when their owner ends them: the page write's
// wait(), the worker of one piece of work and the helpers that paint bands return only once
// their threads have run their exit handlers. A thread still on its way out when the program
// ends loses the handler that frees Qt's record of it (Qt drops it as its library is unloaded),
// and the sanitizer build then reports that record as a leak, now and then.

#include "qbandpainter.h"
#include "qpagewritejob.h"
#include "qworkerthread.h"

#include <QCoreApplication>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Tells whether the threads it was put on had ended whole when their owner said they had. Each
// worker it is put on is held at its exit (in the handlers of its thread-local objects, which run
// just before the other exit handlers) until the owning thread sleeps in a futex, as a join does,
// or a deadline passes. Read right after the owner's end, ended() therefore counts the threads
// whose end waited for their exit, and nothing depends on how fast anything runs.
class ThreadEndProbe
{
public:
    // On the worker: the probe counts its thread (threads()) and holds its exit.
    void put()
    {
        thread_local ExitHold hold;
        if (hold.counts.empty())
            ++m_counts->put;
        hold.counts.push_back(m_counts);
    }
    int threads() const { return m_counts->put.load(); }
    int ended() const { return m_counts->ended.load(); }

private:
    // Shared with the workers: one held past a failed check outlives the probe.
    struct Counts
    {
        const pid_t owner = ::gettid();
        std::atomic<int> put {0};
        std::atomic<int> ended {0};
    };
    struct ExitHold
    {
        std::vector<std::shared_ptr<Counts>> counts;
        ~ExitHold()
        {
            for (const std::shared_ptr<Counts> &c : counts) {
                holdUntilSleepsInFutex(c->owner);
                ++c->ended;
            }
        }
    };

    static void holdUntilSleepsInFutex(pid_t owner)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!sleepsInFutex(owner) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The file says "202 ..." while the thread is in futex(2), "running" while it runs.
    static bool sleepsInFutex(pid_t thread)
    {
        const std::string path = "/proc/self/task/" + std::to_string(thread) + "/syscall";
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        char head[4] = {};
        const ssize_t got = ::read(fd, head, sizeof head);
        ::close(fd);
        return got == 4 && std::memcmp(head, "202 ", 4) == 0;
    }

    const std::shared_ptr<Counts> m_counts = std::make_shared<Counts>();
};

} // namespace

class TestWorkerThreads : public QObject
{
    Q_OBJECT

private slots:
    void workerJoinEndsThreadWhole();
    void workerReturnedComesFromEventLoop();
    void pageWriteWaitEndsThreadWhole_data();
    void pageWriteWaitEndsThreadWhole();
    void bandHelpersEndWhole();
};

void TestWorkerThreads::workerJoinEndsThreadWhole()
{
    ThreadEndProbe probe;
    auto worker = std::make_unique<QWorkerThread>([&probe] { probe.put(); });
    worker->start();
    worker.reset();
    const int ended = probe.ended();
    QCOMPARE(probe.threads(), 1);
    QCOMPARE(ended, 1);
}

// The signal of a returned work is queued to a receiver on the owner's thread, and the work's
// thread is joined once ended without waiting.
void TestWorkerThreads::workerReturnedComesFromEventLoop()
{
    std::atomic<bool> worked {false};
    QWorkerThread worker([&worked] { worked = true; });
    QObject receiver;
    int returned = 0;
    QObject::connect(&worker, &QWorkerThread::returned, &receiver, [&] {
        QCOMPARE(QThread::currentThread(), receiver.thread());
        ++returned;
    });
    worker.start();
    QTRY_COMPARE(returned, 1);
    QVERIFY(worked);
    QTRY_VERIFY(worker.tryJoin());
    QVERIFY(worker.tryJoin());
}

void TestWorkerThreads::pageWriteWaitEndsThreadWhole_data()
{
    QTest::addColumn<bool>("doneFirst");
    // wait() joins the running worker.
    QTest::newRow("write running") << false;
    // The write's done step came from the event loop; wait() joins the spent worker.
    QTest::newRow("done step run") << true;
}

void TestWorkerThreads::pageWriteWaitEndsThreadWhole()
{
    QFETCH(bool, doneFirst);
    ThreadEndProbe probe;
    bool done = false;
    QPageWriteJob::start(
        [&probe] {
            probe.put();
            return true;
        },
        [&done](bool written) { done = written; });
    if (doneFirst)
        QTRY_VERIFY(done);
    QPageWriteJob::wait();
    const int ended = probe.ended();
    QVERIFY(done);
    QCOMPARE(probe.threads(), 1);
    QCOMPARE(ended, 1);
}

// Every helper that painted has ended whole when the helpers end.
void TestWorkerThreads::bandHelpersEndWhole()
{
    constexpr int Tasks = 3;
    ThreadEndProbe probe;
    std::mutex mutex;
    std::condition_variable allIn;
    int in = 0;
    auto helpers = std::make_unique<QBandPainter::Helpers>();
    for (int i = 0; i < Tasks; ++i) {
        // Each task waits for the others, so that each takes a helper of its own.
        helpers->start([&] {
            probe.put();
            std::unique_lock<std::mutex> lock(mutex);
            ++in;
            allIn.notify_all();
            allIn.wait_for(lock, std::chrono::seconds(10), [&] { return in == Tasks; });
        });
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        QVERIFY(allIn.wait_for(lock, std::chrono::seconds(10), [&] { return in == Tasks; }));
    }
    QCOMPARE(helpers->threads(), Tasks);
    helpers.reset();
    const int ended = probe.ended();
    QCOMPARE(probe.threads(), Tasks);
    QCOMPARE(ended, Tasks);
}

QTEST_GUILESS_MAIN(TestWorkerThreads)

#include "tst_workerthreads.moc"
