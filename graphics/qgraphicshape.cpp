/*
 * Keeps the pen, fill and vertices of a geometric shape and derives its bound, fill region, hit
 * tests, replay frames and stored form from them. Vertices are in the object's own frame;
 * setGraphicsTransform() takes them to the page, so work in page coordinates, such as clipping,
 * comes before that call. After a change of vertices the bound must be computed again, and
 * reboundAfterEdit() also corrects the translation. replay() asks getDrawPoints() for the drag
 * corners, and replayFrames() moves a point between them while calcPoints() rebuilds the vertices.
 */
#include "qgraphicshape.h"

#include "ipelanor.h"
#include "iwbobject.h"
#include "qbasefunctions.h"
#include "qgparam.h"
#include "qreplayparam.h"
#include "safenumbers.h"
#include "tagioparam.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <limits>

// One value for all shapes, not one per object, so it must suit the shape being edited when -1 is
// passed.
int QGraphicShape::m_nEditPointIndex = 0;

namespace {

// Area below which what is left of a fill region counts as nothing (float slivers of the
// clipping).
constexpr qreal kEmptyArea = 1e-3;

// Shoelace sum: the cross products of neighbouring points add up to twice the signed area, and
// fabs() makes the winding direction irrelevant. The square (0,0), (2,0), (2,2), (0,2) sums 0 + 4
// + 4 + 0 = 8 and gives 4.
qreal polygonArea(const QPolygonF &polygon)
{
    qreal area = 0;
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF &a = polygon.at(i);
        const QPointF &b = polygon.at((i + 1) % polygon.size());
        area += a.x() * b.y() - b.x() * a.y();
    }
    return std::fabs(area) / 2;
}

// The side of a line that a clip keeps: the points where nx * x + ny * y + c >= 0.
struct FillHalfPlane
{
    qreal nx = 0;
    qreal ny = 0;
    qreal c = 0;

    // The normal is not of unit length, so the value is a distance scaled by the edge's length:
    // use its sign or a ratio, not the number itself.
    qreal at(QPointF p) const { return nx * p.x() + ny * p.y() + c; }
    FillHalfPlane flipped() const { return {-nx, -ny, -c}; }
};

// The half-plane on the left of the directed line a-b.
FillHalfPlane leftOf(QPointF a, QPointF b)
{
    const qreal nx = a.y() - b.y();
    const qreal ny = b.x() - a.x();
    // c makes the line pass through a. For a = (0,0) and b = (10,0) the result is nx = 0, ny = 10,
    // c = 0, which keeps y >= 0.
    return {nx, ny, -(nx * a.x() + ny * a.y())};
}

// The polygon cut to one side of a line. Each point keeps its winding number on the kept
// side (what lies beyond is replaced by a stretch of the line), so an odd-even polygon, convex
// or not, keeps its odd-even inside there.
QPolygonF clipToHalfPlane(const QPolygonF &polygon, const FillHalfPlane &side)
{
    QPolygonF out;
    const int n = int(polygon.size());
    out.reserve(n + 2);
    for (int i = 0; i < n; ++i) {
        const QPointF &p = polygon.at(i);
        const QPointF &q = polygon.at((i + 1) % n);
        const qreal dp = side.at(p);
        const qreal dq = side.at(q);
        if (dp >= 0)
            out.append(p);
        if ((dp >= 0) != (dq >= 0)) {
            // The signs differ here, so dp - dq cannot be zero: dp = 3 and dq = -1 give t = 0.75,
            // three quarters of the way from p to q.
            const qreal t = dp / (dp - dq);
            out.append(p + (q - p) * t);
        }
    }
    return out;
}

bool isEmptyPiece(const QPolygonF &piece)
{
    return piece.size() < 3 || polygonArea(piece) < kEmptyArea;
}

