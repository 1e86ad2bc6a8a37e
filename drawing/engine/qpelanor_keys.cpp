// The keyboard: Ctrl widens the arrow tool's clicks, the arrow keys nudge the selection.
#include "icommandbase.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "iverrick.h"
#include "qcmdparam.h"
#include "qdrawdoc.h"
#include "qpageobserverevent.h"
#include "qpelanor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtDebug>

namespace {

enum Direction { NoDirection = 0, Left = 1, Up = 2, Right = 3, Down = 4 };

// One nudge moves the selection this many page units.
constexpr int NudgeStep = 10;
// Asks the move command to follow its points wherever the pointer is.
constexpr unsigned int RequestKeyboardMove = 2222;

} // namespace

// Ctrl is as each key the view gets says: its release may have gone to a dialog or a progress
// (the release after Ctrl+S), and a flag only that release clears would keep Ctrl held.
void QPelanor::noteCtrl(const QKeyEvent *event, bool press)
{
    if (event->key() == Qt::Key_Control)
        m_bCtrlPressed = press;
    else
        m_bCtrlPressed = event->modifiers().testFlag(Qt::ControlModifier);
}

void QPelanor::noteCtrlOfPress()
{
    // A press the window system gives the view carries the keys held with it, and the
    // application keeps them while the press is handled.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        m_bCtrlPressed = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

void QPelanor::keyPressEvent(QKeyEvent *event)
{
    if (!event)
        return;
    noteCtrl(event, true);
    switch (event->key()) {
    case Qt::Key_Left:
        m_nDirKey = Left;
        break;
    case Qt::Key_Up:
        m_nDirKey = Up;
        break;
    case Qt::Key_Right:
        m_nDirKey = Right;
        break;
    case Qt::Key_Down:
        m_nDirKey = Down;
        break;
    default:
        break;
    }
}

void QPelanor::keyReleaseEvent(QKeyEvent *event)
{
    if (!event)
        return;
    noteCtrl(event, false);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        nudgeSelection();
        break;
    default:
        break;
    }
}

void QPelanor::dirkeyPressing()
{
    qDebug() << m_nDirKey << "--dirKeyPressing--";
}

// A locked graphic, or one whose turned bound already lies within one step of the visible
// area's edge on that side, keeps the whole selection where it is.
bool QPelanor::isNudgeRefused(int direction)
{
    QList<IGraphicBase *> selected;
    if (!m_pFocusGraphicsMgr || m_pFocusGraphicsMgr->getFocusGraphics(selected, true) == 0 || !m_pViewWidget)
        return true;
    const QRect v = rectFromViewToDrawPage(m_pViewWidget->visibleRegion().boundingRect());
    for (IGraphicBase *graphic : std::as_const(selected)) {
        if (!graphic)
            continue;
        if (graphic->isLock())
            return true;
        const QRect b = graphic->getRotateBound().toRect();
        switch (direction) {
        case Left:
            if (b.x() - NudgeStep <= v.x())
                return true;
            break;
        case Right:
            if (b.x() + b.width() + NudgeStep >= v.x() + v.width())
                return true;
            break;
        case Up:
            if (b.y() - NudgeStep <= v.y())
                return true;
            break;
        case Down:
            if (b.y() + b.height() + NudgeStep >= v.y() + v.height())
                return true;
            break;
        default:
            return true;
        }
    }
    return false;
}

void QPelanor::nudgeSelection()
{
    // The pending direction is used up whatever happens below.
    const int direction = m_nDirKey;
    m_nDirKey = NoDirection;
    if (direction == NoDirection)
        return;
    if (m_strCmdType != QLatin1String("arrow") && m_strCmdType != QLatin1String("mulitarrow"))
        return;
    if (m_bCtrlPressed)
        return;
    // A mouse drag of the selection holds the one drag command; a key released during it must
    // neither replace nor end that command, so the nudge is refused.
    if (m_pDrawCmd)
        return;
    if (isNudgeRefused(direction) || !m_pVerrick)
        return;
    m_pDrawCmd = m_pVerrick->newDrawCommand(QStringLiteral("translate"));
    if (!m_pDrawCmd)
        return;
    IDrawCommand *command = m_pDrawCmd;
    QCmdParam param(static_cast<IPelanor *>(this));
    command->init(param);
    command->invoke(RequestKeyboardMove, nullptr, 0);

    // Only the difference of the two points counts: the selection moves one step in page units.
    QPointF c = QRectF(m_pViewWidget->visibleRegion().boundingRect()).center();
    command->mousePress(c);
    switch (direction) {
    case Left:
        c.rx() -= NudgeStep;
        break;
    case Up:
        c.ry() -= NudgeStep;
        break;
    case Right:
        c.rx() += NudgeStep;
        break;
    default:
        c.ry() += NudgeStep;
        break;
    }
    command->mouseMove(c);
    m_rectUpdate = command->getUpdateRect();
    command->mouseRelease(c);
    m_pDrawCmd = nullptr;
    if (command->invoke(0, nullptr, 0) == 0 || !m_pDrawDoc)
        command->release();
    else
        m_pDrawDoc->pushCmd(command, m_pCurPage, true);

    if (m_pFocusGraphicsMgr && !m_pFocusGraphicsMgr->isEmpty())
        drawFrames();
    const QPoint pointer = m_pViewWidget->mapFromGlobal(QCursor::pos());
    arrowHover(0, pointFromViewToDrawPage(QPointF(pointer)), 0);
    m_rectUpdate = m_rectUpdate.united(focusBound());
    repaintUpdateRect(true);
    QEvent changed {QEvent::Type(ToolStateChangedEventType)};
    sendToView(&changed);
}
