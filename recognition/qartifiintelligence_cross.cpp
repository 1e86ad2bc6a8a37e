#include "qartifiintelligence.h"

#include "qrecobeeline.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
// Ends further apart than this (squared) are never joined.
const qint64 FARTHEST_JOIN = 1800;
// Ends this close (squared) are laid onto each other without computing a crossing.
const qint64 TOUCHING = 4;

bool isVertical(int angle)
{
    return angle == 90 || angle == 270;
}

// Rounds a computed coordinate; false for a value that is no usable page coordinate. A crossing
// is held to the bound of the strokes themselves, so that joined ends keep every later sum in range.
bool toCoordinate(double value, int &out)
{
    if (!std::isfinite(value) || std::fabs(value) > double(QArtifiIntelligence::LargestCoordinate))
        return false;
    out = QArtifiIntelligence::roundHalfUp(value);
    return true;
}

// Where the line through the vertical segment v meets the line of other. The intercept comes
// from other's ends; other's direction may be stale after a join moved one of its ends, so it can
// have become vertical too: then there is no crossing point.
bool crossVertical(const QRecoBeeline *v, const QRecoBeeline *other, QPoint &cross)
{
    const QPoint h = other->head();
    const QPoint t = other->trail();
    const qint64 den = qint64(t.x()) - h.x();
    // Second line of defence: toCoordinate refuses the infinite or NaN result of a division
    // by 0 as well; this only saves computing it.
    if (den == 0)
        return false;
    const qint64 num = qint64(h.y()) * t.x() - qint64(h.x()) * t.y();
    const double intercept = double(num) / double(den);
    const int x = v->head().x();
    int y = 0;
    if (!toCoordinate(x * other->getLineSlope() + intercept, y))
        return false;
    cross = QPoint(x, y);
    return true;
}

void setJoin(QRecoBeeline *line, bool atHead, QRecoBeeline *partner)
{
    if (atHead)
        line->setHeardCrossLine(partner);
    else
        line->setTrailCrossLine(partner);
}

bool isJoined(const QRecoBeeline *line, bool atHead)
{
    return atHead ? line->isHeardHadFindCrossLine() : line->isTrailHadFindCrossLine();
}

// Joins one free end of lines[index] to the nearest free end of a later segment.
bool joinEnd(QRecoBeeline *const *lines, int count, int index, bool atHead)
{
    QRecoBeeline *a = lines[index];
    const QPoint end = atHead ? a->head() : a->trail();
    const QRecoBeeline *otherPartner = atHead ? a->getTrailCrossLine() : a->getHeardCrossLine();

    QRecoBeeline *b = nullptr;
    bool bHeadChosen = false;
    qint64 best = std::numeric_limits<qint64>::max();
    for (int j = index + 1; j < count; ++j) {
        QRecoBeeline *candidate = lines[j];
        if (!candidate || candidate == otherPartner)
            continue;
        const bool headFree = !candidate->isHeardHadFindCrossLine();
        const bool trailFree = !candidate->isTrailHadFindCrossLine();
        if (!headFree && !trailFree)
            continue;
        const qint64 toHead = headFree ? QArtifiIntelligence::twoPointDistance(end, candidate->head())
                                       : std::numeric_limits<qint64>::max();
        const qint64 toTrail = trailFree ? QArtifiIntelligence::twoPointDistance(end, candidate->trail())
                                         : std::numeric_limits<qint64>::max();
        const bool useHead = toHead <= toTrail;
        const qint64 d = useHead ? toHead : toTrail;
        if (d < best && d <= FARTHEST_JOIN) {
            best = d;
            b = candidate;
            bHeadChosen = useHead;
            setJoin(a, atHead, b);
            if (d == 0)
                break;
        }
    }
    if (!b)
        return false;

    if (best <= TOUCHING) {
        if (bHeadChosen) {
            const QPoint oldTrail = b->trail();
            double slope = 0.0;
            const int angle = QArtifiIntelligence::getLineAngle(end, oldTrail, slope);
            b->lineHead(end, angle, slope);
            b->lineTrail(oldTrail);
            b->setHeardCrossLine(a);
        } else {
            b->lineTrail(end);
            double slope = 0.0;
            const int angle = QArtifiIntelligence::getLineAngle(b->head(), end, slope);
            b->setLineAngle(angle, slope);
            b->setTrailCrossLine(a);
        }
        return true;
    }

    QPoint cross;
    const bool hasCross = QArtifiIntelligence::calcCrossPoint(a, b, cross);
    int diff = 0;
    if (atHead) {
        if (!hasCross
            || !QArtifiIntelligence::isNearToLineHead(a->head(), a->trail(), a->getLineAngle(), cross, diff)) {
            a->setHeardCrossLine(nullptr);
            return false;
        }
        const QPoint oldTrail = a->trail();
        a->lineHead(cross, a->getLineAngle(), a->getLineSlope());
        a->lineTrail(oldTrail);
    } else {
        // Without a crossing point the trail keeps its partner and nothing moves.
        if (!hasCross)
            return true;
        if (QArtifiIntelligence::isNearToLineHead(a->head(), a->trail(), a->getLineAngle(), cross, diff)) {
            a->setTrailCrossLine(nullptr);
            return false;
        }
        a->lineTrail(cross);
    }

    const bool crossNearBHead
        = QArtifiIntelligence::isNearToLineHead(b->head(), b->trail(), b->getLineAngle(), cross, diff);
    if (crossNearBHead != bHeadChosen) {
        setJoin(a, atHead, nullptr);
        return false;
    }
    if (bHeadChosen) {
        const QPoint oldTrail = b->trail();
        b->lineHead(cross, b->getLineAngle(), b->getLineSlope());
        b->lineTrail(oldTrail);
        b->setHeardCrossLine(a);
    } else {
        b->lineTrail(cross);
        b->setTrailCrossLine(a);
    }
    return true;
}
} // namespace

