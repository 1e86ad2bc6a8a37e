/*
 * Resizes the focused graphics by a handle drag and keeps the result as one ratio per graphic. The
 * list of rates changes its meaning on the way: init fills it with the factors before the drag,
 * and mouseRelease replaces them with ratios of after to before. Execute, unexecute, replay and
 * the record work with those ratios. Entry i belongs to id i, so the two lists must stay in the
 * same order.
 */
#include "qdrawcmdscale.h"

#include "ifocusgraphicsmgr.h"
#include "qbasefunctions.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qreplayframe.h"
#include "qselectiontransform.h"

#include <QtDebug>

#include <cmath>

// Shared by all scale commands and held in the grabbed graphic's own frame; a press has to set it
// before the first move measures against it.
QPointF QDrawCmdScale::m_pointPrev;

bool QDrawCmdScale::init(QCmdParam &param)
{
    const bool selected = QDrawCmdTransform::init(param);
    if (IFocusGraphicsMgr *focus = m_pPelanor ? m_pPelanor->getFocusGraphicsMgr() : nullptr)
        focus->getScaleRates(m_listScaleRate, false);
    return selected;
}

ICommandBase *QDrawCmdScale::clone()
{
    auto *copy = new QDrawCmdScale;
    copy->m_listGraphicsId = m_listGraphicsId;
    copy->m_listScaleRate = m_listScaleRate;
    return copy;
}

int QDrawCmdScale::invoke(unsigned int id, void *, unsigned int)
{
    return id == 0 && isScale() ? 1 : 0;
}

QPointF QDrawCmdScale::toGraphicFrame(IGraphicBase *graphic, QPointF point)
{
    const float angle = graphic->getRotateAngle();
    if (angle == 0.0f)
        return point;
    const QPointF c = graphic->getGraphicBound().center();
    const float dx = float(point.x() - c.x());
    const float dy = float(point.y() - c.y());
    const double r = double(angle) / QBaseFunctions::DegreesPerRadian;
    // Rotates by the negative angle about the centre. With a centre of (0,0) and an angle of 90,
    // the point (0,10) becomes (10,0), so a drag down the page counts as width for that graphic.
    return QPointF(c.x() + dx * std::cos(r) + dy * std::sin(r), c.y() - dx * std::sin(r) + dy * std::cos(r));
}

void QDrawCmdScale::mousePress(QPointF point)
{
    IGraphicBase *current = m_pPelanor ? m_pPelanor->getCurGraphic() : nullptr;
    if (!current)
        return;
    m_pointPrev = toGraphicFrame(current, point);
    m_rectUpdate = QRectF(0, 0, 0, 0);
}

void QDrawCmdScale::mouseMove(QPointF point)
{
    IDrawPage *page = m_pPelanor ? m_pPelanor->getCurPage() : nullptr;
    IGraphicBase *current = m_pPelanor ? m_pPelanor->getCurGraphic() : nullptr;
    IFocusGraphicsMgr *focus = m_pPelanor ? m_pPelanor->getFocusGraphicsMgr() : nullptr;
    if (!page || !current || !focus)
        return;
    const QPointF p = toGraphicFrame(current, point);
    // Measured from the previous move, not from the press, because the focus has already taken the
    // earlier steps.
    const QSizeF delta(p.x() - m_pointPrev.x(), p.y() - m_pointPrev.y());
    m_rectUpdate = focus->getGraphicsBound(true);
    focus->scale(delta);
    m_rectUpdate = m_rectUpdate.united(focus->getGraphicsBound(true));
    redrawDragStep(page, focus);
    m_pointPrev = p;
}

