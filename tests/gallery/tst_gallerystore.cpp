/*
 * Checks the gallery store against real index files: a test writes the public and the user's
 * GalleryIndex.xml, opens a store for a fake user, calls it, and compares return values, warnings,
 * tree texts and what is left on disk. Index files and category folders have to be in place before
 * the store gets its user, because that is when it loads them. Each test builds its own gallery
 * folder, so none depends on what another did. Changes are mostly verified by parsing the index
 * file again instead of asking the store.
 */
#include "galleryfixture.h"
#include "qgalleryresourcemgr.h"
#include "qresourcepretreewidget.h"
#include "qtreewidgetitemcustom.h"
#include "xmlstream/qxmlstream.h"

#include <QDomDocument>
#include <QtTest>

namespace {

// Goes one level below the roots, giving texts such as "bob[My Library,Dogs]", or "bob[]" for a
// root without categories. Deeper categories do not appear and need a check of their own.
QStringList topTexts(const QTreeWidget &tree)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree.topLevelItem(i);
        QStringList children;
        for (int c = 0; c < top->childCount(); ++c)
            children.append(top->child(c)->text(0));
        texts.append(top->text(0) + "[" + children.join(',') + "]");
    }
    return texts;
}

// The element of a category path, read back from the index file itself.
QDomElement catalogOnDisk(const QString &indexPath, const QStringList &names)
{
    QDomDocument doc;
    // An unreadable index gives a null element. Its attributes read as empty, so a caller
    // comparing one with an expected value fails instead of crashing.
    if (!doc.setContent(GalleryFolder::read(indexPath)))
        return QDomElement();
    QDomElement e = doc.documentElement();
    for (const QString &name : names) {
        QDomElement found;
        // Stops at the first child with the wanted name, whatever its tag, so a resource item can
        // match as well as a category. If a name is not found, the element becomes null, and so
        // does the result whatever names follow.
        for (QDomElement c = e.firstChildElement(); !c.isNull() && found.isNull(); c = c.nextSiblingElement())
            found = c.attribute("name") == name ? c : QDomElement();
        e = found;
    }
    return e;
}

} // namespace

class TestGalleryStore : public QObject
{
    Q_OBJECT

private slots:
    void opening_data();
    void opening();
    void displayPaths_data();
    void displayPaths();
    void numbering_data();
    void numbering();
    void duplicatesAndNames();
    void counts();
    void removeClassify();
    void secondStoreSeesChanges();
    void rights_data();
    void rights();
    void treeItems();
};

void TestGalleryStore::opening_data()
{
    QTest::addColumn<QByteArray>("publicIndex"); // "missing", "dir" or the file's bytes
    QTest::addColumn<QByteArray>("userIndex");
    QTest::addColumn<QStringList>("tops");
    QTest::addColumn<QString>("outline");
    QTest::addColumn<QStringList>("warnings");

    // "Birds" has the same folder name as its parent without a clash, since a sub-category's
    // folder lies inside that of its parent.
    const QByteArray valid = GalleryFolder::index("<Catalog name=\"Animals\" file=\"G1\" type=\"0\">"
                                                  "<Catalog name=\"Birds\" file=\"G1\" type=\"0\"/></Catalog>");
    // The Catalog element is never closed, so the parser rejects the file although it can be
    // opened and read.
    const QByteArray broken = "<?xml version='1.0'?>\n<content><Catalog name=\"x\"></content>\n";
    const QString openPublic = "can't open file:%1/Gallerys/GalleryIndex.xml\n";
    const QString openUser = "can't open file:%1/Users/bob/Gallery/GalleryIndex.xml\n";

    // A missing public index leaves its root out of the tree, while a missing user index is
    // replaced by one with the default category. The outline text names only the user's root, not
    // the category just created.
    QTest::newRow("both missing") << QByteArray("missing") << QByteArray("missing") << QStringList {"bob[My Library]"}
                                  << "bob\n"
                                  << QStringList {openPublic, openUser};
    QTest::newRow("both valid") << valid << valid << QStringList {"Public Gallery[Animals]", "bob[Animals]"} << ""
                                << QStringList {};
    // In the outline each level is indented by one more tab. The user's root is listed without "My
    // Library", although the tree shows it.
    QTest::newRow("public valid, user missing")
        << valid << QByteArray("missing") << QStringList {"Public Gallery[Animals]", "bob[My Library]"}
        << "Public Gallery\n\tAnimals\n\t\tBirds\nbob\n"
        << QStringList {openUser};
    // A user index that exists but cannot be parsed is not replaced by a default one, so the root
    // stays empty. Each file gives two warnings, first the parser's and then the one with its
    // path.
    QTest::newRow("not well-formed") << broken << broken << QStringList {"bob[]"} << ""
                                     << QStringList {"cann't load the xml file!", openPublic,
                                            "cann't load the xml file!", openUser};
    // A folder in the index's place exists but cannot be opened as a file. That counts as a failed
    // load, not as a missing index, so no default category is made.
    QTest::newRow("index is a folder") << QByteArray("dir") << QByteArray("dir") << QStringList {"bob[]"} << ""
                                       << QStringList {
                                              "open XML file error!", openPublic, "open XML file error!", openUser};
}

