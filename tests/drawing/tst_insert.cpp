// Files placed on the page through the loaded drawing plug-in with the real plug-ins, on a
// desktop of 1024 x 768: pictures fitted and placed as image objects, every kind of file the
// host hands over, and the annotation page.
#include "enginefixture.h"
#include "filesfixture.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "privateappfolder.h"
#include "qresmgr.h"
#include "resitemfixture.h"
#include "tagfilegraphicinfo.h"
#include "tagresourceitem.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

using namespace FilesFixture;
using namespace ResitemFixture;

// Runs files through the loaded plug-in's drawing facade and checks what ends up on the page, in
// the undo history and in the document's folder. Rows from the _data functions feed the tests, and
// each row works on a new fixture with one empty 800 x 600 document. Placement is read back from
// the last graphic on the page through lastGraphic and recordOf, so expected rectangles are those
// the object itself reports. These rectangles depend on the desktop size, which main fixes before
// the application object exists and init checks.
class TestInsert : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every data row, not just around every function, so no
    // row sees the graphics or history of another.
    void init();
    void cleanup();

    void imagePlacement_data();
    void imagePlacement();
    void imageFailures();
    void imageDefaultPosition_data();
    void imageDefaultPosition();
    void imageUndoRedo();
    void resourceFiles_data();
    void resourceFiles();
    void annotation_data();
    void annotation();

private:
    IGraphicBase *lastGraphic() const;
    QRect recordOf(IGraphicBase *graphic) const;
    // Owned by this object: made in init, deleted in cleanup, and null in between.
    EngineFixture *m_fixture = nullptr;
};

void TestInsert::init()
{
    // The fitted rectangles and the hidden view's centre are worked out for this size. On another
    // screen they would fail with misleading numbers, so the run stops here first.
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1024, 768));
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestInsert::cleanup()
{
    delete m_fixture;
    // The next init can return at its screen check before it makes a fixture. With the old pointer
    // still set, a later cleanup would delete it twice; deleting null does nothing.
    m_fixture = nullptr;
}

// Gives the last entry of the page's list, which the tests take to be the graphic just inserted,
// or null on an empty page.
IGraphicBase *TestInsert::lastGraphic() const
{
    QList<IGraphicBase *> all;
    m_fixture->page()->getAllGraphics(all, false);
    return all.isEmpty() ? nullptr : all.last();
}

// The graphic fills the record itself through its numbered invoke call. With a null graphic the
// record stays as constructed, so the caller's comparison still runs and nothing is dereferenced.
QRect TestInsert::recordOf(IGraphicBase *graphic) const
{
    tagFileGraphicInfo record;
    if (graphic)
        graphic->invoke(85, &record, 0);
    return record.rect;
}

void TestInsert::imagePlacement_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("given");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QRect>("rect");
    // Minus one both ways asks for the picture's own size, reduced where it is too large for the
    // desktop.
    const QSize natural(-1, -1);
    // Corners at the position less and plus the integer halves and a margin of 2.
    QTest::newRow("natural size") << QSize(200, 100) << natural << QPoint(300, 300)
                                  << QRect(QPoint(198, 248), QPoint(402, 352));
    // 2000 x 1000 is brought to the desktop's width, 1024 x 512. The halves are 512 and 256, so
    // with the margin the left edge is 500 - 514 = -14 and the top is 400 - 258 = 142.
    QTest::newRow("wider than the desktop")
        << QSize(2000, 1000) << natural << QPoint(500, 400) << QRect(QPoint(-14, 142), QPoint(1014, 658));
    // A picture higher than wide is brought to the desktop's height instead: 900 * 768 / 1000
    // gives 691, whose integer half is 345, so the left edge is 500 - 347 = 153.
    QTest::newRow("higher than wide") << QSize(900, 1000) << natural << QPoint(500, 400)
                                      << QRect(QPoint(153, 14), QPoint(847, 786));
    // Only the longer side is fitted. The width 1100 becomes 1024 and the height about 930, which
    // is still more than 768: half of it is 465, so the top is 400 - 467 = -67.
    QTest::newRow("fitted, still higher than the desktop")
        << QSize(1100, 1000) << natural << QPoint(500, 400) << QRect(QPoint(-14, -67), QPoint(1014, 867));
    // Odd sizes show the halves rounding down: 51 gives 25 and 31 gives 15, so the corners lie 27
    // and 17 from the position.
    QTest::newRow("given size") << QSize(200, 100) << QSize(51, 31) << QPoint(100, 100)
                                << QRect(QPoint(73, 83), QPoint(127, 117));
}

