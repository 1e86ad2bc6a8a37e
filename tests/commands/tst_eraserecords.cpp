// The eraser's and the scrape brush's records through the real page record and Folvane: what
// each writes for an unloaded page and for a packaged save, what a page unloaded and loaded again
// undoes and redoes, and what a record read back can still do. The run sets a decimal-comma
// locale: stored numbers always use ".".
#include "erasefixture.h"
#include "privateappfolder.h"
#include "qdrawcmderase.h"
#include "qdrawcmdscrape.h"
#include "qreplayparam.h"
#include "recordpages.h"
#include "tagioparam.h"

#include <QApplication>
#include <QtTest>

#include <clocale>

namespace {

using Strokes = QList<QList<QPointF>>;

QList<QPointF> path(std::initializer_list<QPointF> points)
{
    return QList<QPointF>(points);
}

} // namespace

class TestEraseRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void decimalCommaLocale();
    void golden_data();
    void golden();
    void unloadedAndLoadedAgain();
    void readBackFromAPackagedSave();
    void sampleRecord();
    void clonesOwnTheirObjects();
    void damagedScrapeRecord();

private:
    void scene();
    ICommandBase *made(const QString &kind);
    // Saves the command into a new record page; its element as text and the page's id.
    QString saved(ICommandBase *cmd, unsigned int flags, int *recordId = nullptr);
    // Reads the first command of a record page back into a new command of its class.
    ICommandBase *readBack(int recordId);
    // The pens' strokes and the covers' polygons of the current page.
    QString state();

    EraseFixture m_fixture;
    int m_nRecordPage = 100;
};

void TestEraseRecords::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
}

void TestEraseRecords::init()
{
    QVERIFY(m_fixture.open());
    QDrawCmdErase::m_bErasing = false;
}

void TestEraseRecords::cleanup()
{
    m_fixture.close();
}

void TestEraseRecords::decimalCommaLocale()
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    QCOMPARE(QByteArray(text), QByteArray("1,50"));
}

// Three pens (one to cut, one to erase whole, one away from the eraser) and a cover.
void TestEraseRecords::scene()
{
    m_fixture.pen("normalpen", {{QPointF(100, 100), QPointF(300, 100)}});
    m_fixture.pen("brushpen", {{QPointF(180, 140), QPointF(220, 142)}}, 3);
    m_fixture.pen("normalpen", {{QPointF(100, 400), QPointF(300, 400)}});
    m_fixture.cover(QRectF(400, 50, 200, 200));
    m_fixture.refresh();
}

ICommandBase *TestEraseRecords::made(const QString &kind)
{
    if (kind == "erase")
        return m_fixture.drag("erase", "erase-rect", path({{150, 80}, {250, 160}, {250, 160}}));
    return m_fixture.drag("scrape-brush", "scrape-brush", path({{450, 100}, {490, 100}, {490, 100}}));
}

QString TestEraseRecords::saved(ICommandBase *cmd, unsigned int flags, int *recordId)
{
    const int id = m_nRecordPage++;
    if (recordId)
        *recordId = id;
    return RecordPages::save(m_fixture.doc.get(), m_fixture.objects.sombrix(), id, cmd, flags);
}

ICommandBase *TestEraseRecords::readBack(int recordId)
{
    tagIoParam io;
    io.pSombrix = m_fixture.objects.sombrix();
    io.strTempPath = m_fixture.doc->getDocPath();
    const RecordPages::ReadBack back
        = RecordPages::read(m_fixture.doc.get(), recordId, m_fixture.objects.verrick(), io);
    if (back.cmd && (!back.readOk || !back.nodeKept)) {
        back.cmd->release();
        return nullptr;
    }
    return back.cmd;
}

QString TestEraseRecords::state()
{
    QList<IGraphicBase *> all;
    m_fixture.page()->getAllGraphics(all, false);
    QStringList parts;
    for (IGraphicBase *g : std::as_const(all)) {
        if (g->isGraphicSubType("scrape-area")) {
            QStringList polygons;
            for (const QList<QPointF> &outline : EraseFixture::outlines(g)) {
                QStringList points;
                for (const QPointF &p : outline)
                    points << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
                polygons << points.join(' ');
            }
            parts << QStringLiteral("%1 cover [%2]").arg(g->getGraphicID()).arg(polygons.join(" / "));
        } else {
            parts << QStringLiteral("%1 pen [%2] at %3,%4")
                         .arg(g->getGraphicID())
                         .arg(EraseFixture::strokes(g))
                         .arg(g->getTranslate().x())
                         .arg(g->getTranslate().y());
        }
    }
    return parts.join('\n');
}

