/*
 * Measures how long the gallery's store and side panel take on large collections, through Google
 * Benchmark. A temporary application folder is filled with index files and media, then a gallery
 * manager or the real widgets are opened on it and single operations are timed. Two categories of
 * 10,000 items are built on first use and kept for later benchmarks, so code that changes the big
 * one puts it back before returning. Category paths start with the user's name, which has to match
 * both the stub user and the folder under Users. The main function deletes the shared galleries,
 * and their folders with them, after the last run.
 */
#include "galleryarchiver.h"
#include "igalleryhost.h"
#include "iuseroptions.h"
#include "qgalleryresourcemgr.h"
#include "qresourcepretoolbox.h"
#include "qresourcepretreewidget.h"
#include "qtoolboxlist.h"
#include "sharedtypes.h"
#include "tagresourceitems.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

// An ordinary user, neither administrator nor above level 0, whose password check accepts
// anything. The name "bob" has to equal the folder in BenchGallery::root() and the first part of
// paths such as "bob/Big".
class BenchUser : public IUserOptions
{
public:
    QString getUserName() override { return QStringLiteral("bob"); }
    bool checkPassword(const QString &) override { return true; }
    bool setPassword(const QString &, const QString &, bool) override { return false; }
    bool isAdministrator() override { return false; }
    int getUserLevel() override { return 0; }
};

// Handed out by address to the managers and the tree, so it is a static object that outlives the
// benchmark functions using it.
BenchUser s_user;

// False when the file cannot be opened or fewer bytes are written than given. The file closes when
// f goes out of scope, so it can be read or copied as soon as this returns.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An application folder with the zip plug-in and bob's gallery holding the given categories
// (index text of the children of "content"); files are made by the caller.
struct BenchGallery
{
    // The folder is deleted from disk with this object, so a gallery has to outlive the managers
    // and widgets opened on it.
    QTemporaryDir dir;
    QString root() const { return dir.path() + "/Users/bob/Gallery"; }

    // The categories text goes into the user's index as it is, without escaping, so it has to be
    // well-formed XML already. The folders named by its file attributes are not made here.
    explicit BenchGallery(const QByteArray &categories)
    {
        QDir().mkpath(root());
        QDir().mkpath(dir.path() + "/Gallerys");
        // A link puts the plug-in inside the temporary application folder without copying it from
        // the build's binary folder.
        QFile::link(QStringLiteral(KARVELO_BIN_DIR "/Packrell.so"), dir.path() + "/Packrell.so");
        writeFile(dir.path() + "/Gallerys/GalleryIndex.xml", "<?xml version='1.0'?>\n<content/>\n");
        writeFile(root() + "/GalleryIndex.xml", "<?xml version='1.0'?>\n<content>" + categories + "</content>\n");
    }
    // Makes a new manager on the same folder at each call, so several can follow one another over
    // one gallery. Benchmarks that call this finish with release() on the manager.
    QGalleryResourceMgr *open() const
    {
        auto *store = new QGalleryResourceMgr(dir.path());
        store->init(&s_user);
        return store;
    }
};

