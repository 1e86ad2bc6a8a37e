#include "qdrawcmdrotate.h"

#include "ifocusgraphicsmgr.h"
#include "qbasefunctions.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qreplayframe.h"
#include "qselectiontransform.h"
#include "xmlstream/xmlnumbers.h"

#include <QPainter>
#include <QPixmap>

float QDrawCmdRotate::m_fMinRotateAngle = 0.0f;

bool QDrawCmdRotate::init(QCmdParam &param)
{
    QDrawCommand::init(param);
    IFocusGraphicsMgr *focus = m_pPelanor ? m_pPelanor->getFocusGraphicsMgr() : nullptr;
    if (focus)
        focus->getFocusGraphicsID(m_listGraphicsId, false);
    if (m_pPelanor)
        m_fMinRotateAngle = m_pPelanor->getDrawMetric(0);
    return !m_listGraphicsId.isEmpty();
}

void QDrawCmdRotate::release()
{
    m_listGraphicsId.clear();
    delete this;
}

ICommandBase *QDrawCmdRotate::clone()
{
    auto *copy = new QDrawCmdRotate;
    copy->m_listGraphicsId = m_listGraphicsId;
    copy->m_fRotateAngle = m_fRotateAngle;
    return copy;
}

int QDrawCmdRotate::invoke(unsigned int id, void *, unsigned int)
{
    return id == 0 && isRotate() ? 1 : 0;
}

void QDrawCmdRotate::mousePress(QPointF)
{
    m_rectUpdate = QRectF(0, 0, 0, 0);
}

float QDrawCmdRotate::snappedChange(float b, float cur, float t)
{
    float d;
    if (b <= t || 360.0f - b <= t)
        d = -cur;
    else if (b - 90.0f >= -t && b - 90.0f <= t)
        d = 90.0f - cur;
    else if (b - 180.0f >= -t && b - 180.0f <= t)
        d = 180.0f - cur;
    else if (b - 270.0f >= -t && b - 270.0f <= t)
        d = 270.0f - cur;
    else
        d = b - cur;
    if (cur <= 90.0f && d >= 270.0f)
        d -= 360.0f;
    else if (cur >= 270.0f && d <= 90.0f)
        d += 360.0f;
    return d;
}

void QDrawCmdRotate::mouseMove(QPointF point)
{
    IDrawPage *page = m_pPelanor ? m_pPelanor->getCurPage() : nullptr;
    IGraphicBase *grabbed = m_pPelanor ? m_pPelanor->getCurGraphic() : nullptr;
    IFocusGraphicsMgr *focus = m_pPelanor ? m_pPelanor->getFocusGraphicsMgr() : nullptr;
    if (!page || !grabbed || !focus)
        return;
    const QPointF centre = grabbed->getGraphicBound().center();
    const float bearing = QBaseFunctions::getRotateAngle(centre, point);
    const float d = snappedChange(bearing, grabbed->getRotateAngle(), m_fMinRotateAngle);
    m_fRotateAngle += d;
    while (m_fRotateAngle > 360.0f)
        m_fRotateAngle -= 360.0f;
    while (m_fRotateAngle < -360.0f)
        m_fRotateAngle += 360.0f;
    m_rectUpdate = focus->getGraphicsBound(true);
    focus->rotate(d);
    m_rectUpdate = m_rectUpdate.united(focus->getGraphicsBound(true));
    if (!m_rectUpdate.isEmpty() && m_pMemImage && !m_pMemImage->isNull()) {
        redrawPage(page, m_rectUpdate);
        QPainter painter(m_pMemImage);
        focus->drawFocus(&painter, m_fViewZoom, &m_rectUpdate, nullptr);
    }
}

void QDrawCmdRotate::mouseRelease(QPointF)
{
    IDrawPage *page = m_pPelanor ? m_pPelanor->getCurPage() : nullptr;
    IFocusGraphicsMgr *focus = m_pPelanor ? m_pPelanor->getFocusGraphicsMgr() : nullptr;
    if (!page || !focus)
        return;
    m_rectUpdate = focus->getGraphicsBound(true);
    redrawPage(page, m_rectUpdate);
    if (m_pMemImage && m_pMemImageEx)
        *m_pMemImageEx = m_pMemImage->copy();
}

bool QDrawCmdRotate::turn(IPelanor *engine, float degrees)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    SelectionTransform::applyToIds(
        page, m_listGraphicsId, m_rectUpdate, [degrees](int, IGraphicBase *g) { g->rotate(degrees); });
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    return true;
}

bool QDrawCmdRotate::execute(IPelanor *engine, void *, unsigned int)
{
    return turn(engine, m_fRotateAngle);
}

bool QDrawCmdRotate::unexecute(IPelanor *engine, void *, unsigned int)
{
    return turn(engine, -m_fRotateAngle);
}

void QDrawCmdRotate::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!replay || replay->isStop())
        return;
    const SelectionTransform::Gathered gathered = SelectionTransform::gather(replay, m_listGraphicsId, ids);
    if (gathered.graphics.isEmpty())
        return;
    const float step = m_fRotateAngle / 10.0f;
    for (int i = 0; i < 10 && !replay->isStop(); ++i) {
        QRectF area(0, 0, 0, 0);
        for (IGraphicBase *graphic : gathered.graphics) {
            area = area.united(graphic->getRotateBound());
            graphic->rotate(step);
            area = area.united(graphic->getRotateBound());
        }
        ReplayFrame::paintAndPost(replay, area, m_pPelanor);
        replay->delay(0);
    }
}

bool QDrawCmdRotate::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node || !QDrawCommand::save(io))
        return false;
    IWBCmd *child = node->newWBCmd(QStringLiteral("g"));
    if (!child)
        return false;
    child->setListGraphicsId(m_listGraphicsId);
    // Five decimals, "." in every locale: the stored form of the angle.
    child->setWBCmdAttribute(QStringLiteral("rotate"), xmlFixed(double(m_fRotateAngle), 5));
    child->release();
    return true;
}

bool QDrawCmdRotate::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    return SelectionTransform::readFirstChild(node, [this](IWBCmd *child) {
        child->getListGraphicsId(m_listGraphicsId);
        float angle = 0.0f;
        child->getWBCmdAttribute(QStringLiteral("rotate"), angle);
        // A damaged angle turns nothing.
        m_fRotateAngle = std::isfinite(angle) ? angle : 0.0f;
        return true;
    });
}
