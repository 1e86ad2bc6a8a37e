// The scrape brush on real pages and covers: what a drag scratches, undo to the polygons of the
// press, redo along the same points, and drags whose page stops being the current one.
#include "erasefixture.h"
#include "qdrawcmdscrape.h"

#include <QtTest>

namespace {

using Outlines = QList<QList<QPointF>>;

// The data rows stream their values with operator<<, which takes no bare braced list on its right
// side, so this gives the points the exact type of the "drag" column.
QList<QPointF> path(std::initializer_list<QPointF> points)
{
    return QList<QPointF>(points);
}

} // namespace

class TestScrapeCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void drags_data();
    void drags();
    void stepArea();
    void pageChangeDuringDrag_data();
    void pageChangeDuringDrag();
    void otherKindUnderTheSameId();

private:
    // Loaded once in initTestCase(), then opened and closed around each row.
    EraseFixture m_fixture;
};

void TestScrapeCommand::initTestCase()
{
    QString error;
    // A failure here makes Qt Test skip the test functions, so none of them runs on a fixture that
    // did not load.
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
}

// Qt Test calls this before each data row too, and cleanup() after it even when the row failed, so
// open() and close() stay paired.
void TestScrapeCommand::init()
{
    QVERIFY(m_fixture.open());
}

void TestScrapeCommand::cleanup()
{
    m_fixture.close();
}

// In `drag` the first point is the press, the last the release, and those between are moves. The
// release repeats the point before it, so n points make n - 2 segments: three points give one,
// press and release alone give none.
void TestScrapeCommand::drags_data()
{
    QTest::addColumn<QList<QRectF>>("covers");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QList<QPointF>>("drag");
    QTest::addColumn<QList<int>>("added"); // polygons each cover gains
    QTest::addColumn<QList<int>>("ids"); // the covers recorded, by their place in `covers`
    QTest::addColumn<bool>("busy"); // many small strokes under the covers
    QTest::addColumn<float>("zoom");

    const QRectF big(50, 50, 200, 200);
    QTest::newRow("no cover") << QList<QRectF>() << false << path({{100, 100}, {140, 100}, {140, 100}}) << QList<int>()
                              << QList<int>() << false << 1.0f;
    QTest::newRow("a path that misses") << QList<QRectF> {{300, 300, 100, 100}} << false
                                        << path({{100, 100}, {140, 100}, {140, 100}}) << QList<int> {0} << QList<int>()
                                        << false << 1.0f;
    QTest::newRow("press and release only") << QList<QRectF> {big} << false << path({{100, 100}, {100, 100}})
                                            << QList<int> {0} << QList<int>() << false << 1.0f;
    QTest::newRow("one segment") << QList<QRectF> {big} << false << path({{100, 100}, {140, 100}, {140, 100}})
                                 << QList<int> {1} << QList<int> {0} << false << 1.0f;
    // The ids stand in the order the path first meets the covers, not the order they were made:
    // the first segment touches only the big cover, the second leaves it and ends in the other.
    // The big cover gains two polygons but has one id.
    QTest::newRow("a cover reached twice, recorded once")
        << QList<QRectF> {{300, 300, 100, 100}, big} << false << path({{100, 100}, {140, 100}, {340, 340}, {340, 340}})
        << QList<int> {1, 2} << QList<int> {1, 0} << false << 1.0f;
    QTest::newRow("a locked cover") << QList<QRectF> {big} << true << path({{100, 100}, {140, 100}, {140, 100}})
                                    << QList<int> {0} << QList<int>() << false << 1.0f;
    // A single segment starts in the first cover and ends in the second, so one move must scratch
    // both.
    QTest::newRow("two covers far apart, zoom 2")
        << QList<QRectF> {{20, 20, 60, 50}, {300, 200, 80, 80}} << false << path({{40, 40}, {330, 230}, {330, 230}})
        << QList<int> {1, 1} << QList<int> {0, 1} << true << 2.0f;
    QList<QPointF> diagonal;
    // The points run from (20, 15) to (380, 287) and stay inside the cover, which spans (10, 10)
    // to (390, 290), so each of the eight steps adds one polygon.
    for (int i = 0; i <= 8; ++i)
        diagonal << QPointF(20 + 45 * i, 15 + 34 * i);
    diagonal << diagonal.last();
    for (float zoom : {1.0f, 2.0f})
        QTest::addRow("a long diagonal over a cover, zoom %d", int(zoom))
            << QList<QRectF> {{10, 10, 380, 280}} << false << diagonal << QList<int> {8} << QList<int> {0} << true
            << zoom;
}

