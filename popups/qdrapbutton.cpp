/*
 * Turns a press that moves far enough or lasts long enough into a drag of the button's object
 * name. The press records its time and place, the first move past either limit runs the whole drag
 * inside the move handler, and a release disarms it.
 */
#include "qdrapbutton.h"

#include "qdragpayload.h"
#include "qeditwidget.h"
#include "qsyntheticclick.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

QDrapButton::QDrapButton(QWidget *parent) : QPushButton(parent)
{
    // These limits are application-wide, so the last widget to set them decides for every button.
    QApplication::setStartDragDistance(12);
    QApplication::setStartDragTime(1000);
}

QDrapButton::~QDrapButton() = default;

void QDrapButton::mousePressEvent(QMouseEvent *event)
{
    m_timePress.start();
    m_bDragArmed = true;
    m_ptPress = event->position().toPoint();
    QPushButton::mousePressEvent(event);
}

void QDrapButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (m_bDragArmed
        && ((point - m_ptPress).manhattanLength() >= QApplication::startDragDistance()
            || m_timePress.elapsed() >= QApplication::startDragTime())) {
        // Disarmed before the nested event loop starts, so one press gives at most one drag.
        m_bDragArmed = false;
        const QPixmap picture = icon()
                                    .pixmap(size(), QIcon::Normal, QIcon::Off)
                                    .scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPointer<QDrapButton> self(this);
        const QString key = objectName();
        QPointer<QWidget> parent = parentWidget();
        DragPayload::exec(this, key, picture, point - QPoint(20, 20));
        // The drop may have rebuilt the palette: a button that is gone touches nothing more.
        if (!self)
            return;
        // The strip removes a button dragged off it only on the release its own button sends.
        if (auto *strip = dynamic_cast<QEditWidget *>(parent.data()))
            strip->ownButtonDragEnded(key);
        // The key must be handed over before this click, because the strip's release handler
        // consumes it.
        if (parent)
            syntheticLeftClick(parent, QPoint(-100, -200));
        if (!self)
            return;
        repaint();
    }
    QPushButton::mouseMoveEvent(event);
}

void QDrapButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_bDragArmed = false;
    QPushButton::mouseReleaseEvent(event);
}
