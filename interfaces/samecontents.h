#ifndef SAMECONTENTS_H
#define SAMECONTENTS_H

#include "plainfile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

// True when both files are plain files that can be read and hold the same bytes. Sizes and time
// stamps are not enough to call two files one: two different pictures may share both. Anything
// else (a FIFO, a device) equals nothing and is never waited on.
inline bool sameFileContents(const QString &a, const QString &b)
{
    // Sizes first: most files that differ are told apart without opening either.
    if (QFileInfo(a).size() != QFileInfo(b).size())
        return false;
    QFile fa;
    QFile fb;
    if (PlainFile::open(a, fa, QIODevice::ReadOnly, PlainFile::Links::Followed) != PlainFile::Result::Ok
        || PlainFile::open(b, fb, QIODevice::ReadOnly, PlainFile::Links::Followed) != PlainFile::Result::Ok
        || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray ca = fa.read(1 << 16);
        if (ca.isEmpty() || ca != fb.read(ca.size()))
            return false;
    }
    return true;
}

#endif // SAMECONTENTS_H
