// The palette's own pointer handling and look: dragging and folding by the title, the close
// area, docking at either screen edge, the menu area and the painted frame.
#include "qfloattoolbar.h"

#include "idrawfacade.h"
#include "ioptionsmgr.h"
#include "ipalettehost.h"
#include "iuseroptions.h"
#include "qmenupopu.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

const QRect kTitleArea(0, 0, 73, 25);
// This lies inside the title area, so mousePressEvent() tests it first. A press here never sets
// m_bTitlePressed, and the release therefore does not fold the palette.
const QRect kCloseArea(50, 4, 20, 15);
// A distance of 20 or more, counted as horizontal plus vertical travel, makes a drag; up to 19 it
// is still a click.
const int kDragThreshold = 19;
const int kSideButtonSize = 18;

QSize mouseDesktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().size() : QSize(1024, 768);
}

// The menu area at the palette's foot, on the side that faces the screen's middle.
QRect menuArea(int height)
{
    // With a height of 300 the area covers y 268 to 282, and x 24 to 67 when bChangeFlag is set or
    // 0 to 43 when it is not.
    return QRect(bChangeFlag ? 24 : 0, height - 32, 44, 15);
}

} // namespace

QRect QFloatToolBar::menuHotArea() const
{
    return menuArea(height());
}

// The button stands at the edge opposite the palette, so rightEdge also means that the palette is
// on the left. bChangeFlag records this for the menu, the pickers and the next side change. On a
// 1920 x 1080 desktop the right-hand place is (1902, 540).
void QFloatToolBar::placeChangeSideButton(bool rightEdge)
{
    if (!m_pBtnChangeSide)
        return;
    const QSize desk = mouseDesktopSize();
    const int x = rightEdge ? desk.width() - kSideButtonSize : 0;
    m_pBtnChangeSide->setGeometry(x, desk.height() / 2, kSideButtonSize, kSideButtonSize);
    m_pBtnChangeSide->setIcon(QIcon(rightEdge ? QStringLiteral(":/right.png") : QStringLiteral(":/left.png")));
    bChangeFlag = rightEdge;
}

void QFloatToolBar::mousePressEvent(QMouseEvent *event)
{
    if (m_bClosed)
        return;
    // Stored for every mouse button, before the left-button test, since openMenuPopu() places the
    // menu by this height.
    m_nMouseY = event->globalPosition().toPoint().y();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    if (kCloseArea.contains(point)) {
        // Closing the window closes this palette too; nothing of it is used afterwards.
        if (m_pMainWindow)
            m_pMainWindow->hostWindow()->close();
        return;
    }
    if (kTitleArea.contains(point)) {
        m_bTitleClick = true;
        m_bTitlePressed = true;
        m_ptPress = event->globalPosition().toPoint();
        // Global minus local position gives the palette's top left corner, from which the drag is
        // measured.
        m_ptWndPress = m_ptPress - point;
    }
}

void QFloatToolBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bClosed)
        return;
    const QPoint global = event->globalPosition().toPoint();
    m_nMouseY = global.y();
    m_ptMove = global;

    const QSize desk = mouseDesktopSize();
    // This is the x at which the palette is centred: (1920 - 73) / 2 = 923. At exactly that value
    // neither branch runs and the side stays as it was.
    const int middle = (desk.width() - width()) / 2;
    if (x() < middle) {
        placeChangeSideButton(true);
        repaint();
    }
    if (x() > middle) {
        placeChangeSideButton(false);
        repaint();
    }

    // m_ptPress is set by title presses only, so plain hovering can pass this test as well;
    // m_bTitlePressed is what lets the palette move.
    if ((m_ptPress - m_ptMove).manhattanLength() > kDragThreshold) {
        m_bTitleClick = false;
        if (m_bTitlePressed) {
            // The offset is taken from the press, not from the last move, so clamping at an edge
            // adds up no error. A palette pressed at (480, 290) with the pointer moved by (30, 10)
            // goes to (510, 300).
            QPoint target = m_ptWndPress + (m_ptMove - m_ptPress);
            if (target.x() < 0)
                target.setX(0);
            else if (desk.width() < target.x() + width())
                target.setX(desk.width() - width());
            if (target.y() < 0)
                target.setY(0);
            else if (desk.height() < target.y() + height())
                target.setY(desk.height() - height());
            m_ptMove = target;
            move(target);
        }
    } else {
        m_bTitleClick = true;
    }

    // The former button is made flat before the new one is raised, so moving onto empty space
    // leaves none raised by hovering.
    if (m_pBtnHover)
        m_pBtnHover->setFlat(true);
    if (auto *button = qobject_cast<QPushButton *>(childAt(event->position().toPoint()))) {
        m_pBtnHover = button;
        button->setFlat(false);
    }
}

void QFloatToolBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_bClosed || !m_pMenuPopu)
        return;
    m_pMenuPopu->m_rectHover = QRect(0, 0, 0, 0);
    if (m_pMenuPopu->m_usedWidget)
        m_pMenuPopu->m_usedWidget->m_rectHover = QRect(0, 0, 0, 0);
    // The level may have changed since the last release: it is asked anew each time.
    IOptionsMgr *options = m_pDrawFacade ? m_pDrawFacade->getOptionsMgr() : nullptr;
    IUserOptions *user = options ? options->getUserOptions() : nullptr;
    if (user)
        m_pMenuPopu->m_nUserLevel = user->getUserLevel();

    const QPoint point = event->position().toPoint();
    if (!m_bFolded) {
        m_bPopuShown = false;
        if (menuHotArea().contains(point))
            openMenuPopu(event->globalPosition().toPoint().y());
    }
    // Folding needs a press that began in the title and ended there without counting as a drag.
    if (kTitleArea.contains(point) && m_bTitlePressed && m_bTitleClick)
        resizeFloatToolBar();
    m_bTitlePressed = false;
    m_bTitleClick = false;
}

void QFloatToolBar::openMenuPopu(int releaseY)
{
    // The states are refreshed before the menu is shown, so it opens with current values.
    readLastButton();
    updateFloatBarBtn();
    if (m_bClosed || !m_pMenuPopu)
        return;
    m_pMenuPopu->updateMenuPopu();
    m_pMenuPopu->show();
    m_pMenuPopu->m_bHover = false;
    // The menu overlaps the palette by one pixel. With the palette at x = 100 and 73 wide it opens
    // at 172; on the other side, a menu 200 wide beside a palette at 1800 opens at 1601.
    const int left = bChangeFlag ? x() + width() - 1 : x() - m_pMenuPopu->width() + 1;
    const int top = releaseY - height() <= 0 ? 50 : m_nMouseY - m_pMenuPopu->height();
    m_pMenuPopu->move(left, top);
}

void QFloatToolBar::on_btnChangeSide_clicked()
{
    if (m_bClosed)
        return;
    const QSize desk = mouseDesktopSize();
    // A set flag means the palette is on the left: it goes to the right edge and the side button
    // to the left one. The other case does the reverse.
    if (bChangeFlag) {
        move(desk.width() - 73, desk.height() / 2 - 100);
        placeChangeSideButton(false);
        return;
    }
    move(0, desk.height() / 2 - 100);
    placeChangeSideButton(true);
    // The move handler then runs over the palette at its new place.
    QCursor::setPos(mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    // Handling events may have closed the palette, so this is tested before the cursor is moved
    // again.
    if (m_bClosed)
        return;
    QCursor::setPos(mapToGlobal(QPoint(5, 110)));
    QApplication::processEvents();
}

void QFloatToolBar::paintEvent(QPaintEvent *)
{
    if (m_bClosed)
        return;
    if (m_pixTitle.isNull()) {
        // Loaded once: every hover move repaints the palette.
        m_pixTitle = QPixmap(QStringLiteral(":/floattitle.png"));
        m_pixMenuRight = QPixmap(QStringLiteral(":/menuright.png"));
        m_pixMenuLeft = QPixmap(QStringLiteral(":/menuleft.png"));
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(197, 128, 39), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPixmap(0, 0, m_pixTitle);
    const int h = height();
    if (m_bFolded) {
        // The height is set only if it differs, because a change of size brings another paint.
        if (h != 25)
            setFixedHeight(25);
        painter.drawRoundedRect(QRect(1, 0, 71, height() - 1), 4, 4);
        return;
    }
    painter.drawRoundedRect(QRect(1, 0, 71, h - 1), 6, 6);
    const int half = mouseDesktopSize().width() / 2;
    if (x() < half)
        painter.drawPixmap(24, h - 32, m_pixMenuRight);
    else if (x() > half)
        painter.drawPixmap(0, h - 32, m_pixMenuLeft);
    painter.drawLine(10, 90, 63, 90);
    // Only the draw layout has this line. It is 70 above the next one, the height of
    // m_pDrawConfigWidget.
    if (!m_bControlLayout)
        painter.drawLine(10, h - 135, 63, h - 135);
    painter.drawLine(10, h - 65, 63, h - 65);
}
