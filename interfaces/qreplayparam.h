#ifndef QREPLAYPARAM_H
#define QREPLAYPARAM_H

#include "ipelanor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QRect>
#include <QSize>
#include <QThread>
#include <QWidget>

#include <atomic>

class IDrawPage;

// The replay context shared by the GUI thread (which starts, pauses and stops a replay) and
// the replay thread (which draws onto the temporary page and the frame). Everything is inline:
// the context is made in one plug-in and read by objects and commands of others.
//
// The stop flag, the state and the delay are written by the GUI thread while the replay
// thread reads them, so they are atomics rather than plain fields.
class QReplayParam
{
public:
    QReplayParam() = default;
    QReplayParam(const QReplayParam &) = delete;
    QReplayParam &operator=(const QReplayParam &) = delete;

    bool init(QWidget *view, bool replayPages, const QList<int> &ids, float zoom)
    {
        m_pViewWidget = view;
        m_bReplayPages = replayPages;
        m_listIds = ids;
        m_fZoom = zoom;
        m_nState = 1;
        return true;
    }

    void setTempPage(IDrawPage *page) { m_pTempPage = page; }
    IDrawPage *getTempPage() const { return m_pTempPage; }
    void setDelay(unsigned int ms) { m_nDelay = ms; }
    unsigned int getDelay() const { return m_nDelay; }
    int getState() const { return m_nState; }
    void setPelanor(IPelanor *engine) { m_pPelanor = engine; }
    IPelanor *getPelanor() const { return m_pPelanor; }
    QWidget *getViewWidget() const { return m_pViewWidget; }
    float getViewZoom() const { return m_fZoom; }
    bool isStop() const { return m_bStop; }
    bool isReplayPages() const { return m_bReplayPages; }

    int getListIds(QList<int> &ids) const
    {
        ids = m_listIds;
        return int(ids.size());
    }

    QImage *getMemImage() { return &m_imageFrame; }
    void resizeImage(QSize size) { m_imageFrame = QImage(size, QImage::Format_ARGB32_Premultiplied); }

    // Guards the frame while the replay thread replaces it and the GUI thread paints it. The
    // replay thread holds it all the time it draws, and code that runs inside its drawing takes
    // it again, so it is recursive.
    QRecursiveMutex *frameLock() { return &m_mutexFrame; }

    // Replay thread: takes or gives back the frame for the whole of its drawing. The paced
    // waits let go of it meanwhile, so that the GUI thread can copy a finished frame.
    void lockFrameForReplay()
    {
        m_mutexFrame.lock();
        m_bFrameHeld = true;
    }
    void unlockFrameForReplay()
    {
        m_bFrameHeld = false;
        m_mutexFrame.unlock();
    }

    // GUI thread: the replay is being disposed of; every further wait returns at once.
    void setEnding() { m_bEnding = true; }
    bool isEnding() const { return m_bEnding; }

    bool attachThread(QThread *thread)
    {
        m_pThread = thread;
        return thread != nullptr;
    }
    QThread *getThread() const { return m_pThread; }

    // GUI thread: holding the pause lock blocks the replay thread at its next step.
    void pause()
    {
        if (!m_bPaused) {
            m_mutexPause.lock();
            m_bPaused = true;
            m_nState = 2;
        } else {
            m_mutexPause.unlock();
            m_bPaused = false;
            m_nState = 1;
        }
    }

    // GUI thread: the replay finishes the step it is in with the shortest waits.
    void stop()
    {
        if (m_bPaused) {
            m_mutexPause.unlock();
            m_bPaused = false;
        }
        m_bStop = true;
        m_nDelay = 0;
        m_nState = 0;
    }

    // Replay thread: one paced wait. Passes through the pause lock (blocking while paused),
    // then waits `ms` (or the context's delay for 0) while processing the thread's events;
    // every wait lasts at least 10 ms.
    // A replay being disposed of never waits; the frame lock, when the replay thread holds it,
    // is given up for the wait.
    void delay(unsigned int ms)
    {
        if (m_bEnding)
            return;
        const bool frameHeld = m_bFrameHeld && QThread::currentThread() == m_pThread;
        if (frameHeld)
            m_mutexFrame.unlock();

        m_mutexPause.lock();
        m_mutexPause.unlock();

        m_mutexDelay.lock();
        const qint64 wait = ms ? ms : m_nDelay.load();
        QElapsedTimer timer;
        timer.start();
        do {
            if (m_bEnding)
                break;
            const qint64 left = wait - timer.elapsed();
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(qMax<qint64>(left, 0)));
            QThread::msleep(10);
        } while (timer.elapsed() < wait);
        m_mutexDelay.unlock();

        if (frameHeld)
            m_mutexFrame.lock();
    }

    // The posted-update helper. Posts a repaint of the view rectangle (the whole view for a null
    // rectangle) to the view's thread; a view that is gone by then drops it. Replays run on their
    // own thread and widgets belong to the GUI thread, so every replay repaint goes through here.
    static void requestReplayRepaint(QReplayParam *replay, const QRect &viewRect)
    {
        QWidget *view = replay ? replay->getViewWidget() : nullptr;
        if (!view)
            return;
        // The view is the context object, so a view closed in the meantime drops the request.
        QMetaObject::invokeMethod(
            view,
            [view, viewRect]() {
                if (viewRect.isNull())
                    view->update();
                else
                    view->update(viewRect);
            },
            Qt::QueuedConnection);
    }

    // One step of a replay: asks the replay's view to repaint the page rectangle (mapped to the
    // view and grown by 5; the rectangle itself when the replay has no engine), then waits one
    // paced delay.
    static void replayStep(QReplayParam *replay, const QRect &pageRect)
    {
        if (!replay)
            return;
        IPelanor *engine = replay->getPelanor();
        QRect view = engine ? engine->rectFromDrawPageToView(pageRect) : pageRect;
        view.adjust(-5, -5, 5, 5);
        requestReplayRepaint(replay, view);
        replay->delay(0);
    }

private:
    QMutex m_mutexPause;
    QMutex m_mutexDelay;
    std::atomic<unsigned int> m_nDelay {16};
    std::atomic<int> m_nState {0};
    QWidget *m_pViewWidget = nullptr;
    QThread *m_pThread = nullptr;
    bool m_bReplayPages = true;
    bool m_bPaused = false;
    std::atomic<bool> m_bStop {false};
    float m_fZoom = 1.0f;
    QList<int> m_listIds;
    IDrawPage *m_pTempPage = nullptr;
    QImage m_imageFrame;
    IPelanor *m_pPelanor = nullptr;
    QRecursiveMutex m_mutexFrame;
    std::atomic<bool> m_bFrameHeld {false};
    std::atomic<bool> m_bEnding {false};
};

#endif // QREPLAYPARAM_H
