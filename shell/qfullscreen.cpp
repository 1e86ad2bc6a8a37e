/*
 * Runs the drawing view in full screen, where a replay can take over the input. The event that
 * ends a replay is turned into a queued signal; its slot waits briefly, ends the replay in the
 * drawing core, restores the shortcuts and holds m_bInputEnabled false for one second. Closing
 * this window is refused and passed on to the main window, if there is one. Custom events also
 * bring in background and cursor changes and the closing of the compass.
 */
#include "qfullscreen.h"

#include "idrawfacade.h"
#include "iupdatefacade.h"
#include "mainwindow.h"
#include "qfullscreenscroll.h"
#include "qpageobserverevent.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include "shellboxes.h"

QFullScreen::QFullScreen(MainWindow *mainWindow) : QDrawViewBase(mainWindow)
{
    setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    const QSize desk = ShellBoxes::desktopSize();
    setGeometry(0, 0, desk.width() / 2, desk.height() / 2);
    createShortcuts(true);
    // Queued, because the slot runs a nested event loop and should start only after the handler of
    // the ending event has returned.
    connect(this, &QFullScreen::replayFinished, this, &QFullScreen::slotReplayFinished, Qt::QueuedConnection);
    // Queued as well, so the main window closes after closeEvent here has returned.
    if (m_pMainWindow)
        connect(this, &QFullScreen::closeMainWindow, m_pMainWindow, &QWidget::close, Qt::QueuedConnection);
}

QScrollArea *QFullScreen::viewScrollArea() const
{
    return m_pMainWindow ? m_pMainWindow->fullScreenScroll() : nullptr;
}

void QFullScreen::disconnectSlot()
{
    m_bShortcutsDisconnected = true;
    disconnectShortcuts();
}

void QFullScreen::reConnectSlot()
{
    // Without the flag, a call with no cut before it would connect the shortcuts a second time.
    if (!m_bShortcutsDisconnected)
        return;
    m_bShortcutsDisconnected = false;
    connectShortcuts();
}

void QFullScreen::startPageTopicEdit(QPageTopicEditFrame *frame)
{
    // The frame is borrowed: endPageTopicEdit drops the pointer and does not delete it.
    m_pTopicFrame = frame;
    // Tracking delivers pointer moves even while no button is held.
    setMouseTracking(true);
    repaint();
}

void QFullScreen::endPageTopicEdit()
{
    m_pTopicFrame = nullptr;
    repaint();
}

void QFullScreen::compassQuit()
{
    QDrawViewBase::compassQuit();
    if (m_pMainWindow)
        m_pMainWindow->updateFloatBarBtn();
}

void QFullScreen::closeEvent(QCloseEvent *event)
{
    if (!m_pMainWindow) {
        QWidget::closeEvent(event);
        return;
    }
    // The program closes through the main window, with its save question.
    event->ignore();
    emit closeMainWindow();
}

bool QFullScreen::showsReplayFrame(IUpdateFacade *update) const
{
    return update->isReplayState();
}

bool QFullScreen::replayHoldsInput() const
{
    IUpdateFacade *update = updateFacade();
    return update && update->isReplayState();
}

void QFullScreen::updateLinkOffset()
{
    // At x -120 a zoom of 1.5 gives -120, while 0.8 gives 0.
    m_nLinkOffset = m_pDrawFacade && m_pDrawFacade->getViewZoom() >= 1.0f ? x() : 0;
}

bool QFullScreen::replayTakesPress()
{
    if (!replayHoldsInput())
        return false;
    setCursor(Qt::ForbiddenCursor);
    m_pDrawFacade->replayPause();
    // The bar is known here only as a QWidget, so its method is found by name at run time. It must
    // stay a slot or invokable with exactly this signature, or the call is silently skipped.
    if (QWidget *bar = m_pMainWindow ? m_pMainWindow->replayPage() : nullptr)
        if (bar->metaObject()->indexOfMethod("changeBtnPixmap()") >= 0)
            QMetaObject::invokeMethod(bar, "changeBtnPixmap", Qt::DirectConnection);
    return true;
}

void QFullScreen::scrollToBottom()
{
    if (QScrollArea *area = viewScrollArea())
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
}

