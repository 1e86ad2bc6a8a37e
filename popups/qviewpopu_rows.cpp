// The view panel's rows.
#include "qviewpopu.h"

#include <QCoreApplication>

namespace {

// Fills the fields that view rows share, so a table line gives only what differs. A row cannot be
// disabled unless it says so.
PopupRow viewRow(int i, const char *key, const char *text, const char *icon, int textWidth, RowClick click,
    bool canDisable = false, int iconSize = 0)
{
    // All positions come from i: row 4 has its band at 120, icon at 123 and label at 125, while
    // row 0 uses 5 and 10.
    return PopupRow {key, text, icon, QRect(5, i == 0 ? 5 : 30 * i + 3, 24, 24), iconSize, false,
        QRect(35, i == 0 ? 10 : 30 * i + 5, textWidth, 24), 30 * i, 0, click, canDisable, 0, 0};
}

} // namespace

QVector<PopupRow> QViewPopu::rows()
{
    // The two previews close the chain before the side panel changes.
    const RowClick preview = RowClick::HideThenCommand;
    // Page commands run while the panel is still open, and it closes afterwards.
    const RowClick page = RowClick::CommandThenHide;
    // The number given to each row must equal its place in the list, since it sets the geometry.
    // The zoom row must stay at index 8, the index openSubPanel compares with.
    return {
        viewRow(0, "pagePreview", QT_TRANSLATE_NOOP("QViewPopu", "Page Preview"), ":/pagePreview.png", 165, preview),
        viewRow(1, "resPreview", QT_TRANSLATE_NOOP("QViewPopu", "Resource Preview"), ":/resPreview.png", 165, preview),
        viewRow(
            2, "prevPage", QT_TRANSLATE_NOOP("QViewPopu", "Previous Page"), ":/floatPreviousPage.png", 165, page, true),
        viewRow(3, "nextPage", QT_TRANSLATE_NOOP("QViewPopu", "Next Page"), ":/floatNextPage.png", 115, page, true),
        viewRow(4, "firstPage", QT_TRANSLATE_NOOP("QViewPopu", "First Page"), ":/firstPage.png", 115, page, true),
        viewRow(5, "lastPage", QT_TRANSLATE_NOOP("QViewPopu", "Last Page"), ":/lastPage.png", 115, page, true),
        viewRow(6, "replayCurPage", QT_TRANSLATE_NOOP("QViewPopu", "Replay Current Page"), ":/replayPage.png", 165,
            page, false, 21),
        viewRow(7, "replaySpecialPage", QT_TRANSLATE_NOOP("QViewPopu", "Replay the Selected Page(s)..."),
            ":/replaySpecialPage.png", 195, page),
        viewRow(8, "zoom", QT_TRANSLATE_NOOP("QViewPopu", "Zoom"), ":/zoom.png", 165, RowClick::SubPanel),
    };
}