void TestEraseRecords::golden_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<QString>("expected");
    QTest::newRow("erase") << "erase" << 0u
                           << "record{class=erase;gid=0,1;order=0,1}"
                              "(bank{}(g{class=normalpen} g{class=brushpen}) new{}(g{class=normalpen}))";
    QTest::newRow("erase packaged") << "erase" << 0x1000u
                                    << "record{class=erase;gid=0,1;order=0,1}(new{}(g{class=normalpen}))";
    const QString scraped = "record{class=scrape-brush;gid=3;points=450.00,100.00 490.00,100.00;width=10.00000}"
                            "(bank{}(g{class=scrape-area}))";
    QTest::newRow("scrape") << "scrape" << 0u << scraped;
    QTest::newRow("scrape packaged") << "scrape" << 0x1000u << scraped;
}

void TestEraseRecords::golden()
{
    QFETCH(QString, kind);
    QFETCH(uint, flags);
    QFETCH(QString, expected);
    scene();
    ICommandBase *cmd = made(kind);
    QVERIFY(cmd);
    int id = 0;
    QCOMPARE(saved(cmd, flags, &id), expected);
    // What is read back writes the same again.
    ICommandBase *again = readBack(id);
    QVERIFY(again);
    QCOMPARE(saved(again, flags), expected);
    again->release();
    cmd->release();
}

// A page holding an erase and a scrape, unloaded and loaded again: its record is read back, and
// undo and redo give the pages they gave before.
void TestEraseRecords::unloadedAndLoadedAgain()
{
    scene();
    const QString start = state();
    IDrawPage *page = m_fixture.page();
    ICommandBase *erase = made("erase");
    QVERIFY(erase);
    QVERIFY(m_fixture.doc->pushCmd(erase, page, true));
    const QString erased = state();
    ICommandBase *scrape = made("scrape");
    QVERIFY(scrape);
    QVERIFY(m_fixture.doc->pushCmd(scrape, page, true));
    const QString scraped = state();
    QVERIFY(erased != start && scraped != erased);

    auto *doc = m_fixture.doc.get();
    auto *drawPage = static_cast<QDrawPage *>(page);
    while (drawPage->getAttachCount() > 0)
        QVERIFY(doc->detachPage(page, 7));
    QVERIFY(!drawPage->isContentLoaded());
    QVERIFY(doc->attachPage(page, 7));
    QCOMPARE(state(), scraped);

    IDrawPage *on = page;
    const auto undo = [&] {
        on = page;
        ICommandBase *cmd = doc->popCmd(&on, true);
        return cmd && cmd->unexecute(m_fixture.engine.get(), nullptr, 0);
    };
    const auto redo = [&] {
        on = page;
        ICommandBase *cmd = doc->popUndoCmd(&on);
        if (!cmd || !cmd->execute(m_fixture.engine.get(), nullptr, 2))
            return false;
        return doc->pushCmd(cmd, on, false);
    };
    QVERIFY(undo());
    QCOMPARE(state(), erased);
    QVERIFY(undo());
    QCOMPARE(state(), start);
    QVERIFY(redo());
    QCOMPARE(state(), erased);
    QVERIFY(redo());
    QCOMPARE(state(), scraped);
    QCOMPARE(m_fixture.back().size(), m_fixture.fresh().size());
}

// Read from a packaged save, the erase holds no before states and cannot be undone; the scrape
// keeps its covers' before states in both kinds of save and can.
void TestEraseRecords::readBackFromAPackagedSave()
{
    scene();
    const QString start = state();
    ICommandBase *erase = made("erase");
    ICommandBase *scrape = made("scrape");
    QVERIFY(erase && scrape);
    int eraseId = 0;
    int scrapeId = 0;
    saved(erase, 0x1000, &eraseId);
    saved(scrape, 0x1000, &scrapeId);
    const QString done = state();
    erase->release();
    scrape->release();

    ICommandBase *erase2 = readBack(eraseId);
    ICommandBase *scrape2 = readBack(scrapeId);
    QVERIFY(erase2 && scrape2);
    QVERIFY(!erase2->unexecute(m_fixture.engine.get(), nullptr, 0));
    QCOMPARE(state(), done);
    QVERIFY(scrape2->unexecute(m_fixture.engine.get(), nullptr, 0));
    QVERIFY(state() != done);
    QVERIFY(scrape2->execute(m_fixture.engine.get(), nullptr, 2));
    QCOMPARE(state(), done);
    // Both still replay: the erase from its after states.
    QDrawPage *temp = newPage();
    QVERIFY(temp);
    QReplayParam replay;
    replay.init(nullptr, false, {}, 1.0f);
    replay.setTempPage(temp);
    replay.setDelay(1);
    m_fixture.pen("normalpen", {{QPointF(100, 100), QPointF(300, 100)}}, 2, temp);
    erase2->replay(&replay, nullptr);
    QCOMPARE(EraseFixture::strokes(temp->getGraphic(0)), EraseFixture::strokes(m_fixture.page()->getGraphic(0)));
    temp->release();
    erase2->release();
    scrape2->release();
}

