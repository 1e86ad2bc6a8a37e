#ifndef QBASEFUNCTIONS_H
#define QBASEFUNCTIONS_H

#include <QPointF>

#include <cmath>

// Small geometric helpers shared by the graphic objects and the editing commands.
class QBaseFunctions
{
public:
    // Degrees per radian as every angle conversion of the drawing code takes it (pi as 3.1415).
    static constexpr double DegreesPerRadian = 57.29746936176985;

    // Bearing of `to` seen from `from`, in degrees clockwise from straight up on the screen
    // (y grows downwards). Equal points count as "to the right": 90.
    static float getRotateAngle(QPointF from, QPointF to)
    {
        if (to.y() == from.y())
            return to.x() >= from.x() ? 90.0f : 270.0f;
        if (to.x() == from.x())
            return to.y() <= from.y() ? 0.0f : 180.0f;

        const float dx = float(std::fabs(to.x() - from.x()));
        const float dy = float(std::fabs(to.y() - from.y()));
        const float a = float(std::atan(dy / dx) * DegreesPerRadian);
        const bool up = to.y() < from.y();
        const bool right = to.x() > from.x();
        if (up)
            return right ? 90.0f - a : 270.0f + a;
        return right ? 90.0f + a : 270.0f - a;
    }
};

#endif // QBASEFUNCTIONS_H
