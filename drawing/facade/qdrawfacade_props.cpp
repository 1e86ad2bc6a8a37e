// Properties of the selection and of the tools, and the edit operations: the engine's own.
#include "qdrawfacade.h"
#include "qpelanor.h"

#include <QColor>

// The engine's return value is passed on unchanged, so it need not equal the width asked for.
// Without an engine the setter and the getter both answer 0.
float QDrawFacade::setPenWidth(float width)
{
    return m_pPelanor ? m_pPelanor->setPenWidth(width) : 0.0f;
}

float QDrawFacade::getPenWidth()
{
    return m_pPelanor ? m_pPelanor->getPenWidth() : 0.0f;
}

// The answer without an engine is 1 here but 0 in the two cap style setters below, so a caller
// can't test these results against one shared value.
int QDrawFacade::setPenStyle(Qt::PenStyle style)
{
    return m_pPelanor ? m_pPelanor->setPenStyle(style) : 1;
}

Qt::PenStyle QDrawFacade::getPenStyle()
{
    return m_pPelanor ? m_pPelanor->getPenStyle() : Qt::SolidLine;
}

int QDrawFacade::setStartCapStyle(LineCapStyle style)
{
    return m_pPelanor ? m_pPelanor->setStartCapStyle(style) : 0;
}

// CAP_NONE is also the answer without an engine, so it does not prove that an engine was asked.
LineCapStyle QDrawFacade::getStartCapStyle()
{
    return m_pPelanor ? m_pPelanor->getStartCapStyle() : CAP_NONE;
}

int QDrawFacade::setEndCapStyle(LineCapStyle style)
{
    return m_pPelanor ? m_pPelanor->setEndCapStyle(style) : 0;
}

LineCapStyle QDrawFacade::getEndCapStyle()
{
    return m_pPelanor ? m_pPelanor->getEndCapStyle() : CAP_NONE;
}

QColor QDrawFacade::setPenColor(QColor color)
{
    return m_pPelanor ? m_pPelanor->setPenColor(color) : QColor(Qt::black);
}

QColor QDrawFacade::getPenColor()
{
    return m_pPelanor ? m_pPelanor->getPenColor() : QColor(Qt::black);
}

// Both arguments go to the engine together. Without one the answer is opaque white, while
// getFillColor answers transparent, so the two fallbacks must not be compared with each other.
QColor QDrawFacade::setFillColor(QColor color, bool fill)
{
    return m_pPelanor ? m_pPelanor->setFillColor(color, fill) : QColor(Qt::white);
}

QColor QDrawFacade::getFillColor()
{
    return m_pPelanor ? m_pPelanor->getFillColor() : QColor(Qt::transparent);
}

// Without an engine the opacity reads as 1.0, fully opaque, whatever value was passed in.
float QDrawFacade::setOpacity(float opacity)
{
    return m_pPelanor ? m_pPelanor->setOpacity(opacity) : 1.0f;
}

float QDrawFacade::getOpacity()
{
    return m_pPelanor ? m_pPelanor->getOpacity() : 1.0f;
}

// The engine fills or reads the link. With no engine the && stops first, so the answer is false
// and the link is left as the caller had it.
bool QDrawFacade::getGraphicHyperlink(tagHyperlink *link)
{
    return m_pPelanor && m_pPelanor->getGraphicHyperlink(link);
}

// From here to the end of the file the edit operations return nothing and do nothing without an
// engine. A caller that must know beforehand whether an operation applies can ask QUpdateFacade,
// for instance isCanPaste or isCanGroup.
void QDrawFacade::doCopy()
{
    if (m_pPelanor)
        m_pPelanor->doCopy();
}

void QDrawFacade::doCut()
{
    if (m_pPelanor)
        m_pPelanor->doCut();
}

void QDrawFacade::doPaste()
{
    if (m_pPelanor)
        m_pPelanor->doPaste();
}

void QDrawFacade::doPasteTo()
{
    if (m_pPelanor)
        m_pPelanor->doPasteTo();
}

void QDrawFacade::doClone()
{
    if (m_pPelanor)
        m_pPelanor->doClone();
}

void QDrawFacade::doDelete()
{
    if (m_pPelanor)
        m_pPelanor->doDelete();
}

void QDrawFacade::doLock()
{
    if (m_pPelanor)
        m_pPelanor->doLock();
}

void QDrawFacade::doGroup()
{
    if (m_pPelanor)
        m_pPelanor->doGroup();
}

void QDrawFacade::doUngroup()
{
    if (m_pPelanor)
        m_pPelanor->doUngroup();
}

void QDrawFacade::doTopOrder()
{
    if (m_pPelanor)
        m_pPelanor->doTopOrder();
}

void QDrawFacade::doBottomOrder()
{
    if (m_pPelanor)
        m_pPelanor->doBottomOrder();
}

void QDrawFacade::doPrevOrder()
{
    if (m_pPelanor)
        m_pPelanor->doPrevOrder();
}

void QDrawFacade::doNextOrder()
{
    if (m_pPelanor)
        m_pPelanor->doNextOrder();
}

void QDrawFacade::doFlipHorizonal()
{
    if (m_pPelanor)
        m_pPelanor->doFlipHorizonal();
}

void QDrawFacade::doFlipVertical()
{
    if (m_pPelanor)
        m_pPelanor->doFlipVertical();
}

void QDrawFacade::doMirrorHorizonal()
{
    if (m_pPelanor)
        m_pPelanor->doMirrorHorizonal();
}

void QDrawFacade::doMirrorVertical()
{
    if (m_pPelanor)
        m_pPelanor->doMirrorVertical();
}
