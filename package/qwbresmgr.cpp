#include "qwbresmgr.h"

#include "pathguard.h"
#include "plainfile.h"
#include "qmanifest.h"
#include "samecontents.h"
#include "temproot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

const QString FillblocksFolder = QStringLiteral("fillblocks");

// A file below the working folders' root must stay inside the folder it lies in there.
QString ownFolderOf(const QString &source)
{
    return karveloTempFolderOf(source);
}

PlainFile::Links linksFor(const QString &ownFolder)
{
    return ownFolder.isEmpty() ? PlainFile::Links::Followed : PlainFile::Links::Refused;
}

// Whether source may be copied at all: only then may an equal stored file stand for it.
bool isCopyable(const QString &source)
{
    const QString own = ownFolderOf(source);
    QFile file;
    return PlainFile::open(source, file, QIODevice::ReadOnly, linksFor(own), own) == PlainFile::Result::Ok;
}

// The side the copy failed on, as the window words it.
tagCopyFault copyFaultOf(PlainFile::Result result, int error)
{
    tagCopyFault fault;
    switch (result) {
    case PlainFile::Result::Ok:
        return fault;
    case PlainFile::Result::Missing:
        fault.kind = tagCopyFault::SourceMissing;
        return fault;
    case PlainFile::Result::Folder:
    case PlainFile::Result::NotPlain:
    case PlainFile::Result::Outside:
        fault.kind = tagCopyFault::SourceNotPlain;
        return fault;
    case PlainFile::Result::Failed:
        fault.kind = tagCopyFault::SourceUnreadable;
        break;
    case PlainFile::Result::NotWritten:
        fault.kind = tagCopyFault::CopyNotWritten;
        break;
    }
    fault.error = error;
    return fault;
}

} // namespace

QWBResMgr::QWBResMgr(QManifest *manifest, const QString &workingFolder)
    : m_strWorkingFolder(workingFolder), m_pManifest(manifest)
{
}

void QWBResMgr::release()
{
    delete this;
}

QString QWBResMgr::getTempPath()
{
    return m_strWorkingFolder;
}

// Picks the first free name folder/base.ext, folder/base1.ext, ... for source, its name made one
// a package can hold (PathGuard::plainNameFor). False when an identical file is already stored
// under one of those names (never in fillblocks); fullPath and entry then name it.
bool QWBResMgr::getNewFilePath(const QString &source, const QString &folder, QString &fullPath, QString &entry) const
{
    const QString fileName = PathGuard::plainNameFor(source.mid(source.lastIndexOf('/') + 1));
    const int dot = fileName.lastIndexOf('.');
    const QString suffix = dot < 0 ? QString() : fileName.mid(dot + 1);
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    // A name without "." keeps no extension rather than doubling itself.
    const auto candidate = [&](const QString &number) {
        return dot < 0 ? QString("%1/%2%3").arg(folder, base, number)
                       : QString("%1/%2%3.%4").arg(folder, base, number, suffix);
    };
    const bool mayReuse = folder != FillblocksFolder && isCopyable(source);
    entry = candidate(QString());
    for (int n = 1;; ++n) {
        fullPath = m_strWorkingFolder + "/" + entry;
        const QFileInfo existing(fullPath);
        const bool taken = m_pTaken && m_pTaken->contains(entry);
        if (!taken && !existing.exists() && !existing.isSymLink())
            return true;
        if (!taken && mayReuse && !existing.isSymLink() && existing.isFile() && sameFileContents(source, fullPath))
            return false;
        entry = candidate(QString::number(n));
    }
}

