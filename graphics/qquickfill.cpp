#include "qquickfill.h"

#include <QImage>
#include <QPixmap>
#include <QRect>

#include <memory>
#include <new>
#include <vector>

namespace {

// Colours are compared by red, green and blue only ("#rrggbb"), alpha ignored.
constexpr QRgb RgbMask = 0x00ffffffu;

// A taken run, whose rows above and below are still to be looked along.
struct TakenRun
{
    int left;
    int right;
    int y;
};

} // namespace

QVector<QLine> *QQuickFill::getFillRegion(QPixmap *picture, QRect *bound, int x, int y, QColor fillColour, QColor)
{
    if (!picture || picture->isNull())
        return nullptr;
    return getFillRegion(picture->toImage(), bound, x, y, fillColour);
}

QVector<QLine> *QQuickFill::getFillRegion(const QImage &picture, QRect *bound, int x, int y, QColor fillColour)
{
    if (picture.isNull())
        return nullptr;
    try {
        // Straight (not premultiplied) ARGB, so that the colour read is the colour stored.
        QImage image = picture.convertToFormat(QImage::Format_ARGB32);
        if (image.isNull() || !image.rect().contains(x, y))
            return nullptr;
        const auto row = [&image](int r) { return reinterpret_cast<QRgb *>(image.scanLine(r)); };
        const QRgb seed = row(y)[x] & RgbMask;
        if (seed == (fillColour.rgb() & RgbMask))
            return nullptr;
        // Taken runs are marked with another colour, so that no look along a row takes them again.
        const QRgb marker = seed ^ 1u;

        int minX = 0;
        int minY = 0;
        int maxX = image.width() - 1;
        int maxY = image.height() - 1;
        if (bound) {
            if (bound->left() > 0 && bound->left() < maxX)
                minX = bound->left();
            if (bound->right() > 0)
                maxX = qMin(bound->right(), maxX);
            if (bound->top() > 0 && bound->top() < maxY)
                minY = bound->top();
            if (bound->bottom() > 0)
                maxY = qMin(bound->bottom(), maxY);
        }
        if (x < minX || x > maxX || y < minY || y > maxY)
            return nullptr;

        auto result = std::make_unique<QVector<QLine>>();
        std::vector<TakenRun> pending;
        // The whole run of the seed's colour through (x, y), recorded, marked and queued.
        const auto take = [&](QRgb *line, int x0, int y0) {
            int a = x0;
            while (a > minX && (line[a - 1] & RgbMask) == seed)
                --a;
            int b = x0;
            while (b < maxX && (line[b + 1] & RgbMask) == seed)
                ++b;
            result->append(a == b ? QLine(a, y0, a, y0) : QLine(a + 1, y0, b, y0));
            for (int i = a; i <= b; ++i)
                line[i] = marker;
            pending.push_back({a, b, y0});
            return b;
        };
        take(row(y), x, y);
        while (!pending.empty()) {
            const TakenRun run = pending.back();
            pending.pop_back();
            for (const int next : {run.y - 1, run.y + 1}) {
                if (next < minY || next > maxY)
                    continue;
                QRgb *line = row(next);
                for (int i = run.left; i <= run.right; ++i)
                    if ((line[i] & RgbMask) == seed)
                        i = take(line, i, next) + 1;
            }
        }
        return result.release();
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}
