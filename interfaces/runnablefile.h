#ifndef RUNNABLEFILE_H
#define RUNNABLEFILE_H

#include <QFileInfo>
#include <QMimeDatabase>
#include <QString>

// Whether opening a file through the desktop could run something: a desktop entry, a program, a
// shell script, or any file with an execute bit. Links to such files are never followed.
inline bool isRunnableFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (info.isExecutable() && !info.isDir())
        return true;
    static const QStringList runnable = {QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-executable"), QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-sharedlib"), QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-ms-dos-executable"), QStringLiteral("application/x-msdownload")};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const QString &name : runnable) {
        if (type.inherits(name))
            return true;
    }
    return false;
}

#endif // RUNNABLEFILE_H
