// Saving: the working save rewrites changed pages in the working folder; the packaged save
// writes the pages into a package of its own and archives that into the file. That package is
// kept from one packaged save to the next, so that a save rewrites only the pages that changed
// since the last one. A save that fails anywhere says so, leaves the document modified and
// starts the next save from an empty package.

#include "idrawpage.h"
#include "ifolvaneument.h"
#include "pathguard.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "qpagewritejob.h"
#include "qresmgr.h"
#include "tagioparam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/stat.h>

namespace {

constexpr unsigned int PackagedPage = IO_PACKAGED | IO_CONTENT;
// What a page needs in memory to be written into another package.
constexpr unsigned int ContentAndRecord = IO_CONTENT | IO_RECORD;

} // namespace

void QDrawDoc::noteSaveFailure(IFolvaneument *package)
{
    // The first step that failed tells; what failed after it followed from it.
    if (m_saveFault != IFolvaneument::Fault::None || !package)
        return;
    int error = 0;
    m_saveFault = package->lastFault(&error);
    m_nSaveError = error;
    if (m_saveFault == IFolvaneument::Fault::WorkingFolder && (error == ENOSPC || error == EDQUOT))
        m_bSaveLackedRoom = true;
}

void QDrawDoc::noteSaveFault(IFolvaneument::Fault fault, int error)
{
    if (m_saveFault != IFolvaneument::Fault::None)
        return;
    m_saveFault = fault;
    m_nSaveError = error;
    if (fault == IFolvaneument::Fault::WorkingFolder && (error == ENOSPC || error == EDQUOT))
        m_bSaveLackedRoom = true;
}

QString QDrawDoc::prepareSaveFolder(int &error)
{
    QString folder = getDocPath();
    if (!folder.endsWith('/'))
        folder += '/';
    folder += "temp";
    // The name is the working folder's own: anything else in its place (left by an older build,
    // or put there by hand) goes, never followed.
    struct stat st;
    if (::lstat(QFile::encodeName(folder).constData(), &st) == 0 && !S_ISDIR(st.st_mode))
        QFile::remove(folder);
    // The step that fails names its cause: the working folder itself refusing it (read-only, full).
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        error = errno;
        return QString();
    }
    QString name = QFileInfo(m_strFilePath).fileName().section('.', -1, -1);
    if (!PathGuard::isPlainName(name))
        name = QStringLiteral("package");
    return folder + "/" + name + "/";
}

bool QDrawDoc::writePage(IFolvaneument *package, IDrawPage *page, int index, bool preview)
{
    // A page that is not in memory is read for the write and let go again unwritten: its files
    // hold it already, and writing them again would only cost time.
    auto *drawPage = dynamic_cast<QDrawPage *>(page);
    const bool readOnly = drawPage && drawPage->isUnloaded();
    const auto letGo = [&] { return (readOnly && drawPage->detachUnchanged()) || detachPage(page, 7); };
    if (!attachPage(page, readOnly ? ContentAndRecord : 7)) {
        // Gives back the attachment; a page that could not be read is not written back.
        letGo();
        qWarning("Cannot read page %d for saving.", page->getPageId());
        // Nothing of it is in memory and its files no longer hold its bytes (something else
        // stands in their place): it is unreadable from now on, and saves name it as one that
        // no save can carry.
        if (readOnly && m_pFolvane && m_pFolvane->isPageLostInPackage(page->getPageId()))
            drawPage->setUnreadable(true);
        return false;
    }
    bool ok = package->savePage(page, index, PackagedPage, preview);
    if (!ok)
        qWarning("Cannot write page %d into the package.", page->getPageId());
    if (!letGo())
        ok = false;
    return ok;
}

void QDrawDoc::dropSavePackage()
{
    if (m_pSaveFolvane)
        m_pSaveFolvane->release(true);
    m_pSaveFolvane = nullptr;
    m_packedStamps.clear();
    m_placedPages.clear();
    m_nPackedFirstId = -1;
    m_bSaveRunning = false;
}

