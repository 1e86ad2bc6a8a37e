/*
 * Keeps the strokes of a pen as lists of plain points and offers derived pens the shared steps:
 * start and extend a stroke, clone, save, read and hit-test. A stroke begins with startLine or
 * pressAt and grows at its end through extendLine, so the last list is the one being drawn.
 */
#include "qgraphiclinepen.h"

#include "iwbobject.h"
#include "qpenstrokes.h"
#include "safenumbers.h"
#include "tagioparam.h"

void QGraphicLinePen::release()
{
    m_listLines.clear();
    delete this;
}

int QGraphicLinePen::invoke(unsigned int id, void *data, unsigned int param)
{
    // The two whole-list exchanges are answered here, as the list belongs to this class; other ids
    // go on to the pen base.
    if (id == QPenStrokes::CopyAllStrokes || id == QPenStrokes::ReplaceAllStrokes)
        return QPenStrokes::exchangeStrokes(m_listLines, id, data);
    return QGraphicPen::invoke(id, data, param);
}

bool QGraphicLinePen::save(tagIoParam *io)
{
    if (!QGraphicPen::save(io))
        return false;
    saveLines(static_cast<IWBObject *>(io->pNode));
    return true;
}

int QGraphicLinePen::addLine(QList<QPointF> &points)
{
    m_listLines.append(points);
    calcBound();
    return 0;
}

int QGraphicLinePen::getLastLine(QList<QPointF> &out, bool remove)
{
    const int result = takeLastLine(out, remove);
    // Only a removal changes the strokes, so a plain look keeps the bound.
    if (result == 0 && remove)
        calcBound();
    return result;
}

void QGraphicLinePen::startLine(QPointF point)
{
    m_listLines.append(QList<QPointF> {point});
}

void QGraphicLinePen::pressAt(QPointF point)
{
    startLine(point);
    m_rectUpdate = QRectF(SafeNumbers::roundToInt(point.x()), SafeNumbers::roundToInt(point.y()), 0, 0);
    m_pointPrev[0] = point;
    m_pointPrev[1] = point;
}

void QGraphicLinePen::extendLine(QPointF point)
{
    // A move without a press before it opens a stroke of its own, since last() needs a non-empty
    // list.
    if (m_listLines.isEmpty())
        m_listLines.append(QList<QPointF>());
    m_listLines.last().append(point);
}

void QGraphicLinePen::cloneLines(QGraphicLinePen *copy)
{
    clonePen(copy);
    copy->m_listLines = m_listLines;
}

void QGraphicLinePen::saveLines(IWBObject *element)
{
    for (QList<QPointF> &line : m_listLines)
        element->setPoints(line, true);
}

bool QGraphicLinePen::readLines(IWBObject *element, const char *objectClass)
{
    if (!QPenStrokes::readStrokes(element, m_listLines, objectClass))
        return false;
    completeReadBound();
    return true;
}

int QGraphicLinePen::takeLastLine(QList<QPointF> &out, bool remove)
{
    if (m_listLines.isEmpty())
        return -1;
    // Appended after whatever out already holds; with no strokes the result is -1 and out is
    // untouched.
    out.append(m_listLines.last());
    if (remove)
        m_listLines.removeLast();
    return 0;
}

bool QGraphicLinePen::hitsLines(QPointF q, float dotWidth, qreal outlineWidth) const
{
    for (const QList<QPointF> &line : m_listLines)
        if (QPenStrokes::hits(line, q, dotWidth, outlineWidth))
            return true;
    return false;
}