void QDrawCmdScale::mouseRelease(QPointF)
{
    IDrawPage *page = m_pPelanor ? m_pPelanor->getCurPage() : nullptr;
    IFocusGraphicsMgr *focus = m_pPelanor ? m_pPelanor->getFocusGraphicsMgr() : nullptr;
    if (!page || !focus)
        return;
    QList<QSizeF> after;
    focus->getScaleRates(after, false);
    const int n = qMin(after.size(), m_listScaleRate.size());
    for (int i = 0; i < n; ++i) {
        const QSizeF before = m_listScaleRate.at(i);
        // A factor that went from 1.5 to 3 is kept as the ratio 2.
        m_listScaleRate[i] = QSizeF(after.at(i).width() / before.width(), after.at(i).height() / before.height());
    }
    finishDrag(page, focus);
}

bool QDrawCmdScale::isUsableRatio(QSizeF ratio)
{
    const bool ok
        = std::isfinite(ratio.width()) && std::isfinite(ratio.height()) && ratio.width() > 0 && ratio.height() > 0;
    if (!ok)
        qWarning("scale: ratio %g,%g cannot be applied; graphic left as it is", ratio.width(), ratio.height());
    return ok;
}

QList<int> QDrawCmdScale::ratedIds() const
{
    // With three ids and two ratios only the first two ids are returned, so the callbacks of
    // execute and unexecute find a ratio for each index.
    return m_listGraphicsId.mid(0, qMin(m_listGraphicsId.size(), m_listScaleRate.size()));
}

bool QDrawCmdScale::execute(IPelanor *engine, void *data, unsigned int)
{
    if (!engine || !engine->getCurPage())
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    // Without ids the command takes one factor from data and applies it to the focused graphics in
    // both directions. The ids and ratios are stored, so once ids were found a later execute uses
    // them and ignores data.
    if (m_listGraphicsId.isEmpty()) {
        const float *factor = static_cast<const float *>(data);
        if (!factor || *factor == 0.0f)
            return false;
        if (IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr())
            focus->getFocusGraphicsID(m_listGraphicsId, true);
        m_listScaleRate.clear();
        for (int i = 0; i < m_listGraphicsId.size(); ++i)
            m_listScaleRate.append(QSizeF(*factor, *factor));
    }
    return applyToSelection(engine, ratedIds(), [this](int i, IGraphicBase *g) {
        if (isUsableRatio(m_listScaleRate.at(i)))
            g->scaleByRate(m_listScaleRate.at(i));
    });
}

bool QDrawCmdScale::unexecute(IPelanor *engine, void *, unsigned int)
{
    return applyToSelection(engine, ratedIds(), [this](int i, IGraphicBase *g) {
        const QSizeF ratio = m_listScaleRate.at(i);
        // A ratio of 2 is undone by 0.5. The check matches the one in execute, so a graphic
        // skipped there is not shrunk or grown here.
        if (isUsableRatio(ratio))
            g->scaleByRate(QSizeF(1.0 / ratio.width(), 1.0 / ratio.height()));
    });
}

void QDrawCmdScale::replay(QReplayParam *replay, QList<int> *ids)
{
    const SelectionTransform::Gathered gathered = gatherForReplay(replay, ids);
    if (gathered.graphics.isEmpty())
        return;
    replayStep(
        replay, gathered,
        [this](int at, IGraphicBase *graphic) {
            // Replay does not go through ratedIds, so the index is checked before the ratio is
            // read.
            if (at >= m_listScaleRate.size() || !isUsableRatio(m_listScaleRate.at(at)))
                return false;
            graphic->scaleByRate(m_listScaleRate.at(at));
            return true;
        },
        500);
}

bool QDrawCmdScale::save(tagIoParam *io)
{
    return saveSelection(io, [this](IWBCmd *child) { child->setSizeFList(QStringLiteral("scale"), m_listScaleRate); });
}

bool QDrawCmdScale::read(tagIoParam *io)
{
    // Checked before the lists are cleared, so a missing node leaves the command as it was.
    if (!CommandIo::nodeOf(io))
        return false;
    m_listGraphicsId.clear();
    m_listScaleRate.clear();
    return readSelection(io, [this](IWBCmd *child) {
        child->getSizeFList(QStringLiteral("scale"), m_listScaleRate);
        return true;
    });
}
