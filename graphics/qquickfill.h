#ifndef QQUICKFILL_H
#define QQUICKFILL_H

#include <QColor>
#include <QLine>
#include <QRgb>
#include <QVector>

class QImage;
class QPixmap;
class QRect;

// Finds the 4-connected area of pixels of the seed's colour around a seed pixel, as horizontal
// runs, for one click of the fill tool. Works on a copy of the picture, in which it marks the
// runs it has taken; the caller's picture is never changed.
//
// A run from column a to b (a < b) on row y comes out as the line (a + 1, y)-(b, y); a run of
// the single pixel a as (a, y)-(a, y). That is the form the fill-block files store. Every run of
// the area comes out once, the seed's run first.
//
// Each taken run looks along the rows above and below it, once, for the runs it touches, so the
// time grows with the area's pixels, however many separate runs a row holds.
class QQuickFill
{
public:
    QQuickFill() = default;
    QQuickFill(const QQuickFill &) = delete;
    QQuickFill &operator=(const QQuickFill &) = delete;

    // The runs (owned by the caller) or null: no picture, a seed outside the picture or the
    // bound, a seed that has the fill colour already (red, green and blue), or no memory.
    // `bound` may be null; `second` takes no part in the fill.
    QVector<QLine> *getFillRegion(QPixmap *picture, QRect *bound, int x, int y, QColor fillColour, QColor second);
    // The same on an image, for callers that have one.
    QVector<QLine> *getFillRegion(const QImage &picture, QRect *bound, int x, int y, QColor fillColour);
};

#endif // QQUICKFILL_H
