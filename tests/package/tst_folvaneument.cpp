/*
 * Tests of the document module that keeps a lesson as a zip package and works on it unpacked in a
 * folder below a temporary root. A typical test builds a package, drives one or more documents
 * through the interface and then reads the folder, the manifest or the archive directly from disk,
 * so that the document's own view is not taken for the result. Releasing a document deletes its
 * working folder, so whatever a test still needs is copied or read before that. The later tests
 * copy a folder halfway through an open in stages, alter it or its package, and resume from the
 * copy. Expected warnings are announced before the call that emits them, which also makes the test
 * fail when they do not come.
 */
#include "fileidentity.h"
#include "folvanefixture.h"
#include "ifolvaneument.h"
#include "iwbcmd.h"
#include "iwbfrontpage.h"
#include "iwbobject.h"
#include "iwbrecordpage.h"
#include "pathguard.h"
#include "qmodulelibrary.h"
#include "qpackageunpack.h"
#include "shardrows.h"
#include "temproot.h"
#include "testdrawpage.h"
#include "testfiles.h"

#include <QDomDocument>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

using namespace TestFiles;

namespace {

// Takes up the unpacking of a folder left unfinished and unpacks all it lacks at once, as a restore
// does, taking the mark away when nothing is missing any more. False when the package gave nothing
// or some file could not be unpacked.
bool completeFolder(const QString &folder)
{
    // resume() hands back a raw pointer that the caller owns, and null when there is nothing to
    // take up. Null is an ordinary outcome here and leaves the folder as resume() left it.
    const std::unique_ptr<QPackageUnpack> unpack(QPackageUnpack::resume(folder));
    if (!unpack)
        return false;
    unpack->finish();
    // Completeness is asked for only after finish() has tried everything. Taking the mark away on
    // an incomplete folder would make it look like a finished one, and no later restore would know
    // that files are still owed to it.
    const bool complete = unpack->isComplete();
    if (complete)
        QPackageUnpack::markFinished(folder);
    return complete;
}

// The entries of one list of a manifest file.
QStringList manifestList(const QString &folder, const QString &identifier)
{
    // Reads the manifest from disk with a parser of its own, not through a document: during a
    // batch the document already answers with pages that the file does not list yet.
    QFile file(folder + "/manifest.xml");
    QDomDocument dom;
    // The marker entry keeps a manifest that cannot be read apart from one with an empty list.
    // Several tests expect an empty QStringList, and a manifest that is gone or broken must not
    // pass for that.
    if (!file.open(QIODevice::ReadOnly) || !dom.setContent(&file))
        return {"<unreadable>"};
    QStringList out;
    for (QDomElement res = dom.documentElement().firstChildElement("resource"); !res.isNull();
         res = res.nextSiblingElement("resource")) {
        // Goes on after a match instead of stopping, so a manifest that held two lists of the same
        // identifier would give the entries of both, in file order. A comparison with the expected
        // list then shows the duplicate.
        if (res.attribute("identifier") != identifier)
            continue;
        for (QDomElement f = res.firstChildElement(); !f.isNull(); f = f.nextSiblingElement())
            out << f.attribute("href");
    }
    return out;
}

// Every page and record file of the pages is in the folder, and no file is still being written
// there: an unpacking in stages writes each under a hidden name first, in the package's order.
bool pagesUnpacked(const QString &folder, const QList<int> &pageIds)
{
    // Both files of a page are asked for, since the page and its record are separate entries: for
    // page 4 these are page4.svg and page4.osrec, and one can be in place before the other.
    for (int id : pageIds)
        for (const char *suffix : {".svg", ".osrec"})
            if (!QFileInfo::exists(folder + "/page" + QString::number(id) + suffix))
                return false;
    return QDir(folder).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty();
}

// Compared as a whole with the result of tree(), so the order counts as well as the names: a new
// sub-folder has to be entered at its sorted place. The same list serves for a document made with
// the full layout and for an opened package.
const QStringList FullLayout
    = {"attachments", "avmedia", "fillblocks", "flash", "images", "manifest.xml", "previews", "sounds", "temp"};

} // namespace

// QtTest runs the private slots in the order they are declared, and calls a slot ending in _data
// first to fill the table for the slot of the same name. Table rows are added through newRow,
// while a test without a table asks the shard for its turn itself and skips when it is not given
// one.
class TestFolvaneument : public FolvaneFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void roundTripThroughPackage();
    void workingSaveOfOnePage();
    void pagesWrittenAsOneBatch();
    void batchLeftOpenWhenClosed_data();
    void batchLeftOpenWhenClosed();
    void newFileLayouts_data();
    void newFileLayouts();
    void unpackFolderNaming_data();
    void unpackFolderNaming();
    void pageListOperations();
    void adjustPageIndex_data();
    void adjustPageIndex();
    void resaveWithFewerPages();
    void failedZipKeepsOldPackage_data();
    void failedZipKeepsOldPackage();
    void refusesBadPackages_data();
    void refusesBadPackages();
    void unsafeManifestEntries();
    void deeplyNestedPageIsRefused();
    void foreignFoldersAreNeverAdoptedOrDeleted_data();
    void foreignFoldersAreNeverAdoptedOrDeleted();
    void linksInWorkingFolderAreNotFollowed();
    void savePageWithoutWorkingFolder();
    void withoutPackrell();
    void carryUnpackedPage_data();
    void carryUnpackedPage();
    void markLastsAsLongAsTheUnpack_data();
    void markLastsAsLongAsTheUnpack();
    void restoreTakesOnlyFromTheOpenedPackage_data();
    void restoreTakesOnlyFromTheOpenedPackage();
    void packageChangedWhileTheRestoreReadsIt_data();
    void packageChangedWhileTheRestoreReadsIt();
    void packagesOwnMarkIsNeverUnpacked();
    void folderOwnNamesAreNeverUnpacked_data();
    void folderOwnNamesAreNeverUnpacked();
    void manyAttachmentsOpenInSteps();
};

// Runs once before the first test; the documents that newDoc() gives come from the module loaded
// here, so nothing else can run before it.
void TestFolvaneument::initTestCase()
{
    loadFolvane();
}

// Runs before every test and every table row. The folder names expected below depend on an empty
// root: with a leftover "lesson" folder, lesson.kvd would be unpacked into "lesson0" and the path
// checks would fail.
void TestFolvaneument::init()
{
    clearRoot();
}

