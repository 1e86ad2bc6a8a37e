// Screen tools, measuring tools, the clock and external programs: the toggles, keeping the
// floating windows out of the way of dialogs, and the compositing test.
#include "mainwindow.h"

#include "compositing.h"
#include "desktopwindowstate.h"
#include "eventwait.h"
#include "hardtoolbarlock.h"
#include "iclockwidget.h"
#include "idrawfacade.h"
#include "iextoolstorage.h"
#include "iexttooloptions.h"
#include "ioptionsmgr.h"
#include "iscreentooloptions.h"
#include "iuseroptions.h"
#include "qextendouttool.h"
#include "qfloattoolbar.h"
#include "qform.h"
#include "qfullscreen.h"
#include "qfullscreenscroll.h"
#include "qmagnifier.h"
#include "qmagnifierscreen.h"
#include "qscreenshade.h"
#include "qsoftkeyboard_place.h"
#include "shellboxes.h"
#include "toollauncher.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The desktop calculators tried, in this order, when the application folder has none.
const char *const kCalculators[] = {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "mate-calc", "xcalc"};

// Counted in QString characters; the three dots are added on top of it.
constexpr int kMenuNameLength = 13;

// isHidden() tells whether the widget itself was hidden, not whether it can be seen: a widget that
// was not hidden but sits in a hidden parent still counts as shown here. Null counts as not shown,
// so callers can pass a storage getter's result directly.
bool isShownAndVisible(QWidget *widget)
{
    return widget && !widget->isHidden();
}

} // namespace

// A name of 13 characters stays whole; one of 14 is cut to its first 13 plus three dots, 16 in
// all. Different tools can end up with the same text, so the full name is kept in the action's
// object name.
QString MainWindow::extToolMenuText(const QString &name)
{
    return name.size() > kMenuNameLength ? name.left(kMenuNameLength) + QStringLiteral("...") : name;
}

// Integer division drops the half pixel: on a 1920 by 1080 desktop this gives (1920 - 505) / 2 =
// 707 and (1080 - 100) / 2 = 490.
QPoint MainWindow::rulerPivot(QSize desktop)
{
    return QPoint((desktop.width() - 505) / 2, (desktop.height() - 100) / 2);
}

QWidget *MainWindow::formView() const
{
    return m_pForm;
}

QScrollArea *MainWindow::fullScreenScrollArea() const
{
    return m_pFullScreenScroll;
}

IScreenToolHost::FlareCache MainWindow::flareCache() const
{
    return FlareCache {m_nFlareWidth, m_nFlareHeight, m_fFlareOpacity, m_nFlareShape};
}

void MainWindow::setFlareCache(const FlareCache &cache)
{
    m_nFlareWidth = cache.width;
    m_nFlareHeight = cache.height;
    m_fFlareOpacity = cache.opacity;
    m_nFlareShape = cache.shape;
}

// An empty result means there is no user folder: no drawing facade, no options, no user options or
// an empty user name. Callers must test for it before appending a file name, or the path would
// start at the root. The folder is neither checked nor created here.
QString MainWindow::userFolder() const
{
    IOptionsMgr *options = m_pDrawFacade ? m_pDrawFacade->getOptionsMgr() : nullptr;
    IUserOptions *user = options ? options->getUserOptions() : nullptr;
    const QString name = user ? user->getUserName() : QString();
    return name.isEmpty() ? QString() : QCoreApplication::applicationDirPath() + QStringLiteral("/Users/") + name;
}

QWidget *MainWindow::floatBarWindow() const
{
    return floatBar();
}

QWidget *MainWindow::floatBarChangeSide() const
{
    QFloatToolBar *bar = floatBar();
    return bar ? bar->m_pBtnChangeSide : nullptr;
}

