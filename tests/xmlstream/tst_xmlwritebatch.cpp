// A batch of files put in place on file systems that refuse what the usual road takes: rename
// flags (user-space and network file systems) and hard links (vfat). Refusals are made by
// stand-ins for the C library's calls that this program puts in front of the real ones; a real
// user-space file system is mounted where the machine allows it.
#include "fusemount.h"
#include "qxmlwritebatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

// Errors the stand-ins answer with; 0 lets the real call run.
int g_renameFlagsError = 0;
int g_linkError = 0;

} // namespace

extern "C" int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    if (flags != 0 && g_renameFlagsError != 0) {
        errno = g_renameFlagsError;
        return -1;
    }
    using Fn = int (*)(int, const char *, int, const char *, unsigned int);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "renameat2"));
    return real(fromDir, from, toDir, to, flags);
}

extern "C" int link(const char *from, const char *to)
{
    if (g_linkError != 0) {
        errno = g_linkError;
        return -1;
    }
    using Fn = int (*)(const char *, const char *);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "link"));
    return real(from, to);
}

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool stageBytes(const QString &path, const QByteArray &bytes, QXmlWriteBatch::Target target)
{
    return QXmlWriteBatch::stage(
        path, [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); }, target);
}

// Everything in folder.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestXmlWriteBatch : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void placesFilesWhereFlagsAreRefused_data();
    void placesFilesWhereFlagsAreRefused();
    void onAUserSpaceFileSystem();
    void killedBatchLeavesNothing();
};

void TestXmlWriteBatch::cleanup()
{
    g_renameFlagsError = 0;
    g_linkError = 0;
}

void TestXmlWriteBatch::placesFilesWhereFlagsAreRefused_data()
{
    QTest::addColumn<int>("flagsError");
    QTest::addColumn<int>("linkError");
    QTest::newRow("every call there") << 0 << 0;
    QTest::newRow("rename flags refused (EINVAL)") << EINVAL << 0;
    QTest::newRow("no rename with flags (ENOSYS)") << ENOSYS << 0;
    QTest::newRow("flags and hard links refused (vfat)") << EINVAL << EPERM;
    QTest::newRow("flags refused, links unsupported") << EOPNOTSUPP << EOPNOTSUPP;
}

// A new file is put in place, a replaced one replaced, and a new file whose name was taken
// meanwhile leaves what took it as it was, whichever road the file system allows.
void TestXmlWriteBatch::placesFilesWhereFlagsAreRefused()
{
    QFETCH(int, flagsError);
    QFETCH(int, linkError);
    QTemporaryDir dir;
    const QString folder = dir.path();
    QVERIFY(writeFile(folder + "/old.xml", "old"));
    QVERIFY(QXmlWriteBatch::begin(folder));
    QVERIFY(stageBytes(folder + "/old.xml", "replaced", QXmlWriteBatch::Target::Replace));
    QVERIFY(stageBytes(folder + "/new.xml", "new", QXmlWriteBatch::Target::New));
    QVERIFY(stageBytes(folder + "/taken.xml", "ours", QXmlWriteBatch::Target::New));
    // Written again (a page saved after it was made): still a new file, placed only while its name is free.
    QVERIFY(stageBytes(folder + "/taken.xml", "ours again", QXmlWriteBatch::Target::Replace));
    QVERIFY(writeFile(folder + "/taken.xml", "theirs"));
    g_renameFlagsError = flagsError;
    g_linkError = linkError;
    QVERIFY(!QXmlWriteBatch::commit(folder));
    QCOMPARE(bytesOf(folder + "/old.xml"), QByteArray("replaced"));
    QCOMPARE(bytesOf(folder + "/new.xml"), QByteArray("new"));
    QCOMPARE(bytesOf(folder + "/taken.xml"), QByteArray("theirs"));
    // No temporary file stays behind.
    QCOMPARE(entries(folder), QStringList({"new.xml", "old.xml", "taken.xml"}));
}

// The same on a real user-space file system, which answers rename flags with EINVAL.
void TestXmlWriteBatch::onAUserSpaceFileSystem()
{
    const QString why = FuseMount::unavailable();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    QTemporaryDir source;
    QTemporaryDir point;
    FuseMount mount(source.path(), point.path());
    QVERIFY(mount.isMounted());
    const QString folder = point.path();
    QVERIFY(writeFile(folder + "/old.xml", "old"));
    QVERIFY(QXmlWriteBatch::begin(folder));
    QVERIFY(stageBytes(folder + "/old.xml", "replaced", QXmlWriteBatch::Target::Replace));
    QVERIFY(stageBytes(folder + "/new.xml", "new", QXmlWriteBatch::Target::New));
    QVERIFY(QXmlWriteBatch::commit(folder));
    QCOMPARE(bytesOf(folder + "/old.xml"), QByteArray("replaced"));
    QCOMPARE(bytesOf(folder + "/new.xml"), QByteArray("new"));
    QCOMPARE(entries(folder), QStringList({"new.xml", "old.xml"}));

    QVERIFY(QXmlWriteBatch::begin(folder));
    QVERIFY(stageBytes(folder + "/taken.xml", "ours", QXmlWriteBatch::Target::New));
    QVERIFY(writeFile(folder + "/taken.xml", "theirs"));
    QVERIFY(!QXmlWriteBatch::commit(folder));
    QCOMPARE(bytesOf(folder + "/taken.xml"), QByteArray("theirs"));
    QCOMPARE(entries(folder), QStringList({"new.xml", "old.xml", "taken.xml"}));
}

// What a killed batch left waiting goes when the next batch of that folder begins; a file of the
// teacher's with a name alike stays.
void TestXmlWriteBatch::killedBatchLeavesNothing()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    QVERIFY(writeFile(folder + "/page1.svg", "old"));
    QVERIFY(writeFile(folder + "/.page1.svg.karvelo-batch-AbC123", "killed"));
    QVERIFY(writeFile(folder + "/.page1.svg.karvelo-batch-notours", "the teacher's"));
    QVERIFY(QXmlWriteBatch::begin(folder));
    QCOMPARE(entries(folder), QStringList({".page1.svg.karvelo-batch-notours", "page1.svg"}));
    QVERIFY(stageBytes(folder + "/page1.svg", "new", QXmlWriteBatch::Target::Replace));
    // A second write of the same file waits in place of the first.
    QVERIFY(stageBytes(folder + "/page1.svg", "newer", QXmlWriteBatch::Target::Replace));
    QCOMPARE(entries(folder).size(), 3);
    QVERIFY(QXmlWriteBatch::commit(folder));
    QCOMPARE(bytesOf(folder + "/page1.svg"), QByteArray("newer"));
    QCOMPARE(entries(folder), QStringList({".page1.svg.karvelo-batch-notours", "page1.svg"}));
}

QTEST_GUILESS_MAIN(TestXmlWriteBatch)
#include "tst_xmlwritebatch.moc"
