/*
 * Keeps the geometry, hover and selection state of a grid of thirty colour cells with a "More..."
 * box. Rectangles are computed from the options' origin, so hit tests and painting agree. Moves
 * place the hover frame; a press sets the current colour, which the owner reads back, and its
 * result tells whether the owner should call takeHover(). Some paint methods change the painter's
 * pen, so the caller's order matters.
 */
#include "qpresetcolorgrid.h"

#include "dialoglock.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace PresetColors {

// Outside 0 to 29 the result is an invalid QColor, not a read past the table.
QColor painted(int cell)
{
    static const QRgb table[kCount] = {
        qRgb(0, 0, 0),
        qRgb(165, 42, 0),
        qRgb(0, 64, 64),
        qRgb(0, 85, 0),
        qRgb(0, 0, 139),
        qRgb(54, 107, 107),
        qRgb(139, 0, 0),
        qRgb(255, 104, 32),
        qRgb(139, 139, 0),
        qRgb(0, 147, 0),
        qRgb(0, 0, 255),
        qRgb(123, 123, 19),
        qRgb(255, 0, 0),
        qRgb(255, 173, 91),
        qRgb(50, 185, 21),
        qRgb(127, 255, 212),
        qRgb(125, 158, 192),
        qRgb(128, 128, 128),
        qRgb(255, 192, 183),
        qRgb(255, 215, 0),
        qRgb(255, 255, 0),
        qRgb(0, 255, 0),
        qRgb(64, 224, 188),
        qRgb(192, 192, 192),
        qRgb(0, 170, 255),
        qRgb(210, 180, 140),
        qRgb(255, 85, 255),
        qRgb(104, 131, 139),
        qRgb(255, 170, 255),
        qRgb(255, 255, 255),
    };
    return cell >= 0 && cell < kCount ? QColor(table[cell]) : QColor();
}

} // namespace PresetColors

QPresetColorGrid::QPresetColorGrid(const Options &options)
    : m_options(options), m_hover(options.initialFrame, options.initialFrame, 0, 0),
      m_selected(options.initialFrame, options.initialFrame, 0, 0)
{
}

QRect QPresetColorGrid::cellRect(int cell) const
{
    const QPoint o = m_options.origin;
    // With the origin at (180, 50), cell 8 starts at x = 180 + 5 + 44 = 229, y = 50 + 5 + 22 = 77.
    return QRect(o.x() + 5 + 22 * (cell % 6), o.y() + 5 + 22 * (cell / 6), 18, 18);
}

int QPresetColorGrid::cellAt(QPoint pos) const
{
    for (int cell = 0; cell < PresetColors::kCount; ++cell) {
        if (cellRect(cell).contains(pos))
            return cell;
    }
    return -1;
}

// The "More..." frame starts at offset 140, just past the right edge, so a press there lies
// outside this area.
QRect QPresetColorGrid::area() const
{
    return QRect(m_options.origin, QSize(140, 120));
}

QRect QPresetColorGrid::moreFrame() const
{
    return QRect(m_options.origin + QPoint(140, 90), QSize(45, 22));
}

QRect QPresetColorGrid::moreText() const
{
    return QRect(m_options.origin + QPoint(142, 90), QSize(m_options.moreLeftAligned ? 50 : 40, 22));
}

QRect QPresetColorGrid::moreCursorArea() const
{
    return QRect(m_options.origin + QPoint(142, 90), QSize(45, 22));
}

QColor QPresetColorGrid::pickedColor(int cell) const
{
    if (cell == PresetColors::kWhiteCell && m_options.whiteGivesGrey)
        return PresetColors::grey();
    return PresetColors::painted(cell);
}

bool QPresetColorGrid::hoverMove(QPoint pos)
{
    const int cell = cellAt(pos);
    if (cell >= 0) {
        m_hover = cellRect(cell);
    } else {
        m_hover = hidden();
        // m_current keeps its value; only the mark of a fresh pick is dropped.
        m_picked = false;
    }
    return moreCursorArea().contains(pos);
}

bool QPresetColorGrid::leftPress(QPoint pos, QWidget *colourParent)
{
    // Cleared first, so a press in a gap or a cancelled colour dialog reports no pick.
    m_picked = false;
    const int cell = cellAt(pos);
    if (cell >= 0) {
        m_current = pickedColor(cell);
        m_picked = true;
    } else if (moreFrame().contains(pos)) {
        // The dialog starts on the preset's colour, so a small change stays a small step.
        const DialogLock lock(colourParent);
        const QColor chosen = QColorDialog::getColor(m_current.isValid() ? m_current : QColor(Qt::green), colourParent);
        if (chosen.isValid()) {
            // Places the selected frame here, because the result is false for "More..." and the
            // caller then has no reason to call takeHover().
            match(chosen);
            m_current = chosen;
            m_picked = true;
        }
    }
    return m_picked && area().contains(pos);
}

void QPresetColorGrid::match(const QColor &c)
{
    // The mask drops alpha, so a half-transparent red still matches the red cell.
    const QRgb rgb = c.rgb() & RGB_MASK;
    // Stops before the white cell, which the test below handles: no cell is painted in (200, 200,
    // 200), yet that grey leads to cell 29 as white does.
    for (int cell = 0; cell < PresetColors::kWhiteCell; ++cell) {
        if ((PresetColors::painted(cell).rgb() & RGB_MASK) == rgb) {
            m_selected = cellRect(cell);
            return;
        }
    }
    if (rgb == (qRgb(255, 255, 255) & RGB_MASK) || rgb == (PresetColors::grey().rgb() & RGB_MASK))
        m_selected = cellRect(PresetColors::kWhiteCell);
    else
        m_selected = hidden();
}

void QPresetColorGrid::paintMoreFrame(QPainter &p) const
{
    p.drawRect(moreFrame());
}

// Leaves the pen blue, so the caller sets its own before paintOutlines().
void QPresetColorGrid::paintCaption(QPainter &p) const
{
    p.setPen(Qt::black);
    p.drawText(QRect(m_options.origin + QPoint(5, -20), QSize(50, 20)), Qt::AlignLeft,
        QCoreApplication::translate("QPresetColorGrid", "Color:"));
    p.setPen(Qt::blue);
    const int align = m_options.moreLeftAligned ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    p.drawText(moreText(), align, QCoreApplication::translate("QPresetColorGrid", "More..."));
    // The frames lie two pixels outside their rectangles: an 18 pixel cell gets one of 22. A
    // hidden one at (-4, -4) becomes (-6, -6) with size 4 and stays off the window.
    for (const QRect &r : {m_hover, m_selected})
        p.drawRect(QRect(r.x() - 2, r.y() - 2, r.width() + 4, r.height() + 4));
}

void QPresetColorGrid::paintCells(QPainter &p) const
{
    for (int cell = 0; cell < PresetColors::kCount; ++cell)
        p.fillRect(cellRect(cell), PresetColors::painted(cell));
}

void QPresetColorGrid::paintOutlines(QPainter &p) const
{
    for (int cell = 0; cell < PresetColors::kCount; ++cell)
        p.drawRect(cellRect(cell));
}

void QPresetColorGrid::paintTitle(QPainter &p, const QString &title, int extra)
{
    const QRect bounds = QFontMetrics(QApplication::font()).boundingRect(title);
    const QRect box(20, 3, bounds.width() + extra, bounds.height());
    // Blanks the frame line under the title, so the outer frame has to be painted first.
    p.fillRect(box, QApplication::palette().color(QPalette::Current, QPalette::Window));
    QPen pen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawText(box, Qt::AlignCenter, title);
}
