// The four work modes: which window is on screen, which view the drawing core draws into and
// which layout the palette shows.
#include "mainwindow.h"

#include "desktopwindowstate.h"
#include "hardtoolbarlock.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "iupdatefacade.h"
#include "qcusttabwidget.h"
#include "qform.h"
#include "qfullscreen.h"
#include "qfullscreenscroll.h"
#include "qpagetopiceditframe.h"
#include "shellboxes.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>

namespace {
// A side panel narrower than this is given kSideReopenWidth at the next switch.
constexpr int kSideNarrow = 170;
constexpr int kSideReopenWidth = 200;
} // namespace

void MainWindow::buildFullScreenView()
{
    m_pFullScreenScroll = new QFullScreenScroll(this);
    m_pFullScreen = new QFullScreen(this);
    m_pFullScreen->setObjectName(QStringLiteral("fullScreen"));
    m_pFullScreenScroll->setFrameShape(QFrame::NoFrame);
    m_pFullScreenScroll->setWindowFlags(m_pFullScreenScroll->windowFlags() | Qt::WindowStaysOnTopHint);
    m_pFullScreenScroll->setWidget(m_pFullScreen);
    m_pFullScreenScroll->setAlignment(Qt::AlignCenter);
    m_pFullScreenScroll->viewport()->setCursor(Qt::ForbiddenCursor);
    m_pFullScreenScroll->viewport()->setBackgroundRole(QPalette::Dark);
    m_pFullScreenScroll->followView(m_pFullScreen);
}

QWidget *MainWindow::shownWindow() const
{
    // The main window is hidden behind the full-screen and annotation views: a box over it would
    // stay under the view that covers the screen, and the program would look frozen.
    if ((m_nWorkMode == 2 || m_nWorkMode == 3) && m_pFullScreenScroll && m_pFullScreenScroll->isVisible())
        return m_pFullScreenScroll;
    return const_cast<MainWindow *>(this);
}

bool MainWindow::callFloatBar(const char *method)
{
    QObject *bar = m_pFloatToolBar;
    if (!bar || bar->metaObject()->indexOfMethod(QByteArray(method) + "()") < 0)
        return false;
    return QMetaObject::invokeMethod(bar, method, Qt::DirectConnection);
}

bool MainWindow::callFloatBar(const char *method, bool argument)
{
    QObject *bar = m_pFloatToolBar;
    if (!bar || bar->metaObject()->indexOfMethod(QByteArray(method) + "(bool)") < 0)
        return false;
    return QMetaObject::invokeMethod(bar, method, Qt::DirectConnection, Q_ARG(bool, argument));
}

void MainWindow::updateFloatBarBtn()
{
    callFloatBar("updateFloatBarBtn");
}

void MainWindow::commitTitleInEdit()
{
    if (m_pTopicFrame)
        slotCreatePagetTopic();
}

void MainWindow::moveTitleFrame(bool toFullScreen)
{
    if (!m_pTopicFrame || !m_pForm || !m_pFullScreen)
        return;
    QDrawViewBase *from = toFullScreen ? static_cast<QDrawViewBase *>(m_pForm) : m_pFullScreen;
    QDrawViewBase *to = toFullScreen ? static_cast<QDrawViewBase *>(m_pFullScreen) : m_pForm;
    if (toFullScreen) {
        from->endPageTopicEdit();
        to->startPageTopicEdit(m_pTopicFrame);
    } else {
        to->startPageTopicEdit(m_pTopicFrame);
        from->endPageTopicEdit();
    }
    m_pTopicFrame->setView(to);
}

void MainWindow::showWindowNormal()
{
    if (m_bSidePreview) {
        showNormal();
        restoreSidePanel();
    }
    m_bSidePreview = false;
    // The menu bar is back with its own shortcuts: the view's must go now, not at its next paint,
    // or each key would have two owners and run neither.
    if (m_pForm)
        m_pForm->disConnectPreViewSlot();
}

