// How far the ink falls behind the pen: the real program's window on the X server, the pointer
// driven through XTest from a thread with its own connection, and the screen read back with
// XGetImage until the last position's ink shows. For pages of 0, 1,000 and 10,000 strokes:
//   1 kHz   1,000 moves a millisecond apart (a fast tablet or touch screen)
//   burst   2,000 moves sent at once
//   200 Hz  200 moves 5 ms apart
// each the median (and the range) of `runs` drags, timed from the last move sent to its ink on
// the screen, and the pen-up: from the release sent to the ink at the stroke's end point, which
// only the release draws. Every drag is also checked to have kept every position. Then handwriting:
// 40 short strokes, each begun 150 to 300 ms after the one before and close to it, so that it
// joins it, with the pen up long enough between them for the page strip's thumbnail to follow;
// each timed from the pen touching to its first ink (median, 90th percentile and maximum). Run
// from the program's folder (the real plug-ins beside it):
//   xvfb-run -a -s "-screen 0 1920x1080x24" pen_latency_bench [runs] [--window]
// draws on the full-screen view, or with --window on the window mode's view beside the page strip
// (that needs a window manager, e.g. openbox, to show the window maximised under the pointer).
#include "idrawfacade.h"
#include "idrawpage.h"
#include "igraphicbase.h"
#include "isombrix.h"
#include "mainwindow.h"
#include "qform.h"
#include "qfullscreen.h"
#include "qgparam.h"
#include "qmodulelibrary.h"
#include "qmyapplication.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace {

const QColor kInk(255, 0, 0);

// Short handwriting-like strokes in dark blue over the page, `count` of them.
void fillPage(ISombrix *sombrix, IDrawPage *page, int count)
{
    QRandomGenerator random(7);
    QList<IGraphicBase *> strokes;
    for (int i = 0; i < count; ++i) {
        IGraphicBase *g = sombrix->newGraphic(QStringLiteral("normalpen"));
        tagPen pen;
        pen.fWidth = 2;
        pen.color = QColor(20, 20, 120);
        QGParam param(&pen);
        g->init(param);
        QPointF at(random.bounded(1200.0), random.bounded(900.0));
        g->mousePress(at);
        for (int k = 0; k < 30; ++k) {
            at += QPointF(random.bounded(6.0) - 2, random.bounded(6.0) - 3);
            g->mouseMove(at);
        }
        g->mouseRelease(at);
        strokes.append(g);
    }
    page->addGraphics(strokes, true, false);
}

// A zigzag of distinct positions, 2 pixels apart in rows 20 pixels apart, and a last one 40
// pixels below, away from the ink before it.
QList<QPoint> zigzag(int count, QPoint origin)
{
    QList<QPoint> points;
    for (int i = 0; i < count - 1; ++i) {
        const int row = i / 200;
        const int along = row % 2 ? 199 - i % 200 : i % 200;
        points.append(origin + QPoint(100 + along * 2, 100 + row * 20 + (i % 2) * 4));
    }
    points.append(points.last() + QPoint(0, 40));
    return points;
}

