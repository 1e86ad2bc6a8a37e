// The pen dialog's pictures: the list icons, the preview and the dialog's own painting.
#include "presetcommon.h"
#include "qcustlistwidget.h"
#include "qcustpen.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// A texture stroke is narrower than its border so that the border shows on both sides.
qreal textureStrokeWidth(int w)
{
    // Width 20 gives 16, which leaves 2 pixels of border on each side. Widths 1, 2 and 4 give 0,
    // which Qt strokes as a one-pixel cosmetic line, so the texture does not vanish there.
    qreal width = w >= 4 ? w - 4 : w >= 2 ? w - 2 : w == 1 ? 0 : w - 0.5;
    return width;
}

QPainterPath penSamplePath(QPointF from, QPointF c1, QPointF c2, QPointF to)
{
    QPainterPath path(from);
    path.cubicTo(c1, c2, to);
    return path;
}

} // namespace

// Texture rows subtract kPenRows, so row 10 becomes texture 2. A row outside the range yields a
// null pixmap, whereas a row in range without a record yields a plain white one.
QPixmap QCustPen::setItemPixmap(int row)
{
    if (row >= 0 && row < kPenRows)
        return setPenActionAttr(row);
    if (row >= kPenRows && row < kRows)
        return setTexturePenActionAttr(row - kPenRows);
    return QPixmap();
}

QPixmap QCustPen::setPenActionAttr(int row)
{
    QPixmap pixmap(120, 48);
    pixmap.fill(Qt::white);
    if (row >= m_pens.size())
        return pixmap;
    tagPenNode *node = m_pens[row];
    PresetCommon::whiteAsGrey(node->pen.color);
    QPen pen(node->pen.color);
    pen.setWidth(int(node->pen.fWidth));
    QString icon;
    // A type that matches none of these leaves the path empty; drawPen then reserves 23 pixels for
    // the icon and draws none.
    if (node->strPenType == QLatin1String("normalpen"))
        icon = QStringLiteral(":/normalPen.png");
    else if (node->strPenType == QLatin1String("transpen"))
        icon = QStringLiteral(":/transPen.png");
    else if (node->strPenType == QLatin1String("brushpen"))
        icon = QStringLiteral(":/brushPen.png");
    else if (node->strPenType == QLatin1String("flatpen"))
        icon = QStringLiteral(":/flatPen.png");
    QRect rect(0, 0, 120, 48);
    drawPen(&pixmap, rect, pen, icon, node->strPenType, QString(), -1);
    return pixmap;
}

QPixmap QCustPen::setTexturePenActionAttr(int index)
{
    if (index < 0)
        return QPixmap();
    QPixmap pixmap(120, 48);
    pixmap.fill(Qt::white);
    if (index >= m_textures.size())
        return pixmap;
    const tagTexturePen *t = m_textures[index];
    QPen pen(t->pen.color);
    pen.setWidth(int(t->pen.fWidth));
    QString icon = QStringLiteral(":/texturePen.png");
    QRect rect(0, 0, 120, 48);
    // The index goes along with the texture path because drawPen reads the border flag from the
    // record.
    drawPen(&pixmap, rect, pen, icon, QStringLiteral("Texturepen"), t->strTexture, index);
    return pixmap;
}

