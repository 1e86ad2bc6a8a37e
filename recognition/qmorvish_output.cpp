/*
 * Turns the recognised shape into corner points, a turning angle and a bounding box. getShapePoint
 * checks the caller's buffer and hands over to one method per shape type. Most four-sided shapes
 * start from one chosen side and its two neighbours, from which three corners are taken or
 * derived; the fourth completes the parallelogram. Those corners may then be put in clockwise
 * order and turned about the centre of m_rectShape. Screen coordinates are used throughout, so y
 * grows downwards.
 */
#include "qmorvish.h"

#include "qrecobeeline.h"
#include "safenumbers.h"

#include <cmath>
#include <utility>

namespace {
const double OUTPUT_DEGREES_PER_RADIAN = 57.295779532;

// The side at the trail of line, pointing away from that corner; whether turning from line to it
// the short way goes clockwise on the screen.
bool turnsClockwiseAtTrail(const QRecoBeeline *line, const QRecoBeeline *trailSide)
{
    int aT = trailSide->getLineAngle();
    // A stored angle runs from head to trail. If the side does not start at this corner, its angle
    // points into the corner and has to be reversed. The comparison needs joined ends to hold
    // exactly the same point.
    if (trailSide->head() != line->trail())
        aT = QArtifiIntelligence::rightaboutAngle(aT);
    bool clockwise = true;
    QArtifiIntelligence::confirmAngleRotationPos(line->getLineAngle(), aT, clockwise);
    return clockwise;
}

// The direction of the side at the head of line, pointing away from that corner.
int awayFromHead(const QRecoBeeline *line, const QRecoBeeline *headSide)
{
    const int aH = headSide->getLineAngle();
    return headSide->head() == line->head() ? aH : QArtifiIntelligence::rightaboutAngle(aH);
}

// Turns (x, y) about centre by radians, counterclockwise on the screen for a positive value.
QPoint turned(QPoint point, QPoint centre, double radians)
{
    const float dx = float(point.x() - centre.x());
    const float dy = float(point.y() - centre.y());
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The signs allow for y growing downwards: (10,0) turned by a quarter turn about (0,0) becomes
    // (0,-10), which is straight above the centre.
    return QPoint(SafeNumbers::toInt(centre.x() + dx * c + dy * s), SafeNumbers::toInt(centre.y() - dx * s + dy * c));
}

} // namespace

// Four corners p0, second, p1 + (second - p0), p1 from an empty corner list.
void QMorvish::storeQuadrilateral(QPoint *points, QPoint p0, QPoint second, QPoint p1)
{
    // From p0 (0,0), second (0,5) and p1 (10,0) the third corner is (10,5), and the four follow
    // each other around the outline. A corner equal to an earlier one is not stored again.
    const QPoint corners[] = {p0, second, p1 + (second - p0), p1};
    int n = 0;
    for (const QPoint &corner : corners) {
        if (addToArrayPt(points, n, corner))
            ++n;
    }
}

// Writes to slot n, which must exist, unless the point is already among the first n. The caller
// raises n only on true.
bool QMorvish::addToArrayPt(QPoint *points, int n, QPoint point)
{
    for (int i = 0; i < n; ++i) {
        if (points[i] == point)
            return false;
    }
    points[n] = point;
    return true;
}

void QMorvish::flipPointArrayPt(QPoint *points, int n)
{
    if (n < 3)
        return;
    // Reverses the direction around the outline while the first corner stays first.
    std::swap(points[1], points[3]);
}

void QMorvish::antiClockwise(QPoint *points, int n, QPoint centre, float angle)
{
    if (n < 1 || angle == 0.0f)
        return;
    const double radians = angle / OUTPUT_DEGREES_PER_RADIAN;
    for (int i = 0; i < n; ++i)
        points[i] = turned(points[i], centre, radians);
}

void QMorvish::adjustDiamonArrayPt(QPoint *points)
{
    const QPoint a = points[0];
    const QPoint b = points[1];
    const QPoint c = points[2];
    const QPoint d = points[3];
    // Makes the higher of the second and fourth corners the first one, keeping the order around
    // the outline. With b.y 0 and d.y 10 the result is b, c, d, a; at equal heights d comes first.
    if (b.y() < d.y()) {
        points[0] = b;
        points[1] = c;
        points[2] = d;
        points[3] = a;
    } else {
        points[0] = d;
        points[1] = a;
        points[2] = b;
        points[3] = c;
    }
}

// The earliest segment wins a tie. An empty list gives null, which getQuadSides turns into a
// failure.
QRecoBeeline *QMorvish::getClosestToHorizontalLine() const
{
    QRecoBeeline *best = nullptr;
    int bestAngle = 0;
    for (QRecoBeeline *line : m_lines) {
        const int a = QArtifiIntelligence::measureCloseTransAngle(0, line->getLineAngle());
        if (!best || a < bestAngle) {
            best = line;
            bestAngle = a;
        }
    }
    return best;
}

