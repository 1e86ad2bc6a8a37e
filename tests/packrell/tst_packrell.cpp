#include "ipackrell.h"
#include "qarchivereader.h"
#include "qarchivewriter.h"
#include "qmodulelibrary.h"
#include "qpackrell.h"
#include "shardrows.h"
#include "testfiles.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TestFiles;

namespace {

// Packs folder into archive the way the document package does.
bool zipFolder(IPackrell *packer, const QString &folder, const QString &archive)
{
    packer->openArchive(archive, 0);
    const bool ok = packer->addFolderToArchive(folder, archive);
    packer->closeArchive();
    return ok;
}

// Each file entry of archive as "name:method:crc:digest of its stored bytes", sorted: what the
// archive stores, read from its local headers, not what it unpacks to.
QString storedEntries(const QString &archive)
{
    return python(
        "import hashlib, struct\nz = zipfile.ZipFile(sys.argv[1])\nf = open(sys.argv[1], 'rb')\nout = []\n"
        "for i in z.infolist():\n"
        "    if i.is_dir(): continue\n"
        "    f.seek(i.header_offset)\n"
        "    h = f.read(30)\n"
        "    n, e = struct.unpack('<HH', h[26:30])\n"
        "    f.seek(i.header_offset + 30 + n + e)\n"
        "    raw = f.read(i.compress_size)\n"
        "    out.append('%s:%d:%08x:%s' % (i.filename, i.compress_type, i.CRC, hashlib.sha1(raw).hexdigest()[:12]))\n"
        "print(' '.join(sorted(out)))",
        {archive});
}

enum Lock { NoLock, SaveLock, PosixLock };

// Sets the file's modification time `seconds` back.
bool ageFile(const QString &path, qint64 seconds)
{
    const struct timeval now = {time_t(QDateTime::currentSecsSinceEpoch() - seconds), 0};
    const struct timeval times[2] = {now, now};
    return ::utimes(QFile::encodeName(path).constData(), times) == 0;
}

} // namespace

class TestPackrell : public QObject
{
    Q_OBJECT

private slots:
    void zipsAndUnzipsAFolder();
    void rezipHoldsOnlyTheNewEntries();
    void staleTemporariesOfTheTargetGo_data();
    void staleTemporariesOfTheTargetGo();
    void killedSaveLeavesWhatTheNextSaveRemoves_data();
    void killedSaveLeavesWhatTheNextSaveRemoves();
    void archiveReplacesALinkAtTheTarget_data();
    void archiveReplacesALinkAtTheTarget();
    void longestNameSaves();
    void failedZipKeepsTheOldArchive_data();
    void failedZipKeepsTheOldArchive();
    void refusesDangerousArchives_data();
    void refusesDangerousArchives();
    void opensOnlyAPlainFile_data();
    void opensOnlyAPlainFile();
    void checksWholeArchiveFirst_data();
    void checksWholeArchiveFirst();
    void failedUnpackLeavesNothing();
    void neverWritesThroughLinksInDestination_data();
    void neverWritesThroughLinksInDestination();
    void singleEntryNeverFollowsALink();
    void killedUnpackLeftOverGoes_data();
    void killedUnpackLeftOverGoes();
    void storesPackedFilesAsTheyAre();
    void carriesEntriesAsTheSourceStoresThem_data();
    void carriesEntriesAsTheSourceStoresThem();
    void readsSingleEntries();
    void readsEntriesPastTheSixteenBitRange();
    void pluginHandsOutArchivers();
};

void TestPackrell::zipsAndUnzipsAFolder()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    const QString src = tmp.filePath("doc");
    QVERIFY(writeFile(src + "/manifest.xml", "<manifest/>"));
    QVERIFY(writeFile(src + "/images/photo.png", QByteArray(5000, 'p')));
    // Stored as it is and larger than any one read: its bytes come back in order across reads.
    QByteArray poster;
    for (int i = 0; i < 200001; ++i)
        poster.append(char(i * 7 + i / 251));
    QVERIFY(writeFile(src + "/images/poster.png", poster));
    QVERIFY(writeFile(src + "/.hidden", "h"));
    QVERIFY(writeFile(src + QString::fromUtf8("/images/Bild \u00e4.png"), "umlaut"));
    QVERIFY(QDir().mkpath(src + "/temp"));
    // A link must never pull an outside file into the package.
    QVERIFY(writeFile(tmp.filePath("secret.key"), "private"));
    QVERIFY(QFile::link(tmp.filePath("secret.key"), src + "/key.pem"));
    QVERIFY(QFile::link(tmp.path(), src + "/outside"));

    const QString cwd = QDir::currentPath();
    QPackrell *packer = new QPackrell;
    const QString archive = tmp.filePath("lesson.kvd");
    QVERIFY(zipFolder(packer, src, archive));
    QCOMPARE(listing(archive),
        QString::fromUtf8(
            ".hidden\nimages/\nimages/Bild \u00e4.png\nimages/photo.png\nimages/poster.png\nmanifest.xml\ntemp/"));

    const QString dest = tmp.filePath("out");
    QVERIFY(QDir().mkpath(dest));
    QVERIFY(packer->extractArchive(archive, dest));
    packer->releaseArchiver();
    QCOMPARE(tree(dest),
        QStringList({".hidden", "images", QString::fromUtf8("images/Bild \u00e4.png"), "images/photo.png",
            "images/poster.png", "manifest.xml", "temp"}));
    QCOMPARE(readFile(dest + "/images/photo.png"), QByteArray(5000, 'p'));
    QVERIFY(readFile(dest + "/images/poster.png") == poster);
    QCOMPARE(QDir::currentPath(), cwd);
    // No temporary archive is left beside the target.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"lesson.kvd", "secret.key"}));
}

