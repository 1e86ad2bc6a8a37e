// The sample strokes and lines of the preset previews.
#include "ioptionsmgr.h"
#include "qcustdrawmenu.h"
#include "qpreviewcache.h"
#include "qpreviewcanvas.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// drawPen() receives an index and not the preset, so the border flag is read from the list again.
// An index outside the list counts as no border.
bool textureHasBorder(IOptionsMgr *options, int index)
{
    if (!options)
        return false;
    QList<tagTexturePen *> list;
    options->getTexturePenOptions()->readPresets(list);
    // Taken before the copies are deleted, since the flag lives in one of them.
    const bool border = index >= 0 && index < list.size() && list.at(index)->bBorder;
    qDeleteAll(list);
    return border;
}

} // namespace

// Paints one sample by pen type: a curve for normal, transparent and texture pens, a brush shape,
// or a slanted band. The width of the icon is kept free at the right, even when a window parent
// keeps the icon itself from being drawn.
void QCustDrawMenu::drawPen(QPixmap *pixmap, QRect &rect, QPen &pen, QString &iconPath, const QString &penType,
    QString textureFile, int textureIndex)
{
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.right();
    const int y2 = rect.bottom();
    // QRect's right and bottom are the last pixels inside: a 120 x 48 rectangle gives x2 = 119, y2
    // = 47, xr = 114 and H = 48.
    const int xr = x2 - 5;
    const int H = y2 + 1 - y1;

    const QPixmap icon = iconPath.isEmpty() ? QPixmap() : QPixmap(iconPath);
    const int iconW = icon.isNull() ? 0 : icon.width();

    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    const int w = PreviewCanvas::sampledWidth(qMax(0, pen.width()));
    pen.setWidth(w);

    PreviewCanvas::fill(pixmap);
    QPainter painter(pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);

    // The length left for the curve: 115 without an icon, 91 with one 24 pixels wide.
    const int L = xr - x1 + 1 - iconW;
    QPainterPath curve(QPointF(x1 + w / 2, H / 2));
    // The control points lie above and below the picture and pull the curve into a wave. With L =
    // 115 they are (46, -25) and (68, 72), between a start at half the pen width and an end at
    // (115, 24).
    curve.cubicTo(QPointF(x1 - 30 + 2 * L / 3, y1 - 25), QPointF(x1 + 30 + L / 3, y2 + 25), QPointF(x1 + L, H / 2));

    if (penType == QLatin1String("normalpen") || penType == QLatin1String("transpen")) {
        painter.drawPath(curve);
    } else if (penType == QLatin1String("Texturepen")) {
        // The border stroke goes down first; drawn after the texture it would cover it with plain
        // colour.
        if (textureHasBorder(m_pOptionsMgr, textureIndex))
            painter.drawPath(curve);
        const QImage texture = PreviewCache::storedPicture(userFolder(), textureFile);
        m_fTextureWidth = PreviewCanvas::textureStroke(w);
        // A texture that cannot be read still shows where the pen draws: in its colour.
        const QBrush brush = texture.isNull() ? QBrush(pen.color()) : QBrush(texture);
        painter.setPen(QPen(brush, m_fTextureWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(curve);
    } else if (penType == QLatin1String("brushpen")) {
        painter.save();
        pen.setCapStyle(Qt::FlatCap);
        pen.setWidth(1);
        painter.setPen(pen);
        painter.setBrush(QBrush(pen.color(), Qt::SolidPattern));
        // The shape is scaled from the free room and not from the pen width, so brush presets of
        // different widths look alike but for colour. Without an icon in 120 x 48: a = 26, b = 6,
        // c = 21, d = 32, e = 114.
        const int a = (xr - x1 + 1 - iconW - 10) / 4;
        const int b = (H / 4) / 2;
        const int c = y1 + 5 + H / 3;
        const int d = c - 1 + H / 4;
        const int e = xr - iconW;
        const int X = x1 + 5;
        // The points run along the lower edge from left to right and come back along the upper
        // one.
        const QPolygon shape(
            {QPoint(X, c), QPoint(X + a / 4, c + b), QPoint(X + 2 * a / 3, d + 5), QPoint(X + a, d - b / 3 + 3),
                QPoint(X + 2 * a, d + 1 - 2 * b / 3), QPoint(e - a, d - b / 3 + 1), QPoint(e - a / 3, d + 2),
                QPoint(e, c + b), QPoint(e - a / 3, c + 2 * b / 3), QPoint(X + a, c + 2 * b / 3 + 2)});
        painter.drawPolygon(shape, Qt::WindingFill);
        painter.restore();
    } else if (penType == QLatin1String("flatpen")) {
        painter.save();
        // Beyond 20 the width counts half, which keeps wide pens inside the picture's height: 30
        // is drawn as 25.
        double f = w;
        if (f > 20)
            f = 20 + (f - 20) * 0.5;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(pen.color(), Qt::SolidPattern));
        const double cy = (y1 + y2) / 2 + 4;
        const double xf = xr - iconW + 3;
        // The lower edge is shifted right by f against the upper one, and the band is f high, so
        // both ends slant at 45 degrees.
        const QPolygonF band({QPointF(x1 + 3, cy - f / 2), QPointF(xf - f / 2, cy - f / 2),
            QPointF(xf + f / 2, cy + f / 2), QPointF(x1 + 3 + f, cy + f / 2)});
        painter.drawPolygon(band, Qt::WindingFill);
        painter.restore();
    }

    if (!m_pWindowParent && !icon.isNull())
        painter.drawPixmap(x2 - 4 - iconW, y1 + 5, icon);
    // The painter has to be finished before the mask is applied to its pixmap.
    painter.end();
    PreviewCanvas::maskBackground(pixmap);
}

// Draws the two end shapes first and moves ls and le inwards by their lengths, then joins them
// with the line, so the line does not show through a tip.
void QCustDrawMenu::drawLine(QPixmap *pixmap, QRect &rect, QPen &pen, LineCapStyle startCap, LineCapStyle endCap)
{
    pen.setCapStyle(Qt::FlatCap);
    // The limit leaves room for both ends: at 16 two diamonds take 48 pixels each, and of the 110
    // pixels between x 2 and 112 a line of 14 remains.
    if (pen.width() > 16)
        pen.setWidth(16);
    PreviewCanvas::fill(pixmap);
    QPainter painter(pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    const int w = qMax(0, pen.width());

    const int xs = rect.left() + 2;
    const int xe = rect.right() - 7;
    const int cy = (rect.bottom() + 1 - rect.top()) / 2 + rect.top();
    // Length and half height of an arrow head, rounded down: width 5 gives 7, width 16 gives 24,
    // the full 48 pixels of height.
    const int k = 3 * w / 2;

    painter.save();
    // End shapes get a solid one-pixel outline; the preset's own pen would draw them with its
    // width and dashes.
    painter.setPen(QPen(pen.color(), 1));
    painter.setBrush(QBrush(pen.color(), Qt::SolidPattern));
    int ls = xs;
    switch (startCap) {
    case CAP_ARROW:
        painter.drawPolygon(
            QPolygon({QPoint(xs + k, cy - k), QPoint(xs + k, cy + k), QPoint(xs, cy)}), Qt::WindingFill);
        ls = xs + k;
        break;
    case CAP_SQUARE:
        painter.drawPolygon(
            QPolygon({QPoint(xs, cy - w), QPoint(xs + 2 * w, cy - w), QPoint(xs + 2 * w, cy + w), QPoint(xs, cy + w)}),
            Qt::WindingFill);
        ls = xs + 2 * w;
        break;
    case CAP_ROUND:
        painter.drawEllipse(QRect(xs, cy - w, 2 * w, 2 * w));
        ls = xs + 2 * w;
        break;
    case CAP_DIAMOND:
        painter.drawPolygon(QPolygon({QPoint(xs + 2 * w, cy - w), QPoint(xs + 3 * w, cy - w / 2),
                                QPoint(xs + 3 * w, cy + w / 2), QPoint(xs + 2 * w, cy + w), QPoint(xs, cy)}),
            Qt::WindingFill);
        ls = xs + 3 * w;
        break;
    default:
        break;
    }
    // Mirrors the start: the shapes grow leftwards from xe, and le becomes their inner edge.
    int le = xe;
    switch (endCap) {
    case CAP_ARROW:
        painter.drawPolygon(
            QPolygon({QPoint(xe - k, cy - k), QPoint(xe - k, cy + k), QPoint(xe, cy)}), Qt::WindingFill);
        le = xe - k;
        break;
    case CAP_SQUARE:
        painter.drawPolygon(
            QPolygon({QPoint(xe, cy - w), QPoint(xe - 2 * w, cy - w), QPoint(xe - 2 * w, cy + w), QPoint(xe, cy + w)}),
            Qt::WindingFill);
        le = xe - 2 * w;
        break;
    case CAP_ROUND:
        painter.drawEllipse(QRect(xe - 2 * w, cy - w, 2 * w, 2 * w));
        le = xe - 2 * w;
        break;
    case CAP_DIAMOND:
        painter.drawPolygon(QPolygon({QPoint(xe - 2 * w, cy - w), QPoint(xe - 3 * w, cy - w / 2),
                                QPoint(xe - 3 * w, cy + w / 2), QPoint(xe - 2 * w, cy + w), QPoint(xe, cy)}),
            Qt::WindingFill);
        le = xe - 3 * w;
        break;
    default:
        break;
    }
    painter.restore();
    // After restore() the preset's pen is back, so the line has its width and style. Its flat caps
    // end exactly at ls and le.
    painter.drawLine(ls, cy, le, cy);
    painter.end();
    PreviewCanvas::maskBackground(pixmap);
}
