/*
 * Exercises adding items to a gallery category and listing them, against real files, the real zip
 * plug-in and injected write failures. Before each test or data row, init() builds a fresh folder
 * with a public and a personal index and opens a store; tests then add through the store and
 * compare the index, the category's folder and the returned records. A store writes its index back
 * as it closes, so a test that prepares its own index closes the store first and opens it again
 * afterwards. The last tests bound the memory that reading large thumbnails takes.
 */
#include "failingfilecalls.h"
#include "galleryarchiver.h"
#include "galleryfixture.h"
#include "galleryviews.h"
#include "qgalleryresourcemgr.h"
#include "qresourcepretreewidget.h"
#include "qtreewidgetitemcustom.h"
#include "sharedtypes.h"
#include "tagresourceitems.h"

#include <QDomDocument>
#include <QImage>
#include <QImageReader>
#include <QScopeGuard>
#include <QtTest>

namespace {

// A small picture whose every pixel differs, so that a scaled copy shows how it was scaled.
QImage patternImage()
{
    // The largest values are 210, 200 and 120, so no channel overflows. At 8 x 6 it has the 4:3
    // shape of the 100 x 75 thumbnails.
    QImage image(8, 6, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 40, (x + y) * 10));
    return image;
}

// A resource-item package made by the real zip plug-in from the given files.
bool makePackage(const QString &archive, const QMap<QString, QByteArray> &files)
{
    // The files are laid out in a temporary folder first because the archiver adds a whole folder;
    // it is removed again on return.
    QTemporaryDir content;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!GalleryFolder::write(content.path() + "/" + it.key(), it.value()))
            return false;
    }
    GalleryArchiver zip(KARVELO_BIN_DIR);
    // A plug-in that did not load gives no archiver, which ends here as false instead of a call
    // through null.
    return zip.archiver() && zip.archiver()->openArchive(archive, 1)
        && zip.archiver()->addFolderToArchive(content.path(), archive);
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Owns the records a listing fills in, with their images, and frees both even when a failed check
// returns early. An image may be null.
struct Records
{
    QList<tagResourceItems *> list;
    ~Records()
    {
        for (tagResourceItems *r : list) {
            delete r->image;
            delete r;
        }
    }
};

// The peak resident memory of this process in kB, after resetting it when reset is set.
qint64 peakResidentKb(bool reset)
{
    if (reset) {
        // Writing 5 to this Linux file sets the peak back to the current resident size. Where that
        // is refused the result is -1, which the caller takes as a reason to skip.
        QFile refs("/proc/self/clear_refs");
        if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1)
            return -1;
    }
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The line reads like "VmHWM:   12345 kB": cutting its six-character label, trimming and
    // taking the first word leaves 12345.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// A picture of one colour, of the given size, in the given format. A BMP gets a byte per pixel,
// so that a long one stays small on disk; "bmp header" is the start of a 24-bit BMP of that size:
// its header and one row of pixels, enough for a reader to tell the size.
bool writePicture(const QString &path, const QByteArray &format, QSize size)
{
    if (format == "bmp header") {
        // BMP rows are padded to a multiple of four bytes. A width of 5000 takes 15000 bytes,
        // already a multiple; a width of 5 would take 15, padded to 16.
        const quint32 row = (quint32(size.width()) * 3 + 3) & ~3u;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // BMP numbers are little-endian, while QDataStream writes big-endian unless told
        // otherwise.
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("BM", 2);
        // The pixels start at 54, after the 14-byte file header and the 40-byte information
        // header. The size written is that of the full picture, though only one row follows.
        out << quint32(54 + row * quint32(size.height())) << quint32(0) << quint32(54);
        out << quint32(40) << qint32(size.width()) << qint32(size.height()) << quint16(1) << quint16(24) << quint32(0)
            << quint32(row * quint32(size.height())) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
        bytes.append(QByteArray(int(row), '\x80'));
        return GalleryFolder::write(path, bytes);
    }
    if (format == "bmp") {
        QImage image(size, QImage::Format_Indexed8);
        image.setColorTable({QColor(Qt::darkCyan).rgb(), qRgb(255, 255, 255)});
        // In an indexed image this fills with colour number 0, the dark cyan of the table.
        image.fill(0);
        return image.save(path, "BMP");
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image.save(path, format.constData());
}

// Gives one value per node, in document order across the whole index. A missing attribute shows as
// "-", which tells it from an empty one, and an index that cannot be read gives an empty list.
QStringList itemAttributes(const QString &indexPath, const QString &attribute)
{
    QDomDocument doc;
    doc.setContent(GalleryFolder::read(indexPath));
    QStringList values;
    const QDomNodeList nodes = doc.elementsByTagName("node");
    for (int i = 0; i < nodes.size(); ++i)
        values.append(nodes.at(i).toElement().attribute(attribute, "-"));
    return values;
}

} // namespace

