/*
 * Draws, hits and replays a circle by reusing the ellipse code and adding a centre dot. dragCorner
 * replaces the pointer with a corner of equal width and height, so the inherited code sees a
 * square box. Painting puts the figure first and the dot over it, and hit testing tries the dot
 * only after the ellipse reports nothing.
 */
#include "qgraphicshapecircle.h"
#include "safenumbers.h"

#include <QPainter>

#include <cstdlib>

QGraphicShapeCircle::QGraphicShapeCircle() = default;

QGraphicShapeCircle::~QGraphicShapeCircle() = default;

QString QGraphicShapeCircle::getGraphicSubType() const
{
    return QStringLiteral("circle");
}

IGraphicBase *QGraphicShapeCircle::clone()
{
    QGraphicShapeCircle *copy = new QGraphicShapeCircle;
    cloneShape(copy);
    return copy;
}

QPointF QGraphicShapeCircle::dragCorner(QPointF point)
{
    // The side is the mean of the drag's whole-pixel width and height; the square opens
    // towards the pointer.
    const QPointF a = m_listPoints.first();
    const int dx = SafeNumbers::toInt(point.x() - a.x());
    const int dy = SafeNumbers::toInt(point.y() - a.y());
    // Integer division drops a half. From corner (10, 10) to pointer (50, -10), dx is 40 and dy is
    // -20, so s is 30 and the result is (40, -20).
    const int s = (std::abs(dx) + std::abs(dy)) / 2;
    return QPointF(dx < 0 ? a.x() - s : a.x() + s, dy < 0 ? a.y() - s : a.y() + s);
}

void QGraphicShapeCircle::paintCentreDot(QPainter *painter, QPointF centre)
{
    // Only translation and rotation: the dot keeps its size whatever the scale.
    const bool identity = m_fRotateAngle == 0.0f && m_sizeScale == QSizeF(1, 1) && m_pointTranslate.isNull()
        && m_nHFlip == 1 && m_nVFlip == 1;
    if (!identity) {
        const QPointF c = m_rectGraphic.center();
        QTransform t;
        t.translate(m_pointTranslate.x(), m_pointTranslate.y());
        t.translate(c.x(), c.y());
        t.rotate(m_fRotateAngle);
        t.translate(-c.x(), -c.y());
        // The transform is combined with the painter's current one and stays set on return, so a
        // caller that paints further needs its own save and restore.
        painter->setTransform(t, true);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(m_shapProp.pen.color, Qt::SolidPattern));
    painter->drawEllipse(QRect(SafeNumbers::toInt(centre.x() - 1.0), SafeNumbers::toInt(centre.y() - 1.0), 2, 2));
}

void QGraphicShapeCircle::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    drawBox(painter, clip, antialias);
    if (m_listPoints.size() >= 2) {
        beginPagePaint(painter, clip, antialias);
        paintCentreDot(painter, m_listPoints.at(0) + (m_listPoints.at(1) - m_listPoints.at(0)) * 0.5);
        painter->restore();
    }
    QGraphicBase::draw(painter, clip, antialias);
}

int QGraphicShapeCircle::hittest(QPointF point)
{
    const int code = QGraphicShapeEllipse::hittest(point);
    if (code != 0 || m_listPoints.size() < 2)
        return code;
    const QPointF local = LP2GP(point);
    // Half the side of the hit square: a pen of 1 gives 2, a pen of 6 gives 3 and a pen of 20
    // gives 5.
    const qreal h = qBound(2.0, 0.5 * m_shapProp.pen.fWidth, 5.0);
    const QPointF c = m_rectGraphic.center();
    return QRectF(c.x() - h, c.y() - h, 2 * h, 2 * h).contains(local) ? bodyHitCode() : 0;
}

void QGraphicShapeCircle::replay(QPainter *painter, QReplayParam *replay)
{
    // Unlike draw(), the replay shows the fill with its own alpha, however faint.
    replayGrowingBox(painter, replay, [this](QPainter *p, const QRectF &box) {
        // The full transform must be undone before the dot is painted, because paintCentreDot adds
        // its own translation and rotation.
        p->save();
        setGraphicsTransform(p);
        paintBox(p, box);
        p->restore();
        paintCentreDot(p, box.center());
    });
}
