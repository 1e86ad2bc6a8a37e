#ifndef QSELECTIONTRANSFORM_H
#define QSELECTIONTRANSFORM_H

#include "idrawpage.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "iwbcmd.h"
#include "qreplayparam.h"

#include <QList>
#include <QRectF>

// Steps shared by the move, resize and rotate commands.
namespace SelectionTransform {

// Applies `change(index, graphic)` to each graphic of the page named in `ids`, uniting its
// rotated bound before and after into `dirty`. Ids the page no longer holds are skipped.
template<typename Change> void applyToIds(IDrawPage *page, const QList<int> &ids, QRectF &dirty, Change change)
{
    dirty = QRectF(0, 0, 0, 0);
    for (int i = 0; i < ids.size(); ++i) {
        IGraphicBase *graphic = page->getGraphic(ids.at(i));
        if (!graphic)
            continue;
        dirty = dirty.united(graphic->getRotateBound());
        change(i, graphic);
        dirty = dirty.united(graphic->getRotateBound());
    }
}

// The graphics of the replay's temporary page that a replay changes, with the index of each id:
// the title area and ids outside the filter are left out.
struct Gathered
{
    QList<IGraphicBase *> graphics;
    QList<int> positions;
};

inline Gathered gather(QReplayParam *replay, const QList<int> &ids, const QList<int> *filter)
{
    Gathered out;
    IDrawPage *page = replay ? replay->getTempPage() : nullptr;
    if (!page)
        return out;
    for (int i = 0; i < ids.size(); ++i) {
        const int id = ids.at(i);
        if (page->isTopicGraphic(id) || (filter && !filter->contains(id)))
            continue;
        if (IGraphicBase *graphic = page->getGraphic(id)) {
            out.graphics.append(graphic);
            out.positions.append(i);
        }
    }
    return out;
}

// Reads the first child element of a command element, whatever its tag; false when none.
template<typename Reader> bool readFirstChild(IWBCmd *node, Reader reader)
{
    IWBCmd *child = node->getFirstWBCmd();
    if (!child)
        return false;
    const bool ok = reader(child);
    child->release();
    return ok;
}

} // namespace SelectionTransform

#endif // QSELECTIONTRANSFORM_H
