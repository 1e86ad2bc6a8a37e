// Pages as the engine shows them: the switch from page to page with its lazy loading, the page
// commands, background, grid and the lengthening of a page.
#include "copyfault.h"
#include "icommandbase.h"
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "ifolvaneument.h"
#include "iresmgr.h"
#include "iverrick.h"
#include "qcmdparam.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "qpageobserverevent.h"
#include "qpagewritejob.h"
#include "qpelanor.h"

#include <QFileInfo>
#include <QWidget>

namespace {

// Flag of the "clear" command: it runs from the user's request.
constexpr unsigned int ClearFromUser = 1;
// Lengthening adds this much to a page's height each time.
constexpr int ExtendStep = 300;

QSize scaled(QSize size, float zoom)
{
    return QSize(int(float(size.width()) * zoom), int(float(size.height()) * zoom));
}

} // namespace

QSize QPelanor::getPageSize(int index)
{
    if (index == -1)
        return scaled(m_sizeCurPage, m_fViewZoom);
    if (m_pDrawDoc && index >= 0 && index < m_pDrawDoc->getPagesCount()) {
        IDrawPage *page = m_pDrawDoc->getPageByIndex(index, false);
        if (page && page == m_pCurPage)
            return page->getPageSize();
        // Every other page answers from what it knew when it was last read: the strip asks for
        // every page, and loading each would read the whole document.
        if (page)
            return m_pDrawDoc->knownPageSize(page);
    }
    return getPageDefaultSize();
}

void QPelanor::showSelectedPage(int index)
{
    m_sizeCurPage = m_pCurPage->getPageSize();
    const QSize imageSize = scaled(m_sizeCurPage, m_fViewZoom);
    resizeMemImage(imageSize);
    m_nCurPageIndex = index;
    m_pCurPage->drawPage(m_memImage, m_fViewZoom, nullptr, true);
    m_memImageEx = m_memImage;

    QPageObserverEvent colour(QEvent::Type(PageObserverEventType), QPageObserverEvent::BackgroundChanged, 0);
    colour.setBgColor(m_pCurPage->getSpecialBgcolor() ? QColor(Qt::white) : m_pCurPage->getBgColor());
    sendToView(&colour);
    if (m_pViewWidget) {
        m_pViewWidget->setFixedSize(imageSize);
        m_pViewWidget->update();
    }
    QPageObserverEvent selected(QEvent::Type(m_nObserverEventType), QPageObserverEvent::PageSelected, index);
    sendToObserver(&selected);
}

int QPelanor::selectPageByIndex(int index, bool load)
{
    if (!m_pDrawDoc || index < 0 || index >= m_pDrawDoc->getPagesCount())
        return -1;
    closeExclusiveTool();
    IDrawPage *target = m_pDrawDoc->getPageByIndex(index, false);
    if (index == m_nCurPageIndex && target && m_pCurPage && target->getPageId() == m_pCurPage->getPageId())
        return index;
    // A page of a document still being read is read now; one that cannot be read is not shown
    // and the current page stays.
    if (target && m_pDrawDoc->isPageUnreadable(target))
        return -1;
    if (target && m_pDrawDoc->isPageUnread(target) && !readListedPage(target, index))
        return -1;
    endWaitingRecognition();
    clearFocus();
    m_pCurGraphic = nullptr;
    adjustExtendPageSize();
    if (m_pCurPage) {
        if (m_pCurPage->isModify()) {
            m_pCurPage->setModify(false);
            m_pCurPage->updatePreview(m_sizePagePreview);
        }
        // An unedited page is let go without being written: its files already hold it.
        m_pDrawDoc->leavePage(m_pCurPage);
        giveBackRoomOf(m_pCurPage);
        m_pCurPage = nullptr;
        m_nCurPageIndex = -1;
    }
    m_pCurPage = m_pDrawDoc->getPageByIndex(index, load);
    if (!m_pCurPage)
        return -1;
    showSelectedPage(index);
    return index;
}

int QPelanor::selectPageByID(int id)
{
    if (m_pCurPage && m_pCurPage->getPageId() == id)
        return m_nCurPageIndex;
    if (!m_pDrawDoc)
        return -1;
    return selectPageByIndex(m_pDrawDoc->getPageIndexById(id), true);
}

