/*
 * Passes page calls on to the content and record, guarding for a part that is not loaded, and
 * keeps marks beside them: whether memory may differ from the files, and from which object upward
 * the thumbnail is out of date. attach() and detach() count the page's users and move the parts
 * between the working package and memory; the last detach writes them back or just lets them go.
 * Editing relies on an order of calls: objects are added first and their command is pushed
 * afterwards, which is how pushCmd() tells a new object from a stroke joined into an old one.
 */
#include "qdrawpage.h"

#include "icommandbase.h"
#include "ifolvaneument.h"
#include "igraphicbase.h"
#include "iwbfrontpage.h"
#include "iwbrecordpage.h"
#include "qfrontpage.h"
#include "qpagepreview.h"
#include "qpagetopic.h"
#include "qpagewritejob.h"
#include "qrecordpage.h"
#include "qreplayparam.h"
#include "tagioparam.h"

#include <QPainter>

#include <algorithm>
#include <limits>

// Start out null and are copied into the context of each read by fillReadContext(); release()
// leaves them alone, as they belong to no single page.
ISombrix *QDrawPage::m_pSombrix = nullptr;
IVerrick *QDrawPage::m_pVerrick = nullptr;
IResMgr *QDrawPage::m_pResMgr = nullptr;
QString QDrawPage::m_pTempPath;
QString QDrawPage::m_strCurDocPath;

// Without parts the page starts unloaded and unattached, for attach() or read() to fill. With
// parts it already counts as attached once: a further attach() makes 2 and reads nothing, while a
// single detach() brings the count to 0 and may unload it.
QDrawPage::QDrawPage(bool withParts)
{
    if (withParts) {
        m_pContent = new QFrontPage;
        m_pRecord = new QRecordPage;
        m_pPreview = new QPagePreview;
        m_nAttach = 1;
        // Made in memory: nothing of it is in the files yet.
        m_bChanged = true;
    }
}

void QDrawPage::release()
{
    // A page write still running is waited for before the page and its parts go away.
    QPageWriteJob::wait();
    if (m_pContent)
        m_pContent->release();
    if (m_pRecord)
        m_pRecord->release();
    if (m_pPreview)
        m_pPreview->release();
    // The page must have been made with new, and the caller's pointer is dead after this.
    delete this;
}

void QDrawPage::setPageFormate(PageFormat format)
{
    touch();
    if (m_pContent)
        m_pContent->setPageFormate(format);
}

PageFormat QDrawPage::getPageFormat()
{
    return m_pContent ? m_pContent->getPageFormat() : PAGEFORMAT_NONE;
}

// The size is compared with the size read from the files instead (hasUnwrittenChanges): leaving a
// page takes back a lengthening, which should not count as a change when it ends where it began.
void QDrawPage::setPageSize(QSize size)
{
    lowerPreviewChangedFrom(PageChanged);
    if (m_pContent) {
        m_pContent->setPageSize(size);
        // Read back rather than copied from the argument, so that the size answered after
        // unloading is the one the content really took.
        m_sizeKnown = m_pContent->getPageSize();
    }
}

QSize QDrawPage::getPageSize()
{
    return m_pContent ? m_pContent->getPageSize() : QSize();
}

QSize QDrawPage::getKnownPageSize() const
{
    return m_pContent ? m_pContent->getPageSize() : m_sizeKnown;
}

bool QDrawPage::setBgColor(QColor color)
{
    touch();
    return m_pContent && m_pContent->setBgColor(color);
}

QColor QDrawPage::getBgColor()
{
    return m_pContent ? m_pContent->getBgColor() : QColor(Qt::white);
}

void QDrawPage::setSpecialBgColor(bool special)
{
    touch();
    if (m_pContent)
        m_pContent->setSpecialBgColor(special);
}

bool QDrawPage::getSpecialBgcolor()
{
    return m_pContent && m_pContent->getSpecialBgcolor();
}

