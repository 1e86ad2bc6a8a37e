/*
 * Holds the state and arithmetic that page objects share: an unscaled rectangle with a shift,
 * scale factors, an angle, two flips, a lock and an optional link. Moving, scaling and turning
 * change only these values and leave the rectangle as it was. getGraphicBound, getRotateBound and
 * setGraphicsTransform work out the object's place from them, and LP2GP takes a page point back
 * the other way. The transform flips, scales and turns about the rectangle's centre and shifts
 * last. Much of the rest is a neutral default for derived classes to replace.
 */
#include "qgraphicbase.h"

#include "ipelanor.h"
#include "qbasefunctions.h"
#include "qreplayparam.h"
#include "safenumbers.h"

#include <QImage>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QWidget>

#include <cmath>

// Static, so there is one rectangle for all objects, and what getUpdateRect returns is not tied to
// the object asked.
QRectF QGraphicBase::m_rectUpdate;
QPointF QGraphicBase::m_pointPrev[3];

namespace {

// Keeps an angle inside (-360, 360).
float wrapAngle(float angle)
{
    // 370 becomes 10 and -360 becomes 0, while -90 stays negative.
    while (angle >= 360.0f)
        angle -= 360.0f;
    while (angle <= -360.0f)
        angle += 360.0f;
    return angle;
}

} // namespace

// The resources live in a static library: register them before the first look-up.
static void initGraphicsResources()
{
    // The initialiser of a function static runs once, however often resourceImage calls. The
    // function stands outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside
    // one.
    static const bool done = [] {
        Q_INIT_RESOURCE(graphics);
        return true;
    }();
    Q_UNUSED(done);
}

QGraphicBase::QGraphicBase() = default;

QGraphicBase::~QGraphicBase()
{
    delete m_pHyperlink;
    m_pHyperlink = nullptr;
}

bool QGraphicBase::init(QGParam &)
{
    return false;
}

void QGraphicBase::release() { }

void QGraphicBase::setGraphicID(int id)
{
    m_nGraphicID = id;
}

int QGraphicBase::getGraphicID()
{
    return m_nGraphicID;
}

QString QGraphicBase::getGraphicType() const
{
    return getGraphicSubType();
}

bool QGraphicBase::isGraphicType(const QString &type)
{
    return getGraphicType() == type;
}

QString QGraphicBase::getGraphicSubType() const
{
    return QString();
}

bool QGraphicBase::isGraphicSubType(const QString &subType)
{
    return getGraphicSubType() == subType;
}

void QGraphicBase::setDelete(bool deleted)
{
    m_bDelete = deleted;
}

bool QGraphicBase::isDelete()
{
    return m_bDelete;
}

// The lock stops scale, rotate and rotateAt; translate, scaleAt and scaleByRate do not ask for it.
void QGraphicBase::setLock(bool lock)
{
    m_bLock = lock;
}

bool QGraphicBase::isLock()
{
    return m_bLock;
}

void QGraphicBase::setScaleRegular(bool regular)
{
    m_bScaleRegular = regular;
}

bool QGraphicBase::isScaleRegular()
{
    return m_bScaleRegular;
}

bool QGraphicBase::setHFlip(bool flip)
{
    m_nHFlip = flip ? -1 : 1;
    return true;
}

bool QGraphicBase::isHFlip()
{
    return m_nHFlip == -1;
}

bool QGraphicBase::setVFlip(bool flip)
{
    m_nVFlip = flip ? -1 : 1;
    return true;
}

bool QGraphicBase::isVFlip()
{
    return m_nVFlip == -1;
}

bool QGraphicBase::setHyperlink(tagHyperlink *link)
{
    // Made on first use and kept when the link is cleared: getHyperlink then still returns true,
    // with kind 0 and an empty target.
    if (!m_pHyperlink)
        m_pHyperlink = new tagHyperlink;
    if (link) {
        *m_pHyperlink = *link;
    } else {
        // A cleared link takes area 1: the flag is drawn for area 0, and a link that is gone
        // should not leave its flag on the page.
        m_pHyperlink->nKind = 0;
        m_pHyperlink->strTarget.clear();
        m_pHyperlink->nArea = 1;
        m_pHyperlink->pos = QPoint(0, 0);
    }
    return true;
}

