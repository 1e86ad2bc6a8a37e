/*
 * Adapts the shared polygon shape to four vertices, set from a drag and edited by moving whole
 * edges.
 */
#ifndef QGRAPHICSHAPEPARALLELOGRAM_H
#define QGRAPHICSHAPEPARALLELOGRAM_H

#include "qgraphicpolyshape.h"

// "parallelogram": a parallelogram whose horizontal edges each cover half of the drag width.
class QGraphicShapeParallelogram : public QGraphicPolyShape
{
public:
    QString getGraphicSubType() const override;
    void mouseMove(QPointF point) override;
    void calcPoints(QPointF start, QPointF end, QList<QPointF> &points) override;
    // Gives the middles of the edges, not the vertices; handle k lies between vertices k and (k +
    // 1) % 4.
    int getEditPoints(QList<QPointF> &points) override;
    int kindPointCount() const override;

protected:
    QGraphicPolyShape *newSameKind() const override;
    void dragCorners(QPointF &start, QPointF &end) const override;
    int handleCount() const override;
    void moveHandle(int index, QPointF point) override;
};

#endif // QGRAPHICSHAPEPARALLELOGRAM_H