class TestGalleryAdd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void templatesGetFreeNames();
    void resourceItemsGetFreeNames();
    void namesInTheWay_data();
    void namesInTheWay();
    void failedCopyAddsNothing();
    void failedIndexWriteAddsNothing();
    void failedWriteAddsNothing_data();
    void failedWriteAddsNothing();
    void defaultCategory_data();
    void defaultCategory();
    void listing();
    void listingFillsNames_data();
    void listingFillsNames();
    void listingWithoutPlugin();
    void treeListsCurrentCategory();
    void hugeThumbnailsAreReadSmall();
    void thumbnailsStayWithinTheBound_data();
    void thumbnailsStayWithinTheBound();

private:
    QString userIndex() const { return m_folder->userRoot() + "/GalleryIndex.xml"; }
    QString library() const { return m_folder->userRoot() + "/G1"; }
    void open(bool admin = false);

    std::unique_ptr<GalleryFolder> m_folder;
    std::unique_ptr<FakeUser> m_user;
    std::unique_ptr<OpenStore> m_store;
    QTemporaryDir m_sources;
};

void TestGalleryAdd::init()
{
    // A new folder for each test and data row, so names taken by one do not push the next to "~0".
    // The sources folder, in contrast, is shared by the whole run.
    m_folder = std::make_unique<GalleryFolder>();
    m_folder->writePublic(R"(<Catalog name="Shared" file="G1" type="0"/>)");
    QVERIFY(QDir().mkpath(m_folder->publicRoot() + "/G1"));
    m_folder->writeUser(R"(<Catalog name="My Library" file="G1"/>)");
    QVERIFY(QDir().mkpath(library()));
    // A link, so that listingWithoutPlugin can remove the plug-in from this folder without
    // touching the built one.
    QVERIFY(QFile::link(QString(KARVELO_BIN_DIR) + "/Packrell.so", m_folder->app() + "/Packrell.so"));
    open();
}

void TestGalleryAdd::open(bool admin)
{
    // The old store goes before its user is replaced, so the user it was opened for still exists
    // while it closes.
    m_store.reset();
    m_user = std::make_unique<FakeUser>(admin ? "Administrator" : "bob", admin);
    m_store = std::make_unique<OpenStore>(m_folder->app(), m_user.get());
}

void TestGalleryAdd::cleanup()
{
    // The store goes first because it may write its index into the folder while closing.
    m_store.reset();
    m_folder.reset();
}