void TestPackrell::rezipHoldsOnlyTheNewEntries()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    const QString src = tmp.filePath("doc");
    QVERIFY(writeFile(src + "/manifest.xml", "1"));
    QVERIFY(writeFile(src + "/page1.svg", "1"));
    QVERIFY(writeFile(src + "/page2.svg", "2"));
    const QString archive = tmp.filePath("a.kvd");
    QPackrell packer;
    QVERIFY(zipFolder(&packer, src, archive));
    QVERIFY(QFile::remove(src + "/page2.svg"));
    QVERIFY(zipFolder(&packer, src, archive));
    QCOMPARE(listing(archive), QString("manifest.xml\npage1.svg"));

    // An empty folder still gives a valid archive.
    const QString empty = tmp.filePath("empty");
    QVERIFY(QDir().mkpath(empty));
    QVERIFY(zipFolder(&packer, empty, archive));
    QCOMPARE(listing(archive), QString());
}

void TestPackrell::staleTemporariesOfTheTargetGo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("old"); // older than any running save
    QTest::addColumn<int>("lock");
    QTest::addColumn<bool>("othersFile"); // it belongs to another user
    QTest::addColumn<bool>("gone");
    newRow("killed save's temporary") << ".a.kvd.karvelo-save-Ab12Cd" << true << int(NoLock) << false << true;
    newRow("another killed save's") << ".a.kvd.karvelo-save-zz99ZZ" << true << int(NoLock) << false << true;
    newRow("teacher's backup") << ".a.kvd.backup" << true << int(NoLock) << false << false;
    newRow("teacher's before") << ".a.kvd.before" << true << int(NoLock) << false << false;
    newRow("unmarked, six letters") << ".a.kvd.Ab12Cd" << true << int(NoLock) << false << false;
    newRow("unmarked, under a POSIX lock") << ".a.kvd.Held01" << true << int(PosixLock) << false << false;
    newRow("another target's") << ".b.kvd.karvelo-save-Ab12Cd" << true << int(NoLock) << false << false;
    newRow("a letter short") << ".a.kvd.karvelo-save-Ab12C" << true << int(NoLock) << false << false;
    newRow("not hidden") << "a.kvd.karvelo-save-Ab12Cd" << true << int(NoLock) << false << false;
    newRow("more after the letters") << ".a.kvd.karvelo-save-Ab12Cd.keep" << true << int(NoLock) << false << false;
    newRow("held by a running save") << ".a.kvd.karvelo-save-Held01" << true << int(SaveLock) << false << false;
    newRow("another user's") << ".a.kvd.karvelo-save-Other1" << true << int(NoLock) << true << false;
    newRow("held by a running save, new") << ".a.kvd.karvelo-save-Held02" << false << int(SaveLock) << false << false;
    // A save holds its file before the file has its name: one held by nobody is a killed save's,
    // however new.
    newRow("killed save's, just left") << ".a.kvd.karvelo-save-New001" << false << int(NoLock) << false << true;
}

