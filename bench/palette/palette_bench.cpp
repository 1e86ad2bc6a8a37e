// The palette's refresh and its strip rebuild on the real drawing core: one updateFloatBarBtn()
// with the ten default draw-mode buttons and with twenty (strip and panel), and one switch
// between full-screen and annotation mode, which rebuilds the strip; then one move of a title
// drag, one paint of the unfolded palette, one menu opening with six last-used buttons and one
// hover move over the colour and the opacity picker (aim: a move or paint well under 4 ms, the
// menu under 16 ms). Run from the program's
// folder (the real Pelanor.so beside it); offscreen unless a platform is given:
//   palette_bench
#include "idrawfacade.h"
#include "ifloatbaroptions.h"
#include "ioptionsmgr.h"
#include "mainwindow.h"
#include "qfloattoolbar.h"
#include "qmenupopu.h"
#include "qmyapplication.h"
#include "qopacity.h"
#include "qselectcolor.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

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

void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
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

    bar->toFullscreenMode();
    bar->move(600, 300);
    bar->show();
    sendMouse(bar, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    int step = 0;
    printf("title drag, one move               %8.1f us\n", microsecondsPer(runs, [bar, &step] {
        // Back and forth across the screen's middle, so the change-side button follows too.
        const QPoint target(step++ % 2 ? 100 : 1000, 300);
        QMouseEvent event(QEvent::MouseMove, QPointF(bar->mapFromGlobal(target)), QPointF(target), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &event);
    }));
    sendMouse(bar, QEvent::MouseButtonRelease, bar->mapFromGlobal(QPoint(100, 300)), Qt::NoButton);

    QPixmap canvas(bar->size());
    printf("unfolded paint, %3d px high        %8.1f us\n", bar->height(), microsecondsPer(runs, [bar, &canvas] {
        bar->render(&canvas, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    }));

    for (unsigned int id : {3320u, 3321u, 3322u, 3330u, 3331u, 3332u}) {
        auto *record = new tagFLOATBTNINFO;
        record->id = id;
        options->addUsedButton(record, false);
    }
    bar->move(1000, 300);
    const QPoint menuArea = bar->menuHotArea().center();
    printf("menu opening, %lld used buttons     %8.1f us\n", static_cast<long long>(options->getUsedCount()),
        microsecondsPer(200, [bar, menuArea] {
            sendMouse(bar, QEvent::MouseButtonRelease, menuArea, Qt::NoButton);
            bar->m_pMenuPopu->hide();
        }));

    QSelectColor *colour = window.selectColor();
    colour->m_bFillEnable = true;
    colour->setGeometry(300, 300, 300, 155);
    colour->show();
    // Painting starts once the window is exposed.
    QCoreApplication::processEvents();
    step = 0;
    printf("colour picker, one hover move      %8.1f us\n", microsecondsPer(runs, [colour, &step] {
        sendMouse(colour, QEvent::MouseMove, QPoint(5 + 22 * (step++ % 12), 30), Qt::NoButton);
    }));
    colour->hide();
    QOpacity *opacity = window.opacityPicker();
    opacity->setGeometry(300, 300, 115, 310);
    opacity->show();
    QCoreApplication::processEvents();
    step = 0;
    printf("opacity picker, one hover move     %8.1f us\n", microsecondsPer(runs, [opacity, &step] {
        sendMouse(opacity, QEvent::MouseMove, QPoint(50, 30 + 50 * (step++ % 6)), Qt::NoButton);
    }));
    opacity->hide();
    window.drawFacade()->setFileModified(false);
    window.close();
    return 0;
}