void TestScrapeCommand::drags()
{
    QFETCH(QList<QRectF>, covers);
    QFETCH(bool, locked);
    QFETCH(QList<QPointF>, drag);
    QFETCH(QList<int>, added);
    QFETCH(QList<int>, ids);
    QFETCH(bool, busy);
    QFETCH(float, zoom);

    m_fixture.engine->m_fZoom = zoom;
    // Something under the covers, so scratches show.
    m_fixture.pen("normalpen", {{QPointF(60, 60), QPointF(380, 380)}}, 6);
    // With `busy` false the condition ends the loop at once; otherwise 12 by 9 places get a short
    // stroke each, 108 in all.
    for (int gx = 0; busy && gx < 12; ++gx)
        for (int gy = 0; gy < 9; ++gy) {
            const QPointF at(16 + gx * 32, 14 + gy * 32);
            m_fixture.pen("normalpen", {{at, at + QPointF(7, 6), at + QPointF(14, 1)}}, float(1 + (gx + gy) % 4));
        }
    QList<IGraphicBase *> made;
    QList<Outlines> before;
    for (const QRectF &rect : std::as_const(covers)) {
        IGraphicBase *cover = m_fixture.cover(rect);
        cover->setLock(locked);
        made << cover;
        before << EraseFixture::outlines(cover);
    }
    m_fixture.refresh();
    // m_rectUpdate is static and outlives a drag, so a known rectangle goes in first. If the brush
    // replaced the area instead of joining to it, this rectangle would be missing from the check
    // after the drag.
    const QRectF sentinel(7, 8, 9, 10);
    QDrawCommand::m_rectUpdate = sentinel;

    ICommandBase *cmd = m_fixture.drag("scrape-brush", "scrape-brush", drag);
    QList<Outlines> after;
    for (int i = 0; i < made.size(); ++i) {
        after << EraseFixture::outlines(made.at(i));
        QCOMPARE(after.at(i).size(), before.at(i).size() + added.at(i));
    }
    // The brush only adds to the repaint area of the drag.
    QVERIFY(QDrawCommand::m_rectUpdate.contains(sentinel));
    // Without a recorded cover the drag must give no command, so there is nothing to undo or
    // release.
    if (ids.isEmpty()) {
        QVERIFY(!cmd);
        return;
    }
    QVERIFY(cmd);
    auto *scrape = static_cast<QDrawCmdScrape *>(cmd);
    QList<int> expectedIds;
    for (int index : std::as_const(ids))
        expectedIds << made.at(index)->getGraphicID();
    QCOMPARE(scrape->graphicsIds(), expectedIds);
    QCOMPARE(scrape->oldGraphics().size(), ids.size());
    if (QTest::currentDataTag() == QLatin1String("one segment")) {
        // The band of a brush of width 10 from (100, 100) to (140, 100), relative to the cover.
        const QPointF corner = made.first()->getGraphicBound().topLeft();
        // The band joins both points moved by half the width, (-5, -5) and (5, 5): (100, 100)
        // gives (95, 95) and (105, 105). Polygons are kept relative to the cover, so with its
        // corner at (50, 50) the first point is stored as (45, 45).
        const QList<QPointF> band {QPointF(95, 95) - corner, QPointF(135, 95) - corner, QPointF(145, 105) - corner,
            QPointF(105, 105) - corner};
        QCOMPARE(after.first().last(), band);
    }
    QCOMPARE(m_fixture.back(), m_fixture.fresh());
    // The second round undoes a redone scratch, so a redo that piled its polygons onto leftovers,
    // or an undo that worked just once, would show.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(cmd->unexecute(m_fixture.engine.get(), nullptr, 0));
        for (int i = 0; i < made.size(); ++i)
            QCOMPARE(EraseFixture::outlines(made.at(i)), before.at(i));
        QCOMPARE(m_fixture.back(), m_fixture.fresh());
        QVERIFY(cmd->execute(m_fixture.engine.get(), nullptr, 2));
        for (int i = 0; i < made.size(); ++i)
            QCOMPARE(EraseFixture::outlines(made.at(i)), after.at(i));
        QCOMPARE(m_fixture.back(), m_fixture.fresh());
    }
    cmd->release();
}

void TestScrapeCommand::stepArea()
{
    // The points span (90, 80) to (100, 100), with the step running up and left. For width 10 the
    // area grows by 10 on the left and top and by 20 on the right and bottom: 90 - 10 = 80, 100 +
    // 20 = 120.
    QCOMPARE(
        QDrawCmdScrape::stepArea(QPointF(100, 100), QPointF(90, 80), 10), QRectF(QPointF(80, 70), QPointF(120, 120)));
}

