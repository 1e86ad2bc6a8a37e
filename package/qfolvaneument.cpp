#include "qfolvaneument.h"

#include "fileidentity.h"
#include "idrawpage.h"
#include "ipackrell.h"
#include "markedtemporary.h"
#include "pathguard.h"
#include "plainfile.h"
#include "qmodulelibrary.h"
#include "qpackageunpack.h"
#include "qwbfrontpage.h"
#include "qwbrecordpage.h"
#include "qwbresmgr.h"
#include "replacingsave.h"
#include "temproot.h"
#include "xmlstream/qxmlwritebatch.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Created in this order by a full layout.
const char *const SubFolders[]
    = {"attachments", "flash", "images", "fillblocks", "sounds", "avmedia", "temp", "previews"};

const QString ManifestName = QStringLiteral("manifest.xml");
// Which lesson file the working folder holds the lesson of (fileidentity.h's record): the one
// opened, or the one last saved to. Kept in the folder, so that a restore after a crash knows it.
const QString LessonFileRecord = QStringLiteral(".lesson");

void makeSubFolders(const QString &folder)
{
    for (const char *name : SubFolders)
        QDir().mkdir(folder + "/" + QLatin1String(name));
}

} // namespace

QFolvaneument::~QFolvaneument()
{
    stopLessonDigest();
    stopUnpack();
    dropWriteBatch();
    releaseResMgr();
    m_manifest.closeFile(false);
}

QString QFolvaneument::pageFileName(int pageId)
{
    return QString("page%1.svg").arg(pageId);
}

QString QFolvaneument::recordFileName(int pageId)
{
    return QString("page%1.osrec").arg(pageId);
}

QString QFolvaneument::filePath(const QString &name) const
{
    return m_strDocPath + "/" + name;
}

bool QFolvaneument::saveManifest()
{
    if (!m_bWriteBatch)
        return m_manifest.saveFile();
    m_bManifestChanged = true;
    return true;
}

// Writes the manifest into the batch if it changed, then puts the whole batch in place. A manifest
// that cannot be written whole drops the batch: pages must not arrive without the list that names them.
bool QFolvaneument::endWriteBatch()
{
    if (!m_bWriteBatch)
        return true;
    m_bWriteBatch = false;
    const bool manifestWritten = !m_bManifestChanged || m_manifest.saveFile();
    m_bManifestChanged = false;
    if (!manifestWritten) {
        QXmlWriteBatch::discard(m_strDocPath);
        qWarning("Writing the manifest into the working folder failed: %s", qPrintable(m_strDocPath));
        return false;
    }
    if (QXmlWriteBatch::commit(m_strDocPath))
        return true;
    qWarning("Writing the pages into the working folder failed: %s", qPrintable(m_strDocPath));
    return false;
}

// For a folder that is about to go: nothing of the batch is put in place.
void QFolvaneument::dropWriteBatch()
{
    if (m_bWriteBatch)
        QXmlWriteBatch::discard(m_strDocPath);
    m_bWriteBatch = false;
    m_bManifestChanged = false;
}

// Working folders are deleted later, so they must lie strictly below the temporary root.
bool QFolvaneument::isWorkingFolderCandidate(const QString &folder) const
{
    if (PathGuard::isInside(karveloTempRoot(), folder))
        return true;
    qWarning("Refused a working folder outside the temporary folder: %s", qPrintable(folder));
    return false;
}

void QFolvaneument::deleteWorkingFolder()
{
    stopLessonDigest();
    stopUnpack();
    forgetOpenedPackage();
    dropWriteBatch();
    m_bLeftByChangedPackage = false;
    m_bLessonFileChanged = false;
    m_strExpectedLesson.clear();
    m_expectedContent.clear();
    m_carriedAttachments.clear();
    m_fromLesson.clear();
    m_strLessonSource.clear();
    m_lessonSourceIdentity.clear();
    closeLessonReader();
    // Deletes only below the temporary root and never follows a link out of it.
    if (!m_strDocPath.isEmpty()) {
        KarveloWorkingFolder::release(m_strDocPath, this);
        PathGuard::removeTreeInside(karveloTempRoot(), m_strDocPath);
    }
    m_strDocPath.clear();
}