bool QWBResMgr::addFile(Kind kind, const QString &source, QString &storedPath)
{
    static const char *const folders[] = {"images", "sounds", "avmedia", "flash", "fillblocks", "attachments"};
    const QString folder = QString::fromLatin1(folders[int(kind)]);
    QString entry;
    m_copyFault = tagCopyFault();
    if (!getNewFilePath(source, folder, storedPath, entry)) {
        noteEntry(entry);
        return false; // an identical copy is already stored at storedPath
    }
    // Its own failure is the cause where no copy can be made in it (no room for the folder).
    errno = 0;
    const int folderError
        = ::mkdir(QFile::encodeName(m_strWorkingFolder + "/" + folder).constData(), 0777) == 0 || errno == EEXIST
        ? 0
        : errno;
    // A file of a working folder (a picture a page shows, a fill block, an attachment) is copied
    // only as a plain file inside that folder, judged as it is opened; a file the teacher chose
    // elsewhere may be reached through a link, but is still only ever a plain file.
    const QString own = ownFolderOf(source);
    int error = 0;
    const PlainFile::Result copied = PlainFile::copy(
        source, storedPath, linksFor(own), own, m_bCopiesForArchive ? DiskSync::Skip : DiskSync::Wait, &error);
    if (copied != PlainFile::Result::Ok) {
        m_copyFault = copyFaultOf(copied, copied == PlainFile::Result::NotWritten && folderError ? folderError : error);
        // storedPath names no file: the copy appears there whole or not at all.
        const QString named = own.isEmpty() ? source : QDir(own).relativeFilePath(source);
        qWarning("%s: %s%s; not copied into %s.", qPrintable(named), PlainFile::describe(copied),
            m_copyFault.error
                ? qPrintable(QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(m_copyFault.error))))
                : "",
            qPrintable(m_strWorkingFolder));
        if (!m_refusedFiles.contains(named))
            m_refusedFiles.append(named);
        return false;
    }
    noteEntry(entry);
    switch (kind) {
    case Kind::Image:
        return m_pManifest->addImageFile(entry);
    case Kind::Sound:
        return m_pManifest->addSoundFile(entry);
    case Kind::AvMedia:
        return m_pManifest->addAvMediaFile(entry);
    case Kind::Flash:
        return m_pManifest->addFlashFile(entry);
    case Kind::Fillblock:
        return m_pManifest->addFillblockFile(entry);
    case Kind::Attachment:
        return m_pManifest->addAttachment(entry);
    }
    return false;
}

bool QWBResMgr::leftOutEntry(const QString &source, QString &entry)
{
    const QString own = ownFolderOf(source);
    const QString named = own.isEmpty() ? source : QDir(own).relativeFilePath(source);
    if (!m_leftOut.contains(named))
        return false;
    entry = named;
    return true;
}

void QWBResMgr::noteEntry(const QString &entry)
{
    if (m_nWritingPage >= 0)
        m_pageEntries[m_nWritingPage].append(entry);
}

QStringList QWBResMgr::releasePageEntries(int pageId)
{
    QStringList sole = m_pageEntries.take(pageId);
    sole.removeDuplicates();
    for (auto it = m_pageEntries.cbegin(); it != m_pageEntries.cend(); ++it) {
        for (const QString &entry : it.value())
            sole.removeOne(entry);
    }
    return sole;
}

QStringList QWBResMgr::pageEntries() const
{
    QStringList entries;
    QSet<QString> seen;
    for (auto it = m_pageEntries.cbegin(); it != m_pageEntries.cend(); ++it) {
        for (const QString &entry : it.value()) {
            if (!seen.contains(entry)) {
                seen.insert(entry);
                entries.append(entry);
            }
        }
    }
    return entries;
}

bool QWBResMgr::addImageFile(const QString &source, QString &storedPath)
{
    return addFile(Kind::Image, source, storedPath);
}

bool QWBResMgr::addSoundFile(const QString &source, QString &storedPath)
{
    return addFile(Kind::Sound, source, storedPath);
}

bool QWBResMgr::addAvMediaFile(const QString &source, QString &storedPath)
{
    return addFile(Kind::AvMedia, source, storedPath);
}

bool QWBResMgr::addFlashFile(const QString &source, QString &storedPath)
{
    return addFile(Kind::Flash, source, storedPath);
}

bool QWBResMgr::addFillblockFile(const QString &source, QString &storedPath)
{
    return addFile(Kind::Fillblock, source, storedPath);
}

bool QWBResMgr::addAttachmentFile(const QString &source, QString &storedPath)
{
    return addFile(Kind::Attachment, source, storedPath);
}
