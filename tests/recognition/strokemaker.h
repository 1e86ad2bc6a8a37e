#ifndef STROKEMAKER_H
#define STROKEMAKER_H

#include "morvishclient.h"

#include <QList>
#include <QPointF>
#include <QRandomGenerator>

// Draws strokes as a hand on the board would: points every few pixels along the path, each
// moved by a seeded jitter of at most the given pixels, the corners themselves included.
class StrokeMaker
{
public:
    explicit StrokeMaker(quint32 seed = 1, int jitter = 1, double step = 5.5);

    // Through the vertices in order.
    Stroke path(const QList<QPointF> &vertices);
    // An elliptic arc: semi-axes a and b, turned by rotation degrees, from start degrees over
    // sweep degrees (positive: counterclockwise on the screen).
    Stroke arc(QPointF centre, double a, double b, double rotation, double start, double sweep);
    // An outward spiral over the given number of laps, counterclockwise.
    Stroke spiral(QPointF centre, double innerRadius, double outerRadius, double laps);

    // The closed outline of the polygon, begun at vertex start, in the opposite order when reversed.
    static QList<QPointF> outline(const QList<QPointF> &polygon, int start, bool reversed);
    // The polygon with n corners on a circle, counterclockwise on the screen, the first at rotation degrees.
    static QList<QPointF> regularPolygon(QPointF centre, double radius, int n, double rotation);
    // The corners turned counterclockwise on the screen about centre.
    static QList<QPointF> turned(const QList<QPointF> &corners, QPointF centre, double degrees);
    static QList<QPoint> rounded(const QList<QPointF> &corners);

private:
    QPoint place(QPointF p);
    void append(Stroke &stroke, QPointF p);

    QRandomGenerator m_random;
    int m_nJitter;
    double m_fStep;
};

// Every expected point has its own answered point within tolerance, in any order.
bool samePointSet(const QList<QPoint> &actual, const QList<QPoint> &expected, int tolerance);

#endif // STROKEMAKER_H