void TestGalleryStore::opening()
{
    QFETCH(QByteArray, publicIndex);
    QFETCH(QByteArray, userIndex);
    QFETCH(QStringList, tops);
    QFETCH(QString, outline);
    QFETCH(QStringList, warnings);

    GalleryFolder g;
    const QString publicPath = g.publicRoot() + "/GalleryIndex.xml";
    const QString userPath = g.userRoot() + "/GalleryIndex.xml";
    // "dir" creates a folder at the path of the index itself, "missing" creates nothing, and
    // anything else is written as the file's bytes.
    for (const auto &[path, bytes] : {std::pair {publicPath, publicIndex}, std::pair {userPath, userIndex}}) {
        if (bytes == "dir")
            QVERIFY(QDir().mkpath(path));
        else if (bytes != "missing")
            QVERIFY(GalleryFolder::write(path, bytes));
    }

    // An administrator may change the public root, as rights() shows, so a refusal further down
    // cannot come from missing rights.
    FakeUser bob("bob", true);
    QResourcePreTreeWidget tree(nullptr, g.app());
    // Opened without a user, so that loading happens in init() below, where the log is already
    // listening.
    OpenStore store(g.app(), nullptr);
    QString text;
    for (QString &w : warnings)
        w.replace("%1", g.app());
    {
        WarningLog log;
        store->init(&bob);
        text = store->getString(&tree);
        // Joining the lines makes the comparison cover their order and number too, and a failure
        // shows both lists in full.
        QCOMPARE(log.lines().join("|"), warnings.join("|"));
    }
    QCOMPARE(topTexts(tree), tops);
    QCOMPARE(text, outline);

    // A file that did not load is kept byte for byte, through changes asked for and the store's end.
    store->addClassify("bob", "Other");
    store->addClassify("Public Gallery", "Other");
    // The store is ended before the files are read, so that anything it writes on closing would be
    // noticed.
    store.release();
    for (const auto &[path, bytes] : {std::pair {publicPath, publicIndex}, std::pair {userPath, userIndex}}) {
        if (bytes.contains("<Catalog name=\"x\">"))
            QCOMPARE(GalleryFolder::read(path), bytes);
    }
    // The default category is made on disk as well: a folder G1 and an element with no type
    // attribute, unlike categories added later, which carry type "0".
    if (userIndex == "missing") {
        QVERIFY(QFileInfo(g.userRoot() + "/G1").isDir());
        const QDomElement seeded = catalogOnDisk(userPath, {"My Library"});
        QCOMPARE(seeded.attribute("file"), QString("G1"));
        QVERIFY(!seeded.hasAttribute("type"));
    }
    // Even the request to add a category to the public gallery does not create its index.
    if (publicIndex == "missing")
        QVERIFY(!QFileInfo::exists(publicPath));
}

