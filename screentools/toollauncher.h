#ifndef TOOLLAUNCHER_H
#define TOOLLAUNCHER_H

#include "taglaunchtoolinfo.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QUrl>

// Starts an external tool the user listed. The stored path is a file name, never a command line
// or an address: a document is opened only when it exists, a program started only when it is an
// executable file, without a shell and without splitting the path at blanks.
namespace ToolLauncher {

// The suffixes opened with the desktop's default program; compared exactly, as stored.
inline bool isDocument(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? path : path.mid(dot + 1);
    return QStringList {QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("jpg")}
        .contains(suffix);
}

inline bool launch(const QString &name, const QString &path)
{
    // A relative path would be resolved against whatever folder is current now.
    if (!QDir::isAbsolutePath(path)) {
        qWarning("The tool %s names no absolute path; it is not started.", qPrintable(name));
        return false;
    }
    const QFileInfo info(path);
    if (isDocument(path)) {
        if (info.isFile())
            return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
        qWarning("The document %s of the tool %s does not exist.", qPrintable(path), qPrintable(name));
        return false;
    }
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(info.absoluteFilePath(), {});
    qWarning("The tool %s names no program that can be started: %s", qPrintable(name), qPrintable(path));
    return false;
}

// Starts the tool of that name among the first count of list. The add dialog refuses a name in
// use, but an older or hand-edited list may still hold two: the first in list order starts, as it
// always did, and the duplicate is named so the teacher can tidy the list.
inline bool launchNamed(const QList<tagLaunchToolInfo *> &list, int count, const QString &name)
{
    const tagLaunchToolInfo *found = nullptr;
    for (int i = 0; i < count && i < list.size(); ++i) {
        if (list.at(i)->strName != name)
            continue;
        if (!found) {
            found = list.at(i);
            continue;
        }
        qWarning("Two tools are named %s; only the first (%s) is started, not %s.", qPrintable(name),
            qPrintable(found->strPath), qPrintable(list.at(i)->strPath));
        break;
    }
    return found && launch(name, found->strPath);
}

} // namespace ToolLauncher

#endif // TOOLLAUNCHER_H