// Follows a lesson the whole way with three documents: one is the document being worked on, the
// second gathers the pages in a sub-folder of it and packs them, and the third opens the package.
// What the third reads can only have come through the archive.
void TestFolvaneument::roundTripThroughPackage()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    QVERIFY(writeFile(tmp.filePath("photo.png"), "picture bytes"));

    FolvaneDoc work(newDoc());
    QVERIFY(work->init(QString(), true));
    QCOMPARE(work->getTempPath(), m_strRoot);
    QVERIFY(work->newFile(QString(), true));
    QCOMPARE(work->getDocPath(), m_strRoot + "newDocument");

    // The saving document works inside the temp folder of the first one and gets the bare layout.
    // That is why the archive listing further down has no empty sub-folders: images/ is there
    // because a page brought a picture along.
    FolvaneDoc save(newDoc());
    const QString saveFolder = work->getDocPath() + "/temp/save";
    QVERIFY(save->newFile(saveFolder, false));
    TestDrawPage *first = new TestDrawPage(1, "First", Qt::red);
    first->m_strImage = tmp.filePath("photo.png");
    TestDrawPage *second = new TestDrawPage(2, "Second", Qt::blue);
    // The last argument decides which page gives the preview. It is true for the red page and
    // false for the blue one, so the preview found in the package later has to be red; a second
    // page that overwrote it would turn it blue.
    QVERIFY(save->savePage(first, 0, 0x1001, true));
    QVERIFY(save->savePage(second, 1, 0x1001, false));
    QCOMPARE(first->m_strStoredImage, saveFolder + "/images/photo.png");
    first->release();
    second->release();
    const QString kvd = tmp.filePath("lesson.kvd");
    QVERIFY(save->saveFile(kvd, true));
    // Releasing the saving document deletes its folder. This comes before the package is read, so
    // the reader cannot be helped by files that still lie in the saving folder.
    save.reset();
    QVERIFY(!QFileInfo::exists(saveFolder));
    QCOMPARE(listing(kvd),
        QString(
            "images/\nimages/photo.png\nmanifest.xml\npage1.osrec\npage1.svg\npage2.osrec\npage2.svg\npreview.png"));

    FolvaneDoc reader(newDoc());
    QVERIFY(reader->openFile(kvd));
    const QString folder = reader->getDocPath();
    QCOMPARE(folder, m_strRoot + "lesson");
    QVERIFY(reader->getWBResMgr());
    QCOMPARE(reader->getPagesCount(), 2);
    const QStringList titles = {"First", "Second"};
    // Index and id are different numbers: index 0 gives the page with id 1, index 1 the page with
    // id 2. The id is an output of getPageByIndex and is then used to fetch the record of the same
    // page.
    for (int i = 0; i < 2; ++i) {
        int id = -1;
        IWBFrontPage *page = reader->getPageByIndex(i, id);
        QVERIFY(page);
        QCOMPARE(id, i + 1);
        QString title;
        QSize size;
        QVERIFY(page->getPageTitle(title) && page->getPageSize(size));
        QCOMPARE(title, titles[i]);
        QCOMPARE(size, QSize(800, 600));
        IWBObject *object = page->getFirstWBObject();
        QVERIFY(object);
        QString cls;
        int gid = 0;
        QList<QPointF> points;
        QVERIFY(object->getClass(cls) && object->getgid(gid) && object->getPoints(points));
        QCOMPARE(cls, QString("normalpen"));
        // The graphics id depends on the page, 10 on page 1 and 20 on page 2, so an object read
        // from the wrong page's file is noticed. The record's command below must name the same
        // number, which ties the record to the page.
        QCOMPARE(gid, id * 10);
        // The coordinates have fractions on purpose of the check: 20.5 and 11.25 would not come
        // back if a point were rounded to whole numbers on its way through the file.
        QCOMPARE(points, QList<QPointF>({QPointF(10, 20.5), QPointF(11.25, 21)}));
        object->release();
        page->release();

        IWBRecordPage *record = reader->getRecPageById(id);
        QVERIFY(record);
        QVERIFY(record->getClass(cls));
        QCOMPARE(cls, QString("page"));
        IWBCmd *cmd = record->getFirstWBCmd();
        QVERIFY(cmd);
        QList<int> ids;
        QVERIFY(cmd->getClass(cls) && cmd->getListGraphicsId(ids));
        QCOMPARE(cls, QString("pen"));
        QCOMPARE(ids, QList<int>({id * 10}));
        cmd->release();
        record->release();
    }
    QCOMPARE(readFile(folder + "/images/photo.png"), QByteArray("picture bytes"));
    QCOMPARE(manifestList(folder, "images"), QStringList({"images/photo.png"}));
    QCOMPARE(manifestList(folder, "records"), QStringList({"page1.osrec", "page2.osrec"}));
    const QImage preview(folder + "/preview.png");
    // The preview keeps the shape of the page: 800 by 600 divided by 8 on both sides gives 100 by
    // 75. The pixel is taken from the middle area, away from any border.
    QCOMPARE(preview.size(), QSize(100, 75));
    QCOMPARE(preview.pixelColor(50, 40), QColor(Qt::red));
    // An opened package gets every working sub-folder.
    for (const QString &name : FullLayout)
        QVERIFY2(QFileInfo::exists(folder + "/" + name), qPrintable(name));

    // Closing the reader removes the folder it unpacked into, but the package it was opened from
    // has to stay.
    reader.reset();
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QFileInfo::exists(kvd));
}

void TestFolvaneument::workingSaveOfOnePage()
{
    if (!shard().take())
        QSKIP("another shard's");
    // Without the content flag a page writes into its existing files; the page list stays.
    FolvaneDoc doc(newDoc());
    QVERIFY(doc->newFile(QString(), true));
    // This page lives on the stack and is passed by address, so the test does not release it,
    // unlike the pages it gets from a document, which have to be given back with release().
    TestDrawPage page(4, "Four", Qt::yellow);
    QVERIFY(doc->savePage(&page, 0, 0, true));
    // The page files exist after such a save, yet the page is not counted: listing a page in the
    // manifest is a separate step from writing its files. Page 4 is therefore fetched by its id
    // below, not by an index.
    QCOMPARE(doc->getPagesCount(), 0);
    QVERIFY(QFileInfo::exists(doc->getDocPath() + "/page4.svg"));
    QVERIFY(QFileInfo::exists(doc->getDocPath() + "/page4.osrec"));
    // The second save goes over files that already exist, and the title read back must be the new
    // one. It passes false as its last argument, and the preview of the first save has to be there
    // still.
    page.setPageTitle("Four again");
    QVERIFY(doc->savePage(&page, 0, 0, false));
    IWBFrontPage *stored = doc->getPageById(4);
    QString title;
    QVERIFY(stored->getPageTitle(title));
    QCOMPARE(title, QString("Four again"));
    stored->release();
    QCOMPARE(QImage(doc->getDocPath() + "/preview.png").pixelColor(0, 0), QColor(Qt::yellow));
}

void TestFolvaneument::pagesWrittenAsOneBatch()
{
    if (!shard().take())
        QSKIP("another shard's");
    FolvaneDoc doc(newDoc());
    QVERIFY(doc->newFile(m_strRoot + "batch", false));
    const QString folder = doc->getDocPath();
    // Kept as bytes, to show that the manifest on disk is not touched between the start and the
    // end of the batch, even though three pages are inserted meanwhile.
    const QByteArray emptyManifest = readFile(folder + "/manifest.xml");
    QVERIFY(doc->startSaveFile(QString()));
    // Index and id run side by side: page 1 goes to index 0, page 3 to index 2. Each page is saved
    // and released within the loop, so its content is held by the batch and not by a page object
    // that is still open.
    for (int id = 1; id <= 3; ++id) {
        IWBFrontPage *page = doc->insertFrontPage(id - 1, id);
        QVERIFY(page);
        QVERIFY(page->setPageTitle(QString("Page %1").arg(id)));
        QVERIFY(page->saveFile());
        page->release();
    }
    // Nothing is in place before the batch ends: the manifest is the old one, and no page file is
    // there under its name yet.
    QCOMPARE(readFile(folder + "/manifest.xml"), emptyManifest);
    QVERIFY(!QFileInfo::exists(folder + "/page2.svg"));
    // The document itself already reads what it wrote.
    QCOMPARE(doc->getPagesCount(), 3);
    // Page 2 is read at index 1 while page2.svg does not exist under that name, so the document
    // has to find the staged content by itself.
    int id = -1;
    IWBFrontPage *second = doc->getPageByIndex(1, id);
    QVERIFY(second);
    QString title;
    QVERIFY(second->getPageTitle(title));
    QCOMPARE(title, QString("Page 2"));
    second->release();

    // Ends the batch: the staged files take their final names and the manifest lists them. The
    // exact listing of the folder below also shows that no staging file is left, since tree()
    // gives hidden files too.
    doc->finishSaveFile();
    QCOMPARE(manifestList(folder, "pages"), QStringList({"page1.svg", "page2.svg", "page3.svg"}));
    QCOMPARE(tree(folder), QStringList({"manifest.xml", "page1.svg", "page2.svg", "page3.svg"}));
    for (int n = 1; n <= 3; ++n) {
        QDomDocument dom;
        QVERIFY(dom.setContent(readFile(folder + QString("/page%1.svg").arg(n))));
        QCOMPARE(dom.documentElement().firstChildElement("title").text(), QString("Page %1").arg(n));
    }

    // A new page never replaces a file that appeared under its name during the batch.
    QVERIFY(doc->startSaveFile(QString()));
    IWBFrontPage *fourth = doc->insertFrontPage(3, 4);
    QVERIFY(fourth->saveFile());
    fourth->release();
    // Planted after page 4 was staged and before the batch ends, so the clash appears only when
    // the files are put in place.
    QVERIFY(writeFile(folder + "/page4.svg", "planted"));
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Writing the pages into the working folder failed: " + folder));
    // Here saveFile with an empty name ends the batch instead of finishSaveFile, because it
    // reports the outcome. It has to return false, keep the planted bytes, and clear away its own
    // staged files, as the listing after it shows.
    QVERIFY(!doc->saveFile(QString(), false));
    QCOMPARE(readFile(folder + "/page4.svg"), QByteArray("planted"));
    QCOMPARE(tree(folder), QStringList({"manifest.xml", "page1.svg", "page2.svg", "page3.svg", "page4.svg"}));

    // A document released in the middle of a batch leaves nothing behind.
    QVERIFY(doc->startSaveFile(QString()));
    IWBFrontPage *fifth = doc->insertFrontPage(4, 5);
    QVERIFY(fifth->saveFile());
    fifth->release();
    // The batch is still open with page 5 staged. The folder can only be gone if the staging
    // files, which are hidden, were deleted with it.
    doc.reset();
    QVERIFY(!QFileInfo::exists(folder));
}