bool QDrawDoc::saveFileStart(const QString &path)
{
    QPageWriteJob::wait();
    if (!path.isEmpty())
        m_strFilePath = path;
    clearUndoCmd();
    m_bSavePageFailed = false;
    m_bSaveLackedRoom = false;
    m_saveFault = IFolvaneument::Fault::None;
    m_nSaveError = 0;
    m_saveNotCarried.clear();
    // What an unfinished save left in the package is not known: it starts afresh.
    if (m_bSaveRunning || !m_pFolvane)
        dropSavePackage();
    if (!m_pFolvane)
        return false;
    int folderError = 0;
    const QString folder = prepareSaveFolder(folderError);
    m_placedPages.clear();
    if (folder.isEmpty()) {
        qWarning("No folder for the save's package can be made in the working folder %s: %s.", qPrintable(getDocPath()),
            std::strerror(folderError));
        noteSaveFault(IFolvaneument::Fault::WorkingFolder, folderError);
        dropSavePackage();
        return false;
    }
    if (m_pSaveFolvane && QDir::cleanPath(m_pSaveFolvane->getDocPath()) == QDir::cleanPath(folder) && checkSavePackage()
        && m_pSaveFolvane->startSaveFile(m_strFilePath)) {
        m_pSaveFolvane->leaveOut(m_saveLeftOut);
        m_bSaveRunning = true;
        return true;
    }
    dropSavePackage();
    m_pSaveFolvane = createFolvane();
    if (!m_pSaveFolvane)
        return false;
    // The package holds only what the save writes: every page, picture and attachment it does not
    // change is taken by the archive from the lesson file, so it needs little room here whatever
    // the lesson weighs.
    errno = 0;
    if (!m_pSaveFolvane->newFile(folder, false) || !m_pSaveFolvane->startSaveFile(m_strFilePath)) {
        const int error = errno ? errno : EIO;
        qWarning("The save's package cannot be made in the working folder %s.", qPrintable(folder));
        noteSaveFailure(m_pSaveFolvane);
        noteSaveFault(IFolvaneument::Fault::WorkingFolder, error);
        dropSavePackage();
        return false;
    }
    // What the teacher chose to save without is not copied as the pages are written either.
    m_pSaveFolvane->leaveOut(m_saveLeftOut);
    m_bSaveRunning = true;
    return true;
}

// The kept package is reused only as far as its files are what the last save left: a page with
// a file changed or gone since is written again, files no save wrote are gone, and a package
// whose other files changed is not reused at all.
bool QDrawDoc::checkSavePackage()
{
    QList<int> changed;
    if (!m_pSaveFolvane->checkRecordedFiles(changed))
        return false;
    for (int id : std::as_const(changed)) {
        const auto packed = m_packedStamps.find(id);
        // A page file the save does not know of would be packed as it is.
        if (packed == m_packedStamps.end())
            return false;
        packed.value().clear();
    }
    return true;
}

// Puts the page at index into the save package. The copy an earlier save wrote stays when the
// page is not in memory and its files have not been written since; one not in memory whose files
// are still those of the opened package is copied from there; anything else is written afresh.
// A page in memory may have changed without a mark, so it is always written.
bool QDrawDoc::placePage(IDrawPage *page, int index)
{
    const int id = page->getPageId();
    if (m_placedPages.contains(id))
        return false;
    m_placedPages.insert(id);
    auto *drawPage = dynamic_cast<QDrawPage *>(page);
    const QByteArray stamp = drawPage && drawPage->isUnloaded() ? m_pFolvane->getPageStamp(id) : QByteArray();
    const auto packed = m_packedStamps.constFind(id);
    const bool inPackage = packed != m_packedStamps.constEnd();
    // The preview shows the first page: a new first page is written with it.
    const bool sameFirst = index != 0 || id == m_nPackedFirstId;
    if (inPackage && !stamp.isEmpty() && packed.value() == stamp && sameFirst)
        return m_pSaveFolvane->adjustPageIndex(id, -1, index);
    if (inPackage) {
        m_packedStamps.remove(id);
        if (!m_pSaveFolvane->removePage(id))
            return false;
    }
    // A page untouched since the open is copied as the opened package had it.
    if (!stamp.isEmpty() && index != 0) {
        switch (m_pSaveFolvane->carryUnpackedPage(m_pFolvane, id, index)) {
        case IFolvaneument::Carry::Copied:
            m_packedStamps.insert(id, stamp);
            return true;
        case IFolvaneument::Carry::Failed:
            return false;
        case IFolvaneument::Carry::NotKept:
            break;
        }
    }
    errno = 0;
    if (!writePage(m_pSaveFolvane, page, index, index == 0)) {
        // Written into the package in the working folder; a page that could not be read says so itself.
        if (errno)
            noteSaveFault(IFolvaneument::Fault::WorkingFolder, errno);
        return false;
    }
    m_packedStamps.insert(id, stamp);
    if (index == 0)
        m_nPackedFirstId = id;
    return true;
}

