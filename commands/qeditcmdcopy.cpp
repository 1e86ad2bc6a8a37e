/*
 * Clones the selection, unlocks the clones and passes them to the clipboard with the page's
 * background colour. The page and the selection stay as they are, so there is nothing to repaint
 * or undo.
 */
#include "qeditcmdcopy.h"

#include "iclipboardmgr.h"
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"

bool QEditCmdCopy::execute(IPelanor *engine, void *, unsigned int)
{
    m_rectUpdate = QRectF(0, 0, 0, 0);
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    IFocusGraphicsMgr *focus = engine ? engine->getFocusGraphicsMgr() : nullptr;
    if (!page || !focus)
        return false;
    QList<IGraphicBase *> copies;
    focus->cloneGraphics(copies, true);
    if (copies.isEmpty())
        return false;
    // What is pasted later must be editable, whatever the original was.
    for (IGraphicBase *copy : std::as_const(copies))
        copy->setLock(false);
    IClipboardMgr *clipboard = engine->getClipboardMgr();
    if (clipboard) {
        // The clipboard takes the copies over.
        clipboard->setGraphics(copies, page->getBgColor());
    } else {
        // With no clipboard to take them over, the copies still belong to this method and are
        // released here.
        for (IGraphicBase *copy : std::as_const(copies))
            copy->release();
    }
    return false;
}
