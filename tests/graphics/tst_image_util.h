#ifndef TST_IMAGE_UTIL_H
#define TST_IMAGE_UTIL_H

// Pictures for the image and stamp tests, and objects made ready to draw them.

#include "fakes/releasegraphic.h"

#include "qgparam.h"
#include "qgraphicimage.h"
#include "qgraphicsigil.h"
#include "sharedtypes.h"
#include "tagfilegraphicinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <memory>

using ImagePtr = std::unique_ptr<QGraphicImage, ReleaseGraphic>;
using SigilPtr = std::unique_ptr<QGraphicSigil, ReleaseGraphic>;
using GraphicPtr = std::unique_ptr<IGraphicBase, ReleaseGraphic>;

// A picture of four coloured quarters, so that a scaled, moved or mirrored copy shows where
// each part went; `tint` tells two pictures apart.
inline QImage quarters(int w, int h, int tint = 0)
{
    QImage picture(w, h, QImage::Format_ARGB32);
    QPainter p(&picture);
    p.fillRect(0, 0, w / 2, h / 2, QColor(255, tint, 0));
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(0, 255, tint));
    p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(tint, 0, 255));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(255, 255, tint));
    return picture;
}

inline bool savePicture(const QImage &picture, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return picture.save(path, "PNG");
}

// An image of the file in the rectangle (left, top, width, height).
inline ImagePtr makeImage(const QString &path, const QRect &rect)
{
    ImagePtr image(new QGraphicImage);
    tagFileGraphicInfo info {path, rect};
    QGParam param(&info);
    image->init(param);
    return image;
}

// A stamp of the file and size, clicked at `at`.
inline SigilPtr makeSigil(const QString &path, QSize size, QPointF at)
{
    SigilPtr sigil(new QGraphicSigil);
    tagSigil record {size, path};
    QGParam param(&record);
    sigil->init(param);
    sigil->mousePress(at);
    return sigil;
}

#endif // TST_IMAGE_UTIL_H
