/*
 * Covers a scroll area or the whole desktop with a gray or pictured widget that the mouse slides
 * aside. A press notes the start, moves shift the shade along one axis or freely, and a release
 * pulls it back into reach. The two handle spans are shared state: handleRect() turns them into
 * the rectangles that both painting and hit tests use, so a changed span moves or hides a handle
 * for both. After a move the buttons have to be placed again with moveBtn(), which reads the new
 * position. Closing goes through the main window given to initialize().
 */
#include "qscreenshade.h"

#include "iscreentoolhost.h"
#include "iscreentooloptions.h"
#include "pathguard.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// As a span this puts a handle's centre at -500, so its rectangle runs from -540 to -461, outside
// the shade: it is neither seen nor hit.
constexpr int kHidden = -1000;
constexpr int kButtonSize = 20;
// Below this much of the shade in view on the desktop, the handles across it go.
constexpr int kHandleRoom = 200;
// The strip a release leaves in reach: inside a scroll area, and on the desktop.
constexpr int kAreaStrip = 35;
constexpr int kDesktopStrip = 30;

// Null when the window is gone or does not implement the interface, so callers test the result.
IScreenToolHost *shadeHost(QWidget *mainWindow)
{
    return dynamic_cast<IScreenToolHost *>(mainWindow);
}

// Tests the visible region, not isVisible(): a bar that is covered or clipped away takes no room
// from the buttons.
bool scrollBarShown(const QScrollBar *bar)
{
    return bar && !bar->visibleRegion().isEmpty();
}

// The callers mark the tip with QT_TRANSLATE_NOOP, so it arrives as source text and is translated
// here. The parent owns the button.
QPushButton *shadeButton(QWidget *parent, const char *icon, const char *tip)
{
    auto *button = new QPushButton(parent);
    button->resize(kButtonSize, kButtonSize);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(QCoreApplication::translate("QScreenShade", tip));
    return button;
}

} // namespace

// The parent picks the mode for good: a scroll area sets m_pArea, and without one the shade is a
// window of its own, as large as all screens together. The other methods tell the two apart by
// m_pArea.
QScreenShade::QScreenShade(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Its own name for the X server, not only the program's file name.
    setWindowTitle(tr("Screen Shade"));
    if (parent) {
        m_pArea = qobject_cast<QAbstractScrollArea *>(parent);
        if (m_pArea) {
            connect(m_pArea->horizontalScrollBar(), &QScrollBar::valueChanged, this, &QScreenShade::moveBtn);
            connect(m_pArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &QScreenShade::moveBtn);
            // Until the first release the area is where it was when the shade was made.
            m_ptAreaPos = m_pArea->pos();
        }
    } else {
        setWindowFlags(Qt::ToolTip);
        const QScreen *screen = QGuiApplication::primaryScreen();
        setFixedSize(screen ? screen->virtualGeometry().size() : QSize());
    }
    setCursor(Qt::OpenHandCursor);
    m_pBtnClose = shadeButton(this, ":/screenClose.png", QT_TRANSLATE_NOOP("QScreenShade", "Close"));
    connect(m_pBtnClose, &QPushButton::clicked, this, &QScreenShade::slotClose);
    m_pBtnReset = shadeButton(this, ":/reset.png", QT_TRANSLATE_NOOP("QScreenShade", "Restore Screen Shade"));
    connect(m_pBtnReset, &QPushButton::clicked, this, &QScreenShade::slotReset);
    m_pBtnMoveMode = shadeButton(this, ":/freeMove.png", QT_TRANSLATE_NOOP("QScreenShade", "Move-free Mode"));
    connect(m_pBtnMoveMode, &QPushButton::clicked, this, &QScreenShade::slotMove);
    resetHandleSpan();
}

// The first argument is not used, since the constructor's parent already gave the area.
int QScreenShade::initialize(QWidget *, QWidget *mainWindow)
{
    m_pMainWindow = mainWindow;
    return 0;
}

int QScreenShade::run()
{
    show();
    move(1, 0);
    return 0;
}

// Hides without resetting anything: the move mode outlasts it, while the next run() puts the
// position back.
void QScreenShade::shutDown()
{
    hide();
}

// Half of a span is the middle of the part in view, for either direction, as long as the shade is
// as large as what it covers. With a width of 1000, x = 200 gives 800 and a centre of 400, in the
// middle of 0 to 800; x = -200 gives 1200 and a centre of 600, in the middle of 200 to 1000.
void QScreenShade::resetHandleSpan()
{
    m_nHandleSpanX = width() - x();
    m_nHandleSpanY = height() - y();
}

