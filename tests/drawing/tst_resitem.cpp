// Resource items through the loaded drawing plug-in with the real object, command, package and
// zip plug-ins: pages and selections written as items and inserted into another document, the
// files they carry, names that collide with the document's own, damaged items and items whose
// names lead out of themselves.
#include "enginefixture.h"
#include "filesfixture.h"
#include "iclipboardmgr.h"
#include "ifocusgraphicsmgr.h"
#include "iwbcmd.h"
#include "iwbfrontpage.h"
#include "iwbrecordpage.h"
#include "privateappfolder.h"
#include "qdrawpage.h"
#include "resitemfixture.h"
#include "shardrows.h"
#include "tagfilegraphicinfo.h"
#include "tagresourceitem.h"

#include <QApplication>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

using namespace FilesFixture;
using namespace ResitemFixture;

namespace {

// Stored coordinates are rounded, so an edge pixel may come back a shade off; a lost or moved
// object changes far more.
bool nearlySame(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    int off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            off += qAbs(qRed(p) - qRed(q)) > 16 || qAbs(qGreen(p) - qGreen(q)) > 16 || qAbs(qBlue(p) - qBlue(q)) > 16;
        }
    return off <= a.width() * a.height() / 500;
}

// The element names directly under the root of an SVG file.
QStringList topElements(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList names;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth == 1)
                names.append(xml.name().toString());
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return names;
}

int recordedCommands(IFolvaneument *package, int pageId)
{
    IWBRecordPage *record = package->getRecPageById(pageId);
    if (!record)
        return -1;
    int count = 0;
    for (IWBCmd *cmd = record->getFirstWBCmd(); cmd; cmd = record->getNextWBCmd()) {
        ++count;
        cmd->release();
    }
    record->release();
    return count;
}

} // namespace

class TestResitem : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesItemRoundTrip();
    void objectsItem();
    void sameNames_data();
    void sameNames();
    void hostileItems_data();
    void hostileItems();
    void exportFailures_data();
    void exportFailures();
    void damagedItemPage();
    void pagesCountedAfterADeletion();
    void documentNamedTemp();
    void insertPosition_data();
    void insertPosition();

private:
    // Builds an item of one kind in a fresh document from a picture of `colour` named cat.png:
    // "objects" an item of the one image, "pages" an item of a page with it as template.
    QString makeCatItem(const QString &folder, const QString &kind, QColor colour);
    IGraphicBase *lastGraphic() const;
    EngineFixture *m_fixture = nullptr;
    QTemporaryDir m_files;
};

void TestResitem::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestResitem::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

IGraphicBase *TestResitem::lastGraphic() const
{
    QList<IGraphicBase *> all;
    m_fixture->page()->getAllGraphics(all, false);
    return all.isEmpty() ? nullptr : all.last();
}

QString TestResitem::makeCatItem(const QString &folder, const QString &kind, QColor colour)
{
    IDrawFacade *f = m_fixture->facade;
    if (f->newFile(QSize(800, 600)) != 0)
        return QString();
    QDir().mkpath(folder + "/" + kind);
    const QString cat = writePicture(folder + "/" + kind + "/cat.png", colour, QSize(80, 60));
    const QString item = folder + "/" + kind + ".resitem";
    if (kind == "objects") {
        if (!f->insertImage(registered(*m_fixture, cat), QPoint(200, 150), QSize()))
            return QString();
        f->doSelectAll();
        int type = 0;
        return f->exportGraphicsAsResitem(item, type) ? item : QString();
    }
    if (!f->insertTemplate(cat))
        return QString();
    return f->exportPagesAsResitem(item, {0}) ? item : QString();
}

