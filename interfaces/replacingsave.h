#ifndef REPLACINGSAVE_H
#define REPLACINGSAVE_H

#include "disksync.h"
#include "markedtemporary.h"
#include "printabletext.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The rules every "save under a typed name" shares: the question is asked about the name that
// will really be written (after an extension was added), and a file at that name is replaced,
// never written through when it is a symbolic link the program did not make.
namespace ReplacingSave {

// Gives the file open as fd the owner and group of the file `old` it is to replace, as far as this
// user may: a lesson shared through a group stays that group's when a member saves it, so that
// its owner keeps reading and writing it. Only the group can be given by a member of it (the
// system keeps the owner for the one who saves). False, with errno, when the group stays another.
inline bool keepOwnership(int fd, const struct stat &old)
{
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return false;
    if (made.st_uid == old.st_uid && made.st_gid == old.st_gid)
        return true;
    if (made.st_uid != old.st_uid && ::fchown(fd, old.st_uid, old.st_gid) == 0)
        return true;
    return made.st_gid == old.st_gid || ::fchown(fd, uid_t(-1), old.st_gid) == 0;
}

// Whether saving to path would replace something: a file, a folder, or a link, even one to nothing.
inline bool wouldReplace(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The question asked before an existing name is replaced. The name is the teacher's typing or
// what is on the disk: it cannot forge a line of the question.
inline QString replaceQuestion(const QString &path)
{
    return OutsideText::shown(path.mid(path.lastIndexOf('/') + 1)) + " already exists.\n"
        + "Do you want to replace it?";
}

// A file written beside path and renamed over path once it is whole, as QSaveFile does, but with
// the name itself replaced: a link at path is replaced by the file, the file it pointed to (or the
// place a dangling one names) stays as it was, and a failure or a crash leaves path untouched.
// Where the system allows, the file has no name until the commit gives it our marked one.
class File
{
public:
    enum class Permissions {
        // The mode of the regular file that is replaced, or that of a new file.
        KeepReplaced,
        // The mode a newly made file gets.
        New
    };

    explicit File(
        const QString &path, Permissions permissions = Permissions::KeepReplaced, DiskSync sync = DiskSync::Wait)
        : m_strPath(path), m_permissions(permissions), m_sync(sync)
    {
    }
    ~File() { cancel(); }
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    // False when path names a folder or its folder cannot take a new file.
    bool open()
    {
        cancel();
        const QFileInfo target(m_strPath);
        if (target.fileName().isEmpty() || (target.isDir() && !target.isSymLink())) {
            m_strError = QStringLiteral("%1 is a folder").arg(m_strPath);
            return false;
        }
        const QString folder = target.absolutePath();
        const QString prefix = MarkedTemporary::filePrefix(target.fileName(), QStringLiteral("save"));
        MarkedTemporary::removeStaleFiles(folder, prefix);
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_pFile = std::make_unique<QTemporaryFile>(MarkedTemporary::pattern(folder, prefix));
            if (!m_pFile->open()) {
                m_strError = m_pFile->errorString();
                m_pFile.reset();
                return false;
            }
            // Held a moment after it was made: a clean-up that looked at it in that moment holds
            // it now and leaves it, as it is empty. Ours goes, and another name is taken.
            if (MarkedTemporary::holdOwn(m_pFile->handle()))
                return true;
            m_pFile.reset();
        }
        m_strError = QStringLiteral("%1: no temporary file could be held beside it").arg(m_strPath);
        return false;
    }
    // Where the bytes go, while the file is open.
    QFileDevice *device() const { return m_pFile.get(); }
    QString errorString() const { return m_pFile ? m_pFile->errorString() : m_strError; }
    // Puts the whole file in place of path. False, with path untouched, when any write failed.
    bool commit()
    {
        if (!m_pFile)
            return false;
        struct stat old;
        const QByteArray to = QFile::encodeName(m_strPath);
        mode_t mode = 0;
        if (m_permissions == Permissions::KeepReplaced && ::lstat(to.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
            mode = old.st_mode & 07777;
            // Before the mode: a change of owner clears the set-id bits.
            if (!keepOwnership(m_pFile->handle(), old))
                qWarning("%s is now this user's and group's, not of the group %u it had: its owner may lose access "
                         "to it (%s).",
                    qPrintable(m_strPath), unsigned(old.st_gid), std::strerror(errno));
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        const bool written = m_pFile->error() == QFileDevice::NoError && m_pFile->flush()
            && (m_sync == DiskSync::Skip || ::fsync(m_pFile->handle()) == 0) && ::fchmod(m_pFile->handle(), mode) == 0;
        if (!written) {
            m_strError = m_pFile->errorString();
            cancel();
            return false;
        }
        // rename(2) replaces the directory entry itself, a link included, in one step.
        if (std::rename(QFile::encodeName(m_pFile->fileName()).constData(), to.constData()) != 0) {
            m_strError = QString::fromLocal8Bit(std::strerror(errno));
            cancel();
            return false;
        }
        m_pFile->setAutoRemove(false);
        m_pFile.reset();
        return true;
    }
    // Drops what was written; path stays as it was.
    void cancel() { m_pFile.reset(); }

private:
    QString m_strPath;
    Permissions m_permissions;
    DiskSync m_sync;
    std::unique_ptr<QTemporaryFile> m_pFile;
    QString m_strError;
};

// Writes bytes in place of path (see File). The new file gets the permissions a newly made file gets.
inline bool writeReplacing(const QString &path, const QByteArray &bytes)
{
    File file(path, File::Permissions::New);
    return file.open() && file.device()->write(bytes) == bytes.size() && file.commit();
}

} // namespace ReplacingSave

#endif // REPLACINGSAVE_H
