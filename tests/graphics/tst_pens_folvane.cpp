// The four further pens through the real document package: the stored form, the texture file
// carried into a package and found again after it is opened, and references from outside.
#include "fakes/folvanepackage.h"
#include "fakes/paintimage.h"
#include "fakes/releasegraphic.h"

#include "iwbfrontpage.h"
#include "iwbresmgr.h"
#include "qfilereference.h"
#include "qgparam.h"
#include "qgraphicbrushpen.h"
#include "qgraphicflatpen.h"
#include "qgraphictexturepen.h"
#include "qgraphictranspen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

using GraphicPtr = std::unique_ptr<IGraphicBase, ReleaseGraphic>;

// The second point, (40, 60), lies on every texture pen made from this path, so tests read that
// one pixel to learn what the stroke was painted with. Move it and those checks must move too.
const QList<QPointF> Zigzag {{10, 20}, {40, 60}, {70, 20}, {95, 60}};

// One flat colour makes each pixel of the picture alike, so a painted stroke shows the same colour
// wherever the texture pattern happens to start.
QImage plainPicture(const QColor &colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Strokes are fed in as pointer events, after init has taken the record. The grey in the record is
// what the stroke falls back to when its texture cannot be opened, and hostileReferencesStayOut
// compares against exactly that value.
GraphicPtr texturePen(const QString &file, bool border = false)
{
    GraphicPtr pen(new QGraphicTexturePen);
    tagTexturePen record;
    record.bBorder = border;
    record.pen.fWidth = 12;
    record.pen.color = QColor(90, 90, 90);
    record.strTexture = file;
    QGParam param(&record);
    pen->init(param);
    pen->mousePress(Zigzag.first());
    // Point 0 was already delivered by the press, so the moves start at 1; the release repeats the
    // last point.
    for (int i = 1; i < Zigzag.size(); ++i)
        pen->mouseMove(Zigzag[i]);
    pen->mouseRelease(Zigzag.last());
    return pen;
}

// Saves the objects as the content of page `id` (a new page at the end) with the flags.
bool savePage(FolvanePackage &doc, int id, const QList<IGraphicBase *> &objects, unsigned int flags)
{
    IWBFrontPage *page = doc->insertFrontPage(doc->getPagesCount(), id);
    if (!page)
        return false;
    bool ok = true;
    for (IGraphicBase *g : objects) {
        IWBObject *element = page->newWBObject(QStringLiteral("g"));
        tagIoParam io;
        io.pNode = element;
        io.pWBResMgr = doc->getWBResMgr();
        io.strTempPath = doc->getDocPath();
        io.nFlags = flags;
        // Once ok is false the chain stops early: later objects still get an element on the page
        // but are not saved, and a null element counts as a failure rather than being passed to
        // save.
        ok = ok && element && g->save(&io);
        if (element)
            element->release();
    }
    // The page file is written only when every object saved, while the page is released on either
    // path.
    ok = ok && page->saveFile();
    page->release();
    return ok;
}

// Reads every object of class `cls` on page `id`, made new by `make`, with the working folder set.
std::vector<GraphicPtr> readPage(
    FolvanePackage &doc, int id, const QString &cls, IGraphicBase *(*make)(), QStringList *stored = nullptr)
{
    // A missing page gives an empty list, not an error, so callers notice it through the size or
    // the stored references they compare.
    std::vector<GraphicPtr> out;
    IWBFrontPage *page = doc->getPageById(id);
    if (!page)
        return out;
    // Each element is released at the end of its pass, before the next one is fetched, whether or
    // not its class matched.
    for (IWBObject *element = page->getFirstWBObject(); element; element = page->getNextWBObject()) {
        QString objectClass;
        element->getClass(objectClass);
        if (objectClass == cls) {
            tagIoParam io;
            io.pNode = element;
            io.strTempPath = doc->getDocPath();
            GraphicPtr g(make());
            // An object whose read fails is left out of the result, yet its reference is still
            // added to stored below. The two lists can therefore differ in length, and their
            // indexes match only when every read succeeded.
            if (g->read(&io))
                out.push_back(std::move(g));
            if (stored) {
                QString veins;
                element->getWBObjectAttribute(QStringLiteral("veins"), veins);
                stored->append(veins);
            }
        }
        element->release();
    }
    page->release();
    return out;
}

// A plain function per pen class, so that its address can be handed to readPage as the maker. The
// caller owns the new object.
template<typename T> IGraphicBase *make()
{
    return new T;
}

// QDir::System is needed for the fifo to be listed at all, and sorting by name lets callers
// compare with a fixed list. A folder that does not exist gives an empty list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

} // namespace

