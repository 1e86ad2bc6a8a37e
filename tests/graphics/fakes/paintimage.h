#ifndef PAINTIMAGE_H
#define PAINTIMAGE_H

// Objects painted into images, to compare what they draw.

#include "igraphicbase.h"

#include <QImage>
#include <QPainter>

inline QImage whiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Paints the object with draw(), antialiased or not, into a white image of the given size.
inline QImage paintObjectOnWhite(IGraphicBase *g, int w, int h, bool antialias)
{
    QImage image = whiteImage(w, h);
    QPainter painter(&image);
    g->draw(&painter, nullptr, antialias);
    return image;
}

inline QImage paintObject(IGraphicBase *g, int w, int h)
{
    return paintObjectOnWhite(g, w, h, false);
}

inline QImage paintObjectAntialiased(IGraphicBase *g, int w, int h)
{
    return paintObjectOnWhite(g, w, h, true);
}

#endif // PAINTIMAGE_H
