#ifndef QGRAPHICSHAPE_H
#define QGRAPHICSHAPE_H

#include "qgraphicbase.h"

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPen>

#include <functional>

// Common base of the geometric shapes: pen and fill properties, the vertex list in the
// object's own frame, the bound rule, property editing by name, the common part of save and
// read, and a replay that grows the shape from its drag points.
//
// The bound always equals the box of the vertices grown by pen width + 5 on every side.
class QGraphicShape : public QGraphicBase
{
public:
    QGraphicShape();
    ~QGraphicShape() override;

    // Every shape is made by new and ends here.
    void release() override;
    bool init(QGParam &param) override;
    QString getGraphicType() const override;
    void calcBound() override;
    int modifyGraphicProp(const QString &name, int value) override;
    void setPenWidth(float width) override;
    float getPenWidth() override;
    void setPenColor(QColor color) override;
    QColor getPenColor() override;
    void setPenStyle(Qt::PenStyle style) override;
    Qt::PenStyle getPenStyle() override;
    void setFillColor(QColor color) override;
    QColor getFillColor() override;
    void setOpacity(float opacity) override;
    float getOpacity() override;
    void drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom) override;
    void editPointF(int index, QPointF point) override;
    // 83: moves edit point `param` to the page point that `data` (a QPointF*) gives.
    int invoke(unsigned int id, void *data, unsigned int param) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

    // Number of vertices.
    virtual int getShapePointCount();
    // The drag corners (start, end) from which calcPoints() rebuilds the current vertices;
    // false when the shape has too few vertices.
    virtual bool getDrawPoints(QPointF &start, QPointF &end);
    // Appends the vertices the shape has when dragged from `start` to `end`.
    virtual void calcPoints(QPointF start, QPointF end, QList<QPointF> &points);
    // Appends the edit handles in the object's own frame, in handle order; returns the list's count.
    virtual int getEditPoints(QList<QPointF> &points);

    // Fills the closed polygon through `points` minus a band of the pen's width along every
    // edge, so that the fill never lies under the outline. False when nothing is left to fill.
    bool fillChimbShape(QPainter *painter, const QList<QPointF> &points);
    // Whether a point of the object's own frame lies inside the convex vertex polygon (edges count).
    bool solidShapeHittest(QPointF point);
    // Side of `point` against the line through `a` and `b`: -1 above, 1 below, -2 left of and 2
    // right of a vertical line, 0 on it; with `outsideCode` a point on the line but beyond the
    // segment's box gives 10.
    int pointPosToLine(QPointF point, QPointF a, QPointF b, bool outsideCode);
    // After a vertex moved and calcBound() ran: corrects the translation so that every vertex
    // that was not moved keeps its page position. `oldCentre` is the centre of
    // getGraphicBound() taken before calcBound().
    void adjustPositionByEditPoint(QPointF oldCentre);
    // After vertices moved: computes the bound again and corrects the translation as above.
    void reboundAfterEdit();
    // "stroke": new RGB from the low 24 bits, alpha kept; returns the old colour packed.
    int modifyStroke(int value);
    // "fill": 0 clears the fill (colour kept); else new RGB, alpha kept, filled. Returns the old
    // fill colour packed, or 0 when it was not filled.
    int modifyFill(int value);

    // The edit point that an index of -1 stands for.
    static int m_nEditPointIndex;

protected:
    // save() of the shape's own part and the vertex list, as the drawn shapes store them.
    bool saveWithVertices(tagIoParam *io);
    // Copies the shape properties and the vertices into a clone of the same class.
    void cloneShape(QGraphicShape *target);
    // The outline pen: colour, width truncated to whole pixels, dash style.
    QPen outlinePen() const;
    // The pen width truncated to whole pixels (0 for a width that is not a positive number).
    int wholePenWidth() const;
    // A fill alpha below 0.1 would hide the fill of recognised shapes: it is raised to 1.0.
    void raiseFaintFill();
    // Starts a drag-built shape: `count` copies of the press point, empty repaint rectangle.
    void startDrag(QPointF point, int count);
    // Moves the second vertex of a two-vertex box shape to `corner` and leaves in m_rectUpdate
    // the union of the old and new boxes grown by the whole-pixel pen width + 5.
    void dragSecondVertex(QPointF corner);
    // Opens a painter pass of draw() in page coordinates: saves the state, adds `clip` to the
    // painter's clip (except in replay mode, where the page has set the clip), antialiasing.
    // The caller restores the painter.
    void beginPagePaint(QPainter *painter, QRectF *clip, bool antialias);
    // beginPagePaint(), then the object's transform.
    void beginPaint(QPainter *painter, QRectF *clip, bool antialias);
    // Replays a two-vertex box shape growing in twenty steps from its first vertex to its
    // second; `paintFrame` paints the shape for the box from the first vertex to the current
    // corner, in page coordinates of the painter (it sets the object's transform itself).
    void replayGrowingBox(
        QPainter *painter, QReplayParam *replay, const std::function<void(QPainter *, const QRectF &)> &paintFrame);
    // Number of frames of a replay that grows a shape from its drag points.
    static constexpr int ReplayFrameCount = 20;
    // Runs the frames of a replay that moves a point from `start` to `end` in equal steps:
    // each paints back the frame as it was before this object, calls `paintFrame` with the
    // point's position (exactly `end` in the last frame) and the frame's index, and requests
    // the repaint. Ends early when the replay is stopped.
    void replayFrames(QPainter *painter, QReplayParam *replay, QPointF start, QPointF end,
        const std::function<void(QPointF, int)> &paintFrame);
    // The frame of a replay as it was before the replay drew this object.
    static QImage replaySnapshot(QReplayParam *replay);
    // Paints back the snapshot's pixels under the object's page bound (in the painter's page
    // coordinates; the snapshot is in view pixels).
    void restoreReplayBackground(QPainter *painter, const QImage &snapshot, QReplayParam *replay);
    // The page rectangle a replay step repaints: the whole-pixel page bound of the object.
    QRect replayRepaintRect();
    // The box of the vertices: the bound shrunk by the margin.
    QRectF vertexBox() const;
    // The vertices as a path closed by a last line back to the first vertex.
    QPainterPath vertexRing() const;
    // Whether `point` (own frame) lies in a stroke of `width` along `path`.
    static bool strokeContains(const QPainterPath &path, qreal width, QPointF point);

    tagShap m_shapProp;
    QList<QPointF> m_listPoints;
};

#endif // QGRAPHICSHAPE_H
