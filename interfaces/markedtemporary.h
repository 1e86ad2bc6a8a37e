#ifndef MARKEDTEMPORARY_H
#define MARKEDTEMPORARY_H

#include "pathguard.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Files and folders that a save or an export makes beside the teacher's file until it is done.
// Their names carry this program's mark, ".NAME.karvelo-save-XXXXXX" or ".karvelo-export-XXXXXX",
// so that no person or other program makes one by chance. A running save or export holds a lock
// on its own. A save's file is held before it has a name where the system allows (it is named
// only just before it is renamed into place); elsewhere it is made empty and held the moment
// after. So a marked file that nobody holds and that holds bytes is a killed save's: the next save
// of that name, and the next open of that file, remove it, whatever its age; an empty one goes
// once it is older than any running save could be. Where the file system refuses locks, nothing
// can tell a running save's file from a killed one's: only old ones are removed. A folder of an
// export is made with its name, so one that nobody holds is removed only when it is older than
// any running export could be. Everything else in the folder is the teacher's, whatever its name.
namespace MarkedTemporary {

// No export runs this long: an older temporary folder that nobody holds is a killed run's.
constexpr qint64 StaleSeconds = 60 * 60;

// Bytes in one file name on the file systems we meet.
constexpr int MaxNameBytes = 255;

constexpr int RandomLetters = 6;

// The part before the random letters of a temporary for the file `name`: ".NAME.karvelo-KIND-".
// A long name is shortened in the temporary's name, so that a file with the longest legal name
// can still be saved.
inline QString filePrefix(const QString &name, const QString &kind)
{
    const QString mark = QStringLiteral(".karvelo-") + kind + QLatin1Char('-');
    QString base = name;
    const int room = MaxNameBytes - RandomLetters - 1 - int(QFile::encodeName(mark).size());
    while (!base.isEmpty() && int(QFile::encodeName(base).size()) > room) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return QLatin1Char('.') + base + mark;
}

// The part before the random letters of a temporary folder: ".karvelo-KIND-".
inline QString folderPrefix(const QString &kind)
{
    return QStringLiteral(".karvelo-") + kind + QLatin1Char('-');
}

// A template for QTemporaryFile or QTemporaryDir: folder, prefix and the random letters.
inline QString pattern(const QString &folder, const QString &prefix)
{
    return folder + QLatin1Char('/') + prefix + QString(RandomLetters, QLatin1Char('X'));
}

inline bool isMarked(const QString &entry, const QString &prefix)
{
    if (entry.size() != prefix.size() + RandomLetters || !entry.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
        const char16_t c = entry.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// What asking for the lock on a temporary gave.
enum class Lock {
    Held,
    // Another holds it.
    Taken,
    // The file system has no locks (NFS without its lock service, some user-space ones).
    Refused
};

// Marks the open file or folder `fd` as in use until it is closed.
inline Lock lock(int fd)
{
    if (fd < 0)
        return Lock::Taken;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Lock::Held;
    return errno == ENOLCK || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ? Lock::Refused : Lock::Taken;
}

// As lock; false when another holds it, or no lock can be had there.
inline bool hold(int fd)
{
    return lock(fd) == Lock::Held;
}

// As lock, for a temporary of one's own: false only when another holds it. Where locks are
// refused, the age rule of the clean-ups keeps a running save's file.
inline bool holdOwn(int fd)
{
    return lock(fd) != Lock::Taken;
}

// A lock on a temporary folder for as long as this object lives.
class FolderHold
{
public:
    explicit FolderHold(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
    {
        if (m_fd >= 0 && !hold(m_fd)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FolderHold()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderHold(const FolderHold &) = delete;
    FolderHold &operator=(const FolderHold &) = delete;
    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd;
};

namespace Detail {

inline bool isOld(const struct stat &st)
{
    return QDateTime::currentSecsSinceEpoch() - qint64(st.st_mtime) >= StaleSeconds;
}

// Whether what `fd` refers to is this user's and held by nobody (a folder: and old); it is then
// held until fd closes. A file still empty may be one a running save made a moment ago and holds
// the moment after, and where locks are refused any file may be a running save's: such ones count
// as left over only once they are old.
inline bool isLeftOver(int fd, bool folder)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || (folder && !isOld(st)))
        return false;
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return false;
    const Lock got = lock(fd);
    if (got == Lock::Taken || ::fstat(fd, &st) != 0)
        return false;
    return isOld(st) || (got == Lock::Held && (folder || st.st_size > 0));
}

// Whether anything in the folder was written lately: a running export writes its parts, not its folder.
inline bool hasRecentEntry(const QString &folder)
{
    const QStringList entries
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        struct stat st;
        if (::lstat(QFile::encodeName(folder + QLatin1Char('/') + entry).constData(), &st) != 0 || !isOld(st))
            return true;
    }
    return false;
}

// The names in folder that carry prefix and the random letters, read from the folder itself:
// nothing else in it is looked at.
inline QStringList markedNames(const QString &folder, const QString &prefix)
{
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    const QByteArray start = QFile::encodeName(prefix);
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, start.constData(), size_t(start.size())) != 0)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (isMarked(name, prefix))
            names << name;
    }
    ::closedir(dir);
    return names;
}

} // namespace Detail

