// Pen latency of the drawing engine as the page fills: a 300-point stroke through the engine's
// press, move and release on an offscreen view, on a page that already holds 0, 1,000 and
// 10,000 strokes, at zooms 1 and 2. Prints the time per move, the press and the release (the
// release executes the command, which redraws the changed area from the page's objects).
// The strokes come from the shared handwriting generator. Sombrix.so and Folvane.so are loaded
// from the program's folder, and Verrick.so.
// Then the recognition pen's moves and replay's frame hand-over and ending, and the auto-save of
// the 10,000-stroke page.
// Then the exports of the "large" handwriting document: every page as pictures and as a web
// page, and 20 pages as a resource item, each with its time and the peak resident memory next
// to that of the open document (pages loaded for an export are let go again). With --exports
// only these are run; with --reco only the recognition pen and replay, with --autosave only the
// auto-save of a 10,000-stroke page.

#include "../common/handwritingpages.h"
#include "idrawdoc.h"
#include "idrawpage.h"
#include "igraphicbase.h"
#include "isombrix.h"
#include "qgparam.h"
#include "qpagewritejob.h"
#include "qpelanor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <functional>

namespace {

using HandwritingPages::makeStroke;
using HandwritingPages::Stroke;

QList<Stroke> generate(const QString &folder, int strokes, int points, int seed)
{
    return HandwritingPages::generatePage(
        folder + QString("/strokes-%1-%2.json").arg(strokes).arg(points), strokes, points, seed);
}

// The command plug-in, or the tests' stand-in for it while the program has none.
class BenchEngine : public QPelanor
{
public:
    IVerrick *createVerrick() override
    {
        const QString dir = QCoreApplication::applicationDirPath();
        const QString file = dir + "/Verrick.so";
        void *handle = dlopen(file.toUtf8().constData(), RTLD_LAZY);
        auto entry = handle ? reinterpret_cast<IVerrick *(*)()>(dlsym(handle, "get_interface")) : nullptr;
        std::printf("commands from %s\n", qPrintable(QFileInfo(file).fileName()));
        return entry ? entry() : nullptr;
    }
};

struct Figures
{
    double pressMs = 0;
    double moveUs = 0;
    double releaseMs = 0;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

Figures drawStrokes(BenchEngine &engine, const Stroke &stroke, float zoom, int repeats)
{
    QList<double> presses, moves, releases;
    QElapsedTimer timer;
    for (int r = 0; r < repeats; ++r) {
        engine.setCurGraphic(nullptr); // every stroke makes its own graphic
        const QPointF offset(0, 40.0 * r);
        auto view = [&](QPointF p) { return (p + offset) * zoom; };
        timer.start();
        engine.mousePressEvent(0, view(stroke.points.first()), 0);
        presses.append(timer.nsecsElapsed() / 1e6);
        timer.start();
        for (int i = 1; i < stroke.points.size() - 1; ++i)
            engine.mouseMoveEvent(0, view(stroke.points.at(i)), 0);
        moves.append(timer.nsecsElapsed() / 1e3 / (stroke.points.size() - 2));
        timer.start();
        engine.mouseReleaseEvent(0, view(stroke.points.last()), 0);
        releases.append(timer.nsecsElapsed() / 1e6);
    }
    return {median(presses), median(moves), median(releases)};
}

// The large document saved as a package, opened through the engine, and exported three ways.
void exportFigures(BenchEngine &engine, const QString &folder)
{
    using namespace HandwritingPages;
    const QList<Page> pages = loadStrokes(folder);
    if (pages.isEmpty()) {
        std::printf("the handwriting generator gave no pages\n");
        return;
    }
    if (engine.newFile(QSize(800, 1130)) != 0)
        return;
    IDrawDoc *doc = engine.getDrawDoc();
    for (int i = 0; i < pages.size(); ++i) {
        IDrawPage *page = i == 0 ? engine.getCurPage() : doc->insertPage(i, QSize());
        for (const HandwritingPages::Stroke &s : pages.at(i))
            page->addGraphic(HandwritingPages::makeStroke(engine.getSombrix(), s), true, true);
        if (i > 0)
            doc->detachPage(page, 7);
    }
    const QString package = folder + "/large.kvd";
    if (engine.saveFile(package, true, nullptr) != 0 || !engine.openFile(package, true, nullptr)) {
        std::printf("the large document could not be saved and opened\n");
        return;
    }
    const double open = peakMemoryMiB();
    QList<int> all;
    for (int i = 0; i < engine.getPagesCount(); ++i)
        all.append(i);
    std::printf(
        "\nexports of the large document (%lld pages), open document peak %.1f MiB\n", qlonglong(all.size()), open);
    auto phase = [](const char *name, const std::function<bool()> &run) { timePhase(name, 34, run); };
    QDir().mkpath(folder + "/images");
    phase("exportAsImage, every page", [&] { return engine.exportAsImage(folder + "/images/page.png", all); });
    phase("exportAsHtml, every page", [&] { return engine.exportAsHtml(folder + "/lesson.html", all, 0); });
    phase("exportPagesAsResitem, 20 pages",
        [&] { return engine.exportPagesAsResitem(folder + "/twenty.resitem", all.mid(0, 20)); });
}

// A zigzag of whole-pixel points in rows across a 1920 x 1080 page, 6 pixels apart.
QList<QPointF> zigzag(int points)
{
    QList<QPointF> list;
    for (int i = 0; i < points; ++i) {
        const int along = (i * 6) % 1800;
        const int row = (i * 6) / 1800;
        list.append(QPointF(60 + along, 60 + row * 60 + (i % 2) * 8));
    }
    return list;
}

void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents();
}

// The recognition pen's moves (each restores the area of its newest segment from the image saved
// at the press and strokes what of the path reaches it again), one hand-over of the replay frame, and ending a replay
// in a long stroke.
void recoPenAndReplay(BenchEngine &engine, QWidget &view)
{
    if (engine.newFile(QSize(1920, 1080)) != 0)
        return;
    engine.setViewZoom(1.0f);
    std::printf("\nrecognition pen on a 1920 x 1080 page image, time per move near the stroke's end\n");
    std::printf("%10s %14s\n", "points", "move ms");
    QElapsedTimer timer;
    for (int count : {100, 1000, 2000, 5000}) {
        engine.setCurCmdType("shape-reco", "shape-reco");
        const QList<QPointF> points = zigzag(count);
        engine.mousePressEvent(0, points.first(), 0);
        QList<double> last;
        for (int i = 1; i < points.size() - 1; ++i) {
            timer.start();
            engine.mouseMoveEvent(0, points.at(i), 0);
            if (i >= points.size() - 51)
                last.append(timer.nsecsElapsed() / 1e6);
        }
        engine.mouseReleaseEvent(0, points.last(), 0);
        std::printf("%10d %14.3f\n", count, median(last));
        spin(400); // the recognition runs and the pen ends
    }

    engine.newFile(QSize(1920, 1080));
    engine.setCurCmdType("pen", "normalpen");
    const QList<QPointF> stroke = zigzag(2000);
    engine.mousePressEvent(0, stroke.first(), 0);
    for (int i = 1; i < stroke.size() - 1; ++i)
        engine.mouseMoveEvent(0, stroke.at(i), 0);
    engine.mouseReleaseEvent(0, stroke.last(), 0);

    engine.replaySelPages({0}, 16);
    timer.start();
    while (
        (!engine.getReplayImage() || engine.getReplayImage()->size() != QSize(1920, 1080)) && timer.elapsed() < 10000)
        spin(5);
    spin(300);
    QList<double> handOver;
    for (int i = 0; i < 20; ++i) {
        timer.start();
        engine.getReplayImage();
        handOver.append(timer.nsecsElapsed() / 1e6);
        spin(20);
    }
    std::printf("\nreplay frame hand-over at 1920 x 1080: %.3f ms (median of 20)\n", median(handOver));
    timer.start();
    engine.replayEnd();
    std::printf("replayEnd during a 2,000-point stroke: %.3f ms\n", timer.nsecsElapsed() / 1e6);
    Q_UNUSED(view);
}

// The timed auto-save of the current page, a 10,000-stroke page changed since the last one: the
// time the GUI thread spends in one write of the page, written there (the synchronous write a
// save or an export still makes) and written by the worker. For the worker, the pause is the
// longest event-loop turn from the timer's call until the write has ended and been taken back.
void autoSaveFigures(BenchEngine &engine, const QList<Stroke> &fill)
{
    if (engine.newFile(QSize(800, 1130)) != 0)
        return;
    IDrawPage *page = engine.getCurPage();
    for (const Stroke &s : fill)
        page->addGraphic(makeStroke(engine.getSombrix(), s), true, false);
    QList<double> onGui;
    QList<double> onWorker;
    QList<double> whole;
    QElapsedTimer timer;
    QElapsedTimer total;
    for (int run = 0; run < 5; ++run) {
        page->setModify(true);
        timer.start();
        engine.saveDocFile();
        onGui.append(timer.nsecsElapsed() / 1e6);

        page->setModify(true);
        total.start();
        timer.start();
        engine.autoSaveDocFile();
        double longest = timer.nsecsElapsed() / 1e6;
        while (QPageWriteJob::isRunning()) {
            timer.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, timer.nsecsElapsed() / 1e6);
        }
        whole.append(total.nsecsElapsed() / 1e6);
        onWorker.append(longest);
    }
    std::printf("\nauto-save of a %lld-stroke page (median of 5, longest):\n", qlonglong(fill.size()));
    std::printf("  written on the GUI thread: GUI pause %.1f ms, longest %.1f ms\n", median(onGui),
        *std::max_element(onGui.begin(), onGui.end()));
    std::printf("  written by the worker:     GUI pause %.1f ms, longest %.1f ms (write done after %.1f ms)\n",
        median(onWorker), *std::max_element(onWorker.begin(), onWorker.end()), median(whole));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Figures appear as they come, also when the run is cut short.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QTemporaryDir dir;
    if (app.arguments().contains(QStringLiteral("--reco"))) {
        BenchEngine engine;
        engine.initialize();
        QWidget view;
        engine.setViewWidget(&view);
        recoPenAndReplay(engine, view);
        engine.release();
        return 0;
    }
    if (app.arguments().contains(QStringLiteral("--autosave"))) {
        BenchEngine engine;
        engine.initialize();
        QWidget view;
        engine.setViewWidget(&view);
        autoSaveFigures(engine, generate(dir.path(), 10000, 30, 3));
        engine.release();
        return 0;
    }
    if (app.arguments().contains(QStringLiteral("--exports"))) {
        BenchEngine engine;
        engine.initialize();
        QWidget view;
        engine.setViewWidget(&view);
        exportFigures(engine, dir.path());
        engine.release();
        return 0;
    }
    const QList<Stroke> fill = generate(dir.path(), 10000, 30, 3);
    const QList<Stroke> pen = generate(dir.path(), 1, 300, 11);
    if (fill.size() < 10000 || pen.isEmpty()) {
        std::printf("the handwriting generator gave no strokes\n");
        return 1;
    }
    BenchEngine engine;
    engine.initialize();
    if (!engine.getSombrix() || !engine.getVerrick()) {
        std::printf("Sombrix.so and a command plug-in are needed beside the program\n");
        return 1;
    }
    QWidget view;
    engine.setViewWidget(&view);
    engine.setCurCmdType("pen", "normalpen");
    const int repeats = 7;
    std::printf("300-point stroke, median of %d strokes\n", repeats);
    std::printf("%10s %6s %12s %12s %14s\n", "strokes", "zoom", "press ms", "move us", "release ms");
    for (int count : {0, 1000, 10000}) {
        for (float zoom : {1.0f, 2.0f}) {
            if (engine.newFile(QSize(800, 1130)) != 0) {
                std::printf("no document could be made\n");
                return 1;
            }
            IDrawPage *page = engine.getCurPage();
            for (int i = 0; i < count; ++i)
                page->addGraphic(makeStroke(engine.getSombrix(), fill.at(i)), true, false);
            engine.setViewZoom(zoom == 1.0f ? 0.5f : 1.0f); // a full redraw with the new content
            engine.setViewZoom(zoom);
            const Figures f = drawStrokes(engine, pen.first(), zoom, repeats);
            std::printf("%10d %6.1f %12.3f %12.2f %14.3f\n", count, zoom, f.pressMs, f.moveUs, f.releaseMs);
        }
    }
    recoPenAndReplay(engine, view);
    autoSaveFigures(engine, fill);
    exportFigures(engine, dir.path());
    engine.release();
    return 0;
}
