/*
 * Runs gallery package export and import through an open store and compares the user index and the
 * folders on disk with what is expected. QtTest calls init() and cleanup() around every test
 * function and every data row, so each run starts from the same small gallery. Tests act through
 * m_store, usually drop it, then parse GalleryIndex.xml again and flatten it with shape() for
 * comparison. A test that needs another index drops the store, rewrites the file and calls open().
 * The gallery is rebuilt each time, but m_out lasts as long as the test object, so package files
 * stay there between tests.
 */
#include "galleryfixture.h"
#include "pythonprogram.h"
#include "qgalleryresourcemgr.h"
#include "qresourcepretreewidget.h"
#include "qtreewidgetitemcustom.h"

#include <QDomDocument>
#include <QProcess>
#include <QtTest>

namespace {

// The returned element belongs to doc, so the caller keeps doc alive while it walks the elements.
QDomElement indexRoot(const QString &indexPath, QDomDocument &doc)
{
    doc.setContent(GalleryFolder::read(indexPath));
    return doc.documentElement();
}

// Elements below element as "tag(attr=value,...)" lines, attributes sorted, children indented.
QStringList shape(const QDomElement &element, const QString &indent = QString())
{
    QStringList lines;
    // Walking elements only skips whitespace and comments, so the index's layout does not affect a
    // comparison. The element passed in is not listed itself, and a null one gives an empty list.
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        QStringList attrs;
        const QDomNamedNodeMap map = e.attributes();
        for (int i = 0; i < map.count(); ++i)
            attrs.append(map.item(i).nodeName() + "=" + map.item(i).nodeValue());
        // The attribute map has no dependable order; sorting makes the lines comparable. An
        // attribute set to an empty value shows as "sizeY=", a missing one does not show.
        attrs.sort();
        lines.append(indent + e.tagName() + "(" + attrs.join(',') + ")");
        lines += shape(e, indent + "  ");
    }
    return lines;
}

// Looks at direct children only and ignores the tag, so the first node or Catalog with the name
// wins. Without a match the result is a null element, whose attributes read as empty.
QDomElement childNamed(const QDomElement &parent, const QString &name)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.attribute("name") == name)
            return e;
    return QDomElement();
}

// A zip written by Python's zipfile from a few lines of code that use z (the archive) and
// canary (a path outside the gallery).
bool pythonZip(const QString &archive, const QString &code, const QString &canary)
{
    // The paths go in as arguments, so they need no quoting inside the script. The code lands at
    // the top level and must be unindented Python. Closing z writes the zip's directory, without
    // which the archive is incomplete.
    const QString script = "import sys, zipfile, stat\n"
                           "canary = sys.argv[2]\n"
                           "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        + code + "\nz.close()\n";
    QProcess python;
    python.start(pythonProgram(), {"-c", script, archive, canary});
    // False also covers a Python that does not start or runs longer than 60 seconds; an exception
    // in the code gives a non-zero exit code.
    return python.waitForFinished(60000) && python.exitCode() == 0;
}

} // namespace

class TestGalleryPackage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // QtTest pairs a slot ending in _data with the test of the same name. The column names and
    // types there must match the QFETCH calls in the test.
    void exportNames_data();
    void exportNames();
    void roundTrip();
    void folderAndName_data();
    void folderAndName();
    void packageIndexName();
    void damagedPackage();
    void withoutPlugin();
    void hostile_data();
    void hostile();

private:
    QString userIndex() const { return m_folder->userRoot() + "/GalleryIndex.xml"; }
    // Reads the file on disk, not the store's state; tests that look at the result of an import
    // drop the store first.
    QStringList indexShape() const
    {
        QDomDocument doc;
        return shape(indexRoot(userIndex(), doc));
    }
    void open();

    // The order matters: members are destroyed in reverse, so the store goes before the user it
    // points to and the folder it works in.
    std::unique_ptr<GalleryFolder> m_folder;
    std::unique_ptr<FakeUser> m_user;
    std::unique_ptr<OpenStore> m_store;
    QTemporaryDir m_out;
};

