#ifndef FILEIDENTITY_H
#define FILEIDENTITY_H

#include "plainfile.h"
#include "replacingsave.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A lesson file as the records name it: the real path of its folder and its own name, as the open
// names it, however the teacher reached the folder (through a link), so that the records compare
// files, not spellings. A save replaces a link at the file's own name: that one is not followed.
inline QString lessonFileKey(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

// What tells a file apart from any other written since: every write of ours puts a new file in
// place, and a change in place moves the modification and status-change times. Folders are
// known by being folders; their times move with every file written into them.
inline QByteArray fileIdentityOf(const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return QByteArrayLiteral("dir");
    return QByteArray::number(qulonglong(st.st_mode)) + ':' + QByteArray::number(qulonglong(st.st_dev)) + ':'
        + QByteArray::number(qulonglong(st.st_ino)) + ':' + QByteArray::number(qlonglong(st.st_size)) + ':'
        + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec))
        + ':' + QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(st.st_ctim.tv_nsec));
}

// The identity of the entry at path; links are not followed. Empty when there is no such entry.
inline QByteArray fileIdentity(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArray();
    return fileIdentityOf(st);
}

// Which bytes a file holds as long as nobody writes it: its place on the disk, its size and the
// time of its last write, which a chmod, a new hard link, a move away and back or the rename of a
// save's file into place leave as they were. Only a digest of the bytes (fileContentIdentity)
// tells a copy, or a change whose time was put back.
inline QByteArray writtenIdentityOf(const struct stat &st)
{
    return "w1:" + QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':'
        + QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
}

// The size and a digest of the bytes of fd, a regular file, read from its start; empty when it
// cannot be read whole, or when stop (if given) was set meanwhile.
inline QByteArray contentIdentityOf(int fd, const std::atomic<bool> *stop = nullptr)
{
    struct stat st;
    bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::lseek(fd, 0, SEEK_SET) == 0;
    // Read, not mapped: a file cut short by another program meanwhile must not end this one.
    QCryptographicHash digest(QCryptographicHash::Blake2b_256);
    qulonglong total = 0;
    QByteArray block(1 << 20, Qt::Uninitialized);
    while (read) {
        if (stop && stop->load())
            return QByteArray();
        const ssize_t got = ::read(fd, block.data(), size_t(block.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            read = got == 0;
            break;
        }
        digest.addData(QByteArrayView(block.constData(), qsizetype(got)));
        total += qulonglong(got);
    }
    if (!read)
        return QByteArray();
    return "c1:" + QByteArray::number(total) + ':' + digest.result().toHex();
}

// Opens path for contentIdentityOf: a regular file, never through a link at its name, never
// waited on. A file of this process that has no name yet (a save's archive before its rename) is
// reached through its descriptor, which the system shows as a link. -1 when it cannot be had.
inline int openForContent(const QString &path)
{
    const bool own = path.startsWith(QLatin1String("/proc/self/fd/"));
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | (own ? 0 : O_NOFOLLOW) | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What a regular file holds, apart from where it lies and who may read it: its size and a digest of
// its bytes. A chmod, a new hard link or a move away and back leave it as it was; any other byte
// does not. Empty when the entry is no regular file (a link is not followed, a FIFO not waited
// on) or cannot be read whole.
inline QByteArray fileContentIdentity(const QString &path)
{
    const int fd = openForContent(path);
    if (fd < 0)
        return QByteArray();
    const QByteArray content = contentIdentityOf(fd);
    ::close(fd);
    return content;
}

// A record, kept in a file of its own, of which file something came from: the file's identity
// (fileIdentity) on a line of its own, then its absolute path, which may hold any character.
// Written whole or not at all, and never through a link planted at its name.
inline bool writeIdentityRecord(const QString &record, const QString &file, const QByteArray &identity)
{
    return ReplacingSave::writeReplacing(record, identity + '\n' + QFileInfo(file).absoluteFilePath().toUtf8());
}

// The path a record names, and the identity it keeps in *identity (empty in a record that holds
// the absolute path alone, as older versions wrote). Empty when there is no record; anything but a
// plain file in its place (a link, a FIFO) is none of ours, said so and never waited on.
inline QString readIdentityRecord(const QString &record, QByteArray *identity)
{
    if (identity)
        identity->clear();
    QByteArray bytes;
    // A path, not a document: anything longer is not a record of ours.
    const PlainFile::Result read = PlainFile::read(record, bytes, 8192);
    if (read != PlainFile::Result::Ok) {
        if (read != PlainFile::Result::Missing)
            qWarning("The record %s: %s; not read.", qPrintable(record), PlainFile::describe(read));
        return QString();
    }
    // The identity holds digits, colons and points only.
    static const QRegularExpression identityLine(QStringLiteral("^\\d[\\d:.]*$"));
    const int end = bytes.indexOf('\n');
    const QByteArray first = end < 0 ? QByteArray() : bytes.left(end);
    if (end < 0 || !identityLine.match(QString::fromLatin1(first)).hasMatch())
        return QString::fromUtf8(bytes).trimmed();
    if (identity)
        *identity = first;
    return QString::fromUtf8(bytes.mid(end + 1));
}

#endif // FILEIDENTITY_H
