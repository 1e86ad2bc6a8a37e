// The document as the engine shows it: new documents, the current page and the file state.
#include "icommandbase.h"
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "qpageobserverevent.h"
#include "qpelanor.h"

#include <QWidget>

// Answers 0 on success and -1 when there is no document object or no document can be made. Failed
// opens and imports also call this with a default QSize() to fall back to a fresh document, so it
// has to cope with an engine that is already partly reset.
int QPelanor::newFile(QSize size)
{
    // A replay, playing or paused, reads the pages the new document lets go.
    replayEnd();
    // The reader's timer would otherwise go on fetching unread pages while the document is being
    // replaced.
    stopPageReader();
    if (m_pFocusGraphicsMgr)
        m_pFocusGraphicsMgr->clear();
    closeExclusiveTool();
    m_pCurGraphic = nullptr;
    if (m_pDrawCmd) {
        m_pDrawCmd->release();
        m_pDrawCmd = nullptr;
    }
    if (!m_pDrawDoc)
        return -1;
    // Without the package plug-in no document can be made: say so instead of reporting success.
    if (!m_pDrawDoc->newFile(size)) {
        // The old page must not stay current once newFile has failed; null and -1 together mean
        // that no page is shown.
        m_pCurPage = nullptr;
        m_nCurPageIndex = -1;
        return -1;
    }
    m_pCurPage = m_pDrawDoc->getPageByIndex(0, false);
    m_nCurPageIndex = m_pCurPage ? 0 : -1;
    m_pDrawDoc->setCurPage(nullptr);
    m_fViewZoom = 1.0f;
    if (m_pCurPage) {
        m_sizeCurPage = m_pCurPage->getPageSize();
        resizeMemImage(m_sizeCurPage);
        m_pCurPage->drawPage(m_memImage, m_fViewZoom, nullptr, true);
        m_memImageEx = m_memImage;
        m_pCurPage->updatePreview(m_sizePagePreview);
    }
    QDrawPage::m_strCurDocPath = m_pDrawDoc->getDocPath();
    const QColor background = m_pCurPage ? m_pCurPage->getBgColor() : QColor();
    // One event serves three notices, only its subtype changing. Its value 0 doubles as the page
    // index that PageSelected carries.
    QPageObserverEvent event(QEvent::Type(m_nObserverEventType), QPageObserverEvent::BackgroundChanged, 0);
    event.setBgColor(background);
    if (m_pViewWidget && m_pCurPage) {
        m_pViewWidget->setFixedSize(m_sizeCurPage);
        m_pViewWidget->update();
        // The flag drops only after a success, here or in showFirstPage, so a failed first attempt
        // still counts as the first.
        if (!m_bFirstDocument)
            sendToView(&event);
    }
    if (m_pPageObserver) {
        event.setSubType(QPageObserverEvent::NewDocument);
        sendToObserver(&event);
        event.setSubType(QPageObserverEvent::PageSelected);
        sendToObserver(&event);
    }
    m_bFirstDocument = false;
    return 0;
}

QString QPelanor::getDocPath() const
{
    return m_pDrawDoc ? m_pDrawDoc->getDocPath() : QString();
}

QSize QPelanor::getPageDefaultSize()
{
    return m_pDrawDoc ? m_pDrawDoc->getPageDefaultSize() : QSize();
}

int QPelanor::getPagesCount()
{
    return m_pDrawDoc ? m_pDrawDoc->getPagesCount() : 0;
}

bool QPelanor::isFileUntitle()
{
    return !m_pDrawDoc || m_pDrawDoc->isFileUntitle();
}

// The answer tells whether there was a document to mark, not the new state.
bool QPelanor::setFileModified(bool modified)
{
    if (!m_pDrawDoc)
        return false;
    m_pDrawDoc->setFileModified(modified);
    return true;
}

bool QPelanor::isFileModified()
{
    return m_pDrawDoc && m_pDrawDoc->isFileModified();
}

QString QPelanor::getFilePathName() const
{
    return m_pDrawDoc ? m_pDrawDoc->getFilePathName() : QString();
}

void QPelanor::setFilePathName(const QString &path)
{
    if (m_pDrawDoc)
        m_pDrawDoc->setFilePathName(path);
}

// Page walks count up until null comes back, so an index past the end must give null.
IDrawPage *QPelanor::getPageByIndex(int index, bool load)
{
    return m_pDrawDoc ? m_pDrawDoc->getPageByIndex(index, load) : nullptr;
}

IDrawPage *QPelanor::getPageByID(int id, bool load)
{
    return m_pDrawDoc ? m_pDrawDoc->getPageById(id, load) : nullptr;
}

// The list also holds deleted pages, so a place in it can differ from the index getPageByIndex
// takes. The static empty list keeps the returned reference valid without a document.
const QList<IDrawPage *> &QPelanor::getPagesList() const
{
    static const QList<IDrawPage *> none;
    return m_pDrawDoc ? m_pDrawDoc->getPagesList() : none;
}