// A lesson larger than its working folder unpacks the pages it shows one by one: one only looked at
// gives its room back as it is left (its files, as unpacked, are held back again; the lesson file
// still holds them), so that paging through the whole lesson never fills the folder.
void QPelanor::giveBackRoomOf(IDrawPage *page)
{
    auto *drawPage = dynamic_cast<QDrawPage *>(page);
    IFolvaneument *folvane = m_pDrawDoc ? m_pDrawDoc->getFolvane() : nullptr;
    if (!drawPage || !folvane || !drawPage->isUnloaded() || page->isModify() || drawPage->isUnread())
        return;
    bool roomShort = false;
    for (int i = 0; !roomShort && i < m_pDrawDoc->getPagesCount(); ++i)
        roomShort = m_pDrawDoc->isPageHeldBack(m_pDrawDoc->getPageByIndex(i, false));
    if (!roomShort)
        return;
    // A write of the page still under way would change its files after they were judged.
    QPageWriteJob::wait();
    if (folvane->holdBackAgain(page->getPageId()))
        drawPage->setUnread(true);
}

// Paging steps over pages that cannot be read, also those found so only now, as the page is read
// for the step; where there is nothing else, the page stays. A page stepped over because the
// working folder lacks the room for it is named, with that cause.
int QPelanor::stepToPage(int from, int step)
{
    QList<int> heldBack;
    int shown = -1;
    for (int target = showablePageFrom(from, step); target >= 0; target = showablePageFrom(target + step, step)) {
        // The current page itself: every page on the way could not be read.
        if (target == m_nCurPageIndex)
            break;
        shown = selectPageByIndex(target, true);
        if (shown >= 0)
            break;
        IDrawPage *page = m_pDrawDoc->getPageByIndex(target, false);
        if (page && m_pDrawDoc->isPageHeldBack(page))
            heldBack.append(target + 1);
    }
    if (!heldBack.isEmpty()) {
        QUnreadablePagesEvent event;
        event.heldBack = heldBack;
        event.folder = m_pDrawDoc->getDocPath();
        sendToView(&event);
    }
    return shown >= 0 ? shown : m_nCurPageIndex;
}

int QPelanor::selectFirstPage()
{
    return isFirstPage() ? m_nCurPageIndex : stepToPage(0, 1);
}

int QPelanor::selectPrevPage()
{
    return isFirstPage() ? m_nCurPageIndex : stepToPage(m_nCurPageIndex - 1, -1);
}

int QPelanor::selectNextPage()
{
    return isLastPage() ? m_nCurPageIndex : stepToPage(m_nCurPageIndex + 1, 1);
}

int QPelanor::selectLastPage()
{
    return isLastPage() ? m_nCurPageIndex : stepToPage(getPagesCount() - 1, -1);
}

void QPelanor::showCurPage()
{
    if (!m_pCurPage)
        return;
    m_pCurPage->drawPage(m_memImage, m_fViewZoom, nullptr, false);
    m_memImageEx = m_memImage;
    drawFrames();
}

bool QPelanor::insertPage(int index)
{
    if (!m_pDrawDoc || !m_pVerrick)
        return false;
    endWaitingRecognition();
    if (m_pCurPage && m_pCurPage->isModify()) {
        m_pCurPage->setModify(false);
        m_pCurPage->updatePreview(m_sizePagePreview);
    }
    clearFocus();
    IPageCommand *command = m_pVerrick->newPageCommand(QStringLiteral("new-page"));
    if (!command)
        return false;
    QCmdParam param(static_cast<IPelanor *>(this));
    param.setIntValue(index);
    command->init(param);
    if (!command->execute(this, nullptr, 0)) {
        command->release();
        return false;
    }
    QEvent inserted {QEvent::Type(PageInsertedEventType)};
    sendToView(&inserted);
    m_pDrawDoc->pushCmd(command, nullptr, true);
    return true;
}

