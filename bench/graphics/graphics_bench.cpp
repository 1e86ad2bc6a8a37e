// Live drawing with the normal pen, the highlighter and the texture pen, and full redraws of
// pages of handwriting: the pens alone on one thread, and the page's own painting at 1,000, 2,000
// and 10,000 strokes on one, two and every core.
#include "../common/handwritinggenerator.h"
#include "../common/paintthreads.h"
#include "qfrontpage.h"
#include "qgparam.h"
#include "qgraphicnormalpen.h"
#include "qgraphictexturepen.h"
#include "qgraphictranspen.h"
#include "qquickfill.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

struct Stroke
{
    QColor colour;
    float width = 1;
    QList<QPointF> points;
};
using Page = QList<Stroke>;

QList<Page> g_pages;

bool loadStrokes(const QString &path)
{
    if (!QFile::exists(path)) {
        const QStringList args {handwritingGenerator(), "--preset", "large", "--json", path};
        if (QProcess::execute(QStringLiteral("python3"), args) != 0) {
            std::fprintf(stderr, "cannot generate %s\n", qPrintable(path));
            return false;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QJsonArray pages = QJsonDocument::fromJson(file.readAll()).object().value("pages").toArray();
    for (const QJsonValue &p : pages) {
        Page page;
        for (const QJsonValue &s : p.toArray()) {
            const QJsonObject o = s.toObject();
            Stroke stroke;
            stroke.colour = QColor(o.value("color").toString().left(7));
            stroke.width = float(o.value("width").toDouble());
            for (const QJsonValue &xy : o.value("points").toArray()) {
                const QJsonArray a = xy.toArray();
                stroke.points.append(QPointF(a.at(0).toDouble(), a.at(1).toDouble()));
            }
            page.append(stroke);
        }
        g_pages.append(page);
    }
    return !g_pages.isEmpty();
}

struct Release
{
    void operator()(IGraphicBase *g) const { g->release(); }
};
using PenPtr = std::unique_ptr<QGraphicNormalPen, Release>;

PenPtr newPen(const Stroke &stroke)
{
    PenPtr pen(new QGraphicNormalPen);
    tagPen record;
    record.fWidth = qMax(2.0f, stroke.width);
    record.color = stroke.colour;
    QGParam param(&record);
    pen->init(param);
    return pen;
}

// One pen object per stroke, as a page read from a file holds them.
std::vector<PenPtr> pensOf(int strokes)
{
    std::vector<PenPtr> pens;
    for (const Page &page : std::as_const(g_pages))
        for (const Stroke &s : page) {
            if (int(pens.size()) == strokes)
                return pens;
            PenPtr pen = newPen(s);
            QList<QPointF> points = s.points;
            pen->addLine(points);
            pens.push_back(std::move(pen));
        }
    return pens;
}

// Per point of a stroke being drawn: record it and paint its newest piece into the page image.
void BM_LiveStrokePoint(benchmark::State &state)
{
    QPixmap page(1920, 1080);
    page.fill(Qt::white);
    QPixmap back = page;
    const Page &strokes = g_pages.first();
    int index = 0;
    int64_t points = 0;
    for (auto _ : state) {
        const Stroke &s = strokes[index++ % strokes.size()];
        PenPtr pen = newPen(s);
        pen->mousePress(s.points.first());
        for (int i = 1; i < s.points.size(); ++i) {
            pen->mouseMove(s.points[i]);
            QRectF view = pen->getUpdateRect();
            pen->drawLastModify(page, back, &view, 1.0f);
        }
        pen->mouseRelease(s.points.last());
        points += s.points.size() - 1;
    }
    state.counters["per point"]
        = benchmark::Counter(double(points), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LiveStrokePoint)->Unit(benchmark::kMicrosecond);

// A full antialiased redraw of `strokes` pen objects into a 1920 x 1080 page image.
void BM_RedrawStrokes(benchmark::State &state)
{
    const std::vector<PenPtr> pens = pensOf(int(state.range(0)));
    QImage page(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        page.fill(Qt::white);
        QPainter painter(&page);
        for (const PenPtr &pen : pens)
            pen->draw(&painter, nullptr, true);
    }
    state.counters["strokes"] = double(pens.size());
}
BENCHMARK(BM_RedrawStrokes)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// A fresh drawing of a 1920 x 1080 page of `strokes` pen objects (background included) at zoom 1,
// through the page's own painting on `threads` threads (0: every core). The time is the wall
// time; the CPU column sums every thread of the process, so that it shows what the bands cost
// beyond one thread's work also on a machine busy with other work.
void BM_PageRedraw(benchmark::State &state)
{
    const int threads = state.range(1) > 0 ? int(state.range(1)) : PaintThreads::counts().last();
    PaintThreads::use(threads);
    QFrontPage page;
    page.setPageSize(QSize(1920, 1080));
    std::vector<PenPtr> pens = pensOf(int(state.range(0)));
    for (PenPtr &pen : pens)
        page.addGraphic(pen.release(), true, false);
    QPixmap image(1920, 1080);
    for (auto _ : state)
        page.drawPage(image, 1.0f, nullptr, true);
    state.counters["strokes"] = double(page.getGraphicsCount());
    state.counters["threads"] = threads;
}
BENCHMARK(BM_PageRedraw)
    ->ArgNames({"strokes", "threads"})
    ->ArgsProduct({{1000, 2000, 10000}, {1, 2, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// One stroke of `n` points, a loose zigzag across the page that passes its own path again.
QList<QPointF> longStroke(int n)
{
    QList<QPointF> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i)
        points.append(QPointF(100 + (i * 7) % 1700, 100 + (i / 40 % 2 ? 40 - i % 40 : i % 40) * 20.0));
    return points;
}

// A small texture file, as the users' texture folders hold them.
QString textureFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.path() + "/texture.png";
        QImage image(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) * 4));
        image.save(file);
        return file;
    }();
    return path;
}

// One stroke of `n` points written like a long line of loops that moves on, row by row, back
// and forth across the page without jumps; it passes its own path only where a loop closes.
QList<QPointF> writingStroke(int n)
{
    QList<QPointF> points;
    points.reserve(n);
    qreal along = 0;
    int row = 0;
    for (int i = 0; i < n; ++i) {
        const qreal t = i * 0.45;
        along += 2.2;
        if (along > 1700) {
            along = 0;
            ++row;
        }
        const qreal x = row % 2 ? 1800 - along : 100 + along;
        points.append(QPointF(x + 9 * std::cos(t), 80 + (row % 16) * 60 + 14 * std::sin(t)));
    }
    return points;
}

// Per point of one stroke of state.range(0) points being drawn: record it and paint it into the
// 1920 x 1080 page image. Each point paints again what of the stroke reaches its piece: the
// cost follows how often the stroke passes that spot, not its length. The zigzag (range(1) 0)
// crosses its own path again and again, and its row ends jump back across the page, so late
// points meet more of it; the writing (range(1) 1) moves on.
void liveLongStroke(benchmark::State &state, IGraphicBase *(*make)())
{
    const QList<QPointF> points = state.range(1) ? writingStroke(int(state.range(0))) : longStroke(int(state.range(0)));
    QPixmap page(1920, 1080);
    page.fill(Qt::white);
    QPixmap back = page;
    int64_t count = 0;
    for (auto _ : state) {
        IGraphicBase *pen = make();
        pen->mousePress(points.first());
        for (int i = 1; i < points.size(); ++i) {
            pen->mouseMove(points[i]);
            QRectF view = pen->getUpdateRect();
            pen->drawLastModify(page, back, &view, 1.0f);
        }
        pen->mouseRelease(points.last());
        pen->release();
        count += points.size() - 1;
    }
    state.counters["per point"]
        = benchmark::Counter(double(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

IGraphicBase *newHighlighter()
{
    auto *pen = new QGraphicTransPen;
    tagPen record;
    record.fWidth = 20;
    record.color = QColor(255, 230, 0, 110);
    QGParam param(&record);
    pen->init(param);
    return pen;
}

IGraphicBase *newTexturePen()
{
    auto *pen = new QGraphicTexturePen;
    tagTexturePen record;
    record.bBorder = true;
    record.pen.fWidth = 15;
    record.pen.color = QColor(80, 40, 0);
    record.strTexture = textureFile();
    QGParam param(&record);
    pen->init(param);
    return pen;
}

void BM_LiveHighlighterPoint(benchmark::State &state)
{
    liveLongStroke(state, newHighlighter);
}
BENCHMARK(BM_LiveHighlighterPoint)
    ->ArgNames({"points", "writing"})
    ->ArgsProduct({{100, 1000, 5000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_LiveTexturePenPoint(benchmark::State &state)
{
    liveLongStroke(state, newTexturePen);
}
BENCHMARK(BM_LiveTexturePenPoint)
    ->ArgNames({"points", "writing"})
    ->ArgsProduct({{100, 1000, 5000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
// One click of the fill tool on a page image, the area found as runs: a plain 1920 x 1080 page,
// and a comb of one-pixel teeth two columns apart hanging from a bar, whose runs are all short
// and whose pending lines pile up along the bar.
QPixmap fillPage(bool comb)
{
    QImage page(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    page.fill(comb ? Qt::black : Qt::white);
    if (comb) {
        QPainter painter(&page);
        painter.fillRect(QRect(1, 1, 1918, 4), Qt::white);
        for (int x = 1; x < 1919; x += 2)
            painter.fillRect(QRect(x, 5, 1, 1074), Qt::white);
    }
    return QPixmap::fromImage(page);
}

void BM_FloodFill(benchmark::State &state)
{
    QPixmap page = fillPage(state.range(0) != 0);
    qsizetype spans = 0;
    for (auto _ : state) {
        QQuickFill quick;
        std::unique_ptr<QVector<QLine>> region(quick.getFillRegion(&page, nullptr, 1, 1, Qt::red, Qt::black));
        spans = region ? region->size() : 0;
        benchmark::DoNotOptimize(region.get());
    }
    state.counters["spans"] = double(spans);
}
BENCHMARK(BM_FloodFill)->ArgName("comb")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!loadStrokes(QStringLiteral(GRAPHICS_BENCH_STROKES)))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
