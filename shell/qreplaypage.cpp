/*
 * Shows a small floating strip with pause, stop and option buttons for a replay, and at its end
 * switches the main window to the work mode noted by workMode. init supplies the main window and
 * the buttons, so it comes before the strip is used. The button slots ask the drawing core to act,
 * while the paused state is read back from the update facade. The mouse handlers drag the strip by
 * its top part and raise the button under the pointer.
 */
#include "qreplaypage.h"

#include "compositing.h"
#include "dialoglock.h"
#include "idrawfacade.h"
#include "iupdatefacade.h"
#include "mainwindow.h"
#include "qfloattoolbar.h"
#include "qfullscreen.h"
#include "qfullscreenscroll.h"
#include "qreplayconfig.h"
#include "shellboxes.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

QReplayPage::QReplayPage(QWidget *parent) : QDialog(parent, Qt::ToolTip)
{
    setObjectName(QStringLiteral("replayPage"));
    // Its own name for the X server, not only the program's file name.
    setWindowTitle(tr("Replay"));
    // Moves must arrive with no button pressed, or the hover effect in mouseMoveEvent would show
    // only during a drag.
    setMouseTracking(true);
    // Tool tips otherwise appear only in an active window, which a window of the ToolTip type
    // normally is not.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Never null: the first raise has something to flatten.
    m_pRaisedBtn = new QPushButton(this);
    m_pRaisedBtn->hide();
}

void QReplayPage::init(MainWindow *mainWindow)
{
    m_pMainWindow = mainWindow;
    setMinimumSize(36, 120);
    setMaximumSize(36, 120);
    resize(36, 120);
    moveToEdge();
    auto makeButton = [this](const char *name, QRect rect, const char *icon, const char *tip) {
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(rect);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        // A button that is not pressed ignores mouse moves, so they go on to the strip, whose
        // mouseMoveEvent raises the button.
        button->setMouseTracking(true);
        button->setIcon(QIcon(QLatin1String(icon)));
        button->setIconSize(QSize(21, 21));
        button->setToolTip(QCoreApplication::translate("Dialog", tip));
        return button;
    };
    m_pBtnPlay = makeButton("btnPlay", QRect(QPoint(6, 30), QPoint(29, 53)), ":/replay", "Pause");
    m_pBtnStop = makeButton("btnStop", QRect(QPoint(6, 60), QPoint(29, 83)), ":/stop", "Stop");
    m_pBtnOption = makeButton("btnOption", QRect(QPoint(6, 90), QPoint(29, 113)), ":/setup", "Option");
    connect(m_pBtnPlay, &QPushButton::clicked, this, &QReplayPage::slotPlay);
    connect(m_pBtnStop, &QPushButton::clicked, this, &QReplayPage::slotStopToPlay);
    connect(m_pBtnOption, &QPushButton::clicked, this, &QReplayPage::slotReplayConfig);
}

// The strip is 36 wide, so 40 leaves a gap of 4 at the right: on a 1920 x 1080 desktop it goes to
// (1880, 540) and ends before x 1916.
void QReplayPage::moveToEdge()
{
    const QSize desk = ShellBoxes::desktopSize();
    move(desk.width() - 40, desk.height() / 2);
}

// Notes where replayFinished has to return to; sideWidth matters for mode 1 only. A strip dragged
// elsewhere goes back to the edge.
void QReplayPage::workMode(int mode, int sideWidth)
{
    m_nWorkMode = mode;
    m_nSideWidth = sideWidth;
    for (QPushButton *button : {m_pBtnPlay, m_pBtnStop, m_pBtnOption})
        if (button)
            button->setFlat(true);
    moveToEdge();
}

// Puts the strip away and restores the noted work mode: 0 is control mode, 1 window mode with its
// side width, 2 and 3 bring back the float bar. A mode outside 0 to 2 is treated as 3. The
// finished flag is set first and keeps slotReplayConfig from opening its dialog.
void QReplayPage::replayFinished()
{
    m_bFinished = true;
    hide();
    if (!m_pMainWindow)
        return;
    QFloatToolBar *bar = m_pMainWindow->floatBar();
    auto showBar = [bar] {
        if (!bar)
            return;
        bar->show();
        if (bar->m_pBtnChangeSide)
            bar->m_pBtnChangeSide->show();
    };
    switch (m_nWorkMode) {
    case 0:
        m_pMainWindow->slotToControlMode();
        break;
    case 1:
        m_pMainWindow->slotToWindowMode();
        m_pMainWindow->setSideWidgetWidht(m_nSideWidth);
        break;
    case 2:
        m_pMainWindow->setWorkMode(2);
        showBar();
        if (bar)
            bar->m_nMode = 2;
        break;
    default:
        m_pMainWindow->setWorkMode(3);
        if (bar) {
            if (bar->m_pBtnAnnotationMode)
                bar->m_pBtnAnnotationMode->setChecked(true);
            if (bar->m_pBtnFullScreenMode)
                bar->m_pBtnFullScreenMode->setChecked(false);
        }
        showBar();
        if (bar)
            bar->m_nMode = 3;
        break;
    }
    m_pMainWindow->showTheExtool();
}

// The button shows what a click will do, not the present state: a paused replay gets the replay
// icon. Without an update facade the button stays as it is.
void QReplayPage::changeBtnPixmap()
{
    IUpdateFacade *update = m_pMainWindow ? m_pMainWindow->updateFacade() : nullptr;
    if (!m_pBtnPlay || !update)
        return;
    if (update->isReplayPause()) {
        m_pBtnPlay->setIcon(QIcon(QStringLiteral(":/replay")));
        m_pBtnPlay->setToolTip(QCoreApplication::translate("Dialog", "Replay"));
    } else {
        m_pBtnPlay->setIcon(QIcon(QStringLiteral(":/suspend")));
        m_pBtnPlay->setToolTip(QCoreApplication::translate("Dialog", "Pause"));
    }
}