// bob's gallery: Animals (G1) with an item, a sub-category with an item and an empty one; Target (G2).
void TestGalleryPackage::init()
{
    m_folder = std::make_unique<GalleryFolder>();
    m_folder->writePublic("");
    // A file attribute is relative to the parent's folder: Birds is G1 inside Animals' G1, so its
    // owl lies in G1/G1. The sizes and "extra" are there for roundTrip(), which expects some of
    // them to be dropped or filled in.
    m_folder->writeUser(
        R"(<Catalog name="Animals" file="G1" type="0">)"
        R"(<node name="cat" type="2" file="cat.png" thumbnail="cat_small.png" sizeX="50" bgp="2" extra="x"/>)"
        R"(<Catalog name="Birds" file="G1" type="0"><node name="owl" type="1" file="owl.resitem" sizeY="9"/></Catalog>)"
        R"(<Catalog name="Empty" file="G2" type="0"/>)"
        R"(</Catalog><Catalog name="Target" file="G2" type="0"/>)");
    const QString animals = m_folder->userRoot() + "/G1";
    QVERIFY(GalleryFolder::write(animals + "/cat.png", "cat"));
    QVERIFY(GalleryFolder::write(animals + "/cat_small.png", "small"));
    QVERIFY(GalleryFolder::write(animals + "/G1/owl.resitem", "owl"));
    // These two categories hold no files, so their folders are made explicitly.
    QVERIFY(QDir().mkpath(animals + "/G2"));
    QVERIFY(QDir().mkpath(m_folder->userRoot() + "/G2"));
    // Only a link is placed here, so withoutPlugin() can remove it without touching the built
    // plug-in.
    QVERIFY(QFile::link(QString(KARVELO_BIN_DIR) + "/Packrell.so", m_folder->app() + "/Packrell.so"));
    open();
}

void TestGalleryPackage::open()
{
    // The old store holds a plain pointer to the old user, so it must go before m_user is
    // replaced.
    m_store.reset();
    m_user = std::make_unique<FakeUser>("bob", false);
    m_store = std::make_unique<OpenStore>(m_folder->app(), m_user.get());
}

void TestGalleryPackage::cleanup()
{
    m_store.reset();
    m_folder.reset();
}

void TestGalleryPackage::exportNames_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("written");

    QTest::newRow("no suffix") << "lesson"
                               << "lesson.kvc";
    QTest::newRow("suffix") << "lesson.kvc"
                            << "lesson.kvc";
    // The suffix is matched with case: "lesson.KVC" does not count as having it and gets ".kvc"
    // appended.
    QTest::newRow("suffix in capitals") << "lesson.KVC"
                                        << "lesson.KVC.kvc";
}

void TestGalleryPackage::exportNames()
{
    QFETCH(QString, given);
    QFETCH(QString, written);
    // A directory of its own instead of m_out, because the whole file listing is compared.
    QTemporaryDir out;
    QVERIFY((*m_store)->exportResourcesFromGallery("bob/Animals", out.path() + "/" + given));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList {written});
}