bool QGraphicBase::getHyperlink(tagHyperlink *link)
{
    if (!m_pHyperlink)
        return false;
    if (link)
        *link = *m_pHyperlink;
    return true;
}

IGraphicBase *QGraphicBase::clone()
{
    return nullptr;
}

void QGraphicBase::mousePress(QPointF) { }

void QGraphicBase::mouseMove(QPointF) { }

void QGraphicBase::mouseRelease(QPointF) { }

void QGraphicBase::calcBound() { }

void QGraphicBase::translate(QPointF delta)
{
    m_pointTranslate += delta;
}

void QGraphicBase::scale(QSizeF delta)
{
    if (m_bLock)
        return;
    const qreal width = m_rectGraphic.width();
    const qreal height = m_rectGraphic.height();
    // Factors have no finite value for an object without area: a zero, negative or NaN side
    // leaves w or h not above 0 (the product is taken in single precision, which also catches
    // a side too small for it).
    const float w = float(width * m_sizeScale.width());
    const float h = float(height * m_sizeScale.height());
    if (!(w > 0) || !(h > 0))
        return;

    float dw;
    float dh;
    if (m_bScaleRegular) {
        // For a 200 x 100 object and a delta of (10, 10), s is 20: the longer side grows by 20 and
        // the other by 10, so both factors become 1.1.
        const float s = float(delta.width() + delta.height());
        if (w > h) {
            dw = s;
            dh = s * h / w;
        } else {
            dh = s;
            dw = s * w / h;
        }
    } else {
        // Doubled because the object grows about its centre, so each edge moves by the delta. With
        // the same numbers the factors are 1.1 and 1.2.
        dw = float(2 * delta.width());
        dh = float(2 * delta.height());
    }

    const float fx = float((w + dw) / width);
    const float fy = float((h + dh) / height);
    // One side under a fiftieth of its unscaled length drops the whole step, and both old factors
    // stay.
    if (fx < 0.02f || fy < 0.02f)
        return;
    m_sizeScale = QSizeF(fx, fy);
}

void QGraphicBase::scaleAt(QPointF fixedPoint, QSizeF factors)
{
    const QPointF m = getGraphicBound().center();
    // The centre moves away from the fixed point in step with the factor: lying 50 to its right
    // and scaled by 1.5, it shifts by 25.
    m_pointTranslate += QPointF(float((m.x() - fixedPoint.x()) * (factors.width() - 1)),
        float((m.y() - fixedPoint.y()) * (factors.height() - 1)));
    float sx = float(m_sizeScale.width() * factors.width());
    float sy = float(m_sizeScale.height() * factors.height());
    // Held at 0.02 here, where scale refuses the step.
    if (sx < 0.02f)
        sx = 0.02f;
    if (sy < 0.02f)
        sy = 0.02f;
    m_sizeScale = QSizeF(sx, sy);
}

void QGraphicBase::scaleByRate(QSizeF factors)
{
    m_sizeScale = QSizeF(m_sizeScale.width() * factors.width(), m_sizeScale.height() * factors.height());
}

void QGraphicBase::rotate(float degrees)
{
    if (m_bLock)
        return;
    m_fRotateAngle = wrapAngle(m_fRotateAngle + degrees);
}

void QGraphicBase::rotateAt(QPointF pivot, float degrees)
{
    if (m_bLock)
        return;
    m_fRotateAngle = wrapAngle(m_fRotateAngle + degrees);

    const QPointF m = getGraphicBound().center();
    const float dx = float(m.x() - pivot.x());
    const float dy = float(m.y() - pivot.y());
    // The step's degrees, not the total angle, carry the centre around the pivot: from (10, 0)
    // about (0, 0) by 90 degrees it goes to (0, 10), so the shift changes by (-10, 10).
    const double rad = degrees / QBaseFunctions::DegreesPerRadian;
    const QPointF moved(
        pivot.x() + dx * std::cos(rad) - dy * std::sin(rad), pivot.y() + dx * std::sin(rad) + dy * std::cos(rad));
    translate(moved - m);
}

