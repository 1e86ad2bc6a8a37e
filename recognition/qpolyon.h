#ifndef QPOLYON_H
#define QPOLYON_H

#include <QList>
#include <QPoint>

// One polyline of a result that matched no known shape.
struct QPolyon
{
    QList<QPoint> points;
    // Runs around a closed loop of segments.
    bool closed = false;
};

#endif // QPOLYON_H
