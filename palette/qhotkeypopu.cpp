/*
 * Shows four key rows as a popup panel and turns a mouse action on a row into either a click on
 * that row's button or a drag of its key. One table gives each row its hit band, button, icon and
 * label, and painting, hovering, pressing and releasing all read it. A press records the point,
 * time, key and icon; a later move uses them to decide whether a drag begins, and a release inside
 * a band clicks the button. The click first hides the panel and menu, then reaches the palette.
 */
#include "qhotkeypopu.h"

#include "qdragpayload.h"
#include "qdrapbutton.h"
#include "qfloattoolbar.h"
#include "qmenupopu.h"
#include "qsyntheticclick.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>

namespace {

// One row of the panel, in widget pixels; the band is the area that reacts to the mouse, wider
// than the button inside it.
struct HotKeyRow
{
    int bandTop;
    QRect button;
    const char *key;
    const char *icon;
    // Only marked for translation in the table; paintEvent translates it on each paint, under the
    // same "QHotKeyPopu" context.
    const char *text;
    QRect textBox;
};

// The order Esc, Enter, Page Up, Page Down must match the arrays in creatMenuButton and rowButton,
// which are joined to this table by index alone.
const HotKeyRow kHotKeyRows[] = {
    {0, QRect(5, 5, 24, 24), "esc", ":/esc.png", QT_TRANSLATE_NOOP("QHotKeyPopu", "ESC"), QRect(45, 8, 130, 24)},
    {30, QRect(5, 33, 24, 24), "enter", ":/enter.png", QT_TRANSLATE_NOOP("QHotKeyPopu", "Enter"),
        QRect(45, 35, 130, 24)},
    {60, QRect(5, 63, 24, 24), "pageUp", ":/pgUp.png", QT_TRANSLATE_NOOP("QHotKeyPopu", "Page Up"),
        QRect(45, 65, 130, 24)},
    {90, QRect(5, 93, 24, 24), "pageDown", ":/pgDn.png", QT_TRANSLATE_NOOP("QHotKeyPopu", "Page Down"),
        QRect(45, 95, 130, 24)},
};
// The union of the four bands, 4 × 30 = 120 pixels high; it needs to grow with the table.
const QRect kHotKeyRowsArea(0, 0, 180, 120);

QRect hotKeyBand(const HotKeyRow &row)
{
    // A bandTop of 60 covers y 60 to 89, so neighbouring bands touch without overlapping.
    return QRect(0, row.bandTop, 180, 30);
}

} // namespace

QHotKeyPopu::QHotKeyPopu(QMenuPopu *parent) : QDialog(parent), m_pMenuPopu(parent)
{
    setWindowFlags(Qt::Popup);
    // Hovering needs move events while no button is held down.
    setMouseTracking(true);
    setMaximumSize(180, 440);
    resize(180, 120);
    // Must come before the loop below, which connects the four buttons created here.
    creatMenuButton();
    QFloatToolBar *palette = parent ? parent->m_pFloatToolBar : nullptr;
    for (QDrapButton *button : {m_pBtnEsc, m_pBtnEnter, m_pBtnPageUp, m_pBtnPageDown}) {
        // The panels close first, then the palette types the key into the window below.
        connect(button, &QPushButton::clicked, this, &QHotKeyPopu::hideWindow);
        if (palette)
            connect(button, &QPushButton::clicked, palette, &QFloatToolBar::btnFloatBarClicked);
    }
}

void QHotKeyPopu::creatMenuButton()
{
    QDrapButton **buttons[] = {&m_pBtnEsc, &m_pBtnEnter, &m_pBtnPageUp, &m_pBtnPageDown};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QDrapButton(this);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(kHotKeyRows[i].button);
        // The object name is the same key that a drag carries.
        button->setObjectName(QLatin1String(kHotKeyRows[i].key));
        button->setIcon(QIcon(QLatin1String(kHotKeyRows[i].icon)));
        button->setMouseTracking(true);
        *buttons[i] = button;
    }
}

QDrapButton *QHotKeyPopu::rowButton(int row) const
{
    QDrapButton *const buttons[] = {m_pBtnEsc, m_pBtnEnter, m_pBtnPageUp, m_pBtnPageDown};
    // Gives null outside 0 to 3; the callers here loop within that range and use the result
    // untested.
    return row >= 0 && row < 4 ? buttons[row] : nullptr;
}

// True means flat, false raised. The eight unnamed arguments are ignored.
void QHotKeyPopu::setBtnFlat(
    bool esc, bool enter, bool pageUp, bool pageDown, bool, bool, bool, bool, bool, bool, bool, bool)
{
    m_pBtnEsc->setFlat(esc);
    m_pBtnEnter->setFlat(enter);
    m_pBtnPageUp->setFlat(pageUp);
    m_pBtnPageDown->setFlat(pageDown);
}

