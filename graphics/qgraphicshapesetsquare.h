#ifndef QGRAPHICSHAPESETSQUARE_H
#define QGRAPHICSHAPESETSQUARE_H

#include "qgraphicshapearc.h"

// "pie": the circular sector of an arc, closed through the centre and fillable.
class QGraphicShapeSetsquare : public QGraphicShapeArc
{
public:
    QGraphicShapeSetsquare();

    QString getGraphicSubType() const override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    int hittest(QPointF point) override;

protected:
    QGraphicShapeArc *newSameKind() const override;
    void paintShape(QPainter *painter, int sweep16) override;
    bool restoresReplayBackground() const override;
};

#endif // QGRAPHICSHAPESETSQUARE_H
