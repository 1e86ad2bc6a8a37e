/*
 * Holds the drawing state the commands share and the redraw path built on it. refreshImages()
 * takes the zoom and both image pointers from the engine, redrawPage() paints the page into the
 * page image, and updateMemImage() runs the two in that order before copying the result to the
 * back image.
 */
#include "qdrawcommand.h"

#include "idrawpage.h"
#include "ipelanor.h"
#include "iwbcmd.h"
#include "qcmdparam.h"
#include "qrepaintareas.h"
#include "tagioparam.h"

#include <QPixmap>

IPelanor *QDrawCommand::m_pPelanor = nullptr;
float QDrawCommand::m_fViewZoom = 1.0f;
QPixmap *QDrawCommand::m_pMemImage = nullptr;
QPixmap *QDrawCommand::m_pMemImageEx = nullptr;
QRectF QDrawCommand::m_rectUpdate;
bool QDrawCommand::m_bDrawing = false;

bool QDrawCommand::init(QCmdParam &param)
{
    m_pPelanor = static_cast<IPelanor *>(param.m_pOwner);
    refreshImages(m_pPelanor);
    return true;
}

bool QDrawCommand::save(tagIoParam *io)
{
    IWBCmd *node = io ? static_cast<IWBCmd *>(io->pNode) : nullptr;
    if (!node)
        return false;
    node->setClass(getCommandType());
    return true;
}

IWBCmd *QDrawCommand::saveWithChild(tagIoParam *io)
{
    // Named in full so that a subclass's own save(), which may itself call this method, is not
    // entered again.
    if (!QDrawCommand::save(io))
        return nullptr;
    return static_cast<IWBCmd *>(io->pNode)->newWBCmd(QStringLiteral("g"));
}

void QDrawCommand::refreshImages(IPelanor *engine)
{
    if (!engine)
        return;
    m_fViewZoom = engine->getViewZoom();
    m_pMemImage = engine->getImage();
    m_pMemImageEx = engine->getImageEx();
}

void QDrawCommand::redrawPage(IDrawPage *page, const QRectF &rect)
{
    if (!page || !m_pMemImage || m_pMemImage->isNull())
        return;
    // drawPage() takes the rectangle by pointer, so it gets a local copy and the caller's, which
    // may be m_rectUpdate itself, stays out of its reach.
    QRectF area = rect;
    page->drawPage(*m_pMemImage, m_fViewZoom, &area, false);
}

void QDrawCommand::updateMemImage(IPelanor *engine)
{
    if (!engine)
        return;
    IDrawPage *page = engine->getCurPage();
    refreshImages(engine);
    redrawPage(page, m_rectUpdate);
    if (m_pMemImage && m_pMemImageEx)
        *m_pMemImageEx = m_pMemImage->copy();
}

void QDrawCommand::updateMemImage(IPelanor *engine, const QRepaintAreas &areas)
{
    if (!engine)
        return;
    IDrawPage *page = engine->getCurPage();
    refreshImages(engine);
    if (page && m_pMemImage)
        areas.redraw(page, *m_pMemImage, m_fViewZoom);
    if (m_pMemImage && m_pMemImageEx)
        *m_pMemImageEx = m_pMemImage->copy();
}
