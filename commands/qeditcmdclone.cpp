/*
 * Duplicates the selection on the first run and puts the same duplicates back on later runs; an
 * empty private list is what marks the first run. The private copies end up with the position and
 * ids of their twins, so a redo needs neither the selection nor a new shift.
 */
#include "qeditcmdclone.h"

#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "qeditcmdfocus.h"

ICommandBase *QEditCmdClone::clone()
{
    auto *copy = new QEditCmdClone;
    cloneGraphicsInto(copy);
    return copy;
}

bool QEditCmdClone::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    m_rectUpdate = QRectF(0, 0, 0, 0);
    bool first = false;
    if (m_listGraphics.isEmpty()) {
        first = true;
        if (focus) {
            // Measured before the selection is cleared, so the old handles are repainted too.
            m_rectUpdate = focus->getGraphicsBound(true);
            focus->cloneGraphics(m_listGraphics, true);
            focus->clear();
        }
    }
    const QPointF offset(20, 20);
    for (IGraphicBase *graphic : std::as_const(m_listGraphics)) {
        IGraphicBase *twin = graphic->clone();
        if (!twin)
            continue;
        twin->setLock(false);
        if (first) {
            twin->translate(offset);
            // Numbered group-aware as a paste is: the members of a duplicated group get ids of
            // their own, so no two objects on the page share one after an ungroup.
            page->addGraphic(twin, true, true);
            if (focus)
                focus->addFocusGraphic(twin);
            // The twin was cloned before the shift, so both move once: from (100, 50) each lands
            // on (120, 70), where a redo puts its clone unshifted.
            graphic->translate(offset);
            EditFocus::takeIds(graphic, twin);
        } else {
            page->addGraphic(twin, false, false);
        }
        m_rectUpdate = m_rectUpdate.united(twin->getRotateBound());
    }
    if (first && focus)
        m_rectUpdate = m_rectUpdate.united(focus->getGraphicsBound(true));
    finish(engine, first);
    return true;
}
