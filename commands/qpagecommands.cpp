/*
 * Runs, undoes and redoes the changes to a document's list of pages. A page id of -1 marks a
 * command that has not yet succeeded: the first run finds or makes its page and records the id,
 * and later runs rely on that id or on the page object the command holds. A page moves between
 * document and command as the same object, so exactly one of them owns it at a time. The document
 * is changed first, then the observer is told, and where the current page changes, the selection
 * comes last.
 */
#include "qpagecommands.h"

#include "idrawdoc.h"
#include "idrawpage.h"
#include "ipelanor.h"
#include "qcmdparam.h"
#include "qpageobserverevent.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// The import of a resource item made the page already; the command only takes it in.
constexpr unsigned int PageAlreadyMade = 123;
// Mode of IDrawDoc::detachPage: save the page into the working package and unload it.
constexpr unsigned int DetachSaveUnload = 7;

// A null result covers both a missing engine and a missing document. The commands test it before
// anything else, which is why the helpers below use the engine without a check of their own.
IDrawDoc *docOf(IPelanor *engine)
{
    return engine ? engine->getDrawDoc() : nullptr;
}

void notify(IPelanor *engine, QPageObserverEvent::SubType subType, int value)
{
    QWidget *observer = engine->getPageObserver();
    if (!observer)
        return;
    // sendEvent delivers before it returns, so the event can live on the stack and the observer
    // has dealt with the change before the caller selects a page.
    QPageObserverEvent event(QEvent::Type(PageObserverEventType), subType, value);
    QCoreApplication::sendEvent(observer, &event);
}

// Picks the page to show after a removal. With five pages, removing index 4 leaves four and gives
// min(4, 3) = 3, while removing index 1 stays at 1, now the page that followed. An empty list
// gives -1.
int lastIndexOr(IDrawDoc *doc, int index)
{
    return qMin(index, doc->getPagesCount() - 1);
}

} // namespace

// ---- the commands that hold a page

QPageCmdHolding::~QPageCmdHolding()
{
    // Only a page still out of the document is released here; insertHeld clears the pointer once
    // the document has taken the page.
    if (m_pPage)
        m_pPage->release();
}

bool QPageCmdHolding::init(QCmdParam &param)
{
    m_nIndex = param.getIntValue();
    return true;
}

bool QPageCmdHolding::holdRemoved(IPelanor *engine, IDrawPage *page)
{
    if (!page)
        return false;
    m_pPage = page;
    notify(engine, QPageObserverEvent::PageRemoved, m_nIndex);
    return true;
}

bool QPageCmdHolding::insertHeld(IDrawDoc *doc)
{
    if (!m_pPage || !doc->insertPage(m_nIndex, m_pPage, false))
        return false;
    // Ownership has passed to the document. Clearing the pointer keeps the destructor from
    // releasing the page and lets the next undo or delete get past its check for a held page.
    m_pPage = nullptr;
    return true;
}

void QPageCmdHolding::showInserted(IPelanor *engine, bool refresh)
{
    notify(engine, QPageObserverEvent::PageInserted, m_nIndex);
    engine->selectPageByIndex(m_nIndex, refresh);
}

// ---- new-page

bool QPageCmdNew::execute(IPelanor *engine, void *, unsigned int flags)
{
    IDrawDoc *doc = docOf(engine);
    if (!doc)
        return false;
    // The id is stored only once a page exists, so a failed first run can be tried again as a
    // first run.
    const bool first = m_nPageId == -1;
    if (first && flags == PageAlreadyMade) {
        IDrawPage *page = doc->getPageByIndex(m_nIndex, true);
        if (!page)
            return false;
        page->updatePreview(engine->getPagePreviewSize());
        m_nPageId = page->getPageId();
    } else if (first) {
        QColor color = Qt::white;
        // Colour and title area come from the page before the new one: for index 3 that is page 2.
        // At index 0 there is none, so the page stays white and gets no title area.
        IDrawPage *previous = m_nIndex > 0 ? doc->getPageByIndex(m_nIndex - 1, true) : nullptr;
        if (previous)
            color = previous->getBgColor();
        IDrawPage *page = doc->insertPage(m_nIndex, doc->getPageDefaultSize());
        // The title area is copied only once the new page exists: a copy has no owner otherwise.
        IPageTopic *topic = page && previous ? previous->cloneTopic() : nullptr;
        // The previous page is put away even when the insertion failed, but only after its colour
        // and title area have been read.
        if (previous)
            doc->detachPage(previous, DetachSaveUnload);
        if (!page)
            return false;
        page->setBgColor(color);
        if (topic)
            page->setTopic(topic);
        page->updatePreview(engine->getPagePreviewSize());
        m_nPageId = page->getPageId();
    } else if (!insertHeld(doc)) {
        // The page stays with the command until the document has really taken it.
        return false;
    }
    showInserted(engine, !first);
    return true;
}

bool QPageCmdNew::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawDoc *doc = docOf(engine);
    // A held page means the command is already undone. The test stands before the removal, so a
    // second undo neither takes out another page nor overwrites the held pointer.
    if (!doc || m_pPage || !holdRemoved(engine, doc->removePageById(m_nPageId)))
        return false;
    engine->selectPageByIndex(lastIndexOr(doc, m_nIndex), true);
    return true;
}

// ---- delete-page

