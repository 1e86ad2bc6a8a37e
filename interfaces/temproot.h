#ifndef TEMPROOT_H
#define TEMPROOT_H

#include <QDir>
#include <QFile>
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

#endif // TEMPROOT_H