void TestFolvaneument::batchLeftOpenWhenClosed_data()
{
    QTest::addColumn<QString>("close");
    newRow("released") << "release";
    newRow("new document") << "newFile";
    newRow("package opened") << "openFile";
}

// A document closed in the middle of a batch ends the batch with it: nothing of it stays, and
// the next document in the same folder writes its files straight into place.
void TestFolvaneument::batchLeftOpenWhenClosed()
{
    QFETCH(QString, close);
    QTemporaryDir tmp;
    const QString other = tmp.filePath("other.kvd");
    QVERIFY(makePackage(other, {7}));
    // The folder is named explicitly, so that a second document can be put in exactly the same
    // place later. State that was kept by folder path and outlived the first document would then
    // show up in the second.
    const QString folder = m_strRoot + "lesson";
    FolvaneDoc doc(newDoc());
    QVERIFY(doc->newFile(folder, false));
    QVERIFY(doc->startSaveFile(QString()));
    TestDrawPage staged(3, "Staged", Qt::green);
    QVERIFY(doc->savePage(&staged, 0, 0x1001, false));
    // Makes sure that something really is staged. Without this check the test would also pass if
    // the page had been written straight into place and there were no batch to clean up.
    QVERIFY(!QDir(folder).entryList({".page3.svg.karvelo-batch-*"}, QDir::Files | QDir::Hidden).isEmpty());
    // In the last two cases the document lives on with another folder while the next one takes
    // over "lesson". Ending the batch must therefore belong to leaving the folder, not just to
    // destroying the document.
    if (close == "release")
        doc.reset();
    else if (close == "newFile")
        QVERIFY(doc->newFile(QString(), false));
    else
        QVERIFY(doc->openFile(other));

    FolvaneDoc next(newDoc());
    QVERIFY(next->newFile(folder, false));
    TestDrawPage written(4, "Written", Qt::blue);
    QVERIFY(next->savePage(&written, 0, 0x1001, false));
    // Page 4 is under its final name at once, with no batch to finish, and neither page 3 nor a
    // staging file is there. A batch that had stayed open for this folder would fail one of the
    // two.
    QCOMPARE(tree(folder), QStringList({"manifest.xml", "page4.osrec", "page4.svg"}));
    QCOMPARE(manifestList(folder, "pages"), QStringList({"page4.svg"}));
}

void TestFolvaneument::newFileLayouts_data()
{
    QTest::addColumn<QString>("openedFile");
    QTest::addColumn<bool>("fullLayout");
    QTest::addColumn<QStringList>("expected");
    newRow("bare") << QString() << false << QStringList({"manifest.xml"});
    newRow("full") << QString() << true << FullLayout;
    // A file whose suffix is not one of a package is not read at all: openFile succeeds and gives
    // a new, empty document, in the folder that newFile would use and with the full layout.
    newRow("other suffix opens empty") << "notes.txt" << false << FullLayout;
}

void TestFolvaneument::newFileLayouts()
{
    QFETCH(QString, openedFile);
    QFETCH(bool, fullLayout);
    QFETCH(QStringList, expected);
    QTemporaryDir tmp;
    FolvaneDoc doc(newDoc());
    // An empty file name in the table selects newFile; the fullLayout column is used in this
    // branch alone. For the row with a file the layout is what openFile chooses.
    if (openedFile.isEmpty()) {
        QVERIFY(doc->newFile(QString(), fullLayout));
    } else {
        QVERIFY(writeFile(tmp.filePath(openedFile), "text"));
        QVERIFY(doc->openFile(tmp.filePath(openedFile)));
    }
    QCOMPARE(doc->getDocPath(), m_strRoot + "newDocument");
    QCOMPARE(tree(doc->getDocPath()), expected);
    QCOMPARE(manifestList(doc->getDocPath(), "pages"), QStringList());
    QVERIFY(doc->getWBResMgr());
}

// The folder is named after the file up to its first dot, so "a.b.kvd" gives "a". When the name is
// taken, a number is added, counting from 0: "lesson", then "lesson0", then "lesson1". The suffix
// is recognised in capitals too.
void TestFolvaneument::unpackFolderNaming_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    newRow("free") << "lesson.kvd" << QStringList() << "lesson";
    newRow("taken once") << "lesson.kvd" << QStringList({"lesson"}) << "lesson0";
    newRow("taken twice") << "lesson.kvd" << QStringList({"lesson", "lesson0"}) << "lesson1";
    newRow("two dots") << "a.b.kvd" << QStringList() << "a";
    newRow("capital suffix") << "Item.RESITEM" << QStringList() << "Item";
}

void TestFolvaneument::unpackFolderNaming()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    const QString package = tmp.filePath(fileName);
    QVERIFY(makePackage(package, {3}));
    // Each taken name is a folder with a file in it that no document made. Opening must go round
    // it, and the file is read again afterwards to show that the folder was neither reused nor
    // emptied.
    for (const QString &name : taken)
        QVERIFY(writeFile(m_strRoot + name + "/mine.txt", "someone else's"));

    FolvaneDoc doc(newDoc());
    QVERIFY(doc->openFile(package));
    QCOMPARE(doc->getDocPath(), m_strRoot + expected);
    QCOMPARE(doc->getPagesCount(), 1);
    for (const QString &name : taken)
        QCOMPARE(readFile(m_strRoot + name + "/mine.txt"), QByteArray("someone else's"));
}

void TestFolvaneument::pageListOperations()
{
    if (!shard().take())
        QSKIP("another shard's");
    FolvaneDoc doc(newDoc());
    QVERIFY(doc->newFile(QString(), false));
    // Index -1 inserts at the front: 7 is put in first and 9 before it, which gives the order 9,
    // 7. The returned page belongs to the caller and is released at once; its file is on disk
    // already, without an explicit save.
    doc->insertFrontPage(-1, 7)->release();
    doc->insertFrontPage(-1, 9)->release();
    QCOMPARE(doc->getPagesCount(), 2);
    const QString folder = doc->getDocPath();
    QCOMPARE(manifestList(folder, "pages"), QStringList({"page9.svg", "page7.svg"}));
    QVERIFY(QFileInfo::exists(folder + "/page7.svg"));

    int id = -1;
    // With two pages the valid indexes are 0 and 1. Outside them the result is null and the id
    // argument is left alone, so it still holds the -1 it was set to.
    QCOMPARE(doc->getPageByIndex(2, id), nullptr);
    QCOMPARE(doc->getPageByIndex(-1, id), nullptr);
    QCOMPARE(id, -1);
    IWBFrontPage *page = doc->getPageByIndex(0, id);
    QVERIFY(page);
    QCOMPARE(id, 9);
    page->release();

    // With false as the second argument the page leaves the list but its file stays in the folder,
    // so being on disk and being listed are again two different things.
    QVERIFY(doc->deletePage(9, false));
    QCOMPARE(manifestList(folder, "pages"), QStringList({"page7.svg"}));
    QVERIFY(QFileInfo::exists(folder + "/page9.svg"));
    // A listed page whose file is gone gives nothing, and nothing is created.
    QVERIFY(QFile::remove(folder + "/page7.svg"));
    QCOMPARE(doc->getPageByIndex(0, id), nullptr);
    QVERIFY(!QFileInfo::exists(folder + "/page7.svg"));
}

// The pages start as 5, 6, 7 and page 5 is moved from index 0. The new index is its place in the
// finished list: moving to 1 gives 6, 5, 7. An index beyond the end, such as 9, means the last
// place, and -1 leaves the order unchanged.
void TestFolvaneument::adjustPageIndex_data()
{
    QTest::addColumn<int>("newIndex");
    QTest::addColumn<QList<int>>("order");
    newRow("to 1") << 1 << QList<int>({6, 5, 7});
    newRow("to 2") << 2 << QList<int>({6, 7, 5});
    newRow("beyond the end") << 9 << QList<int>({6, 7, 5});
    newRow("to -1") << -1 << QList<int>({5, 6, 7});
}