bool QPelanor::deletePage(int index)
{
    if (!m_pDrawDoc)
        return false;
    endWaitingRecognition();
    if (m_pDrawDoc->getPagesCount() == 1) {
        // The last page is never removed, only emptied.
        clearPage();
        return true;
    }
    if (!m_pVerrick)
        return false;
    IPageCommand *command = m_pVerrick->newPageCommand(QStringLiteral("delete-page"));
    if (!command)
        return false;
    QCmdParam param(static_cast<IPelanor *>(this));
    param.setIntValue(index == -1 ? m_nCurPageIndex : index);
    command->init(param);
    if (!command->execute(this, nullptr, 0)) {
        command->release();
        return false;
    }
    m_pDrawDoc->pushCmd(command, nullptr, true);
    return true;
}

IDrawPage *QPelanor::clonePage(int)
{
    QCmdParam param(static_cast<IPelanor *>(this));
    param.m_strType = param.m_strSubType = QStringLiteral("clone-page");
    param.setIntValue(m_nCurPageIndex);
    return executeCommand(QStringLiteral("clone-page"), &param, 0) ? m_pCurPage : nullptr;
}

bool QPelanor::renamePage(int, const QString &title)
{
    QString data = title;
    QCmdParam param(static_cast<IPelanor *>(this));
    param.m_strType = param.m_strSubType = QStringLiteral("rename-page");
    param.setData(&data);
    return executeCommand(QStringLiteral("rename-page"), &param, 0);
}

bool QPelanor::adjustPageIndex(int, int to)
{
    QCmdParam param(static_cast<IPelanor *>(this));
    param.setIntValue(to);
    return executeCommand(QStringLiteral("adjust-page"), &param, 0);
}

void QPelanor::clearPage()
{
    if (!m_pCurPage || m_pCurPage->getGraphicsCount() == 0)
        return;
    clearFocus();
    m_rectUpdate = focusBound();
    if (m_pFocusGraphicsMgr)
        m_pFocusGraphicsMgr->clear();
    closeExclusiveTool();
    m_pCurGraphic = nullptr;
    executeCommand(QStringLiteral("clear"), nullptr, ClearFromUser);
}

bool QPelanor::modifyPageBgColor(QColor color)
{
    QCmdParam param(static_cast<IPelanor *>(this));
    param.m_strType = QStringLiteral("modify-pagebg");
    param.m_strSubType = QStringLiteral("modify-pagebg-color");
    param.setData(&color);
    return executeCommand(QStringLiteral("modify-pagebg"), &param, 0);
}

bool QPelanor::insertTemplate(const QString &file, tagCopyFault *fault)
{
    if (fault)
        *fault = tagCopyFault();
    if (!m_pDrawDoc || m_pDrawDoc->getResourceType(file) == RES_RESITEM)
        return false;
    // A file that is not there would be registered all the same and leave the page without a
    // background.
    const QFileInfo info(file);
    if (!info.isFile()) {
        qWarning("insertTemplate: %s is not a readable file", qPrintable(file));
        if (fault)
            fault->kind = info.exists() ? tagCopyFault::SourceNotPlain : tagCopyFault::SourceMissing;
        return false;
    }
    QString stored;
    if (m_pDrawDoc->queryResource(file, stored, RES_TEMPLATE) != RES_TEMPLATE || stored.isEmpty()) {
        if (fault && m_pDrawDoc->getResMgr())
            *fault = m_pDrawDoc->getResMgr()->copyFault();
        return false;
    }
    QCmdParam param(static_cast<IPelanor *>(this));
    param.m_strType = QStringLiteral("modify-pagebg");
    param.m_strSubType = QStringLiteral("modify-template");
    param.setData(&stored);
    return executeCommand(QStringLiteral("modify-pagebg"), &param, 0);
}

bool QPelanor::deleteTemplate()
{
    return false;
}

bool QPelanor::setPageGrid(tagPageGrid *grid)
{
    if (!m_pCurPage || !m_pDrawDoc || !m_pViewWidget)
        return false;
    if (!m_pCurPage->setPageGrid(grid))
        return false;
    // The grid is a setting of the page, not an edit: it does not enter the history.
    m_pCurPage->setModify(true);
    m_pDrawDoc->setFileModified(true);
    m_pCurPage->drawPage(m_memImage, m_fViewZoom, nullptr, true);
    m_memImageEx = m_memImage;
    drawFrames();
    m_pViewWidget->update();
    return true;
}

