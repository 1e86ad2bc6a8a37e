#ifndef ZIPFOLDER_H
#define ZIPFOLDER_H

#include <QProcess>
#include <QString>

// Packs everything in folder into the zip file target (added to one already there) with the zip
// tool, as a package made elsewhere would be. False when the tool did not end well.
inline bool zipFolder(const QString &folder, const QString &target)
{
    QProcess zip;
    zip.setWorkingDirectory(folder);
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), target, QStringLiteral(".")});
    return zip.waitForFinished(60000) && zip.exitStatus() == QProcess::NormalExit && zip.exitCode() == 0;
}

#endif // ZIPFOLDER_H