void QFolvaneument::makeResMgr()
{
    releaseResMgr();
    auto *resMgr = new QWBResMgr(&m_manifest, m_strDocPath);
    resMgr->setLeftOut(m_leftOut);
    resMgr->setCopiesForArchive(m_bSavePackage);
    resMgr->setTakenEntries(&m_fromLesson);
    m_pResMgr = resMgr;
}

void QFolvaneument::releaseResMgr()
{
    if (m_pResMgr)
        m_pResMgr->release();
    m_pResMgr = nullptr;
}

bool QFolvaneument::init(const QString &path, bool)
{
    if (path.isEmpty())
        karveloTempRoot();
    return true;
}

void QFolvaneument::release(bool)
{
    releaseResMgr();
    m_manifest.closeFile(false);
    deleteWorkingFolder();
    delete this;
}

bool QFolvaneument::newFile(const QString &path, bool fullLayout)
{
    m_manifest.closeFile(false);
    deleteWorkingFolder();
    releaseResMgr();

    // The default folder is taken afresh only when it is not left over from someone else's
    // document (a working folder that could not be restored, say): that one is kept. It is made
    // under a free name, never taken over: another window may have made the same name just now.
    QString folder = path;
    for (int attempt = 0; path.isEmpty() && folder.isEmpty() && attempt < 100; ++attempt) {
        const QString free = freeUnpackFolder(QStringLiteral("newDocument"));
        if (QDir().mkdir(free))
            folder = free;
    }
    if (folder.isEmpty() || !isWorkingFolderCandidate(folder))
        return false;
    m_strDocPath = folder;
    if (!path.isEmpty()) {
        PathGuard::removeTreeInside(karveloTempRoot(), folder);
        QDir().mkdir(folder);
    }
    KarveloWorkingFolder::hold(folder, this);
    if (fullLayout)
        makeSubFolders(folder);
    errno = 0;
    if (!m_manifest.createManifestFile(filePath(ManifestName))) {
        noteFault(Fault::WorkingFolder);
        return false;
    }
    makeResMgr();
    return true;
}

