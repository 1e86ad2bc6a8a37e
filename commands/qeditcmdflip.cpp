/*
 * Mirrors objects by toggling a flag on each one, so execute, undo and replay all share the same
 * toggle. The direction is set in init or read, and the ids come from the selection on the first
 * run or from a record or clone. Later runs find the objects by id and do not depend on what is
 * selected.
 */
#include "qeditcmdflip.h"

#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qeditcmdfocus.h"
#include "qreplayparam.h"

bool QEditCmdFlip::init(QCmdParam &param)
{
    QEditCommand::init(param);
    // Other subtypes leave both directions at 1, and toggle then changes nothing.
    if (param.m_strSubType == QLatin1String("h-flip"))
        m_nHFlip = -1;
    else if (param.m_strSubType == QLatin1String("v-flip"))
        m_nVFlip = -1;
    return true;
}

ICommandBase *QEditCmdFlip::clone()
{
    auto *copy = new QEditCmdFlip;
    // With the ids filled in, the clone flips these same objects when run, not the current
    // selection.
    copy->m_listGraphicsId = m_listGraphicsId;
    copy->m_nHFlip = m_nHFlip;
    copy->m_nVFlip = m_nVFlip;
    return copy;
}

void QEditCmdFlip::toggle(IGraphicBase *graphic) const
{
    // Only one direction is applied, and the horizontal one wins if both are -1.
    if (m_nHFlip == -1)
        graphic->setHFlip(!graphic->isHFlip());
    else if (m_nVFlip == -1)
        graphic->setVFlip(!graphic->isVFlip());
}

void QEditCmdFlip::toggleAll(IDrawPage *page)
{
    EditFocus::forEachOnPage(page, m_listGraphicsId, [this](IGraphicBase *graphic) {
        toggle(graphic);
        m_rectUpdate = m_rectUpdate.united(graphic->getRotateBound());
    });
}

bool QEditCmdFlip::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    bool first = false;
    // Empty ids mean a first run. The selection's bounds are taken before the toggle, so the area
    // it covered until now is repainted as well.
    if (m_listGraphicsId.isEmpty() && focus) {
        first = true;
        focus->getFocusGraphicsID(m_listGraphicsId, true);
        m_rectUpdate = focus->getGraphicsBound(true);
    }
    if (m_listGraphicsId.isEmpty())
        return false;
    toggleAll(page);
    // The selection is passed on only when the ids were just taken from it; a redo passes null, as
    // undo does.
    repaintUpdate(engine, first ? focus : nullptr);
    return true;
}

bool QEditCmdFlip::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    // Toggling again restores the earlier state, so no old flags need to be stored.
    toggleAll(page);
    repaintUpdate(engine, nullptr);
    return true;
}

void QEditCmdFlip::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!replay || replay->isStop() || !replay->getTempPage())
        return;
    QRectF area(0, 0, 0, 0);
    EditFocus::forEachReplayed(replay->getTempPage(), m_listGraphicsId, ids, [this, &area](IGraphicBase *graphic) {
        toggle(graphic);
        area = area.united(graphic->getRotateBound());
    });
    replayRepaint(replay, area, 500);
}

bool QEditCmdFlip::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    // A horizontal flip is written as "-1,1" and a vertical one as "1,-1".
    node->setWBCmdAttribute(QStringLiteral("scale"), QStringLiteral("%1,%2").arg(m_nHFlip).arg(m_nVFlip));
    return CommandIo::saveIdList(node, m_listGraphicsId);
}

bool QEditCmdFlip::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    QString scale;
    if (!node->getWBCmdAttribute(QStringLiteral("scale"), scale))
        return false;
    // The part before the comma is the horizontal direction. Text that is no number reads as 0,
    // which toggle treats as no flip.
    m_nHFlip = scale.section(QLatin1Char(','), 0, 0).toInt(nullptr, 10);
    m_nVFlip = scale.section(QLatin1Char(','), 1, 1).toInt(nullptr, 10);
    CommandIo::readIdList(node, m_listGraphicsId);
    return true;
}
