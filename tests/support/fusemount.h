#ifndef FUSEMOUNT_H
#define FUSEMOUNT_H

#include "smalldisk.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/vfs.h>
#include <unistd.h>

// A user-space file system over a folder, as a teacher's network or FUSE home is: bindfs shows a
// source folder at the mount point and, like many such file systems, refuses rename flags and
// unnamed files. It is mounted in the test's own mount namespace (see SmallDisk), so nothing
// outside the test sees it, and bindfs ends with the test even when the test is killed.
class FuseMount
{
public:
    // Why no mount can be made here, or an empty string.
    static QString unavailable()
    {
        const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return QStringLiteral("/dev/fuse cannot be opened");
        ::close(fd);
        if (QStandardPaths::findExecutable(QStringLiteral("bindfs")).isEmpty())
            return QStringLiteral("bindfs is not installed");
        if (!SmallDisk::ownMounts())
            return QStringLiteral("no mount namespace of the test's own (needs root)");
        return QString();
    }

    FuseMount(const QString &source, const QString &mountPoint) : m_point(QFile::encodeName(mountPoint))
    {
        if (!unavailable().isEmpty())
            return;
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("bindfs"), {QStringLiteral("-f"), source, mountPoint});
        if (!m_process.waitForStarted(10000))
            return;
        m_bMounted = QTest::qWaitFor([this] { return isFuse(); }, 20000);
    }
    ~FuseMount()
    {
        if (m_bMounted)
            ::umount2(m_point.constData(), MNT_DETACH);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000))
                m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    FuseMount(const FuseMount &) = delete;
    FuseMount &operator=(const FuseMount &) = delete;

    bool isMounted() const { return m_bMounted; }

private:
    bool isFuse() const
    {
        constexpr long FuseMagic = 0x65735546;
        struct statfs fs;
        return ::statfs(m_point.constData(), &fs) == 0 && long(fs.f_type) == FuseMagic;
    }

    QByteArray m_point;
    QProcess m_process;
    bool m_bMounted = false;
};

#endif // FUSEMOUNT_H
