/*
 * Supplies the whole-degree geometry of the recogniser and a tracker that follows one segment
 * along a stroke. Directions come from getTwoPointsAngle, and the other angle helpers compare or
 * turn them. setNewLineStartPoint has to run before isInNewLine, since it stores the point and the
 * two angles that isInNewLine tests and, on success, moves forward.
 */
#include "qartifiintelligence.h"

#include "qrecobeeline.h"
#include "safenumbers.h"

#include <QtGlobal>

#include <cmath>
#include <cstdlib>

namespace {
const double DEGREES_PER_RADIAN = 57.295779532;
// Both sides of a segment must stay under this span for it to count as drawn on purpose.
const int SHORTEST_SPAN = 21;
// A step may turn at most 30 degrees from the previous step and from the segment's first one.
const int LARGEST_TURN = 31;
} // namespace

bool QArtifiIntelligence::isWithinReach(QPoint point)
{
    return std::abs(qint64(point.x())) <= LargestCoordinate && std::abs(qint64(point.y())) <= LargestCoordinate;
}

int QArtifiIntelligence::getTwoPointsAngle(QPoint p1, QPoint p2, int &dx, int &dy, double &slope)
{
    dx = p2.x() - p1.x();
    dy = p2.y() - p1.y();
    slope = 0.0;
    // Equal points come first: a look-ahead step or a restart can meet the same point twice,
    // and 0/0 has no direction.
    if (dx == 0 && dy == 0)
        return 0;
    if (dx == 0)
        return dy < 0 ? 90 : 270;
    if (dy == 0)
        return dx > 0 ? 0 : 180;
    slope = double(dy) / double(dx);
    // The angle is truncated, and the signs of dx and dy then pick the quadrant. With atan(0.5)
    // giving 26, the step (10, -5) is 26, (-10, -5) is 154, (-10, 5) is 206 and (10, 5) is 334.
    const int deg = int(DEGREES_PER_RADIAN * std::atan(std::fabs(slope)));
    if (dx > 0 && dy < 0)
        return deg;
    if (dx < 0 && dy < 0)
        return 180 - deg;
    if (dx < 0)
        return deg + 180;
    return 360 - deg;
}

int QArtifiIntelligence::getLineAngle(QPoint p1, QPoint p2, double &slope)
{
    int dx = 0;
    int dy = 0;
    return getTwoPointsAngle(p1, p2, dx, dy, slope);
}

int QArtifiIntelligence::measureTransAngle(int a, int b)
{
    // Takes the shorter way round: 350 and 10 differ by 340, which becomes 20. The two flat values
    // 0 and 360 come out as 0 apart.
    const int d = std::abs(a - b);
    return d < 181 ? d : 360 - d;
}

int QArtifiIntelligence::measureCloseTransAngle(int a, int b)
{
    const int d = measureTransAngle(a, b);
    // Folds the result to 0 to 90, so that a line and its reverse compare equal: 10 and 175 are
    // 165 apart, which becomes 15.
    return d < 91 ? d : 180 - d;
}

int QArtifiIntelligence::measureRotationAngle(int a, int b, bool forward)
{
    const int r = forward ? a - b : b - a;
    return r < 0 ? r + 360 : r;
}

bool QArtifiIntelligence::confirmAngleRotationPos(int a1, int a2, bool &clockwise)
{
    if (a1 == a2)
        return false;
    // An exact half turn counts as not clockwise from either side. Going from 10 to 350 is
    // clockwise, because the difference of 340 is at least 181. Equal angles return earlier and
    // leave clockwise untouched.
    clockwise = (a1 <= a2 && a2 - a1 >= 181) || (a1 > a2 && a1 - a2 < 180);
    return true;
}

int QArtifiIntelligence::rightaboutAngle(int a)
{
    return a + 180 < 360 ? a + 180 : a - 180;
}

qint64 QArtifiIntelligence::twoPointDistance(QPoint p1, QPoint p2)
{
    const qint64 dx = qint64(p2.x()) - p1.x();
    const qint64 dy = qint64(p2.y()) - p1.y();
    return dx * dx + dy * dy;
}

bool QArtifiIntelligence::lineLengthIsEquality(qint64 a, qint64 b)
{
    // The arguments are squared lengths, so the quarter applies to squares: 20 and 18 pass (400 -
    // 324 = 76, limit 100), 20 and 17 do not (111).
    return std::llabs(a - b) <= qMax(a, b) / 4;
}

QRect QArtifiIntelligence::unitPointToRect(QRect rect, QPoint point)
{
    // A null rectangle stands for no points yet. Without this case the box would stretch from the
    // origin to the first point.
    if (rect.isNull())
        return QRect(point, QSize(1, 1));
    rect.setLeft(qMin(rect.left(), point.x()));
    rect.setTop(qMin(rect.top(), point.y()));
    rect.setRight(qMax(rect.right(), point.x()));
    rect.setBottom(qMax(rect.bottom(), point.y()));
    return rect;
}

bool QArtifiIntelligence::isRecoLineAdvisable(const QRecoBeeline *line)
{
    if (!line)
        return false;
    const QPoint span = line->trail() - line->head();
    return std::abs(span.x()) >= SHORTEST_SPAN || std::abs(span.y()) >= SHORTEST_SPAN;
}

int QArtifiIntelligence::roundHalfUp(double value)
{
    return SafeNumbers::toInt(value + 0.5);
}

int QArtifiIntelligence::setNewLineStartPoint(QPoint p1, QPoint p2, double &slope)
{
    m_lastPoint = p2;
    m_bStarted = true;
    m_nStartAngle = getLineAngle(p1, p2, slope);
    m_nCurAngle = m_nStartAngle;
    return m_nStartAngle;
}

bool QArtifiIntelligence::isInNewLine(QPoint point, int &angle, double &slope)
{
    if (!m_bStarted)
        return false;
    angle = getLineAngle(m_lastPoint, point, slope);
    // The second test stops a slow bend: from a start of 0, steps of 20 and 40 are each 20 apart,
    // yet 40 is too far from the start. A refused point leaves the tracker as it was, though angle
    // and slope are already written.
    if (measureTransAngle(m_nCurAngle, angle) >= LARGEST_TURN
        || measureTransAngle(m_nStartAngle, angle) >= LARGEST_TURN)
        return false;
    m_nCurAngle = angle;
    m_lastPoint = point;
    return true;
}

bool QArtifiIntelligence::canUnitLine(const QRecoBeeline *a, const QRecoBeeline *b)
{
    if (!a || !b)
        return false;
    if (measureTransAngle(a->getLineAngle(), b->getLineAngle()) > 20)
        return false;
    // Only the gap from a's trail to b's head is measured, so the order of the arguments matters.
    const QPoint gap = b->head() - a->trail();
    return std::abs(gap.x()) < 16 && std::abs(gap.y()) < 16;
}