// A save killed before its rename leaves its hidden temporary archive, named with our mark; the
// next save of that target removes it, and nothing else: no file of the teacher's or another
// program's whatever its name, not another target's, not one a running save holds, not another
// user's.
void TestPackrell::staleTemporariesOfTheTargetGo()
{
    QFETCH(QString, name);
    QFETCH(bool, old);
    QFETCH(int, lock);
    QFETCH(bool, othersFile);
    QFETCH(bool, gone);
    if (othersFile && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir tmp;
    const QString src = tmp.filePath("doc");
    QVERIFY(writeFile(src + "/page1.svg", "1"));
    const QString path = tmp.filePath(name);
    QVERIFY(writeFile(path, "partial"));
    if (old)
        QVERIFY(ageFile(path, 2 * 24 * 3600));
    if (othersFile)
        QCOMPARE(::chown(QFile::encodeName(path).constData(), ::geteuid() + 4321, ::getegid() + 4321), 0);
    const int held = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(held >= 0);
    if (lock == SaveLock) {
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
    } else if (lock == PosixLock) {
        struct flock region = {};
        region.l_type = F_WRLCK;
        region.l_whence = SEEK_SET;
        QCOMPARE(::fcntl(held, F_SETLK, &region), 0);
    }

    QPackrell packer;
    QVERIFY(zipFolder(&packer, src, tmp.filePath("a.kvd")));
    ::close(held);
    QCOMPARE(QFileInfo::exists(path), !gone);
    if (!gone)
        QCOMPARE(readFile(path), QByteArray("partial"));
    QStringList expected {"a.kvd", "doc"};
    if (!gone)
        expected << name;
    expected.sort();
    QStringList entries = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.sort();
    QCOMPARE(entries, expected);
    QCOMPARE(listing(tmp.filePath("a.kvd")), QString("page1.svg"));
}

void TestPackrell::killedSaveLeavesWhatTheNextSaveRemoves_data()
{
    QTest::addColumn<QString>("next");
    newRow("the next save") << "save";
    newRow("the next open, whole") << "open";
    newRow("the next open, entry by entry") << "read";
    newRow("the next open through a link") << "link";
}

// A save killed on its way, its archive whole, leaves nothing beside the lesson: the archive has
// no name until just before its rename. What a kill in that last moment (or a save on a file
// system without nameless files) leaves goes at the next save of that name and at the next open
// of the lesson, however new it is; one a running save holds stays, and so does the work of the
// save running meanwhile.
void TestPackrell::killedSaveLeavesWhatTheNextSaveRemoves()
{
    QFETCH(QString, next);
    QTemporaryDir tmp;
    const QString src = tmp.filePath("doc");
    QVERIFY(writeFile(src + "/page1.svg", "1"));
    const QString target = tmp.filePath("a.kvd");
    QPackrell packer;
    QVERIFY(zipFolder(&packer, src, target));
    const auto beside = [&] {
        return QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList before = beside();
    // A save of the same name running meanwhile.
    QArchiveWriter running;
    QVERIFY(running.begin(target));

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        QArchiveWriter writer;
        if (writer.begin(target) && writer.addFolderAndWrite(src, target))
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QCOMPARE(beside(), before);

    // What a kill between the naming and the rename leaves, and a temporary held by another save.
    const QString leftOver = tmp.filePath(".a.kvd.karvelo-save-Kill01");
    QVERIFY(writeFile(leftOver, QByteArray(4096, 'z')));
    const QString held = tmp.filePath(".a.kvd.karvelo-save-Held01");
    QVERIFY(writeFile(held, "running"));
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(holder >= 0);
    QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);

    if (next == QLatin1String("save")) {
        QVERIFY(zipFolder(&packer, src, target));
    } else if (next == QLatin1String("open")) {
        QVERIFY(QDir().mkpath(tmp.filePath("out")));
        QVERIFY(packer.extractArchive(target, tmp.filePath("out")));
        QVERIFY(QDir(tmp.filePath("out")).removeRecursively());
    } else {
        QString opened = target;
        if (next == QLatin1String("link")) {
            QVERIFY(QDir().mkpath(tmp.filePath("lessons")));
            opened = tmp.filePath("lessons/L.kvd");
            QVERIFY(QFile::link("../a.kvd", opened));
        }
        QVERIFY(packer.openArchiveForReading(opened));
        QVERIFY(packer.locateEntry("page1.svg", 0) >= 0);
        packer.closeArchiveForReading();
        QVERIFY(QDir(tmp.filePath("lessons")).removeRecursively());
    }
    ::close(holder);
    QStringList expected = before;
    expected << QFileInfo(held).fileName();
    expected.sort();
    QCOMPARE(beside(), expected);
    QVERIFY(running.addFolderAndFinish(src, target));
    QCOMPARE(beside(), expected);
    QCOMPARE(listing(target), QString("page1.svg"));
}

void TestPackrell::archiveReplacesALinkAtTheTarget_data()
{
    QTest::addColumn<QString>("linkTo");
    newRow("link to a file") << "../outside/keep.kvd";
    newRow("dangling link") << "../outside/none.kvd";
}

// A link under the target's name (a package saved as, a gallery exported) is replaced by the
// archive: the file it points to keeps its bytes, and nothing is made where a dangling one points.
void TestPackrell::archiveReplacesALinkAtTheTarget()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, linkTo);
    QTemporaryDir tmp;
    const QString src = tmp.filePath("doc");
    QVERIFY(writeFile(src + "/page1.svg", "1"));
    QVERIFY(writeFile(tmp.filePath("outside/keep.kvd"), "the teacher's"));
    QVERIFY(QDir().mkpath(tmp.filePath("out")));
    const QString target = tmp.filePath("out/a.kvd");
    QVERIFY(QFile::link(linkTo, target));
    QPackrell packer;
    QVERIFY(zipFolder(&packer, src, target));
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(listing(target), QString("page1.svg"));
    QCOMPARE(readFile(tmp.filePath("outside/keep.kvd")), QByteArray("the teacher's"));
    QCOMPARE(tree(tmp.filePath("outside")), QStringList({"keep.kvd"}));
}

