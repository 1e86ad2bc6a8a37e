#ifndef QGRAPHICSHAPEARC_H
#define QGRAPHICSHAPEARC_H

#include "qgraphicshape.h"

class QPainterPath;

// "arc": a circular arc traced with the compasses. The user places the centre (invoke 102),
// opens the compasses to a radius (invoke 103) and swings the drawing leg around. Angles are
// degrees, counter-clockwise on the screen from the positive x axis, as Qt's arcs take them.
// The vertex list holds the arc's start and end points, which are its edit points.
class QGraphicShapeArc : public QGraphicShape
{
public:
    // invoke ids: the centre (data a QPoint*), the radius (data a float*), the assistant (param).
    enum InvokeId : unsigned int { SetCentre = 102, SetRadius = 103, ShowAssistant = 137 };

    QGraphicShapeArc();

    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    void mousePress(QPointF point) override;
    void mouseMove(QPointF point) override;
    void mouseRelease(QPointF point) override;
    void calcBound() override;
    void drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom) override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    void editPointF(int index, QPointF point) override;
    int hittest(QPointF point) override;
    int invoke(unsigned int id, void *data, unsigned int param) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    bool save(tagIoParam *io) override;
    // The stored end points are kept when there are two of them; otherwise they are computed
    // again from the angles, so that the handles always have both points.
    bool read(tagIoParam *io) override;
    int getEditPoints(QList<QPointF> &points) override;

    // Whether an angle (0..360) lies on the arc, both ends included.
    bool contains(float angle) const;
    // The signed turn, in degrees, from the previous pointer point to `point` about the centre:
    // positive when the pointer turned counter-clockwise on the screen.
    float calcRotateAngle(QPointF point) const;
    // The angle of `point` seen from the centre, in (0, 360]: straight right is 360, not 0.
    float pointerAngle(QPointF point) const;
    // The point of the circle at `angle`.
    QPointF pointAt(float angle) const;
    // Paints the tracing aid: both radii, a small angle arc, the sweep and the arc's length.
    void drawAssistant(QPainter *painter);

    float startAngle() const { return m_fStartAngle; }
    float sweepAngle() const { return m_fSweepAngle; }
    QPointF centre() const { return m_pointCenter; }
    float radius() const { return m_fRadius; }
    bool isAssistantShown() const { return m_bAssistant; }

    // The aid's angle text: the whole degrees of the sweep and the degree sign.
    static QString sweepLabel(float sweep);
    // The arc length label for a screen `heightMM` millimetres and `heightPixels` pixels tall.
    static QString lengthLabel(float sweep, float radius, int heightMM, int heightPixels);

protected:
    virtual QGraphicShapeArc *newSameKind() const;
    // Centre, straight to the arc's start, then along the arc.
    QPainterPath arcPath() const;
    // The whole-pixel square the arc is drawn in.
    QRect drawSquare() const;
    QPen arcPen() const;
    // Paints the shape in its own frame with `sweep` in sixteenths of a degree.
    virtual void paintShape(QPainter *painter, int sweep16);
    // paintShape() with the object's transform and the arc's pen; the painter's state is kept.
    void paintSweep(QPainter *painter, int sweep16);
    // draw() without the link flag: the whole sweep, within `pageClip` (page coordinates) when
    // one is given.
    void drawWhole(QPainter *painter, const QRectF *pageClip, bool antialias);
    // Whether each replay frame first paints back what lay under the object, so that a growing
    // translucent shape does not pile up.
    virtual bool restoresReplayBackground() const;
    // The page area of the aid's texts and angle arc, so that repaints cover them.
    QRectF assistantArea() const;

    float m_fStartAngle = 0.0f;
    float m_fSweepAngle = 0.0f;
    QPointF m_pointCenter;
    QPointF m_pointPrevious;
    float m_fRadius = 0.0f;
    bool m_bAssistant = true;
};

#endif // QGRAPHICSHAPEARC_H
