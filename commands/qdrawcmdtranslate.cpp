/*
 * Moves the selected graphics by the difference between two points, m_pointStart and m_pointEnd.
 * During a drag the focus manager is translated step by step while m_pointEnd follows the pointer,
 * so at the release the pair holds the whole move. execute() applies that difference to the
 * graphics by id, unexecute() applies its negative, and replay() splits it into steps. The saved
 * record is the ids and the two points.
 */
#include "qdrawcmdtranslate.h"

#include "ifocusgraphicsmgr.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qreplayframe.h"
#include "qselectiontransform.h"

#include <QCursor>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

namespace {
constexpr unsigned int RequestOutOfView = 2222;
constexpr unsigned int FlagPointsFromData = 8;
} // namespace

QDrawCmdTranslate::CursorSource QDrawCmdTranslate::s_cursor = nullptr;

void QDrawCmdTranslate::setCursorSource(CursorSource source)
{
    s_cursor = source;
}

bool QDrawCmdTranslate::init(QCmdParam &param)
{
    // A request for moves outside the view, made through invoke(), has to come after init(), which
    // clears it.
    m_bOutOfView = false;
    return QDrawCmdTransform::init(param);
}

ICommandBase *QDrawCmdTranslate::clone()
{
    auto *copy = new QDrawCmdTranslate;
    copy->m_pointStart = m_pointStart;
    copy->m_pointEnd = m_pointEnd;
    copy->m_listGraphicsId = m_listGraphicsId;
    return copy;
}

bool QDrawCmdTranslate::isTranslate() const
{
    return !m_listGraphicsId.isEmpty() && m_pointEnd != m_pointStart;
}

int QDrawCmdTranslate::invoke(unsigned int id, void *, unsigned int)
{
    if (id == 0)
        return isTranslate() ? 1 : 0;
    if (id == RequestOutOfView)
        m_bOutOfView = true;
    return 0;
}

void QDrawCmdTranslate::mousePress(QPointF point)
{
    m_pointStart = m_pointEnd = point;
    m_rectUpdate = QRectF(0, 0, 0, 0);
}

bool QDrawCmdTranslate::isPointerInView(QWidget *view)
{
    // Without a widget there is no view to leave, so the pointer counts as inside and the drag is
    // not snapped back.
    if (!view)
        return true;
    const QRect visible = view->visibleRegion().boundingRect();
    const QRect global(view->mapToGlobal(visible.topLeft()), view->mapToGlobal(visible.bottomRight()));
    const QPoint pointer = s_cursor ? s_cursor() : QCursor::pos();
    return global.contains(pointer);
}

void QDrawCmdTranslate::mouseMove(QPointF point)
{
    IPelanor *engine = m_pPelanor;
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    IFocusGraphicsMgr *focus = engine ? engine->getFocusGraphicsMgr() : nullptr;
    if (!page || !focus)
        return;
    m_rectUpdate = focus->getGraphicsBound(true);
    QPointF offset;
    if (m_bOutOfView || isPointerInView(engine->getViewWidget())) {
        // The offset runs from the previous step, not from the press, because the focused graphics
        // have already taken the earlier steps.
        offset = point - m_pointEnd;
        m_pointEnd = point;
    } else if (m_pointEnd.x() != m_pointStart.x() || m_pointEnd.y() != m_pointStart.y()) {
        // Outside the view the selection goes back to where the drag started.
        offset = m_pointStart - m_pointEnd;
        // With a start of (10, 10) and an end of (40, 30) the offset is (-30, -20). Setting the
        // end back sends further moves outside the view to the last branch, which repaints
        // nothing.
        m_pointEnd = m_pointStart;
    } else {
        m_rectUpdate = QRectF(0, 0, 0, 0);
        return;
    }
    if (m_rectUpdate.isEmpty())
        return;
    focus->translate(offset);
    // Joins the bounds before and after the shift, so the old place is cleared as well as the new
    // one drawn.
    m_rectUpdate = m_rectUpdate.united(focus->getGraphicsBound(true));
    m_fViewZoom = engine->getViewZoom();
    redrawPage(page, m_rectUpdate);
}

void QDrawCmdTranslate::mouseRelease(QPointF)
{
    if (m_pMemImage && m_pMemImageEx)
        *m_pMemImageEx = m_pMemImage->copy();
}

bool QDrawCmdTranslate::shift(IPelanor *engine, QPointF offset)
{
    return applyToSelection(engine, m_listGraphicsId, [offset](int, IGraphicBase *g) { g->translate(offset); });
}

bool QDrawCmdTranslate::execute(IPelanor *engine, void *data, unsigned int flags)
{
    m_rectUpdate = QRectF(0, 0, 0, 0);
    if (!engine || !engine->getCurPage())
        return false;
    // This flag runs a move without a drag: data must point to two points, start then end, and the
    // ids come from the current focus.
    if (flags & FlagPointsFromData) {
        const QPointF *points = static_cast<const QPointF *>(data);
        if (!points)
            return false;
        m_pointStart = points[0];
        m_pointEnd = points[1];
        if (IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr())
            focus->getFocusGraphicsID(m_listGraphicsId, true);
        if (m_listGraphicsId.isEmpty())
            return false;
    }
    return shift(engine, m_pointEnd - m_pointStart);
}

bool QDrawCmdTranslate::unexecute(IPelanor *engine, void *, unsigned int)
{
    m_rectUpdate = QRectF(0, 0, 0, 0);
    return shift(engine, m_pointStart - m_pointEnd);
}

int QDrawCmdTranslate::replaySteps(QPointF total)
{
    // Fractions are cut off before the division: (65, -130) gives 3 and 6, hence 6 steps, while
    // (15, 5) gives 0 and is raised to 1.
    const int tx = int(total.x());
    const int ty = int(total.y());
    const int steps = qMax(qAbs(tx / 20), qAbs(ty / 20));
    return steps == 0 ? 1 : steps;
}

void QDrawCmdTranslate::replay(QReplayParam *replay, QList<int> *ids)
{
    const SelectionTransform::Gathered gathered = gatherForReplay(replay, ids);
    if (gathered.graphics.isEmpty())
        return;
    const QPointF total = m_pointEnd - m_pointStart;
    const int steps = replaySteps(total);
    QPointF sum;
    for (int step = 1; step <= steps; ++step) {
        if (replay->isStop())
            return;
        QPointF move;
        if (step < steps) {
            move = total / steps;
            sum += move;
        } else {
            // The last step takes what the earlier ones left, so rounding in the division cannot
            // leave the graphics short of the total.
            move = total - sum;
        }
        replayStep(
            replay, gathered,
            [move](int, IGraphicBase *graphic) {
                // Returning false keeps a locked graphic in place and its bounds out of the
                // painted area.
                if (graphic->isLock())
                    return false;
                graphic->translate(move);
                return true;
            },
            0);
    }
}

bool QDrawCmdTranslate::save(tagIoParam *io)
{
    return saveSelection(io, [this](IWBCmd *child) {
        child->setPointFList(QStringLiteral("points"), {m_pointStart, m_pointEnd});
    });
}

bool QDrawCmdTranslate::read(tagIoParam *io)
{
    return readSelection(io, [this](IWBCmd *child) {
        QList<QPointF> points;
        child->getPointFList(QStringLiteral("points"), points);
        if (points.size() < 2)
            return false;
        m_pointStart = points.first();
        m_pointEnd = points.last();
        return true;
    });
}
