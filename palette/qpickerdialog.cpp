/*
 * Keeps the highlighted block of a popup picker, paints it with the frame and tick, and closes the
 * popup. A picker sends moves to hoverOver and presses through rightPress first, then to chosen or
 * dismiss. Its rows have to be painted after paintHoverAndFrame, or the highlight would cover
 * them.
 */
#include "qpickerdialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

QPickerDialog::QPickerDialog() : QDialog(nullptr)
{
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_MouseTracking);
}

void QPickerDialog::paintHoverAndFrame(QPainter &painter, QPoint frameCorner) const
{
    const QPalette palette;
    // A cleared block may keep a stray position, as with QRect(-10, -18, 0, 0), so the size alone
    // decides.
    if (m_rectHover.width() > 0 && m_rectHover.height() > 0)
        painter.fillRect(m_rectHover, palette.color(QPalette::Highlight));
    painter.setPen(QPen(palette.color(QPalette::Dark), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(0, 0), frameCorner));
}

void QPickerDialog::paintTick(QPainter &painter, const QRect &check)
{
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    // For a check rectangle QRect(0, 25, 1, 1) the strokes run from (5, 37) to (9, 44) and on up
    // to (18, 27).
    painter.drawLine(check.left() + 5, check.top() + 12, check.right() + 9, check.bottom() + 19);
    painter.drawLine(check.left() + 9, check.top() + 19, check.right() + 18, check.bottom() + 2);
}

void QPickerDialog::hoverOver(QPoint point, const HoverBand *bands, int count, const QRect &outer, const QRect &cleared)
{
    for (int i = 0; i < count; ++i) {
        if (bands[i].band.contains(point)) {
            m_rectHover = bands[i].block;
            repaint();
        }
    }
    if (!outer.contains(point)) {
        m_rectHover = cleared;
        repaint();
    }
}

bool QPickerDialog::rightPress(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        return false;
    // Accepting here would apply a value the user never picked, as an undo step.
    if (!rect().contains(event->position().toPoint()))
        dismiss();
    return true;
}

void QPickerDialog::chosen()
{
    accept();
    hide();
    m_rectHover = QRect();
}

void QPickerDialog::dismiss()
{
    hide();
    m_rectHover.setSize(QSize(0, 0));
}
