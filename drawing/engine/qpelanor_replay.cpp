// Replay of pages and of the selected objects on the replay thread.
#include "ifocusgraphicsmgr.h"
#include "qcompasses.h"
#include "qdrawpage.h"
#include "qpelanor.h"
#include "qreplayparam.h"
#include "qreplaythread.h"

#include <QWidget>

#include <cstring>

void QPelanor::replaySelGraphics(unsigned int delay)
{
    closeExclusiveTool();
    disposeReplay();
    QList<int> ids;
    if (m_pFocusGraphicsMgr)
        m_pFocusGraphicsMgr->getFocusGraphicsIDSpecialInterFace(ids, true);
    startReplay(false, ids, delay);
}

void QPelanor::replaySelPages(const QList<int> &pages, unsigned int delay)
{
    closeExclusiveTool();
    if (m_pCompasses)
        setCurCmdType("arrow", "arrow");
    disposeReplay();
    startReplay(true, pages, delay);
}

void QPelanor::startReplay(bool pages, const QList<int> &ids, unsigned int delay)
{
    // The replay thread reads pages itself: none may still be read from the event loop then.
    readRemainingPages();
    m_pReplayParam = new QReplayParam;
    auto *temp = new QDrawPage(true);
    temp->setReplayFlag(true);
    m_pReplayParam->init(m_pViewWidget, pages, ids, m_fViewZoom);
    m_pReplayParam->setTempPage(temp);
    m_pReplayParam->setDelay(delay);
    m_pReplayParam->setPelanor(this);
    m_imageReplayCopy = QImage();

    m_pReplayThread = new QReplayThread(this);
    m_pReplayThread->setReplayParam(m_pReplayParam);
    m_pReplayThread->start(QThread::InheritPriority);
    if (m_pViewWidget)
        m_pViewWidget->setCursor(Qt::ForbiddenCursor);
}

void QPelanor::disposeReplay()
{
    // The thread is told to finish with no more waits and is waited for; only then are its
    // pages, context and temporary page freed. A thread is never cut off in the middle.
    if (m_pReplayParam) {
        m_pReplayParam->stop();
        m_pReplayParam->setEnding();
    }
    if (m_pReplayThread) {
        m_pReplayThread->wait();
        m_pReplayThread->detachRemainingPages();
        delete m_pReplayThread;
        m_pReplayThread = nullptr;
    }
    if (m_pReplayParam) {
        if (IDrawPage *temp = m_pReplayParam->getTempPage())
            temp->release();
        delete m_pReplayParam;
        m_pReplayParam = nullptr;
    }
    m_imageReplayCopy = QImage();
}

void QPelanor::replayPause()
{
    if (m_pReplayParam)
        m_pReplayParam->pause();
}

void QPelanor::replayStop()
{
    if (m_pReplayParam)
        m_pReplayParam->stop();
}

void QPelanor::replayEnd()
{
    disposeReplay();
    if (m_pViewWidget)
        m_pViewWidget->setCursor(m_cursor);
}

void QPelanor::setReplayDelay(unsigned int delay)
{
    if (m_pReplayParam)
        m_pReplayParam->setDelay(delay);
}

unsigned int QPelanor::getReplayDelay() const
{
    return m_pReplayParam ? m_pReplayParam->getDelay() : 0;
}

int QPelanor::getReplayState() const
{
    return m_pReplayParam ? m_pReplayParam->getState() : 0;
}

QImage *QPelanor::getReplayImage()
{
    if (!m_pReplayParam)
        return nullptr;
    // The host gets a copy: the frame itself is drawn, and replaced, by the replay thread.
    // While the thread draws, the last copy stands.
    QRecursiveMutex *lock = m_pReplayParam->frameLock();
    if (lock->tryLock()) {
        const QImage *frame = m_pReplayParam->getMemImage();
        // The same buffer is refilled while the size stays, which saves a large allocation.
        if (m_imageReplayCopy.size() == frame->size() && m_imageReplayCopy.format() == frame->format()
            && !frame->isNull())
            std::memcpy(m_imageReplayCopy.bits(), frame->constBits(), size_t(frame->sizeInBytes()));
        else
            m_imageReplayCopy = frame->copy();
        lock->unlock();
    }
    return &m_imageReplayCopy;
}
