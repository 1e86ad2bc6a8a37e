/*
 * Locks or unlocks a set of objects and can set the opposite state again. The first execute takes
 * ids and the new state from the selection; an empty id list is the sign that this is still to be
 * done. Redo, undo and replay then work from the stored ids and the one flag, without the
 * selection.
 */
#include "qeditcmdlocked.h"

#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "qcommandio.h"
#include "qeditcmdfocus.h"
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
        // The ids are stored before the lock changes. The new state is the opposite of what the
        // selection reports: if it is not locked as a whole, the flag becomes true and redo locks
        // the same objects.
        focus->getFocusGraphicsID(m_listGraphicsId, true);
        m_bLocked = !focus->isLocked();
        focus->lock(m_bLocked);
        // The frames change colour at once.
        m_rectUpdate = focus->getGraphicsBound(true);
        repaintUpdate(engine, focus);
        return true;
    }
    // A lock changes no drawing: nothing to repaint.
    m_rectUpdate = QRectF(0, 0, 0, 0);
    EditFocus::forEachOnPage(page, m_listGraphicsId, [this](IGraphicBase *graphic) { graphic->setLock(m_bLocked); });
    return true;
}

bool QEditCmdLocked::unexecute(IPelanor *, void *, unsigned int)
{
    IDrawPage *page = m_pPelanor ? m_pPelanor->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    EditFocus::forEachOnPage(page, m_listGraphicsId, [this](IGraphicBase *graphic) { graphic->setLock(!m_bLocked); });
    return true;
}

void QEditCmdLocked::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!replay || replay->isStop() || !replay->getTempPage())
        return;
    // Locks change no drawing, so a replay sets them without a repaint.
    EditFocus::forEachReplayed(
        replay->getTempPage(), m_listGraphicsId, ids, [this](IGraphicBase *graphic) { graphic->setLock(m_bLocked); });
}

bool QEditCmdLocked::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    if (!node->setWBCmdAttribute(QStringLiteral("locked"), m_bLocked ? 1 : 0))
        return false;
    return CommandIo::saveIdList(node, m_listGraphicsId);
}

bool QEditCmdLocked::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    int locked = 0;
    if (!node->getWBCmdAttribute(QStringLiteral("locked"), locked))
        return false;
    // Only 1 counts as locked; any other number reads as unlocked.
    m_bLocked = locked == 1;
    CommandIo::readIdList(node, m_listGraphicsId);
    return true;
}
