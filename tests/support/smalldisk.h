#ifndef SMALLDISK_H
#define SMALLDISK_H

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

// A file system of its own of a few blocks, so that a write meets a full disk (ENOSPC) as on a
// teacher's nearly full stick: a tmpfs mounted over a folder in a mount namespace of the test's
// thread, so nothing outside the test sees it. That needs root; without it nothing is mounted.
// It is filled up by one file, "filler", that leaves as many blocks free as asked.
class SmallDisk
{
public:
    // Whether the test's thread has a mount namespace of its own, made at the first call.
    static bool ownMounts()
    {
        static const bool own
            = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return own;
    }

    // Mounts a tmpfs with options ("size=2m,mode=0700", ...) over the folder path, which exists.
    SmallDisk(const QString &path, const char *options) : m_path(path), m_encoded(QFile::encodeName(path))
    {
        m_bMounted
            = ownMounts() && !path.isEmpty() && ::mount("tmpfs", m_encoded.constData(), "tmpfs", 0, options) == 0;
    }
    ~SmallDisk()
    {
        if (m_bMounted)
            ::umount2(m_encoded.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_bMounted; }
    QString path() const { return m_path; }
    QString fillerPath() const { return m_path + QStringLiteral("/filler"); }

    // -1 when the file system does not answer.
    qint64 freeBlocks() const
    {
        struct statvfs vfs;
        return ::statvfs(m_encoded.constData(), &vfs) == 0 ? qint64(vfs.f_bavail) : -1;
    }
    qint64 blockSize() const
    {
        struct statvfs vfs;
        return ::statvfs(m_encoded.constData(), &vfs) == 0 ? qint64(vfs.f_frsize) : -1;
    }

    // Takes every free block but blocks with the filler, in place of an earlier one. False when
    // fewer are free without it, or the filler cannot take the rest.
    bool leaveFree(qint64 blocks) const
    {
        dropFiller();
        struct statvfs vfs;
        if (::statvfs(m_encoded.constData(), &vfs) != 0)
            return false;
        const qint64 take = qint64(vfs.f_bavail) - blocks;
        if (take <= 0)
            return take == 0;
        const int fd = ::open(QFile::encodeName(fillerPath()).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const bool taken = ::posix_fallocate(fd, 0, off_t(take) * off_t(vfs.f_frsize)) == 0;
        ::close(fd);
        return taken && freeBlocks() == blocks;
    }
    // Mounted again read-only, as a stick with its write switch set: every write meets EROFS.
    bool makeReadOnly() const
    {
        return m_bMounted && ::mount(nullptr, m_encoded.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Takes every free block.
    bool fill() const { return leaveFree(0); }
    void dropFiller() const { QFile::remove(fillerPath()); }

private:
    QString m_path;
    QByteArray m_encoded;
    bool m_bMounted = false;
};

#endif // SMALLDISK_H
