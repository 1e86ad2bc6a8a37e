#include "qpagewritejob.h"

#include "qworkerthread.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <optional>
#include <utility>

namespace {

struct QueuedPageWrite
{
    std::function<bool()> work;
    std::function<void(bool)> done;
    std::function<void()> dropped;
};

struct PageWriteInFlight
{
    QWorkerThread *thread = nullptr;
    std::atomic<bool> result {false};
    std::function<void(bool)> done;
    // Receives the worker's returned signal. Deleting it drops a queued call still waiting, whose
    // code must not outlive the module that holds it; one whose call came is deleted at the next
    // wait or the next returned signal, outside its own call.
    QObject *receiver = nullptr;
    QObject *spentReceiver = nullptr;
    // Workers whose write has ended but which may still be on their way out: the signal comes
    // before the thread's end, and waiting for that end on a busy machine would hold the GUI
    // thread for a scheduler's turn. Joined once ended, at the latest by the next wait().
    QList<QWorkerThread *> spentThreads;
    // The write that begins when the running one has ended.
    std::optional<QueuedPageWrite> next;

    // At the unloading of the module or the end of the program: no worker outlives its record.
    ~PageWriteInFlight()
    {
        delete thread;
        qDeleteAll(spentThreads);
        delete receiver;
        delete spentReceiver;
    }
};

PageWriteInFlight &pageWriteInFlight()
{
    static PageWriteInFlight write;
    return write;
}

void onPageWriteFinished();

void launchPageWrite(std::function<bool()> work, std::function<void(bool)> done)
{
    PageWriteInFlight &write = pageWriteInFlight();
    write.result = false;
    write.done = std::move(done);
    write.thread = new QWorkerThread([work = std::move(work)] { pageWriteInFlight().result = work(); });
    write.receiver = new QObject;
    QObject::connect(write.thread, &QWorkerThread::returned, write.receiver, onPageWriteFinished);
    write.thread->start();
}

// Deletes the spent workers that have ended; with `all`, waits for each to end first.
void reapSpentThreads(bool all)
{
    PageWriteInFlight &write = pageWriteInFlight();
    for (qsizetype i = write.spentThreads.size() - 1; i >= 0; --i) {
        QWorkerThread *thread = write.spentThreads.at(i);
        if (all || thread->tryJoin()) {
            delete thread;
            write.spentThreads.remove(i);
        }
    }
}

void finishPageWrite(bool fromSignal)
{
    PageWriteInFlight &write = pageWriteInFlight();
    if (!fromSignal) {
        delete write.spentReceiver;
        write.spentReceiver = nullptr;
    }
    reapSpentThreads(!fromSignal);
    if (!write.thread)
        return;
    // From the signal the work has returned: what it wrote is there, and the worker touches
    // nothing of the write any more.
    if (fromSignal) {
        write.spentThreads.append(write.thread);
    } else {
        delete write.thread;
    }
    write.thread = nullptr;
    if (fromSignal) {
        // An earlier receiver's call has long returned; this one is still in its own.
        delete write.spentReceiver;
        write.spentReceiver = write.receiver;
    } else {
        delete write.receiver;
    }
    write.receiver = nullptr;
    const auto done = std::exchange(write.done, nullptr);
    if (done)
        done(write.result.load());
}

void launchNextPageWrite()
{
    PageWriteInFlight &write = pageWriteInFlight();
    if (write.thread || !write.next)
        return;
    QueuedPageWrite next = std::move(*write.next);
    write.next.reset();
    launchPageWrite(std::move(next.work), std::move(next.done));
}

void onPageWriteFinished()
{
    finishPageWrite(true);
    launchNextPageWrite();
}

} // namespace

namespace QPageWriteJob {

void start(std::function<bool()> work, std::function<void(bool)> done)
{
    wait();
    launchPageWrite(std::move(work), std::move(done));
}

void queue(std::function<bool()> work, std::function<void(bool)> done, std::function<void()> dropped)
{
    PageWriteInFlight &write = pageWriteInFlight();
    // No wait() here: a done step that queues the next write runs inside the receiver's call.
    if (!write.thread && !write.next) {
        launchPageWrite(std::move(work), std::move(done));
        return;
    }
    std::optional<QueuedPageWrite> older
        = std::exchange(write.next, QueuedPageWrite {std::move(work), std::move(done), std::move(dropped)});
    if (older && older->dropped)
        older->dropped();
}

void wait()
{
    const PageWriteInFlight &write = pageWriteInFlight();
    do {
        launchNextPageWrite();
        finishPageWrite(false);
    } while (write.thread || write.next);
}

bool isRunning()
{
    const PageWriteInFlight &write = pageWriteInFlight();
    return write.thread != nullptr || write.next.has_value();
}

} // namespace QPageWriteJob
