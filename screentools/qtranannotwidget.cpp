/*
 * Collects mouse strokes in one growing path and redraws that whole path over a cleared background
 * on each paint.
 */
#include "qtranannotwidget.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

QTranAnnotWidget::QTranAnnotWidget(QWidget *widget) : QWidget(nullptr, Qt::WindowStaysOnTopHint), m_pWidget(widget) { }

void QTranAnnotWidget::mousePressEvent(QMouseEvent *event)
{
    // A new subpath per left press keeps separate strokes from being joined by a line.
    if (event->button() == Qt::LeftButton)
        m_path.moveTo(event->position());
}

void QTranAnnotWidget::mouseReleaseEvent(QMouseEvent *) { }

void QTranAnnotWidget::mouseMoveEvent(QMouseEvent *event)
{
    m_path.lineTo(event->position());
    repaint();
}

void QTranAnnotWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(event->rect());
    // Source mode makes the transparent fill replace old pixels; blended over them, it would erase
    // nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setPen(QPen(QColor(0, 255, 0), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(m_path);
    qDebug() << "painter this";
}
