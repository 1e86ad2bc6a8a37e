/*
 * Shows six sample lines and turns a left press on one into a pen width. One table supplies the
 * geometry for painting, hovering and pressing. The mark is kept as a one-pixel check rectangle at
 * a row's markY: setChecked and a press write it, checkedWidth compares against it and paintEvent
 * hands it to the tick. A press stores its width before calling chosen(), so that a listener to
 * accepted() can read it.
 */
#include "qlinewidth.h"

#include "ipalettehost.h"
#include "iupdatefacade.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Tops and bottoms are inclusive. markY has to differ from row to row and stay non-negative,
// because checkedWidth recognises a row by it and kWidthNoRow lies above the window.
struct WidthRow
{
    int width;
    int markY;
    QLine squareEnds;
    QLine roundEnds;
    QRect hoverBlock;
    int hoverTop, hoverBottom;
    int pressTop, pressBottom;
};

// Bands span x 0 to 149.
const WidthRow kWidthRows[] = {
    {1, 0, QLine(25, 12, 125, 12), QLine(25, 12, 125, 12), QRect(0, 0, 150, 25), 5, 19, 0, 24},
    {2, 25, QLine(25, 35, 125, 35), QLine(25, 35, 125, 35), QRect(0, 25, 150, 20), 25, 44, 25, 44},
    {4, 50, QLine(25, 60, 125, 60), QLine(25, 60, 125, 60), QRect(0, 50, 150, 23), 50, 74, 50, 74},
    {10, 70, QLine(28, 85, 122, 85), QLine(28, 85, 123, 85), QRect(0, 68, 150, 30), 65, 94, 65, 94},
    {20, 103, QLine(33, 114, 117, 114), QLine(31, 114, 123, 114), QRect(0, 95, 150, 35), 95, 129, 95, 129},
    {30, 142, QLine(38, 150, 113, 150), QLine(34, 150, 122, 150), QRect(0, 128, 150, 50), 130, 174, 130, 174},
};
const int kWidthRowCount = int(sizeof(kWidthRows) / sizeof(kWidthRows[0]));
const QRect kWidthNoRow(-50, -142, 1, 1);
const QRect kWidthWindow(QPoint(0, 0), QPoint(149, 179));

QRect widthBand(int top, int bottom)
{
    return QRect(QPoint(0, top), QPoint(149, bottom));
}

} // namespace

// The starting rectangle equals no row's, so checkedWidth gives 0 until setChecked or a press,
// though the width is already 1.
QLineWidth::QLineWidth(IPaletteHost *host) : m_pMainWindow(host), m_rectCheck(QPoint(-50, -12), QPoint(-39, -39)) { }

QLineWidth::~QLineWidth() = default;

void QLineWidth::setChecked(float width)
{
    m_fWidth = width;
    m_rectCheck = kWidthNoRow;
    // Only widths below 31 can truncate to a row; NaN, infinities and huge values never reach
    // the conversion.
    if (!(std::fabs(width) < 31.0f))
        return;
    // The cut goes toward zero: 4.9 marks the row of 4 and 5.5 marks none, while m_fWidth keeps
    // the exact value.
    const int whole = int(width);
    for (const WidthRow &row : kWidthRows)
        if (row.width == whole)
            m_rectCheck = QRect(0, row.markY, 1, 1);
}

int QLineWidth::checkedWidth() const
{
    for (const WidthRow &row : kWidthRows)
        if (m_rectCheck == QRect(0, row.markY, 1, 1))
            return row.width;
    return 0;
}

void QLineWidth::mousePressEvent(QMouseEvent *event)
{
    if (rightPress(event) || event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // Rows 3 and 4 overlap at y 65 to 74: the last band holding the press chooses, once.
    const WidthRow *choice = nullptr;
    for (const WidthRow &row : kWidthRows)
        if (widthBand(row.pressTop, row.pressBottom).contains(point))
            choice = &row;
    if (choice) {
        m_rectCheck = QRect(0, choice->markY, 1, 1);
        repaint();
        m_fWidth = float(choice->width);
        chosen();
        return;
    }
    // No press band covers y 45 to 49 or 175 to 179.
    if (kWidthWindow.contains(point)) {
        // A gap inside the window keeps the picker open.
        m_rectHover = QRect();
        return;
    }
    m_rectCheck = kWidthNoRow;
    repaint();
    dismiss();
    m_rectHover = QRect();
}

void QLineWidth::mouseMoveEvent(QMouseEvent *event)
{
    HoverBand bands[kWidthRowCount];
    for (int i = 0; i < kWidthRowCount; ++i)
        bands[i] = {widthBand(kWidthRows[i].hoverTop, kWidthRows[i].hoverBottom), kWidthRows[i].hoverBlock};
    hoverOver(event->position().toPoint(), bands, kWidthRowCount, kWidthWindow, QRect(-10, -18, 0, 0));
}

void QLineWidth::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHoverAndFrame(painter, QPoint(148, 178));
    paintTick(painter, m_rectCheck);
    IUpdateFacade *facade = m_pMainWindow ? m_pMainWindow->updateFacade() : nullptr;
    const bool square = facade && (facade->isSelectBeeline() || facade->isLineCapEnable());
    for (const WidthRow &row : kWidthRows) {
        // Square and round caps both add half the width beyond each end, so thick rows use shorter
        // lines: at 30 the square one runs 38 to 113 and covers about 23 to 128.
        painter.setPen(QPen(Qt::black, row.width, Qt::SolidLine, square ? Qt::SquareCap : Qt::RoundCap, Qt::BevelJoin));
        painter.drawLine(square ? row.squareEnds : row.roundEnds);
    }
}