// The four sides of the band of `width` that the outline of the edge a-b covers (exactly as
// long as the edge), each as the half-plane holding the band; empty for an edge of no length.
QList<FillHalfPlane> edgeBandSides(QPointF a, QPointF b, qreal width)
{
    const QPointF d = b - a;
    const qreal length = std::hypot(d.x(), d.y());
    // Negated comparisons, so that NaN also ends here; a zero length would divide by zero below.
    if (!(length > 0) || !(width > 0))
        return {};
    const QPointF u = d / length;
    // n reaches half the width to one side. For a = (0,0), b = (10,0) and width 2 it is (0,1), and
    // the four half-planes hold y >= -1, y <= 1, x >= 0 and x <= 10.
    const QPointF n(-u.y() * width / 2, u.x() * width / 2);
    // Each side as "inside when >= 0": two along the edge, one across each end.
    return {leftOf(a - n, b - n), leftOf(b + n, a + n), leftOf(a + n, a - n), leftOf(b - n, b + n)};
}

// Whether the whole piece lies outside the band: beyond one of its sides.
bool clearOfBand(const QPolygonF &piece, const QList<FillHalfPlane> &band)
{
    for (const FillHalfPlane &side : band) {
        bool beyond = true;
        for (const QPointF &p : piece) {
            // Strictly greater: a piece that only touches the band's side shares no area with it
            // and stays whole.
            if (side.at(p) > 0) {
                beyond = false;
                break;
            }
        }
        if (beyond)
            return true;
    }
    return false;
}

// The pieces less the band. What lies outside a convex band is split into parts that do not
// overlap: beyond its first side; within it but beyond the second; and so on. Only plain
// half-plane clips are used: exact on any coordinates, where a general path subtraction is
// not (it lost whole fills when a corner fell on a band's end).
QList<QPolygonF> subtractBand(const QList<QPolygonF> &pieces, const QList<FillHalfPlane> &band)
{
    QList<QPolygonF> out;
    for (const QPolygonF &piece : pieces) {
        if (clearOfBand(piece, band)) {
            out.append(piece);
            continue;
        }
        // `inside` shrinks side by side; the part beyond a side is taken first, because the next
        // clip drops it. What remains after the last side lies under the outline and is not added.
        QPolygonF inside = piece;
        for (const FillHalfPlane &side : band) {
            const QPolygonF beyond = clipToHalfPlane(inside, side.flipped());
            if (!isEmptyPiece(beyond))
                out.append(beyond);
            inside = clipToHalfPlane(inside, side);
            if (isEmptyPiece(inside))
                break;
        }
    }
    return out;
}

} // namespace

QGraphicShape::QGraphicShape()
{
    m_shapProp.pen.fWidth = 2.0f;
    m_shapProp.pen.color = Qt::black;
    m_shapProp.pen.nStartCap = CAP_NONE;
    m_shapProp.pen.nEndCap = CAP_NONE;
    m_shapProp.pen.nPenStyle = Qt::SolidLine;
    m_shapProp.brush.bFill = false;
    m_nCanModifyItems = 31;
}

QGraphicShape::~QGraphicShape() = default;

void QGraphicShape::release()
{
    delete this;
}

// The data must be a tagShap, since the cast cannot check it; without data the present properties
// stay.
bool QGraphicShape::init(QGParam &param)
{
    const tagShap *shap = static_cast<const tagShap *>(param.getData());
    if (!shap)
        return false;
    m_shapProp = *shap;
    return true;
}

QString QGraphicShape::getGraphicType() const
{
    return QStringLiteral("shape");
}

// The first vertex seeds the box rounded, while the loop compares exact values: a lone vertex at x
// = 10.4 gives left 10 and right 10.4. Vertices (10,10) and (30,20) with pen width 2 have a margin
// of 7 and a bound from (3,3) to (37,27). Without vertices the previous bound stays.
void QGraphicShape::calcBound()
{
    if (m_listPoints.isEmpty())
        return;
    const QPointF first = m_listPoints.first();
    qreal left = std::round(first.x());
    qreal right = left;
    qreal top = std::round(first.y());
    qreal bottom = top;
    for (const QPointF &p : std::as_const(m_listPoints)) {
        left = qMin(left, p.x());
        right = qMax(right, p.x());
        top = qMin(top, p.y());
        bottom = qMax(bottom, p.y());
    }
    // vertexBox() takes off the same margin, so both must change together.
    const qreal m = m_shapProp.pen.fWidth + 5;
    m_rectGraphic = QRectF(QPointF(left - m, top - m), QPointF(right + m, bottom + m));
}

