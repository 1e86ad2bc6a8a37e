// The straight-line dialog's pictures: preset lines with their markers, the combo-box items,
// the slanted preview and the dialog's painting.
#include "presetcommon.h"
#include "qcustbeeline.h"

#include <QBitmap>
#include <QLinearGradient>
#include <QPainter>

namespace {

QPolygon beelinePoints(std::initializer_list<QPoint> points)
{
    return QPolygon(QList<QPoint>(points));
}

// Markers are drawn for at most this width; the line itself keeps the full width.
int markerLimit(int marker)
{
    // The caps fit the 48-pixel-high list picture: an arrow at 16 is 2 * (3 * 16 / 2) = 48 high,
    // the other markers at 22 are 44 high.
    return marker == CAP_ARROW ? 16 : 22;
}

} // namespace

// Draws each marker first and moves x or e to its inner side, then fills the gap between them with
// the line. The caller's pen is changed on the way: cap, join and possibly width.
void QCustBeeline::paintLine(QPainter &p, const QRect &r, QPen &pen, int start, int end, bool limited, bool gradient)
{
    // Flat caps end the line exactly at x and e, so a thick line does not run on into the tip of a
    // marker.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setRenderHint(QPainter::Antialiasing);
    // The line is inset from the rectangle. For the list picture, 0 to 119 by 0 to 47, x starts at
    // 2, e at 112 and the middle m is 24.
    int x = r.left() + 2;
    const int right = r.right() - 5;
    int e = right - 2;
    const int m = r.top() + (r.bottom() + 1 - r.top()) / 2;
    const int entryWidth = pen.width();
    const QColor colour = pen.color();

    p.save();
    // Markers get a solid outline one wide, so neither a dash pattern nor the line's thickness
    // distorts their shape. The save above keeps the line's own pen for later.
    p.setPen(QPen(colour, 1));
    pen.setJoinStyle(Qt::MiterJoin);
    if (gradient) {
        QLinearGradient fill;
        // A gradient with a single stop paints that one colour throughout, so the marker still
        // matches the line.
        fill.setColorAt(1.0, colour);
        p.setBrush(fill);
    } else {
        p.setBrush(colour);
    }
    // Lowers the pen itself, so a limit met at the start carries over to the end. With width 30, a
    // start arrow brings it to 16 and an end square is then drawn at 16 as well, not at 22.
    auto limit = [&](int marker) {
        if (limited && pen.width() > markerLimit(marker))
            pen.setWidth(markerLimit(marker));
        return pen.width();
    };
    if (start >= CAP_ARROW && start <= CAP_DIAMOND) {
        const int w = limit(start);
        const int h = 3 * w / 2;
        switch (start) {
        // The tip is at x and the base h further in. With width 4 and x = 2, h is 6, so the base
        // and the start of the line are at 8.
        case CAP_ARROW:
            p.drawPolygon(beelinePoints({QPoint(x + h, m - h), QPoint(x + h, m + h), QPoint(x, m)}), Qt::WindingFill);
            x += h;
            break;
        case CAP_SQUARE:
            p.drawPolygon(
                beelinePoints({QPoint(x, m - w), QPoint(x + 2 * w, m - w), QPoint(x + 2 * w, m + w), QPoint(x, m + w)}),
                Qt::WindingFill);
            x += 2 * w;
            break;
        case CAP_ROUND:
            p.drawEllipse(QRect(x, m - w, 2 * w, 2 * w));
            x += 2 * w;
            break;
        // The range test above leaves the remaining marker for this branch. It has five corners
        // and its tip at x: with w = 4, x = 2 and m = 24 they are (10,20), (14,22), (14,26),
        // (10,28) and (2,24), and the line starts at 14.
        default:
            p.drawPolygon(beelinePoints({QPoint(x + 2 * w, m - w), QPoint(x + 3 * w, m - w / 2),
                              QPoint(x + 3 * w, m + w / 2), QPoint(x + 2 * w, m + w), QPoint(x, m)}),
                Qt::WindingFill);
            x += 3 * w;
            break;
        }
    }
    // Mirrors the start marker: shapes grow leftwards and e moves left instead of x moving right.
    if (end >= CAP_ARROW && end <= CAP_DIAMOND) {
        const int w = limit(end);
        const int h = 3 * w / 2;
        switch (end) {
        case CAP_ARROW:
            p.drawPolygon(beelinePoints({QPoint(e - h, m - h), QPoint(e - h, m + h), QPoint(e, m)}), Qt::WindingFill);
            e -= h;
            break;
        case CAP_SQUARE:
            p.drawPolygon(
                beelinePoints({QPoint(e, m - w), QPoint(e - 2 * w, m - w), QPoint(e - 2 * w, m + w), QPoint(e, m + w)}),
                Qt::WindingFill);
            e -= 2 * w;
            break;
        case CAP_ROUND:
            p.drawEllipse(QRect(right - 2 * w, m - w, 2 * w, 2 * w));
            e -= 2 * w;
            break;
        default:
            p.drawPolygon(beelinePoints({QPoint(e - 2 * w, m - w), QPoint(e - 3 * w, m - w / 2),
                              QPoint(e - 3 * w, m + w / 2), QPoint(e - 2 * w, m + w), QPoint(e, m)}),
                Qt::WindingFill);
            e -= 3 * w;
            break;
        }
    }
    p.restore();
    // The restore has brought back the full-width pen set at the top, so the line is not thinned
    // by the marker limit. This branch also gives the caller's pen its entry width back when an
    // end has no marker.
    if (start == CAP_NONE || end == CAP_NONE) {
        pen.setWidth(entryWidth);
        p.setPen(pen);
    }
    p.drawLine(x, m, e, m);
}

