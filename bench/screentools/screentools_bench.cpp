// What one pointer movement costs while a screen tool is dragged over the desktop: the event
// handled and the window repainted at once. Run by hand on a real X server, for example
//   xvfb-run -s "-screen 0 1920x1080x24" screentools_bench
#include "qextoolstorage.h"
#include "qscreenshade.h"
#include "qsearchlight.h"
#include "recordinghost.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void send(QWidget *widget, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(widget->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

QSearchlight *launchSpotlight(RecordingHost &host, QExToolStorage &storage, int shape)
{
    host.flare = {300, 300, 0.75f, shape};
    storage.launchExtendTool(QStringLiteral("SpotLight"), nullptr, &host);
    auto *spotlight = qobject_cast<QSearchlight *>(storage.spotlight());
    QCoreApplication::processEvents();
    return spotlight;
}

// Dragging the dark area: the flare moves, the mask is rebuilt, the overlay repaints.
void BM_SpotlightDragStep(benchmark::State &state)
{
    RecordingHost host;
    QExToolStorage storage(&host);
    QSearchlight *spotlight = launchSpotlight(host, storage, int(state.range(0)));
    const QPoint grip(40, 40);
    send(spotlight, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        send(spotlight, QEvent::MouseMove, grip + QPoint(step % 2 ? 7 : -7, step % 2 ? 5 : -5), Qt::NoButton,
            Qt::LeftButton);
        spotlight->repaint();
        ++step;
    }
    send(spotlight, QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_SpotlightDragStep)->ArgName("shape")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Dragging the rim: the flare is resized, the mask rebuilt, the overlay repainted.
void BM_SpotlightResizeStep(benchmark::State &state)
{
    RecordingHost host;
    QExToolStorage storage(&host);
    QSearchlight *spotlight = launchSpotlight(host, storage, 2);
    spotlight->repaint();
    const QPoint rim = spotlight->flare().bottomRight() + QPoint(2, 2);
    send(spotlight, QEvent::MouseButtonPress, rim, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        send(spotlight, QEvent::MouseMove, rim + QPoint(step % 2 ? 9 : -9, step % 2 ? 6 : -6), Qt::NoButton,
            Qt::LeftButton);
        spotlight->repaint();
        ++step;
    }
    send(spotlight, QEvent::MouseButtonRelease, rim, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_SpotlightResizeStep)->Unit(benchmark::kMillisecond);

// Dragging the desktop shade, gray (0) or showing a desktop-sized JPEG picture (1).
void BM_ShadeDragStep(benchmark::State &state)
{
    QTemporaryDir root;
    RecordingHost host;
    if (state.range(0) == 1) {
        const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
        QImage picture(desktop, QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QLinearGradient(0, 0, desktop.width(), desktop.height()));
        for (int i = 0; i < 200; ++i)
            painter.fillRect(QRect((i * 97) % desktop.width(), (i * 53) % desktop.height(), 120, 80),
                QColor::fromHsv((i * 37) % 360, 200, 220));
        painter.end();
        host.folder = root.filePath(QStringLiteral("Users/teacher"));
        QDir().mkpath(host.folder + QStringLiteral("/Image/Shade"));
        picture.save(host.folder + QStringLiteral("/Image/Shade/shade.jpg"));
        host.options.shadePicture = QStringLiteral("Image/Shade/shade.jpg");
    }
    QExToolStorage storage(&host);
    storage.launchExtendTool(QStringLiteral("ScreenShade"), nullptr, &host);
    auto *shade = qobject_cast<QScreenShade *>(storage.screenShade());
    QCoreApplication::processEvents();
    if (state.range(0) == 1 && shade->grab(QRect(500, 500, 1, 1)).toImage().pixelColor(0, 0) == QColor(Qt::gray)) {
        state.SkipWithError("the shade shows no picture");
        return;
    }
    const QPoint grip(400, 300);
    send(shade, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        send(shade, QEvent::MouseMove, grip + QPoint(100 + step % 2 * 10, 0), Qt::NoButton, Qt::LeftButton);
        shade->repaint();
        ++step;
    }
    send(shade, QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_ShadeDragStep)->ArgName("picture")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
