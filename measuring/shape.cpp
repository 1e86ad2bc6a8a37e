/*
 * Draws the protractor's body about the painter's origin, scaled from one number, the diameter. A
 * subclass first draws its outline and the small inner arc, then calls drawMarkings for what both
 * shapes share. That sets the black pen and paints ticks, labels, zero line and buttons in this
 * order, so later parts lie on top of earlier ones. Positions come from integer divisions of the
 * size.
 */
#include "shape.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

const int TextFlags = Qt::AlignHCenter | Qt::AlignTop;

// The full circle needs 36 ticks, 0 to 350 degrees; the half circle needs 19, since 180 is an end
// of its own. Tick 0 runs out from the centre as the zero line. Tick 9, straight up, ends at 3s/8
// - s/16, where the menu button begins.
void drawTicks(QPainter *painter, int s, bool half)
{
    painter->save();
    const int last = half ? 18 : 35;
    for (int i = 0; i <= last; ++i) {
        painter->drawLine(s / 2 - s / 32, 0, s / 2 - 2, 0);
        if (i == 0)
            painter->drawLine(0, 0, 3 * s / 8 - s / 80, 0);
        else if (i == 9)
            painter->drawLine(s / 32 + s / 16, 0, 3 * s / 8 - s / 16, 0);
        else
            painter->drawLine(s / 8 + 2, 0, 3 * s / 8 - s / 80, 0);
        painter->rotate(-10);
    }
    painter->restore();
}

// Text is drawn at the top of the disc and the painter is turned under it, so both rings start at
// the 90-degree position and go round in two runs. The two numbers at one position add up to 360
// on the full circle (90 and 270 at the top) and to 180 on the half circle. The size must be at
// least 40, or s / 40 gives a point size of 0.
void drawLabels(QPainter *painter, int s, bool half)
{
    QFont outer;
    outer.setPointSizeF(s / 40 + 0.8);
    QFont inner;
    inner.setPointSize(s / 40);

    // Outer ring: 0 at the zero line, rising counter-clockwise.
    painter->save();
    painter->setFont(outer);
    for (int v = 90; v <= (half ? 180 : 350); v += 10) {
        painter->drawText(QRect(-s / 32 - 5, -s / 2 + s / 32, s / 16 + 5, s / 16), TextFlags, QString::number(v));
        painter->rotate(-10);
    }
    painter->restore();

    painter->save();
    painter->setFont(outer);
    for (int v = 80; v >= 0; v -= 10) {
        // Turns before drawing, because the first run has already filled the top position; 0 ends
        // up on the zero line after nine turns.
        painter->rotate(10);
        painter->drawText(QRect(-s / 32, -s / 2 + s / 32, s / 16, s / 16), TextFlags, QString::number(v));
    }
    painter->restore();

    // Inner ring: counts the other way round.
    const QRect innerRect(-s / 32, -s / 2 + s / 32 + s / 16, s / 16, s / 16);
    painter->save();
    painter->setFont(inner);
    for (int v = half ? 90 : 270; v >= 0; v -= 10) {
        painter->drawText(innerRect, TextFlags, QString::number(v));
        painter->rotate(-10);
    }
    painter->restore();

    painter->save();
    painter->setFont(inner);
    for (int v = half ? 100 : 280; v <= (half ? 180 : 350); v += 10) {
        painter->rotate(10);
        painter->drawText(innerRect, TextFlags, QString::number(v));
    }
    painter->restore();
}

void drawButtons(QPainter *painter, int s)
{
    // Menu button: a circle with a white triangle pointing along the zero line.
    painter->save();
    const int x = -s / 32 + 1;
    const int y = (-3 * s) / 8 + 1;
    const int w = s / 16 - 2;
    const int h = s / 16 - 2;
    QPainterPath circle;
    circle.addEllipse(QRectF(x, y, w, h));
    painter->drawPath(circle);
    // For size 640 the circle is 38 wide, the inset 9, and the triangle has its corners at (-8,
    // -230), (-8, -210) and (12, -220).
    const int o = w / 4;
    const QRect box(x + o + 2, y + o, w - 2 * o, h - 2 * o);
    const QPoint triangle[3] = {box.topLeft(), QPoint(box.left(), box.top() + box.height()),
        QPoint(box.left() + box.width(), box.top() + box.height() / 2)};
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawPolygon(triangle, 3);
    painter->restore();

    // Spin buttons: plus left of the centre, minus right of it.
    painter->save();
    painter->setPen(QPen(QColor(40, 40, 40), 1));
    painter->drawEllipse(QRect((-7 * s) / 64, -s / 32, s / 32, s / 32));
    painter->drawLine((-7 * s) / 64 + 2, -s / 64, (-5 * s) / 64 - 2, -s / 64);
    painter->drawLine((-3 * s) / 32, -s / 32 + 2, (-3 * s) / 32, -2);
    painter->drawEllipse(QRect(5 * s / 64, -s / 32, s / 32, s / 32));
    painter->drawLine(5 * s / 64 + 2, -s / 64, 7 * s / 64 - 2, -s / 64);
    painter->restore();
}

} // namespace

void Shape::drawMarkings(QPainter *painter, int size, bool half)
{
    painter->setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    drawTicks(painter, size, half);
    drawLabels(painter, size, half);

    painter->save();
    // Drawn over the black zero line, and half transparent so that the line stays visible. The
    // restore brings back the black pen for the buttons.
    painter->setPen(QPen(QColor(255, 255, 0, 127), 4));
    painter->drawLine(0, 0, 3 * size / 8 - size / 80, 0);
    painter->restore();

    drawButtons(painter, size);
}

Circular::Circular(Shape *)
{
    m_strName = QStringLiteral("circular");
}

void Circular::drawProtractor(QPainter *painter, QBrush *, int size)
{
    const int s = size;
    painter->drawEllipse(QRect(-s / 2, -s / 2, s, s));
    // Arc angles are in sixteenths of a degree, so 5760 is a full turn.
    painter->drawArc(QRect(-s / 8, -s / 8, s / 4, s / 4), 0, 5760);
    drawMarkings(painter, s, false);
}

SemiCircular::SemiCircular(Shape *)
{
    m_strName = QStringLiteral("semiCircular");
}

void SemiCircular::drawProtractor(QPainter *painter, QBrush *, int size)
{
    const int s = size;
    // The half disc sits on a band 20 pixels deep below the diameter.
    QPainterPath outline;
    outline.moveTo(s / 2, 0);
    // A positive sweep runs counter-clockwise, over the top from the right end of the diameter to
    // the left end.
    outline.arcTo(QRectF(-s / 2, -s / 2, s, s), 0, 180);
    outline.lineTo(-s / 2, 20);
    outline.lineTo(s / 2, 20);
    outline.lineTo(s / 2, 0);
    painter->drawPath(outline);
    painter->drawArc(QRect(-s / 8, -s / 8, s / 4, s / 4), 0, 2880);
    drawMarkings(painter, s, true);
}
