/*
 * Shows the palette's buttons from index 10 on as rows of a popup. The rows are painted bands, not
 * widgets, so mouse positions are turned into row numbers and then into the palette's own buttons.
 * A press remembers the row's key and picture, a long enough move turns that into a drag, and a
 * release sends a synthetic click to the button. Hiding the popup clears the palette's shown flag.
 */
#include "qmorebuttonwidget.h"

#include "qdragpayload.h"
#include "qdrapbutton.h"
#include "qfloattoolbar.h"
#include "qsyntheticclick.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>

namespace {

// The palette's group keys: each opens a panel beside this one.
const char *const kMorePanelKeys[] = {"shortcutKey", "file", "edit", "view", "format", "insert", "draw", "tool", "zoom",
    "insertRes", "insertTempl", "pageGrid", "line", "geometrics", "eraser", "sigile", "texturePen", "award"};

// Rows are 30 pixels high and 180 wide: row 2 covers y 60 to 89. The painting code repeats the
// same pitch of 30.
QRect moreBand(int row)
{
    return QRect(0, 30 * row, 180, 30);
}

} // namespace

// If the cast fails the pointer is null, rowCount() gives 0 and the popup stays empty.
QMoreButtonWidget::QMoreButtonWidget(QWidget *palette)
    : QWidget(nullptr, Qt::WindowFlags()), m_pFloatToolBar(qobject_cast<QFloatToolBar *>(palette))
{
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_MouseTracking);
}

bool QMoreButtonWidget::opensPanel(const QString &key)
{
    for (const char *panelKey : kMorePanelKeys)
        if (key == QLatin1String(panelKey))
            return true;
    return false;
}

// A row needs both a tip and a button: 8 tips and 15 buttons give min(8, 5) = 5 rows. With 10
// buttons or fewer there are none.
int QMoreButtonWidget::rowCount() const
{
    if (!m_pFloatToolBar)
        return 0;
    return qMin(int(m_pFloatToolBar->m_listMoreTip.size()), qMax(0, int(m_pFloatToolBar->m_vecBtn.size()) - 10));
}

QPushButton *QMoreButtonWidget::rowButton(int row) const
{
    return row >= 0 && row < rowCount() ? m_pFloatToolBar->m_vecBtn.at(10 + row) : nullptr;
}

int QMoreButtonWidget::rowAt(QPoint point) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (moreBand(i).contains(point))
            return i;
    return -1;
}

void QMoreButtonWidget::flattenAll()
{
    for (int i = 0; i < rowCount(); ++i)
        rowButton(i)->setFlat(true);
}

void QMoreButtonWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_strDragKey.clear();
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point);
    if (row >= 0 && rowButton(row)->isEnabled()) {
        m_strDragKey = rowButton(row)->objectName();
        m_pixDrag = rowButton(row)->icon().pixmap(size(), QIcon::Normal, QIcon::Off);
    }
    if (rect().contains(point)) {
        m_ptPress = point;
        m_timePress.start();
        m_bDragArmed = true;
    }
}

void QMoreButtonWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point);
    if (row >= 0) {
        if (!rowButton(row)->isEnabled()) {
            // Shrinks the highlight to one pixel in the corner, in place of a row.
            m_rectHover = QRect(0, 0, 1, 1);
            flattenAll();
        } else {
            for (int i = 0; i < rowCount(); ++i)
                rowButton(i)->setFlat(i != row);
            m_rectHover = moreBand(row);
        }
        repaint();
    }
    if (!rect().contains(point)) {
        m_rectHover = QRect(0, 0, 1, 1);
        flattenAll();
        repaint();
    }
    m_ptMove = point;
    // All four must hold: far enough, long enough, a key from an enabled row, and still armed.
    // With a drag distance of 10, a move by (6, 3) counts 9 and is too short.
    if ((m_ptMove - m_ptPress).manhattanLength() < QApplication::startDragDistance()
        || m_timePress.elapsed() < QApplication::startDragTime() || m_strDragKey.isEmpty() || !m_bDragArmed)
        return;
    if (!m_pixDrag.isNull())
        m_pixDrag = m_pixDrag.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The popup may be destroyed during the drag, so members are touched afterwards only if it
    // still exists.
    QPointer<QMoreButtonWidget> self(this);
    DragPayload::exec(this, m_strDragKey, m_pixDrag, QPoint());
    if (!self)
        return;
    m_bDragArmed = false;
    close();
}

void QMoreButtonWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Comes before the button check, so releasing any mouse button disarms the drag.
    m_bDragArmed = false;
    if (event->button() != Qt::LeftButton)
        return;
    m_strDragKey.clear();
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point);
    if (row >= 0) {
        QPointer<QPushButton> button = rowButton(row);
        // Read before the click, whose handlers may destroy the button.
        const bool keepOpen = opensPanel(button->objectName());
        QPointer<QMoreButtonWidget> self(this);
        syntheticLeftClick(button, QPoint(10, 10));
        if (!self)
            return;
        if (!keepOpen)
            hide();
    }
    if (!rect().contains(point))
        hide();
}

void QMoreButtonWidget::paintEvent(QPaintEvent *)
{
    const QPalette palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(palette.brush(QPalette::Current, QPalette::Dark), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(QRect(1, 1, width() - 2, height() - 2));
    if (m_rectHover.width() > 0 && m_rectHover.height() > 0) {
        QPixmap hover(m_rectHover.size());
        hover.fill(palette.color(QPalette::Current, QPalette::Highlight));
        painter.drawPixmap(m_rectHover.topLeft(), hover);
    }
    if (!m_pFloatToolBar)
        return;
    const int rows = rowCount();
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (int i = 0; i < rows; ++i)
        painter.drawText(QRect(40, 10 + 30 * i, 140, 24), Qt::AlignLeft, m_pFloatToolBar->m_listMoreTip.at(i));
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < rows; ++i) {
        if (!opensPanel(rowButton(i)->objectName()))
            continue;
        // A three-pixel pen fills out this tiny triangle, marking rows that open a panel.
        painter.drawPolygon(QPolygon({QPoint(160, 18 + 30 * i), QPoint(162, 17 + 30 * i), QPoint(160, 16 + 30 * i)}));
    }
}

void QMoreButtonWidget::hideEvent(QHideEvent *event)
{
    // Done on hiding, so the flag is cleared whichever way the popup closes.
    if (m_pFloatToolBar)
        m_pFloatToolBar->m_bPopuShown = false;
    QWidget::hideEvent(event);
}
