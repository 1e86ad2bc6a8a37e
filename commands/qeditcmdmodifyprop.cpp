/*
 * Applies one property value to a set of objects and puts their former values back on undo. The
 * first execute() takes the objects from the selection and records the id and old value of each
 * one that accepts the property; from then on the recorded ids decide what execute(), unexecute()
 * and replay() touch, whatever is selected. save() and read() keep the old values under "bank",
 * one per object, and the shared new value with the ids under "new".
 */
#include "qeditcmdmodifyprop.h"

#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qeditcmdfocus.h"
#include "qpagelookup.h"
#include "qreplayparam.h"

bool QEditCmdModifyProp::init(QCmdParam &param)
{
    QEditCommand::init(param);
    m_strPropName = param.m_strSubType;
    m_nValue = param.getIntValue();
    return true;
}

// The ids go along with the copy, so executing a copy of a command that has run acts on the same
// objects and does not look at the selection.
ICommandBase *QEditCmdModifyProp::clone()
{
    auto *copy = new QEditCmdModifyProp;
    copy->m_strPropName = m_strPropName;
    copy->m_nValue = m_nValue;
    copy->m_listOldValues = m_listOldValues;
    copy->m_listGraphicsId = m_listGraphicsId;
    return copy;
}

bool QEditCmdModifyProp::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    bool show = false;
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    // Recorded ids mean a redo or a command that was read. The old values are left alone here,
    // since those from the first run are still the ones to go back to.
    if (!m_listGraphicsId.isEmpty()) {
        EditFocus::forEachOnPage(page, m_listGraphicsId, [this](IGraphicBase *graphic) {
            // Bounds are taken before and after the change, because a property such as the line
            // width can alter them and both areas need repainting.
            m_rectUpdate = m_rectUpdate.united(graphic->getRotateBound());
            graphic->modifyGraphicProp(m_strPropName, m_nValue);
            m_rectUpdate = m_rectUpdate.united(graphic->getRotateBound());
        });
    } else {
        if (!focus)
            return false;
        // The area is taken before the change, while the bounds still cover what is now on the
        // screen.
        m_rectUpdate = focus->getGraphicsBound(true);
        QList<IGraphicBase *> selected;
        focus->getFocusGraphics(selected, true);
        if (selected.isEmpty())
            return false;
        for (IGraphicBase *graphic : std::as_const(selected)) {
            const int old = graphic->modifyGraphicProp(m_strPropName, m_nValue);
            // An object that refuses the property enters neither list, which keeps the lists
            // parallel and leaves it out of undo and redo.
            if (old == IGraphicBase::NotSupported)
                continue;
            m_listGraphicsId.append(graphic->getGraphicID());
            m_listOldValues.append(old);
        }
        // The frames follow the changed objects.
        m_rectUpdate = m_rectUpdate.united(focus->getGraphicsBound(true));
        show = true;
    }
    if (!m_rectUpdate.isEmpty()) {
        // The frames are drawn onto the refreshed image, so they have to come after this call, and
        // only when the selection was the source.
        updateMemImage(engine);
        if (show)
            EditFocus::drawFrames(focus, m_pMemImage, m_fViewZoom, nullptr);
    }
    // Nothing took the property: the page was only refreshed and no step is kept.
    return !m_listGraphicsId.isEmpty();
}

bool QEditCmdModifyProp::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    // The lists can differ in length after read(), which fills them from different elements. With
    // three ids and no old values, as from a packaged record, the count is 0 and undo changes
    // nothing but still succeeds.
    const int count = qMin(m_listGraphicsId.size(), m_listOldValues.size());
    const PageLookup lookup(page);
    for (int i = 0; i < count; ++i) {
        IGraphicBase *graphic = lookup.graphicOf(m_listGraphicsId.at(i));
        if (!graphic)
            continue;
        m_rectUpdate = m_rectUpdate.united(graphic->getRotateBound());
        graphic->modifyGraphicProp(m_strPropName, m_listOldValues.at(i));
        m_rectUpdate = m_rectUpdate.united(graphic->getRotateBound());
    }
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    return true;
}

void QEditCmdModifyProp::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!replay || replay->isStop() || !replay->getTempPage())
        return;
    // A local area, not m_rectUpdate: the replay works on its temporary page and must not disturb
    // the dirty area of the real one.
    QRectF area(0, 0, 0, 0);
    EditFocus::forEachReplayed(replay->getTempPage(), m_listGraphicsId, ids, [this, &area](IGraphicBase *graphic) {
        area = area.united(graphic->getRotateBound());
        graphic->modifyGraphicProp(m_strPropName, m_nValue);
        area = area.united(graphic->getRotateBound());
    });
    replayRepaint(replay, area, 500);
}

bool QEditCmdModifyProp::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    node->setWBCmdAttribute(QStringLiteral("attribute"), m_strPropName);
    if (!(io->nFlags & IO_PACKAGED)) {
        IWBCmd *bank = node->newWBCmd(QStringLiteral("bank"));
        if (!bank)
            return false;
        const int count = qMin(m_listGraphicsId.size(), m_listOldValues.size());
        for (int i = 0; i < count; ++i) {
            IWBCmd *g = bank->newWBCmd(QStringLiteral("g"));
            if (!g)
                continue;
            g->setWBCmdAttribute(QStringLiteral("gid"), m_listGraphicsId.at(i));
            g->setWBCmdAttribute(QStringLiteral("val"), m_listOldValues.at(i));
            g->release();
        }
        bank->release();
    }
    IWBCmd *fresh = node->newWBCmd(QStringLiteral("new"));
    if (!fresh)
        return false;
    // One entry is enough for all ids, because every object gets the same new value; the old
    // values differ and need an entry each in "bank".
    IWBCmd *g = fresh->newWBCmd(QStringLiteral("g"));
    if (!g) {
        fresh->release();
        return false;
    }
    g->setListGraphicsId(m_listGraphicsId);
    g->setWBCmdAttribute(QStringLiteral("val"), m_nValue);
    g->release();
    fresh->release();
    return true;
}

bool QEditCmdModifyProp::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    QString name;
    // The name is checked before anything is cleared, so a record without it leaves the command as
    // it was.
    if (!node->getWBCmdAttribute(QStringLiteral("attribute"), name))
        return false;
    m_strPropName = name;
    m_listOldValues.clear();
    m_listGraphicsId.clear();
    if (IWBCmd *bank = node->getWBCmd(QStringLiteral("bank"))) {
        // The ids come from "new"; the bank gives the old values only.
        IWBCmd *child = bank->getFirstWBCmd();
        while (child) {
            int value = 0;
            if (child->getWBCmdAttribute(QStringLiteral("val"), value))
                m_listOldValues.append(value);
            // Each child is released before the next is fetched, the last one included.
            child->release();
            child = bank->getNextWBCmd();
        }
        bank->release();
    }
    IWBCmd *fresh = node->getWBCmd(QStringLiteral("new"));
    if (!fresh)
        return false;
    IWBCmd *g = fresh->getWBCmd(QStringLiteral("g"));
    bool ok = false;
    if (g) {
        int value = 0;
        QList<int> ids;
        // Both parts are read into locals and taken over together: if the ids or the value are
        // missing, the id list stays empty and the read fails.
        if (g->getListGraphicsId(ids) && g->getWBCmdAttribute(QStringLiteral("val"), value)) {
            m_listGraphicsId = ids;
            m_nValue = value;
            ok = true;
        }
        g->release();
    }
    fresh->release();
    return ok;
}
