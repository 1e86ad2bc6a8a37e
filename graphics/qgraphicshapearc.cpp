/*
 * Draws and edits a circular arc given by centre, radius, start angle and sweep, in degrees
 * counter-clockwise from the right. Centre and radius arrive through invoke() before mousePress()
 * fixes the start; mouseMove() then lets the sweep grow. calcBound() derives the bound and the two
 * end points in m_listPoints from these values, so it has to run after they change. Drawing and
 * replay meet in paintSweep(), while the assistant lines and labels are painted separately in page
 * coordinates.
 */
#include "qgraphicshapearc.h"

#include "iwbobject.h"
#include "qbasefunctions.h"
#include "qreplayparam.h"
#include "safenumbers.h"
#include "screenmetrics.h"
#include "tagioparam.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>

#include <cmath>

namespace {

// Width, colour, opacity and dash style; an arc has nothing to fill.
constexpr int ArcMask = 27;

// save() and read() share these keys; renaming one would cut off the values in pages stored
// earlier.
const QString AttrCentreX = QStringLiteral("x1");
const QString AttrCentreY = QStringLiteral("y1");
const QString AttrRadius = QStringLiteral("radius");
const QString AttrStart = QStringLiteral("start-angle");
const QString AttrSweep = QStringLiteral("sweep-angle");

// One font for painting and measuring, so that assistantArea() covers what drawAssistant() writes.
QFont assistantFont()
{
    return QFont(QStringLiteral("Arial"), 12);
}

// The arc length label for the primary screen; empty when no screen tells its size.
QString screenLengthLabel(float sweep, float radius)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QString();
    const int heightMM = SafeNumbers::toInt(screen->physicalSize().height());
    const int heightPixels = screen->geometry().height();
    if (heightMM <= 0 || heightPixels <= 0)
        return QString();
    return QGraphicShapeArc::lengthLabel(sweep, radius, heightMM, heightPixels);
}

} // namespace

QGraphicShapeArc::QGraphicShapeArc()
{
    m_nCanModifyItems = ArcMask;
}

QString QGraphicShapeArc::getGraphicSubType() const
{
    return QStringLiteral("arc");
}

QGraphicShapeArc *QGraphicShapeArc::newSameKind() const
{
    return new QGraphicShapeArc;
}

IGraphicBase *QGraphicShapeArc::clone()
{
    QGraphicShapeArc *copy = newSameKind();
    cloneShape(copy);
    copy->m_fStartAngle = m_fStartAngle;
    copy->m_fSweepAngle = m_fSweepAngle;
    copy->m_pointCenter = m_pointCenter;
    copy->m_pointPrevious = m_pointPrevious;
    copy->m_fRadius = m_fRadius;
    return copy;
}

// The added 90 degrees make the sine yield the x share and the cosine the negated y share, as y
// grows downwards. With centre (100,100) and radius 50, angle 0 gives (150,100) and 90 gives
// (100,50).
QPointF QGraphicShapeArc::pointAt(float angle) const
{
    float a = angle + 90.0f;
    if (a < 0)
        a += 360.0f;
    const double rad = a / QBaseFunctions::DegreesPerRadian;
    const double r = std::fabs(m_fRadius);
    return QPointF(m_pointCenter.x() + r * std::sin(rad), m_pointCenter.y() + r * std::cos(rad));
}

float QGraphicShapeArc::pointerAngle(QPointF point) const
{
    float a = QBaseFunctions::getRotateAngle(m_pointCenter, point) - 90.0f;
    if (a < 0)
        a += 360.0f;
    // Reverses the direction of counting. An a of 0 comes out as 360, not 0, so contains() has to
    // accept 360.
    return 360.0f - a;
}

bool QGraphicShapeArc::contains(float angle) const
{
    const float s = m_fStartAngle;
    float e = s + m_fSweepAngle;
    if (e > 360.0f)
        e -= 360.0f;
    // The arc runs over the 0 mark: start 350 and sweep 20 give e = 10 and cover 350 to 360 and 0
    // to 10.
    if (s > e)
        return (s <= angle && angle <= 360.0f) || (0.0f <= angle && angle <= e);
    return s <= angle && angle <= e;
}

