#ifndef MARKEDTEMPORARY_H
#define MARKEDTEMPORARY_H

#include "pathguard.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Files and folders that a save or an export makes beside the teacher's file until it is done.
// Their names carry this program's mark, ".NAME.karvelo-save-XXXXXX" or ".karvelo-export-XXXXXX",
// so that no person or other program makes one by chance. A running save or export holds a lock
// on its own; one that a killed run left behind is removed by a later run to the same folder,
// but only when nobody holds it and it is older than any running one could be. Everything else
// in the folder is the teacher's, whatever its name.
namespace MarkedTemporary {

// No save or export runs this long: an older temporary that nobody holds is a killed run's.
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

// Marks the open file or folder `fd` as in use until it is closed. False when another holds it.
inline bool hold(int fd)
{
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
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

// Whether what `fd` refers to is this user's, old and held by nobody; it is then held until fd closes.
inline bool isLeftOver(int fd, bool folder)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || !isOld(st))
        return false;
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return false;
    return hold(fd);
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

} // namespace Detail

// Removes the temporary files `prefix` + letters in folder that killed runs left.
inline void removeStaleFiles(const QString &folder, const QString &prefix)
{
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (!isMarked(entry, prefix))
            continue;
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + entry);
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (Detail::isLeftOver(fd, false))
            ::unlink(path.constData());
        ::close(fd);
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