void TestFolvaneument::adjustPageIndex()
{
    QFETCH(int, newIndex);
    QFETCH(QList<int>, order);
    FolvaneDoc doc(newDoc());
    QVERIFY(doc->newFile(QString(), false));
    // Pages and records are separate lists in the manifest. Both are filled here because one move
    // has to reorder both in the same way; otherwise the records would no longer stand beside
    // their pages.
    for (int i = 0; i < 3; ++i) {
        doc->insertFrontPage(i, 5 + i)->release();
        doc->insertRecPage(i, 5 + i)->release();
    }
    QVERIFY(doc->adjustPageIndex(5, 0, newIndex));
    QStringList pages, records;
    for (int id : order) {
        pages << QString("page%1.svg").arg(id);
        records << QString("page%1.osrec").arg(id);
    }
    QCOMPARE(manifestList(doc->getDocPath(), "pages"), pages);
    QCOMPARE(manifestList(doc->getDocPath(), "records"), records);
}

// Saving over a package replaces it and does not add to it: the entries of page 2 must be gone
// after the second save. The folder is listed with hidden files, so a temporary archive left
// beside the package would be noticed.
void TestFolvaneument::resaveWithFewerPages()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    QVERIFY(makePackage(kvd, {1, 2}));
    QVERIFY(makePackage(kvd, {1}));
    QCOMPARE(listing(kvd), QString("manifest.xml\npage1.osrec\npage1.svg\npreview.png"));
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"lesson.kvd"}));
}

void TestFolvaneument::failedZipKeepsOldPackage_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("folderGone");
    QTest::addColumn<QString>("warning");
    // "blocker" is a plain file, so no package can be made below it; "dir.kvd" is a folder that is
    // not empty, so no file can be put in its place. In both cases the failure comes from the
    // target, with the working folder in order.
    newRow("parent is a file") << "blocker/lesson.kvd" << false << "zip folder failed";
    newRow("target is a folder") << "dir.kvd" << false << "zip folder failed";
    // Without a folder the manifest cannot be written, and nothing is zipped around it.
    newRow("working folder gone") << "old.kvd" << true << "Cannot write the manifest of .*";
}

void TestFolvaneument::failedZipKeepsOldPackage()
{
    QFETCH(QString, target);
    QFETCH(bool, folderGone);
    QFETCH(QString, warning);
    QTemporaryDir tmp;
    QVERIFY(writeFile(tmp.filePath("blocker"), "a file"));
    QVERIFY(writeFile(tmp.filePath("dir.kvd/inside"), "kept"));
    QVERIFY(makePackage(tmp.filePath("old.kvd"), {1}));
    const QByteArray old = readFile(tmp.filePath("old.kvd"));
    const QStringList before = tree(tmp.path());

    FolvaneDoc doc(newDoc());
    QVERIFY(doc->newFile(QString(), false));
    // Takes the folder away from under a document that is still open. The document keeps its path,
    // so the save goes on to the manifest and fails there.
    if (folderGone)
        QVERIFY(PathGuard::removeTreeInside(m_strRoot, doc->getDocPath()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QVERIFY(!doc->saveFile(tmp.filePath(target), true));
    // The listing covers the whole folder around the targets, so it catches a half-written archive
    // as well as a target that was removed before the new package was complete.
    QCOMPARE(tree(tmp.path()), before);
    QCOMPARE(readFile(tmp.filePath("old.kvd")), old);
}

void TestFolvaneument::refusesBadPackages_data()
{
    QTest::addColumn<QString>("maker");
    QTest::addColumn<QString>("warning");
    newRow("parent entry") << "z.writestr('manifest.xml', '<manifest/>')\nz.writestr('../x', 'evil')"
                           << "unzip folder failed";
    newRow("absolute entry") << "z.writestr('manifest.xml', '<manifest/>')\n"
                                "z.writestr(zipfile.ZipInfo('/tmp/karvelo-x'), 'evil')"
                             << "unzip folder failed";
    // Zip keeps the Unix mode in the upper 16 bits of external_attr, and create_system 3 says that
    // the entry comes from Unix. The entry "images" becomes a link to /tmp, so writing the next
    // entry, images/x.png, through it would end up outside the folder.
    newRow("symlink entry") << "i = zipfile.ZipInfo('images')\ni.create_system = 3\n"
                               "i.external_attr = (stat.S_IFLNK | 0o777) << 16\nz.writestr(i, '/tmp')\n"
                               "z.writestr('images/x.png', 'evil')"
                            << "unzip folder failed";
    // A zip file has its central directory at the end. The first 60 bytes hold the local header,
    // 30 bytes plus 12 for the name "manifest.xml", and 18 bytes of content, so the directory is
    // cut off entirely.
    newRow("truncated") << "z.writestr('manifest.xml', '<manifest/>' * 100)\nz.close()\n"
                           "d = open(sys.argv[1], 'rb').read()\nopen(sys.argv[1], 'wb').write(d[:60])"
                        << "unzip folder failed";
    // This archive can be unpacked without trouble, so no unzip warning is expected; the open has
    // to fail because there is no manifest to read.
    newRow("no manifest") << "z.writestr('page1.svg', '<svg/>')" << QString();
}

void TestFolvaneument::refusesBadPackages()
{
    QFETCH(QString, maker);
    QFETCH(QString, warning);
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("bad.kvd");
    // The maker lines run between opening the archive and closing it. One of them closes the
    // archive itself and then shortens the file, so the final close stands in a try block. The
    // script prints nothing, hence the empty string.
    QCOMPARE(python("z = zipfile.ZipFile(sys.argv[1], 'w')\n" + maker + "\ntry:\n z.close()\nexcept Exception:\n pass",
                 {kvd}),
        QString());

    FolvaneDoc doc(newDoc());
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QVERIFY(!doc->openFile(kvd));
    QCOMPARE(tree(tmp.path()), QStringList({"bad.kvd"}));
    // The folder made for unpacking goes again with whatever was unpacked into it.
    QCOMPARE(QDir(m_strRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // The path that the absolute entry names. The listings above look at the package's folder and
    // at the root, and would not show a file written here.
    QVERIFY(!QFileInfo::exists("/tmp/karvelo-x"));
}

void TestFolvaneument::unsafeManifestEntries()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    // Good and bad entries are mixed within one list, so skipping one must not drop its
    // neighbours. In 'page1.osrec&#10;' the character reference puts a real line feed into the
    // value, where a plain line break in an attribute would be read as a space; a name check that
    // stops at the end of the line would let it pass.
    const QString manifest = "<manifest identifier='kvd' version='6.0.0'>"
                             "<resource identifier='pages'><file href='../../x.svg'/><file href='page1.svg'/>"
                             "<file href='page2.svg.bak'/></resource>"
                             "<resource identifier='records'><file href='../page1.osrec'/>"
                             "<file href='page1.osrec&#10;'/></resource>"
                             "<resource identifier='images'><file href='../../../etc/passwd'/>"
                             "<file href='images/a.png'/><file href='/etc/shadow'/></resource>"
                             "<resource identifier='sounds'/><resource identifier='flashes'/>"
                             "<resource identifier='avmedia'/><resource identifier='fillblocks'/>"
                             "<resource identifier='attachments'/></manifest>";
    QCOMPARE(python("z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('manifest.xml', sys.argv[2])\n"
                    "z.writestr('page1.svg', 'not xml')\nz.writestr('images/a.png', 'png')\nz.close()",
                 {kvd, manifest}),
        QString());

    FolvaneDoc doc(newDoc());
    // QtTest fails a test when an announced message does not come, so this loop demands one
    // warning for each skipped entry, with the entry spelled as the manifest has it, the line feed
    // included.
    for (const char *entry :
        {"../../x.svg", "page2.svg.bak", "../page1.osrec", "page1.osrec\n", "../../../etc/passwd", "/etc/shadow"})
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("Skipped manifest entry outside the package: ") + entry));
    QVERIFY(doc->openFile(kvd));
    const QString folder = doc->getDocPath();
    QCOMPARE(doc->getPagesCount(), 1);
    // page1.svg is listed correctly but is not XML. The page then cannot be opened, yet it still
    // counts as a page and its bytes stay as they were; nothing empty is written over them.
    QTest::ignoreMessage(QtWarningMsg, "cann't load the xml file!");
    int id = -1;
    QCOMPARE(doc->getPageByIndex(0, id), nullptr);
    QCOMPARE(readFile(folder + "/page1.svg"), QByteArray("not xml"));

    // Writes the manifest back into the folder without packing anything. The skipped entries are
    // gone from it, and the records list is empty because both of its entries were refused.
    QVERIFY(doc->saveFile(QString(), false));
    QCOMPARE(manifestList(folder, "pages"), QStringList({"page1.svg"}));
    QCOMPARE(manifestList(folder, "records"), QStringList());
    QCOMPARE(manifestList(folder, "images"), QStringList({"images/a.png"}));
}

void TestFolvaneument::deeplyNestedPageIsRefused()
{
    if (!shard().take())
        QSKIP("another shard's");
    // Qt's DOM would overflow the stack writing such a page back: it is refused as damaged, the others open.
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("deep.kvd");
    const QString manifest = "<manifest identifier='kvd' version='6.0.0'>"
                             "<resource identifier='pages'><file href='page1.svg'/><file href='page2.svg'/>"
                             "</resource><resource identifier='records'/><resource identifier='images'/>"
                             "<resource identifier='sounds'/><resource identifier='flashes'/>"
                             "<resource identifier='avmedia'/><resource identifier='fillblocks'/>"
                             "<resource identifier='attachments'/></manifest>";
    // 10000 nested groups are well-formed XML, so the refusal has to come from the depth and not
    // from a parse error. Page 2 is an ordinary page and shows that one refused page does not stop
    // the others.
    QCOMPARE(python("z = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('manifest.xml', sys.argv[2])\n"
                    "z.writestr('page1.svg', '<svg>' + '<g>' * 10000 + '</g>' * 10000 + '</svg>')\n"
                    "z.writestr('page2.svg', '<svg><title>second</title></svg>')\nz.close()",
                 {kvd, manifest}),
        QString());

    FolvaneDoc doc(newDoc());
    QVERIFY(doc->openFile(kvd));
    const QString deepPage = doc->getDocPath() + "/page1.svg";
    // Taken before any access, to be compared after the index access, the access by id and the
    // save have all had their chance to write the file.
    const QByteArray deepBytes = readFile(deepPage);
    QCOMPARE(doc->getPagesCount(), 2);
    int id = -1;
    QTest::ignoreMessage(QtWarningMsg, "cann't load the xml file!");
    QCOMPARE(doc->getPageByIndex(0, id), nullptr);
    IWBFrontPage *second = doc->getPageByIndex(1, id);
    QVERIFY(second);
    QCOMPARE(id, 2);
    QString title;
    QVERIFY(second->getPageTitle(title));
    QCOMPARE(title, QString("second"));
    second->release();

    // Id-based access neither loads nor replaces it.
    QTest::ignoreMessage(QtWarningMsg, "cann't load the xml file!");
    QTest::ignoreMessage(QtWarningMsg, "XML file had exist!");
    // Unlike access by index, access by id gives a page object even though the file was refused.
    // That object is empty, so its save must not go through: it finds the file already there and
    // returns false, and the damaged page keeps its bytes.
    IWBFrontPage *byId = doc->getPageById(1);
    QVERIFY(byId);
    QVERIFY(!byId->saveFile());
    byId->release();
    QVERIFY(doc->saveFile(QString(), false));
    QCOMPARE(readFile(deepPage), deepBytes);
}

void TestFolvaneument::foreignFoldersAreNeverAdoptedOrDeleted_data()
{
    QTest::addColumn<QString>("operation");
    newRow("openFile") << "openFile";
    newRow("openDocument") << "openDocument";
    newRow("newFile") << "newFile";
    newRow("link below the root") << "openLink";
    newRow("the root itself") << "openRoot";
}

void TestFolvaneument::foreignFoldersAreNeverAdoptedOrDeleted()
{
    QFETCH(QString, operation);
    QTemporaryDir tmp;
    const QString mine = tmp.filePath("mine");
    QVERIFY(writeFile(mine + "/keep.txt", "precious"));
    // With a manifest in it the folder looks like a working folder. The refusal must therefore
    // rest on where the folder lies, not on what it holds.
    QVERIFY(writeFile(mine + "/manifest.xml", "<manifest/>"));
    // The link itself lies below the temporary root, but leads to a folder outside it. A check of
    // the path as written would accept it.
    QVERIFY(QFile::link(mine, m_strRoot + "link"));
    const QStringList before = tree(tmp.path());

    FolvaneDoc doc(newDoc());
    // The document already has a proper folder when it is asked to take the foreign one, so the
    // refusal is tested on a document that has something to move on from.
    QVERIFY(doc->newFile(QString(), false));
    bool ok = true;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Refused a working folder outside the temporary folder: "));
    if (operation == "openFile")
        ok = doc->openFile(mine);
    else if (operation == "openDocument")
        ok = doc->openDocument(mine);
    else if (operation == "newFile")
        ok = doc->newFile(mine, true);
    else if (operation == "openLink")
        ok = doc->openFile(m_strRoot + "link");
    else
        ok = doc->openFile(m_strRoot);
    QVERIFY(!ok);
    // Neither the refusal nor anything later touches the folder.
    QVERIFY(doc->newFile(QString(), true));
    // A document deletes its folder when it is released. If the refused path had been kept
    // anywhere as the working folder, this is where the files would be lost.
    doc.reset();
    QCOMPARE(tree(tmp.path()), before);
    QCOMPARE(readFile(mine + "/keep.txt"), QByteArray("precious"));
    // For the row that opens the root itself: adopting it would make the release delete the root,
    // with the folders of all other documents in it.
    QVERIFY(QFileInfo(m_strRoot).isDir());
}

void TestFolvaneument::linksInWorkingFolderAreNotFollowed()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    QVERIFY(writeFile(tmp.filePath("outside/keep.txt"), "precious"));
    FolvaneDoc doc(newDoc());
    QVERIFY(doc->newFile(QString(), true));
    const QString folder = doc->getDocPath();
    // One link leads to a folder and one to a file. Deleting the working folder must remove the
    // links themselves; going through the first would empty "outside", which the listing at the
    // end would show.
    QVERIFY(QFile::link(tmp.filePath("outside"), folder + "/images/linked"));
    QVERIFY(QFile::link(tmp.filePath("outside/keep.txt"), folder + "/attachments/keep.txt"));
    doc.reset();
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(tree(tmp.path()), QStringList({"outside", "outside/keep.txt"}));
    QCOMPARE(readFile(tmp.filePath("outside/keep.txt")), QByteArray("precious"));
}

