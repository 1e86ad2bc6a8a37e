// The eraser and the scrape brush through the engine plug-in on an offscreen view, at zooms 1 and
// 2, with the page painted on one, two and every core: a 300-point point-eraser drag across pages
// of 1,000, 2,000 and 10,000 handwriting strokes, once one pen per stroke and once joined into a
// few big pens (the press, each move, the release); an area release over half the page; a
// 300-point scrape-brush drag over a page-sized cover above 10,000 strokes, its moves at the
// start and at the end; the undo and redo of each drag. Each row ends with a fresh drawing of its
// page, the floor. A plain
// program that prints each time.
#include "../../tests/drawing/enginefixture.h"
#include "../common/commandstrokes.h"
#include "../common/paintthreads.h"
#include "ieraseroptions.h"
#include "igraphicbase.h"
#include "ioptionsmgr.h"
#include "isombrix.h"
#include "qgparam.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

namespace {

using CommandStrokes::Stroke;
using CommandStrokes::timed;
const QSize PageSize(1920, 1080);

QList<Stroke> loadStrokes(int wanted)
{
    return CommandStrokes::load(
        QStringLiteral(ERASE_BENCH_STROKES), {"--seed", "5", "--page-width", "1920", "--page-height", "1080"}, wanted);
}

// An engine with a new document of one page holding the strokes in `pens` pens (0: one pen per
// stroke), shown at the zoom.
class Scene
{
public:
    bool open(const QList<Stroke> &strokes, int count, int pens, float zoom)
    {
        QString error;
        if (!m_fixture.open(&error) || m_fixture.facade->newFile(PageSize) != 0) {
            std::fprintf(stderr, "engine: %s\n", qPrintable(error));
            return false;
        }
        m_fixture.facade->setViewZoom(zoom);
        m_zoom = zoom;
        ISombrix *sombrix = m_fixture.engine()->getSombrix();
        const int groups = pens > 0 ? pens : count;
        QList<QList<Stroke>> grouped(groups);
        for (int i = 0; i < count; ++i)
            grouped[i % groups].append(strokes.at(i % strokes.size()));
        tagPen record;
        record.fWidth = 2;
        for (const QList<Stroke> &lines : std::as_const(grouped)) {
            IGraphicBase *g = sombrix->newGraphic(QStringLiteral("normalpen"));
            QGParam param(&record);
            g->init(param);
            QList<Stroke> copy = lines;
            g->invoke(87, &copy, 0);
            g->calcBound();
            m_fixture.page()->addGraphic(g, true, false);
        }
        IPelanor *engine = m_fixture.engine();
        m_fresh = timed([&] { m_fixture.page()->drawPage(*engine->getImage(), zoom, nullptr, true); });
        *engine->getImageEx() = engine->getImage()->copy();
        return true;
    }
    // The time of the fresh drawing of the whole page when it was opened.
    double freshMs() const { return m_fresh; }
    IDrawFacade *facade() const { return m_fixture.facade; }
    void cover()
    {
        m_fixture.facade->setCurCmdType("scrape-area", "scrape-area");
        m_fixture.stroke({QPointF(5, 5) * m_zoom, QPointF(960, 540) * m_zoom, QPointF(1915, 1075) * m_zoom});
    }
    void press(QPointF p) { m_fixture.facade->mousePressEvent(0, p * m_zoom, 0); }
    void move(QPointF p) { m_fixture.facade->mouseMoveEvent(0, p * m_zoom, 0); }
    void release(QPointF p) { m_fixture.facade->mouseReleaseEvent(0, p * m_zoom, 0); }
    void eraser(const QString &subType)
    {
        IEraserOptions *presets = m_fixture.facade->getOptionsMgr()->getEraserOptions();
        for (int i = 0; i < presets->getPresetCount(); ++i)
            if (presets->getPreset(i)->strSubType == subType) {
                m_fixture.facade->selectEraser(subType, i);
                return;
            }
    }

private:
    EngineFixture m_fixture;
    float m_zoom = 1.0f;
    double m_fresh = 0;
};

// 300 points across the page through the written lines.
QList<QPointF> dragPath()
{
    QList<QPointF> points;
    for (int i = 0; i < 300; ++i)
        points << QPointF(60 + i * 6.0, 120 + 800.0 * i / 299 + 40 * std::sin(i / 9.0));
    return points;
}

// A drag stops early once its moves have taken this long, so that every row is reached; the row
// then says how many moves it measured.
constexpr double MoveBudgetMs = 20000;

void benchPointEraser(const QList<Stroke> &strokes, int count, int pens, float zoom, int threads)
{
    Scene scene;
    if (!scene.open(strokes, count, pens, zoom))
        return;
    scene.eraser(QStringLiteral("erase-point"));
    const QList<QPointF> path = dragPath();
    const double press = timed([&] { scene.press(path.first()); });
    double moves = 0;
    double slowest = 0;
    int done = 0;
    for (int i = 1; i < path.size() - 1 && moves < MoveBudgetMs; ++i, ++done) {
        const double t = timed([&] { scene.move(path.at(i)); });
        moves += t;
        slowest = std::max(slowest, t);
    }
    const double release = timed([&] { scene.release(path.last()); });
    const double undo = timed([&] { scene.facade()->doUndo(); });
    const double redo = timed([&] { scene.facade()->doRedo(); });
    std::printf("point eraser %6d strokes in %6d pens, zoom %.0f, %2d threads: press %8.2f ms, move %7.2f ms "
                "(slowest %7.2f, %d moves), release %8.2f ms, undo %8.2f ms, redo %8.2f ms (fresh drawing %8.2f ms)\n",
        count, pens > 0 ? pens : count, double(zoom), threads, press, moves / std::max(done, 1), slowest, done, release,
        undo, redo, scene.freshMs());
}

void benchAreaEraser(const QList<Stroke> &strokes, int count, int pens, float zoom, int threads)
{
    Scene scene;
    if (!scene.open(strokes, count, pens, zoom))
        return;
    scene.eraser(QStringLiteral("erase-rect"));
    scene.press(QPointF(0, 0));
    scene.move(QPointF(480, 540));
    scene.move(QPointF(960, 1080));
    const double release = timed([&] { scene.release(QPointF(960, 1080)); });
    const double undo = timed([&] { scene.facade()->doUndo(); });
    const double redo = timed([&] { scene.facade()->doRedo(); });
    std::printf("area eraser  %6d strokes in %6d pens, zoom %.0f, %2d threads: release over half the page %8.2f ms, "
                "undo %8.2f ms, redo %8.2f ms (fresh drawing %8.2f ms)\n",
        count, pens > 0 ? pens : count, double(zoom), threads, release, undo, redo, scene.freshMs());
}

void benchScrape(const QList<Stroke> &strokes, float zoom, int threads)
{
    Scene scene;
    if (!scene.open(strokes, 10000, 0, zoom))
        return;
    scene.cover();
    scene.facade()->setCurCmdType("scrape-brush", "scrape-brush");
    const QList<QPointF> path = dragPath();
    scene.press(path.first());
    QList<double> times;
    double total = 0;
    for (int i = 1; i < path.size() - 1 && total < MoveBudgetMs; ++i) {
        times << timed([&] { scene.move(path.at(i)); });
        total += times.last();
    }
    const double release = timed([&] { scene.release(path.last()); });
    const double undo = timed([&] { scene.facade()->doUndo(); });
    const double redo = timed([&] { scene.facade()->doRedo(); });
    double first = 0;
    double last = 0;
    const int n = int(std::min<qsizetype>(10, times.size()));
    for (int i = 0; i < n; ++i) {
        first += times.at(i);
        last += times.at(times.size() - 1 - i);
    }
    std::printf(
        "scrape brush over a cover above 10000 strokes, zoom %.0f, %2d threads: move %7.2f ms at the start, "
        "%7.2f ms at the end (%d moves), release %8.2f ms, undo %8.2f ms, redo %8.2f ms (fresh drawing %8.2f ms)\n",
        double(zoom), threads, first / std::max(n, 1), last / std::max(n, 1), int(times.size()), release, undo, redo,
        scene.freshMs());
}

} // namespace

