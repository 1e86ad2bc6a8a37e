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

#endif // SCREENTESTHELPERS_H
