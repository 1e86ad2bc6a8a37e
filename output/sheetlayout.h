#ifndef SHEETLAYOUT_H
#define SHEETLAYOUT_H

#include <QList>
#include <QRect>
#include <QSize>
#include <QtGlobal>

// The geometry of a printed sheet, apart from any painter: the page range, the header and
// footer boxes, the page boxes of the 1, 2, 4 and 6 per sheet layouts and the fit of a page
// into its box. All in device pixels of a screen-resolution printer: D is the drawing area,
// T the top edge and R the right edge of the printable area.
class SheetLayout
{
public:
    // The range rule: a last page before the first, or equal to it, means the first page
    // alone; 0 and 0 mean every page. False when nothing is left to print, and always for a
    // document without pages.
    static bool resolveRange(quint64 &from, quint64 &to, int pageCount);

    static QRect titleBox(const QRect &D);
    static QRect speakerBox(const QRect &D, int T, int speakerLength);
    static QRect dateBox(int T, int R, int dateLength);
    static QRect sheetLabelBox(const QRect &D);
    static int headerLineEnd() { return 728; }

    // Pages per sheet: 1, 2, 4 or 6 are laid out; anything else is read as 1.
    static int normalisedCount(int perSheet);
    static int columns(int perSheet);
    // The box of position index (0-based, reading order) on a sheet. Rows after the first are
    // placed from rowAbove, what drawing the first box of the row above returned.
    static QRect box(int perSheet, int index, const QRect &D, int T, int rowAbove);

    // Where a page of the given size is drawn inside its box: the box itself when the
    // proportions differ by at most 0.05, else the page's proportions centred in it. A page
    // without area (or none at all) keeps the box.
    static QRect fit(const QSize &pageSize, const QRect &box);
    // What drawing a page into d returns: the y just below its number.
    static int belowNumber(const QRect &d) { return d.bottom() + 21; }
    static QRect numberBox(const QRect &d);

    // Every fitted page rectangle of one sheet holding pages of the given sizes.
    static QList<QRect> sheetPages(int perSheet, const QRect &D, int T, const QList<QSize> &pageSizes);
};

#endif // SHEETLAYOUT_H
