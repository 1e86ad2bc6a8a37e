/*
 * Finds points along a direction or square to it, measured from a base point. Two of the functions
 * take a squared distance and root it here; the overload with a far point takes its reach from
 * that point instead. Axis directions are handled apart because both verticals carry slope 0,
 * which the general formulas would read as flat.
 */
#include "qartifiintelligence.h"

#include "safenumbers.h"

#include <cmath>

int QArtifiIntelligence::getZeroRotateToLineAngle(int angle)
{
    if (angle == 0 || angle == 180)
        return 0;
    // Directions up to 179 are first reversed, so the result stays within 0 to 179: 45 becomes 225
    // and gives 135, while 300 stays and gives 60.
    const int reversed = angle <= 179 ? angle + 180 : angle;
    return measureRotationAngle(0, reversed, true);
}

void QArtifiIntelligence::getOffsetPoint(QPoint base, int angle, double slope, qint64 distance2, QPoint &out)
{
    const int r = roundHalfUp(std::sqrt(double(distance2)));
    switch (angle) {
    case 0:
        out = QPoint(base.x() + r, base.y());
        return;
    case 90:
        out = QPoint(base.x(), base.y() - r);
        return;
    case 180:
        out = QPoint(base.x() - r, base.y());
        return;
    case 270:
        out = QPoint(base.x(), base.y() + r);
        return;
    default:
        break;
    }
    // Splits the length through the slope, and the angle supplies the signs. For angle 36, slope
    // -0.75 and distance2 100, ox is 8 and oy is 6, so the point is base + (8, -6).
    const double ox = std::sqrt(double(distance2) / (1.0 + slope * slope));
    const int x = angle < 90 || angle > 270 ? base.x() + SafeNumbers::toInt(ox) : base.x() - SafeNumbers::toInt(ox);
    const int oy = std::abs(SafeNumbers::toInt(slope * ox));
    const int y = angle <= 179 ? base.y() - oy : base.y() + oy;
    out = QPoint(x, y);
}

void QArtifiIntelligence::getSquareOffsetPoint(QPoint base, int angle, double slope, QPoint far, QPoint &out)
{
    out = far;
    if (angle == 0 || angle == 180) {
        out.setX(base.x());
    } else if (angle == 90 || angle == 270) {
        // Here and below the result lies on the perpendicular through base, with one coordinate
        // kept from far.
        out.setY(base.y());
    } else if (std::fabs(slope) > 1.0) {
        // Steep lines keep far's x and divide by the slope; others keep its y and multiply, so a
        // tiny slope is never a divisor. Slope 2, base (0, 0) and far (-10, 3) give (-10, 5).
        out.setY(base.y() + roundHalfUp((base.x() - far.x()) / slope));
    } else {
        out.setX(base.x() + roundHalfUp((base.y() - far.y()) * slope));
    }
}

void QArtifiIntelligence::getSquareOffsetPoint(
    QPoint base, int angle, double slope, bool clockwise, qint64 distance2, QPoint &out)
{
    const int r = roundHalfUp(std::sqrt(double(distance2)));
    switch (angle) {
    case 0:
        out = clockwise ? QPoint(base.x(), base.y() + r) : QPoint(base.x(), base.y() - r);
        return;
    case 90:
        out = clockwise ? QPoint(base.x() + r, base.y()) : QPoint(base.x() - r, base.y());
        return;
    case 180:
        out = clockwise ? QPoint(base.x(), base.y() - r) : QPoint(base.x(), base.y() + r);
        return;
    case 270:
        out = clockwise ? QPoint(base.x() - r, base.y()) : QPoint(base.x() + r, base.y());
        return;
    default:
        break;
    }
    // The x offset uses the share of the length that getOffsetPoint gives to y. With angle 36,
    // slope -0.75 and distance2 100, s is 6 and oy is 8: clockwise gives base + (6, 8), the other
    // way base + (-6, -8).
    const double s = std::sqrt(double(distance2) * slope * slope / (1.0 + slope * slope));
    const int ox = SafeNumbers::toInt(s);
    // Only the four axis directions carry a zero slope; the guard keeps a bad pair finite.
    const int oy = slope != 0.0 ? std::abs(SafeNumbers::toInt(s / slope)) : r;
    const bool pointsRight = angle <= 89 || angle > 270;
    int x = 0;
    int y = 0;
    if (clockwise) {
        x = angle <= 179 ? base.x() + ox : base.x() - ox;
        y = pointsRight ? base.y() + oy : base.y() - oy;
    } else {
        x = angle <= 180 ? base.x() - ox : base.x() + ox;
        y = pointsRight ? base.y() - oy : base.y() + oy;
    }
    out = QPoint(x, y);
}
