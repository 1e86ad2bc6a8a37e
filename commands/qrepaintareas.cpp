#include "qrepaintareas.h"

#include "idrawpage.h"
#include "safenumbers.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double areaOf(const QRectF &r)
{
    return r.width() * r.height();
}

// Out to whole page units, at least one wide and high: the page rounds the rectangle it is given,
// which could drop the half unit at an edge of a piece.
QRectF aligned(const QRectF &r)
{
    const double left = std::floor(r.left());
    const double top = std::floor(r.top());
    const double right = std::max(std::ceil(r.right()), left + 1);
    const double bottom = std::max(std::ceil(r.bottom()), top + 1);
    return QRectF(left, top, right - left, bottom - top);
}

bool isSaneRect(const QRectF &r)
{
    return SafeNumbers::isSane(r.x()) && SafeNumbers::isSane(r.y()) && SafeNumbers::isSane(r.width())
        && SafeNumbers::isSane(r.height());
}

// What the rectangle around both repaints beyond what the two cover together.
double joinCost(const QRectF &a, const QRectF &b)
{
    return areaOf(a.united(b)) - areaOf(a) - areaOf(b) + areaOf(a.intersected(b));
}

// The device pixels the page clips a piece to: its edges scaled and rounded, as the raster
// engine rounds a clip rectangle.
QRect devicePixels(const QRectF &piece, float zoom)
{
    using SafeNumbers::roundToInt;
    const int left = roundToInt(piece.left() * zoom);
    const int top = roundToInt(piece.top() * zoom);
    return QRect(left, top, roundToInt(piece.right() * zoom) - left, roundToInt(piece.bottom() * zoom) - top);
}

void copyPixels(const QPixmap &from, QPixmap &to, const QRect &pixels)
{
    QPainter painter(&to);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(pixels, from, pixels);
}

} // namespace

void QRepaintAreas::add(const QRectF &area)
{
    if (area.isNull())
        return;
    const QRectF r = area.normalized();
    m_bounds = m_bounds.united(r);
    m_areas.append(r);
}

void QRepaintAreas::clear()
{
    m_areas.clear();
    m_bounds = QRectF();
}

QList<QRectF> QRepaintAreas::pieces() const
{
    if (m_areas.isEmpty())
        return {};
    // Numbers beyond any page come only from damage: the page then gets the one rectangle, as
    // it would without the pieces.
    if (!isSaneRect(m_bounds))
        return {m_bounds};
    QList<QRectF> out;
    for (const QRectF &area : m_areas) {
        QRectF piece = aligned(area);
        for (;;) {
            qsizetype join = -1;
            for (qsizetype i = 0; i < out.size(); ++i) {
                if (joinCost(out.at(i), piece) <= PieceCost) {
                    join = i;
                    break;
                }
            }
            if (join < 0 && out.size() >= MaxPieces) {
                double cheapest = std::numeric_limits<double>::max();
                for (qsizetype i = 0; i < out.size(); ++i) {
                    const double cost = joinCost(out.at(i), piece);
                    if (cost < cheapest) {
                        cheapest = cost;
                        join = i;
                    }
                }
            }
            if (join < 0)
                break;
            // The joined piece may now meet others: look again.
            piece = out.takeAt(join).united(piece);
        }
        out.append(piece);
    }
    const QRectF around = aligned(m_bounds);
    double covered = 0;
    for (const QRectF &piece : std::as_const(out))
        covered += areaOf(piece);
    if (out.size() == 1 || covered >= 0.75 * areaOf(around))
        return {around};
    return out;
}

QList<QRect> QRepaintAreas::redraw(IDrawPage *page, QPixmap &image, float zoom) const
{
    QList<QRect> repainted;
    if (!page || image.isNull())
        return repainted;
    const QList<QRectF> all = pieces();
    if (all.isEmpty())
        return repainted;
    // Some objects draw a little beyond the area they are given (a scratch-off cover widens its
    // clip for its edges); over a piece's neighbourhood that would blend them once more onto
    // what is there. Each piece is drawn on a scratch image holding the image's pixels there,
    // and only the piece's own pixels are taken back. The scratch image is never filled as a
    // whole, so only the rows the pieces touch cost memory.
    QPixmap scratch(image.size());
    for (QRectF piece : all) {
        const QRect pixels = devicePixels(piece, zoom) & image.rect();
        if (pixels.isEmpty())
            continue;
        copyPixels(image, scratch, pixels);
        page->drawPage(scratch, zoom, &piece, false);
        copyPixels(scratch, image, pixels);
        repainted.append(pixels);
    }
    return repainted;
}
