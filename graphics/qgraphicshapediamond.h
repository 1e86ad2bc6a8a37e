#ifndef QGRAPHICSHAPEDIAMOND_H
#define QGRAPHICSHAPEDIAMOND_H

#include "qgraphicpolyshape.h"

// "diamond": a diamond whose vertices sit at the middles of the drag rectangle's sides.
class QGraphicShapeDiamond : public QGraphicPolyShape
{
public:
    QString getGraphicSubType() const override;
    void mouseMove(QPointF point) override;
    void calcPoints(QPointF start, QPointF end, QList<QPointF> &points) override;
    int getEditPoints(QList<QPointF> &points) override;
    int kindPointCount() const override;

protected:
    QGraphicPolyShape *newSameKind() const override;
    void dragCorners(QPointF &start, QPointF &end) const override;
    int handleCount() const override;
    void moveHandle(int index, QPointF point) override;
};

#endif // QGRAPHICSHAPEDIAMOND_H
