/*
 * Ties a drag to the page it began on and releases the graphics kept for it.
 */
#include "qdrawcmdpagedrag.h"

#include "idrawpage.h"
#include "igraphicbase.h"
#include "ipelanor.h"

void QDrawCmdPageDrag::releaseAll(QList<IGraphicBase *> &graphics)
{
    for (IGraphicBase *graphic : std::as_const(graphics))
        if (graphic)
            graphic->release();
    graphics.clear();
}

void QDrawCmdPageDrag::pressOn(IDrawPage *page)
{
    m_pPressPage = page;
    m_nPressPageId = page->getPageId();
    releaseAll(m_listOldGraphics);
}

IDrawPage *QDrawCmdPageDrag::dragPage() const
{
    IDrawPage *page = m_pPelanor ? m_pPelanor->getCurPage() : nullptr;
    // The id is compared too, since another page could have the same address.
    if (!page || page != m_pPressPage || page->getPageId() != m_nPressPageId)
        return nullptr;
    return page;
}
