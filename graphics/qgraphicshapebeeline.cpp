/*
 * Draws, edits, hit-tests, stores and replays a straight segment whose two ends sit at indexes 0
 * and 1 of the inherited point list. A drag moves the second end, an edit moves either one, and
 * both pass the new position through snap(). draw() and hittest() build their geometry afresh
 * through makeLine(), so nothing derived from the ends or the caps is cached except the bounds,
 * which calcBound() sets. Methods that need both ends check the list size first and do nothing
 * with fewer than two points.
 */
#include "qgraphicshapebeeline.h"

#include "iwbobject.h"
#include "qbasefunctions.h"
#include "qreplayparam.h"
#include "safenumbers.h"
#include "tagioparam.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <cstdlib>

// One value for all lines. At 5, whole bearings from 41 to 49 degrees snap to 45, while 40 and 50
// stay free.
int QGraphicShapeBeeline::m_nMinAngle = 5;

namespace {

// The markers take pi as 3.1415: pi, its half, third, quarter and sixth, and a full turn.
constexpr double kPi = 3.1415;
// These fractions must stay in step with kPi: a marker's corners at phi + kThirdPi and phi + kPi -
// kThirdPi are symmetric about phi + kHalfPi only if kHalfPi is exactly half of kPi.
constexpr double kHalfPi = 1.57075;
constexpr double kThirdPi = 1.0471666666666668;
constexpr double kQuarterPi = 0.785375;
constexpr double kSixthPi = 0.5235833333333334;
constexpr double kTwoPi = 6.283;

// Below this length a line has no direction and carries no markers.
constexpr double kMinLength = 1e-6;

// Unit vector of angle phi in page coordinates (y down).
QPointF unit(double phi)
{
    // Zero points down the page and a quarter turn points right, hence sine for x and cosine for
    // y. Adding kHalfPi to a line's direction angle therefore gives the vector along the line.
    return QPointF(std::sin(phi), std::cos(phi));
}

// One end's marker: the shape filled in the pen colour, its outline for the hit test, and
// where the visible line ends instead of the end itself.
struct Marker
{
    QPainterPath fill;
    QPainterPath outline;
    QPointF lineEnd;
};

// The marker `cap` at `end`; `phi` is the line's direction angle for the first end and that
// angle turned by a half turn for the second, so that both ends are mirror images.
Marker makeMarker(QPointF end, double phi, int cap, double size, double width)
{
    // Points from this end towards the other one. The second end gets phi turned by a half turn,
    // so the same formula serves both.
    const QPointF inward = unit(phi + kHalfPi);
    const QPointF backward = unit(phi + kPi + kHalfPi);
    Marker m;
    m.fill.setFillRule(Qt::WindingFill);
    m.lineEnd = end;
    switch (cap) {
    case CAP_ARROW: {
        // The two corners lie 30 degrees either side of the line, giving an equilateral triangle
        // with its tip on the end. For a pen width of 3, size is 24, the sides are 12 and the line
        // stops 12 * cos(30°), about 10.4, short of the tip, at the middle of the base.
        const QPointF c1 = end + size / 2 * unit(phi + kThirdPi);
        const QPointF c2 = end + size / 2 * unit(phi + kPi - kThirdPi);
        m.fill.addPolygon(QPolygonF({c1, c2, end}));
        m.fill.closeSubpath();
        m.outline.moveTo(c1);
        m.outline.lineTo(c2);
        m.lineEnd = end + size / 2 * std::cos(kSixthPi) * inward;
        break;
    }
    case CAP_SQUARE: {
        // The corners lie size / 6 from the end, which is the square's centre; k3 and k4 are k1
        // and k2 mirrored through it, so the order runs around the perimeter. With a pen width of
        // 3 that distance is 4, and the line stops about 2.8 inward, on the near side.
        const QPointF k1 = end + size / 6 * unit(phi + kQuarterPi);
        const QPointF k2 = end + size / 6 * unit(phi + kPi - kQuarterPi);
        const QPointF k3 = end - size / 6 * unit(phi + kQuarterPi);
        const QPointF k4 = end - size / 6 * unit(phi + kPi - kQuarterPi);
        const QPolygonF corners({k1, k2, k3, k4});
        m.fill.addPolygon(corners);
        m.fill.closeSubpath();
        m.outline.addPolygon(corners);
        m.lineEnd = end + size / 6 * std::cos(kQuarterPi) * inward;
        break;
    }
    case CAP_ROUND: {
        // The disc goes through whole-number coordinates, so it can sit a fraction of a unit off
        // the end. Its diameter is size / 4, twice the pen width, and the line stops one radius
        // inward.
        const QRectF disc(QRect(SafeNumbers::toInt(end.x() - size / 8), SafeNumbers::toInt(end.y() - size / 8),
            SafeNumbers::toInt(size / 4), SafeNumbers::toInt(size / 4)));
        m.fill.addEllipse(disc);
        m.outline.addEllipse(disc);
        m.lineEnd = end + size / 8 * inward;
        break;
    }
    case CAP_DIAMOND: {
        // A rhombus from the end to the tip, with its tip cut off where the line joins. The points
        // q1 and q2 lie one pen width back from the tip, 30 degrees either side, so the cut edge
        // is exactly as wide as the pen. For a width of 3 the tip is about 10.4 inward and the
        // cut, where the line ends, about 7.8.
        const QPointF p1 = end + size / 4 * unit(phi + kThirdPi);
        const QPointF p2 = end + size / 4 * unit(phi + kPi - kThirdPi);
        const QPointF tip = end + 2 * (size / 4) * std::cos(kSixthPi) * inward;
        const QPointF q1 = tip + width * unit(phi + kPi + kThirdPi);
        const QPointF q2 = tip + width * unit(phi - kThirdPi);
        m.fill.addPolygon(QPolygonF({end, p2, q1, q2, p1}));
        m.fill.closeSubpath();
        m.outline.addPolygon(QPolygonF({p1, p2, tip}));
        m.lineEnd = tip + width * std::cos(kSixthPi) * backward;
        break;
    }
    default:
        break;
    }
    return m;
}

// The line from a to b with its markers.
struct LineShape
{
    Marker start;
    Marker end;
};

LineShape makeLine(QPointF a, QPointF b, int startCap, int endCap, double width)
{
    LineShape line;
    // Set before the length check, so a line too short to have a direction still gets valid ends
    // and empty markers.
    line.start.lineEnd = a;
    line.end.lineEnd = b;
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (length < kMinLength)
        return line;
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp. acos
    // cannot tell up from down, so lines going down or level take the complement to a full turn:
    // from (0,0) to (0,10) it gives a quarter turn, and theta becomes three quarters.
    double theta = std::acos(qBound(-1.0, (b.x() - a.x()) / length, 1.0));
    if (b.y() - a.y() >= 0)
        theta = kTwoPi - theta;
    const double size = 8 * width;
    line.start = makeMarker(a, theta, startCap, size, width);
    line.end = makeMarker(b, theta + kPi, endCap, size, width);
    return line;
}

} // namespace