// Judges each side by the direction from its head to an end of the side joined at its trail, not
// by its own direction. Sides with a free trail are passed over, and null is returned if none is
// left.
QRecoBeeline *QMorvish::getHorzSymmetricalLine() const
{
    QRecoBeeline *best = nullptr;
    int bestAngle = 0;
    for (QRecoBeeline *line : m_lines) {
        const QRecoBeeline *trailSide = line->getTrailCrossLine();
        if (!trailSide)
            continue;
        const QPoint p = line->head();
        const QPoint q = trailSide->trail() != p ? trailSide->trail() : trailSide->head();
        double slope = 0.0;
        const int diagonal = QArtifiIntelligence::getLineAngle(p, q, slope);
        const int a = QArtifiIntelligence::measureCloseTransAngle(0, diagonal);
        if (!best || a < bestAngle) {
            best = line;
            bestAngle = a;
        }
    }
    return best;
}

QRect QMorvish::getPointBound(const QPoint *points, int n, float angle)
{
    QRect box(0, 0, 0, 0);
    if (n <= 1)
        return box;
    for (int i = 0; i < n; ++i)
        box = QArtifiIntelligence::unitPointToRect(box, points[i]);
    if (angle == 0.0f)
        return box;
    // Fixed before the second pass, because box goes on changing there. The minus sign turns the
    // points the opposite way to antiClockwise.
    const QPoint centre = box.center();
    const double radians = -angle / OUTPUT_DEGREES_PER_RADIAN;
    for (int i = 0; i < n; ++i)
        box = QArtifiIntelligence::unitPointToRect(box, turned(points[i], centre, radians));
    return box;
}

QPoint QMorvish::shapeBoxCentre() const
{
    const QRect &box = m_rectShape;
    // Half the extent is rounded down: left 10 and right 15 give 12.
    return QPoint(box.left() + ((box.right() - box.left()) >> 1), box.top() + ((box.bottom() - box.top()) >> 1));
}

bool QMorvish::getEllipseArrayPt(QPoint *points) const
{
    points[0] = m_rectShape.topLeft();
    points[1] = m_rectShape.bottomRight();
    return true;
}

bool QMorvish::getCircelArrayPt(QPoint *points) const
{
    // The width is used for both directions, so the two points span a square: left 10, right 50
    // and top 20 give (50,60) as the second point, whatever the bottom is.
    const int d = m_rectShape.right() - m_rectShape.left();
    points[0] = m_rectShape.topLeft();
    points[1] = m_rectShape.topLeft() + QPoint(d, d);
    return true;
}

bool QMorvish::getTrialArrayPt(QPoint *points) const
{
    if (m_lines.size() != 3)
        return false;
    const QRecoBeeline *first = m_lines.first();
    const QRecoBeeline *headSide = first->getHeardCrossLine();
    if (!headSide || !first->getTrailCrossLine())
        return false;
    int n = 0;
    if (addToArrayPt(points, n, first->head()))
        ++n;
    if (addToArrayPt(points, n, first->trail()))
        ++n;
    // One end of the head side is the corner it shares with the first side and is refused as a
    // duplicate; the other end is the third corner.
    if (!addToArrayPt(points, n, headSide->head()))
        addToArrayPt(points, n, headSide->trail());
    return true;
}

bool QMorvish::getQuadSides(const QRecoBeeline *line, QuadSides &sides) const
{
    if (m_lines.size() != 4 || !line)
        return false;
    sides.line = line;
    sides.headSide = line->getHeardCrossLine();
    sides.trailSide = line->getTrailCrossLine();
    return sides.headSide && sides.trailSide;
}

// The corner of the head side that is not the base side's head.
static QPoint farEndOfHeadSide(const QRecoBeeline *line, const QRecoBeeline *headSide)
{
    return headSide->head() != line->head() ? headSide->head() : headSide->trail();
}

// Corners arrive with the base side last, so they run against its direction. For a base
// (0,0)-(10,0) and a trail side down to (10,5) the turn is clockwise but the stored order (0,0),
// (0,5), (10,5), (10,0) is not; the flip gives (0,0), (10,0), (10,5), (0,5).
void QMorvish::orientCorners(QPoint *points, const QuadSides &sides, float angle) const
{
    // Clockwise as seen on the screen, then turned about the shape box's centre.
    if (turnsClockwiseAtTrail(sides.line, sides.trailSide))
        flipPointArrayPt(points, 4);
    antiClockwise(points, 4, shapeBoxCentre(), angle);
}

bool QMorvish::getRectArrayPt(QPoint *points, float &angle, bool toAxis) const
{
    QuadSides sides;
    if (!getQuadSides(getClosestToHorizontalLine(), sides))
        return false;
    const QRecoBeeline *line = sides.line;
    const QPoint p0 = line->head();
    QPoint r;
    QArtifiIntelligence::getSquareOffsetPoint(
        p0, line->getLineAngle(), line->getLineSlope(), farEndOfHeadSide(line, sides.headSide), r);
    storeQuadrilateral(points, p0, r, line->trail());
    // Without toAxis the corners keep their drawn position and order, and angle keeps the value
    // the caller gave it.
    if (!toAxis)
        return true;
    angle = float(QArtifiIntelligence::getZeroRotateToLineAngle(line->getLineAngle()));
    orientCorners(points, sides, angle);
    return true;
}