void TestGalleryAdd::templatesGetFreeNames()
{
    const QString source = m_sources.path() + "/photo.png";
    QVERIFY(patternImage().save(source));
    const QByteArray sourceBytes = GalleryFolder::read(source);
    for (int i = 0; i < 3; ++i)
        QVERIFY((*m_store)->addResitemInClassify("bob/My Library", source, RES_TEMPLATE));

    // The first copy keeps its name; later ones count up from ~0. The name, the file and the
    // thumbnail carry the same number, so that the three stay recognisable as one item.
    QCOMPARE(itemAttributes(userIndex(), "name"), QStringList({"photo", "photo~0", "photo~1"}));
    QCOMPARE(itemAttributes(userIndex(), "file"), QStringList({"photo.png", "photo~0.png", "photo~1.png"}));
    QCOMPARE(itemAttributes(userIndex(), "thumbnail"),
        QStringList({"photo_small.png", "photo~0_small.png", "photo~1_small.png"}));
    QCOMPARE(itemAttributes(userIndex(), "type"), QStringList({"2", "2", "2"}));
    QCOMPARE(GalleryFolder::read(source), sourceBytes);
    // The thumbnail must not appear beside the source. This exact list holds only while no earlier
    // test has put other files into the shared sources folder.
    QCOMPARE(QDir(m_sources.path()).entryList(QDir::Files), QStringList {"photo.png"});

    // Both sides grow by 12.5, and the fast transformation repeats source pixels without blending.
    // A smooth scale or another size would differ from this pattern.
    const QImage expected = patternImage().scaled(100, 75, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (const char *name : {"photo_small.png", "photo~0_small.png", "photo~1_small.png"}) {
        const QImage thumbnail(library() + "/" + QString(name));
        QCOMPARE(thumbnail.size(), QSize(100, 75));
        QCOMPARE(thumbnail.convertToFormat(QImage::Format_RGB32), expected);
    }
    QCOMPARE(GalleryFolder::read(library() + "/photo~1.png"), sourceBytes);

    // a.b.png keeps "a.b" as its name and takes its thumbnail from the first dot.
    const QString dotted = m_sources.path() + "/a.b.png";
    QVERIFY(patternImage().save(dotted));
    QVERIFY((*m_store)->addResitemInClassify("bob/My Library", dotted, RES_TEMPLATE));
    QVERIFY((*m_store)->addResitemInClassify("bob/My Library", dotted, RES_TEMPLATE));
    // The number goes after the part before the first dot, so the second "a.b" becomes "a~0" and
    // not "a.b~0". The first three entries are the photos added above.
    QCOMPARE(itemAttributes(userIndex(), "name").mid(3), QStringList({"a.b", "a~0"}));
    QCOMPARE(itemAttributes(userIndex(), "thumbnail").mid(3), QStringList({"a_small.png", "a~0_small.png"}));
}

void TestGalleryAdd::resourceItemsGetFreeNames()
{
    const QString source = m_sources.path() + "/Graphics.resitem";
    QVERIFY(makePackage(source, {{"preview.png", pngBytes(patternImage())}, {"page.xml", "<page/>"}}));
    for (int i = 0; i < 3; ++i)
        QVERIFY((*m_store)->addResitemInClassify("bob/My Library", source, RES_RESITEM));
    QCOMPARE(itemAttributes(userIndex(), "name"), QStringList({"Graphics", "Graphics~0", "Graphics~1"}));
    QCOMPARE(itemAttributes(userIndex(), "file"),
        QStringList({"Graphics.resitem", "Graphics~0.resitem", "Graphics~1.resitem"}));
    // Resource items get no thumbnail attribute, since their picture comes from the preview inside
    // the package.
    QCOMPARE(itemAttributes(userIndex(), "thumbnail"), QStringList({"-", "-", "-"}));

    // addResource keeps the name it is given less its last suffix.
    const QString plain = m_sources.path() + "/clip.wav";
    QVERIFY(GalleryFolder::write(plain, "wav"));
    QVERIFY((*m_store)->addResource("bob/My Library", RES_AUDIO, plain, "Graphics~0"));
    // The second package already has this name: a shown name may repeat, while the file name has
    // to be free.
    QCOMPARE(itemAttributes(userIndex(), "name").last(), QString("Graphics~0"));
    QVERIFY(!(*m_store)->addResource("bob/My Library", RES_AUDIO, plain, "again")); // clip.wav is there
    QVERIFY(!(*m_store)->addResource("Public Gallery/Shared", RES_AUDIO, plain, "x")); // bob's right
    QVERIFY(!(*m_store)->addResource("bob/None", RES_AUDIO, plain, "x"));
    // Three packages and one clip: the three refused adds left no entry.
    QCOMPARE(itemAttributes(userIndex(), "name").size(), 4);
}

void TestGalleryAdd::namesInTheWay_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("inTheWay");
    QTest::addColumn<QString>("storedAs");
    QTest::addColumn<QString>("listed"); // a file the index names under another name, not on disk

    QTest::newRow("stray file") << "photo.png" << int(RES_TEMPLATE) << "photo.png"
                                << "photo~0.png"
                                << "";
    QTest::newRow("stray thumbnail") << "photo.png" << int(RES_TEMPLATE) << "photo_small.png"
                                     << "photo~0.png"
                                     << "";
    // For a resource item the number goes before the .resitem suffix, as it does for a picture.
    QTest::newRow("stray resource item") << "R.resitem" << int(RES_RESITEM) << "R.resitem"
                                         << "R~0.resitem"
                                         << "";
    // This name is refused even in an empty folder, so the file is stored under the next one.
    QTest::newRow("package index name") << "Index.xml" << int(RES_ATTACHMENT) << ""
                                        << "Index~0.xml"
                                        << "";
    QTest::newRow("nothing in the way") << "clip.wav" << int(RES_AUDIO) << ""
                                        << "clip.wav"
                                        << "";
    // The index alone reserves a name: dog.png is listed under Rex, so the new file steps aside
    // although no such file is on disk.
    QTest::newRow("named by the index, file missing") << "dog.png" << int(RES_TEMPLATE) << ""
                                                      << "dog~0.png"
                                                      << "dog.png";
}

