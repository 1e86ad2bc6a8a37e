/*
 * Draws the selection frame around an object and tells which part of it a point hits. The frame
 * keeps no geometry of its own: bound, angle and lock are read from the wrapped object when
 * needed, and changes are passed on to it. hittest, drawFocus and getFocusBound rely on the same
 * handle places and the same centre of rotation, so a handle moved in one has to be moved in the
 * others.
 */
#include "qbasefocuscap.h"

#include "qbasefunctions.h"
#include "qgraphicbase.h"
#include "safenumbers.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>

QBaseFocusCap::QBaseFocusCap(IGraphicBase *graphic) : m_pGraphic(graphic)
{
    menuButton();
}

QBaseFocusCap::~QBaseFocusCap() = default;

int QBaseFocusCap::getGraphicID()
{
    return m_pGraphic->getGraphicID();
}

bool QBaseFocusCap::isGraphicType(const QString &type)
{
    return m_pGraphic->isGraphicType(type);
}

QSizeF QBaseFocusCap::getScaleRate()
{
    return m_pGraphic->getScaleRate();
}

void QBaseFocusCap::translate(QPointF delta)
{
    m_pGraphic->translate(delta);
}

void QBaseFocusCap::scale(QSizeF delta)
{
    m_pGraphic->scale(delta);
}

QRectF QBaseFocusCap::getGraphicBound()
{
    return m_pGraphic->getGraphicBound();
}

void QBaseFocusCap::rotate(float degrees)
{
    m_pGraphic->rotate(degrees);
}

void QBaseFocusCap::setLock(bool lock)
{
    m_pGraphic->setLock(lock);
}

bool QBaseFocusCap::isLock()
{
    return m_pGraphic->isLock();
}

void QBaseFocusCap::setScaleRegular(bool regular)
{
    m_pGraphic->setScaleRegular(regular);
}

bool QBaseFocusCap::isScaleRegular()
{
    return m_pGraphic->isScaleRegular();
}

bool QBaseFocusCap::setHFlip(bool flip)
{
    return m_pGraphic->setHFlip(flip);
}

bool QBaseFocusCap::isHFlip()
{
    return m_pGraphic->isHFlip();
}

bool QBaseFocusCap::setVFlip(bool flip)
{
    return m_pGraphic->setVFlip(flip);
}

bool QBaseFocusCap::isVFlip()
{
    return m_pGraphic->isVFlip();
}

int QBaseFocusCap::getCanModifyItems()
{
    return m_pGraphic->getCanModifyItems();
}

int QBaseFocusCap::getEditPointIndex()
{
    return -1;
}

QPointF QBaseFocusCap::getEditPoint()
{
    return QPointF(0, 0);
}

// Frees the frame alone, not the object, so the frame must have been made with new and cannot be
// used afterwards.
void QBaseFocusCap::release()
{
    delete this;
}

IGraphicBase *QBaseFocusCap::getGraphic()
{
    return m_pGraphic;
}

QRectF QBaseFocusCap::frameBound()
{
    QRectF b = m_pGraphic->getGraphicBound();
    if (m_pGraphic->isGraphicSubType(QStringLiteral("text"))) {
        const qreal h = m_pGraphic->getPenWidth() / 2;
        b.adjust(-h, -h, h, h);
    }
    return b;
}

QPointF QBaseFocusCap::turn(QPointF point, QPointF centre, int sign)
{
    // With an angle of 90 and the centre at (0, 0), the point (10, 0) goes to (0, 10) for sign 1
    // and to (0, -10) for sign -1.
    const double rad = sign * m_pGraphic->getRotateAngle() / QBaseFunctions::DegreesPerRadian;
    const float dx = float(point.x() - centre.x());
    const float dy = float(point.y() - centre.y());
    return QPointF(
        centre.x() + dx * std::cos(rad) - dy * std::sin(rad), centre.y() + dx * std::sin(rad) + dy * std::cos(rad));
}

int QBaseFocusCap::bodyHitCode()
{
    tagHyperlink link;
    if (m_pGraphic->getHyperlink(&link) && link.nArea == 1 && QGraphicBase::isFollowableLink(link))
        return 6;
    return 1;
}

