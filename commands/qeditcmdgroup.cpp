/*
 * Joins the selected objects into one group and takes it apart again, keeping ids and stacking
 * places between runs instead of object pointers. The first execute reads the selection, records
 * ids and places, and learns the id the page gives the group; a group id of -1 marks that this has
 * not happened yet. Redo, replay and a command read from a stored node go by the recorded ids, so
 * they find their members only under those ids. Undo finds the group by its id and puts the
 * members back by place.
 */
#include "qeditcmdgroup.h"

#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "isombrix.h"
#include "qcommandio.h"
#include "qeditcmdfocus.h"
#include "qpagelookup.h"
#include "qreplayparam.h"

void QEditCmdGroup::release()
{
    m_listGraphicsId.clear();
    m_listOrder.clear();
    delete this;
}

ICommandBase *QEditCmdGroup::clone()
{
    auto *copy = new QEditCmdGroup;
    copy->m_nGroupId = m_nGroupId;
    copy->m_listGraphicsId = m_listGraphicsId;
    copy->m_listOrder = m_listOrder;
    return copy;
}

bool QEditCmdGroup::execute(IPelanor *engine, void *, unsigned int)
{
    ISombrix *sombrix = engine ? engine->getSombrix() : nullptr;
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    // A redo must not read the selection again, as it may hold other objects by then; it reuses
    // the recorded lists.
    const bool first = m_nGroupId == -1;
    if (first) {
        if (!focus)
            return false;
        m_listGraphicsId.clear();
        m_listOrder.clear();
        focus->getFocusGraphicsID(m_listGraphicsId, true);
        m_rectUpdate = focus->getGraphicsBound(true);
        // Places are looked up while the members are still on the page, since taking them off
        // shifts what lies above. The two lists run in parallel: ids 7 and 9 at places 1 and 3
        // give the order 1, 3.
        const PageLookup lookup(page);
        for (int id : std::as_const(m_listGraphicsId))
            m_listOrder.append(lookup.indexOf(id));
        focus->clear();
    }
    IGraphicBase *group = sombrix ? sombrix->newGraphic(QStringLiteral("group")) : nullptr;
    if (!group)
        return false;
    QList<IGraphicBase *> members;
    // An id the page no longer holds comes back as null and is skipped, so a redo groups whatever
    // is left.
    for (IGraphicBase *graphic : PageLookup(page).takeAll(m_listGraphicsId)) {
        if (graphic) {
            graphic->setLock(false);
            members.append(graphic);
        }
    }
    // No page owns the new group yet, so it is released here. On a first run the group id is still
    // -1, and the next execute starts from the selection again.
    if (members.isEmpty()) {
        group->release();
        return false;
    }
    group->invoke(102, &members, 0);
    m_rectUpdate = m_rectUpdate.united(group->getRotateBound());
    // A redo sets the known id before adding, so that a later undo finds the group under it. A
    // first run can read the id only after the page has taken the group.
    if (!first) {
        group->setGraphicID(m_nGroupId);
        page->addGraphic(group, false, false);
    } else {
        page->addGraphic(group, true, false);
        m_nGroupId = group->getGraphicID();
        focus->addFocusGraphic(group);
    }
    if (!m_rectUpdate.isEmpty()) {
        updateMemImage(engine);
        if (first) {
            engine->setCurGraphic(focus->getFirstFocusGraphic());
            EditFocus::drawFrames(focus, engine->getImage(), m_fViewZoom, nullptr);
        }
    }
    return true;
}

bool QEditCmdGroup::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    if (IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr()) {
        // The area of the frames is read before they are cleared, so that the repaint also wipes
        // them.
        m_rectUpdate = focus->getGraphicsBound(true);
        focus->clear();
    }
    IGraphicBase *group = page->removeGraphic(m_nGroupId);
    if (!group)
        return false;
    // The engine must not keep a pointer to the group, which is released below.
    if (engine->getCurGraphic() == group)
        engine->setCurGraphic(nullptr);
    m_rectUpdate = m_rectUpdate.united(group->getRotateBound());
    QList<IGraphicBase *> members;
    // The members are fetched before the group is released, because they go back on the page as
    // objects of their own.
    group->invoke(103, &members, 1);
    group->release();
    // Each member goes in after the place below its old one. In a page A, B, C, D with B and D
    // grouped, A and C remain; places 1 and 3 put B after 0 and D after 2, which restores the
    // order. Place 0 is passed as -1.
    const int count = qMin(members.size(), m_listOrder.size());
    for (int k = 0; k < count; ++k)
        page->insertGraphicAfter(m_listOrder.at(k) - 1, members.at(k), false);
    // Members without a recorded place go on top rather than being lost.
    for (int k = count; k < members.size(); ++k)
        page->addGraphic(members.at(k), false, false);
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    return true;
}

void QEditCmdGroup::replay(QReplayParam *replay, QList<int> *ids)
{
    // The filter is asked for the group's id, not for those of its members; a null filter lets the
    // step through.
    if (!replay || replay->isStop() || (ids && !ids->contains(m_nGroupId)) || !replay->getTempPage())
        return;
    IDrawPage *page = replay->getTempPage();
    IPelanor *engine = replay->getPelanor();
    ISombrix *sombrix = engine ? engine->getSombrix() : nullptr;
    IGraphicBase *group = sombrix ? sombrix->newGraphic(QStringLiteral("group")) : nullptr;
    if (!group)
        return;
    QList<IGraphicBase *> members;
    for (IGraphicBase *graphic : PageLookup(page).takeAll(m_listGraphicsId))
        if (graphic)
            members.append(graphic);
    if (members.isEmpty()) {
        group->release();
        return;
    }
    group->invoke(102, &members, 0);
    QRectF area = group->getRotateBound();
    group->setGraphicID(m_nGroupId);
    page->addGraphic(group, false, false);
    replayRepaint(replay, area, 0);
}

bool QEditCmdGroup::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    node->setWBCmdAttribute(QStringLiteral("gid"), m_nGroupId);
    for (int k = 0; k < m_listGraphicsId.size(); ++k) {
        IWBCmd *g = node->newWBCmd(QStringLiteral("g"));
        if (!g)
            return false;
        g->setWBCmdAttribute(QStringLiteral("gid"), m_listGraphicsId.at(k));
        // value() gives 0 for an id without a recorded place, so a shorter order list does not
        // stop the save.
        g->setWBCmdAttribute(QStringLiteral("order"), m_listOrder.value(k));
        g->release();
    }
    return true;
}

bool QEditCmdGroup::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    int groupId = 0;
    if (!node->getWBCmdAttribute(QStringLiteral("gid"), groupId))
        return false;
    m_nGroupId = groupId;
    m_listGraphicsId.clear();
    m_listOrder.clear();
    IWBCmd *child = node->getFirstWBCmd();
    while (child) {
        int id = 0;
        int order = 0;
        // A child lacking either number is dropped whole, which keeps ids and places paired by
        // index.
        if (child->getWBCmdAttribute(QStringLiteral("gid"), id)
            && child->getWBCmdAttribute(QStringLiteral("order"), order)) {
            m_listGraphicsId.append(id);
            m_listOrder.append(order);
        }
        child->release();
        child = node->getNextWBCmd();
    }
    return true;
}
