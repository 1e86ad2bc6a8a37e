#ifndef SAMECONTENTS_H
#define SAMECONTENTS_H

#include <QByteArray>
#include <QFile>
#include <QString>

// True when both files can be read and hold the same bytes. Sizes and time stamps are not
// enough to call two files one: two different pictures may share both.
inline bool sameFileContents(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd()) {
        const QByteArray ca = fa.read(1 << 16);
        if (ca.isEmpty() || ca != fb.read(ca.size()))
            return false;
    }
    return true;
}

#endif // SAMECONTENTS_H