QGraphicShapeBeeline::QGraphicShapeBeeline()
{
    m_nCanModifyItems = 59;
}

QGraphicShapeBeeline::~QGraphicShapeBeeline() = default;

QString QGraphicShapeBeeline::getGraphicSubType() const
{
    return QStringLiteral("beeline");
}

IGraphicBase *QGraphicShapeBeeline::clone()
{
    QGraphicShapeBeeline *copy = new QGraphicShapeBeeline;
    cloneShape(copy);
    return copy;
}

bool QGraphicShapeBeeline::hasMarker() const
{
    return m_shapProp.pen.nStartCap != CAP_NONE || m_shapProp.pen.nEndCap != CAP_NONE;
}

QPointF QGraphicShapeBeeline::snap(QPointF point, QPointF anchor)
{
    // The static tolerance is used as it stands here; only editPointF() limits it first.
    const int m = m_nMinAngle;
    if (m <= 0)
        return point;
    const float bearing = QBaseFunctions::getRotateAngle(anchor, point);
    // The remainder is the distance past the last multiple of 45. Remainders from m to 45 - m
    // leave the point alone; from a tolerance of 23 up that range is empty and every bearing
    // snaps.
    const int r = SafeNumbers::toInt(bearing) % 45;
    if (r >= m && m <= 45 - r)
        return point;

    // On a diagonal both offsets become the mean of the two distances, which keeps the end near
    // the pointer. From anchor (0,0), the point (100,-94) gives s = 97 and snaps to (97,-97).
    const int s
        = (std::abs(SafeNumbers::toInt(point.x() - anchor.x())) + std::abs(SafeNumbers::toInt(point.y() - anchor.y())))
        / 2;
    const float fm = float(m);
    // The tests run in rising order, and each relies on the earlier ones having failed. They take
    // bearing 0 as straight up and count clockwise, so the first test needs two parts to catch
    // both sides of 0.
    if (bearing < fm || bearing > 360 - fm)
        return QPointF(anchor.x(), point.y());
    if (bearing < fm + 45)
        return anchor + QPointF(s, -s);
    if (bearing < fm + 90)
        return QPointF(point.x(), anchor.y());
    if (bearing < fm + 135)
        return anchor + QPointF(s, s);
    if (bearing < fm + 180)
        return QPointF(anchor.x(), point.y());
    if (bearing < fm + 225)
        return anchor + QPointF(-s, s);
    if (bearing < fm + 270)
        return QPointF(point.x(), anchor.y());
    if (bearing < fm + 315)
        return anchor + QPointF(-s, -s);
    return point;
}