// The picture is saved to a temporary file, where the .png suffix selects the format, and read
// back as encoded bytes. The temporary folder is gone once the function returns.
QByteArray pngBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QTemporaryDir d;
    image.save(d.path() + "/x.png");
    QFile f(d.path() + "/x.png");
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// 3,334 resource items with a preview, 3,333 templates with thumbnails and 3,333 other files.
BenchGallery *bigCategory()
{
    // Built at the first call and returned as it stands afterwards, so the cost of writing
    // thousands of files is paid once, before the timed loop of the first benchmark that asks for
    // it.
    static BenchGallery *gallery = nullptr;
    if (gallery)
        return gallery;
    QByteArray items;
    // Room for 100 bytes an item. The longest node, a template such as tpl9997 with its thumbnail,
    // takes about 80, so the text grows without being reallocated.
    items.reserve(10000 * 100);
    for (int i = 0; i < 10000; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The remainder picks the kind: item 0 is a .resitem, 1 a template with a thumbnail, 2 a
        // sound clip. As 9999 divides by 3, the last entry is item9999, which the rename benchmark
        // relies on.
        if (i % 3 == 0)
            items += "<node name=\"item" + n + "\" type=\"99\" file=\"item" + n + ".resitem\"/>";
        else if (i % 3 == 1)
            items += "<node name=\"tpl" + n + "\" type=\"2\" file=\"tpl" + n + ".png\" thumbnail=\"tpl" + n
                + "_small.png\"/>";
        else
            items += "<node name=\"clip" + n + "\" type=\"5\" file=\"clip" + n + ".wav\"/>";
    }
    gallery = new BenchGallery("<Catalog name=\"Big\" file=\"G1\" type=\"0\">" + items + "</Catalog>");
    const QString folder = gallery->root() + "/G1";
    QDir().mkpath(folder);
    QTemporaryDir content;
    writeFile(content.path() + "/preview.png", pngBytes(160, 120));
    writeFile(content.path() + "/page.xml", QByteArray(2000, 'x'));
    {
        // One real archive is packed and then copied for the other resource items, which is far
        // cheaper than packing thousands. The inner block destroys the archiver before the copying
        // starts.
        GalleryArchiver zip(QStringLiteral(KARVELO_BIN_DIR));
        zip.archiver()->openArchive(folder + "/item0.resitem", 0);
        zip.archiver()->addFolderToArchive(content.path(), folder + "/item0.resitem");
    }
    // Both pictures are encoded once here; the loop only writes the same bytes under different
    // names.
    const QByteArray picture = pngBytes(400, 300);
    const QByteArray thumbnail = pngBytes(100, 75);
    for (int i = 0; i < 10000; ++i) {
        const QString n = QString::number(i);
        // The same remainders as in the index text above, so that each listed name gets its file.
        // Number 0 is skipped because item0.resitem is itself the source of the copies.
        if (i % 3 == 0) {
            if (i)
                QFile::copy(folder + "/item0.resitem", folder + "/item" + n + ".resitem");
        } else if (i % 3 == 1) {
            writeFile(folder + "/tpl" + n + ".png", picture);
            writeFile(folder + "/tpl" + n + "_small.png", thumbnail);
        } else {
            writeFile(folder + "/clip" + n + ".wav", QByteArray(4096, 'w'));
        }
    }
    return gallery;
}

void BM_ListCategoryWithPreviews(benchmark::State &state)
{
    BenchGallery *gallery = bigCategory();
    QGalleryResourceMgr *store = gallery->open();
    for (auto _ : state) {
        // The caller owns the listed records and their images, so they are freed in the loop. This
        // happens with the clock running, so the result covers listing and freeing together.
        QList<tagResourceItems *> list;
        store->getFileInfoByClassifyName(QStringLiteral("bob/Big"), list);
        // SkipWithError() marks the run as failed but does not leave the function, so the records
        // below are still freed.
        if (list.size() != 10000)
            state.SkipWithError("not every item listed");
        for (tagResourceItems *r : list) {
            delete r->image;
            delete r;
        }
    }
    store->release();
}
BENCHMARK(BM_ListCategoryWithPreviews)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddUnderCrowdedName(benchmark::State &state)
{
    QByteArray items = "<node name=\"photo\" type=\"2\" file=\"photo.png\" thumbnail=\"photo_small.png\"/>";
    // With "photo" and photo~0 to photo~9998 the index holds 10,000 taken names. These entries
    // exist only in the index; no files are written for them.
    for (int i = 0; i <= 9998; ++i) {
        const QByteArray n = "photo~" + QByteArray::number(i);
        items += "<node name=\"" + n + "\" type=\"2\" file=\"" + n + ".png\" thumbnail=\"" + n + "_small.png\"/>";
    }
    BenchGallery gallery("<Catalog name=\"Photos\" file=\"G1\" type=\"0\">" + items + "</Catalog>");
    QDir().mkpath(gallery.root() + "/G1");
    QTemporaryDir source;
    const QString photo = source.path() + "/photo.png";
    writeFile(photo, pngBytes(400, 300));
    QGalleryResourceMgr *store = gallery.open();
    for (auto _ : state) {
        if (!store->addResitemInClassify(QStringLiteral("bob/Photos"), photo, RES_TEMPLATE))
            state.SkipWithError("add failed");
        state.PauseTiming();
        // The added picture is expected under the first free name, photo~9999. Taking it out
        // again, with the clock stopped, gives the next add the same 10,000 names to get past.
        store->removeResource(QStringLiteral("bob/Photos"), QStringLiteral("photo~9999"));
        state.ResumeTiming();
    }
    store->release();
}
BENCHMARK(BM_AddUnderCrowdedName)->Unit(benchmark::kMillisecond);