namespace Detail {

// Removes the marked file entry of folder when it is a killed run's (see isLeftOver).
inline void removeIfLeftOver(const QString &folder, const QString &entry)
{
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + entry);
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    if (isLeftOver(fd, false))
        ::unlink(path.constData());
    ::close(fd);
}

} // namespace Detail

// Removes the temporary files `prefix` + letters in folder that killed runs left: those of this
// user that no running one holds.
inline void removeStaleFiles(const QString &folder, const QString &prefix)
{
    const QStringList entries = Detail::markedNames(folder, prefix);
    for (const QString &entry : entries)
        Detail::removeIfLeftOver(folder, entry);
}

// The same for the temporary files of one kind, whatever file each was made for
// (".NAME.karvelo-KIND-" + letters): one read of the folder for them all.
inline void removeStaleFilesOfKind(const QString &folder, const QString &kind)
{
    const QString mark = folderPrefix(kind);
    QStringList entries;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.' || !std::strstr(entry->d_name, ".karvelo-"))
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        const qsizetype at = name.lastIndexOf(mark);
        if (at > 1 && isMarked(name, name.left(at + mark.size())))
            entries << name;
    }
    ::closedir(dir);
    for (const QString &entry : std::as_const(entries))
        Detail::removeIfLeftOver(folder, entry);
}

// Removes what killed saves of the file at path left beside it, and, when path is a link, beside
// the file it leads to: an open of a lesson clears what its saves left.
inline void removeLeftOversOf(const QString &path)
{
    const QFileInfo info(path);
    if (info.fileName().isEmpty())
        return;
    removeStaleFiles(info.absolutePath(), filePrefix(info.fileName(), QStringLiteral("save")));
    const QString target = info.isSymLink() ? info.canonicalFilePath() : QString();
    if (!target.isEmpty()) {
        const QFileInfo led(target);
        removeStaleFiles(led.absolutePath(), filePrefix(led.fileName(), QStringLiteral("save")));
    }
}

// Removes the temporary folders `prefix` + letters in folder that killed runs left, with what
// is in them; a link inside is removed, never followed.
inline void removeStaleFolders(const QString &folder, const QString &prefix)
{
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!isMarked(entry, prefix))
            continue;
        const QString path = folder + QLatin1Char('/') + entry;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (Detail::isLeftOver(fd, true) && !Detail::hasRecentEntry(path))
            PathGuard::removeTreeInside(folder, path);
        ::close(fd);
    }
}

} // namespace MarkedTemporary

#endif // MARKEDTEMPORARY_H
