/*
 * Draws a picker of five line styles and records which one is pressed. With m_bCaps set it has
 * three columns, for start cap, dash and end cap; otherwise it has a single dash column. Tables of
 * rows and columns supply the bands for hit tests, the blocks for hovering and the marks for
 * ticks. A left press in a band moves that column's tick, stores the value with its chosen flag
 * where the column has one, and ends in chosen(); a left press elsewhere ends in dismiss().
 */
#include "qlinestyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace {

// The values index m_rectCheck, so they must stay within 0 to 3.
enum StyleColumnKind { SingleColumn = 0, StartCapColumn = 1, DashColumn = 2, EndCapColumn = 3 };

// The row index carries the meaning: it equals the cap value, and the pen style minus one.
struct StyleRow
{
    // Both edges are inclusive, so 2 to 31 is 30 pixels; y 0 and 1 belong to no row.
    int bandTop, bandBottom;
    int markY;
    int sampleY;
    int blockY, blockHeight;
};

const StyleRow kStyleRows[] = {
    {2, 31, 0, 17, 0, 30},
    {32, 61, 30, 47, 32, 30},
    {62, 91, 60, 77, 62, 30},
    {92, 121, 90, 107, 92, 30},
    {122, 151, 120, 137, 122, 30},
};

struct StyleColumn
{
    StyleColumnKind kind;
    // Inclusive as well. In the three-column form x 60 to 64 lies in no band, so a left press
    // there dismisses the picker.
    int bandLeft, bandRight;
    int markX;
    int blockX, blockWidth;
    int sampleLeft, sampleRight;
};

// The three-column form in band test order, then the single column.
const StyleColumn kThreeColumns[] = {
    {StartCapColumn, 0, 59, 0, 0, 60, 20, 50},
    {DashColumn, 65, 164, 60, 65, 100, 80, 155},
    {EndCapColumn, 165, 224, 160, 165, 60, 180, 210},
};
const StyleColumn kSingleColumn = {SingleColumn, 0, 99, 0, 0, 100, 20, 85};
// Lies outside the widget's area and stands for a column without a tick.
const QRect kStyleNoRow(-20, -20, 1, 1);

QRect styleBand(const StyleColumn &column, const StyleRow &row)
{
    // The two-corner constructor keeps both corners inside the rectangle, which suits the
    // inclusive edges of the tables.
    return QRect(QPoint(column.bandLeft, row.bandTop), QPoint(column.bandRight, row.bandBottom));
}

QRect styleBlock(const StyleColumn &column, const StyleRow &row, int index)
{
    // The start-cap column's first block reaches down to the second row's.
    const int height = (column.kind == StartCapColumn && index == 0) ? 32 : row.blockHeight;
    return QRect(column.blockX, row.blockY, column.blockWidth, height);
}

QRect styleMark(const StyleColumn &column, int index)
{
    // Only the position of the tick matters here; the size is a nominal single pixel.
    return QRect(column.markX, kStyleRows[index].markY, 1, 1);
}

// The coordinates are fixed and centre each marker on its row's sampleY: 17, 47, 77, 107 and 137.
// A press casts the row number to LineCapStyle, so picture and choice agree only while the enum
// runs none, arrow, square, round, diamond from 0.
void drawCapMarker(QPainter &painter, int cap, bool startColumn)
{
    QPen pen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    switch (cap) {
    case CAP_NONE:
        pen.setJoinStyle(Qt::BevelJoin);
        painter.setPen(pen);
        painter.drawLine(startColumn ? QLine(17, 17, 22, 17) : QLine(210, 17, 212, 17));
        break;
    case CAP_ARROW:
        painter.setPen(pen);
        painter.drawPolygon(startColumn ? QPolygon({QPoint(17, 47), QPoint(20, 45), QPoint(20, 49)})
                                        : QPolygon({QPoint(212, 47), QPoint(210, 45), QPoint(210, 49)}));
        break;
    case CAP_SQUARE:
        painter.setPen(pen);
        painter.drawRect(startColumn ? QRect(17, 75, 4, 4) : QRect(210, 75, 4, 4));
        break;
    case CAP_ROUND:
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::BevelJoin);
        painter.setPen(pen);
        painter.drawEllipse(startColumn ? QRect(17, 105, 4, 4) : QRect(210, 105, 4, 4));
        break;
    case CAP_DIAMOND:
        painter.setPen(pen);
        painter.drawPolygon(startColumn
                ? QPolygon({QPoint(16, 137), QPoint(18, 135), QPoint(20, 137), QPoint(18, 139)})
                : QPolygon({QPoint(208, 137), QPoint(210, 135), QPoint(212, 137), QPoint(210, 139)}));
        break;
    default:
        break;
    }
}

} // namespace

QLineStyle::QLineStyle()
{
    for (QRect &check : m_rectCheck)
        check = kStyleNoRow;
}

QLineStyle::~QLineStyle() = default;

QRect QLineStyle::checkRect(int column) const
{
    // An index outside 0 to 3 yields a null rectangle, unlike an unticked column, which yields
    // kStyleNoRow.
    return column >= 0 && column < 4 ? m_rectCheck[column] : QRect();
}

