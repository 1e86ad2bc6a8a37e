#ifndef QGRAPHICFLATPEN_H
#define QGRAPHICFLATPEN_H

#include "qgraphiclinepen.h"

// The chisel-nib pen: a straight nib as long as the width's diagonal, held at 45 degrees, so
// that the line is thick across the nib and thin along it. Each segment is painted as the
// parallelogram the nib sweeps.
class QGraphicFlatPen : public QGraphicLinePen
{
public:
    QGraphicFlatPen();

    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    void mousePress(QPointF point) override;
    void mouseMove(QPointF point) override;
    void calcBound() override;
    void drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom) override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    int hittest(QPointF point) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    bool read(tagIoParam *io) override;

    // The nib swept from p1 to p2, with the painter's pen and brush.
    void drawLine(QPainter *painter, QPointF p1, QPointF p2);

private:
    // The pen and brush of every flat-pen painting: a 2-unit outline and a solid fill.
    void setNib(QPainter *painter) const;
    // A one-point stroke: the nib swept by one unit to the right.
    void drawDot(QPainter *painter, QPointF point);
};

#endif // QGRAPHICFLATPEN_H