void TestGalleryAdd::namesInTheWay()
{
    QFETCH(QString, fileName);
    QFETCH(int, type);
    QFETCH(QString, inTheWay);
    QFETCH(QString, storedAs);
    QFETCH(QString, listed);

    const QString source = m_sources.path() + "/" + fileName;
    // The format is given because suffixes such as .resitem or .wav name no picture format. The
    // store is only asked to copy the bytes.
    QVERIFY(patternImage().save(source, "PNG"));
    if (!inTheWay.isEmpty())
        QVERIFY(GalleryFolder::write(library() + "/" + inTheWay, "stray"));
    QStringList files {storedAs};
    if (!listed.isEmpty()) {
        // Closed first: a store writes its index back as it closes.
        m_store.reset();
        m_folder->writeUser(
            QStringLiteral(R"(<Catalog name="My Library" file="G1"><node name="Rex" type="2" file="%1"/></Catalog>)")
                .arg(listed)
                .toUtf8());
        open();
        // The entry already in the index comes before the one added.
        files.prepend(listed);
    }
    QVERIFY((*m_store)->addResitemInClassify("bob/My Library", source, type));
    QCOMPARE(itemAttributes(userIndex(), "file"), files);
    QCOMPARE(GalleryFolder::read(library() + "/" + storedAs), GalleryFolder::read(source));
    if (!inTheWay.isEmpty())
        QCOMPARE(GalleryFolder::read(library() + "/" + inTheWay), QByteArray("stray"));
}

void TestGalleryAdd::failedCopyAddsNothing()
{
    const QString source = m_sources.path() + "/photo.png";
    QVERIFY(patternImage().save(source));
    const QByteArray before = GalleryFolder::read(userIndex());
    // Without the category's folder the copy has nowhere to go. The next two adds fail at the
    // source instead, one missing and one with an empty path.
    QVERIFY(QDir(library()).removeRecursively());
    QVERIFY(!(*m_store)->addResitemInClassify("bob/My Library", source, RES_TEMPLATE));
    QVERIFY(!(*m_store)->addResitemInClassify("bob/My Library", m_sources.path() + "/missing.png", RES_TEMPLATE));
    QVERIFY(!(*m_store)->addResitemInClassify("bob/My Library", "", RES_TEMPLATE));
    QCOMPARE(GalleryFolder::read(userIndex()), before);
}

// An item whose index entry cannot be written is not added: no success, no file left behind.
void TestGalleryAdd::failedIndexWriteAddsNothing()
{
    const QString source = m_sources.path() + "/photo.png";
    QVERIFY(patternImage().save(source));
    // A folder where the index was: the store read it, but cannot write it again.
    QVERIFY(QFile::remove(userIndex()));
    // A folder of that name cannot be opened as a file for writing, even by root, whom removed
    // permissions would not stop.
    QVERIFY(QDir().mkpath(userIndex()));
    QVERIFY(!(*m_store)->addResitemInClassify("bob/My Library", source, RES_TEMPLATE));
    // By the time the index fails the copy and its thumbnail may be written, so a failed add has
    // to take them away again.
    QCOMPARE(QDir(library()).entryList(QDir::Files), QStringList());
}

