// The new kinds as the program gets them: made by the loaded Sombrix plug-in, a group of several
// kinds saved into a new package, the fill blocks carried along, and read back by the factory.
#include "fakes/fakepelanor.h"
#include "fakes/folvanepackage.h"
#include "fakes/paintimage.h"
#include "fakes/releasegraphic.h"
#include "fakes/sombrixplugin.h"

#include "fillblockfile.h"
#include "igraphicbase.h"
#include "isombrix.h"
#include "iwbfrontpage.h"
#include "iwbobject.h"
#include "qgparam.h"
#include "tagfilegraphicinfo.h"
#include "tagioparam.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using GraphicPtr = std::unique_ptr<IGraphicBase, ReleaseGraphic>;

// Each white box is 40 by 30 pixels and closed in by black, so a fill clicked inside one should
// stop at its edges and give one run per row. The 30 rows are the 30 runs that
// groupOfKindsThroughPackage expects of both fills.
QImage pageWithFrames()
{
    QImage page(200, 120, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::black);
    QPainter painter(&page);
    painter.fillRect(QRect(10, 10, 40, 30), Qt::white);
    painter.fillRect(QRect(60, 10, 40, 30), Qt::white);
    return page;
}

// Request 89 writes the runs into the vector behind the pointer. The vector starts empty, so an
// object that writes nothing gives an empty list, not a failure.
QVector<QLine> spansOf(IGraphicBase *g)
{
    QVector<QLine> spans;
    g->invoke(89, &spans, 0);
    return spans;
}

QString fileOf(IGraphicBase *g)
{
    tagFileGraphicInfo info;
    g->invoke(85, &info, 0);
    return info.strPath;
}

} // namespace

// Checks the plug-in's factory first by name alone, then by a round trip: objects are made and
// grouped, saved into a package, read back as a new group and compared with the originals. Both
// plug-ins and the engine's page image are set up once in initTestCase, and all later steps depend
// on them.
class TestGroupFolvane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void kindsByName_data();
    void kindsByName();
    void groupOfKindsThroughPackage();

private:
    // A fill made as the fill tool makes it: a click, then its runs written into a fill-block
    // file of the working folder under `name`, and that path handed back.
    IGraphicBase *clickFill(QPointF at, const QColor &colour, const QString &file);
    bool savePackaged(IGraphicBase *g, FolvanePackage &target, const QString &working);

    SombrixPlugin m_sombrix;
    FolvanePlugin m_folvane;
    FakePelanor m_engine;
};

void TestGroupFolvane::initTestCase()
{
    QVERIFY2(m_sombrix.load(), qPrintable(m_sombrix.errorString()));
    QVERIFY2(m_folvane.load(), qPrintable(m_folvane.errorString()));
    *m_engine.getImageEx() = QPixmap::fromImage(pageWithFrames());
}

void TestGroupFolvane::cleanupTestCase()
{
    // Runs after the last test, when the graphics held by the tests' local pointers have already
    // been released.
    m_sombrix.releaseFactory();
}

void TestGroupFolvane::kindsByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type"); // empty: the factory knows no such name
    QTest::addColumn<int>("mask");
    QTest::newRow("Flood") << "Flood"
                           << "Flood" << 10;
    QTest::newRow("group") << "group"
                           << "group" << 0;
    QTest::newRow("scrape-area") << "scrape-area"
                                 << "scrape-area" << 128;
    // Names must match exactly: another case, or only the first part of a name such as
    // "scrape-area", makes no object.
    QTest::newRow("flood") << "flood" << QString() << 0;
    QTest::newRow("FLOOD") << "FLOOD" << QString() << 0;
    QTest::newRow("Group") << "Group" << QString() << 0;
    QTest::newRow("scrape") << "scrape" << QString() << 0;
}