// Does nothing unless the magnifier is on screen. The order matters when newPicture is set: the
// screen takes its copy first and the lens is refreshed after it. Splitter moves pass false, a
// resize of the view passes true.
void MainWindow::magnifierFollowsView(bool newPicture)
{
    auto *screen = qobject_cast<QMagnifierScreen *>(storageMagnifier());
    if (!screen || screen->isHidden())
        return;
    screen->moveCloseBtn();
    if (newPicture)
        screen->copyPixmap();
    if (QMagnifier *lens = screen->magnifier())
        lens->getCopyPixmap();
}

// The window owns the storage and deletes the previous one here, so tool windows obtained from the
// old storage should not be kept across this call.
void MainWindow::setExToolStorage(IExToolStorage *storage)
{
    delete m_pExToolStorage;
    m_pExToolStorage = storage;
}

// This getter and the two below return null both without a storage and when the storage has no
// such window, so each caller checks the result.
QWidget *MainWindow::storageMagnifier() const
{
    return m_pExToolStorage ? m_pExToolStorage->magnifierScreen() : nullptr;
}

QWidget *MainWindow::storageShade() const
{
    return m_pExToolStorage ? m_pExToolStorage->screenShade() : nullptr;
}

QWidget *MainWindow::storageSpotlight() const
{
    return m_pExToolStorage ? m_pExToolStorage->spotlight() : nullptr;
}

// mapToParent() adds the window's own offset to the shade's position. The shadeFollows methods
// take a place noted in this way and subtract x() again, so the shade can be put back after the
// layout around it has changed.
QPoint MainWindow::shadePlace() const
{
    const QWidget *shade = storageShade();
    return shade ? mapToParent(shade->pos()) : QPoint();
}

// Only the horizontal place comes from the noted point; the vertical one stays as it is. With a
// noted x of 140 and the window at x 100, the shade goes to 40.
void MainWindow::shadeFollowsSplitter(QPoint noted)
{
    if (auto *shade = qobject_cast<QScreenShade *>(storageShade())) {
        if (!m_bSideEast)
            changeScreenShadeSize(m_pScrollArea);
        // The shade is moved only for a panel width from 33 to 399. Without a side panel the width
        // counts as 0, so the shade keeps its place.
        const int side = m_pSideWidget ? m_pSideWidget->width() : 0;
        if (side > 32 && side < 400)
            shade->move(noted.x() - x(), shade->y());
        shade->moveBtn();
    }
    // Runs even when there is no shade, because the magnifier follows the splitter on its own
    // account. The picture already taken is kept.
    magnifierFollowsView(false);
}

// Concerns only a side panel that hides by itself; otherwise the shade is left alone.
void MainWindow::shadeFollowsPress(QPoint noted)
{
    auto *shade = qobject_cast<QScreenShade *>(storageShade());
    if (!shade || !m_bSideAutoHide)
        return;
    // The collapsed panel gave the view its room: the shade covers all of it again.
    changeScreenShadeSize(m_pScrollArea);
    shade->move(noted.x() - x(), shade->y());
    shade->moveBtn();
}

void MainWindow::shadeFitsView()
{
    auto *shade = qobject_cast<QScreenShade *>(storageShade());
    // Only the window-mode shade lies in the view this window's size governs.
    if (!shade || !m_pScrollArea || !m_pForm || shade->parentWidget() != m_pScrollArea)
        return;
    // Without a drawing facade the zoom counts as 1.0. From 1.0 up the shade takes the visible
    // part of the form; below that it covers the whole scroll area, since the reduced page may not
    // fill it.
    const float zoom = m_pDrawFacade ? m_pDrawFacade->getViewZoom() : 1.0f;
    // A zoom that is not a number counts as full size.
    if (!(zoom < 1.0f))
        shade->resize(m_pForm->visibleRegion().boundingRect().size());
    else
        shade->resize(m_pScrollArea->size());
    // Comes after the resize so that the reset works with the new size.
    shade->slotReset();
}

