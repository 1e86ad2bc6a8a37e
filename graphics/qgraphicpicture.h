#ifndef QGRAPHICPICTURE_H
#define QGRAPHICPICTURE_H

#include "qfilereference.h"
#include "qgraphicbase.h"

#include <QImage>

// What the image and the stamp share: one picture file scaled into the object's rectangle,
// its hit test, its replay and its stored form ("x", "y", "width", "height", "xlink:href").
//
// The picture is decoded at the first draw and kept; a later change of the file keeps showing
// the picture already decoded (clones and replays decode their own).
class QGraphicPicture : public QGraphicBase
{
public:
    QColor getPenColor() override;
    void drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom) override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    int hittest(QPointF point) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

protected:
    // The common state and the file; the clone decodes its own picture.
    void clonePicture(QGraphicPicture *target);
    // The picture fills the rectangle less 2 pixels on every side.
    void paintPicture(QPainter *painter, const QImage &picture) const;

    QFileReference m_file;
    QImage m_image;
};

#endif // QGRAPHICPICTURE_H