// Three pages with every kind of object that names a file go out as an item of pages 2 and 0
// and come into a second document after its page 3 of 5, with their own copies of the files.
void TestResitem::pagesItemRoundTrip()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    IDrawFacade *f = m_fixture->facade;
    IPelanor *engine = m_fixture->engine();

    // Page 0: an image and a stamp.
    tagResourceItem picture;
    picture.strSourcePath = writePicture(tmp.filePath("red.png"), Qt::red);
    picture.pos = QPoint(120, 100);
    f->insertResourceFile(&picture, false);
    f->selectStamp(2);
    tagSigil sigil;
    sigil.size = QSize(30, 30);
    sigil.strPath = registered(*m_fixture, writePicture(tmp.filePath("stamp.png"), Qt::green, QSize(30, 30)));
    engine->setCurSigilProp(sigil);
    m_fixture->stroke({QPointF(300, 300), QPointF(300, 300)});
    QCOMPARE(m_fixture->graphics(), 2);

    // Then a flood fill and a texture-pen stroke.
    f->selectSpray();
    m_fixture->stroke({QPointF(600, 450), QPointF(600, 450)});
    f->selectPen(9);
    tagTexturePen texture;
    engine->getCurTexturePenProp(texture);
    texture.pen.fWidth = 20;
    texture.strTexture = registered(*m_fixture, writePicture(tmp.filePath("texture.png"), Qt::blue, QSize(16, 16)));
    engine->setCurTexturePenProp(texture);
    m_fixture->stroke(line(QPointF(100, 500), QPointF(600, 520), 8));
    QCOMPARE(m_fixture->graphics(), 4);

    // Page 1, left out of the item: a pen stroke.
    QVERIFY(f->insertPage(1));
    QCOMPARE(f->getCurPageIndex(), 1);
    f->selectPen("normalpen");
    m_fixture->stroke(line(QPointF(100, 100), QPointF(200, 200), 6));

    // Page 2: a template, the record [pen, clear, pen] and a group holding an image.
    QVERIFY(f->insertPage(2));
    QVERIFY(f->insertTemplate(writePicture(tmp.filePath("template.png"), Qt::cyan, QSize(200, 150))));
    f->selectPen("normalpen");
    m_fixture->stroke(line(QPointF(50, 400), QPointF(300, 450), 6));
    f->clearPage();
    QVERIFY(m_fixture->page()->isHadTemplate());
    m_fixture->stroke(line(QPointF(400, 50), QPointF(700, 250), 6));
    // The group is made directly, so the record keeps the two strokes and the clear only.
    tagFileGraphicInfo yellow;
    yellow.strPath = registered(*m_fixture, writePicture(tmp.filePath("yellow.png"), Qt::yellow));
    yellow.rect = QRect(460, 380, 80, 40);
    IGraphicBase *image = engine->getSombrix()->newGraphic("image");
    QGParam imageParam(&yellow);
    QVERIFY(image->init(imageParam));
    QList<IGraphicBase *> taken {image};
    IGraphicBase *group = engine->getSombrix()->newGraphic("group");
    group->invoke(102, &taken, 0);
    m_fixture->page()->addGraphic(group, true, true);
    m_fixture->page()->setModify(true);
    f->showCurPage();

    const QList<PageState> before = pageStates(*m_fixture);
    QCOMPARE(before.size(), 3);
    QPixmap thumbnail(100, 75);
    m_fixture->page()->drawPreview(thumbnail, QSize(100, 75), nullptr);
    const int page2Id = m_fixture->page()->getPageId();
    const QStringList rootBefore = tempEntries();

    const QString item = tmp.filePath("two pages.resitem");
    QVERIFY(f->exportPagesAsResitem(item, {2, 0}));
    QCOMPARE(tempEntries(), rootBefore);
    {
        OpenedPackage opened(m_fixture->doc(), item);
        IFolvaneument *package = opened.package();
        QVERIFY(package);
        QCOMPARE(package->getPagesCount(), 2);
        int id = -1;
        IWBFrontPage *first = package->getPageByIndex(0, id);
        QVERIFY(first);
        first->release();
        QCOMPARE(id, page2Id);
        QVERIFY(nearlySame(QImage(opened.folder() + "/preview.png").convertToFormat(QImage::Format_RGB32),
            thumbnail.toImage().convertToFormat(QImage::Format_RGB32)));
        QCOMPARE(recordedCommands(package, page2Id), 1);
        // Every picture and the fill's line file travel inside the item.
        QCOMPARE(opened.files("images").size(), 5);
        QVERIFY(!opened.files("fillblocks").isEmpty());
    }

    // The second document: five pages, the third on display. The first one is gone with its
    // working folder, so nothing can be found there any more.
    QCOMPARE(f->newFile(QSize(800, 600)), 0);
    for (int i = 1; i < 5; ++i)
        QVERIFY(f->insertPage(i));
    QCOMPARE(f->selectPageByIndex(2), 2);
    QList<int> idsBefore;
    for (IDrawPage *page : m_fixture->doc()->getPagesList())
        idsBefore.append(page->getPageId());
    const int history = m_fixture->doc()->getHistoryCount();
    m_fixture->observer->records.clear();

    QVERIFY(f->insertResitem(item, QPoint(10, 10), RES_NONE));
    QCOMPARE(f->getPagesCount(), 7);
    QCOMPARE(m_fixture->doc()->getHistoryCount(), history + 2);
    QCOMPARE(tempEntries(), rootBefore);
    QList<QPair<int, int>> events;
    for (const EventRecorder::Record &r : std::as_const(m_fixture->observer->records))
        if (r.subType == QPageObserverEvent::PageInserted || r.subType == QPageObserverEvent::PageSelected)
            events.append({r.subType, r.value});
    const QList<QPair<int, int>> expected {{2, 3}, {5, 3}, {2, 4}, {5, 4}};
    QCOMPARE(events, expected);
    // The first inserted page, left for the second, is unloaded like any page left.
    QVERIFY(!static_cast<QDrawPage *>(f->getPageByIndex(3, false))->isContentLoaded());

    const QString docFolder = f->getDocPath() + "/";
    const QRegularExpression title("^\\d\\d-\\d{1,2}-\\d{1,2} \\d\\d:\\d\\d:\\d\\d$");
    const QList<PageState> after = pageStates(*m_fixture);
    for (int i = 0; i < 2; ++i) {
        const int index = 3 + i;
        const PageState &source = before.at(i == 0 ? 2 : 0);
        QVERIFY2(nearlySame(after.at(index).image, source.image), qPrintable(QString("page %1").arg(index)));
        QCOMPARE(after.at(index).graphics, source.graphics);
        QVERIFY(title.match(after.at(index).title).hasMatch());
        IDrawPage *page = f->getPageByIndex(index, true);
        QVERIFY(!idsBefore.contains(page->getPageId()));
        QList<IGraphicBase *> graphics;
        page->getAllGraphics(graphics, false);
        for (IGraphicBase *graphic : flattened(graphics)) {
            const QString path = fileOf(graphic);
            if (graphic->getGraphicSubType() != "group" && !fileOf(graphic).isNull())
                QVERIFY2(path.startsWith(docFolder), qPrintable(path));
        }
        if (index == 3)
            QVERIFY2(page->getBgTemplate().startsWith(docFolder + "images/"), qPrintable(page->getBgTemplate()));
        if (page != f->getCurPage())
            m_fixture->doc()->detachPage(page, 7);
    }

    // One undo for each page; redone, they stay through a packaged save and an open.
    f->doUndo();
    f->doUndo();
    QCOMPARE(f->getPagesCount(), 5);
    f->doRedo();
    f->doRedo();
    QCOMPARE(f->getPagesCount(), 7);
    const QString saved = tmp.filePath("second.kvd");
    QCOMPARE(f->saveFile(saved, true, nullptr), 0);
    QVERIFY(f->openFile(saved, true, nullptr));
    const QList<PageState> reopened = pageStates(*m_fixture);
    QCOMPARE(reopened.size(), 7);
    QVERIFY(nearlySame(reopened.at(3).image, before.at(2).image));
    QVERIFY(nearlySame(reopened.at(4).image, before.at(0).image));
}