bool QDrawDoc::savePage(int index)
{
    QPageWriteJob::wait();
    if (!m_pSaveFolvane || !m_bSaveRunning)
        return false;
    IDrawPage *page = getPageByIndex(index, false);
    if (!page)
        return false;
    // A page held back at the open that the archive can take from the lesson file as it is stays
    // there; one that cannot (it names a file the lesson file lacks) is unpacked now that it is
    // needed. One its package no longer holds as it was is unreadable from now on and goes in as
    // such: the rest of the lesson saves.
    const bool heldBack = isPageHeldBack(page);
    auto *drawPage = dynamic_cast<QDrawPage *>(page);
    bool ok = false;
    bool placed = false;
    // A page never read since the open (its files perhaps still being unpacked) is taken the same way.
    const bool unread = drawPage && drawPage->isUnread() && !drawPage->isUnreadable();
    if ((heldBack || unread) && drawPage && !page->isModify() && !m_placedPages.contains(page->getPageId())) {
        // What an earlier save put into the kept package for it goes first.
        if (m_packedStamps.remove(page->getPageId()) && !m_pSaveFolvane->removePage(page->getPageId())) {
            m_bSavePageFailed = true;
            return false;
        }
        switch (m_pSaveFolvane->carryUnpackedPage(m_pFolvane, page->getPageId(), index)) {
        case IFolvaneument::Carry::Copied:
            m_placedPages.insert(page->getPageId());
            // An empty stamp: taken afresh by every save.
            m_packedStamps.insert(page->getPageId(), QByteArray());
            ok = placed = true;
            break;
        case IFolvaneument::Carry::Failed:
            m_placedPages.insert(page->getPageId());
            noteSaveFailure(m_pSaveFolvane);
            placed = true;
            break;
        case IFolvaneument::Carry::NotKept:
            break;
        }
    }
    if (!placed) {
        if (heldBack && readUnreadPage(page))
            unloadRead(page);
        else if (heldBack && isPageHeldBack(page))
            // Still not unpacked: the working folder found no room for it.
            noteSaveFault(IFolvaneument::Fault::WorkingFolder, ENOSPC);
        ok = isPageUnreadable(page) ? carryUnreadablePage(page, index) : placePage(page, index);
        // A page read for the save alone gives its room back.
        if (ok && heldBack && drawPage && drawPage->isUnloaded() && !page->isModify()
            && m_pFolvane->holdBackAgain(page->getPageId()))
            drawPage->setUnread(true);
    }
    if (!ok) {
        m_bSavePageFailed = true;
        noteSaveFailure(m_pSaveFolvane);
        // Once the save has files to name that it cannot carry, the pages after this one are
        // still written, so that it names every such file at once. Nothing is archived.
        if (!m_pSaveFolvane->notCarried().isEmpty())
            return true;
    }
    return ok;
}

// What could not be read is not ours to judge: its bytes go into the package as the package had
// them, for a later version or a person to recover.
bool QDrawDoc::carryUnreadablePage(IDrawPage *page, int index)
{
    const int id = page->getPageId();
    if (m_placedPages.contains(id))
        return false;
    m_placedPages.insert(id);
    // A package without a page its lesson file still lists would pass for the whole lesson.
    if (m_pFolvane->isPageLostInPackage(id)) {
        qWarning("Page %d cannot be saved: its file cannot be read from the lesson file.", id);
        return false;
    }
    if (m_packedStamps.contains(id)) {
        m_packedStamps.remove(id);
        if (!m_pSaveFolvane->removePage(id))
            return false;
    }
    if (!m_pSaveFolvane->copyPageFrom(m_pFolvane, id, index))
        return false;
    // An empty stamp: copied afresh by every save.
    m_packedStamps.insert(id, QByteArray());
    return true;
}

