// The popup family's work per user step on the real drawing core, offscreen: one hover step
// over the file panel and over the menu popup, one opening of the menu popup with six last-used
// buttons, and one drop on the strip with ten and with twenty buttons in the mode's list (aim:
// a hover well under 2 ms, an opening or a drop under 30 ms). Run from the program's folder:
//   popups_bench
#include "idrawfacade.h"
#include "ifloatbaroptions.h"
#include "ioptionsmgr.h"
#include "mainwindow.h"
#include "previewsbench.h"
#include "qdragpayload.h"
#include "qeditwidget.h"
#include "qfloattoolbar.h"
#include "qmyapplication.h"
#include "qpopupfamily.h"

#include <benchmark/benchmark.h>

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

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
    // Known ids from the catalogue, in order.
    QList<tagFLOATBTNINFO *> list;
    for (unsigned int id = 3318; list.size() < count; ++id) {
        if (!palette()->m_mapButtonInfo.contains(id))
            continue;
        auto *record = new tagFLOATBTNINFO;
        record->id = id;
        list.append(record);
    }
    barOptions()->writeDrawList(list, true);
    qDeleteAll(list);
    palette()->loadDrawModeBtns();
}

void BM_FilePanelHoverStep(benchmark::State &state)
{
    QMenuPopu *menu = palette()->m_pMenuPopu;
    menu->show();
    menu->m_nMouseY = 700;
    menu->showFilePopu();
    QFilePopu *file = menu->m_pFilePopu;
    int step = 0;
    for (auto _ : state) {
        hoverAt(file, QPoint(80, 15 + 30 * (step % 11)));
        ++step;
    }
    file->hideWindow();
}
BENCHMARK(BM_FilePanelHoverStep)->Unit(benchmark::kMillisecond);

void BM_MenuPopupHoverStep(benchmark::State &state)
{
    QMenuPopu *menu = palette()->m_pMenuPopu;
    palette()->readLastButton();
    menu->show();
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
    storeDrawIds(count);
    QEditWidget *strip = palette()->m_pEditWidget;
    QMimeData data;
    data.setData(DragPayload::format(), DragPayload::write(QStringLiteral("undo")));
    int step = 0;
    for (auto _ : state) {
        // Alternating cells, so that every drop moves the button.
        QDropEvent drop(QPointF(step % 2 ? 50 : 20, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &drop);
        ++step;
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_StripDrop)->ArgName("buttons")->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QMyApplication app(argc, argv);
    Q_INIT_RESOURCE(shell);
    MainWindow window;
    if (!window.init()) {
        printf("popups_bench: the drawing core cannot be loaded: %s\n", qPrintable(window.errorString()));
        return 1;
    }
    window.drawFacade()->load(QStringLiteral("Guest"), QString());
    window.drawFacade()->getOptionsMgr()->getFloatBarOptions()->resetDrawList();
    window.userLoaded();
    g_window = &window;
    if (!window.floatBar()) {
        printf("popups_bench: no palette\n");
        return 1;
    }
    window.floatBar()->toFullscreenMode();
    g_previewOptions = window.drawFacade()->getOptionsMgr();
    g_previewDraw = window.floatBar()->m_pMenuPopu->m_pDrawPopu;
    if (!preparePreviewPresets(g_previewOptions)) {
        printf("popups_bench: cannot prepare the guest's stamps\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    removePreviewPictures(g_previewOptions);
    window.drawFacade()->getOptionsMgr()->getFloatBarOptions()->resetDrawList();
    window.drawFacade()->setFileModified(false);
    window.close();
    return 0;
}