// A file with the longest name a folder takes is saved: its temporary's name is shortened.
void TestPackrell::longestNameSaves()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    const QString src = tmp.filePath("doc");
    QVERIFY(writeFile(src + "/page1.svg", "1"));
    const QString name = QString(251, QChar(0xe4)).left(125) + ".kvd";
    QCOMPARE(QFile::encodeName(name).size(), 254);
    QPackrell packer;
    QVERIFY(zipFolder(&packer, src, tmp.filePath(name)));
    QCOMPARE(listing(tmp.filePath(name)), QString("page1.svg"));
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList({name}));
}

void TestPackrell::failedZipKeepsTheOldArchive_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("addedTarget");
    newRow("parent is a file") << "doc"
                               << "blocker/a.kvd"
                               << "blocker/a.kvd";
    newRow("target is a folder") << "doc"
                                 << "dir.kvd"
                                 << "dir.kvd";
    newRow("missing folder") << "nothing"
                             << "old.kvd"
                             << "old.kvd";
    newRow("other archive") << "doc"
                            << "old.kvd"
                            << "other.kvd";
}

void TestPackrell::failedZipKeepsTheOldArchive()
{
    QFETCH(QString, folder);
    QFETCH(QString, target);
    QFETCH(QString, addedTarget);
    QTemporaryDir tmp;
    QVERIFY(writeFile(tmp.filePath("doc/manifest.xml"), "m"));
    QVERIFY(writeFile(tmp.filePath("blocker"), "not a folder"));
    QVERIFY(writeFile(tmp.filePath("dir.kvd/inside"), "kept"));
    QVERIFY(writeFile(tmp.filePath("old.kvd"), "old package bytes"));
    const QStringList before = tree(tmp.path());

    QPackrell packer;
    packer.openArchive(tmp.filePath(target), 0);
    QVERIFY(!packer.addFolderToArchive(tmp.filePath(folder), tmp.filePath(addedTarget)));
    packer.closeArchive();
    QCOMPARE(tree(tmp.path()), before);
    QCOMPARE(readFile(tmp.filePath("old.kvd")), QByteArray("old package bytes"));
    QCOMPARE(readFile(tmp.filePath("dir.kvd/inside")), QByteArray("kept"));
}

void TestPackrell::refusesDangerousArchives_data()
{
    QTest::addColumn<QString>("maker");
    // Each snippet writes sys.argv[1]; a harmless entry comes first where it matters, so that
    // a refusal must also take back what was already written.
    newRow("parent entry") << "z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('ok.txt', 'a')\n"
                              "z.writestr('../x', 'evil')\nz.close()";
    newRow("nested parent") << "z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('a/../../x', 'evil')\n"
                               "z.close()";
    newRow("absolute entry") << "z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('ok.txt', 'a')\n"
                                "i = zipfile.ZipInfo('/tmp/x')\nz.writestr(i, 'evil')\nz.close()";
    newRow("backslash") << "z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('..\\\\x', 'evil')\nz.close()";
    newRow("symlink entry") << "z = zipfile.ZipFile(sys.argv[1], 'w')\ni = zipfile.ZipInfo('link')\n"
                               "i.create_system = 3\ni.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
                               "z.writestr(i, '/etc')\nz.writestr('link/x', 'evil')\nz.close()";
    newRow("device entry") << "z = zipfile.ZipFile(sys.argv[1], 'w')\ni = zipfile.ZipInfo('dev')\n"
                              "i.create_system = 3\ni.external_attr = (stat.S_IFCHR | 0o666) << 16\n"
                              "z.writestr(i, '')\nz.close()";
    newRow("duplicate entry") << "import warnings\nwarnings.simplefilter('ignore')\n"
                                 "z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('a', '1')\n"
                                 "z.writestr('a', '2')\nz.close()";
    newRow("truncated") << "z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('ok.txt', 'a' * 1000)\n"
                           "z.close()\nd = open(sys.argv[1], 'rb').read()\n"
                           "open(sys.argv[1], 'wb').write(d[:len(d) // 2])";
    newRow("packed too tightly") << "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, "
                                    "compresslevel=9)\nz.writestr('zeros', bytes(16 << 20))\nz.close()";
    newRow("not a zip") << "open(sys.argv[1], 'wb').write(b'<manifest/>')";
}

void TestPackrell::refusesDangerousArchives()
{
    QFETCH(QString, maker);
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("bad.kvd");
    const QString dest = tmp.filePath("a/b/dest");
    QVERIFY(QDir().mkpath(dest));
    QCOMPARE(python(maker, {archive}), QString());

    QPackrell packer;
    QVERIFY(!packer.extractArchive(archive, dest));
    QCOMPARE(tree(dest), QStringList());
    QCOMPARE(tree(tmp.path()), QStringList({"a", "a/b", "a/b/dest", "bad.kvd"}));
}

