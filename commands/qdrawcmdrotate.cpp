/*
 * Turns the focused graphics as the pointer moves and keeps the whole drag as one summed angle.
 * Each move turns the focus by a small change and adds that change to the sum. Execute and
 * unexecute apply the sum or its negative to the stored ids, replay spreads it over ten steps, and
 * the record stores it.
 */
#include "qdrawcmdrotate.h"

#include "ifocusgraphicsmgr.h"
#include "qbasefunctions.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qreplayframe.h"
#include "qselectiontransform.h"
#include "xmlstream/xmlnumbers.h"


float QDrawCmdRotate::m_fMinRotateAngle = 0.0f;

bool QDrawCmdRotate::init(QCmdParam &param)
{
    const bool selected = QDrawCmdTransform::init(param);
    // The tolerance is static, so an init sets it for every rotate command.
    if (m_pPelanor)
        m_fMinRotateAngle = m_pPelanor->getDrawMetric(0);
    return selected;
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
    // Answers request 0 with whether there is a turn to keep: a drag that sums to exactly 0
    // degrees counts as none.
    return id == 0 && isRotate() ? 1 : 0;
}

void QDrawCmdRotate::mousePress(QPointF)
{
    m_rectUpdate = QRectF(0, 0, 0, 0);
}

float QDrawCmdRotate::snappedChange(float b, float cur, float t)
{
    float d;
    // Bearings on both sides of 0 snap to it: with t = 5, both 3 and 357 give -cur.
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
    // Avoids a long turn across 0: from cur = 10 to b = 350 the difference is 340, which becomes
    // -20.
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
    // Only the grabbed graphic is measured and snapped; the focus then turns by the same d, so the
    // others need not land on a right angle.
    const float d = snappedChange(bearing, grabbed->getRotateAngle(), m_fMinRotateAngle);
    m_fRotateAngle += d;
    // Whole turns are dropped, as they do not change where the graphics end up: 350 + 20 is kept
    // as 10.
    while (m_fRotateAngle > 360.0f)
        m_fRotateAngle -= 360.0f;
    while (m_fRotateAngle < -360.0f)
        m_fRotateAngle += 360.0f;
    // The bound is taken before and after the turn, so the united area covers both the place left
    // and the place taken.
    m_rectUpdate = focus->getGraphicsBound(true);
    focus->rotate(d);
    m_rectUpdate = m_rectUpdate.united(focus->getGraphicsBound(true));
    redrawDragStep(page, focus);
}

void QDrawCmdRotate::mouseRelease(QPointF)
{
    IDrawPage *page = m_pPelanor ? m_pPelanor->getCurPage() : nullptr;
    IFocusGraphicsMgr *focus = m_pPelanor ? m_pPelanor->getFocusGraphicsMgr() : nullptr;
    if (!page || !focus)
        return;
    finishDrag(page, focus);
}

bool QDrawCmdRotate::turn(IPelanor *engine, float degrees)
{
    return applyToSelection(engine, m_listGraphicsId, [degrees](int, IGraphicBase *g) { g->rotate(degrees); });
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
    const SelectionTransform::Gathered gathered = gatherForReplay(replay, ids);
    if (gathered.graphics.isEmpty())
        return;
    // A sum of 90 degrees is replayed as ten turns of 9. A stop between steps leaves the remaining
    // turns undone.
    const float step = m_fRotateAngle / 10.0f;
    for (int i = 0; i < 10 && !replay->isStop(); ++i) {
        replayStep(
            replay, gathered,
            [step](int, IGraphicBase *graphic) {
                graphic->rotate(step);
                return true;
            },
            0);
    }
}

bool QDrawCmdRotate::save(tagIoParam *io)
{
    return saveSelection(io, [this](IWBCmd *child) {
        // Five decimals, "." in every locale: the stored form of the angle.
        child->setWBCmdAttribute(QStringLiteral("rotate"), xmlFixed(double(m_fRotateAngle), 5));
    });
}

bool QDrawCmdRotate::read(tagIoParam *io)
{
    return readSelection(io, [this](IWBCmd *child) {
        float angle = 0.0f;
        child->getWBCmdAttribute(QStringLiteral("rotate"), angle);
        // A damaged angle turns nothing.
        m_fRotateAngle = std::isfinite(angle) ? angle : 0.0f;
        return true;
    });
}
