#ifndef QEDITCMDFOCUS_H
#define QEDITCMDFOCUS_H

#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "safenumbers.h"

#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

// Small steps that the selection-based edit commands share.
namespace EditFocus {

// Paints the selection frames over the page image; a null clip paints them all.
inline void drawFrames(IFocusGraphicsMgr *focus, QPixmap *image, float zoom, QRectF *clip)
{
    if (!focus || !image || image->isNull() || focus->isEmpty())
        return;
    QPainter painter(image);
    focus->drawFocus(&painter, zoom, clip, nullptr);
}

// The bounding rectangle of what the widget shows, in its own pixels; empty without a widget
// and for a hidden one.
inline QRect visibleRect(QWidget *view)
{
    return view ? view->visibleRegion().boundingRect() : QRect();
}

// A private copy takes the ids its twin got on the page: a group is numbered from the group's
// id exactly as the page numbered the twin, so the copy and the twin stay alike.
inline void takeIds(IGraphicBase *copy, IGraphicBase *twin)
{
    int id = twin->getGraphicID();
    if (twin->isGraphicSubType(QStringLiteral("group")))
        copy->invoke(105, &id, 0);
    else
        copy->setGraphicID(id);
}

// The number in the comma-separated part `index` of a stored text such as "12.50, -3.00"; a
// missing, unreadable or absurd part gives 0.
inline float numberAt(const QString &text, int index)
{
    bool ok = false;
    const float value = text.section(QLatin1Char(','), index, index).trimmed().toFloat(&ok);
    return ok && SafeNumbers::isSane(value) ? value : 0.0f;
}

} // namespace EditFocus

#endif // QEDITCMDFOCUS_H