void QReplayPage::slotPlay()
{
    // replayPause works as a toggle, so the icon is taken from the state read afterwards rather
    // than assumed.
    if (IDrawFacade *facade = m_pMainWindow ? m_pMainWindow->drawFacade() : nullptr)
        facade->replayPause();
    changeBtnPixmap();
}

// Only asks the core to stop; hiding the strip and restoring the mode are left to replayFinished.
void QReplayPage::slotStopToPlay()
{
    if (IDrawFacade *facade = m_pMainWindow ? m_pMainWindow->drawFacade() : nullptr)
        facade->replayStop();
}

// Holds the replay while the speed dialog is open. replayPause toggles, so it is called in a pair,
// and only for a replay that was running: one the user had already paused would otherwise start on
// opening and stop again afterwards.
void QReplayPage::slotReplayConfig()
{
    if (m_bFinished || !m_pMainWindow || !m_pMainWindow->drawFacade())
        return;
    IDrawFacade *facade = m_pMainWindow->drawFacade();
    IUpdateFacade *update = m_pMainWindow->updateFacade();
    // The dialog takes the mouse away before another move could flatten the button, so it is done
    // by hand.
    m_pBtnOption->setDown(false);
    m_pBtnOption->setFlat(true);
    const bool wasPaused = update && update->isReplayPause();
    if (!wasPaused)
        facade->replayPause();
    QFullScreen *view = m_pMainWindow->fullScreen();
    if (view)
        view->activateWindow();
    {
        // The inner block ends the lock and then the dialog before the scroll window is shown
        // again and the replay goes on.
        QReplayConfig dialog(view);
        dialog.init(m_pMainWindow);
        const DialogLock lock(m_pMainWindow);
        dialog.exec();
    }
    if (m_pMainWindow->getIsOpenCompiz(QStringLiteral("replay")) && m_pMainWindow->fullScreenScroll()) {
        m_pMainWindow->fullScreenScroll()->hide();
        m_pMainWindow->fullScreenScroll()->show();
    }
    if (!wasPaused)
        facade->replayPause();
}

// Keeps a window of this size wholly on the desktop. For 36 x 120 on 1920 x 1080 x may be 0 to
// 1884 and y 0 to 960, so (1900, -5) becomes (1884, 0). The inner qMax keeps qBound's range valid
// for a window larger than the desktop, which is then put at 0.
QPoint QReplayPage::clampedPosition(QPoint wanted, QSize size, QSize desktop)
{
    return QPoint(qBound(0, wanted.x(), qMax(0, desktop.width() - size.width())),
        qBound(0, wanted.y(), qMax(0, desktop.height() - size.height())));
}

void QReplayPage::mousePressEvent(QMouseEvent *event)
{
    const QPoint local = event->position().toPoint();
    // Only the top 25 rows, above the buttons, start a drag.
    if (QRect(QPoint(0, 0), QPoint(35, 24)).contains(local)) {
        m_bDragging = true;
        m_ptPressGlobal = event->globalPosition().toPoint();
        m_ptOffset = m_ptPressGlobal - local;
        m_ptNewPos = local;
    }
    QDialog::mousePressEvent(event);
}

void QReplayPage::mouseReleaseEvent(QMouseEvent *event)
{
    m_bDragging = false;
    QDialog::mouseReleaseEvent(event);
}

void QReplayPage::mouseMoveEvent(QMouseEvent *event)
{
    // Subtracting the grab point keeps it under the pointer: grabbed at (10, 12) with the pointer
    // now at (500, 300), the strip goes to (490, 288).
    if (m_bDragging)
        move(clampedPosition(event->globalPosition().toPoint() - m_ptNewPos, size(), ShellBoxes::desktopSize()));
    // Flattening the last raised button first leaves at most one raised; over the bare strip
    // childAt gives null and none is.
    m_pRaisedBtn->setFlat(true);
    m_pHoverBtn = qobject_cast<QPushButton *>(childAt(event->position().toPoint()));
    if (m_pHoverBtn && m_pHoverBtn->isVisible()) {
        m_pHoverBtn->setFlat(false);
        m_pRaisedBtn = m_pHoverBtn;
    }
    QDialog::mouseMoveEvent(event);
}

void QReplayPage::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.drawImage(0, 0, QImage(QStringLiteral(":/floattitle.png")));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(197, 128, 39), 2, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    // Half of the 2 pixel pen falls outside the rectangle, so the inset of 1 keeps the line within
    // the widget.
    painter.drawRoundedRect(QRect(1, 1, width() - 2, height() - 2), 6, 6);
}

// Cuts the window to a rounded shape from two crossing rectangles and a 10 pixel circle in each
// corner, leaving out the outermost pixel all round. At 36 x 120 the rectangles cover x 6 to 29 by
// y 1 to 118 and x 1 to 34 by y 6 to 113; the right-hand circles start at x 25 and end at 34.
void QReplayPage::resizeEvent(QResizeEvent *event)
{
    const int w = width();
    const int h = height();
    QRegion mask(QRect(QPoint(6, 1), QPoint(w - 7, h - 2)));
    mask += QRegion(QRect(QPoint(1, 6), QPoint(w - 2, h - 7)));
    for (const QPoint corner : {QPoint(1, 1), QPoint(w - 11, 1), QPoint(1, h - 11), QPoint(w - 11, h - 11)})
        mask += QRegion(QRect(corner, QSize(10, 10)), QRegion::Ellipse);
    setMask(mask);
    QDialog::resizeEvent(event);
}
