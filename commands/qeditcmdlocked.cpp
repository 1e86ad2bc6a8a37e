#include "qeditcmdlocked.h"

#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "qcommandio.h"
#include "qeditcmdfocus.h"
#include "qpagelookup.h"
#include "qreplayparam.h"

ICommandBase *QEditCmdLocked::clone()
{
    auto *copy = new QEditCmdLocked;
    copy->m_bLocked = m_bLocked;
    copy->m_listGraphicsId = m_listGraphicsId;
    return copy;
}

bool QEditCmdLocked::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    if (m_listGraphicsId.isEmpty()) {
        IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
        if (!focus)
            return true;
        focus->getFocusGraphicsID(m_listGraphicsId, true);
        m_bLocked = !focus->isLocked();
        focus->lock(m_bLocked);
        // The frames change colour at once.
        m_rectUpdate = focus->getGraphicsBound(true);
        if (!m_rectUpdate.isEmpty()) {
            updateMemImage(engine);
            QRectF clip = m_rectUpdate;
            EditFocus::drawFrames(focus, m_pMemImage, m_fViewZoom, &clip);
        }
        return true;
    }
    // A lock changes no drawing: nothing to repaint.
    m_rectUpdate = QRectF(0, 0, 0, 0);
    const PageLookup lookup(page);
    for (int id : std::as_const(m_listGraphicsId))
        if (IGraphicBase *graphic = lookup.graphicOf(id))
            graphic->setLock(m_bLocked);
    return true;
}

bool QEditCmdLocked::unexecute(IPelanor *, void *, unsigned int)
{
    IDrawPage *page = m_pPelanor ? m_pPelanor->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    const PageLookup lookup(page);
    for (int id : std::as_const(m_listGraphicsId))
        if (IGraphicBase *graphic = lookup.graphicOf(id))
            graphic->setLock(!m_bLocked);
    return true;
}

void QEditCmdLocked::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!replay || replay->isStop() || !replay->getTempPage())
        return;
    IDrawPage *page = replay->getTempPage();
    for (int id : std::as_const(m_listGraphicsId)) {
        if (page->isTopicGraphic(id) || (ids && !ids->contains(id)))
            continue;
        if (IGraphicBase *graphic = page->getGraphic(id))
            graphic->setLock(m_bLocked);
    }
}

bool QEditCmdLocked::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    if (!node->setWBCmdAttribute(QStringLiteral("locked"), m_bLocked ? 1 : 0))
        return false;
    IWBCmd *g = node->newWBCmd(QStringLiteral("g"));
    if (!g)
        return false;
    g->setListGraphicsId(m_listGraphicsId);
    g->release();
    return true;
}

bool QEditCmdLocked::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    int locked = 0;
    if (!node->getWBCmdAttribute(QStringLiteral("locked"), locked))
        return false;
    m_bLocked = locked == 1;
    m_listGraphicsId.clear();
    if (IWBCmd *g = node->getFirstWBCmd()) {
        g->getListGraphicsId(m_listGraphicsId);
        g->release();
    }
    return true;
}