bool QDrawPage::setBgTemplate(const QString &path, QSize size)
{
    touch();
    return m_pContent && m_pContent->setBgTemplate(path, size);
}

QString QDrawPage::getBgTemplate()
{
    return m_pContent ? m_pContent->getBgTemplate() : QString();
}

void QDrawPage::setPageTitle(const QString &title)
{
    touch();
    // Kept here as well as in the content, so that getPageTitle() still answers while the content
    // is unloaded.
    m_strTitle = title;
    if (m_pContent)
        m_pContent->setPageTitle(title);
}

bool QDrawPage::setPageGrid(tagPageGrid *grid)
{
    touch();
    return m_pContent && m_pContent->setPageGrid(grid);
}

bool QDrawPage::getPageGrid(tagPageGrid *grid)
{
    return m_pContent && m_pContent->getPageGrid(grid);
}

bool QDrawPage::isShowGrid()
{
    return m_pContent && m_pContent->isShowGrid();
}

bool QDrawPage::isHadTemplate()
{
    return m_pContent && m_pContent->isHadTemplate();
}

void QDrawPage::startTopicEdit()
{
    // The title area's objects join the others while it is edited.
    lowerPreviewChangedFrom(PageChanged);
    if (m_pContent)
        m_pContent->startTopicEdit();
}

void QDrawPage::endTopicEdit(unsigned int flags, QRect rect)
{
    touch();
    // The editing flag is shared by all pages, so it is cleared even when the content is gone;
    // left set, isTopicEditting() would go on answering true for every page.
    if (m_pContent)
        m_pContent->endPageEdit(flags, rect);
    else
        QFrontPage::m_bEditingTopic = false;
}

// Without content there is no title area to delete, which counts as done: the answer is true where
// setBgColor() and its like answer false.
bool QDrawPage::deleteTopic()
{
    touch();
    return !m_pContent || m_pContent->deleteTopic();
}

bool QDrawPage::isTopicEditting()
{
    return QFrontPage::m_bEditingTopic;
}

bool QDrawPage::isHadTopic()
{
    return m_pContent && m_pContent->isHadTopic();
}

// Parts that are loaded are cloned; a missing content or record becomes an empty one, so the copy
// can be edited at once. The copy counts as attached once and as changed, since no file holds it,
// and its id stays 0 until setPageId() or read() gives it one.
IDrawPage *QDrawPage::clone()
{
    auto *copy = new QDrawPage(false);
    if (m_pContent)
        copy->m_pContent = m_pContent->clone();
    if (m_pPreview)
        copy->m_pPreview = m_pPreview->clone();
    copy->m_pRecord = m_pRecord ? m_pRecord->clone() : new QRecordPage;
    if (!copy->m_pContent)
        copy->m_pContent = new QFrontPage;
    copy->m_nAttach = 1;
    copy->m_sizeKnown = getKnownPageSize();
    copy->m_bChanged = true;
    // Comes after the content is in place, so that the title reaches the content as well as the
    // page.
    copy->setPageTitle(m_strTitle);
    return copy;
}

IPageTopic *QDrawPage::cloneTopic()
{
    return m_pContent ? m_pContent->cloneTopic() : nullptr;
}

void QDrawPage::setTopic(IPageTopic *topic)
{
    touch();
    if (m_pContent) {
        m_pContent->setTopic(topic);
    } else if (topic) {
        // The page owns it now but cannot keep it while unloaded.
        static_cast<QPageTopic *>(topic)->release();
    }
}

bool QDrawPage::calcPageSize(QSize base)
{
    // When the content answers false, the thumbnail and the known size stay as they are. On
    // success m_bChanged is not set either: hasUnwrittenChanges() notices the new size by
    // comparing it with m_sizeRead.
    if (!m_pContent || !m_pContent->calcPageSize(base))
        return false;
    lowerPreviewChangedFrom(PageChanged);
    m_sizeKnown = m_pContent->getPageSize();
    return true;
}