// The root plus the package's base name, or the first free numbered variant of it.
QString QFolvaneument::freeUnpackFolder(const QString &packagePath) const
{
    const QString first = karveloTempRoot() + QFileInfo(packagePath).baseName();
    QString candidate = first;
    for (int n = 0; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = first + QString::number(n);
    return candidate;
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
    if (!m_manifest.loadManifestFile(filePath(ManifestName))) {
        KarveloWorkingFolder::release(m_strDocPath, this);
        m_strDocPath.clear();
        return false;
    }
    m_bLessonFileChanged = isRecordedLessonChanged();
    // A restore clears what killed saves of its lesson left beside it, as an open or a save does.
    const QString recordedLesson = readIdentityRecord(filePath(LessonFileRecord), nullptr);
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

bool QFolvaneument::isUnpackingPackageChanged()
{
    return m_bLeftByChangedPackage || (m_pUnpack && m_pUnpack->packageChanged());
}

bool QFolvaneument::isLeftByChangedPackage()
{
    return m_bLessonFileChanged || isUnpackingPackageChanged();
}

void QFolvaneument::setLessonFile(const QString &path)
{
    m_bLessonFileChanged = false;
    const QString lesson = lessonFileKey(path);
    noteLessonFile(lesson, fileIdentity(lesson));
}

void QFolvaneument::noteLessonFile(const QString &path, const QByteArray &identity)
{
    if (m_strDocPath.isEmpty())
        return;
    // The content first: a kill between the two records leaves them accepting this file.
    noteLessonContentNow(path, identity);
    const QString record = filePath(LessonFileRecord);
    if (!identity.isEmpty() && writeIdentityRecord(record, path, identity))
        return;
    // A record of an earlier file would have a restore compare the wrong one: none is better.
    QFile::remove(record);
    qWarning("The working folder %s cannot record the lesson file %s.", qPrintable(m_strDocPath), qPrintable(path));
}

bool QFolvaneument::isRecordedLessonChanged() const
{
    QByteArray identity;
    const QString lesson = readIdentityRecord(filePath(LessonFileRecord), &identity);
    if (lesson.isEmpty() || identity.isEmpty() || fileIdentity(lesson) == identity)
        return false;
    // Its mode, links or place may have changed and nothing else: the content tells.
    return !keepsLessonContent(lesson);
}

bool QFolvaneument::openPage(int)
{
    return true;
}

bool QFolvaneument::saveFile(const QString &path, bool zip)
{
    finishUnpack();
    // What the teacher chose to go without is no longer listed: the lesson saved says it lacks it.
    for (const QString &entry : std::as_const(m_leftOut))
        m_manifest.removeResource(entry);
    // In a batch the manifest goes in place together with the pages; otherwise it is written now.
    // Either way a package is only ever made around a manifest that was written whole.
    const bool batch = m_bWriteBatch;
    if (batch)
        m_bManifestChanged = true;
    const bool manifestWritten = batch ? endWriteBatch() : m_manifest.saveFile();
    if (!manifestWritten) {
        qWarning("Cannot write the manifest of %s", qPrintable(m_strDocPath));
        noteFault(Fault::WorkingFolder);
    }
    if (!zip || !manifestWritten)
        return manifestWritten;
    return packInto(path);
}

bool QFolvaneument::startSaveFile(const QString &)
{
    // This folder is a package being saved from here on: the archive made of it is synced whole.
    m_bSavePackage = true;
    if (m_pResMgr)
        static_cast<QWBResMgr *>(m_pResMgr)->setCopiesForArchive(true);
    m_notCarried.clear();
    m_carriedEntries.clear();
    leaveOut({});
    m_bLackedRoom = false;
    m_fault = Fault::None;
    m_nFaultError = 0;
    forgetRefusedFiles();
    if (!m_bWriteBatch && !m_strDocPath.isEmpty())
        m_bWriteBatch = QXmlWriteBatch::begin(m_strDocPath);
    return true;
}

bool QFolvaneument::savePage(IDrawPage *page, int index, unsigned int flags, bool preview)
{
    if (!page)
        return false;
    // Without a working folder the picture would go to the root of the file system.
    if (preview && !m_strDocPath.isEmpty() && !savePreview(page))
        return false;
    auto *resources = static_cast<QWBResMgr *>(m_pResMgr);
    if (resources)
        resources->setWritingPage(page->getPageId());
    const bool saved = page->save(this, index, flags);
    if (resources)
        resources->setWritingPage(-1);
    return saved;
}

bool QFolvaneument::savePreview(IDrawPage *page)
{
    QPixmap pixmap(100, 75);
    page->drawPreview(pixmap, QSize(100, 75), nullptr);
    const QString path = m_strDocPath.endsWith('/') ? m_strDocPath + "preview.png" : filePath("preview.png");
    bool saved = false;
    if (QXmlWriteBatch::isBatched(path)) {
        saved = QXmlWriteBatch::stage(path, [&pixmap](QIODevice &device) { return pixmap.save(&device, "PNG"); });
    } else {
        ReplacingSave::File file(path, ReplacingSave::File::Permissions::New);
        saved = file.open() && pixmap.save(file.device(), "PNG") && file.commit();
    }
    if (!saved)
        qWarning("Cannot write the preview of %s", qPrintable(m_strDocPath));
    return saved;
}

void QFolvaneument::leaveOut(const QStringList &entries)
{
    m_leftOut = QSet<QString>(entries.cbegin(), entries.cend());
    // A picture or fill block a page shows is copied as the page is written.
    if (m_pResMgr)
        static_cast<QWBResMgr *>(m_pResMgr)->setLeftOut(m_leftOut);
}

void QFolvaneument::finishSaveFile()
{
    endWriteBatch();
}

IWBFrontPage *QFolvaneument::insertFrontPage(int index, int pageId)
{
    if (!m_manifest.isOpen())
        return nullptr;
    const QString name = pageFileName(pageId);
    ensureUnpacked(name);
    IWBFrontPage *page = new QWBFrontPage(filePath(name));
    m_manifest.insertFrontPage(index, name);
    saveManifest();
    return page;
}

IWBRecordPage *QFolvaneument::insertRecPage(int index, int pageId)
{
    if (!m_manifest.isOpen())
        return nullptr;
    const QString name = recordFileName(pageId);
    ensureUnpacked(name);
    IWBRecordPage *record = new QWBRecordPage(filePath(name));
    m_manifest.insertRecPage(index, name);
    saveManifest();
    return record;
}

int QFolvaneument::getPagesCount()
{
    return m_manifest.getPagesList().size();
}

bool QFolvaneument::deletePage(int pageId, bool)
{
    m_manifest.deleteFrontPage(pageFileName(pageId));
    m_manifest.deleteRecPage(recordFileName(pageId));
    saveManifest();
    return true;
}

bool QFolvaneument::adjustPageIndex(int pageId, int, int newIndex)
{
    const QString page = pageFileName(pageId);
    const QString record = recordFileName(pageId);
    // Each change rebuilds a whole list: a page already in its place is left alone.
    if (m_manifest.getPagesList().value(newIndex) == page && m_manifest.getRecordsList().value(newIndex) == record)
        return true;
    m_manifest.deleteFrontPage(page);
    m_manifest.deleteRecPage(record);
    m_manifest.insertFrontPage(newIndex, page);
    m_manifest.insertRecPage(newIndex, record);
    saveManifest();
    return true;
}

IWBFrontPage *QFolvaneument::getPageByIndex(int index, int &pageId)
{
    const QStringList &pages = m_manifest.getPagesList();
    if (index < 0 || index >= pages.size() || m_strDocPath.isEmpty())
        return nullptr;
    QString entry = pages.at(index);
    ensureUnpacked(entry);
    QWBFrontPage *page = new QWBFrontPage;
    if (!page->loadPageFile(filePath(entry))) {
        page->release();
        return nullptr;
    }
    pageId = entry.remove("page").remove(".svg").toInt();
    return page;
}

IWBFrontPage *QFolvaneument::getPageById(int pageId)
{
    ensureUnpacked(pageFileName(pageId));
    return m_strDocPath.isEmpty() ? nullptr : new QWBFrontPage(filePath(pageFileName(pageId)));
}

IWBRecordPage *QFolvaneument::getRecPageById(int pageId)
{
    ensureUnpacked(recordFileName(pageId));
    return m_strDocPath.isEmpty() ? nullptr : new QWBRecordPage(filePath(recordFileName(pageId)));
}

IWBResMgr *QFolvaneument::getWBResMgr()
{
    return m_pResMgr;
}

bool QFolvaneument::getFolvaneAttribute(const QString &, int &)
{
    return true;
}

bool QFolvaneument::getFolvaneAttribute(const QString &, float &)
{
    return true;
}

bool QFolvaneument::getFolvaneAttribute(const QString &, const QString &)
{
    return true;
}

bool QFolvaneument::setFolvaneAttribute(const QString &, int)
{
    return true;
}

bool QFolvaneument::setFolvaneAttribute(const QString &, float)
{
    return true;
}

bool QFolvaneument::setFolvaneAttribute(const QString &, const QString &)
{
    return true;
}

QByteArray QFolvaneument::getPageStamp(int pageId)
{
    if (m_strDocPath.isEmpty())
        return QByteArray();
    QByteArray stamp;
    for (const QString &name : {pageFileName(pageId), recordFileName(pageId)}) {
        const QString path = filePath(name);
        struct stat st;
        // A file waiting in a batch has no settled identity yet.
        if (!QXmlWriteBatch::pendingFile(path).isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
            return QByteArray();
        // Every write puts a new file in place, so its identity and times change with its contents.
        stamp += QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':'
            + QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.'
            + QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + ':' + QByteArray::number(qlonglong(st.st_ctim.tv_sec))
            + '.' + QByteArray::number(qlonglong(st.st_ctim.tv_nsec)) + ';';
    }
    return stamp;
}

bool QFolvaneument::removePage(int pageId)
{
    if (m_strDocPath.isEmpty() || !m_manifest.isOpen())
        return false;
    m_manifest.deleteFrontPage(pageFileName(pageId));
    m_manifest.deleteRecPage(recordFileName(pageId));
    m_fromLesson.remove(pageFileName(pageId));
    m_fromLesson.remove(recordFileName(pageId));
    bool removed = removeFolderFile(pageFileName(pageId)) && removeFolderFile(recordFileName(pageId));
    const QStringList sole
        = m_pResMgr ? static_cast<QWBResMgr *>(m_pResMgr)->releasePageEntries(pageId) : QStringList();
    for (const QString &entry : sole) {
        m_fromLesson.remove(entry);
        m_manifest.removeResource(entry);
        if (!removeFolderFile(entry))
            removed = false;
        // A fresh package has no resource folder without files: one emptied here goes too.
        const QString folder = QFileInfo(filePath(entry)).path();
        if (QDir::cleanPath(folder) != QDir::cleanPath(m_strDocPath))
            QDir().rmdir(folder);
    }
    return saveManifest() && removed;
}

// A file of this folder deleted; true also when there was none. A file waiting in a batch stays.
bool QFolvaneument::removeFolderFile(const QString &entry)
{
    const QString path = filePath(entry);
    if (!QXmlWriteBatch::pendingFile(path).isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return PathGuard::isInside(m_strDocPath, path) && QFile::remove(path);
}

QString QFolvaneument::getDocPath()
{
    return m_strDocPath;
}

QString QFolvaneument::getTempPath()
{
    return karveloTempRoot();
}

int QFolvaneument::getPageIdByIndex(int index)
{
    const QStringList &pages = m_manifest.getPagesList();
    if (index < 0 || index >= pages.size())
        return -1;
    QString entry = pages.at(index);
    return entry.remove("page").remove(".svg").toInt();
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

bool QFolvaneument::copyFolderFile(const QString &from, const QString &name)
{
    const QString source = from + "/" + name;
    QByteArray bytes;
    const PlainFile::Result read = PlainFile::read(source, bytes);
    if (read == PlainFile::Result::Missing)
        return true;
    if (read != PlainFile::Result::Ok) {
        qWarning("%s: %s; not copied.", qPrintable(source), PlainFile::describe(read));
        return false;
    }
    return writeFolderFile(name, bytes);
}

bool QFolvaneument::writeFolderFile(const QString &name, const QByteArray &bytes)
{
    const QString target = filePath(name);
    const auto write = [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); };
    if (QXmlWriteBatch::isBatched(target))
        return QXmlWriteBatch::stage(target, write);
    ReplacingSave::File file(target, ReplacingSave::File::Permissions::New);
    return file.open() && write(*file.device()) && file.commit();
}

bool QFolvaneument::copyPageFrom(IFolvaneument *source, int pageId, int index)
{
    auto *from = dynamic_cast<QFolvaneument *>(source);
    if (!from || from == this || m_strDocPath.isEmpty() || !m_manifest.isOpen() || from->m_strDocPath.isEmpty())
        return false;
    const QString page = pageFileName(pageId);
    const QString record = recordFileName(pageId);
    from->ensureUnpacked(page);
    from->ensureUnpacked(record);
    // A file the other package lacks stays lacking: the list keeps naming it, as there.
    if (!copyFolderFile(from->m_strDocPath, page) || !copyFolderFile(from->m_strDocPath, record)) {
        qWarning("Cannot copy %s into %s.", qPrintable(page), qPrintable(m_strDocPath));
        return false;
    }
    m_manifest.insertFrontPage(index, page);
    if (from->m_manifest.getRecordsList().contains(record))
        m_manifest.insertRecPage(index, record);
    return saveManifest();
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

void QFolvaneument::forgetRefusedFiles()
{
    if (m_pResMgr)
        static_cast<QWBResMgr *>(m_pResMgr)->forgetRefusedFiles();
}

// What the save could not carry: what its last check or the carry found missing, and the files a
// page named that were refused a copy (gone, or no plain file in their working folder).
QStringList QFolvaneument::notCarried() const
{
    QStringList all = m_notCarried;
    if (m_pResMgr) {
        for (const QString &file : static_cast<QWBResMgr *>(m_pResMgr)->refusedFiles()) {
            if (!all.contains(file))
                all.append(file);
        }
    }
    return all;
}
