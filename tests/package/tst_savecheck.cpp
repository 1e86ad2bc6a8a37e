// A packaged save puts its archive in place only when the archive's own directory holds every
// file the lesson needs, and what could not be had from a lesson file is still known after a
// crash, so that no save and no restore passes a short lesson for the whole one.
#include "folvanefixture.h"
#include "iwbresmgr.h"
#include "qfolvaneument.h"
#include "qpackageunpack.h"
#include "testdrawpage.h"
#include "testfiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace TestFiles;

namespace {

// Garbles the packed bytes of one entry of a zip file: its directory still lists it, but it can
// no longer be unpacked.
bool damageEntry(const QString &archive, const QByteArray &name)
{
    QByteArray bytes = readFile(archive);
    // The first occurrence of the name is the entry's local header; its packed data follows the
    // header's extra field, whose length is stored just before the name.
    const int at = bytes.indexOf(name);
    if (at < 30)
        return false;
    const int extra = quint8(bytes.at(at - 2)) | quint8(bytes.at(at - 1)) << 8;
    const int packed = quint8(bytes.at(at - 12)) | quint8(bytes.at(at - 11)) << 8;
    if (packed < 20)
        return false;
    const int data = at + name.size() + extra;
    for (int i = data + packed / 2; i < data + packed / 2 + 8; ++i)
        bytes[i] = char(bytes.at(i) ^ 0x5a);
    return writeFile(archive, bytes);
}

bool filesThere(const QString &folder, const QStringList &names)
{
    for (const QString &name : names)
        if (!QFileInfo::exists(folder + "/" + name))
            return false;
    return true;
}

} // namespace

class TestSaveCheck : public FolvaneFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void archiveHoldsWhatTheLessonNeeds_data();
    void archiveHoldsWhatTheLessonNeeds();
    void listedResourceOfAPageKeptAsItIs();
    void lostPagesOutliveACrash_data();
    void lostPagesOutliveACrash();
    void restoreKeepsItsMarkWhileFilesAreMissing_data();
    void restoreKeepsItsMarkWhileFilesAreMissing();
};

void TestSaveCheck::initTestCase()
{
    loadFolvane();
}

void TestSaveCheck::init()
{
    clearRoot();
}

void TestSaveCheck::archiveHoldsWhatTheLessonNeeds_data()
{
    // The file taken out of the save package before it is archived; empty: none.
    QTest::addColumn<QString>("removed");
    QTest::newRow("everything there") << QString();
    QTest::newRow("a listed page") << "page2.svg";
    QTest::newRow("a listed record") << "page2.osrec";
    QTest::newRow("a picture the package lists") << "images/pic.png";
    QTest::newRow("a picture a page shows but the package does not list") << "images/same.png";
    QTest::newRow("a fill block a page names") << "fillblocks/fill.png";
    QTest::newRow("a file named only in page2.osrec") << "images/recorded.png";
    QTest::newRow("an attachment the lesson lists") << "attachments/listed.txt";
    QTest::newRow("an attachment only in the folder") << "attachments/linked.txt";
    QTest::newRow("an attachment in a sub-folder") << "attachments/week 3/sheet.txt";
    QTest::newRow("an attachment, its name escaped in XML") << "attachments/a&b.txt";
}

