// Why an open of a package file failed, as the step that failed tells it: a working folder short
// of room or refusing writes is no fault of the lesson file, which may well be whole.
#include "fileidentity.h"
#include "ipackrell.h"
#include "markedtemporary.h"
#include "pathguard.h"
#include "qfolvaneument.h"
#include "qmodulelibrary.h"
#include "qpackageunpack.h"
#include "temproot.h"
#include "xmlstream/qxmlwritebatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// Errors of the folder's side of a write: the file read is not to blame for them.
bool isWorkingFolderError(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EIO:
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case ENOTDIR:
    case ENOENT:
    case ENAMETOOLONG:
    case ELOOP:
        return true;
    default:
        return false;
    }
}

qint64 freeRoomIn(const QString &folder)
{
    struct statvfs vfs;
    if (::statvfs(QFile::encodeName(folder).constData(), &vfs) != 0)
        return -1;
    return qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
}

} // namespace

qint64 QFolvaneument::neededRoom(IPackrell *packer, const QString &folder, const QList<qint64> &entries)
{
    QList<qint64> sizes;
    sizes.reserve(entries.size());
    for (const qint64 entry : entries)
        sizes.append(packer->entrySize(entry));
    return QPackageUnpack::roomFor(folder, sizes);
}

void QFolvaneument::noteOpenFailure(int error, const QString &folder, qint64 needed, OpenStep step)
{
    tagOpenFailure failure;
    // Named as the teacher frees it: the folder of every working folder, not this one, which goes.
    failure.folder = QFileInfo(folder).absolutePath();
    if (error == ENOSPC || error == EDQUOT) {
        failure.cause = tagOpenFailure::Cause::NoRoom;
        failure.needed = needed;
        failure.available = qMax<qint64>(0, freeRoomIn(failure.folder));
        failure.reason = QString::fromLocal8Bit(std::strerror(error));
    } else if (isWorkingFolderError(error) || step == OpenStep::WorkingFolder) {
        failure.cause = tagOpenFailure::Cause::WorkingFolder;
        failure.reason = QString::fromLocal8Bit(std::strerror(error ? error : EIO));
    } else {
        failure.cause = tagOpenFailure::Cause::Damaged;
    }
    m_openFailure = failure;
}

qint64 QFolvaneument::heldBackRoom(int pageId)
{
    if (!m_pUnpack)
        return 0;
    return m_pUnpack->heldBackRoom(pageFileName(pageId)) + m_pUnpack->heldBackRoom(recordFileName(pageId));
}

qint64 QFolvaneument::freeRoom()
{
    return m_strDocPath.isEmpty() ? -1 : freeRoomIn(m_strDocPath);
}

IPackrell *QFolvaneument::loadPackrell(QModuleLibrary &library) const
{
    if (!library.load()) {
        qWarning("create Packrell: dlopen(): %s\n", qPrintable(library.errorString()));
        return nullptr;
    }
    const auto entry = library.entryPoint<PackrellEntry>();
    IPackrell *packer = entry ? entry() : nullptr;
    if (!packer)
        library.unload();
    return packer;
}

