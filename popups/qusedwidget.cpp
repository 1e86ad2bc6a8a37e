/*
 * Paints the last-used palette buttons as rows and turns mouse moves and releases over them into
 * highlights and clicks. It keeps no list of its own: buttons and tips are read from the palette,
 * through the menu popup, at each event. Without either of them there are no rows. Painting, hover
 * and release share one row geometry, so a row index is also an index into the palette's button
 * vector.
 */
#include "qusedwidget.h"

#include "qfloattoolbar.h"
#include "qmenupopu.h"
#include "qsyntheticclick.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

namespace {

// Matched against the buttons' object names, so an entry must be spelled exactly like the command
// key.
const char *const kDialogKeys[] = {"replaySpecialPage", "templFromFile", "mediaFromFile", "insertHyperlink",
    "gridStyle", "background", "exterTool", "sigileCust", "custBeeline", "sendEmail", "exportResource", "exportHtml",
    "exportImage", "save", "printPreview", "print", "saveAs", "autoSave", "open"};

QRect usedBand(int row, int width)
{
    // The top 30 pixels hold no row; row 0 covers y 30 to 59 and row 2 covers 90 to 119.
    return QRect(0, 30 + 30 * row, width, 30);
}

} // namespace

// No Qt parent is passed to the base class, so this constructor does not make the menu popup its
// owner.
QUsedWidget::QUsedWidget(QMenuPopu *parent) : QWidget(nullptr), m_pMenuPopu(parent)
{
    // Without tracking, move events would come only while a button is held and hovering would show
    // nothing.
    setAttribute(Qt::WA_MouseTracking);
}

bool QUsedWidget::opensDialog(const QString &key)
{
    for (const char *dialogKey : kDialogKeys)
        if (key == QLatin1String(dialogKey))
            return true;
    return false;
}

int QUsedWidget::rowAt(QPoint point) const
{
    const QFloatToolBar *palette = m_pMenuPopu ? m_pMenuPopu->m_pFloatToolBar : nullptr;
    if (!palette)
        return -1;
    for (int i = 0; i < palette->m_vecLastBtn.size(); ++i)
        if (usedBand(i, width()).contains(point))
            return i;
    return -1;
}

void QUsedWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pMenuPopu || !m_pMenuPopu->m_pFloatToolBar)
        return;
    const QVector<QPushButton *> &buttons = m_pMenuPopu->m_pFloatToolBar->m_vecLastBtn;
    // Takes the highlight off the menu popup's own rows, so only one of the two panels shows one.
    // It is set before repaint, which paints at once.
    m_pMenuPopu->m_rectHover = QRect(0, 0, 1, 1);
    m_pMenuPopu->repaint();
    m_pMenuPopu->setBtnFlat(-1);
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point);
    if (row >= 0) {
        // A disabled row gets no highlight, and whichever button was raised before becomes flat.
        if (!buttons.at(row)->isEnabled()) {
            m_rectHover = QRect(0, 0, 1, 1);
            for (QPushButton *button : buttons)
                button->setFlat(true);
        } else {
            for (int i = 0; i < buttons.size(); ++i)
                buttons.at(i)->setFlat(i != row);
            m_rectHover = usedBand(row, width());
        }
        repaint();
    }
    // The area is at least one row high even without buttons. A point above y 30 or below the last
    // row clears the highlight.
    const QRect rowsArea(0, 30, width(), 30 * qMax(1, int(buttons.size())));
    if (!rowsArea.contains(point)) {
        for (QPushButton *button : buttons)
            button->setFlat(true);
        m_rectHover = QRect(0, 0, 1, 1);
        repaint();
    }
}

void QUsedWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pMenuPopu || !m_pMenuPopu->m_pFloatToolBar)
        return;
    const int row = rowAt(event->position().toPoint());
    if (row < 0)
        return;
    QPushButton *button = m_pMenuPopu->m_pFloatToolBar->m_vecLastBtn.at(row);
    if (!button->isEnabled())
        return;
    // The synthetic click runs the button's slots before it returns, so the menu has to be hidden
    // first.
    m_pMenuPopu->setVisible(false);
    syntheticLeftClick(button, QPoint(10, 10));
}

void QUsedWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette palette;
    // Filled before the labels are drawn, or it would cover the text.
    if (m_rectHover.width() > 0 && m_rectHover.height() > 0) {
        QPixmap hover(m_rectHover.size());
        hover.fill(palette.color(QPalette::Current, QPalette::Highlight));
        painter.drawPixmap(m_rectHover.topLeft(), hover);
    }
    const QFloatToolBar *bar = m_pMenuPopu ? m_pMenuPopu->m_pFloatToolBar : nullptr;
    if (!bar)
        return;
    // The two lists are separate, so a button without a tip, or a tip without a button, is not
    // painted.
    const int count = qMin(int(bar->m_vecLastBtn.size()), int(bar->m_listLastTip.size()));
    for (int i = 0; i < count; ++i) {
        const QPushButton *button = bar->m_vecLastBtn.at(i);
        QString label = bar->m_listLastTip.at(i);
        if (opensDialog(button->objectName()))
            label += QStringLiteral("...");
        if (button->isEnabled())
            painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        else
            painter.setPen(QPen(QColor(150, 150, 150), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawText(QRect(40, 37 + 30 * i, width(), 24), Qt::AlignLeft, label);
    }
}
