#ifndef QGRAPHICSHAPEHEXAGON_H
#define QGRAPHICSHAPEHEXAGON_H

#include "qgraphicpolyshape.h"

// "hexagon": a hexagon with horizontal top and bottom edges and a vertex at each side's middle.
class QGraphicShapeHexagon : public QGraphicPolyShape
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

#endif // QGRAPHICSHAPEHEXAGON_H