void BM_RenameLastItem(benchmark::State &state)
{
    BenchGallery *gallery = bigCategory();
    QGalleryResourceMgr *store = gallery->open();
    bool flip = false;
    for (auto _ : state) {
        // The name alternates so that each pass is a real change: the first gives "renamed", the
        // second "item9999" again, and so on.
        store->modifyResourceName(
            QStringLiteral("bob/Big"), 9999, flip ? QStringLiteral("item9999") : QStringLiteral("renamed"));
        flip = !flip;
    }
    // After an odd number of passes the item is still called "renamed". The library may call this
    // function several times while it settles on an iteration count, and the category is shared,
    // so the old name is put back each time.
    if (flip)
        store->modifyResourceName(QStringLiteral("bob/Big"), 9999, QStringLiteral("item9999"));
    store->release();
}
BENCHMARK(BM_RenameLastItem)->Unit(benchmark::kMillisecond);

void BM_RemoveLastItem(benchmark::State &state)
{
    BenchGallery *gallery = bigCategory();
    QGalleryResourceMgr *store = gallery->open();
    QTemporaryDir source;
    const QString clip = source.path() + "/last.wav";
    writeFile(clip, QByteArray(4096, 'w'));
    for (auto _ : state) {
        state.PauseTiming();
        // The clip is appended untimed as item 10,001, at index 10000, and the timed call removes
        // that index. The original 10,000 items stay as they were.
        store->addResitemInClassify(QStringLiteral("bob/Big"), clip, RES_AUDIO);
        state.ResumeTiming();
        if (!store->removeResource(QStringLiteral("bob/Big"), 10000))
            state.SkipWithError("removal failed");
    }
    store->release();
}
BENCHMARK(BM_RemoveLastItem)->Unit(benchmark::kMillisecond);

void BM_ExportAndImport(benchmark::State &state)
{
    BenchGallery *gallery = bigCategory();
    QGalleryResourceMgr *store = gallery->open();
    // A separate category receives the import, so the exported "Big" is not mixed with its own
    // copy.
    store->addClassify(QStringLiteral("bob"), QStringLiteral("Imports"));
    QTemporaryDir out;
    const QString package = out.path() + "/Big.kvc";
    for (auto _ : state) {
        if (!store->exportResourcesFromGallery(QStringLiteral("bob/Big"), package))
            state.SkipWithError("export failed");
        if (!store->importResourcesToGallery(nullptr, nullptr, QStringLiteral("bob/Imports"), package))
            state.SkipWithError("import failed");
        // The import recreates the category as "bob/Imports/Big". That copy and the package are
        // deleted untimed, so the next pass starts from an empty target and writes a new package.
        state.PauseTiming();
        store->removeClassify(QStringLiteral("bob/Imports/Big"));
        QFile::remove(package);
        state.ResumeTiming();
    }
    store->removeClassify(QStringLiteral("bob/Imports"));
    store->release();
}
BENCHMARK(BM_ExportAndImport)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_TreeOf500Categories(benchmark::State &state)
{
    QByteArray categories;
    // 100 categories with 4 children each make 100 + 400 = 500. Folder names restart at G1 inside
    // each parent, and the folders themselves are not created.
    for (int i = 0; i < 100; ++i) {
        categories += "<Catalog name=\"C" + QByteArray::number(i) + "\" file=\"G" + QByteArray::number(i + 1)
            + "\" type=\"0\">";
        for (int j = 0; j < 4; ++j)
            categories += "<Catalog name=\"S" + QByteArray::number(j) + "\" file=\"G" + QByteArray::number(j + 1)
                + "\" type=\"0\"/>";
        categories += "</Catalog>";
    }
    BenchGallery gallery(categories);
    QGalleryResourceMgr *store = gallery.open();
    for (auto _ : state) {
        // The tree is built and destroyed inside the timed loop, so both are part of the result.
        // The check below counts the 100 outer categories, not their children.
        QResourcePreTreeWidget tree(nullptr, gallery.dir.path());
        store->getString(&tree);
        if (tree.topLevelItem(1)->childCount() != 100)
            state.SkipWithError("tree incomplete");
    }
    store->release();
}
BENCHMARK(BM_TreeOf500Categories)->Unit(benchmark::kMillisecond);