void QLineStyle::setChecked(Qt::PenStyle style)
{
    // Qt::SolidLine is 1 and lands on row 0, Qt::DashDotDotLine is 5 and lands on row 4. Qt::NoPen
    // gives -1 and Qt::CustomDashLine gives 5, so both clear the tick.
    const int index = int(style) - 1;
    m_rectCheck[SingleColumn] = index >= 0 && index < 5 ? styleMark(kSingleColumn, index) : kStyleNoRow;
}

void QLineStyle::setChecked(LineCapStyle startCap, Qt::PenStyle style, LineCapStyle endCap)
{
    const int start = int(startCap);
    const int end = int(endCap);
    const int dash = int(style) - 1;
    // kThreeColumns is indexed by position, 0 start, 1 dash, 2 end, whereas m_rectCheck is indexed
    // by kind, which is one higher.
    m_rectCheck[StartCapColumn] = start >= 0 && start < 5 ? styleMark(kThreeColumns[0], start) : kStyleNoRow;
    m_rectCheck[EndCapColumn] = end >= 0 && end < 5 ? styleMark(kThreeColumns[2], end) : kStyleNoRow;
    m_rectCheck[DashColumn] = dash >= 0 && dash < 5 ? styleMark(kThreeColumns[1], dash) : kStyleNoRow;
}

void QLineStyle::mousePressEvent(QMouseEvent *event)
{
    // Reset before any early return, so the flags describe this press alone; at most one is set
    // afterwards.
    m_bEndCapChosen = false;
    m_bStyleChosen = false;
    m_bStartCapChosen = false;
    if (rightPress(event) || event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const StyleColumn *columns = m_bCaps ? kThreeColumns : &kSingleColumn;
    const int columnCount = m_bCaps ? 3 : 1;
    for (int c = 0; c < columnCount; ++c) {
        const StyleColumn &column = columns[c];
        for (int r = 0; r < 5; ++r) {
            if (!styleBand(column, kStyleRows[r]).contains(point))
                continue;
            m_rectCheck[column.kind] = styleMark(column, r);
            // Paints at once, so the new tick is drawn before chosen() runs.
            repaint();
            switch (column.kind) {
            case StartCapColumn:
                m_bStartCapChosen = true;
                m_startCap = LineCapStyle(r);
                break;
            case EndCapColumn:
                m_bEndCapChosen = true;
                m_endCap = LineCapStyle(r);
                break;
            case DashColumn:
                m_bStyleChosen = true;
                // Reverses the offset used in setChecked: row 2 becomes Qt::PenStyle 3, the dotted
                // line.
                m_penStyle = Qt::PenStyle(r + 1);
                break;
            // Stores the style without setting a flag, since this form has only one thing to
            // choose.
            case SingleColumn:
                m_penStyle = Qt::PenStyle(r + 1);
                break;
            }
            chosen();
            return;
        }
    }
    dismiss();
}

void QLineStyle::mouseMoveEvent(QMouseEvent *event)
{
    // Room for the larger form, 3 columns of 5 rows; more rows or columns need a larger array.
    HoverBand bands[15];
    const StyleColumn *columns = m_bCaps ? kThreeColumns : &kSingleColumn;
    const int columnCount = m_bCaps ? 3 : 1;
    int count = 0;
    for (int c = 0; c < columnCount; ++c)
        for (int r = 0; r < 5; ++r)
            bands[count++] = {styleBand(columns[c], kStyleRows[r]), styleBlock(columns[c], kStyleRows[r], r)};
    // Inclusive corners again: 0 to 224 or 0 to 99 across, matching the right edge of the last
    // band.
    const QRect outer(QPoint(0, 0), QPoint(m_bCaps ? 224 : 99, 154));
    hoverOver(event->position().toPoint(), bands, count, outer, QRect());
}

void QLineStyle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHoverAndFrame(painter, QPoint(m_bCaps ? 223 : 98, 153));
    if (!m_bCaps) {
        paintTick(painter, m_rectCheck[SingleColumn]);
        for (int r = 0; r < 5; ++r) {
            // The sample uses the same row-to-style offset as the press, so the line shown is the
            // style stored.
            painter.setPen(QPen(Qt::black, 4, Qt::PenStyle(r + 1), Qt::SquareCap));
            painter.drawLine(
                kSingleColumn.sampleLeft, kStyleRows[r].sampleY, kSingleColumn.sampleRight, kStyleRows[r].sampleY);
        }
        return;
    }
    for (int column : {StartCapColumn, DashColumn, EndCapColumn})
        paintTick(painter, m_rectCheck[column]);
    painter.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1, Qt::SolidLine, Qt::SquareCap));
    // Separators between the columns; they are painted lines only, and hit tests use the bands
    // instead.
    painter.drawLine(63, 0, 63, 155);
    painter.drawLine(163, 0, 163, 155);
    for (int r = 0; r < 5; ++r) {
        const int y = kStyleRows[r].sampleY;
        painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::SquareCap));
        painter.drawLine(20, y, 50, y);
        painter.drawLine(180, y, 210, y);
        painter.setPen(QPen(Qt::black, 4, Qt::PenStyle(r + 1), Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(80, y, 155, y);
    }
    // Leaves the closed cap shapes unfilled, drawn by their outline only.
    painter.setBrush(Qt::NoBrush);
    // The order of this list does not matter, because each marker brings its own coordinates.
    for (int cap : {CAP_NONE, CAP_ARROW, CAP_DIAMOND, CAP_SQUARE, CAP_ROUND}) {
        drawCapMarker(painter, cap, true);
        drawCapMarker(painter, cap, false);
    }
}