void TestResitem::objectsItem()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    IDrawFacade *f = m_fixture->facade;
    const QString red = writePicture(tmp.filePath("red.png"), Qt::red, QSize(80, 60));
    QVERIFY(f->insertImage(registered(*m_fixture, red), QPoint(200, 150), QSize()));
    f->doSelectAll();
    int kind = 0;
    const QString single = tmp.filePath("single.resitem");
    QVERIFY(f->exportGraphicsAsResitem(single, kind));
    QCOMPARE(kind, int(RES_IMAGE));
    {
        OpenedPackage opened(m_fixture->doc(), single);
        QVERIFY(opened.package());
        QCOMPARE(opened.package()->getPagesCount(), 1);
        QCOMPARE(topElements(opened.folder() + "/page0.svg"), QStringList {"image"});
        QCOMPARE(opened.filesHolding(fileBytes(red)).size(), 1);
        QCOMPARE(opened.files("images").size(), 1);
        QVERIFY(QFileInfo(opened.folder() + "/preview.png").isFile());
    }

    f->selectPen("normalpen");
    m_fixture->stroke(line(QPointF(400, 300), QPointF(600, 400), 6));
    f->doSelectAll();
    const QString both = tmp.filePath("both.resitem");
    QVERIFY(f->exportGraphicsAsResitem(both, kind));
    QCOMPARE(kind, int(RES_RESITEM));

    const int graphics = m_fixture->graphics();
    const int history = m_fixture->doc()->getHistoryCount();
    QVERIFY(f->insertResitem(both, QPoint(300, 250), RES_NONE));
    QCOMPARE(m_fixture->graphics(), graphics + 2);
    QCOMPARE(m_fixture->doc()->getHistoryCount(), history + 1);
    const QPointF centre = m_fixture->engine()->getFocusGraphicsMgr()->getGraphicsBound(true).center();
    QVERIFY2(qAbs(centre.x() - 300) < 2 && qAbs(centre.y() - 250) < 2,
        qPrintable(QString("%1,%2").arg(centre.x()).arg(centre.y())));
    f->doUndo();
    QCOMPARE(m_fixture->graphics(), graphics);
}

