#ifndef QGRAPHICTEXTUREPEN_H
#define QGRAPHICTEXTUREPEN_H

#include "qfilereference.h"
#include "qgraphiclinepen.h"
#include "segmentgrid.h"

#include <QImage>

// The texture pen: strokes painted with an image file used as a repeating brush, optionally
// framed by a plain border line in the border colour. The object holds the file's path, not
// the image: the picture is read whenever the object is painted, and a file that cannot be
// read paints plain strokes in the border colour.
class QGraphicTexturePen : public QGraphicLinePen
{
public:
    QGraphicTexturePen();

    bool init(QGParam &param) override;
    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    void mousePress(QPointF point) override;
    void mouseMove(QPointF point) override;
    void mouseRelease(QPointF point) override;
    void calcBound() override;
    int modifyGraphicProp(const QString &name, int value) override;
    void setPenWidth(float width) override;
    float getPenWidth() override;
    void setPenColor(QColor color) override;
    QColor getPenColor() override;
    void drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom) override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    int hittest(QPointF point) override;
    int invoke(unsigned int id, void *data, unsigned int param) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;
    int getLastLine(QList<QPointF> &out, bool remove) override;

private:
    // The pen base's fields follow the border pen, and back.
    void mirrorBorderPen();
    void takeBorderPenFromBase();
    // The texture as an image (safe on the replay thread); null when the file cannot be read.
    QImage loadTexture() const;
    // The border colour at the full width, round caps and joins.
    QPen plainPen() const;
    // Strokes the path with the texture, over the plain border when there is one; without a
    // texture, plainly with `plain`.
    void strokeTextured(QPainter *painter, const QPainterPath &path, const QImage &texture, const QPen &plain) const;
    void paintDot(QPainter *painter, QPointF point, const QImage &texture) const;
    // Every stroke: the dots one by one, the longer strokes as one common path, so that the
    // pattern runs on from stroke to stroke.
    void paintStrokes(QPainter *painter, const QImage &texture, const QPen &plain) const;
    // The same, limited to the dots and segments that can change a pixel of `area` (page units).
    void paintStrokesNear(QPainter *painter, const QRectF &area, qreal reach, const QImage &texture, const QPen &plain);
    // One replay step: repaint around the area the object shows in, then the paced wait.
    static void textureReplayStep(QReplayParam *replay, const QRect &area);

    bool m_bBorder = false;
    // The border pen: the full stroke width and the border colour.
    tagPen m_penProp;
    QFileReference m_refTexture;
    // While a stroke is drawn: the texture read once for it and the index of its segments.
    QImage m_liveTexture;
    bool m_bLiveTextureRead = false;
    bool m_bLiveEnded = false;
    SegmentGrid<QPointF> m_liveGrid;
};

#endif // QGRAPHICTEXTUREPEN_H
