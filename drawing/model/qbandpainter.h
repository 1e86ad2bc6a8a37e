#ifndef QBANDPAINTER_H
#define QBANDPAINTER_H

#include <QImage>
#include <QList>
#include <QRect>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QPainter;
class QPixmap;

// Paints one image on several threads at once, each thread in horizontal bands of its own. A
// band's painter has a device that ends at the band's edges, however a draw widens its clip, and
// paints the same things in the same order as one painter over the whole image would: inside an
// integer clip the raster engine's pixels do not depend on the clip, so the image comes out the
// same, pixel for pixel.
namespace QBandPainter {

// Rows below which a band costs more to set up than it saves.
constexpr int MinBandRows = 16;

// The threads a paint may use: every core, or the number in KARVELO_PAINT_THREADS when it is
// set (1 paints on the calling thread alone).
int threadCount();

// `area` cut into bands of whole rows, about two for each thread so that a thread done early
// takes another, none lower than MinBandRows; the area alone when it is too low to cut.
QList<QRect> bands(const QRect &area, int threads);

// Paints every band into the image through paintBand, on up to `threads` threads (the calling
// thread among them), and returns when all are done. paintBand gets a fresh painter on the image
// whose device is the band alone; it runs on several threads at once, so it may only read what
// the other bands read too.
void paint(QImage &image, const QList<QRect> &bands, int threads,
    const std::function<void(QPainter *, const QRect &)> &paintBand);

// As paint(), but each band's painter keeps to its band by a clip of its own, on a device as large
// as the image: for draws whose pixels depend on the device's edges (a dashed pen leaves out the
// dashes beyond them). paintBand may narrow the clip (Qt::IntersectClip) but never replace or
// drop it.
void paintWithinClip(QImage &image, const QList<QRect> &bands, int threads,
    const std::function<void(QPainter *, const QRect &)> &paintBand);

// Painters on the bands of one image that last from one stage of a paint to the next: what a
// draw leaves in a band's painter (a widened clip) reaches the later draws in that band as it
// would on one painter. Stages run one after another; the painters end with the object.
class Stages
{
public:
    // heldByDevice false: each painter keeps to its band by its clip (see paintWithinClip).
    Stages(QImage &image, const QList<QRect> &bands, int threads, bool heldByDevice = true);
    ~Stages();
    Stages(const Stages &) = delete;
    Stages &operator=(const Stages &) = delete;

    // paintBand on every band, on up to the threads given (the calling thread among them).
    void inParallel(const std::function<void(QPainter *, const QRect &)> &paintBand);
    // paintBand on every band, one after the other, on the calling thread: for draws that must
    // stay on it (text keeps the layouts of the thread that made them).
    void inTurn(const std::function<void(QPainter *, const QRect &)> &paintBand);

private:
    QList<QRect> m_bands;
    int m_nThreads;
    std::vector<std::unique_ptr<QImage>> m_devices;
    std::vector<std::unique_ptr<QPainter>> m_painters;
};

// The threads that paint bands beside the calling thread. They wait for the next paint until the
// object ends, which joins every one of them: a thread ended that way has ended whole, its exit
// handlers included, before the module that made it is unloaded or the program ends.
class Helpers
{
public:
    Helpers() = default;
    ~Helpers();
    Helpers(const Helpers &) = delete;
    Helpers &operator=(const Helpers &) = delete;

    // Runs task on a helper, a new one when none is free.
    void start(std::function<void()> task);
    // How many helpers there are.
    int threads() const;

private:
    void serve();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    int m_nIdle = 0;
    bool m_bEnding = false;
};

// How many paints went through paint() in this process: whether a page took the way of the bands
// shows nowhere else.
int paintsSoFar();

// The pixmap's pixels as an image of their own, which the pixmap no longer holds: no copy is made
// when the pixmap was their only holder. giveBack() hands them to the pixmap again, in the same
// format.
QImage takeImage(QPixmap &pixmap);
void giveBack(QPixmap &pixmap, QImage &&image);

} // namespace QBandPainter

#endif // QBANDPAINTER_H
