/*
 * Draws the protractor's minor ticks by turning the painter about its origin. A subclass picks a
 * step in degrees and a count from the shape's name, and drawTicks does the drawing.
 */
#include "scale.h"

#include <QPainter>

namespace {

bool isHalf(const QString &shapeName)
{
    return shapeName == QLatin1String("semiCircular");
}

} // namespace

void Scale::drawTicks(QPainter *painter, int size, int step, int count)
{
    const int s = size;
    painter->save();
    // A tick lies on the x axis at the rim: size 640 gives x from 310 to 318. A negative rotation
    // turns counter-clockwise on screen.
    for (int i = 0; i < count; ++i) {
        painter->drawLine(s / 2 - s / 64, 0, s / 2 - 2, 0);
        painter->rotate(-step);
    }
    painter->restore();
}

OneScale::OneScale(Scale *)
{
    m_strName = QStringLiteral("oneScale");
}

void OneScale::drawScale(QPainter *painter, QString shapeName, int size)
{
    drawTicks(painter, size, 1, isHalf(shapeName) ? 180 : 360);
}

TwoScale::TwoScale(Scale *)
{
    m_strName = QStringLiteral("twoScale");
}

void TwoScale::drawScale(QPainter *painter, QString shapeName, int size)
{
    drawTicks(painter, size, 2, isHalf(shapeName) ? 90 : 180);
}

FiveScale::FiveScale(Scale *)
{
    m_strName = QStringLiteral("fiveScale");
}

void FiveScale::drawScale(QPainter *painter, QString shapeName, int size)
{
    drawTicks(painter, size, 5, isHalf(shapeName) ? 37 : 72);
}
