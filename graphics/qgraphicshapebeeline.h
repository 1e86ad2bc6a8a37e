#ifndef QGRAPHICSHAPEBEELINE_H
#define QGRAPHICSHAPEBEELINE_H

#include "qgraphicshape.h"

// The straight line of the line tool: two ends, an optional marker at each (arrow, square,
// round, diamond), never filled. A free end snaps to the nearest multiple of 45 degrees when
// it lies within the class-wide tolerance of it.
class QGraphicShapeBeeline : public QGraphicShape
{
public:
    QGraphicShapeBeeline();

    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    void mousePress(QPointF point) override;
    void mouseMove(QPointF point) override;
    void mouseRelease(QPointF point) override;
    void calcBound() override;
    // "marker-start" and "marker-end" besides the shape's properties.
    int modifyGraphicProp(const QString &name, int value) override;
    void setStartCapStyle(LineCapStyle cap) override;
    LineCapStyle getStartCapStyle() override;
    void setEndCapStyle(LineCapStyle cap) override;
    LineCapStyle getEndCapStyle() override;
    QColor getFillColor() override;
    void drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom) override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    void editPointF(int index, QPointF point) override;
    int hittest(QPointF point) override;
    // 1: sets the snap tolerance to `param` degrees.
    int invoke(unsigned int id, void *data, unsigned int param) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;
    ~QGraphicShapeBeeline() override;

    int getEditPoints(QList<QPointF> &points) override;

    // Snap tolerance in degrees; 0 or less switches snapping off.
    static int m_nMinAngle;

private:
    // `point` snapped against `anchor` to the nearest multiple of 45 degrees when within the
    // tolerance.
    static QPointF snap(QPointF point, QPointF anchor);
    bool hasMarker() const;
};

#endif // QGRAPHICSHAPEBEELINE_H
