/*
 * Turns an angle in degrees into a read-out and paints it just above the protractor's centre. A
 * subclass formats the text and passes it with a box width to drawUpright, which does the
 * painting.
 */
#include "unit.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>

void Unit::drawUpright(QPainter *painter, const QString &text, double rotation, int size, int width)
{
    const int s = size;
    painter->save();
    QFont font;
    font.setPointSize(s / 40);
    painter->setFont(font);
    // Moves first and turns second: the spot follows the turned protractor, while the
    // counter-rotation about that spot levels the text.
    painter->translate(0, -s / 16);
    painter->rotate(-rotation);
    painter->drawText(QRect(-s / 16, -s / 32, width, 3 * s / 16), Qt::AlignHCenter | Qt::AlignTop, text);
    painter->restore();
}

AngleUnit::AngleUnit(Unit *)
{
    m_strName = QStringLiteral("angleUnit");
}

QString AngleUnit::text(double angle) const
{
    return QString::fromLatin1("%1").arg(angle, 0, 'f', 1) + QCoreApplication::translate("", "°");
}

void AngleUnit::ShowScaleTexts(QPainter *painter, double angle, double rotation, int size)
{
    drawUpright(painter, text(angle), rotation, size, size / 8 + 10);
}

RadianUnit::RadianUnit(Unit *)
{
    m_strName = QStringLiteral("radianUnit");
}

QString RadianUnit::text(double angle) const
{
    // The number is a factor of π, not the radian value itself: 90 degrees reads 0.500π.
    return QString::number(angle / 180, 'f', 3) + QCoreApplication::translate("", "π");
}

void RadianUnit::ShowScaleTexts(QPainter *painter, double angle, double rotation, int size)
{
    drawUpright(painter, text(angle), rotation, size, size / 8);
}
