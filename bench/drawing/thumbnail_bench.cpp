// The current page's thumbnail brought up to date (what the page strip runs after an edit) on a
// page of 1,000 and 10,000 strokes from the shared handwriting generator: after a new stroke on
// top and after its undo, after a stroke joined into the last one and after its undo, and painted
// whole; then a whole repaint as the page strip asks for it, on a worker thread: the time the GUI
// thread spends on it (taking the copy, starting the worker, taking the result) and the time
// until the thumbnail shows it. Each the median of 9 runs. Sombrix.so and Verrick.so are loaded
// from the program's folder.
#include "../common/handwritingpages.h"
#include "idrawpage.h"
#include "igraphicbase.h"
#include "qpelanor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

using HandwritingPages::Stroke;

const QSize kThumbnail(100, 75);

double medianMs(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// The CPU time the calling thread has used, in milliseconds: what the GUI thread spends while
// it waits for nothing.
double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double timeUpdate(IDrawPage *page)
{
    QElapsedTimer timer;
    timer.start();
    page->updatePreview(kThumbnail);
    return timer.nsecsElapsed() / 1e6;
}

void stroke(QPelanor &engine, QPointF from)
{
    engine.mousePressEvent(0, from, 0);
    for (int i = 1; i < 20; ++i)
        engine.mouseMoveEvent(0, from + QPointF(i * 6, (i % 3) * 4), 0);
    engine.mouseReleaseEvent(0, from + QPointF(120, 0), 0);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QList<Stroke> strokes
        = HandwritingPages::generatePage(dir.filePath(QStringLiteral("strokes-10000.json")), 10000, 30, 5);
    if (strokes.size() < 10000) {
        std::printf("the handwriting generator gave no strokes\n");
        return 1;
    }
    QPelanor engine;
    engine.initialize();
    if (!engine.getSombrix() || !engine.getVerrick()) {
        std::printf("Sombrix.so and Verrick.so are needed beside the program\n");
        return 1;
    }
    QWidget view;
    engine.setViewWidget(&view);
    constexpr int runs = 9;
    std::printf("%8s %14s %14s %14s %14s %14s %14s %14s\n", "strokes", "new stroke", "its undo", "joined stroke",
        "its undo", "whole", "later: held", "later: shown");
    for (int count : {1000, 10000}) {
        if (engine.newFile(QSize(800, 1130)) != 0) {
            std::printf("no document could be made\n");
            return 1;
        }
        IDrawPage *page = engine.getCurPage();
        for (int i = 0; i < count; ++i)
            page->addGraphic(HandwritingPages::makeStroke(engine.getSombrix(), strokes.at(i)), true, false);
        engine.setCurCmdType(QStringLiteral("pen"), QStringLiteral("normalpen"));
        page->updatePreview(kThumbnail);
        QList<double> added, addUndone, joined, joinUndone, whole, laterHeld, laterShown;
        for (int r = 0; r < runs; ++r) {
            const QPointF at(100 + 40 * r, 200 + 60 * r);
            // A stroke of its own, then one close to it at once, joined into it.
            engine.setLastCmdExeTime(engine.getLastCmdExeTime() - 60);
            engine.setCurGraphic(nullptr);
            stroke(engine, at);
            added.append(timeUpdate(page));
            engine.doUndo();
            addUndone.append(timeUpdate(page));
            engine.setCurGraphic(nullptr);
            stroke(engine, at);
            page->updatePreview(kThumbnail);
            stroke(engine, at + QPointF(0, 10));
            joined.append(timeUpdate(page));
            engine.doUndo();
            joinUndone.append(timeUpdate(page));
            QPixmap fresh(kThumbnail);
            QElapsedTimer timer;
            timer.start();
            page->drawPreview(fresh, kThumbnail, nullptr);
            whole.append(timer.nsecsElapsed() / 1e6);
            // The bottom object comes out: the thumbnail is to be painted whole.
            QList<IGraphicBase *> objects;
            page->getAllGraphics(objects, false);
            IGraphicBase *bottom = page->removeGraphic(objects.first()->getGraphicID());
            const double cpuBefore = threadCpuMs();
            timer.restart();
            // The event loop sleeps while the worker paints: the GUI thread's time is what the
            // repaint takes from it.
            QEventLoop loop;
            if (!page->updatePreviewLater(kThumbnail, [&loop](bool) { loop.quit(); })) {
                QTimer::singleShot(60000, &loop, &QEventLoop::quit);
                loop.exec();
            }
            laterShown.append(timer.nsecsElapsed() / 1e6);
            laterHeld.append(threadCpuMs() - cpuBefore);
            page->addGraphic(bottom, false, false);
            page->updatePreview(kThumbnail);
        }
        std::printf("%8d %11.2f ms %11.2f ms %11.2f ms %11.2f ms %11.2f ms %11.2f ms %11.2f ms\n", count,
            medianMs(added), medianMs(addUndone), medianMs(joined), medianMs(joinUndone), medianMs(whole),
            medianMs(laterHeld), medianMs(laterShown));
        std::fflush(stdout);
    }
    engine.release();
    return 0;
}