void QDrawPage::addGraphic(IGraphicBase *graphic, bool newId, bool groupAware)
{
    // Leaves the thumbnail's lower objects valid and sets m_bAppended, which the next pushCmd()
    // reads. Adding must therefore come before its command is pushed, or the command is taken for
    // a stroke joined into an existing object.
    touchAppended();
    if (m_pContent)
        m_pContent->addGraphic(graphic, newId, groupAware);
}

int QDrawPage::addGraphics(QList<IGraphicBase *> &graphics, bool newId, bool groupAware)
{
    touchAppended();
    return m_pContent ? m_pContent->addGraphics(graphics, newId, groupAware) : 0;
}

bool QDrawPage::insertGraphicAfter(int index, IGraphicBase *graphic, bool newId)
{
    // The object lands between others, so the thumbnail cannot simply be painted on as it can
    // after addGraphic().
    touch();
    return m_pContent && m_pContent->insertGraphicAfter(index, graphic, newId);
}

int QDrawPage::getGraphicsCount()
{
    return m_pContent ? m_pContent->getGraphicsCount() : 0;
}

IGraphicBase *QDrawPage::removeGraphic(int id)
{
    m_bChanged = true;
    if (!m_pContent)
        return nullptr;
    // The place is looked up before the removal, while the object is still in the list. With five
    // objects and the third one removed, the mark drops to 2 at most: objects 0 and 1 still match
    // the thumbnail.
    const QList<IGraphicBase *> &objects = m_pContent->graphics();
    const auto at
        = std::find_if(objects.cbegin(), objects.cend(), [id](IGraphicBase *g) { return g->getGraphicID() == id; });
    // Only what lay above the removed object is painted again; an object of the title area is
    // painted with the page itself.
    lowerPreviewChangedFrom(at == objects.cend() ? PageChanged : qsizetype(at - objects.cbegin()));
    // Tells settleUndoneNew() that the undo of a "new" command did take out a whole object, not
    // just a stroke within one.
    m_bUndoingNew = false;
    return m_pContent->removeGraphic(id);
}

IGraphicBase *QDrawPage::getGraphic(int id)
{
    return m_pContent ? m_pContent->getGraphic(id) : nullptr;
}

int QDrawPage::getGraphicIndex(int id)
{
    return m_pContent ? m_pContent->getGraphicIndex(id) : 0;
}

// Without content the list is left as it was passed and its own length is returned: a list of 3
// answers 3, not 0. The getAll functions below and the removeAllGraphics() that takes a list do
// the same.
int QDrawPage::cloneGraphics(QList<IGraphicBase *> &graphics, QList<int> &ids, unsigned int flags)
{
    return m_pContent ? m_pContent->cloneGraphics(graphics, ids, flags) : graphics.size();
}

int QDrawPage::getAllGraphics(QList<IGraphicBase *> &graphics, bool skipLocked)
{
    return m_pContent ? m_pContent->getAllGraphics(graphics, skipLocked) : graphics.size();
}

int QDrawPage::getAllErasableGraphics(QList<IGraphicBase *> &graphics, bool skipLocked)
{
    return m_pContent ? m_pContent->getAllErasableGraphics(graphics, skipLocked) : graphics.size();
}

int QDrawPage::getAllScrapeGraphics(QList<IGraphicBase *> &graphics, bool skipLocked)
{
    return m_pContent ? m_pContent->getAllScrapeGraphics(graphics, skipLocked) : graphics.size();
}

int QDrawPage::removeAllGraphics()
{
    touch();
    return m_pContent ? m_pContent->removeAllGraphics() : 0;
}

int QDrawPage::removeAllGraphics(QList<IGraphicBase *> &graphics)
{
    touch();
    return m_pContent ? m_pContent->removeAllGraphics(graphics) : graphics.size();
}