// The law of cosines gives the size of the turn about the centre since the last pointer position,
// the cross product its direction: going from the right of the centre to straight above it makes
// cross negative and the result +90, counter-clockwise.
float QGraphicShapeArc::calcRotateAngle(QPointF point) const
{
    const QPointF a = m_pointPrevious - m_pointCenter;
    const QPointF b = point - m_pointCenter;
    const QPointF c = m_pointPrevious - point;
    const double a2 = a.x() * a.x() + a.y() * a.y();
    const double b2 = b.x() * b.x() + b.y() * b.y();
    const double c2 = c.x() * c.x() + c.y() * c.y();
    const double denominator = 2.0 * std::sqrt(a2 * b2);
    // A pointer on the centre has no direction; rounding may also push the cosine past 1.
    if (denominator <= 0.0)
        return 0.0f;
    const double cosine = qBound(-1.0, (a2 + b2 - c2) / denominator, 1.0);
    const float angle = float(std::acos(cosine) * 180.0 / 3.1415927);
    const double cross = a.x() * b.y() - a.y() * b.x();
    return cross < 0 ? angle : -angle;
}

// Centre and radius must be set by now, since the angle and the bound are computed from them.
void QGraphicShapeArc::mousePress(QPointF point)
{
    m_fStartAngle = pointerAngle(point);
    m_fSweepAngle = 0.0f;
    m_pointPrevious = point;
    calcBound();
}

void QGraphicShapeArc::mouseMove(QPointF point)
{
    const float d = calcRotateAngle(point);
    m_pointPrevious = point;
    if (m_fSweepAngle >= 360.0f) {
        m_fSweepAngle = 360.0f;
        return;
    }
    if (m_fSweepAngle <= -360.0f)
        return;

    const float c = pointerAngle(point);
    const float s = m_fStartAngle;
    const float w = m_fSweepAngle;
    float e = s + w;
    if (e > 360.0f)
        e -= 360.0f;

    // Crossing the start (counter-clockwise) or the end (clockwise) of a long arc closes it.
    bool closed = false;
    if (d >= 0) {
        // What is left to the start, measured over the 0 mark: s = 10 and c = 350 give 20, so a
        // turn of 20 degrees or more closes an arc longer than 300.
        float g = s - c;
        if (c > 270.0f && s < 90.0f)
            g += 360.0f;
        if (d >= std::fabs(g) && w > 300.0f)
            m_fSweepAngle = 360.0f;
    } else if (-d >= std::fabs(c - e) && w > 300.0f) {
        // The start moves back until it meets the old end: s = 40 and w = 310 give 40 - 50 = -10,
        // stored as 350, which is also e.
        float start = s - std::fabs(360.0f - w);
        if (start < 0)
            start += 360.0f;
        m_fStartAngle = start;
        m_fSweepAngle = 360.0f;
        closed = true;
    }

    // The arc only grows while it is traced: the end, or the start, follows the pointer.
    if (!closed && !contains(c)) {
        if (d >= 0) {
            float g = c - e;
            if (e > 270.0f && c < 90.0f)
                g += 360.0f;
            m_fSweepAngle += std::fabs(g);
        } else {
            // Clockwise, the sweep grows and the start recedes by the same amount, so the end
            // stays: s = 10 and c = 350 give h = 20 and a start of -10, stored as 350.
            float h = s - c;
            if (c > 270.0f && s < 90.0f)
                h += 360.0f;
            m_fSweepAngle += std::fabs(h);
            m_fStartAngle -= std::fabs(h);
            if (m_fStartAngle < 0)
                m_fStartAngle += 360.0f;
        }
    }
    // Also takes back what the growth step adds after the counter-clockwise test has set 360, as
    // `closed` stays false there.
    if (m_fSweepAngle > 360.0f)
        m_fSweepAngle = 360.0f;

    calcBound();
    const int margin = SafeNumbers::toInt(m_shapProp.pen.fWidth + 5.0);
    m_rectUpdate = m_rectGraphic.adjusted(-margin, -margin, margin, margin);
    // The labels can reach beyond the bound and would leave traces if their area were not
    // repainted.
    if (m_bAssistant)
        m_rectUpdate = m_rectUpdate.united(assistantArea());
}

void QGraphicShapeArc::mouseRelease(QPointF)
{
    calcBound();
    // Too small to keep: the creating command refuses an object with an empty bound.
    if (m_rectGraphic.width() < 10 && m_rectGraphic.height() < 10)
        m_rectGraphic = QRectF();
}

