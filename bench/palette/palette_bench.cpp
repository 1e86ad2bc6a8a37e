// The palette's refresh and its strip rebuild on the real drawing core: one updateFloatBarBtn()
// with the ten default draw-mode buttons and with twenty (strip and panel), and one switch
// between full-screen and annotation mode, which rebuilds the strip. Run from the program's
// folder (the real Pelanor.so beside it); offscreen unless a platform is given:
//   palette_bench
#include "idrawfacade.h"
#include "ifloatbaroptions.h"
#include "ioptionsmgr.h"
#include "mainwindow.h"
#include "qfloattoolbar.h"
#include "qmyapplication.h"

#include <QElapsedTimer>

#include <functional>

#include <cstdio>

namespace {

double microsecondsPer(int runs, const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < runs; ++i)
        work();
    return clock.nsecsElapsed() / 1000.0 / runs;
}

void storeDrawList(IFloatBarOptions *options, const QList<unsigned int> &ids)
{
    QList<tagFLOATBTNINFO *> list;
    for (unsigned int id : ids) {
        auto *record = new tagFLOATBTNINFO;
        record->id = id;
        list.append(record);
    }
    options->writeDrawList(list, false);
    qDeleteAll(list);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QMyApplication app(argc, argv);
    Q_INIT_RESOURCE(shell);
    MainWindow window;
    if (!window.init()) {
        printf("palette_bench: the drawing core cannot be loaded: %s\n", qPrintable(window.errorString()));
        return 1;
    }
    window.drawFacade()->load(QStringLiteral("Guest"), QString());
    IFloatBarOptions *options = window.drawFacade()->getOptionsMgr()->getFloatBarOptions();
    options->resetDrawList();
    window.userLoaded();
    QFloatToolBar *bar = window.floatBar();
    if (!bar) {
        printf("palette_bench: no palette\n");
        return 1;
    }
    bar->toFullscreenMode();
    const int runs = 2000;
    printf("updateFloatBarBtn, %2lld buttons      %8.1f us\n", static_cast<long long>(bar->m_vecBtn.size()),
        microsecondsPer(runs, [bar] { bar->updateFloatBarBtn(); }));

    QList<unsigned int> twenty;
    for (unsigned int id = 3392; id < 3412; ++id)
        twenty.append(id);
    storeDrawList(options, twenty);
    bar->loadDrawModeBtns();
    printf("updateFloatBarBtn, %2lld buttons      %8.1f us\n", static_cast<long long>(bar->m_vecBtn.size()),
        microsecondsPer(runs, [bar] { bar->updateFloatBarBtn(); }));

    options->resetDrawList();
    const double perSwitch = microsecondsPer(200, [bar] {
        if (bar->m_nMode == 2)
            bar->toAnnotationMode(false);
        else
            bar->toFullscreenMode();
        // The buttons of the last build go with the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    printf("full screen <-> annotation switch  %8.1f us\n", perSwitch);
    window.drawFacade()->setFileModified(false);
    window.close();
    return 0;
}
