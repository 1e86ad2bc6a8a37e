/*
 * Produces random drawings by mixing four kinds of scribble: walks, zig-zags, polygons and
 * bundles. next() picks the kinds, and each of them begins at a point from somewhere(). All draw
 * on one generator, so a seed fixes the whole sequence, and adding or removing a single draw
 * changes everything that follows it.
 */
#include "scribbler.h"

#include <QLineF>
#include <QtMath>

QPoint Scribbler::somewhere()
{
    // Mostly on the page; now and then near or beyond its top-left edge.
    if (between(0, 9) == 0)
        return QPoint(between(-300, 60), between(-300, 60));
    return QPoint(between(0, 1600), between(0, 1200));
}

Stroke Scribbler::walk()
{
    Stroke stroke {somewhere()};
    const int n = between(1, 250);
    // The first point is already there, so n is the final number of points, and n = 1 leaves a
    // stroke with a single point.
    for (int i = 1; i < n; ++i) {
        const int kind = between(0, 19);
        if (kind == 0) {
            // Back onto a point already drawn.
            stroke.append(stroke.at(between(0, int(stroke.size()) - 1)));
        } else if (kind == 1) {
            stroke.append(stroke.last());
        } else if (kind == 2 && stroke.size() > 1) {
            // Back and forth between the last two points.
            stroke.append(stroke.at(stroke.size() - 2));
        } else {
            const double t = qDegreesToRadians(double(between(0, 359)));
            const int step = between(1, 40);
            stroke.append(stroke.last() + QPointF(step * qCos(t), step * qSin(t)).toPoint());
        }
    }
    return stroke;
}

Stroke Scribbler::zigzag()
{
    Stroke stroke {somewhere()};
    const int legs = between(2, 30);
    const int length = between(5, 200);
    double heading = between(0, 359);
    const int swing = between(100, 179);
    for (int i = 0; i < legs; ++i) {
        // The sign alternates, so the legs switch between two headings. A heading of 90 with a
        // swing of 170 gives -80, 90, -80 and so on.
        heading += (i % 2 ? swing : -swing);
        const double t = qDegreesToRadians(heading);
        for (int k = 0; k < length / 5; ++k)
            stroke.append(stroke.last() + QPointF(5 * qCos(t), 5 * qSin(t)).toPoint());
    }
    return stroke;
}

Stroke Scribbler::polygon()
{
    const int corners = between(3, 8);
    Stroke vertices {somewhere()};
    for (int i = 1; i < corners; ++i)
        vertices.append(vertices.first() + QPoint(between(-300, 300), between(-300, 300)));
    // Half of the polygons get a last corner within 40 pixels of the first on each axis, so they
    // end nearly closed. The others stay open.
    if (between(0, 1))
        vertices.append(vertices.first() + QPoint(between(-40, 40), between(-40, 40)));
    Stroke stroke;
    for (int i = 0; i + 1 < vertices.size(); ++i) {
        const QPoint from = vertices.at(i);
        const QPoint to = vertices.at(i + 1);
        // The point spacing is drawn anew for each edge. At least one step is kept, because two
        // corners may coincide and steps is a divisor below.
        const int steps = qMax(1, int(QLineF(from, to).length() / between(3, 8)));
        for (int k = 0; k < steps; ++k)
            stroke.append(from + (to - from) * k / steps + QPoint(between(-1, 1), between(-1, 1)));
    }
    stroke.append(vertices.last());
    return stroke;
}

Strokes Scribbler::parallelBundle()
{
    Strokes strokes;
    const QPoint origin = somewhere();
    const double heading = between(0, 359);
    const int count = between(2, 6);
    for (int i = 0; i < count; ++i) {
        const double t = qDegreesToRadians(heading + between(-12, 12));
        // The factor runs 0, 1, 2, so strokes 0 and 3 start exactly at the origin and the others
        // up to 60 pixels away on each axis.
        const QPoint start = origin + QPoint(between(-30, 30), between(-30, 30)) * (i % 3);
        const int length = between(10, 400);
        Stroke stroke {start};
        for (int k = 5; k <= length; k += between(2, 9))
            stroke.append(start + QPointF(k * qCos(t), k * qSin(t)).toPoint());
        strokes.append(stroke);
    }
    return strokes;
}

Strokes Scribbler::next()
{
    Strokes strokes;
    const int count = between(1, 5);
    // The count is a minimum. A bundle adds two to six strokes at once, so a drawing with four of
    // five strokes can end up with ten.
    while (strokes.size() < count) {
        switch (between(0, 3)) {
        case 0:
            strokes.append(walk());
            break;
        case 1:
            strokes.append(zigzag());
            break;
        case 2:
            strokes.append(polygon());
            break;
        default:
            strokes.append(parallelBundle());
            break;
        }
    }
    return strokes;
}
