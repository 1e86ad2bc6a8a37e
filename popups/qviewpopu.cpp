/*
 * Supplies the view panel's traits and opens the zoom panel beside it, from a row click or from a
 * release that a sub-panel passed up. Each mouse handler stores the global pointer position in
 * m_ptAnchor before anything else acts on the event, because showZoomPopu takes its height on the
 * screen from there. Other row handling is left to the base class.
 */
#include "qviewpopu.h"

#include "qfloattoolbar.h"
#include "qmenupopu.h"
#include "qzoompopu.h"

#include <QMouseEvent>

namespace {

// Index of the "zoom" entry in rows(); its band starts at 30 * 8 = 240, the value used for its
// highlight below.
const int kViewZoomRow = 8;
// The zoom panel's height from its first opening on, whatever the window system reports.
const QSize kViewZoomSize(180, 150);

} // namespace

QViewPopu::QViewPopu(QWidget *parent) : QSubPopu(parent, popupTraits(), rows())
{
    m_pZoomPopu = new QZoomPopu(this);
    creatMenuButton();
    connectRows();
}

PopupTraits QViewPopu::popupTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(300, 440);
    // Width 0: the panel's current width.
    traits.pressRect = QRect(0, 0, 0, 270);
    traits.moveRect = QRect(0, 0, 0, 270);
    traits.releaseRect = QRect(0, 0, 0, 270);
    traits.bandWidth = 0;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    traits.hides = {PopupTraits::Self, PopupTraits::Parent, PopupTraits::More};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::NaturalImage;
    // Nine rows of 30 pixels make the height of 270; the arrow below lies in the last band, 240 to
    // 269, near the right edge.
    traits.frame = QRect(0, 0, 229, 269);
    traits.separators = {60, 180, 240};
    traits.separatorWidth = 230;
    traits.arrows = {QPolygon({QPoint(220, 252), QPoint(222, 253), QPoint(220, 254)})};
    return traits;
}

void QViewPopu::openSubPanel(int row)
{
    if (row == kViewZoomRow)
        showZoomPopu();
}

void QViewPopu::showZoomPopu()
{
    QFloatToolBar *palette = floatToolBar();
    m_pZoomPopu->updateZoomBtn();
    if (palette)
        palette->updateZoom();
    m_pZoomPopu->setVisible(true);
    // The flag picks the side: at this panel's right edge when set, otherwise 180 pixels left of
    // its left edge.
    const int left = bChangeFlag ? x() + width() : x() - kViewZoomSize.width();
    // An anchor at y 400 puts the top at 250; one at y 120 would give -30, so the top becomes 50.
    int top = m_ptAnchor.y() - kViewZoomSize.height();
    if (top < 1)
        top = 50;
    m_pZoomPopu->setGeometry(left, top, kViewZoomSize.width(), kViewZoomSize.height());
}

void QViewPopu::custMouseEvent(QMouseEvent *event, QPoint point)
{
    QFloatToolBar *palette = floatToolBar();
    // While the palette has this flag set, the release is left unhandled and the anchor stays as
    // it was.
    if (palette && palette->m_bPopuShown) {
        event->ignore();
        return;
    }
    m_ptAnchor = event->globalPosition().toPoint();
    if (!sized(traits().releaseRect).contains(point)) {
        // Disarms the menu popup's drag before the release travels on to the parent panel.
        if (QMenuPopu *menu = menuPopu())
            menu->m_bDragArmed = false;
        passUp(event, point);
        return;
    }
    const int row = rowAt(point);
    if (row == kViewZoomRow) {
        showZoomPopu();
        m_rectHover = QRect(0, 240, width(), 30);
        repaint();
    } else if (row >= 0) {
        // A passed-up release only points at a row, enabled or not; it runs nothing.
        m_rectHover = QRect(0, 30 * row, width(), 30);
        setBtnFlat(row);
        repaint();
    }
}

void QViewPopu::mousePressEvent(QMouseEvent *event)
{
    // Stored before the base handler runs, as in the move and release handlers, so a zoom panel
    // opened during the event uses the new position.
    m_ptAnchor = event->globalPosition().toPoint();
    QSubPopu::mousePressEvent(event);
}

void QViewPopu::mouseMoveEvent(QMouseEvent *event)
{
    m_ptAnchor = event->globalPosition().toPoint();
    QSubPopu::mouseMoveEvent(event);
}

void QViewPopu::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_ptAnchor = event->globalPosition().toPoint();
    QSubPopu::mouseReleaseEvent(event);
}
