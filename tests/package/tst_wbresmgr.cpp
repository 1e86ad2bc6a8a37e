/*
 * Checks how files are copied into a working folder and listed in its manifest: where each kind
 * lands, which name is picked when one is taken, when an existing copy is reused and what is left
 * after a failed copy. Every test builds a new Package and keeps its sources in a separate
 * temporary folder. It then compares the returned path, the files on disk and the manifest's list,
 * which must agree. The bool from an add call means that a new copy was made, so false stands for
 * a reuse as well as for a failure.
 */
#include "qmanifest.h"
#include "qwbresmgr.h"
#include "testfiles.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace TestFiles;

namespace {

// The test rows carry these values as int, a type QVariant already knows, so the enum needs no
// metatype declaration.
enum Kind { Image, Sound, AvMedia, Flash, Fillblock, Attachment };

bool add(IWBResMgr &mgr, int kind, const QString &source, QString &stored)
{
    switch (kind) {
    case Image:
        return mgr.addImageFile(source, stored);
    case Sound:
        return mgr.addSoundFile(source, stored);
    case AvMedia:
        return mgr.addAvMediaFile(source, stored);
    case Flash:
        return mgr.addFlashFile(source, stored);
    case Fillblock:
        return mgr.addFillblockFile(source, stored);
    // Takes Attachment and any value without a case, so a kind added to the enum but not here
    // would silently be stored as an attachment.
    default:
        return mgr.addAttachmentFile(source, stored);
    }
}

// A working folder with its manifest and resource manager.
struct Package
{
    // The order of these members matters: mgr is initialised from the manifest's address and the
    // folder's path, so both must come first. Destruction runs in reverse and removes the folder
    // last.
    QTemporaryDir dir;
    QManifest manifest;
    QWBResMgr mgr {&manifest, dir.path()};

    // Runs once the members exist, so the manager is constructed with a manifest that has no file
    // yet.
    Package() { manifest.createManifestFile(dir.filePath("manifest.xml")); }
    QString path(const QString &entry) const { return dir.path() + "/" + entry; }
    // Entries come back relative to the folder, such as "images/photo.png", while the add calls
    // give absolute paths; path() turns the first form into the second.
    QStringList list(const QString &identifier)
    {
        QStringList out;
        manifest.getResourceList(out, identifier);
        return out;
    }
};

} // namespace

class TestWBResMgr : public QObject
{
    Q_OBJECT

private slots:
    void storesEachKind_data();
    void storesEachKind();
    void choosesFreeNames_data();
    void choosesFreeNames();
    void reusesOnlyIdenticalFiles();
    void neverSharesFillblocks();
    void reportsFailedCopies_data();
    void reportsFailedCopies();
};

void TestWBResMgr::storesEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("folder");
    // Separate from the folder because the two can differ: flash files lie in "flash" but are
    // listed under "flashes".
    QTest::addColumn<QString>("identifier");
    QTest::newRow("image") << int(Image) << "images"
                           << "images";
    QTest::newRow("sound") << int(Sound) << "sounds"
                           << "sounds";
    QTest::newRow("av media") << int(AvMedia) << "avmedia"
                              << "avmedia";
    QTest::newRow("flash") << int(Flash) << "flash"
                           << "flashes";
    QTest::newRow("fill block") << int(Fillblock) << "fillblocks"
                                << "fillblocks";
    QTest::newRow("attachment") << int(Attachment) << "attachments"
                                << "attachments";
}

void TestWBResMgr::storesEachKind()
{
    QFETCH(int, kind);
    QFETCH(QString, folder);
    QFETCH(QString, identifier);
    QTemporaryDir src;
    QVERIFY(writeFile(src.filePath("clip.bin"), "contents"));
    Package pkg;
    QCOMPARE(pkg.mgr.getTempPath(), pkg.dir.path());
    QString stored;
    // The sub-folder is made on demand.
    QVERIFY(add(pkg.mgr, kind, src.filePath("clip.bin"), stored));
    QCOMPARE(stored, pkg.path(folder + "/clip.bin"));
    QCOMPARE(readFile(stored), QByteArray("contents"));
    QCOMPARE(pkg.list(identifier), QStringList({folder + "/clip.bin"}));
}