void TestFolvaneument::savePageWithoutWorkingFolder()
{
    if (!shard().take())
        QSKIP("another shard's");
    // A document whose folder was refused has none: a page saved into it fails and leaves no trace.
    if (QFileInfo::exists("/preview.png"))
        QSKIP("the file-system root already holds a preview.png");
    QTemporaryDir tmp;
    FolvaneDoc doc(newDoc());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Refused a working folder outside the temporary folder: "));
    QVERIFY(!doc->newFile(tmp.filePath("elsewhere"), false));
    TestDrawPage page(1, "One", Qt::red);
    QVERIFY(!doc->savePage(&page, 0, 0x1001, true));
    // With an empty folder path, the folder plus "/preview.png" becomes a path in the root of the
    // file system. That is where a page saved without the check would leave its preview.
    QVERIFY(!QFileInfo::exists("/preview.png"));
    QCOMPARE(tree(tmp.path()), QStringList());
}

void TestFolvaneument::withoutPackrell()
{
    if (!shard().take())
        QSKIP("another shard's");
    // The same test runs in two processes. The first finds Packrell.so beside itself, copies the
    // program and Folvane.so elsewhere and starts the copy; the copy finds no Packrell.so beside
    // it and goes on to the real checks, so it does not start another.
    const QString binDir = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(binDir + "/Packrell.so")) {
        // Run this very case again from a folder that holds Folvane.so but no Packrell.so.
        QTemporaryDir tmp;
        const QString copy = tmp.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QVERIFY(QFile::copy(binDir + "/Folvane.so", tmp.filePath("Folvane.so")));
        QProcess proc;
        proc.setProcessChannelMode(QProcess::MergedChannels);
        // The argument is the name of the test function, so the copy runs this case and no other.
        // Its output is merged into one channel and becomes the failure text if it ends badly.
        proc.start(copy, {"withoutPackrell"});
        QVERIFY(proc.waitForFinished(120000));
        QVERIFY2(proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0, proc.readAll().constData());
        return;
    }
    QTemporaryDir tmp;
    QVERIFY(writeFile(tmp.filePath("lesson.kvd"), "old"));
    FolvaneDoc doc(newDoc());
    // Making a document and writing its manifest do not need the packing library. The warning is
    // announced only after these steps, so one that came earlier would not be the one expected.
    QVERIFY(doc->newFile(QString(), false));
    QVERIFY(doc->saveFile(QString(), false));
    // The text after "dlopen():" comes from the system and may run over several lines, so the dot
    // has to match line breaks as well.
    const QRegularExpression message(
        "^create Packrell: dlopen\\(\\): .*Packrell\\.so", QRegularExpression::DotMatchesEverythingOption);
    QTest::ignoreMessage(QtWarningMsg, message);
    QVERIFY(!doc->saveFile(tmp.filePath("lesson.kvd"), true));
    QCOMPARE(readFile(tmp.filePath("lesson.kvd")), QByteArray("old"));
    // An announced message is used up by the first one that matches, and both the save and the
    // open try to load the library. It is therefore announced again for the second call.
    QTest::ignoreMessage(QtWarningMsg, message);
    QVERIFY(!doc->openFile(tmp.filePath("lesson.kvd")));
}

