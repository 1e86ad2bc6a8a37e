/*
 * Drives QManifest through its public calls and checks both sides of it: the lists it holds in
 * memory and the XML it leaves on disk. Tests start from a manifest made by createManifestFile,
 * from raw XML written beforehand, or from one that was never opened. What was saved is read back
 * by fileLists with QDomDocument, so a mistake shared by the class's own reader and writer would
 * still show. Expected warnings are announced before the call that prints them, since QTest fails
 * a test whose announced message does not come.
 */
#include "qmanifest.h"
#include "testfiles.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace TestFiles;

namespace {

// Order matters: createsEmptyManifest compares it with the order of the elements in a new file.
// Other tests loop over it to write a manifest with no list missing, so that no warning about a
// missing list gets in the way.
const QStringList Identifiers
    = {"pages", "records", "images", "sounds", "flashes", "avmedia", "fillblocks", "attachments"};

// identifier -> entries, in the file's order, as an independent DOM reads them.
QList<QPair<QString, QStringList>> fileLists(const QString &path)
{
    QFile file(path);
    QDomDocument dom;
    QList<QPair<QString, QStringList>> out;
    // A file that cannot be opened or parsed gives an empty result, the same as a root element
    // without children.
    if (!file.open(QIODevice::ReadOnly) || !dom.setContent(&file))
        return out;
    // Neither the tag of a list nor that of an entry is checked, and an entry without href is kept
    // as an empty string, so stray elements in a saved file show up in the comparison.
    for (QDomElement res = dom.documentElement().firstChildElement(); !res.isNull(); res = res.nextSiblingElement()) {
        QStringList entries;
        for (QDomElement f = res.firstChildElement(); !f.isNull(); f = f.nextSiblingElement())
            entries << f.attribute("href");
        out << qMakePair(res.attribute("identifier"), entries);
    }
    return out;
}

// Returns the entries of the first list with this identifier.
QStringList fileList(const QString &path, const QString &identifier)
{
    const auto lists = fileLists(path);
    for (const auto &list : lists) {
        if (list.first == identifier)
            return list.second;
    }
    // A marker instead of an empty list: comparing with QStringList() therefore also proves that
    // the element is in the file.
    return {"<no such list>"};
}

// A manifest whose resource elements are given as raw XML.
QString manifestText(const QString &resources)
{
    // The resources go in unescaped, so a caller has to escape any name it puts into them.
    return "<?xml version='1.0'?>\n<manifest identifier=\"kvd\" version=\"6.0.0\">" + resources + "</manifest>";
}

} // namespace

// QTest runs the private slots in the order declared, and a slot ending in _data supplies the rows
// for the test of the same name. Nothing is shared between tests: each makes its own manifest and
// its own temporary folder.
class TestManifest : public QObject
{
    Q_OBJECT

private slots:
    void createsEmptyManifest();
    void refusesExistingFile();
    void insertsPageNames_data();
    void insertsPageNames();
    void deletesPageNames();
    void readsLists();
    void warnsForMissingLists();
    void dropsUnsafeEntries();
    void pageAndRecordNames_data();
    void pageAndRecordNames();
    void resourceEntriesThroughLinks_data();
    void resourceEntriesThroughLinks();
    void appendsResourcesAfterLoad();
    void closeWithoutSaveKeepsFile();
    void closedManifestRefusesEdits();
};

void TestManifest::createsEmptyManifest()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("manifest.xml");
    QManifest manifest;
    QVERIFY(manifest.createManifestFile(path));
    // Closing with true saves, so the file is read back only after this; closeWithoutSaveKeepsFile
    // covers false.
    manifest.closeFile(true);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Checked on the raw bytes, because the DOM does not tell which quotes the declaration was
    // written with.
    QVERIFY(text.startsWith("<?xml version='1.0'?>"));
    QDomDocument dom;
    QVERIFY(dom.setContent(text));
    QCOMPARE(dom.documentElement().tagName(), QString("manifest"));
    QCOMPARE(dom.documentElement().attribute("identifier"), QString("kvd"));
    QCOMPARE(dom.documentElement().attribute("version"), QString("6.0.0"));
    QStringList ids;
    for (const auto &list : fileLists(path)) {
        ids << list.first;
        QVERIFY(list.second.isEmpty());
    }
    QCOMPARE(ids, Identifiers);
}

