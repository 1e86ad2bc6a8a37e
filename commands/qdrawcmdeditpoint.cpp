/*
 * Moves a single edit point of a shape and records the move so that it can be undone, redone,
 * replayed and stored. A press picks the point and notes its position, moves pass the pointer
 * position on to the shape, and the release appends the final position. From then on the first
 * entry of the point list is the place to undo to and the last the place to redo to, so fewer than
 * two entries means there is nothing to do. The shape is kept by id and looked up on the page for
 * undo, redo and replay.
 */
#include "qdrawcmdeditpoint.h"

#include "ifocusgraphicsmgr.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qreplayframe.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {
constexpr unsigned int EditPointLineSnap = 1;
constexpr unsigned int EditPointRequest = 0x53;
} // namespace

// Shared by all commands of this type; each init overwrites it.
int QDrawCmdEditPoint::m_nMinBeelineAngle = 0;

bool QDrawCmdEditPoint::init(QCmdParam &param)
{
    QDrawCommand::init(param);
    // Stored before the check for a current shape, so the new value stays even when init returns
    // false.
    m_nMinBeelineAngle = param.getIntValue();
    IGraphicBase *current = m_pPelanor ? m_pPelanor->getCurGraphic() : nullptr;
    if (!current)
        return false;
    m_nGraphicId = current->getGraphicID();
    current->invoke(EditPointLineSnap, nullptr, unsigned(m_nMinBeelineAngle));
    return true;
}

// Copies only what undo, redo, replay and saving need: the shape's id, the point's index and the
// positions.
ICommandBase *QDrawCmdEditPoint::clone()
{
    auto *copy = new QDrawCmdEditPoint;
    copy->m_nGraphicId = m_nGraphicId;
    copy->m_nOrder = m_nOrder;
    copy->m_listPoints = m_listPoints;
    return copy;
}

int QDrawCmdEditPoint::invoke(unsigned int id, void *, unsigned int)
{
    // Request 0 asks whether the drag moved the point: a press and release at the same place gives
    // 0.
    return id == 0 && isEditPoint() ? 1 : 0;
}

void QDrawCmdEditPoint::mousePress(QPointF)
{
    IFocusGraphicsMgr *focus = m_pPelanor ? m_pPelanor->getFocusGraphicsMgr() : nullptr;
    if (!m_pPelanor || !m_pPelanor->getCurGraphic() || !focus)
        return;
    // An index of -1 means that no edit point was picked; mouseMove and mouseRelease then return
    // at once.
    m_nOrder = focus->getEditPointIndex();
    if (m_nOrder != -1)
        m_listPoints.append(focus->getEditPoint());
}

void QDrawCmdEditPoint::mouseMove(QPointF point)
{
    if (m_nOrder == -1 || !m_pPelanor)
        return;
    IDrawPage *page = m_pPelanor->getCurPage();
    IGraphicBase *current = m_pPelanor->getCurGraphic();
    IFocusGraphicsMgr *focus = m_pPelanor->getFocusGraphicsMgr();
    if (!page || !current || !focus)
        return;
    // Bounds are taken before and after the change, so that the repaint covers both the place the
    // shape left and the one it now has.
    m_rectUpdate = focus->getGraphicsBound(true);
    QPointF p = point;
    current->invoke(EditPointRequest, &p, unsigned(m_nOrder));
    m_rectUpdate = m_rectUpdate.united(focus->getGraphicsBound(true));
    if (m_pMemImage && !m_pMemImage->isNull()) {
        redrawPage(page, m_rectUpdate);
        QPainter painter(m_pMemImage);
        focus->drawFocus(&painter, m_fViewZoom, &m_rectUpdate, nullptr);
    }
}

void QDrawCmdEditPoint::mouseRelease(QPointF point)
{
    if (m_nOrder == -1 || !m_pPelanor)
        return;
    IGraphicBase *current = m_pPelanor->getCurGraphic();
    IFocusGraphicsMgr *focus = m_pPelanor->getFocusGraphicsMgr();
    if (!focus)
        return;
    // A straight line may have snapped its end away from the pointer.
    const bool line = current && current->isGraphicSubType(QStringLiteral("beeline"));
    m_listPoints.append(line ? focus->getEditPoint() : point);
    m_rectUpdate = focus->getGraphicsBound(true);
    if (IDrawPage *page = m_pPelanor->getCurPage()) {
        // Unlike in mouseMove, no focus is drawn after this, so the back image copied below is
        // taken without it.
        redrawPage(page, m_rectUpdate);
        if (m_pMemImage && m_pMemImageEx)
            *m_pMemImageEx = m_pMemImage->copy();
    }
}

