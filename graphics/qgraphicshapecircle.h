#ifndef QGRAPHICSHAPECIRCLE_H
#define QGRAPHICSHAPECIRCLE_H

#include "qgraphicshapeellipse.h"

// A circle: an ellipse whose drag is held to a square, with a dot at its centre that is also hit.
class QGraphicShapeCircle : public QGraphicShapeEllipse
{
public:
    QGraphicShapeCircle();

    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    int hittest(QPointF point) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    ~QGraphicShapeCircle() override;

protected:
    QPointF dragCorner(QPointF point) override;

private:
    // The 2 x 2 dot at `centre` (own frame) in the pen colour, unscaled.
    void paintCentreDot(QPainter *painter, QPointF centre);
};

#endif // QGRAPHICSHAPECIRCLE_H
