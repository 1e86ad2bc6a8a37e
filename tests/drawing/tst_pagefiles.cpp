// Pages of stored packages through the loaded drawing plug-in with the real object, command,
// package and zip plug-ins: pages larger than the screen keep their size when they are left,
// page files that are no pages are refused at open, new pages get their own files, and objects
// scaled very small keep their scale through save and open.
#include "enginefixture.h"
#include "filesfixture.h"
#include "privateappfolder.h"
#include "zipfolder.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

using namespace FilesFixture;

namespace {

// Every page file of a working folder: name -> bytes.
QMap<QString, QByteArray> pageFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QStringList names = QDir(folder).entryList({QStringLiteral("page*.svg")}, QDir::Files);
    for (const QString &name : names)
        files.insert(name, fileBytes(folder + "/" + name));
    return files;
}

// A stroke into the bottom right corner of a page of the given size.
IGraphicBase *cornerStroke(ISombrix *sombrix, QSize size)
{
    const QPointF corner(size.width() - 20, size.height() - 20);
    return makeStroke(sombrix, line(corner - QPointF(200, 150), corner, 6), 4.0f);
}

} // namespace

class TestPageFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void leavingPagesKeepsThem();
    void lengtheningTakenBack_data();
    void lengtheningTakenBack();
    void pagesThatAreNoPagesRefused_data();
    void pagesThatAreNoPagesRefused();
    void insertAfterOnlyPageZero();
    void tinyScaleKept();

private:
    // A package of pages of these sizes, each with a stroke into its bottom right corner, saved
    // as lesson.kvd in folder and opened from there; its path, or empty.
    QString lessonOfSizes(const QString &folder, const QList<QSize> &sizes);
    EngineFixture *m_fixture = nullptr;
};

void TestPageFiles::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
}

void TestPageFiles::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

QString TestPageFiles::lessonOfSizes(const QString &folder, const QList<QSize> &sizes)
{
    IDrawFacade *facade = m_fixture->facade;
    if (facade->newFile(sizes.first()) != 0)
        return QString();
    IDrawDoc *doc = m_fixture->engine()->getDrawDoc();
    ISombrix *sombrix = m_fixture->engine()->getSombrix();
    facade->getCurPage()->addGraphic(cornerStroke(sombrix, sizes.first()), true, true);
    for (int i = 1; i < sizes.size(); ++i) {
        IDrawPage *page = doc->insertPage(i, sizes.at(i));
        page->addGraphic(cornerStroke(sombrix, sizes.at(i)), true, true);
        doc->detachPage(page, 7);
    }
    const QString path = folder + "/lesson.kvd";
    if (facade->saveFile(path, true, nullptr) != 0 || facade->newFile(QSize(640, 480)) != 0
        || !m_fixture->openAllRead(path))
        return QString();
    return path;
}

// On a screen narrower than the pages, visiting every page and saving changes no page: neither its
// size nor its file, and the document stays unmodified until the save.
void TestPageFiles::leavingPagesKeepsThem()
{
    QVERIFY(QGuiApplication::primaryScreen()->size().width() < 1024);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QList<QSize> sizes {QSize(1024, 768), QSize(1920, 1080), QSize(1366, 768), QSize(640, 480)};
    const QString path = lessonOfSizes(tmp.path(), sizes);
    QVERIFY(!path.isEmpty());
    const QMap<QString, QByteArray> before = pageFiles(facade->getDocPath());
    QCOMPARE(before.size(), sizes.size());

    for (int i = 1; i < sizes.size(); ++i)
        QCOMPARE(facade->selectNextPage(), i);
    QCOMPARE(facade->selectFirstPage(), 0);
    QVERIFY(!facade->isFileModified());
    QCOMPARE(facade->saveFile(path, true, nullptr), 0);

    for (int i = 0; i < sizes.size(); ++i)
        QCOMPARE(facade->getPageSize(i), sizes.at(i));
    QCOMPARE(pageFiles(facade->getDocPath()), before);
    // And as the package holds them.
    QVERIFY(m_fixture->openAllRead(path));
    QCOMPARE(pageFiles(facade->getDocPath()), before);
}