// The result is the value before the change, as a whole number: a width of 2.7 is reported as 2.
// An unknown name changes nothing.
int QGraphicShape::modifyGraphicProp(const QString &name, int value)
{
    if (name == QLatin1String("stroke"))
        return modifyStroke(value);
    if (name == QLatin1String("stroke-width")) {
        const int old = wholePenWidth();
        setPenWidth(float(value));
        return old;
    }
    if (name == QLatin1String("stroke-dasharray")) {
        const int old = m_shapProp.pen.nPenStyle;
        setPenStyle(Qt::PenStyle(value));
        return old;
    }
    if (name == QLatin1String("fill"))
        return modifyFill(value);
    if (name == QLatin1String("opacity")) {
        const int old = m_shapProp.pen.color.alpha();
        setOpacity(float(value) / 255.0f);
        return old;
    }
    return NotSupported;
}

int QGraphicShape::modifyStroke(int value)
{
    const int old = packColor(m_shapProp.pen.color);
    m_shapProp.pen.color = colorWithRgb(m_shapProp.pen.color, value);
    return old;
}

int QGraphicShape::modifyFill(int value)
{
    const int old = m_shapProp.brush.bFill ? packColor(m_shapProp.brush.fillColor) : 0;
    // 0 stands for no fill, so it cannot select black; the 0 returned for an unfilled shape clears
    // the fill again when passed back.
    if (value == 0) {
        m_shapProp.brush.bFill = false;
    } else {
        m_shapProp.brush.fillColor = colorWithRgb(m_shapProp.brush.fillColor, value);
        m_shapProp.brush.bFill = true;
    }
    return old;
}

void QGraphicShape::setPenWidth(float width)
{
    m_shapProp.pen.fWidth = width;
    // The bound's margin depends on the width; the virtual call lets a subclass apply its own
    // bound rule.
    calcBound();
}

float QGraphicShape::getPenWidth()
{
    return m_shapProp.pen.fWidth;
}

void QGraphicShape::setPenColor(QColor color)
{
    m_shapProp.pen.color = color;
}

QColor QGraphicShape::getPenColor()
{
    return m_shapProp.pen.color;
}

void QGraphicShape::setPenStyle(Qt::PenStyle style)
{
    m_shapProp.pen.nPenStyle = style;
}

Qt::PenStyle QGraphicShape::getPenStyle()
{
    return Qt::PenStyle(m_shapProp.pen.nPenStyle);
}

void QGraphicShape::setFillColor(QColor color)
{
    // Only the exact value of Qt::transparent clears the fill; another colour with alpha 0
    // compares unequal and is stored as a fill.
    if (color == QColor(Qt::transparent)) {
        m_shapProp.brush.bFill = false;
        return;
    }
    m_shapProp.brush.bFill = true;
    m_shapProp.brush.fillColor = color;
}

QColor QGraphicShape::getFillColor()
{
    return m_shapProp.brush.bFill ? m_shapProp.brush.fillColor : QColor(Qt::transparent);
}

void QGraphicShape::setOpacity(float opacity)
{
    const float alpha = qBound(0.0f, opacity, 1.0f);
    m_shapProp.pen.color.setAlphaF(alpha);
    if (m_shapProp.brush.bFill)
        m_shapProp.brush.fillColor.setAlphaF(alpha);
}

float QGraphicShape::getOpacity()
{
    return float(m_shapProp.pen.color.alphaF());
}

void QGraphicShape::drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom)
{
    if (m_listPoints.isEmpty())
        return;
    calcBound();
    // Starting from the background again removes what the last move drew. The assignment shares
    // the pixels, and painting on `page` detaches them, so `back` stays as it was.
    page = back;
    const qreal z = zoom > 0 ? zoom : 1.0;
    QPainter painter(&page);
    painter.scale(z, z);
    // The view rectangle is in pixmap pixels; draw() clips in page coordinates.
    QRectF clip;
    // At zoom 2 the view (100, 40, 200, 100) becomes the page rectangle (50, 20, 100, 50).
    if (view)
        clip = QRectF(view->x() / z, view->y() / z, view->width() / z, view->height() / z);
    draw(&painter, view ? &clip : nullptr, true);
}