void TestGalleryAdd::failedWriteAddsNothing_data()
{
    using FailingFileCalls::Call;
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("error");
    // How many calls of the chosen kind go through before one fails: 0 hits the copy, 1 lets the
    // copy pass and hits the thumbnail. With four faults this makes eight rows.
    QTest::addColumn<int>("passing");
    // A page template brings two files into the category's folder: the copy, then its thumbnail.
    const QList<std::tuple<const char *, Call, int>> faults {
        {"a full disk", Call::Write, ENOSPC},
        {"a failing sync", Call::Sync, EIO},
        {"a failing rename", Call::Name, EIO},
        {"a folder refusing new files", Call::Make, EACCES},
    };
    for (const auto &[name, call, error] : faults) {
        QTest::addRow("copy, %s", name) << int(call) << error << 0;
        QTest::addRow("thumbnail, %s", name) << int(call) << error << 1;
    }
}

// A write that fails at any step of an add is told, and leaves neither the copy nor a thumbnail
// nor a temporary behind; once the disk answers the same add goes through.
void TestGalleryAdd::failedWriteAddsNothing()
{
    QFETCH(int, call);
    QFETCH(int, error);
    QFETCH(int, passing);
    const QString source = m_sources.path() + "/photo.png";
    QVERIFY(patternImage().save(source));
    const QByteArray before = GalleryFolder::read(userIndex());
    // Hidden and system entries are included so that a temporary file with a leading dot, or a
    // broken link, is seen too.
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // Kept in a local so that the pointer given to failNext stays valid until the reset.
    const QByteArray folder = QFile::encodeName(library());
    FailingFileCalls::failNext(folder.constData(), FailingFileCalls::Call(call), error, passing);
    const bool added = (*m_store)->addResitemInClassify("bob/My Library", source, RES_TEMPLATE);
    // Reset before the checks, because a failing check returns at once and would leave the fault
    // set for later tests. The result is kept in a variable for the same reason.
    FailingFileCalls::reset();
    QVERIFY(!added);
    QCOMPARE(GalleryFolder::read(userIndex()), before);
    QCOMPARE(QDir(library()).entryList(all), QStringList());

    QVERIFY((*m_store)->addResitemInClassify("bob/My Library", source, RES_TEMPLATE));
    // The plain names show that the failed add left no claim on them; otherwise this would be
    // photo~0.png.
    QCOMPARE(QDir(library()).entryList(all, QDir::Name), QStringList({"photo.png", "photo_small.png"}));
}

void TestGalleryAdd::defaultCategory_data()
{
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("folder"); // where the file lands

    QTest::newRow("personal root") << false << "bob" << true << "/Users/bob/Gallery/G1";
    // The path gives only the root, matched without regard to case, and the store picks the
    // category: here G1, the one the public index holds.
    QTest::newRow("public in small letters, administrator") << true << "public gallery" << true << "/Gallerys/G1";
    QTest::newRow("public, no right") << false << "Public Gallery" << false << "/Gallerys/G1";
}

void TestGalleryAdd::defaultCategory()
{
    QFETCH(bool, admin);
    QFETCH(QString, path);
    QFETCH(bool, added);
    QFETCH(QString, folder);

    // The administrator has a personal gallery too, ready before the store opens. The file must
    // still land in the public one when the path says so.
    m_folder->writeUser(R"(<Catalog name="My Library" file="G1"/>)", "Administrator");
    QVERIFY(QDir().mkpath(m_folder->userRoot("Administrator") + "/G1"));
    open(admin);
    const QString source = m_sources.path() + "/clip.wav";
    QVERIFY(GalleryFolder::write(source, "wav"));
    QCOMPARE((*m_store)->addDefaultResitem(path, source, RES_AUDIO), added);
    // Checked for the refused row as well, where the file must be absent from the folder it would
    // have gone to.
    QCOMPARE(QFileInfo::exists(m_folder->app() + folder + "/clip.wav"), added);
}