// The lesson holds attachments (listed, only in the folder, in a sub-folder), pictures its page
// shows, a fill block, a picture only its record names, and pictures no page shows, one of them
// named in the page's text, in a web link and by a stale absolute path. The save carries what its
// pages and records name and every attachment, and nothing else: an archive without one of those
// never takes the lesson file's place, and the failure names it; the pictures no page shows
// never stop a save.
void TestSaveCheck::archiveHoldsWhatTheLessonNeeds()
{
    QFETCH(QString, removed);
    QTemporaryDir tmp;
    FolvaneDoc lesson(newDoc());
    QVERIFY(lesson->newFile(m_strRoot + "lesson", true));
    const QString held = lesson->getDocPath();
    QVERIFY(writeFile(tmp.filePath("listed.txt"), "listed"));
    QString stored;
    QVERIFY(lesson->getWBResMgr()->addAttachmentFile(tmp.filePath("listed.txt"), stored));
    QVERIFY(writeFile(tmp.filePath("sheet.txt"), "week three"));
    QVERIFY(lesson->getWBResMgr()->addAttachmentFile(tmp.filePath("sheet.txt"), stored));
    // Moved into a sub-folder, as a lesson from elsewhere may keep it; the list follows.
    QVERIFY(lesson->saveFile(QString(), false));
    QVERIFY(QDir().mkpath(held + "/attachments/week 3"));
    QVERIFY(QFile::rename(stored, held + "/attachments/week 3/sheet.txt"));
    QVERIFY(writeFile(held + "/manifest.xml",
        readFile(held + "/manifest.xml").replace("attachments/sheet.txt", "attachments/week 3/sheet.txt")));
    QVERIFY(lesson->openDocument(held));
    QVERIFY(writeFile(held + "/attachments/linked.txt", "linked"));
    QVERIFY(writeFile(held + "/attachments/a&b.txt", "escaped"));
    QVERIFY(writeFile(held + "/images/pic.png", "picture"));
    QVERIFY(writeFile(held + "/images/same.png", "the same bytes"));
    QVERIFY(writeFile(held + "/images/recorded.png", "recorded"));
    QVERIFY(writeFile(held + "/fillblocks/fill.png", "fill"));
    for (const char *stray : {"spare.png", "logo.png", "annota.png"})
        QVERIFY(writeFile(held + "/images/" + stray, "no page shows it"));

    FolvaneDoc save(newDoc());
    QVERIFY(save->newFile(m_strRoot + "save", false));
    const QString folder = save->getDocPath();
    // Already there with the same bytes: the page names it, the package does not list it.
    QVERIFY(QDir().mkpath(folder + "/images"));
    QVERIFY(writeFile(folder + "/images/same.png", "the same bytes"));
    QVERIFY(save->startSaveFile(QString()));
    TestDrawPage first(1, "Page", Qt::green);
    TestDrawPage second(2, "Page", Qt::red);
    second.m_strImage = held + "/images/pic.png";
    second.m_moreImages = {held + "/images/same.png"};
    second.m_strFillblock = held + "/fillblocks/fill.png";
    second.m_strRecordImage = held + "/images/recorded.png";
    QVERIFY(save->savePage(&first, 0, 0x1001, true));
    QVERIFY(save->savePage(&second, 1, 0x1001, false));
    QVERIFY(save->carryAttachmentsFrom(lesson.get()));
    save->finishSaveFile();
    QVERIFY(readFile(folder + "/page2.svg").contains("images/pic.png"));
    QVERIFY(!readFile(folder + "/page2.svg").contains("images/recorded.png"));
    QVERIFY(readFile(folder + "/page2.osrec").contains("images/recorded.png"));
    QVERIFY(!readFile(folder + "/manifest.xml").contains("images/same.png"));
    QVERIFY(writeFile(folder + "/page2.svg",
        readFile(folder + "/page2.svg") + "<!-- see images/logo.png, http://example.org/images/logo.png, "
            + QFile::encodeName(held)
            + "/../newDocument/images/annota.png, images/spare.png attachment://ghost.txt -->\n"));
    if (!removed.isEmpty())
        QVERIFY(QFile::remove(folder + "/" + removed));

    const QString kvd = tmp.filePath("lesson.kvd");
    QVERIFY(writeFile(kvd, "the lesson as it was"));
    if (!removed.isEmpty()) {
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression("is not saved: the package lacks " + QRegularExpression::escape(removed) + "\\.$"));
        QTest::ignoreMessage(QtWarningMsg, "zip folder failed");
    }
    QCOMPARE(save->saveFile(kvd, true), removed.isEmpty());
    QCOMPARE(save->notCarried(), removed.isEmpty() ? QStringList() : QStringList {removed});
    if (!removed.isEmpty()) {
        QCOMPARE(readFile(kvd), QByteArray("the lesson as it was"));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"lesson.kvd", "listed.txt", "sheet.txt"}));
        return;
    }
    const QString listed = listing(kvd);
    for (const char *entry :
        {"page2.svg", "page2.osrec", "images/pic.png", "images/same.png", "images/recorded.png", "fillblocks/fill.png",
            "attachments/listed.txt", "attachments/linked.txt", "attachments/a&b.txt", "attachments/week 3/sheet.txt"})
        QVERIFY2(listed.contains(QLatin1String(entry)), entry);
    for (const char *entry : {"images/spare.png", "images/logo.png", "images/annota.png"})
        QVERIFY2(!listed.contains(QLatin1String(entry)), entry);
}

