#ifndef QGRAPHICBOXSHAPE_H
#define QGRAPHICBOXSHAPE_H

#include "qgraphicshape.h"

// What the shapes drawn as one box share (rectangle, ellipse, circle): two vertices at opposite
// corners of the box, the drag that moves the second, the figure inscribed in the box painted
// with its fill inside the outline, its hit test, and the replay that grows the box. Each kind
// says which figure it is.
class QGraphicBoxShape : public QGraphicShape
{
public:
    void mousePress(QPointF point) override;
    void mouseMove(QPointF point) override;
    void mouseRelease(QPointF point) override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    int hittest(QPointF point) override;
    void replay(QPainter *painter, QReplayParam *replay) override;

protected:
    // The second vertex for a drag from the first vertex to `point`.
    virtual QPointF dragCorner(QPointF point);
    // Draws the figure inscribed in `box` with the painter's pen and brush.
    virtual void drawFigure(QPainter *painter, const QRectF &box) const = 0;
    // The pen of the figure's outline.
    virtual QPen figurePen() const;
    // The figure's outline inscribed in `box`, for the hit test.
    virtual QPainterPath figureOutline(const QRectF &box) const = 0;
    // Whether `point` (own frame) lies inside the figure inscribed in `box`.
    virtual bool figureContains(const QRectF &box, QPointF point) const = 0;

    // Paints the figure inscribed in `box` (own frame, transform already set): the fill inside
    // the outline, then the outline.
    void paintBox(QPainter *painter, const QRectF &box);
    // draw() without the link flag.
    void drawBox(QPainter *painter, QRectF *clip, bool antialias);
};

#endif // QGRAPHICBOXSHAPE_H