void TestGalleryAdd::listing()
{
    m_store.reset();
    const QByteArray preview = pngBytes(patternImage());
    QVERIFY(makePackage(library() + "/Item.resitem", {{"preview.png", preview}, {"page.xml", "<page/>"}}));
    QVERIFY(makePackage(library() + "/Loud.RESITEM", {{"preview.png", preview}}));
    QVERIFY(makePackage(library() + "/Bare.resitem", {{"page.xml", "<page/>"}}));
    // Has the same name as the preview inside the packages, but is 3 x 3: a listing that unpacked
    // previews into this folder would overwrite or remove it.
    QVERIFY(GalleryFolder::write(library() + "/preview.png", pngBytes(QImage(3, 3, QImage::Format_RGB32))));
    QVERIFY(QImage(5, 5, QImage::Format_RGB32).save(library() + "/thumb.png"));
    QVERIFY(GalleryFolder::write(library() + "/broken.png", "not an image"));
    m_folder->writeUser(R"(<Catalog name="My Library" file="G1">)"
                        R"(<node name="Item" type="99" file="Item.resitem" thumbnail="thumb.png" bgp="3"/>)"
                        R"(<Catalog name="Sub" file="G2"/>)"
                        R"(<node name="Loud" type="99" file="Loud.RESITEM" thumbnail="thumb.png"/>)"
                        R"(<node name="Bare" type="99" file="Bare.resitem"/>)"
                        R"(<node name="Own" type="1" file="preview.png" sizeX="50"/>)"
                        R"(<node name="Broken" type="2" file="broken.png" thumbnail="broken.png" sizeX="5" sizeY="6"/>)"
                        R"(<node name="Outside" type="2" file="../GalleryIndex.xml" thumbnail="/etc/passwd"/>)"
                        R"(</Catalog>)");
    open();
    Records records;
    (*m_store)->getFileInfoByClassifyName("bob/My Library", records.list);
    // Six nodes. The category Sub between them is not an item and is passed over without ending
    // the listing.
    QCOMPARE(records.list.size(), 6);
    QStringList names;
    for (const tagResourceItems *r : std::as_const(records.list))
        names.append(r->name);
    QCOMPARE(names, QStringList({"Item", "Loud", "Bare", "Own", "Broken", "Outside"}));

    const tagResourceItems *item = records.list.at(0);
    QVERIFY(item->image);
    // The package's own 8 x 6 preview wins over the 5 x 5 thumb.png that the entry names.
    QCOMPARE(item->image->convertToFormat(QImage::Format_RGB32), patternImage());
    QCOMPARE(item->bgp, 3);
    QCOMPARE(item->file, library() + "/Item.resitem");
    QCOMPARE(records.list.at(1)->image->size(), QSize(5, 5)); // suffix test is case-sensitive
    // Without a preview or a thumbnail there is no image at all, whereas the broken picture below
    // gives an image object that is null. Callers have to test for both.
    QVERIFY(!records.list.at(2)->image);
    // A size given in one direction leaves the other at 0. With neither given, as for the first
    // item, it is 200 x 200.
    QCOMPARE(records.list.at(3)->size, QSize(50, 0));
    QVERIFY(QFileInfo::exists(library() + "/preview.png")); // an item's own file survives
    QVERIFY(records.list.at(4)->image && records.list.at(4)->image->isNull());
    QCOMPARE(records.list.at(4)->size, QSize(5, 6));
    // A path that leads out of the category's folder, through ".." or from the file system's root,
    // comes back empty. The record itself stays in the list.
    QCOMPARE(records.list.at(5)->file, QString());
    QCOMPARE(records.list.at(5)->thumbnail, QString());
    QVERIFY(!records.list.at(5)->image);
    QCOMPARE(item->size, QSize(200, 200));
    // The three packages, preview.png, thumb.png and broken.png.
    QCOMPARE(QDir(library()).entryList(QDir::Files).size(), 6); // nothing extracted into the folder

    // The root's own path lists the items right under it: here none.
    Records rootRecords;
    (*m_store)->getFileInfoByClassifyName("bob", rootRecords.list);
    QCOMPARE(rootRecords.list.size(), 0);
}

void TestGalleryAdd::listingFillsNames_data()
{
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("saved");

    QTest::newRow("own gallery") << false << "bob" << true;
    QTest::newRow("public, user") << false << "Public Gallery" << false;
    QTest::newRow("public, administrator") << true << "Public Gallery" << true;
}