void TestResitem::sameNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stored");
    newRow("object") << "objects" << QString();
    newRow("object named with backslashes") << "objects"
                                            << "images\\cat.png";
    newRow("template") << "pages" << QString();
}

// The document holds a red images/cat.png and the item a blue one of the same name: what comes
// in shows the item's picture.
void TestResitem::sameNames()
{
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    QTemporaryDir tmp;
    IDrawFacade *f = m_fixture->facade;
    const QString item = makeCatItem(tmp.path(), kind, Qt::blue);
    QVERIFY(!item.isEmpty());
    if (!stored.isEmpty())
        QVERIFY(rewriteZip(item, ".svg", "images/cat.png", stored));

    QCOMPARE(f->newFile(QSize(800, 600)), 0);
    QDir().mkpath(tmp.filePath("red"));
    const QString red = writePicture(tmp.filePath("red/cat.png"), Qt::red, QSize(80, 60));
    QVERIFY(f->insertImage(registered(*m_fixture, red), QPoint(600, 450), QSize()));
    QVERIFY(QFileInfo(f->getDocPath() + "/images/cat.png").isFile());

    QVERIFY(f->insertResitem(item, QPoint(200, 150), RES_NONE));
    if (kind == "pages") {
        QCOMPARE(f->getCurPageIndex(), 1);
        QVERIFY2(f->getCurPage()->getBgTemplate() != f->getDocPath() + "/images/cat.png",
            qPrintable(f->getCurPage()->getBgTemplate()));
        QCOMPARE(m_fixture->freshPage().pixelColor(10, 10), QColor(Qt::blue));
        return;
    }
    IGraphicBase *inserted = lastGraphic();
    QVERIFY(inserted);
    QVERIFY2(fileOf(inserted).startsWith(f->getDocPath() + "/images/"), qPrintable(fileOf(inserted)));
    QCOMPARE(m_fixture->freshPage().pixelColor(200, 150), QColor(Qt::blue));
    QCOMPARE(m_fixture->freshPage().pixelColor(600, 450), QColor(Qt::red));
}

void TestResitem::hostileItems_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reference");
    newRow("object, backslashes") << "objects"
                                  << "..\\..\\secret.png";
    newRow("object, through images") << "objects"
                                     << "images/../../../secret.png";
    newRow("template, backslashes") << "pages"
                                    << "..\\..\\secret.png";
    newRow("template, through images") << "pages"
                                       << "images/../../../secret.png";
}

