#ifndef WANDERINGSTROKE_H
#define WANDERINGSTROKE_H

#include <QList>
#include <QPointF>
#include <QRandomGenerator>

// A hand-like stroke inside a square of `side` units: short steps that wander and cross their
// own path, repeated points, the odd long jump, fractional coordinates. The same seed gives the
// same stroke.
inline QList<QPointF> wanderingStroke(int count, quint32 seed, qreal side)
{
    QRandomGenerator random(seed);
    QList<QPointF> points;
    QPointF at(side / 2, side / 2);
    for (int i = 0; i < count; ++i) {
        const int kind = random.bounded(20);
        if (kind == 0 && !points.isEmpty()) {
            points.append(points.last()); // the pointer reported the same place twice
            continue;
        }
        if (kind == 1)
            at = QPointF(random.bounded(side), random.bounded(side)); // a jump
        else
            at += QPointF(random.bounded(24.0) - 12, random.bounded(24.0) - 12);
        at.setX(qBound(2.0, at.x(), side - 2));
        at.setY(qBound(2.0, at.y(), side - 2));
        points.append(QPointF(qRound(at.x() * 4) / 4.0, qRound(at.y() * 4) / 4.0));
    }
    return points;
}

#endif // WANDERINGSTROKE_H
