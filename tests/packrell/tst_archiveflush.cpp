// The archive reaches the disk before it replaces the old package, and its folder after: the
// calls the archiver makes to flush and rename are watched (and made to fail) through stand-ins
// for the C library's fsync and rename that this program puts in front of the real ones.
#include "qpackrell.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <dlfcn.h>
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

} // namespace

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
    void failedFlushKeepsTheOldArchive_data();
    void failedFlushKeepsTheOldArchive();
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

void TestArchiveFlush::failedFlushKeepsTheOldArchive_data()
{
    QTest::addColumn<bool>("fileFails");
    QTest::addColumn<bool>("replaced");
    // The archive never replaces the package unflushed.
    QTest::newRow("archive cannot be flushed") << true << false;
    // The archive is in place, but the save is not called done.
    QTest::newRow("folder cannot be flushed") << false << true;
}

void TestArchiveFlush::failedFlushKeepsTheOldArchive()
{
    QFETCH(bool, fileFails);
    QFETCH(bool, replaced);
    QTemporaryDir tmp;
    QVERIFY(writeFile(tmp.filePath("doc/manifest.xml"), "<manifest/>"));
    const QString target = tmp.filePath("lesson.kvd");
    QVERIFY(writeFile(target, "old package bytes"));

    g_failFileFlush = fileFails;
    g_failFolderFlush = !fileFails;
    QPackrell packer;
    packer.openArchive(target, 0);
    if (!fileFails)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot flush the folder of the package: .*"));
    const bool added = packer.addFolderToArchive(tmp.filePath("doc"), target);
    packer.closeArchive();
    g_failFileFlush = false;
    g_failFolderFlush = false;

    QVERIFY(!added);
    if (replaced)
        QCOMPARE(listing(target), QString("manifest.xml"));
    else
        QCOMPARE(readFile(target), QByteArray("old package bytes"));
    // No temporary archive is left beside the target.
    QCOMPARE(tree(tmp.path()), QStringList({"doc", "doc/manifest.xml", "lesson.kvd"}));
}

QTEST_GUILESS_MAIN(TestArchiveFlush)
#include "tst_archiveflush.moc"
