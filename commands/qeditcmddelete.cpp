/*
 * Collects the selected ids in init, moves those objects from the page into the command in
 * execute, and moves them back in unexecute. While deleted, the objects belong to the command, and
 * release destroys those still held. Replay works from the ids alone on the temporary page and
 * keeps no objects. A record holds the ids first, then each held object with its stacking index.
 */
#include "qeditcmddelete.h"

#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "ipelanor.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qreplayparam.h"

bool QEditCmdDelete::init(QCmdParam &param)
{
    QEditCommand::init(param);
    IFocusGraphicsMgr *focus = m_pPelanor ? m_pPelanor->getFocusGraphicsMgr() : nullptr;
    if (focus)
        focus->getFocusGraphicsID(m_listGraphicsId, true);
    return true;
}

void QEditCmdDelete::release()
{
    m_listGraphicsId.clear();
    m_listOrder.clear();
    for (IGraphicBase *graphic : std::as_const(m_listGraphics))
        graphic->release();
    m_listGraphics.clear();
    delete this;
}

ICommandBase *QEditCmdDelete::clone()
{
    // Only the ids are passed on; the held objects keep a single owner.
    auto *copy = new QEditCmdDelete;
    copy->m_listGraphicsId = m_listGraphicsId;
    return copy;
}

bool QEditCmdDelete::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    if (focus && !focus->isEmpty()) {
        // The handles go with the objects.
        m_rectUpdate = focus->getGraphicsBound(true);
        focus->clear();
    }
    for (int id : std::as_const(m_listGraphicsId)) {
        // The index must be read before the removal, and it counts the page as already thinned
        // out. Deleting B and C from A, B, C, D records 1 for B and then 1 again for C.
        const int index = page->getGraphicIndex(id);
        IGraphicBase *graphic = page->removeGraphic(id);
        if (!graphic)
            continue;
        m_listOrder.append(index);
        m_listGraphics.append(graphic);
        m_rectUpdate = m_rectUpdate.united(graphic->getRotateBound());
    }
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    return true;
}

bool QEditCmdDelete::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    // From the last taken out to the first, so that each index is valid again when it is used.
    for (int i = m_listGraphics.size() - 1; i >= 0; --i) {
        IGraphicBase *graphic = m_listGraphics.at(i);
        // The object goes above the one just below its old place, so index 0 gives -1 for the
        // bottom. In the example C returns after index 0, giving A, C, D, and then B after index
        // 0, giving A, B, C, D.
        page->insertGraphicAfter(m_listOrder.at(i) - 1, graphic, false);
        m_rectUpdate = m_rectUpdate.united(graphic->getRotateBound());
    }
    // The page owns the objects again, so the lists are emptied without a release and a redo can
    // fill them anew.
    m_listGraphics.clear();
    m_listOrder.clear();
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    return true;
}

void QEditCmdDelete::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!replay || replay->isStop() || !replay->getTempPage())
        return;
    IDrawPage *page = replay->getTempPage();
    QRectF area(0, 0, 0, 0);
    for (int id : std::as_const(m_listGraphicsId)) {
        if (ids && !ids->contains(id))
            continue;
        if (IGraphicBase *graphic = page->removeGraphic(id)) {
            area = area.united(graphic->getRotateBound());
            // A replay never puts the object back, so it is released once its area is known.
            graphic->release();
        }
    }
    replayRepaint(replay, area, 500);
}

bool QEditCmdDelete::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    IWBCmd *ids = node->newWBCmd(QStringLiteral("g"));
    if (!ids)
        return false;
    ids->setListGraphicsId(m_listGraphicsId);
    ids->release();
    // A package keeps the ids, which are all that replay needs, and leaves out the objects held
    // for undo.
    if (io->nFlags & IO_PACKAGED)
        return true;
    for (int i = 0; i < m_listGraphics.size(); ++i) {
        IWBCmd *held = node->newWBCmd(QStringLiteral("g"));
        if (!held)
            return false;
        held->setWBCmdAttribute(QStringLiteral("order"), m_listOrder.at(i));
        const bool ok = CommandIo::saveObject(io, held, m_listGraphics.at(i));
        held->release();
        if (!ok)
            return false;
    }
    return true;
}

bool QEditCmdDelete::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    IWBCmd *child = node->getFirstWBCmd();
    if (!child)
        return false;
    child->getListGraphicsId(m_listGraphicsId);
    while (child) {
        int order = 0;
        // The loop also passes the leading id child, which save writes without an order; only
        // children with an order carry an object.
        if (child->getWBCmdAttribute(QStringLiteral("order"), order)) {
            IWBObject *element = child->getFirstWBObject();
            if (IGraphicBase *graphic = CommandIo::readObject(io, element)) {
                // Object and index are added together or not at all, which keeps the two lists
                // parallel for undo.
                m_listGraphics.append(graphic);
                m_listOrder.append(order);
            }
            if (element)
                element->release();
        }
        child->release();
        child = node->getNextWBCmd();
    }
    return true;
}
