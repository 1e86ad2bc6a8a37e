#ifndef QGRAPHICSHAPEELLIPSE_H
#define QGRAPHICSHAPEELLIPSE_H

#include "qgraphicshape.h"

// An ellipse built from one drag: the ellipse inscribed in the box whose opposite corners are
// its two vertices. Stored by whole-pixel centre and radii.
class QGraphicShapeEllipse : public QGraphicShape
{
public:
    QGraphicShapeEllipse();

    void release() override;
    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    void mousePress(QPointF point) override;
    void mouseMove(QPointF point) override;
    void mouseRelease(QPointF point) override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    int hittest(QPointF point) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;
    ~QGraphicShapeEllipse() override;

protected:
    // The second vertex for a drag from the first vertex to `point`.
    virtual QPointF dragCorner(QPointF point);
    // Paints the ellipse inscribed in `box` (own frame, transform already set): the fill
    // inside the outline, then the outline.
    void paintEllipse(QPainter *painter, const QRectF &box);
    // draw() without the link flag.
    void drawEllipse(QPainter *painter, QRectF *clip, bool antialias);
};

#endif // QGRAPHICSHAPEELLIPSE_H
