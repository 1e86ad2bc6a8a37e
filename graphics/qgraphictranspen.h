#ifndef QGRAPHICTRANSPEN_H
#define QGRAPHICTRANSPEN_H

#include "qgraphiclinepen.h"
#include "segmentgrid.h"

// The highlighter: a translucent stroke painted as one straight-segment outline, so that a
// stroke crossing itself does not darken where it overlaps. The colour's alpha is the opacity,
// and it is the one freehand pen whose opacity can be edited.
class QGraphicTransPen : public QGraphicLinePen
{
public:
    QGraphicTransPen();

    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    void mousePress(QPointF point) override;
    void mouseMove(QPointF point) override;
    void mouseRelease(QPointF point) override;
    void calcBound() override;
    int modifyGraphicProp(const QString &name, int value) override;
    void setOpacity(float opacity) override;
    float getOpacity() override;
    void drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom) override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    int hittest(QPointF point) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    bool read(tagIoParam *io) override;
    int getLastLine(QList<QPointF> &out, bool remove) override;

private:
    // The highlighter pen: the colour, the width in whole pixels, round caps.
    QPen highlightPen() const;
    // A one-point stroke: a disc of the pen's width.
    void paintDot(QPainter *painter, QPointF point) const;
    // Lays the whole last stroke afresh over `back`; notes what the page then shows.
    void paintWholeStroke(QPixmap &page, QPixmap &back, float zoom);

    // What the page image held after the last live paint: the stroke's first `points` points
    // laid over `back`. Both images' keys change whenever anything else paints on them.
    struct LiveInk
    {
        qint64 page = 0;
        qint64 back = 0;
        float zoom = 0;
        int lines = 0;
        int points = 0;
    };
    LiveInk m_live;
    SegmentGrid<QPointF> m_liveGrid;
    bool m_bLiveEnded = false;
};

#endif // QGRAPHICTRANSPEN_H
