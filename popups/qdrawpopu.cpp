/*
 * Shows the drawing tools as fifteen rows and opens a sub-panel beside itself for six of them.
 * Pointer events arrive either directly or through custMouseEvent(), which takes a point already
 * mapped to this panel. Both ways record the global y first, since placeSubPanel() derives a
 * sub-panel's top from it. A left release outside the rows goes on to the menu popup and hides
 * this panel. Row numbers are shared between the row table, the arrows and the switch in
 * openSubPanel(), so these must change together.
 */
#include "qdrawpopu.h"

#include "qawardpopu.h"
#include "qbeelinepopu.h"
#include "qdrapbutton.h"
#include "qeraserpopu.h"
#include "qfloattoolbar.h"
#include "qgeometricspopu.h"
#include "qmenupopu.h"
#include "qstamppopu.h"
#include "qsyntheticclick.h"
#include "qtexturepopu.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

constexpr int kSprayRow = 12;

} // namespace

QDrawPopu::QDrawPopu(QMenuPopu *parent, IOptionsMgr *options)
    : QSubPopu(parent, popupTraits(), rows()), m_pOptionsMgr(options)
{
    // A row held for a second is a drag; a quick click never becomes one.
    QApplication::setStartDragTime(1000);
    // The row buttons must exist before connectRows() can wire them.
    creatMenuButton();
    m_pTexturePopu = new QTexturePopu(this, options);
    m_pStampPopu = new QStampPopu(this, options);
    m_pEraserPopu = new QEraserPopu(this);
    m_pBeelinePopu = new QBeelinePopu(this, options);
    m_pGeometricsPopu = new QGeometricsPopu(this);
    m_pAwardPopu = new QAwardPopu(this);
    connectRows();
}

QDrawPopu::~QDrawPopu()
{
    // The sub-panels were built with this panel as their parent, so they go while it is still a
    // complete QDrawPopu. Each pointer is cleared because the palette reaches the sub-panels
    // through these public members.
    delete m_pTexturePopu;
    m_pTexturePopu = nullptr;
    delete m_pStampPopu;
    m_pStampPopu = nullptr;
    delete m_pEraserPopu;
    m_pEraserPopu = nullptr;
    delete m_pBeelinePopu;
    m_pBeelinePopu = nullptr;
    delete m_pGeometricsPopu;
    m_pGeometricsPopu = nullptr;
    delete m_pAwardPopu;
    m_pAwardPopu = nullptr;
}

PopupTraits QDrawPopu::popupTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(200, 450);
    // A rectangle of zero width contains no point, so the handlers here test these areas only
    // through sized(). The height of 450 is fifteen rows of 30.
    traits.pressRect = QRect(0, 0, 0, 450);
    traits.moveRect = QRect(0, 0, 0, 450);
    traits.releaseRect = QRect(0, 0, 0, 450);
    traits.bandWidth = 0;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    traits.hides = {PopupTraits::Self, PopupTraits::Menu, PopupTraits::More};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::ImageScaled24Fast;
    traits.frame = QRect(0, 0, 189, 449);
    // Lines stand at the tops of rows 2 and 10, since row i starts at 30 * i.
    traits.separators = {60, 300};
    traits.separatorWidth = 190;
    for (int row : {6, 7, 8, 10, 11, 13}) {
        // The arrow tip lies 12 below the row's top: row 6 gives c = 192 and the points (170,
        // 191), (172, 192) and (170, 193). The rows listed are the ones openSubPanel() handles.
        const int c = 30 * row + 12;
        traits.arrows.append(QPolygon({QPoint(170, c - 1), QPoint(172, c), QPoint(170, c + 1)}));
    }
    return traits;
}

void QDrawPopu::updateDrawBtn()
{
    m_rectHover = QRect(0, 0, 0, 0);
    // Cleared before setBtnFlat(), which would otherwise spare the row hovered last time.
    m_nHoveredRow = 0;
    setBtnFlat();
    for (QDrapButton *button : std::as_const(m_vecRowBtn))
        button->setDown(false);
}

void QDrawPopu::setBtnFlat()
{
    // The base class takes a row index while the member holds index + 1, so "none" (0) becomes -1
    // and no row is spared.
    QSubPopu::setBtnFlat(m_nHoveredRow - 1);
}

bool QDrawPopu::rowUsable(int row) const
{
    // Only the spray row is checked for being enabled; the others count as usable whatever their
    // button's state. The row must be a valid index, so callers test for row >= 0 first.
    return row != kSprayRow || m_vecRowBtn.at(row)->isEnabled();
}

void QDrawPopu::openSubPanel(int row)
{
    switch (row) {
    case 6:
        showTexturePopu();
        break;
    case 7:
        showStampPopu();
        break;
    case 8:
        showEraserPopu();
        break;
    case 10:
        showBeelinePopu();
        break;
    case 11:
        showGeometricsPopu();
        break;
    case 13:
        showAwardPopu();
        break;
    default:
        break;
    }
}

