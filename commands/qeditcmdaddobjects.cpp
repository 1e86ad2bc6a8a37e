#include "qeditcmdaddobjects.h"

#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "qcommandio.h"
#include "qeditcmdfocus.h"
#include "qreplayparam.h"

void QEditCmdAddObjects::release()
{
    releaseGraphics();
    delete this;
}

void QEditCmdAddObjects::releaseGraphics()
{
    for (IGraphicBase *graphic : std::as_const(m_listGraphics))
        graphic->release();
    m_listGraphics.clear();
}

void QEditCmdAddObjects::cloneGraphicsInto(QEditCmdAddObjects *copy) const
{
    for (IGraphicBase *graphic : std::as_const(m_listGraphics))
        if (IGraphicBase *c = graphic->clone())
            copy->m_listGraphics.append(c);
}

bool QEditCmdAddObjects::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = EditFocus::removeAdded(page, engine->getFocusGraphicsMgr(), m_listGraphics);
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    return true;
}

void QEditCmdAddObjects::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!replay || replay->isStop() || !replay->getTempPage())
        return;
    replayRepaint(replay, EditFocus::replayAdded(replay->getTempPage(), m_listGraphics, ids), 0);
}

void QEditCmdAddObjects::saveGraphics(tagIoParam *io, IWBCmd *node) const
{
    for (IGraphicBase *graphic : std::as_const(m_listGraphics))
        CommandIo::saveObject(io, node, graphic);
}

void QEditCmdAddObjects::readGraphics(tagIoParam *io, IWBCmd *node)
{
    releaseGraphics();
    IWBObject *element = node->getFirstWBObject();
    while (element) {
        if (IGraphicBase *graphic = CommandIo::readObject(io, element))
            m_listGraphics.append(graphic);
        element->release();
        element = node->getNextWBObject();
    }
}

void QEditCmdAddObjects::putTwins(IDrawPage *page, IFocusGraphicsMgr *focus)
{
    for (IGraphicBase *graphic : std::as_const(m_listGraphics)) {
        IGraphicBase *twin = graphic->clone();
        if (!twin)
            continue;
        page->addGraphic(twin, false, false);
        if (focus)
            focus->addFocusGraphic(twin);
        m_rectUpdate = m_rectUpdate.united(twin->getRotateBound());
    }
}