void TestWBResMgr::choosesFreeNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << "photo.png" << QStringList() << "images/photo.png";
    QTest::newRow("taken") << "photo.png" << QStringList({"images/photo.png"}) << "images/photo1.png";
    // Counting starts at 1 and stops at the first free name: photo.png and photo1.png are taken,
    // so photo2.png is used.
    QTest::newRow("taken twice") << "photo.png" << QStringList({"images/photo.png", "images/photo1.png"})
                                 << "images/photo2.png";
    // The number goes before the last dot only, giving archive.tar1.gz; a name without a dot gets
    // it at the end, as in README1.
    QTest::newRow("two dots") << "archive.tar.gz" << QStringList({"images/archive.tar.gz"}) << "images/archive.tar1.gz";
    QTest::newRow("no dot") << "README" << QStringList({"images/README"}) << "images/README1";
}

void TestWBResMgr::choosesFreeNames()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    QTemporaryDir src;
    QVERIFY(writeFile(src.filePath(fileName), "new picture"));
    Package pkg;
    // These files are only on disk, never in the manifest, so a name must count as taken by what
    // the folder holds. Their contents differ from the source, which rules out a reuse.
    for (const QString &entry : taken)
        QVERIFY(writeFile(pkg.path(entry), "an older, different picture"));
    QString stored;
    QVERIFY(pkg.mgr.addImageFile(src.filePath(fileName), stored));
    QCOMPARE(stored, pkg.path(expected));
    QCOMPARE(readFile(stored), QByteArray("new picture"));
    QCOMPARE(pkg.list("images"), QStringList({expected}));
}

void TestWBResMgr::reusesOnlyIdenticalFiles()
{
    QTemporaryDir src;
    QVERIFY(writeFile(src.filePath("a/photo.png"), "AAAA"));
    QVERIFY(writeFile(src.filePath("b/photo.png"), "BBBB"));
    Package pkg;
    QString first, second, again, self;
    QVERIFY(pkg.mgr.addImageFile(src.filePath("a/photo.png"), first));
    // Same size and even the same time stamp, other contents: a new copy.
    QFile b(src.filePath("b/photo.png"));
    // Setting the time needs an open file, and ReadWrite keeps the contents that WriteOnly would
    // truncate.
    QVERIFY(b.open(QIODevice::ReadWrite));
    QVERIFY(b.setFileTime(QFileInfo(first).lastModified(), QFileDevice::FileModificationTime));
    b.close();
    QVERIFY(pkg.mgr.addImageFile(src.filePath("b/photo.png"), second));
    QCOMPARE(second, pkg.path("images/photo1.png"));
    QCOMPARE(readFile(second), QByteArray("BBBB"));
    // The same contents again: the stored copy is reused, nothing is added.
    QVERIFY(!pkg.mgr.addImageFile(src.filePath("b/photo.png"), again));
    // The match is photo1.png, not the plain name, so the search has to go on past photo.png,
    // whose contents differ.
    QCOMPARE(again, second);
    // Adding a file that already is the stored copy gives back its own path and makes no
    // photo2.png.
    QVERIFY(!pkg.mgr.addImageFile(first, self));
    QCOMPARE(self, first);
    QCOMPARE(pkg.list("images"), QStringList({"images/photo.png", "images/photo1.png"}));
    QCOMPARE(QDir(pkg.path("images")).entryList(QDir::Files), QStringList({"photo.png", "photo1.png"}));
}

// The same source added twice gives two files, name.fil and name1.fil, where an image would have
// been reused.
void TestWBResMgr::neverSharesFillblocks()
{
    QTemporaryDir src;
    QVERIFY(writeFile(src.filePath("name.fil"), "spans"));
    Package pkg;
    QString first, second;
    QVERIFY(pkg.mgr.addFillblockFile(src.filePath("name.fil"), first));
    QVERIFY(pkg.mgr.addFillblockFile(src.filePath("name.fil"), second));
    QCOMPARE(first, pkg.path("fillblocks/name.fil"));
    QCOMPARE(second, pkg.path("fillblocks/name1.fil"));
    QCOMPARE(pkg.list("fillblocks"), QStringList({"fillblocks/name.fil", "fillblocks/name1.fil"}));
}

