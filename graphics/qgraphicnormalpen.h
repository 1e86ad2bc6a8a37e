#ifndef QGRAPHICNORMALPEN_H
#define QGRAPHICNORMALPEN_H

#include "qgraphicpen.h"

#include <QObject>

// The plain pen: records pointer points as strokes, paints the newest piece straight into the
// page image while the user draws, draws itself smoothed and replays itself segment by segment.
class QGraphicNormalPen : public QGraphicPen, public QObject
{
public:
    QGraphicNormalPen();

    void release() override;
    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    void mousePress(QPointF point) override;
    void mouseMove(QPointF point) override;
    void mouseRelease(QPointF point) override;
    void calcBound() override;
    void drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom) override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    int hittest(QPointF point) override;
    int invoke(unsigned int id, void *data, unsigned int param) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;
    int addLine(QList<QPointF> &points) override;
    int getLastLine(QList<QPointF> &out, bool remove) override;

private:
    // The strokes in drawing order, in the object's own frame.
    QList<QList<QPointF>> m_listLines;
};

#endif // QGRAPHICNORMALPEN_H