bool QDrawCmdEditPoint::moveTo(IPelanor *engine, QPointF point, bool snapOff)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    IGraphicBase *graphic = page && m_listPoints.size() >= 2 ? page->getGraphic(m_nGraphicId) : nullptr;
    if (!graphic)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    m_rectUpdate = graphic->getRotateBound();
    // Must come before the move request, or the shape could still snap the restored point.
    if (snapOff)
        graphic->invoke(EditPointLineSnap, nullptr, 0);
    graphic->invoke(EditPointRequest, &point, unsigned(m_nOrder));
    m_rectUpdate = m_rectUpdate.united(graphic->getRotateBound());
    // An empty area only skips the repaint; the move still counts as done.
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    return true;
}

bool QDrawCmdEditPoint::execute(IPelanor *engine, void *, unsigned int)
{
    return m_listPoints.size() >= 2 && moveTo(engine, m_listPoints.last(), false);
}

bool QDrawCmdEditPoint::unexecute(IPelanor *engine, void *, unsigned int)
{
    // Snapping off, so that the point goes back exactly where it was.
    return m_listPoints.size() >= 2 && moveTo(engine, m_listPoints.first(), true);
}

int QDrawCmdEditPoint::replaySteps(QPointF total)
{
    // The longer axis decides: a drag by (37, -52) gives 3 and 5, so 5 steps.
    const int n = qMax(std::abs(int(std::trunc(total.x() / 10.0))), std::abs(int(std::trunc(total.y() / 10.0))));
    // At least 1, because replay divides by this: a drag by (9, 4) truncates to 0 on both axes.
    return n == 0 ? 1 : n;
}

void QDrawCmdEditPoint::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!replay || replay->isStop() || m_listPoints.size() < 2)
        return;
    IDrawPage *page = replay->getTempPage();
    if (!page || page->isTopicGraphic(m_nGraphicId) || (ids && !ids->contains(m_nGraphicId)))
        return;
    IGraphicBase *graphic = page->getGraphic(m_nGraphicId);
    if (!graphic)
        return;
    const QPointF start = m_listPoints.first();
    const QPointF end = m_listPoints.last();
    const int n = replaySteps(end - start);
    const QPointF step = (end - start) / n;
    QPointF cur = start;
    for (int i = 0; i < n && !replay->isStop(); ++i) {
        // The last step takes the recorded end itself, so rounding in the added steps can't leave
        // the point beside it.
        cur = i == n - 1 ? end : cur + step;
        QRectF area = graphic->getRotateBound();
        // The request gets a copy, so cur stays the base of the next step whatever happens to the
        // argument.
        QPointF target = cur;
        graphic->invoke(EditPointRequest, &target, unsigned(m_nOrder));
        area = area.united(graphic->getRotateBound());
        ReplayFrame::paintAndPost(replay, area, m_pPelanor);
        replay->delay(0);
    }
}

bool QDrawCmdEditPoint::save(tagIoParam *io)
{
    IWBCmd *child = saveWithChild(io);
    if (!child)
        return false;
    // The attribute names here must match those in read, or stored commands lose their values.
    child->setWBCmdAttribute(QStringLiteral("gid"), m_nGraphicId);
    child->setWBCmdAttribute(QStringLiteral("order"), m_nOrder);
    child->setPointFList(QStringLiteral("points"), m_listPoints);
    child->release();
    return true;
}

bool QDrawCmdEditPoint::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    IWBCmd *child = node->getFirstWBCmd();
    if (!child)
        return false;
    child->getWBCmdAttribute(QStringLiteral("gid"), m_nGraphicId);
    child->getWBCmdAttribute(QStringLiteral("order"), m_nOrder);
    child->getPointFList(QStringLiteral("points"), m_listPoints);
    child->release();
    return true;
}