void TestPackrell::opensOnlyAPlainFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("unpack");
    QTest::addColumn<QString>("said");
    // A named pipe waits in a blocking open for a writer that never comes.
    for (const bool unpack : {false, true}) {
        const char *road = unpack ? "unpacked" : "read";
        addRow("named pipe, %s", road) << "fifo" << unpack << "a named pipe";
        addRow("link to a named pipe, %s", road) << "fifo link" << unpack << "a named pipe";
        addRow("link to a device, %s", road) << "device link" << unpack << "a device";
        addRow("folder, %s", road) << "folder" << unpack << "a folder";
    }
}

void TestPackrell::opensOnlyAPlainFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, unpack);
    QFETCH(QString, said);
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("lesson.kvd");
    const QString fifo = kind == "fifo" ? archive : tmp.filePath("pipe");
    if (kind.startsWith("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (kind == "fifo link")
        QVERIFY(QFile::link(fifo, archive));
    if (kind == "device link")
        QVERIFY(QFile::link("/dev/null", archive));
    if (kind == "folder")
        QVERIFY(QDir().mkpath(archive));
    const QString dest = tmp.filePath("dest");
    QVERIFY(QDir().mkpath(dest));

    QTest::ignoreMessage(QtWarningMsg,
        qPrintable(QString("Cannot open the archive %1: it is %2, not a plain file.").arg(archive, said)));
    QPackrell packer;
    std::future<bool> opened = std::async(std::launch::async,
        [&] { return unpack ? packer.extractArchive(archive, dest) : packer.openArchiveForReading(archive); });
    // An open that waits for a writer is let go by one, so that a failure ends the test.
    const bool answered = opened.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!answered) {
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    const bool accepted = opened.get();
    QVERIFY2(answered, "the open waited for a writer");
    QVERIFY(!accepted);
    QCOMPARE(tree(dest), QStringList());
}

void TestPackrell::checksWholeArchiveFirst_data()
{
    QTest::addColumn<QString>("maker");
    QTest::addColumn<bool>("accepted");
    // Later steps of an unpack would also stop most of these, after writing part of the archive;
    // the check ahead of the first write must see them itself.
    newRow("plain") << "z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('a/b.txt', '1')\n"
                       "z.writestr('./c.txt', '2')\nz.close()"
                    << true;
    newRow("parent inside a path") << "z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('a/../b.txt', '1')\n"
                                      "z.close()"
                                   << false;
    // libzip itself refuses an archive holding one name twice; two names may still clean up alike.
    newRow("same name once cleaned") << "z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('a.txt', '1')\n"
                                        "z.writestr('./a.txt', '2')\nz.close()"
                                     << false;
    // Entries of 1.5 GiB each by their directory records, packed at 768:1, below the ratio bound.
    const QString claimed = "import random, struct\nrng = random.Random(7)\n"
                            "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                            "for i in range(int(sys.argv[2])):\n"
                            "    z.writestr('e%d' % i, rng.randbytes(2 << 20))\n"
                            "z.close()\nd = bytearray(open(sys.argv[1], 'rb').read())\n"
                            "for info in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                            "    struct.pack_into('<I', d, info.header_offset + 22, 3 << 29)\n"
                            "cd = struct.unpack_from('<I', d, len(d) - 22 + 16)[0]\n"
                            "while d[cd:cd + 4] == b'PK\\x01\\x02':\n"
                            "    struct.pack_into('<I', d, cd + 24, 3 << 29)\n"
                            "    n, m, k = struct.unpack_from('<HHH', d, cd + 28)\n"
                            "    cd += 46 + n + m + k\n"
                            "open(sys.argv[1], 'wb').write(d)";
    newRow("3 GiB in all") << claimed + "#2" << true;
    newRow("4.5 GiB in all") << claimed + "#3" << false;
}

void TestPackrell::checksWholeArchiveFirst()
{
    QFETCH(QString, maker);
    QFETCH(bool, accepted);
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("a.kvd");
    // A trailing "#n" hands n to the snippet.
    const int hash = maker.lastIndexOf('#');
    const QStringList args = hash < 0 ? QStringList {archive} : QStringList {archive, maker.mid(hash + 1)};
    QCOMPARE(python(maker, args), QString());
    QArchiveReader reader;
    QVERIFY(reader.open(archive));
    QCOMPARE(reader.checkAll(), accepted);
}

void TestPackrell::failedUnpackLeavesNothing()
{
    if (!shard().take())
        QSKIP("another shard's");
    // Two good entries in sub-folders, then one whose data does not match its checksum.
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("crc.kvd");
    QCOMPARE(python("z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('images/a.png', 'first')\n"
                    "z.writestr('sounds/b.wav', 'second')\nz.writestr('page1.svg', 'DAMAGEME')\nz.close()\n"
                    "d = open(sys.argv[1], 'rb').read().replace(b'DAMAGEME', b'DAMAGEYOU'[:8])\n"
                    "open(sys.argv[1], 'wb').write(d)",
                 {archive}),
        QString());
    const QString dest = tmp.filePath("dest");
    QVERIFY(QDir().mkpath(dest + "/images"));
    QPackrell packer;
    QVERIFY(!packer.extractArchive(archive, dest));
    QCOMPARE(tree(dest), QStringList({"images"}));
}

void TestPackrell::neverWritesThroughLinksInDestination_data()
{
    QTest::addColumn<QString>("linkTarget");
    // How the entry is unpacked: the whole archive, one entry, or entries in one call.
    QTest::addColumn<QString>("way");
    for (const char *way : {"whole", "one", "several"}) {
        addRow("link out of the folder, %s", way) << "../outside" << way;
        // The entry's path then resolves inside the folder, so only the check of each folder on
        // the way stops it.
        addRow("link to a folder inside, %s", way) << "inside" << way;
    }
}

void TestPackrell::neverWritesThroughLinksInDestination()
{
    QFETCH(QString, linkTarget);
    QFETCH(QString, way);
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("a.kvd");
    QCOMPARE(python("z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('images/x.png', 'evil')\nz.close()", {archive}),
        QString());
    const QString dest = tmp.filePath("dest");
    QVERIFY(QDir().mkpath(dest + "/inside"));
    QVERIFY(QDir().mkpath(tmp.filePath("outside")));
    QVERIFY(QFile::link(linkTarget, dest + "/images"));
    QPackrell packer;
    if (way == "whole") {
        QVERIFY(!packer.extractArchive(archive, dest));
    } else {
        QVERIFY(packer.openArchiveForReading(archive));
        const qint64 index = packer.locateEntry("images/x.png", 0);
        QCOMPARE(index, qint64(0));
        QVERIFY(way == "one" ? !packer.extractEntry(dest, index) : !packer.extractEntries(dest, {index}));
        packer.closeArchiveForReading();
    }
    QCOMPARE(tree(tmp.filePath("outside")), QStringList());
    QCOMPARE(tree(dest), QStringList({"images", "inside"}));
}

void TestPackrell::singleEntryNeverFollowsALink()
{
    if (!shard().take())
        QSKIP("another shard's");
    // A link planted under the entry's name that points at another file of the folder: the path
    // stays inside, so only opening without following links keeps that file.
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("item.resitem");
    QCOMPARE(python("z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('preview.png', 'new')\nz.close()", {archive}),
        QString());
    const QString dest = tmp.filePath("cat");
    QVERIFY(writeFile(dest + "/keep.png", "kept"));
    QVERIFY(QFile::link("keep.png", dest + "/preview.png"));
    QPackrell packer;
    QVERIFY(packer.openArchiveForReading(archive));
    QVERIFY(!packer.extractEntry(dest, packer.locateEntry("preview.png", 0)));
    packer.closeArchiveForReading();
    QCOMPARE(readFile(dest + "/keep.png"), QByteArray("kept"));
    QVERIFY(QFileInfo(dest + "/preview.png").isSymLink());
}

void TestPackrell::killedUnpackLeftOverGoes_data()
{
    QTest::addColumn<bool>("whole");
    newRow("whole unpack") << true;
    newRow("one entry") << false;
}

// What a killed unpack left in the folder under its marked name (here a hard link to a file
// elsewhere) goes at the next unpack into it, and the file linked there keeps its bytes.
void TestPackrell::killedUnpackLeftOverGoes()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(bool, whole);
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("item.resitem");
    QCOMPARE(python("z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('preview.png', 'new')\nz.close()", {archive}),
        QString());
    const QString dest = tmp.filePath("cat");
    QVERIFY(QDir().mkpath(dest));
    const QString outside = tmp.filePath("outside.txt");
    QVERIFY(writeFile(outside, "kept"));
    QVERIFY(::link(QFile::encodeName(outside).constData(),
                QFile::encodeName(dest + "/.preview.png.karvelo-unpack-Left01").constData())
        == 0);
    auto *packer = new QPackrell;
    bool unpacked = false;
    if (whole) {
        unpacked = packer->extractArchive(archive, dest);
    } else if (packer->openArchiveForReading(archive)) {
        unpacked = packer->extractEntry(dest, packer->locateEntry("preview.png", 0));
        packer->closeArchiveForReading();
    }
    packer->releaseArchiver();
    QVERIFY(unpacked);
    QCOMPARE(readFile(outside), QByteArray("kept"));
    QCOMPARE(readFile(dest + "/preview.png"), QByteArray("new"));
    QCOMPARE(tree(dest), QStringList({"preview.png"}));
}

