/*
 * Holds the width, colour and caps that freehand pens share, stores and restores width and colour,
 * and supplies the smoothing, painting and clipping steps from which a pen such as
 * QGraphicNormalPen draws its strokes. No strokes are kept here: invoke reaches them through the
 * virtual addLine and getLastLine, and the bound comes from calcBound. In drawing, smoothPiece
 * turns three points into one piece, which addPiece or paintPiece puts out. Under a clip,
 * paintableArea gives the device area, mayShow tests whole strokes against it, and ownFrameArea
 * with meetsArea tests single pieces.
 */
#include "qgraphicpen.h"

#include "iwbobject.h"
#include "qgparam.h"
#include "safenumbers.h"
#include "tagioparam.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

QGraphicPen::QGraphicPen()
{
    m_nCanModifyItems = 67; // width, colour, erasable
}

bool QGraphicPen::init(QGParam &param)
{
    const tagPen *pen = static_cast<const tagPen *>(param.getData());
    if (!pen)
        return false;
    m_fPenWidth = pen->fWidth;
    m_colorPen = pen->color;
    m_nStartCap = LineCapStyle(pen->nStartCap);
    m_nEndCap = LineCapStyle(pen->nEndCap);
    m_nPenStyle = Qt::PenStyle(pen->nPenStyle);
    return true;
}

void QGraphicPen::mouseRelease(QPointF)
{
    // The bound must be current before it is copied, because mouseMove leaves only the newest
    // piece's surroundings in the update area.
    calcBound();
    m_rectUpdate = m_rectGraphic;
}

QString QGraphicPen::getGraphicType() const
{
    return QStringLiteral("pen");
}

int QGraphicPen::modifyGraphicProp(const QString &name, int value)
{
    if (name == QLatin1String("stroke")) {
        const int old = packColor(m_colorPen);
        m_colorPen = colorWithRgb(m_colorPen, value);
        return old;
    }
    if (name == QLatin1String("stroke-width")) {
        // The old width is reported as a whole number, so 2.5 comes back without its fraction.
        const int old = SafeNumbers::toInt(m_fPenWidth);
        setPenWidth(float(value));
        return old;
    }
    return NotSupported;
}

void QGraphicPen::setPenWidth(float width)
{
    m_fPenWidth = width;
    // The bound includes the pen width, so it is computed after the new width is set.
    calcBound();
}

float QGraphicPen::getPenWidth()
{
    return m_fPenWidth;
}

void QGraphicPen::setPenColor(QColor color)
{
    m_colorPen = color;
}

QColor QGraphicPen::getPenColor()
{
    return m_colorPen;
}

int QGraphicPen::invoke(unsigned int id, void *data, unsigned int param)
{
    // The cast is unchecked: for 81 and 82 the caller must pass a QList of QPointF, and other ids
    // hand the raw pointer on.
    auto *points = static_cast<QList<QPointF> *>(data);
    if (id == 81)
        return points ? getLastLine(*points, param != 0) : -1;
    if (id == 82)
        return points ? addLine(*points) : 0;
    return QGraphicBase::invoke(id, data, param);
}

bool QGraphicPen::save(tagIoParam *io)
{
    QGraphicBase::save(io);
    IWBObject *element = io ? static_cast<IWBObject *>(io->pNode) : nullptr;
    if (!element)
        return false;
    element->setStroke(m_colorPen);
    // An opaque colour writes no opacity; read then keeps the alpha it has after getStroke.
    if (m_colorPen.alphaF() != 1.0f)
        element->setOpacity(m_colorPen.alphaF());
    element->setStrokeWidth(m_fPenWidth);
    element->setStrokeLineCap(Qt::RoundCap);
    element->setStrokeLineJoin(Qt::RoundJoin);
    element->setFill(false, QColor(Qt::white));
    return true;
}