// A path is taken apart in two steps: its first part selects the public or the user's index, and
// the rest is followed name by name to an element and its folder. The columns after the path hold
// the expected result of each step.
void TestGalleryStore::displayPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("root"); // "public", "user" or "none"
    QTest::addColumn<QString>("rest");
    QTest::addColumn<QString>("element"); // its name attribute, "content" for a root, "null" when none
    QTest::addColumn<QString>("folder");

    QTest::newRow("public root") << "Public Gallery"
                                 << "public"
                                 << ""
                                 << "content"
                                 << "/Gallerys";
    QTest::newRow("public root with slash") << "Public Gallery/"
                                            << "public"
                                            << ""
                                            << "content"
                                            << "/Gallerys";
    QTest::newRow("public category") << "Public Gallery/Animals"
                                     << "public"
                                     << "Animals"
                                     << "Animals"
                                     << "/Gallerys/G1";
    // Folders nest as the categories do: Animals has G1 and Birds has G2, so the folder is G1/G2.
    QTest::newRow("sub-category") << "Public Gallery/Animals/Birds"
                                  << "public"
                                  << "Animals/Birds"
                                  << "Birds"
                                  << "/Gallerys/G1/G2";
    // The slash leaves an empty last name, which matches no category. The element is null, yet the
    // folder already has the slash appended to G1.
    QTest::newRow("trailing slash names nothing") << "Public Gallery/Animals/"
                                                  << "public"
                                                  << "Animals/"
                                                  << "null"
                                                  << "/Gallerys/G1/";
    // The first part only begins with "bob", so the user's index is not chosen. The remainder is
    // still kept and looked up in the public one.
    QTest::newRow("prefix of the user name is public") << "bobby/Animals"
                                                       << "public"
                                                       << "Animals"
                                                       << "Animals"
                                                       << "/Gallerys/G1";
    // Here the remainder is dropped: "Other/x" gives the public root itself and not a search for
    // "x".
    QTest::newRow("unknown root is the public root") << "Other/x"
                                                     << "public"
                                                     << ""
                                                     << "content"
                                                     << "/Gallerys";
    QTest::newRow("user root") << "bob"
                               << "user"
                               << ""
                               << "content"
                               << "/Users/bob/Gallery";
    QTest::newRow("user root with slash") << "bob/"
                                          << "user"
                                          << ""
                                          << "content"
                                          << "/Users/bob/Gallery";
    QTest::newRow("user category") << "bob/My Library"
                                   << "user"
                                   << "My Library"
                                   << "My Library"
                                   << "/Users/bob/Gallery/G1";
    // "Bob" is not the user "bob", so the path falls back to the public root and loses its
    // remainder.
    QTest::newRow("case matters") << "Bob/My Library"
                                  << "public"
                                  << ""
                                  << "content"
                                  << "/Gallerys";
}

void TestGalleryStore::displayPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, root);
    QFETCH(QString, rest);
    QFETCH(QString, element);
    QFETCH(QString, folder);

    GalleryFolder g;
    g.writePublic(R"(<Catalog name="Animals" file="G1" type="0"><Catalog name="Birds" file="G2" type="0"/></Catalog>)");
    g.writeUser(R"(<Catalog name="My Library" file="G1"/>)");
    FakeUser bob("bob", false);
    OpenStore store(g.app(), &bob);

    // The call changes the string it is given, cutting off the root part, so it works on a copy.
    QString edited = path;
    QXmlStream *xml = store->getXmlObjFromClassifyPath(&edited);
    QCOMPARE(edited, rest);
    // The public folder ends in "/Gallerys" and the user's in "/Gallery", which is enough to tell
    // whose index was returned.
    QCOMPARE(xml ? (store->rootFolder(xml).endsWith("/Gallerys") ? "public" : "user") : "none", root);
    // Starts non-empty to show that the folder is appended to the string and does not replace it,
    // hence the "x" in the last comparison.
    QString found = "x";
    const QDomNode node = store->getNodeAndFilepath(xml, edited, &found);
    QCOMPARE(node.isNull()                 ? QString("null")
            : node.nodeName() == "content" ? node.nodeName()
                                           : node.toElement().attribute("name"),
        element);
    QCOMPARE(found, "x" + g.app() + folder);
}