void TestFolvaneument::carryUnpackedPage_data()
{
    QTest::addColumn<bool>("inStages");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("carried");
    // Gives each change twice, once for a package unpacked whole and once for one unpacked in
    // stages, because whether a page can be carried must not depend on how its files got into the
    // folder.
    for (const bool stages : {false, true}) {
        const char *how = stages ? "unpacked in stages, " : "unpacked whole, ";
        newRow(QByteArray(how).append("untouched").constData()) << stages << QString() << true;
        newRow(QByteArray(how).append("package touched").constData()) << stages << "package" << false;
        newRow(QByteArray(how).append("record rewritten").constData()) << stages << "record" << false;
    }
}

// A page of an opened package goes into another package as its bytes only while the package file
// and the page's unpacked files are exactly what was opened; the copy is listed as a written page is.
void TestFolvaneument::carryUnpackedPage()
{
    QFETCH(bool, inStages);
    QFETCH(QString, change);
    QFETCH(bool, carried);
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    QVERIFY(makePackage(kvd, {4, 9}));

    FolvaneDoc opened(newDoc());
    opened->setUnpackPagesLater(inStages);
    QVERIFY(opened->openFile(kvd));
    const QString folder = opened->getDocPath();
    FolvaneDoc save(newDoc());
    QVERIFY(save->newFile(folder + "/temp/kvd", false));
    QVERIFY(save->startSaveFile(tmp.filePath("saved.kvd")));
    // Both changes leave the bytes as they were. Here just the modification time goes back by 60
    // seconds; the file has to be open for setFileTime to work. That is enough for the package to
    // count as another one.
    if (change == "package") {
        QFile file(kvd);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    } else if (change == "record") {
        // Rewritten the way every write of ours is: a new file in its place.
        QTRY_VERIFY(QFileInfo::exists(folder + "/page9.osrec"));
        const QByteArray bytes = readFile(folder + "/page9.osrec");
        QVERIFY(!bytes.isEmpty());
        // Removing the file first makes the written one a new file with the same content. The page
        // must then be refused, so the check has to look at the identity of the unpacked file and
        // not merely compare bytes.
        QVERIFY(QFile::remove(folder + "/page9.osrec"));
        QVERIFY(writeFile(folder + "/page9.osrec", bytes));
    }

    // Page 9 is second in its own package and goes to index 0 of the new one, so the id is kept
    // while the place is chosen by the caller.
    QCOMPARE(save->carryUnpackedPage(opened.get(), 9, 0),
        carried ? IFolvaneument::Carry::Copied : IFolvaneument::Carry::NotKept);
    save->finishSaveFile();
    // Nothing is copied: the archive takes the page from the lesson file as that file stores it.
    QVERIFY(!QFileInfo::exists(save->getDocPath() + "/page9.svg"));
    QCOMPARE(manifestList(save->getDocPath(), "pages"), carried ? QStringList {"page9.svg"} : QStringList {});
    if (!carried)
        return;
    QCOMPARE(manifestList(save->getDocPath(), "records"), QStringList {"page9.osrec"});
    const QString saved = tmp.filePath("saved.kvd");
    QVERIFY(save->saveFile(saved, true));
    // Each entry's method, checksum and stored bytes, as the archive holds them.
    const QString stored
        = "import hashlib\nz = zipfile.ZipFile(sys.argv[1])\nf = open(sys.argv[1], 'rb')\n"
          "for n in ('page9.svg', 'page9.osrec'):\n"
          "    i = z.getinfo(n)\n    f.seek(i.header_offset + 26)\n"
          "    a, b = f.read(2), f.read(2)\n"
          "    f.seek(i.header_offset + 30 + int.from_bytes(a, 'little') + int.from_bytes(b, 'little'))\n"
          "    print(n, i.compress_type, i.CRC, hashlib.sha1(f.read(i.compress_size)).hexdigest())";
    // The script finds the stored data through the local header: the lengths of name and extra
    // field stand at offsets 26 and 28, and the data follows the 30 fixed bytes and both fields.
    // For page9.svg without an extra field that is 39 bytes in. Equal lines mean that the data was
    // taken over without being compressed anew.
    QCOMPARE(python(stored, {saved}), python(stored, {kvd}));
}

void TestFolvaneument::markLastsAsLongAsTheUnpack_data()
{
    QTest::addColumn<bool>("inStages");
    newRow("unpacked whole") << false;
    newRow("unpacked in stages") << true;
}

// The open marks its folder before anything is unpacked, naming the package as opened; the mark
// goes once every file is there, and not before.
void TestFolvaneument::markLastsAsLongAsTheUnpack()
{
    // Stands before QFETCH, which needs a current row to read from; when all rows went to other
    // shards there is none.
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(bool, inStages);
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    QVERIFY(makePackage(kvd, {1, 2, 3}));
    FolvaneDoc doc(newDoc());
    doc->setUnpackPagesLater(inStages);
    QVERIFY(doc->openFile(kvd));
    const QString mark = doc->getDocPath() + "/.unpacking";
    if (inStages) {
        // The last page file is there, and still the mark has to be: in stages the unpacking
        // counts as finished only when the document is told to hold nothing back, as happens at
        // the end of this block.
        QTRY_VERIFY(QFileInfo::exists(doc->getDocPath() + "/page3.osrec"));
        // The mark has two lines and no line break at the end: the identity of the package, with
        // its parts separated by colons, and its canonical path. A break at the end would make the
        // split give three parts.
        const QList<QByteArray> lines = readFile(mark).split('\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(QString::fromUtf8(lines.at(1)), QFileInfo(kvd).canonicalFilePath());
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(kvd).constData(), &st), 0);
        // Size, modification time and inode of the package as it was read.
        QCOMPARE(lines.at(0).split(':').value(2), QByteArray::number(qulonglong(st.st_ino)));
        // Counted from 0, field 2 is the inode, field 3 the size and field 4 the modification time
        // as seconds, a dot and a fraction. Only the seconds are compared, up to the dot, so that
        // 12 does not match 123.
        QCOMPARE(lines.at(0).split(':').value(3), QByteArray::number(qlonglong(st.st_size)));
        QVERIFY(lines.at(0).split(':').value(4).startsWith(QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.'));
        // Unpacks what is still held back and then takes the mark away, before the call returns:
        // the check that follows does not wait.
        doc->setUnpackPagesLater(false);
    }
    QVERIFY(!QFileInfo::exists(mark));
    QCOMPARE(doc->getPagesCount(), 3);
}

void TestFolvaneument::restoreTakesOnlyFromTheOpenedPackage_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("restored");
    // The pages it lacks are known to be lacking because the package changed or went since the open.
    QTest::addColumn<bool>("packageChanged");
    newRow("package as opened") << QString() << true << false;
    newRow("another version in its place") << "replaced" << false << true;
    // The same bytes are the same package, whatever its identity: its content tells.
    newRow("rewritten in place with the same bytes") << "rewritten" << true << false;
    newRow("rewritten in place, one byte other, size and times put back") << "altered" << false << true;
    // A lesson too large to be read at the open is known by its file as written: its mode may
    // change, not its bytes.
    newRow("large package, its mode changed") << "large, chmod" << true << false;
    newRow("large package, rewritten in place") << "large, rewritten" << false << true;
    newRow("package gone") << "gone" << false << true;
    // In this row and the next the package itself is unchanged; the mark is what cannot be used.
    // The pages stay away as in the rows above, but they are not reported as left in a changed
    // package.
    newRow("mark of an older version") << "old mark" << false << false;
    newRow("mark with a relative path") << "relative" << false << false;
    // The package is known by the file the link led to when it was opened.
    newRow("opened through a link, the link removed since") << "link removed" << true << false;
    newRow("opened through a link, the link turned to another version") << "link turned" << true << false;
}

