#ifndef MAGNIFIERGEOMETRY_H
#define MAGNIFIERGEOMETRY_H

#include <QPoint>
#include <QRect>
#include <QSize>

// The magnifier's arithmetic, apart from its widgets: how a zone becomes a lens, where the lens's
// buttons go, how far it may be dragged and which part of the picture it shows. Visible is the
// bounding rectangle of the overlay's visible region; offset is the overlay's position in its
// parent where that is negative (scrolled), else 0. Halves truncate toward zero.
namespace MagnifierGeometry {

// The smallest zone taken.
constexpr int kMinZoneWidth = 70;
constexpr int kMinZoneHeight = 25;

struct Lens
{
    bool accepted = false;
    int zoom = 2;
    // The zone's size and the lens's size and place.
    QSize zone;
    QSize size;
    QPoint pos;
};

// A zone dragged from p1 to p2: doubled and centred on the zone when that fits the visible
// part, else shown unmagnified over it.
Lens lensForZone(QPoint p1, QPoint p2, QRect visible);
// The next zoom step fits the visible part.
bool canZoomIn(QSize lens, QSize zone, QRect visible);
// The three buttons' squares (zoom in, zoom out, close) at the lower right of a lens of that size.
QRect buttonAtSize(int index, QSize lens);
// The same squares at the lower right of the lens's own visible part.
QRect buttonInVisible(int index, QRect lensVisible);
// The lens's place after a drag to target: its centre kept over the visible part.
QPoint clampedTarget(QPoint target, QSize lens, QRect visible, QPoint offset);
// The top-left corner, in the visible part's picture, of the area the lens shows.
QPoint sourcePoint(QPoint target, QSize lens, QRect visible, QPoint offset, int zoom);

} // namespace MagnifierGeometry

#endif // MAGNIFIERGEOMETRY_H