void QDrawDoc::noteLessonFileOf(const QString &name, const QString &file)
{
    m_strLessonName = name;
    m_strLessonFile = file;
}

// Ctrl+S writes the lesson file that was opened (or last saved): through a name that is a link,
// the file the link led to then, as a careful editor does; the link and that file's mode stay.
// A name typed for a save is another matter: whatever is there is replaced, a link included.
QString QDrawDoc::ownFileTarget() const
{
    if (m_strLessonFile.isEmpty() || m_strFilePath != m_strLessonName || !QFileInfo(m_strFilePath).isSymLink())
        return m_strFilePath;
    return m_strLessonFile;
}

namespace {

// Shares of the finish's progress: the carry of the attachments ends at the first, the crash
// copy at the second; the archive's write and its check take the rest.
constexpr double CarryShare = 0.3;
constexpr double CrashCopyShare = 0.35;

// Tells progress the fraction of the part from..to that a step of the finish reports.
std::function<void(double)> finishPart(const std::function<void(double)> &progress, double from, double to)
{
    if (!progress)
        return {};
    return [progress, from, to](double fraction) { progress(from + (to - from) * qBound(0.0, fraction, 1.0)); };
}

} // namespace

bool QDrawDoc::saveFileFinish(const QString &path, bool zip, const std::function<void(double)> &progress)
{
    QPageWriteJob::wait();
    if (!path.isEmpty())
        m_strFilePath = path;
    // What the teacher chose to save without, after a save that could not carry it: this save's alone.
    const QStringList leftOut = std::exchange(m_saveLeftOut, QStringList());
    if (!m_pSaveFolvane || !m_bSaveRunning) {
        dropSavePackage();
        return false;
    }
    // An incomplete package would replace the user's file with part of the document.
    bool ok = !m_bSavePageFailed;
    // Pages of an earlier save that this one did not place are gone from the document.
    for (auto it = m_packedStamps.begin(); ok && it != m_packedStamps.end();) {
        if (m_placedPages.contains(it.key())) {
            ++it;
            continue;
        }
        ok = m_pSaveFolvane->removePage(it.key());
        it = m_packedStamps.erase(it);
    }
    m_pSaveFolvane->leaveOut(leftOut);
    // Links name an attachment by its path alone, and the side panel lists some no link names:
    // every one goes into the package under its own path, as the working folder holds it. A copy
    // that found no room says so itself: the room it had taken is free again by now.
    m_pSaveFolvane->setSaveProgress(finishPart(progress, 0.0, CarryShare));
    if (ok && zip && !m_pSaveFolvane->carryAttachmentsFrom(m_pFolvane)) {
        ok = false;
        noteSaveFailure(m_pSaveFolvane);
    }
    // An attachment a page links is needed whether or not the lesson lists it.
    const QStringList linkedNotCarried = ok && zip ? linkedAttachmentsNotCarried(leftOut) : QStringList();
    if (!linkedNotCarried.isEmpty())
        ok = false;
    // The crash copy holds what the file is to hold before the file takes it.
    ok = ok && (!zip || keepCrashCopyCurrent());
    if (ok && progress)
        progress(CrashCopyShare);
    const QString target = path.isEmpty() ? ownFileTarget() : m_strFilePath;
    // The archive is checked against what this save put into the package before it is put in
    // place; the lesson's working folder learns what its lesson file is about to hold.
    m_pSaveFolvane->setSavedLesson(m_pFolvane);
    m_pSaveFolvane->setSaveProgress(finishPart(progress, CrashCopyShare, 1.0));
    if (ok && !m_pSaveFolvane->saveFile(target, zip)) {
        ok = false;
        noteSaveFailure(m_pSaveFolvane);
    }
    m_pSaveFolvane->setSaveProgress({});
    m_pSaveFolvane->setSavedLesson(nullptr);
    // Pages held back stay in the lesson file the save wrote, which its records now name. Once none
    // is, the unpacking ends and a working folder that holds every file of its lesson loses its mark
    // of an unfinished one.
    bool anyHeldBack = false;
    for (int i = 0; ok && !anyHeldBack && i < m_listPages.size(); ++i)
        anyHeldBack = isPageHeldBack(m_listPages.at(i));
    if (ok && !anyHeldBack)
        finishOpening();
    m_bSaveRunning = false;
    m_bSavePageFailed = false;
    m_placedPages.clear();
    if (!ok) {
        m_saveNotCarried = m_pSaveFolvane->notCarried();
        for (const QString &entry : linkedNotCarried) {
            if (!m_saveNotCarried.contains(entry))
                m_saveNotCarried.append(entry);
        }
        dropSavePackage();
    }
    if (ok) {
        m_bModified = false;
        // What the next save may take over as it stands; unrecorded, the next save starts afresh.
        m_pSaveFolvane->recordFiles();
        // A restore of the working folder compares the lesson file with the one written now.
        if (zip) {
            m_pFolvane->setLessonFile(target);
            noteLessonFileOf(m_strFilePath, QFileInfo(target).canonicalFilePath());
        }
    }
    return ok;
}

