// The popup family's work per user step on the real drawing core: one hover step
// over the file panel and over the menu popup, one opening of the menu popup with six last-used
// buttons, and one drop on the strip with ten and with twenty buttons in the mode's list (aim:
// a hover well under 2 ms, an opening or a drop under 30 ms). Run from the program's folder,
// under X (Xvfb will do) for the drops:
//   popupfamily_bench
#include "idrawfacade.h"
#include "ifloatbaroptions.h"
#include "ioptionsmgr.h"
#include "mainwindow.h"
#include "qdragpayload.h"
#include "qeditwidget.h"
#include "qfloattoolbar.h"
#include "qmyapplication.h"
#include "qpopupfamily.h"

#include <benchmark/benchmark.h>

#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

MainWindow *g_window = nullptr;

QFloatToolBar *palette()
{
    return g_window->floatBar();
}

IFloatBarOptions *barOptions()
{
    return g_window->drawFacade()->getOptionsMgr()->getFloatBarOptions();
}

void hoverAt(QWidget *widget, QPoint local)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(local), QPointF(widget->mapToGlobal(local)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void storeDrawIds(int count)
{
    // The dropped command first, then known ids from the catalogue, in order.
    const unsigned int undo = palette()->findButtonIds(QStringLiteral("undo")).value(0);
    QList<tagFLOATBTNINFO *> list;
    for (unsigned int id = 3318; list.size() < count; ++id) {
        const unsigned int next = list.isEmpty() ? undo : id;
        if (!palette()->m_mapButtonInfo.contains(next) || (!list.isEmpty() && next == undo))
            continue;
        auto *record = new tagFLOATBTNINFO;
        record->id = next;
        list.append(record);
    }
    barOptions()->writeDrawList(list, true);
    qDeleteAll(list);
    palette()->loadDrawModeBtns();
}

// Hover steps paint only once the window system has shown the panel.
void waitExposed(QWidget *widget)
{
    for (int i = 0; i < 200 && !(widget->windowHandle() && widget->windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void BM_FilePanelHoverStep(benchmark::State &state)
{
    QMenuPopu *menu = palette()->m_pMenuPopu;
    menu->show();
    menu->m_nMouseY = 700;
    menu->showFilePopu();
    QFilePopu *file = menu->m_pFilePopu;
    waitExposed(file);
    int step = 0;
    for (auto _ : state) {
        hoverAt(file, QPoint(80, 15 + 30 * (step % 11)));
        ++step;
    }
    file->hideWindow();
}
BENCHMARK(BM_FilePanelHoverStep)->Unit(benchmark::kMillisecond);

// The window system may defer a hover's repaint: the whole panel's painting, measured apart.
void BM_FilePanelPaint(benchmark::State &state)
{
    QMenuPopu *menu = palette()->m_pMenuPopu;
    menu->show();
    menu->m_nMouseY = 700;
    menu->showFilePopu();
    QFilePopu *file = menu->m_pFilePopu;
    hoverAt(file, QPoint(80, 45));
    for (auto _ : state)
        benchmark::DoNotOptimize(file->grab());
    file->hideWindow();
}
BENCHMARK(BM_FilePanelPaint)->Unit(benchmark::kMillisecond);

void BM_MenuPopupHoverStep(benchmark::State &state)
{
    QMenuPopu *menu = palette()->m_pMenuPopu;
    palette()->readLastButton();
    menu->show();
    waitExposed(menu);
    int step = 0;
    for (auto _ : state) {
        hoverAt(menu, QPoint(80, menu->height() - 255 + 30 * (step % 8)));
        ++step;
    }
    menu->hideWindow();
}
BENCHMARK(BM_MenuPopupHoverStep)->Unit(benchmark::kMillisecond);

void BM_MenuPopupOpening(benchmark::State &state)
{
    // Six last-used buttons.
    for (const char *key : {"undo", "redo", "clone", "copy", "paste", "nextPage"}) {
        auto *record = new tagFLOATBTNINFO;
        record->id = palette()->findButtonIds(QLatin1String(key)).value(0);
        barOptions()->addUsedButton(record, false);
    }
    QMenuPopu *menu = palette()->m_pMenuPopu;
    for (auto _ : state) {
        palette()->readLastButton();
        palette()->updateFloatBarBtn();
        menu->updateMenuPopu();
        menu->show();
        menu->repaint();
        state.PauseTiming();
        menu->hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuPopupOpening)->Unit(benchmark::kMillisecond);

void BM_StripDrop(benchmark::State &state)
{
    const int count = int(state.range(0));
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        state.SkipWithError("the offscreen platform runs no drag: run under X");
        return;
    }
    storeDrawIds(count);
    QEditWidget *strip = palette()->m_pEditWidget;
    QMimeData data;
    data.setData(DragPayload::format(), DragPayload::write(QStringLiteral("undo")));
    int step = 0;
    for (auto _ : state) {
        // A drop arrives inside a running drag, and the palette rebuilds once the drag returns:
        // both are part of the step. Alternating cells, so that every drop moves the button.
        const QPoint point(step % 2 ? 50 : 20, 10);
        QTimer::singleShot(0, strip, [strip, point, &data]() {
            QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(strip, &enter);
            QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(strip, &drop);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(qApp, &escape);
        });
        DragPayload::exec(palette(), QStringLiteral("undo"), QPixmap(), QPoint());
        ++step;
    }
    // The dragged-off buttons go with the next turn of the event loop.
    QCoreApplication::processEvents();
    if (palette()->m_vecBtn.size() != count)
        state.SkipWithError("the drop did not rebuild the palette");
}
BENCHMARK(BM_StripDrop)->ArgName("buttons")->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Drops need a platform that runs drags: under X the drop is measured, offscreen it is not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QMyApplication app(argc, argv);
    Q_INIT_RESOURCE(shell);
    MainWindow window;
    if (!window.init()) {
        printf("popupfamily_bench: the drawing core cannot be loaded: %s\n", qPrintable(window.errorString()));
        return 1;
    }
    window.drawFacade()->load(QStringLiteral("Guest"), QString());
    window.drawFacade()->getOptionsMgr()->getFloatBarOptions()->resetDrawList();
    window.userLoaded();
    g_window = &window;
    if (!window.floatBar()) {
        printf("popupfamily_bench: no palette\n");
        return 1;
    }
    window.floatBar()->toFullscreenMode();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    window.drawFacade()->getOptionsMgr()->getFloatBarOptions()->resetDrawList();
    window.drawFacade()->setFileModified(false);
    window.close();
    return 0;
}