void QCustPen::drawPen(QPixmap *pixmap, QRect &rect, QPen &pen, QString &iconPath, const QString &type,
    const QString &texturePath, int textureIndex)
{
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.right();
    const int y2 = rect.bottom();
    // QRect::right() and bottom() name the last pixel inside, so a 120 x 48 icon gives h = 48 and
    // w = 115.
    const int h = y2 + 1 - y1;
    const int w = x2 - x1 - 4;
    QPainter p(pixmap);
    p.fillRect(rect, Qt::white);
    const QImage icon = iconPath.isEmpty() ? QImage() : QImage(iconPath);
    const int iw = icon.isNull() ? 23 : icon.width();
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Above 12 only a third of the extra width counts, which lets wide pens fit a list icon: 30
    // becomes 18.
    if (pen.width() > 12)
        pen.setWidth(int((pen.width() - 12) / 3 + 12));
    p.setRenderHint(QPainter::Antialiasing);
    const int width = pen.width();
    // The start moves right by half the width to leave room for the round cap, and the end stops
    // where the icon begins, at x = 92 for a 23-pixel icon. The control points lie 25 pixels above
    // and below the rectangle, which bends the line into an S.
    const QPainterPath path
        = penSamplePath(QPointF(x1 + width / 2, h / 2), QPointF(x1 + 2 * (w - iw) / 3 - 30, y1 - 25),
            QPointF(x1 + (w - iw) / 3 + 30, y2 + 25), QPointF(x2 - 4 - iw, h / 2));
    if (type == QLatin1String("normalpen") || type == QLatin1String("transpen")) {
        p.strokePath(path, pen);
    } else if (type == QLatin1String("Texturepen")) {
        // The border goes down first, because the narrower texture stroke then covers its middle.
        if (textureIndex >= 0 && textureIndex < m_textures.size() && m_textures[textureIndex]->bBorder)
            p.strokePath(path, pen);
        qreal tw = textureStrokeWidth(width);
        // The width was narrowed once already and is narrowed again beyond 18: a pen of 60 arrives
        // as 28, gives 24 inside the border and ends as 20.
        if (tw > 18)
            tw = int((tw - 18) / 3 + 18);
        const QImage texture = m_textureImages.image(texturePath);
        if (!texture.isNull())
            p.strokePath(path, QPen(QBrush(texture), tw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else if (type == QLatin1String("brushpen")) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        // A second narrowing for this shape: 30 became 18 above and now becomes 12, as 8 / 3
        // rounds down to 2.
        if (pen.width() > 10)
            pen.setWidth(int((pen.width() - 10) / 3 + 10));
        const int pw = pen.width();
        p.setPen(pen);
        p.setBrush(pen.color());
        const int a = int((w - iw - 10) / 4);
        const int b = int(h / 4);
        const int c = int(b / 2);
        const int y = int(y1 + h / 3.0 + 5);
        // The outline is stroked with the same pen, so the shape starts pw + 5 pixels in to keep a
        // thick outline off the left edge.
        const int x = x1 + pw + 5;
        const int yb = y + b - 1;
        const int x7 = x - iw + w - 6;
        const QPolygonF tip({QPointF(x, y), QPointF(x + a / 5.0, y + c), QPointF(x + a / 2, yb + 5),
            QPointF(x + a, yb - c / 2 + 3), QPointF(x + 2 * a, yb - 2 * c / 3.0 + 1), QPointF(x7 - a, yb - c / 3.0 + 1),
            QPointF(x7 - a / 3.0, yb + 2), QPointF(x7, y + c), QPointF(x7 - a / 3.0, y + 2 * c / 3.0),
            QPointF(x + a, y + 2 * c / 3.0 + 2)});
        p.drawPolygon(tip, Qt::WindingFill);
    } else if (type == QLatin1String("flatpen")) {
        qreal f = pen.width();
        if (f > 20)
            f = (f - 20) * 0.5 + 20;
        const int m = int((y1 + y2) / 2) + 4;
        const int r = x2 - 5 - iw + 3;
        p.setPen(Qt::NoPen);
        p.setBrush(pen.color());
        // The lower edge is shifted right by f against the upper one and lies f below it, so both
        // ends slant at 45 degrees.
        p.drawPolygon(QPolygonF({QPointF(x1 + 3, m - f / 2), QPointF(r - f / 2, m - f / 2),
            QPointF(r + f / 2, m + f / 2), QPointF(x1 + 3 + f, m + f / 2)}));
    }
    // Drawn last so that the icon stays on top of a stroke that reaches into its area.
    if (!icon.isNull())
        p.drawImage(QPoint(x2 - 4 - iw, y1 + 5), icon);
}

void QCustPen::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    const int row = m_pList ? m_pList->currentRow() : -1;
    if (row == 4 || row == 5)
        p.drawText(QRect(340, 300, 51, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%"));
    const QPen thin(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    p.setPen(thin);
    m_grid.paintMoreFrame(p);
    p.drawRect(410, 20, 250, 360);
    // The fill lies one pixel inside the frame to spare its outline. It has to come before
    // paintPreview, whose picture it would otherwise cover.
    p.fillRect(411, 21, 248, 358, Qt::white);
    p.drawRect(10, 10, 660, 381);
    p.setRenderHint(QPainter::Antialiasing);
    m_grid.paintCaption(p);
    m_grid.paintCells(p);
    p.setPen(QPen(QColor(138, 138, 138), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const int ox = 180;
    const int oy = 50;
    p.drawLine(ox - 5, oy + 140, ox + 210, oy + 140);
    if (m_bExtraShown)
        p.drawLine(ox - 5, oy + 235, ox + 210, oy + 235);
    m_grid.paintOutlines(p);
    paintPreview(p);
    QPresetColorGrid::paintTitle(p, QCoreApplication::translate("this", "Pen Style"), 10);
}

void QCustPen::paintPreview(QPainter &p)
{
    const int row = m_pList ? m_pList->currentRow() : -1;
    if (row < 0 || row >= kRows)
        return;
    const bool texture = row >= kPenRows;
    if (texture ? row - kPenRows >= m_textures.size() : row >= m_pens.size())
        return;
    const QColor colour = texture ? m_textures[row - kPenRows]->pen.color : m_pens[row]->pen.color;
    // Painting the preview also updates the grid's current colour, so this method changes state as
    // well as the screen.
    m_grid.setCurrent(colour);
    // The clip keeps very wide strokes inside the white area, and the restore at the end lifts it
    // again for the title painted afterwards.
    p.save();
    p.setClipRect(411, 21, 248, 358);
    const QPainterPath path
        = penSamplePath(QPointF(430, 200), QPointF(500, -340), QPointF(580, 760), QPointF(640, 200));
    const int w = m_nPenWidth;
    if (row <= 5) {
        p.strokePath(path, QPen(colour, w, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    } else if (row == 6) {
        p.setPen(QPen(colour, int(w / 6), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        QLinearGradient gradient;
        // With a single stop the gradient has this colour everywhere, so the shape is filled
        // evenly.
        gradient.setColorAt(1.0, colour);
        p.setBrush(gradient);
        // For w = 20 this gives hh = 80, l = 127, x = 490 and x7 = 612. x moves left by 0.75 w
        // while the length grows by 1.5 w, so the shape widens around a fixed centre.
        const double hh = 1.6 * w + 48;
        const float l = float(1.5 * w + 97);
        const int a = int((l - 10) / 4);
        const int b = int(hh / 4);
        const int c = int(b / 2);
        const int x = int(505 - 0.75 * w);
        const int y = int(185 - 0.8 * w + hh / 3);
        const int x7 = x + int(l - 5);
        const QPolygonF tip({QPointF(x, y), QPointF(x + a / 4.0, y + c), QPointF(x + 2 * a / 3.0, y + b + 5),
            QPointF(x + a, y + b - c / 3.0 + 3), QPointF(x + 2 * a, y + b - 2 * c / 3.0 + 1),
            QPointF(x7 - a, y + b - c / 3.0 + 1), QPointF(x7 - a / 3.0, y + b + 2), QPointF(x7, y + c),
            QPointF(x7 - a / 3.0, y + 2 * c / 3.0), QPointF(x + a, y + 2 * c / 3.0 + 2)});
        p.drawPolygon(tip, Qt::WindingFill);
    } else if (row == 7) {
        p.setPen(QPen(colour, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        // The polygon is only 1 or 3 pixels high; the mitred outline of width w gives the visible
        // shape its thickness.
        if (w <= 5)
            p.drawPolygon(QPolygon({QPoint(459, 205), QPoint(610, 205), QPoint(611, 206), QPoint(460, 206)}));
        else
            p.drawPolygon(QPolygon({QPoint(457, 204), QPoint(610, 204), QPoint(613, 207), QPoint(460, 207)}));
    } else {
        const tagTexturePen *t = m_textures[row - kPenRows];
        // The check box decides here, not the record's bBorder. If the image is null, the border
        // is all that shows.
        if (m_pBorderCheck && m_pBorderCheck->isChecked())
            p.strokePath(path, QPen(colour, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QImage image = m_textureImages.image(t->strTexture);
        if (!image.isNull())
            p.strokePath(path, QPen(QBrush(image), textureStrokeWidth(w), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    p.restore();
}