void MainWindow::shadeFollowsFullScreen()
{
    auto *shade = qobject_cast<QScreenShade *>(storageShade());
    if (!shade || shade->isHidden() || !m_pFullScreenScroll)
        return;
    // The full size is given first and is the final one when no scroll bar can be seen. With a
    // visible vertical bar the second call narrows it: a 1920 wide area with a 16 wide bar gives
    // 1904.
    shade->movePosition(m_pFullScreenScroll->width(), m_pFullScreenScroll->height());
    const QScrollBar *bar = m_pFullScreenScroll->verticalScrollBar();
    if (!bar->visibleRegion().isEmpty())
        shade->movePosition(m_pFullScreenScroll->width() - bar->width(), m_pFullScreenScroll->height());
}

// The magnifier takes a new picture for whichever view was resized. The shade follows only when
// that view is the full-screen one and the shade is a child of its scroll area; a shade in the
// window or on the desktop is sized elsewhere.
void MainWindow::shadeFollowsViewResize(QWidget *view)
{
    magnifierFollowsView(true);
    auto *shade = qobject_cast<QScreenShade *>(storageShade());
    if (!shade || shade->isHidden() || view != m_pFullScreen || !m_pFullScreenScroll
        || shade->parentWidget() != m_pFullScreenScroll)
        return;
    // The same rule as in shadeFitsView(), with the branches the other way round: a zoom that is
    // not a number fails the comparison and so also lands on the visible region.
    const float zoom = m_pDrawFacade ? m_pDrawFacade->getViewZoom() : 1.0f;
    if (zoom < 1.0f)
        shade->resize(m_pFullScreenScroll->size());
    else
        shade->resize(m_pFullScreen->visibleRegion().boundingRect().size());
}

bool MainWindow::isShownAndVisibleMagnifier() const
{
    return isShownAndVisible(storageMagnifier());
}

void MainWindow::launchScreenTool(const char *name, QWidget *parent)
{
    if (m_pExToolStorage)
        m_pExToolStorage->launchExtendTool(QLatin1String(name), parent, this);
}

void MainWindow::storageToDrawMode()
{
    if (m_pExToolStorage)
        m_pExToolStorage->changeToCanDrawMode();
}

// More than a query: with an empty hint it may also hide and show a window, and some callers use
// it only for that. Any non-empty hint gives the plain answer and touches nothing; the text of the
// hint is not looked at.
bool MainWindow::getIsOpenCompiz(const QString &hint)
{
    const bool running = Compositing::isManagerRunning();
    if (!hint.isEmpty())
        return running;
    // Work mode 1 answers true without regard to the manager, and mode 0 returns the manager's
    // state. Only the other modes go on to the repaint below.
    if (m_nWorkMode == 1)
        return true;
    if (m_nWorkMode == 0)
        return running;
    if (!running)
        return false;
    // Under a compositing manager a window that was under a dialog is shown again to repaint it.
    QWidget *window = m_bSidePreview ? static_cast<QWidget *>(this) : m_pFullScreenScroll;
    // The full-screen scroll area may not exist, in which case there is nothing to repaint and the
    // palette is still raised.
    if (window) {
        window->hide();
        window->show();
    }
    // The palette floats over the drawing: restacking the view must not bury it.
    if (QFloatToolBar *bar = floatBar())
        bar->raiseOverView();
    return true;
}

// Picks the owner for a modal dialog and, outside the preview and work mode 1, also activates the
// full-screen window. Call it just before the dialog is built, not merely to look up a parent.
QWidget *MainWindow::dialogParent()
{
    if (m_bSidePreview || m_nWorkMode == 1)
        return this;
    QWidget *parent = m_pFullScreen ? static_cast<QWidget *>(m_pFullScreen) : this;
    if (m_pFullScreen)
        m_pFullScreen->activateWindow();
    // The palette owns the dialog but never takes the keys (a tool tip to the desktop): they stay
    // where the teacher typed, to come back there once the dialog closes.
    if (m_nWorkMode == 0 && !getIsOpenCompiz(QString())) {
        if (auto *bar = qobject_cast<QWidget *>(m_pFloatToolBar))
            parent = bar;
    }
    return parent;
}