// The number for a new folder is that of the last category under the same parent plus one, raised
// further while a folder of that name exists. The rows vary the siblings and what already lies on
// disk.
void TestGalleryStore::numbering_data()
{
    QTest::addColumn<QByteArray>("children");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("made");

    const QByteArray g1g3 = R"(<Catalog name="a" file="G1" type="0"/><Catalog name="b" file="G3" type="0"/>)";
    QTest::newRow("after the last") << g1g3 << QStringList {} << "G4";
    // The index alone would give G4, but that folder exists, so the next number is taken.
    QTest::newRow("a folder in the way") << g1g3 << QStringList {"G4"} << "G5";
    // The file on disk is called "G4.file", so the name G4 is still free.
    QTest::newRow("a file in the way") << g1g3 << QStringList {"G4.file"} << "G4";
    // G2 comes last in the document, so the new folder is G3 although G5 is the highest number in
    // use.
    QTest::newRow("document order, not the highest")
        << QByteArray(R"(<Catalog name="a" file="G5" type="0"/><Catalog name="b" file="G2" type="0"/>)")
        << QStringList {} << "G3";
    // The resource item after the category is passed over; G7 is still the last category and G8
    // follows.
    QTest::newRow("items after the last category")
        << QByteArray(R"(<Catalog name="a" file="G7" type="0"/><node name="n" type="1" file="n.png"/>)")
        << QStringList {} << "G8";
    // With no digits after the G, counting starts as for an empty parent.
    QTest::newRow("no number") << QByteArray(R"(<Catalog name="a" file="Gx" type="0"/>)") << QStringList {} << "G1";
    QTest::newRow("empty parent") << QByteArray() << QStringList {} << "G1";
}

void TestGalleryStore::numbering()
{
    QFETCH(QByteArray, children);
    QFETCH(QStringList, existing);
    QFETCH(QString, made);

    GalleryFolder g;
    g.writeUser("<Catalog name=\"Top\" file=\"G1\" type=\"0\">" + children + "</Catalog>");
    // The parent's folder is made by hand, because the store did not create this category and the
    // new folder has to go inside it.
    QVERIFY(QDir().mkpath(g.userRoot() + "/G1"));
    for (const QString &name : existing) {
        if (name.endsWith(".file"))
            QVERIFY(GalleryFolder::write(g.userRoot() + "/G1/" + name, "x"));
        else
            QVERIFY(QDir().mkpath(g.userRoot() + "/G1/" + name));
    }
    FakeUser bob("bob", false);
    OpenStore store(g.app(), &bob);
    QVERIFY(store->addClassify("bob/Top", "New"));
    // Read while the store is still open, so addClassify() must have written the index before
    // returning.
    const QDomElement added = catalogOnDisk(g.userRoot() + "/GalleryIndex.xml", {"Top", "New"});
    QCOMPARE(added.attribute("file"), made);
    QCOMPARE(added.attribute("type"), QString("0"));
    QVERIFY(QFileInfo(g.userRoot() + "/G1/" + made).isDir());
}

