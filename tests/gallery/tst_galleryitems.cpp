/*
 * Checks how a gallery store looks up, renames and removes items by position and by name, and what
 * that does to the index and to the files beside it. Before each test, init() writes a small
 * library into a folder of its own and then opens a store on it for the user bob. Tests that need
 * another index close the store, rewrite the index and open a new store, so that their checks see
 * the new content. The rename and removal tests look at the disk as well as at the return value,
 * since the index and the files have to change together.
 */
#include "galleryfixture.h"
#include "qgalleryresourcemgr.h"

#include <QtTest>

// Qt Test runs the private slots in turn, with init() before and cleanup() after each run of a
// test. A slot ending in _data fills the table for the test it is named after, which then runs
// once per row on a fresh library.
class TestGalleryItems : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void byIndex_data();
    void byIndex();
    void byName_data();
    void byName();
    void fileOutsideLibrary_data();
    void fileOutsideLibrary();
    void rename();
    void refusedRenames_data();
    void refusedRenames();
    void removal_data();
    void removal();
    void nameFormsSkipCategories();
    void sharedFileKept();

private:
    QString indexPath() const { return m_folder->userRoot() + "/GalleryIndex.xml"; }
    // G1 is the folder that the indexes written here give to the category Top; an index that gives
    // Top another folder would need another path.
    QString category() const { return m_folder->userRoot() + "/G1"; }

    // The store is given the folder's path and a bare pointer to the user, so it has to be
    // destroyed first. This order of declaration does that even without cleanup(), as members are
    // destroyed in reverse.
    std::unique_ptr<GalleryFolder> m_folder;
    std::unique_ptr<FakeUser> m_user;
    std::unique_ptr<OpenStore> m_store;
};

// The category Top holds, in order: category A, item x, category B, item y, and more items.
void TestGalleryItems::init()
{
    m_folder = std::make_unique<GalleryFolder>();
    m_folder->writePublic("");
    // Top has eight children, six of them items. Positions skip the categories: x is 0, y is 1,
    // cat.png is 2, tpl is 3, readme is 4 and the item A is 5. The indexes and counts in the tests
    // rest on this order, so an element added in the middle shifts them.
    m_folder->writeUser(R"(<Catalog name="Top" file="G1" type="0">)"
                        R"(<Catalog name="A" file="G2" type="0"/>)"
                        R"(<node name="x" type="1" file="x.png" sizeX="320"/>)"
                        R"(<Catalog name="B" file="G3" type="0"/>)"
                        R"(<node name="y" type="2" file="y.kvt" sizeX="10" sizeY="20"/>)"
                        R"(<node name="" type="1" file="cat.png"/>)"
                        R"(<node name="tpl" type="2" file="tpl.kvt" thumbnail="tpl_small.png"/>)"
                        R"(<node name="readme" type="8" file="README"/>)"
                        R"(<node name="A" type="1" file="a.png"/>)"
                        R"(</Catalog>)");
    // Each file holds its own name as content, which lets sharedFileKept() recognise x.png as the
    // file written here.
    for (const char *name : {"x.png", "y.kvt", "cat.png", "tpl.kvt", "tpl_small.png", "README", "a.png"})
        QVERIFY(GalleryFolder::write(category() + "/" + name, name));
    m_user = std::make_unique<FakeUser>("bob", false);
    m_store = std::make_unique<OpenStore>(m_folder->app(), m_user.get());
}

void TestGalleryItems::cleanup()
{
    // The reverse of the order in init(), because the store was given the user and a path in the
    // folder. A test may have reset the store already; resetting an empty pointer does nothing.
    m_store.reset();
    m_user.reset();
    m_folder.reset();
}

void TestGalleryItems::byIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");

    // x has a sizeX but no sizeY, and the missing one reads as 0.
    QTest::newRow("first item after a category") << 0 << true << 1 << "x"
                                                 << "x.png" << QSize(320, 0);
    QTest::newRow("categories do not count") << 1 << true << 2 << "y"
                                             << "y.kvt" << QSize(10, 20);
    // With neither size attribute present the size is 200 by 200, unlike x, where one of the two
    // is given.
    QTest::newRow("empty name gives the file") << 2 << true << 1 << "cat.png"
                                               << "cat.png" << QSize(200, 200);
    // The item A is the eighth child, but the two categories ahead of it do not count, which makes
    // it position 5.
    QTest::newRow("last item") << 5 << true << 1 << "A"
                               << "a.png" << QSize(200, 200);
    // 6 is less than the eight children of Top yet past its last item, so a bound taken from the
    // child count would let it through.
    QTest::newRow("below the child count, past the items") << 6 << false << 0 << ""
                                                           << "" << QSize();
    QTest::newRow("negative") << -1 << false << 0 << ""
                              << "" << QSize();
    QTest::newRow("far too large") << 99 << false << 0 << ""
                                   << "" << QSize();
}