// A package taken over as it stands, its page not written again: a picture only its manifest and
// that page name is still looked for, and a save without it, as the teacher may choose, no
// longer lists it.
void TestSaveCheck::listedResourceOfAPageKeptAsItIs()
{
    QTemporaryDir tmp;
    QVERIFY(writeFile(tmp.filePath("pic.png"), "picture"));
    const QString taken = m_strRoot + "taken";
    {
        FolvaneDoc first(newDoc());
        QVERIFY(first->newFile(m_strRoot + "first", false));
        QVERIFY(first->startSaveFile(QString()));
        TestDrawPage page(1, "Page", Qt::green);
        page.m_strImage = tmp.filePath("pic.png");
        QVERIFY(first->savePage(&page, 0, 0x1001, true));
        first->finishSaveFile();
        QVERIFY(first->saveFile(QString(), false));
        QVERIFY(readFile(first->getDocPath() + "/manifest.xml").contains("images/pic.png"));
        QVERIFY(readFile(first->getDocPath() + "/page1.svg").contains("images/pic.png"));
        QCOMPARE(python("import shutil\nshutil.copytree(sys.argv[1], sys.argv[2])", {first->getDocPath(), taken}),
            QString());
    }
    QVERIFY(QFile::remove(taken + "/images/pic.png"));

    FolvaneDoc save(newDoc());
    QVERIFY(save->openDocument(taken));
    QVERIFY(save->startSaveFile(QString()));
    const QString kvd = tmp.filePath("lesson.kvd");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not saved: the package lacks images/pic\\.png\\.$"));
    QTest::ignoreMessage(QtWarningMsg, "zip folder failed");
    QVERIFY(!save->saveFile(kvd, true));
    QCOMPARE(save->notCarried(), QStringList {"images/pic.png"});
    QVERIFY(!QFileInfo::exists(kvd));

    QVERIFY(save->startSaveFile(QString()));
    save->leaveOut({"images/pic.png"});
    QVERIFY(save->saveFile(kvd, true));
    const QString manifest = python("print(zipfile.ZipFile(sys.argv[1]).read('manifest.xml').decode())", {kvd});
    QVERIFY2(manifest.contains("page1.svg"), qPrintable(manifest));
    QVERIFY2(!manifest.contains("images/pic.png"), qPrintable(manifest));
}

void TestSaveCheck::lostPagesOutliveACrash_data()
{
    QTest::addColumn<bool>("finished"); // the open had finished when the crash came
    QTest::newRow("crash after the open") << true;
    QTest::newRow("crash during the open") << false;
}

// A page whose bytes in the lesson file are damaged has no copy anywhere. After a crash, during
// the open or after it, the restore still knows that no copy of the page is left.
void TestSaveCheck::lostPagesOutliveACrash()
{
    QFETCH(bool, finished);
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    QVERIFY(makePackage(kvd, {1, 2, 3}));
    QVERIFY(damageEntry(kvd, "page2.svg"));
    const QString left = m_strRoot + "left";
    {
        FolvaneDoc opened(newDoc());
        opened->setUnpackPagesLater(true);
        QTest::ignoreMessage(QtWarningMsg, "page2.svg cannot be unpacked from the document.");
        QVERIFY(opened->openFile(kvd));
        QTRY_VERIFY(opened->isPageLostInPackage(2));
        QTRY_VERIFY(filesThere(opened->getDocPath(), {"page3.svg", "page3.osrec"}));
        if (finished)
            opened->setUnpackPagesLater(false);
        QCOMPARE(QFileInfo::exists(opened->getDocPath() + "/.unpacking"), !finished);
        QVERIFY(!opened->isPageLostInPackage(3));
        QVERIFY(copyTree(opened->getDocPath(), left));
    }
    FolvaneDoc restore(newDoc());
    if (!finished)
        QTest::ignoreMessage(QtWarningMsg, "page2.svg cannot be unpacked from the document.");
    QVERIFY(restore->openDocument(left));
    QCOMPARE(restore->getPagesCount(), 3);
    QVERIFY(restore->isPageLostInPackage(2));
    QVERIFY(!restore->isPageLostInPackage(1));
}