class TestPensFolvane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void throughPage_data();
    void throughPage();
    void packagedSaveKeepsSameNamedTexturesApart();
    void texturesOfTheUsersFolderTravel();
    void missingTextureStillSaves();
    void failedCopyFailsTheSave();
    void hostileReferencesStayOut_data();
    void hostileReferencesStayOut();

private:
    // Loaded once for all tests; each test makes its own package from its entry, so pages and
    // images are not carried from one test to the next.
    FolvanePlugin m_plugin;
    QTemporaryDir m_outside;
    // Lies under the users' root and not in a QTemporaryDir, so nothing removes it by itself.
    QString m_strUsers;
};

void TestPensFolvane::initTestCase()
{
    QVERIFY2(m_plugin.load(), qPrintable(m_plugin.errorString()));
    QVERIFY(m_outside.isValid());
    QDir().mkpath(m_outside.path() + "/a");
    QDir().mkpath(m_outside.path() + "/b");
    // Same file name, different folder and colour: the colour alone tells later which of the two
    // files a pen really uses.
    QVERIFY(plainPicture(Qt::red).save(m_outside.path() + "/a/cat.png"));
    QVERIFY(plainPicture(Qt::blue).save(m_outside.path() + "/b/cat.png"));
    // The process id keeps runs that overlap in time from sharing a folder.
    m_strUsers = QFileReference::usersRoot() + "/pens-test-" + QString::number(QCoreApplication::applicationPid());
    QVERIFY(QDir().mkpath(m_strUsers + "/textures"));
    QVERIFY(plainPicture(QColor(200, 180, 40)).save(m_strUsers + "/textures/sand.png"));
}

void TestPensFolvane::cleanupTestCase()
{
    QDir(m_strUsers).removeRecursively();
}

void TestPensFolvane::throughPage_data()
{
    // The value picks the maker, is searched for in the saved text and filters the objects read
    // back, so it must match the stored class letter for letter, including the capital in
    // "Texturepen".
    QTest::addColumn<QString>("cls");
    QTest::newRow("highlighter") << "transpen";
    QTest::newRow("flat pen") << "flatpen";
    QTest::newRow("brush pen") << "brushpen";
    QTest::newRow("texture pen") << "Texturepen";
}

// Saved into a page file and read back, each pen draws the same picture.
void TestPensFolvane::throughPage()
{
    QFETCH(QString, cls);
    FolvanePackage doc(m_plugin.entry());
    QVERIFY(doc.isReady());
    IGraphicBase *(*maker)() = cls == "transpen" ? make<QGraphicTransPen>
        : cls == "flatpen"                       ? make<QGraphicFlatPen>
        : cls == "brushpen"                      ? make<QGraphicBrushPen>
                                                 : make<QGraphicTexturePen>;
    GraphicPtr pen;
    if (cls == "Texturepen") {
        pen = texturePen(m_strUsers + "/textures/sand.png", true);
    } else {
        // These three pens take a bare tagPen, whereas the texture pen is set up from a
        // tagTexturePen. The colour is translucent, so an alpha lost on the way would change the
        // picture.
        pen.reset(maker());
        tagPen record;
        record.fWidth = 7;
        record.color = QColor(0, 100, 200, 160);
        QGParam param(&record);
        pen->init(param);
        pen->mousePress(Zigzag.first());
        for (int i = 1; i < Zigzag.size(); ++i)
            pen->mouseMove(Zigzag[i]);
        pen->mouseRelease(Zigzag.last());
    }
    // Press and release at one place add a dot as a second stroke. The move that follows shifts
    // the dot from (20, 90) to (25, 93), and the far end of the zigzag from x = 95 to 100, still
    // inside the 120 pixel picture.
    pen->mousePress(QPointF(20, 90));
    pen->mouseRelease(QPointF(20, 90));
    pen->translate(QPointF(5, 3));
    QVERIFY(savePage(doc, 1, {pen.get()}, 0));

    QDomDocument dom;
    QVERIFY(doc.loadFirstPage(dom));
    const QString text = dom.toString();
    QVERIFY(text.contains("class=\"" + cls + "\""));
    // Checked both ways: the brush pen must store widths for its points, and the other pens must
    // not.
    QCOMPARE(text.contains("points-width"), cls == "brushpen");

    const std::vector<GraphicPtr> back = readPage(doc, 1, cls, maker);
    QCOMPARE(back.size(), size_t(1));
    QCOMPARE(paintObjectAntialiased(back.front().get(), 120, 120), paintObjectAntialiased(pen.get(), 120, 120));
}