void MainWindow::restoreSidePanel()
{
    {
        if (m_pToolBar)
            m_pToolBar->show();
        if (m_pMenuBar)
            m_pMenuBar->show();
        if (m_pTabWidget && m_sideTabs.size() == 3) {
            while (m_pTabWidget->count() > 0)
                m_pTabWidget->removeTab(0);
            m_pTabWidget->addTab(m_sideTabs.at(0), tr("Page(s)"));
            m_pTabWidget->addTab(m_sideTabs.at(1), tr("Resource"));
            m_pTabWidget->addTab(m_sideTabs.at(2), tr("Attachment"));
        }
    }
}

bool MainWindow::hideAllWindow()
{
    if (m_pFullScreen && m_pFullScreenScroll)
        m_pFullScreenScroll->hide();
    hide();
    return true;
}

void MainWindow::setFloatBarParent()
{
    auto *bar = qobject_cast<QWidget *>(m_pFloatToolBar);
    if (!bar || (m_nWorkMode != 2 && m_nWorkMode != 3))
        return;
    bar->hide();
    bar->setParent(m_pFullScreen, Qt::ToolTip);
    bar->show();
}

void MainWindow::setFloatBarParentNull()
{
    auto *bar = qobject_cast<QWidget *>(m_pFloatToolBar);
    if (!bar || (m_nWorkMode != 2 && m_nWorkMode != 3))
        return;
    bar->setParent(nullptr, Qt::ToolTip);
    bar->show();
}

void MainWindow::setViewCursor(const QCursor &cursor, int toForm)
{
    if (toForm) {
        if (m_pForm)
            m_pForm->setViewCursor(cursor);
    } else if (m_pFullScreen) {
        m_pFullScreen->setViewCursor(cursor);
    }
}

void MainWindow::slotFullscreen()
{
    qDebug("slotFullscreen in MainWindow");
}

void MainWindow::slotControlMode()
{
    qDebug("slot");
}

bool MainWindow::dropStaleMinimise(const QEvent *event)
{
    // Qt reports the minimise that control mode asked for once the platform gets round to it,
    // and with no window manager to carry it out it reports it even later, after the switch to
    // another mode. Only the window manager's own record tells a user's minimise from that echo.
    // A hidden window is left alone: taking its minimise back would map it again.
    if (!event->spontaneous() || m_nWorkMode == 0 || isHidden() || !isMinimized())
        return false;
    if (DesktopWindowState::isIconic(this).value_or(true))
        return false;
    // The state the current mode asked for comes back: dialogs centre on the window again, and
    // the next minimise of control mode is a change Qt passes on.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    return true;
}

void MainWindow::takeWindowState()
{
    // The first departure from the window mode keeps the layout the user had.
    if (m_baWindowState.isEmpty())
        m_baWindowState = saveState(0);
}

void MainWindow::showFullScreenView()
{
    if (!m_pFullScreen || !m_pFullScreenScroll)
        return;
    if (m_pDrawFacade) {
        m_pFullScreen->setDrawFacade(m_pDrawFacade);
        m_pDrawFacade->setViewWidget(m_pFullScreen);
    }
    m_pFullScreenScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pFullScreenScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without a window manager a full-screen request alone leaves the view at its old size.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_pFullScreenScroll->setGeometry(screen->geometry());
    m_pFullScreenScroll->showFullScreen();
    if (m_pDrawFacade)
        m_pFullScreen->setFixedSize(m_pDrawFacade->getPageSize(-1));
}

bool MainWindow::slotToControlMode()
{
    HardToolBarLock lock(this);
    if (m_pSideWidget)
        m_nSideWidth = m_pSideWidget->width();
    if (m_bSidePreview)
        restoreSidePanel();
    m_bSidePreview = false;
    cleanAllIndependenceTool();
    if (m_pDrawFacade)
        m_pDrawFacade->closeExclusiveTool();
    if (m_pFullScreenScroll)
        m_pFullScreenScroll->hide();
    m_nWorkMode = 0;
    showMaximized();
    // With no window manager nobody carries the minimise out: the window stays in view, at the
    // small size it starts with, in the corner away from the palette.
    if (!DesktopWindowState::hasWindowManager())
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            setGeometry(QRect(
                screen->availableGeometry().topLeft(), sizeHint().boundedTo(screen->availableGeometry().size() / 2)));
    showMinimized();
    commitTitleInEdit();
    floatBarToControlMode();
    if (m_pDrawFacade)
        m_pDrawFacade->selectArrow(QStringLiteral("arrow"));
    updateToolBar();
    setGeometriceImage();
    setSideWidgetWidht(m_nSideWidth);
    updateClockStatus(nullptr, nullptr);
    return true;
}