// Each failed copy also says why, as the copy met it: the source's side or the copy's, with the
// errno of the call that failed.
void TestWBResMgr::reportsFailedCopies_data()
{
    // "" a picture of its own, "-" none there, "dir" a folder in its place, else that file
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("folderBlocked");
    QTest::addColumn<bool>("diskFull");
    // The path the copy would have had. The test occupies images/photo.png unless the folder is
    // blocked, hence photo1.png in most rows.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("error");
    QTest::newRow("missing source") << "-" << false << false << "images/photo1.png" << int(tagCopyFault::SourceMissing)
                                    << 0;
    QTest::newRow("source is a folder") << "dir" << false << false << "images/photo1.png"
                                        << int(tagCopyFault::SourceNotPlain) << 0;
    // The kernel answers a read of its first page, never mapped, with EIO.
    QTest::newRow("source cannot be read")
        << "/proc/self/mem" << false << false << "images/mem" << int(tagCopyFault::SourceUnreadable) << EIO;
    QTest::newRow("folder is a file") << "" << true << false << "images/photo.png" << int(tagCopyFault::CopyNotWritten)
                                      << ENOTDIR;
    // A copy cut off in the middle must not be found under the stored name either.
    QTest::newRow("disk full midway") << "" << false << true << "images/photo1.png" << int(tagCopyFault::CopyNotWritten)
                                      << EFBIG;
}

void TestWBResMgr::reportsFailedCopies()
{
    QFETCH(QString, source);
    QFETCH(bool, folderBlocked);
    QFETCH(bool, diskFull);
    QFETCH(QString, expected);
    QFETCH(int, fault);
    QFETCH(int, error);
    QTemporaryDir src;
    // Four times the 64 KiB limit set below, so the copy starts well and is cut off partway.
    if (source.isEmpty())
        QVERIFY(writeFile(src.filePath("photo.png"), QByteArray(256 * 1024, 'p')));
    if (source == QLatin1String("dir"))
        QVERIFY(QDir().mkpath(src.filePath("photo.png")));
    // Must follow the checks above, which still need the marker values. For "-" the path then
    // names nothing, and /proc/self/mem passes through unchanged.
    if (source.isEmpty() || source == QLatin1String("-") || source == QLatin1String("dir"))
        source = src.filePath("photo.png");
    Package pkg;
    if (folderBlocked)
        QVERIFY(writeFile(pkg.path("images"), "not a folder"));
    else
        QVERIFY(writeFile(pkg.path("images/photo.png"), "someone else"));
    QString stored;
    bool added = true;
    if (diskFull) {
        // Writes beyond 64 KiB fail with EFBIG, as on a full disk.
        rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        // Only the soft limit is lowered; the hard one stays, so the process may raise it again
        // without privileges.
        small.rlim_cur = 64 * 1024;
        // By default this signal ends the process. It has to be ignored before the limit applies,
        // so that the write returns an error instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        added = pkg.mgr.addImageFile(source, stored);
        // The limit holds for the whole process, so it is lifted before the result is checked: a
        // failing QVERIFY returns at once and would leave it in force.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, oldHandler);
    } else {
        added = pkg.mgr.addImageFile(source, stored);
    }
    QVERIFY(!added);
    // Unlike a reused copy, a failed one leaves a stored path that names no file.
    QCOMPARE(stored, pkg.path(expected));
    QVERIFY(!QFileInfo::exists(stored));
    // The photo.png planted by the test was never registered, so an empty list shows that the
    // failed add listed nothing.
    QCOMPARE(pkg.list("images"), QStringList());
    QCOMPARE(int(pkg.mgr.copyFault().kind), fault);
    QCOMPARE(pkg.mgr.copyFault().error, error);
    // The next add that makes its copy leaves no cause behind.
    if (folderBlocked)
        return;
    // The blocked row has left by now: "images" is still a plain file there, and this add would
    // fail too.
    QVERIFY(writeFile(src.filePath("other.png"), "other"));
    QVERIFY(pkg.mgr.addImageFile(src.filePath("other.png"), stored));
    QVERIFY(pkg.mgr.copyFault().isNone());
}

QTEST_GUILESS_MAIN(TestWBResMgr)
#include "tst_wbresmgr.moc"