void QScreenShade::slotReset()
{
    move(1, 0);
    const int w = width();
    const int h = height();
    // The buttons are 20 wide and 21 apart, which leaves a gap of one pixel.
    m_pBtnClose->move(w - 22, h - 22);
    m_pBtnMoveMode->move(w - 43, h - 22);
    m_pBtnReset->move(w - 64, h - 22);
    // Reads x() and y(), so it has to follow the move above.
    resetHandleSpan();
    repaint();
}

void QScreenShade::slotMove()
{
    m_bFreeMove = !m_bFreeMove;
    // The button offers the other mode.
    if (m_bFreeMove) {
        m_pBtnMoveMode->setIcon(QIcon(QStringLiteral(":/limitMove.png")));
        m_pBtnMoveMode->setToolTip(QCoreApplication::translate("QScreenShade", "Move-restricted Mode"));
    } else {
        m_pBtnMoveMode->setIcon(QIcon(QStringLiteral(":/freeMove.png")));
        m_pBtnMoveMode->setToolTip(QCoreApplication::translate("QScreenShade", "Move-free Mode"));
    }
    repaint();
}

void QScreenShade::slotClose()
{
    if (IScreenToolHost *host = shadeHost(m_pMainWindow))
        host->slotScreenShade();
}

// Lines up the buttons at the lower right of the part in view, in shade coordinates. The usual
// margin of 22 is the button's 20 plus 2 pixels.
void QScreenShade::moveBtn()
{
    int right = 0;
    int bottom = 0;
    int marginX = 22;
    int marginY = 22;
    if (m_pArea) {
        m_rcVisible = visibleRegion().boundingRect();
        // The resting position is x = 1, so the test against 2 keeps a shade that was not moved at
        // the small margin.
        if (x() > 2 && scrollBarShown(m_pArea->verticalScrollBar()))
            marginX = 35;
        if (y() > 0 && scrollBarShown(m_pArea->horizontalScrollBar()))
            marginY = 35;
        right = m_rcVisible.right() + 1;
        bottom = m_rcVisible.bottom() + 1;
    } else {
        // A shade 1920 wide at x = 1800 has 120 left, below 200, so the top and bottom handles go.
        // The hidden value stays until a span is set again.
        if (width() - qAbs(x()) < kHandleRoom)
            m_nHandleSpanX = kHidden;
        if (height() - qAbs(y()) < kHandleRoom)
            m_nHandleSpanY = kHidden;
        // Only a shift to the right or down pushes the lower-right corner off the desktop. With a
        // width of 1920, x = 500 leaves 1420 and the close button goes to 1398; at x = -500 the
        // right edge is still in view and the full width counts.
        m_nVisibleWidth = x() > 0 ? width() - x() : width();
        m_nVisibleHeight = y() > 0 ? height() - y() : height();
        right = m_nVisibleWidth;
        bottom = m_nVisibleHeight;
    }
    m_pBtnClose->move(right - marginX, bottom - marginY);
    m_pBtnMoveMode->move(right - 21 - marginX, bottom - marginY);
    m_pBtnReset->move(right - 42 - marginX, bottom - marginY);
}

void QScreenShade::movePosition(int width, int height)
{
    if (!m_pArea)
        return;
    const QPoint areaPos = m_pArea->pos();
    // Shifts the shade by the opposite of the area's own shift: when the area goes from (0, 0) to
    // (10, 20), a shade at (50, 0) goes to (40, -20). The new area position is stored next, or the
    // same shift would be applied again on the following call.
    move(pos() + m_ptAreaPos - areaPos);
    m_ptAreaPos = areaPos;
    resize(width, height);
    moveBtn();
    const QRect visible = visibleRegion().boundingRect();
    m_nHandleSpanX = visible.width();
    m_nHandleSpanY = visible.height();
    repaint();
}

// The rectangles are 80 by 25 pixels, or 25 by 80 at the sides. The horizontal span places the top
// and bottom handles, the vertical span the left and right ones; any index other than 0 to 2 gives
// the right handle.
QRect QScreenShade::handleRect(int index) const
{
    const int cx = m_nHandleSpanX / 2;
    const int cy = m_nHandleSpanY / 2;
    const int w = width();
    const int h = height();
    QRect rect;
    switch (index) {
    case 0:
        rect.setCoords(cx - 40, 2, cx + 39, 26);
        break;
    case 1:
        rect.setCoords(cx - 40, h - 27, cx + 39, h - 3);
        break;
    case 2:
        rect.setCoords(2, cy - 40, 26, cy + 39);
        break;
    default:
        rect.setCoords(w - 27, cy - 40, w - 3, cy + 39);
        break;
    }
    return rect;
}