bool QArtifiIntelligence::calcCross(QRecoBeeline *const *lines, int count)
{
    if (!lines || count < 2)
        return false;
    bool joined = true;
    for (int i = 0; i < count; ++i) {
        if (!lines[i])
            continue;
        if (!isJoined(lines[i], true) && !joinEnd(lines, count, i, true))
            joined = false;
        if (!isJoined(lines[i], false) && !joinEnd(lines, count, i, false))
            joined = false;
    }
    return joined;
}

bool QArtifiIntelligence::calcCrossPoint(const QRecoBeeline *a, const QRecoBeeline *b, QPoint &cross)
{
    if (!a || !b)
        return false;
    const int d = measureTransAngle(a->getLineAngle(), b->getLineAngle());
    if (d < 11 || d > 169)
        return false;
    if (a->head() == b->head() || a->head() == b->trail()) {
        cross = a->head();
        return true;
    }
    if (a->trail() == b->head() || a->trail() == b->trail()) {
        cross = a->trail();
        return true;
    }

    QPoint x;
    if (isVertical(a->getLineAngle())) {
        if (!crossVertical(a, b, x))
            return false;
    } else if (isVertical(b->getLineAngle())) {
        if (!crossVertical(b, a, x))
            return false;
    } else {
        const double slopeA = a->getLineSlope();
        const double slopeB = b->getLineSlope();
        // As in crossVertical: toCoordinate would refuse the result of this division by 0 too.
        if (slopeB == slopeA)
            return false;
        const double interceptA = a->head().y() - a->head().x() * slopeA;
        const double interceptB = b->head().y() - b->head().x() * slopeB;
        const double cx = (interceptA - interceptB) / (slopeB - slopeA);
        if (!toCoordinate(cx, x.rx()) || !toCoordinate(slopeA * cx + interceptA, x.ry()))
            return false;
    }
    if (x.x() < 0 || x.y() < 0)
        return false;
    cross = x;
    return true;
}

bool QArtifiIntelligence::isNearToLineHead(QPoint head, QPoint trail, int angle, QPoint point, int &diff)
{
    int toHead = 0;
    int toTrail = 0;
    if (isVertical(angle)) {
        toHead = std::abs(point.y() - head.y());
        toTrail = std::abs(point.y() - trail.y());
    } else {
        toHead = std::abs(point.x() - head.x());
        toTrail = std::abs(point.x() - trail.x());
    }
    diff = toTrail - toHead;
    return toHead < toTrail;
}