void QGraphicShape::editPointF(int, QPointF) { }

int QGraphicShape::invoke(unsigned int id, void *data, unsigned int param)
{
    if (id == 83) {
        // A null point is ignored, yet the id still counts as handled.
        if (data)
            editPointF(int(param), *static_cast<QPointF *>(data));
        return 0;
    }
    return QGraphicBase::invoke(id, data, param);
}

int QGraphicShape::getShapePointCount()
{
    return int(m_listPoints.size());
}

// A shape that does not override this has no drag corners, and replay() then paints nothing.
bool QGraphicShape::getDrawPoints(QPointF &, QPointF &)
{
    return false;
}

void QGraphicShape::calcPoints(QPointF, QPointF, QList<QPointF> &) { }

int QGraphicShape::getEditPoints(QList<QPointF> &points)
{
    return int(points.size());
}

// Each edge's band is cut from what the earlier ones left. A 10 x 10 square with pen width 2 loses
// 1 on each side and fills 8 x 8; with width 10 nothing is left and the result is false. Width 0
// gives no bands, so the whole polygon is filled.
bool QGraphicShape::fillChimbShape(QPainter *painter, const QList<QPointF> &points)
{
    if (!painter || points.size() < 3)
        return false;

    const QPolygonF polygon(points);
    QList<QPolygonF> pieces;
    if (!isEmptyPiece(polygon))
        pieces.append(polygon);
    const qreal width = m_shapProp.pen.fWidth;
    for (int k = 0; k < points.size() && !pieces.isEmpty(); ++k) {
        const QList<FillHalfPlane> band = edgeBandSides(points.at(k), points.at((k + 1) % points.size()), width);
        if (!band.isEmpty())
            pieces = subtractBand(pieces, band);
    }
    if (pieces.isEmpty())
        return false;

    // One path, so that the rasteriser leaves no seam where two pieces meet; the pieces do not
    // overlap, and each keeps the odd-even inside of the polygon it was cut from.
    QPainterPath region;
    region.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF &piece : std::as_const(pieces)) {
        region.addPolygon(piece);
        region.closeSubpath();
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // No pen: a stroke would trace the cuts between pieces and push the fill under the outline.
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(m_shapProp.brush.fillColor, Qt::SolidPattern));
    painter->drawPath(region);
    painter->restore();
    return true;
}

// y grows downwards, so a line value above point.y() means the point is higher up. For a = (0,0),
// b = (10,10) the point (5,2) meets y = 5 and gives -1; (15,15) is on the line but outside the box
// and gives 10 with `outsideCode`.
int QGraphicShape::pointPosToLine(QPointF point, QPointF a, QPointF b, bool outsideCode)
{
    int side = 0;
    if (a.x() == b.x()) {
        if (a.x() > point.x())
            side = -2;
        else if (a.x() < point.x())
            side = 2;
    } else {
        const float k = float((b.y() - a.y()) / (b.x() - a.x()));
        const float c = float(a.y() - k * a.x());
        const float y = float(k * point.x() + c);
        if (y > point.y())
            side = -1;
        else if (!(y == point.y()))
            side = 1; // below, or unordered
    }
    if (side != 0 || !outsideCode)
        return side;

    const bool outside = (a.x() > point.x() && b.x() > point.x()) || (a.x() < point.x() && b.x() < point.x())
        || (a.y() > point.y() && b.y() > point.y()) || (a.y() < point.y() && b.y() < point.y());
    return outside ? 10 : 0;
}

// Vertex i is paired with the edge from i + 1 to i + 2: in a convex polygon it shows the edge's
// inner side. In the triangle (0,0), (10,0), (0,10) the point (2,2) has the codes -1, 2 and 1,
// each equal to its vertex's code, so it is inside. Needs at least three vertices in ring order.
bool QGraphicShape::solidShapeHittest(QPointF point)
{
    const int n = int(m_listPoints.size());
    bool allSame = true;
    for (int i = 0; i < n; ++i) {
        const QPointF &a = m_listPoints.at((i + 1) % n);
        const QPointF &b = m_listPoints.at((i + 2) % n);
        // A point on an edge's extension becomes 10, a code no vertex gets, so it is not taken for
        // an edge hit.
        const int side = pointPosToLine(point, a, b, true);
        if (side == 0)
            return true;
        if (side != pointPosToLine(m_listPoints.at(i), a, b, false))
            allSame = false;
    }
    return allSame;
}