// Each tool has a hidden flag that records that it was put away here and not closed by the user,
// so showTheExtool() brings back just those. A tool already marked is skipped, which makes a
// second call in a row harmless. A clock the user has closed has m_bClockShown false and gets no
// mark.
void MainWindow::hideTheExtool()
{
    auto hideOne = [](QWidget *window, bool shown, bool &hidden) {
        if (window && !hidden && shown && !window->isHidden()) {
            window->hide();
            hidden = true;
        }
    };
    if (m_pExToolStorage) {
        hideOne(m_pExToolStorage->cameraControl(), true, m_bCameraHidden);
        hideOne(m_pExToolStorage->spotlight(), true, m_bSpotlightHidden);
        hideOne(m_pExToolStorage->softKeyboard(), true, m_bKeyboardHidden);
        // In the other modes the shade is a child of a view and not a window on the desktop, so it
        // is left in place.
        if (m_nWorkMode == 0)
            hideOne(m_pExToolStorage->screenShade(), true, m_bShadeHidden);
    }
    hideOne(m_pProtractor, m_bProtractorShown, m_bProtractorHidden);
    hideOne(m_pRuler, m_bRulerShown, m_bRulerHidden);
    hideOne(m_pClock, m_bClockShown, m_bClockHidden);
}

// The counterpart of hideTheExtool(): a window returns only if it is marked, is still meant to be
// shown and is in fact hidden. The mark is cleared only when the window is really shown.
void MainWindow::showTheExtool()
{
    auto showOne = [](QWidget *window, bool shown, bool &hidden) {
        if (window && hidden && shown && window->isHidden()) {
            window->show();
            hidden = false;
        }
    };
    QWidget *camera = m_pExToolStorage ? m_pExToolStorage->cameraControl() : nullptr;
    QWidget *keyboard = m_pExToolStorage ? m_pExToolStorage->softKeyboard() : nullptr;
    showOne(camera, true, m_bCameraHidden);
    showOne(keyboard, true, m_bKeyboardHidden);
    showOne(m_pProtractor, m_bProtractorShown, m_bProtractorHidden);
    showOne(m_pRuler, m_bRulerShown, m_bRulerHidden);
    showOne(m_pClock, m_bClockShown, m_bClockHidden);
    // The spotlight returns before the shade, so that the shade is shown last, the order
    // slotSearchlight() also keeps.
    showOne(storageSpotlight(), true, m_bSpotlightHidden);
    if (m_nWorkMode == 0)
        showOne(storageShade(), true, m_bShadeHidden);
}

void MainWindow::raiseUnderScreenTools(QWidget *window)
{
    window->raise();
    // The palette, the on-screen keyboard, the capture bar, the measuring tools and the spotlight
    // stand over the windows by themselves only where a window manager keeps them there; with none,
    // the window raised now would bury them. They go back on top in the order they had.
    QList<QWidget *> tools;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *tool : windows)
        if (tool != window && tool->isVisible()
            && (tool->windowType() == Qt::ToolTip || tool->windowFlags().testFlag(Qt::X11BypassWindowManagerHint)))
            tools.append(tool);
    // Raising from the bottom up keeps the order: with A below B, A is raised first and B then
    // goes above it. Any other sequence would reshuffle the tools.
    for (QWidget *tool : DesktopWindowState::bottomFirst(tools))
        tool->raise();
}

