/*
 * Empties the page by moving its objects into the command's list and fills it again by handing the
 * same objects back, so no clones are made. The list is filled while the objects are off the page
 * and empty while they are on it, which also decides what release destroys. A record stores the
 * held objects as elements of the command, and reading rebuilds the list from them.
 */
#include "qeditcmdclear.h"

#include "idrawpage.h"
#include "ipelanor.h"
#include "qcommandio.h"

void QEditCmdClear::release()
{
    for (IGraphicBase *graphic : std::as_const(m_listGraphics))
        graphic->release();
    m_listGraphics.clear();
    delete this;
}

bool QEditCmdClear::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    // A list filled by read already holds the removed objects, so then the page is left alone and
    // only the update area is worked out.
    if (m_listGraphics.isEmpty())
        page->removeAllGraphics(m_listGraphics);
    for (IGraphicBase *graphic : std::as_const(m_listGraphics))
        m_rectUpdate = m_rectUpdate.united(graphic->getRotateBound());
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    return true;
}

bool QEditCmdClear::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    // The area is measured before the hand-over, while the list still names the objects.
    for (IGraphicBase *graphic : std::as_const(m_listGraphics))
        m_rectUpdate = m_rectUpdate.united(graphic->getRotateBound());
    page->addGraphics(m_listGraphics, false, false);
    // Cleared without releasing, because the objects belong to the page again.
    m_listGraphics.clear();
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    return true;
}

bool QEditCmdClear::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    // A package keeps only what follows the last clear, so the clear itself is not written.
    if (io->nFlags & IO_PACKAGED)
        return true;
    node->setClass(getCommandType());
    for (IGraphicBase *graphic : std::as_const(m_listGraphics))
        if (!CommandIo::saveObject(io, node, graphic))
            return false;
    return true;
}

bool QEditCmdClear::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    if (io->nFlags & IO_PACKAGED)
        return true;
    for (IWBObject *element = node->getFirstWBObject(); element; element = node->getNextWBObject()) {
        if (IGraphicBase *graphic = CommandIo::readObject(io, element))
            m_listGraphics.append(graphic);
        element->release();
    }
    return true;
}
