/*
 * Shared half of the commands that add objects. It owns a list of private copies and uses it to
 * take the added objects off the page, show them in a replay, write and read them, and put fresh
 * twins back. Page objects and copies are matched through their graphic ids, and the update
 * rectangle tells the repaint which area changed. Filling the list on a first run is left to the
 * derived commands.
 */
#include "qeditcmdaddobjects.h"

#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "qcommandio.h"
#include "qeditcmdfocus.h"
#include "qreplayparam.h"

#include <QPixmap>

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
    // The area of the removed objects replaces the old rectangle; when it is empty nothing is
    // repainted, yet the undo still counts as done.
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
    // Dropping the old copies first keeps a second read from doubling the list.
    releaseGraphics();
    IWBObject *element = node->getFirstWBObject();
    while (element) {
        if (IGraphicBase *graphic = CommandIo::readObject(io, element))
            m_listGraphics.append(graphic);
        element->release();
        element = node->getNextWBObject();
    }
}

bool QEditCmdAddObjects::drawTwinsOnTop(IPelanor *engine)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    QPixmap *image = engine ? engine->getImage() : nullptr;
    QPixmap *back = engine ? engine->getImageEx() : nullptr;
    const int count = int(m_listGraphics.size());
    if (!page || !image || !back || image->isNull() || back->size() != image->size() || count == 0)
        return false;
    QList<IGraphicBase *> all;
    page->getAllGraphics(all, false);
    if (all.size() < count)
        return false;
    // The twins must be the last entries and in list order: with 10 objects and 3 twins, first is
    // 7 and entries 7, 8 and 9 are compared by id.
    const qsizetype first = all.size() - count;
    for (int i = 0; i < count; ++i)
        if (all.at(first + i)->getGraphicID() != m_listGraphics.at(i)->getGraphicID())
            return false;
    m_fViewZoom = engine->getViewZoom();
    m_pMemImage = image;
    m_pMemImageEx = back;
    // Drawing goes to a copy of the back pixmap, which detaches when painted on, so a failed draw
    // leaves both engine images as they were.
    QPixmap next = *back;
    QRectF area = m_rectUpdate;
    if (!page->drawTopGraphics(next, m_fViewZoom, &area, count))
        return false;
    // Shared until the frames are drawn on the shown one.
    *image = next;
    *back = next;
    return true;
}

void QEditCmdAddObjects::putTwins(IDrawPage *page, IFocusGraphicsMgr *focus)
{
    for (IGraphicBase *graphic : std::as_const(m_listGraphics)) {
        IGraphicBase *twin = graphic->clone();
        if (!twin)
            continue;
        // The page gets the clone while the private copy stays in the list for the next undo or
        // redo.
        page->addGraphic(twin, false, false);
        if (focus)
            focus->addFocusGraphic(twin);
        m_rectUpdate = m_rectUpdate.united(twin->getRotateBound());
    }
}