// The slots are toggles, so each is called only for a tool that is on screen; for a closed one the
// call would open it. They run before the storage releases its tools, while the windows can still
// be asked for their state, and the views are repainted last.
void MainWindow::cleanAllIndependenceTool()
{
    if (isShownAndVisible(storageMagnifier()))
        slotMagnifier();
    if (isShownAndVisible(storageShade()))
        slotScreenShade();
    if (isShownAndVisible(storageSpotlight()))
        slotSearchlight();
    if (m_pExToolStorage)
        m_pExToolStorage->releaseAllExtool();
    if (m_pFullScreenScroll)
        m_pFullScreenScroll->viewport()->update();
    if (m_pScrollArea)
        m_pScrollArea->viewport()->update();
}

// Moves the clock to another parent and view and keeps its state as the user left it. A clock that
// is not meant to be shown is moved all the same but stays hidden.
void MainWindow::updateClockStatus(QWidget *scroll, QWidget *view)
{
    if (!m_pClock)
        return;
    if (m_bClockShown && !m_bClockHidden) {
        m_pClock->hide();
        m_bClockHidden = true;
    }
    const Qt::WindowFlags flags = m_pClock->windowFlags();
    // The flags are read beforehand and passed along because setParent() without them would reset
    // the window type. Changing the parent also hides the widget, hence the explicit show() below.
    m_pClock->setParent(scroll, flags);
    if (auto *clock = qobject_cast<IClockWidget *>(m_pClock.data()))
        clock->setFullScreenView(view);
    // The mark may come from the lines above or from an earlier hideTheExtool(); in both cases the
    // clock is shown and the mark cleared.
    if (m_bClockShown && m_bClockHidden) {
        m_pClock->show();
        m_bClockHidden = false;
    }
}

// The check is needed because slotMagnifier() toggles: without it, a closed magnifier would open.
void MainWindow::changeToCanDrawMode()
{
    if (isShownAndVisible(storageMagnifier()))
        slotMagnifier();
}

// The flag is flipped first because updateToolBar() copies it into the refresh inputs, so the
// check mark shows the new state.
void MainWindow::slotScreenShade()
{
    m_bShadeOn = !m_bShadeOn;
    if (isShownAndVisible(storageMagnifier()) && m_pDrawFacade)
        m_pDrawFacade->selectMagnifier();
    // The parent decides where the shade lies: the window's scroll area, the full-screen scroll
    // area, or null in work mode 0, where it is a window of its own.
    QWidget *parent = nullptr;
    if (m_bSidePreview || m_nWorkMode == 1)
        parent = m_pScrollArea;
    else if (m_nWorkMode == 2 || m_nWorkMode == 3)
        parent = m_pFullScreenScroll;
    launchScreenTool("ScreenShade", parent);
    updateToolBar();
    updateFloatBarBtn();
}

void MainWindow::slotMagnifier()
{
    if (m_pDrawFacade)
        m_pDrawFacade->selectMagnifier();
    // A visible shade loses its "on" state before the tool bar is refreshed, so the shade's check
    // mark goes out in the same pass.
    if (isShownAndVisible(storageShade()))
        m_bShadeOn = false;
    updateToolBar();
    QWidget *parent = nullptr;
    if (m_bSidePreview || m_nWorkMode == 1) {
        parent = m_pForm;
    } else if (m_nWorkMode == 2 || m_nWorkMode == 3) {
        parent = m_pFullScreen;
    } else {
        // The bar must be off the screen before the magnifier takes its picture.
        m_bFloatBarHidden = true;
        if (QFloatToolBar *bar = floatBar()) {
            bar->hide();
            if (bar->m_pBtnChangeSide)
                bar->m_pBtnChangeSide->hide();
        }
        // hide() alone does not clear the screen at once; events have to be processed before the
        // launch for the desktop to be redrawn without the bar.
        processEventsFor(200);
    }
    launchScreenTool("Magnifier", parent);
    updateFloatBarBtn();
}