bool QFolvaneument::openFile(const QString &path)
{
    const QFileInfo info(path);
    // A working folder is adopted in place and was not made for this open: moving on from the
    // folder worked in so far must not delete it when it is that folder or lies in it.
    if (info.isDir()) {
        if (!PathGuard::isInside(m_strDocPath, path, true)) {
            m_manifest.closeFile(false);
            deleteWorkingFolder();
        }
        return openDocument(path);
    }
    m_manifest.closeFile(false);
    deleteWorkingFolder();
    m_openFailure = tagOpenFailure();
    if (!info.exists())
        return false;
    const QString suffix = info.suffix().toLower();
    if (suffix != "kvd" && suffix != "resitem")
        return newFile(QString(), true);

    // What a killed save of this lesson left beside it goes first: nobody holds it.
    removeSaveLeftOvers(path);
    // Only a folder made for this open may be deleted when it fails: one that appeared under the
    // name since it was found free is someone else's (another window opening a lesson of the same
    // name just now), and the next free name is tried.
    QString folder;
    int error = 0;
    for (int attempt = 0; folder.isEmpty() && attempt < 100; ++attempt) {
        const QString free = freeUnpackFolder(path);
        if (QDir().mkdir(free))
            folder = free;
        else if ((error = errno) != EEXIST)
            break;
    }
    if (folder.isEmpty()) {
        qWarning("The working folder %s cannot be made to open %s: %s", qPrintable(freeUnpackFolder(path)),
            qPrintable(path), std::strerror(error));
        noteFault(Fault::WorkingFolder, error);
        noteOpenFailure(error, freeUnpackFolder(path), 0, OpenStep::WorkingFolder);
        return false;
    }
    // Held from the moment it is made: another window's clean-up leaves it.
    KarveloWorkingFolder::hold(folder, this);
    // Taken before a byte is read: a package changed while it is unpacked is not the one read. A
    // link is known by the file it leads to, which is what is read.
    const QString canonical = info.canonicalFilePath();
    const QString opened = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    const QByteArray openedIdentity = fileIdentity(opened);
    expectOpenedLesson(opened, openedIdentity);
    // Marked before anything is unpacked: a crash from here on leaves a folder that is known to be
    // unfinished, and a restore completes it from the package, as long as it is still this one.
    errno = 0;
    bool unpacked = QPackageUnpack::markUnfinished(folder, opened, openedIdentity, m_expectedContent);
    if (!unpacked) {
        qWarning("Not enough space to open %s in %s.", qPrintable(path), qPrintable(folder));
        noteOpenFailure(errno, folder, QPackageUnpack::roomFor(folder, {1}), OpenStep::WorkingFolder);
    } else if (m_bUnpackPagesLater) {
        // The page files follow while the first page is shown; everything else is there now.
        QPackageUnpack::Failure failure;
        m_pUnpack = QPackageUnpack::start(path, folder, opened, openedIdentity, m_openProgress, &failure);
        unpacked = m_pUnpack != nullptr;
        if (!unpacked)
            noteOpenFailure(failure.refused ? 0 : failure.error, folder, failure.needed);
    } else {
        QModuleLibrary library("Packrell");
        IPackrell *packer = loadPackrell(library);
        // Every entry but those under the folder's own names, checked as a whole first.
        const QStringList names
            = packer && packer->openArchiveForReading(path) ? packer->checkedEntryNames() : QStringList();
        QList<qint64> entries;
        for (int i = 0; i < names.size(); ++i) {
            if (!names.at(i).isEmpty() && !QPackageUnpack::isOwnName(names.at(i)))
                entries.append(i);
        }
        if (packer)
            packer->setReadProgress(m_openProgress);
        errno = 0;
        unpacked = !names.isEmpty() && packer->extractEntries(folder, entries);
        if (!unpacked)
            noteOpenFailure(names.isEmpty() ? 0 : errno, folder, packer ? neededRoom(packer, folder, entries) : 0);
        if (packer) {
            packer->setReadProgress({});
            packer->closeArchiveForReading();
            packer->releaseArchiver();
        }
        library.unload();
        if (unpacked)
            QPackageUnpack::markFinished(folder);
    }
    // The folder was made for this package alone: a damaged one leaves nothing behind.
    if (!unpacked) {
        qWarning("unzip folder failed");
        KarveloWorkingFolder::release(folder, this);
        PathGuard::removeTreeInside(karveloTempRoot(), folder);
        return false;
    }
    if (!openDocument(folder)) {
        stopUnpack();
        KarveloWorkingFolder::release(folder, this);
        PathGuard::removeTreeInside(karveloTempRoot(), folder);
        return false;
    }
    noteOpenedPackage(opened, openedIdentity);
    noteLessonFile(opened, openedIdentity);
    if (m_pUnpack)
        m_pUnpack->begin();
    return true;
}

bool QFolvaneument::openDocument(const QString &folder)
{
    if (!isWorkingFolderCandidate(folder))
        return false;
    // Held for as long as it is the document's folder; one that a running window works in is
    // that window's, never shared.
    if (!KarveloWorkingFolder::hold(folder, this)) {
        qWarning("The working folder %s is in use by another window; it is not opened here.", qPrintable(folder));
        return false;
    }
    // The unpacking of the folder worked in so far does not go on into the one adopted now.
    if (m_pUnpack && QDir::cleanPath(m_pUnpack->folder()) != QDir::cleanPath(folder))
        stopUnpack();
    endWriteBatch();
    // A folder left while its package was still being unpacked takes up that unpacking: what it
    // lacks comes from the package as the open does it, and a file that finds no room is held
    // back until it does, never lost. Pages that cannot be had stay missing and are reported
    // when they are read.
    bool packageChanged = false;
    std::unique_ptr<QPackageUnpack> resumed;
    if (!m_pUnpack && QPackageUnpack::isUnfinished(folder)) {
        dropOddPageFiles(folder);
        resumed.reset(QPackageUnpack::resume(folder, &packageChanged));
    }
    forgetOpenedPackage();
    m_bLeftByChangedPackage = packageChanged;
    if (!m_strDocPath.isEmpty() && QDir::cleanPath(m_strDocPath) != QDir::cleanPath(folder))
        KarveloWorkingFolder::release(m_strDocPath, this);
    m_strDocPath = folder;
    m_manifest.closeFile(false);
    // A folder whose manifest cannot be read is not adopted: it may hold the only copy of
    // someone's work, and this package deletes the folder it works in when it moves on.
    if (!m_manifest.loadManifestFile(filePath(manifestName()))) {
        KarveloWorkingFolder::release(m_strDocPath, this);
        m_strDocPath.clear();
        return false;
    }
    m_bLessonFileChanged = isRecordedLessonChanged();
    // A restore clears what killed saves of its lesson left beside it, as an open or a save does.
    const QString recordedLesson = readIdentityRecord(filePath(lessonFileRecordName()), nullptr);
    if (!recordedLesson.isEmpty() && QFileInfo(recordedLesson).isAbsolute())
        removeSaveLeftOvers(recordedLesson);
    if (!resumed && !m_pUnpack && !m_bLessonFileChanged)
        takeOddPageFiles();
    if (resumed) {
        m_pUnpack = resumed.release();
        // The pages it still holds back may be taken from that package by a save, as after an open.
        noteOpenedPackage(m_pUnpack->archive(), m_pUnpack->identity(), true);
    } else if (packageChanged && lacksNoListedFile())
        // Nothing is left to take from the package: the folder is complete as it is.
        QPackageUnpack::markFinished(folder);
    makeSubFolders(folder);
    makeResMgr();
    if (!m_bUnpackPagesLater)
        finishUnpack();
    return true;
}

