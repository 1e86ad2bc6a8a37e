#ifndef TOOLLAUNCHER_H
#define TOOLLAUNCHER_H

#include <QDesktopServices>
#include <QFileInfo>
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

} // namespace ToolLauncher

#endif // TOOLLAUNCHER_H
