#ifndef FLAREGEOMETRY_H
#define FLAREGEOMETRY_H

#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>

// The spotlight's hole: its outline per shape and how drags move and resize it. Rectangles are
// the flare's inclusive corners in desktop coordinates; divisions truncate toward zero.
namespace FlareGeometry {

enum Shape { Ellipse = 0, Triangle = 1, Rectangle = 2, Pentagon = 3 };
enum Corner { TopLeft, BottomLeft, TopRight, BottomRight };

// Smallest flare a resize leaves, and how much of a moved flare stays on the screen.
constexpr int kMinimum = 30;

QRect centred(QSize flare, QSize screen);
QPainterPath outline(const QRect &flare, int shape);
// The corner a rim press at point drags: by the quadrant against the flare's centre, the centre
// lines belonging to the right and lower halves.
Corner cornerAt(const QRect &flare, QPoint point);
// The press flare moved by delta, keeping 30 pixels of it on the screen on each axis.
QRect moved(const QRect &press, QPoint delta, QSize screen);
// The press flare with one corner moved by delta, at least 30 x 30 and at most the screen's size.
QRect resized(const QRect &press, QPoint delta, Corner corner, QSize screen);

} // namespace FlareGeometry

#endif // FLAREGEOMETRY_H
