/*
 * Changes the stacking order of the selected objects by a list of moves, each an id with its old
 * and new index. On the first execute() a subclass's plan() works out the moves from the selection
 * and an unchanged view of the page; redo, undo and replay then use the recorded entries. The
 * moves depend on each other, so they are applied in one direction and undone in the opposite one.
 * moveAll() carries them out on the real page, while replay() moves objects one at a time on a
 * temporary page.
 */
#include "qeditcmdorder.h"

#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "qcommandio.h"
#include "qeditcmdfocus.h"
#include "qpagelookup.h"
#include "qreplayparam.h"

#include <QSet>
#include <QtGlobal>

#include <algorithm>
#include <utility>

void QEditCmdOrder::release()
{
    m_listGraphicsId.clear();
    m_listOldOrder.clear();
    m_listNewOrder.clear();
    delete this;
}

void QEditCmdOrder::copyTo(QEditCmdOrder *other) const
{
    other->m_listGraphicsId = m_listGraphicsId;
    other->m_listOldOrder = m_listOldOrder;
    other->m_listNewOrder = m_listNewOrder;
}

// Entry i of the three lists describes one move, so they are only extended together, here and in
// append().
void QEditCmdOrder::prepend(int id, int oldOrder, int newOrder)
{
    m_listGraphicsId.prepend(id);
    m_listOldOrder.prepend(oldOrder);
    m_listNewOrder.prepend(newOrder);
}

void QEditCmdOrder::append(int id, int oldOrder, int newOrder)
{
    m_listGraphicsId.append(id);
    m_listOldOrder.append(oldOrder);
    m_listNewOrder.append(newOrder);
}

// Bounds that merely touch don't overlap: (0, 0, 10, 10) and (10, 0, 10, 10) give false, and so
// does a bound without width or height.
bool QEditCmdOrder::overlaps(IGraphicBase *a, IGraphicBase *b)
{
    return a->getRotateBound().intersects(b->getRotateBound());
}

// The index counts in the list without the object, since it is taken out first. An id the page
// doesn't have is skipped.
void QEditCmdOrder::moveTo(IDrawPage *page, int id, int index, QRectF &area)
{
    IGraphicBase *graphic = page->removeGraphic(id);
    if (!graphic)
        return;
    page->insertGraphicAfter(index - 1, graphic, false);
    area = area.united(graphic->getRotateBound());
}

// Works out the final order on a copy and swaps the page's whole list once, instead of changing
// the page for every move. Falls back to single moves if an id is not in the list or the list
// taken from the page differs from the copy.
void QEditCmdOrder::moveAll(IDrawPage *page, const QList<std::pair<int, int>> &moves, QRectF &area)
{
    if (moves.isEmpty())
        return;
    QList<IGraphicBase *> before;
    page->getAllGraphics(before, false);
    QList<int> ids;
    ids.reserve(before.size());
    for (IGraphicBase *graphic : std::as_const(before))
        ids.append(graphic->getGraphicID());
    // Moves stay within the page's own list, so its ids stay the same set throughout; a title
    // object joins that list when moved, which the page does itself.
    const QSet<int> held(ids.cbegin(), ids.cend());
    bool local = true;
    for (const auto &move : moves)
        local = local && held.contains(move.first);
    QList<IGraphicBase *> after = before;
    // Kept apart from area until the swap succeeds, so the fallback starts with the caller's
    // value.
    QRectF united = area;
    if (local) {
        // The same removal and insertion per move as on the page, on a copy of its order.
        for (const auto &[id, index] : moves) {
            const int from = int(std::find(ids.cbegin(), ids.cend(), id) - ids.cbegin());
            IGraphicBase *graphic = after.takeAt(from);
            ids.removeAt(from);
            // The target is clamped to the list after the removal. Moving B to 3 in A B C D leaves
            // A C D and inserts at 3, giving A C D B; an index of 9 would end at the same place.
            int to = index;
            if (index - 1 < 0 || after.isEmpty())
                to = 0;
            else if (index - 1 >= after.size())
                to = int(after.size());
            after.insert(to, graphic);
            ids.insert(to, id);
            united = united.united(graphic->getRotateBound());
        }
        QList<IGraphicBase *> all;
        page->removeAllGraphics(all);
        if (all == before) {
            page->addGraphics(after, false, false);
            area = united;
            return;
        }
        // The list was already taken off the page, so it has to go back before the single moves
        // can find their objects.
        page->addGraphics(all, false, false);
    }
    for (const auto &[id, index] : moves)
        moveTo(page, id, index, area);
}