// Creating over a file that exists must fail without touching its content and leave the manifest
// closed.
void TestManifest::refusesExistingFile()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("manifest.xml");
    QVERIFY(writeFile(path, "mine"));
    QManifest manifest;
    QTest::ignoreMessage(QtWarningMsg, "XML file had exist!");
    QVERIFY(!manifest.createManifestFile(path));
    QVERIFY(!manifest.isOpen());
    QCOMPARE(readFile(path), QByteArray("mine"));
}

void TestManifest::insertsPageNames_data()
{
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<QStringList>("expected");
    // Pages 1, 2, 3 are inserted in that order at the given indexes.
    QTest::newRow("0 1 0") << QList<int>({0, 1, 0}) << QStringList({"page3.svg", "page1.svg", "page2.svg"});
    // Every insert goes to the front: page1, then page2 page1, then page3 page2 page1.
    QTest::newRow("-1 always first") << QList<int>({-1, -1, -1})
                                     << QStringList({"page3.svg", "page2.svg", "page1.svg"});
    // Index 5 on an empty list gives page1, 5 again gives page1 page2, and 1 puts page3 between
    // them.
    QTest::newRow("beyond the end appends")
        << QList<int>({5, 5, 1}) << QStringList({"page1.svg", "page3.svg", "page2.svg"});
}

void TestManifest::insertsPageNames()
{
    QFETCH(QList<int>, indexes);
    QFETCH(QStringList, expected);
    QTemporaryDir tmp;
    const QString path = tmp.filePath("manifest.xml");
    QManifest manifest;
    QVERIFY(manifest.createManifestFile(path));
    for (int i = 0; i < indexes.size(); ++i)
        QVERIFY(manifest.insertFrontPage(indexes[i], QString("page%1.svg").arg(i + 1)));
    // The list in memory follows each insert at once; the file is compared only after saveFile.
    QCOMPARE(manifest.getPagesList(), expected);
    manifest.saveFile();
    QCOMPARE(fileList(path, "pages"), expected);
    // The records element must be there and empty: page names go to their own list alone.
    QCOMPARE(fileList(path, "records"), QStringList());
}

void TestManifest::deletesPageNames()
{
    QTemporaryDir tmp;
    QManifest manifest;
    QVERIFY(manifest.createManifestFile(tmp.filePath("manifest.xml")));
    // Index 99 lies beyond the end each time, so the names are appended in this order, and the
    // second page1.osrec is accepted as a duplicate.
    for (const char *name : {"page1.osrec", "page2.osrec", "page1.osrec"})
        QVERIFY(manifest.insertRecPage(99, name));
    // Only the first of two equal names goes: page1 page2 page1 becomes page2 page1.
    QVERIFY(manifest.deleteRecPage("page1.osrec"));
    QCOMPARE(manifest.getRecordsList(), QStringList({"page2.osrec", "page1.osrec"}));
    // Names are compared by case, so nothing is removed here. The call still returns true: its
    // result does not tell whether an entry was found.
    QVERIFY(manifest.deleteRecPage("PAGE2.osrec"));
    QCOMPARE(manifest.getRecordsList(), QStringList({"page2.osrec", "page1.osrec"}));
}

void TestManifest::readsLists()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("manifest.xml");
    // Entries with no href or an empty one are passed over without a warning, while an element of
    // another tag counts if it has an href.
    QVERIFY(writeFile(path,
        manifestText("<resource identifier='pages'><file href='page2.svg'/><file/><file href=''/>"
                     "<other href='page5.svg'/></resource><resource identifier='records'/>"
                     "<resource identifier='images'/><resource identifier='sounds'/>"
                     "<resource identifier='flashes'/><resource identifier='avmedia'/>"
                     "<resource identifier='attachments'/>")
            .toUtf8()));
    QManifest manifest;
    // No "fillblocks" element: no warning, an empty list.
    QTest::failOnWarning(QRegularExpression(".*"));
    QVERIFY(manifest.loadManifestFile(path));
    QCOMPARE(manifest.getPagesList(), QStringList({"page2.svg", "page5.svg"}));
    // With no element to hold the entry, the add is refused. The ban on warnings set above is
    // still in force, so the refusal has to be silent too.
    QVERIFY(!manifest.addFillblockFile("fillblocks/a.fil"));
}