void TestPackrell::storesPackedFilesAsTheyAre()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    const QString src = tmp.filePath("doc");
    const QByteArray zeros(64 * 1024, '\0');
    for (const char *name : {"page1.svg", "images/a.png", "images/b.JPG", "sounds/c.mp3"})
        QVERIFY(writeFile(src + "/" + name, zeros));
    QPackrell packer;
    const QString archive = tmp.filePath("a.kvd");
    QVERIFY(zipFolder(&packer, src, archive));
    // 0: stored, 8: deflated.
    QCOMPARE(python("print(' '.join('%s:%d' % (i.filename, i.compress_type) for i in "
                    "zipfile.ZipFile(sys.argv[1]).infolist() if not i.is_dir()))",
                 {archive}),
        QString("images/a.png:0 images/b.JPG:0 page1.svg:8 sounds/c.mp3:0"));
}

void TestPackrell::carriesEntriesAsTheSourceStoresThem_data()
{
    // The entries carried; those the folder also holds come from the folder.
    QTest::addColumn<QStringList>("carried");
    QTest::addColumn<bool>("saved");
    QTest::newRow("deflated and stored entries") << QStringList {"page2.svg", "images/b.png"} << true;
    QTest::newRow("a folder file takes the entry's place") << QStringList {"page1.svg", "page2.svg"} << true;
    QTest::newRow("an entry the source lacks") << QStringList {"page2.svg", "page9.svg"} << false;
}