// The transform turns and scales about the bound's centre, so a shifted centre would move every
// vertex on the page. The correction is oldCentre + r - c, where r is the shift scaled and turned.
// With scale 2, no turn or flip, and centre x going from 10 to 12, r is 4 and the correction 10 +
// 4 - 12 = 2.
void QGraphicShape::adjustPositionByEditPoint(QPointF oldCentre)
{
    if (m_nHFlip == -1 || m_nVFlip == -1) {
        const QPointF c = getGraphicBound().center();
        // On a mirrored axis the shift counts with the opposite sign, a difference of twice its
        // size: centre x from 10 to 12 gives -4.
        translate(QPointF(
            m_nHFlip == -1 ? 2 * (oldCentre.x() - c.x()) : 0, m_nVFlip == -1 ? 2 * (oldCentre.y() - c.y()) : 0));
    }
    const QPointF c = getGraphicBound().center();
    const QPointF d((c.x() - oldCentre.x()) * m_sizeScale.width(), (c.y() - oldCentre.y()) * m_sizeScale.height());
    const double a = -m_fRotateAngle / QBaseFunctions::DegreesPerRadian;
    const QPointF r(d.x() * std::cos(a) + d.y() * std::sin(a), -d.x() * std::sin(a) + d.y() * std::cos(a));
    m_pointTranslate += oldCentre + r - c;
}

void QGraphicShape::reboundAfterEdit()
{
    const QPointF oldCentre = getGraphicBound().center();
    calcBound();
    adjustPositionByEditPoint(oldCentre);
}

void QGraphicShape::replay(QPainter *painter, QReplayParam *replay)
{
    if (!painter || !replay || replay->isStop())
        return;
    QPointF start;
    QPointF end;
    if (!getDrawPoints(start, end))
        return;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen = outlinePen();
    pen.setJoinStyle(Qt::RoundJoin);
    replayFrames(painter, replay, start, end, [&](QPointF cur, int frame) {
        // The last frame takes the stored vertices, so the replay ends on the real shape even
        // where calcPoints() would differ slightly.
        QList<QPointF> points;
        if (frame < ReplayFrameCount - 1)
            calcPoints(start, cur, points);
        else
            points = m_listPoints;

        // Each frame has its own painter state: the next background is painted back in page
        // coordinates, so this frame's transform must not remain.
        painter->save();
        setGraphicsTransform(painter);
        if (m_shapProp.brush.bFill) {
            raiseFaintFill();
            fillChimbShape(painter, points);
        }
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPolygon(QPolygonF(points), Qt::OddEvenFill);
        painter->restore();
    });
    painter->restore();
}

bool QGraphicShape::save(tagIoParam *io)
{
    QGraphicBase::save(io);
    IWBObject *element = io ? static_cast<IWBObject *>(io->pNode) : nullptr;
    if (!element)
        return false;

    const tagPen &pen = m_shapProp.pen;
    element->setStroke(pen.color);
    // Full opacity is not written; read() takes a missing one as 1.0 in its fill rule.
    if (float(pen.color.alphaF()) != 1.0f)
        element->setOpacity(float(pen.color.alphaF()));
    element->setStrokeWidth(pen.fWidth);
    element->setWBObjectAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("butt"));
    if (pen.nStartCap != CAP_NONE)
        element->setMarkerStart(LineCapStyle(pen.nStartCap));
    if (pen.nEndCap != CAP_NONE)
        element->setMarkerEnd(LineCapStyle(pen.nEndCap));
    element->setStrokeLineJoin(Qt::RoundJoin);
    if (pen.nPenStyle != Qt::SolidLine)
        element->setStrokeDashArray(Qt::PenStyle(pen.nPenStyle), pen.fWidth);
    element->setFill(m_shapProp.brush.bFill, m_shapProp.brush.fillColor);
    return true;
}

