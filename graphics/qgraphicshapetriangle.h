#ifndef QGRAPHICSHAPETRIANGLE_H
#define QGRAPHICSHAPETRIANGLE_H

#include "qgraphicpolyshape.h"

// "triangle": a right triangle: the press point, the right-angle corner below it and the pointer.
class QGraphicShapeTriangle : public QGraphicPolyShape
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

#endif // QGRAPHICSHAPETRIANGLE_H
