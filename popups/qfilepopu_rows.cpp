// The file panel's rows.
#include "qfilepopu.h"

#include <QCoreApplication>

namespace {

// Builds row i in its 30-pixel band: row 3 has its band at y 90 and its button at 93. The label
// height is passed in because row 0 breaks the pattern: it has 8, the others 30 * i + 5.
PopupRow fileRow(int i, const char *key, const char *text, const char *icon, int textY, int iconSize, RowClick click,
    bool canDisable = false)
{
    const int hoverWidth = i <= 5 ? 178 : 180;
    return PopupRow {key, text, icon, QRect(5, i == 0 ? 5 : 30 * i + 3, 24, 24), iconSize, false,
        QRect(45, textY, 115, 24), 30 * i, hoverWidth, click, canDisable, 0, 0};
}

} // namespace

// The number given to fileRow, not the place in the list, sets where a row appears. A row put in
// between therefore means renumbering those after it, with their label heights, and adapting the
// rectangles and separators of popupTraits.
QVector<PopupRow> QFilePopu::rows()
{
    // The click mode of all rows but print preview and print, whose commands are queued.
    const RowClick direct = RowClick::CommandThenHide;
    return {
        fileRow(0, "new", QT_TRANSLATE_NOOP("QFilePopu", "New"), ":/new.png", 8, 21, direct),
        fileRow(1, "open", QT_TRANSLATE_NOOP("QFilePopu", "Open..."), ":/open.png", 35, 21, direct),
        fileRow(2, "save", QT_TRANSLATE_NOOP("QFilePopu", "Save..."), ":/save.png", 65, 21, direct, true),
        fileRow(3, "saveAs", QT_TRANSLATE_NOOP("QFilePopu", "Save As..."), ":/saveAs.png", 95, 0, direct),
        fileRow(4, "autoSave", QT_TRANSLATE_NOOP("QFilePopu", "Auto Save..."), ":/autoSave.png", 125, 0, direct),
        fileRow(5, "printPreview", QT_TRANSLATE_NOOP("QFilePopu", "Print Preview..."), ":/printPreview.png", 155, 0,
            RowClick::QueuedCommand),
        fileRow(6, "print", QT_TRANSLATE_NOOP("QFilePopu", "Print..."), ":/print.png", 185, 0, RowClick::QueuedCommand),
        fileRow(7, "exportImage", QT_TRANSLATE_NOOP("QFilePopu", "Export Image..."), ":/toImage.png", 215, 0, direct),
        fileRow(8, "exportHtml", QT_TRANSLATE_NOOP("QFilePopu", "Export Html..."), ":/toHtml.png", 245, 0, direct),
        fileRow(9, "exportResource", QT_TRANSLATE_NOOP("QFilePopu", "Export Resource..."), ":/toResource.png", 275, 0,
            direct),
        fileRow(10, "sendEmail", QT_TRANSLATE_NOOP("QFilePopu", "Send Email..."), ":/sendEmail.png", 305, 0, direct),
    };
}
