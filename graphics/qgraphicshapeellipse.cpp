/*
 * Supplies the ellipse's painting, outline and containment test for a given box, and stores the
 * shape as a centre and two radii instead of vertices. save derives these from the first and last
 * vertex, and read rebuilds two opposite corners from them before computing the bound.
 */
#include "qgraphicshapeellipse.h"

#include "iwbobject.h"
#include "safenumbers.h"
#include "tagioparam.h"

#include <QPainter>

#include <cmath>

namespace {

// Truncated towards zero, held inside the int range.
int truncated(double value)
{
    return SafeNumbers::toInt(value);
}

} // namespace

QGraphicShapeEllipse::QGraphicShapeEllipse() = default;

QGraphicShapeEllipse::~QGraphicShapeEllipse() = default;

QString QGraphicShapeEllipse::getGraphicSubType() const
{
    return QStringLiteral("ellipse");
}

IGraphicBase *QGraphicShapeEllipse::clone()
{
    QGraphicShapeEllipse *copy = new QGraphicShapeEllipse;
    cloneShape(copy);
    return copy;
}

void QGraphicShapeEllipse::drawFigure(QPainter *painter, const QRectF &box) const
{
    painter->drawEllipse(box);
}

QPainterPath QGraphicShapeEllipse::figureOutline(const QRectF &box) const
{
    QPainterPath outline;
    outline.addEllipse(box);
    return outline;
}

bool QGraphicShapeEllipse::figureContains(const QRectF &box, QPointF point) const
{
    const qreal rx = box.width() / 2;
    const qreal ry = box.height() / 2;
    // Keeps the divisions below from dividing by zero; written as a negation, it also rejects
    // radii that are not numbers.
    if (!(rx > 0 && ry > 0))
        return false;
    const qreal dx = (point.x() - box.center().x()) / rx;
    const qreal dy = (point.y() - box.center().y()) / ry;
    return dx * dx + dy * dy <= 1;
}

bool QGraphicShapeEllipse::save(tagIoParam *io)
{
    if (!QGraphicShape::save(io))
        return false;
    // Without vertices there is no centre to derive, so only the base data is written and the save
    // still succeeds.
    if (m_listPoints.isEmpty())
        return true;
    IWBObject *element = static_cast<IWBObject *>(io->pNode);
    const QPointF a = m_listPoints.first();
    const QPointF b = m_listPoints.last();
    const double cx = (a.x() + b.x()) * 0.5;
    const double cy = (a.y() + b.y()) * 0.5;
    element->setWBObjectAttribute(QStringLiteral("cx"), truncated(cx));
    element->setWBObjectAttribute(QStringLiteral("cy"), truncated(cy));
    // Each value is cut separately, so halves are lost. Corners (10, 10) and (35, 31) are stored
    // as centre 22, 20 and radii 12, 10, which read turns into (10, 10) and (34, 30).
    element->setWBObjectAttribute(QStringLiteral("rx"), truncated(std::fabs(b.x() - cx)));
    element->setWBObjectAttribute(QStringLiteral("ry"), truncated(std::fabs(b.y() - cy)));
    return true;
}

bool QGraphicShapeEllipse::read(tagIoParam *io)
{
    if (!QGraphicShape::read(io))
        return false;
    IWBObject *element = static_cast<IWBObject *>(io->pNode);
    int cx = 0;
    int cy = 0;
    int rx = 0;
    int ry = 0;
    element->getWBObjectAttribute(QStringLiteral("cx"), cx);
    element->getWBObjectAttribute(QStringLiteral("cy"), cy);
    element->getWBObjectAttribute(QStringLiteral("rx"), rx);
    element->getWBObjectAttribute(QStringLiteral("ry"), ry);
    if (!isReadPointListSane({qreal(cx), qreal(cy), qreal(rx), qreal(ry)}))
        return false;
    // Converting to double before adding or subtracting a radius avoids integer overflow.
    m_listPoints = {QPointF(double(cx) - rx, double(cy) - ry), QPointF(double(cx) + rx, double(cy) + ry)};
    calcBound();
    return true;
}
