/*
 * Gives the freehand pens one way to build, hit-test, load, hand over and replay strokes kept as
 * point lists. straightPath supplies the path that hits widens and tests, and readStrokes passes
 * each stored list through isSane before accepting it. For a replay, frameSnapshot has to run
 * before the stroke is painted, since restoreSnapshot later copies those pixels back.
 */
#include "qpenstrokes.h"

#include "iwbobject.h"
#include "qreplayparam.h"
#include "safenumbers.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QtDebug>

namespace QPenStrokes {

bool hits(const QList<QPointF> &line, QPointF q, float dotWidth, qreal outlineWidth)
{
    if (line.isEmpty())
        return false;
    if (line.size() == 1) {
        // Half the width is cut to a whole number: a width of 7 gives 3, so with the centre at
        // column 100 the hit columns run from 97 to 102, because an integer QRect leaves out left
        // + width.
        const int h = SafeNumbers::toInt(dotWidth * 0.5f);
        const QPoint c(SafeNumbers::roundToInt(line.first().x()), SafeNumbers::roundToInt(line.first().y()));
        const QPoint p(SafeNumbers::roundToInt(q.x()), SafeNumbers::roundToInt(q.y()));
        return QRect(c.x() - h, c.y() - h, 2 * h, 2 * h).contains(p);
    }
    QPainterPathStroker stroker;
    stroker.setWidth(outlineWidth);
    return stroker.createStroke(straightPath(line)).contains(q);
}

QPainterPath straightPath(const QList<QPointF> &line)
{
    QPainterPath path;
    if (line.isEmpty())
        return path;
    path.moveTo(line.first());
    for (int i = 1; i < line.size(); ++i)
        path.lineTo(line[i]);
    return path;
}

bool isSane(const QList<QPointF> &points)
{
    for (const QPointF &p : points)
        if (!SafeNumbers::isSane(p.x()) || !SafeNumbers::isSane(p.y()))
            return false;
    return true;
}

bool readStrokes(IWBObject *element, QList<QList<QPointF>> &lines, const char *objectClass)
{
    // Strokes gather in a local list, so a damaged one found late leaves the caller's list whole;
    // on success the old strokes are replaced, even by none.
    QList<QList<QPointF>> read;
    const int count = element->getPolygonCount();
    for (int i = 0; i < count; ++i) {
        QList<QPointF> points;
        if (!element->getPolygonPoints(i, points) || points.isEmpty())
            continue;
        if (!isSane(points)) {
            qWarning("%s: damaged point list in a stored object, object not read", objectClass);
            return false;
        }
        read.append(points);
    }
    lines = read;
    return true;
}

int exchangeStrokes(QList<QList<QPointF>> &lines, unsigned int id, void *data)
{
    if (id == CopyAllStrokes) {
        auto *out = static_cast<QList<QList<QPointF>> *>(data);
        if (!out || lines.isEmpty())
            return 0;
        *out = lines;
        return int(out->size());
    }
    // Every id other than CopyAllStrokes ends up here and replaces the strokes, so callers have to
    // sort out foreign ids beforehand.
    lines.clear();
    if (const auto *in = static_cast<const QList<QList<QPointF>> *>(data))
        lines = *in;
    return int(lines.size());
}

QImage frameSnapshot(QReplayParam *replay)
{
    const QImage *frame = replay ? replay->getMemImage() : nullptr;
    if (!frame || frame->isNull())
        return QImage();
    // A deep copy: the painter keeps writing into the frame's own pixels.
    return frame->convertToFormat(QImage::Format_ARGB32_Premultiplied).copy();
}

void restoreSnapshot(QPainter *painter, const QTransform &toFrame, const QImage &snapshot, const QRectF &pageArea)
{
    if (snapshot.isNull())
        return;
    const QRect pixels = toFrame.mapRect(pageArea).toAlignedRect().intersected(snapshot.rect());
    if (pixels.isEmpty())
        return;
    painter->save();
    painter->resetTransform();
    // Source mode overwrites colour and alpha instead of blending, so the previous pass of a
    // translucent stroke is gone before the longer one is painted.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(pixels, snapshot, pixels);
    painter->restore();
}

QRect replayArea(const QRectF &rotatedBound)
{
    return QRect(SafeNumbers::roundToInt(rotatedBound.left()), SafeNumbers::roundToInt(rotatedBound.top()),
        SafeNumbers::roundToInt(rotatedBound.width()), SafeNumbers::roundToInt(rotatedBound.height()));
}

} // namespace QPenStrokes
