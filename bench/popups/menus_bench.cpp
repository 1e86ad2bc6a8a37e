// The menus' cost after a stroke on a page of handwriting (the shared generator's strokes drawn
// through the drawing core): one updatePopupMenu(), which every command's refresh runs, and one
// paint of the shown pen popup menu with its preset pictures (aim: each well under 2 ms).
// Run from the program's folder (the real Pelanor.so and Options.so beside it), offscreen:
//   menus_bench
#include "handwritingpages.h"
#include "idrawfacade.h"
#include "mainwindow.h"
#include "qmenutoolbar.h"

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

MainWindow *g_window = nullptr;

void drawPage(IDrawFacade *facade, const HandwritingPages::Page &page)
{
    for (const HandwritingPages::Stroke &stroke : page) {
        if (stroke.points.isEmpty())
            continue;
        facade->mousePressEvent(0, stroke.points.first(), 0);
        for (const QPointF &point : stroke.points.mid(1))
            facade->mouseMoveEvent(0, point, 0);
        facade->mouseReleaseEvent(0, stroke.points.last(), 0);
    }
}

void updatePopupMenu(benchmark::State &state)
{
    for (auto _ : state)
        g_window->updatePopupMenu();
}
BENCHMARK(updatePopupMenu)->Unit(benchmark::kMicrosecond);

void paintPenPopup(benchmark::State &state)
{
    QMenu *menu = g_window->menuToolBar()->menuPen;
    menu->popup(QPoint(0, 0));
    QPixmap canvas(menu->sizeHint());
    for (auto _ : state) {
        menu->render(&canvas);
        benchmark::DoNotOptimize(canvas);
    }
    menu->hide();
}
BENCHMARK(paintPenPopup)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(shell);
    MainWindow window;
    if (!window.init()) {
        printf("menus_bench: the drawing core cannot be loaded: %s\n", qPrintable(window.errorString()));
        return 1;
    }
    window.drawFacade()->load(QStringLiteral("Guest"), QString());
    window.userLoaded();
    QTemporaryDir folder;
    const HandwritingPages::Page page
        = HandwritingPages::generatePage(folder.filePath(QStringLiteral("strokes.json")), 200, 30, 7);
    window.slotNormalPen1();
    drawPage(window.drawFacade(), page);
    printf("menus_bench: %lld strokes drawn on the page\n", static_cast<long long>(page.size()));
    g_window = &window;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.drawFacade()->setFileModified(false);
    window.close();
    return 0;
}