IGraphicBase *QGraphicBase::getSubGraphicWithPoint(QPointF)
{
    return this;
}

int QGraphicBase::modifyGraphicProp(const QString &, int)
{
    return NotSupported;
}

// This and the property setters that follow keep nothing, and their getters return fixed neutral
// values. QBaseFocusCap::getFocusBound asks for the pen width before it looks at the object's
// kind, so an object without a pen must answer too.
void QGraphicBase::setPenWidth(float) { }

float QGraphicBase::getPenWidth()
{
    return 0.0f;
}

void QGraphicBase::setPenColor(QColor) { }

QColor QGraphicBase::getPenColor()
{
    return QColor(Qt::transparent);
}

void QGraphicBase::setPenStyle(Qt::PenStyle) { }

Qt::PenStyle QGraphicBase::getPenStyle()
{
    return Qt::SolidLine;
}

void QGraphicBase::setStartCapStyle(LineCapStyle) { }

LineCapStyle QGraphicBase::getStartCapStyle()
{
    return CAP_NONE;
}

void QGraphicBase::setEndCapStyle(LineCapStyle) { }

LineCapStyle QGraphicBase::getEndCapStyle()
{
    return CAP_NONE;
}

void QGraphicBase::setFillColor(QColor) { }

QColor QGraphicBase::getFillColor()
{
    return QColor(Qt::transparent);
}

void QGraphicBase::setOpacity(float) { }

float QGraphicBase::getOpacity()
{
    return 1.0f;
}

QPointF QGraphicBase::getTranslate()
{
    return m_pointTranslate;
}

QSizeF QGraphicBase::getScaleRate()
{
    return m_sizeScale;
}

float QGraphicBase::getRotateAngle()
{
    return m_fRotateAngle;
}

int QGraphicBase::getCanModifyItems()
{
    return m_nCanModifyItems;
}

QRectF QGraphicBase::getGraphicBound()
{
    // A rectangle without area comes back as held, neither scaled nor shifted; the negated test
    // also catches NaN.
    if (!(m_rectGraphic.width() > 0) || !(m_rectGraphic.height() > 0))
        return m_rectGraphic;
    const float w = float(m_rectGraphic.width() * m_sizeScale.width());
    const float h = float(m_rectGraphic.height() * m_sizeScale.height());
    const QPointF c = m_rectGraphic.center();
    // Grows about the rectangle's centre: 100 x 50 at (0, 0), scaled by (2, 1) and shifted by (10,
    // 0), ends as 200 x 50 at (-40, 0). The angle is not applied.
    QRectF bound(c.x() - w / 2, c.y() - h / 2, w, h);
    // A zero factor, or a product too small for a float, would otherwise leave a bound without
    // area.
    if (w == 0.0f)
        bound.setWidth(2);
    if (h == 0.0f)
        bound.setHeight(2);
    return bound.translated(m_pointTranslate);
}

