#ifndef PLAINFILE_H
#define PLAINFILE_H

#include "disksync.h"
#include "pathguard.h"
#include "replacingsave.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The one way files of a working folder are opened, read and copied. Something running as the
// teacher may put anything in the teacher's own cache: a link to a file elsewhere, a FIFO that
// never answers, a device. A file is taken only when it is a plain file reached without a link at
// its own name (and, where a folder is given, lying inside that folder); anything else is refused
// at once, never waited on. The checks are made on the very descriptor that is then read, so
// nothing can be put in the file's place between the check and the read.
namespace PlainFile {

// NotPlain: a link, a FIFO, a device in its place; Failed: the file could not be read;
// NotWritten: a copy could not be written (no room, say).
enum class Result { Ok, Missing, Folder, NotPlain, Outside, Failed, NotWritten };

// A link at the file's own name is followed only for a file the teacher chose elsewhere on the
// disk; the working folder's own files are never reached through one.
enum class Links { Refused, Followed };

// Why a file was not taken, for a warning.
inline const char *describe(Result result)
{
    switch (result) {
    case Result::Ok:
        return "read";
    case Result::Missing:
        return "not there";
    case Result::Folder:
        return "a folder";
    case Result::NotPlain:
        return "not a plain file (a link, a FIFO or a device)";
    case Result::Outside:
        return "reached outside its folder";
    case Result::Failed:
        return "not readable";
    case Result::NotWritten:
        return "its copy could not be written";
    }
    return "not readable";
}

namespace Detail {

// The path the descriptor was opened at, as the kernel resolved it; empty when it cannot be told.
inline QString openedPath(int fd)
{
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), target, sizeof(target) - 1);
    if (length <= 0)
        return QString();
    return QFile::decodeName(QByteArray(target, int(length)));
}

inline bool liesInside(int fd, const QString &folder, const QString &path)
{
    const QString base = PathGuard::canonicalOf(folder);
    if (base.isEmpty())
        return false;
    const QString opened = openedPath(fd);
    // Without /proc the path is judged instead, just before: still no link at its own name.
    if (opened.isEmpty())
        return PathGuard::isInside(folder, path);
    return opened.startsWith(base.endsWith('/') ? base : base + '/');
}

} // namespace Detail

// Opens path into file (mode ReadOnly, or ReadWrite for a file that will be written back) when
// it is a plain file; inside, when given, is the folder it must lie in, and then no link at its
// own name is followed whatever links says. file is closed unless Ok comes back.
inline Result open(const QString &path, QFile &file, QIODevice::OpenMode mode = QIODevice::ReadOnly,
    Links links = Links::Refused, const QString &inside = QString())
{
    file.close();
    if (path.isEmpty() || path.contains(QChar(0)))
        return Result::Missing;
    const bool write = mode & QIODevice::WriteOnly;
    int flags = (write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == Links::Refused || !inside.isEmpty())
        flags |= O_NOFOLLOW;
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Result::Missing;
        if (errno == EISDIR)
            return Result::Folder;
        // A link at its name (ELOOP), a device without its driver (ENXIO, ENODEV).
        if (errno == ELOOP || errno == ENXIO || errno == ENODEV)
            return Result::NotPlain;
        return Result::Failed;
    }
    struct stat info;
    Result result = Result::Ok;
    if (::fstat(fd, &info) != 0)
        result = Result::Failed;
    else if (S_ISDIR(info.st_mode))
        result = Result::Folder;
    else if (!S_ISREG(info.st_mode))
        result = Result::NotPlain;
    else if (!inside.isEmpty() && !Detail::liesInside(fd, inside, path))
        result = Result::Outside;
    // A plain file never blocks; the flag only kept the open from waiting on a FIFO.
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        result = Result::Failed;
    if (result != Result::Ok) {
        ::close(fd);
        return result;
    }
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Result::Failed;
    }
    return Result::Ok;
}

// The bytes of a plain file (at most maxBytes of them when that is not negative).
inline Result read(const QString &path, QByteArray &bytes, qint64 maxBytes = -1, Links links = Links::Refused,
    const QString &inside = QString())
{
    bytes.clear();
    QFile file;
    const Result opened = open(path, file, QIODevice::ReadOnly, links, inside);
    if (opened != Result::Ok)
        return opened;
    bytes = maxBytes < 0 ? file.readAll() : file.read(maxBytes);
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return Result::Failed;
    }
    return Result::Ok;
}

// Copies a plain file (opened as open() does) to target, a name that must be free: the copy
// appears there whole or not at all, never over another file and never through a link. The
// copy is written through the replacing save, placed only while the name is free. Where a call
// failed (Failed: reading the source; NotWritten: making, writing or naming the copy), *error
// gets its errno, so that the cause can be told as it was met.
inline Result copy(const QString &source, const QString &target, Links links = Links::Refused,
    const QString &inside = QString(), DiskSync sync = DiskSync::Wait, int *error = nullptr)
{
    const auto failed = [error](Result result, int code) {
        if (error)
            *error = code ? code : EIO;
        return result;
    };
    if (error)
        *error = 0;
    QFile in;
    errno = 0;
    const Result opened = open(source, in, QIODevice::ReadOnly, links, inside);
    if (opened == Result::Failed)
        return failed(opened, errno);
    if (opened != Result::Ok)
        return opened;
    ReplacingSave::File out(target, ReplacingSave::File::Permissions::New, sync, ReplacingSave::File::Placement::New);
    // A save copies every file of a lesson, many into one folder: a look through that folder for
    // leftovers at each copy would cost the square of their number. The copy has no name until it
    // is whole; a leftover of a killed one goes with the next write of that name.
    if (!out.open(QStringLiteral("save"), ReplacingSave::File::LeftOvers::Keep))
        return failed(Result::NotWritten, out.error());
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        errno = 0;
        const qint64 got = in.read(block.data(), block.size());
        if (got < 0)
            return failed(Result::Failed, errno);
        if (got == 0)
            break;
        errno = 0;
        if (out.device()->write(block.constData(), got) != got)
            return failed(Result::NotWritten, errno);
    }
    return out.commit() ? Result::Ok : failed(Result::NotWritten, out.error());
}

} // namespace PlainFile

#endif // PLAINFILE_H