void TestPageFiles::lengtheningTakenBack_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("lengthenings");
    QTest::addColumn<int>("drawnTo");

    QTest::newRow("wide page, nothing drawn below") << QSize(1920, 1080) << 1 << 0;
    QTest::newRow("wide page, drawn into the lengthening") << QSize(1920, 1080) << 2 << 1400;
    QTest::newRow("page narrower than the screen") << QSize(640, 480) << 2 << 700;
}

// Leaving a page takes back what the engine lengthened it by, down to the lowest object plus 10
// and never below its own height; the width stays.
void TestPageFiles::lengtheningTakenBack()
{
    QFETCH(QSize, size);
    QFETCH(int, lengthenings);
    QFETCH(int, drawnTo);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    QVERIFY(!lessonOfSizes(tmp.path(), {QSize(1024, 768), size}).isEmpty());
    QCOMPARE(facade->selectNextPage(), 1);
    for (int i = 0; i < lengthenings; ++i)
        QVERIFY(facade->extendPage(-1));
    QCOMPARE(facade->getPageSize(-1), QSize(size.width(), size.height() + 300 * lengthenings));
    int expected = size.height();
    if (drawnTo > 0) {
        IGraphicBase *low = makeStroke(
            m_fixture->engine()->getSombrix(), line(QPointF(100, drawnTo - 100), QPointF(300, drawnTo), 5), 4.0f);
        facade->getCurPage()->addGraphic(low, true, true);
        expected = qMax(expected, int(low->getGraphicBound().bottom() + 10));
    }
    QCOMPARE(facade->selectFirstPage(), 0);
    // Read back from the page file written when the page was left.
    QCOMPARE(facade->getPageSize(1), QSize(size.width(), expected));
}

void TestPageFiles::pagesThatAreNoPagesRefused_data()
{
    QTest::addColumn<QByteArray>("contents");

    QTest::newRow("HTML document") << QByteArray(
        "<!DOCTYPE html>\n<html><head><title>Notes</title></head><body><p>x</p></body></html>\n");
    QTest::newRow("XML of another root") << QByteArray("<?xml version=\"1.0\"?>\n<html><body>x</body></html>\n");
    QTest::newRow("reference beyond U+10FFFF")
        << QByteArray("<?xml version='1.0'?>\n<svg width=\"1024\" height=\"768\" format=\"kvd\"><title>A&#x100000041;"
                      "</title><g class=\"foreground\"><path class=\"normalpen\" gid=\"&#x100000041;\"/></g></svg>\n");
}

// A page file that is well-formed but no page, or holds a character no XML has, is refused at
// open as any unreadable page is: reported, kept in its place, the package untouched, and a save
// writes the page's bytes back as they were.
void TestPageFiles::pagesThatAreNoPagesRefused()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    QVERIFY(!lessonOfSizes(tmp.path(), {QSize(1024, 768), QSize(1024, 768), QSize(1024, 768)}).isEmpty());
    const int spoiledId = m_fixture->engine()->getDrawDoc()->getPageByIndex(1, false)->getPageId();

    const QString unpacked = tmp.filePath("unpacked");
    QVERIFY(copyTree(facade->getDocPath(), unpacked));
    QVERIFY(writeBytes(unpacked + QString("/page%1.svg").arg(spoiledId), contents));
    const QString spoiled = tmp.filePath("spoiled.kvd");
    QVERIFY(zipFolder(unpacked, spoiled));
    const QByteArray spoiledBytes = fileBytes(spoiled);

    m_fixture->view->plainEvents.clear();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Page 2 of .* cannot be read"));
    QVERIFY(m_fixture->openAllRead(spoiled));
    QCOMPARE(m_fixture->view->plainEvents, QList<int>({UnreadablePagesEventType}));
    QCOMPARE(m_fixture->view->unreadablePages, QList<int>({2}));
    QCOMPARE(facade->getPagesCount(), 3);
    QCOMPARE(fileBytes(spoiled), spoiledBytes);
    QCOMPARE(facade->saveFile(tmp.filePath("rescued.kvd"), true, nullptr), 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Page 2 of .* cannot be read"));
    QVERIFY(m_fixture->openAllRead(tmp.filePath("rescued.kvd")));
    QCOMPARE(facade->getPagesCount(), 3);
    QCOMPARE(m_fixture->view->unreadablePages, QList<int>({2}));
}