void TestInsert::imagePlacement()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, given);
    QFETCH(QPoint, pos);
    QFETCH(QRect, rect);
    QTemporaryDir tmp;
    const QString file = writePicture(tmp.filePath("p.png"), Qt::red, picture);
    QVERIFY(m_fixture->facade->insertImage(file, pos, given));
    QCOMPARE(m_fixture->graphics(), 1);
    QCOMPARE(recordOf(lastGraphic()), rect);
    // An inserted picture also becomes the engine's current graphic.
    QCOMPARE(m_fixture->engine()->getCurGraphic(), lastGraphic());
}

void TestInsert::imageFailures()
{
    QTemporaryDir tmp;
    IDrawFacade *f = m_fixture->facade;
    // A given size does not open the file.
    QVERIFY(f->insertImage(tmp.filePath("missing.png"), QPoint(300, 300), QSize(200, 100)));
    QCOMPARE(recordOf(lastGraphic()), QRect(QPoint(198, 248), QPoint(402, 352)));
    // Taken after the one insertion that succeeds, so the comparisons at the end show that the two
    // failed ones add neither a graphic nor an undo step.
    const int history = m_fixture->doc()->getHistoryCount();
    QVERIFY(writeBytes(tmp.filePath("bad.png"), "not a picture"));
    // The expected warning has to be announced before the call that emits it, once for each call.
    // Qt Test fails the test if an announced message never comes.
    QTest::ignoreMessage(QtWarningMsg, "image load failed");
    // A default QSize is -1 x -1, the same request for the natural size as the explicit one below,
    // so here the file has to be read.
    QVERIFY(!f->insertImage(tmp.filePath("bad.png"), QPoint(300, 300), QSize()));
    QTest::ignoreMessage(QtWarningMsg, "image load failed");
    QVERIFY(!f->insertImage(tmp.filePath("missing.png"), QPoint(-1, -1), QSize(-1, -1)));
    QCOMPARE(m_fixture->graphics(), 1);
    QCOMPARE(m_fixture->doc()->getHistoryCount(), history);
}

void TestInsert::imageDefaultPosition_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("centre");
    // The shown view is the 800 x 600 page; a hidden one gives the desktop's centre.
    QTest::newRow("view shown") << true << QPoint(-1, -1) << QPoint(399, 299);
    // An x of -1 is enough to drop the whole position: the y of 50 is ignored too.
    QTest::newRow("view shown, no x") << true << QPoint(-1, 50) << QPoint(399, 299);
    // Centres are those of QRect, whose last pixel is the size less one: 1023 / 2 = 511 and 767 /
    // 2 = 383, as 799 / 2 = 399 for the shown view.
    QTest::newRow("view hidden") << false << QPoint(-1, -1) << QPoint(511, 383);
}

void TestInsert::imageDefaultPosition()
{
    QFETCH(bool, shown);
    QFETCH(QPoint, pos);
    QFETCH(QPoint, centre);
    QTemporaryDir tmp;
    if (shown) {
        m_fixture->view->show();
        // The view has to be really on screen before the insertion, since a hidden view leads to
        // the other centre.
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
    }
    QVERIFY(m_fixture->facade->insertImage(writePicture(tmp.filePath("p.png"), Qt::red), pos, QSize(100, 50)));
    // The given 100 x 50 has halves of 50 and 25, which the margin of 2 makes 52 and 27.
    QCOMPARE(recordOf(lastGraphic()),
        QRect(QPoint(centre.x() - 52, centre.y() - 27), QPoint(centre.x() + 52, centre.y() + 27)));
}

