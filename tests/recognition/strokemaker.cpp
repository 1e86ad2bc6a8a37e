/*
 * Builds strokes of known shape for the recogniser, with points about one step apart and optional
 * random jitter. The corner helpers work on exact coordinates; path(), arc() and spiral() turn
 * geometry into strokes, and each point they make passes through append() and place(), where
 * jitter and rounding are applied. Angles are in degrees and grow counterclockwise on the screen.
 */
#include "strokemaker.h"

#include <QLineF>
#include <QtMath>

StrokeMaker::StrokeMaker(quint32 seed, int jitter, double step) : m_random(seed), m_nJitter(jitter), m_fStep(step) { }

QPoint StrokeMaker::place(QPointF p)
{
    // Moved by up to half the jitter, then rounded: the point lies within the jitter of the path.
    if (m_nJitter > 0)
        p += QPointF(m_random.bounded(double(m_nJitter)), m_random.bounded(double(m_nJitter)))
            - QPointF(m_nJitter, m_nJitter) / 2;
    return p.toPoint();
}

void StrokeMaker::append(Stroke &stroke, QPointF p)
{
    stroke.append(place(p));
}

Stroke StrokeMaker::path(const QList<QPointF> &vertices)
{
    Stroke stroke;
    for (int i = 0; i + 1 < vertices.size(); ++i) {
        const QPointF from = vertices.at(i);
        const QPointF to = vertices.at(i + 1);
        // An edge of 100 with a step of 8 gives 13 steps. An edge of no length still gives one,
        // which avoids dividing by zero.
        const int steps = qMax(1, qRound(QLineF(from, to).length() / m_fStep));
        // Stops short of the edge's end, because the next edge starts with that corner. The final
        // corner is added after the loop.
        for (int k = 0; k < steps; ++k)
            append(stroke, from + (to - from) * (double(k) / steps));
    }
    if (!vertices.isEmpty())
        append(stroke, vertices.last());
    return stroke;
}

Stroke StrokeMaker::arc(QPointF centre, double a, double b, double rotation, double start, double sweep)
{
    // Parameter steps small enough for the step length on the flatter side.
    const double length = qDegreesToRadians(qAbs(sweep)) * qMax(a, b);
    const int steps = qMax(2, qRound(length / m_fStep));
    const double turn = qDegreesToRadians(rotation);
    Stroke stroke;
    // Both ends are included, so a sweep of 360 returns to its starting point before jitter.
    for (int k = 0; k <= steps; ++k) {
        const double t = qDegreesToRadians(start + sweep * k / steps);
        const double x = a * qCos(t);
        const double y = b * qSin(t);
        // Counterclockwise on the screen: y grows downwards.
        append(stroke, centre + QPointF(x * qCos(turn) - y * qSin(turn), -(x * qSin(turn) + y * qCos(turn))));
    }
    return stroke;
}

Stroke StrokeMaker::spiral(QPointF centre, double innerRadius, double outerRadius, double laps)
{
    const double sweep = 360.0 * laps;
    // Measured at the outer radius, so the points lie closer together near the centre. Two laps to
    // a radius of 100 with a step of 5 make 251 steps.
    const double length = qDegreesToRadians(sweep) * outerRadius;
    const int steps = qMax(2, qRound(length / m_fStep));
    Stroke stroke;
    for (int k = 0; k <= steps; ++k) {
        const double f = double(k) / steps;
        const double r = innerRadius + (outerRadius - innerRadius) * f;
        const double t = qDegreesToRadians(sweep * f);
        append(stroke, centre + QPointF(r * qCos(t), -r * qSin(t)));
    }
    return stroke;
}

// Returns one corner more than the polygon has, as the starting corner is repeated to close it.
// The polygon must not be empty, since its size is the divisor.
QList<QPointF> StrokeMaker::outline(const QList<QPointF> &polygon, int start, bool reversed)
{
    QList<QPointF> result;
    const int n = int(polygon.size());
    for (int k = 0; k <= n; ++k) {
        // Adding 2 * n keeps the left side of % from going negative. Four corners reversed from 0
        // give 0, 3, 2, 1, 0.
        const int i = reversed ? (start - k + 2 * n) % n : (start + k) % n;
        result.append(polygon.at(i));
    }
    return result;
}

QList<QPointF> StrokeMaker::regularPolygon(QPointF centre, double radius, int n, double rotation)
{
    QList<QPointF> corners;
    for (int i = 0; i < n; ++i) {
        const double t = qDegreesToRadians(rotation + 360.0 * i / n);
        corners.append(centre + QPointF(radius * qCos(t), -radius * qSin(t)));
    }
    return corners;
}

QList<QPointF> StrokeMaker::turned(const QList<QPointF> &corners, QPointF centre, double degrees)
{
    const double t = qDegreesToRadians(degrees);
    QList<QPointF> result;
    for (const QPointF &p : corners) {
        const QPointF d = p - centre;
        // With y growing downwards, turning (10, 0) by 90 degrees about the origin gives (0, -10),
        // which is straight up.
        result.append(centre + QPointF(d.x() * qCos(t) + d.y() * qSin(t), -d.x() * qSin(t) + d.y() * qCos(t)));
    }
    return result;
}

QList<QPoint> StrokeMaker::rounded(const QList<QPointF> &corners)
{
    QList<QPoint> result;
    for (const QPointF &p : corners)
        result.append(p.toPoint());
    return result;
}

// Compares without regard to order, and each actual point can be used only once. Every expected
// point takes the nearest free one, so the result is clear only if the corners lie well over the
// tolerance apart.
bool samePointSet(const QList<QPoint> &actual, const QList<QPoint> &expected, int tolerance)
{
    if (actual.size() != expected.size())
        return false;
    QList<bool> used(actual.size(), false);
    for (const QPoint &e : expected) {
        int best = -1;
        // One above the tolerance, so a distance equal to the tolerance still matches.
        int bestDistance = tolerance + 1;
        for (int i = 0; i < actual.size(); ++i) {
            const QPoint d = actual.at(i) - e;
            const int distance = qMax(qAbs(d.x()), qAbs(d.y()));
            if (!used.at(i) && distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        if (best < 0)
            return false;
        used[best] = true;
    }
    return true;
}
