#ifndef SCRIBBLER_H
#define SCRIBBLER_H

#include "morvishclient.h"

#include <QRandomGenerator>

// Seeded rough input for the recogniser: scribbles that revisit their own points, zig-zags,
// repeated points, bundles of nearly parallel strokes and random polygons.
class Scribbler
{
public:
    explicit Scribbler(quint32 seed) : m_random(seed) { }

    // One drawing of one to five strokes.
    Strokes next();

private:
    Stroke walk();
    Stroke zigzag();
    Stroke polygon();
    Strokes parallelBundle();
    QPoint somewhere();
    int between(int low, int high) { return m_random.bounded(low, high + 1); }

    QRandomGenerator m_random;
};

#endif // SCRIBBLER_H
