#ifndef QGRAPHICBRUSHPEN_H
#define QGRAPHICBRUSHPEN_H

#include "qbrushpointf.h"
#include "qgraphicpen.h"

#include <QElapsedTimer>

// The brush: every point gets its own width from how fast the pointer moved since the previous
// one (fast thin, slow thick, up to twice the base width), one unit at most per point, so the
// line swells and tapers. The widths are stored with the points; the hit test uses the base
// width alone.
class QGraphicBrushPen : public QGraphicPen
{
public:
    QGraphicBrushPen();

    void release() override;
    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    void mousePress(QPointF point) override;
    void mouseMove(QPointF point) override;
    void calcBound() override;
    int modifyGraphicProp(const QString &name, int value) override;
    void setPenWidth(float width) override;
    void drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom) override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    int hittest(QPointF point) override;
    int invoke(unsigned int id, void *data, unsigned int param) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

    // Strokes travel with their widths (invoke 81 and 82); the plain-point versions of the pen
    // base stay as they are and do nothing.
    using QGraphicPen::addLine;
    using QGraphicPen::getLastLine;
    int addLine(QList<QBrushPointF> &points);
    int getLastLine(QList<QBrushPointF> &out, bool remove);

    // The width of a new point at p1 after the previous point p2, from the time since the
    // previous point; advances the clock and the current width.
    static float calcCurPenWidth(QPointF p1, QPointF p2);

    // Milliseconds since the previous point, restarting the count. Tests hand in their own
    // source to drive the widths; null gives back the wall clock.
    using ElapsedSource = qint64 (*)();
    static void setElapsedSource(ElapsedSource source);

    // The width computation of the stroke being drawn: one for all brush pens, since only one
    // stroke is drawn at a time.
    static float m_fOrgPenWidth;
    static float m_fCurPenWidth;
    static QElapsedTimer m_oTime;

private:
    static qint64 restartClock();
    // A one-point stroke: a disc of that point's width.
    void paintDot(QPainter *painter, const QBrushPointF &point) const;
    // Paints the stroke's segments; with a non-null `ownArea` (of ownFrameArea) only those that
    // can reach it.
    void paintStroke(QPainter *painter, const QList<QBrushPointF> &line, const QRectF &ownArea = QRectF()) const;
    QList<QList<QPointF>> plainLines() const;

    // The strokes in drawing order, in the object's own frame, each point with its width.
    QList<QList<QBrushPointF>> m_listLines;

    static ElapsedSource m_pfnElapsed;
};

#endif // QGRAPHICBRUSHPEN_H
