#ifndef QGRAPHICNORMALPEN_H
#define QGRAPHICNORMALPEN_H

#include "qgraphiclinepen.h"

#include <QObject>

// The plain pen: records pointer points as strokes, paints the newest piece straight into the
// page image while the user draws, draws itself smoothed and replays itself segment by segment.
class QGraphicNormalPen : public QGraphicLinePen, public QObject
{
public:
    QGraphicNormalPen();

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

private:
    // The strokes that may show in `area` (null: all), each one path, for vector output.
    void drawVector(QPainter *painter, const QRectF &area);
};

#endif // QGRAPHICNORMALPEN_H
