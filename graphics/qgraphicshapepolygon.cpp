#include "qgraphicshapepolygon.h"

#include "iwbobject.h"
#include "qreplayparam.h"
#include "tagioparam.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Edit masks: width, colour, opacity and dash style; fill too once the outline is closed.
constexpr int OpenMask = 27;
constexpr int ClosedMask = 31;

bool sameCoordinate(qreal a, qreal b)
{
    return qAbs(a - b) <= 1e-12 * qMin(qAbs(a), qAbs(b));
}

} // namespace

QGraphicShapePolygon::QGraphicShapePolygon()
{
    m_nCanModifyItems = OpenMask;
}

QString QGraphicShapePolygon::getGraphicSubType() const
{
    return QStringLiteral("polygon");
}

IGraphicBase *QGraphicShapePolygon::clone()
{
    auto *copy = new QGraphicShapePolygon;
    cloneShape(copy);
    return copy;
}

void QGraphicShapePolygon::mousePress(QPointF point)
{
    startDrag(point, 1);
}

void QGraphicShapePolygon::mouseMove(QPointF point)
{
    m_listPoints.append(point);
    const QPointF press = m_pointPrev[1];
    const QRectF area = QRectF(QPointF(roundHalfUp(press.x()), roundHalfUp(press.y())),
        QPointF(roundHalfUp(point.x()), roundHalfUp(point.y())))
                            .normalized();
    // The whole union grows at every step, so the area covers every point received so far.
    const qreal margin = 10.0 + m_shapProp.pen.fWidth;
    m_rectUpdate = area.united(m_rectUpdate).adjusted(-margin, -margin, margin, margin);
}

void QGraphicShapePolygon::mouseRelease(QPointF)
{
    calcBound();
    // Too small to keep: the creating command refuses an object with an empty bound.
    if (m_rectGraphic.width() < 10 && m_rectGraphic.height() < 10)
        m_rectGraphic = QRectF();
    if (isClosed())
        m_nCanModifyItems = ClosedMask;
}

bool QGraphicShapePolygon::isClosed() const
{
    if (m_listPoints.isEmpty())
        return false;
    const QPointF &first = m_listPoints.first();
    const QPointF &last = m_listPoints.last();
    return sameCoordinate(first.x(), last.x()) && sameCoordinate(first.y(), last.y());
}

QPen QGraphicShapePolygon::polylinePen() const
{
    QPen pen = outlinePen();
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void QGraphicShapePolygon::fillIfClosed(QPainter *painter)
{
    if (!m_shapProp.brush.bFill || !isClosed())
        return;
    raiseFaintFill();
    fillChimbShape(painter, m_listPoints);
}

void QGraphicShapePolygon::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    beginPaint(painter, clip, antialias);
    fillIfClosed(painter);
    painter->setPen(polylinePen());
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(m_listPoints.constData(), int(m_listPoints.size()));
    painter->restore();

    QGraphicBase::draw(painter, clip, antialias);
}

int QGraphicShapePolygon::hittest(QPointF point)
{
    const int linkHit = QGraphicBase::hittest(point);
    if (linkHit != 0)
        return linkHit;
    const QPointF q = LP2GP(point);
    if (m_shapProp.brush.bFill && solidShapeHittest(q))
        return bodyHitCode();
    if (m_listPoints.isEmpty())
        return 0;

    // Always a ring: an open polyline is also hit along the segment back to its start.
    const QPainterPath path = vertexRing();
    if (isClosed()) {
        QPainterPath area = path;
        area.closeSubpath();
        area.setFillRule(Qt::OddEvenFill);
        if (area.intersects(QRectF(q - QPointF(1, 1), QSizeF(2, 2))))
            return bodyHitCode();
    }
    return strokeContains(path, m_shapProp.pen.fWidth + 5.0, q) ? bodyHitCode() : 0;
}

void QGraphicShapePolygon::replay(QPainter *painter, QReplayParam *replay)
{
    if (!painter || !replay || replay->isStop())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    setGraphicsTransform(painter);
    const QPen pen = polylinePen();
    painter->setPen(pen);

    const QRect repaint = replayRepaintRect();
    for (int i = 1; i < m_listPoints.size() && !replay->isStop(); ++i) {
        painter->drawLine(m_listPoints[i - 1], m_listPoints[i]);
        replayStep(replay, repaint);
    }
    // A stopped replay still leaves the whole outline on the frame.
    fillIfClosed(painter);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(m_listPoints.constData(), int(m_listPoints.size()));
    replayStep(replay, repaint);
    painter->restore();
}

bool QGraphicShapePolygon::save(tagIoParam *io)
{
    return saveWithVertices(io);
}

bool QGraphicShapePolygon::read(tagIoParam *io)
{
    if (!QGraphicShape::read(io))
        return false;
    static_cast<IWBObject *>(io->pNode)->getPoints(m_listPoints);
    // A damaged object is dropped by the page, but must stay safe to draw until then.
    if (!isReadPointListSane(m_listPoints)) {
        m_listPoints.clear();
        return false;
    }
    completeReadBound();
    return true;
}