bool QGraphicShape::saveWithVertices(tagIoParam *io)
{
    // The qualified call bypasses the virtual one: a subclass whose save() uses this helper would
    // otherwise call itself without end. Success also means that io->pNode is not null.
    if (!QGraphicShape::save(io))
        return false;
    static_cast<IWBObject *>(io->pNode)->setPoints(m_listPoints, false);
    return true;
}

bool QGraphicShape::read(tagIoParam *io)
{
    QGraphicBase::read(io);
    IWBObject *element = io ? static_cast<IWBObject *>(io->pNode) : nullptr;
    if (!element)
        return false;

    tagPen &pen = m_shapProp.pen;
    // The colour comes before the opacity, so that the alpha goes onto the colour just read.
    // Vertices and bound are left to the subclass.
    element->getStroke(pen.color);
    float opacity = 1.0f;
    if (!element->getOpacity(opacity))
        opacity = 1.0f;
    else
        pen.color.setAlphaF(qBound(0.0f, opacity, 1.0f));
    float width = pen.fWidth;
    if (element->getStrokeWidth(width))
        pen.fWidth = repairedReadValue(width, pen.fWidth, "pen width");

    LineCapStyle marker = LineCapStyle(pen.nStartCap);
    element->getMarkerStart(marker);
    pen.nStartCap = marker;
    marker = LineCapStyle(pen.nEndCap);
    element->getMarkerEnd(marker);
    pen.nEndCap = marker;

    Qt::PenStyle style = Qt::PenStyle(pen.nPenStyle);
    element->getStrokeDashArray(style);
    pen.nPenStyle = style;

    element->getFill(m_shapProp.brush.bFill, m_shapProp.brush.fillColor);
    // With full or missing opacity a filled shape becomes opaque, whatever alpha getFill()
    // delivered.
    if (m_shapProp.brush.bFill && opacity == 1.0f)
        m_shapProp.brush.fillColor.setAlphaF(1.0f);
    return true;
}

void QGraphicShape::cloneShape(QGraphicShape *target)
{
    // The vertex list is implicitly shared and detaches on the first change, so editing the clone
    // leaves this shape alone. A subclass copies its own fields itself, as the arc's clone() does.
    cloneBase(target);
    target->m_shapProp = m_shapProp;
    target->m_listPoints = m_listPoints;
}

QPen QGraphicShape::outlinePen() const
{
    QPen pen(m_shapProp.pen.color);
    // A width truncated to 0, such as 0.7, gives a cosmetic QPen, one pixel wide at any scale.
    pen.setWidth(wholePenWidth());
    pen.setStyle(Qt::PenStyle(m_shapProp.pen.nPenStyle));
    return pen;
}

int QGraphicShape::wholePenWidth() const
{
    // A damaged file may hold any width: keep the truncation defined.
    const float width = m_shapProp.pen.fWidth;
    if (!(width > 0))
        return 0;
    // A quarter of the int range leaves callers room to add a margin, as dragSecondVertex() does.
    constexpr int largest = std::numeric_limits<int>::max() / 4;
    return width < float(largest) ? SafeNumbers::toInt(width) : largest;
}

void QGraphicShape::raiseFaintFill()
{
    // This writes to the stored property, not to a copy for painting: an alpha of 0.05 becomes 1.0
    // and a later save() stores it.
    if (m_shapProp.brush.fillColor.alphaF() < 0.1)
        m_shapProp.brush.fillColor.setAlphaF(1.0f);
}

void QGraphicShape::startDrag(QPointF point, int count)
{
    m_listPoints.clear();
    for (int i = 0; i < count; ++i)
        m_listPoints.append(point);
    m_rectUpdate = QRectF();
    m_pointPrev[0] = point;
    m_pointPrev[1] = point;
}

void QGraphicShape::dragSecondVertex(QPointF corner)
{
    if (m_listPoints.size() < 2)
        return;
    const QPointF first = m_listPoints.at(0);
    const QPointF old = m_listPoints.at(1);
    const QPointF from = m_pointPrev[1];
    const QRectF newBox = QRectF(QPointF(roundHalfUp(from.x()), roundHalfUp(from.y())),
        QPointF(roundHalfUp(corner.x()), roundHalfUp(corner.y())))
                              .normalized();
    const QRect oldBox = QRect(QPoint(SafeNumbers::toInt(first.x()), SafeNumbers::toInt(first.y())),
        QPoint(SafeNumbers::toInt(old.x()), SafeNumbers::toInt(old.y())))
                             .normalized();
    const qreal n = wholePenWidth() + 5;
    // The old box is included so that the previous drawing is erased. Press point (10,10), old
    // corner (20,20), new corner (30,15) and width 2 unite to (10,10)-(30,21), since an integer
    // QRect includes its last pixel, and grow by 7 to (3,3)-(37,28).
    m_rectUpdate = newBox.united(QRectF(oldBox)).adjusted(-n, -n, n, n);
    m_listPoints[1] = corner;
}

