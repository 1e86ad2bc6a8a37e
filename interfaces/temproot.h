#ifndef TEMPROOT_H
#define TEMPROOT_H

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

// The per-user root of the working folders, with its trailing "/". Private to the user
// (mode 0700), so one user's clean-up never touches another user's documents.
inline QString karveloTempRoot()
{
    const QString root = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/Temp/";
    QDir().mkpath(root);
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return root;
}

// The folder below the root that path lies in (the working folder its path names, or the root
// itself for a file directly in it); empty for a path elsewhere. Pages hold the canonical paths of
// their files, and the root may be reached through a link: both forms count.
inline QString karveloTempFolderOf(const QString &path)
{
    // Only looked at, never made: this is asked as pictures are painted.
    const QString root
        = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/Temp"));
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (const QString &form : {root, QFileInfo(root).canonicalFilePath()}) {
        if (form.isEmpty() || !clean.startsWith(form + QLatin1Char('/')))
            continue;
        const QString below = clean.mid(form.size() + 1);
        const int slash = below.indexOf(QLatin1Char('/'));
        return slash < 0 ? form : form + QLatin1Char('/') + below.left(slash);
    }
    return QString();
}

#endif // TEMPROOT_H