// Entries of one archive go into another as the first stores them (a deflate at level 9 is not
// packed again at the writer's own level, a stored picture stays stored), beside the files of
// the folder; a source without one of them fails the write and leaves the target as it was.
void TestPackrell::carriesEntriesAsTheSourceStoresThem()
{
    if (!shard().take())
        QSKIP("another shard's");
    QFETCH(QStringList, carried);
    QFETCH(bool, saved);
    QTemporaryDir tmp;
    const QString source = tmp.filePath("lesson.kvd");
    QCOMPARE(python("import random\nr = random.Random(7)\nz = zipfile.ZipFile(sys.argv[1], 'w')\n"
                    "text = ''.join(r.choice('ab cd') for _ in range(200000))\n"
                    "z.writestr('page2.svg', text, zipfile.ZIP_DEFLATED, 9)\n"
                    "z.writestr('images/b.png', bytes(r.getrandbits(8) for _ in range(5000)), zipfile.ZIP_STORED)\n"
                    "z.writestr('page1.svg', 'old', zipfile.ZIP_DEFLATED)\nz.close()",
                 {source}),
        QString());
    const QString folder = tmp.filePath("package");
    QVERIFY(writeFile(folder + "/page1.svg", "<svg>new</svg>"));
    QVERIFY(writeFile(folder + "/manifest.xml", "<manifest/>"));
    const QString target = tmp.filePath("saved.kvd");
    QVERIFY(writeFile(target, "the file there before"));

    QPackrell packer;
    QVERIFY(packer.openArchive(target, 0));
    const bool carriedAll = packer.carryEntriesFrom(source, carried);
    const bool written = carriedAll && packer.writeFolderToArchive(folder, target) && packer.commitArchive();
    IPackrell::Where where = IPackrell::Where::Nowhere;
    const int error = packer.lastWriteError(&where);
    packer.closeArchive();
    QCOMPARE(written, saved);
    if (!saved) {
        QCOMPARE(error, ENOENT);
        QVERIFY(where == IPackrell::Where::Source);
        QCOMPARE(readFile(target), QByteArray("the file there before"));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"lesson.kvd", "saved.kvd"}));
        return;
    }
    const QStringList sourceEntries = storedEntries(source).split(' ');
    const QStringList savedEntries = storedEntries(target).split(' ');
    for (const QString &name : carried) {
        if (name == "page1.svg")
            continue;
        const auto stored = [&name](const QString &entry) { return entry.startsWith(name + ':'); };
        const auto from = std::find_if(sourceEntries.cbegin(), sourceEntries.cend(), stored);
        const auto to = std::find_if(savedEntries.cbegin(), savedEntries.cend(), stored);
        QVERIFY(from != sourceEntries.cend());
        QVERIFY2(to != savedEntries.cend(), qPrintable(name));
        QCOMPARE(*to, *from);
    }
    QCOMPARE(
        python("print(zipfile.ZipFile(sys.argv[1]).read('page1.svg').decode())", {target}), QString("<svg>new</svg>"));
    QCOMPARE(python("z = zipfile.ZipFile(sys.argv[1])\nprint(z.testzip())", {target}), QString("None"));
}