bool QPageCmdDelete::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawDoc *doc = docOf(engine);
    if (!doc || m_pPage)
        return false;
    IDrawPage *page = nullptr;
    // The first run removes by index and learns the id from the removed page. A redo goes by id.
    if (m_nPageId == -1) {
        // The index the page had is where undo puts it back.
        if (m_nIndex < 0)
            m_nIndex = engine->getCurPageIndex();
        page = doc->removePageByIndex(m_nIndex);
        if (!page)
            return false;
        m_nPageId = page->getPageId();
    } else {
        page = doc->removePageById(m_nPageId);
    }
    if (!holdRemoved(engine, page))
        return false;
    engine->selectPageByIndex(lastIndexOr(doc, m_nIndex), true);
    return true;
}

bool QPageCmdDelete::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawDoc *doc = docOf(engine);
    // Fails when nothing is held, as when the deletion never ran or was already undone.
    if (!doc || !insertHeld(doc))
        return false;
    showInserted(engine, true);
    return true;
}

// ---- rename-page

bool QPageCmdTitle::init(QCmdParam &param)
{
    // The data is read as a pointer to a QString and copied; with no data the new title stays
    // empty.
    if (const QString *title = static_cast<const QString *>(param.getData()))
        m_strNewTitle = *title;
    return true;
}

void QPageCmdTitle::release()
{
    delete this;
}

bool QPageCmdTitle::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawDoc *doc = docOf(engine);
    if (!doc)
        return false;
    IDrawPage *page = nullptr;
    const bool first = m_nPageId == -1;
    if (first) {
        // Only the first run takes the current page. By the time of an undo or redo another page
        // may be current, so those look the page up by id.
        page = engine->getCurPage();
        if (!page)
            return false;
        m_nPageId = page->getPageId();
        // Read before the new title is set, and only on the first run, so a redo leaves the title
        // for undo untouched.
        m_strOldTitle = page->getPageTitle();
    } else {
        page = doc->getPageById(m_nPageId, true);
        if (!page)
            return false;
    }
    page->setPageTitle(m_strNewTitle);
    notify(engine, QPageObserverEvent::TitleChanged, doc->getPageIndexById(m_nPageId));
    // On the first run the page is the one being shown, so it is not unloaded.
    if (!first)
        doc->detachPage(page, DetachSaveUnload);
    return true;
}

bool QPageCmdTitle::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawDoc *doc = docOf(engine);
    IDrawPage *page = doc ? doc->getPageById(m_nPageId, true) : nullptr;
    if (!page)
        return false;
    page->setPageTitle(m_strOldTitle);
    notify(engine, QPageObserverEvent::TitleChanged, doc->getPageIndexById(m_nPageId));
    doc->detachPage(page, DetachSaveUnload);
    return true;
}

// ---- clone-page

bool QPageCmdClone::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawDoc *doc = docOf(engine);
    if (!doc)
        return false;
    if (m_nPageId == -1) {
        IDrawPage *page = engine->getCurPage();
        if (!page)
            return false;
        // Size and preview are brought up to date on the source page, before it is cloned.
        page->calcPageSize(doc->getPageDefaultSize());
        page->updatePreview(QSize(100, 75));
        IDrawPage *copy = page->clone();
        if (!copy)
            return false;
        // The copy goes right behind the given index. If the document refuses it, nobody else owns
        // it, so it is released here, and the index is still unchanged for another try.
        if (!doc->insertPage(m_nIndex + 1, copy, true)) {
            copy->release();
            return false;
        }
        // From here on the index is the copy's own place: given 2, the copy sits at 3, redo puts
        // it back at 3, and undo selects 3 - 1 = 2.
        m_nIndex = m_nIndex + 1;
        m_nPageId = copy->getPageId();
    } else if (!insertHeld(doc)) {
        return false;
    }
    showInserted(engine, true);
    return true;
}

bool QPageCmdClone::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawDoc *doc = docOf(engine);
    if (!doc || m_pPage || !holdRemoved(engine, doc->removePageById(m_nPageId)))
        return false;
    engine->selectPageByIndex(m_nIndex - 1, true);
    return true;
}

// ---- adjust-page

bool QPageCmdAdjust::init(QCmdParam &param)
{
    m_nTo = param.getIntValue();
    return true;
}

void QPageCmdAdjust::release()
{
    delete this;
}

bool QPageCmdAdjust::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawDoc *doc = docOf(engine);
    if (!doc)
        return false;
    // Both ends of the move are fixed on the first run and reused by redo. With five pages, a
    // destination of 9 becomes 4 and one of -2 becomes 0.
    if (m_nPageId == -1) {
        m_nFrom = engine->getCurPageIndex();
        IDrawPage *page = doc->getPageByIndex(m_nFrom, true);
        if (!page)
            return false;
        m_nPageId = page->getPageId();
        // A destination outside the list would leave undo moving some other page.
        m_nTo = qBound(0, m_nTo, doc->getPagesCount() - 1);
    }
    // The list is moved even when the working package lags behind; the package is rewritten
    // from the list at the next save.
    doc->adjustPageIndex(m_nFrom, m_nTo);
    notify(engine, QPageObserverEvent::PageMoved, m_nTo);
    engine->selectPageByIndex(m_nTo, true);
    return true;
}

bool QPageCmdAdjust::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawDoc *doc = docOf(engine);
    // The start index is still -1 when the command has never run, so there is no move to take
    // back.
    if (!doc || m_nFrom < 0)
        return false;
    // Undo is the same move with its ends swapped: 1 to 4 is taken back by 4 to 1.
    doc->adjustPageIndex(m_nTo, m_nFrom);
    notify(engine, QPageObserverEvent::PageMoved, m_nFrom);
    engine->selectPageByIndex(m_nFrom, true);
    return true;
}
