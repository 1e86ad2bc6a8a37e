// Mapping between view and page coordinates, the zoom and the two page images.
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "qdrawdoc.h"
#include "qpelanor.h"

#include <QPainter>
#include <QWidget>

// Dividing by the zoom undoes pointFromDrawPageToView: at zoom 2 the view point (100, 50) is the
// page point (50, 25). The zoom must not be zero.
QPointF QPelanor::pointFromViewToDrawPage(QPointF point)
{
    const double zoom = m_fViewZoom;
    return QPointF(point.x() / zoom, point.y() / zoom);
}

QPointF QPelanor::pointFromDrawPageToView(QPointF point)
{
    const double zoom = m_fViewZoom;
    return QPointF(point.x() * zoom, point.y() * zoom);
}

// The cast cuts towards zero, so a round trip can lose a pixel: at zoom 2, view x 101 becomes page
// x 50, which maps back to 100.
QPoint QPelanor::pointFromViewToDrawPage(QPoint point)
{
    return QPoint(int(float(point.x()) / m_fViewZoom), int(float(point.y()) / m_fViewZoom));
}

QPoint QPelanor::pointFromDrawPageToView(QPoint point)
{
    return QPoint(int(m_fViewZoom * float(point.x())), int(m_fViewZoom * float(point.y())));
}

QRectF QPelanor::rectFromDrawPageToView(QRectF rect)
{
    const double zoom = m_fViewZoom;
    return QRectF(rect.left() * zoom, rect.top() * zoom, rect.width() * zoom, rect.height() * zoom);
}

QRectF QPelanor::rectFromViewToDrawPage(QRectF rect)
{
    const double zoom = m_fViewZoom;
    return QRectF(rect.left() / zoom, rect.top() / zoom, rect.width() / zoom, rect.height() / zoom);
}

// Position and size are cut to whole numbers separately, so the result can fall short of the exact
// area. At zoom 1.5, left 1 and width 3 give left 1 and width 4, ending at 5 instead of 6.
QRect QPelanor::rectFromDrawPageToView(QRect rect)
{
    const float zoom = m_fViewZoom;
    return QRect(int(float(rect.left()) * zoom), int(float(rect.top()) * zoom), int(float(rect.width()) * zoom),
        int(float(rect.height()) * zoom));
}

QRect QPelanor::rectFromViewToDrawPage(QRect rect)
{
    const float zoom = m_fViewZoom;
    return QRect(int(float(rect.left()) / zoom), int(float(rect.top()) / zoom), int(float(rect.width()) / zoom),
        int(float(rect.height()) / zoom));
}

// The new pixmaps start with undefined content, so the caller has to draw the page before either
// is shown.
bool QPelanor::resizeMemImage(QSize size)
{
    m_memImage = QPixmap(size);
    m_memImageEx = QPixmap(size);
    return true;
}

void QPelanor::setViewZoom(float zoom)
{
    if (zoom == m_fViewZoom)
        return;
    m_fViewZoom = zoom;
    if (!m_pCurPage)
        return; // no page to show yet: the next document takes the zoom
    const QSize imageSize(int(float(m_sizeCurPage.width()) * zoom), int(float(m_sizeCurPage.height()) * zoom));
    resizeMemImage(imageSize);
    m_pCurPage->drawPage(m_memImage, zoom, nullptr, true);
    // The copy is taken before the focus marks are drawn, which keeps m_memImageEx a plain page
    // from which the marks can be wiped later.
    m_memImageEx = m_memImage;
    if (m_pFocusGraphicsMgr)
        m_pFocusGraphicsMgr->drawFocusOn(&m_memImage, zoom, nullptr);
    if (m_pViewWidget) {
        m_pViewWidget->setFixedSize(imageSize);
        m_pViewWidget->repaint();
    }
}

void QPelanor::redrawCurPage(bool bgRefresh)
{
    if (!m_pCurPage)
        return;
    // Kept to tell whether the page itself changed size; a zoom change resizes the widget in
    // setViewZoom instead. This method draws no focus marks, so both images end up holding the
    // plain page.
    const QSize oldSize = m_sizeCurPage;
    m_sizeCurPage = m_pCurPage->getPageSize();
    const QSize imageSize(
        int(float(m_sizeCurPage.width()) * m_fViewZoom), int(float(m_sizeCurPage.height()) * m_fViewZoom));
    if (m_memImage.size() != imageSize)
        resizeMemImage(imageSize);
    m_pCurPage->drawPage(m_memImage, m_fViewZoom, nullptr, bgRefresh);
    m_memImageEx = m_memImage;
    if (m_pViewWidget && oldSize != m_sizeCurPage)
        m_pViewWidget->setFixedSize(imageSize);
}

void QPelanor::repaintPageArea(const QRectF &area, bool immediately)
{
    if (area.isEmpty() || !m_pViewWidget)
        return;
    // The margin is added after scaling and so stays 5 view pixels at any zoom: at zoom 2 the area
    // (10, 10, 20, 20) becomes (15, 15, 50, 50).
    const QRect rect = rectFromDrawPageToView(area).adjusted(-5, -5, 5, 5).toRect();
    // repaint() paints before it returns, while update() waits for the event loop and can merge
    // several requests.
    if (immediately)
        m_pViewWidget->repaint(rect);
    else
        m_pViewWidget->update(rect);
}