void QGraphicShapeBeeline::mousePress(QPointF point)
{
    startDrag(point, 2);
}

void QGraphicShapeBeeline::mouseMove(QPointF point)
{
    if (m_listPoints.size() < 2)
        return;
    const QPointF a = m_listPoints.at(0);
    // The old end must be read before the list is updated below: the update area joins the old and
    // new boxes so that the previous position is repainted too.
    const QPointF old = m_listPoints.at(1);
    const QPointF p = snap(point, a);

    QRectF newBox = QRectF(QPointF(SafeNumbers::toInt(a.x()), SafeNumbers::toInt(a.y())),
        QPointF(SafeNumbers::toInt(p.x()), SafeNumbers::toInt(p.y())))
                        .normalized();
    // A level or upright line has a box without area, so it is widened to keep it from vanishing
    // in the union.
    if (newBox.width() <= 0 || newBox.height() <= 0)
        newBox.adjust(-2, -2, 2, 2);
    QRect oldBox = QRect(QPoint(SafeNumbers::toInt(a.x()), SafeNumbers::toInt(a.y())),
        QPoint(SafeNumbers::toInt(old.x()), SafeNumbers::toInt(old.y())))
                       .normalized();
    if (oldBox.isEmpty())
        oldBox.adjust(-2, -2, 2, 2);
    // Markers reach further sideways than the pen, so the margin is doubled. With a
    // wholePenWidth() of 3 it grows from 8 to 16.
    qreal n = wholePenWidth() + 5;
    if (hasMarker())
        n *= 2;
    m_rectUpdate = newBox.united(QRectF(oldBox)).adjusted(-n, -n, n, n);
    m_listPoints[1] = p;
}

void QGraphicShapeBeeline::mouseRelease(QPointF)
{
    // The bounds must be current before they are copied as the update area.
    calcBound();
    m_rectUpdate = m_rectGraphic;
}

void QGraphicShapeBeeline::calcBound()
{
    if (m_listPoints.isEmpty())
        return;
    QGraphicShape::calcBound();
    // The caps are read here, so a changed marker shows in the bounds only after the next
    // calcBound().
    if (hasMarker()) {
        const qreal w = wholePenWidth();
        m_rectGraphic.adjust(-w, -w, w, w);
    }
}

