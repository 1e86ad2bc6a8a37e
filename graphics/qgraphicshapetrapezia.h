#ifndef QGRAPHICSHAPETRAPEZIA_H
#define QGRAPHICSHAPETRAPEZIA_H

#include "qgraphicpolyshape.h"

// "trapezia": a right trapezium: vertical left side, short top edge, long bottom base.
class QGraphicShapeTrapezia : public QGraphicPolyShape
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

#endif // QGRAPHICSHAPETRAPEZIA_H
