/*
 * Paints an analog clock face with the date beneath it and lets the user drag or hide the window.
 * A one-second timer asks for a repaint, and each paint reads the time afresh through now, so no
 * time is carried from tick to tick. The show and hide events start and stop the timer, while the
 * press, move and release handlers share a drag flag and an offset.
 */
#include "qclockwidget.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kWidth = 180;
constexpr int kHeight = 210;
} // namespace

QClockWidget::QClockWidget(QWidget *host)
    : QWidget(host, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_pTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("clock"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    // Only the interval is set here; ticking begins in showEvent, so a hidden clock asks for no
    // repaints.
    m_pTimer->setInterval(1000);
    connect(m_pTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().right() - kWidth - 40, screen->availableGeometry().top() + 40);
}

void QClockWidget::setFullScreenView(QWidget *view)
{
    m_pFullScreenView = view;
    if (isVisible())
        raise();
}

void QClockWidget::setStatus()
{
    // Called just before the window is shown: the face must be current at once.
    update();
}

QDateTime QClockWidget::now() const
{
    // A valid fixed time stands in for the system clock; an invalid one, the initial value, means
    // real time.
    return m_fixedNow.isValid() ? m_fixedNow : QDateTime::currentDateTime();
}

// At 15:30:20 the second hand is at 120 degrees, the minute hand at 180 + 2 = 182 and the hour
// hand at 90 + 15 = 105; the hour hand ignores the seconds.
void QClockWidget::handAngles(const QTime &time, qreal *hour, qreal *minute, qreal *second)
{
    *second = time.second() * 6.0;
    *minute = time.minute() * 6.0 + time.second() * 0.1;
    *hour = (time.hour() % 12) * 30.0 + time.minute() * 0.5;
}

void QClockWidget::showEvent(QShowEvent *event)
{
    m_pTimer->start();
    QWidget::showEvent(event);
}

void QClockWidget::hideEvent(QHideEvent *event)
{
    m_pTimer->stop();
    QWidget::hideEvent(event);
}

void QClockWidget::paintEvent(QPaintEvent *)
{
    const QDateTime current = now();
    qreal hour = 0, minute = 0, second = 0;
    handAngles(current.time(), &hour, &minute, &second);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 3));
    painter.setBrush(QColor(250, 250, 245, 235));
    const QRectF face(5, 5, kWidth - 10, kWidth - 10);
    painter.drawEllipse(face);

    painter.save();
    // With the origin at the centre, negative y points to twelve and positive rotation runs
    // clockwise, which matches the angles from handAngles.
    painter.translate(face.center());
    const qreal radius = face.width() / 2;
    for (int i = 0; i < 60; ++i) {
        painter.setPen(QPen(QColor(60, 60, 60), i % 5 == 0 ? 3 : 1));
        painter.drawLine(QPointF(0, -radius + 6), QPointF(0, -radius + (i % 5 == 0 ? 16 : 10)));
        // Sixty turns of 6 degrees make a full circle, so the hands below start again from twelve.
        painter.rotate(6.0);
    }
    auto hand = [&painter](qreal angle, qreal length, qreal width, const QColor &colour) {
        // Without the save and restore, each hand's rotation would add to the next one's.
        painter.save();
        painter.rotate(angle);
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, length * 0.15), QPointF(0, -length));
        painter.restore();
    };
    hand(hour, radius * 0.5, 6, QColor(30, 30, 30));
    hand(minute, radius * 0.75, 4, QColor(30, 30, 30));
    hand(second, radius * 0.85, 1.5, QColor(200, 30, 30));
    painter.setBrush(QColor(200, 30, 30));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(0, 0), 4, 4);
    painter.restore();

    const QRectF dateBox(10, kWidth + 2, kWidth - 20, kHeight - kWidth - 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 250, 245, 235));
    painter.drawRoundedRect(dateBox, 6, 6);
    painter.setPen(QColor(30, 30, 30));
    painter.drawText(dateBox, Qt::AlignCenter, QLocale().toString(current.date(), QLocale::ShortFormat));
}

void QClockWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_bDragging = true;
        // The grip point relative to the window's corner; mouseMoveEvent subtracts it so that the
        // corner does not jump to the pointer.
        m_ptDragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
}

void QClockWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bDragging)
        move(event->globalPosition().toPoint() - m_ptDragOffset);
}

void QClockWidget::mouseReleaseEvent(QMouseEvent *)
{
    m_bDragging = false;
}

void QClockWidget::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *close = menu.addAction(tr("Close"));
    // exec returns null when the menu is dismissed, which cannot equal close, so the clock then
    // stays.
    if (menu.exec(event->globalPos()) == close)
        hide();
}
