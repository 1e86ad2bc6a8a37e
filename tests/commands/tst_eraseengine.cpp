// The eraser and the scrape brush as the program drives them: the loaded Pelanor.so with the
// real Sombrix, Verrick and Folvane, eraser sizes through the eraser presets, undo and redo
// through the facade, covers drawn with the cover tool.
#include "../drawing/enginefixture.h"
#include "ieraseroptions.h"
#include "igraphicbase.h"
#include "ioptionsmgr.h"
#include "isombrix.h"
#include "qbrushpointf.h"
#include "qgparam.h"

#include <QtTest>

namespace {

// A braced list cannot stand as an operand of the << operator, so the data rows pass their points
// through this to get the exact QList<QPointF> type their column declares.
QList<QPointF> path(std::initializer_list<QPointF> points)
{
    return QList<QPointF>(points);
}

// Reads the strokes with invoke 86 and writes them as text, points parted by spaces and strokes by
// " | ". A null graphic gives "gone", so a lookup that finds nothing shows up as a readable
// mismatch.
QString strokes(IGraphicBase *g)
{
    if (!g)
        return QStringLiteral("gone");
    QList<QList<QPointF>> all;
    g->invoke(86, &all, 0);
    QStringList lines;
    for (const QList<QPointF> &s : std::as_const(all)) {
        QStringList points;
        // Seventeen significant digits tell any two different doubles apart, so comparing the
        // texts is an exact comparison, while whole numbers still print short, as in "100,200".
        for (const QPointF &p : s)
            points << QStringLiteral("%1,%2").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
        lines << points.join(QLatin1Char(' '));
    }
    return lines.join(QStringLiteral(" | "));
}

} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so every row starts
// with a new fixture and an empty history of its own.
class TestEraseEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eraser_data();
    void eraser();
    void scrapeBrush();

private:
    IGraphicBase *addPen(QList<QPointF> stroke, bool locked = false);
    void refresh();
    void checkImages(const char *step);
    int history() const { return m_fixture->doc()->getHistoryCount(); }

    EngineFixture *m_fixture = nullptr;
};

void TestEraseEngine::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestEraseEngine::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

// Builds a pen of width 2 holding one stroke and puts it on the page. The strokes go in through
// invoke 87 before calcBound, since the bound is worked out from them. The width matters to the
// expected cuts, which lie half of it, 1 unit, beyond the eraser's edge.
IGraphicBase *TestEraseEngine::addPen(QList<QPointF> stroke, bool locked)
{
    IGraphicBase *g = m_fixture->engine()->getSombrix()->newGraphic(QStringLiteral("normalpen"));
    tagPen record;
    record.fWidth = 2;
    QGParam param(&record);
    g->init(param);
    QList<QList<QPointF>> lines {stroke};
    g->invoke(87, &lines, 0);
    g->calcBound();
    g->setLock(locked);
    m_fixture->page()->addGraphic(g, true, false);
    return g;
}

// Both images drawn afresh, as after a page is shown.
void TestEraseEngine::refresh()
{
    IPelanor *engine = m_fixture->engine();
    // Draws at the facade's current zoom, so a test that changes the zoom has to do so before
    // calling refresh.
    m_fixture->page()->drawPage(*engine->getImage(), m_fixture->facade->getViewZoom(), nullptr, true);
    *engine->getImageEx() = engine->getImage()->copy();
}

void TestEraseEngine::checkImages(const char *step)
{
    // Compares the image kept up to date step by step with a page drawn from scratch, which
    // exposes leftovers or gaps from partial redrawing.
    QVERIFY2(m_fixture->backImage() == m_fixture->freshPage(), step);
    QVERIFY2(m_fixture->pageImage() == m_fixture->backImage(), step);
}

void TestEraseEngine::eraser_data()
{
    QTest::addColumn<QString>("subType");
    QTest::addColumn<int>("size"); // 0 leaves the preset as it is
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QList<QPointF>>("drag"); // page points
    QTest::addColumn<QString>("after");

    // Half the size plus half the pen width is 10 + 1 = 11, so the line is cut at 200 - 11 = 189
    // and 200 + 11 = 211.
    QTest::newRow("point, preset 20") << "erase-point" << 0 << 1.0f << path({{200, 200}, {200, 200}})
                                      << "100,200 189,200 | 211,200 300,200";
    // Size 10 gives 5 + 1 = 6, hence 194 and 206; a true size of 5 would cut closer to 200.
    QTest::newRow("point, size 5 works as 10")
        << "erase-point" << 5 << 1.0f << path({{200, 200}, {200, 200}}) << "100,200 194,200 | 206,200 300,200";
    // The same cut as at zoom 1: the eraser's size counts in page units, not in view pixels.
    QTest::newRow("point, zoom 2") << "erase-point" << 0 << 2.0f << path({{200, 200}, {200, 200}})
                                   << "100,200 189,200 | 211,200 300,200";
    // The band reaches x 150 to 250 and the cut lies 1 unit outside it, at 149 and 251. The last
    // point, 400, plays no part in the result.
    QTest::newRow("area, released away from the band")
        << "erase-rect" << 0 << 1.0f << path({{150, 150}, {250, 250}, {400, 400}})
        << "100,200 149,200 | 251,200 300,200";
    // The band is 3 by 4 units and crosses the line at y 200, yet nothing is cut.
    QTest::newRow("area under 5 units") << "erase-rect" << 0 << 1.0f << path({{200, 198}, {203, 202}, {203, 202}})
                                        << "100,200 300,200";
}

