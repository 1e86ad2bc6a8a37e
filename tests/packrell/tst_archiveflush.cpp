// The archive reaches the disk before it replaces the old package, and its folder after: the
// calls the archiver makes to flush, rename, give the mode and open the folder are watched (and
// made to fail) through stand-ins for the C library's that this program puts in front of the real
// ones.
#include "qpackrell.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

using namespace TestFiles;

namespace {

struct Call
{
    QByteArray what; // "fsync" or "rename"
    ino_t inode = 0; // of the flushed descriptor, or of the renamed file
    bool folder = false;
};

QList<Call> g_calls;
// The flush of a file (not a folder) or of a folder fails with EIO.
bool g_failFileFlush = false;
bool g_failFolderFlush = false;
// A folder cannot be opened (one the user may write into but not list), or no mode can be given.
bool g_failFolderOpen = false;
bool g_failChmod = false;

} // namespace

extern "C" int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    if (g_failFolderOpen && (flags & O_DIRECTORY) && (flags & O_TMPFILE) != O_TMPFILE) {
        errno = EACCES;
        return -1;
    }
    using Fn = int (*)(const char *, int, ...);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "open"));
    return real(path, flags, mode);
}

extern "C" int fchmod(int fd, mode_t mode)
{
    if (g_failChmod) {
        errno = EPERM;
        return -1;
    }
    using Fn = int (*)(int, mode_t);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fchmod"));
    return real(fd, mode);
}

extern "C" int chmod(const char *path, mode_t mode)
{
    if (g_failChmod) {
        errno = EPERM;
        return -1;
    }
    using Fn = int (*)(const char *, mode_t);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "chmod"));
    return real(path, mode);
}

extern "C" int fsync(int fd)
{
    struct stat st = {};
    ::fstat(fd, &st);
    g_calls.append({"fsync", st.st_ino, S_ISDIR(st.st_mode)});
    if (S_ISDIR(st.st_mode) ? g_failFolderFlush : g_failFileFlush) {
        errno = EIO;
        return -1;
    }
    using Fn = int (*)(int);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

extern "C" int rename(const char *from, const char *to)
{
    struct stat st = {};
    ::lstat(from, &st);
    g_calls.append({"rename", st.st_ino, false});
    using Fn = int (*)(const char *, const char *);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

class TestArchiveFlush : public QObject
{
    Q_OBJECT

private slots:
    void flushesBeforeAndAfterTheRename_data();
    void flushesBeforeAndAfterTheRename();
    void failuresAroundTheRename_data();
    void failuresAroundTheRename();
};

void TestArchiveFlush::flushesBeforeAndAfterTheRename_data()
{
    QTest::addColumn<bool>("empty");
    QTest::newRow("archive with entries") << false;
    QTest::newRow("archive without entries") << true;
}

// The archive's own file is flushed before the one rename that puts it in place, and the
// folder that holds it after that rename.
void TestArchiveFlush::flushesBeforeAndAfterTheRename()
{
    QFETCH(bool, empty);
    QTemporaryDir tmp;
    QVERIFY(QDir().mkpath(tmp.filePath("doc")));
    if (!empty)
        QVERIFY(writeFile(tmp.filePath("doc/manifest.xml"), "<manifest/>"));
    const QString target = tmp.filePath("lesson.kvd");
    QVERIFY(writeFile(target, "old package bytes"));

    g_calls.clear();
    QPackrell packer;
    QVERIFY(packer.openArchive(target, 0));
    QVERIFY(packer.addFolderToArchive(tmp.filePath("doc"), target));
    packer.closeArchive();
    const QList<Call> calls = g_calls;

    struct stat placed = {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &placed), 0);
    int renamed = -1;
    for (int i = 0; i < calls.size(); ++i)
        if (calls.at(i).what == "rename" && calls.at(i).inode == placed.st_ino)
            renamed = i;
    QVERIFY2(renamed >= 0, "the archive was not put in place by a rename");
    bool fileFlushed = false;
    for (int i = 0; i < renamed; ++i)
        fileFlushed = fileFlushed || (calls.at(i).what == "fsync" && calls.at(i).inode == placed.st_ino);
    QVERIFY2(fileFlushed, "the archive was renamed over the package before it was flushed");
    struct stat folder = {};
    QCOMPARE(::stat(QFile::encodeName(tmp.path()).constData(), &folder), 0);
    bool folderFlushed = false;
    for (int i = renamed + 1; i < calls.size(); ++i)
        folderFlushed = folderFlushed || (calls.at(i).folder && calls.at(i).inode == folder.st_ino);
    QVERIFY2(folderFlushed, "the folder was not flushed after the rename");
    QCOMPARE(listing(target), empty ? QString() : QString("manifest.xml"));
}

void TestArchiveFlush::failuresAroundTheRename_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("oldMode");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("warning");
    // The archive never replaces the package unflushed.
    QTest::newRow("archive cannot be flushed") << "file flush" << 0640 << false << QString();
    // The archive is in place and whole: only its name is less sure to survive a power cut. The
    // save is done, and a warning says what could not be done.
    QTest::newRow("folder cannot be flushed") << "folder flush" << 0640 << true << "Cannot flush the folder .*";
    QTest::newRow("folder cannot be opened") << "folder open" << 0640 << true << "Cannot flush the folder .*";
    // The package would not have the mode of the file it replaces: it is not put in place.
    QTest::newRow("mode refused") << "chmod" << 0640 << false
                                  << "The package for .* cannot be finished: .* cannot be given the mode 640: .*";
    // The file made for the archive has that mode already: nothing changes.
    QTest::newRow("mode refused, none needed") << "chmod" << 0600 << true << QString();
}

void TestArchiveFlush::failuresAroundTheRename()
{
    QFETCH(QString, failure);
    QFETCH(int, oldMode);
    QFETCH(bool, replaced);
    QFETCH(QString, warning);
    QTemporaryDir tmp;
    QVERIFY(writeFile(tmp.filePath("doc/manifest.xml"), "<manifest/>"));
    const QString target = tmp.filePath("lesson.kvd");
    QVERIFY(writeFile(target, "old package bytes"));
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(oldMode)), 0);

    QPackrell packer;
    QVERIFY(packer.openArchive(target, 0));
    g_failFileFlush = failure == QLatin1String("file flush");
    g_failFolderFlush = failure == QLatin1String("folder flush");
    g_failFolderOpen = failure == QLatin1String("folder open");
    g_failChmod = failure == QLatin1String("chmod");
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    const bool added = packer.addFolderToArchive(tmp.filePath("doc"), target);
    packer.closeArchive();
    g_failFileFlush = false;
    g_failFolderFlush = false;
    g_failFolderOpen = false;
    g_failChmod = false;

    QCOMPARE(added, replaced);
    if (replaced)
        QCOMPARE(listing(target), QString("manifest.xml"));
    else
        QCOMPARE(readFile(target), QByteArray("old package bytes"));
    // Whether new or old, the file there has the mode the teacher gave it.
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), oldMode);
    // No temporary archive is left beside the target.
    QCOMPARE(tree(tmp.path()), QStringList({"doc", "doc/manifest.xml", "lesson.kvd"}));
}

QTEST_GUILESS_MAIN(TestArchiveFlush)
#include "tst_archiveflush.moc"