// Runs every row, or with arguments only the rows whose name holds all of them: "point", "area",
// "scrape", "zoom1", "zoom2", "1000", "2000", "10000", "joined", "single", "threads1", "threads2",
// "threads<cores>".
int main(int argc, char **argv)
{
    // Each figure as soon as it is measured: the whole run takes minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList wanted = app.arguments().mid(1);
    const auto chosen = [&](const QStringList &tags) {
        for (const QString &w : std::as_const(wanted))
            if (!tags.contains(w))
                return false;
        return true;
    };
    const QList<Stroke> strokes = loadStrokes(10000);
    if (strokes.isEmpty()) {
        std::fprintf(stderr, "no handwriting strokes\n");
        return 1;
    }
    for (int threads : PaintThreads::counts()) {
        PaintThreads::use(threads);
        const QString t = QStringLiteral("threads%1").arg(threads);
        for (float zoom : {1.0f, 2.0f}) {
            const QString z = zoom == 1.0f ? QStringLiteral("zoom1") : QStringLiteral("zoom2");
            for (int count : {1000, 2000, 10000}) {
                const QString c = QString::number(count);
                if (chosen({"point", z, c, t, "single"}))
                    benchPointEraser(strokes, count, 0, zoom, threads);
                if (chosen({"point", z, c, t, "joined"}))
                    benchPointEraser(strokes, count, count >= 10000 ? 10 : 4, zoom, threads);
            }
            if (chosen({"area", z, t, "10000", "single"}))
                benchAreaEraser(strokes, 10000, 0, zoom, threads);
            if (chosen({"area", z, t, "10000", "joined"}))
                benchAreaEraser(strokes, 10000, 10, zoom, threads);
            if (chosen({"scrape", z, t, "10000"}))
                benchScrape(strokes, zoom, threads);
        }
    }
    return 0;
}
