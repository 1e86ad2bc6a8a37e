#ifndef QGRAPHICSHAPEELLIPSE_H
#define QGRAPHICSHAPEELLIPSE_H

#include "qgraphicboxshape.h"

// An ellipse built from one drag: the ellipse inscribed in the box whose opposite corners are
// its two vertices. Stored by whole-pixel centre and radii.
class QGraphicShapeEllipse : public QGraphicBoxShape
{
public:
    QGraphicShapeEllipse();

    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;
    ~QGraphicShapeEllipse() override;

protected:
    void drawFigure(QPainter *painter, const QRectF &box) const override;
    QPainterPath figureOutline(const QRectF &box) const override;
    // Inside the ellipse itself, not a circle of the box's half width.
    bool figureContains(const QRectF &box, QPointF point) const override;
};

#endif // QGRAPHICSHAPEELLIPSE_H
