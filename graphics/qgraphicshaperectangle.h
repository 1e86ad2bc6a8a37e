#ifndef QGRAPHICSHAPERECTANGLE_H
#define QGRAPHICSHAPERECTANGLE_H

#include "qgraphicboxshape.h"

// A rectangle built from one drag: its two vertices are opposite corners of the box.
class QGraphicShapeRectangle : public QGraphicBoxShape
{
public:
    QGraphicShapeRectangle();

    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;
    ~QGraphicShapeRectangle() override;

protected:
    void drawFigure(QPainter *painter, const QRectF &box) const override;
    // Mitred corners.
    QPen figurePen() const override;
    QPainterPath figureOutline(const QRectF &box) const override;
    bool figureContains(const QRectF &box, QPointF point) const override;
};

#endif // QGRAPHICSHAPERECTANGLE_H
