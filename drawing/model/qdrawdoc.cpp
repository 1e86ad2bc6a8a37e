/*
 * Keeps a document as an ordered list of page objects over a working package, which comes from a
 * library loaded at run time. init() must succeed first; then newFile() or one of the open methods
 * empties the old document, fills the package and builds the resource registry on it. After
 * opening, openPage() or addUnreadPages() fills the list, and attachPage() and detachPage() load
 * and unload page content. Callers give positions that count only pages not marked deleted, and
 * listIndexOf() turns them into list indexes. Operations that replace or release the package first
 * wait for a background page write.
 */
#include "qdrawdoc.h"

#include "ifolvaneument.h"
#include "qdrawpage.h"
#include "qpagewritejob.h"
#include "qresmgr.h"
#include "tagioparam.h"

#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTime>

namespace {

// Falls back to 1024 x 768 when there is no primary screen or it reports an empty size, so the
// default page size is never empty at construction.
QSize desktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize();
    return size.isValid() && !size.isEmpty() ? size : QSize(1024, 768);
}

} // namespace

QDrawDoc::QDrawDoc() : m_defaultSize(desktopSize()), m_library(QStringLiteral("Folvane")) { }

// The pages and the registry go first, while the package they work with still exists; the library
// goes last.
QDrawDoc::~QDrawDoc()
{
    clearDoc();
    releaseFolvaneModule();
}