void MainWindow::slotSearchlight()
{
    if (isShownAndVisible(storageMagnifier()) && m_pDrawFacade)
        m_pDrawFacade->selectMagnifier();
    // Width and height are checked separately, so a cache with width 0 and height 250 gives a
    // spotlight of 100 by 250. This must come before the launch, as the launched tool can read the
    // size through flareCache().
    if (m_nFlareWidth < 1)
        m_nFlareWidth = 100;
    if (m_nFlareHeight < 1)
        m_nFlareHeight = 100;
    m_bSpotlightOn = !m_bSpotlightOn;
    launchScreenTool("SpotLight", nullptr);
    QWidget *shade = storageShade();
    // Needed only in work mode 0, where shade and spotlight are both windows of their own. Hiding
    // and showing puts the shade on top again; the repaint follows once the events of the new
    // showing have been handled.
    if (shade && m_bShadeOn && m_bSpotlightOn && m_nWorkMode == 0) {
        // The shade stays above the spotlight.
        shade->hide();
        shade->show();
        processEventsFor(50);
        shade->repaint();
    }
    updateToolBar();
    updateFloatBarBtn();
}

// Unlike m_bCameraOn, m_bCameraUsed is not cleared here when the camera is turned off: it records
// that the camera was on at some time.
void MainWindow::slotCamera()
{
    m_bCameraOn = !m_bCameraOn;
    if (m_bCameraOn)
        m_bCameraUsed = true;
    // Both check marks are set directly, as this slot does not run the tool bar refresh. Either
    // action may be missing.
    for (const char *name : {"actCamera", "actMenuCamera"})
        if (QAction *action = findAction(QLatin1String(name)))
            action->setChecked(m_bCameraOn);
    launchScreenTool("Camera", nullptr);
    updateFloatBarBtn();
}

// The same launch request serves for opening and closing; the flag only keeps the window's own
// record in step with it.
void MainWindow::slotKeyboard(QWidget *parent)
{
    m_bKeyboardShown = !m_bKeyboardShown;
    launchScreenTool("SoftKeyboard", parent);
    updateFloatBarBtn();
}

void MainWindow::slotToKeyboard()
{
    slotKeyboard(nullptr);
}

// Any missing link in the options chain means no keyboard on saving.
bool MainWindow::isPopKeyboardOnSave() const
{
    IOptionsMgr *options = m_pDrawFacade ? m_pDrawFacade->getOptionsMgr() : nullptr;
    IScreenToolOptions *tools = options ? options->getScreenToolOptions() : nullptr;
    return tools && tools->isPopKeyboardOnSave();
}

void MainWindow::keyboardBesideSaveDialog(QWidget *dialog)
{
    // The non-empty hint asks getIsOpenCompiz() for the plain answer. With an empty one it could
    // hide and show the view while the dialog is being placed.
    QWidget *keyboard = m_pExToolStorage ? m_pExToolStorage->softKeyboard() : nullptr;
    if (keyboard)
        SoftKeys::placeBesideDialog(
            keyboard, dialog, ShellBoxes::desktopSize(), getIsOpenCompiz(QStringLiteral("save")));
}

void MainWindow::keyboardAfterSaveDialog(bool)
{
    // The keyboard that came up with the dialog went with it, and the storage put back the one
    // the teacher had open on the desktop, with m_bKeyboardShown.
    m_bKeyboardClosedByUser = false;
    updateFloatBarBtn();
}

// The magnifier is closed before the command is chosen, and the tool bar is refreshed after it, so
// that the refresh reads the new command from the core.
void MainWindow::slotCompass()
{
    changeToCanDrawMode();
    if (m_pDrawFacade)
        m_pDrawFacade->setCurCmdType(QStringLiteral("compasses"), QStringLiteral("compasses"));
    updateToolBar();
    setGeometriceImage();
}

