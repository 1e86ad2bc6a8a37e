#include "qgraphicshaperectangle.h"

#include "iwbobject.h"
#include "tagioparam.h"

#include <QPainter>

namespace {

// Paints the rectangle `box` (own frame, transform set): the fill inside the outline's inner
// edge, then the outline with mitred corners.
void paintRectangle(QPainter *painter, const QRectF &box, const QPen &outline, const tagShap &shap)
{
    if (shap.brush.bFill) {
        const qreal inset = 0.5 * shap.pen.fWidth;
        const QRectF inner = box.adjusted(inset, inset, -inset, -inset);
        if (inner.width() > 0 && inner.height() > 0) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QBrush(shap.brush.fillColor, Qt::SolidPattern));
            painter->drawRect(inner);
        }
    }
    QPen pen = outline;
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box);
}

} // namespace

QGraphicShapeRectangle::QGraphicShapeRectangle() = default;

QGraphicShapeRectangle::~QGraphicShapeRectangle() = default;

void QGraphicShapeRectangle::release()
{
    m_listPoints.clear();
    delete this;
}

QString QGraphicShapeRectangle::getGraphicSubType() const
{
    return QStringLiteral("rectangle");
}

IGraphicBase *QGraphicShapeRectangle::clone()
{
    QGraphicShapeRectangle *copy = new QGraphicShapeRectangle;
    cloneShape(copy);
    return copy;
}

void QGraphicShapeRectangle::mousePress(QPointF point)
{
    startDrag(point, 2);
}

void QGraphicShapeRectangle::mouseMove(QPointF point)
{
    dragSecondVertex(point);
}

void QGraphicShapeRectangle::mouseRelease(QPointF)
{
    calcBound();
}

void QGraphicShapeRectangle::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    if (m_listPoints.size() >= 2) {
        beginPaint(painter, clip, antialias);
        if (m_shapProp.brush.bFill)
            raiseFaintFill();
        paintRectangle(painter, QRectF(m_listPoints.at(0), m_listPoints.at(1)).normalized(), outlinePen(), m_shapProp);
        painter->restore();
    }
    QGraphicBase::draw(painter, clip, antialias);
}

int QGraphicShapeRectangle::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    if (link != 0)
        return link;
    if (m_listPoints.size() < 2)
        return 0;
    const QPointF local = LP2GP(point);
    const QRectF box = vertexBox();
    if (m_shapProp.brush.bFill && box.contains(local))
        return bodyHitCode();
    QPainterPath outline;
    outline.addRect(box);
    return strokeContains(outline, m_shapProp.pen.fWidth + 5, local) ? bodyHitCode() : 0;
}

void QGraphicShapeRectangle::replay(QPainter *painter, QReplayParam *replay)
{
    replayGrowingBox(painter, replay, [this](QPainter *p, const QRectF &box) {
        setGraphicsTransform(p);
        if (m_shapProp.brush.bFill)
            raiseFaintFill();
        paintRectangle(p, box, outlinePen(), m_shapProp);
    });
}

bool QGraphicShapeRectangle::save(tagIoParam *io)
{
    if (!QGraphicShape::save(io))
        return false;
    static_cast<IWBObject *>(io->pNode)->setPoints(m_listPoints, false);
    return true;
}

bool QGraphicShapeRectangle::read(tagIoParam *io)
{
    if (!QGraphicShape::read(io))
        return false;
    m_listPoints.clear();
    static_cast<IWBObject *>(io->pNode)->getPoints(m_listPoints);
    // A damaged file may hold any number of corners; the page drops such an object.
    return m_listPoints.size() == 2;
}
