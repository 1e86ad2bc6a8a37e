/*
 * Works out where everything on a printed sheet goes, by plain arithmetic with no stored state.
 * sheetPages drives the page layout: for each page it asks box for a slot, shrinks the slot to the
 * page's proportions with fit, and carries the y below the first page of a row into the next row.
 * The header, label and number boxes are computed on their own from the edges passed in.
 */
#include "sheetlayout.h"

#include "safenumbers.h"

#include <cmath>

bool SheetLayout::resolveRange(quint64 &from, quint64 &to, int pageCount)
{
    if (from > to || (from == to && from != 0))
        to = from;
    else if (from == 0 && to == 0) {
        from = 1;
        // qMax keeps a negative count from wrapping to a huge unsigned last page; with no pages
        // this gives 1 to 0, an empty range.
        to = quint64(qMax(pageCount, 0));
    }
    // A document without pages prints nothing, whatever the range says.
    return from <= to && pageCount > 0;
}

QRect SheetLayout::titleBox(const QRect &D)
{
    return QRect(D.x(), D.y(), D.width(), 32);
}

QRect SheetLayout::speakerBox(const QRect &D, int T, int speakerLength)
{
    return QRect(D.x(), T + 20, 300 + speakerLength, 25);
}

QRect SheetLayout::dateBox(int T, int R, int dateLength)
{
    // The right edge stays 32 pixels inside R and a longer date pushes the left edge outwards; the
    // corners are inclusive, so the box is 25 high like speakerBox.
    return QRect(QPoint(R - 329 - dateLength, T + 20), QPoint(R - 32, T + 44));
}

QRect SheetLayout::sheetLabelBox(const QRect &D)
{
    return QRect(D.x(), D.bottom() - 29, D.width(), 25);
}

int SheetLayout::normalisedCount(int perSheet)
{
    return (perSheet == 2 || perSheet == 4 || perSheet == 6) ? perSheet : 1;
}

int SheetLayout::columns(int perSheet)
{
    const int k = normalisedCount(perSheet);
    return k >= 4 ? 2 : 1;
}

QRect SheetLayout::box(int perSheet, int index, const QRect &D, int T, int rowAbove)
{
    const int k = normalisedCount(perSheet);
    const int g = D.width() - 700;
    const int column = index % columns(k);
    const int row = index / columns(k);
    int x = 0;
    int y = 0;
    QSize size;
    switch (k) {
    case 1:
        size = QSize(600, 800);
        x = D.x() + (D.width() - 600) / 2;
        y = T + 90;
        break;
    case 2:
        size = QSize(700, 425);
        x = D.x() + g / 2;
        y = row == 0 ? T + 60 : rowAbove + T;
        break;
    default:
        size = k == 4 ? QSize(350, 425) : QSize(350, 280);
        // The spare width g is split into three equal gaps: with D 760 wide, g is 60 and the
        // columns start 20 and 390 pixels from its left edge.
        x = column == 0 ? D.x() + g / 3 : D.x() + (2 * g) / 3 + 350;
        // The top margin is added again below each row, as the sheets have always been laid out.
        if (row == 0)
            y = T + 60;
        else
            y = k == 4 ? rowAbove + T : rowAbove - 20 + T;
        break;
    }
    return QRect(QPoint(x, y), size);
}

QRect SheetLayout::fit(const QSize &pageSize, const QRect &box)
{
    const int w = pageSize.width();
    const int h = pageSize.height();
    if (w <= 0 || h <= 0 || box.width() <= 0 || box.height() <= 0)
        return box;
    const float boxRatio = float(box.width()) / float(box.height());
    const float pageRatio = float(w) / float(h);
    if (std::fabs(boxRatio - pageRatio) <= 0.05f)
        return box;
    if (boxRatio > pageRatio) {
        const int nw = SafeNumbers::toInt(float(box.height()) * pageRatio);
        return QRect(box.x() + (box.width() - nw) / 2, box.y(), nw, box.height());
    }
    // The page is proportionally wider than the box, so the full width is kept: a 400 by 200 page
    // in a 600 by 800 box becomes 600 by 300, moved down 250.
    const int nh = SafeNumbers::toInt(float(box.width()) / pageRatio);
    return QRect(box.x(), box.y() + (box.height() - nh) / 2, box.width(), nh);
}

QRect SheetLayout::numberBox(const QRect &d)
{
    return QRect(QPoint(d.left(), d.bottom() + 1), QPoint(d.right(), d.bottom() + 20));
}

QList<QRect> SheetLayout::sheetPages(int perSheet, const QRect &D, int T, const QList<QSize> &pageSizes)
{
    QList<QRect> result;
    const int k = normalisedCount(perSheet);
    const int cols = columns(k);
    int rowAbove = 0;
    int firstOfRow = 0;
    for (int i = 0; i < pageSizes.size() && i < k; ++i) {
        const QRect d = fit(pageSizes.at(i), box(k, i, D, T, rowAbove));
        result.append(d);
        // The first column alone sets the next row's start, which is held back until the row is
        // full so that both columns get the same rowAbove.
        if (i % cols == 0)
            firstOfRow = belowNumber(d);
        if (i % cols == cols - 1 || cols == 1)
            rowAbove = firstOfRow;
    }
    return result;
}
