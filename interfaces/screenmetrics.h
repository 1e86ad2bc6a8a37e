#ifndef SCREENMETRICS_H
#define SCREENMETRICS_H

#include "safenumbers.h"

#include <QGuiApplication>
#include <QScreen>

// Centimetres per pixel of the screen, from its height in millimetres and in pixels, so that
// lengths on the board can be read out in real units. 0 when the screen tells no size.
namespace ScreenMetrics {

inline double cmPerPixel(int heightMM, int heightPixels)
{
    if (heightMM <= 0 || heightPixels <= 0)
        return 0.0;
    return double(heightMM) / heightPixels / 10.0;
}

// The same for the primary screen; 0 without one.
inline double primaryCmPerPixel()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0.0;
    return cmPerPixel(SafeNumbers::toInt(screen->physicalSize().height()), screen->geometry().height());
}

} // namespace ScreenMetrics

#endif // SCREENMETRICS_H