void QCustBeeline::drawLine(QPixmap *pixmap, QRect &r, QPen &pen, LineCapStyle start, LineCapStyle end)
{
    QPainter p(pixmap);
    p.fillRect(r, Qt::white);
    paintLine(p, r, pen, start, end, true, false);
}

QPixmap QCustBeeline::setBeelineActionAttr(int index)
{
    QPixmap pixmap(120, 48);
    pixmap.fill(Qt::white);
    // An index outside the list gives a blank white picture rather than a null one.
    if (index < 0 || index >= m_presets.size())
        return pixmap;
    tagPen *preset = m_presets[index];
    // Works on the preset's own colour and must come before the pen reads it.
    PresetCommon::whiteAsGrey(preset->color);
    QPen pen;
    pen.setColor(preset->color);
    pen.setWidth(int(preset->fWidth));
    // A stored style outside Qt's plain range is pulled to its nearest end: 9 becomes
    // DashDotDotLine, and a negative value becomes NoPen.
    pen.setStyle(Qt::PenStyle(qBound(0, preset->nPenStyle, int(Qt::DashDotDotLine))));
    QRect r(QPoint(0, 0), QPoint(119, 47));
    drawLine(&pixmap, r, pen, LineCapStyle(preset->nStartCap), LineCapStyle(preset->nEndCap));
    return pixmap;
}

