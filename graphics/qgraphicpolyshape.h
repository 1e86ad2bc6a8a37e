#ifndef QGRAPHICPOLYSHAPE_H
#define QGRAPHICPOLYSHAPE_H

#include "qgraphicshape.h"

// What the closed shapes drawn by dragging a rectangle (triangle, trapezium, diamond,
// parallelogram, hexagon) share: a fixed number of vertices built from the drag, the closed
// outline with its fill, the hit test, and save and read of the vertices. Each kind says how
// its vertices follow the drag, how replay frames are rebuilt and how its handles move.
class QGraphicPolyShape : public QGraphicShape
{
public:
    IGraphicBase *clone() override;
    void mousePress(QPointF point) override;
    void mouseRelease(QPointF point) override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    void editPointF(int index, QPointF point) override;
    int hittest(QPointF point) override;
    bool save(tagIoParam *io) override;
    // A stored vertex list of another length than the kind's is damage: refused.
    bool read(tagIoParam *io) override;

    bool getDrawPoints(QPointF &start, QPointF &end) override;

    // The number of vertices of the kind.
    virtual int kindPointCount() const = 0;

protected:
    // A new, empty object of the same kind.
    virtual QGraphicPolyShape *newSameKind() const = 0;
    // The drag corners of complete vertices.
    virtual void dragCorners(QPointF &start, QPointF &end) const = 0;
    // Number of edit handles.
    virtual int handleCount() const = 0;
    // Moves handle `index` to `point` of the own frame within the kind's limits.
    virtual void moveHandle(int index, QPointF point) = 0;

    // Whether the vertex list has the kind's length, so that fixed indexes are safe.
    bool hasKindPoints() const;
    // The smallest edit size of 16 page units in the own frame, per axis.
    QPointF minimumEditSize() const;
    // Union of the previous rectangle with `area`, grown by `margin` on every side.
    static QRectF grownUnion(const QRectF &previous, const QRectF &area, qreal margin);
    // Takes `frame` as the bound while a drag builds the shape, and leaves in m_rectUpdate its
    // union with the previous bound, grown by `margin` on every side.
    void setDragFrame(const QRectF &frame, qreal margin);
    // The drag rectangle from the press point to `point`: whole-number corner, whole-number size.
    static QRectF dragRect(QPointF press, QPointF point);
};

#endif // QGRAPHICPOLYSHAPE_H