bool QScreenShade::event(QEvent *event)
{
    // Runs before mouseMoveEvent(), so it still sees the old position; that handler places the
    // buttons again after moving the shade.
    if (event->type() == QEvent::MouseMove)
        moveBtn();
    return QWidget::event(event);
}

// A press on a handle fixes the axis at once; elsewhere in restricted mode the first move decides
// it.
void QScreenShade::mousePressEvent(QMouseEvent *event)
{
    setCursor(Qt::OpenHandCursor);
    if (event->button() != Qt::LeftButton)
        return;
    m_bShadePressed = true;
    m_bFirstMove = true;
    // Global coordinates, because local ones shift along with the shade while it is dragged.
    m_ptPressGlobal = event->globalPosition().toPoint();
    m_ptPressPos = pos();
    if (m_bFreeMove)
        return;
    const QPoint point = event->position().toPoint();
    if (handleRect(0).contains(point) || handleRect(1).contains(point)) {
        m_bVertical = true;
        setCursor(Qt::SizeVerCursor);
    } else if (handleRect(2).contains(point) || handleRect(3).contains(point)) {
        m_bHorizontal = true;
        setCursor(Qt::SizeHorCursor);
    }
}

void QScreenShade::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    Qt::CursorShape shape = Qt::OpenHandCursor;
    if (!m_bFreeMove) {
        if (handleRect(0).contains(point) || handleRect(1).contains(point))
            shape = Qt::SizeVerCursor;
        else if (handleRect(2).contains(point) || handleRect(3).contains(point))
            shape = Qt::SizeHorCursor;
    }
    setCursor(shape);
    const QPoint global = event->globalPosition().toPoint();
    if (m_bFirstMove) {
        m_ptFirstMove = global;
        m_bFirstMove = false;
    }
    if (m_bShadePressed) {
        m_pBtnClose->hide();
        m_pBtnReset->hide();
        m_pBtnMoveMode->hide();
        // Counted from the press, not from the last move, so rounding and skipped events do not
        // add up. From (1, 0), a travel of (60, 30) gives (61, 30), and the horizontal lock then
        // turns it into (61, 0).
        m_ptTarget = m_ptPressPos + (global - m_ptPressGlobal);
        if (m_bFreeMove) {
            m_nHandleSpanX = m_nHandleSpanY = kHidden;
        } else {
            if (!m_bHorizontal && !m_bVertical) {
                // The larger part of the first travel wins and a tie is horizontal: (5, 3) and (4,
                // 4) slide sideways, (3, 5) slides up or down. The flags hold until the release.
                const QPoint first = m_ptFirstMove - m_ptPressGlobal;
                if (qAbs(first.y()) <= qAbs(first.x()))
                    m_bHorizontal = true;
                else
                    m_bVertical = true;
            }
            // The handles of the other axis vanish during the drag, and the coordinate across it
            // stays where it is.
            if (m_bHorizontal) {
                m_nHandleSpanX = kHidden;
                m_nHandleSpanY = height() - y();
                m_ptTarget.setY(y());
            } else {
                m_nHandleSpanX = width() - x();
                m_nHandleSpanY = kHidden;
                m_ptTarget.setX(x());
            }
        }
        move(m_ptTarget);
        update();
    }
    moveBtn();
    // What lies under the shade is repainted too: the host's full-screen view for the full-screen
    // area, otherwise the area's parent.
    if (m_pArea) {
        m_pArea->update();
        IScreenToolHost *host = shadeHost(m_pMainWindow);
        if (host && m_pArea == host->fullScreenScrollArea() && host->fullScreenView())
            host->fullScreenView()->update();
        else if (m_pArea->parentWidget())
            m_pArea->parentWidget()->update();
    }
}

// Pulls a shade that was pushed almost out of view back along the same side. On a desktop with a
// height of 1080, y = 1070 leaves 10 pixels and becomes 1050, while y = -1070 becomes -1050.
void QScreenShade::keepStripInReach()
{
    const int w = width();
    const int h = height();
    if (m_pArea) {
        // The tests against 0 below matter when the area itself is small: a shade at 0 has no side
        // to return to and would be thrown to the negative one.
        const QRect visible = visibleRegion().boundingRect();
        if (visible.height() < kAreaStrip && y() != 0)
            move(x(), y() > 0 ? h - kAreaStrip : kAreaStrip - h);
        if (visible.width() < kAreaStrip && x() != 0)
            move(x() > 0 ? w - kAreaStrip : kAreaStrip - w, y());
    } else {
        if (h - qAbs(y()) < kDesktopStrip)
            move(x(), y() > 0 ? h - kDesktopStrip : kDesktopStrip - h);
        if (w - qAbs(x()) < kDesktopStrip)
            move(x() > 0 ? w - kDesktopStrip : kDesktopStrip - w, y());
    }
}