// 10,000 items spread over the six sections, each with a picture: resource items with previews
// for images and teaching materials, thumbnails for the other kinds.
BenchGallery *s_mixed = nullptr;

BenchGallery *mixedCategory()
{
    // A reference to the file-level pointer, so that assigning it here also lets main() delete the
    // gallery. The pointer stays null if no benchmark asks for this category.
    BenchGallery *&gallery = s_mixed;
    if (gallery)
        return gallery;
    static const char *const kinds[] = {"1", "2", "3", "5", "6", "99"};
    QByteArray items;
    items.reserve(10000 * 110);
    for (int i = 0; i < 10000; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Remainders 0 and 5 (types 1 and 99) become .resitem files, the other four a file with a
        // thumbnail. So number 5 is item5.resitem of type 99, and number 7 is res7.png of type 2
        // with res7_small.png.
        const int kind = i % 6;
        if (kind == 0 || kind == 5)
            items += "<node name=\"item" + n + "\" type=\"" + kinds[kind] + "\" file=\"item" + n + ".resitem\"/>";
        else
            items += "<node name=\"res" + n + "\" type=\"" + kinds[kind] + "\" file=\"res" + n
                + ".png\" thumbnail=\"res" + n + "_small.png\"/>";
    }
    // The second category, "Empty", gives the press benchmark somewhere to go before it returns to
    // "Mixed".
    gallery = new BenchGallery("<Catalog name=\"Mixed\" file=\"G1\" type=\"0\">" + items
        + "</Catalog><Catalog name=\"Empty\" file=\"G2\" type=\"0\"/>");
    const QString folder = gallery->root() + "/G1";
    QDir().mkpath(folder);
    QDir().mkpath(gallery->root() + "/G2");
    QTemporaryDir content;
    writeFile(content.path() + "/preview.png", pngBytes(100, 75));
    writeFile(content.path() + "/page.xml", QByteArray(2000, 'x'));
    {
        GalleryArchiver zip(QStringLiteral(KARVELO_BIN_DIR));
        zip.archiver()->openArchive(folder + "/item0.resitem", 0);
        zip.archiver()->addFolderToArchive(content.path(), folder + "/item0.resitem");
    }
    const QByteArray thumbnail = pngBytes(100, 75);
    for (int i = 0; i < 10000; ++i) {
        const QString n = QString::number(i);
        const int kind = i % 6;
        if (kind == 0 || kind == 5) {
            if (i)
                QFile::copy(folder + "/item0.resitem", folder + "/item" + n + ".resitem");
        } else {
            // The full-size file is 64 filler bytes and cannot be decoded; only the _small.png
            // beside it is a real picture.
            writeFile(folder + "/res" + n + ".png", QByteArray(64, 'r'));
            writeFile(folder + "/res" + n + "_small.png", thumbnail);
        }
    }
    return gallery;
}

// The side panel as the main window builds it: the tree above the box.
class BenchHost : public QWidget, public IGalleryHost
{
public:
    // Both child widgets exist before either init() hands out this host, because resourceTree()
    // and resourceBox() return the pointers as they stand. The wait after show() gives up after
    // 100 rounds of events, so it cannot hang.
    explicit BenchHost(const QString &appDir)
    {
        resize(260, 900);
        tree = new QResourcePreTreeWidget(this, appDir);
        tree->setGeometry(0, 0, 260, 200);
        box = new QResourcePreToolBox(this);
        box->setGeometry(0, 200, 260, 700);
        box->init(nullptr, this);
        tree->init(&s_user, this);
        show();
        // A paint reaches the screen only once the window is exposed.
        for (int i = 0; i < 100 && !(windowHandle() && windowHandle()->isExposed()); ++i)
            QCoreApplication::processEvents();
    }
    // No drawing stands behind the panel here. The lock is just a remembered flag, and the other
    // requests to the host do nothing.
    IDrawFacade *drawFacade() const override { return nullptr; }
    bool isHardToolBarLocked() const override { return locked; }
    void slotLockHardToolBar() override { locked = true; }
    void slotUnLockHardToolBar() override { locked = false; }
    void hideTheExtool() override { }
    void showTheExtool() override { }
    void slotAddToGallery() override { }
    void changeToCanDrawMode() override { }
    void updateToolBar() override { }
    QResourcePreTreeWidget *resourceTree() const override { return tree; }
    QResourcePreToolBox *resourceBox() const override { return box; }
    // Looks only at the direct children of the second top-level item, where the user's categories
    // are. Gives null for an unknown name, and press() does not check for that.
    QTreeWidgetItem *category(const QString &name) const
    {
        QTreeWidgetItem *root = tree->topLevelItem(1);
        for (int i = 0; i < root->childCount(); ++i) {
            if (root->child(i)->text(0) == name)
                return root->child(i);
        }
        return nullptr;
    }
    // The item's rectangle is in viewport coordinates, so the events go to the viewport and not to
    // the tree. sendEvent() returns only after the handlers have run, which lets a caller look at
    // the box straight away.
    void press(QTreeWidgetItem *item) const
    {
        const QPointF at = tree->visualItemRect(item).center();
        QMouseEvent down(QEvent::MouseButtonPress, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &down);
        // The left button is what changed, but none is held any more, hence NoButton for the
        // buttons still down.
        QMouseEvent up(QEvent::MouseButtonRelease, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &up);
    }
    int shownCount() const
    {
        int count = 0;
        for (int s = 0; s < QResourcePreToolBox::SectionCount; ++s)
            count += box->list(s)->count();
        return count;
    }
    QResourcePreTreeWidget *tree = nullptr;
    QResourcePreToolBox *box = nullptr;
    bool locked = false;
};

