// The preset preview painter and the repaints of the real panels that use it (the straight-line,
// texture-pen and stamp panels of the palette's draw panel), with stamp pictures drawn from the
// shared handwriting generator. The rest of the popup family is measured by popupfamily_bench.
// Run from the program's folder:  popups_bench
#include "idrawfacade.h"
#include "ifloatbaroptions.h"
#include "ioptionsmgr.h"
#include "mainwindow.h"
#include "previewsbench.h"
#include "qfloattoolbar.h"
#include "qmenupopu.h"
#include "qmyapplication.h"

#include <benchmark/benchmark.h>

#include <cstdio>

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