void TestGalleryAdd::listingFillsNames()
{
    QFETCH(bool, admin);
    QFETCH(QString, root);
    QFETCH(bool, saved);

    m_store.reset();
    // The first node has no name attribute and the second an empty one; they are filled in
    // differently, as sun.png with its suffix and moon without. Neither picture exists on disk,
    // and both are still listed.
    const QByteArray body = R"(<Catalog name="My Library" file="G1"><node type="1" file="sun.png"/>)"
                            R"(<node name="" type="1" file="moon.png"/></Catalog>)";
    m_folder->writeUser(body);
    m_folder->writePublic(body);
    open(admin);
    const QString indexPath = (root == "bob" ? m_folder->userRoot() : m_folder->publicRoot()) + "/GalleryIndex.xml";
    const QByteArray before = GalleryFolder::read(indexPath);
    Records records;
    (*m_store)->getFileInfoByClassifyName(root + "/My Library", records.list);
    QCOMPARE(records.list.size(), 2);
    QCOMPARE(records.list.at(0)->name, QString("sun.png"));
    QCOMPARE(records.list.at(1)->name, QString("moon"));
    // Closing writes the filled names where the user may change the gallery. An ordinary user's
    // look at the public one must leave its index byte for byte as it was.
    m_store.reset();
    if (saved)
        QCOMPARE(itemAttributes(indexPath, "name"), QStringList({"sun.png", "moon"}));
    else
        QCOMPARE(GalleryFolder::read(indexPath), before);
}

void TestGalleryAdd::listingWithoutPlugin()
{
    // The store is already open when the link goes. Adding a picture still works, but the listing
    // comes back empty, even for an item that is not a package.
    QVERIFY(QFile::remove(m_folder->app() + "/Packrell.so"));
    const QString source = m_sources.path() + "/photo.png";
    QVERIFY(patternImage().save(source));
    QVERIFY((*m_store)->addResitemInClassify("bob/My Library", source, RES_TEMPLATE));
    Records records;
    (*m_store)->getFileInfoByClassifyName("bob/My Library", records.list);
    QCOMPARE(records.list.size(), 0);
}

void TestGalleryAdd::treeListsCurrentCategory()
{
    // The tree opens a store of its own on the same folder, so the one from init() is closed to
    // keep two from writing one index.
    m_store.reset();
    GalleryViews views(*m_folder, "bob", false);
    QResourcePreTreeWidget *tree = views.tree();
    const QString source = m_sources.path() + "/photo.png";
    QVERIFY(patternImage().save(source));
    QVERIFY(tree->store()->addResitemInClassify("bob/My Library", source, RES_TEMPLATE));
    QTreeWidgetItemCustom *library = views.item("bob/My Library");
    tree->setCurrentCustomItem(library);
    QCOMPARE(tree->currentItem(), library);
    QCOMPARE(views.shown(), QString("Template:photo"));
    // The public root has a category below it but no items of its own, so the box must be emptied
    // and not keep the photo.
    tree->setCurrentCustomItem(tree->publicRoot());
    QCOMPARE(views.shown(), QString());
}

// One-colour pictures of 4000 x 4000 pixels compress to a few kB and would take 64 MB each once
// decoded: opening a category of them holds no more than a few tens of MB.
void TestGalleryAdd::hugeThumbnailsAreReadSmall()
{
    m_store.reset();
    {
        // Lives in a block of its own, so that its 64 MB are freed before the peak is reset and
        // measured.
        QImage huge(4000, 4000, QImage::Format_RGB32);
        huge.fill(Qt::darkCyan);
        QVERIFY(huge.save(library() + "/huge.png"));
    }
    QByteArray body = R"(<Catalog name="My Library" file="G1">)";
    for (int i = 0; i < 8; ++i) {
        const QString name = QString("huge%1.png").arg(i);
        if (i > 0)
            QVERIFY(QFile::copy(library() + "/huge.png", library() + "/" + name));
        // The first number fills %1 and the name then fills both places marked %2, so each picture
        // is its own thumbnail.
        body += QString(R"(<node name="n%1" type="2" file="%2" thumbnail="%2"/>)")
                    .arg(i)
                    .arg(i > 0 ? name : "huge.png")
                    .toUtf8();
    }
    body += "</Catalog>";
    m_folder->writeUser(body);
    GalleryViews views(*m_folder, "bob", false);
    // Taken after the views are built, so that only the opening of the category counts.
    const qint64 before = peakResidentKb(true);
    if (before < 0)
        QSKIP("this system does not let a process reset its peak memory");
    views.tree()->setCurrentCustomItem(views.item("bob/My Library"));
    const qint64 grown = peakResidentKb(false) - before;
    QCOMPARE(views.shown(), QString("Template:n0,n1,n2,n3,n4,n5,n6,n7"));
    // The bound of 40 MB is below the 64 MB of a single decoded picture, so reading even one
    // whole, and freeing it before the next, would fail here.
    QVERIFY2(grown < 40 * 1024, qPrintable(QString("the peak grew by %1 kB").arg(grown)));
    // Still a picture of the right colour, not a blank.
    const QImage *shownImage = views.box()->list(1)->images().value(0);
    QVERIFY(shownImage && !shownImage->isNull());
    QCOMPARE(shownImage->pixelColor(0, 0), QColor(Qt::darkCyan));
}

