#ifndef FILLBLOCKFILE_H
#define FILLBLOCKFILE_H

// The fill-block file ("*.fil"): the scan lines of one flood fill. The fill-tool command writes
// it, the flood-fill object reads it back; both sides go through this header so that they agree
// byte for byte.
//
// Layout: a 16-byte header ("RX\0", "X11\0", "1\0", three zero bytes, 12 as a little-endian
// 32-bit integer), then what QDataStream (stream version 4.4, big-endian) writes for a vector of
// QLine: the unsigned 32-bit count, then x1, y1, x2, y2 of each line as signed 32-bit integers.

#include "replacingsave.h"
#include "safenumbers.h"

#include <QByteArray>
#include <QFile>
#include <QLine>
#include <QString>
#include <QVector>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FillBlockFile {

constexpr qint64 HeaderSize = 16;
constexpr qint64 CountSize = 4;
constexpr qint64 LineSize = 16;
// Far above the lines of any real fill (a comb across a 4K page gives about four million); a
// larger count is damage, not a fill.
constexpr quint32 MaxLines = 16u * 1024u * 1024u;

enum class Status {
    Ok, // the lines were read
    NotFound, // no file under that path
    Damaged // not a regular file, shorter than its count announces, or bad numbers: no lines
};

inline QByteArray header()
{
    static const char bytes[HeaderSize] = {'R', 'X', 0, 'X', '1', '1', 0, '1', 0, 0, 0, 0, 12, 0, 0, 0};
    return QByteArray(bytes, int(HeaderSize));
}

// The whole file for `lines`.
inline QByteArray encode(const QVector<QLine> &lines)
{
    QByteArray out = header();
    out.resize(int(HeaderSize + CountSize + LineSize * lines.size()));
    uchar *p = reinterpret_cast<uchar *>(out.data()) + HeaderSize;
    qToBigEndian<quint32>(quint32(lines.size()), p);
    p += CountSize;
    for (const QLine &line : lines) {
        qToBigEndian<qint32>(line.x1(), p);
        qToBigEndian<qint32>(line.y1(), p + 4);
        qToBigEndian<qint32>(line.x2(), p + 8);
        qToBigEndian<qint32>(line.y2(), p + 12);
        p += LineSize;
    }
    return out;
}

// Writes the file in one step: a crash or a full disk leaves no half-written file behind.
inline bool write(const QString &path, const QVector<QLine> &lines)
{
    return ReplacingSave::writeReplacing(path, encode(lines), ReplacingSave::File::Permissions::KeepReplaced);
}

// Reads the one list of lines that follows the header. The file comes with a page and is not
// trusted: it is opened without blocking (a FIFO never stalls the reader), never through a link
// at its name, and read only when it is a regular file; the count must fit in the bytes that are there, and every
// coordinate must be one a page can hold. A damaged file gives no lines at all.
inline Status read(const QString &path, QVector<QLine> &lines)
{
    lines.clear();
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Status::NotFound : Status::Damaged;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Status::Damaged;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Status::Damaged;
    }
    const qint64 size = qint64(info.st_size);
    if (size < HeaderSize + CountSize || !file.seek(HeaderSize))
        return Status::Damaged;
    uchar countBytes[CountSize];
    if (file.read(reinterpret_cast<char *>(countBytes), CountSize) != CountSize)
        return Status::Damaged;
    const quint32 count = qFromBigEndian<quint32>(countBytes);
    if (count > MaxLines || HeaderSize + CountSize + LineSize * qint64(count) > size)
        return Status::Damaged;

    const QByteArray body = file.read(LineSize * qint64(count));
    if (body.size() != LineSize * qint64(count))
        return Status::Damaged;
    QVector<QLine> out;
    out.reserve(int(count));
    const uchar *p = reinterpret_cast<const uchar *>(body.constData());
    for (quint32 i = 0; i < count; ++i, p += LineSize) {
        const qint32 v[4] = {qFromBigEndian<qint32>(p), qFromBigEndian<qint32>(p + 4), qFromBigEndian<qint32>(p + 8),
            qFromBigEndian<qint32>(p + 12)};
        for (qint32 c : v)
            if (!SafeNumbers::isSane(c))
                return Status::Damaged;
        out.append(QLine(v[0], v[1], v[2], v[3]));
    }
    lines = out;
    return Status::Ok;
}

} // namespace FillBlockFile

#endif // FILLBLOCKFILE_H