// A folder left by a crash during an open in stages is completed from its package only while
// that is the very file the open read: the pages it lacks come back, and a page written there
// after the open (the auto-save's) stays as written. Otherwise it lacks them still, and the mark
// stays for a later try.
void TestFolvaneument::restoreTakesOnlyFromTheOpenedPackage()
{
    QFETCH(QString, change);
    QFETCH(bool, restored);
    QFETCH(bool, packageChanged);
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    QVERIFY(makePackage(kvd, {1, 2, 3, 4}));
    // Has one page more than the package that is opened. A page5.svg in the folder at the end
    // would prove that files were taken from the wrong package.
    QVERIFY(makePackage(tmp.filePath("other.kvd"), {1, 2, 3, 4, 5}));
    const QString left = m_strRoot + "left";
    const QString link = tmp.filePath("link.kvd");
    const bool throughLink = change.startsWith("link");
    if (throughLink)
        QVERIFY(QFile::link(kvd, link));
    {
        FolvaneDoc opened(newDoc());
        opened->setUnpackPagesLater(true);
        QVERIFY(opened->openFile(throughLink ? link : kvd));
        // Waits until the files are there and no part file remains, because the pages are written
        // while the test runs on. Copying earlier could catch a file halfway.
        QTRY_VERIFY(pagesUnpacked(opened->getDocPath(), {1, 2, 3, 4}));
        // The copy plays the folder a crash leaves behind. It has to be made while the document is
        // alive, since releasing it deletes the folder, and while pages are still held back, so
        // that the mark is copied too.
        QVERIFY(copyTree(opened->getDocPath(), left));
    }
    // Page 3 will lack its record but keep its page file, and page 4 will lack both. The restore
    // has to work file by file and leave the half that is there alone.
    const QByteArray page3 = readFile(left + "/page3.svg");
    for (const char *name : {"page3.osrec", "page4.svg", "page4.osrec"})
        QVERIFY(QFile::remove(left + "/" + name));
    // The auto-save wrote page 1 after the open; page 3 is as unpacked.
    const QByteArray edited = readFile(left + "/page1.svg").replace("Page", "Edit");
    QVERIFY(writeFile(left + "/page1.svg", edited));

    if (throughLink) {
        // In both link rows the link stops leading to the package, and in one it leads to the
        // other package instead. The restore is expected to succeed all the same, as the mark
        // holds the path of the file itself.
        QVERIFY(QFile::remove(link));
        if (change == "link turned")
            QVERIFY(QFile::link(tmp.filePath("other.kvd"), link));
    } else if (change == "replaced") {
        QVERIFY(QFile::remove(kvd));
        QVERIFY(QFile::copy(tmp.filePath("other.kvd"), kvd));
    } else if (change == "rewritten" || change == "altered") {
        // Written again where they are, with the old times put back: only the status-change time
        // and the bytes tell.
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(kvd).constData(), &st), 0);
        // For "altered" the middle byte is combined with a value other than zero, which is sure to
        // change it while the size stays the same. For "rewritten" the bytes go back as they were
        // read.
        QByteArray bytes = readFile(kvd);
        if (change == "altered")
            bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x5a);
        // The pause lets the clock move on, so that the status-change time of the rewritten file
        // differs from the one recorded at the open. Unlike the two times put back below, it
        // cannot be set by utimensat.
        QThread::msleep(20);
        QVERIFY(writeFile(kvd, bytes));
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(kvd).constData(), times, 0), 0);
    } else if (change.startsWith("large")) {
        // What the open records of a large package while its digest is still being read.
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(kvd).constData(), &st), 0);
        // Puts the written identity and a time in place of a digest. Without a digest the content
        // cannot vouch for the package, which is why rewriting the same bytes is refused here
        // although the row without "large" accepts it.
        QVERIFY(writeFile(left + "/.unpackingcontent",
            writtenIdentityOf(st) + ':' + QByteArray::number(QDateTime::currentSecsSinceEpoch())));
        QThread::msleep(20);
        if (change == "large, chmod")
            QVERIFY(QFile::setPermissions(kvd, QFile::permissions(kvd) | QFile::ReadOther));
        else
            QVERIFY(writeFile(kvd, readFile(kvd)));
    } else if (change == "gone") {
        QVERIFY(QFile::remove(kvd));
    } else if (change == "old mark") {
        QVERIFY(writeFile(left + "/.unpacking", QFileInfo(kvd).absoluteFilePath().toUtf8()));
    } else if (change == "relative") {
        // Keeps the identity line and replaces the path by a bare file name. The current folder is
        // then set to where the package lies, so the name would lead to the right file: the
        // refusal is due to the path being relative, not to a file that cannot be found.
        const QByteArray mark = readFile(left + "/.unpacking");
        QVERIFY(writeFile(left + "/.unpacking", mark.left(mark.indexOf('\n') + 1) + "lesson.kvd"));
        QVERIFY(QDir::setCurrent(tmp.path()));
    }

    FolvaneDoc restore(newDoc());
    if (!restored)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The package .* (is not there|is no longer the one)"));
    // The result is kept and checked only after the current folder has been put back. A failing
    // check returns from the test at once and would leave the following tests in a folder that is
    // about to be deleted.
    const bool adopted = restore->openDocument(left);
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    // The folder is adopted in every row, also when the package gives nothing. Work that is in it
    // stays reachable, and just the lacking files are still owed.
    QVERIFY(adopted);
    QCOMPARE(readFile(left + "/page1.svg"), edited);
    QCOMPARE(readFile(left + "/page3.svg"), page3);
    for (const char *name : {"page3.osrec", "page4.svg", "page4.osrec"})
        QCOMPARE(QFileInfo::exists(left + "/" + name), restored);
    QVERIFY(!QFileInfo::exists(left + "/page5.svg"));
    QCOMPARE(QFileInfo::exists(left + "/.unpacking"), !restored);
    QCOMPARE(restore->getPagesCount(), 4);
    // Asked for page 4, which the folder lacks, and for page 1, which it has. A page that is there
    // is not reported, whatever became of the package.
    QCOMPARE(restore->isPageLeftInChangedPackage(4), packageChanged);
    QVERIFY(!restore->isPageLeftInChangedPackage(1));
}

void TestFolvaneument::packageChangedWhileTheRestoreReadsIt_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("lacking"); // in the folder the crash left
    const QStringList pages {"page3.osrec", "page4.svg", "page4.osrec"};
    // The files besides the pages come in one go, before any page.
    const QStringList others {"manifest.xml", "page4.svg"};
    newRow("left as it is") << QString() << pages;
    newRow("another version put in its place") << "replaced" << pages;
    newRow("another version written into it") << "rewritten" << pages;
    newRow("removed") << "removed" << pages;
    newRow("left as it is, the manifest lacking too") << QString() << others;
    newRow("another version put in its place, the manifest lacking too") << "replaced" << others;
}

// A package that changes while a restore unpacks what the folder lacks may have given files of
// either version: none of them stays, the folder lacks them still and keeps its mark.
void TestFolvaneument::packageChangedWhileTheRestoreReadsIt()
{
    QFETCH(QString, change);
    QFETCH(QStringList, lacking);
    // An empty change is the control case in which the restore has to succeed. All expectations
    // below follow from this one flag.
    const bool restored = change.isEmpty();
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    const QString other = tmp.filePath("other.kvd");
    QVERIFY(makePackage(kvd, {1, 2, 3, 4}));
    QVERIFY(makePackage(other, {1, 2, 3, 4, 5}));
    const QString left = m_strRoot + "left";
    {
        FolvaneDoc opened(newDoc());
        opened->setUnpackPagesLater(true);
        QVERIFY(opened->openFile(kvd));
        QTRY_VERIFY(pagesUnpacked(opened->getDocPath(), {1, 2, 3, 4}));
        QVERIFY(copyTree(opened->getDocPath(), left));
    }
    // The removals decide which file the restore takes first, and with it the moment of the
    // change. With the manifest lacking, the change comes during the step that unpacks the other
    // files, before a page is reached.
    for (const QString &name : lacking)
        QVERIFY2(QFile::remove(left + "/" + name), qPrintable(name));
    const QByteArray edited = readFile(left + "/page1.svg").replace("Page", "Edit");
    QVERIFY(writeFile(left + "/page1.svg", edited));
    // A file besides the pages that is there stays as it is, whatever it holds.
    QVERIFY(QFileInfo::exists(left + "/preview.png"));
    QVERIFY(writeFile(left + "/preview.png", "kept"));

    // The change comes once the restore has taken the first file from the package.
    QStringList unpacked;
    // Set by the hook when the change itself worked. Without it, a rename or a write that failed
    // would look like a restore that coped with the change.
    bool changed = false;
    // The hook is called with each file the restore has unpacked. It refers to local variables of
    // this test, so it must not stay set beyond them. Only the first call changes the package;
    // later ones just note the name.
    QPackageUnpack::setCompletionHook([&](const QString &file) {
        unpacked << QFileInfo(file).fileName();
        if (unpacked.size() > 1 || change.isEmpty())
            return;
        if (change == "replaced")
            changed = ::rename(QFile::encodeName(other).constData(), QFile::encodeName(kvd).constData()) == 0;
        else if (change == "rewritten")
            changed = writeFile(kvd, readFile(other));
        else if (change == "removed")
            changed = QFile::remove(kvd);
    });
    // A failing check leaves the function early, so the hook is removed by a destructor. Declared
    // after the variables the hook refers to, this object is destroyed before them.
    struct HookGone
    {
        ~HookGone() { QPackageUnpack::setCompletionHook({}); }
    } hookGone;
    if (!restored)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The package .* changed while the working folder"));
    const bool complete = completeFolder(left);
    // Shows that the hook ran and that its change took effect in the rows that have one. In the
    // control rows the flag has to stay false.
    QCOMPARE(changed, !restored);
    QVERIFY(!unpacked.isEmpty());
    QCOMPARE(complete, restored);
    // At least one file had been unpacked when the package changed, so in the rows with a change
    // this demands that files already in place are taken out again, not merely that the restore
    // stops.
    for (const QString &name : lacking)
        QCOMPARE(QFileInfo::exists(left + "/" + name), restored);
    QCOMPARE(readFile(left + "/page1.svg"), edited);
    QCOMPARE(readFile(left + "/preview.png"), QByteArray("kept"));
    QVERIFY(!QFileInfo::exists(left + "/page5.svg"));
    QCOMPARE(QFileInfo::exists(left + "/.unpacking"), !restored);
}