void TestGalleryPackage::roundTrip()
{
    const QStringList before = indexShape();
    // The two dots are deliberate input: the imported category is expected as "Animals", the part
    // before the first dot.
    const QString package = m_out.path() + "/Animals.2009.kvc";
    QVERIFY((*m_store)->exportResourcesFromGallery("bob/Animals", package));
    QCOMPARE(indexShape(), before); // export writes nothing into the gallery
    QVERIFY(!QFileInfo::exists(m_folder->userRoot() + "/G1/Index.xml"));

    QResourcePreTreeWidget tree(nullptr, m_folder->app());
    auto *target = new QTreeWidgetItemCustom;
    target->setText(0, "Target");
    tree.addTopLevelItem(target);
    // The second import of the same package meets the first one's name and folder, so it becomes
    // "Animals~1" in G2.
    QVERIFY((*m_store)->importResourcesToGallery(&tree, target, "bob/Target", package));
    QVERIFY((*m_store)->importResourcesToGallery(&tree, target, "bob/Target", package));
    QCOMPARE(target->childCount(), 2);
    QCOMPARE(target->child(1)->text(0), QString("Animals~1"));
    QCOMPARE(target->child(1)->child(0)->text(0), QString("Birds"));
    // 0x23 is selectable (0x01), editable (0x02) and enabled (0x20).
    QCOMPARE(int(target->child(1)->flags()), 0x23);
    QCOMPARE(tree.currentCustomItem(), target->child(1));

    m_store.reset();
    QDomDocument doc;
    const QDomElement root = indexRoot(userIndex(), doc);
    const QDomElement targetElement = childNamed(root, "Target");
    // Compared with init(), "extra" is gone, cat has gained an empty sizeY beside its sizeX, and
    // owl, of type 1, has lost its sizeY. The imported top category carries no type, while its
    // sub-categories keep theirs.
    QCOMPARE(shape(targetElement),
        QStringList({"Catalog(file=G1,name=Animals)",
            "  node(bgp=2,file=cat.png,name=cat,sizeX=50,sizeY=,thumbnail=cat_small.png,type=2)",
            "  Catalog(file=G1,name=Birds,type=0)", "    node(file=owl.resitem,name=owl,type=1)",
            "  Catalog(file=G2,name=Empty,type=0)", "Catalog(file=G2,name=Animals~1)",
            "  node(bgp=2,file=cat.png,name=cat,sizeX=50,sizeY=,thumbnail=cat_small.png,type=2)",
            "  Catalog(file=G1,name=Birds,type=0)", "    node(file=owl.resitem,name=owl,type=1)",
            "  Catalog(file=G2,name=Empty,type=0)"}));
    for (const char *copy : {"/G2/G1", "/G2/G2"}) {
        const QString folder = m_folder->userRoot() + QString(copy);
        QCOMPARE(GalleryFolder::read(folder + "/cat.png"), QByteArray("cat"));
        QCOMPARE(GalleryFolder::read(folder + "/cat_small.png"), QByteArray("small"));
        QCOMPARE(GalleryFolder::read(folder + "/G1/owl.resitem"), QByteArray("owl"));
        // Empty has no files, so this shows that a bare folder survives the trip through the
        // package.
        QVERIFY(QFileInfo(folder + "/G2").isDir());
        QVERIFY(!QFileInfo::exists(folder + "/Index.xml"));
    }
}

void TestGalleryPackage::folderAndName_data()
{
    QTest::addColumn<QStringList>("folders"); // already in the target's folder
    QTest::addColumn<QByteArray>("children"); // of the target element
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");

    QTest::newRow("empty target") << QStringList {} << QByteArray() << "G1"
                                  << "Animals";
    // The lowest free number is taken, not the one after the highest: with G1, G2 and G4 present
    // the result is G3.
    QTest::newRow("gap filled") << QStringList {"G1", "G2", "G4"} << QByteArray() << "G3"
                                << "Animals";
    QTest::newRow("a file counts") << QStringList {"G1.file"} << QByteArray() << "G2"
                                   << "Animals";
    // Items and categories share one set of names: the node takes "Animals", the category
    // "Animals~1", so "Animals~2" is left. G9 stands only in the index, and the folder is still
    // G1, as numbers are chosen by what is on disk.
    QTest::newRow("names raised")
        << QStringList {}
        << QByteArray(R"(<node name="Animals" type="1" file="a"/><Catalog name="Animals~1" file="G9"/>)") << "G1"
        << "Animals~2";
    // Here the order is turned round. A single pass would go by "Animals~1" without a clash, raise
    // the name at "Animals", and end on the "Animals~1" it had already passed.
    QTest::newRow("raised until unique")
        << QStringList {} << QByteArray(R"(<Catalog name="Animals~1" file="G8"/><Catalog name="Animals" file="G9"/>)")
        << "G1"
        << "Animals~2";
}

