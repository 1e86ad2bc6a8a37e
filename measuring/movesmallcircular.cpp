/*
 * Draws the marker about the painter's origin, so the caller has to move and turn the painter to
 * the protractor's centre first.
 */
#include "movesmallcircular.h"

#include "protractorgeometry.h"
#include "safenumbers.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

void MoveSmallCircular::paintMoveSmallCircular(QPainter *painter, QBrush *, int size, double angle)
{
    const int s = size;
    // Size 400 gives 200 + 10 + 2 = 212, the distance from the origin to the middle of the dot.
    m_dRadius = s / 2 + m_dWidth / 2 + 2;
    // Negated because y grows downwards: 90 puts the dot's middle at (0, -212), straight up.
    const double theta = -angle * ProtractorGeometry::Pi / 180;
    m_dX = m_dRadius * std::cos(theta) - m_dWidth / 2;
    m_dY = m_dRadius * std::sin(theta) - m_dHeight / 2;

    painter->save();
    const QPen yellow(Qt::yellow);
    painter->setPen(yellow);
    painter->save();
    painter->setPen(QPen(QColor(255, 255, 0, 127), 4));
    painter->drawLine(
        QPoint(0, 0), QPoint(SafeNumbers::toInt(m_dX + m_dWidth / 2), SafeNumbers::toInt(m_dY + m_dHeight / 2)));
    painter->restore();

    painter->setBrush(QBrush(Qt::yellow, Qt::SolidPattern));
    QPainterPath dot;
    dot.addEllipse(QRectF(m_dX, m_dY, m_dWidth, m_dHeight));
    painter->fillPath(dot, painter->brush());
    painter->drawPath(dot);

    // drawArc counts in sixteenths of a degree, so 90 becomes 1440.
    painter->drawArc(QRect(-s / 32, -s / 32, s / 16, s / 16), 0, SafeNumbers::toInt(angle * 16));
    painter->restore();
}
