// The edit panel's rows.
#include "qeditpopu.h"

#include <QCoreApplication>

namespace {

// Cut, Copy and Clone grey their labels only together.
const int kClipboardGroup = 1;

// Lays a row out from its index, 30 to a row: row 8 gets its icon button at y 243, its label at y
// 245 and its band top at 240. Row 0 uses 5 and 10 instead. Every row runs its command first and
// hides the panel afterwards.
PopupRow editRow(int i, const char *key, const char *text, const char *icon, int iconSize, int textWidth = 115,
    int disabledWidth = 0, int greyGroup = 0)
{
    return PopupRow {key, text, icon, QRect(5, i == 0 ? 5 : 30 * i + 3, 24, 24), iconSize, false,
        QRect(35, i == 0 ? 10 : 30 * i + 5, textWidth, 24), 30 * i, 180, RowClick::CommandThenHide, true, disabledWidth,
        greyGroup};
}

} // namespace

// List order must match the index given to each row. Cut, Copy and Clone share one grey group
// although Paste stands between them. The last two rows alone set a separate disabled width, and
// Delete Current Page also gets a wider label, 135 instead of 115.
QVector<PopupRow> QEditPopu::rows()
{
    return {
        editRow(0, "undo", QT_TRANSLATE_NOOP("QEditPopu", "Undo"), ":/undo.png", 21),
        editRow(1, "redo", QT_TRANSLATE_NOOP("QEditPopu", "Redo"), ":/redo.png", 21),
        editRow(2, "cut", QT_TRANSLATE_NOOP("QEditPopu", "Cut"), ":/cut.png", 21, 115, 0, kClipboardGroup),
        editRow(3, "copy", QT_TRANSLATE_NOOP("QEditPopu", "Copy"), ":/copy.png", 21, 115, 0, kClipboardGroup),
        editRow(4, "paste", QT_TRANSLATE_NOOP("QEditPopu", "Paste"), ":/paste.png", 21),
        editRow(5, "clone", QT_TRANSLATE_NOOP("QEditPopu", "Clone"), ":/clone.png", 0, 115, 0, kClipboardGroup),
        editRow(6, "delete", QT_TRANSLATE_NOOP("QEditPopu", "Delete"), ":/delete.png", 21),
        editRow(7, "seleteAll", QT_TRANSLATE_NOOP("QEditPopu", "Select All"), ":/selectAll.png", 0),
        editRow(8, "clearPage", QT_TRANSLATE_NOOP("QEditPopu", "Clear Page"), ":/clearPage.png", 0, 115, 135),
        editRow(
            9, "deletePage", QT_TRANSLATE_NOOP("QEditPopu", "Delete Current Page"), ":/deletePage.png", 0, 135, 145),
    };
}
