#ifndef TEMPROOT_H
#define TEMPROOT_H

#include "pathguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The per-user root of the working folders, with its trailing "/". Private to the user
// (mode 0700), so one user's clean-up never touches another user's documents.
inline QString karveloTempRoot()
{
    const QString root = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/Temp/";
    QDir().mkpath(root);
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return root;
}

// The folder below the root that path lies in (the working folder its path names, or the root
// itself for a file directly in it); empty for a path elsewhere. Pages hold the canonical paths of
// their files, and the root may be reached through a link: both forms count.
inline QString karveloTempFolderOf(const QString &path)
{
    // Only looked at, never made: this is asked as pictures are painted.
    const QString root
        = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/Temp"));
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (const QString &form : {root, QFileInfo(root).canonicalFilePath()}) {
        if (form.isEmpty() || !clean.startsWith(form + QLatin1Char('/')))
            continue;
        const QString below = clean.mid(form.size() + 1);
        const int slash = below.indexOf(QLatin1Char('/'));
        return slash < 0 ? form : form + QLatin1Char('/') + below.left(slash);
    }
    return QString();
}

// Working folders in use. Windows of one user share the root: a folder a running window works in
// is held (a lock on the folder itself) for as long as it does, so that another window's clean-up
// and restore offer leave it, and no other window takes it as its own; a killed window's lock goes
// with it, and its folder is a crash copy again. Each folder is held by one owner (the document
// working in it), in this program as in any other.
namespace KarveloWorkingFolder {

namespace Detail {

struct Held
{
    int fd = -1;
    const void *owner = nullptr;
};

inline QHash<QString, Held> &held()
{
    static QHash<QString, Held> folders;
    return folders;
}

inline QString key(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

inline int openFolder(const QString &folder)
{
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace Detail

// Marks folder as owner's until release. False when another holds it; where the file system has no
// locks nothing can be marked, and that is no reason to stop.
inline bool hold(const QString &folder, const void *owner)
{
    const QString key = Detail::key(folder);
    const auto it = Detail::held().constFind(key);
    if (it != Detail::held().cend())
        return it->owner == owner;
    const int fd = Detail::openFolder(key);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return !taken;
    }
    Detail::held().insert(key, {fd, owner});
    return true;
}

inline void release(const QString &folder, const void *owner)
{
    const auto it = Detail::held().find(Detail::key(folder));
    if (it == Detail::held().end() || it->owner != owner)
        return;
    ::close(it->fd);
    Detail::held().erase(it);
}

// Whether a running window (of any program, this one included) works in folder.
inline bool isInUse(const QString &folder)
{
    if (Detail::held().contains(Detail::key(folder)))
        return true;
    const int fd = Detail::openFolder(folder);
    if (fd < 0)
        return false;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return taken;
}

// Removes path, a folder of root (with what is in it) or a file there, unless a running window,
// export or print job of any process holds it; it is held itself meanwhile, so that nobody takes
// it up as it goes. False when it is held by another, or cannot be removed.
inline bool removeIfFree(const QString &root, const QString &path)
{
    if (Detail::held().contains(Detail::key(path)))
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // One that cannot be opened cannot be held by anyone either.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return false;
    }
    const bool removed = PathGuard::removeTreeInside(root, path);
    if (fd >= 0)
        ::close(fd);
    return removed;
}

} // namespace KarveloWorkingFolder

#endif // TEMPROOT_H
