// The draw panel's rows.
#include "qdrawpopu.h"

#include <QCoreApplication>

namespace {

// Computes a row's layout from its index, so the index passed must equal the row's place in the
// list. Bands are 30 high: row 2 has its icon button at y 63, its label at y 65 and its band top
// at 60. Row 0 is the exception, with 5 and 10 where the formula would give 3 and 5.
PopupRow drawRow(int i, const char *key, const char *text, const char *icon, bool checkable, int iconSize = 21)
{
    const RowClick click
        = QList<int> {6, 7, 8, 10, 11, 13}.contains(i) ? RowClick::SubPanel : RowClick::HideThenCommand;
    // The Geometrics Recognition label is the one long label.
    const int labelWidth = i == 9 ? 165 : 115;
    // The flag after the click kind is true for row 12 alone, the row that rowUsable() also checks
    // for being enabled.
    return PopupRow {key, text, icon, QRect(5, i == 0 ? 5 : 30 * i + 3, 24, 24), iconSize, checkable,
        QRect(35, i == 0 ? 10 : 30 * i + 5, labelWidth, 24), 30 * i, 0, click, i == 12, 0, 0};
}

} // namespace

// The order is fixed by the code that uses bare row numbers: the arrows in popupTraits(),
// openSubPanel(), kSprayRow and the list in custMouseEvent(). Inserting a row means renumbering
// all of them.
QVector<PopupRow> QDrawPopu::rows()
{
    return {
        drawRow(0, "arrow", QT_TRANSLATE_NOOP("QDrawPopu", "Select Object"), ":/arrow.png", true),
        drawRow(1, "multiSelect", QT_TRANSLATE_NOOP("QDrawPopu", "Multiple Select"), ":/multiSelect.png", true),
        drawRow(2, "normalPen1", QT_TRANSLATE_NOOP("QDrawPopu", "Normal Pen"), ":/pen.png", true),
        drawRow(3, "transPen1", QT_TRANSLATE_NOOP("QDrawPopu", "Transparent Pen"), ":/transPen.png", true),
        drawRow(4, "brushPen", QT_TRANSLATE_NOOP("QDrawPopu", "Brush Pen"), ":/brushPen.png", true),
        drawRow(5, "flatPen", QT_TRANSLATE_NOOP("QDrawPopu", "Flat Pen"), ":/flatPen.png", true),
        drawRow(6, "texturePen", QT_TRANSLATE_NOOP("QDrawPopu", "Texture Pen"), ":/texturePen.png", false),
        drawRow(7, "sigile", QT_TRANSLATE_NOOP("QDrawPopu", "Stamp"), ":/stamp.png", false, 0),
        drawRow(8, "eraser", QT_TRANSLATE_NOOP("QDrawPopu", "Eraser"), ":/ereaser.png", false),
        drawRow(
            9, "geometricesRecog", QT_TRANSLATE_NOOP("QDrawPopu", "Geometrics Recognition"), ":/smartPen.png", true),
        drawRow(10, "line", QT_TRANSLATE_NOOP("QDrawPopu", "Beeline"), ":/line.png", false),
        drawRow(11, "geometrics", QT_TRANSLATE_NOOP("QDrawPopu", "Geometrics"), ":/floatGeometrics.png", false),
        drawRow(12, "spray", QT_TRANSLATE_NOOP("QDrawPopu", "Color Spray"), ":/floatSpray.png", true, 0),
        drawRow(13, "award", QT_TRANSLATE_NOOP("QDrawPopu", "Award Reveal"), ":/awardAll.png", false, 0),
        drawRow(14, "text", QT_TRANSLATE_NOOP("QDrawPopu", "Text"), ":/text.png", true),
    };
}