// An item whose names lead out of it, with a file waiting where they lead: that file never
// enters the document, nor the package saved from it.
void TestResitem::hostileItems()
{
    QFETCH(QString, kind);
    QFETCH(QString, reference);
    QTemporaryDir tmp;
    IDrawFacade *f = m_fixture->facade;
    const QString built = makeCatItem(tmp.path(), kind, Qt::blue);
    QVERIFY(!built.isEmpty());
    const QString item = tmp.filePath("hostile.resitem");
    QVERIFY(QFile::rename(built, item));
    QVERIFY(rewriteZip(item, ".svg", "images/cat.png", reference));
    // Where the item is unpacked, and where its names lead from there.
    const QString secret = QDir::cleanPath(karveloTempRoot() + "hostile/" + QString(reference).replace('\\', '/'));
    QVERIFY(QDir().mkpath(QFileInfo(secret).absolutePath()));
    QVERIFY(!writePicture(secret, Qt::green, QSize(80, 60)).isEmpty());
    const QByteArray secretBytes = fileBytes(secret);

    QCOMPARE(f->newFile(QSize(800, 600)), 0);
    const QStringList rootBefore = tempEntries();
    QVERIFY(f->insertResitem(item, QPoint(200, 150), RES_NONE));
    QCOMPARE(tempEntries(), rootBefore);
    QVERIFY(QDir(f->getDocPath() + "/images").entryList(QDir::Files).isEmpty());

    const QString saved = tmp.filePath("after.kvd");
    QCOMPARE(f->saveFile(saved, true, nullptr), 0);
    OpenedPackage opened(m_fixture->doc(), saved);
    QVERIFY(opened.package());
    QVERIFY(opened.filesHolding(secretBytes).isEmpty());
    QFile::remove(secret);
}

void TestResitem::exportFailures_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QList<int>>("pages");
    newRow("pages, index out of range") << "pages" << QList<int> {0, 3};
    newRow("pages, negative index") << "pages" << QList<int> {-1};
    newRow("pages, no pages") << "pages" << QList<int> {};
    newRow("pages, parent is a file") << "pages in file" << QList<int> {0};
    newRow("objects, parent is a file") << "objects in file" << QList<int> {};
    newRow("objects, nothing selected") << "objects" << QList<int> {};
}

void TestResitem::exportFailures()
{
    QFETCH(QString, what);
    QFETCH(QList<int>, pages);
    QTemporaryDir tmp;
    IDrawFacade *f = m_fixture->facade;
    f->selectPen("normalpen");
    m_fixture->stroke(line(QPointF(50, 50), QPointF(300, 200), 8));
    QVERIFY(f->insertPage(1));
    QVERIFY(writeBytes(tmp.filePath("file"), "not a folder"));
    const QString target = what.endsWith("in file") ? tmp.filePath("file/x.resitem") : tmp.filePath("x.resitem");
    const QStringList rootBefore = tempEntries();
    if (what.startsWith("pages")) {
        QVERIFY(!f->exportPagesAsResitem(target, pages));
    } else {
        if (what.endsWith("in file")) {
            QCOMPARE(f->selectPageByIndex(0), 0);
            f->doSelectAll();
        }
        int kind = -5;
        QVERIFY(!f->exportGraphicsAsResitem(target, kind));
        if (!what.endsWith("in file"))
            QCOMPARE(kind, -5);
    }
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(tempEntries(), rootBefore);
    // The page on display is not left marked as exported.
    QVERIFY(m_fixture->doc()->exportPagesAsResitem(tmp.filePath("y.resitem"), {0}) == false);
}

// One page of an item cannot be read: it is left out with a warning, the other arrives.
void TestResitem::damagedItemPage()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    IDrawFacade *f = m_fixture->facade;
    makePages(*m_fixture, 2);
    const int brokenId = f->getPageByIndex(1, false)->getPageId();
    const QString item = tmp.filePath("damaged.resitem");
    QVERIFY(f->exportPagesAsResitem(item, {0, 1}));
    QVERIFY(rewriteZip(item, QString("page%1.svg").arg(brokenId), "<", "]]<"));
    QCOMPARE(f->newFile(QSize(800, 600)), 0);
    const QStringList rootBefore = tempEntries();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("page of the resource item .* left out"));
    QVERIFY(f->insertResitem(item, QPoint(10, 10), RES_NONE));
    QCOMPARE(f->getPagesCount(), 2);
    QCOMPARE(m_fixture->graphics(), 1);
    QCOMPARE(tempEntries(), rootBefore);

    // No package at all: refused, and nothing unpacked stays behind.
    QVERIFY(writeBytes(tmp.filePath("garbage.resitem"), "not a zip archive"));
    QVERIFY(!f->insertResitem(tmp.filePath("garbage.resitem"), QPoint(10, 10), RES_NONE));
    QCOMPARE(f->getPagesCount(), 2);
    QCOMPARE(tempEntries(), rootBefore);
}

