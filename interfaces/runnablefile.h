#ifndef RUNNABLEFILE_H
#define RUNNABLEFILE_H

#include "plainfile.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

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

// Whether a type is a document or picture that the desktop only shows: PDF, office documents and
// pictures. Macro-enabled office types are not among them.
inline bool isShownDocumentType(const QMimeType &type)
{
    static const QStringList kDocuments
        = {QStringLiteral("application/pdf"), QStringLiteral("application/rtf"), QStringLiteral("application/msword"),
            QStringLiteral("application/vnd.ms-excel"), QStringLiteral("application/vnd.ms-powerpoint")};
    static const QLatin1String kFamilies[]
        = {QLatin1String("image/"), QLatin1String("application/vnd.oasis.opendocument."),
            QLatin1String("application/vnd.openxmlformats-officedocument.")};
    const QString name = type.name();
    if (kDocuments.contains(name))
        return true;
    for (const QLatin1String &family : kFamilies) {
        if (name.startsWith(family))
            return true;
    }
    return false;
}

// Whether the first bytes make a file the system itself would start: a script with "#!", an ELF
// program, or a Windows program that an installed loader may run. The type found by content is
// not enough here, since a PDF may begin anywhere in its first kilobyte.
inline bool startsAsProgram(QIODevice &file)
{
    if (!file.seek(0))
        return true; // what cannot be read cannot be judged
    const QByteArray head = file.read(4);
    return head.startsWith("#!") || head.startsWith("\177ELF") || head.startsWith("MZ");
}

inline bool startsAsProgram(const QString &path)
{
    QFile file;
    if (PlainFile::open(path, file, QIODevice::ReadOnly, PlainFile::Links::Followed) != PlainFile::Result::Ok)
        return true; // what cannot be read cannot be judged
    return startsAsProgram(file);
}

} // namespace RunnableFile

// Whether opening a file through the desktop could run or install something. The file is judged
// by its content as well as by its name, since a program renamed ".txt" is still a program. An
// execute bit counts unless name and content both make the file a PDF, office document or picture
// and it does not begin as a program: USB sticks and shares give every file that bit. A folder is
// not runnable: the desktop shows it in the file manager, which starts nothing.
// The content is read from the one descriptor that was checked to be a plain file: a FIFO or a
// device is never waited on, and like anything that cannot be read it cannot be judged, so it
// counts as runnable. A link the teacher chose is judged by the file it leads to; with
// PlainFile::Links::Refused (a file of a working folder, where anything may have been put), or
// when the folder it must lie in is given, a link at its name counts as runnable too.
inline bool isRunnableFile(
    const QString &path, PlainFile::Links links = PlainFile::Links::Followed, const QString &inside = QString())
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return false;
    QFile file;
    const PlainFile::Result opened = PlainFile::open(path, file, QIODevice::ReadOnly, links, inside);
    if (opened == PlainFile::Result::Folder || opened == PlainFile::Result::Missing)
        return false;
    if (opened != PlainFile::Result::Ok) {
        qWarning("%s: %s; it is not opened.", qPrintable(path), PlainFile::describe(opened));
        return true;
    }
    struct stat st;
    const bool executeBit
        = ::fstat(file.handle(), &st) != 0 || (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 || info.isExecutable();
    const QMimeDatabase types;
    const QMimeType byName = types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const QMimeType byContent = file.seek(0) ? types.mimeTypeForData(&file) : QMimeType();
    const QMimeType byBoth = file.seek(0) ? types.mimeTypeForFileNameAndData(info.fileName(), &file) : QMimeType();
    if (!byContent.isValid() || !byBoth.isValid())
        return true;
    if (executeBit
        && (!RunnableFile::isShownDocumentType(byName) || !RunnableFile::isShownDocumentType(byContent)
            || RunnableFile::startsAsProgram(file)))
        return true;
    return RunnableFile::isRunnableType(byName) || RunnableFile::isRunnableType(byContent)
        || RunnableFile::isRunnableType(byBoth);
}

#endif // RUNNABLEFILE_H
