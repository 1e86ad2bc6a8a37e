/*
 * Offers six fixed opacities, labelled by their transparency, so 0.8 reads 20%. setChecked keeps
 * the value it is given and looks up a row through opacityRowOf, while a press replaces the value
 * with the row's own. Both record the row as a check rectangle, which checkedPercent compares and
 * paintEvent ticks. Press bands do not overlap, so the first hit decides.
 */
#include "qopacity.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A row is recognised later by its markY alone, so two rows must not share one. The label holds
// source text and is translated while painting.
struct OpacityRow
{
    float value;
    const char *picture;
    const char *label;
    QPoint pictureAt;
    QRect labelBox;
    int markY;
    QRect hoverBlock;
    int hoverTop, hoverBottom;
    int pressTop, pressBottom;
};

// Bands span x 0 to 114; the press bands run on below the window to y 319.
const OpacityRow kOpacityRows[] = {
    {1.0f, ":/opacity100.png", QT_TRANSLATE_NOOP("QDialog", "0%"), {25, 5}, QRect(QPoint(80, 15), QPoint(109, 44)), 20,
        QRect(0, 0, 115, 55), 5, 54, 5, 54},
    {0.8f, ":/opacity80.png", QT_TRANSLATE_NOOP("QDialog", "20%"), {25, 55}, QRect(QPoint(80, 65), QPoint(109, 94)), 75,
        QRect(0, 55, 115, 50), 55, 104, 55, 104},
    {0.6f, ":/opacity60.png", QT_TRANSLATE_NOOP("QDialog", "40%"), {25, 105}, QRect(QPoint(80, 117), QPoint(109, 146)),
        125, QRect(0, 105, 115, 55), 110, 159, 105, 159},
    {0.5f, ":/opacity50.png", QT_TRANSLATE_NOOP("QDialog", "50%"), {25, 160}, QRect(QPoint(80, 177), QPoint(109, 206)),
        175, QRect(0, 160, 115, 50), 165, 214, 160, 214},
    {0.4f, ":/opacity40.png", QT_TRANSLATE_NOOP("QDialog", "60%"), {25, 210}, QRect(QPoint(80, 225), QPoint(109, 254)),
        225, QRect(0, 210, 115, 50), 210, 259, 215, 264},
    {0.3f, ":/opacity30.png", QT_TRANSLATE_NOOP("QDialog", "70%"), {25, 260}, QRect(QPoint(80, 275), QPoint(109, 304)),
        280, QRect(0, 260, 115, 55), 265, 314, 265, 319},
};
const int kOpacityRowCount = int(sizeof(kOpacityRows) / sizeof(kOpacityRows[0]));
const QRect kOpacityNoRow(-50, -142, 1, 1);

QRect opacityBand(int top, int bottom)
{
    return QRect(QPoint(0, top), QPoint(114, bottom));
}

// The row whose band holds the value, -1 for none (NaN, below 0.28, above 1).
int opacityRowOf(float v)
{
    // Bands leave out their lower limit and take in their upper one, so neighbours never claim the
    // same value: 0.75 marks the 0.6 row, anything just above it the 0.8 row.
    const double d = v;
    if (v > 0.95 && v <= 1.0f)
        return 0;
    if (d > 0.75f && d <= 0.95)
        return 1;
    if (d > 0.58 && v <= 0.75f)
        return 2;
    if (d > 0.48 && d <= 0.58)
        return 3;
    if (d > 0.38 && d <= 0.48)
        return 4;
    if (d > 0.28 && d <= 0.38)
        return 5;
    return -1;
}

} // namespace

QOpacity::QOpacity() : m_rectCheck(QPoint(-10, -20), QPoint(-10, -10)) { }

QOpacity::~QOpacity() = default;

void QOpacity::setChecked(float opacity)
{
    m_fOpacity = opacity;
    const int row = opacityRowOf(opacity);
    m_rectCheck = row < 0 ? kOpacityNoRow : QRect(0, kOpacityRows[row].markY, 1, 1);
}

int QOpacity::checkedPercent() const
{
    // 0.3f is not exactly 0.3, so the product is rounded to reach 30 rather than cut.
    for (const OpacityRow &row : kOpacityRows)
        if (m_rectCheck == QRect(0, row.markY, 1, 1))
            return qRound(row.value * 100);
    return 0;
}

void QOpacity::mousePressEvent(QMouseEvent *event)
{
    if (rightPress(event) || event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    for (const OpacityRow &row : kOpacityRows) {
        if (!opacityBand(row.pressTop, row.pressBottom).contains(point))
            continue;
        m_rectCheck = QRect(0, row.markY, 1, 1);
        repaint();
        // Stored before chosen(), because accepted() is emitted inside that call.
        m_fOpacity = row.value;
        chosen();
        return;
    }
    // The strip at y 0 to 4 lies in no press band, so a press there closes the picker too; value
    // and tick stay as they were.
    dismiss();
}

void QOpacity::mouseMoveEvent(QMouseEvent *event)
{
    // The hover bands leave gaps such as y 105 to 109, where the previous highlight stays.
    HoverBand bands[kOpacityRowCount];
    for (int i = 0; i < kOpacityRowCount; ++i)
        bands[i] = {opacityBand(kOpacityRows[i].hoverTop, kOpacityRows[i].hoverBottom), kOpacityRows[i].hoverBlock};
    hoverOver(event->position().toPoint(), bands, kOpacityRowCount, QRect(QPoint(0, 0), QPoint(114, 314)), QRect());
}

void QOpacity::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHoverAndFrame(painter, QPoint(113, 308));
    paintTick(painter, m_rectCheck);
    painter.setPen(Qt::black);
    for (const OpacityRow &row : kOpacityRows) {
        painter.drawPixmap(row.pictureAt, QPixmap(QLatin1String(row.picture)));
        painter.drawText(row.labelBox, Qt::AlignCenter, QCoreApplication::translate("QDialog", row.label));
    }
}
