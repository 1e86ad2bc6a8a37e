// The zoom panel's rows.
#include "qzoompopu.h"

#include <QCoreApplication>

namespace {

PopupRow zoomRow(int i, const char *key, const char *text, const char *icon)
{
    // The first row does not follow the formula: i = 0 gives icon y 5 and text y 10, not 3 and 5.
    // Later rows step by 30, so i = 2 puts the icon at 63 and the text at 65.
    const int y = i == 0 ? 5 : 30 * i + 3;
    return PopupRow {key, text, icon, QRect(5, y, 24, 24), 0, true, QRect(45, i == 0 ? 10 : 30 * i + 5, 80, 24), 30 * i,
        180, RowClick::HideThenCommand, false, 0, 0};
}

} // namespace

QVector<PopupRow> QZoomPopu::rows()
{
    return {
        zoomRow(0, "zoom50", QT_TRANSLATE_NOOP("QZoomPopu", "50%"), ":/zoom50.png"),
        zoomRow(1, "zoom75", QT_TRANSLATE_NOOP("QZoomPopu", "75%"), ":/zoom75.png"),
        zoomRow(2, "zoom100", QT_TRANSLATE_NOOP("QZoomPopu", "100%"), ":/zoom100.png"),
        zoomRow(3, "zoom150", QT_TRANSLATE_NOOP("QZoomPopu", "150%"), ":/zoom150.png"),
        zoomRow(4, "zoom200", QT_TRANSLATE_NOOP("QZoomPopu", "200%"), ":/zoom200.png"),
    };
}