void QHotKeyPopu::updateBtn()
{
    m_rectHover = QRect(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i)
        rowButton(i)->setDown(false);
    setBtnFlat(true, true, true, true, true, true, true, true, true, true, true, true);
}

void QHotKeyPopu::hideWindow()
{
    hide();
    if (m_pMenuPopu)
        m_pMenuPopu->hide();
    m_rectHover = QRect(0, 0, 0, 0);
    setBtnFlat(true, true, true, true, true, true, true, true, true, true, true, true);
}

QMimeData *QHotKeyPopu::dragData(const QString &key)
{
    return DragPayload::mimeData(key);
}

QString QHotKeyPopu::dragKey(const QMimeData *data)
{
    return DragPayload::read(data);
}

void QHotKeyPopu::paintEvent(QPaintEvent *)
{
    const QPalette palette;
    QPainter painter(this);
    painter.setPen(QPen(palette.color(QPalette::Dark), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // drawRect with a one-pixel pen extends one pixel past the given size, so 179 fills the width
    // of 180.
    painter.drawRect(QRect(0, 0, 179, height() - 1));
    // An empty rectangle stands for no hovered row. The fill comes before the labels so that the
    // text stays on top.
    if (m_rectHover.width() > 0 && m_rectHover.height() > 0)
        painter.fillRect(m_rectHover, palette.color(QPalette::Highlight));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    for (const HotKeyRow &row : kHotKeyRows)
        painter.drawText(
            row.textBox, Qt::AlignLeft | Qt::AlignTop, QCoreApplication::translate("QHotKeyPopu", row.text));
}

void QHotKeyPopu::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    for (int i = 0; i < 4; ++i) {
        if (!hotKeyBand(kHotKeyRows[i]).contains(point))
            continue;
        m_rectHover = hotKeyBand(kHotKeyRows[i]);
        // Raises the button of the hovered row and flattens the other three.
        for (int j = 0; j < 4; ++j)
            rowButton(j)->setFlat(j != i);
        repaint();
    }
    if (!kHotKeyRowsArea.contains(point)) {
        m_rectHover = QRect(0, 0, 0, 0);
        setBtnFlat(true, true, true, true, true, true, true, true, true, true, true, true);
        repaint();
    }
    // A drag needs all of this: enough distance from the press, a started timer, enough time
    // elapsed, a row key and an armed press. A quick or tiny movement therefore remains a click.
    if ((point - m_ptPress).manhattanLength() < QApplication::startDragDistance() || !m_timePress.isValid()
        || m_timePress.elapsed() < QApplication::startDragTime() || m_strDragKey.isEmpty() || !m_bDragArmed)
        return;
    // The panel may be destroyed while the drag runs, so no member is touched until the guarded
    // pointer has been tested.
    QPointer<QHotKeyPopu> self(this);
    DragPayload::exec(this, m_strDragKey, QPixmap(m_strDragIcon), QPoint());
    if (!self)
        return;
    m_bDragArmed = false;
    if (m_pMenuPopu)
        m_pMenuPopu->m_bDragArmed = false;
    hideWindow();
}

void QHotKeyPopu::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // Cleared first, so a press outside the bands cannot drag the key of an earlier press.
    m_strDragKey.clear();
    m_strDragIcon.clear();
    if (rect().contains(point)) {
        m_ptPress = point;
        m_timePress.start();
        m_bDragArmed = true;
    }
    for (const HotKeyRow &row : kHotKeyRows) {
        if (hotKeyBand(row).contains(point)) {
            m_strDragKey = QLatin1String(row.key);
            m_strDragIcon = QLatin1String(row.icon);
        }
    }
}

void QHotKeyPopu::mouseReleaseEvent(QMouseEvent *event)
{
    // Disarmed before the button test, so releasing any mouse button ends a pending drag.
    m_bDragArmed = false;
    if (m_pMenuPopu)
        m_pMenuPopu->m_bDragArmed = false;
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    if (!kHotKeyRowsArea.contains(point)) {
        // The point goes through global coordinates because the menu expects it in its own.
        if (m_pMenuPopu)
            m_pMenuPopu->custMouseEvent(event, m_pMenuPopu->mapFromGlobal(mapToGlobal(point)));
        hide();
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (hotKeyBand(kHotKeyRows[i]).contains(point)) {
            // Makes the whole band act as the button; (10, 10) lies inside its 24 × 24 area.
            syntheticLeftClick(rowButton(i), QPoint(10, 10));
            return;
        }
    }
}