void QScreenShade::mouseReleaseEvent(QMouseEvent *)
{
    m_bShadePressed = m_bHorizontal = m_bVertical = false;
    m_pBtnClose->show();
    m_pBtnReset->show();
    m_pBtnMoveMode->show();
    // The order counts: this may move the shade, the spans are then taken from the final position,
    // and moveBtn() comes last because it may hide handles again.
    keepStripInReach();
    resetHandleSpan();
    moveBtn();
    setCursor(Qt::OpenHandCursor);
    if (m_pArea)
        m_ptAreaPos = m_pArea->pos();
    update();
}

// Returns a null pixmap whenever a step fails, and paintEvent() then leaves the shade gray.
QPixmap QScreenShade::picture()
{
    // The options manager's screen-tool group, as the main window keeps it.
    IScreenToolHost *host = shadeHost(m_pMainWindow);
    IScreenToolOptions *toolOptions = host ? host->screenToolOptions() : nullptr;
    if (!toolOptions)
        return QPixmap();
    QStringList list;
    toolOptions->getShadePicture(list);
    // value(0) gives an empty string for an empty list, where at(0) would assert.
    const QString entry = list.value(0);
    if (entry.isEmpty())
        return QPixmap();
    const QString folder = host->userFolder();
    const QString path = folder + QLatin1Char('/') + entry;
    // The entry comes from the settings file: it must name a file in the user's own folder.
    if (folder.isEmpty() || !PathGuard::isInside(folder, path))
        return QPixmap();
    const QFileInfo info(path);
    if (!info.isFile())
        return QPixmap();
    // Runs on each paint, so the file is read again only after a change of path, time, length or
    // shade size. A file that fails to load leaves a null pixmap, whose size differs from the
    // shade's, and is tried again at the next paint.
    if (path != m_strPicturePath || info.lastModified() != m_timePicture || info.size() != m_nPictureBytes
        || m_pixPicture.size() != size()) {
        m_strPicturePath = path;
        m_timePicture = info.lastModified();
        m_nPictureBytes = info.size();
        const QPixmap loaded(path);
        m_pixPicture = loaded.isNull() ? QPixmap() : loaded.scaled(size(), Qt::IgnoreAspectRatio);
    }
    return m_pixPicture;
}

void QScreenShade::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::gray);
    const QPixmap shown = picture();
    if (!shown.isNull())
        painter.drawPixmap(0, 0, shown);
    if (m_bFreeMove)
        return;
    const int w = width();
    const int h = height();
    const int cx = m_nHandleSpanX / 2;
    const int cy = m_nHandleSpanY / 2;
    const QPen frame(Qt::lightGray, 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    const QPen arrow(Qt::lightGray, 8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    // drawRect() strokes one pixel beyond a QRect's width and height, so one is taken off to keep
    // the line's centre on the inclusive edges.
    auto outlineOf = [](const QRect &r) { return QRect(r.left(), r.top(), r.width() - 1, r.height() - 1); };
    auto triangle = [&painter](QPoint tip, QPoint a, QPoint b) {
        const QPoint points[] = {tip, a, b};
        painter.drawPolygon(points, 3);
    };
    painter.setBrush(Qt::NoBrush);
    painter.setPen(frame);
    painter.drawRect(outlineOf(handleRect(0)));
    painter.drawRect(outlineOf(handleRect(1)));
    painter.setPen(arrow);
    // The four arrows point to the inside, with the tip 40 pixels from the edge. For a hidden span
    // cx or cy is -500, and these shapes are clipped away with their frames.
    painter.drawLine(cx, 15, cx, 35);
    triangle(QPoint(cx, 40), QPoint(cx - 2, 38), QPoint(cx + 2, 38));
    painter.drawLine(cx, h - 15, cx, h - 35);
    triangle(QPoint(cx, h - 40), QPoint(cx - 2, h - 38), QPoint(cx + 2, h - 38));
    painter.setPen(frame);
    painter.drawRect(outlineOf(handleRect(2)));
    painter.drawRect(outlineOf(handleRect(3)));
    painter.setPen(arrow);
    painter.drawLine(15, cy, 35, cy);
    triangle(QPoint(40, cy), QPoint(38, cy - 2), QPoint(38, cy + 2));
    painter.drawLine(w - 35, cy, w - 15, cy);
    triangle(QPoint(w - 40, cy), QPoint(w - 38, cy - 2), QPoint(w - 38, cy + 2));
}