// Looks the kind up in a table for its base line, then adds the marker for that kind. The tens
// digit groups the pictures: 1 has markers on the left, 2 has dash styles, 3 has markers on the
// right.
QPixmap QCustBeeline::comboboxPixmap(int kind)
{
    struct Line
    {
        int kind, x1, x2, cap, join, style;
    };
    static const Line lines[] = {
        {10, 6, 60, Qt::SquareCap, Qt::BevelJoin, Qt::SolidLine},
        {11, 10, 60, Qt::RoundCap, Qt::MiterJoin, Qt::SolidLine},
        {12, 6, 60, Qt::RoundCap, Qt::MiterJoin, Qt::SolidLine},
        {13, 8, 60, Qt::RoundCap, Qt::MiterJoin, Qt::SolidLine},
        {14, 10, 60, Qt::RoundCap, Qt::MiterJoin, Qt::SolidLine},
        {20, 6, 60, Qt::FlatCap, Qt::BevelJoin, Qt::SolidLine},
        {21, 6, 40, Qt::FlatCap, Qt::BevelJoin, Qt::DashLine},
        {22, 6, 40, Qt::FlatCap, Qt::BevelJoin, Qt::DotLine},
        {23, 6, 40, Qt::FlatCap, Qt::BevelJoin, Qt::DashDotLine},
        {24, 6, 40, Qt::FlatCap, Qt::BevelJoin, Qt::DashDotDotLine},
        {30, 8, 32, Qt::SquareCap, Qt::BevelJoin, Qt::SolidLine},
        {31, 8, 30, Qt::SquareCap, Qt::BevelJoin, Qt::SolidLine},
        {32, 8, 30, Qt::SquareCap, Qt::BevelJoin, Qt::SolidLine},
        {33, 8, 28, Qt::SquareCap, Qt::BevelJoin, Qt::SolidLine},
        {34, 8, 28, Qt::SquareCap, Qt::BevelJoin, Qt::SolidLine},
    };
    const Line *line = nullptr;
    for (const Line &l : lines) {
        if (l.kind == kind)
            line = &l;
    }
    if (!line)
        return QPixmap();
    // Table lines that end at x = 60 run past the 40-pixel width and are cut at the right edge, so
    // they look as if they go on.
    QPixmap pixmap(40, 30);
    pixmap.fill(Qt::white);
    {
        // The painter lives in its own block because a mask cannot be set on a pixmap that is
        // still being painted on.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        const QPen linePen(
            Qt::black, 3, Qt::PenStyle(line->style), Qt::PenCapStyle(line->cap), Qt::PenJoinStyle(line->join));
        p.setPen(linePen);
        p.drawLine(line->x1, 15, line->x2, 15);
        const QPen thin(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        const QPen wide(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        switch (kind) {
        case 11:
            p.drawPolygon(beelinePoints({QPoint(6, 15), QPoint(10, 13), QPoint(10, 17)}));
            break;
        case 12:
            p.drawPolygon(beelinePoints({QPoint(6, 13), QPoint(10, 13), QPoint(10, 17), QPoint(6, 17)}));
            break;
        case 13:
            p.drawEllipse(QRect(6, 13, 4, 4));
            break;
        case 14:
            p.drawPolygon(beelinePoints({QPoint(6, 15), QPoint(8, 13), QPoint(10, 15), QPoint(8, 17)}));
            break;
        case 31:
            p.setPen(thin);
            p.drawPolygon(beelinePoints({QPoint(32, 15), QPoint(30, 13), QPoint(30, 17)}));
            break;
        case 32:
            p.setPen(wide);
            p.drawPolygon(beelinePoints({QPoint(30, 13), QPoint(32, 13), QPoint(32, 17), QPoint(30, 17)}));
            break;
        case 33:
            p.setPen(wide);
            p.drawEllipse(QRect(28, 13, 4, 4));
            break;
        case 34:
            p.setPen(thin);
            p.drawPolygon(beelinePoints({QPoint(28, 15), QPoint(30, 13), QPoint(32, 15), QPoint(30, 17)}));
            break;
        default:
            break;
        }
    }
    // The mask is worked out from the corner colour, which makes the white background transparent;
    // false leaves it slightly larger than the drawn pixels.
    pixmap.setMask(pixmap.createHeuristicMask(false));
    return pixmap;
}

void QCustBeeline::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    p.drawText(QRect(QPoint(340, 300), QPoint(390, 327)), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%"));
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawRect(QRect(QPoint(410, 22), QPoint(659, 378)));
    // The fill stops one pixel inside the frame drawn above, 411 to 658 within 410 to 659, so it
    // does not cover it.
    p.fillRect(QRect(QPoint(411, 23), QPoint(658, 377)), Qt::white);
    p.drawRect(QRect(QPoint(10, 10), QPoint(669, 390)));
    m_grid.paintMoreFrame(p);
    p.setRenderHint(QPainter::Antialiasing);
    m_grid.paintCaption(p);
    m_grid.paintCells(p);
    p.setPen(QPen(QColor(138, 138, 138), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    m_grid.paintOutlines(p);
    QPresetColorGrid::paintTitle(p, tr("Beeline Properties Setting"), 10);
    // Back to black, as the labels below would otherwise take the grey set for the outlines.
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(185, 182), QPoint(264, 201)), Qt::AlignLeft, tr("Start Point:"));
    p.drawText(QRect(QPoint(260, 182), QPoint(339, 201)), Qt::AlignLeft, tr("Line Style:"));
    p.drawText(QRect(QPoint(340, 182), QPoint(419, 201)), Qt::AlignLeft, tr("End Point:"));

    tagPen *preset = currentPreset();
    // Without a current preset the frames, grid and labels are still painted, just not the
    // preview.
    if (!preset)
        return;
    PresetCommon::whiteAsGrey(preset->color);
    QPen pen;
    pen.setColor(preset->color);
    pen.setWidth(int(preset->fWidth));
    pen.setStyle(Qt::PenStyle(qBound(0, preset->nPenStyle, int(Qt::DashDotDotLine))));
    p.save();
    // The clip has to be set before the rotation, while coordinates are still the dialog's, to
    // match the white box.
    p.setClipRect(QRect(QPoint(411, 23), QPoint(658, 377)));
    // Rotation comes first, so the shift is along the turned axes. The line from (372,197) to
    // (722,197) moves to (292,-333) and (642,-333), which land near (438,64) and (629,357), inside
    // the box.
    p.rotate(57);
    p.translate(-80, -530);
    p.setBrush(Qt::NoBrush);
    // The preview has room, so its markers grow with the full width instead of being limited.
    paintLine(p, QRect(QPoint(370, 125), QPoint(729, 268)), pen, preset->nStartCap, preset->nEndCap, false, true);
    p.restore();
}