// Page numbers are those the teacher sees: a page taken out by the page command is not counted.
void TestResitem::pagesCountedAfterADeletion()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    IDrawFacade *f = m_fixture->facade;
    makePages(*m_fixture, 3);
    const int secondId = f->getPageByIndex(1, false)->getPageId();
    const int thirdId = f->getPageByIndex(2, false)->getPageId();
    QVERIFY(f->deletePage(0));
    QCOMPARE(f->getPagesCount(), 2);
    const QString item = tmp.filePath("after.resitem");
    QVERIFY(f->exportPagesAsResitem(item, {0, 1}));
    OpenedPackage opened(m_fixture->doc(), item);
    IFolvaneument *package = opened.package();
    QVERIFY(package);
    QCOMPARE(package->getPagesCount(), 2);
    for (int i = 0; i < 2; ++i) {
        int id = -1;
        IWBFrontPage *page = package->getPageByIndex(i, id);
        QVERIFY(page);
        page->release();
        QCOMPARE(id, i == 0 ? secondId : thirdId);
    }
    QVERIFY(!f->exportPagesAsResitem(tmp.filePath("past.resitem"), {2}));
}

// A document named Temp works in the folder that a fixed item folder would take: exports leave
// its files where they are.
void TestResitem::documentNamedTemp()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    IDrawFacade *f = m_fixture->facade;
    makePages(*m_fixture, 2);
    const QString path = tmp.filePath("Temp.kvd");
    QCOMPARE(f->saveFile(path, true, nullptr), 0);
    // Read through, as an export reads it first: the mark of the unpacking is gone by then.
    QVERIFY(m_fixture->openAllRead(path));
    const QString folder = f->getDocPath();
    QCOMPARE(QFileInfo(folder).fileName(), QString("Temp"));
    const QStringList before = snapshot(folder).keys();
    QVERIFY(f->exportPagesAsResitem(tmp.filePath("p.resitem"), {0, 1}));
    f->doSelectAll();
    int kind = 0;
    QVERIFY(f->exportGraphicsAsResitem(tmp.filePath("o.resitem"), kind));
    const QStringList after = snapshot(folder).keys();
    for (const QString &name : before)
        QVERIFY2(after.contains(name), qPrintable(name));
    QCOMPARE(pageStates(*m_fixture).at(1).graphics, 1);
}

void TestResitem::insertPosition_data()
{
    QTest::addColumn<QPoint>("given");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QPointF>("expected");
    // The view is 800 x 600 at zoom 1; its visible part's centre is (399, 299).
    newRow("no height: centre of the view") << QPoint(100, -1) << 1.0f << QPointF(399, 299);
    newRow("view point at zoom 2") << QPoint(100, 100) << 2.0f << QPointF(50, 50);
}

void TestResitem::insertPosition()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QPoint, given);
    QFETCH(float, zoom);
    QFETCH(QPointF, expected);
    QTemporaryDir tmp;
    IDrawFacade *f = m_fixture->facade;
    const QString item = makeCatItem(tmp.path(), "objects", Qt::blue);
    QVERIFY(!item.isEmpty());
    QCOMPARE(f->newFile(QSize(800, 600)), 0);
    m_fixture->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
    f->setViewZoom(zoom);
    QVERIFY(f->insertResitem(item, given, RES_NONE));
    const QPointF centre = m_fixture->engine()->getFocusGraphicsMgr()->getGraphicsBound(true).center();
    QVERIFY2(qAbs(centre.x() - expected.x()) < 2 && qAbs(centre.y() - expected.y()) < 2,
        qPrintable(QString("%1,%2").arg(centre.x()).arg(centre.y())));

    // Without a view nothing is inserted.
    f->setViewWidget(nullptr);
    QVERIFY(!f->insertResitem(item, given, RES_NONE));
    f->setViewWidget(m_fixture->view);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    TestResitem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resitem.moc"