// An unloaded page is never reported empty, as its files may hold objects. With contentOnly false
// the record must be loaded and empty too, so a page whose objects were all erased but whose
// commands remain is not empty.
bool QDrawPage::isEmpty(bool contentOnly)
{
    if (!m_pContent)
        return false;
    if (contentOnly)
        return m_pContent->isEmpty();
    return m_pContent->isEmpty() && m_pRecord && m_pRecord->isEmpty();
}

bool QDrawPage::isTopicGraphic(int id)
{
    return m_pContent && m_pContent->isTopicGraphic(id);
}

int QDrawPage::hittest(QPointF point, IGraphicBase **graphic)
{
    return m_pContent ? m_pContent->hittest(point, graphic) : 0;
}

int QDrawPage::hittest(QRect rect, QList<IGraphicBase *> &graphics)
{
    return m_pContent ? m_pContent->hittest(rect, graphics) : 0;
}

void QDrawPage::drawPage(QPicture &picture, float zoom, QRectF *rect, bool bgRefresh)
{
    if (m_pContent)
        m_pContent->drawPage(picture, zoom, rect, bgRefresh);
}

void QDrawPage::drawPage(QPixmap &pixmap, float zoom, QRectF *rect, bool bgRefresh)
{
    if (m_pContent)
        m_pContent->drawPage(pixmap, zoom, rect, bgRefresh);
}

void QDrawPage::drawPage(QPainter *painter, QRectF *rect, bool bgRefresh, float zoom)
{
    if (m_pContent)
        m_pContent->drawPage(painter, rect, bgRefresh, zoom);
}

bool QDrawPage::drawTopGraphics(QPixmap &pixmap, float zoom, QRectF *rect, int count)
{
    return m_pContent && m_pContent->drawTopGraphics(pixmap, zoom, rect, count);
}

bool QDrawPage::pushCmd(ICommandBase *cmd, bool clearUndone)
{
    // A new object stored on top is all that changed; a "new" command that added nothing joined
    // its stroke into one object already there; any other command may have changed anything.
    settleUndoneNew();
    // A null command counts as not "new". A pen stroke stored as its own object arrives with
    // m_bAppended set and leaves the thumbnail mark alone; one joined into an older object arrives
    // with it clear and goes through oneChangedInPlace().
    const bool isNew = cmd && cmd->isCommandType(QStringLiteral("new"));
    m_bChanged = true;
    if (isNew && !m_bAppended)
        oneChangedInPlace();
    else if (!isNew)
        lowerPreviewChangedFrom(PageChanged);
    m_bAppended = false;
    // Noted only after the marks above are settled, so that the next command compares against the
    // strokes as they stand now.
    noteTopStrokes();
    return m_pRecord && m_pRecord->pushCmd(cmd, clearUndone);
}

ICommandBase *QDrawPage::popCmd(bool toUndone)
{
    settleUndoneNew();
    m_bChanged = true;
    m_bAppended = false;
    ICommandBase *cmd = m_pRecord ? m_pRecord->popCmd(toUndone) : nullptr;
    // The undo of a new object removes it (removeGraphic tells where); that of a stroke joined
    // into an object takes the stroke out in place. Any other undo may change anything.
    if (cmd && cmd->isCommandType(QStringLiteral("new")))
        m_bUndoingNew = true;
    else
        lowerPreviewChangedFrom(PageChanged);
    noteTopStrokes();
    return cmd;
}

// Takes back an undone command. What it will do to the page is not known here, so the thumbnail is
// painted whole, and m_bAppended is cleared so that only objects added from now on count for the
// next pushCmd().
ICommandBase *QDrawPage::popUndoCmd()
{
    settleUndoneNew();
    touch();
    m_bAppended = false;
    return m_pRecord ? m_pRecord->popUndoCmd() : nullptr;
}

