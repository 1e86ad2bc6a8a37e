#ifndef REPLACINGSAVE_H
#define REPLACINGSAVE_H

#include "disksync.h"
#include "markedtemporary.h"
#include "printabletext.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The rules every "save under a typed name" shares: the question is asked about the name that
// will really be written (after an extension was added), and a file at that name is replaced,
// never written through when it is a symbolic link the program did not make.
namespace ReplacingSave {

// Gives the file open as fd the owner and group of the file `old` it is to replace, as far as this
// user may: a lesson shared through a group stays that group's when a member saves it, so that
// its owner keeps reading and writing it. Only the group can be given by a member of it (the
// system keeps the owner for the one who saves). False, with errno, when the group stays another.
inline bool keepOwnership(int fd, const struct stat &old)
{
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return false;
    if (made.st_uid == old.st_uid && made.st_gid == old.st_gid)
        return true;
    if (made.st_uid != old.st_uid && ::fchown(fd, old.st_uid, old.st_gid) == 0)
        return true;
    return made.st_gid == old.st_gid || ::fchown(fd, uid_t(-1), old.st_gid) == 0;
}

// Whether saving to path would replace something: a file, a folder, or a link, even one to nothing.
inline bool wouldReplace(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The question asked before an existing name is replaced. The name is the teacher's typing or
// what is on the disk: it cannot forge a line of the question.
inline QString replaceQuestion(const QString &path)
{
    return OutsideText::shown(path.mid(path.lastIndexOf('/') + 1)) + " already exists.\n"
        + "Do you want to replace it?";
}

namespace Detail {

// Whether an error says the file system lacks the call or the flag, not that the call failed.
inline bool isRefused(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Gives temp the name `name` only while nothing stands there, a link included. Some file systems
// (user-space and network ones) know no rename flags: a hard link is refused as well when the
// name is taken. Where links are refused too (vfat), a plain rename follows a check that the name
// is free. -1 with errno set when the name is taken or nothing could be done.
inline int placeNew(const char *temp, const char *name)
{
    if (::renameat2(AT_FDCWD, temp, AT_FDCWD, name, RENAME_NOREPLACE) == 0)
        return 0;
    if (!isRefused(errno))
        return -1;
    if (::link(temp, name) == 0) {
        // The file is in place; a temporary name left over only costs a stray file.
        ::unlink(temp);
        return 0;
    }
    // vfat answers a link with EPERM.
    if (!isRefused(errno) && errno != EPERM)
        return -1;
    struct stat st;
    if (::lstat(name, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (errno != ENOENT)
        return -1;
    return std::rename(temp, name);
}

} // namespace Detail

// A file written beside path and renamed over path once it is whole, as QSaveFile does, but with
// the name itself replaced: a link at path is replaced by the file, the file it pointed to (or the
// place a dangling one names) stays as it was, and a failure or a crash leaves path untouched.
// Where the system allows, the file has no name until the commit gives it our marked one.
// Every file the program writes goes through here.
class File
{
public:
    enum class Permissions {
        // The mode of the regular file that is replaced, or that of a new file.
        KeepReplaced,
        // The mode a newly made file gets.
        New,
        // Readable and writable by this user only (0600), whatever was there.
        OwnerOnly
    };
    enum class Placement {
        // Whatever stands at path (a file, a link, a dangling link) is replaced.
        Replace,
        // Put in place only while nothing stands at path: a file or link that appeared meanwhile
        // is left as it was and the commit fails with EEXIST.
        New
    };

    explicit File(const QString &path, Permissions permissions = Permissions::KeepReplaced,
        DiskSync sync = DiskSync::Wait, Placement placement = Placement::Replace)
        : m_strPath(path), m_permissions(permissions), m_sync(sync), m_placement(placement)
    {
    }
    // The file name in the folder open as folderFd, which stays open while this lives: nothing
    // on the way to the folder is looked up again, so a link planted there meanwhile leads
    // nowhere else. A file held until placed is made there without a name, in one call.
    File(int folderFd, const QString &name, Permissions permissions, DiskSync sync, Placement placement)
        : File(QStringLiteral("/proc/self/fd/%1/").arg(folderFd) + name, permissions, sync, placement)
    {
        m_folderFd = folderFd;
        m_strName = name;
    }
    ~File() { cancel(); }
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    enum class LeftOvers {
        // What killed runs of this kind left for this name goes at the open.
        Remove,
        // Left for the one who runs them to clear (a batch of many files, which clears them at its start).
        Keep
    };

    // False when path names a folder or its folder cannot take a new file. kind marks the
    // temporary's name (".NAME.karvelo-KIND-XXXXXX"), so that each road's leftovers are known.
    bool open(const QString &kind = QStringLiteral("save"), LeftOvers leftOvers = LeftOvers::Remove)
    {
        cancel();
        m_error = 0;
        const QFileInfo target(m_strPath);
        const QString folder = target.absolutePath();
        const QString prefix = MarkedTemporary::filePrefix(target.fileName(), kind);
        if (!target.fileName().isEmpty()) {
            if (leftOvers == LeftOvers::Remove)
                MarkedTemporary::removeStaleFiles(folder, prefix);
            // A folder at the name makes the place fail, as it would here.
            if (openNameless(prefix))
                return true;
        }
        if (target.fileName().isEmpty() || (target.isDir() && !target.isSymLink())) {
            m_error = EISDIR;
            m_strError = QStringLiteral("%1 is a folder").arg(m_strPath);
            return false;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_pFile = std::make_unique<QTemporaryFile>(MarkedTemporary::pattern(folder, prefix));
            errno = 0;
            if (!m_pFile->open()) {
                m_error = errno ? errno : EIO;
                m_strError = m_pFile->errorString();
                m_pFile.reset();
                return false;
            }
            // Held a moment after it was made: a clean-up that looked at it in that moment holds
            // it now and leaves it, as it is empty. Ours goes, and another name is taken.
            if (MarkedTemporary::holdOwn(m_pFile->handle()))
                return true;
            m_pFile.reset();
        }
        m_error = EEXIST;
        m_strError = QStringLiteral("%1: no temporary file could be held beside it").arg(m_strPath);
        return false;
    }
    // The finished file stays open, held and (where the system allows) without a name until place:
    // no other save's clean-up takes it meanwhile, and a kill before place leaves nothing. For one
    // large file at a time (the lesson), which is read back before it takes its place through
    // finishedPath; a batch of many files closes each at its finish.
    void setHeldUntilPlaced(bool held) { m_bHeldUntilPlaced = held; }
    // The mode the file gets, in place of what its Permissions say (a copy's, say, which keeps its source's).
    void setMode(mode_t mode) { m_mode = int(mode & 07777); }
    // Where the bytes go, while the file is open.
    QFileDevice *device() const { return file() && file()->isOpen() ? file() : nullptr; }
    QString errorString() const { return device() ? device()->errorString() : m_strError; }
    // The errno of the step that failed (ENOSPC, EIO, EEXIST, ...), 0 when none did.
    int error() const { return m_error; }
    // Puts the whole file in place of path. False, with path untouched, when any write failed.
    bool commit() { return finish() && place(); }
    // The first half of the commit, for many files put in place together: checks that every write
    // went through, gives the mode (and the sync asked for) and closes the file, which waits under
    // its marked name (see waitingPath) until place. False, with nothing kept, when a write failed.
    bool finish()
    {
        QFileDevice *const written = device();
        if (!written)
            return false;
        struct stat old;
        const QByteArray to = QFile::encodeName(m_strPath);
        mode_t mode = 0;
        if (m_mode >= 0) {
            mode = mode_t(m_mode);
        } else if (m_permissions == Permissions::OwnerOnly) {
            mode = 0600;
        } else if (m_permissions == Permissions::KeepReplaced && ::lstat(to.constData(), &old) == 0
            && S_ISREG(old.st_mode)) {
            mode = old.st_mode & 07777;
            // Before the mode: a change of owner clears the set-id bits.
            if (!keepOwnership(written->handle(), old))
                qWarning("%s is now this user's and group's, not of the group %u it had: its owner may lose access "
                         "to it (%s).",
                    qPrintable(m_strPath), unsigned(old.st_gid), std::strerror(errno));
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        errno = 0;
        bool whole = written->error() == QFileDevice::NoError && written->flush();
        if (whole && m_sync != DiskSync::Skip && ::fsync(written->handle()) != 0)
            whole = false;
        // A file system that takes no modes (a stick, some network shares) refuses even the mode
        // the file has already: only a mode the file would lack keeps it from its place, so that
        // a save never changes the mode behind the teacher's back.
        if (whole && !giveMode(mode)) {
            const int error = errno;
            const QString why
                = QStringLiteral("%1 cannot be given the mode %2: %3")
                      .arg(m_strPath, QString::number(mode, 8), QString::fromLocal8Bit(std::strerror(error)));
            errno = error;
            fail(why);
            return false;
        }
        if (whole && (m_bHeldUntilPlaced || m_pNameless)) {
            m_bFinished = true;
            return true;
        }
        // Named now, while it is held: an unnamed file would be gone at the close.
        if (whole)
            m_strWaiting = m_pFile->fileName();
        if (!whole || m_strWaiting.isEmpty()) {
            fail(m_pFile->error() != QFileDevice::NoError ? m_pFile->errorString() : QString());
            return false;
        }
        m_pFile->close();
        if (m_pFile->error() != QFileDevice::NoError) {
            fail(m_pFile->errorString());
            return false;
        }
        return true;
    }
    // The second half of the commit: the finished file takes path's place. False, with path as it
    // was and nothing left beside it, when the rename failed (or, for Placement::New, the name
    // was taken).
    bool place()
    {
        if (m_pNameless)
            return placeNameless();
        if (!m_pFile)
            return false;
        const QByteArray to = QFile::encodeName(m_strPath);
        int renamed = -1;
        if (m_pFile->isOpen()) {
            if (!m_bFinished)
                return false;
            struct stat held;
            if (::fstat(m_pFile->handle(), &held) == 0 && held.st_nlink == 0) {
                // Still without a name: it takes its own at once, which fails while anything stands
                // there. A file that may replace what stands there takes a marked name and is
                // renamed over it then.
                const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_pFile->handle());
                renamed = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW);
                if (renamed != 0 && m_placement == Placement::New) {
                    fail(QString());
                    return false;
                }
            }
            if (renamed != 0) {
                // Named only now, and still held while it is renamed.
                errno = 0;
                m_strWaiting = m_pFile->fileName();
                if (m_strWaiting.isEmpty()) {
                    fail(QString());
                    return false;
                }
            }
        } else if (m_strWaiting.isEmpty()) {
            return false;
        }
        if (renamed != 0) {
            const QByteArray from = QFile::encodeName(m_strWaiting);
            // rename(2) replaces the directory entry itself, a link included, in one step.
            renamed = m_placement == Placement::New ? Detail::placeNew(from.constData(), to.constData())
                                                    : std::rename(from.constData(), to.constData());
        }
        if (renamed != 0) {
            fail(QString());
            return false;
        }
        // A held file closes only now: it was written and flushed before the rename, so an error
        // the close reports changes nothing on disk.
        m_pFile->setAutoRemove(false);
        m_pFile.reset();
        m_strWaiting.clear();
        m_bFinished = false;
        // The file is in place and whole: a folder that cannot be opened (one the teacher may write
        // into but not list) or flushed leaves only its new name less sure to survive a power cut.
        if (m_sync == DiskSync::WaitWithFolder) {
            const QByteArray folder = folderOf(to);
            if (!syncFolder(folder))
                qWarning("Cannot flush the folder %s: %s", folder.constData(), std::strerror(errno));
        }
        return true;
    }
    // Where the finished file waits for place; empty before finish and after place.
    QString waitingPath() const { return m_strWaiting; }
    // Where the finished file can be read until place (a held one through its descriptor); empty
    // before finish and after place.
    QString finishedPath() const
    {
        return m_bFinished && device() ? QStringLiteral("/proc/self/fd/%1").arg(device()->handle()) : m_strWaiting;
    }
    // Drops what was written; path stays as it was.
    void cancel()
    {
        m_bFinished = false;
        m_pFile.reset();
        m_pNameless.reset();
        m_strWaiting.clear();
    }

private:
    QFileDevice *file() const { return m_pNameless ? static_cast<QFileDevice *>(m_pNameless.get()) : m_pFile.get(); }
    // Made without a name in the folder given by its descriptor; false where that cannot be (no
    // such folder given, a file that is not held, a file system without nameless files).
    bool openNameless(const QString &prefix)
    {
        if (m_folderFd < 0 || !m_bHeldUntilPlaced)
            return false;
        const int fd = ::openat(m_folderFd, ".", O_RDWR | O_CLOEXEC | O_TMPFILE, 0600);
        if (fd < 0)
            return false;
        auto nameless = std::make_unique<QFile>();
        if (!nameless->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return false;
        }
        m_pNameless = std::move(nameless);
        m_strPrefix = prefix;
        return true;
    }
    // The place of a nameless file: it takes its name at once. Where something stands there and
    // may be replaced, it takes a marked name beside it, held, and is renamed over it.
    bool placeNameless()
    {
        if (!m_bFinished)
            return false;
        const int fd = m_pNameless->handle();
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        const QByteArray name = QFile::encodeName(m_strName);
        if (::linkat(AT_FDCWD, self.constData(), m_folderFd, name.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (m_placement == Placement::New || errno != EEXIST || !MarkedTemporary::holdOwn(fd)) {
                fail(QString());
                return false;
            }
            QByteArray marked;
            int linked = -1;
            for (int attempt = 0; linked != 0 && attempt < 100; ++attempt) {
                QString letters;
                for (int i = 0; i < MarkedTemporary::RandomLetters; ++i)
                    letters += QLatin1Char(char('a' + QRandomGenerator::global()->bounded(26)));
                marked = QFile::encodeName(m_strPrefix + letters);
                linked = ::linkat(AT_FDCWD, self.constData(), m_folderFd, marked.constData(), AT_SYMLINK_FOLLOW);
                if (linked != 0 && errno != EEXIST)
                    break;
            }
            // rename(2) replaces the directory entry itself, a link included, in one step.
            if (linked != 0 || ::renameat(m_folderFd, marked.constData(), m_folderFd, name.constData()) != 0) {
                const int error = errno;
                if (linked == 0)
                    ::unlinkat(m_folderFd, marked.constData(), 0);
                errno = error;
                fail(QString());
                return false;
            }
        }
        m_pNameless.reset();
        m_bFinished = false;
        if (m_sync == DiskSync::WaitWithFolder && ::fsync(m_folderFd) != 0)
            qWarning("Cannot flush the folder %s: %s", qPrintable(QFileInfo(m_strPath).path()), std::strerror(errno));
        return true;
    }
    bool giveMode(mode_t mode)
    {
        if (::fchmod(file()->handle(), mode) == 0)
            return true;
        const int error = errno;
        struct stat made;
        if (::fstat(file()->handle(), &made) == 0 && (made.st_mode & 07777) == mode)
            return true;
        errno = error;
        return false;
    }
    static QByteArray folderOf(const QByteArray &path)
    {
        const int slash = path.lastIndexOf('/');
        return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    }
    static bool syncFolder(const QByteArray &folder)
    {
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool synced = ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        errno = error;
        return synced;
    }
    // Keeps the cause (the errno of the failed call, or a device's message) and drops the file.
    void fail(const QString &message)
    {
        m_error = errno ? errno : EIO;
        m_strError = message.isEmpty() ? QString::fromLocal8Bit(std::strerror(m_error)) : message;
        cancel();
    }

    QString m_strPath;
    Permissions m_permissions;
    DiskSync m_sync;
    Placement m_placement;
    std::unique_ptr<QTemporaryFile> m_pFile;
    // A file made without a name in m_folderFd, where it takes m_strName (or a marked name
    // beginning with m_strPrefix) at its place.
    std::unique_ptr<QFile> m_pNameless;
    int m_folderFd = -1;
    QString m_strName;
    QString m_strPrefix;
    QString m_strWaiting;
    bool m_bHeldUntilPlaced = false;
    bool m_bFinished = false;
    QString m_strError;
    int m_error = 0;
    int m_mode = -1;
};

// Writes the file at path through write, which gets the device the bytes go to (a picture's or a
// document's writer, say) and answers whether it wrote everything. False with path untouched
// when it did not or the file could not be put in place; *why then holds the cause.
inline bool writeThrough(const QString &path, const std::function<bool(QIODevice &)> &write,
    File::Permissions permissions = File::Permissions::KeepReplaced, DiskSync sync = DiskSync::Wait,
    File::Placement placement = File::Placement::Replace, QString *why = nullptr)
{
    File file(path, permissions, sync, placement);
    const bool written = file.open() && write(*file.device()) && file.commit();
    if (!written && why)
        *why = file.errorString();
    return written;
}

// Writes bytes in place of path (see File). The new file gets the permissions a newly made file gets.
inline bool writeReplacing(const QString &path, const QByteArray &bytes,
    File::Permissions permissions = File::Permissions::New, QString *why = nullptr)
{
    return writeThrough(
        path, [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); }, permissions, DiskSync::Wait,
        File::Placement::Replace, why);
}

// Copies the file source (a link at its name followed: it is the teacher's choice) to target,
// where nothing may stand yet, as QFile::copy does (the copy keeps the source's mode), but synced
// and never through a link. False, with nothing made, when source cannot be read or the copy
// cannot be made; *why holds the cause.
inline bool copyNew(const QString &source, const QString &target, QString *why = nullptr)
{
    // Not blocking: a FIFO at the source's name would hold the copy, and the window, until
    // something writes to it. Only a plain file is copied.
    const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (why)
            *why = fd < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                          : QStringLiteral("%1 is not a plain file").arg(source);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    QFile in;
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why)
            *why = in.errorString();
        return false;
    }
    File file(target, File::Permissions::New, DiskSync::Wait, File::Placement::New);
    file.setMode(st.st_mode);
    bool copied = file.open();
    QByteArray block(1 << 16, Qt::Uninitialized);
    while (copied) {
        const qint64 got = in.read(block.data(), block.size());
        if (got == 0)
            break;
        copied = got > 0 && file.device()->write(block.constData(), got) == got;
    }
    copied = copied && file.commit();
    if (!copied && why)
        *why = in.error() != QFileDevice::NoError ? in.errorString() : file.errorString();
    return copied;
}

} // namespace ReplacingSave

#endif // REPLACINGSAVE_H