// The month and day carry no leading zero but the time does: 7 March 2024, five past nine, gives
// "24-3-7 09:05:00".
QString QDrawDoc::newPageTitle()
{
    return QDate::currentDate().toString(QStringLiteral("yy-M-d")) + " "
        + QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

// On false m_pFolvane stays null, and newFile() and the open methods refuse to work on that.
bool QDrawDoc::init()
{
    if (!loadFolvaneModule())
        return false;
    m_pFolvane->init(QString(), true);
    m_pResMgr = nullptr;
    return true;
}

// The document must have been made with new, and no member may be touched after this call.
void QDrawDoc::release()
{
    delete this;
}

// False has two causes: the library did not load, which is logged, or its entry point is missing
// or returned null, which is not.
bool QDrawDoc::loadFolvaneModule()
{
    if (!m_library.load()) {
        qWarning("Folvane: dlopen(): %s\n", qPrintable(m_library.errorString()));
        return false;
    }
    m_pFolvane = createFolvane();
    return m_pFolvane != nullptr;
}

// The order matters: a background write may still be using the package, and the package's own code
// lives in the library, so the unload comes after everything else.
void QDrawDoc::releaseFolvaneModule()
{
    QPageWriteJob::wait();
    dropSavePackage();
    if (m_pFolvane)
        m_pFolvane->release(true);
    m_pFolvane = nullptr;
    m_library.unload();
}

IFolvaneument *QDrawDoc::createFolvane()
{
    const auto entry = m_library.entryPoint<FolvaneEntry>();
    return entry ? entry() : nullptr;
}

QString QDrawDoc::getDocPath() const
{
    return m_pFolvane ? m_pFolvane->getDocPath() : QString();
}

// Needs a non-null m_pFolvane that has just been filled, since the registry wraps that package's
// resource manager. QDrawPage holds the registry and folder in static members, so they apply to
// all pages at once, not to one document's.
void QDrawDoc::makeRegistry()
{
    releaseRegistry();
    m_pResMgr = new QResMgr(m_pFolvane->getWBResMgr());
    QDrawPage::m_pResMgr = m_pResMgr;
    QDrawPage::m_pTempPath = getDocPath();
}

// The cast holds because makeRegistry() stores a QResMgr here. Deleting null does nothing, so a
// repeated call is harmless; the static pointer is cleared too, so that pages do not keep a dead
// registry.
void QDrawDoc::releaseRegistry()
{
    delete static_cast<QResMgr *>(m_pResMgr);
    m_pResMgr = nullptr;
    QDrawPage::m_pResMgr = nullptr;
}

// Empties the document but keeps m_pFolvane, so that another file can be opened at once. Page
// pointers handed out earlier must not be used afterwards. Ids start from 0 again.
void QDrawDoc::clearDoc()
{
    for (IDrawPage *page : std::as_const(m_listPages))
        page->release();
    m_listPages.clear();
    // The package of the last save belongs to the document that goes.
    dropSavePackage();
    clearDocCmd();
    clearUndoCmd();
    releaseRegistry();
    m_strFilePath.clear();
    noteLessonFileOf(QString(), QString());
    m_nNextPageId = 0;
}

// The old document is already gone when the package refuses to start a new one, so false leaves an
// empty document. On success the first page gets id 0, as clearDoc() reset the counter.
bool QDrawDoc::newFile(QSize size)
{
    QPageWriteJob::wait();
    if (!m_pFolvane)
        return false;
    m_defaultSize = size.isValid() ? size : desktopSize();
    clearDoc();
    if (!m_pFolvane->newFile(QString(), true))
        return false;
    // The registry first: pages written below may register files.
    makeRegistry();
    insertPage(0, m_defaultSize);
    m_bModified = false;
    return true;
}

int QDrawDoc::openFile(const QString &path, const std::function<void(double)> &progress)
{
    QPageWriteJob::wait();
    if (!m_pFolvane)
        return 0;
    // An earlier openFileInStages() may have left this switched on, so it is set before each plain
    // opening.
    m_pFolvane->setUnpackPagesLater(false);
    return openPackage(path, progress);
}

// Shared by both ways of opening. The list is still empty when the page count is returned; the
// caller fills it. A failure returns 0 with the former document already cleared.
int QDrawDoc::openPackage(const QString &path, const std::function<void(double)> &progress)
{
    clearDoc();
    m_pFolvane->setOpenProgress(progress);
    const bool opened = m_pFolvane->openFile(path);
    // The callback is taken back at once, whether the opening worked or not, so that the package
    // cannot call it after the caller's captured state is gone.
    m_pFolvane->setOpenProgress({});
    if (!opened)
        return 0;
    makeRegistry();
    // When the path is not a regular file, the name stays empty as clearDoc() left it, and
    // isFileUntitle() answers true.
    if (QFileInfo(path).isFile()) {
        m_strFilePath = path;
        noteLessonFileOf(path, QFileInfo(path).canonicalFilePath());
    }
    m_bModified = false;
    return m_pFolvane->getPagesCount();
}

int QDrawDoc::openFileInStages(const QString &path, const std::function<void(double)> &progress)
{
    // An auto-save still writing may be asking the unpacking of the old folder for a file.
    QPageWriteJob::wait();
    if (!m_pFolvane)
        return 0;
    m_pFolvane->setUnpackPagesLater(true);
    const int count = openPackage(path, progress);
    // With nothing opened there are no pages to wait for, so the staged mode ends here; otherwise
    // it lasts until finishOpening().
    if (count <= 0)
        m_pFolvane->setUnpackPagesLater(false);
    return count;
}

void QDrawDoc::finishOpening()
{
    // Ending the unpacking lets go of what an auto-save write may be using right now.
    QPageWriteJob::wait();
    if (m_pFolvane)
        m_pFolvane->setUnpackPagesLater(false);
}

// Unlike openPackage(), this records no file name, so the document counts as untitled.
int QDrawDoc::openDoc(const QString &path)
{
    QPageWriteJob::wait();
    if (!m_pFolvane)
        return 0;
    clearDoc();
    if (!m_pFolvane->openDocument(path))
        return 0;
    makeRegistry();
    m_bModified = false;
    return m_pFolvane->getPagesCount();
}

// An index already in the list gives the page there; a further one is read from the package and
// appended. Open pages in ascending order, since appending places a page next in the list whatever
// its index was.
IDrawPage *QDrawDoc::openPage(int index)
{
    if (!m_pFolvane || index < 0)
        return nullptr;
    if (index < m_listPages.size())
        return getPageByIndex(index, false);
    auto *page = new QDrawPage(false);
    m_pFolvane->openPage(index);
    if (!page->read(m_pFolvane, index, 0)) {
        page->release();
        return nullptr;
    }
    m_listPages.append(page);
    // Keeps the counter above every id read: with the counter at 3, a page of id 7 moves it to 8,
    // so a page inserted later cannot share an id.
    if (page->getPageId() >= m_nNextPageId)
        m_nNextPageId = page->getPageId() + 1;
    return page;
}

namespace {

// Gives null for a null page or another kind of IDrawPage, so callers test the result.
QDrawPage *asDrawPage(IDrawPage *page)
{
    return dynamic_cast<QDrawPage *>(page);
}

} // namespace

int QDrawDoc::addUnreadPages()
{
    if (!m_pFolvane)
        return 0;
    const int count = m_pFolvane->getPagesCount();
    int listed = 0;
    // Starting at the list's size skips the pages already listed, which are taken to be the
    // package's first ones: with 10 pages and 1 listed, 9 are added. A missing id ends the loop
    // instead of being skipped, so list and package stay in step.
    for (int i = m_listPages.size(); i < count; ++i) {
        const int id = m_pFolvane->getPageIdByIndex(i);
        if (id < 0)
            break;
        auto *page = new QDrawPage(false);
        page->setPageId(id);
        page->setUnread(true);
        m_listPages.append(page);
        if (id >= m_nNextPageId)
            m_nNextPageId = id + 1;
        ++listed;
    }
    return listed;
}

bool QDrawDoc::isPageUnread(IDrawPage *page) const
{
    const QDrawPage *drawPage = asDrawPage(page);
    return drawPage && drawPage->isUnread();
}

bool QDrawDoc::isPageUnreadable(IDrawPage *page) const
{
    const QDrawPage *drawPage = asDrawPage(page);
    return drawPage && drawPage->isUnreadable();
}

bool QDrawDoc::isPageHeldBack(IDrawPage *page) const
{
    const QDrawPage *drawPage = asDrawPage(page);
    return drawPage && drawPage->isUnread() && !drawPage->isUnreadable() && m_pFolvane
        && m_pFolvane->isPageHeldBack(page->getPageId());
}

// The position counts read pages but not deleted ones: for a deleted, a read and an unread page it
// is 1. When null is returned, `index` is left untouched.
IDrawPage *QDrawDoc::firstUnreadPage(int *index) const
{
    int position = 0;
    for (IDrawPage *page : m_listPages) {
        if (page->isDelete())
            continue;
        const QDrawPage *drawPage = asDrawPage(page);
        if (drawPage && drawPage->isUnread() && !drawPage->isUnreadable() && !isPageHeldBack(page)) {
            if (index)
                *index = position;
            return page;
        }
        ++position;
    }
    return nullptr;
}

bool QDrawDoc::readUnreadPage(IDrawPage *page)
{
    QDrawPage *drawPage = asDrawPage(page);
    if (!drawPage || !drawPage->isUnread() || drawPage->isUnreadable() || !m_pFolvane)
        return false;
    // The working package lists the pages that are not deleted in the document's order.
    const int index = getPageIndexById(page->getPageId());
    // A package that has another page at this position would hand over the wrong content. The page
    // is not marked unreadable for that, since its file was not tried.
    if (index < 0 || m_pFolvane->getPageIdByIndex(index) != page->getPageId())
        return false;
    if (drawPage->read(m_pFolvane, index, 0)) {
        if (!drawPage->getKnownPageSize().isEmpty())
            return true;
        // A page of no size cannot be shown or drawn on: it is as damaged as one that is no page.
        drawPage->detachUnchanged();
        drawPage->setUnread(true);
    } else if (m_pFolvane->isPageFileHeldBack(page->getPageId())) {
        // Not read for want of room; a page whose own file is there, its record alone held back,
        // is damaged.
        return false;
    }
    // Reached by a page of empty size and by one whose read failed although its file was not held
    // back. The mark makes firstUnreadPage() pass over it, so reading ahead does not try it again
    // and again.
    drawPage->setUnreadable(true);
    return false;
}

// The package is remembered here for the destructor, so the object must end before the package is
// released. The setting is a plain on and off, not a count.
QDrawDoc::ReadingAhead::ReadingAhead(QDrawDoc *doc) : m_pFolvane(doc ? doc->m_pFolvane : nullptr)
{
    if (m_pFolvane)
        m_pFolvane->setReadingAhead(true);
}

QDrawDoc::ReadingAhead::~ReadingAhead()
{
    if (m_pFolvane)
        m_pFolvane->setReadingAhead(false);
}

void QDrawDoc::unloadRead(IDrawPage *page)
{
    if (QDrawPage *drawPage = asDrawPage(page))
        drawPage->detachUnchanged();
}

// A page that detachUnchanged() does not let go, or that is not a QDrawPage, takes the full
// detach.
bool QDrawDoc::leavePage(IDrawPage *page)
{
    QDrawPage *drawPage = asDrawPage(page);
    if (drawPage && drawPage->detachUnchanged())
        return true;
    return detachPage(page, 7);
}

QSize QDrawDoc::knownPageSize(IDrawPage *page)
{
    const QDrawPage *drawPage = asDrawPage(page);
    const QSize size = drawPage ? drawPage->getKnownPageSize() : QSize();
    return size.isValid() && !size.isEmpty() ? size : m_defaultSize;
}

// Deleted pages stay in the list but take up no position: in A, B (deleted), C, position 1 is list
// index 2. A position past the last remaining page gives -1.
int QDrawDoc::listIndexOf(int position) const
{
    if (position < 0)
        return -1;
    int n = 0;
    for (int i = 0; i < m_listPages.size(); ++i) {
        if (m_listPages.at(i)->isDelete())
            continue;
        if (n == position)
            return i;
        ++n;
    }
    return -1;
}

// Finds deleted pages too, unlike listIndexOf().
int QDrawDoc::listIndexOfId(int id) const
{
    for (int i = 0; i < m_listPages.size(); ++i)
        if (m_listPages.at(i)->getPageId() == id)
            return i;
    return -1;
}

IDrawPage *QDrawDoc::insertPage(int index, QSize size)
{
    auto *page = new QDrawPage(true);
    page->setPageId(m_nNextPageId++);
    page->setPageSize(size.isValid() ? size : m_defaultSize);
    page->setPageTitle(newPageTitle());
    // The id was assigned above, so no new one is asked for; this call also writes the page into
    // the package.
    insertPage(index, page, false);
    return page;
}

// On success the list holds the page and clearDoc() releases it. Pass newId for a page whose id
// may already be taken here.
bool QDrawDoc::insertPage(int index, IDrawPage *page, bool newId)
{
    if (!page)
        return false;
    index = qBound(0, index, int(m_listPages.size()));
    if (newId)
        page->setPageId(m_nNextPageId++);
    if (m_listPages.isEmpty()) {
        m_listPages.prepend(page);
    } else if (index == m_listPages.size()) {
        m_listPages.append(page);
    } else {
        // Deleted pages are stepped over: inserting at 1 into A, B (deleted), C puts the page
        // right before C. A position beyond the remaining pages appends.
        const int at = listIndexOf(index);
        if (at < 0)
            m_listPages.append(page);
        else
            m_listPages.insert(at, page);
    }
    if (m_pFolvane)
        page->save(m_pFolvane, index, IO_CONTENT);
    return true;
}

// The page is only marked and stays in the list, where its id still finds it; removePageByIndex()
// takes it out instead. Without a package the mark is set all the same, though the answer is
// false.
bool QDrawDoc::deletePageByIndex(int index)
{
    const int at = listIndexOf(index);
    if (at < 0)
        return false;
    IDrawPage *page = m_listPages.at(at);
    page->setDelete(true);
    return m_pFolvane && m_pFolvane->deletePage(page->getPageId(), false);
}

bool QDrawDoc::deletePageById(int id)
{
    const int at = listIndexOfId(id);
    if (at < 0)
        return false;
    m_listPages.at(at)->setDelete(true);
    return m_pFolvane && m_pFolvane->deletePage(id, false);
}

// The page leaves the list without being released, so it is the caller's from here on; clearDoc()
// no longer reaches it.
IDrawPage *QDrawDoc::removePageByIndex(int index)
{
    const int at = listIndexOf(index);
    if (at < 0)
        return nullptr;
    IDrawPage *page = m_listPages.takeAt(at);
    if (m_pFolvane)
        m_pFolvane->deletePage(page->getPageId(), false);
    return page;
}

IDrawPage *QDrawDoc::removePageById(int id)
{
    const int at = listIndexOfId(id);
    if (at < 0)
        return nullptr;
    IDrawPage *page = m_listPages.takeAt(at);
    if (m_pFolvane)
        m_pFolvane->deletePage(id, false);
    return page;
}

bool QDrawDoc::adjustPageIndex(int from, int to)
{
    const int at = listIndexOf(from);
    if (at < 0)
        return false;
    IDrawPage *page = m_listPages.takeAt(at);
    // `to` is looked up with the page already taken out, so it is the final position: moving A
    // from 0 to 2 in A, B, C, D finds D and gives B, C, A, D. Moving it to 3 finds no page and
    // appends.
    const int before = m_listPages.size() > to ? listIndexOf(to) : -1;
    if (before < 0)
        m_listPages.append(page);
    else
        m_listPages.insert(before, page);
    return m_pFolvane && m_pFolvane->adjustPageIndex(page->getPageId(), from, to);
}

// The result of attaching is not passed on: a page that could not be loaded is still returned.
IDrawPage *QDrawDoc::getPageByIndex(int index, bool attach)
{
    const int at = listIndexOf(index);
    if (at < 0)
        return nullptr;
    IDrawPage *page = m_listPages.at(at);
    if (attach)
        attachPage(page, 7);
    return page;
}

IDrawPage *QDrawDoc::getPageById(int id, bool attach)
{
    const int at = listIndexOfId(id);
    if (at < 0)
        return nullptr;
    IDrawPage *page = m_listPages.at(at);
    if (attach)
        attachPage(page, 7);
    return page;
}

// The reverse of listIndexOf(): gives a position, not a list index, and -1 for a deleted page as
// for an unknown id.
int QDrawDoc::getPageIndexById(int id)
{
    int n = 0;
    for (IDrawPage *page : std::as_const(m_listPages)) {
        if (page->isDelete()) {
            if (page->getPageId() == id)
                return -1;
            continue;
        }
        if (page->getPageId() == id)
            return n;
        ++n;
    }
    return -1;
}

bool QDrawDoc::attachPage(IDrawPage *page, unsigned int mode)
{
    if (!page)
        return false;
    // A page not read yet is checked first: attaching it straight away would make empty files
    // in place of one that cannot be read.
    const QDrawPage *drawPage = asDrawPage(page);
    if (drawPage && drawPage->isUnread()) {
        if (!readUnreadPage(page))
            return false;
        // The check left the content loaded but unattached; it is dropped so that attach() loads
        // the page itself in the mode asked for.
        unloadRead(page);
    }
    return page->attach(m_pFolvane, mode);
}

bool QDrawDoc::detachPage(IDrawPage *page, unsigned int mode)
{
    return page && page->detach(m_pFolvane, mode);
}

ResType QDrawDoc::queryResource(const QString &file, QString &storedPath, ResType type)
{
    return m_pResMgr ? m_pResMgr->queryResource(file, storedPath, type) : RES_NONE;
}

ResType QDrawDoc::getResourceType(const QString &name)
{
    return m_pResMgr ? m_pResMgr->getResourceType(name) : RES_NONE;
}

// Attaches the whole list, deleted pages included, and answers true even if some fail. endPrint()
// must follow with the same mode; beginPrintPage() avoids holding all pages at once.
bool QDrawDoc::beginPrint()
{
    for (IDrawPage *page : std::as_const(m_listPages))
        attachPage(page, 1);
    return true;
}

bool QDrawDoc::endPrint()
{
    for (IDrawPage *page : std::as_const(m_listPages))
        detachPage(page, 1);
    return true;
}

IDrawPage *QDrawDoc::beginPrintPage(int index)
{
    IDrawPage *page = getPageByIndex(index, false);
    if (page)
        attachPage(page, 1);
    return page;
}

bool QDrawDoc::endPrintPage(IDrawPage *page)
{
    // The list is searched by pointer before the page is used, so one no longer listed is refused
    // without being touched.
    return m_listPages.contains(page) && detachPage(page, 1);
}

// A path containing the temporary file's name also counts as untitled, wherever in the path it
// stands.
bool QDrawDoc::isFileUntitle() const
{
    return m_strFilePath.isEmpty() || m_strFilePath.contains(QLatin1String("~TempDocFile.kvd"));
}
