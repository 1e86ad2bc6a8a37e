#ifndef QSHAPEFOCUSCAP_H
#define QSHAPEFOCUSCAP_H

#include "qbasefocuscap.h"

#include <QList>

class QGraphicShape;

// The selection frame of a shape: the common frame plus a white square on every edit point.
// A straight line shows only its two ends and the menu button at its centre.
class QShapeFocusCap : public QBaseFocusCap
{
public:
    explicit QShapeFocusCap(IGraphicBase *graphic);

    int getEditPointIndex() override;
    QPointF getEditPoint() override;
    int hittest(QPointF point) override;
    void release() override;
    void drawFocus(QPainter *painter, QRectF *clip, QRectF *unused) override;
    ~QShapeFocusCap() override;

    // 4 when `point` lies on an edit point (and remembers its index), else 0.
    int hittestEditPoint(QPointF point);
    // The straight line's frame: 5 on the menu button at its centre, else the line's own hit code.
    int hittestBeelineFocus(QPointF point);
    void drawBeelineFocus(QPainter *painter, QRectF *clip, QRectF *unused);
    // A point of the shape's own frame on the page; with `rotated` the object's turn is applied
    // too (and the result truncated).
    QPointF GP2LP(QPointF point, bool rotated);

private:
    QList<QPointF> editPoints();

    int m_nHitEditPoint = -1;
};

#endif // QSHAPEFOCUSCAP_H
