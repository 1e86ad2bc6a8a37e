#ifndef RULERGEOMETRY_H
#define RULERGEOMETRY_H

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

// The ruler's scale, frame and resize rules as plain functions, shared by the window and its tests.
namespace RulerGeometry {

// The ruler works with this value of pi throughout; its readings depend on it.
constexpr double Pi = 3.1415;

enum UnitCode { UnitPixel = 1, UnitInch = 2, UnitCentimetre = 3, UnitMillimetre = 4, UnitPoint = 5 };

struct Tick
{
    float position = 0; // along the top edge, from the pivot
    int length = 10; // 10, 15 or 20 pixels
    QString label; // empty where no label is drawn
};

// The ticks and labels of one unit on a ruler of the given length; none for an unknown unit.
QVector<Tick> scaleTicks(int unit, float pixelsPerMM, float length);

// The unit's name as drawn (translated) and the rectangle it is drawn in; empty for others.
QString unitName(int unit);
QRect unitNameRect(int unit);

// A window point in the ruler's frame: origin at the pivot, x along the ruler; truncated.
QPoint toRulerFrame(const QPoint &pos, const QPoint &pivot, double angle);

// atan2(dx, dy) in degrees of a global position about the pivot.
double pointerAngle(const QPoint &global, const QPoint &pivot);

// Angle after the pointer turned from pressAngle to angle, kept within -360 .. 360.
double turned(double rulerAngle, double angle, double pressAngle);

struct Edges
{
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
};

struct Body
{
    float length = 505;
    float width = 100;
    QPoint pivot;
};

// The edges a press grabs, from its position in the ruler's frame.
Edges grabbedEdges(const QPoint &framePos, float length, float width);

// The body after the pointer moved by displacement (global) since a resizing press; the length
// stays within 150 .. desktop width, the width within 80 .. desktop height.
Body resized(const Body &atPress, const Edges &edges, const QPoint &displacement, double angle, const QSize &desktop);

} // namespace RulerGeometry

#endif // RULERGEOMETRY_H