void QGraphicShape::beginPagePaint(QPainter *painter, QRectF *clip, bool antialias)
{
    painter->save();
    if (clip && !m_bReplayMode)
        uniteClipRect(painter, *clip);
    if (antialias)
        painter->setRenderHint(QPainter::Antialiasing, true);
}

void QGraphicShape::beginPaint(QPainter *painter, QRectF *clip, bool antialias)
{
    beginPagePaint(painter, clip, antialias);
    // After the clip, which would otherwise be turned and scaled along with the object.
    setGraphicsTransform(painter);
}

void QGraphicShape::replayGrowingBox(
    QPainter *painter, QReplayParam *replay, const std::function<void(QPainter *, const QRectF &)> &paintFrame)
{
    if (!painter || !replay || replay->isStop() || m_listPoints.size() < 2)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QPointF start = m_listPoints.at(0);
    replayFrames(painter, replay, start, m_listPoints.at(1), [&](QPointF cur, int) {
        painter->save();
        paintFrame(painter, QRectF(start, cur).normalized());
        painter->restore();
    });
    painter->restore();
}

void QGraphicShape::replayFrames(QPainter *painter, QReplayParam *replay, QPointF start, QPointF end,
    const std::function<void(QPointF, int)> &paintFrame)
{
    const QImage snapshot = replaySnapshot(replay);
    // From 0 to 100 the step is 5: the first frame stands at 5, the nineteenth at 95, and the last
    // takes `end` itself, so that summed rounding cannot miss it.
    const QPointF step = (end - start) / ReplayFrameCount;
    QPointF cur = start;
    for (int i = 0; i < ReplayFrameCount; ++i) {
        if (replay->isStop())
            break;
        restoreReplayBackground(painter, snapshot, replay);
        cur = i == ReplayFrameCount - 1 ? end : cur + step;
        paintFrame(cur, i);
        replayStep(replay, replayRepaintRect());
    }
}

QImage QGraphicShape::replaySnapshot(QReplayParam *replay)
{
    const QImage *frame = replay->getMemImage();
    return frame->convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void QGraphicShape::restoreReplayBackground(QPainter *painter, const QImage &snapshot, QReplayParam *replay)
{
    if (snapshot.isNull())
        return;
    const QRectF target(replayRepaintRect());
    IPelanor *engine = replay->getPelanor();
    const QRectF source = engine ? engine->rectFromDrawPageToView(target) : target;
    painter->save();
    // Source mode replaces pixels, alpha included; with the default mode the last frame would show
    // through transparent parts of the snapshot.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(target, snapshot, source);
    painter->restore();
}

QRect QGraphicShape::replayRepaintRect()
{
    // toAlignedRect() rounds outwards, so partly covered pixels are repainted too: 10.2 to 19.5
    // becomes 10 to 20.
    return getRotateBound().toAlignedRect();
}

QRectF QGraphicShape::vertexBox() const
{
    const qreal m = m_shapProp.pen.fWidth + 5;
    // Undoes the margin of QGraphicShape::calcBound() and does not fit another bound rule, such as
    // the arc's.
    return m_rectGraphic.adjusted(m, m, -m, -m);
}

QPainterPath QGraphicShape::vertexRing() const
{
    QPolygonF ring(m_listPoints.constBegin(), m_listPoints.constEnd());
    if (!ring.isEmpty())
        ring.append(ring.first());
    QPainterPath path;
    path.addPolygon(ring);
    return path;
}

bool QGraphicShape::strokeContains(const QPainterPath &path, qreal width, QPointF point)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    return stroker.createStroke(path).contains(point);
}
