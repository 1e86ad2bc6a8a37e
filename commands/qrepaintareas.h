#ifndef QREPAINTAREAS_H
#define QREPAINTAREAS_H

#include <QList>
#include <QRect>
#include <QRectF>

class IDrawPage;
class QPixmap;

// The page areas one step changed, for repainting only those. Separate areas far apart (the pens
// under a diagonal drag) are repainted one by one instead of as the rectangle around them all,
// which would stroke every object of a full page again. The page clears and repaints each
// rectangle fully, so the pieces give the pixels their union gives.
class QRepaintAreas
{
public:
    // More pieces cost more than they save: each repaint walks every object of the page.
    static constexpr int MaxPieces = 32;
    // What a piece of its own costs beyond its area, in square page units: two areas are
    // repainted as one when the rectangle around both is not larger than them by more.
    static constexpr double PieceCost = 20.0 * 20.0;

    // Adds a changed area; an empty one changes nothing.
    void add(const QRectF &area);
    void clear();
    bool isEmpty() const { return m_areas.isEmpty(); }
    // The rectangle around every area added.
    QRectF bounds() const { return m_bounds; }
    // The rectangles to repaint: whole page units covering every area added, near or overlapping
    // areas joined, at most MaxPieces; the one rectangle around them all when the pieces would
    // cover most of it anyway.
    QList<QRectF> pieces() const;
    // Repaints the page into the image within each piece, without the page background refresh;
    // answers the device pixels repainted.
    QList<QRect> redraw(IDrawPage *page, QPixmap &image, float zoom) const;

private:
    QList<QRectF> m_areas;
    QRectF m_bounds;
};

#endif // QREPAINTAREAS_H
