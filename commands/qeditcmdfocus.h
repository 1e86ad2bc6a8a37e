#ifndef QEDITCMDFOCUS_H
#define QEDITCMDFOCUS_H

#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "qpagelookup.h"
#include "qreplayparam.h"
#include "safenumbers.h"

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
    focus->drawFocusOn(image, zoom, clip);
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

// Calls `change(graphic)` for each object of the page named in `ids`; ids the page no longer
// holds are skipped.
template<typename Change> void forEachOnPage(IDrawPage *page, const QList<int> &ids, Change change)
{
    const PageLookup lookup(page);
    for (int id : ids)
        if (IGraphicBase *graphic = lookup.graphicOf(id))
            change(graphic);
}

// Calls `change(graphic)` for each object of a replay's page named in `ids`, except title
// objects and those the filter leaves out.
template<typename Change>
void forEachReplayed(IDrawPage *page, const QList<int> &ids, const QList<int> *filter, Change change)
{
    for (int id : ids) {
        if (page->isTopicGraphic(id) || (filter && !filter->contains(id)))
            continue;
        if (IGraphicBase *graphic = page->getGraphic(id))
            change(graphic);
    }
}

// Takes the objects a command put on the page off it again (with their selection frames, which
// must not outlive them) and answers the area they covered.
inline QRectF removeAdded(IDrawPage *page, IFocusGraphicsMgr *focus, const QList<IGraphicBase *> &added)
{
    QRectF area(0, 0, 0, 0);
    QList<int> ids;
    ids.reserve(added.size());
    for (IGraphicBase *graphic : added)
        ids.append(graphic->getGraphicID());
    const QList<IGraphicBase *> twins = PageLookup(page).takeAll(ids);
    for (int k = 0; k < ids.size(); ++k) {
        const int id = ids.at(k);
        IGraphicBase *twin = twins.at(k);
        if (!twin)
            continue;
        if (focus)
            focus->removeFocusGraphic(id);
        area = area.united(twin->getRotateBound());
        twin->release();
    }
    return area;
}

// Puts copies of the objects a command added on a replay's page, except title objects and those
// the filter leaves out, and answers the area they cover.
inline QRectF replayAdded(IDrawPage *page, const QList<IGraphicBase *> &added, QList<int> *ids)
{
    QRectF area(0, 0, 0, 0);
    for (IGraphicBase *graphic : added) {
        const int id = graphic->getGraphicID();
        if (page->isTopicGraphic(id) || (ids && !ids->contains(id)))
            continue;
        IGraphicBase *twin = graphic->clone();
        if (!twin)
            continue;
        page->addGraphic(twin, false, false);
        area = area.united(twin->getRotateBound());
    }
    return area;
}

} // namespace EditFocus

#endif // QEDITCMDFOCUS_H