void TestScrapeCommand::pageChangeDuringDrag_data()
{
    QTest::addColumn<bool>("back");
    QTest::newRow("moved on another page") << false;
    QTest::newRow("back on its page") << true;
}

// The press keeps its page; moves on another page scratch nothing there, and the release records
// nothing. Back on its page the drag goes on, taking the covers afresh by their ids.
void TestScrapeCommand::pageChangeDuringDrag()
{
    QFETCH(bool, back);
    IGraphicBase *cover = m_fixture.cover(QRectF(50, 50, 200, 200));
    const int id = cover->getGraphicID();
    IDrawPage *second = m_fixture.doc->insertPage(1, QSize(800, 600));
    IGraphicBase *twin = m_fixture.cover(QRectF(50, 50, 200, 200), second);
    // The test rests on both pages using the same id: a brush that looked the cover up on the
    // wrong page would then find the twin and scratch it.
    QCOMPARE(twin->getGraphicID(), cover->getGraphicID());
    const Outlines twinBefore = EraseFixture::outlines(twin);
    const Outlines coverBefore = EraseFixture::outlines(cover);
    m_fixture.refresh();

    // The command is driven by hand because the page has to change between the press and the first
    // move.
    IDrawCommand *cmd = m_fixture.objects.verrick()->newDrawCommand("scrape-brush");
    QCmdParam param(static_cast<IPelanor *>(m_fixture.engine.get()));
    QVERIFY(cmd->init(param));
    cmd->mousePress(QPointF(100, 100));
    m_fixture.engine->selectPageByIndex(1, true);
    if (back) {
        // Unloaded and loaded again on the way: the drag holds no pointer to the old covers.
        QVERIFY(m_fixture.doc->detachPage(m_fixture.doc->getPageByIndex(0, false), 7));
        m_fixture.engine->selectPageByIndex(0, true);
    }
    cmd->mouseMove(QPointF(140, 100));
    cmd->mouseMove(QPointF(160, 130));
    cmd->mouseRelease(QPointF(160, 130));
    const bool kept = cmd->execute(m_fixture.engine.get(), nullptr, 0);
    QCOMPARE(EraseFixture::outlines(twin), twinBefore);
    if (back) {
        QVERIFY(kept);
        // `cover` was made before its page was detached and may be gone, so this branch reads the
        // object the page now holds under that id. The two moves account for the two new polygons.
        IGraphicBase *live = m_fixture.page()->getGraphic(id);
        QVERIFY(live);
        QCOMPARE(EraseFixture::outlines(live).size(), coverBefore.size() + 2);
        QVERIFY(cmd->unexecute(m_fixture.engine.get(), nullptr, 0));
        QCOMPARE(EraseFixture::outlines(live), coverBefore);
    } else {
        QVERIFY(!kept);
        QCOMPARE(EraseFixture::outlines(cover), coverBefore);
        // Nothing was recorded, so undo has nothing to restore and must say so.
        QVERIFY(!cmd->unexecute(m_fixture.engine.get(), nullptr, 0));
    }
    cmd->release();
}

// A live object of another kind under a recorded cover's id is left alone.
void TestScrapeCommand::otherKindUnderTheSameId()
{
    IGraphicBase *cover = m_fixture.cover(QRectF(50, 50, 200, 200));
    const int id = cover->getGraphicID();
    m_fixture.refresh();
    ICommandBase *cmd = m_fixture.drag("scrape-brush", "scrape-brush", path({{100, 100}, {140, 100}, {140, 100}}));
    QVERIFY(cmd);
    // removeGraphic() hands the object to the caller, hence the release. The id is then free for
    // the pen stroke below.
    IGraphicBase *removed = m_fixture.page()->removeGraphic(id);
    QVERIFY(removed);
    removed->release();
    IGraphicBase *pen = m_fixture.pen("normalpen", {{QPointF(10, 10), QPointF(60, 10)}});
    pen->setGraphicID(id);
    // Must be set before the undo. The test fails if the warning does not come, so this also
    // checks that the object was skipped.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("scrape-brush: object .* skipped"));
    // Skipping the object does not make the undo fail.
    QVERIFY(cmd->unexecute(m_fixture.engine.get(), nullptr, 0));
    QCOMPARE(EraseFixture::strokes(pen), QStringLiteral("10,10 60,10"));
    cmd->release();
}

QTEST_MAIN(TestScrapeCommand)
#include "tst_scrapecommand.moc"
