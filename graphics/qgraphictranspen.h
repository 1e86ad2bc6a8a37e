#ifndef QGRAPHICTRANSPEN_H
#define QGRAPHICTRANSPEN_H

#include "qgraphiclinepen.h"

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
};

#endif // QGRAPHICTRANSPEN_H
