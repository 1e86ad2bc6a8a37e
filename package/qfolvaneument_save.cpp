// The archive of a save. What the teacher did not change since the lesson file was opened or last
// saved (a page, its record, the pictures it names, an attachment) is not copied into the save's
// package at all: the archive takes those entries from the lesson file as that file stores them,
// still compressed, and only what changed comes from the package's own files. So a save costs what
// changed, pages held back at the open for want of room are never unpacked for it, and nothing is
// made beside the lesson but the archive itself, which has no name until its rename.

#include "fileidentity.h"
#include "idrawpage.h"
#include "ipackrell.h"
#include "markedtemporary.h"
#include "pathguard.h"
#include "qfolvaneument.h"
#include "qmodulelibrary.h"
#include "qpackageunpack.h"
#include "qwbresmgr.h"
#include "replacingsave.h"
#include "xmlstream/qxmlwritebatch.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folders of the files a page names (attachments are carried whole, apart from the pages).
const char *const NamedResourceFolders[] = {"images", "sounds", "avmedia", "flash", "fillblocks"};
const QString AttachmentsPrefix = QStringLiteral("attachments/");
// A page file larger than this is not read to find the names in it: it is written afresh.
constexpr qint64 MostNamingPageBytes = qint64(64) << 20;

// Lists entry in the manifest's list of its folder.
bool listResource(QManifest &manifest, const QString &entry)
{
    if (manifest.resourceEntries().contains(entry))
        return true;
    const QString folder = entry.section(QLatin1Char('/'), 0, 0);
    if (folder == QLatin1String("images"))
        return manifest.addImageFile(entry);
    if (folder == QLatin1String("sounds"))
        return manifest.addSoundFile(entry);
    if (folder == QLatin1String("avmedia"))
        return manifest.addAvMediaFile(entry);
    if (folder == QLatin1String("flash"))
        return manifest.addFlashFile(entry);
    if (folder == QLatin1String("fillblocks"))
        return manifest.addFillblockFile(entry);
    return false;
}

// The file is in the lesson file's folder and nobody holds it: a lock taken, or, where locks are
// refused, old enough that no running save can be its maker.
bool isUnheldLeftOver(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || !S_ISDIR(st.st_mode))
        return false;
    const MarkedTemporary::Lock got = MarkedTemporary::lock(fd);
    return got == MarkedTemporary::Lock::Held
        || (got == MarkedTemporary::Lock::Refused
            && QDateTime::currentSecsSinceEpoch() - qint64(st.st_mtime) >= MarkedTemporary::StaleSeconds);
}

void removeStageFoldersIn(const QString &folder)
{
    // Older builds staged a save in such a folder beside the lesson, held while it ran.
    const QString prefix = MarkedTemporary::folderPrefix(QStringLiteral("stage"));
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!MarkedTemporary::isMarked(entry, prefix))
            continue;
        const QString path = folder + QLatin1Char('/') + entry;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (isUnheldLeftOver(fd) && !PathGuard::removeTreeInside(folder, path))
            qWarning("Cannot remove %s, left by a save that did not end.", qPrintable(path));
        ::close(fd);
    }
}

} // namespace

void QFolvaneument::noteFault(Fault fault, int error)
{
    m_fault = fault;
    m_nFaultError = error ? error : (errno ? errno : EIO);
}

void QFolvaneument::removeSaveLeftOvers(const QString &path)
{
    const QFileInfo info(path);
    if (info.fileName().isEmpty())
        return;
    MarkedTemporary::removeLeftOversOf(path);
    removeStageFoldersIn(info.absolutePath());
    const QString target = info.isSymLink() ? info.canonicalFilePath() : QString();
    if (!target.isEmpty() && QFileInfo(target).absolutePath() != info.absolutePath())
        removeStageFoldersIn(QFileInfo(target).absolutePath());
}

void QFolvaneument::closeLessonReader()
{
    if (m_pLessonReader) {
        m_pLessonReader->closeArchiveForReading();
        m_pLessonReader->releaseArchiver();
    }
    m_pLessonReader = nullptr;
    m_strLessonReaderFile.clear();
    if (m_pLessonLibrary)
        m_pLessonLibrary->unload();
    delete m_pLessonLibrary;
    m_pLessonLibrary = nullptr;
}

