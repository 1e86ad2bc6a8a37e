#include "qworkerthread.h"

#include <QMetaObject>

#include <utility>

QWorkerThread::QWorkerThread(std::function<void()> work) : m_work(std::move(work)) { }

QWorkerThread::~QWorkerThread()
{
    join();
}

void QWorkerThread::start()
{
    if (m_bRunning)
        return;
    m_bRunning = ::pthread_create(&m_thread, nullptr, &QWorkerThread::run, this) == 0;
    if (m_bRunning)
        return;
    // Without a thread the work is done here; whoever waits for it still hears from the event
    // loop, as from a worker, never from inside this call.
    qWarning("No thread could be made for a worker: its work runs on the calling thread.");
    m_work();
    QMetaObject::invokeMethod(
        this, [this] { emit returned(); }, Qt::QueuedConnection);
}

void QWorkerThread::join()
{
    if (!m_bRunning)
        return;
    ::pthread_join(m_thread, nullptr);
    m_bRunning = false;
}

bool QWorkerThread::tryJoin()
{
    if (!m_bRunning)
        return true;
    if (::pthread_tryjoin_np(m_thread, nullptr) != 0)
        return false;
    m_bRunning = false;
    return true;
}

void *QWorkerThread::run(void *self)
{
    auto *thread = static_cast<QWorkerThread *>(self);
    thread->m_work();
    emit thread->returned();
    return nullptr;
}