// Fills in all but pNode, which the caller sets for each part before reading it. The document must
// not be null.
void QDrawPage::fillReadContext(tagIoParam &io, IFolvaneument *doc, unsigned int flags) const
{
    io.nFlags = flags;
    io.pWBResMgr = doc->getWBResMgr();
    io.pSombrix = m_pSombrix;
    io.pVerrick = m_pVerrick;
    io.pResMgr = m_pResMgr;
    io.strTempPath = m_strItemFolder.isEmpty() ? m_pTempPath : m_strItemFolder;
}

// A part that fails to read is dropped rather than kept half filled: written back later, it
// would replace the stored page with what little was read.
bool QDrawPage::readContent(tagIoParam &io)
{
    // Only a part made by this call is thrown away on failure; content that was loaded before
    // stays with the page.
    const bool made = !m_pContent;
    // A page read before as one is none now when its file is gone or something else stands in
    // its place: read as empty, it would be written back without its objects.
    const bool wasPage = m_sizeRead.isValid() && !m_sizeRead.isEmpty();
    // Comes before the read, which may replace the objects that the kept thumbnails are compared
    // with.
    forgetPreviewContent();
    if (made)
        m_pContent = new QFrontPage;
    if (m_pContent->read(&io) && (!wasPage || m_pContent->isFrontPage())) {
        m_sizeKnown = m_pContent->getPageSize();
        // Equal sizes right after a read mean no size change; hasUnwrittenChanges() measures later
        // ones from here. A page never read has an invalid m_sizeRead, so the check above lets its
        // first read pass even if it is not a front page.
        m_sizeRead = m_sizeKnown;
        return true;
    }
    if (made) {
        m_pContent->release();
        m_pContent = nullptr;
    }
    return false;
}

bool QDrawPage::readRecord(tagIoParam &io)
{
    const bool made = !m_pRecord;
    if (made)
        m_pRecord = new QRecordPage;
    if (m_pRecord->read(&io))
        return true;
    if (made) {
        m_pRecord->release();
        m_pRecord = nullptr;
    }
    return false;
}

bool QDrawPage::attach(IFolvaneument *doc, unsigned int mode)
{
    QPageWriteJob::wait();
    // Counted before anything can fail, so the count also rises when false is returned. The first
    // attachment alone decides which parts are loaded; later ones only add to the count.
    ++m_nAttach;
    if (m_nAttach > 1)
        return true;
    // Kept in memory by a failed write-back: the parts there are the newest, nothing is read.
    if (doc && m_bUnwritten && m_pContent && m_pRecord)
        return true;
    if (!doc || (m_pContent && m_pRecord))
        return false;
    // A node is asked for only when its part is both wanted and not loaded. One missing node is
    // accepted, so a page without a record can still be loaded; only when neither is found does
    // the call fail.
    IWBFrontPage *pageNode = !m_pContent && (mode & IO_CONTENT) ? doc->getPageById(m_nPageId) : nullptr;
    IWBRecordPage *recordNode = !m_pRecord && (mode & IO_RECORD) ? doc->getRecPageById(m_nPageId) : nullptr;
    if (!pageNode && !recordNode)
        return false;
    // Everything loaded below comes from the files; what was already loaded keeps its changes.
    const bool fresh = !m_pContent && !m_pRecord;
    tagIoParam io;
    fillReadContext(io, doc, mode);
    if (pageNode) {
        io.pNode = pageNode;
        const bool ok = readContent(io);
        pageNode->release();
        if (!ok) {
            if (recordNode)
                recordNode->release();
            return false;
        }
    }
    if (recordNode) {
        io.pNode = recordNode;
        const bool ok = readRecord(io);
        recordNode->release();
        if (!ok)
            return false;
    }
    if (fresh)
        m_bChanged = false;
    if (m_pPreview && (mode & IO_THUMBNAIL))
        m_pPreview->attach(QPagePreview::fileName(doc->getDocPath(), m_nPageId));
    return true;
}

bool QDrawPage::hasUnwrittenChanges() const
{
    return m_bUnwritten || m_bChanged || (m_pContent && m_pContent->getPageSize() != m_sizeRead);
}

