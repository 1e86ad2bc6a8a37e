/*
 * Lays out forty symbols in eight columns, paints them and records which one was clicked. The
 * constructor runs init() once, filling m_cells and m_symbols under the same index, so painting,
 * hit tests and lookup agree. A press stores the symbol before accept(), so getSymbol() is ready
 * when the dialog closes.
 */
#include "qtexteditsymboldialog.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int CellCount = 40;
const char Symbols[CellCount + 1] = "~!\"#%&'$()*+,-./0123456789:;<=>?@[\\]^_{}";
} // namespace

QTextEditSymbolDialog::QTextEditSymbolDialog(QWidget *parent) : QDialog(parent), m_pParent(parent)
{
    setWindowFlags(Qt::Popup);
    setMouseTracking(true);
    resize(200, 130);
    init();
}

void QTextEditSymbolDialog::init()
{
    for (int i = 0; i < CellCount; ++i) {
        // Cells of 20 pixels stand 22 apart: cell 9 is column 1 of row 1, at (35, 32).
        m_cells.append(QRect(13 + 22 * (i % 8), 10 + 22 * (i / 8), 20, 20));
        m_symbols.insert(i, QString(QLatin1Char(Symbols[i])));
    }
    // The frame goes last, at index CellCount, so loops over the symbols stop short of it.
    m_cells.append(QRect(QPoint(8, 5), QPoint(191, 122)));
}

void QTextEditSymbolDialog::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    for (int i = 0; i < CellCount; ++i) {
        if (m_cells.at(i).contains(pos)) {
            m_strSymbol = m_symbols.value(i);
            accept();
            break;
        }
    }
    QDialog::mousePressEvent(event);
}

void QTextEditSymbolDialog::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Inside this area a move over a gap between cells keeps the last highlight; leaving the area
    // clears it.
    const QRect area(m_cells.at(0).topLeft(), m_cells.at(CellCount).bottomRight());
    if (area.contains(pos)) {
        for (int i = 0; i < CellCount; ++i) {
            if (m_cells.at(i).contains(pos)) {
                m_hover = m_cells.at(i);
                repaint();
                break;
            }
        }
    } else {
        m_hover = QRect();
        repaint();
    }
    QDialog::mouseMoveEvent(event);
}

void QTextEditSymbolDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    for (const QRect &cell : std::as_const(m_cells))
        painter.drawRect(cell);
    for (int i = 0; i < CellCount; ++i)
        painter.drawText(m_cells.at(i), Qt::AlignCenter, m_symbols.value(i));
    if (!m_hover.isNull()) {
        painter.setPen(QPen(Qt::blue, 2));
        painter.drawRect(m_hover);
    }
}