void TestGalleryItems::byIndex()
{
    QFETCH(int, index);
    QFETCH(bool, found);
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QSize, size);

    // Start values that no row expects: they show that a failed lookup leaves the type, the name
    // and the file as they were.
    int gotType = -7;
    QString gotName = "unchanged", gotFile = "unchanged";
    QSize gotSize(-7, -7);
    QCOMPARE((*m_store)->getFileInfoByIndex("bob/Top", index, gotType, gotName, gotFile, gotSize), found);
    if (!found) {
        QCOMPARE(gotType, -7);
        QCOMPARE(gotName, QString("unchanged"));
        QCOMPARE(gotFile, QString("unchanged"));
        return;
    }
    QCOMPARE(gotType, type);
    QCOMPARE(gotName, name);
    QCOMPARE(gotFile, category() + "/" + file);
    QCOMPARE(gotSize, size);
}

void TestGalleryItems::byName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");

    QTest::newRow("item") << "bob/Top"
                          << "y" << true << 2 << "/G1/y.kvt";
    // The category A precedes the item A and is what this lookup returns, with type 0 and its
    // folder G1/G2 as the file. Removal by name passes over the category instead, as
    // nameFormsSkipCategories() checks.
    QTest::newRow("a category ahead of an item of its name") << "bob/Top"
                                                             << "A" << true << 0 << "/G1/G2";
    QTest::newRow("missing name") << "bob/Top"
                                  << "z" << false << 0 << "";
    QTest::newRow("missing category") << "bob/None"
                                      << "x" << false << 0 << "";
    QTest::newRow("absent public items") << "Public Gallery/Top"
                                         << "x" << false << 0 << "";
}

void TestGalleryItems::byName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(int, type);
    QFETCH(QString, file);

    int gotType = -7;
    QString gotFile;
    QSize gotSize;
    QCOMPARE((*m_store)->getFileInfoByResName(path, name, gotType, gotFile, gotSize), found);
    // The rows hold paths relative to the user root, because the root is known only at run time.
    if (found) {
        QCOMPARE(gotType, type);
        QCOMPARE(gotFile, m_folder->userRoot() + file);
    }
}

void TestGalleryItems::fileOutsideLibrary_data()
{
    QTest::addColumn<QByteArray>("item"); // the one item of the category "Top/Inner"
    QTest::addColumn<bool>("found");
    QTest::newRow("plain") << QByteArray(R"(<node name="n" type="1" file="x.png"/>)") << true;
    // Four steps up from G1/G2 end two levels above the user root.
    QTest::newRow("climbing out") << QByteArray(R"(<node name="n" type="1" file="../../../../canary"/>)") << false;
    QTest::newRow("absolute") << QByteArray(R"(<node name="n" type="1" file="/etc/passwd"/>)") << false;
    // This leads to G1/x.png, which init() created and which is inside the library. Even so it is
    // refused: the file has to lie in the folder of the item's own category.
    QTest::newRow("up into the library") << QByteArray(R"(<node name="n" type="1" file="../x.png"/>)") << false;
}

// An index that names a file elsewhere hands out no path that could be inserted into a page.
void TestGalleryItems::fileOutsideLibrary()
{
    QFETCH(QByteArray, item);
    QFETCH(bool, found);
    // Closed before the index is rewritten and opened again afterwards, so that the lookups cannot
    // answer from the index init() wrote.
    m_store.reset();
    m_folder->writeUser(R"(<Catalog name="Top" file="G1" type="0"><Catalog name="Inner" file="G2" type="0">)" + item
        + "</Catalog></Catalog>");
    QVERIFY(GalleryFolder::write(category() + "/G2/x.png", "x"));
    m_store = std::make_unique<OpenStore>(m_folder->app(), m_user.get());
    int type = -1;
    QString name, file;
    QSize size;
    QCOMPARE((*m_store)->getFileInfoByIndex("bob/Top/Inner", 0, type, name, file, size), found);
    // Both lookups must apply the same rule. They write to the same variables, so the path
    // compared below is the one from the lookup by name.
    QCOMPARE((*m_store)->getFileInfoByResName("bob/Top/Inner", "n", type, file, size), found);
    if (found)
        QCOMPARE(file, category() + "/G2/x.png");
}

