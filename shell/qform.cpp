/*
 * Fits the shared drawing view into the main window's scroll area. Two separate switches decide
 * which commands respond: disconnectSlot and reConnectSlot cut and restore the menu actions' links
 * to the main window, while paint events turn the view's own shortcuts on or off. For the hand
 * tool, afterPress records how much page width is hidden, and moveWithHandTool uses it as a limit,
 * so the press has to come first.
 */
#include "qform.h"

#include "idrawfacade.h"
#include "iupdatefacade.h"
#include "mainwindow.h"

#include <QAction>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>

QForm::QForm(MainWindow *mainWindow) : QDrawViewBase(mainWindow)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The menu actions carry the same keys; these act only in the side preview.
    createShortcuts(false);
    // The links are made once, so the scroll area must already exist for scrolling to repaint the
    // view.
    if (QScrollArea *area = viewScrollArea()) {
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::repaint));
        connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::repaint));
    }
}

const QStringList &QForm::imageExtensions()
{
    static const QStringList list {
        QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("png")};
    return list;
}

QScrollArea *QForm::viewScrollArea() const
{
    return m_pMainWindow ? m_pMainWindow->scrollArea() : nullptr;
}

void QForm::disconnectSlot()
{
    if (!m_pMainWindow)
        return;
    for (const ViewShortcutRow &row : viewShortcutTable())
        if (QAction *action = m_pMainWindow->findAction(QLatin1String(row.action)))
            // Only the commands are cut off; the menus keep their own links to the action.
            QObject::disconnect(action, &QAction::triggered, m_pMainWindow, nullptr);
    m_bActionsDisconnected = true;
}

void QForm::reConnectSlot()
{
    // Undoes only an earlier cut; otherwise links that still exist would be made again.
    if (!m_bActionsDisconnected || !m_pMainWindow)
        return;
    m_bActionsDisconnected = false;
    static const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    for (const ViewShortcutRow &row : viewShortcutTable())
        connectToWindowSlot(m_pMainWindow->findAction(QLatin1String(row.action)), triggered, m_pMainWindow, row.slot);
}

void QForm::disConnectPreViewSlot()
{
    for (QShortcut *shortcut : ownShortcuts())
        shortcut->setEnabled(false);
}

void QForm::reConnectPreViewSlot()
{
    for (QShortcut *shortcut : ownShortcuts())
        shortcut->setEnabled(true);
}

bool QForm::showsReplayFrame(IUpdateFacade *update) const
{
    return update->isReplaying();
}

void QForm::updateLinkOffset()
{
    QScrollArea *area = viewScrollArea();
    // In an area 800 wide, a page 1000 wide at x -150 gives -150, and a page 600 wide gives 0.
    m_nLinkOffset = area && area->width() > width() ? 0 : x();
}

QDrawViewBase::ExtendResult QForm::extendByPress(const QPoint &point)
{
    if (!extendLinkRect().contains(point) || !m_pDrawFacade || !m_pDrawFacade->extendPage(-1))
        return NotExtended;
    m_bJustExtended = true;
    // Resize before scrolling: the bar's maximum follows the page height, and the old one would
    // stop short of the new bottom.
    setFixedSize(m_pDrawFacade->getPageSize(-1));
    if (QScrollArea *area = viewScrollArea())
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    return ExtendedStop;
}

void QForm::afterPress()
{
    m_nHiddenWidth = width() - visibleRegion().boundingRect().width();
}

void QForm::moveWithHandTool(QMouseEvent *event)
{
    QScrollArea *area = viewScrollArea();
    const QPoint offset = event->globalPosition().toPoint() - m_ptGlobalPress;
    if (m_pDrawFacade && m_pDrawFacade->getViewZoom() >= 1.0f) {
        move(m_ptPosAtPress + offset);
        clampVertically(area);
        // With 1000 of page width, 700 visible and 300 hidden at the press: dragged to x 50, 350
        // is hidden and the visible part starts at 0, so x returns to 0. Dragged to x -400, 400 is
        // hidden, more than 300, so x becomes -300.
        int hidden = width() - visibleRegion().boundingRect().width();
        if (qAbs(x()) < hidden)
            move(-visibleRegion().boundingRect().left(), y());
        hidden = width() - visibleRegion().boundingRect().width();
        if (hidden > m_nHiddenWidth)
            move(-m_nHiddenWidth, y());
    } else {
        move(x(), m_ptPosAtPress.y() + offset.y());
        clampVertically(area);
    }
    repaint();
}

bool QForm::acceptsDroppedKind(const QString &kind) const
{
    // The match is case-sensitive, so kind has to be in lower case and without a dot.
    return imageExtensions().contains(kind) || kind == QLatin1String("kvd");
}

QWidget *QForm::damagedFileBoxParent()
{
    return m_pMainWindow;
}

bool QForm::viewEvent(QEvent *event, bool *consumed)
{
    if (event->type() != QEvent::Paint)
        return false;
    if (m_pMainWindow && m_pMainWindow->isSidePreview() && !m_bLeftDown)
        reConnectPreViewSlot();
    else
        disConnectPreViewSlot();
    *consumed = false;
    return true;
}