bool QEditCmdOrder::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    // No entries yet means the moves still have to be planned; a redo must not plan again, because
    // the selection may have changed.
    const bool first = m_listGraphicsId.isEmpty();
    if (first) {
        if (!focus)
            return false;
        m_rectUpdate = focus->getGraphicsBound(true);
        QList<int> selection;
        focus->getFocusGraphicsID(selection, true);
        if (!selection.isEmpty())
            plan(PageLookup(page), selection);
        // An empty plan means that no selected object has to move, so the command fails without
        // touching or repainting the page.
        if (m_listGraphicsId.isEmpty())
            return false;
    }
    const int count = m_listGraphicsId.size();
    QList<std::pair<int, int>> moves;
    moves.reserve(count);
    for (int k = 0; k < count; ++k) {
        // Planned indices hold only if the moves run in the order the subclass counts on, which
        // appliesFromLast() decides.
        const int i = appliesFromLast() ? count - 1 - k : k;
        moves.append({m_listGraphicsId.at(i), m_listNewOrder.value(i)});
    }
    moveAll(page, moves, m_rectUpdate);
    if (!m_rectUpdate.isEmpty()) {
        updateMemImage(engine);
        if (first)
            EditFocus::drawFrames(focus, engine->getImage(), m_fViewZoom, nullptr);
    }
    return true;
}

bool QEditCmdOrder::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    const int count = m_listGraphicsId.size();
    QList<std::pair<int, int>> moves;
    moves.reserve(count);
    for (int k = 0; k < count; ++k) {
        // The reverse of the apply order.
        const int i = appliesFromLast() ? k : count - 1 - k;
        moves.append({m_listGraphicsId.at(i), m_listOldOrder.value(i)});
    }
    moveAll(page, moves, m_rectUpdate);
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    return true;
}

void QEditCmdOrder::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!replay || replay->isStop() || !replay->getTempPage())
        return;
    IDrawPage *page = replay->getTempPage();
    QRectF area(0, 0, 0, 0);
    const int count = m_listGraphicsId.size();
    for (int k = 0; k < count; ++k) {
        const int i = appliesFromLast() ? count - 1 - k : k;
        const int id = m_listGraphicsId.at(i);
        // Topic objects keep their place in a replay, and a non-null ids limits it to the objects
        // listed there.
        if (page->isTopicGraphic(id) || (ids && !ids->contains(id)))
            continue;
        moveTo(page, id, m_listNewOrder.value(i), area);
    }
    replayRepaint(replay, area, 500);
}

bool QEditCmdOrder::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    for (int i = 0; i < m_listGraphicsId.size(); ++i) {
        IWBCmd *g = node->newWBCmd(QStringLiteral("g"));
        if (!g)
            return false;
        g->setWBCmdAttribute(QStringLiteral("gid"), m_listGraphicsId.at(i));
        // The old index is written to packaged records too; this command makes no difference
        // between the two kinds.
        g->setWBCmdAttribute(QStringLiteral("old-order"), m_listOldOrder.value(i));
        g->setWBCmdAttribute(QStringLiteral("new-order"), m_listNewOrder.value(i));
        g->release();
    }
    return true;
}

bool QEditCmdOrder::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    m_listGraphicsId.clear();
    m_listOldOrder.clear();
    m_listNewOrder.clear();
    IWBCmd *child = node->getFirstWBCmd();
    while (child) {
        int id = 0;
        // A child without an id is skipped whole, so the three lists stay equally long.
        if (child->getWBCmdAttribute(QStringLiteral("gid"), id)) {
            int oldOrder = 0;
            int newOrder = 0;
            child->getWBCmdAttribute(QStringLiteral("old-order"), oldOrder);
            child->getWBCmdAttribute(QStringLiteral("new-order"), newOrder);
            append(id, oldOrder, newOrder);
        }
        child->release();
        child = node->getNextWBCmd();
    }
    return true;
}

ICommandBase *QEditCmdTopOrder::clone()
{
    auto *copy = new QEditCmdTopOrder;
    copyTo(copy);
    return copy;
}

// Walks the selection from its last entry, giving it the highest index and each earlier one the
// next lower. For B and D in A B C D E, D goes 3 to 4 and B 1 to 3. D has to move first: A B C E
// D, then A C E B D, which keeps B below D.
void QEditCmdTopOrder::plan(const PageLookup &page, const QList<int> &selection)
{
    int target = page.graphics().size() - 1;
    for (int k = selection.size() - 1; k >= 0; --k, --target) {
        const int id = selection.at(k);
        const int index = page.indexOf(id);
        // An object already at its target needs no entry but still uses up the target.
        if (index < target)
            prepend(id, index, target);
    }
}

