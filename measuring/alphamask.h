#ifndef ALPHAMASK_H
#define ALPHAMASK_H

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QSize>

// The shaped windows paint themselves once more into a transparent image; every pixel that
// came out at least half opaque belongs to the window. The fill colour never shows through.
namespace AlphaMask {

inline QImage canvas(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

inline QBitmap fromAlpha(const QImage &painted)
{
    const QImage src = painted.format() == QImage::Format_ARGB32_Premultiplied
        ? painted
        : painted.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage mono(src.size(), QImage::Format_MonoLSB);
    // Index 1 (colour1) marks the pixels that belong to the window, as QImage::createAlphaMask does.
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.fill(0);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        uchar *bits = mono.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            if (qAlpha(line[x]) >= 128)
                bits[x >> 3] |= uchar(1u << (x & 7));
        }
    }
    return QBitmap::fromImage(mono);
}

} // namespace AlphaMask

#endif // ALPHAMASK_H
