#ifndef QSYNTHETICCLICK_H
#define QSYNTHETICCLICK_H

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// A left click made by the program: a press and a release at a point of the widget, delivered
// at once, so a button emits clicked() as if the user had clicked it.
inline void syntheticLeftClick(QWidget *widget, QPoint point)
{
    if (!widget)
        return;
    const QPointF local(point);
    const QPointF global(widget->mapToGlobal(point));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

#endif // QSYNTHETICCLICK_H
