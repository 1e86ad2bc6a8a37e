// What one pointer movement costs while a screen tool is dragged over the desktop: the event
// handled and the window repainted at once. Run by hand on a real X server, for example
//   xvfb-run -s "-screen 0 1920x1080x24" screentools_bench
#include "qcamera.h"
#include "qcamerascreen.h"
#include "qextoolstorage.h"
#include "qmagnifier.h"
#include "qmagnifierscreen.h"
#include "qscreenshade.h"
#include "qsearchlight.h"
#include "recordinghost.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cmath>

#include <benchmark/benchmark.h>

namespace {

// Delivers a mouse event straight to the widget, bypassing the X server; sendEvent returns only
// after it has been handled. The local position is worked out from the global one at the moment of
// the call, so it stays right for a widget that moves under the pointer. `button` is the one that
// changed, hence none for a move; `buttons` are those still held afterwards, hence none for a
// release.
void send(QWidget *widget, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(widget->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The flare is put in the host before the tool is launched with it. Events are then processed so
// that the work queued by the launch is not charged to the first timed step.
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
        // The offset is taken from the fixed grip, not from the last position, so the pointer
        // swings between (-7, -5) and (7, 5). Every move after the first covers 14 by 10 pixels,
        // and the drag never drifts however many iterations run.
        send(spotlight, QEvent::MouseMove, grip + QPoint(step % 2 ? 7 : -7, step % 2 ? 5 : -5), Qt::NoButton,
            Qt::LeftButton);
        // repaint() paints before it returns, whereas update() would leave the painting to the
        // event loop, outside the measured step.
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
    // bottomRight() of a QRect is the last pixel inside it, so this point lies two pixels beyond
    // the flare's corner in both directions.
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
    // Declared before the host and the storage, so it is destroyed after them and the picture's
    // folder exists for as long as they do.
    QTemporaryDir root;
    RecordingHost host;
    if (state.range(0) == 1) {
        const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
        QImage picture(desktop, QImage::Format_RGB32);
        QPainter painter(&picture);
        // A QImage created from a size has undefined pixels; the gradient covers them all before
        // the patches go on top.
        painter.fillRect(picture.rect(), QLinearGradient(0, 0, desktop.width(), desktop.height()));
        // The steps of 97 and 53 pixels wrap at the desktop's edges and scatter the patches. On a
        // desktop 1920 wide, patch 20 starts at 1940 % 1920 = 20.
        for (int i = 0; i < 200; ++i)
            painter.fillRect(QRect((i * 97) % desktop.width(), (i * 53) % desktop.height(), 120, 80),
                QColor::fromHsv((i * 37) % 360, 200, 220));
        painter.end();
        host.folder = root.filePath(QStringLiteral("Users/teacher"));
        // save() does not create missing folders, so the whole path is made first. The option set
        // below names the picture relative to the host's folder.
        QDir().mkpath(host.folder + QStringLiteral("/Image/Shade"));
        picture.save(host.folder + QStringLiteral("/Image/Shade/shade.jpg"));
        host.options.shadePicture = QStringLiteral("Image/Shade/shade.jpg");
    }
    QExToolStorage storage(&host);
    storage.launchExtendTool(QStringLiteral("ScreenShade"), nullptr, &host);
    auto *shade = qobject_cast<QScreenShade *>(storage.screenShade());
    QCoreApplication::processEvents();
    // A pixel still in plain gray means the picture was not painted. Without this check the run
    // would report the cost of the gray shade under the picture's label.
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

// Dragging the lens: its place is clamped, the enlarged picture painted, and the overlay's
// picture painted again where the lens was and is. Zone 400 x 300 at zoom 2 (0), or 240 x 135
// zoomed in to 4 (1).
void BM_MagnifierDragStep(benchmark::State &state)
{
    RecordingHost host;
    host.mode = 0;
    QExToolStorage storage(&host);
    storage.launchExtendTool(QStringLiteral("Magnifier"), nullptr, &host);
    auto *screen = qobject_cast<QMagnifierScreen *>(storage.magnifierScreen());
    const bool small = state.range(0) == 1;
    const QPoint from(600, 400);
    const QPoint to = from + (small ? QPoint(240, 135) : QPoint(400, 300));
    // Press, move and release draw out the zone: from (600, 400) to (1000, 700), or to (840, 535)
    // for the small one.
    send(screen, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(screen, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(screen, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QMagnifier *lens = screen->magnifier();
    if (small) {
        lens->slotZoomIn();
        lens->slotZoomIn();
    }
    // Both the zone and the zoom determine how much is painted, so a run whose lens did not reach
    // the expected state is reported as an error, not timed.
    if (!lens->isVisible() || lens->zoom() != (small ? 4 : 2)) {
        state.SkipWithError("no lens at the expected zoom");
        return;
    }
    QCoreApplication::processEvents();
    // Converted to a screen position once, before the lens moves. The steps below stay relative to
    // this fixed point while the lens travels under it.
    const QPoint grip = lens->mapToGlobal(QPoint(30, 30));
    send(lens, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        send(lens, QEvent::MouseMove, grip + QPoint(step % 2 ? 12 : -12, step % 2 ? 8 : -8), Qt::NoButton,
            Qt::LeftButton);
        // Processing events lets the lens and the overlay both carry out their pending paints;
        // repainting the lens alone would leave out the overlay's share.
        QCoreApplication::processEvents();
        ++step;
    }
    send(lens, QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
    state.counters["zoom"] = lens->zoom();
}
BENCHMARK(BM_MagnifierDragStep)->ArgName("small_zone_zoom4")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// A view larger than its scroll area, with something to see in it.
class BusyView : public QWidget
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const QRect r = event->rect();
        painter.fillRect(r, Qt::white);
        // Integer division rounds down to a multiple of 40, so an exposed strip starting at 95
        // begins with the row at 80. The squares thus stay on one grid whichever part is painted,
        // and only those touching the exposed area are drawn.
        for (int y = r.top() / 40 * 40; y <= r.bottom(); y += 40)
            for (int x = r.left() / 40 * 40; x <= r.right(); x += 40)
                painter.fillRect(x + 4, y + 4, 32, 32, QColor::fromHsv((x + y) / 4 % 360, 160, 230));
    }
};

// One scroll step of the view while the lens shows: the lens takes the newly visible part.
void BM_MagnifierScrollStep(benchmark::State &state)
{
    RecordingHost host;
    host.resize(1800, 1000);
    auto *view = new BusyView;
    view->setParent(host.formView());
    // The content is made larger than the 1800 x 1000 host so that the scroll bar has a range to
    // move in. The view belongs to its Qt parent, which deletes it.
    host.formView()->resize(3000, 2200);
    view->resize(3000, 2200);
    host.show();
    QExToolStorage storage(&host);
    host.storage = &storage;
    host.magnifierParent = view;
    storage.launchExtendTool(QStringLiteral("Magnifier"), view, &host);
    auto *screen = qobject_cast<QMagnifierScreen *>(storage.magnifierScreen());
    // The zone is given in the overlay's own coordinates and mapped to the screen, so it does not
    // depend on where the window was placed. It measures 400 x 300.
    send(screen, QEvent::MouseButtonPress, screen->mapToGlobal(QPoint(300, 200)), Qt::LeftButton, Qt::LeftButton);
    send(screen, QEvent::MouseMove, screen->mapToGlobal(QPoint(700, 500)), Qt::NoButton, Qt::LeftButton);
    send(screen, QEvent::MouseButtonRelease, screen->mapToGlobal(QPoint(700, 500)), Qt::LeftButton, Qt::NoButton);
    if (!screen->magnifier()->isVisible()) {
        state.SkipWithError("no lens");
        return;
    }
    QCoreApplication::processEvents();
    QScrollBar *bar = host.formScrollArea()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // A scroll bar ignores a value it already has, so the loop alternates between two values
        // to make the view scroll.
        bar->setValue(step % 2 ? 40 : 0);
        QCoreApplication::processEvents();
        ++step;
    }
}
BENCHMARK(BM_MagnifierScrollStep)->Unit(benchmark::kMillisecond);

// Moving the pointer while a section is drawn on the frozen desktop: a rectangle (0), or a
// free-form outline already 2,000 points long (1).
void BM_CaptureOverlayMove(benchmark::State &state)
{
    RecordingHost host;
    QExToolStorage storage(&host);
    host.storage = &storage;
    storage.launchExtendTool(QStringLiteral("Camera"), nullptr, &host);
    auto *camera = qobject_cast<QCamera *>(storage.cameraControl());
    const bool freeForm = state.range(0) == 1;
    if (freeForm)
        camera->slotsAnomaly();
    else
        camera->slotsRect();
    QCameraScreen *screen = camera->cameraScreen();
    const QPoint centre(960, 540);
    // The press lies at angle 0 on the radius of 300, where the free-form outline below begins.
    send(screen, QEvent::MouseButtonPress, centre + QPoint(300, 0), Qt::LeftButton, Qt::LeftButton);
    if (freeForm) {
        // A scribble around the centre, as a hand draws it.
        for (int i = 1; i <= 2000; ++i) {
            // 0.0157 is about 2π / 400, so 2,000 points make five turns. The radius runs from 300
            // down to 261 and jumps back every 40 points, which keeps the turns ragged. At i = 100
            // it is 280, and the point is (960, 763).
            const double angle = i * 0.0157;
            const int radius = 300 - (i % 40);
            send(screen, QEvent::MouseMove,
                centre + QPoint(int(radius * std::cos(angle)), int(radius * 0.8 * std::sin(angle))), Qt::NoButton,
                Qt::LeftButton);
        }
    }
    // Paints queued while the outline was being built are finished here, so that the first timed
    // move does not pay for them.
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        // Successive positions always differ: the free-form ones repeat only after six steps, the
        // rectangle's corner swings by 10 pixels.
        const QPoint at = freeForm ? centre + QPoint(300 - step % 3, step % 2 * 3) : QPoint(1500 + step % 2 * 10, 900);
        send(screen, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        ++step;
    }
    send(screen, QEvent::MouseButtonRelease, centre, Qt::RightButton, Qt::NoButton);
}
BENCHMARK(BM_CaptureOverlayMove)->ArgName("free_form")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace

// The benchmarks create widgets, so a QApplication must exist while they run. It is constructed
// first and removes the arguments Qt recognises from argc and argv; the benchmark library then
// parses what is left.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