// m_bProtractorShown holds the user's wish and stays true while hideTheExtool() has the window put
// away; that is why the toggle goes by the flag and not by the window's visibility. The signal
// goes out before the window appears.
void MainWindow::slotProtractor()
{
    if (m_pProtractor) {
        if (m_bProtractorShown) {
            m_pProtractor->hide();
            m_bProtractorShown = false;
        } else {
            emit showExtToolProtrator();
            m_pProtractor->show();
            m_pProtractor->activateWindow();
            m_pProtractor->raise();
            m_bProtractorShown = true;
        }
    }
    updateFloatBarBtn();
}

// Works like slotProtractor(): the flag decides the direction, and the floating bar is refreshed
// even when there is no clock.
void MainWindow::slotDigitalClock()
{
    if (m_pClock) {
        if (m_bClockShown) {
            m_pClock->hide();
            m_bClockShown = false;
        } else {
            emit showExtToolClock();
            m_pClock->show();
            m_pClock->activateWindow();
            m_pClock->raise();
            m_bClockShown = true;
        }
    }
    updateFloatBarBtn();
}

void MainWindow::slotRuler()
{
    if (m_pRuler) {
        if (m_bRulerShown) {
            m_pRuler->hide();
            m_bRulerShown = false;
        } else {
            // The place and angle are set anew at each opening, so the ruler always starts level
            // near the middle of the desktop, wherever it was left.
            const QPoint pivot = rulerPivot(ShellBoxes::desktopSize());
            m_pRuler->setProperty("pivotX", pivot.x());
            m_pRuler->setProperty("pivotY", pivot.y());
            m_pRuler->setProperty("angle", 0.0);
            m_pRuler->show();
            // The ruler rebuilds its shaped mask on a resize event.
            QResizeEvent resize(m_pRuler->size(), m_pRuler->size());
            // sendEvent() delivers at once and does not take the event over, so an event on the
            // stack is fine. Old and new size are equal because only the rebuild is wanted, not a
            // change of size.
            QCoreApplication::sendEvent(m_pRuler, &resize);
            m_bRulerShown = true;
        }
    }
    updateFloatBarBtn();
}

// The tool has closed itself, so only the record is corrected and no window is touched. Two names
// stand for the ruler. An unknown name changes no flag, but the floating bar is still refreshed.
void MainWindow::measuringToolClosed(QString tool)
{
    if (tool == QLatin1String("Protractor"))
        m_bProtractorShown = false;
    else if (tool == QLatin1String("Ruler") || tool == QLatin1String("Tallimer"))
        m_bRulerShown = false;
    updateFloatBarBtn();
}

void MainWindow::changeScreenShadeSize(QScrollArea *area)
{
    QWidget *shade = storageShade();
    if (!shade || !area)
        return;
    int width = area->width();
    int height = area->height();
    if (!area->horizontalScrollBar()->visibleRegion().isEmpty())
        width -= 15;
    if (!area->verticalScrollBar()->visibleRegion().isEmpty())
        height -= 15;
    shade->resize(width, height);
}

// The options hold a single size, which is used for both width and height, so the spotlight starts
// with equal sides. Without options the present values stay.
void MainWindow::loadSearchlightConfig()
{
    if (!m_pScreenToolOptions)
        return;
    m_nFlareShape = m_pScreenToolOptions->getFlareShape();
    m_fFlareOpacity = m_pScreenToolOptions->getFlareTransparency();
    m_nFlareWidth = m_pScreenToolOptions->getFlareSize();
    m_nFlareHeight = m_nFlareWidth;
}

