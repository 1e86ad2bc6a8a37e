// What one pointer movement costs while a measuring tool is dragged: the ruler rebuilds its
// desktop-sized mask and repaints, the protractor rebuilds its mask at each measuring step.
#include "protractor.h"
#include "qtallimer.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

void send(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Dragging the ruler, turned by 30 degrees, over a desktop of the given size: each movement
// rebuilds the mask and the window repaints what it asked for.
void BM_RulerDragStep(benchmark::State &state)
{
    const QSize desktop(int(state.range(0)), int(state.range(1)));
    QTallimer ruler(nullptr);
    ruler.setFixedSize(desktop);
    ruler.m_nPivotX = (desktop.width() - 505) / 2;
    ruler.m_nPivotY = (desktop.height() - 100) / 2;
    ruler.m_dAngle = 30;
    ruler.show();
    QCoreApplication::processEvents();

    // A point in the middle of the body: pressing there moves the ruler.
    const QPoint grip(ruler.m_nPivotX + 200, ruler.m_nPivotY + 160);
    send(&ruler, QEvent::MouseMove, grip, Qt::NoButton, Qt::NoButton);
    send(&ruler, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const QPoint pos = grip + QPoint(step % 2, 0);
        send(&ruler, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        ++step;
    }
    send(&ruler, QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
    state.counters["pixels"] = double(desktop.width()) * desktop.height();
}
BENCHMARK(BM_RulerDragStep)->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Dragging the protractor's marker round a 400-pixel protractor: each step rebuilds the mask
// from the painted picture and repaints the window.
void BM_ProtractorMeasureStep(benchmark::State &state)
{
    Protractor protractor(nullptr);
    protractor.setAttribute(Qt::WA_DeleteOnClose, false);
    const QList<QAction *> actions = protractor.findChildren<QAction *>();
    for (QAction *action : actions) {
        if (action->text() == QLatin1String("Large"))
            action->trigger();
    }
    protractor.show();
    QCoreApplication::processEvents();
    send(&protractor, QEvent::MouseButtonRelease, protractor.centre(), Qt::LeftButton, Qt::NoButton);

    const QPoint c = protractor.centre();
    const QPoint rim = c + QPoint(220, 0);
    send(&protractor, QEvent::MouseButtonPress, rim, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const double a = (step % 360) * 3.14159265359 / 180;
        const QPoint pos = c + QPoint(int(220 * std::cos(a)), int(-220 * std::sin(a)));
        send(&protractor, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        ++step;
    }
    send(&protractor, QEvent::MouseButtonRelease, rim, Qt::LeftButton, Qt::NoButton);
    state.counters["size"] = protractor.protractorSize();
}
BENCHMARK(BM_ProtractorMeasureStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
