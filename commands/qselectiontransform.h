#ifndef QSELECTIONTRANSFORM_H
#define QSELECTIONTRANSFORM_H

#include "idrawpage.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "iwbcmd.h"
#include "qreplayparam.h"

#include <QHash>
#include <QList>
#include <QRectF>

// Steps shared by the move, resize and rotate commands.
namespace SelectionTransform {

// Finds the page's graphics by id. A page looks each id up along its list, so a large selection
// is looked up through one table of the page's ordinary graphics; the title area's graphics are
// still found through the page.
class GraphicLookup
{
public:
    GraphicLookup(IDrawPage *page, int wanted) : m_pPage(page)
    {
        if (wanted < 16)
            return;
        QList<IGraphicBase *> all;
        page->getAllGraphics(all, false);
        m_table.reserve(all.size());
        for (IGraphicBase *graphic : std::as_const(all))
            m_table.insert(graphic->getGraphicID(), graphic);
    }
    IGraphicBase *find(int id) const
    {
        if (IGraphicBase *graphic = m_table.value(id, nullptr))
            return graphic;
        return m_pPage->getGraphic(id);
    }

private:
    IDrawPage *m_pPage;
    QHash<int, IGraphicBase *> m_table;
};

// Applies `change(index, graphic)` to each graphic of the page named in `ids`, uniting its
// rotated bound before and after into `dirty`. Ids the page no longer holds are skipped.
template<typename Change> void applyToIds(IDrawPage *page, const QList<int> &ids, QRectF &dirty, Change change)
{
    dirty = QRectF(0, 0, 0, 0);
    const GraphicLookup lookup(page, int(ids.size()));
    for (int i = 0; i < ids.size(); ++i) {
        IGraphicBase *graphic = lookup.find(ids.at(i));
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
    const GraphicLookup lookup(page, int(ids.size()));
    for (int i = 0; i < ids.size(); ++i) {
        const int id = ids.at(i);
        if (page->isTopicGraphic(id) || (filter && !filter->contains(id)))
            continue;
        if (IGraphicBase *graphic = lookup.find(id)) {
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