QByteArray QFolvaneument::readHeldBackFile(QFolvaneument *from, const QString &name)
{
    const QString lesson = from->m_strOpenedPackage;
    if (m_strLessonReaderFile != lesson) {
        closeLessonReader();
        m_pLessonLibrary = new QModuleLibrary("Packrell");
        m_pLessonReader = loadPackrell(*m_pLessonLibrary);
        // Still the file opened once the reader holds it: another version's pages are not this lesson's.
        if (!m_pLessonReader || !m_pLessonReader->openArchiveForReading(lesson)
            || fileIdentity(lesson) != from->m_openedIdentity) {
            closeLessonReader();
            return QByteArray();
        }
        m_strLessonReaderFile = lesson;
    }
    QByteArray bytes;
    const qint64 index = m_pLessonReader->locateEntry(name, 0);
    if (index < 0 || !m_pLessonReader->readEntry(index, bytes, MostNamingPageBytes))
        return QByteArray();
    return bytes;
}

bool QFolvaneument::lessonResourcesNamed(QFolvaneument *from, const QByteArrayList &files, QStringList &entries)
{
    entries.clear();
    const QStringList resources = from->m_manifest.resourceEntries();
    const QSet<QString> listed(resources.cbegin(), resources.cend());
    // A name runs from its folder to the first character no name of ours holds unescaped.
    const auto ends = [](char c) {
        return c == '"' || c == '\'' || c == '<' || c == '>' || c == '&' || c == ')' || c == '\0' || c == ' '
            || c == '\t' || c == '\n' || c == '\r';
    };
    for (const QByteArray &bytes : files) {
        for (const char *folder : NamedResourceFolders) {
            const QByteArray prefix = QByteArray(folder) + '/';
            for (qsizetype at = bytes.indexOf(prefix); at >= 0; at = bytes.indexOf(prefix, at + 1)) {
                qsizetype end = at + prefix.size();
                while (end < bytes.size() && !ends(bytes.at(end)))
                    ++end;
                const QString entry = QString::fromUtf8(bytes.mid(at, end - at));
                // A name in a form not read here (escaped), or of a file the lesson does not list:
                // the page is written afresh, which copies what it names.
                if (!listed.contains(entry))
                    return false;
                if (!entries.contains(entry))
                    entries.append(entry);
            }
        }
    }
    for (const QString &entry : std::as_const(entries)) {
        // It must be in that very file; and a file of this package under the same name would take
        // its place in the archive.
        if (!from->m_packageFiles.contains(entry))
            return false;
        const QFileInfo here(filePath(entry));
        if (!m_fromLesson.contains(entry) && (here.exists() || here.isSymLink()))
            return false;
    }
    return true;
}

IFolvaneument::Carry QFolvaneument::carryUnpackedPage(IFolvaneument *source, int pageId, int index)
{
    auto *from = dynamic_cast<QFolvaneument *>(source);
    if (!from || from == this || m_strDocPath.isEmpty() || !m_manifest.isOpen() || from->m_strDocPath.isEmpty()
        || !from->isOpenedPackageUnchanged())
        return Carry::NotKept;
    // Every entry an archive takes unchanged comes from one file.
    if (!m_fromLesson.isEmpty()
        && (m_strLessonSource != from->m_strOpenedPackage || m_lessonSourceIdentity != from->m_openedIdentity))
        return Carry::NotKept;
    const QString page = pageFileName(pageId);
    const QString record = recordFileName(pageId);
    if (!from->m_manifest.getRecordsList().contains(record))
        return Carry::NotKept;
    QByteArrayList contents;
    for (const QString &name : {page, record}) {
        const QString path = from->filePath(name);
        const QByteArray unpacked = from->unpackedIdentity(name);
        const bool asUnpacked = !unpacked.isEmpty() && fileIdentity(path) == unpacked;
        // Still in the lesson file alone (held back, or not reached yet): nothing stands at its name.
        const QFileInfo there(path);
        const bool packed = !asUnpacked && !there.exists() && !there.isSymLink() && from->m_pUnpack
            && from->m_pUnpack->isPacked(name) && !from->m_pUnpack->isLost(name);
        if (!asUnpacked && !packed)
            return Carry::NotKept;
        if (!from->m_bHoldsResources)
            continue;
        const QByteArray bytes = asUnpacked ? from->readUnpackedFile(name) : readHeldBackFile(from, name);
        if (bytes.isEmpty())
            return Carry::NotKept;
        contents.append(bytes);
    }
    QStringList resources;
    if (from->m_bHoldsResources && !lessonResourcesNamed(from, contents, resources))
        return Carry::NotKept;
    if (!removeFolderFile(page) || !removeFolderFile(record))
        return Carry::NotKept;
    m_strLessonSource = from->m_strOpenedPackage;
    m_lessonSourceIdentity = from->m_openedIdentity;
    m_fromLesson.insert(page);
    m_fromLesson.insert(record);
    bool listed = m_manifest.insertFrontPage(index, page) && m_manifest.insertRecPage(index, record);
    for (const QString &entry : std::as_const(resources)) {
        m_fromLesson.insert(entry);
        listed = listResource(m_manifest, entry) && listed;
    }
    if (auto *registry = static_cast<QWBResMgr *>(m_pResMgr))
        registry->adoptPageEntries(pageId, resources);
    return listed && saveManifest() ? Carry::Copied : Carry::Failed;
}