void TestInsert::imageUndoRedo()
{
    QTemporaryDir tmp;
    IDrawFacade *f = m_fixture->facade;
    f->selectPen("normalpen");
    m_fixture->stroke(line(QPointF(50, 50), QPointF(100, 80), 5));
    // Selects the stroke, so that there is a selection for the insertion to drop.
    f->doSelectAll();
    QVERIFY(f->insertImage(writePicture(tmp.filePath("p.png"), Qt::red), QPoint(400, 300), QSize()));
    // The selection is dropped and its frame gone from the page image.
    QVERIFY(m_fixture->engine()->getFocusGraphicsMgr()->isEmpty());
    QCOMPARE(m_fixture->graphics(), 2);
    QCOMPARE(m_fixture->pageImage().pixelColor(400, 300), QColor(Qt::red));
    // One step takes back the whole insertion and leaves the stroke, hence one graphic. The pixel
    // looked at is the position the picture was centred on.
    f->doUndo();
    QCOMPARE(m_fixture->graphics(), 1);
    QCOMPARE(m_fixture->freshPage().pixelColor(400, 300), QColor(Qt::white));
    f->doRedo();
    QCOMPARE(m_fixture->graphics(), 2);
    QCOMPARE(m_fixture->freshPage().pixelColor(400, 300), QColor(Qt::red));
}

void TestInsert::resourceFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("added");
    // The subfolder of the document's folder that receives the copy. An empty name skips the copy
    // checks for that row and says nothing about whether a copy is made.
    QTest::addColumn<QString>("copiedTo");
    QTest::newRow("picture") << "p.png" << int(RES_IMAGE) << 1 << "images";
    QTest::newRow("resource item") << "one.resitem" << int(RES_RESITEM) << 1 << QString();
    QTest::newRow("attachment") << "notes.txt" << int(RES_ATTACHMENT) << 0 << "attachments";
    QTest::newRow("sound") << "tune.mp3" << int(RES_AUDIO) << 0 << QString();
    QTest::newRow("no dot") << "README" << int(RES_NONE) << 0 << QString();
}

void TestInsert::resourceFiles()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, added);
    QFETCH(QString, copiedTo);
    QTemporaryDir tmp;
    IDrawFacade *f = m_fixture->facade;
    const QString source = tmp.filePath(name);
    if (name.endsWith(".png")) {
        writePicture(source, Qt::red);
    } else if (name.endsWith(".resitem")) {
        // A real resource item is needed here, so one is exported from a picture placed for the
        // purpose.
        QVERIFY(f->insertImage(writePicture(tmp.filePath("red.png"), Qt::red), QPoint(100, 100), QSize()));
        f->doSelectAll();
        int kind = 0;
        QVERIFY(f->exportGraphicsAsResitem(source, kind));
        // A new document clears away the picture used for the export; otherwise the count of added
        // graphics would include it.
        QCOMPARE(f->newFile(QSize(800, 600)), 0);
    } else {
        QVERIFY(writeBytes(source, "some bytes"));
    }
    tagResourceItem item;
    item.strSourcePath = source;
    item.pos = QPoint(200, 200);
    // The result is zero for every row, even for the file with no known type, so the outcome has
    // to be read from the item's type and path and from the page.
    QVERIFY(!f->insertResourceFile(&item, false));
    QCOMPARE(item.nType, type);
    QCOMPARE(m_fixture->graphics(), added);
    // Asked for only now, because the resource item branch has started another document in the
    // meantime.
    const QString docFolder = f->getDocPath();
    if (!copiedTo.isEmpty()) {
        QVERIFY2(item.strResolvedPath.startsWith(docFolder + "/" + copiedTo + "/"), qPrintable(item.strResolvedPath));
        QCOMPARE(QDir(docFolder + "/" + copiedTo).entryList(QDir::Files).size(), 1);
    }
    // The image object has to name the copy in the document's folder, not the source in the
    // temporary folder.
    if (type == RES_IMAGE)
        QCOMPARE(fileOf(lastGraphic()), item.strResolvedPath);
    if (type == RES_ATTACHMENT) {
        // One copy, registered twice.
        auto *registry = static_cast<QResMgr *>(m_fixture->doc()->getResMgr());
        QCOMPARE(registry->getResList(RES_ATTACHMENT)->size(), 1);
        QCOMPARE(registry->getResList(RES_ATTACHMENT)->first()->getRefCount(), 2);
    }
}

