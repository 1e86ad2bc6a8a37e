#ifndef QGRAPHICPEN_H
#define QGRAPHICPEN_H

#include "qgraphicbase.h"

#include <QList>
#include <QPainterPath>
#include <QPen>

// Common base of the freehand pens: the pen properties, their editing by name, their part of
// the stored element, and the two operations by which strokes move between pen objects.
class QGraphicPen : public QGraphicBase
{
public:
    QGraphicPen();

    bool init(QGParam &param) override;
    // A finished stroke: the bound, and all of the pen to repaint.
    void mouseRelease(QPointF point) override;
    QString getGraphicType() const override;
    int modifyGraphicProp(const QString &name, int value) override;
    void setPenWidth(float width) override;
    float getPenWidth() override;
    void setPenColor(QColor color) override;
    QColor getPenColor() override;
    int invoke(unsigned int id, void *data, unsigned int param) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

    // Appends a copy of the points as a new stroke.
    virtual int addLine(QList<QPointF> &points);
    // Appends the last stroke's points to `out`; -1 when there is no stroke.
    virtual int getLastLine(QList<QPointF> &out, bool remove);

    // One piece of the midpoint smoothing of three consecutive points: it runs from p0 to the
    // midpoint m2 of p1 and p2, as a cubic curve (controls m1, p1) or, where the stroke stops
    // or doubles back, as the three lines p0-m1, m1-p1, p1-m2.
    struct SmoothPiece
    {
        QPointF p0;
        QPointF m1;
        QPointF p1;
        QPointF m2;
        bool straight = false;
    };
    static SmoothPiece smoothPiece(QPointF p0, QPointF p1, QPointF p2);
    // Adds the piece to a path, starting with its own move to p0.
    static void addPiece(QPainterPath &path, const SmoothPiece &piece);
    // Paints the piece: the lines one by one, or the curve as a stroked path.
    static void paintPiece(QPainter *painter, const SmoothPiece &piece);

protected:
    // The stroke pen: the colour, the width truncated to whole pixels, round caps and joins.
    QPen strokePen() const;
    // A one-point stroke: a disc of the pen's diameter.
    void paintDot(QPainter *painter, QPointF point) const;
    // The device area a clipped painter can still change, or a null rectangle when unclipped.
    static QRectF paintableArea(QPainter *painter);
    // False when a stroke whose points lie in `box` (own coordinates), painted at most `reach`
    // beyond them, cannot change a pixel of `area`. Strokes are painted one by one, so skipping
    // such a stroke leaves the picture as it was.
    static bool mayShow(QPainter *painter, const QRectF &area, const QRectF &box, qreal reach);
    // The device area (of paintableArea) in the painter's current frame, grown by the same
    // margins as mayShow, so that meetsArea never leaves out what mayShow would keep; null when
    // the frame cannot be inverted (then nothing may be left out).
    static QRectF ownFrameArea(QPainter *painter, const QRectF &area);
    // Whether `box`, painted at most `reach` beyond it, meets an area of ownFrameArea.
    static bool meetsArea(const QRectF &ownArea, const QRectF &box, qreal reach);
    // Copies the common state and the pen properties into a freshly made clone.
    void clonePen(QGraphicPen *target);

    float m_fPenWidth = 1.0f;
    QColor m_colorPen = QColor("yellow");
    LineCapStyle m_nStartCap = CAP_NONE;
    LineCapStyle m_nEndCap = CAP_NONE;
    Qt::PenStyle m_nPenStyle = Qt::SolidLine;
};

#endif // QGRAPHICPEN_H