void TestGalleryItems::rename()
{
    // Only the base name changes: tpl.kvt and tpl_small.png keep their endings, and the file and
    // its thumbnail move together.
    QVERIFY((*m_store)->modifyResourceName("bob/Top", "tpl", "tiger"));
    QVERIFY(QFileInfo::exists(category() + "/tiger.kvt"));
    QVERIFY(QFileInfo::exists(category() + "/tiger_small.png"));
    QVERIFY(!QFileInfo::exists(category() + "/tpl.kvt"));
    QVERIFY(!QFileInfo::exists(category() + "/tpl_small.png"));
    // Position 4 is readme, whose file README has no suffix, so the new file is plain x2.
    QVERIFY((*m_store)->modifyResourceName("bob/Top", 4, "x2"));
    QVERIFY(QFileInfo::exists(category() + "/x2"));
    // Position 0 is x, which has no thumbnail. The rename has to succeed without one and must not
    // create one.
    QVERIFY((*m_store)->modifyResourceName("bob/Top", 0, "photo"));
    QVERIFY(QFileInfo::exists(category() + "/photo.png"));
    QVERIFY(!QFileInfo::exists(category() + "/photo_small.png"));

    // A fresh store reads the renamed items back.
    m_store.reset();
    // This local store also uses m_user; it is destroyed when the test returns, before cleanup()
    // frees the user.
    OpenStore again(m_folder->app(), m_user.get());
    int type = 0;
    QString name, file;
    QSize size;
    // The former tpl is still at position 3, as a rename keeps an item's place in the category.
    QVERIFY(again->getFileInfoByIndex("bob/Top", 3, type, name, file, size));
    QCOMPARE(name, QString("tiger"));
    QCOMPARE(file, category() + "/tiger.kvt");
    QVERIFY(again->getFileInfoByResName("bob/Top", "photo", type, file, size));
}

void TestGalleryItems::refusedRenames_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("inTheWay"); // a file already in the category folder

    QTest::newRow("file name taken") << "x"
                                     << "taken"
                                     << "taken.png";
    // tpl.kvt could become taken.kvt, but its thumbnail cannot become taken_small.png. One
    // obstacle refuses the whole rename, so tpl.kvt has to keep its old name too.
    QTest::newRow("thumbnail name taken") << "tpl"
                                          << "taken"
                                          << "taken_small.png";
    // The name becomes part of a file name, so separators in it would move the file to another
    // folder.
    QTest::newRow("path as name") << "x"
                                  << "../../x"
                                  << "";
    QTest::newRow("hidden name") << "x"
                                 << ".x"
                                 << "";
    QTest::newRow("empty name") << "x"
                                << ""
                                << "";
    QTest::newRow("unknown item") << "nothing"
                                  << "z"
                                  << "";
    // B exists, but as a category, and renaming by name reaches items only.
    QTest::newRow("a category by name") << "B"
                                        << "z"
                                        << "";
}

void TestGalleryItems::refusedRenames()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(QString, inTheWay);

    // Written before the snapshots below, so that the obstacle belongs to the expected list of
    // files.
    if (!inTheWay.isEmpty())
        QVERIFY(GalleryFolder::write(category() + "/" + inTheWay, "keep"));
    const QByteArray before = GalleryFolder::read(indexPath());
    const QStringList files = QDir(category()).entryList(QDir::Files);
    // A refusal must leave no half-done work: the index stays the same byte for byte, no file
    // appears or disappears, and the file in the way still reads "keep", so it was not
    // overwritten.
    QVERIFY(!(*m_store)->modifyResourceName("bob/Top", oldName, newName));
    QCOMPARE(GalleryFolder::read(indexPath()), before);
    QCOMPARE(QDir(category()).entryList(QDir::Files), files);
    if (!inTheWay.isEmpty())
        QCOMPARE(GalleryFolder::read(category() + "/" + inTheWay), QByteArray("keep"));
}

void TestGalleryItems::removal_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("gone");

    // The file name is split at its first dot into photo and .big.jpg, which gives
    // photo_small.big.jpg as the thumbnail. Since that one exists, photo_small.png stays.
    QTest::newRow("first-dot suffix") << "photo.big.jpg"
                                      << QStringList {"photo.big.jpg", "photo_small.big.jpg", "photo_small.png"}
                                      << QStringList {"photo.big.jpg", "photo_small.big.jpg"};
    // Here photo_small.big.jpg is missing, so the thumbnail is looked for as photo_small.png.
    QTest::newRow("png fallback") << "photo.big.jpg" << QStringList {"photo.big.jpg", "photo_small.png"}
                                  << QStringList {"photo.big.jpg", "photo_small.png"};
    // photo_small.jpg.png is neither photo_small.jpg nor photo_small.png, so it is not taken for
    // the thumbnail.
    QTest::newRow("no thumbnail") << "photo.jpg" << QStringList {"photo.jpg", "photo_small.jpg.png"}
                                  << QStringList {"photo.jpg"};
}

