// The ruler's mouse handling: moving, turning, stretching by its edges and its menu.
#include "qtallimer.h"

#include "rulergeometry.h"
#include "safenumbers.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainterPathStroker>
#include <QPixmap>

namespace {

// The cursor pictures belong to the program; a missing one leaves the arrow.
QCursor imageCursor(const QString &path)
{
    const QPixmap picture(path);
    if (picture.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(picture);
}

QCursor moveCursor()
{
    return imageCursor(QStringLiteral(":/MoveCur.png"));
}

QCursor turnCursor()
{
    return imageCursor(QStringLiteral(":/SemiRotateCur.png"));
}

// These numbers match the smaller circle that paintRuler draws; being a square, the area also
// takes in the corners around it.
QRect menuButtonRect(float length, float width)
{
    return QRect(SafeNumbers::toInt(length - 40), SafeNumbers::toInt(width - 25), 18, 18);
}

} // namespace

QPoint QTallimer::toFrame(const QPoint &pos) const
{
    return RulerGeometry::toRulerFrame(pos, pivot(), m_dAngle);
}

// The pivot is in window coordinates and the pointer in global ones; they agree as long as the
// window's top-left corner lies at the global origin.
double QTallimer::getAngle(QMouseEvent *event)
{
    return RulerGeometry::pointerAngle(event->globalPosition().toPoint(), pivot());
}

void QTallimer::contextLeftMenu(QMouseEvent *event)
{
    m_pMenu->exec(event->globalPosition().toPoint());
}

void QTallimer::contextMenuEvent(QContextMenuEvent *event)
{
    m_pMenu->exec(event->globalPos());
}

bool QTallimer::event(QEvent *event)
{
    // This runs before QWidget::event passes the move on, so updateBody sees the body in its old
    // place; during a drag mouseMoveEvent calls it again with the new one.
    if (event->type() == QEvent::Resize)
        update();
    else if (event->type() == QEvent::MouseMove)
        updateBody();
    return QWidget::event(event);
}

void QTallimer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bPressed = true;
    m_ptPressGlobal = event->globalPosition().toPoint();
    m_ptPivotAtPress = pivot();
    m_dPressAngle = getAngle(event);
    const QPoint local = toFrame(event->position().toPoint());

    QPainterPath turnHandle;
    turnHandle.addEllipse(QRectF(m_fLength - 70, m_fWidth - 40, 30, 30));

    // m_pathEdges comes from the latest mouseMoveEvent and is empty before the first one. The
    // edges are tested before the handles: on a bar 100 wide their band begins at y 90, so a press
    // on the lowest rows of the menu button, which ends at 93, resizes.
    if (m_pathEdges.contains(QPointF(local))) {
        m_fLengthAtPress = m_fLength;
        m_fWidthAtPress = m_fWidth;
        m_bResizing = true;
        const RulerGeometry::Edges edges = RulerGeometry::grabbedEdges(local, m_fLength, m_fWidth);
        m_bLeftEdge = edges.left;
        m_bRightEdge = edges.right;
        m_bTopEdge = edges.top;
        m_bBottomEdge = edges.bottom;
    } else if (turnHandle.contains(QPointF(local))) {
        m_bRotating = true;
    } else if (menuButtonRect(m_fLength, m_fWidth).contains(local)) {
        contextLeftMenu(event);
    } else {
        m_bMoving = true;
    }
}

void QTallimer::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint local = toFrame(event->position().toPoint());
    const QPoint global = event->globalPosition().toPoint();

    m_pathOutline = QPainterPath();
    m_pathOutline.addRect(QRectF(-10, 0, SafeNumbers::toInt(m_fLength), SafeNumbers::toInt(m_fWidth)));
    QPainterPathStroker stroker;
    // A stroke of 20 reaches 10 pixels to either side of the outline.
    stroker.setWidth(20);
    m_pathEdges = stroker.createStroke(m_pathOutline);

    if (m_pathEdges.contains(QPointF(local)) || menuButtonRect(m_fLength, m_fWidth).contains(local))
        setCursor(Qt::PointingHandCursor);
    else if (QRectF(m_fLength - 70, m_fWidth - 40, 30, 30).contains(QPointF(local)))
        setCursor(turnCursor());
    else if (!m_bMoving)
        setCursor(moveCursor());

    if (m_bMoving) {
        setCursor(moveCursor());
        // The offset runs from the press point to the present pointer, so move events that were
        // merged on the way lose nothing.
        const QPoint moved = m_ptPivotAtPress + (global - m_ptPressGlobal);
        m_nPivotX = moved.x();
        m_nPivotY = moved.y();
    }
    if (m_bRotating) {
        setCursor(turnCursor());
        const double angle = getAngle(event);
        m_dAngle = RulerGeometry::turned(m_dAngle, angle, m_dPressAngle);
        // The turn is added in small parts, so the reference angle moves along; otherwise the next
        // move would count this part again.
        m_dPressAngle = angle;
    }
    if (m_bResizing) {
        setCursor(Qt::PointingHandCursor);
        RulerGeometry::Body atPress;
        atPress.length = m_fLengthAtPress;
        atPress.width = m_fWidthAtPress;
        atPress.pivot = m_ptPivotAtPress;
        RulerGeometry::Edges edges;
        edges.left = m_bLeftEdge;
        edges.right = m_bRightEdge;
        edges.top = m_bTopEdge;
        edges.bottom = m_bBottomEdge;
        // The values at the press are the starting point each time, so truncated pixels do not add
        // up, and a bar held at its limit follows the pointer again once it comes back. size()
        // gives the upper limits.
        const RulerGeometry::Body body
            = RulerGeometry::resized(atPress, edges, global - m_ptPressGlobal, m_dAngle, size());
        m_fLength = body.length;
        m_fWidth = body.width;
        m_nPivotX = body.pivot.x();
        m_nPivotY = body.pivot.y();
    }
    if (m_bPressed) {
        // The mask must follow the body, or whatever lies outside the old mask would be cut off.
        resizeEvent(nullptr);
        updateBody();
        m_pathOutline = QPainterPath();
    }
}

// The button is not checked, so a release of another one ends the drag too. The mask is built once
// more for the final place.
void QTallimer::mouseReleaseEvent(QMouseEvent *)
{
    m_bPressed = false;
    m_pathOutline = QPainterPath();
    resizeEvent(nullptr);
    updateBody();
    m_bMoving = m_bRotating = m_bResizing = false;
    m_bLeftEdge = m_bRightEdge = m_bTopEdge = m_bBottomEdge = false;
}
