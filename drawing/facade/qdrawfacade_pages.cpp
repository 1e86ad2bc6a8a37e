// Pages and the arrow tool's selection operations, forwarded to the engine.
#include "copyfault.h"
#include "qdrawfacade.h"
#include "qpelanor.h"

// False covers both a missing engine and a refusal by the engine; the caller cannot tell them
// apart.
bool QDrawFacade::setPageGrid(tagPageGrid *grid)
{
    return m_pPelanor && m_pPelanor->setPageGrid(grid);
}

// Without an engine the grid is not filled, so its fields count only after a true result.
bool QDrawFacade::getPageGrid(tagPageGrid *grid)
{
    return m_pPelanor && m_pPelanor->getPageGrid(grid);
}

bool QDrawFacade::modifyPageBgColor(QColor color)
{
    return m_pPelanor && m_pPelanor->modifyPageBgColor(color);
}

// The declaration lets fault default to null, so a caller that wants no details can leave it out.
// Without an engine it is not written, so a caller that passes one should initialise it first.
bool QDrawFacade::insertTemplate(const QString &file, tagCopyFault *fault)
{
    return m_pPelanor && m_pPelanor->insertTemplate(file, fault);
}

bool QDrawFacade::deleteTemplate()
{
    return m_pPelanor && m_pPelanor->deleteTemplate();
}

void QDrawFacade::clearPage()
{
    if (m_pPelanor)
        m_pPelanor->clearPage();
}

bool QDrawFacade::deletePage(int index)
{
    return m_pPelanor && m_pPelanor->deletePage(index);
}

bool QDrawFacade::insertPage(int index)
{
    return m_pPelanor && m_pPelanor->insertPage(index);
}

// Null without an engine, so the result needs a check before use.
IDrawPage *QDrawFacade::clonePage(int index)
{
    return m_pPelanor ? m_pPelanor->clonePage(index) : nullptr;
}

bool QDrawFacade::renamePage(int index, const QString &title)
{
    return m_pPelanor && m_pPelanor->renamePage(index, title);
}

bool QDrawFacade::extendPage(int index)
{
    return m_pPelanor && m_pPelanor->extendPage(index);
}

void QDrawFacade::showCurPage()
{
    if (m_pPelanor)
        m_pPelanor->showCurPage();
}

// -1 stands for no engine; otherwise the engine's own answer is returned, including what it says
// when there is no page before this one.
int QDrawFacade::selectPrevPage()
{
    return m_pPelanor ? m_pPelanor->selectPrevPage() : -1;
}

int QDrawFacade::selectNextPage()
{
    return m_pPelanor ? m_pPelanor->selectNextPage() : -1;
}

int QDrawFacade::selectFirstPage()
{
    return m_pPelanor ? m_pPelanor->selectFirstPage() : -1;
}

int QDrawFacade::selectLastPage()
{
    return m_pPelanor ? m_pPelanor->selectLastPage() : -1;
}

// Both indexes go on unchecked; ranges and the case of from equal to to are left to the engine.
bool QDrawFacade::adjustPageIndex(int from, int to)
{
    return m_pPelanor && m_pPelanor->adjustPageIndex(from, to);
}

void QDrawFacade::doSelectAll()
{
    if (m_pPelanor)
        m_pPelanor->doSelectAll();
}

// The angle is neither converted nor wrapped here, so it must already be in the unit the engine
// works in.
void QDrawFacade::doRotate(float angle)
{
    if (m_pPelanor)
        m_pPelanor->doRotate(angle);
}

void QDrawFacade::doScaleRegular()
{
    if (m_pPelanor)
        m_pPelanor->doScaleRegular();
}

void QDrawFacade::doTranslateCurGraphics(QPointF offset)
{
    if (m_pPelanor)
        m_pPelanor->doTranslateCurGraphics(offset);
}
