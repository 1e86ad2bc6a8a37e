#ifndef QGRAPHICSHAPEPOLYGON_H
#define QGRAPHICSHAPEPOLYGON_H

#include "qgraphicshape.h"

// "polygon": an outline through any number of points, as the recognition pen hands them over.
// It is closed, and may then be filled, when its last point equals its first; otherwise it is
// an open polyline. It has no edit points.
class QGraphicShapePolygon : public QGraphicShape
{
public:
    QGraphicShapePolygon();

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

    // The last point equals the first, coordinate by coordinate within a relative 1e-12
    // (so 0 equals only an exact 0).
    bool isClosed() const;

private:
    QPen polylinePen() const;
    void fillIfClosed(QPainter *painter);
};

#endif // QGRAPHICSHAPEPOLYGON_H
