#include "desktopwindowstate.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace DesktopWindowState {

std::optional<bool> isIconic(const QWidget *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    const QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!display || !handle)
        return std::nullopt;
    // Only a window manager sets WM_STATE: while nobody has, no window was ever iconified.
    const Atom wmState = XInternAtom(display, "WM_STATE", True);
    if (wmState == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    const int status = XGetWindowProperty(
        display, Window(handle->winId()), wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data);
    bool iconic = false;
    if (status == Success && type == wmState && format == 32 && count >= 1 && data)
        iconic = reinterpret_cast<const long *>(data)[0] == IconicState;
    if (data)
        XFree(data);
    return iconic;
}

} // namespace DesktopWindowState
