#ifndef SCREENTESTHELPERS_H
#define SCREENTESTHELPERS_H

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// A full-screen window of one colour: the desktop the tools cover and grab. It records the
// presses that reach it.
class Backdrop : public QWidget
{
public:
    explicit Backdrop(QColor colour)
    {
        setWindowFlags(Qt::FramelessWindowHint);
        QPalette palette;
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
        setAutoFillBackground(true);
        setGeometry(QGuiApplication::primaryScreen()->virtualGeometry());
    }
    QList<QPoint> pressedAt;

protected:
    void mousePressEvent(QMouseEvent *event) override { pressedAt.append(event->globalPosition().toPoint()); }
};

inline Display *x11Display()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

inline QImage grabDesktop()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

inline void xtestClick(QPoint global)
{
    Display *display = x11Display();
    XTestFakeMotionEvent(display, -1, global.x(), global.y(), 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
}

inline void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)),
        type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A left-button drag on a widget that may move under the pointer: the press at a point of the
// widget, then moves by the given global offsets from the press, then the release.
inline void dragBy(QWidget *widget, QPoint pressAt, const QList<QPoint> &offsets)
{
    const QPoint global = widget->mapToGlobal(pressAt);
    auto send = [widget](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(widget->mapFromGlobal(at)), QPointF(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint &offset : offsets)
        send(QEvent::MouseMove, global + offset, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, global + (offsets.isEmpty() ? QPoint() : offsets.last()), Qt::LeftButton,
        Qt::NoButton);
}

#endif // SCREENTESTHELPERS_H