// A press on the category until the box shows its 10,000 items.
void BM_PressShowsCategory(benchmark::State &state)
{
    BenchHost host(mixedCategory()->dir.path());
    QTreeWidgetItem *mixed = host.category(QStringLiteral("Mixed"));
    QTreeWidgetItem *empty = host.category(QStringLiteral("Empty"));
    for (auto _ : state) {
        state.PauseTiming();
        // Going to "Empty" untimed makes the next press a real change of category, with the box
        // filled anew.
        host.press(empty);
        state.ResumeTiming();
        host.press(mixed);
        if (host.shownCount() != 10000)
            state.SkipWithError("not every item shown");
    }
}
BENCHMARK(BM_PressShowsCategory)->Unit(benchmark::kMillisecond)->Iterations(3);

// The box alone refilled from records already listed.
void BM_ShowResources(benchmark::State &state)
{
    BenchHost host(mixedCategory()->dir.path());
    QGalleryResourceMgr *store = host.tree->store();
    QList<tagResourceItems *> records;
    for (auto _ : state) {
        state.PauseTiming();
        store->getFileInfoByClassifyName(QStringLiteral("bob/Mixed"), records);
        state.ResumeTiming();
        host.box->showResources(records);
        // The records belong to this function and are freed with the clock stopped, unlike in the
        // listing benchmark. The list is then cleared, as its pointers are dead and the next pass
        // fills it again.
        state.PauseTiming();
        for (tagResourceItems *r : std::as_const(records)) {
            delete r->image;
            delete r;
        }
        records.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowResources)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaintBox(benchmark::State &state)
{
    BenchHost host(mixedCategory()->dir.path());
    host.press(host.category(QStringLiteral("Mixed")));
    // repaint() paints before it returns, where update() would only queue a paint that the loop
    // never gets to.
    for (auto _ : state)
        host.box->repaint();
}
BENCHMARK(BM_PaintBox)->Unit(benchmark::kMillisecond);

// One step down the Image section, painted.
void BM_ScrollImageList(benchmark::State &state)
{
    BenchHost host(mixedCategory()->dir.path());
    host.press(host.category(QStringLiteral("Mixed")));
    QScrollBar *bar = host.box->findChild<QScrollArea *>(QStringLiteral("scrollArea"))->verticalScrollBar();
    // The scroll position at which the box's lower edge reaches the section's height. The box is
    // 700 high, so a section of 5,000 would give 4,300; from there on the bar returns to 0, which
    // keeps the steps within the pictures.
    const int imageEnd = host.box->sectionHeight(QResourcePreToolBox::Picture) - host.box->height();
    for (auto _ : state) {
        if (bar->value() >= imageEnd)
            bar->setValue(0);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        host.box->repaint();
    }
}
BENCHMARK(BM_ScrollImageList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform plug-in when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Deleting a gallery also removes its temporary folder with the thousands of files. For
    // s_mixed a null pointer is fine, since delete then does nothing.
    delete bigCategory();
    delete s_mixed;
    return 0;
}
