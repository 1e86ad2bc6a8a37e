#include "qreplaythread.h"

#include "idrawdoc.h"
#include "idrawpage.h"
#include "igraphicbase.h"
#include "iwbfrontpage.h"
#include "qpelanor.h"
#include "qreplayparam.h"
#include "safenumbers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

namespace {
constexpr int EventReplayEnded = 1002;
} // namespace

QReplayThread::QReplayThread(QPelanor *engine) : m_pEngine(engine) { }

QReplayThread::~QReplayThread()
{
    // The engine waits for the thread before it deletes it; this only covers a thread that was
    // never started or has ended.
    wait();
}

bool QReplayThread::isCut() const
{
    return m_pParam->isStop() || m_pParam->isEnding();
}

void QReplayThread::run()
{
    if (!m_pParam) {
        qWarning("Thread uninitlized!");
        return;
    }
    m_pParam->attachThread(this);
    if (!m_pParam->getTempPage())
        return;
    m_pParam->lockFrameForReplay();
    if (m_pParam->isReplayPages())
        replayPages();
    else
        replaySelection();
    m_pParam->unlockFrameForReplay();
    // A replay that is being disposed of has no end to announce: the host asked for it, and a
    // late end event would be taken for the end of the next replay.
    if (m_pParam->isEnding())
        return;
    if (QWidget *view = m_pParam->getViewWidget())
        QCoreApplication::postEvent(view, new QEvent(QEvent::Type(EventReplayEnded)));
}

void QReplayThread::replaySelection()
{
    IDrawPage *current = m_pEngine->getCurPage();
    if (!current)
        return;
    setupPage(current);
    QList<int> ids;
    m_pParam->getListIds(ids);
    // The objects that are not replayed stand on the temporary page from the start.
    QList<IGraphicBase *> clones;
    current->cloneGraphics(clones, ids, 1);
    m_pParam->getTempPage()->addGraphics(clones, false, false);
    current->replay(m_pParam, &ids);
}

void QReplayThread::replayPages()
{
    QList<int> ids;
    m_pParam->getListIds(ids);
    for (int index : std::as_const(ids)) {
        if (isCut())
            break;
        // No drawing while the GUI thread loads the page: the frame is free meanwhile.
        m_pParam->unlockFrameForReplay();
        IDrawPage *page = fetchPage(index);
        m_pParam->lockFrameForReplay();
        if (!page)
            continue;
        if (!isCut()) {
            setupPage(page);
            page->replay(m_pParam, nullptr);
        }
        returnPage(page);
    }
}

void QReplayThread::setupPage(IDrawPage *source)
{
    IDrawPage *temp = m_pParam->getTempPage();
    QList<IGraphicBase *> old;
    temp->removeAllGraphics(old);
    for (IGraphicBase *graphic : std::as_const(old))
        graphic->release();
    const QSize size = source->getPageSize();
    temp->setPageSize(size);
    temp->setBgColor(source->getBgColor());
    tagPageGrid grid;
    if (source->getPageGrid(&grid))
        temp->setPageGrid(&grid);
    const QString bgTemplate = source->getBgTemplate();
    if (!bgTemplate.isEmpty())
        temp->setBgTemplate(bgTemplate, QSize());
    const double zoom = m_pParam->getViewZoom();
    m_pParam->resizeImage(QSize(SafeNumbers::toInt(size.width() * zoom), SafeNumbers::toInt(size.height() * zoom)));
}

IDrawPage *QReplayThread::fetchPage(int index)
{
    auto request = std::make_shared<PageRequest>();
    QMetaObject::invokeMethod(
        this,
        [this, index, request]() {
            QMutexLocker lock(&request->mutex);
            if (!request->cancelled && !isCut()) {
                request->page = m_pEngine->getPageByIndex(index, true);
                if (request->page)
                    m_listAttached.append(request->page);
            }
            request->done = true;
            request->answered.wakeAll();
        },
        Qt::QueuedConnection);
    QMutexLocker lock(&request->mutex);
    while (!request->done) {
        if (isCut()) {
            request->cancelled = true;
            return nullptr;
        }
        request->answered.wait(&request->mutex, 10);
    }
    return request->page;
}

void QReplayThread::returnPage(IDrawPage *page)
{
    QMetaObject::invokeMethod(
        this,
        [this, page]() {
            if (!m_listAttached.removeOne(page))
                return;
            if (IDrawDoc *doc = m_pEngine->getDrawDoc())
                doc->detachPage(page, 7);
        },
        Qt::QueuedConnection);
}

void QReplayThread::detachRemainingPages()
{
    IDrawDoc *doc = m_pEngine->getDrawDoc();
    for (IDrawPage *page : std::as_const(m_listAttached)) {
        if (doc)
            doc->detachPage(page, 7);
    }
    m_listAttached.clear();
}