void TestPackrell::readsSingleEntries()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("item.resitem");
    QCOMPARE(python("z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('manifest.xml', 'm')\n"
                    "z.writestr('preview.png', 'png bytes')\ni = zipfile.ZipInfo('link')\ni.create_system = 3\n"
                    "i.external_attr = (stat.S_IFLNK | 0o777) << 16\nz.writestr(i, '/etc/passwd')\nz.close()",
                 {archive}),
        QString());
    const QString dest = tmp.filePath("cat");
    QVERIFY(QDir().mkpath(dest));

    QPackrell packer;
    QCOMPARE(packer.locateEntry("preview.png", 1), qint64(-1));
    QVERIFY(packer.openArchiveForReading(archive));
    QCOMPARE(packer.locateEntry("nothing.png", 1), qint64(-1));
    QCOMPARE(packer.locateEntry("PREVIEW.PNG", 0), qint64(-1));
    const qint64 index = packer.locateEntry("PREVIEW.PNG", 1);
    QCOMPARE(index, qint64(1));
    // The room an entry takes unpacked is known before it is written.
    QCOMPARE(packer.entrySize(index), qint64(9));
    QCOMPARE(packer.entrySize(0), qint64(1));
    QCOMPARE(packer.entrySize(99), qint64(-1));
    QCOMPARE(packer.entrySize(-1), qint64(-1));
    QVERIFY(packer.extractEntry(dest, index));
    QVERIFY(!packer.extractEntry(dest, packer.locateEntry("link", 1)));
    QVERIFY(!packer.extractEntry(dest, 99));
    packer.closeArchiveForReading();
    QCOMPARE(packer.entrySize(index), qint64(-1));
    QCOMPARE(tree(dest), QStringList({"preview.png"}));
    QCOMPARE(readFile(dest + "/preview.png"), QByteArray("png bytes"));
}

// The reader allows far more entries than a 16-bit index reaches: every one of them can be found
// and unpacked on its own, and unpacking several in one call refuses a name leaving the folder.
void TestPackrell::readsEntriesPastTheSixteenBitRange()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("many.kvd");
    QCOMPARE(python("z = zipfile.ZipFile(sys.argv[1], 'w')\nfor i in range(40000):\n"
                    "    z.writestr('attachments/a%05d.txt' % i, 'at%04d' % (i % 10000))\n"
                    "z.writestr('images/last.png', 'last')\nz.close()",
                 {archive}),
        QString());
    const QString dest = tmp.filePath("dest");
    QVERIFY(QDir().mkpath(dest));
    QPackrell packer;
    QVERIFY(packer.openArchiveForReading(archive));
    QCOMPARE(packer.checkedEntryNames().size(), 40001);
    const qint64 last = packer.locateEntry("images/last.png", 0);
    QCOMPARE(last, qint64(40000));
    QCOMPARE(packer.entrySize(last), qint64(4));
    QVERIFY(packer.extractEntry(dest, last));
    QCOMPARE(readFile(dest + "/images/last.png"), QByteArray("last"));
    const qint64 far = packer.locateEntry("attachments/a39999.txt", 0);
    QCOMPARE(far, qint64(39999));
    QVERIFY(packer.extractEntries(dest, {packer.locateEntry("attachments/a32768.txt", 0), far}));
    QCOMPARE(readFile(dest + "/attachments/a32768.txt"), QByteArray("at2768"));
    QCOMPARE(readFile(dest + "/attachments/a39999.txt"), QByteArray("at9999"));
    QVERIFY(!packer.extractEntries(dest, {far, 40001}));
    packer.closeArchiveForReading();
    QCOMPARE(tree(dest),
        QStringList({"attachments", "attachments/a32768.txt", "attachments/a39999.txt", "images", "images/last.png"}));

    // Names that leave the folder are refused in one call as one at a time.
    const QString bad = tmp.filePath("bad.kvd");
    QCOMPARE(python("z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('ok.txt', 'a')\nz.writestr('../x', 'evil')\n"
                    "z.writestr('a/../../y', 'evil')\ni = zipfile.ZipInfo('/tmp/z')\nz.writestr(i, 'evil')\nz.close()",
                 {bad}),
        QString());
    const QString into = tmp.filePath("into");
    QVERIFY(QDir().mkpath(into));
    QVERIFY(packer.openArchiveForReading(bad));
    for (const qint64 index : {1, 2, 3}) {
        QVERIFY(!packer.extractEntries(into, {0, index}));
        QVERIFY(!packer.extractEntry(into, index));
    }
    packer.closeArchiveForReading();
    QCOMPARE(tree(into), QStringList());
    QVERIFY(!QFileInfo::exists(tmp.filePath("x")));
    QVERIFY(!QFileInfo::exists(tmp.filePath("y")));
}

void TestPackrell::pluginHandsOutArchivers()
{
    if (!shard().take())
        QSKIP("another shard's");
    QModuleLibrary lib("Packrell");
    QVERIFY2(lib.load(), qPrintable(lib.errorString()));
    auto entry = lib.entryPoint<PackrellEntry>();
    QVERIFY(entry);
    QTemporaryDir tmp;
    QVERIFY(writeFile(tmp.filePath("doc/manifest.xml"), "m"));
    IPackrell *packer = entry();
    QVERIFY(packer);
    QVERIFY(zipFolder(packer, tmp.filePath("doc"), tmp.filePath("x.kvd")));
    packer->releaseArchiver();
    QCOMPARE(listing(tmp.filePath("x.kvd")), QString("manifest.xml"));
}

QTEST_GUILESS_MAIN(TestPackrell)
#include "tst_packrell.moc"