void TestGalleryPackage::folderAndName()
{
    QFETCH(QStringList, folders);
    QFETCH(QByteArray, children);
    QFETCH(QString, folder);
    QFETCH(QString, name);

    const QString package = m_out.path() + "/Animals.kvc";
    QVERIFY((*m_store)->exportResourcesFromGallery("bob/Animals", package));
    // The package is already written, so the index can now be replaced by one without Animals. The
    // store is closed first and open() loads the new index.
    m_store.reset();
    m_folder->writeUser("<Catalog name=\"Target\" file=\"G2\" type=\"0\">" + children + "</Catalog>");
    for (const QString &f : folders) {
        // A ".file" ending asks for a plain file instead of a folder; chopped(5) removes it, so
        // "G1.file" creates a file named G1.
        if (f.endsWith(".file"))
            QVERIFY(GalleryFolder::write(m_folder->userRoot() + "/G2/" + f.chopped(5), "x"));
        else
            QVERIFY(QDir().mkpath(m_folder->userRoot() + "/G2/" + f));
    }
    open();
    QVERIFY((*m_store)->importResourcesToGallery(nullptr, nullptr, "bob/Target", package));
    m_store.reset();
    QDomDocument doc;
    // Target is the only top category, and the import is appended after the children the row put
    // there.
    const QDomElement added = indexRoot(userIndex(), doc).firstChildElement().lastChildElement();
    QCOMPARE(added.attribute("name"), name);
    QCOMPARE(added.attribute("file"), folder);
    QCOMPARE(GalleryFolder::read(m_folder->userRoot() + "/G2/" + folder + "/cat.png"), QByteArray("cat"));
}

void TestGalleryPackage::packageIndexName()
{
    // A stray "Index.xml" in the folder is replaced in the package and kept in the gallery.
    const QString stray = m_folder->userRoot() + "/G1/Index.xml";
    QVERIFY(GalleryFolder::write(stray, "stray"));
    const QString package = m_out.path() + "/Animals.kvc";
    QVERIFY((*m_store)->exportResourcesFromGallery("bob/Animals", package));
    QCOMPARE(GalleryFolder::read(stray), QByteArray("stray"));

    // Importing into Animals keeps the stray file there too.
    QVERIFY((*m_store)->importResourcesToGallery(nullptr, nullptr, "bob/Animals", package));
    QCOMPARE(GalleryFolder::read(stray), QByteArray("stray"));
    // The three are cat, Birds and Empty, so the package carried its own index and not the stray
    // text.
    QCOMPARE((*m_store)->classifyChildCounts("bob/Animals/Animals"), 3);

    // A category with an item stored as "Index.xml" is not exported.
    m_store.reset();
    m_folder->writeUser(R"(<Catalog name="Odd" file="G1"><node name="Index" type="8" file="Index.xml"/></Catalog>)");
    open();
    // The item's file would need the same name in the zip as the package's index.
    QVERIFY(!(*m_store)->exportResourcesFromGallery("bob/Odd", m_out.path() + "/Odd.kvc"));
    QVERIFY(!QFileInfo::exists(m_out.path() + "/Odd.kvc"));
    QCOMPARE(GalleryFolder::read(stray), QByteArray("stray"));
}

void TestGalleryPackage::damagedPackage()
{
    const QString package = m_out.path() + "/Broken.kvc";
    // Starts with a zip entry's signature, so looking at the first bytes alone would not reveal
    // the damage.
    QVERIFY(GalleryFolder::write(package, "PK\x03\x04 this is not a zip"));
    const QStringList before = indexShape();
    QVERIFY(!(*m_store)->importResourcesToGallery(nullptr, nullptr, "bob/Target", package));
    QCOMPARE((*m_store)->importRefusal(), QString("The file is not a resource package, or it is damaged."));
    QVERIFY(!(*m_store)->importResourcesToGallery(nullptr, nullptr, "bob/Target", m_out.path() + "/none.kvc"));
    QCOMPARE((*m_store)->importRefusal(), QString("The package file was not found."));
    // The package is still the broken one, yet the refusal is about the target: that check comes
    // first.
    QVERIFY(!(*m_store)->importResourcesToGallery(nullptr, nullptr, "Public Gallery", package));
    QCOMPARE((*m_store)->importRefusal(), QString("Only the Administrator can add to the Public Gallery."));
    m_store.reset();
    QCOMPARE(indexShape(), before);
    QCOMPARE(QDir(m_folder->userRoot() + "/G2").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {});
}