bool QDrawPage::detachUnchanged()
{
    if (hasUnwrittenChanges())
        return false;
    // The count stops at 0, so one detach too many cannot make a later attach() come out short.
    // While other users remain, nothing is unloaded.
    if (m_nAttach > 0)
        --m_nAttach;
    if (m_nAttach > 0)
        return true;
    if (m_pContent)
        m_pContent->release();
    m_pContent = nullptr;
    // The notes on what the thumbnail holds point to objects of the content just released and must
    // not outlive it.
    forgetPreviewContent();
    if (m_pRecord)
        m_pRecord->release();
    m_pRecord = nullptr;
    return true;
}

// Mode 0 writes the page and leaves both the count and the parts alone. Mode 7 writes and unloads
// once the last user is gone, and 2222 does the same but does not detach the thumbnail. Other
// modes unload the parts they name without writing. With two users, the first detach(7) only
// lowers the count to 1 and answers true; the second one writes.
bool QDrawPage::detach(IFolvaneument *doc, unsigned int mode)
{
    QPageWriteJob::wait();
    if (!doc)
        return false;
    const unsigned int m = mode == 2222 ? 7 : mode;
    if (m == 0) {
        if (!save(doc, 0, 0))
            return false;
        m_bUnwritten = false;
        if (m_pPreview)
            m_pPreview->attach(QPagePreview::fileName(doc->getDocPath(), m_nPageId));
        return true;
    }
    if (m_nAttach > 0)
        --m_nAttach;
    if (m_nAttach > 0)
        return true;
    if (!m_pContent && !m_pRecord)
        return false;
    if (m == 7) {
        if (!save(doc, 0, IO_UNLOAD)) {
            // Nothing is unloaded: the page stays changed in memory, where the next attach takes it
            // as it is and the next write-back tries again.
            m_bUnwritten = true;
            m_bModified = true;
            return false;
        }
        m_bUnwritten = false;
    } else if (m_bUnwritten) {
        // Only a successful write-back lets go of parts that are newer than the files.
        return true;
    }
    if (m_pPreview && mode != 2222)
        m_pPreview->detach(QPagePreview::fileName(doc->getDocPath(), m_nPageId));
    // A mode may name just one part. The other stays loaded, and the next attach() then reads only
    // what is missing and keeps the changed mark.
    if (m_pContent && (m & IO_CONTENT)) {
        m_pContent->release();
        m_pContent = nullptr;
        forgetPreviewContent();
    }
    if (m_pRecord && (m & IO_RECORD)) {
        m_pRecord->release();
        m_pRecord = nullptr;
    }
    return true;
}

void QDrawPage::setReplayFlag(bool replay)
{
    lowerPreviewChangedFrom(PageChanged);
    if (m_pContent)
        m_pContent->setReplayFlag(replay);
}

void QDrawPage::replay(QReplayParam *param, QList<int> *ids)
{
    lowerPreviewChangedFrom(PageChanged);
    if (!m_pRecord || !param)
        return;
    // The temporary page gets its own clone of the title area, because setTopic() hands over
    // ownership; sharing this page's would leave it with two owners.
    if (IDrawPage *temp = param->getTempPage())
        temp->setTopic(cloneTopic());
    m_pRecord->replay(param, ids);
}

bool QDrawPage::save(IFolvaneument *doc, int index, unsigned int flags)
{
    QPageWriteJob::wait();
    return writeParts(doc, m_nPageId, m_pTempPath, m_pContent, m_pRecord, index, flags);
}