bool QGraphicPen::read(tagIoParam *io)
{
    // Strokes are not loaded yet at this point, so the bound is left to the subclass, which
    // completes it after reading them.
    QGraphicBase::read(io);
    IWBObject *element = io ? static_cast<IWBObject *>(io->pNode) : nullptr;
    if (!element)
        return false;
    element->getStroke(m_colorPen);
    float opacity = 1.0f;
    if (element->getOpacity(opacity))
        m_colorPen.setAlphaF(qBound(0.0f, opacity, 1.0f));
    float width = m_fPenWidth;
    if (element->getStrokeWidth(width))
        m_fPenWidth = repairedReadValue(width, m_fPenWidth, "pen width");
    return true;
}

int QGraphicPen::addLine(QList<QPointF> &)
{
    return 0;
}

int QGraphicPen::getLastLine(QList<QPointF> &, bool)
{
    return 0;
}

// Pieces join because the caller passes m2 as the next p0 and p2 as the next p1. For (0,0), (4,0),
// (4,4), m1 is (2,0) and m2 is (4,2); the curve arrives heading for (4,4), the direction in which
// the next one leaves.
QGraphicPen::SmoothPiece QGraphicPen::smoothPiece(QPointF p0, QPointF p1, QPointF p2)
{
    // Worked in single precision, as the points were recorded.
    const float x0 = float(p0.x()), y0 = float(p0.y());
    const float x1 = float(p1.x()), y1 = float(p1.y());
    const float x2 = float(p2.x()), y2 = float(p2.y());
    const float m1x = (x0 + x1) / 2, m1y = (y0 + y1) / 2;
    const float m2x = (x1 + x2) / 2, m2y = (y1 + y2) / 2;

    const float ax = x1 - m1x, ay = y1 - m1y; // a  = p1 - m1
    const float acx = m1x - x0, acy = m1y - y0; // a' = m1 - p0
    const float bx = m2x - x1, by = m2y - y1; // b  = m2 - p1

    // p0 and p1 coincide.
    const float dax = std::fabs(ax - acx), day = std::fabs(ay - acy);
    // Both a and a' are half of p1 - p0, so their difference is zero up to rounding and the test
    // passes when both halves are zero.
    const bool same = dax >= std::fabs(ax) && dax >= std::fabs(acx) && day >= std::fabs(ay) && day >= std::fabs(acy);

    // The stroke doubles back within about 14 degrees of its arriving direction.
    const float dbx = std::fabs(bx - ax), dby = std::fabs(by - ay);
    const float aax = std::fabs(ax), aay = std::fabs(ay), abx = std::fabs(bx), aby = std::fabs(by);
    // The first four tests need a and b to share no direction on either axis; the last limits the
    // angle's tangent to 0.25. For (0,0), (8,0), (0,1), a is (4,0) and b is (-4,0.5): 4 >= 2, so
    // straight lines. With (0,4) as the last point it is 4 >= 8, so a curve. A repeated last point
    // makes b zero and passes too.
    const bool back = dbx >= abx && dbx >= aax && dby >= aby && dby >= aay
        && 0.25f * (aax * abx + aay * aby) >= std::fabs(aax * aby - aay * abx);

    SmoothPiece piece;
    piece.p0 = QPointF(x0, y0);
    piece.m1 = QPointF(m1x, m1y);
    piece.p1 = QPointF(x1, y1);
    piece.m2 = QPointF(m2x, m2y);
    piece.straight = same || back;
    return piece;
}

void QGraphicPen::addPiece(QPainterPath &path, const SmoothPiece &piece)
{
    // Its own move makes each piece a separate sub-path, so draw can leave out a piece without
    // joining its neighbours by a stray line.
    path.moveTo(piece.p0);
    if (piece.straight) {
        path.lineTo(piece.m1);
        path.lineTo(piece.p1);
        path.lineTo(piece.m2);
    } else {
        path.cubicTo(piece.m1, piece.p1, piece.m2);
    }
}