void TestGalleryPackage::withoutPlugin()
{
    // The store is already open, so the refusals below rely on the plug-in being loaded when a
    // package is handled. The "x" file is no zip either, but the missing plug-in is reported
    // first.
    QVERIFY(QFile::remove(m_folder->app() + "/Packrell.so"));
    QVERIFY(!(*m_store)->exportResourcesFromGallery("bob/Animals", m_out.path() + "/a"));
    QVERIFY(GalleryFolder::write(m_out.path() + "/a.kvc", "x"));
    QVERIFY(!(*m_store)->importResourcesToGallery(nullptr, nullptr, "bob/Target", m_out.path() + "/a.kvc"));
    QCOMPARE((*m_store)->importRefusal(), QString("The zip plug-in could not be loaded."));
    QVERIFY(!QFileInfo::exists(m_folder->userRoot() + "/G2/G1"));
    QVERIFY(!QFileInfo::exists(m_folder->userRoot() + "/G1/Index.xml"));
}

void TestGalleryPackage::hostile_data()
{
    QTest::addColumn<QString>("code"); // writes the zip z
    QTest::addColumn<QString>("refusal"); // shown to the teacher; empty when imported
    QTest::addColumn<QStringList>("shape"); // of the new category, when imported

    // The raw strings put in for %1 keep their backslashes; Python turns each \" into a plain
    // quote.
    const QString index = "z.writestr('Index.xml', '<?xml version=\"1.0\"?><content>%1</content>')\n";
    // The ordinary a.png beside it shows that one bad entry refuses the whole package.
    QTest::newRow("zip-slip") << "z.writestr('../../../../canary', 'evil')\nz.writestr('a.png', 'a')"
                              << QString("The file is not a resource package, or it is damaged.") << QStringList {};
    QTest::newRow("absolute path") << "z.writestr(canary, 'evil')"
                                   << QString("The file is not a resource package, or it is damaged.")
                                   << QStringList {};
    // The upper 16 bits of external_attr hold the Unix mode, which makes this entry a symbolic
    // link with the canary's path as its target.
    QTest::newRow("link entry") << "i = zipfile.ZipInfo('link')\ni.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
                                   "z.writestr(i, canary)"
                                << QString("The file is not a resource package, or it is damaged.") << QStringList {};
    QTest::newRow("huge index") << "z.writestr('Index.xml', '<content>' + ' ' * (17 * 1024 * 1024) + '</content>')"
                                << QString("The package's index is too large.") << QStringList {};
    QTest::newRow("deep index") << "z.writestr('Index.xml', '<content>' + '<Catalog name=\"a\" file=\"G1\">' * 300 + "
                                   "'</Catalog>' * 300 + '</content>')"
                                << QString("The package's index is nested too deeply.") << QStringList {};
    // From here on, most rows drop only the offending element and import the rest. ok.png is not
    // in the zip, yet its item is still listed.
    QTest::newRow("item file leaving the folder") << index.arg(
        R"(<node name=\"x\" type=\"1\" file=\"../../../canary\"/><node name=\"ok\" type=\"1\" file=\"ok.png\"/>)")
                                                  << QString() << QStringList {"node(file=ok.png,name=ok,type=1)"};
    // The file name is fine, but a bad thumbnail drops the whole item.
    QTest::newRow("thumbnail leaving the folder")
        << index.arg(R"(<node name=\"x\" type=\"2\" file=\"x.png\" thumbnail=\"/etc/passwd\"/>)") << QString()
        << QStringList {};
    QTest::newRow("category folder not G and digits")
        << index.arg(R"(<Catalog name=\"up\" file=\"..\"><node name=\"y\" type=\"1\" file=\"canary\"/></Catalog>)")
        << QString() << QStringList {};
    QTest::newRow("hidden file names") << index.arg(
        R"(<node name=\"h\" type=\"1\" file=\".h.png\"/>)"
        R"(<node name=\"t\" type=\"2\" file=\"t.png\" thumbnail=\".t_small.png\"/>)"
        R"(<node name=\"ok\" type=\"1\" file=\"ok.png\"/>)")
                                       << QString() << QStringList {"node(file=ok.png,name=ok,type=1)"};
    QTest::newRow("item named as the package index")
        << index.arg(R"(<node name=\"i\" type=\"8\" file=\"index.XML\"/>)") << QString() << QStringList {};
    QTest::newRow("empty and duplicate category names")
        << index.arg(
               R"(<Catalog name=\"\" file=\"G1\"/><Catalog name=\"d\" file=\"G2\"/><Catalog name=\"d\" file=\"G3\"/>)")
        << QString() << QStringList {"Catalog(file=G2,name=d)", "Catalog(file=G3,name=d~1)"};
    // The number is the largest signed 64-bit value and cannot be raised, so the duplicate gets a
    // fresh "~1" after it.
    QTest::newRow("counter at its largest value")
        << index.arg(R"(<Catalog name=\"d~9223372036854775807\" file=\"G1\"/>)"
                     R"(<Catalog name=\"d~9223372036854775807\" file=\"G2\"/>)")
        << QString()
        << QStringList {"Catalog(file=G1,name=d~9223372036854775807)", "Catalog(file=G2,name=d~9223372036854775807~1)"};
    // A "/" would show the category at another node of the tree.
    QTest::newRow("category name with a slash")
        << index.arg(R"(<Catalog name=\"a\" file=\"G1\"><Catalog name=\"b/c\" file=\"G1\"/></Catalog>)")
        << QString("The package names a category \"b/c\"; a category name holds no \"/\".") << QStringList {};
    // The item before the cut is complete, but nothing of the package is imported.
    QTest::newRow("cut-off index") << "z.writestr('Index.xml', '<?xml version=\"1.0\"?><content><node name=\"x\" "
                                      "type=\"1\" file=\"x.png\"/><Catalog name=\"a\" file=\"G1\">')\n"
                                      "z.writestr('x.png', 'x')"
                                   << QString("The package's index is damaged or cut off.") << QStringList {};
}

