#ifndef XSTACKING_H
#define XSTACKING_H

// Include after the Qt headers: the X11 headers define names (None, Bool, ...) that Qt uses.
#include <QGuiApplication>
#include <QList>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// The children of the root window in the X server's stacking order, bottom first: the top-level
// windows, or the frames a window manager put them in. Empty when the server does not answer.
inline QList<::Window> stackingOrder()
{
    Display *d = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    ::Window root = 0;
    ::Window parent = 0;
    ::Window *children = nullptr;
    unsigned int count = 0;
    QList<::Window> order;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            order.append(children[i]);
        if (children)
            XFree(children);
    }
    return order;
}

// The child of the root that holds w: its frame once a window manager has taken it; 0 when the
// server does not answer.
inline ::Window topLevelOf(::Window w)
{
    Display *d = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    ::Window current = w;
    for (;;) {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, current, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return current;
        current = parent;
    }
}

// Whether a window manager has announced itself on the root window.
inline bool windowManagerRunning()
{
    Display *d = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data)
            == Success
        && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}

#endif // XSTACKING_H
