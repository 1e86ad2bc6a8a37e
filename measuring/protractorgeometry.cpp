/*
 * Works out where a pointer lies on a round protractor of a given size and rotation, and how
 * rotation and measured angle change. regionAt reduces the point to its distance from the centre
 * and tests the buttons, whose centres turn with the rotation. pointerAngle gives angles in the
 * form that turned and measured take. Nothing is stored between calls, so the caller keeps the
 * rotation and the press angle.
 */
#include "protractorgeometry.h"

#include "safenumbers.h"

#include <cmath>

namespace ProtractorGeometry {

namespace {

using SafeNumbers::toInt;

double radians(double degrees)
{
    return degrees * Pi / 180;
}

// The spin buttons lie this far from the centre, in directions turned by this angle.
// The angle is a number of radians that the directions use as degrees; both land within the
// drawn buttons, so they stay as they are.
double spinAlpha(int s)
{
    return std::atan2(double(3 * s / 32), double(s / 64));
}

int spinRadius(int s)
{
    // For size 640 the offsets are 60 and 10, spinAlpha gives about 1.41 and the radius comes out
    // as 60.
    return toInt((3 * s / 32) / std::cos(radians(spinAlpha(s))));
}

QPoint offsetFrom(const QPoint &centre, double degrees, double length)
{
    const double a = radians(degrees);
    return centre + QPoint(toInt(std::cos(a) * length), toInt(std::sin(a) * length));
}

} // namespace

int truncatedDistance(const QPoint &a, const QPoint &b)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return toInt(std::sqrt(dx * dx + dy * dy));
}

double pointerAngle(const QPoint &pos, const QPoint &centre)
{
    return std::atan2(double(pos.x() - centre.x()), double(pos.y() - centre.y())) * 180 / Pi;
}

QPoint menuButtonCentre(int size, double rotation, const QPoint &centre)
{
    // f is negative, which turns the direction rotation + 90 from below the centre to above it:
    // size 640 gives 20 - 240 = -220, so at rotation 0 the button lies 220 pixels up.
    const int f = size / 32 + (-3 * size) / 8;
    return offsetFrom(centre, rotation + 90, f);
}

QPoint spinPlusCentre(int size, double rotation, const QPoint &centre)
{
    return offsetFrom(centre, 7 * spinAlpha(size) + 180 + rotation, spinRadius(size));
}

QPoint spinMinusCentre(int size, double rotation, const QPoint &centre)
{
    return offsetFrom(centre, rotation - 7 * spinAlpha(size), spinRadius(size));
}

bool onMenuButton(const QPoint &pos, int size, double rotation, const QPoint &centre)
{
    return truncatedDistance(pos, menuButtonCentre(size, rotation, centre)) < size / 30;
}

bool onSpinPlus(const QPoint &pos, int size, double rotation, const QPoint &centre)
{
    return truncatedDistance(pos, spinPlusCentre(size, rotation, centre)) < size / 32;
}

bool onSpinMinus(const QPoint &pos, int size, double rotation, const QPoint &centre)
{
    return truncatedDistance(pos, spinMinusCentre(size, rotation, centre)) < size / 32;
}

int regionAt(const QPoint &pos, int size, double rotation, const QPoint &centre)
{
    const int d = truncatedDistance(pos, centre);
    if (d < 3 * size / 7) {
        // The buttons lie inside the move area, so they are asked first; otherwise RegionMove
        // would hide them.
        if (onMenuButton(pos, size, rotation, centre))
            return RegionMenu;
        if (onSpinPlus(pos, size, rotation, centre))
            return RegionSpinPlus;
        if (onSpinMinus(pos, size, rotation, centre))
            return RegionSpinMinus;
        return RegionMove;
    }
    // For size 640 the ring spans distances 275 to 319; 274 and 320 to 323 fall through to
    // RegionNone.
    if (3 * size / 7 < d && d < size / 2)
        return RegionTurn;
    if (d > size / 2 + 3)
        return RegionMeasure;
    return RegionNone;
}

double turned(double rotation, double angle, double pressAngle)
{
    // A clockwise turn on the screen lowers the pointer angle, hence the subtraction. Crossing
    // from 179 to -179 takes rotation 10 to 368 and then to 8, the same as a turn of 2 degrees.
    rotation -= angle - pressAngle;
    if (rotation > 360)
        rotation -= 360;
    else if (rotation < -360)
        rotation += 360;
    return rotation;
}

double measured(double angle, double rotation, bool half)
{
    double m = angle + rotation - 90;
    // A pointer angle lies within +-180 and the rotation within +-360, so a few turns suffice;
    // the bound keeps a damaged value from looping.
    for (int i = 0; i < 8 && m < 0; ++i)
        m += 360;
    for (int i = 0; i < 8 && m >= 360; ++i)
        m -= 360;
    if (half) {
        if (m > 180 && m < 270)
            m = 180;
        else if (m > 270)
            m = 0;
    }
    return m;
}

double spinStep(double angle, bool plus, bool half)
{
    if (plus) {
        angle += 0.1;
        if (angle > 360)
            angle -= 360;
        if (half && angle > 180 && angle < 270)
            angle = 180;
    } else {
        angle -= 0.1;
        // Wrapping comes before the half-circle limit: 0.05 becomes -0.05, then 359.95, and the
        // test against 270 brings that to 0.
        if (angle < 0)
            angle += 360;
        if (half && angle > 270)
            angle = 0;
    }
    return angle;
}

double snappedRotation(double rotation)
{
    // The fraction is cut before the comparison, so 1.9 also becomes 0 and 182.9 becomes 180.
    const int whole = SafeNumbers::toInt(rotation);
    if (whole >= -1 && whole <= 1)
        return 0;
    const int fromHalfTurn = SafeNumbers::toInt(rotation - 180);
    if (fromHalfTurn >= -2 && fromHalfTurn <= 2)
        return 180;
    return rotation;
}

} // namespace ProtractorGeometry