void TestGroupFolvane::kindsByName()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(int, mask);
    // For an unknown name the pointer holds null, which is the whole expectation of the rows with
    // an empty type.
    GraphicPtr g(m_sombrix.factory()->newGraphic(name));
    if (type.isEmpty()) {
        QVERIFY(!g);
        return;
    }
    QVERIFY(g);
    QCOMPARE(g->getGraphicSubType(), name);
    QCOMPARE(g->getGraphicType(), type);
    QCOMPARE(g->getCanModifyItems(), mask);
    // The first object is still alive here, so a different address proves that the factory makes a
    // new object for each call.
    GraphicPtr other(m_sombrix.factory()->newGraphic(name));
    QVERIFY(other.get() != g.get());
}

// Sets the brush, hands over the engine with its page image, and only then clicks, as the fill
// needs the page to find its runs. The runs are then read back with spansOf, written to the file,
// and the path is given to the fill by request 129. The caller owns the returned object.
IGraphicBase *TestGroupFolvane::clickFill(QPointF at, const QColor &colour, const QString &file)
{
    IGraphicBase *fill = m_sombrix.factory()->newGraphic("Flood");
    tagBrush brush {true, 0, QColor(Qt::gray), colour};
    QGParam param(&brush);
    fill->init(param);
    fill->invoke(136, &m_engine, 0);
    fill->mousePress(at);
    // If the file cannot be written, the fill still comes back but is never told the path.
    if (!FillBlockFile::write(file, spansOf(fill)))
        return fill;
    QString path = file;
    fill->invoke(129, &path, 0);
    return fill;
}

// True only if the page and element were created, the graphic was saved and the page file was
// written. Element and page are released on both outcomes, the element before the page.
bool TestGroupFolvane::savePackaged(IGraphicBase *g, FolvanePackage &target, const QString &working)
{
    IWBFrontPage *page = target->insertFrontPage(0, 1);
    IWBObject *element = page ? page->newWBObject("g") : nullptr;
    tagIoParam io;
    io.pNode = element;
    io.pWBResMgr = target->getWBResMgr();
    // Two different places: the resource manager belongs to the package being written, while the
    // working folder is where the fill blocks lie now.
    io.strTempPath = working;
    io.nFlags = IO_PACKAGED;
    const bool saved = element && g->save(&io);
    if (element)
        element->release();
    const bool written = page && saved && page->saveFile();
    if (page)
        page->release();
    return written;
}

