/*
 * Turns the arc into a fillable sector by replacing its paint step and hit test. A hit on the base
 * object comes first, then the filled area, then the outline.
 */
#include "qgraphicshapesetsquare.h"

#include "safenumbers.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The arc's mask with the fill added.
constexpr int PieMask = 31;

} // namespace

QGraphicShapeSetsquare::QGraphicShapeSetsquare()
{
    // Runs after the arc's constructor, so this mask is the one that stays.
    m_nCanModifyItems = PieMask;
}

QString QGraphicShapeSetsquare::getGraphicSubType() const
{
    return QStringLiteral("pie");
}

QGraphicShapeArc *QGraphicShapeSetsquare::newSameKind() const
{
    return new QGraphicShapeSetsquare;
}

void QGraphicShapeSetsquare::paintShape(QPainter *painter, int sweep16)
{
    if (m_shapProp.brush.bFill)
        painter->setBrush(QBrush(m_shapProp.brush.fillColor, Qt::SolidPattern));
    else
        painter->setBrush(Qt::NoBrush);
    // drawPie takes sixteenths of a degree: a start angle of 90 becomes 1440.
    painter->drawPie(drawSquare(), SafeNumbers::toInt(m_fStartAngle * 16), sweep16);
}

bool QGraphicShapeSetsquare::restoresReplayBackground() const
{
    return true;
}

void QGraphicShapeSetsquare::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    drawWhole(painter, clip, antialias);
    QGraphicBase::draw(painter, clip, antialias);
}

int QGraphicShapeSetsquare::hittest(QPointF point)
{
    const int linkHit = QGraphicBase::hittest(point);
    if (linkHit != 0)
        return linkHit;
    const QPointF q = LP2GP(point);
    QPainterPath sector = arcPath();
    sector.closeSubpath();
    // The small square lets a point just outside the filled sector still hit it.
    if (m_shapProp.brush.bFill && sector.intersects(QRectF(q - QPointF(1, 1), QSizeF(2, 2))))
        return bodyHitCode();

    QPainterPathStroker stroker;
    // The stroke is centred on the outline, so a pen of 6 reaches 3 to each side.
    stroker.setWidth(m_shapProp.pen.fWidth);
    QPainterPath outline = stroker.createStroke(sector);
    outline.setFillRule(Qt::OddEvenFill);
    return outline.contains(q) ? bodyHitCode() : 0;
}