// Two different files of the same name stay two files in the package, and after the package
// is opened again each pen shows its own picture.
void TestPensFolvane::packagedSaveKeepsSameNamedTexturesApart()
{
    const QString kvd = m_outside.path() + "/two-cats.kvd";
    GraphicPtr red = texturePen(m_outside.path() + "/a/cat.png");
    GraphicPtr blue = texturePen(m_outside.path() + "/b/cat.png");
    {
        // The inner block ends this package before the file is opened again, so what is read below
        // goes through a second package object.
        FolvanePackage doc(m_plugin.entry());
        QVERIFY(doc.isReady());
        QVERIFY(savePage(doc, 1, {red.get(), blue.get()}, IO_PACKAGED));
        // The second file finds its name taken and gets a number. Red is saved first, so cat.png
        // is the red one and cat1.png the blue one.
        QCOMPARE(filesIn(doc->getDocPath() + "/images"), (QStringList {"cat.png", "cat1.png"}));
        QVERIFY(doc->saveFile(kvd, true));
    }
    // The objects keep their own paths.
    QString path;
    // This call fills path with the texture path the pen holds, which the packaged save must not
    // have replaced by the name inside the package.
    red->invoke(85, &path, 0);
    QCOMPARE(path, m_outside.path() + "/a/cat.png");

    FolvanePackage reopened(m_plugin.entry());
    QVERIFY(reopened.isReady());
    QVERIFY(reopened->openFile(kvd));
    QStringList stored;
    const std::vector<GraphicPtr> back = readPage(reopened, 1, "Texturepen", make<QGraphicTexturePen>, &stored);
    QCOMPARE(stored, (QStringList {"images/cat.png", "images/cat1.png"}));
    QCOMPARE(back.size(), size_t(2));
    QCOMPARE(paintObject(back[0].get(), 100, 100).pixelColor(40, 60), QColor(Qt::red));
    QCOMPARE(paintObject(back[1].get(), 100, 100).pixelColor(40, 60), QColor(Qt::blue));
}

// As unloading and loading a page does it: a texture under the users' folder is saved into the
// working folder as its path, read back, then carried into the package on a packaged save.
void TestPensFolvane::texturesOfTheUsersFolderTravel()
{
    const QString kvd = m_outside.path() + "/sand.kvd";
    GraphicPtr pen = texturePen(m_strUsers + "/textures/sand.png", true);
    const QImage picture = paintObjectAntialiased(pen.get(), 120, 120);
    {
        FolvanePackage doc(m_plugin.entry());
        QVERIFY(doc.isReady());
        // Without IO_PACKAGED nothing is copied: the images folder stays empty and the page holds
        // the full path.
        QVERIFY(savePage(doc, 1, {pen.get()}, 0));
        QVERIFY(filesIn(doc->getDocPath() + "/images").isEmpty());
        QStringList stored;
        const std::vector<GraphicPtr> reloaded = readPage(doc, 1, "Texturepen", make<QGraphicTexturePen>, &stored);
        QCOMPARE(stored, QStringList {m_strUsers + "/textures/sand.png"});
        QCOMPARE(reloaded.size(), size_t(1));
        QCOMPARE(paintObjectAntialiased(reloaded.front().get(), 120, 120), picture);

        // The object saved here is the one just read back, not the original, so the path must have
        // survived reading. It goes to page 2 because page 1 keeps the full path; after reopening,
        // page 2 is the one to read.
        QVERIFY(savePage(doc, 2, {reloaded.front().get()}, IO_PACKAGED));
        QCOMPARE(filesIn(doc->getDocPath() + "/images"), QStringList {"sand.png"});
        QVERIFY(doc->saveFile(kvd, true));
    }
    FolvanePackage reopened(m_plugin.entry());
    QVERIFY(reopened.isReady());
    QVERIFY(reopened->openFile(kvd));
    QStringList stored;
    const std::vector<GraphicPtr> back = readPage(reopened, 2, "Texturepen", make<QGraphicTexturePen>, &stored);
    QCOMPARE(stored, QStringList {"images/sand.png"});
    QCOMPARE(back.size(), size_t(1));
    QCOMPARE(paintObjectAntialiased(back.front().get(), 120, 120), picture);
}

