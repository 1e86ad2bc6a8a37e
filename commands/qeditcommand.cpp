/*
 * Keeps the view state that edit commands share and repaints the page image from it. A command
 * sets m_rectUpdate to the area it touched, then calls updateMemImage or repaintUpdate. Since the
 * rectangle is static, each command has to reset it before use.
 */
#include "qeditcommand.h"

#include "idrawpage.h"
#include "ipelanor.h"
#include "iwbcmd.h"
#include "qcmdparam.h"
#include "qeditcmdfocus.h"
#include "qreplayframe.h"
#include "tagioparam.h"

#include <QPixmap>

IPelanor *QEditCommand::m_pPelanor = nullptr;
float QEditCommand::m_fViewZoom = 1.0f;
QPixmap *QEditCommand::m_pMemImage = nullptr;
QPixmap *QEditCommand::m_pMemImageEx = nullptr;
QRectF QEditCommand::m_rectUpdate;

bool QEditCommand::init(QCmdParam &param)
{
    m_pPelanor = static_cast<IPelanor *>(param.m_pOwner);
    // Without an owner, the zoom and image pointers keep the values of the last engine.
    if (m_pPelanor) {
        m_fViewZoom = m_pPelanor->getViewZoom();
        m_pMemImage = m_pPelanor->getImage();
        m_pMemImageEx = m_pPelanor->getImageEx();
    }
    return true;
}

bool QEditCommand::save(tagIoParam *io)
{
    IWBCmd *node = io ? static_cast<IWBCmd *>(io->pNode) : nullptr;
    if (!node)
        return false;
    node->setClass(getCommandType());
    return true;
}

void QEditCommand::updateMemImage(IPelanor *engine)
{
    if (!engine)
        return;
    IDrawPage *page = engine->getCurPage();
    m_fViewZoom = engine->getViewZoom();
    m_pMemImage = engine->getImage();
    m_pMemImageEx = engine->getImageEx();
    if (page && m_pMemImage && !m_pMemImage->isNull()) {
        // drawPage takes a non-const pointer, so it gets a local copy and the shared rectangle
        // stays as set.
        QRectF area = m_rectUpdate;
        page->drawPage(*m_pMemImage, m_fViewZoom, &area, false);
    }
    if (m_pMemImage && m_pMemImageEx)
        *m_pMemImageEx = m_pMemImage->copy();
}

void QEditCommand::repaintUpdate(IPelanor *engine, IFocusGraphicsMgr *frames)
{
    if (m_rectUpdate.isEmpty())
        return;
    // Frames are drawn after the refresh, which would otherwise paint over them.
    updateMemImage(engine);
    if (frames) {
        QRectF clip = m_rectUpdate;
        EditFocus::drawFrames(frames, m_pMemImage, m_fViewZoom, &clip);
    }
}

void QEditCommand::replayRepaint(QReplayParam *replay, const QRectF &pageRect, unsigned int pause)
{
    ReplayFrame::paintAndPost(replay, pageRect, m_pPelanor);
    replay->delay(pause);
}