// The first page of a new document has id 0; a page inserted into a package holding only that
// page gets an id and a file of its own, and both pages come back from the saved package.
void TestPageFiles::insertAfterOnlyPageZero()
{
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString path = lessonOfSizes(tmp.path(), {QSize(800, 600)});
    QVERIFY(!path.isEmpty());
    IDrawDoc *doc = m_fixture->engine()->getDrawDoc();
    QCOMPARE(doc->getPageByIndex(0, false)->getPageId(), 0);

    QVERIFY(facade->insertPage(1));
    QCOMPARE(facade->getPagesCount(), 2);
    const int newId = doc->getPageByIndex(1, false)->getPageId();
    QVERIFY(newId != 0);
    QCOMPARE(facade->getCurPageIndex(), 1);
    facade->selectPen(QStringLiteral("normalpen"));
    m_fixture->stroke(line(QPointF(30, 30), QPointF(200, 100), 5));
    QCOMPARE(facade->saveFile(path, true, nullptr), 0);
    QVERIFY(QFile::exists(facade->getDocPath() + "/page0.svg"));
    QVERIFY(QFile::exists(facade->getDocPath() + QString("/page%1.svg").arg(newId)));

    QVERIFY(m_fixture->openAllRead(path));
    QCOMPARE(facade->getPagesCount(), 2);
    QCOMPARE(m_fixture->graphics(), 1);
    QCOMPARE(facade->selectNextPage(), 1);
    QCOMPARE(m_fixture->graphics(), 1);
}

// An object scaled below what two decimals show comes back as small as it can be written, not at
// full size, and stays so through a second save and open.
void TestPageFiles::tinyScaleKept()
{
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    IGraphicBase *stroke = cornerStroke(m_fixture->engine()->getSombrix(), QSize(800, 600));
    stroke->scaleByRate(QSizeF(0.003, 1));
    IGraphicBase *flipped = cornerStroke(m_fixture->engine()->getSombrix(), QSize(600, 400));
    flipped->scaleByRate(QSizeF(2, 0.0049));
    facade->getCurPage()->addGraphic(stroke, true, true);
    facade->getCurPage()->addGraphic(flipped, true, true);
    const QString path = tmp.filePath("tiny.kvd");

    QList<QSizeF> first;
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(facade->saveFile(path, true, nullptr), 0);
        QVERIFY(facade->newFile(QSize(640, 480)) == 0);
        QVERIFY(m_fixture->openAllRead(path));
        QList<IGraphicBase *> graphics;
        facade->getCurPage()->getAllGraphics(graphics, false);
        QCOMPARE(graphics.size(), 2);
        const QList<QSizeF> scales {graphics.at(0)->getScaleRate(), graphics.at(1)->getScaleRate()};
        // Stored as floats: 0.01 comes back as the float nearest to it.
        QCOMPARE(float(scales.at(0).width()), 0.01f);
        QCOMPARE(float(scales.at(0).height()), 1.0f);
        QCOMPARE(float(scales.at(1).width()), 2.0f);
        QCOMPARE(float(scales.at(1).height()), 0.01f);
        if (round == 1)
            QCOMPARE(scales, first);
        first = scales;
    }
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    // The offscreen platform's screen (800 pixels wide) is narrower than the pages above.
    QApplication app(argc, argv);
    TestPageFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagefiles.moc"
