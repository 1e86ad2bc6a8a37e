// Why an open of a package file failed, as the step that failed tells it: a working folder short
// of room or refusing writes is no fault of the lesson file, which may well be whole.
#include "ipackrell.h"
#include "qfolvaneument.h"
#include "qpackageunpack.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/statvfs.h>

namespace {

// Errors of the folder's side of a write: the file read is not to blame for them.
bool isWorkingFolderError(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EIO:
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case ENOTDIR:
    case ENOENT:
    case ENAMETOOLONG:
    case ELOOP:
        return true;
    default:
        return false;
    }
}

qint64 freeRoomIn(const QString &folder)
{
    struct statvfs vfs;
    if (::statvfs(QFile::encodeName(folder).constData(), &vfs) != 0)
        return -1;
    return qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
}

} // namespace

qint64 QFolvaneument::neededRoom(IPackrell *packer, const QString &folder, const QList<qint64> &entries)
{
    QList<qint64> sizes;
    sizes.reserve(entries.size());
    for (const qint64 entry : entries)
        sizes.append(packer->entrySize(entry));
    return QPackageUnpack::roomFor(folder, sizes);
}

void QFolvaneument::noteOpenFailure(int error, const QString &folder, qint64 needed, OpenStep step)
{
    tagOpenFailure failure;
    // Named as the teacher frees it: the folder of every working folder, not this one, which goes.
    failure.folder = QFileInfo(folder).absolutePath();
    if (error == ENOSPC || error == EDQUOT) {
        failure.cause = tagOpenFailure::Cause::NoRoom;
        failure.needed = needed;
        failure.available = qMax<qint64>(0, freeRoomIn(failure.folder));
        failure.reason = QString::fromLocal8Bit(std::strerror(error));
    } else if (isWorkingFolderError(error) || step == OpenStep::WorkingFolder) {
        failure.cause = tagOpenFailure::Cause::WorkingFolder;
        failure.reason = QString::fromLocal8Bit(std::strerror(error ? error : EIO));
    } else {
        failure.cause = tagOpenFailure::Cause::Damaged;
    }
    m_openFailure = failure;
}

qint64 QFolvaneument::heldBackRoom(int pageId)
{
    if (!m_pUnpack)
        return 0;
    return m_pUnpack->heldBackRoom(pageFileName(pageId)) + m_pUnpack->heldBackRoom(recordFileName(pageId));
}

qint64 QFolvaneument::freeRoom()
{
    return m_strDocPath.isEmpty() ? -1 : freeRoomIn(m_strDocPath);
}