void TestEraseEngine::eraser()
{
    QFETCH(QString, subType);
    QFETCH(int, size);
    QFETCH(float, zoom);
    QFETCH(QList<QPointF>, drag);
    QFETCH(QString, after);

    m_fixture->facade->setViewZoom(zoom);
    IGraphicBase *pen = addPen({QPointF(100, 200), QPointF(300, 200)});
    IGraphicBase *locked = addPen({QPointF(100, 300), QPointF(300, 300)}, true);
    // The pen is looked up by id after each step, so the checks do not depend on the page keeping
    // the same object through erase, undo and redo.
    const int id = pen->getGraphicID();
    refresh();
    // The presets: "erase-point" 20, 60 and 120, then "erase-rect" 60; the facade reads them at
    // each selection.
    IEraserOptions *presets = m_fixture->facade->getOptionsMgr()->getEraserOptions();
    int index = -1;
    for (int i = 0; i < presets->getPresetCount() && index < 0; ++i)
        if (presets->getPreset(i)->strSubType == subType)
            index = i;
    QVERIFY(index >= 0);
    if (size)
        presets->getPreset(index)->nSize = size;
    m_fixture->facade->selectEraser(subType, index);

    const QString before = strokes(pen);
    const int count = history();
    QList<QPointF> view;
    // The rows hold page points and the fixture's stroke takes view points: at zoom 2, 200,200 is
    // sent as 400,400.
    for (const QPointF &p : std::as_const(drag))
        view << p * zoom;
    m_fixture->stroke(view);
    QCOMPARE(strokes(m_fixture->page()->getGraphic(id)), after);
    QCOMPARE(strokes(locked), QStringLiteral("100,300 300,300"));
    checkImages("release");
    // A drag that changes nothing must leave no history entry, and then there is nothing to undo.
    if (after == before) {
        QCOMPARE(history(), count);
        return;
    }
    QCOMPARE(history(), count + 1);
    m_fixture->facade->doUndo();
    QCOMPARE(strokes(m_fixture->page()->getGraphic(id)), before);
    checkImages("undo");
    m_fixture->facade->doRedo();
    QCOMPARE(strokes(m_fixture->page()->getGraphic(id)), after);
    checkImages("redo");
}

void TestEraseEngine::scrapeBrush()
{
    addPen({QPointF(60, 60), QPointF(240, 240)});
    m_fixture->facade->setCurCmdType("scrape-area", "scrape-area");
    m_fixture->stroke(path({{50, 50}, {150, 150}, {250, 250}}));
    QList<IGraphicBase *> covers;
    m_fixture->page()->getAllScrapeGraphics(covers, true);
    QCOMPARE(covers.size(), 1);
    // This pointer is read again after the scrape, the undo and the redo, so the test relies on
    // the cover being changed in place.
    IGraphicBase *cover = covers.first();
    QList<QList<QPointF>> before;
    cover->invoke(86, &before, 0);
    // Counted after the cover is drawn, so that only the brush's own entry is measured.
    const int count = history();

    m_fixture->facade->setCurCmdType("scrape-brush", "scrape-brush");
    m_fixture->stroke(path({{100, 100}, {140, 100}, {140, 100}}));
    QCOMPARE(history(), count + 1);
    QList<QList<QPointF>> after;
    cover->invoke(86, &after, 0);
    QCOMPARE(after.size(), before.size() + 1);
    const QPointF corner = cover->getGraphicBound().topLeft();
    // The outline is the brush's diagonal, from 5 units up and left to 5 down and right, swept
    // from 100,100 to 140,100: a slanted shape, not a rectangle. Its points are stored relative to
    // the cover's top left corner, hence the subtraction.
    QCOMPARE(after.last(),
        QList<QPointF>({QPointF(95, 95) - corner, QPointF(135, 95) - corner, QPointF(145, 105) - corner,
            QPointF(105, 105) - corner}));
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());

    m_fixture->facade->doUndo();
    QList<QList<QPointF>> undone;
    cover->invoke(86, &undone, 0);
    // Whole lists are compared here, so undo must bring back every earlier polygon as well as drop
    // the new one.
    QCOMPARE(undone, before);
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
    m_fixture->facade->doRedo();
    QList<QList<QPointF>> redone;
    cover->invoke(86, &redone, 0);
    QCOMPARE(redone, after);
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
}

QTEST_MAIN(TestEraseEngine)
#include "tst_eraseengine.moc"