void TestGalleryStore::duplicatesAndNames()
{
    GalleryFolder g;
    // Puts a category and a resource item side by side, as a new category may not take the name of
    // either.
    g.writeUser(R"(<Catalog name="Top" file="G1"/><node name="photo" type="1" file="photo.png"/>)");
    const QString indexPath = g.userRoot() + "/GalleryIndex.xml";
    const QByteArray before = GalleryFolder::read(indexPath);
    FakeUser bob("bob", false);
    OpenStore store(g.app(), &bob);
    {
        WarningLog log;
        QVERIFY(!store->addClassify("bob", "Top"));
        QVERIFY(!store->addClassify("bob", "photo"));
        QCOMPARE(log.lines(), QStringList({"the node had existed!\n", "the node had existed!\n"}));
    }
    // A slash would read as a separator in a category path and ".." as the parent folder, so
    // neither is accepted as a name.
    QVERIFY(!store->addClassify("bob", "a/b"));
    QVERIFY(!store->addClassify("bob", ".."));
    // A parent that does not exist is not created on the way.
    QVERIFY(!store->addClassify("bob/Missing", "New"));
    QVERIFY(!store->modifyClassifyName("bob/Top", "x/y"));
    QVERIFY(!store->modifyClassifyName("bob", "Renamed"));
    // All refused calls together must leave the index byte for byte as it was, and must not leave
    // behind a folder made before the refusal.
    QCOMPARE(GalleryFolder::read(indexPath), before);
    QCOMPARE(QDir(g.userRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList {});

    // Renaming changes the name attribute alone. The folder stays G1, so the files stored in it
    // keep their paths.
    QVERIFY(store->modifyClassifyName("bob/Top", "Renamed"));
    QCOMPARE(catalogOnDisk(indexPath, {"Renamed"}).attribute("file"), QString("G1"));
}

void TestGalleryStore::counts()
{
    GalleryFolder g;
    g.writeUser(R"(<Catalog name="Top" file="G1"><Catalog name="a" file="G1"/><node name="x" type="1" file="x"/>)"
                R"(<Catalog name="b" file="G2"/><node name="y" type="1" file="y"/><node name="z" type="2" file="z"/>)"
                R"(</Catalog>)");
    g.writePublic("");
    FakeUser bob("bob", false);
    OpenStore store(g.app(), &bob);
    // Categories and resource items both count: a, x, b, y and z make 5.
    QCOMPARE(store->classifyChildCounts("bob/Top"), 5);
    // Only direct children count, so the five below Top do not add to the root's 1.
    QCOMPARE(store->classifyChildCounts("bob"), 1);
    QCOMPARE(store->classifyChildCounts("Public Gallery"), 0);
    // An unknown category gives 0, the same as an empty one, so the result does not tell the two
    // apart.
    QCOMPARE(store->classifyChildCounts("bob/None"), 0);
    QVERIFY(store->isNodeNameExists("bob/Top", "x"));
    // "a" is there, but as a category; the check looks at resource items only.
    QVERIFY(!store->isNodeNameExists("bob/Top", "a"));

    // The default category goes only into an empty root.
    QString path = "Public Gallery";
    QVERIFY(!store->newDefaultNode(path)); // bob may not change the public root
    // The user may change this root, but it already holds Top, so no default category is added.
    path = "bob";
    QVERIFY(!store->newDefaultNode(path));
    path = "bob/Top";
    QVERIFY(!store->newDefaultNode(path));
}

void TestGalleryStore::removeClassify()
{
    GalleryFolder g;
    g.writeUser(R"(<Catalog name="Top" file="G1"><Catalog name="Sub" file="G2"/></Catalog>)"
                R"(<Catalog name="Hidden" file="G3"/><Catalog name="Linked" file="G4"/>)");
    const QString root = g.userRoot();
    QVERIFY(GalleryFolder::write(root + "/G1/a.png", "a"));
    QVERIFY(GalleryFolder::write(root + "/G1/G2/b.png", "b"));
    // A hidden file beside an ordinary one, to see which of them removal takes.
    QVERIFY(GalleryFolder::write(root + "/G3/.keep", "k"));
    QVERIFY(GalleryFolder::write(root + "/G3/c.png", "c"));
    QTemporaryDir outside;
    QVERIFY(GalleryFolder::write(outside.path() + "/canary", "canary"));
    QVERIFY(QDir().mkpath(root + "/G4"));
    // G4 holds one link to a folder and one to a file, both pointing outside the gallery. Deletion
    // that followed them would destroy the canary.
    QVERIFY(QFile::link(outside.path(), root + "/G4/away"));
    QVERIFY(QFile::link(outside.path() + "/canary", root + "/G4/file"));

    FakeUser bob("bob", false);
    OpenStore store(g.app(), &bob);
    QVERIFY(store->removeClassify("bob/Top"));
    // The sub-category's folder G2 and its file lie inside G1 and go with it.
    QVERIFY(!QFileInfo::exists(root + "/G1"));
    QVERIFY(store->removeClassify("bob/Hidden"));
    // The hidden file is left, and with it the folder G3, yet the call still reports success.
    QVERIFY(QFileInfo::exists(root + "/G3/.keep"));
    QVERIFY(!QFileInfo::exists(root + "/G3/c.png"));
    QVERIFY(store->removeClassify("bob/Linked"));
    QVERIFY(!QFileInfo::exists(root + "/G4"));
    // The links themselves are gone with G4, but what they point to is intact.
    QCOMPARE(GalleryFolder::read(outside.path() + "/canary"), QByteArray("canary"));

    // A root cannot be removed, with or without a trailing slash.
    QVERIFY(!store->removeClassify("bob"));
    QVERIFY(!store->removeClassify("bob/"));
    // The category went earlier in this test, so a second removal finds nothing and fails.
    QVERIFY(!store->removeClassify("bob/Top"));
    QCOMPARE(store->classifyChildCounts("bob"), 0);
    QVERIFY(QFileInfo(root + "/GalleryIndex.xml").isFile());
}

void TestGalleryStore::secondStoreSeesChanges()
{
    GalleryFolder g;
    g.writeUser(R"(<Catalog name="My Library" file="G1"/>)");
    FakeUser bob("bob", false);
    {
        // The inner block ends the first store before the second opens, so what the second shows
        // can only have come from the files.
        OpenStore first(g.app(), &bob);
        QVERIFY(first->addClassify("bob/My Library", "Cats"));
        QVERIFY(first->addClassify("bob", "Dogs"));
    }
    OpenStore second(g.app(), &bob);
    QTreeWidget plain;
    QResourcePreTreeWidget tree(nullptr, g.app());
    second->getString(&tree);
    QCOMPARE(topTexts(tree), QStringList {"bob[My Library,Dogs]"});
    // topTexts() does not reach this level, so the nested category is looked up directly.
    QCOMPARE(tree.topLevelItem(0)->child(0)->child(0)->text(0), QString("Cats"));
}

void TestGalleryStore::rights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("user, public") << "bob" << false << "Public Gallery" << false;
    QTest::newRow("administrator, public") << "Administrator" << true << "Public Gallery" << true;
    QTest::newRow("user, own") << "bob" << false << "bob" << true;
    // A root name that merely begins like the public one is treated as the public root, with the
    // same rights: refused for a user, allowed for an administrator in the next row.
    QTest::newRow("user, look-alike root") << "bob" << false << "Public Gallery2" << false;
    QTest::newRow("administrator, look-alike root") << "Administrator" << true << "Public Gallery2" << true;
}