// Gives 0 for a miss, 1 for the body, 2 for the rotate knob, 3 for the resize handle, 5 for the
// menu button and 6 for a link.
int QBaseFocusCap::hittest(QPointF point)
{
    // The link's flag is asked first, so it wins over the body it lies on. It gets the point as
    // given, since QGraphicBase turns it back itself.
    if (m_pGraphic->hitTestHyperlink(point) == 6)
        return 6;

    const QRectF b = frameBound();
    QPointF p = point;
    // The point is turned back instead of turning the handles, so the tests below can use upright
    // rectangles.
    if (m_pGraphic->getRotateAngle() != 0.0f) {
        p = turn(point, b.center(), -1);
        p = QPointF(SafeNumbers::toInt(p.x()), SafeNumbers::toInt(p.y()));
    }

    const QRectF menu(SafeNumbers::toInt(b.right() - 8), SafeNumbers::toInt(b.top() - 8), 16, 16);
    // A locked object has neither knob nor resize handle, as in drawFocus, but keeps its menu
    // button.
    if (m_pGraphic->isLock()) {
        if (menu.contains(p))
            return 5;
        return b.contains(p) ? bodyHitCode() : 0;
    }

    // For a frame at (100, 100) of 200 x 150 the knob's square starts at (193, 70), where
    // drawFocus paints it.
    const QRectF knob(SafeNumbers::toInt(b.left() + b.width() / 2 - 7), SafeNumbers::toInt(b.top() - 15) - 15, 15, 15);
    if (knob.contains(p))
        return 2;
    // Tested before the menu button: on a frame less than 13 high the two squares overlap and the
    // resize handle wins.
    const QRectF resize(SafeNumbers::toInt(b.right() - 5), SafeNumbers::toInt(b.bottom() - 5), 15, 15);
    if (resize.contains(p))
        return 3;
    if (menu.contains(p))
        return 5;
    return b.contains(p) ? bodyHitCode() : 0;
}

QRectF QBaseFocusCap::getFocusBound()
{
    const QRectF b = m_pGraphic->getGraphicBound();
    // The knob reaches 30 above the bound and the resize handle 10 below and to the right; the
    // rest is spare room.
    QRectF r = b.adjusted(-15, -40, 15, 20);
    const qreal w = m_pGraphic->getPenWidth();
    if (m_pGraphic->isGraphicSubType(QStringLiteral("beeline"))) {
        // Room for the markers, which grow with the pen.
        const qreal g = w >= 10 ? 10 * w : 100;
        r.adjust(-g, -g, g, g);
    } else if (m_pGraphic->isGraphicSubType(QStringLiteral("text"))) {
        r.adjust(-w / 2, -w / 2, w / 2, w / 2);
    }
    if (m_pGraphic->getRotateAngle() == 0.0f)
        return r;

    // Turned about the object's centre, not that of r, which lies 10 higher. A 100 x 100 bound at
    // (0, 0) turned by 90 degrees gives about (-20, -15) with 160 x 130: the room for the knob is
    // now on the right.
    const QPointF c = b.center();
    QPolygonF turned;
    for (const QPointF &corner : {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()})
        turned << turn(QPointF(SafeNumbers::toInt(corner.x()), SafeNumbers::toInt(corner.y())), c, 1);
    return turned.boundingRect();
}

void QBaseFocusCap::drawFocus(QPainter *painter, QRectF *clip, QRectF *)
{
    if (!painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Within the painter's own clip, if it has one: a band's painter keeps to its band by it.
    if (clip)
        painter->setClipRect(*clip, Qt::IntersectClip);

    const QRectF b = frameBound();
    const float angle = m_pGraphic->getRotateAngle();
    if (angle != 0.0f) {
        painter->translate(b.center());
        painter->rotate(angle);
        painter->translate(-b.center());
    }

    const bool locked = m_pGraphic->isLock();
    painter->setPen(QPen(locked ? Qt::red : Qt::blue, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(b);

    if (!locked) {
        // The line goes first so that the knob covers its upper end.
        const qreal cx = b.left() + b.width() / 2;
        painter->drawLine(QPoint(SafeNumbers::toInt(cx), SafeNumbers::toInt(b.top())),
            QPoint(SafeNumbers::toInt(cx), SafeNumbers::toInt(b.top() - 30)));
        painter->setPen(QPen(Qt::black));
        painter->setBrush(Qt::green);
        painter->drawEllipse(QRect(SafeNumbers::toInt(cx - 7), SafeNumbers::toInt(b.top() - 30), 15, 15));
        painter->setBrush(Qt::white);
        painter->drawEllipse(QRect(SafeNumbers::toInt(b.right() - 5), SafeNumbers::toInt(b.bottom() - 5), 15, 15));
    }

    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawPixmap(
        QRect(SafeNumbers::toInt(b.right() - 8), SafeNumbers::toInt(b.top() - 8), 16, 16), menuButton());
    painter->restore();
}

QPixmap QBaseFocusCap::menuButton()
{
    // Read once. Frames are also painted on the page's band threads, where the pixmap cache is
    // out of reach; the constructor reads it first, on the thread that makes the frames.
    static const QPixmap button(QStringLiteral(":/GraphicMenu.png"));
    return button;
}
