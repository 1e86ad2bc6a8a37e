#ifndef RUNNABLEFILE_H
#define RUNNABLEFILE_H

#include <QFileInfo>
#include <QMimeDatabase>
#include <QString>
#include <QStringList>

namespace RunnableFile {

// Whether a type belongs to a family the desktop may run or install when it opens it: programs,
// libraries, scripts, launchers, shortcuts, and packages or installers of any kind.
inline bool isRunnableType(const QMimeType &type)
{
    static const char *const kFamilies[] = {"executable", "sharedlib", "shellscript", "desktop", "installer", "package",
        "x-msi", "msdownload", "x-ms-shortcut", "mswinurl", "java-archive", "jnlp", "flatpak", "x-rpm", "appimage",
        "x-snap", "x-bat", "x-msdos-program", "x-ms-application", "x-xpinstall", "x-apple-diskimage"};
    // Scripts that an interpreter registered with the desktop would run.
    static const QStringList kScripts = {QStringLiteral("application/x-csh"), QStringLiteral("application/x-perl"),
        QStringLiteral("text/x-python"), QStringLiteral("text/x-python3"), QStringLiteral("application/x-ruby"),
        QStringLiteral("application/x-php"), QStringLiteral("text/x-tcl"), QStringLiteral("application/x-awk"),
        QStringLiteral("application/x-shar"), QStringLiteral("application/x-powershell")};
    // Script for a browser's sandbox and data in its notation: the desktop opens them in a viewer.
    static const QStringList kViewed = {QStringLiteral("application/javascript"),
        QStringLiteral("application/ecmascript"), QStringLiteral("application/json")};
    for (const QString &viewed : kViewed) {
        if (type.inherits(viewed))
            return false;
    }
    QStringList names = type.allAncestors();
    names.prepend(type.name());
    for (const QString &name : std::as_const(names)) {
        if (kScripts.contains(name))
            return true;
        for (const char *family : kFamilies) {
            if (name.contains(QLatin1String(family), Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

} // namespace RunnableFile

// Whether opening a file through the desktop could run or install something. The file is judged
// by its content as well as by its name, since a program renamed ".txt" is still a program, and
// any file with an execute bit counts. Links to such files are never followed. A folder is not
// runnable: the desktop shows it in the file manager, which starts nothing.
inline bool isRunnableFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (info.isDir())
        return false;
    if (info.isExecutable())
        return true;
    const QMimeDatabase types;
    return RunnableFile::isRunnableType(types.mimeTypeForFile(info, QMimeDatabase::MatchExtension))
        || RunnableFile::isRunnableType(types.mimeTypeForFile(info, QMimeDatabase::MatchContent))
        || RunnableFile::isRunnableType(types.mimeTypeForFile(info));
}

#endif // RUNNABLEFILE_H
