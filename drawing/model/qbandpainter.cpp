#include "qbandpainter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>

namespace {

// Threads of their own: a long task of another part on the global pool never holds up a paint.
QThreadPool &bandThreads()
{
    static QThreadPool pool;
    return pool;
}

std::atomic<int> bandedPaints {0};

} // namespace

namespace QBandPainter {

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