bool QFolvaneument::lacksNoListedFile()
{
    QStringList listed = m_manifest.getPagesList();
    listed += m_manifest.getRecordsList();
    for (const QString &name : std::as_const(listed)) {
        const QFileInfo file(filePath(name));
        if (!file.exists() && !file.isSymLink())
            return false;
    }
    return true;
}

bool QFolvaneument::isPageLostInPackage(int pageId)
{
    if (m_strDocPath.isEmpty())
        return false;
    // What the folder lacks and no unpacking still holds for it exists nowhere: its bytes in the
    // package are damaged or missing, or the package changed before they were taken, in this run
    // or before a crash. The folder itself tells, so a restore knows it as well as the open did.
    const QString record = recordFileName(pageId);
    for (const QString &name : {pageFileName(pageId), record}) {
        // Something other than a file in its place (a FIFO, a device, a folder, a link) holds
        // none of its bytes either.
        struct stat st;
        if (::lstat(QFile::encodeName(filePath(name)).constData(), &st) == 0) {
            if (S_ISREG(st.st_mode))
                continue;
            return true;
        }
        // A page the lesson keeps without a record lacks none.
        if (name == record && !m_manifest.getRecordsList().contains(record))
            continue;
        if (!m_pUnpack || !m_pUnpack->isPacked(name))
            return true;
    }
    return false;
}

void QFolvaneument::ensureUnpacked(const QString &name)
{
    if (m_pUnpack)
        m_pUnpack->ensure(name, m_bReadingAhead ? QPackageUnpack::Room::KeepReserve : QPackageUnpack::Room::Needed);
}

// A file held back (no room) keeps the unpacking alive: it is tried again when asked for.
void QFolvaneument::finishUnpack()
{
    if (!m_pUnpack || !m_pUnpack->finish())
        return;
    m_unpackedFiles.insert(m_pUnpack->unpackedIdentities());
    // A restore that found its package changed lacks what it could not take: the mark stays for
    // that, and the pages stay known as left in the changed package.
    const bool resumed = m_pUnpack->isResumed();
    const bool complete = m_pUnpack->isComplete();
    if (m_pUnpack->packageChanged())
        m_bLeftByChangedPackage = true;
    delete m_pUnpack;
    m_pUnpack = nullptr;
    if (!resumed || complete)
        QPackageUnpack::markFinished(m_strDocPath);
}

// A page whose own file can no longer be had is lost, not held back, whatever its record is.
bool QFolvaneument::isPageHeldBack(int pageId)
{
    return m_pUnpack && !m_pUnpack->isLost(pageFileName(pageId))
        && (m_pUnpack->isHeldBack(pageFileName(pageId)) || m_pUnpack->isHeldBack(recordFileName(pageId)));
}

bool QFolvaneument::holdBackAgain(int pageId)
{
    if (!m_pUnpack)
        return false;
    const bool page = m_pUnpack->holdBackAgain(pageFileName(pageId));
    const bool record = m_pUnpack->holdBackAgain(recordFileName(pageId));
    return page || record;
}

bool QFolvaneument::isPageFileHeldBack(int pageId)
{
    return m_pUnpack && !m_pUnpack->isLost(pageFileName(pageId)) && m_pUnpack->isHeldBack(pageFileName(pageId));
}

bool QFolvaneument::isPageLeftInChangedPackage(int pageId)
{
    if (!isUnpackingPackageChanged() || m_strDocPath.isEmpty())
        return false;
    const QFileInfo file(filePath(pageFileName(pageId)));
    return !file.exists() && !file.isSymLink();
}

void QFolvaneument::stopUnpack()
{
    delete m_pUnpack;
    m_pUnpack = nullptr;
}

void QFolvaneument::setUnpackPagesLater(bool later)
{
    m_bUnpackPagesLater = later;
    if (!later)
        finishUnpack();
}
