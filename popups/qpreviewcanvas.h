#ifndef QPREVIEWCANVAS_H
#define QPREVIEWCANVAS_H

#include <QBitmap>
#include <QColor>
#include <QPalette>
#include <QPixmap>

// The background every preset preview is painted on and then masked out, so that the picture
// sits on whatever menu or panel shows it.
namespace PreviewCanvas {

inline QColor background()
{
    return QPalette().color(QPalette::Current, QPalette::Window);
}

inline void fill(QPixmap *pixmap)
{
    pixmap->fill(background());
}

// Only pixels of exactly the background colour become transparent: antialiased edges are blends
// and stay.
inline void maskBackground(QPixmap *pixmap)
{
    pixmap->setMask(pixmap->createMaskFromColor(background(), Qt::MaskInColor));
}

// Opaque white would vanish on a light menu; it shows as light grey. White with any lower alpha
// is drawn as stored.
inline QColor shownColour(const QColor &stored)
{
    if (stored.rgba() == qRgba(255, 255, 255, 255))
        return QColor(200, 200, 200, 255);
    return stored;
}

// A pen sample stays within its picture: widths above 18 grow by a third only.
inline int sampledWidth(int width)
{
    return width > 18 ? 18 + (width - 18) / 3 : width;
}

// The width of the texture stroke inside a border of sampled width w: thin pens get a
// hairline, never a negative width.
inline float textureStroke(int w)
{
    if (w <= 1)
        return 0.0f;
    if (w <= 3)
        return float(w - 2);
    return float(w - 4);
}

} // namespace PreviewCanvas

#endif // QPREVIEWCANVAS_H
