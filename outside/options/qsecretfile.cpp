/*
 * Stores, reads back and removes a secret as the text of one file. write() makes the folder,
 * narrows its rights and then puts the file in place, in that order.
 */
#include "qsecretfile.h"

#include "replacingsave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

namespace QSecretFile {

QString smtpPasswordPath(const QString &userName)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // An empty path tells that there is no folder; write() refuses it.
    return config.isEmpty() ? QString() : config + "/smtp/" + userName;
}

QString read(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened and an empty one both read as an empty secret.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool write(const QString &path, const QString &secret)
{
    if (path.isEmpty())
        return false;
    // Counts as success also when there was no file to remove.
    if (secret.isEmpty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir)) {
        qWarning("Folder %s cannot be made; the mail password is not stored.", qPrintable(dir));
        return false;
    }
    // The execute right lets the owner enter the folder; without it the file inside could not be
    // reached.
    QFile::setPermissions(dir, kOwnerOnly | QFileDevice::ExeOwner);
    // Readable by its owner only from the first byte on.
    if (!ReplacingSave::writeReplacing(path, secret.toUtf8(), ReplacingSave::File::Permissions::OwnerOnly)) {
        qWarning("File %s cannot be written; the mail password is not stored.", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace QSecretFile
