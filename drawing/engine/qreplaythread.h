#ifndef QREPLAYTHREAD_H
#define QREPLAYTHREAD_H

#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <memory>

class IDrawPage;
class QPelanor;
class QReplayParam;

// The replay's worker thread: rebuilds pages, or the selected objects of the current page, on
// the temporary page and the frame. The document's pages are attached and detached on the GUI
// thread only, at the worker's request; the object itself lives on the GUI thread.
class QReplayThread : public QThread
{
public:
    explicit QReplayThread(QPelanor *engine);
    ~QReplayThread() override;

    void setReplayParam(QReplayParam *param) { m_pParam = param; }

    // GUI thread, after the thread ended: detaches every page it still holds.
    void detachRemainingPages();

protected:
    void run() override;

private:
    struct PageRequest
    {
        QMutex mutex;
        QWaitCondition answered;
        bool done = false;
        bool cancelled = false;
        IDrawPage *page = nullptr;
    };

    void setupPage(IDrawPage *source);
    void replaySelection();
    void replayPages();
    // Worker: asks the GUI thread for the page and waits, watching the stop and ending flags.
    IDrawPage *fetchPage(int index);
    // Worker: hands the page back for detaching on the GUI thread.
    void returnPage(IDrawPage *page);
    bool isCut() const;

    QPelanor *m_pEngine;
    QReplayParam *m_pParam = nullptr;
    // GUI thread only: the pages attached for this replay and not yet detached.
    QList<IDrawPage *> m_listAttached;
};

#endif // QREPLAYTHREAD_H