int QGraphicShapeBeeline::modifyGraphicProp(const QString &name, int value)
{
    // Returns the value being replaced. The new one is stored unchecked; a cap that makeMarker()
    // has no case for draws a plain end.
    if (name == QLatin1String("marker-start")) {
        const int old = m_shapProp.pen.nStartCap;
        m_shapProp.pen.nStartCap = value;
        return old;
    }
    if (name == QLatin1String("marker-end")) {
        const int old = m_shapProp.pen.nEndCap;
        m_shapProp.pen.nEndCap = value;
        return old;
    }
    return QGraphicShape::modifyGraphicProp(name, value);
}

void QGraphicShapeBeeline::setStartCapStyle(LineCapStyle cap)
{
    m_shapProp.pen.nStartCap = cap;
}

LineCapStyle QGraphicShapeBeeline::getStartCapStyle()
{
    return LineCapStyle(m_shapProp.pen.nStartCap);
}

void QGraphicShapeBeeline::setEndCapStyle(LineCapStyle cap)
{
    m_shapProp.pen.nEndCap = cap;
}

LineCapStyle QGraphicShapeBeeline::getEndCapStyle()
{
    return LineCapStyle(m_shapProp.pen.nEndCap);
}

QColor QGraphicShapeBeeline::getFillColor()
{
    return QColor(Qt::transparent);
}

int QGraphicShapeBeeline::getEditPoints(QList<QPointF> &points)
{
    if (m_listPoints.size() >= 2) {
        points.append(m_listPoints.at(0));
        points.append(m_listPoints.at(1));
    }
    // Counts the whole list, including points the caller had already put in it, since the ends are
    // appended without clearing.
    return int(points.size());
}

void QGraphicShapeBeeline::drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom)
{
    if (m_listPoints.isEmpty())
        return;
    // Restoring the background wipes the previous drag frame. It has to happen before the painter
    // opens, because a pixmap cannot be assigned to while it is being painted on.
    page = back;
    calcBound();
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (view)
        painter.setClipRect(*view, Qt::ReplaceClip);
    const qreal z = zoom > 0 ? zoom : 1.0;
    painter.scale(z, z);
    draw(&painter, view, true);
}

void QGraphicShapeBeeline::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    painter->save();
    setGraphicsTransform(painter);
    QPen pen = outlinePen();
    // A flat cap stops the line exactly at lineEnd; a round or square one would run on into the
    // marker, or past an unmarked end.
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    if (antialias)
        painter->setRenderHint(QPainter::Antialiasing, true);

    if (m_listPoints.size() >= 2) {
        const LineShape line = makeLine(m_listPoints.at(0), m_listPoints.at(1), m_shapProp.pen.nStartCap,
            m_shapProp.pen.nEndCap, m_shapProp.pen.fWidth);
        // Markers are filled without an outline, which would otherwise enlarge them by half the
        // pen width on each side.
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(m_shapProp.pen.color, Qt::SolidPattern));
        painter->drawPath(line.start.fill);
        painter->drawPath(line.end.fill);

        QPainterPath path(line.start.lineEnd);
        path.lineTo(line.end.lineEnd);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
    }
    // Restored first, so that the base class draws with the caller's transform and pen instead of
    // the line's own.
    painter->restore();
    QGraphicBase::draw(painter, clip, antialias);
}

int QGraphicShapeBeeline::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    if (link != 0)
        return link;
    if (m_listPoints.size() < 2)
        return 0;
    const QPointF local = LP2GP(point);
    const QPointF a = m_listPoints.at(0);
    const QPointF b = m_listPoints.at(1);
    const LineShape line = makeLine(a, b, m_shapProp.pen.nStartCap, m_shapProp.pen.nEndCap, m_shapProp.pen.fWidth);
    // The path runs the full way from a to b, not between the shortened ends, so the stretch
    // covered by a marker can be hit as well. The moveTo() keeps that segment from starting at the
    // last marker point. The extra 8 makes thin lines easier to pick.
    QPainterPath path;
    path.addPath(line.start.outline);
    path.addPath(line.end.outline);
    path.moveTo(a);
    path.lineTo(b);
    return strokeContains(path, 8 + m_shapProp.pen.fWidth, local) ? bodyHitCode() : 0;
}