bool QFolvaneument::takesFromLesson(QFolvaneument *from, const QString &entry, bool lessonUnchanged) const
{
    if (!lessonUnchanged
        || (!m_fromLesson.isEmpty()
            && (m_strLessonSource != from->m_strOpenedPackage || m_lessonSourceIdentity != from->m_openedIdentity)))
        return false;
    const QByteArray unpacked = from->m_unpackedFiles.value(entry);
    return !unpacked.isEmpty() && fileIdentity(from->filePath(entry)) == unpacked;
}

void QFolvaneument::takeFromLesson(QFolvaneument *from, const QString &entry)
{
    m_strLessonSource = from->m_strOpenedPackage;
    m_lessonSourceIdentity = from->m_openedIdentity;
    m_fromLesson.insert(entry);
}

bool QFolvaneument::packInto(const QString &path)
{
    QModuleLibrary library("Packrell");
    IPackrell *packer = loadPackrell(library);
    if (!packer)
        return false;
    const auto packerFault = [&](Fault sourceFault) {
        IPackrell::Where where = IPackrell::Where::Nowhere;
        const int error = packer->lastWriteError(&where);
        noteFault(where == IPackrell::Where::Target ? Fault::Target : sourceFault, error);
    };
    // The entries taken unchanged come from the lesson file they were chosen in, still that file:
    // held open from here, so that what the archive takes is what was checked.
    QStringList carried;
    for (const QString &entry : std::as_const(m_fromLesson))
        if (!m_leftOut.contains(entry))
            carried.append(entry);
    std::sort(carried.begin(), carried.end());
    int sourceFd = -1;
    if (!carried.isEmpty()) {
        sourceFd
            = ::open(QFile::encodeName(m_strLessonSource).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        if (sourceFd < 0 || ::fstat(sourceFd, &st) != 0 || !S_ISREG(st.st_mode)
            || fileIdentityOf(st) != m_lessonSourceIdentity) {
            const int error = sourceFd < 0 ? errno : ESTALE;
            qWarning("%s is not saved: the lesson file %s changed or went since it was opened or saved, and the %lld "
                     "files of it that did not change cannot be taken from it.",
                qPrintable(path), qPrintable(m_strLessonSource), qlonglong(carried.size()));
            noteFault(Fault::LessonFile, error);
            if (sourceFd >= 0)
                ::close(sourceFd);
            packer->releaseArchiver();
            library.unload();
            return false;
        }
    }
    // What killed saves of this file left beside it goes, whatever road they took.
    removeSaveLeftOvers(path);
    bool zipped = packer->openArchive(path, 0);
    if (!zipped)
        packerFault(Fault::Target);
    if (zipped && sourceFd >= 0) {
        zipped = packer->carryEntriesFrom(QStringLiteral("/proc/self/fd/%1").arg(sourceFd), carried);
        if (!zipped)
            packerFault(Fault::LessonFile);
    }
    // The archive's write takes most of the time; the read-back and the check the rest.
    if (m_saveProgress)
        packer->setWriteProgress([this](double fraction) { tellSaveProgress(0.9 * fraction); });
    if (zipped) {
        zipped = !m_strDocPath.isEmpty() && packer->writeFolderToArchive(m_strDocPath, path);
        if (!zipped)
            packerFault(Fault::SourceFile);
    }
    packer->setWriteProgress({});
    tellSaveProgress(0.9);
    // Read back from the archive itself before it takes the file's place: a lesson short of a file
    // it needs is never put there, however it came to lack it.
    QStringList written;
    QStringList missing;
    if (zipped && !packer->writtenEntryNames(written)) {
        qWarning("The package written for %s cannot be read back.", qPrintable(path));
        noteFault(Fault::Target, EIO);
        zipped = false;
    } else if (zipped) {
        tellSaveProgress(0.95);
        missing = missingEntries(written);
    }
    m_notCarried += missing;
    m_notCarried.removeDuplicates();
    if (!missing.isEmpty())
        qWarning(
            "%s is not saved: the package lacks %s.", qPrintable(path), qPrintable(missing.join(QStringLiteral(", "))));
    const QString lesson = lessonFileKey(path);
    auto *saved = dynamic_cast<QFolvaneument *>(m_pSavedLesson);
    if (zipped && missing.isEmpty()) {
        expectSavedLesson(lesson, packer->writtenArchiveFile());
        // A kill once the archive is in place must find the lesson's records taking it.
        if (saved)
            saved->acceptSavedLesson();
    }
    if (zipped && missing.isEmpty()) {
        zipped = packer->commitArchive();
        if (!zipped)
            packerFault(Fault::Target);
    } else {
        zipped = false;
    }
    packer->closeArchive();
    packer->releaseArchiver();
    library.unload();
    if (sourceFd >= 0)
        ::close(sourceFd);
    closeLessonReader();
    if (!zipped) {
        qWarning("zip folder failed");
        return false;
    }
    // The file written holds every entry taken unchanged as it was. Written over the file they came
    // from, it is where they come from from now on; saved elsewhere, they still come from that one.
    const QSet<QString> taken(carried.cbegin(), carried.cend());
    const bool replacedSource = m_fromLesson.isEmpty() || lesson == m_strLessonSource;
    if (saved)
        saved->followSavedLesson(lesson, taken, written);
    if (!m_fromLesson.isEmpty() && replacedSource) {
        m_strLessonSource = lesson;
        m_lessonSourceIdentity = fileIdentity(lesson);
    }
    m_fromLesson = taken;
    tellSaveProgress(1.0);
    return true;
}

void QFolvaneument::acceptSavedLesson()
{
    // The pages still to be unpacked are in the archive about to be put in place, under the same
    // names: a restore after a kill from here on takes them from either file.
    if (!m_strDocPath.isEmpty() && !m_expectedContent.isEmpty() && QPackageUnpack::isUnfinished(m_strDocPath))
        QPackageUnpack::acceptContent(m_strDocPath, m_expectedContent);
}

void QFolvaneument::followSavedLesson(const QString &path, const QSet<QString> &carried, const QStringList &written)
{
    // Saved elsewhere, the file the pages come from is as it was: they keep coming from it.
    if (m_strDocPath.isEmpty() || (!m_strOpenedPackage.isEmpty() && path != m_strOpenedPackage))
        return;
    if (m_pUnpack && m_pUnpack->archive() != path)
        return;
    const QByteArray identity = fileIdentity(path);
    // What the new file holds as the working folder has it: the entries it took unchanged, and
    // only while their files here are still as unpacked. A page written afresh is not byte for byte
    // what the folder holds.
    if (m_bCarryable && !identity.isEmpty()) {
        if (m_pUnpack)
            m_unpackedFiles.insert(m_pUnpack->unpackedIdentities());
        for (auto it = m_unpackedFiles.begin(); it != m_unpackedFiles.end();) {
            if (carried.contains(it.key()))
                ++it;
            else
                it = m_unpackedFiles.erase(it);
        }
        m_strOpenedPackage = path;
        m_openedIdentity = identity;
        m_packageFiles.clear();
        for (const QString &name : written)
            if (!name.isEmpty() && !name.endsWith('/'))
                m_packageFiles.insert(name);
    } else {
        forgetOpenedPackage();
    }
    if (m_pUnpack)
        m_pUnpack->followPackage(path, identity);
    // Its content was taken from the archive before the rename (expectLessonFile).
    const QByteArray content
        = QFileInfo(path).absoluteFilePath() == m_strExpectedLesson ? m_expectedContent : QByteArray();
    if (!identity.isEmpty() && QPackageUnpack::isUnfinished(m_strDocPath))
        QPackageUnpack::markUnfinished(m_strDocPath, path, identity, content);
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
