/*
 * Builds a popup grid of colour swatches with a "More..." button and reports the colour picked.
 * init() fills the cell rectangles and the colours under matching indexes; painting and both mouse
 * handlers work from those same lists. A choice is stored in m_color before accept(), so a caller
 * reads getColor() once the dialog has been accepted.
 */
#include "qtextcolordialog.h"

#include "modalcolor.h"
#include "textpalette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

QTextColorDialog::QTextColorDialog(QWidget *parent) : QDialog(parent), m_pParent(parent)
{
    setWindowFlags(Qt::Popup);
    // Without tracking, move events arrive only while a button is held, and the hover frame would
    // not follow the pointer.
    setMouseTracking(true);
    resize(150, 148);
    m_nLastIndex = 1;
    init();
}

void QTextColorDialog::init()
{
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < TextPalette::Columns; ++c) {
            // Row 2, column 3 gives the cell at (76, 54) and colour key 15. Cells are found by
            // list position and colours by key, so the two must keep the same order.
            m_cells.append(QRect(10 + 22 * c, 10 + 22 * r, 18, 18));
            m_colors.insert(6 * r + c, TextPalette::color(6 * r + c));
        }
    }
    m_cells.append(QRect(90, 120, 48, 18));
    m_cells.append(QRect(5, 5, 138, 138));
}

void QTextColorDialog::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    for (int i = 0; i <= 30; ++i) {
        if (!m_cells.at(i).contains(pos))
            continue;
        if (i < 30) {
            m_color = m_colors.value(i);
            m_nLastIndex = i;
            accept();
        } else {
            const QPointer<QTextColorDialog> self(this);
            // The colour dialog opens on the swatch remembered in m_nLastIndex, which is 1 until a
            // swatch is clicked.
            const QColor color = runColorDialog(m_colors.value(m_nLastIndex), m_pParent);
            // The editor, and this popup with it, may have gone while the colour dialog ran.
            if (!self)
                return;
            if (color.isValid()) {
                m_color = color;
                accept();
            }
        }
        break;
    }
    QDialog::mousePressEvent(event);
}

void QTextColorDialog::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(Qt::ArrowCursor);
    const QPoint pos = event->position().toPoint();
    // The area also covers the 4-pixel gaps between swatches. Over a gap no cell matches, so the
    // last hover frame stays instead of flickering off.
    const QRect area(m_cells.at(0).topLeft(), m_cells.at(29).bottomRight());
    if (area.contains(pos)) {
        for (int i = 0; i < 30; ++i) {
            if (m_cells.at(i).contains(pos)) {
                m_hover = m_cells.at(i);
                repaint();
                break;
            }
        }
    } else if (m_cells.at(30).contains(pos)) {
        setCursor(Qt::PointingHandCursor);
    } else {
        m_hover = QRect();
        repaint();
    }
    QDialog::mouseMoveEvent(event);
}

void QTextColorDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 30; ++i) {
        painter.setBrush(m_colors.value(i));
        painter.drawRect(m_cells.at(i));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::blue, 1));
    painter.drawText(m_cells.at(30), Qt::AlignCenter, QStringLiteral("More..."));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(m_cells.at(30));
    painter.setPen(QPen(QColor(138, 138, 138), 1));
    painter.drawRect(m_cells.at(31));
    if (!m_hover.isNull()) {
        painter.setPen(QPen(Qt::blue, 2));
        painter.drawRect(m_hover);
    }
}