// Rebuilds the menu entries from the stored list, and so can be called again after each change.
// Deleting a QAction also takes it out of its menus, so no old entries are left behind.
void MainWindow::addExtendTool()
{
    qDeleteAll(m_vecExtToolActions);
    m_vecExtToolActions.clear();
    if (!m_pExtToolOptions)
        return;
    QList<tagLaunchToolInfo *> list;
    m_pExtToolOptions->readTools(list);
    m_nExtToolCount = m_pExtToolOptions->getToolCount();
    QMenu *menu = nullptr;
    // New entries go before this action, but only if it really is in the Tool menu; otherwise they
    // are appended. Inserting each one before the same action keeps the order of the list.
    QAction *before = findAction(QStringLiteral("actExterTool"));
    if (QObject *holder = actionHolder())
        menu = holder->findChild<QMenu *>(QStringLiteral("menuTool"));
    for (const tagLaunchToolInfo *tool : std::as_const(list)) {
        if (!tool->bShown)
            continue;
        auto *action = new QAction(extToolMenuText(tool->strName), this);
        // The full name travels in the object name, because the visible text may be shortened.
        // slotActExtendToolClick() reads it from there to find the tool.
        action->setObjectName(tool->strName);
        if (menu) {
            if (before && menu->actions().contains(before))
                menu->insertAction(before, action);
            else
                menu->addAction(action);
        }
        m_vecExtToolActions.append(action);
        connect(action, &QAction::triggered, this, &MainWindow::slotActExtendToolClick);
    }
    // readTools() fills the list with objects that the caller must delete. The actions have taken
    // the name from them and keep no pointer to the entries.
    qDeleteAll(list);
}

void MainWindow::slotActExtendToolClick()
{
    // sender() is null when the slot is called directly and not through a signal; then there is no
    // name to launch.
    const QObject *action = sender();
    if (!action || !m_pExtToolOptions)
        return;
    launchExtendToolNamed(action->objectName());
}

// Reads the list afresh at each launch, so a tool changed in the options is started with its
// present settings. False without options; otherwise the launcher's own answer.
bool MainWindow::launchExtendToolNamed(const QString &name)
{
    if (!m_pExtToolOptions)
        return false;
    QList<tagLaunchToolInfo *> list;
    m_pExtToolOptions->readTools(list);
    // The stored count and the list can differ, and the smaller one wins: a count of 5 with 3
    // entries read gives 3, so the launcher is not told of entries that do not exist.
    const int count = qMin(m_pExtToolOptions->getToolCount(), int(list.size()));
    m_nExtToolCount = count;
    const bool started = ToolLauncher::launchNamed(list, count, name);
    qDeleteAll(list);
    return started;
}

void MainWindow::slotExterTool()
{
    // Both objects last until the slot returns, so they cover the dialog's whole modal loop and
    // the rebuilding of the menu. They are destroyed in reverse order, the tools first and the
    // lock last.
    HardToolBarLock lock(this);
    ToolsHidden tools(this);
    QExtendOutTool manager(dialogParent(), Qt::WindowFlags());
    manager.setObjectName(QStringLiteral("extendOutTool"));
    manager.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    manager.init(this);
    ShellBoxes::centre(&manager);
    if (manager.exec() == QDialog::Accepted)
        addExtendTool();
}

QString MainWindow::calculatorProgram()
{
    // The application folder also holds data that users write: its program is trusted only when
    // nobody but root or the user can have put it there.
    const QString own = QCoreApplication::applicationDirPath() + QStringLiteral("/gcalctool");
    struct stat info = {};
    // lstat() looks at the entry itself, so a symbolic link with this name is not a regular file
    // and is passed over. Mode 0755 owned by root qualifies; 0775 does not, because the group may
    // write to it, nor does a file without the owner's execute bit.
    if (::lstat(QFile::encodeName(own).constData(), &info) == 0 && S_ISREG(info.st_mode)
        && (info.st_uid == 0 || info.st_uid == ::getuid()) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0
        && (info.st_mode & S_IXUSR))
        return own;
    for (const char *name : kCalculators) {
        // findExecutable() searches the PATH, and the first hit ends the loop: with kcalc and
        // xcalc installed but no gnome-calculator, the result is kcalc.
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

// With no calculator found nothing happens, and no message is shown. The program is started
// detached, so it keeps running after this application ends.
void MainWindow::slotCalculator()
{
    const QString program = calculatorProgram();
    if (!program.isEmpty())
        QProcess::startDetached(program, {});
}
