#include "qarchivewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>

namespace {

QString absolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool lstatPath(const QString &path, struct stat &st)
{
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The mode a new file would get from the user's umask.
mode_t defaultFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A zip archive without entries: just the end-of-central-directory record.
bool writeEmptyArchive(const QString &path)
{
    static const char eocd[22] = {'P', 'K', 5, 6};
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(eocd, sizeof eocd) == sizeof eocd
        && file.flush();
}

// Without a level libzip deflates as hard as it can. On a large handwritten document (pages of
// point lists) level 3 packs in under half the time of zlib's default level 6, while the package
// grows by about 8%; level 1 is faster still but grows it by 16%.
const int DeflateLevel = 3;

// Pictures, sounds and films are compressed already: deflating them again costs time for nothing.
bool isPacked(const QString &fileName)
{
    static const QStringList suffixes
        = {"png", "jpg", "jpeg", "gif", "mp3", "mp4", "avi", "wmv", "flv", "swf", "zip", "gz", "kvd", "resitem"};
    return suffixes.contains(QFileInfo(fileName).suffix().toLower());
}

} // namespace

QArchiveWriter::~QArchiveWriter()
{
    discard();
}

bool QArchiveWriter::begin(const QString &target)
{
    discard();
    if (target.isEmpty())
        return false;
    const QString absTarget = absolutePath(target);
    const QFileInfo parent(QFileInfo(absTarget).absolutePath());
    if (!parent.isDir())
        return false;

    QTemporaryFile temp(parent.absoluteFilePath() + "/." + QFileInfo(absTarget).fileName() + ".XXXXXX");
    temp.setAutoRemove(false);
    if (!temp.open())
        return false;
    const QString tempName = temp.fileName();
    temp.close();

    int error = 0;
    m_pZip = zip_open(QFile::encodeName(tempName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!m_pZip) {
        QFile::remove(tempName);
        return false;
    }
    m_strTarget = absTarget;
    m_strTempFile = tempName;
    return true;
}

bool QArchiveWriter::addFolderAndFinish(const QString &folder, const QString &target)
{
    if (!m_pZip || absolutePath(target) != m_strTarget)
        return false;
    struct stat st;
    const QString root = absolutePath(folder);
    if (!lstatPath(root, st) || !S_ISDIR(st.st_mode)) {
        discard();
        return false;
    }
    int count = 0;
    if (!addTree(root, QString(), count)) {
        discard();
        return false;
    }
    return finish(count);
}

bool QArchiveWriter::addTree(const QString &dir, const QString &prefix, int &count)
{
    const QStringList names
        = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString path = dir + "/" + name;
        const QString entry = prefix + name;
        struct stat st;
        if (!lstatPath(path, st))
            return false;
        if (S_ISDIR(st.st_mode)) {
            if (zip_dir_add(m_pZip, (entry).toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
                return false;
            ++count;
            if (!addTree(path, entry + "/", count))
                return false;
            continue;
        }
        // Links, sockets and devices never go into a package: a link could pull any file
        // of the user's into an archive that is then passed on.
        if (!S_ISREG(st.st_mode) || path == m_strTempFile || path == m_strTarget)
            continue;
        zip_source_t *source = zip_source_file(m_pZip, QFile::encodeName(path).constData(), 0, -1);
        if (!source)
            return false;
        const zip_int64_t index
            = zip_file_add(m_pZip, entry.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        const bool stored = isPacked(name);
        if (zip_set_file_compression(
                m_pZip, zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, stored ? 0 : DeflateLevel)
            != 0)
            return false;
        ++count;
    }
    return true;
}

bool QArchiveWriter::finish(int count)
{
    // libzip writes everything here, into its own temporary file beside ours.
    if (zip_close(m_pZip) != 0) {
        discard();
        return false;
    }
    m_pZip = nullptr;
    // libzip removes an archive without entries instead of writing it.
    if (count == 0 && !writeEmptyArchive(m_strTempFile)) {
        discard();
        return false;
    }
    struct stat old;
    const mode_t mode = lstatPath(m_strTarget, old) && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : defaultFileMode();
    const QByteArray temp = QFile::encodeName(m_strTempFile);
    ::chmod(temp.constData(), mode);
    if (std::rename(temp.constData(), QFile::encodeName(m_strTarget).constData()) != 0) {
        discard();
        return false;
    }
    m_strTempFile.clear();
    m_strTarget.clear();
    return true;
}

void QArchiveWriter::discard()
{
    if (m_pZip) {
        zip_discard(m_pZip);
        m_pZip = nullptr;
    }
    if (!m_strTempFile.isEmpty())
        QFile::remove(m_strTempFile);
    m_strTempFile.clear();
    m_strTarget.clear();
}