// "order" "3,5", "gid" "12,14", two before states, one after state for 14: read back, it replays
// as 14 replaced by its after state and 12 removed.
void TestEraseRecords::sampleRecord()
{
    QList<int> ids {0, 1, 2, 12, 4, 14};
    for (int i = 0; i < ids.size(); ++i) {
        const qreal y = 60 + 50 * i;
        IGraphicBase *g = i == 3 ? m_fixture.pen("normalpen", {{QPointF(180, y), QPointF(220, y)}})
                                 : m_fixture.pen("normalpen",
                                     {{QPointF(100 + (i == 5 ? 0 : 400), y), QPointF(300 + (i == 5 ? 0 : 400), y)}});
        g->setGraphicID(ids.at(i));
    }
    m_fixture.refresh();
    QDrawPage *temp = static_cast<QDrawPage *>(m_fixture.page()->clone());
    ICommandBase *cmd = m_fixture.drag("erase", "erase-rect", path({{150, 180}, {250, 330}, {250, 330}}));
    QVERIFY(cmd);
    int recordId = 0;
    QCOMPARE(saved(cmd, 0, &recordId),
        QStringLiteral("record{class=erase;gid=12,14;order=3,5}"
                       "(bank{}(g{class=normalpen} g{class=normalpen}) new{}(g{class=normalpen}))"));
    const QString after14 = EraseFixture::strokes(m_fixture.page()->getGraphic(14));
    cmd->release();
    auto *read = static_cast<QDrawCmdErase *>(readBack(recordId));
    QVERIFY(read);
    QCOMPARE(read->oldGraphics().size(), 2);
    QCOMPARE(read->newGraphics().size(), 1);
    QCOMPARE(read->newGraphics().first()->getGraphicID(), 14);
    QReplayParam replay;
    replay.init(nullptr, false, {}, 1.0f);
    replay.setTempPage(temp);
    replay.setDelay(1);
    read->replay(&replay, nullptr);
    QVERIFY(!temp->getGraphic(12));
    QCOMPARE(EraseFixture::strokes(temp->getGraphic(14)), after14);
    QCOMPARE(idsOf(temp), QList<int>({0, 1, 2, 4, 14}));
    read->release();
    temp->release();
}

// A cloned page's record writes the same after the original page is gone.
void TestEraseRecords::clonesOwnTheirObjects()
{
    scene();
    ICommandBase *erase = made("erase");
    ICommandBase *scrape = made("scrape");
    QVERIFY(erase && scrape);
    const QString eraseText = saved(erase, 0);
    const QString scrapeText = saved(scrape, 0);
    QDrawPage *original = newPage();
    original->pushCmd(erase, true);
    original->pushCmd(scrape, true);
    IDrawPage *copy = original->clone();
    original->release();
    ICommandBase *scrapeCopy = copy->popCmd(false);
    ICommandBase *eraseCopy = copy->popCmd(false);
    QVERIFY(scrapeCopy && eraseCopy);
    QCOMPARE(saved(eraseCopy, 0), eraseText);
    QCOMPARE(saved(scrapeCopy, 0), scrapeText);
    eraseCopy->release();
    scrapeCopy->release();
    copy->release();
}

// Numbers beyond any page in a scrape record are dropped with a message, not swept across it.
void TestEraseRecords::damagedScrapeRecord()
{
    const int id = m_nRecordPage++;
    QFile file(QDir(m_fixture.doc->getDocPath()).filePath(QStringLiteral("page%1.osrec").arg(id)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<record class=\"page\"><record class=\"scrape-brush\" "
               "width=\"inf\" gid=\"3\" points=\"100.00,100.00 1e30,5.00 140.00,-1e12 140.00,100.00\"/></record>");
    file.close();
    QTest::ignoreMessage(QtWarningMsg, "scrape-brush: the record's brush width is damaged; read as 0");
    QTest::ignoreMessage(QtWarningMsg, "scrape-brush: a damaged point of the record is skipped");
    QTest::ignoreMessage(QtWarningMsg, "scrape-brush: a damaged point of the record is skipped");
    auto *cmd = static_cast<QDrawCmdScrape *>(readBack(id));
    QVERIFY(cmd);
    QCOMPARE(cmd->points(), QList<QPointF>({QPointF(100, 100), QPointF(140, 100)}));
    QCOMPARE(cmd->scrapeWidth(), 0.0f);
    QCOMPARE(cmd->graphicsIds(), QList<int>({3}));
    cmd->release();
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix", "Folvane", "Packrell"}))
        return exitCode;
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    TestEraseRecords test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_eraserecords.moc"
