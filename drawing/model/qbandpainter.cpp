#include "qbandpainter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <system_error>

namespace {

// Threads of their own: a long task of another part on the global pool never holds up a paint.
// Ended and joined as the module is unloaded or the program ends.
QBandPainter::Helpers &bandThreads()
{
    static QBandPainter::Helpers helpers;
    return helpers;
}

std::atomic<int> bandedPaints {0};

} // namespace

namespace QBandPainter {

Helpers::~Helpers()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bEnding = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void Helpers::start(std::function<void()> task)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
    // A thread more while each one there is busy: a paint never waits for a helper.
    if (m_nIdle < int(m_tasks.size())) {
        try {
            m_threads.emplace_back([this] { serve(); });
        } catch (const std::system_error &) {
            // No thread to be had: a helper there takes the task when it is free; without one,
            // the calling thread does it now.
            if (m_threads.empty()) {
                const std::function<void()> mine = std::move(m_tasks.back());
                m_tasks.pop_back();
                lock.unlock();
                mine();
                return;
            }
        }
    }
    lock.unlock();
    m_wake.notify_one();
}

int Helpers::threads() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_threads.size());
}

void Helpers::serve()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        ++m_nIdle;
        m_wake.wait(lock, [this] { return m_bEnding || !m_tasks.empty(); });
        --m_nIdle;
        if (m_tasks.empty())
            return;
        const std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

int paintsSoFar()
{
    return bandedPaints.load();
}

int threadCount()
{
    bool set = false;
    const int asked = qEnvironmentVariableIntValue("KARVELO_PAINT_THREADS", &set);
    if (set && asked > 0)
        return qMin(asked, 64);
    return qMax(1, QThread::idealThreadCount());
}

QList<QRect> bands(const QRect &area, int threads)
{
    if (area.isEmpty())
        return {};
    const int wanted = threads < 2 ? 1 : 2 * threads;
    const int count = qBound(1, area.height() / MinBandRows, wanted);
    QList<QRect> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int top = area.top() + int(qint64(area.height()) * i / count);
        const int next = area.top() + int(qint64(area.height()) * (i + 1) / count);
        out.append(QRect(area.left(), top, area.width(), next - top));
    }
    return out;
}

Stages::Stages(QImage &image, const QList<QRect> &bands, int threads, bool heldByDevice) : m_nThreads(threads)
{
    if (image.isNull())
        return;
    ++bandedPaints;
    // Detached here, once, before any band writes into the pixels.
    uchar *bits = image.bits();
    const QRect whole = image.rect();
    for (const QRect &b : bands) {
        const QRect band = b & whole;
        if (band.isEmpty())
            continue;
        // A device of its own on the same pixels (one painter per device), held to the band by
        // the engine's system clip, which no clip of a draw can widen.
        auto device
            = std::make_unique<QImage>(bits, whole.width(), whole.height(), image.bytesPerLine(), image.format());
        device->setDotsPerMeterX(image.dotsPerMeterX());
        device->setDotsPerMeterY(image.dotsPerMeterY());
        device->setDevicePixelRatio(image.devicePixelRatio());
        if (heldByDevice)
            device->paintEngine()->setSystemClip(QRegion(band));
        m_painters.push_back(std::make_unique<QPainter>(device.get()));
        if (!heldByDevice)
            m_painters.back()->setClipRect(band);
        m_devices.push_back(std::move(device));
        m_bands.append(band);
    }
}

Stages::~Stages()
{
    for (const std::unique_ptr<QPainter> &painter : m_painters)
        painter->end();
}

void Stages::inParallel(const std::function<void(QPainter *, const QRect &)> &paintBand)
{
    std::atomic<int> next {0};
    const auto work = [&] {
        for (int i = next.fetch_add(1); i < m_bands.size(); i = next.fetch_add(1))
            paintBand(m_painters.at(size_t(i)).get(), m_bands.at(i));
    };
    const int helpers = qMax(0, qMin(m_nThreads, int(m_bands.size())) - 1);
    QSemaphore done;
    for (int i = 0; i < helpers; ++i) {
        bandThreads().start([&work, &done] {
            work();
            done.release();
        });
    }
    work();
    done.acquire(helpers);
}

void Stages::inTurn(const std::function<void(QPainter *, const QRect &)> &paintBand)
{
    for (int i = 0; i < m_bands.size(); ++i)
        paintBand(m_painters.at(size_t(i)).get(), m_bands.at(i));
}

void paint(QImage &image, const QList<QRect> &bands, int threads,
    const std::function<void(QPainter *, const QRect &)> &paintBand)
{
    if (image.isNull() || bands.isEmpty())
        return;
    Stages stages(image, bands, threads);
    stages.inParallel(paintBand);
}

void paintWithinClip(QImage &image, const QList<QRect> &bands, int threads,
    const std::function<void(QPainter *, const QRect &)> &paintBand)
{
    if (image.isNull() || bands.isEmpty())
        return;
    Stages stages(image, bands, threads, false);
    stages.inParallel(paintBand);
}

QImage takeImage(QPixmap &pixmap)
{
    QImage image = pixmap.toImage();
    pixmap = QPixmap();
    return image;
}

void giveBack(QPixmap &pixmap, QImage &&image)
{
    pixmap = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
}

} // namespace QBandPainter
