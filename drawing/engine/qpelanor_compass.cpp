// The compasses: opened and closed with their tool, drawn over the view and fed the view's
// mouse events in page coordinates.
#include "qcompasses.h"
#include "qpelanor.h"

#include <QMouseEvent>
#include <QWidget>

QCompasses *QPelanor::getCompasses() const
{
    return m_pCompasses.data();
}

void QPelanor::openCompasses()
{
    if (!m_pViewWidget)
        return;
    m_pViewWidget->setMouseTracking(false);
    m_pCompasses = new QCompasses(this, m_pViewWidget);
    m_pCompasses->setCompassInNormalMode(false);
    m_pCompasses->hide();
    m_pCompasses->SetProp(&m_shapProp);
    m_pCompasses->SetViewZoom(m_fViewZoom);
    const QPoint centre = m_pViewWidget->visibleRegion().boundingRect().center();
    m_pCompasses->setCenterPoint(QPointF(pointFromViewToDrawPage(centre)));
    m_pCompasses->show();
    m_pViewWidget->repaint();
    m_pViewWidget->setMouseTracking(true);
    m_pCompasses->setCompassInNormalMode(true);
}

void QPelanor::closeCompasses()
{
    delete m_pCompasses.data();
    m_pCompasses = nullptr;
    if (m_pViewWidget)
        m_pViewWidget->repaint();
}

void QPelanor::paintEvent(QPainter *painter)
{
    if (m_pCompasses)
        m_pCompasses->Draw(painter, m_fViewZoom);
}

namespace {

// The same event with its position in page coordinates.
QMouseEvent toPage(QMouseEvent *event, QPoint pagePoint)
{
    return QMouseEvent(event->type(), QPointF(pagePoint), event->globalPosition(), event->button(), event->buttons(),
        event->modifiers());
}

} // namespace

void QPelanor::mousePressEvent(QMouseEvent *event)
{
    if (!m_pCompasses || !event)
        return;
    QMouseEvent mapped = toPage(event, pointFromViewToDrawPage(event->pos()));
    m_pCompasses->mousePressEvent(&mapped);
}

void QPelanor::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pCompasses || !event)
        return;
    const QPoint pagePoint = pointFromViewToDrawPage(event->pos());
    m_pCompasses->MoveTest(m_pViewWidget, pagePoint);
    // Only a drag changes what the compasses show.
    const bool dragged = m_pCompasses->dragMode() != 0;
    const QRectF before = m_pCompasses->coveredArea();
    QMouseEvent mapped = toPage(event, pagePoint);
    m_pCompasses->mouseMoveEvent(&mapped);
    if (!dragged || !m_pCompasses)
        return;
    // Where they stood, where they stand and the arc being drawn, each on its own (a long move
    // leaves the page between them alone), marked rather than painted: the moves that queue up
    // behind one paint are shown together, as the pen's are.
    repaintPageArea(before, false);
    repaintPageArea(m_pCompasses->coveredArea(), false);
    repaintPageArea(m_pCompasses->drawingArea(), false);
}

void QPelanor::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pCompasses || !event)
        return;
    QMouseEvent mapped = toPage(event, pointFromViewToDrawPage(event->pos()));
    m_pCompasses->mouseReleaseEvent(&mapped);
    // A finished arc or sector is on the page image now.
    if (m_pViewWidget)
        m_pViewWidget->update();
}

void QPelanor::compassQuit()
{
    if (m_pCompasses)
        setCurCmdType("arrow", "arrow");
}