QRectF QGraphicBase::getRotateBound()
{
    const QRectF b = getGraphicBound();
    if (m_fRotateAngle == 0.0f)
        return b;
    const double rad = m_fRotateAngle / QBaseFunctions::DegreesPerRadian;
    const double cs = std::cos(rad);
    const double sn = std::sin(rad);
    const QPointF c = b.center();
    const QPointF corners[4] = {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft()};
    qreal left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        const float dx = float(corners[i].x() - c.x());
        const float dy = float(corners[i].y() - c.y());
        // Corners are cut to whole numbers towards zero. A 100 x 50 bound at (0, 0) turned by 90
        // degrees spans about 25 to 75 across and -25 to 75 down.
        const qreal x = std::trunc(c.x() + dx * cs - dy * sn);
        const qreal y = std::trunc(c.y() + dx * sn + dy * cs);
        // The first corner replaces the zeros, which would otherwise pull the bound to the page's
        // origin.
        if (i == 0 || x < left)
            left = x;
        if (i == 0 || x > right)
            right = x;
        if (i == 0 || y < top)
            top = y;
        if (i == 0 || y > bottom)
            bottom = y;
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void QGraphicBase::drawLastModify(QPixmap &, QPixmap &, QRectF *, float) { }

void QGraphicBase::draw(QPainter *painter, QRectF *, bool)
{
    // Paints nothing but the link's flag, and that only for area 0; a link over the whole object
    // shows none.
    if (painter && m_pHyperlink && m_pHyperlink->nArea == 0 && isFollowableLink(*m_pHyperlink))
        drawHyperlinkFlag(painter);
}

void QGraphicBase::editPointF(int, QPointF) { }

QRectF QGraphicBase::getUpdateRect()
{
    return m_rectUpdate;
}

int QGraphicBase::hittest(QPointF point)
{
    if (!m_pHyperlink)
        return 0;
    return hitTestHyperlink(point);
}

int QGraphicBase::hitTestHyperlink(QPointF point)
{
    if (!m_pHyperlink || !isFollowableLink(*m_pHyperlink))
        return 0;
    const QRectF b = getGraphicBound();
    const QPointF q = m_fRotateAngle != 0.0f ? unrotate(point, b.center()) : point;
    if (m_pHyperlink->nArea != 0)
        return 0;
    // Starts at the flag's corner but measures 20 where the flag measures 16: for a 100 x 50 bound
    // at (0, 0) it covers 2 to 22 across and 34 to 54 down.
    const QRectF square(float(b.left() + 2), float(b.bottom() - 16), 20, 20);
    return square.contains(q) ? 6 : 0;
}

int QGraphicBase::invoke(unsigned int, void *, unsigned int)
{
    return 0;
}

void QGraphicBase::replay(QPainter *, QReplayParam *) { }

// Undoes setGraphicsTransform in reverse: angle, scale, shift, flips. With a 100 x 50 rectangle at
// (0, 0), a shift of (20, 0) and a scale of (2, 1), the page point (120, 25) becomes (75, 25), or
// (25, 25) when flipped sideways.
QPointF QGraphicBase::LP2GP(QPointF point)
{
    const QPointF m = getGraphicBound().center();
    QPointF q = m_fRotateAngle != 0.0f ? unrotate(point, m) : point;

    // A zero factor only comes from a damaged object; leave that axis unscaled rather than
    // divide by it.
    const qreal sx = m_sizeScale.width();
    const qreal sy = m_sizeScale.height();
    if (sx != 0)
        q.setX(float(m.x() + (q.x() - m.x()) / sx));
    if (sy != 0)
        q.setY(float(m.y() + (q.y() - m.y()) / sy));

    q -= m_pointTranslate;
    const QPointF c = m_rectGraphic.center();
    if (m_nHFlip == -1)
        q.setX(2 * c.x() - q.x());
    if (m_nVFlip == -1)
        q.setY(2 * c.y() - q.y());
    return q;
}

void QGraphicBase::setInReplayMode(bool replayMode)
{
    m_bReplayMode = replayMode;
}

void QGraphicBase::setGraphicsTransform(QPainter *painter)
{
    const qreal sx = m_sizeScale.width();
    const qreal sy = m_sizeScale.height();
    if (m_fRotateAngle == 0.0f && sx == 1 && sy == 1 && m_pointTranslate.isNull() && m_nHFlip == 1 && m_nVFlip == 1)
        return;

    const QPointF c = m_rectGraphic.center();
    QTransform t;
    // QTransform applies the last call first: a point is flipped and scaled, then turned, then
    // shifted. Turning before an uneven scale would slant the object.
    t.translate(m_pointTranslate.x(), m_pointTranslate.y());
    if (m_fRotateAngle != 0.0f) {
        t.translate(c.x(), c.y());
        t.rotate(m_fRotateAngle);
        t.translate(-c.x(), -c.y());
    }
    if (sx != 1 || sy != 1 || m_nHFlip == -1 || m_nVFlip == -1) {
        t.translate(c.x(), c.y());
        t.scale(m_nHFlip * sx, m_nVFlip * sy);
        t.translate(-c.x(), -c.y());
    }
    painter->setTransform(t, true);
}

// The target gets the same ID, and the replay mode is not copied. It must be another object than
// this one, because its link is deleted before this one's is read.
void QGraphicBase::cloneBase(QGraphicBase *target)
{
    if (!target)
        return;
    target->m_nGraphicID = m_nGraphicID;
    target->m_rectGraphic = m_rectGraphic;
    target->m_bLock = m_bLock;
    target->m_bDelete = m_bDelete;
    target->m_nHFlip = m_nHFlip;
    target->m_nVFlip = m_nVFlip;
    target->m_bScaleRegular = m_bScaleRegular;
    target->m_pointTranslate = m_pointTranslate;
    target->m_sizeScale = m_sizeScale;
    target->m_fRotateAngle = m_fRotateAngle;
    target->m_nCanModifyItems = m_nCanModifyItems;
    delete target->m_pHyperlink;
    target->m_pHyperlink = m_pHyperlink ? new tagHyperlink(*m_pHyperlink) : nullptr;
}

// Works in page coordinates: the painter must not carry the result of setGraphicsTransform, as
// shift and angle are applied here.
void QGraphicBase::drawHyperlinkFlag(QPainter *painter)
{
    painter->save();
    if (m_fRotateAngle != 0.0f) {
        const QPointF c = m_rectGraphic.center() + m_pointTranslate;
        painter->translate(c);
        painter->rotate(m_fRotateAngle);
        painter->translate(-c);
    }
    const QRectF b = getGraphicBound();
    const int x = SafeNumbers::toInt(float(b.left() + 2));
    const int y = SafeNumbers::toInt(float(b.bottom() - 16));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    static const QImage icon = resourceImage(QStringLiteral(":/HyperICON.png"));
    // In floating point: a flag far off the page has no int right edge.
    painter->drawImage(QRectF(x, y, 16, 16), icon);
    painter->restore();
}

void QGraphicBase::uniteClipRect(QPainter *painter, const QRectF &rect)
{
    // A painter without a clip is limited to rect; one with a clip gets rect added, so 0 to 100
    // joined with 50 to 150 lets 0 to 150 be painted.
    if (!painter->hasClipping()) {
        painter->setClipRect(rect, Qt::ReplaceClip);
        return;
    }
    QPainterPath area;
    area.addRect(rect);
    painter->setClipPath(painter->clipPath().united(area), Qt::ReplaceClip);
}

void QGraphicBase::clipAndTransform(QPainter *painter, const QRectF *clip)
{
    // Set before the transform because the clip is given in page coordinates; set afterwards, it
    // would be turned and scaled with the object.
    if (clip) {
        if (m_bReplayMode)
            painter->setClipRect(*clip, Qt::ReplaceClip);
        else
            uniteClipRect(painter, *clip);
    }
    setGraphicsTransform(painter);
}

QImage QGraphicBase::resourceImage(const QString &path)
{
    initGraphicsResources();
    return QImage(path);
}

int QGraphicBase::roundHalfUp(qreal value)
{
    return SafeNumbers::roundToInt(value);
}

// Looks at no point, so a caller must have found the body hit first.
int QGraphicBase::bodyHitCode() const
{
    return (m_pHyperlink && m_pHyperlink->nArea == 1 && isFollowableLink(*m_pHyperlink)) ? 6 : 1;
}

QPointF QGraphicBase::unrotate(QPointF point, QPointF centre) const
{
    const double rad = m_fRotateAngle / QBaseFunctions::DegreesPerRadian;
    const double cs = std::cos(rad);
    const double sn = std::sin(rad);
    // Turns by the negative angle: at 90 degrees about (0, 0), the point (0, 10) goes back to (10,
    // 0).
    const float dx = float(point.x() - centre.x());
    const float dy = float(point.y() - centre.y());
    return QPointF(centre.x() + dx * cs + dy * sn, centre.y() - dx * sn + dy * cs);
}
