/*
 * Supplies the steps shared by commands that change the selection: taking its ids, repainting
 * during a drag and tidying both images at the end. Drag steps keep the page image with the
 * selection frames on top and the back image without them. Once a step has filled the back image,
 * finishDrag() copies it over the page image, which removes the frames without another redraw.
 */
#include "qdrawcmdtransform.h"

#include "qcmdparam.h"
#include "safenumbers.h"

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
    if (m_rectUpdate.isEmpty() || !m_pMemImage || m_pMemImage->isNull())
        return;
    redrawPage(page, m_rectUpdate);
    if (m_pMemImageEx && m_pMemImageEx->size() == m_pMemImage->size()) {
        // The back image is the page without the frames: it takes the repainted pixels before
        // the frames are drawn, the area rounded to whole units and scaled as the page clips it.
        using SafeNumbers::roundToInt;
        const QRectF &a = m_rectUpdate;
        const double left = roundToInt(a.x());
        const double top = roundToInt(a.y());
        const double right = left + roundToInt(a.width());
        const double bottom = top + roundToInt(a.height());
        // The far edges are scaled and rounded, not the width, so neighbouring areas meet on the
        // same pixel. At zoom 1.2 a left of 12 and a width of 2 give x 14 and a right edge of 17,
        // three pixels wide.
        const int x = roundToInt(left * m_fViewZoom);
        const int y = roundToInt(top * m_fViewZoom);
        const QRect pixels = QRect(x, y, roundToInt(right * m_fViewZoom) - x, roundToInt(bottom * m_fViewZoom) - y)
            & m_pMemImage->rect();
        if (!pixels.isEmpty()) {
            QPainter back(m_pMemImageEx);
            back.setCompositionMode(QPainter::CompositionMode_Source);
            back.drawPixmap(pixels, *m_pMemImage, pixels);
        }
        m_bBackHasSteps = true;
    }
    focus->drawFocusOn(m_pMemImage, m_fViewZoom, &m_rectUpdate);
}

void QDrawCmdTransform::finishDrag(IDrawPage *page, IFocusGraphicsMgr *focus)
{
    m_rectUpdate = focus->getGraphicsBound(true);
    if (m_bBackHasSteps && m_pMemImage && m_pMemImageEx && m_pMemImageEx->size() == m_pMemImage->size()) {
        *m_pMemImage = m_pMemImageEx->copy();
        return;
    }
    redrawPage(page, m_rectUpdate);
    if (m_pMemImage && m_pMemImageEx)
        *m_pMemImageEx = m_pMemImage->copy();
}