// A texture whose file is gone paints plainly and saves its path as it is.
void TestPensFolvane::missingTextureStillSaves()
{
    FolvanePackage doc(m_plugin.entry());
    QVERIFY(doc.isReady());
    GraphicPtr pen = texturePen(m_outside.path() + "/gone.png");
    QVERIFY(savePage(doc, 1, {pen.get()}, IO_PACKAGED));
    QStringList stored;
    // Must come before the read that gives the warning. Qt Test also fails the test if the
    // expected message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not opened"));
    readPage(doc, 1, "Texturepen", make<QGraphicTexturePen>, &stored);
    QCOMPARE(stored, QStringList {m_outside.path() + "/gone.png"});
    QVERIFY(filesIn(doc->getDocPath() + "/images").isEmpty());
}

// A texture that exists but cannot be copied into the package fails the object's save.
void TestPensFolvane::failedCopyFailsTheSave()
{
    FolvanePackage doc(m_plugin.entry());
    QVERIFY(doc.isReady());
    const QString images = doc->getDocPath() + "/images";
    // A plain file takes the folder's name, so no texture can be created beneath it.
    QVERIFY(QDir(images).removeRecursively());
    QFile blocker(images);
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    GraphicPtr pen = texturePen(m_outside.path() + "/a/cat.png");
    IWBFrontPage *page = doc->insertFrontPage(0, 1);
    QVERIFY(page);
    IWBObject *element = page->newWBObject(QStringLiteral("g"));
    tagIoParam io;
    io.pNode = element;
    io.pWBResMgr = doc->getWBResMgr();
    io.nFlags = IO_PACKAGED;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not copy"));
    // The result is kept and checked only after both releases, because a failing QVERIFY returns
    // from the function at once.
    const bool saved = pen->save(&io);
    element->release();
    page->release();
    QVERIFY(!saved);
}

// Opening a fifo that has no writer blocks, and /dev/zero never ends, so these rows would hang or
// run on if the file were opened and read.
void TestPensFolvane::hostileReferencesStayOut_data()
{
    QTest::addColumn<QString>("veins");
    QTest::newRow("climbs out") << "../../x.png";
    QTest::newRow("system file") << "/etc/passwd";
    QTest::newRow("fifo") << "images/fifo.png";
    QTest::newRow("device") << "/dev/zero";
}

// A page naming files outside the document reads quickly, opens none of them, and a following
// packaged save holds no file from outside: the reference is written back unchanged.
void TestPensFolvane::hostileReferencesStayOut()
{
    QFETCH(QString, veins);
    FolvanePackage doc(m_plugin.entry());
    QVERIFY(doc.isReady());
    const QString work = doc->getDocPath();
    // Made for every row, not just its own, so the listing near the end expects the same single
    // name each time.
    QVERIFY(::mkfifo(QFile::encodeName(work + "/images/fifo.png").constData(), 0600) == 0);
    // With a working folder of /tmp/w/doc the climb ends at /tmp/x.png. The picture there is valid
    // and green, so using it would show up as green instead of grey.
    QFile outside(QDir::cleanPath(work + "/../../x.png")); // a real file where the climb leads
    QVERIFY(outside.open(QIODevice::WriteOnly));
    QVERIFY(plainPicture(Qt::green).save(&outside, "PNG"));
    outside.close();

    GraphicPtr pen = texturePen(m_outside.path() + "/a/cat.png");
    IWBFrontPage *page = doc->insertFrontPage(0, 1);
    IWBObject *element = page->newWBObject(QStringLiteral("g"));
    tagIoParam io;
    io.pNode = element;
    QVERIFY(pen->save(&io));
    // The pen is first saved normally and only its reference is then swapped, so the rest of the
    // stored object is genuine. This has to happen before the page file is written.
    element->setWBObjectAttribute(QStringLiteral("veins"), veins);
    element->release();
    QVERIFY(page->saveFile());
    page->release();

    QElapsedTimer timer;
    // Painting is timed along with reading, so a file opened only when the pen is drawn would
    // count as well.
    timer.start();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not opened"));
    const std::vector<GraphicPtr> back = readPage(doc, 1, "Texturepen", make<QGraphicTexturePen>);
    // The refused reference costs the pen its texture only; the object itself must still load.
    QCOMPARE(back.size(), size_t(1));
    const QImage plain = paintObject(back.front().get(), 100, 100);
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(plain.pixelColor(40, 60), QColor(90, 90, 90)); // painted plain in the border colour

    QVERIFY(savePage(doc, 2, {back.front().get()}, IO_PACKAGED));
    QCOMPARE(filesIn(work + "/images"), QStringList {"fifo.png"});
    QStringList stored;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not opened"));
    readPage(doc, 2, "Texturepen", make<QGraphicTexturePen>, &stored);
    QCOMPARE(stored, QStringList {veins});
    outside.remove();
}

QTEST_MAIN(TestPensFolvane)
#include "tst_pens_folvane.moc"
