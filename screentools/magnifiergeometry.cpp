/*
 * Integer arithmetic for the lens, its buttons, its drag limits and the picture area it shows.
 * lensForZone() sets a lens up and canZoomIn() tests growth by one more zone size. clampedTarget()
 * limits a drag, and sourcePoint() finds what to show at a given place.
 */
#include "magnifiergeometry.h"

#include <cstdlib>

namespace MagnifierGeometry {

Lens lensForZone(QPoint p1, QPoint p2, QRect visible)
{
    Lens lens;
    const int w = std::abs(p2.x() - p1.x());
    const int h = std::abs(p2.y() - p1.y());
    if (w < kMinZoneWidth || h < kMinZoneHeight)
        return lens;
    const int x0 = qMin(p1.x(), p2.x());
    const int y0 = qMin(p1.y(), p2.y());
    lens.accepted = true;
    lens.zone = QSize(w, h);
    if (2 * w <= visible.width() && 2 * h <= visible.height()) {
        lens.zoom = 2;
        lens.size = QSize(2 * w, 2 * h);
        // Moving back by half the zone keeps the centre: a 100 x 40 zone at (200, 100) becomes a
        // 200 x 80 lens at (150, 80).
        lens.pos = QPoint(x0 - w / 2, y0 - h / 2);
    } else {
        lens.zoom = 1;
        lens.size = QSize(w, h);
        lens.pos = QPoint(x0, y0);
    }
    return lens;
}

bool canZoomIn(QSize lens, QSize zone, QRect visible)
{
    return lens.width() + zone.width() <= visible.width() && lens.height() + zone.height() <= visible.height();
}

QRect buttonAtSize(int index, QSize lens)
{
    static const int kFromRight[] = {66, 44, 22};
    return QRect(lens.width() - kFromRight[qBound(0, index, 2)], lens.height() - 22, 20, 20);
}

QRect buttonInVisible(int index, QRect lensVisible)
{
    static const int kFromRight[] = {65, 43, 21};
    // right() and bottom() are one less than the size for a lens seen whole from (0, 0), and so
    // are these offsets; both functions then give the same squares.
    return QRect(lensVisible.right() - kFromRight[qBound(0, index, 2)], lensVisible.bottom() - 21, 20, 20);
}

namespace {

// One axis of the drag stop: the lens's centre stays between the visible part's edges.
int clampAxis(int target, int size, int visibleStart, int visibleSize, int offset)
{
    int shifted = target + offset;
    // Up to half the lens may pass either edge: 200 wide in a visible part from 0 to 999, without
    // offset, it stays between -100 and 900.
    if (shifted - visibleStart < -(size / 2)) {
        target = visibleStart - size / 2;
        shifted = target + offset;
    }
    if ((shifted - visibleStart) + size > size / 2 + visibleSize)
        target = visibleStart + visibleSize - size / 2;
    return target;
}

} // namespace

QPoint clampedTarget(QPoint target, QSize lens, QRect visible, QPoint offset)
{
    return QPoint(clampAxis(target.x(), lens.width(), visible.x(), visible.width(), offset.x()),
        clampAxis(target.y(), lens.height(), visible.y(), visible.height(), offset.y()));
}

QPoint sourcePoint(QPoint target, QSize lens, QRect visible, QPoint offset, int zoom)
{
    // Keeps the divisions below from dividing by zero.
    if (zoom < 1)
        zoom = 1;
    // The shown area shares the lens's centre: for 200 wide at zoom 2 it starts 50 pixels in, at
    // zoom 1 right at the edge.
    return QPoint(target.x() + offset.x() - visible.x() + ((lens.width() / 2) * (zoom - 1)) / zoom,
        target.y() + offset.y() - visible.y() + ((lens.height() / 2) * (zoom - 1)) / zoom);
}

} // namespace MagnifierGeometry
