#ifndef QWORKERTHREAD_H
#define QWORKERTHREAD_H

#include <QObject>

#include <functional>

#include <pthread.h>

// A thread for one piece of work, which its owner joins. When join() returns the thread has ended
// whole, its exit handlers included; among them is the one that frees what Qt keeps for each
// thread. A QThread's wait() returns before those handlers (Qt's threads are detached), and a
// program that ends in that moment leaves Qt's record of the thread behind: Qt drops its handler
// as its library is unloaded at exit, and the thread then ends without it.
class QWorkerThread : public QObject
{
    Q_OBJECT

public:
    explicit QWorkerThread(std::function<void()> work);
    // Joins the thread.
    ~QWorkerThread() override;
    QWorkerThread(const QWorkerThread &) = delete;
    QWorkerThread &operator=(const QWorkerThread &) = delete;

    // Runs the work on a thread of its own, or on the calling thread when no thread can be made;
    // returned() comes either way, from the worker or from the event loop. Connect first.
    void start();
    // Waits until the thread has ended whole.
    void join();
    // Joins a thread that has ended, without waiting; false while it still runs.
    bool tryJoin();

signals:
    // Emitted on the worker when the work has returned (queued to receivers on other threads);
    // the thread may still be on its way out: join() waits for that.
    void returned();

private:
    static void *run(void *self);

    std::function<void()> m_work;
    pthread_t m_thread {};
    bool m_bRunning = false;
};

#endif // QWORKERTHREAD_H