void QGraphicPen::paintPiece(QPainter *painter, const SmoothPiece &piece)
{
    if (piece.straight) {
        painter->drawLine(piece.p0, piece.m1);
        painter->drawLine(piece.m1, piece.p1);
        painter->drawLine(piece.p1, piece.m2);
    } else {
        QPainterPath path;
        addPiece(path, piece);
        painter->strokePath(path, painter->pen());
    }
}

QRectF QGraphicPen::paintableArea(QPainter *painter)
{
    if (!painter->hasClipping())
        return QRectF();
    const QRectF area = painter->transform().mapRect(painter->clipBoundingRect());
    // A device held to a part of itself (one band of a page painted on several threads) shows
    // nothing beyond that part, whatever the clip.
    const QPaintEngine *engine = painter->paintEngine();
    const QRegion system = engine ? engine->systemClip() : QRegion();
    if (system.isEmpty())
        return area;
    bool invertible = false;
    // The system clip is in device pixels; it goes back to logical coordinates and then through
    // transform(), to be comparable with the clip area.
    const QTransform toLogical = painter->deviceTransform().inverted(&invertible);
    if (!invertible)
        return area;
    const QRectF shown = area & painter->transform().mapRect(toLogical.mapRect(QRectF(system.boundingRect())));
    // A null rectangle would mean unclipped to the callers, so an empty overlap falls back to the
    // clip area, which at worst draws too much.
    return shown.isEmpty() ? area : shown;
}

bool QGraphicPen::mayShow(QPainter *painter, const QRectF &area, const QRectF &box, qreal reach)
{
    if (area.isNull())
        return true;
    // A unit more in the pen's coordinates and two pixels for the antialiasing.
    const qreal grow = qAbs(reach) + 1;
    // With reach 3, a box from 10 to 20 grows to 6 to 24; at scale 2 that is 12 to 48, then 10 to
    // 50 with the antialiasing margin. Growing also gives a one-point box a size, without which
    // intersects would fail.
    const QRectF device = painter->transform().mapRect(box.adjusted(-grow, -grow, grow, grow));
    return device.adjusted(-2, -2, 2, 2).intersects(area);
}

QRectF QGraphicPen::ownFrameArea(QPainter *painter, const QRectF &area)
{
    bool invertible = false;
    const QTransform toOwn = painter->transform().inverted(&invertible);
    if (!invertible)
        return QRectF();
    // The two pixels of antialiasing in the device, the unit in the pen's own frame (meetsArea).
    return toOwn.mapRect(area.adjusted(-2, -2, 2, 2));
}

bool QGraphicPen::meetsArea(const QRectF &ownArea, const QRectF &box, qreal reach)
{
    const qreal grow = qAbs(reach) + 1;
    // Inclusive edges: a degenerate box (a straight piece along an axis) still meets the area.
    return box.left() - grow <= ownArea.right() && box.right() + grow >= ownArea.left()
        && box.top() - grow <= ownArea.bottom() && box.bottom() + grow >= ownArea.top();
}

QPen QGraphicPen::strokePen() const
{
    // A width below 1 truncates to 0, which Qt paints as a one-pixel line at any scale.
    return QPen(m_colorPen, SafeNumbers::toInt(m_fPenWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void QGraphicPen::paintDot(QPainter *painter, QPointF point) const
{
    const float w = m_fPenWidth;
    const int side = SafeNumbers::toInt(w);
    const QRect square(
        SafeNumbers::toInt(float(point.x()) - w / 2), SafeNumbers::toInt(float(point.y()) - w / 2), side, side);
    // The pen and brush are put back because draw goes on to other strokes with the same painter.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_colorPen);
    painter->drawEllipse(square);
    painter->restore();
}

void QGraphicPen::clonePen(QGraphicPen *target)
{
    cloneBase(target);
    target->m_fPenWidth = m_fPenWidth;
    target->m_colorPen = m_colorPen;
    target->m_nStartCap = m_nStartCap;
    target->m_nEndCap = m_nEndCap;
    target->m_nPenStyle = m_nPenStyle;
}