void TestGalleryItems::removal()
{
    QFETCH(QString, file);
    QFETCH(QStringList, present);
    QFETCH(QStringList, gone);

    m_store.reset();
    // The element has no thumbnail attribute, so the thumbnail's name has to be worked out from
    // the file name.
    m_folder->writeUser(
        R"(<Catalog name="Top" file="G1"><node name="photo" type="1" file=")" + file.toUtf8() + R"("/></Catalog>)");
    for (const QString &name : present)
        QVERIFY(GalleryFolder::write(category() + "/" + name, "x"));
    m_store = std::make_unique<OpenStore>(m_folder->app(), m_user.get());
    QVERIFY((*m_store)->removeResource("bob/Top", "photo"));
    QCOMPARE((*m_store)->classifyChildCounts("bob/Top"), 0);
    for (const QString &name : present)
        QCOMPARE(QFileInfo::exists(category() + "/" + name), !gone.contains(name));
}

void TestGalleryItems::nameFormsSkipCategories()
{
    // The item A comes after the category A: the name forms that change things reach the item.
    QVERIFY((*m_store)->removeResource("bob/Top", "A"));
    QVERIFY(!QFileInfo::exists(category() + "/a.png"));
    QCOMPARE((*m_store)->classifyChildCounts("bob/Top/A"), 0);
    // This count includes categories: eight children less the item A leave seven, and the refused
    // removal of B changes nothing.
    QCOMPARE((*m_store)->classifyChildCounts("bob/Top"), 7);
    QVERIFY(!(*m_store)->removeResource("bob/Top", "B"));
    QCOMPARE((*m_store)->classifyChildCounts("bob/Top"), 7);

    // An index entry with a path as its file is dropped without touching anything outside.
    m_store.reset();
    QTemporaryDir outside;
    // The user root is one level above G1, which is where ../canary leads from the category
    // folder.
    QVERIFY(GalleryFolder::write(m_folder->userRoot() + "/canary", "canary"));
    m_folder->writeUser(R"(<Catalog name="Top" file="G1"><node name="evil" type="1" file="../canary"/>)"
                        R"(<node name="evil2" type="1" file="x.png" thumbnail="../canary"/></Catalog>)");
    m_store = std::make_unique<OpenStore>(m_folder->app(), m_user.get());
    QVERIFY((*m_store)->removeResource("bob/Top", "evil"));
    // The file of evil2 is a plain name, but its thumbnail is a path, and that alone refuses the
    // rename.
    QVERIFY(!(*m_store)->modifyResourceName("bob/Top", "evil2", "z"));
    // With evil gone, evil2 has moved up to position 0. Its own x.png is deleted while its
    // thumbnail path is not followed.
    QVERIFY((*m_store)->removeResource("bob/Top", 0));
    QCOMPARE(GalleryFolder::read(m_folder->userRoot() + "/canary"), QByteArray("canary"));
    QVERIFY(!QFileInfo::exists(category() + "/x.png"));
}

void TestGalleryItems::sharedFileKept()
{
    // Two elements naming one file, as an older add could leave them: removing one keeps the file.
    m_store.reset();
    // x.png is the file of one element and the thumbnail of the other, so both attributes count as
    // a use of the file.
    m_folder->writeUser(R"(<Catalog name="Top" file="G1"><node name="one" type="1" file="x.png"/>)"
                        R"(<node name="two" type="2" file="y.kvt" thumbnail="x.png"/></Catalog>)");
    m_store = std::make_unique<OpenStore>(m_folder->app(), m_user.get());
    QVERIFY((*m_store)->removeResource("bob/Top", "one"));
    QCOMPARE(GalleryFolder::read(category() + "/x.png"), QByteArray("x.png"));
    // No element names x.png after this, so it is deleted together with y.kvt.
    QVERIFY((*m_store)->removeResource("bob/Top", "two"));
    QVERIFY(!QFileInfo::exists(category() + "/x.png"));
    QVERIFY(!QFileInfo::exists(category() + "/y.kvt"));
}

QTEST_MAIN(TestGalleryItems)
#include "tst_galleryitems.moc"
