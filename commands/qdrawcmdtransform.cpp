#include "qdrawcmdtransform.h"

#include "qcmdparam.h"

#include <QPainter>
#include <QPixmap>

bool QDrawCmdTransform::init(QCmdParam &param)
{
    QDrawCommand::init(param);
    IFocusGraphicsMgr *focus = m_pPelanor ? m_pPelanor->getFocusGraphicsMgr() : nullptr;
    if (focus)
        focus->getFocusGraphicsID(m_listGraphicsId, false);
    return !m_listGraphicsId.isEmpty();
}

SelectionTransform::Gathered QDrawCmdTransform::gatherForReplay(QReplayParam *replay, const QList<int> *ids) const
{
    if (!replay || replay->isStop())
        return {};
    return SelectionTransform::gather(replay, m_listGraphicsId, ids);
}

void QDrawCmdTransform::redrawDragStep(IDrawPage *page, IFocusGraphicsMgr *focus)
{
    if (!m_rectUpdate.isEmpty() && m_pMemImage && !m_pMemImage->isNull()) {
        redrawPage(page, m_rectUpdate);
        QPainter painter(m_pMemImage);
        focus->drawFocus(&painter, m_fViewZoom, &m_rectUpdate, nullptr);
    }
}

void QDrawCmdTransform::finishDrag(IDrawPage *page, IFocusGraphicsMgr *focus)
{
    m_rectUpdate = focus->getGraphicsBound(true);
    redrawPage(page, m_rectUpdate);
    if (m_pMemImage && m_pMemImageEx)
        *m_pMemImageEx = m_pMemImage->copy();
}