bool QPelanor::getPageGrid(tagPageGrid *grid)
{
    return m_pCurPage && m_pCurPage->getPageGrid(grid);
}

bool QPelanor::isShowGrid()
{
    return m_pCurPage && m_pCurPage->isShowGrid();
}

bool QPelanor::isPageEmpty()
{
    return m_pCurPage && m_pCurPage->isEmpty(true);
}

bool QPelanor::isCanAdjustPage()
{
    return m_pCurPage && m_pCurPage->getPageFormat() != PAGEFORMAT_DOC;
}

bool QPelanor::isCanModifyPageBg()
{
    return m_pCurPage && m_pCurPage->getPageFormat() == PAGEFORMAT_KVD;
}

bool QPelanor::isCanExtendPage()
{
    // Bounded by the default page width, so a page grows to about three screens at most.
    return m_pDrawDoc && m_pCurPage && m_pCurPage->getPageFormat() == PAGEFORMAT_KVD
        && m_sizeCurPage.height() < 3 * m_pDrawDoc->getPageDefaultSize().width();
}

bool QPelanor::extendPage(int)
{
    if (!m_pCurPage || !m_pDrawDoc || !isCanExtendPage())
        return false;
    QSize size = m_pCurPage->getPageSize();
    if (!lengthenedByUs())
        m_lengthening = Lengthening {m_pCurPage, m_pCurPage->getPageId(), size.height(), 0};
    size.rheight() += ExtendStep;
    m_lengthening.heightAfter = size.height();
    m_pCurPage->setPageSize(size);
    m_pCurPage->setModify(true);
    m_sizeCurPage = size;
    resizeMemImage(scaled(size, m_fViewZoom));
    m_pCurPage->drawPage(m_memImage, m_fViewZoom, nullptr, true);
    m_memImageEx = m_memImage;
    drawFrames();
    return true;
}

bool QPelanor::extendImage()
{
    if (!m_pCurPage || m_pCurPage->getPageSize() == m_sizeCurPage)
        return false;
    m_sizeCurPage = m_pCurPage->getPageSize();
    resizeMemImage(scaled(m_sizeCurPage, m_fViewZoom));
    m_pCurPage->drawPage(m_memImage, m_fViewZoom, nullptr, true);
    m_memImageEx = m_memImage;
    drawFrames();
    return true;
}

bool QPelanor::lengthenedByUs() const
{
    return m_pCurPage && m_lengthening.page == m_pCurPage && m_lengthening.pageId == m_pCurPage->getPageId()
        && m_pCurPage->getPageSize().height() == m_lengthening.heightAfter;
}

void QPelanor::adjustExtendPageSize()
{
    if (!m_pCurPage)
        return;
    // Only what this engine added while the page was shown is taken back, down to the content and
    // never below the height the page had: a page stored wider or taller than the screen keeps its
    // size, and a page that was not lengthened is not changed at all.
    if (lengthenedByUs()) {
        const QSize size = m_pCurPage->getPageSize();
        if (m_pCurPage->calcPageSize(QSize(size.width(), m_lengthening.heightBefore)))
            m_pCurPage->setModify(true);
    }
    m_lengthening = Lengthening();
    m_sizeCurPage = m_pCurPage->getPageSize();
}

// Why no page of an opened lesson can be shown, when pages were held back for want of room.
tagOpenFailure QPelanor::heldBackOpenFailure(int count)
{
    tagOpenFailure failure;
    IFolvaneument *folvane = m_pDrawDoc->getFolvane();
    for (int i = 0; folvane && i < count; ++i) {
        IDrawPage *page = m_pDrawDoc->getPageByIndex(i, false);
        if (page && m_pDrawDoc->isPageHeldBack(page)) {
            failure.cause = tagOpenFailure::Cause::NoRoom;
            failure.folder = QFileInfo(m_pDrawDoc->getDocPath()).absolutePath();
            failure.needed = qMax<qint64>(failure.needed, folvane->heldBackRoom(page->getPageId()));
        }
    }
    if (failure.cause == tagOpenFailure::Cause::NoRoom)
        failure.available = folvane->freeRoom();
    return failure;
}