QPainterPath QGraphicShapeArc::arcPath() const
{
    // Starting at the centre makes arcTo() add a line to the arc's start, so calcBound() and
    // hittest() include that segment, while drawArc() in paintShape() does not paint it.
    QPainterPath path(m_pointCenter);
    const QRectF square(m_pointCenter.x() - m_fRadius, m_pointCenter.y() - m_fRadius, 2 * m_fRadius, 2 * m_fRadius);
    path.arcTo(square, m_fStartAngle, m_fSweepAngle);
    return path;
}

// Replaces the base rule: the bound is that of the stroked path plus 8, not the vertices plus pen
// width + 5. m_listPoints is rewritten from the angles, start first, so a direct change to the
// list does not last.
void QGraphicShapeArc::calcBound()
{
    QPainterPathStroker stroker;
    stroker.setWidth(m_shapProp.pen.fWidth);
    m_rectGraphic = stroker.createStroke(arcPath()).boundingRect().adjusted(-8, -8, 8, 8);
    m_listPoints.clear();
    m_listPoints << pointAt(m_fStartAngle) << pointAt(m_fStartAngle + m_fSweepAngle);
}

QRect QGraphicShapeArc::drawSquare() const
{
    return QRect(SafeNumbers::toInt(m_pointCenter.x() - m_fRadius), SafeNumbers::toInt(m_pointCenter.y() - m_fRadius),
        SafeNumbers::toInt(2 * m_fRadius), SafeNumbers::toInt(2 * m_fRadius));
}

QPen QGraphicShapeArc::arcPen() const
{
    QPen pen = outlinePen();
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void QGraphicShapeArc::paintShape(QPainter *painter, int sweep16)
{
    painter->setBrush(Qt::NoBrush);
    // drawArc() counts in sixteenths of a degree: a start of 45 is passed as 720.
    painter->drawArc(drawSquare(), SafeNumbers::toInt(m_fStartAngle * 16), sweep16);
}

bool QGraphicShapeArc::restoresReplayBackground() const
{
    // Replay frames are painted over each other: each longer arc covers the one before, so nothing
    // has to be erased between them.
    return false;
}

void QGraphicShapeArc::drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom)
{
    // The base's painter on `page` ends with this call, which it must before a second one can
    // paint there.
    QGraphicShape::drawLastModify(page, back, view, zoom);
    if (!m_bAssistant || m_listPoints.isEmpty())
        return;
    QPainter painter(&page);
    painter.scale(zoom > 0 ? zoom : 1.0, zoom > 0 ? zoom : 1.0);
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawAssistant(&painter);
}

void QGraphicShapeArc::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    drawWhole(painter, nullptr, antialias);
    QGraphicBase::draw(painter, clip, antialias);
}

void QGraphicShapeArc::drawWhole(QPainter *painter, const QRectF *pageClip, bool antialias)
{
    painter->save();
    // The clip is in page coordinates: set before the object's own transform.
    if (pageClip)
        uniteClipRect(painter, *pageClip);
    if (antialias)
        painter->setRenderHint(QPainter::Antialiasing, true);
    paintSweep(painter, SafeNumbers::toInt(m_fSweepAngle * 16));
    painter->restore();
}

// Sets and drops the object's transform itself, so replay() can paint back a background in page
// coordinates between two calls.
void QGraphicShapeArc::paintSweep(QPainter *painter, int sweep16)
{
    painter->save();
    setGraphicsTransform(painter);
    painter->setPen(arcPen());
    paintShape(painter, sweep16);
    painter->restore();
}

QString QGraphicShapeArc::sweepLabel(float sweep)
{
    return QString::number(SafeNumbers::toInt(sweep)) + QChar(0x00B0);
}

QString QGraphicShapeArc::lengthLabel(float sweep, float radius, int heightMM, int heightPixels)
{
    // The angle in radians times the radius: 180 degrees at radius 100 are about 314.16 pixels,
    // and at 0.025 cm per pixel the label reads C = 7.85 cm.
    const float length = float(sweep / QBaseFunctions::DegreesPerRadian * radius);
    const double cmPerPixel = ScreenMetrics::cmPerPixel(heightMM, heightPixels);
    return QStringLiteral("C = %1 cm").arg(QString::number(cmPerPixel * length, 'f', 2));
}