// A package may carry an entry of the mark's name: it is never unpacked, so the mark in the folder
// keeps naming the package being opened, and a later restore takes from nothing else.
void TestFolvaneument::packagesOwnMarkIsNeverUnpacked()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    QVERIFY(makePackage(kvd, {1, 2}));
    // A real package with a page more than the first, so a mark that named it would be usable. An
    // invalid path would be refused anyway and would prove nothing.
    const QString planted = tmp.filePath("planted.kvd");
    QVERIFY(makePackage(planted, {1, 2, 3}));
    // Adds the entry to the finished package. The script prints "ok" as its last step, so the
    // comparison also shows that it ran to the end.
    QCOMPARE(
        python("z = zipfile.ZipFile(sys.argv[1], 'a')\nz.writestr('.unpacking', sys.argv[2])\nz.close()\nprint('ok')",
            {kvd, planted}),
        QString("ok"));
    FolvaneDoc doc(newDoc());
    doc->setUnpackPagesLater(true);
    QVERIFY(doc->openFile(kvd));
    const QString folder = doc->getDocPath();
    // Waits for the last page file, so that by now the planted entry has had its chance to
    // overwrite the mark. Only then is the mark read.
    QTRY_VERIFY(QFileInfo::exists(folder + "/page2.osrec"));
    QCOMPARE(
        QString::fromUtf8(readFile(folder + "/.unpacking").split('\n').value(1)), QFileInfo(kvd).canonicalFilePath());
    doc->setUnpackPagesLater(false);
    QVERIFY(!QFileInfo::exists(folder + "/.unpacking"));
    QCOMPARE(doc->getPagesCount(), 2);
}

void TestFolvaneument::folderOwnNamesAreNeverUnpacked_data()
{
    QTest::addColumn<bool>("later");
    newRow("unpacked at once") << false;
    newRow("pages unpacked later") << true;
}

// Entries under the names the working folder keeps for its records and for the save's package
// are never unpacked, however the package is opened: those names stay the folder's own.
void TestFolvaneument::folderOwnNamesAreNeverUnpacked()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(bool, later);
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    QVERIFY(makePackage(kvd, {1, 2}));
    // The names are planted in different shapes: "temp" as a file where the folder needs a
    // directory, ".owner" as a directory with a file in it, and a file below ".lessoncontent",
    // which would turn that name into a directory.
    QCOMPARE(python("z = zipfile.ZipFile(sys.argv[1], 'a')\n"
                    "for name in ('temp', '.owner/', '.owner/x', '.lesson', '.lessoncontent/x'):\n"
                    "    z.writestr(name, '' if name.endswith('/') else 'planted')\n"
                    "z.close()\nprint('ok')",
                 {kvd}),
        QString("ok"));
    FolvaneDoc doc(newDoc());
    doc->setUnpackPagesLater(later);
    QVERIFY(doc->openFile(kvd));
    // In the row that holds pages back, this unpacks the rest before the folder is looked at, so
    // both rows are checked in the finished state.
    doc->setUnpackPagesLater(false);
    const QString folder = doc->getDocPath();
    QCOMPARE(doc->getPagesCount(), 2);
    QVERIFY(QFileInfo(folder + "/temp").isDir());
    QVERIFY(!QFileInfo::exists(folder + "/.owner"));
    // The folder has a file of this name of its own. Being there is therefore not enough; the next
    // check makes sure that its content did not come from the package.
    QVERIFY(QFileInfo(folder + "/.lesson").isFile());
    QVERIFY(readFile(folder + "/.lesson") != "planted");
    QVERIFY(!QFileInfo(folder + "/.lessoncontent").isDir());
}

// A lesson of more entries than a 16-bit index reaches still opens in steps: everything but the
// pages is there when the open returns, the pages follow one by one, and nothing is left out. The
// first page's entries come before the attachments, the second's after them, past that reach.
void TestFolvaneument::manyAttachmentsOpenInSteps()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    QVERIFY(makePackage(kvd, {1, 2}));
    // All entries are read into memory before the same path is opened for writing, which empties
    // the file. They are then written in a new order: everything but page 2, the 33000
    // attachments, page 2. That puts page 2 past entry 32767, the highest a signed 16-bit number
    // can hold.
    QCOMPARE(python("made = zipfile.ZipFile(sys.argv[1])\n"
                    "entries = [(i, made.read(i)) for i in made.infolist()]\nmade.close()\n"
                    "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                    "for i, data in entries:\n"
                    "    if not i.filename.startswith('page2'): z.writestr(i, data)\n"
                    "for i in range(33000):\n"
                    "    z.writestr('attachments/a%05d.txt' % i, 'at%04d' % (i % 10000))\n"
                    "for i, data in entries:\n"
                    "    if i.filename.startswith('page2'): z.writestr(i, data)\n"
                    "z.close()\nprint('ok')",
                 {kvd}),
        QString("ok"));
    const QString folder = m_strRoot + "many";
    QVERIFY(QDir().mkpath(folder));
    // Uses the unpacking directly instead of opening a document, so that its steps can be checked
    // one at a time. The target folder is made beforehand, and the returned object belongs to the
    // caller.
    const std::unique_ptr<QPackageUnpack> unpack(QPackageUnpack::start(kvd, folder));
    QVERIFY(unpack);
    unpack->begin();
    QVERIFY(unpack->entryNames().size() > 33000);
    QVERIFY(QFileInfo::exists(folder + "/manifest.xml"));
    // Every attachment is there before the first page is read.
    const QStringList attachments = QDir(folder + "/attachments").entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(attachments.size(), 33000);
    QCOMPARE(readFile(folder + "/attachments/a00000.txt"), QByteArray("at0000"));
    // The content is the number modulo 10000, so attachment 32999 holds "at2999". An entry read
    // from the wrong place in the archive would most likely bring another number along.
    QCOMPARE(readFile(folder + "/attachments/a32999.txt"), QByteArray("at2999"));
    // ensure() is given one name and has to have that file in place when it returns. Page 2 is the
    // one whose entries lie behind the attachments.
    for (const char *name : {"page1.svg", "page2.svg"}) {
        unpack->ensure(name);
        QVERIFY2(QFileInfo::exists(folder + "/" + name), name);
    }
    // Takes care of whatever no one has asked for by name, here the records if they are not there
    // yet, and then reports success.
    QVERIFY(unpack->finish());
    QVERIFY(unpack->isComplete());
    // Each page was unpacked on its own, not with the whole archive.
    for (const char *name : {"page1.svg", "page1.osrec", "page2.svg", "page2.osrec"})
        QVERIFY2(!unpack->unpackedIdentity(name).isEmpty(), name);
    QVERIFY(pagesUnpacked(folder, {1, 2}));
}

// Supplies main() with the application object that applicationDirPath() relies on. The class with
// Q_OBJECT is declared in this source and not in a header, so the moc output has to be included
// after it for the program to link.
QTEST_MAIN(TestFolvaneument)
#include "tst_folvaneument.moc"