void TestManifest::warnsForMissingLists()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("manifest.xml");
    QVERIFY(writeFile(path, manifestText(QString()).toUtf8()));
    // Seven lists warn, each text matched with its line break. There is none for fillblocks, whose
    // absence is accepted, and an unexpected warning would not fail this test.
    for (const char *warning : {"Get pages list failed!\n", "Get records list failed!\n", "Get image list failed!\n",
             "Get sounds list failed!\n", "Get flashes list failed!\n", "Get avmedia list failed!\n",
             "Get attachment list failed!\n"})
        QTest::ignoreMessage(QtWarningMsg, warning);
    QManifest manifest;
    QVERIFY(manifest.loadManifestFile(path));
    // The call returns false because the file has no pages element, yet the name does enter the
    // list in memory, as the next check shows. A false result therefore does not mean an unchanged
    // list.
    QVERIFY(!manifest.insertFrontPage(0, "page1.svg"));
    QCOMPARE(manifest.getPagesList(), QStringList({"page1.svg"}));
}

void TestManifest::dropsUnsafeEntries()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("manifest.xml");
    QVERIFY(writeFile(path,
        manifestText("<resource identifier='pages'><file href='page1.svg'/><file href='../../x.svg'/>"
                     "<file href='sub/page2.svg'/><file href='page.svg'/></resource>"
                     "<resource identifier='records'><file href='page1.osrec'/><file href='page1.svg'/></resource>"
                     "<resource identifier='images'><file href='images/a.png'/><file href='images/../../b.png'/>"
                     "<file href='/etc/passwd'/><file href='images\\..\\..\\c.png'/></resource>"
                     "<resource identifier='sounds'/><resource identifier='flashes'/>"
                     "<resource identifier='avmedia'/><resource identifier='fillblocks'/>"
                     "<resource identifier='attachments'/>")
            .toUtf8()));
    // page1.svg is listed here for its place among the records: the same name is kept among the
    // pages, so the accepted suffix depends on the list.
    for (const char *entry : {"../../x.svg", "sub/page2.svg", "page.svg", "page1.svg", "images/../../b.png",
             "/etc/passwd", "images\\..\\..\\c.png"})
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("Skipped manifest entry outside the package: ") + entry));
    QManifest manifest;
    QVERIFY(manifest.loadManifestFile(path));
    QCOMPARE(manifest.getPagesList(), QStringList({"page1.svg"}));
    QCOMPARE(manifest.getRecordsList(), QStringList({"page1.osrec"}));
    manifest.saveFile();
    // Read from the saved file: refused entries are gone from the XML as well, not just from the
    // lists in memory.
    QCOMPARE(fileList(path, "images"), QStringList({"images/a.png"}));
}

void TestManifest::pageAndRecordNames_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kept");
    // Page ids are read back from these names as ints: every accepted number must fit one, and must name
    // the same file again when written back ("page01.svg" would reach page1.svg).
    const struct
    {
        const char *identifier;
        const char *suffix;
    } kinds[] = {{"pages", ".svg"}, {"records", ".osrec"}};
    for (const auto &kind : kinds) {
        // Adds one row per kind, so each case below runs for pages and for records. The end comes
        // after the suffix: number 1 with a line break gives "page1.svg" followed by that break.
        const auto row = [&](const char *tag, const QString &number, const QString &end, bool kept) {
            QTest::addRow("%s: %s", kind.identifier, tag)
                << kind.identifier << "page" + number + kind.suffix + end << kept;
        };
        // A lone zero is a valid number; only a zero in front of further digits is refused.
        row("0", "0", "", true);
        row("nine digits", "999999999", "", true);
        // Refused by its length: 1000000000 would still fit a 32-bit int, but ten digits can also
        // exceed 2147483647, while nine never do.
        row("ten digits", "1000000000", "", false);
        // This is 2^32 + 1, which cut to 32 bits would turn into page 1.
        row("beyond int", "4294967297", "", false);
        row("leading zero", "01", "", false);
        // A pattern closed with $ would also match before a final line break, so this case needs a
        // row of its own.
        row("line break at the end", "1", "\n", false);
        row("blank at the end", "1", " ", false);
    }
}