// The attachments the pages link (as the registry took them when the pages were read) that the
// save package lacks while something stands under their name in the working folder: a link or
// a FIFO the carry passed over because the lesson does not list it.
QStringList QDrawDoc::linkedAttachmentsNotCarried(const QStringList &leftOut) const
{
    QStringList missing;
    auto *registry = dynamic_cast<QResMgr *>(m_pResMgr);
    const QList<QResFile *> *linked = registry ? registry->getResList(RES_ATTACHMENT) : nullptr;
    if (!linked || !m_pSaveFolvane)
        return missing;
    const QString working = QDir::cleanPath(getDocPath()) + "/";
    const QString package = m_pSaveFolvane->getDocPath() + "/";
    for (const QResFile *file : *linked) {
        const QString path = QDir::cleanPath(file->getFilePath());
        if (file->getRefCount() <= 0 || !path.startsWith(working))
            continue;
        const QString entry = path.mid(working.size());
        struct stat st;
        if (leftOut.contains(entry) || missing.contains(entry) || m_pSaveFolvane->takesFromLessonFile(entry)
            || ::lstat(QFile::encodeName(path).constData(), &st) != 0
            || ::lstat(QFile::encodeName(package + entry).constData(), &st) == 0)
            continue;
        qWarning("The attachment %s a page links cannot be carried.", qPrintable(entry));
        missing.append(entry);
    }
    return missing;
}

bool QDrawDoc::saveFile(const QString &path, bool packaged)
{
    QPageWriteJob::wait();
    if (!path.isEmpty())
        m_strFilePath = path;
    if (!m_pFolvane)
        return false;
    if (!packaged) {
        bool ok = true;
        for (int i = 0; i < m_listPages.size(); ++i) {
            IDrawPage *page = m_listPages.at(i);
            if (page->isModify() && !page->save(m_pFolvane, i, 0)) {
                qWarning("Cannot write page %d into the working folder.", page->getPageId());
                ok = false;
            }
        }
        if (!m_pFolvane->saveFile(m_strFilePath, false))
            ok = false;
        QDrawPage::m_pTempPath = getDocPath();
        return ok;
    }

    clearUndoCmd();
    if (m_strFilePath.isEmpty())
        return false;
    // Pages flagged deleted have no position: the others are written in order.
    bool ok = saveFileStart(m_strFilePath);
    for (int position = 0; ok && getPageByIndex(position, false); ++position)
        ok = savePage(position);
    // Finishing also ends a save that stopped early; the archive is made only from a complete package.
    ok = saveFileFinish(path, ok) && ok;
    if (!m_pFolvane->saveFile(m_strFilePath, false))
        ok = false;
    QDrawPage::m_pTempPath = getDocPath();
    return ok;
}

bool QDrawDoc::autoSavePage(IDrawPage *page, std::function<void(bool)> finished)
{
    auto *drawPage = dynamic_cast<QDrawPage *>(page);
    return drawPage && m_pFolvane && drawPage->saveInBackground(m_pFolvane, std::move(finished));
}
