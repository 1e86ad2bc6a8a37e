// The facade's text, link and page-title operations, handed to the engine.
#include "qdrawfacade.h"
#include "qpelanor.h"

void QDrawFacade::doEditText()
{
    if (m_pPelanor)
        m_pPelanor->doEditText();
}

// A null link is refused here, before the engine sees it, so false can mean no engine, no link or
// the engine's own refusal.
bool QDrawFacade::setGraphicHyperlink(tagHyperlink *link)
{
    return m_pPelanor && link && m_pPelanor->setGraphicHyperlink(link);
}

bool QDrawFacade::insertHyperlink(tagHyperlink *link)
{
    return m_pPelanor && link && m_pPelanor->insertHyperlink(link);
}

void QDrawFacade::startPageTopicEdit()
{
    if (m_pPelanor)
        m_pPelanor->startPageTopicEdit();
}

// The flags and the rectangle are handed on unread; their meaning is settled in the engine.
void QDrawFacade::endPageTopicEdit(unsigned int flags, QRect rect)
{
    if (m_pPelanor)
        m_pPelanor->endPageTopicEdit(flags, rect);
}

bool QDrawFacade::deletePageTopic()
{
    return m_pPelanor && m_pPelanor->deletePageTopic();
}

bool QDrawFacade::isTopicEditting()
{
    return m_pPelanor && m_pPelanor->isTopicEditting();
}
