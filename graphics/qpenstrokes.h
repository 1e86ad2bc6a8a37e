#ifndef QPENSTROKES_H
#define QPENSTROKES_H

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

class IWBObject;
class QPainter;
class QReplayParam;

// What the freehand pens share about their stroke lists: the bound, the hit test, the checked
// read of stored point lists, and the replay steps that redraw a stroke over a snapshot.
namespace QPenStrokes {

// The smallest rectangle holding every point of every stroke, grown by `grow` on every side;
// (0, 0, 0, 0) without points.
template<typename P> QRectF bound(const QList<QList<P>> &lines, qreal grow)
{
    bool first = true;
    qreal left = 0, top = 0, right = 0, bottom = 0;
    for (const QList<P> &line : lines) {
        for (const P &p : line) {
            if (first || p.x() < left)
                left = p.x();
            if (first || p.x() > right)
                right = p.x();
            if (first || p.y() < top)
                top = p.y();
            if (first || p.y() > bottom)
                bottom = p.y();
            first = false;
        }
    }
    if (first)
        return QRectF(0, 0, 0, 0);
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-grow, -grow, grow, grow);
}

// Whether `q` (in the object's frame) hits the stroke. A dot is hit inside the whole-pixel
// square of side 2 * int(dotWidth / 2) centred on it; a longer stroke inside the outline of
// `outlineWidth` around the straight path through its points.
bool hits(const QList<QPointF> &line, QPointF q, float dotWidth, qreal outlineWidth);

// The straight path through the points.
QPainterPath straightPath(const QList<QPointF> &line);

// True when every coordinate is finite and within the page range.
bool isSane(const QList<QPointF> &points);

// Reads every polyline child of the element as a stroke, skipping empty ones. A stored number
// that is not finite or far beyond any page means a damaged element: false, with one warning
// naming the object's class, and `lines` untouched.
bool readStrokes(IWBObject *element, QList<QList<QPointF>> &lines, const char *objectClass);

// The whole-stroke exchange of the polyline pens: 86 copies every stroke out (0 without strokes
// or a list to fill), 87 replaces them all (none for null data); both answer the stroke count.
enum StrokeRequest : unsigned int { CopyAllStrokes = 86, ReplaceAllStrokes = 87 };
int exchangeStrokes(QList<QList<QPointF>> &lines, unsigned int id, void *data);

// A copy of the replay's frame, taken before a stroke is replayed over it.
QImage frameSnapshot(QReplayParam *replay);

// Puts the snapshot back over the page area, in the frame pixels that the painter's transform
// `toFrame` (the one it had before the object's own transform was applied) maps it to.
void restoreSnapshot(QPainter *painter, const QTransform &toFrame, const QImage &snapshot, const QRectF &pageArea);

// The page area a replayed object covers, in whole pixels: its transformed bound.
QRect replayArea(const QRectF &rotatedBound);

} // namespace QPenStrokes

#endif // QPENSTROKES_H