void TestGalleryStore::rights()
{
    QFETCH(QString, user);
    QFETCH(bool, admin);
    QFETCH(QString, root);
    QFETCH(bool, allowed);

    GalleryFolder g;
    const QByteArray body = R"(<Catalog name="Top" file="G1"><node name="x" type="1" file="x.png"/></Catalog>)";
    g.writePublic(body);
    g.writeUser(body, user);
    QVERIFY(GalleryFolder::write(g.publicRoot() + "/G1/x.png", "x"));
    QVERIFY(GalleryFolder::write(g.userRoot(user) + "/G1/x.png", "x"));
    // Any root other than the user's own name leads to the public index, including the look-alike.
    const QString indexPath = (root == user ? g.userRoot(user) : g.publicRoot()) + "/GalleryIndex.xml";
    const QByteArray before = GalleryFolder::read(indexPath);

    FakeUser who(user, admin);
    OpenStore store(g.app(), &who);
    // The five calls build on each other: Top becomes Top2, its item x becomes y, and then the
    // item and the category are removed. When changes are refused, nothing was renamed, so the
    // later calls have to use the old names to reach existing entries.
    QCOMPARE(store->addClassify(root, "New"), allowed);
    QCOMPARE(store->modifyClassifyName(root + "/Top", "Top2"), allowed);
    const QString top = root + (allowed ? "/Top2" : "/Top");
    QCOMPARE(store->modifyResourceName(top, 0, "y"), allowed);
    QCOMPARE(store->removeResource(top, allowed ? "y" : "x"), allowed);
    QCOMPARE(store->removeClassify(top), allowed);
    store.release();
    if (!allowed) {
        QCOMPARE(GalleryFolder::read(indexPath), before);
        QVERIFY(QFileInfo::exists(g.publicRoot() + "/G1/x.png"));
    } else {
        // The category New was given the next number, G2, so a missing G1 shows that the removal
        // of Top took its folder along.
        QVERIFY(!QFileInfo::exists(QFileInfo(indexPath).absolutePath() + "/G1"));
    }
}

