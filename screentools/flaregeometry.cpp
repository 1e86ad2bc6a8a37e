/*
 * Computes where the spotlight's hole lies and what outline it has, without touching a widget. A
 * drag works from the rectangle at the press: cornerAt() picks the corner, and resized() or
 * moved() applies the whole distance since then, so limits hit along the way do not add up.
 * outline() turns such a rectangle into a path.
 */
#include "flaregeometry.h"

#include <QPolygonF>

namespace FlareGeometry {

QRect centred(QSize flare, QSize screen)
{
    const int x1 = (screen.width() - flare.width()) / 2;
    const int y1 = (screen.height() - flare.height()) / 2;
    QRect rect;
    // setCoords() takes inclusive corners, hence the - 1: a flare 100 wide on a screen 1000 wide
    // spans 450 to 549.
    rect.setCoords(x1, y1, x1 + flare.width() - 1, y1 + flare.height() - 1);
    return rect;
}

QPainterPath outline(const QRect &flare, int shape)
{
    const int x1 = flare.left();
    const int y1 = flare.top();
    const int x2 = flare.right();
    const int y2 = flare.bottom();
    const int w = flare.width();
    const int h = flare.height();
    QPainterPath path;
    switch (shape) {
    case Ellipse:
        path.addEllipse(QRectF(x1, y1, w, h));
        break;
    case Triangle:
        // right() and bottom() name the last pixel inside, so + 1 reaches the outer edge that the
        // ellipse and rectangle get from w and h.
        path.addPolygon(QPolygonF {QPointF(x1, y1), QPointF(x1, y2 + 1), QPointF(x2 + 1, y2 + 1)});
        path.closeSubpath();
        break;
    case Rectangle:
        path.addRect(QRectF(x1, y1, w, h));
        break;
    case Pentagon: {
        const qreal shoulder = y1 + 0.36 * h;
        // A five-pointed star, tips and notches in turn, running left from the top tip. Integer
        // products come before the division to lose less: with h = 100, 14 * h / 24 is 58.
        path.addPolygon(QPolygonF {
            QPointF(x1 + w / 2, y1),
            QPointF(x1 + w / 3, shoulder),
            QPointF(x1, shoulder),
            QPointF(x1 + w / 4, y1 + 14 * h / 24),
            QPointF(x1 + 0.19 * w, y2 + 1),
            QPointF(x1 + w / 2, y1 + 18 * h / 24),
            QPointF(x1 + 0.81 * w, y2 + 1),
            QPointF(x1 + 3 * w / 4, y1 + 14 * h / 24),
            QPointF(x2 + 1, shoulder),
            QPointF(x1 + 2 * w / 3, shoulder),
        });
        path.closeSubpath();
        break;
    }
    default:
        break;
    }
    return path;
}

Corner cornerAt(const QRect &flare, QPoint point)
{
    const int cx = flare.left() + flare.width() / 2;
    const int cy = flare.top() + flare.height() / 2;
    if (point.x() < cx)
        return point.y() < cy ? TopLeft : BottomLeft;
    return point.y() < cy ? TopRight : BottomRight;
}

namespace {

// One axis of a moved flare: start and length in, start out.
int keptOnScreen(int start, int length, int screen)
{
    const int end = start + length - 1;
    // A flare 100 long at -80 would end at 19, so it is put at -70 and pixels 0 to 29 stay
    // visible.
    if (start < 0 && end < kMinimum)
        return kMinimum - length;
    // On a 1000 pixel screen a start of 980 becomes 970, again leaving 30 pixels.
    if (start > 0 && screen - start < kMinimum + 1)
        return screen - kMinimum;
    return start;
}

} // namespace

QRect moved(const QRect &press, QPoint delta, QSize screen)
{
    const int x1 = keptOnScreen(press.left() + delta.x(), press.width(), screen.width());
    const int y1 = keptOnScreen(press.top() + delta.y(), press.height(), screen.height());
    return QRect(x1, y1, press.width(), press.height());
}

QRect resized(const QRect &press, QPoint delta, Corner corner, QSize screen)
{
    const int px = press.left();
    const int py = press.top();
    const int pw = press.width();
    const int ph = press.height();
    int x1 = px;
    int y1 = py;
    int x2 = px + pw - 1;
    int y2 = py + ph - 1;
    const bool left = corner == TopLeft || corner == BottomLeft;
    const bool top = corner == TopLeft || corner == TopRight;
    if (left)
        x1 = px + delta.x();
    else
        x2 = px + pw - 1 + delta.x();
    if (top)
        y1 = py + delta.y();
    else
        y2 = py + ph - 1 + delta.y();
    // The dragged edge is put back while the opposite one stays: a flare from 100 to 179 whose
    // left edge is dragged by 70 starts at 150, not 170.
    if (x2 + 1 - x1 < kMinimum) {
        if (left)
            x1 = px + pw - kMinimum;
        else
            x2 = px + kMinimum - 1;
    }
    if (y2 + 1 - y1 < kMinimum) {
        if (top)
            y1 = py + ph - kMinimum;
        else
            y2 = py + kMinimum - 1;
    }
    if (x2 + 1 - x1 > screen.width())
        x2 = x1 + screen.width() - 1;
    if (y2 + 1 - y1 > screen.height())
        y2 = y1 + screen.height() - 1;
    QRect rect;
    rect.setCoords(x1, y1, x2, y2);
    return rect;
}

} // namespace FlareGeometry
