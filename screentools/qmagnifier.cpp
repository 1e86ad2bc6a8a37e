/*
 * Shows an enlarged cut of a stored picture of the overlay in a lens that can be dragged and
 * zoomed. Painting reads from a crop of that picture to the part in view, so moving the lens takes
 * no new picture. init() has to come first, because placing the buttons uses its labels, and run()
 * shows nothing until resizeMagnifier() has accepted a zone. A drag or zoom then clamps the
 * target, derives the source point from it and repaints, in that order.
 */
#include "qmagnifier.h"

#include "magnifiergeometry.h"
#include "qmagnifierscreen.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

QLabel *lensLabel(QWidget *parent, const char *tip)
{
    auto *label = new QLabel(parent, {});
    label->resize(20, 20);
    label->setToolTip(QCoreApplication::translate("QMagnifier", tip));
    label->setCursor(Qt::PointingHandCursor);
    // The lens paints the buttons; a press on a label passes on to the lens.
    return label;
}

} // namespace

QMagnifier::QMagnifier(QWidget *overlay) : QDialog(overlay)
{
    // This replaces the dialog's window type as well, so the lens is a plain child and pos() and
    // move() count in overlay coordinates.
    setWindowFlags(Qt::FramelessWindowHint);
    setContextMenuPolicy(Qt::NoContextMenu);
    setCursor(Qt::OpenHandCursor);
    setMouseTracking(true);
}

void QMagnifier::init(QWidget *overlay, QWidget *mainWindow)
{
    m_pOverlay = qobject_cast<QMagnifierScreen *>(overlay);
    m_pMainWindow = mainWindow;
    m_pZoomIn = lensLabel(this, QT_TRANSLATE_NOOP("QMagnifier", "Zoom in"));
    m_pZoomOut = lensLabel(this, QT_TRANSLATE_NOOP("QMagnifier", "Zoom out"));
    m_pClose = lensLabel(this, QT_TRANSLATE_NOOP("QMagnifier", "Close the Magnified Section"));
}

QRect QMagnifier::overlayVisible() const
{
    return QMagnifierScreen::visibleBounds(m_pOverlay);
}

// Only an overhang past the left or top edge counts: an overlay at (-120, 40) gives (-120, 0).
QPoint QMagnifier::overlayOffset() const
{
    const QRect geometry = m_pOverlay ? m_pOverlay->geometry() : QRect();
    return QPoint(qMin(geometry.x(), 0), qMin(geometry.y(), 0));
}

void QMagnifier::getPixmap()
{
    if (!m_pOverlay)
        return;
    m_pixOverlay = m_pOverlay->grab();
    getVisiblePart();
}

void QMagnifier::getVisiblePart()
{
    // An empty rectangle would copy the whole picture.
    const QRect visible = overlayVisible();
    m_pixVisible = visible.isEmpty() ? QPixmap() : m_pixOverlay.copy(visible);
}

// Crops the stored picture afresh without grabbing again. movePosition() must precede
// drawAndCopyPoint(), which reads the target it clamped.
void QMagnifier::getCopyPixmap()
{
    getVisiblePart();
    movePosition();
    drawAndCopyPoint();
    repaint();
}

void QMagnifier::resizeMagnifier(QPoint p1, QPoint p2)
{
    m_rcVisible = overlayVisible();
    m_rcGeometry = m_pOverlay ? m_pOverlay->geometry() : QRect();
    const MagnifierGeometry::Lens lens = MagnifierGeometry::lensForZone(p1, p2, m_rcVisible);
    // A refused zone leaves size, place and zoom as they were, and run() then returns at once.
    if (!lens.accepted) {
        m_bActive = false;
        return;
    }
    m_nZoneWidth = lens.zone.width();
    m_nZoneHeight = lens.zone.height();
    m_bActive = true;
    m_nZoom = lens.zoom;
    setFixedSize(lens.size);
    move(lens.pos);
}

// Needs the new size and zoom already set, since the button states are worked out from them.
void QMagnifier::updateBtn()
{
    m_pZoomIn->move(MagnifierGeometry::buttonAtSize(0, size()).topLeft());
    m_pZoomOut->move(MagnifierGeometry::buttonAtSize(1, size()).topLeft());
    m_pClose->move(MagnifierGeometry::buttonAtSize(2, size()).topLeft());
    m_bZoomIn = MagnifierGeometry::canZoomIn(size(), zone(), overlayVisible());
    m_bZoomOut = m_nZoom > 1;
}

void QMagnifier::moveBtn()
{
    m_rcOwnVisible = QMagnifierScreen::visibleBounds(this);
    m_pZoomIn->move(MagnifierGeometry::buttonInVisible(0, m_rcOwnVisible).topLeft());
    m_pZoomOut->move(MagnifierGeometry::buttonInVisible(1, m_rcOwnVisible).topLeft());
    m_pClose->move(MagnifierGeometry::buttonInVisible(2, m_rcOwnVisible).topLeft());
}