void TestManifest::pageAndRecordNames()
{
    QFETCH(QString, identifier);
    QFETCH(QString, name);
    QFETCH(bool, kept);
    QTemporaryDir tmp;
    const QString path = tmp.filePath("manifest.xml");
    QString resources;
    for (const QString &id : Identifiers) {
        // An XML parser turns a raw line break in an attribute into a blank, so it is written as a
        // character reference. The escaping must come first, or it would turn the & of that
        // reference into &amp;. It leaves single quotes alone, and these delimit the href, so
        // names in the rows must not contain one.
        const QString href = name.toHtmlEscaped().replace('\n', "&#10;");
        resources += id == identifier ? "<resource identifier='" + id + "'><file href='" + href + "'/></resource>"
                                      : "<resource identifier='" + id + "'/>";
    }
    QVERIFY(writeFile(path, manifestText(resources).toUtf8()));
    if (!kept)
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Skipped manifest entry outside the package: " + name));
    QManifest manifest;
    QVERIFY(manifest.loadManifestFile(path));
    QStringList &list = identifier == "pages" ? manifest.getPagesList() : manifest.getRecordsList();
    QCOMPARE(list, kept ? QStringList({name}) : QStringList());
}

void TestManifest::resourceEntriesThroughLinks_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("kept");
    QTest::newRow("file") << "attachments/a.txt" << true;
    // An entry whose file does not exist is no reason to refuse it; only where it would lead
    // counts.
    QTest::newRow("missing file") << "attachments/missing.txt" << true;
    QTest::newRow("link to a file inside") << "attachments/in" << true;
    // Kept exactly as written: the test expects the entry back with its dot part, not a tidied
    // path.
    QTest::newRow("dot part") << "attachments/./a.txt" << true;
    QTest::newRow("link to a file outside") << "attachments/out" << false;
    // The link leads to the package folder itself, which is not below it.
    QTest::newRow("link to the package folder") << "attachments/self" << false;
    // Unlike a missing file, the link itself exists, and one that leads to nothing is refused even
    // though its target would lie inside the package.
    QTest::newRow("dangling link") << "attachments/gone" << false;
    QTest::newRow("file in a linked folder") << "linked/o.txt" << false;
    // The file is missing, but the folder it would be in is reached through a link to the outside,
    // and that decides. The next row has a missing folder in between as well.
    QTest::newRow("missing file in a linked folder") << "linked/missing.txt" << false;
    QTest::newRow("missing folder in a linked folder") << "linked/deeper/missing.txt" << false;
    // "up" leads to the parent of the package, so up/pkg comes back to the package folder itself.
    QTest::newRow("the package folder through a link above it") << "up/pkg" << false;
}

// Resource entries are followed through links as the files will be opened: whatever they reach
// must lie below the package folder.
void TestManifest::resourceEntriesThroughLinks()
{
    QFETCH(QString, entry);
    QFETCH(bool, kept);
    QTemporaryDir tmp;
    const QString pkg = tmp.filePath("pkg");
    QVERIFY(QDir().mkpath(pkg + "/attachments") && QDir().mkpath(tmp.filePath("outside")));
    QVERIFY(writeFile(pkg + "/attachments/a.txt", "a") && writeFile(tmp.filePath("outside/o.txt"), "o"));
    // Link targets are relative to the folder holding the link, not to the current one: from
    // pkg/attachments, "../../outside/o.txt" is the file beside pkg, and ".." is pkg.
    QVERIFY(QFile::link("a.txt", pkg + "/attachments/in"));
    QVERIFY(QFile::link("../../outside/o.txt", pkg + "/attachments/out"));
    QVERIFY(QFile::link("..", pkg + "/attachments/self"));
    QVERIFY(QFile::link("nothing", pkg + "/attachments/gone"));
    QVERIFY(QFile::link("../outside", pkg + "/linked"));
    QVERIFY(QFile::link("..", pkg + "/up"));
    QString resources;
    for (const QString &id : Identifiers) {
        // attachments/a.txt always stands before the entry under test, to show that refusing one
        // entry leaves its neighbour in place.
        resources += id == "attachments" ? "<resource identifier='" + id
                + "'><file href='attachments/a.txt'/><file href='" + entry.toHtmlEscaped() + "'/></resource>"
                                         : "<resource identifier='" + id + "'/>";
    }
    const QString path = pkg + "/manifest.xml";
    QVERIFY(writeFile(path, manifestText(resources).toUtf8()));
    if (!kept)
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Skipped manifest entry outside the package: " + entry));
    QManifest manifest;
    QVERIFY(manifest.loadManifestFile(path));
    // In the row "file" both entries are attachments/a.txt, so the expected list holds it twice:
    // loading does not merge duplicates.
    QCOMPARE(manifest.getAttachmentsList(),
        kept ? QStringList({"attachments/a.txt", entry}) : QStringList({"attachments/a.txt"}));
}