void TestGalleryAdd::thumbnailsStayWithinTheBound_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("thumbnail"); // none: refused, with a warning
    QTest::addColumn<int>("readerMegabytes"); // the most the reader may take for one picture
    // Large in one direction only, 8 MB whole: still read no larger than the thumbnail.
    QTest::newRow("wide PNG") << QByteArray("png") << QSize(20000, 100) << QSize(200, 1) << 4;
    QTest::newRow("tall PNG") << QByteArray("png") << QSize(100, 20000) << QSize(1, 150) << 4;
    QTest::newRow("wide JPEG") << QByteArray("jpg") << QSize(20000, 100) << QSize(200, 1) << 4;
    QTest::newRow("tall JPEG") << QByteArray("jpg") << QSize(100, 20000) << QSize(1, 150) << 4;
    // A BMP cannot be read scaled: it is read whole and then scaled while that takes no more than
    // 32 MB...
    QTest::newRow("wide BMP") << QByteArray("bmp") << QSize(20000, 100) << QSize(200, 1) << 32;
    QTest::newRow("tall BMP") << QByteArray("bmp") << QSize(100, 20000) << QSize(1, 150) << 32;
    // ...and not read at all when it would take about 100 MB.
    QTest::newRow("BMP too large to read whole") << QByteArray("bmp header") << QSize(5000, 5000) << QSize() << 32;
}

// A thumbnail is read no larger than it is shown, whatever its shape, and a picture that can only
// be read whole is not read when that would take too much memory; the reader is held to the
// memory that takes.
void TestGalleryAdd::thumbnailsStayWithinTheBound()
{
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(QSize, thumbnail);
    QFETCH(int, readerMegabytes);
    m_store.reset();
    // Three letters turn "bmp header" into "bmp", so that row also makes long.bmp, the name
    // expected in the warning.
    const QString name = "long." + QString::fromLatin1(format.left(3));
    QVERIFY(writePicture(library() + "/" + name, format, size));
    m_folder->writeUser(QString(R"(<Catalog name="My Library" file="G1">)"
                                R"(<node name="Long" type="2" file="%1" thumbnail="%1"/></Catalog>)")
                            .arg(name)
                            .toUtf8());
    open();
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(readerMegabytes);
    // The limit holds for the whole process, and a failed check returns early, so a guard puts it
    // back.
    const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
    // Running into the reader's limit counts as a failure: the store has to judge the size before
    // it reads, not be stopped halfway.
    QTest::failOnWarning(QRegularExpression("allocation limit"));
    if (!thumbnail.isValid())
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("The thumbnail .*/long\\.bmp is too large to be shown\\."));
    Records records;
    (*m_store)->getFileInfoByClassifyName("bob/My Library", records.list);
    QCOMPARE(records.list.size(), 1);
    const QImage *image = records.list.at(0)->image;
    // A refused picture still gives an image object, only a null one, as a broken file does in
    // listing().
    QVERIFY(image);
    if (!thumbnail.isValid()) {
        QVERIFY(image->isNull());
        return;
    }
    QCOMPARE(image->size(), thumbnail);
    // The picture's colour, not a blank.
    const QColor colour = image->pixelColor(0, 0);
    const QColor expected(Qt::darkCyan);
    // JPEG does not keep colours exactly, so the differences of the three channels may add up to
    // 23.
    QVERIFY2(qAbs(colour.red() - expected.red()) + qAbs(colour.green() - expected.green())
                + qAbs(colour.blue() - expected.blue())
            < 24,
        qPrintable(colour.name()));
}

QTEST_MAIN(TestGalleryAdd)
#include "tst_galleryadd.moc"