void QMagnifier::movePosition()
{
    m_rcVisible = overlayVisible();
    m_rcGeometry = m_pOverlay ? m_pOverlay->geometry() : QRect();
    const QPoint offset = overlayOffset();
    m_nOffsetX = offset.x();
    m_nOffsetY = offset.y();
    moveBtn();
    m_ptTarget = MagnifierGeometry::clampedTarget(m_ptTarget, size(), m_rcVisible, offset);
    move(m_ptTarget);
}

void QMagnifier::drawAndCopyPoint()
{
    m_ptSource = MagnifierGeometry::sourcePoint(m_ptTarget, size(), overlayVisible(), overlayOffset(), m_nZoom);
}

void QMagnifier::run()
{
    if (!m_bActive)
        return;
    show();
    raise();
    // movePosition() starts from m_ptTarget, not pos(); without this the lens would jump to its
    // previous target.
    m_ptTarget = pos();
    getCopyPixmap();
}

void QMagnifier::slotClose()
{
    hide();
    m_nZoom = 2;
    m_bActive = false;
}

// Grows or shrinks the lens by one zone and shifts it half a zone to hold its centre: with a 100 x
// 60 zone, a 200 x 120 lens zoomed in becomes 300 x 180 and moves by (-50, -30), before clamping.
// The zoom limits are not checked here; mousePressEvent() tests them first.
void QMagnifier::zoomBy(int step)
{
    m_nZoom += step;
    setFixedSize(width() + step * m_nZoneWidth, height() + step * m_nZoneHeight);
    move(pos() - step * QPoint(m_nZoneWidth / 2, m_nZoneHeight / 2));
    updateBtn();
    m_ptTarget = pos();
    movePosition();
    drawAndCopyPoint();
    repaint();
}

void QMagnifier::slotZoomIn()
{
    zoomBy(1);
}

void QMagnifier::slotZoomOut()
{
    zoomBy(-1);
}

void QMagnifier::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bDragging = true;
    // Global, because the lens moves under the pointer and local positions would shift with it.
    m_ptPress = event->globalPosition().toPoint();
    m_ptOrigin = pos();
    const QPoint at = event->position().toPoint();
    const QRect own = QMagnifierScreen::visibleBounds(this);
    if (MagnifierGeometry::buttonInVisible(0, own).contains(at) && m_bZoomIn)
        slotZoomIn();
    else if (MagnifierGeometry::buttonInVisible(1, own).contains(at) && m_bZoomOut)
        slotZoomOut();
    else if (MagnifierGeometry::buttonInVisible(2, own).contains(at))
        slotClose();
}

void QMagnifier::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bDragging)
        return;
    const QRect before = geometry();
    // Measured from the press, not the last move, so clamping adds up no error. Pressed at (500,
    // 300) with the lens at (100, 80), a pointer at (530, 290) asks for (130, 70).
    m_ptTarget = m_ptOrigin + (event->globalPosition().toPoint() - m_ptPress);
    movePosition();
    drawAndCopyPoint();
    repaint();
    // Only where the lens was and is needs the frozen picture again.
    if (m_pOverlay)
        m_pOverlay->update(before | geometry());
}

void QMagnifier::mouseReleaseEvent(QMouseEvent *)
{
    m_bDragging = false;
}

void QMagnifier::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int zoom = qMax(m_nZoom, 1);
    // At zoom 2 a 200 x 120 lens reads 100 x 60 pixels from the source point and doubles them.
    m_pixMagnified = m_pixVisible.copy(QRect(m_ptSource, QSize(w / zoom, h / zoom)))
                         .scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter.drawPixmap(0, 0, m_pixMagnified);
    const QRect own = QMagnifierScreen::visibleBounds(this);
    painter.drawPixmap(MagnifierGeometry::buttonInVisible(0, own),
        QPixmap(m_bZoomIn ? QStringLiteral(":/zoomIn.png") : QStringLiteral(":/zoomInOff.png")));
    painter.drawPixmap(MagnifierGeometry::buttonInVisible(1, own),
        QPixmap(m_bZoomOut ? QStringLiteral(":/zoomOut.png") : QStringLiteral(":/zoomOutOff.png")));
    painter.drawPixmap(MagnifierGeometry::buttonInVisible(2, own), QPixmap(QStringLiteral(":/zoomQuit.png")));
    painter.setPen(QPen(Qt::blue, 1, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    // A one-pixel outline reaches one pixel beyond the rectangle's width: for w = 200 the
    // rectangle is 199 wide and the line covers columns 0 to 199.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)));
}
