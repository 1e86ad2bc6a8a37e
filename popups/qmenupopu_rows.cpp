// The menu popup's rows; their bands are counted from the popup's bottom edge.
#include "qmenupopu.h"

#include <QCoreApplication>

namespace {

// Fills in the columns that are the same for each menu row, so the table in rows() names only what
// differs.
PopupRow menuRow(const char *key, const char *text, const char *icon, QRect button, RowClick click)
{
    return PopupRow {key, text, icon, button, 0, false, QRect(), 0, 0, click, false, 0, 0};
}

// Band tops above the bottom edge, per layout; 0 where the row is not shown.
const int kMenuControlTops[] = {180, 0, 0, 0, 0, 150, 120, 90, 60};
// Both tables are indexed by Row. Bands are 30 high, so shown neighbours differ by 30, and Exit at
// 60 ends 30 above the bottom edge, where userRowBand() begins.
const int kMenuDrawTops[] = {270, 240, 210, 180, 150, 120, 90, 0, 60};

} // namespace

// The entries stand in the order of Row, and a new row also needs a value in both tables of tops.
// QT_TRANSLATE_NOOP only marks a text; it is still untranslated here.
QVector<PopupRow> QMenuPopu::rows()
{
    const RowClick open = RowClick::SubPanel;
    return {
        menuRow("file", QT_TRANSLATE_NOOP("QMenuPopu", "File"), ":/file.png", QRect(5, -1, 24, 24), open),
        menuRow("edit", QT_TRANSLATE_NOOP("QMenuPopu", "Edit"), ":/edit.png", QRect(5, -1, 24, 24), open),
        menuRow("view", QT_TRANSLATE_NOOP("QMenuPopu", "View"), ":/view.png", QRect(5, 27, 24, 24), open),
        menuRow("format", QT_TRANSLATE_NOOP("QMenuPopu", "Format"), ":/format.png", QRect(5, 57, 24, 24), open),
        menuRow("insert", QT_TRANSLATE_NOOP("QMenuPopu", "Insert"), ":/insert.png", QRect(5, 87, 24, 24), open),
        menuRow("draw", QT_TRANSLATE_NOOP("QMenuPopu", "Draw"), ":/draw.png", QRect(5, 3, 24, 24), open),
        menuRow("tool", QT_TRANSLATE_NOOP("QMenuPopu", "Tool"), ":/tool.png", QRect(5, 33, 24, 24), open),
        menuRow(
            "shortcutKey", QT_TRANSLATE_NOOP("QMenuPopu", "Hotkey"), ":/shortcutKey.png", QRect(5, 63, 24, 24), open),
        menuRow("exit", QT_TRANSLATE_NOOP("QMenuPopu", "Exit"), ":/exit.png", QRect(), RowClick::QueuedCommand),
    };
}

QRect QMenuPopu::rowBand(int row) const
{
    // Guards the table lookups below. With a height of 400, ToolRow starts at 400 - 90 = 310 in
    // the draw layout and at 280 in the control layout.
    if (row < 0 || row > ExitRow)
        return QRect();
    const int top = m_nMode == 0 ? kMenuControlTops[row] : kMenuDrawTops[row];
    if (top == 0)
        return QRect();
    return QRect(0, height() - top, width(), 30);
}