void TestGroupFolvane::groupOfKindsThroughPackage()
{
    ISombrix *factory = m_sombrix.factory();
    // The working folder of the open document; the package is the document being saved.
    QTemporaryDir working;
    QVERIFY(working.isValid());
    const QString folder = working.path();
    // Two fill blocks of the same name in two folders of the working folder.
    QVERIFY(QDir().mkpath(folder + "/fillblocks/one") && QDir().mkpath(folder + "/fillblocks/two"));
    IGraphicBase *left = clickFill(QPointF(20, 20), QColor(200, 0, 0), folder + "/fillblocks/one/flood.fil");
    // The alpha of 128 is there to show, after reading back, that a half-transparent colour
    // survives the stored page.
    IGraphicBase *right = clickFill(QPointF(70, 20), QColor(0, 0, 200, 128), folder + "/fillblocks/two/flood.fil");
    QCOMPARE(spansOf(left).size(), 30);
    QCOMPARE(spansOf(right).size(), 30);

    IGraphicBase *box = factory->newGraphic("rectangle");
    tagShap shap {{2, QColor(Qt::black), CAP_NONE, CAP_NONE, Qt::SolidLine}, {true, 0, QColor(), QColor(Qt::yellow)}};
    QGParam shapeParam(&shap);
    box->init(shapeParam);
    box->mousePress(QPointF(120, 10));
    box->mouseMove(QPointF(160, 50));
    box->mouseRelease(QPointF(160, 50));

    IGraphicBase *pen = factory->newGraphic("normalpen");
    tagPen penRecord {3, QColor(Qt::darkGreen), CAP_NONE, CAP_NONE, Qt::SolidLine};
    QGParam penParam(&penRecord);
    pen->init(penParam);
    pen->mousePress(QPointF(120, 80));
    pen->mouseMove(QPointF(150, 100));
    pen->mouseMove(QPointF(180, 80));
    pen->mouseRelease(QPointF(180, 80));

    IGraphicBase *cover = factory->newGraphic("scrape-area");
    tagBrush coverBrush;
    QGParam coverParam(&coverBrush);
    cover->init(coverParam);
    cover->mousePress(QPointF(10, 60));
    cover->mouseMove(QPointF(90, 112));
    cover->mouseRelease(QPointF(90, 112));
    QList<QPointF> band {{20, 70}, {40, 70}, {40, 90}, {20, 90}};
    // The request takes the corner points and their number. The square from (20, 70) to (40, 90)
    // lies inside the cover dragged from (10, 60) to (90, 112), and request 86 must still answer 1
    // for it after the round trip.
    QCOMPARE(cover->invoke(112, band.data(), 4), 1);

    GraphicPtr inner(factory->newGraphic("group"));
    QList<IGraphicBase *> innerMembers {right, pen};
    inner->invoke(102, &innerMembers, 0);
    GraphicPtr group(factory->newGraphic("group"));
    // Releasing the inner pointer hands that group to the outer one, so a single pointer is left
    // to release the whole tree. The raw pointers stay usable for the comparisons below while the
    // outer group lives.
    QList<IGraphicBase *> members {left, box, inner.release(), cover};
    group->invoke(102, &members, 0);
    int counter = 1;
    group->invoke(105, &counter, 0);
    // Six objects below the outer group take the numbers 2 to 7 in depth-first order: left 2, box
    // 3, inner group 4, right 5, pen 6, cover 7.
    QCOMPARE(counter, 7);
    const QImage before = paintObjectAntialiased(group.get(), 200, 120);

    FolvanePackage package(m_folvane.entry());
    QVERIFY(package.isReady());
    QVERIFY(savePackaged(group.get(), package, folder));
    // Both files travel, each under a name of its own.
    const QString target = package->getDocPath();
    QVERIFY(QFileInfo(target + "/fillblocks/flood.fil").isFile());
    QVERIFY(QFileInfo(target + "/fillblocks/flood1.fil").isFile());

    IWBFrontPage *page = package->getPageById(1);
    QVERIFY(page);
    IWBObject *stored = firstObjectOfClass(page, "group");
    QVERIFY(stored);
    tagIoParam io;
    io.pNode = stored;
    io.pSombrix = factory;
    // Reading starts from the package's own folder, so the references lead to the copies and not
    // to the files in the working folder.
    io.strTempPath = target;
    GraphicPtr back(factory->newGraphic("group"));
    // The result is kept and checked after the releases, because a failing QVERIFY returns from
    // the function at once.
    const bool read = back->read(&io);
    stored->release();
    page->release();
    QVERIFY(read);

    QList<int> ids;
    QCOMPARE(back->invoke(104, &ids, 0), 5);
    // Number 4 is missing because it belongs to the inner group: the request lists the five
    // drawable members, not the groups between them.
    QCOMPARE(ids, (QList<int> {2, 3, 5, 6, 7}));
    QList<IGraphicBase *> backMembers;
    back->invoke(103, &backMembers, 0);
    QCOMPARE(backMembers.size(), 4);
    QList<IGraphicBase *> backInner;
    // Order is kept through the package, so index 2 is the inner group, between the box and the
    // cover.
    backMembers[2]->invoke(103, &backInner, 0);
    QCOMPARE(backInner.size(), 2);
    // Each fill reads its own runs from its own copy in the new package.
    QCOMPARE(spansOf(backMembers[0]), spansOf(left));
    QCOMPARE(spansOf(backInner[0]), spansOf(right));
    QCOMPARE(fileOf(backMembers[0]), QFileInfo(target + "/fillblocks/flood.fil").canonicalFilePath());
    QCOMPARE(fileOf(backInner[0]), QFileInfo(target + "/fillblocks/flood1.fil").canonicalFilePath());
    QCOMPARE(backInner[0]->getPenColor(), QColor(0, 0, 200, 128));
    QList<QList<QPointF>> outlines;
    QCOMPARE(backMembers[3]->invoke(86, &outlines, 0), 1);
    QCOMPARE(paintObjectAntialiased(back.get(), 200, 120), before);
}

QTEST_MAIN(TestGroupFolvane)
#include "tst_group_folvane.moc"