QDrawViewBase::ExtendResult QFullScreen::extendByPress(const QPoint &point)
{
    if (!extendLinkRect().contains(point) || !m_pDrawFacade || !m_pDrawFacade->extendPage(-1))
        return NotExtended;
    // Lets onLeftRelease scroll to the bottom once more when the release also lands on the link.
    m_bExtendPressed = true;
    m_bJustExtended = true;
    setFixedSize(m_pDrawFacade->getPageSize(-1));
    scrollToBottom();
    return ExtendedGoOn;
}

void QFullScreen::onLeftRelease(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_bExtendPressed
        && extendLinkRect().contains(event->position().toPoint())) {
        scrollToBottom();
        m_bExtendPressed = false;
    }
}

void QFullScreen::moveWithHandTool(QMouseEvent *event)
{
    const QPoint offset = event->globalPosition().toPoint() - m_ptGlobalPress;
    // Only y follows the pointer: pressed at y -200 and dragged 50 up, the page goes to -250
    // before clamping.
    move(x(), m_ptPosAtPress.y() + offset.y());
    clampVertically(viewScrollArea());
    repaint();
}

bool QFullScreen::acceptsDroppedKind(const QString &kind) const
{
    return kind == QLatin1String("kvd");
}

bool QFullScreen::viewEvent(QEvent *event, bool *consumed)
{
    // The switch is on int so that the program's own event numbers can stand beside Qt's.
    switch (int(event->type())) {
    case PageObserverEventType: {
        // The cast relies on the type number alone, so whoever sends this type must send a
        // QPageObserverEvent.
        auto *page = static_cast<QPageObserverEvent *>(event);
        if (page->m_subType == QPageObserverEvent::BackgroundChanged && m_pDrawFacade) {
            m_pDrawFacade->onAdjustBgColor(page->m_bgColor);
            if (m_pMainWindow)
                m_pMainWindow->setGeometriceImage();
        } else if (page->m_subType == QPageObserverEvent::CursorChanged) {
            m_cursor = page->m_curCursor;
            if (m_pMainWindow)
                m_pMainWindow->setViewCursor(m_cursor, otherViewForCursor());
        }
        *consumed = true;
        return true;
    }
    case ReplayEndedEventType:
        emit replayFinished();
        *consumed = true;
        return true;
    case CompassClosedEventType:
        // The delay lets the current event finish first; with this view as context, the call is
        // dropped if the view is destroyed meanwhile.
        QTimer::singleShot(3, this, &QFullScreen::compassQuit);
        *consumed = false;
        return true;
    case QEvent::Move:
        if (m_pMainWindow)
            m_pMainWindow->shadeFollowsFullScreen();
        *consumed = false;
        return true;
    default:
        return false;
    }
}

void QFullScreen::slotReplayFinished()
{
    QWidget *bar = m_pMainWindow ? m_pMainWindow->replayPage() : nullptr;
    if (!bar || !bar->isVisible() || !m_pDrawFacade)
        return;
    // Let the last frame and the bar's own events settle first.
    QElapsedTimer settle;
    settle.start();
    // Any handler, including those for user input, can run inside this loop. The sleep keeps it
    // from spinning when the queue is empty.
    while (settle.elapsed() < 50) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    // A bar without the property counts as mode 1, which skips the repaint below.
    const int mode = bar->property("workMode").isValid() ? bar->property("workMode").toInt() : 1;
    m_pDrawFacade->replayEnd();
    if (bar->metaObject()->indexOfMethod("replayFinished()") >= 0)
        QMetaObject::invokeMethod(bar, "replayFinished", Qt::DirectConnection);
    if (mode == 2 || mode == 3)
        repaint();
    reConnectSlot();
    // A timer left from an earlier replay would end the new wait too soon: with ends at 0 and 600
    // ms, the flag must return at 1600 ms, not at 1000.
    if (m_pReplayGuardTimer) {
        m_pReplayGuardTimer->stop();
        delete m_pReplayGuardTimer;
        m_pReplayGuardTimer = nullptr;
    }
    m_bInputEnabled = false;
    m_pReplayGuardTimer = new QTimer(this);
    m_pReplayGuardTimer->setSingleShot(true);
    connect(m_pReplayGuardTimer, &QTimer::timeout, this, &QFullScreen::slotReplayEndFirer);
    m_pReplayGuardTimer->start(1000);
}

void QFullScreen::slotReplayEndFirer()
{
    // The fired timer stays allocated until the next replay end deletes it or the view, its
    // parent, is destroyed.
    m_bInputEnabled = true;
}
