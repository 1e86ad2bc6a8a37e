#include "qpagewritejob.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <utility>

namespace {

struct PageWriteInFlight
{
    QThread *thread = nullptr;
    std::atomic<bool> result {false};
    std::function<void(bool)> done;
    // Receives the worker's finished signal. Deleting it drops a queued call still waiting, whose
    // code must not outlive the module that holds it; one whose call came is deleted at the next
    // wait, outside its own call.
    QObject *receiver = nullptr;
    QObject *spentReceiver = nullptr;
};

PageWriteInFlight &pageWriteInFlight()
{
    static PageWriteInFlight write;
    return write;
}

void finishPageWrite(bool fromSignal)
{
    PageWriteInFlight &write = pageWriteInFlight();
    if (!fromSignal) {
        delete write.spentReceiver;
        write.spentReceiver = nullptr;
    }
    if (!write.thread)
        return;
    write.thread->wait();
    delete write.thread;
    write.thread = nullptr;
    if (fromSignal)
        write.spentReceiver = write.receiver;
    else
        delete write.receiver;
    write.receiver = nullptr;
    const auto done = std::exchange(write.done, nullptr);
    if (done)
        done(write.result.load());
}

} // namespace

namespace QPageWriteJob {

void start(std::function<bool()> work, std::function<void(bool)> done)
{
    wait();
    PageWriteInFlight &write = pageWriteInFlight();
    write.result = false;
    write.done = std::move(done);
    write.thread = QThread::create([work = std::move(work)] { pageWriteInFlight().result = work(); });
    write.receiver = new QObject;
    QObject::connect(write.thread, &QThread::finished, write.receiver, [] { finishPageWrite(true); });
    write.thread->start();
}

void wait()
{
    finishPageWrite(false);
}

bool isRunning()
{
    return pageWriteInFlight().thread != nullptr;
}

} // namespace QPageWriteJob