bool MainWindow::slotToWindowMode()
{
    HardToolBarLock lock(this);
    if (m_bSidePreview)
        showWindowNormal();
    else
        setWindowFlags(Qt::Window);
    m_bSidePreview = false;
    cleanAllIndependenceTool();
    if (m_pDrawFacade)
        m_pDrawFacade->closeExclusiveTool();
    if (m_pFullScreenScroll)
        m_pFullScreenScroll->hide();
    m_nWorkMode = 1;
    resize(ShellBoxes::desktopSize().width(), height());
    // Without a window manager a maximise request alone leaves the window at its old size.
    if (isMinimized() || !isVisible())
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
    showMaximized();
    // The window mode is for the menus and the keyboard; with no window manager to hand the
    // keyboard over, the window must ask for it itself.
    activateWindow();
    if (!m_baWindowState.isEmpty()) {
        restoreState(m_baWindowState, 0);
        if (m_pSideWidget)
            m_pSideWidget->show();
        m_baWindowState.clear();
    }
    if (m_pDrawFacade && m_pForm) {
        m_pForm->setDrawFacade(m_pDrawFacade);
        m_pDrawFacade->setViewWidget(m_pForm);
        m_pForm->setFixedSize(m_pDrawFacade->getPageSize(-1));
    }
    moveTitleFrame(false);
    callFloatBar("toWindowMode");
    updateToolBar();
    updateClockStatus(nullptr, nullptr);
    setSideWidgetWidht(m_nSideWidth);
    if (m_pSideWidget && m_pSideWidget->width() < kSideNarrow)
        m_nSideWidth = kSideReopenWidth;
    return true;
}

bool MainWindow::slotToFullscreenMode()
{
    HardToolBarLock lock(this);
    showWindowNormal();
    cleanAllIndependenceTool();
    if (m_pDrawFacade)
        m_pDrawFacade->closeExclusiveTool();
    hide();
    m_nWorkMode = 2;
    takeWindowState();
    showFullScreenView();
    moveTitleFrame(true);
    callFloatBar("toFullscreenMode");
    if (m_bCameraUsed) {
        if (auto *bar = qobject_cast<QWidget *>(m_pFloatToolBar)) {
            bar->setWindowFlags(Qt::ToolTip);
            bar->show();
        }
    }
    updateClockStatus(m_pFullScreenScroll, m_pFullScreen);
    return true;
}

bool MainWindow::slotToAnnotationMode()
{
    return slotToAnnotationMode(false);
}

bool MainWindow::slotToAnnotationMode(bool plain)
{
    HardToolBarLock lock(this);
    cleanAllIndependenceTool();
    if (m_pDrawFacade)
        m_pDrawFacade->closeExclusiveTool();
    m_nWorkMode = 3;
    if (m_pDrawFacade)
        m_pDrawFacade->startAnnotation(plain);
    takeWindowState();
    showFullScreenView();
    callFloatBar("toAnnotationMode", plain);
    if (m_pUpdateFacade && m_pDrawFacade) {
        // The pens write over the desktop: the arrow gives way to the pen, the fill to the arrow.
        if (m_pUpdateFacade->isSelectArrow())
            m_pDrawFacade->selectPen(QStringLiteral("normalpen"));
        if (m_pUpdateFacade->isSelectFloodFill())
            m_pDrawFacade->setCurCmdType(QStringLiteral("arrow"), QStringLiteral("arrow"));
    }
    showTheExtool();
    updateClockStatus(m_pFullScreenScroll, m_pFullScreen);
    if (m_pDrawFacade) {
        if (IDrawPage *page = m_pDrawFacade->getCurPage())
            page->setSpecialBgColor(true);
        m_pDrawFacade->onAdjustBgColor(Qt::white);
    }
    setGeometriceImage();
    return true;
}
