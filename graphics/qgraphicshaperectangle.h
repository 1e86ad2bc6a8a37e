#ifndef QGRAPHICSHAPERECTANGLE_H
#define QGRAPHICSHAPERECTANGLE_H

#include "qgraphicshape.h"

// A rectangle built from one drag: its two vertices are opposite corners of the box.
class QGraphicShapeRectangle : public QGraphicShape
{
public:
    QGraphicShapeRectangle();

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
    ~QGraphicShapeRectangle() override;
};

#endif // QGRAPHICSHAPERECTANGLE_H
