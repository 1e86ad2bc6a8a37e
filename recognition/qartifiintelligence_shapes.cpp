/*
 * Tests whether segments form a triangle, a parallelogram, a figure of equal sides or a round
 * shape. All but calcToRound run calcCross first, which moves the segment ends and records the
 * neighbours that later checks read. calcToRound works from the order and directions of the
 * segments alone and joins nothing. A box is enlarged by 2 on each side on success; after a
 * failure it may hold a partial result.
 */
#include "qartifiintelligence.h"

#include "qrecobeeline.h"

#include <cstdlib>

namespace {
// Lines this close (degrees, undirected) count as parallel; corners this close to 90 as right.
const int PARALLEL_TOLERANCE = 10;
// The comparison is strict, so corners from 80 to 100 degrees pass.
const int RIGHT_CORNER_TOLERANCE = 11;

qint64 squaredLength(const QRecoBeeline *line)
{
    return QArtifiIntelligence::twoPointDistance(line->head(), line->trail());
}

QRect grownBy(QRect box, const QRecoBeeline *line)
{
    box = QArtifiIntelligence::unitPointToRect(box, line->head());
    return QArtifiIntelligence::unitPointToRect(box, line->trail());
}

// The sides that meet this one at its two ends are parallel.
bool hasParallelNeighbours(const QRecoBeeline *line)
{
    const QRecoBeeline *h = line->getHeardCrossLine();
    const QRecoBeeline *t = line->getTrailCrossLine();
    if (!h || !t)
        return false;
    // The undirected difference is used because opposite sides may be drawn in opposite
    // directions: 0 and 180 count as parallel.
    return QArtifiIntelligence::measureCloseTransAngle(h->getLineAngle(), t->getLineAngle()) <= PARALLEL_TOLERANCE;
}
} // namespace

bool QArtifiIntelligence::calcToTriangle(QRecoBeeline *a, QRecoBeeline *b, QRecoBeeline *c)
{
    QRecoBeeline *lines[] = {a, b, c};
    // Joining is the whole test; no angle or length is checked afterwards.
    return calcCross(lines, 3);
}

bool QArtifiIntelligence::calcToParallelogram(
    QRecoBeeline *s0, QRecoBeeline *s1, QRecoBeeline *s2, QRecoBeeline *s3, QRect &box)
{
    QRecoBeeline *lines[] = {s0, s1, s2, s3};
    if (!calcCross(lines, 4))
        return false;
    box = QRect(0, 0, 0, 0);
    for (const QRecoBeeline *line : lines)
        box = grownBy(box, line);
    // When s0 and s1 meet in a closed ring, the neighbours of s0 are one pair of opposite sides
    // and those of s1 the other pair, so two calls cover all four sides.
    if (!hasParallelNeighbours(s0) || !hasParallelNeighbours(s1))
        return false;
    box.adjust(-2, -2, 2, 2);
    return true;
}

bool QArtifiIntelligence::getLineCrossAngle(const QRecoBeeline *line, bool atHead, int &angle)
{
    if (!line)
        return false;
    const int a = atHead ? line->getLineAngle() : std::abs(180 - line->getLineAngle());
    const QRecoBeeline *neighbour = atHead ? line->getHeardCrossLine() : line->getTrailCrossLine();
    if (!neighbour)
        return false;
    const QPoint corner = atHead ? line->head() : line->trail();
    int aN = neighbour->getLineAngle();
    // The meeting end is found by exact equality. A neighbour whose trail is not precisely on the
    // corner is read as meeting it with its head.
    if (neighbour->trail() == corner)
        aN = std::abs(180 - aN);
    angle = measureTransAngle(a, aN);
    return true;
}

bool QArtifiIntelligence::lineCrossAngleIsSquare(const QRecoBeeline *line, bool atHead)
{
    int angle = 0;
    return getLineCrossAngle(line, atHead, angle) && std::abs(angle - 90) < RIGHT_CORNER_TOLERANCE;
}

bool QArtifiIntelligence::lineCrossAngleIsSquare(const QRecoBeeline *line)
{
    return lineCrossAngleIsSquare(line, true) && lineCrossAngleIsSquare(line, false);
}

bool QArtifiIntelligence::calcToCountertype(QRecoBeeline *const *lines, int count, QRect &box)
{
    if (!calcCross(lines, count))
        return false;
    box = QRect(0, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        const QRecoBeeline *line = lines[i];
        if (!line)
            continue;
        box = grownBy(box, line);
        const QRecoBeeline *previous = line->getHeardCrossLine();
        // Each side is compared with the one joined at its head, not with a common length, so
        // small differences can add up around the figure.
        if (!previous || !lineLengthIsEquality(squaredLength(line), squaredLength(previous)))
            return false;
        const int d = measureTransAngle(line->getLineAngle(), previous->getLineAngle());
        if (std::abs(d - 60) > 10 && std::abs(d - 120) <= 10)
            return false;
    }
    box.adjust(-2, -2, 2, 2);
    return true;
}

bool QArtifiIntelligence::calcToRound(QRecoBeeline *const *lines, int count, QRect &box)
{
    if (!lines || count < 5 || !lines[0] || !lines[1])
        return false;
    box = grownBy(grownBy(QRect(0, 0, 0, 0), lines[0]), lines[1]);
    const int a0 = lines[0]->getLineAngle();
    const int a1 = lines[1]->getLineAngle();
    bool clockwise = false;
    // The first two segments fix the turning sense for the whole stroke, so equal directions here
    // give nothing to follow and the shape is refused.
    if (!confirmAngleRotationPos(a0, a1, clockwise))
        return false;

    int previous = a1;
    bool closed = false;
    for (int i = 2; i < count; ++i) {
        const QRecoBeeline *line = lines[i];
        if (!line)
            continue;
        const int a = line->getLineAngle();
        if (a == previous)
            continue;
        bool turn = false;
        // The return value can be ignored: equal angles were skipped above, so turn is always set.
        confirmAngleRotationPos(previous, a, turn);
        previous = a;
        if (turn != clockwise)
            return false;
        // r is 360 minus the total turn since the first segment.
        const int r = measureRotationAngle(a, a0, clockwise);
        // Clockwise from 90, directions 0, 270, 180 and 120 give r of 270, 180, 90 and 30, and the
        // last one closes the round. Going on to 60 gives 330, which is tolerated as overlap;
        // reaching 0 gives 270 again and is refused.
        if (r < 290) {
            if (r <= 89)
                closed = true;
            else if (closed)
                return false; // a second lap
        }
        // The closing segment and those after it do not enlarge the box.
        if (!closed)
            box = grownBy(box, line);
    }
    if (!closed || !lines[count - 1])
        return false;
    box.adjust(-2, -2, 2, 2);
    const qint64 width = qint64(box.right()) - box.left();
    // Start and end may lie at most half the box width apart; both sides are squared to avoid a
    // root.
    return twoPointDistance(lines[0]->head(), lines[count - 1]->trail()) <= width * width / 4;
}