ICommandBase *QEditCmdBottomOrder::clone()
{
    auto *copy = new QEditCmdBottomOrder;
    copyTo(copy);
    return copy;
}

// The mirror image of the top order: for B and D in A B C D E, B goes 1 to 0 and then D 3 to 1,
// giving B D A C E. The entries rely on being applied first to last.
void QEditCmdBottomOrder::plan(const PageLookup &page, const QList<int> &selection)
{
    int target = 0;
    for (int k = 0; k < selection.size(); ++k, ++target) {
        const int id = selection.at(k);
        const int index = page.indexOf(id);
        if (index > target)
            append(id, index, target);
    }
}

void QEditCmdBottomOrder::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!replay || replay->isStop() || !replay->getTempPage())
        return;
    IDrawPage *page = replay->getTempPage();
    QRectF area(0, 0, 0, 0);
    // Stacked from the bottom in entry order; the recorded indices are not used.
    int place = -1;
    for (int id : std::as_const(m_listGraphicsId)) {
        if (page->isTopicGraphic(id))
            continue;
        if (ids && !ids->contains(id)) {
            ++place;
            continue;
        }
        if (IGraphicBase *graphic = page->removeGraphic(id)) {
            page->insertGraphicAfter(place, graphic, false);
            area = area.united(graphic->getRotateBound());
            ++place;
        }
    }
    replayRepaint(replay, area, 500);
}

ICommandBase *QEditCmdPrevOrder::clone()
{
    auto *copy = new QEditCmdPrevOrder;
    copyTo(copy);
    return copy;
}

void QEditCmdPrevOrder::plan(const PageLookup &page, const QList<int> &selection)
{
    const QList<IGraphicBase *> &snapshot = page.graphics();
    const int n = snapshot.size();
    // The targets start one above the last selected object, capped at the top, and go down by one
    // per object. They don't depend on an object's own index: for A and C in A B C D, C aims at 3
    // and A at 2.
    int target = qMin(page.indexOf(selection.last()) + 1, n - 1);
    for (int k = selection.size() - 1; k >= 0; --k) {
        const int id = selection.at(k);
        const int index = page.indexOf(id);
        if (index < target) {
            IGraphicBase *graphic = page.graphicOf(id);
            if (!graphic) {
                qWarning("EditCmdPrevOrder Error:Cann't find the graphics!");
                continue;
            }
            // A move is recorded only if the object overlaps something on the way up to its
            // target; otherwise the new order would look the same. The range includes the object
            // itself, hence the id check.
            for (int j = index; j <= target && j < n; ++j) {
                IGraphicBase *other = snapshot.at(j);
                if (other->getGraphicID() != id && overlaps(other, graphic)) {
                    prepend(id, index, target);
                    break;
                }
            }
        }
        --target;
    }
}

ICommandBase *QEditCmdNextOrder::clone()
{
    auto *copy = new QEditCmdNextOrder;
    copyTo(copy);
    return copy;
}

void QEditCmdNextOrder::plan(const PageLookup &page, const QList<int> &selection)
{
    const QList<IGraphicBase *> &snapshot = page.graphics();
    // The lowest index still open. It rises with the selected objects handled, so a later one
    // can't slip below those already at the bottom.
    int floor = 0;
    for (int id : selection) {
        const int index = page.indexOf(id);
        // Already as low as it may go: with A and B selected in A B C, A stays at 0, the floor
        // becomes 1 and B stays too.
        if (index <= floor) {
            ++floor;
            continue;
        }
        IGraphicBase *graphic = page.graphicOf(id);
        if (!graphic) {
            qWarning("EditCmdNextOrder Error:Cann't find the graphics!");
            continue;
        }
        // Searches downwards for the nearest object that is overlapped and takes its index,
        // passing those that aren't. If D in A B C D overlaps only B, it goes from 3 to 1, giving
        // A D B C.
        for (int j = qMin(index - 1, int(snapshot.size()) - 1); j >= floor; --j) {
            IGraphicBase *other = snapshot.at(j);
            if (other->getGraphicID() != id && overlaps(other, graphic)) {
                append(id, index, j);
                break;
            }
        }
        ++floor;
    }
}