qint64 nowNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void sleepUntil(qint64 ns)
{
    timespec ts {time_t(ns / 1000000000), long(ns % 1000000000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
}

bool isInk(unsigned long pixel)
{
    const int r = int((pixel >> 16) & 0xff), g = int((pixel >> 8) & 0xff), b = int(pixel & 0xff);
    return r > 180 && g < 110 && b < 110;
}

// Whether the ink shows within a pixel of `at`. The pen draws a smoothed piece up to the middle
// of its last two positions at each move (the rest follows with the next move or the release):
// that middle is where the last move's ink shows.
bool inkAt(Display *d, QPoint at)
{
    XImage *image = XGetImage(d, DefaultRootWindow(d), at.x() - 1, at.y() - 1, 3, 3, AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool found = false;
    for (int y = 0; y < 3 && !found; ++y)
        for (int x = 0; x < 3 && !found; ++x)
            found = isInk(XGetPixel(image, x, y));
    XDestroyImage(image);
    return found;
}

struct Drag
{
    const char *name;
    int moves;
    qint64 intervalNs; // 0: all at once
};

// Drives the pointer from its own X connection; each step that touches the window runs on the
// GUI thread and is waited for.
class Driver : public QThread
{
public:
    Driver(MainWindow *window, QWidget *view, ISombrix *sombrix, int runs)
        : m_window(window), m_view(view), m_sombrix(sombrix), m_runs(runs)
    {
    }

protected:
    void run() override
    {
        Display *d = XOpenDisplay(nullptr);
        if (!d) {
            std::printf("pen_latency_bench: no X display\n");
            finish();
            return;
        }
        const Drag drags[] = {{"1 kHz, 1,000 moves", 1000, 1000000}, {"burst of 2,000 moves", 2000, 0},
            {"200 Hz, 200 moves", 200, 5000000}};
        int filled = 0;
        for (int strokes : {0, 1000, 10000}) {
            onGui([&] {
                fillPage(m_sombrix, m_window->drawFacade()->getCurPage(), strokes - filled);
                // The page image is drawn again with the strokes.
                m_window->drawFacade()->setViewZoom(0.5f);
                m_window->drawFacade()->setViewZoom(1.0f);
            });
            filled = strokes;
            for (const Drag &drag : drags) {
                QList<double> ms, up;
                int whole = 0;
                for (int run = 0; run < m_runs; ++run) {
                    bool kept = false;
                    double penUp = -1;
                    const double latency = dragOnce(d, drag, &kept, &penUp);
                    if (latency >= 0)
                        ms.append(latency);
                    if (penUp >= 0)
                        up.append(penUp);
                    whole += kept ? 1 : 0;
                }
                std::sort(ms.begin(), ms.end());
                std::sort(up.begin(), up.end());
                if (ms.isEmpty())
                    std::printf("%6d strokes  %-22s  no ink seen", strokes, drag.name);
                else
                    std::printf("%6d strokes  %-22s  last move to ink %7.1f ms median (%.1f-%.1f), %d of %d drags "
                                "kept every position",
                        strokes, drag.name, ms.at(ms.size() / 2), ms.first(), ms.last(), whole, m_runs);
                if (up.isEmpty())
                    std::printf("; no end point seen after the release\n");
                else
                    std::printf("; pen-up to end point %6.1f ms median (%.1f-%.1f), %lld of %d seen\n",
                        up.at(up.size() / 2), up.first(), up.last(), static_cast<long long>(up.size()), m_runs);
                std::fflush(stdout);
            }
            handwriting(d, strokes);
        }
        XCloseDisplay(d);
        finish();
    }

private:
    template<typename F> void onGui(F f) { QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection); }

    // Strokes written as handwriting is: short, each close to the one before and begun 150 to 300 ms
    // after it, so that every one but the first joins the one before; the pen is up between them.
    // Prints the milliseconds from each press to the stroke's first ink; the strokes are undone
    // afterwards.
    void handwriting(Display *d, int strokes)
    {
        constexpr int count = 40;
        QPoint origin;
        int before = 0;
        onGui([&] {
            origin = m_view->mapToGlobal(QPoint(0, 0));
            before = m_window->drawFacade()->getCurPage()->getGraphicsCount();
        });
        QRandomGenerator random(11);
        QList<double> first;
        qint64 start = nowNs();
        for (int k = 0; k < count; ++k) {
            // Letters of 12 by 16 pixels, 24 apart along lines 40 apart: every stroke lies within
            // the joining distance of the ones before, and none crosses the ink of another.
            const QPoint at = origin + QPoint(120 + (k % 20) * 24, 620 + (k / 20) * 40);
            XTestFakeMotionEvent(d, -1, at.x(), at.y(), 0);
            XFlush(d);
            sleepUntil(start);
            XTestFakeButtonEvent(d, 1, True, 0);
            const QPoint next = at + QPoint(4, 6);
            XTestFakeMotionEvent(d, -1, next.x(), next.y(), 0);
            XFlush(d);
            const qint64 pressed = nowNs();
            double latency = -1;
            while (nowNs() - pressed < 2000000000LL) {
                if (inkAt(d, (at + next) / 2)) {
                    latency = (nowNs() - pressed) / 1e6;
                    break;
                }
            }
            if (latency >= 0)
                first.append(latency);
            // The rest of the letter at 200 Hz, then the pen is lifted.
            QPoint p = next;
            qint64 move = nowNs();
            for (int i = 0; i < 10; ++i) {
                move += 5000000;
                sleepUntil(move);
                p += QPoint(i % 2 ? 1 : -1, 1);
                XTestFakeMotionEvent(d, -1, p.x(), p.y(), 0);
                XFlush(d);
            }
            XTestFakeButtonEvent(d, 1, False, 0);
            XFlush(d);
            start += qint64(150 + random.bounded(151)) * 1000000;
        }
        QThread::msleep(400);
        int objects = 0;
        onGui([&] { objects = m_window->drawFacade()->getCurPage()->getGraphicsCount() - before; });
        std::sort(first.begin(), first.end());
        if (first.isEmpty()) {
            std::printf("%6d strokes  %-22s  no ink seen\n", strokes, "handwriting, joined");
        } else {
            const auto over = std::count_if(first.cbegin(), first.cend(), [](double ms) { return ms > 20.0; });
            std::printf("%6d strokes  %-22s  press to first ink %7.1f ms median, %.1f p90, %.1f max; %lld of %lld "
                        "over 20 ms; %d strokes in %d objects\n",
                strokes, "handwriting, joined", first.at(first.size() / 2), first.at(first.size() * 9 / 10),
                first.last(), static_cast<long long>(over), static_cast<long long>(first.size()), count, objects);
        }
        std::fflush(stdout);
        onGui([&] {
            for (int k = 0; k < count; ++k)
                m_window->drawFacade()->doUndo();
        });
        QThread::msleep(100);
    }

    // One drag; the milliseconds from the last move sent to its ink, -1 when none showed within
    // two seconds. `kept` says whether the stroke holds every position; `penUp` gets the
    // milliseconds from the release sent to the ink at the end point, -1 when none showed.
    double dragOnce(Display *d, const Drag &drag, bool *kept, double *penUp)
    {
        QPoint origin;
        int before = 0;
        onGui([&] {
            origin = m_view->mapToGlobal(QPoint(0, 0));
            before = m_window->drawFacade()->getCurPage()->getGraphicsCount();
        });
        const QList<QPoint> points = zigzag(drag.moves, origin);
        XTestFakeMotionEvent(d, -1, points.first().x(), points.first().y(), 0);
        XFlush(d);
        XSync(d, False);
        QThread::msleep(50);
        XTestFakeButtonEvent(d, 1, True, 0);
        XFlush(d);
        qint64 at = nowNs();
        for (int i = 1; i < points.size(); ++i) {
            if (drag.intervalNs > 0) {
                at += drag.intervalNs;
                sleepUntil(at);
            }
            XTestFakeMotionEvent(d, -1, points.at(i).x(), points.at(i).y(), 0);
            if (drag.intervalNs > 0)
                XFlush(d);
        }
        XFlush(d);
        const qint64 last = nowNs();
        double latency = -1;
        while (nowNs() - last < 2000000000LL) {
            if (inkAt(d, (points.last() + points.at(points.size() - 2)) / 2)) {
                latency = (nowNs() - last) / 1e6;
                break;
            }
        }
        // The end point is 40 pixels past the last move's ink: only the release draws it.
        XTestFakeButtonEvent(d, 1, False, 0);
        XFlush(d);
        const qint64 released = nowNs();
        *penUp = -1;
        while (nowNs() - released < 2000000000LL) {
            if (inkAt(d, points.last())) {
                *penUp = (nowNs() - released) / 1e6;
                break;
            }
        }
        // The stroke is in the page once the release is handled; then it is taken back out.
        QElapsedTimer wait;
        wait.start();
        int count = before;
        int positions = 0;
        while (count == before && wait.elapsed() < 10000) {
            QThread::msleep(5);
            onGui([&] {
                IDrawPage *page = m_window->drawFacade()->getCurPage();
                count = page->getGraphicsCount();
                if (count == before)
                    return;
                QList<IGraphicBase *> all;
                page->getAllGraphics(all, false);
                QList<QPointF> stroke;
                all.last()->invoke(81, &stroke, 0);
                positions = int(stroke.size());
                m_window->drawFacade()->doUndo();
            });
        }
        *kept = positions == points.size();
        QThread::msleep(100);
        return latency;
    }

    // The drags modified the document: the mark is cleared before the quit closes the window,
    // which would otherwise ask to save it; the window's close releases the facade.
    void finish()
    {
        QMetaObject::invokeMethod(
            qApp,
            [window = m_window] {
                if (IDrawFacade *facade = window->drawFacade())
                    facade->setFileModified(false);
                qApp->quit();
            },
            Qt::QueuedConnection);
    }

    MainWindow *m_window;
    QWidget *m_view;
    ISombrix *m_sombrix;
    int m_runs;
};

} // namespace

int main(int argc, char **argv)
{
    QMyApplication app(argc, argv);
    initShellResources();
    int runs = 5;
    bool windowMode = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--window") == 0)
            windowMode = true;
        else
            runs = qMax(1, atoi(argv[i]));
    }
    MainWindow window;
    if (!window.init()) {
        std::printf("pen_latency_bench: the drawing core cannot be loaded: %s\n", qPrintable(window.errorString()));
        return 1;
    }
    window.drawFacade()->load(QStringLiteral("Guest"), QString());
    window.userLoaded();
    QModuleLibrary library(QStringLiteral("Sombrix"));
    const auto entry = library.load() ? library.entryPoint<ISombrix *(*)()>() : nullptr;
    ISombrix *sombrix = entry ? entry() : nullptr;
    if (!sombrix) {
        std::printf("pen_latency_bench: cannot load Sombrix: %s\n", qPrintable(library.errorString()));
        return 1;
    }
    window.slotNormalPen1();
    window.drawFacade()->setPenColor(kInk);
    window.drawFacade()->setPenWidth(4);
    QWidget *view = nullptr;
    if (windowMode) {
        window.slotToWindowMode();
        view = window.form();
    } else {
        window.slotToFullscreenMode();
        view = window.fullScreen();
    }
    std::printf("drawing on the %s\n", windowMode ? "window mode's view" : "full-screen view");
    Driver driver(&window, view, sombrix, runs);
    QTimer::singleShot(500, &app, [&] { driver.start(); });
    app.exec();
    driver.wait();
    window.close();
    sombrix->release();
    return 0;
}