void TestGalleryStore::treeItems()
{
    GalleryFolder g;
    g.writePublic(
        R"(<Catalog name="A" file="G1"><node name="n" type="1" file="n"/><Catalog name="B" file="G2"/></Catalog>)");
    FakeUser bob("bob", false);
    OpenStore store(g.app(), &bob);
    QResourcePreTreeWidget tree(nullptr, g.app());
    store->getString(&tree);
    QCOMPARE(tree.columnCount(), 1);
    QVERIFY(tree.isHeaderHidden());
    QList<QTreeWidgetItem *> all;
    // The iterator visits a parent before its children, so the order is Public Gallery, A, B, bob,
    // My Library, and index 2 below is B. The resource item "n" gets no tree item.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        all.append(*it);
    QCOMPARE(all.size(), 5); // two roots, A, B and the seeded "My Library"
    for (QTreeWidgetItem *item : all) {
        // 0x23 is Qt's selectable (1), editable (2) and enabled (32) together; dragging, dropping
        // and check boxes are off.
        QCOMPARE(int(item->flags()), 0x23);
        // The items carry the standard type, so the type cannot identify them as
        // QTreeWidgetItemCustom. The cast below relies on the tree creating no other kind.
        QCOMPARE(item->type(), int(QTreeWidgetItem::Type));
        QCOMPARE(static_cast<QTreeWidgetItemCustom *>(item)->m_pTree, &tree);
    }
    QCOMPARE(QResourcePreTreeWidget::displayPath(all.at(2)), QString("Public Gallery/A/B"));

    // A user whose name reads as the public root's gets no library of their own.
    WarningLog log;
    // The name differs from "Public Gallery" only in case. Elsewhere case separates names, but
    // here the two count as equal: one warning is given, the tree shows only the public root, and
    // no user folder is made.
    FakeUser lookalike("public gallery", false);
    OpenStore other(g.app(), &lookalike);
    QCOMPARE(log.lines().size(), 1);
    QResourcePreTreeWidget otherTree(nullptr, g.app());
    other->getString(&otherTree);
    QCOMPARE(topTexts(otherTree), QStringList {"Public Gallery[A]"});
    QVERIFY(!QFileInfo::exists(g.app() + "/Users/public gallery"));
}

QTEST_MAIN(TestGalleryStore)
#include "tst_gallerystore.moc"
