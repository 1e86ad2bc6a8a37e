/*
 * Asks the X server anew on each call, so the answer follows a manager starting or quitting.
 */
#include "compositing.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace Compositing {

bool isManagerRunning()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    // Each screen has its own selection: screen 0 gives _NET_WM_CM_S0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    const Atom atom = XInternAtom(display, name.constData(), False);
    return atom != None && XGetSelectionOwner(display, atom) != None;
}

} // namespace Compositing