void QDrawPopu::placeSubPanel(QWidget *panel, int height)
{
    panel->show();
    // The height the panel gets, also at its first opening, when the window system has not
    // sized it yet.
    int top = m_nAnchorY - height;
    // With the anchor at 500 a panel 192 high opens at 308; with the anchor at 150 the result
    // would be -42, so it opens at 50 instead.
    if (top <= 0)
        top = 50;
    // The panel is 180 wide, so on the left its right edge meets this panel's left edge; with
    // bChangeFlag set it starts at this panel's right edge.
    const int left = bChangeFlag ? x() + width() : x() - 180;
    panel->setGeometry(left, top, 180, height);
}

void QDrawPopu::showTexturePopu()
{
    m_pTexturePopu->updateBtn();
    placeSubPanel(m_pTexturePopu, 144);
}

void QDrawPopu::showStampPopu()
{
    m_pStampPopu->updateBtn();
    placeSubPanel(m_pStampPopu, 192);
}

void QDrawPopu::showEraserPopu()
{
    m_pEraserPopu->updateEraserBtn();
    // Four eraser rows of 30 each.
    placeSubPanel(m_pEraserPopu, 120);
}

void QDrawPopu::showBeelinePopu()
{
    m_pBeelinePopu->updateBeelineBtn();
    placeSubPanel(m_pBeelinePopu, 432);
}

void QDrawPopu::showGeometricsPopu()
{
    m_pGeometricsPopu->updateGeometricsBtn();
    placeSubPanel(m_pGeometricsPopu, 240);
}

void QDrawPopu::showAwardPopu()
{
    m_pAwardPopu->updateBtn();
    placeSubPanel(m_pAwardPopu, 60);
}

void QDrawPopu::refreshToolPanels()
{
    if (QFloatToolBar *palette = floatToolBar()) {
        palette->updateEraser();
        palette->updateBeeline();
        palette->updateGeometrics();
    }
}

void QDrawPopu::mouseMoveEvent(QMouseEvent *event)
{
    m_nAnchorY = qRound(event->globalPosition().y());
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point);
    // A disabled Color Spray row leaves the highlight where it was.
    if (row >= 0 && rowUsable(row)) {
        m_rectHover = rowBand(row);
        m_nHoveredRow = row + 1;
        setBtnFlat();
        repaint();
    }
    // Leaving the area drops the highlight, while the anchor set above keeps the last y seen.
    if (!sized(traits().moveRect).contains(point)) {
        m_rectHover = traits().noRow;
        m_nHoveredRow = 0;
        setBtnFlat();
        repaint();
    }
    m_ptMove = point;
    dragIfDue();
}

void QDrawPopu::mouseReleaseEvent(QMouseEvent *event)
{
    // Recorded before the row is clicked, and for other buttons too, so that a sub-panel opened
    // from here stands at the pointer.
    m_nAnchorY = qRound(event->globalPosition().y());
    refreshToolPanels();
    if (event->button() != Qt::LeftButton)
        return;
    m_bDragArmed = false;
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point);
    if (row >= 0)
        syntheticLeftClick(m_vecRowBtn.at(row), QPoint(10, 10));
    if (!sized(traits().releaseRect).contains(point)) {
        QMenuPopu *menu = menuPopu();
        if (menu) {
            // The menu popup works in its own coordinates, so the point goes through global ones.
            // This happens before the panel hides.
            menu->custMouseEvent(event, menu->mapFromGlobal(mapToGlobal(point)));
            menu->m_bDragArmed = false;
        }
        setVisible(false);
    }
}

void QDrawPopu::custMouseEvent(QMouseEvent *event, QPoint point)
{
    QFloatToolBar *palette = floatToolBar();
    // Opened straight from a palette button, the sub-panel's release only closes that sub-panel.
    if (palette && palette->m_bPopuShown) {
        event->ignore();
        return;
    }
    m_nAnchorY = qRound(event->globalPosition().y());
    refreshToolPanels();
    if (event->button() != Qt::LeftButton)
        return;
    // The point argument is used here rather than the event's own position, which belongs to the
    // widget that received the release.
    if (!sized(traits().releaseRect).contains(point)) {
        QMenuPopu *menu = menuPopu();
        if (menu) {
            menu->custMouseEvent(event, menu->mapFromGlobal(mapToGlobal(point)));
            menu->m_bDragArmed = false;
        }
        m_nHoveredRow = 0;
        setVisible(false);
    } else if (const int row = rowAt(point); row >= 0 && rowUsable(row)) {
        m_strDragKey = QLatin1String(this->row(row).key);
        m_strDragIcon = QLatin1String(this->row(row).icon);
        // Sub-panel rows open theirs and Text runs at once; tool rows are only highlighted.
        if (QList<int> {6, 7, 8, 10, 11, 13, 14}.contains(row))
            syntheticLeftClick(m_vecRowBtn.at(row), QPoint(10, 10));
        m_rectHover = rowBand(row);
        m_nHoveredRow = row + 1;
        repaint();
    }
    // Runs for both outcomes: after a release outside, the hovered row is 0 and every row goes
    // flat.
    setBtnFlat();
}
