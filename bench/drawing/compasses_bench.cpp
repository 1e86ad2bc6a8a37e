// The compasses over a large page on an offscreen view that paints as the program's does (the
// page image, then the compasses): the time of one move with the paint it causes, and the pixels
// that paint covers, for moving the compasses and for drawing an arc with them, at zooms 1 and 2.
// Every move is followed by its paint, as when the hand moves slower than the view paints; the
// paint's own time is given apart (the rest is the move and the window's flush).
// Sombrix.so and Verrick.so are loaded from the program's folder.

#include "qcompasses.h"
#include "qpelanor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>

namespace {

class BenchEngine : public QPelanor
{
public:
    IVerrick *createVerrick() override
    {
        const QString file = QCoreApplication::applicationDirPath() + "/Verrick.so";
        void *handle = dlopen(file.toUtf8().constData(), RTLD_LAZY);
        auto entry = handle ? reinterpret_cast<IVerrick *(*)()>(dlsym(handle, "get_interface")) : nullptr;
        return entry ? entry() : nullptr;
    }
};

class View : public QWidget
{
public:
    QPelanor *engine = nullptr;
    qint64 pixels = 0;
    qint64 paintNs = 0;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QElapsedTimer timer;
        timer.start();
        ++paints;
        for (const QRect &r : event->region())
            pixels += qint64(r.width()) * r.height();
        QPainter painter(this);
        const QRect r = event->rect();
        if (const QPixmap *image = engine->getImage())
            painter.drawPixmap(r, *image, r);
        engine->paintEvent(&painter);
        painter.end();
        paintNs += timer.nsecsElapsed();
    }
};

QPointF turned(QPointF q, QPointF pivot, double degrees)
{
    QTransform t;
    t.translate(pivot.x(), pivot.y());
    t.rotate(degrees);
    t.translate(-pivot.x(), -pivot.y());
    return t.map(q);
}

void send(QPelanor &engine, QEvent::Type type, QPointF viewPoint)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, viewPoint, viewPoint, button, Qt::LeftButton, Qt::NoModifier);
    if (type == QEvent::MouseButtonPress)
        engine.mousePressEvent(&event);
    else if (type == QEvent::MouseMove)
        engine.mouseMoveEvent(&event);
    else
        engine.mouseReleaseEvent(&event);
}

struct Figures
{
    double moveUs = 0;
    double paintUs = 0;
    double pixelsPerMove = 0;
};

// One drag of `moves` moves from the page point `from`, each move `step` (page units, turned
// about the needle by `turn` degrees per move), painted before the next.
Figures drag(BenchEngine &engine, View &view, QPointF from, QPointF step, double turn, int moves)
{
    const float zoom = engine.getViewZoom();
    const QPointF needle = engine.getCompasses()->needleOnPage();
    send(engine, QEvent::MouseButtonPress, from * zoom);
    QCoreApplication::processEvents();
    view.pixels = 0;
    view.paintNs = 0;
    view.paints = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= moves; ++i) {
        send(engine, QEvent::MouseMove, (turned(from, needle, turn * i) + step * i) * zoom);
        QCoreApplication::processEvents();
    }
    const double us = timer.nsecsElapsed() / 1e3 / moves;
    const double pixels = double(view.pixels) / moves;
    const double paintUs = view.paintNs / 1e3 / moves;
    send(engine, QEvent::MouseButtonRelease, (turned(from, needle, turn * moves) + step * moves) * zoom);
    QCoreApplication::processEvents();
    return {us, paintUs, pixels};
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    BenchEngine engine;
    engine.initialize();
    if (!engine.getSombrix() || !engine.getVerrick()) {
        std::printf("Sombrix.so and Verrick.so are needed beside the program\n");
        return 1;
    }
    View view;
    view.engine = &engine;
    engine.setViewWidget(&view);
    std::printf("page 1600 x 1130, 120 moves each painted\n");
    std::printf("%-10s %6s %12s %12s %14s %14s\n", "drag", "zoom", "move us", "paint us", "pixels/move", "view pixels");
    for (float zoom : {1.0f, 2.0f}) {
        for (const char *what : {"move", "arc"}) {
            if (engine.newFile(QSize(1600, 1130)) != 0) {
                std::printf("no document could be made\n");
                return 1;
            }
            engine.setViewZoom(zoom);
            view.resize(QSize(1600, 1130) * zoom);
            view.show();
            engine.setCurCmdType("compasses", "compasses");
            QCompasses *compasses = engine.getCompasses();
            if (!compasses) {
                std::printf("the compasses did not open\n");
                return 1;
            }
            QCoreApplication::processEvents();
            const QPointF h = compasses->hinge();
            const double L = compasses->legLength();
            Figures f;
            if (qstrcmp(what, "move") == 0) {
                f = drag(engine, view, h + QPointF(-14, -16), QPointF(3, 2), 0, 120);
            } else {
                const double a = std::asin(compasses->radius() / L / 2) * 180 / M_PI;
                const QPointF holder = turned(QPointF(h.x() + 50, h.y() + L - 105), h, -a);
                f = drag(engine, view, holder, QPointF(), 2.5, 120);
            }
            std::printf("%-10s %6.1f %12.1f %12.1f %14.0f %14lld\n", what, double(zoom), f.moveUs, f.paintUs,
                f.pixelsPerMove, qint64(view.width()) * view.height());
            engine.setCurCmdType("arrow", "arrow");
        }
    }
    engine.release();
    return 0;
}