void QGraphicShapeArc::drawAssistant(QPainter *painter)
{
    if (!painter)
        return;
    painter->save();
    painter->setPen(QPen(Qt::blue, 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    const QPointF start = pointAt(m_fStartAngle);
    painter->drawLine(m_pointCenter, start);
    painter->drawLine(m_pointCenter, pointAt(m_fStartAngle + m_fSweepAngle));
    painter->drawArc(
        QRect(SafeNumbers::toInt(m_pointCenter.x() - 10), SafeNumbers::toInt(m_pointCenter.y() - 10), 20, 20),
        SafeNumbers::toInt(m_fStartAngle * 16), SafeNumbers::toInt(m_fSweepAngle * 16));

    painter->setFont(assistantFont());
    painter->drawText(m_pointCenter, sweepLabel(m_fSweepAngle));
    const QString length = screenLengthLabel(m_fSweepAngle, m_fRadius);
    if (!length.isEmpty())
        painter->drawText(QPointF(start.x() + 10, start.y()), length);
    painter->restore();
}

QRectF QGraphicShapeArc::assistantArea() const
{
    const QFontMetricsF metrics(assistantFont());
    const QPointF start = pointAt(m_fStartAngle);
    // The 20-pixel angle mark plus one pixel around it for the pen. The dashed lines need no
    // share, as centre and both ends lie in the bound that mouseMove() unites with this. The text
    // positions must match those in drawAssistant().
    QRectF area(m_pointCenter.x() - 11, m_pointCenter.y() - 11, 22, 22);
    area |= metrics.boundingRect(sweepLabel(m_fSweepAngle)).translated(m_pointCenter);
    const QString length = screenLengthLabel(m_fSweepAngle, m_fRadius);
    if (!length.isEmpty())
        area |= metrics.boundingRect(length).translated(start.x() + 10, start.y());
    // Room for antialiased glyph edges.
    return area.adjusted(-2, -2, 2, 2);
}

void QGraphicShapeArc::editPointF(int index, QPointF point)
{
    if (index == -1)
        index = m_nEditPointIndex;
    if (index != 0 && index != 1)
        return;
    // LP2GP() takes the point into the object's own frame, where the stored angles are measured.
    const float c = pointerAngle(LP2GP(point));
    const float s = m_fStartAngle;
    const float w = m_fSweepAngle;
    float start = s;
    float sweep = w;

    if (index == 0) {
        // The start follows the pointer, the end stays.
        if (c > 270 && s < 90) {
            start = c;
            // s = 10, w = 80 and c = 350 give 80 + 20 = 100, and the end stays at 90.
            sweep = w + (s + 360 - c);
        } else if (c < 90 && s > 270) {
            start = c;
            sweep = w - (c + 360 - s);
        } else if (s > c) {
            start = c;
            sweep = w + (s - c);
        } else if (c > s) {
            start = c;
            sweep = w - (c - s);
        }
    } else {
        // The end follows the pointer, the start stays, except when a near-full circle closes.
        if (c >= s && (w >= 350 || w < -350)) {
            // A sweep this close to a full turn snaps to 360, with the start moved to the pointer.
            start = c;
            sweep = 360;
        } else if (c > 270 && s < 90 && w > 180) {
            sweep = c - s;
        } else if (c > 270 && s < 90) {
            // The end has passed back over the start, so the arc turns the other way: s = 10 and c
            // = 350 give -20. With an old sweep above 180 the branch before gives 340 instead.
            sweep = -(s + 360 - c);
        } else if (c < 90 && s > 270 && (w >= 355 || w <= -350)) {
            start = c;
            sweep = 360;
        } else if (c < 90 && s > 270 && w >= -180) {
            // s = 350 and c = 10 give 20; the next branch gives -340 for an old sweep below -180.
            sweep = c + 360 - s;
        } else if (c < 90 && s > 270) {
            sweep = c - s;
        } else if (s > c && w > 0) {
            sweep = c + 360 - s;
        } else {
            sweep = c - s;
        }
    }
    m_fStartAngle = start;
    m_fSweepAngle = qBound(-360.0f, sweep, 360.0f);

    const int margin = SafeNumbers::toInt(m_shapProp.pen.fWidth + 5.0);
    m_rectUpdate = m_rectGraphic.adjusted(-margin, -margin, margin, margin);
    reboundAfterEdit();
}

int QGraphicShapeArc::hittest(QPointF point)
{
    const int linkHit = QGraphicBase::hittest(point);
    if (linkHit != 0)
        return linkHit;
    // The undrawn segment from the centre to the start belongs to the hit area.
    return strokeContains(arcPath(), m_shapProp.pen.fWidth, LP2GP(point)) ? bodyHitCode() : 0;
}

int QGraphicShapeArc::invoke(unsigned int id, void *data, unsigned int param)
{
    switch (id) {
    case SetCentre:
        if (data) {
            // This id takes a QPoint of whole numbers, SetRadius a float; the cast would misread
            // another type. Neither computes the bound again, which mousePress() does.
            const QPoint centre = *static_cast<QPoint *>(data);
            m_pointCenter = QPointF(centre.x(), centre.y());
        }
        return 0;
    case SetRadius:
        if (data)
            m_fRadius = *static_cast<float *>(data);
        return 0;
    case ShowAssistant:
        m_bAssistant = param != 0;
        return 0;
    default:
        return QGraphicShape::invoke(id, data, param);
    }
}

void QGraphicShapeArc::replay(QPainter *painter, QReplayParam *replay)
{
    if (!painter || !replay || replay->isStop())
        return;
    // Whole degrees: a sweep of 5.7 counts as 5 and is replayed in frames of 2, 4 and 6; one below
    // 1 shows no frame.
    const int sweep = SafeNumbers::toInt(m_fSweepAngle);
    const QRect repaint = replayRepaintRect();
    const QImage snapshot = restoresReplayBackground() ? replaySnapshot(replay) : QImage();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Frames of 2, 4, 6, ... degrees up to the sweep rounded up to an even number.
    for (int a = 2; sweep >= 1 && a - 2 < sweep && !replay->isStop(); a += 2) {
        if (!snapshot.isNull())
            restoreReplayBackground(painter, snapshot, replay);
        paintSweep(painter, a * 16);
        replayStep(replay, repaint);
    }
    painter->restore();
}

bool QGraphicShapeArc::save(tagIoParam *io)
{
    if (!QGraphicShape::save(io))
        return false;
    auto *element = static_cast<IWBObject *>(io->pNode);
    element->setWBObjectAttribute(AttrCentreX, float(m_pointCenter.x()));
    element->setWBObjectAttribute(AttrCentreY, float(m_pointCenter.y()));
    element->setWBObjectAttribute(AttrRadius, m_fRadius);
    element->setWBObjectAttribute(AttrStart, m_fStartAngle);
    element->setWBObjectAttribute(AttrSweep, m_fSweepAngle);
    // The ends are stored although they follow from the angles; read() rebuilds them when it does
    // not get exactly two.
    element->setPoints(m_listPoints, false);
    return true;
}

bool QGraphicShapeArc::read(tagIoParam *io)
{
    if (!QGraphicShape::read(io))
        return false;
    auto *element = static_cast<IWBObject *>(io->pNode);
    // Values go into locals first and reach the fields only after the check, so a failure leaves
    // centre, radius, angles and ends unchanged; pen and fill have already been read by then.
    float x = 0.0f;
    float y = 0.0f;
    float radius = m_fRadius;
    float start = m_fStartAngle;
    float sweep = m_fSweepAngle;
    element->getWBObjectAttribute(AttrCentreX, x);
    element->getWBObjectAttribute(AttrCentreY, y);
    element->getWBObjectAttribute(AttrRadius, radius);
    element->getWBObjectAttribute(AttrStart, start);
    element->getWBObjectAttribute(AttrSweep, sweep);
    QList<QPointF> ends;
    element->getPoints(ends);
    // A damaged arc is dropped by the page, but keeps what it had so that it stays safe to draw.
    if (!isReadPointListSane({x, y, radius, start, sweep}) || !isReadPointListSane(ends))
        return false;
    m_pointCenter = QPointF(x, y);
    m_fRadius = radius;
    m_fStartAngle = start;
    m_fSweepAngle = sweep;
    m_listPoints = ends;
    if (m_listPoints.size() != 2) {
        m_listPoints.clear();
        m_listPoints << pointAt(m_fStartAngle) << pointAt(m_fStartAngle + m_fSweepAngle);
    }
    completeReadBound();
    return true;
}

int QGraphicShapeArc::getEditPoints(QList<QPointF> &points)
{
    // The order matters: handle 0 is the start and 1 the end, as editPointF() numbers them.
    points << m_listPoints;
    return int(points.size());
}
