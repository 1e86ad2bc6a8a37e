/*
 * Draws and hit-tests the selection frame of a shape, with a square handle on each edit point. The
 * points are fetched from the shape on every use and mapped to the page by GP2LP, so handles
 * follow the shape as it changes. hittestEditPoint remembers which handle was hit, and
 * getEditPointIndex and getEditPoint answer from that, so a hit test has to come first. A locked
 * object neither shows its handles nor reports hits on them.
 */
#include "qshapefocuscap.h"

#include "qgraphicshape.h"
#include "safenumbers.h"

#include <QPainter>
#include <QPixmap>

QShapeFocusCap::QShapeFocusCap(IGraphicBase *graphic) : QBaseFocusCap(graphic) { }

QShapeFocusCap::~QShapeFocusCap() = default;

void QShapeFocusCap::release()
{
    // The object must have been created with new, and no caller may touch it after this call.
    delete this;
}

QList<QPointF> QShapeFocusCap::editPoints()
{
    QList<QPointF> points;
    if (QGraphicShape *shape = dynamic_cast<QGraphicShape *>(m_pGraphic))
        shape->getEditPoints(points);
    return points;
}

int QShapeFocusCap::getEditPointIndex()
{
    return m_nHitEditPoint;
}

QPointF QShapeFocusCap::getEditPoint()
{
    const QList<QPointF> points = editPoints();
    // The index dates from the last hit test, while the points are fresh and may be fewer by now.
    if (m_nHitEditPoint < 0 || m_nHitEditPoint >= points.size())
        return QPointF(0, 0);
    return GP2LP(points.at(m_nHitEditPoint), true);
}

QPointF QShapeFocusCap::GP2LP(QPointF point, bool rotated)
{
    const QPointF t = m_pGraphic->getTranslate();
    const QSizeF s = m_pGraphic->getScaleRate();
    const QPointF c = m_pGraphic->getGraphicBound().center();
    // Order matters: shift, mirror about the bound's centre, scale about it, then turn. With the
    // centre at x = 100, a shift of 10, a horizontal flip and a scale of 2, x = 80 goes to 90, 110
    // and finally 120.
    qreal x = point.x() + t.x();
    qreal y = point.y() + t.y();
    if (m_pGraphic->isHFlip())
        x = 2 * c.x() - x;
    if (m_pGraphic->isVFlip())
        y = 2 * c.y() - y;
    x = float(c.x() + (x - c.x()) * s.width());
    y = float(c.y() + (y - c.y()) * s.height());
    if (!rotated || m_pGraphic->getRotateAngle() == 0.0f)
        return QPointF(x, y);
    const QPointF turned = turn(QPointF(x, y), c, 1);
    return QPointF(SafeNumbers::toInt(turned.x()), SafeNumbers::toInt(turned.y()));
}

int QShapeFocusCap::hittestEditPoint(QPointF point)
{
    const QList<QPointF> points = editPoints();
    const QPointF p(QGraphicBase::roundHalfUp(point.x()), QGraphicBase::roundHalfUp(point.y()));
    // Where handles overlap, the first point in the list wins. Each hit square is centred on the
    // turned point but stays upright itself.
    for (int i = 0; i < points.size(); ++i) {
        const QPointF g = GP2LP(points.at(i), true);
        if (QRectF(SafeNumbers::toInt(g.x() - 8), SafeNumbers::toInt(g.y() - 8), 16, 16).contains(p)) {
            m_nHitEditPoint = i;
            return 4;
        }
    }
    m_nHitEditPoint = -1;
    return 0;
}

int QShapeFocusCap::hittestBeelineFocus(QPointF point)
{
    const QPointF c = m_pGraphic->getGraphicBound().center();
    if (QRectF(c.x() - 8, c.y() - 8, 16, 16).contains(point))
        return 5;
    return m_pGraphic->hittest(point);
}

int QShapeFocusCap::hittest(QPointF point)
{
    if (m_pGraphic->hitTestHyperlink(point) == 6)
        return 6;
    // Edit points win over the knob and the menu button they may cover.
    if (!m_pGraphic->isLock() && hittestEditPoint(point) != 0)
        return 4;
    // A straight line bypasses the common frame's hit test, just as drawFocus bypasses its
    // drawing.
    if (m_pGraphic->isGraphicSubType(QStringLiteral("beeline")))
        return hittestBeelineFocus(point);
    return QBaseFocusCap::hittest(point);
}

void QShapeFocusCap::drawBeelineFocus(QPainter *painter, QRectF *, QRectF *)
{
    const QPointF c = m_pGraphic->getGraphicBound().center();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawPixmap(
        QRect(QGraphicBase::roundHalfUp(c.x() - 8), QGraphicBase::roundHalfUp(c.y() - 8), 16, 16), menuButton());
    painter->restore();
}

void QShapeFocusCap::drawFocus(QPainter *painter, QRectF *clip, QRectF *unused)
{
    if (!painter)
        return;
    if (m_pGraphic->isGraphicSubType(QStringLiteral("beeline")))
        drawBeelineFocus(painter, clip, unused);
    else
        QBaseFocusCap::drawFocus(painter, clip, unused);
    if (m_pGraphic->isLock())
        return;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const float angle = m_pGraphic->getRotateAngle();
    // The painter carries the turn here, so the points below are mapped with rotated = false;
    // passing true would turn them twice.
    if (angle != 0.0f) {
        const QPointF c = m_pGraphic->getGraphicBound().center();
        painter->translate(c);
        painter->rotate(angle);
        painter->translate(-c);
    }
    painter->setBrush(Qt::white);
    const QList<QPointF> points = editPoints();
    for (const QPointF &point : points) {
        const QPointF g = GP2LP(point, false);
        painter->drawRect(QRectF(g.x() - 8, g.y() - 8, 16, 16));
    }
    painter->restore();
}
