#ifndef ZIPFOLDER_H
#define ZIPFOLDER_H

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <functional>

// Packs everything in folder into the zip file target (added to one already there) with the zip
// tool, as a package made elsewhere would be. False when the tool did not end well.
inline bool zipFolder(const QString &folder, const QString &target)
{
    QProcess zip;
    zip.setWorkingDirectory(folder);
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), target, QStringLiteral(".")});
    return zip.waitForFinished(60000) && zip.exitStatus() == QProcess::NormalExit && zip.exitCode() == 0;
}

// The package at path unpacked with the zip tool, changed in its folder by change (a file changed,
// added or removed) and packed again into repacked.kvd beside it. Empty when a step failed.
inline QString repacked(const QString &path, const std::function<bool(const QString &folder)> &change)
{
    const QString dir = QFileInfo(path).path();
    const QString unpacked = dir + QStringLiteral("/unpacked");
    if (!QDir().mkpath(unpacked)
        || QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), path,
                                                          QStringLiteral("-d"), unpacked})
            != 0
        || !change(unpacked))
        return QString();
    const QString target = dir + QStringLiteral("/repacked.kvd");
    QFile::remove(target);
    if (!zipFolder(unpacked, target))
        return QString();
    QDir(unpacked).removeRecursively();
    return target;
}

#endif // ZIPFOLDER_H