// Works from its arguments alone and touches no member, so it can run on copies while the page
// itself is being edited. Both nodes are released on every way out.
bool QDrawPage::writeParts(IFolvaneument *doc, int pageId, const QString &tempPath, QFrontPage *content,
    QRecordPage *record, int index, unsigned int flags)
{
    if (!doc)
        return false;
    // Bit 1 enters the page into the package's lists at the index; a part that is not loaded
    // keeps what its file holds (a page put back by undo of its removal, for one).
    const bool newNodes = flags & IO_CONTENT;
    IWBFrontPage *pageNode = newNodes ? doc->insertFrontPage(index, pageId) : doc->getPageById(pageId);
    IWBRecordPage *recordNode = newNodes ? doc->insertRecPage(index, pageId) : doc->getRecPageById(pageId);
    if (!pageNode || !recordNode) {
        if (pageNode)
            pageNode->release();
        if (recordNode)
            recordNode->release();
        return false;
    }
    tagIoParam io;
    io.nFlags = flags;
    io.pWBResMgr = doc->getWBResMgr();
    // Writers into a new package resolve the files they copy against the working folder.
    io.strTempPath = tempPath;
    if (content) {
        // Emptied first, so that the page file ends up with the present objects rather than these
        // on top of the stored ones.
        pageNode->clearAllWBObjects();
        io.pNode = pageNode;
        // Saving fills the node and saveFile() writes it out; if filling fails, the file is not
        // written. The content goes first, so a failure in the record below returns false with the
        // page file already replaced.
        if (!content->save(&io) || !pageNode->saveFile()) {
            pageNode->release();
            recordNode->release();
            return false;
        }
    }
    pageNode->release();
    if (record) {
        recordNode->clearAllCmdRecords();
        io.pNode = recordNode;
        if (!record->save(&io) || !recordNode->saveFile()) {
            recordNode->release();
            return false;
        }
    }
    recordNode->release();
    return true;
}

// Loads by place in the package and takes over the id found there, whereas attach() loads by the
// id the page already has. It does not raise the attach count.
bool QDrawPage::read(IFolvaneument *doc, int index, unsigned int flags)
{
    QPageWriteJob::wait();
    if (!doc)
        return false;
    int id = m_nPageId;
    IWBFrontPage *pageNode = doc->getPageByIndex(index, id);
    if (pageNode)
        m_nPageId = id;
    // Looked up by the id just taken over, not by the index, so that the record belongs to the
    // same page as the content.
    IWBRecordPage *recordNode = (flags & IO_WITH_RECORD) && pageNode ? doc->getRecPageById(m_nPageId) : nullptr;
    if (!pageNode && !recordNode)
        return false;
    const bool fresh = !m_pContent && !m_pRecord;
    tagIoParam io;
    fillReadContext(io, doc, flags);
    io.pNode = pageNode;
    const bool ok = readContent(io);
    pageNode->release();
    if (!ok) {
        if (recordNode)
            recordNode->release();
        return false;
    }
    m_strTitle = m_pContent->getPageTitle();
    // Cleared as soon as the content is in, even if the record then fails to read. A record that
    // was asked for but is not in the package is no failure.
    m_bUnread = false;
    if (fresh)
        m_bChanged = false;
    if (!recordNode)
        return true;
    io.pNode = recordNode;
    const bool recordOk = readRecord(io);
    recordNode->release();
    return recordOk;
}

void QDrawPage::cleanCmd()
{
    // The commands are stored with the page, so dropping them is a change to be written like any
    // other.
    touch();
    if (m_pRecord)
        m_pRecord->cleanCmd();
}

void QDrawPage::cleanUndoCmd()
{
    touch();
    if (m_pRecord)
        m_pRecord->cleanUndoCmd();
}

// False for an unloaded page as well as for loaded content that is not a front page;
// isContentLoaded() tells the two apart.
bool QDrawPage::hasFrontPage() const
{
    return m_pContent && m_pContent->isFrontPage();
}

int QDrawPage::getRecordCount() const
{
    return m_pRecord ? m_pRecord->getCmdCount() : 0;
}

ICommandBase *QDrawPage::getRecordCmd(int index) const
{
    return m_pRecord ? m_pRecord->getCmd(index) : nullptr;
}