void TestManifest::appendsResourcesAfterLoad()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("manifest.xml");
    {
        // The first manifest is saved, closed and destroyed within this block, so the second one
        // can know its entries only from the file.
        QManifest first;
        QVERIFY(first.createManifestFile(path));
        QVERIFY(first.addAttachment("attachments/a.doc"));
        QVERIFY(first.addFillblockFile("fillblocks/a.fil"));
        first.closeFile(true);
    }
    QManifest manifest;
    QVERIFY(manifest.loadManifestFile(path));
    QVERIFY(manifest.addAttachment("attachments/b.doc"));
    // The same entry as before the load: it is added again rather than recognised.
    QVERIFY(manifest.addFillblockFile("fillblocks/a.fil"));
    QVERIFY(manifest.addImageFile("images/p.png"));
    QVERIFY(manifest.addSoundFile("sounds/s.wav"));
    // The list is chosen by the method, not by the folder in the path: "flash/" goes into the list
    // named flashes.
    QVERIFY(manifest.addFlashFile("flash/f.swf"));
    QVERIFY(manifest.addAvMediaFile("avmedia/v.avi"));
    manifest.saveFile();
    QCOMPARE(fileList(path, "attachments"), QStringList({"attachments/a.doc", "attachments/b.doc"}));
    QCOMPARE(fileList(path, "fillblocks"), QStringList({"fillblocks/a.fil", "fillblocks/a.fil"}));
    QCOMPARE(fileList(path, "images"), QStringList({"images/p.png"}));
    QCOMPARE(fileList(path, "sounds"), QStringList({"sounds/s.wav"}));
    QCOMPARE(fileList(path, "flashes"), QStringList({"flash/f.swf"}));
    QCOMPARE(fileList(path, "avmedia"), QStringList({"avmedia/v.avi"}));
}

void TestManifest::closeWithoutSaveKeepsFile()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("manifest.xml");
    QManifest manifest;
    QVERIFY(manifest.createManifestFile(path));
    QVERIFY(manifest.insertFrontPage(0, "page1.svg"));
    manifest.saveFile();
    // Taken after saveFile and before the second insert, so these bytes hold page1.svg alone.
    const QByteArray saved = readFile(path);
    QVERIFY(manifest.insertFrontPage(0, "page2.svg"));
    manifest.closeFile(false);
    QCOMPARE(readFile(path), saved);
    // Closing also empties the lists, whether or not their content was saved.
    QVERIFY(manifest.getPagesList().isEmpty());
}

void TestManifest::closedManifestRefusesEdits()
{
    QManifest manifest;
    QVERIFY(!manifest.insertFrontPage(0, "page1.svg"));
    QVERIFY(!manifest.deleteFrontPage("page1.svg"));
    QVERIFY(manifest.getPagesList().isEmpty());
    // With no file open this has nothing to write to and must simply return.
    manifest.saveFile();
    QTemporaryDir tmp;
    QVERIFY(!manifest.loadManifestFile(tmp.filePath("missing.xml")));
    // A failed load must not leave a new file behind.
    QVERIFY(!QFileInfo::exists(tmp.filePath("missing.xml")));
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestManifest)
#include "tst_manifest.moc"
