#ifndef FILEIDENTITY_H
#define FILEIDENTITY_H

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

// What tells a file apart from any other written since: every write of ours puts a new file in
// place, and a change in place moves the modification and status-change times. Folders are
// known by being folders; their times move with every file written into them. Links are not
// followed. Empty when there is no such entry.
inline QByteArray fileIdentity(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArray();
    if (S_ISDIR(st.st_mode))
        return QByteArrayLiteral("dir");
    return QByteArray::number(qulonglong(st.st_mode)) + ':' + QByteArray::number(qulonglong(st.st_dev)) + ':'
        + QByteArray::number(qulonglong(st.st_ino)) + ':' + QByteArray::number(qlonglong(st.st_size)) + ':'
        + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec))
        + ':' + QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(st.st_ctim.tv_nsec));
}

#endif // FILEIDENTITY_H
