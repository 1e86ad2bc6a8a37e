#ifndef QBASEFUNCTIONS_H
#define QBASEFUNCTIONS_H

#include "igraphicbase.h"

#include <QColor>
#include <QPointF>

#include <cmath>

// Small helpers shared by the graphic objects, the editing commands and the engine.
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

    // Colours travel through modifyGraphicProp as alpha << 24 | rgb in an int. The one colour
    // whose packing equals NotSupported gets the lowest alpha bit flipped, so that undoing a
    // change to it is not taken for "not supported".
    static int packColor(const QColor &color)
    {
        quint32 packed = (quint32(color.alpha()) << 24) | (quint32(color.red()) << 16) | (quint32(color.green()) << 8)
            | quint32(color.blue());
        if (packed == quint32(IGraphicBase::NotSupported))
            packed ^= 0x01000000u;
        return static_cast<int>(packed);
    }

    // `current` with red, green and blue taken from the low 24 bits of `packed`; alpha kept.
    static QColor colorWithRgb(const QColor &current, int packed)
    {
        const quint32 v = quint32(packed);
        return QColor(int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff), current.alpha());
    }
};

#endif // QBASEFUNCTIONS_H