// The angle stays 0, so orientCorners can only change the order of the corners and does not turn
// them.
bool QMorvish::getParalleArrayPt(QPoint *points, float &angle) const
{
    angle = 0.0f;
    QuadSides sides;
    if (!getQuadSides(getClosestToHorizontalLine(), sides))
        return false;
    const QRecoBeeline *line = sides.line;
    storeQuadrilateral(points, line->head(), farEndOfHeadSide(line, sides.headSide), line->trail());
    orientCorners(points, sides, angle);
    return true;
}

bool QMorvish::getSquareArrayPt(QPoint *points, float &angle) const
{
    QuadSides sides;
    if (!getQuadSides(getClosestToHorizontalLine(), sides))
        return false;
    const QRecoBeeline *line = sides.line;
    const QPoint p0 = line->head();
    // The size comes from the base side alone. The head side only tells on which side of the base
    // the square lies.
    const qint64 side2 = QArtifiIntelligence::twoPointDistance(p0, line->trail());
    bool towardsHeadSide = false;
    QArtifiIntelligence::confirmAngleRotationPos(
        line->getLineAngle(), awayFromHead(line, sides.headSide), towardsHeadSide);
    QPoint r;
    QArtifiIntelligence::getSquareOffsetPoint(
        p0, line->getLineAngle(), line->getLineSlope(), towardsHeadSide, side2, r);
    storeQuadrilateral(points, p0, r, line->trail());
    angle = float(QArtifiIntelligence::getZeroRotateToLineAngle(line->getLineAngle()));
    orientCorners(points, sides, angle);
    return true;
}

bool QMorvish::getDiamondArrayPt(QPoint *points, float &angle, bool toAxis) const
{
    QuadSides sides;
    if (!getQuadSides(getHorzSymmetricalLine(), sides))
        return false;
    const QPoint p0 = sides.line->head();
    const QPoint p1 = sides.line->trail();
    QPoint r;
    // The second corner lies in the direction of the head side but at the length of the base side,
    // which makes all four sides equal.
    QArtifiIntelligence::getOffsetPoint(p0, awayFromHead(sides.line, sides.headSide), sides.headSide->getLineSlope(),
        QArtifiIntelligence::twoPointDistance(p0, p1), r);
    storeQuadrilateral(points, p0, r, p1);
    if (!toAxis)
        return true;
    double slope = 0.0;
    // The corner opposite p0, so the angle is that of a diagonal and not of a side.
    const QPoint s = p1 + (r - p0);
    angle = float(QArtifiIntelligence::getZeroRotateToLineAngle(QArtifiIntelligence::getLineAngle(p0, s, slope)));
    orientCorners(points, sides, angle);
    adjustDiamonArrayPt(points);
    return true;
}

bool QMorvish::getHexagonArrPt(QPoint *points, float &angle) const
{
    angle = 0.0f;
    if (m_lines.size() < 6)
        return false;
    int n = 0;
    // Heads alone are enough for a closed outline. They are taken in list order, and segments
    // after the sixth are ignored.
    for (int i = 0; i < 6; ++i) {
        if (addToArrayPt(points, n, m_lines.at(i)->head()))
            ++n;
    }
    return true;
}

// On entry count is the capacity of points, on return the number of points of the shape. It stays
// 0, with bound untouched, when the buffer is missing or too small or the shape cannot be built.
void QMorvish::getShapePoint(QPoint *points, int &count, float &angle, bool toAxis, QRect *bound) const
{
    const int capacity = count;
    angle = 0.0f;
    count = 0;
    const int needed = pointCountOf(m_nType);
    if (!points || needed == 0 || capacity < needed)
        return;
    bool written = false;
    switch (m_nType) {
    case RECO_LINE:
        written = !m_lines.isEmpty();
        if (written) {
            points[0] = m_lines.first()->head();
            points[1] = m_lines.first()->trail();
        }
        break;
    case RECO_ELLIPSE:
        written = getEllipseArrayPt(points);
        break;
    case RECO_CIRCLE:
        written = getCircelArrayPt(points);
        break;
    case RECO_TRIANGLE:
        written = getTrialArrayPt(points);
        break;
    case RECO_RECTANGLE:
        written = getRectArrayPt(points, angle, toAxis);
        break;
    case RECO_PARALLELOGRAM:
        written = getParalleArrayPt(points, angle);
        break;
    case RECO_SQUARE:
        written = getSquareArrayPt(points, angle);
        break;
    case RECO_DIAMOND:
        written = getDiamondArrayPt(points, angle, toAxis);
        break;
    case RECO_HEXAGON:
        written = getHexagonArrPt(points, angle);
        break;
    default:
        break;
    }
    if (!written)
        return;
    count = needed;
    // The points may already be turned by angle, so getPointBound needs the same angle to turn
    // them back.
    if (bound)
        *bound = getPointBound(points, count, angle);
}
