#include "qgraphicshapeellipse.h"

#include "iwbobject.h"
#include "tagioparam.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace {

// Truncated towards zero, held inside the int range.
int truncated(double value)
{
    constexpr double largest = std::numeric_limits<int>::max();
    return int(qBound(-largest, value, largest));
}

} // namespace

QGraphicShapeEllipse::QGraphicShapeEllipse() = default;

QGraphicShapeEllipse::~QGraphicShapeEllipse() = default;

void QGraphicShapeEllipse::release()
{
    m_listPoints.clear();
    delete this;
}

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

void QGraphicShapeEllipse::mousePress(QPointF point)
{
    startDrag(point, 2);
}

void QGraphicShapeEllipse::mouseMove(QPointF point)
{
    if (!m_listPoints.isEmpty())
        dragSecondVertex(dragCorner(point));
}

void QGraphicShapeEllipse::mouseRelease(QPointF)
{
    calcBound();
}

QPointF QGraphicShapeEllipse::dragCorner(QPointF point)
{
    return point;
}

void QGraphicShapeEllipse::paintEllipse(QPainter *painter, const QRectF &box)
{
    if (m_shapProp.brush.bFill) {
        const qreal inset = 0.5 * m_shapProp.pen.fWidth;
        const QRectF inner = box.adjusted(inset, inset, -inset, -inset);
        if (inner.width() > 0 && inner.height() > 0) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QBrush(m_shapProp.brush.fillColor, Qt::SolidPattern));
            painter->drawEllipse(inner);
        }
    }
    painter->setPen(outlinePen());
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(box);
}

void QGraphicShapeEllipse::drawEllipse(QPainter *painter, QRectF *clip, bool antialias)
{
    if (m_listPoints.size() < 2)
        return;
    beginPaint(painter, clip, antialias);
    if (m_shapProp.brush.bFill)
        raiseFaintFill();
    paintEllipse(painter, QRectF(m_listPoints.at(0), m_listPoints.at(1)).normalized());
    painter->restore();
}

void QGraphicShapeEllipse::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    drawEllipse(painter, clip, antialias);
    QGraphicBase::draw(painter, clip, antialias);
}

int QGraphicShapeEllipse::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    if (link != 0)
        return link;
    if (m_listPoints.size() < 2)
        return 0;
    const QPointF local = LP2GP(point);
    const QRectF box = vertexBox();
    if (m_shapProp.brush.bFill) {
        // Inside the ellipse itself, not a circle of the box's half width.
        const qreal rx = box.width() / 2;
        const qreal ry = box.height() / 2;
        if (rx > 0 && ry > 0) {
            const qreal dx = (local.x() - box.center().x()) / rx;
            const qreal dy = (local.y() - box.center().y()) / ry;
            if (dx * dx + dy * dy <= 1)
                return bodyHitCode();
        }
    }
    QPainterPath outline;
    outline.addEllipse(box);
    return strokeContains(outline, m_shapProp.pen.fWidth + 5, local) ? bodyHitCode() : 0;
}

void QGraphicShapeEllipse::replay(QPainter *painter, QReplayParam *replay)
{
    replayGrowingBox(painter, replay, [this](QPainter *p, const QRectF &box) {
        setGraphicsTransform(p);
        if (m_shapProp.brush.bFill)
            raiseFaintFill();
        paintEllipse(p, box);
    });
}

bool QGraphicShapeEllipse::save(tagIoParam *io)
{
    if (!QGraphicShape::save(io))
        return false;
    if (m_listPoints.isEmpty())
        return true;
    IWBObject *element = static_cast<IWBObject *>(io->pNode);
    const QPointF a = m_listPoints.first();
    const QPointF b = m_listPoints.last();
    const double cx = (a.x() + b.x()) * 0.5;
    const double cy = (a.y() + b.y()) * 0.5;
    element->setWBObjectAttribute(QStringLiteral("cx"), truncated(cx));
    element->setWBObjectAttribute(QStringLiteral("cy"), truncated(cy));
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
    // In floating point: a damaged file may hold numbers whose sum leaves the int range.
    m_listPoints = {QPointF(double(cx) - rx, double(cy) - ry), QPointF(double(cx) + rx, double(cy) + ry)};
    calcBound();
    return true;
}
