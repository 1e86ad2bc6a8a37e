// The working folder itself: made, named, written in batches and deleted; its files written or
// removed one by one.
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

} // namespace

QString QFolvaneument::manifestName()
{
    return QStringLiteral("manifest.xml");
}

QString QFolvaneument::lessonFileRecordName()
{
    return QStringLiteral(".lesson");
}

void QFolvaneument::makeSubFolders(const QString &folder)
{
    for (const char *name : SubFolders)
        QDir().mkdir(folder + "/" + QLatin1String(name));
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
    if (!m_manifest.createManifestFile(filePath(manifestName()))) {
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
