// The palette in the four work modes, its mode buttons and the annotation start.
#include "qfloattoolbar.h"

#include "ipalettehost.h"
#include "iupdatefacade.h"
#include "qmenupopu.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QThread>

namespace {

// The size spans all screens of the virtual desktop; 1024 x 768 stands in when there is no screen.
QSize modesDesktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().size() : QSize(1024, 768);
}

// Only the right and bottom edges are enforced: a palette beyond the left or top stays.
QPoint insideRightBottom(QPoint pos, const QSize &size)
{
    // On a 1920 x 1080 desktop a palette of 73 x 300 at (1880, 900) is moved to (1847, 780).
    const QSize desk = modesDesktopSize();
    if (desk.width() < pos.x() + size.width())
        pos.setX(desk.width() - size.width());
    if (desk.height() < pos.y() + size.height())
        pos.setY(desk.height() - size.height());
    return pos;
}

} // namespace

// Asking for the mode that is already active only raises the palette, so its buttons are not
// rebuilt. After closing, the request counts as done and touches no widget.
bool QFloatToolBar::toControlMode()
{
    if (m_bClosed)
        return true;
    if (m_nMode == 0) {
        raiseOverView();
        return true;
    }
    m_pBtnWindowMode->setFlat(true);
    // The mode is set before the load, because readDefaultButton() picks the list and the height
    // by m_nMode.
    m_nMode = 0;
    loadControlModeBtns();
    m_pMenuPopu->changeControlMode();
    m_pBtnChangeSide->show();
    updateFloatBarBtn();
    show();
    raiseOverView();
    return true;
}

// The buttons are kept as they are: the palette is just hidden, and the next change to another
// mode rebuilds them.
bool QFloatToolBar::toWindowMode()
{
    if (m_nMode == 1 || m_bClosed)
        return true;
    m_nMode = 1;
    hide();
    m_pBtnChangeSide->hide();
    return true;
}

bool QFloatToolBar::toFullscreenMode()
{
    if (m_bClosed)
        return true;
    if (m_nMode == 2) {
        raiseOverView();
        return true;
    }
    m_nMode = 2;
    loadDrawModeBtns();
    m_pMenuPopu->changeDrawMode();
    m_pBtnChangeSide->show();
    m_pBtnWindowMode->setFlat(true);
    updateFloatBarBtn();
    show();
    raiseOverView();
    return true;
}

bool QFloatToolBar::toAnnotationMode(bool flag)
{
    Q_UNUSED(flag)
    if (m_bClosed)
        return true;
    if (m_nMode == 3) {
        raiseOverView();
        return true;
    }
    m_nMode = 3;
    loadDrawModeBtns();
    m_pMenuPopu->changeDrawMode();
    m_pBtnChangeSide->show();
    show();
    raiseOverView();
    return true;
}

// The click has already toggled the button, so in the active mode it is checked again. Otherwise
// the main window is asked to switch; m_nMode is not changed here.
void QFloatToolBar::on_btnControlModel_clicked()
{
    if (m_nMode != 0)
        m_pMainWindow->slotToControlMode();
    else
        m_pBtnControlMode->setChecked(true);
}

void QFloatToolBar::on_WindowModel_clicked()
{
    m_pMainWindow->slotToWindowMode();
}

void QFloatToolBar::on_btnFullScreenModel_clicked()
{
    if (m_nMode == 2) {
        m_pBtnFullScreenMode->setChecked(true);
        return;
    }
    m_pMainWindow->showWindowNormal();
    m_pMainWindow->slotToFullscreenMode();
    // The clamp comes after the switch because the size may have changed: with equally long strips
    // the draw layout is 70 taller than the control layout and could pass the bottom edge.
    if (!m_bClosed)
        move(insideRightBottom(pos(), size()));
}

void QFloatToolBar::on_btnAnnotationModel_clicked()
{
    if (m_nMode == 3) {
        m_pBtnAnnotationMode->setChecked(true);
        return;
    }
    // Events run during the wait: a second start then would save the off-screen position.
    if (m_bAnnotationStarting || m_bClosed)
        return;
    m_bAnnotationStarting = true;
    m_pMainWindow->showWindowNormal();
    m_pMainWindow->hideAllWindow();
    m_pMainWindow->hideTheExtool();
    m_pMainWindow->cleanAllIndependenceTool();
    m_ptSavedPos = pos();
    // The tallest palette is 165 + 230 = 395, so a top of -400 puts all of it above y = 0. The x
    // position is kept.
    move(m_ptSavedPos.x(), -400);
    m_pBtnChangeSide->hide();
    grabMouse();

    // The desktop picture is taken once every window of the program has left the screen.
    QElapsedTimer timer;
    timer.start();
    // Pending events are handled so that the hiding takes effect while the time passes; the short
    // sleep keeps the loop from spinning.
    while (timer.elapsed() < 250) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 250);
        QThread::msleep(10);
    }
    startAnnotation();
}

void QFloatToolBar::startAnnotation()
{
    if (m_bClosed) {
        m_bAnnotationStarting = false;
        return;
    }
    // This call may close the palette too, hence the second check below before anything is moved.
    m_pMainWindow->slotToAnnotationMode(false);
    if (m_bClosed) {
        m_bAnnotationStarting = false;
        return;
    }
    // The saved position dates from before the mode change, so it is fitted to the palette's
    // present size.
    m_ptSavedPos = insideRightBottom(m_ptSavedPos, size());
    move(m_ptSavedPos);
    releaseMouse();
    m_bAnnotationStarting = false;
    updateFloatBarBtn();
    if (m_pUpdateFacade && m_pUpdateFacade->isSelectNormalPen()) {
        if (QAbstractButton *pen = penButton()) {
            pen->setIcon(QIcon(QStringLiteral(":/pen.png")));
            pen->setToolTip(QStringLiteral("Normal Pen"));
        }
    }
}

void QFloatToolBar::raiseOverView()
{
    // Without a window manager nothing keeps the palette above a view shown after it.
    if (m_bClosed || !isVisible())
        return;
    // The order matters: the side button is raised last so that it ends up above the palette.
    raise();
    if (m_pBtnChangeSide && m_pBtnChangeSide->isVisible())
        m_pBtnChangeSide->raise();
}
