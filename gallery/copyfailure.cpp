#include "copyfailure.h"

#include "dialoglock.h"
#include "outsidetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>

#include <sys/statvfs.h>

namespace CopyFailure {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CopyFailure", text);
}

// Room the copy needs beyond the file's bytes: the file system's own blocks for it.
constexpr qint64 kSlack = 64 * 1024;

} // namespace

QString cause(const QString &source, const QString &workingFolder, const QString &subfolder)
{
    const QFileInfo info(source);
    if (!info.exists() && !info.isSymLink())
        return tr("the file is not there any more.");
    if (!info.isFile())
        return tr("it is not a plain file.");
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return tr("it cannot be read (%1).").arg(file.errorString());
    file.close();
    return folderCause(workingFolder, subfolder, info.size());
}

QString folderCause(const QString &workingFolder, const QString &subfolder, qint64 size)
{
    const QString folder = OutsideText::shown(QDir::toNativeSeparators(workingFolder));
    // The folder the copy goes to may lie on a file system of its own.
    const QString target = workingFolder.isEmpty()                        ? QString()
        : QFileInfo(workingFolder + QLatin1Char('/') + subfolder).isDir() ? workingFolder + QLatin1Char('/') + subfolder
                                                                          : workingFolder;
    struct statvfs vfs;
    if (!workingFolder.isEmpty() && ::statvfs(QFile::encodeName(target).constData(), &vfs) == 0) {
        if (vfs.f_flag & ST_RDONLY)
            return tr("the working folder %1 is on a file system that cannot be written.").arg(folder);
        const qint64 room = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
        if (room < size + kSlack)
            return tr("there is not enough space in the working folder %1.").arg(folder);
    }
    // The room the copy takes, asked of the folder itself without writing it (a quota, or a file
    // system that counts its own way, may refuse what the free blocks promise).
    QTemporaryFile probe(target + QStringLiteral("/.copycheck-XXXXXX"));
    if (!workingFolder.isEmpty() && !probe.open())
        return tr("the working folder %1 cannot be written (%2).").arg(folder, probe.errorString());
    if (probe.isOpen() && ::posix_fallocate(probe.handle(), 0, off_t(qMax<qint64>(size, 1))) == ENOSPC)
        return tr("there is not enough space in the working folder %1.").arg(folder);
    return tr("it could not be copied into the working folder %1.").arg(folder);
}

void tell(
    QWidget *parent, const QString &text, const QString &source, const QString &workingFolder, const QString &subfolder)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KARVELO"), text + cause(source, workingFolder, subfolder),
        QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("copyFailedBox"));
    box.setInformativeText(OutsideText::shown(QDir::toNativeSeparators(source)));
    box.addButton(tr("OK"), QMessageBox::AcceptRole);
    OutsideText::makePlain(&box);
    const DialogLock lock(parent);
    box.exec();
}

} // namespace CopyFailure
