/*
 * Computes the ruler's scale and the effect of pointer actions on its body, without keeping state.
 * scaleTicks turns a unit and a length into ticks and labels through ruleFor and labelText.
 * toRulerFrame undoes the rotation about the pivot; grabbedEdges takes points in that frame, and
 * resized uses the same conversion to split a movement into parts along and across the ruler. In
 * the frame the body runs from x = -10 to length - 10 and from y = 0 to width.
 */
#include "rulergeometry.h"

#include "safenumbers.h"

#include <QCoreApplication>

#include <cmath>

namespace RulerGeometry {

namespace {

using SafeNumbers::toInt;

// Screens report no size now and then; a ruler drawn at 96 dots per inch is better than none.
constexpr float FallbackPixelsPerMM = 96.0f / 25.4f;

struct UnitRule
{
    float distance; // between two ticks
    int labelEvery; // a label at every multiple of this tick index
};

// An unknown unit returns false and leaves the rule unset, so the caller must not read it then.
bool ruleFor(int unit, float ppm, UnitRule *rule)
{
    switch (unit) {
    case UnitPixel:
        *rule = {10.0f, 5};
        return true;
    // A tick stands for a tenth of an inch, 2.54 mm; the labels at every fifth read 0, 0.5, 1.
    case UnitInch:
        *rule = {2.54f * ppm, 5};
        return true;
    case UnitCentimetre:
        *rule = {ppm, 10};
        return true;
    case UnitMillimetre:
        *rule = {ppm, 10};
        return true;
    // One millimetre is about 2.845 points, so ticks of ten points lie some 3.5 mm apart.
    case UnitPoint:
        *rule = {10 * ppm / 2.845f, 5};
        return true;
    default:
        return false;
    }
}

QString labelText(int unit, int i)
{
    switch (unit) {
    case UnitPixel:
    case UnitPoint:
        return QString::number(10 * i);
    case UnitInch:
        return QString::number(double(i) / 10, 'g', 6);
    // ruleFor sets labelEvery to 10 here, so the division is exact: tick 20 reads 2 in centimetres
    // and 20 in millimetres.
    case UnitCentimetre:
        return QString::number(i / 10);
    default:
        return QString::number(i);
    }
}

QPointF scaled(double x, double y, double factor)
{
    return QPointF(x * factor, y * factor);
}

QPoint truncated(const QPointF &p)
{
    return QPoint(toInt(p.x()), toInt(p.y()));
}

} // namespace

QVector<Tick> scaleTicks(int unit, float pixelsPerMM, float length)
{
    QVector<Tick> ticks;
    if (!std::isfinite(pixelsPerMM) || pixelsPerMM <= 0)
        pixelsPerMM = FallbackPixelsPerMM;
    UnitRule rule;
    // Written as a negation, the length test also turns away NaN.
    if (!ruleFor(unit, pixelsPerMM, &rule) || !(length - 10 > 0))
        return ticks;

    float p = 0;
    for (int i = 0;; ++i) {
        Tick tick;
        tick.position = p;
        tick.length = i % 10 == 0 ? 20 : (i % 5 == 0 ? 15 : 10);
        // In pixels at length 505 the ticks run from 0 to 490, as they must stay below 495. Labels
        // need a place below 485, so the last one is 450.
        if (p < length - 20 && i % rule.labelEvery == 0)
            tick.label = labelText(unit, i);
        ticks.append(tick);
        if (!(p + rule.distance < length - 10))
            break;
        p += rule.distance;
    }
    return ticks;
}

QString unitName(int unit)
{
    switch (unit) {
    case UnitPixel:
        return QCoreApplication::translate("Form", "Pixel");
    case UnitInch:
        return QCoreApplication::translate("Form", "Inch");
    case UnitCentimetre:
        return QCoreApplication::translate("Form", "Centimetre");
    case UnitMillimetre:
        return QCoreApplication::translate("Form", "Millimeter");
    case UnitPoint:
        return QCoreApplication::translate("Form", "Pound");
    default:
        return QString();
    }
}

QRect unitNameRect(int unit)
{
    if (unit == UnitCentimetre || unit == UnitMillimetre)
        return QRect(0, 40, 100, 30);
    if (unit >= UnitPixel && unit <= UnitPoint)
        return QRect(0, 40, 60, 30);
    return QRect();
}

// At angle 90 the ruler points down the screen, so a point 50 pixels below the pivot becomes (50,
// 0).
QPoint toRulerFrame(const QPoint &pos, const QPoint &pivot, double angle)
{
    const double theta = Pi * angle / 180;
    const double dx = pos.x() - pivot.x();
    const double dy = pos.y() - pivot.y();
    return QPoint(
        toInt(dx * std::cos(theta) + dy * std::sin(theta)), toInt(dy * std::cos(theta) - dx * std::sin(theta)));
}

double pointerAngle(const QPoint &global, const QPoint &pivot)
{
    return std::atan2(double(global.x() - pivot.x()), double(global.y() - pivot.y())) * 180 / Pi;
}

// Pointer angles lie within +-180 and rulerAngle within +-360, so one correction is enough: 350
// with the pointer going from 100 to 80 gives 370, then 10.
double turned(double rulerAngle, double angle, double pressAngle)
{
    rulerAngle -= angle - pressAngle;
    if (rulerAngle > 360)
        rulerAngle -= 360;
    else if (rulerAngle < -360)
        rulerAngle += 360;
    return rulerAngle;
}

// The body ends at length - 10, so the right band begins 10 pixels inside it. At the smallest
// size, 150 by 80, opposite bands still stay apart, while a corner sets two flags.
Edges grabbedEdges(const QPoint &framePos, float length, float width)
{
    Edges edges;
    edges.left = framePos.x() < 20;
    edges.right = framePos.x() > length - 20;
    edges.top = framePos.y() < 20;
    edges.bottom = framePos.y() > width - 20;
    return edges;
}

Body resized(const Body &atPress, const Edges &edges, const QPoint &displacement, double angle, const QSize &desktop)
{
    const double theta = Pi * angle / 180;
    const double ux = std::cos(theta), uy = std::sin(theta); // along the ruler
    const double vx = -std::sin(theta), vy = std::cos(theta); // across it
    const QPoint local = toRulerFrame(displacement, QPoint(0, 0), angle);
    const int lx = local.x();
    const int ly = local.y();
    const float W = desktop.width();
    const float H = desktop.height();
    const float L0 = atPress.length;
    const float B0 = atPress.width;

    Body body = atPress;
    // The left end moves the pivot along the ruler; the top edge moves it across, from where the
    // left end left it, so that a top-left corner follows the pointer in both directions.
    QPointF pivot = atPress.pivot;
    if (edges.left) {
        const QPointF p0 = pivot;
        body.length = L0 - lx;
        pivot = p0 + scaled(ux, uy, lx);
        if (body.length >= W) {
            body.length = W;
            pivot = p0 - scaled(ux, uy, W - L0);
        }
        // The pivot shifts by the real change in length, which keeps the right end in place but
        // for truncation. With L0 = 505 and lx = 400 the length 105 is raised to 150 and the pivot
        // moves 355, not 400.
        if (body.length <= 150) {
            body.length = 150;
            pivot = p0 + scaled(ux, uy, L0 - 150);
        }
        pivot = truncated(pivot);
    }
    if (edges.right) {
        // The pivot sits near the left end, so a change at the right end leaves it where it is.
        body.length = L0 + lx;
        if (body.length >= W)
            body.length = W;
        if (body.length <= 150)
            body.length = 150;
    }
    if (edges.top) {
        const QPointF p0 = pivot;
        body.width = B0 - ly;
        pivot = p0 + scaled(vx, vy, ly);
        if (body.width <= 80) {
            body.width = 80;
            pivot = p0 + scaled(vx, vy, B0 - 80);
        }
        if (body.width >= H) {
            body.width = H;
            pivot = p0 - scaled(vx, vy, H - B0);
        }
        pivot = truncated(pivot);
    }
    if (edges.bottom) {
        body.width = B0 + ly;
        if (body.width >= H)
            body.width = H;
        if (body.width <= 80)
            body.width = 80;
    }
    body.pivot = truncated(pivot);
    return body;
}

} // namespace RulerGeometry