void TestGalleryPackage::hostile()
{
    QFETCH(QString, code);
    QFETCH(QString, refusal);
    QFETCH(QStringList, shape);

    const QString canary = m_folder->app() + "/canary";
    QVERIFY(GalleryFolder::write(canary, "canary"));
    const QString package = m_out.path() + "/Hostile.kvc";
    QVERIFY(pythonZip(package, code, canary));
    const QStringList before = indexShape();

    // An empty refusal column means the import must succeed and leave importRefusal() empty.
    const bool imported = refusal.isEmpty();
    QCOMPARE((*m_store)->importResourcesToGallery(nullptr, nullptr, "bob/Target", package), imported);
    QCOMPARE((*m_store)->importRefusal(), refusal);
    m_store.reset();
    QCOMPARE(GalleryFolder::read(canary), QByteArray("canary"));
    if (!imported) {
        QCOMPARE(indexShape(), before);
        // QDir::System also lists broken symbolic links, which would otherwise go unnoticed.
        QCOMPARE(QDir(m_folder->userRoot() + "/G2").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList {});
        return;
    }
    QDomDocument doc;
    const QDomElement added = childNamed(indexRoot(userIndex(), doc), "Target").firstChildElement();
    QCOMPARE(added.attribute("name"), QString("Hostile"));
    // The fetched variable hides the function of the same name, hence the "::".
    QCOMPARE(::shape(added), shape);
    QVERIFY(!QFileInfo::exists(m_folder->userRoot() + "/G2/G1/Index.xml"));
}

// The tree widget in roundTrip() needs a QApplication, which QTEST_MAIN creates when Qt Widgets is
// in use. The moc output is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestGalleryPackage)
#include "tst_gallerypackage.moc"