void TestInsert::annotation_data()
{
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("inserted");
    // Four states of the document, each with a plain colour and with the desktop as background. A
    // last page that is empty is used as it is; one with a graphic or a template gets a new page
    // after it.
    for (bool plain : {true, false}) {
        const QString colour = plain ? "colour, " : "desktop, ";
        QTest::newRow(qPrintable(colour + "empty last page")) << plain << "empty" << 1 << false;
        QTest::newRow(qPrintable(colour + "last page with a graphic")) << plain << "graphic" << 2 << true;
        QTest::newRow(qPrintable(colour + "last page with a template")) << plain << "template" << 2 << true;
        QTest::newRow(qPrintable(colour + "current page not the last")) << plain << "not last" << 3 << false;
    }
}

void TestInsert::annotation()
{
    QFETCH(bool, plain);
    QFETCH(QString, setup);
    QFETCH(int, pages);
    QFETCH(bool, inserted);
    QTemporaryDir tmp;
    IDrawFacade *f = m_fixture->facade;
    if (setup == "graphic") {
        f->selectPen("normalpen");
        m_fixture->stroke(line(QPointF(50, 50), QPointF(100, 80), 5));
    } else if (setup == "template") {
        QVERIFY(f->insertTemplate(writePicture(tmp.filePath("t.png"), Qt::cyan)));
    } else if (setup == "not last") {
        QVERIFY(f->insertPage(1));
        QVERIFY(f->insertPage(2));
        // Going back to the first page and drawing there shows that the last page decides, not the
        // current one: the third page is empty, so the count stays at three.
        QCOMPARE(f->selectPageByIndex(0), 0);
        f->selectPen("normalpen");
        m_fixture->stroke(line(QPointF(50, 50), QPointF(100, 80), 5));
    }
    // A zoom other than 1 makes the reset by startAnnotation visible.
    f->setViewZoom(2.0f);
    // Both values are taken after the setup, which adds history of its own.
    const int history = m_fixture->doc()->getHistoryCount();
    const bool modified = f->isFileModified();

    QVERIFY(f->startAnnotation(plain));
    QCOMPARE(f->getPagesCount(), pages);
    QCOMPARE(f->getCurPageIndex(), pages - 1);
    QCOMPARE(f->getViewZoom(), 1.0f);
    IDrawPage *page = f->getCurPage();
    // A new page is one undo step and the desktop template another, while the plain colour adds
    // none. The desktop after a page with a graphic gives 2, the colour on an empty page 0.
    const int added = (inserted ? 1 : 0) + (plain ? 0 : 1);
    QCOMPARE(m_fixture->doc()->getHistoryCount(), history + added);
    if (plain) {
        QCOMPARE(page->getBgColor(), QColor("#fefeff"));
        QVERIFY(!page->isHadTemplate());
        // Setting the colour alone does not mark the file as modified; only an added page does.
        QCOMPARE(f->isFileModified(), modified || inserted);
        QCOMPARE(m_fixture->pageImage().pixelColor(5, 5), QColor("#fefeff"));
        return;
    }
    QVERIFY(page->isHadTemplate());
    QVERIFY2(page->getBgTemplate().startsWith(f->getDocPath() + "/images/"), qPrintable(page->getBgTemplate()));
    // The picture of the desktop must end up among the document's images, with no temporary file
    // left behind.
    QVERIFY(!QFileInfo::exists(f->getDocPath() + "/temp/annota.png"));
    // The template is the latest step, so a single undo removes it.
    f->doUndo();
    QVERIFY(!f->getCurPage()->isHadTemplate());
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // When this returns true the run is already over and its exit code is passed on; otherwise the
    // tests go on in this process.
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    // A desktop of a known size, for the fitting of large pictures.
    const QString config = PrivateAppFolder::folder() + "/screen.json";
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1024, "height": 768,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
            < 0)
        return 2;
    // Closing writes out what is buffered, so that the platform plug-in finds the complete file.
    file.close();
    // The platform plug-in is loaded while QApplication is constructed, so the variable has to be
    // set before that. This is why main is written out here in place of QTEST_MAIN.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    TestInsert test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_insert.moc"