void TestSaveCheck::restoreKeepsItsMarkWhileFilesAreMissing_data()
{
    // How the package fails the restore: "during" it changes while the restore reads it, "before"
    // it changed since the crash, "damaged" a page's bytes in it are.
    QTest::addColumn<QString>("how");
    // The pages are asked for one by one, as the program reads them, not all unpacked at the restore.
    QTest::addColumn<bool>("oneByOne");
    QTest::newRow("package changed while the restore read it") << "during" << false;
    QTest::newRow("package changed while the restore read a page asked for") << "during" << true;
    QTest::newRow("package changed before the restore") << "before" << false;
    QTest::newRow("a page cannot be read from the package") << "damaged" << false;
}

// A restore that completes a folder left by a crash during its open, and cannot have every file
// it lacks from the package, keeps the folder's mark of an unfinished unpacking: the next
// restore still knows pages are missing. The page that could not be had is known as lost, not
// as held back.
void TestSaveCheck::restoreKeepsItsMarkWhileFilesAreMissing()
{
    QFETCH(QString, how);
    QFETCH(bool, oneByOne);
    const bool changed = how != "damaged";
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    const QString other = tmp.filePath("other.kvd");
    QVERIFY(makePackage(kvd, {1, 2, 3, 4}));
    QVERIFY(makePackage(other, {1, 2, 3, 4, 5}));
    if (!changed)
        QVERIFY(damageEntry(kvd, "page4.svg"));
    const QString left = m_strRoot + "left";
    {
        FolvaneDoc opened(newDoc());
        opened->setUnpackPagesLater(true);
        if (!changed)
            QTest::ignoreMessage(QtWarningMsg, "page4.svg cannot be unpacked from the document.");
        QVERIFY(opened->openFile(kvd));
        // The unpacking is over: no file is still being written there.
        QTRY_VERIFY(filesThere(opened->getDocPath(),
                        changed ? QStringList {"page3.osrec", "page4.svg", "page4.osrec"}
                                : QStringList {"page3.osrec", "page4.osrec"})
            && (changed || opened->isPageLostInPackage(4))
            && QDir(opened->getDocPath()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(copyTree(opened->getDocPath(), left));
    }
    QVERIFY(QFileInfo::exists(left + "/.unpacking"));
    for (const char *name : {"page3.osrec", "page4.svg", "page4.osrec", ".unreadable"})
        QFile::remove(left + "/" + name);

    bool replaced
        = how == "before" && ::rename(QFile::encodeName(other).constData(), QFile::encodeName(kvd).constData()) == 0;
    QPackageUnpack::setCompletionHook([&](const QString &) {
        if (changed && !replaced)
            replaced = ::rename(QFile::encodeName(other).constData(), QFile::encodeName(kvd).constData()) == 0;
    });
    struct HookGone
    {
        ~HookGone() { QPackageUnpack::setCompletionHook({}); }
    } hookGone;
    if (how == "during")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The package .* changed while the working folder"));
    else if (how == "before")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The package .* is no longer the one"));
    else
        QTest::ignoreMessage(QtWarningMsg, "page4.svg cannot be unpacked from the document.");
    // This core's own: the hook is not that of the loaded module's copy.
    FolvaneDoc restore(new QFolvaneument);
    restore->setUnpackPagesLater(oneByOne);
    QVERIFY(restore->openDocument(left));
    // Asked for, the page is unpacked; the package changes under that read, and nothing more comes
    // from it: the page is neither still to come nor held back, it is lost.
    int asked = -1;
    if (oneByOne)
        QVERIFY(!restore->getPageByIndex(3, asked));
    QCOMPARE(replaced, changed);
    QVERIFY(!QFileInfo::exists(left + "/page4.svg"));
    QVERIFY(QFileInfo::exists(left + "/.unpacking"));
    QVERIFY(restore->isPageLostInPackage(4));
    QVERIFY(!restore->isPageHeldBack(4));
}

QTEST_MAIN(TestSaveCheck)
#include "tst_savecheck.moc"