void QGraphicShapeBeeline::editPointF(int index, QPointF point)
{
    // -1 stands for the edit point already recorded in m_nEditPointIndex.
    if (index == -1)
        index = m_nEditPointIndex;
    if ((index != 0 && index != 1) || m_listPoints.size() < 2)
        return;
    // Snapping happens in the shape's own frame, where the stored ends are, so the point is
    // converted first.
    QPointF p = LP2GP(point);
    if (m_nMinAngle > 0) {
        // A tolerance above 20 is put back to 5 for every line, not just for this one.
        if (m_nMinAngle > 20)
            m_nMinAngle = 5;
        // The opposite end is the anchor: 1 - index turns 0 into 1 and 1 into 0.
        p = snap(p, m_listPoints.at(1 - index));
    }
    m_listPoints[index] = p;
    reboundAfterEdit();
}

int QGraphicShapeBeeline::invoke(unsigned int id, void *data, unsigned int param)
{
    if (id == 1) {
        // Changes the tolerance for all lines. A value above 20 holds for drawing new lines until
        // an end is next edited.
        m_nMinAngle = int(param);
        return 0;
    }
    return QGraphicShape::invoke(id, data, param);
}

void QGraphicShapeBeeline::replay(QPainter *painter, QReplayParam *replay)
{
    if (!painter || !replay || replay->isStop() || m_listPoints.size() < 2)
        return;
    // Each frame overwrites the second end and draws the shortened line, so the real points are
    // kept here and put back afterwards. The frames take their start and target from this copy,
    // which those writes do not touch.
    const QList<QPointF> saved = m_listPoints;
    QRectF bound = m_rectGraphic;
    replayFrames(painter, replay, saved.at(0), saved.at(1), [&](QPointF cur, int) {
        m_listPoints[1] = cur;
        draw(painter, &bound, true);
    });
    m_listPoints = saved;
}

bool QGraphicShapeBeeline::save(tagIoParam *io)
{
    if (!QGraphicShape::save(io))
        return false;
    // With fewer than two points the element is saved without coordinates, and that still counts
    // as success.
    if (m_listPoints.size() < 2)
        return true;
    // The cast is unchecked: pNode must hold an IWBObject.
    IWBObject *element = static_cast<IWBObject *>(io->pNode);
    element->setWBObjectAttribute(QStringLiteral("x1"), float(m_listPoints.at(0).x()));
    element->setWBObjectAttribute(QStringLiteral("y1"), float(m_listPoints.at(0).y()));
    element->setWBObjectAttribute(QStringLiteral("x2"), float(m_listPoints.at(1).x()));
    element->setWBObjectAttribute(QStringLiteral("y2"), float(m_listPoints.at(1).y()));
    return true;
}

bool QGraphicShapeBeeline::read(tagIoParam *io)
{
    if (!QGraphicShape::read(io))
        return false;
    IWBObject *element = static_cast<IWBObject *>(io->pNode);
    // The zeros stand for any coordinate the element does not supply.
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    element->getWBObjectAttribute(QStringLiteral("x1"), x1);
    element->getWBObjectAttribute(QStringLiteral("y1"), y1);
    element->getWBObjectAttribute(QStringLiteral("x2"), x2);
    element->getWBObjectAttribute(QStringLiteral("y2"), y2);
    // A damaged line is dropped by the page, but must stay safe to draw until then.
    if (!isReadPointListSane({x1, y1, x2, y2}))
        return false;
    // The list is replaced only once all four values have passed the check, and the bounds are
    // completed from the new ends afterwards.
    m_listPoints = {QPointF(x1, y1), QPointF(x2, y2)};
    completeReadBound();
    return true;
}
