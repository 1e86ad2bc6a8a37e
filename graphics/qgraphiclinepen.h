#ifndef QGRAPHICLINEPEN_H
#define QGRAPHICLINEPEN_H

#include "qgraphicpen.h"

#include <QList>
#include <QPointF>

class IWBObject;

// The freehand pens whose strokes are plain point lists (the normal pen, the highlighter, the
// flat pen and the texture pen): the stroke list itself, its exchange with the commands, its
// part of the stored element, and the stroke-by-stroke operations of the pen base.
class QGraphicLinePen : public QGraphicPen
{
public:
    void release() override;
    // 86 and 87, the whole-stroke exchange; the rest as the pen base answers it.
    int invoke(unsigned int id, void *data, unsigned int param) override;
    // The pen's element with a polyline child per stroke.
    bool save(tagIoParam *io) override;
    // Appends the stroke and computes the bound again.
    int addLine(QList<QPointF> &points) override;
    // Hands out the last stroke; a removal computes the bound again.
    int getLastLine(QList<QPointF> &out, bool remove) override;

protected:
    // A new stroke of one point, as a press starts it.
    void startLine(QPointF point);
    // A press of the highlighter and texture pens: a new stroke, the update area at the rounded
    // point, both previous points there.
    void pressAt(QPointF point);
    // The point added to the last stroke (to a new one when there is none), as a move adds it.
    void extendLine(QPointF point);
    // Copies the pen properties and the strokes into a freshly made clone.
    void cloneLines(QGraphicLinePen *copy);
    // A polyline child per stroke, in drawing order.
    void saveLines(IWBObject *element);
    // The stored strokes through QPenStrokes::readStrokes, then the bound; false, with the
    // strokes untouched, for a damaged point list.
    bool readLines(IWBObject *element, const char *objectClass);
    // Appends the last stroke's points to `out` and removes the stroke when asked, leaving the
    // bound as it was; -1 without strokes.
    int takeLastLine(QList<QPointF> &out, bool remove);
    // Whether `q` (in the object's frame) hits a stroke; see QPenStrokes::hits.
    bool hitsLines(QPointF q, float dotWidth, qreal outlineWidth) const;

    // The strokes in drawing order, in the object's own frame.
    QList<QList<QPointF>> m_listLines;
};

#endif // QGRAPHICLINEPEN_H
