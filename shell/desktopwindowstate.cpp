#include "desktopwindowstate.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <utility>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace DesktopWindowState {

namespace {

// The display, when the program runs on X11.
Display *xDisplay()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The display and X window of a shown widget; no display when there is none (another platform).
std::pair<Display *, Window> nativeWindow(const QWidget *window)
{
    Display *display = xDisplay();
    const QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!display || !handle)
        return {nullptr, None};
    return {display, Window(handle->winId())};
}

// The children of the root window, bottom first.
QList<Window> rootChildren(Display *display)
{
    Window root = None;
    Window parent = None;
    Window *children = nullptr;
    unsigned int count = 0;
    QList<Window> order;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        order = QList<Window>(children, children + count);
    if (children)
        XFree(children);
    return order;
}

// The child of the root window that holds window: the frame a window manager put it in, or the
// window itself; None when the server does not know it.
Window rootChildOf(Display *display, Window window)
{
    for (;;) {
        Window root = None;
        Window parent = None;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            return window;
        window = parent;
    }
}

// The first 32-bit item of a window property of the given type; no answer when it is not set.
std::optional<unsigned long> firstItem(Display *display, Window window, Atom property, Atom wanted, long length)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    const int status = XGetWindowProperty(
        display, window, property, 0, length, False, wanted, &type, &format, &count, &after, &data);
    std::optional<unsigned long> value;
    if (status == Success && type == wanted && format == 32 && count >= 1 && data)
        value = reinterpret_cast<const unsigned long *>(data)[0];
    if (data)
        XFree(data);
    return value;
}

// One CARDINAL of a window property; no answer when it is not set.
std::optional<unsigned long> cardinal(Display *display, Window window, const char *name)
{
    const Atom property = XInternAtom(display, name, True);
    if (property == None)
        return std::nullopt;
    return firstItem(display, window, property, XA_CARDINAL, 1);
}

} // namespace

std::optional<bool> isIconic(const QWidget *window)
{
    const auto [display, own] = nativeWindow(window);
    if (!display)
        return std::nullopt;
    // Only a window manager sets WM_STATE: while nobody has, no window was ever iconified.
    const Atom wmState = XInternAtom(display, "WM_STATE", True);
    if (wmState == None)
        return false;
    const std::optional<unsigned long> state = firstItem(display, own, wmState, wmState, 2);
    return state && *state == IconicState;
}

bool moveToCurrentDesktop(const QWidget *window)
{
    const auto [display, own] = nativeWindow(window);
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    const std::optional<unsigned long> current = cardinal(display, root, "_NET_CURRENT_DESKTOP");
    const std::optional<unsigned long> on = cardinal(display, own, "_NET_WM_DESKTOP");
    // 0xFFFFFFFF is "on every desktop".
    if (!current || !on || *on == *current || *on == 0xFFFFFFFFUL)
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = own;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_DESKTOP", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(*current);
    event.xclient.data.l[1] = 2; // from a pager-like request: the user asked for it
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    return true;
}

bool hasWindowManager()
{
    Display *display = xDisplay();
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    return check != None && firstItem(display, DefaultRootWindow(display), check, XA_WINDOW, 1).has_value();
}

QList<QWidget *> bottomFirst(const QList<QWidget *> &windows)
{
    Display *display = xDisplay();
    if (!display)
        return {};
    QList<QWidget *> ordered;
    for (const Window child : rootChildren(display)) {
        for (QWidget *window : windows) {
            if (nativeWindow(window).second == child) {
                ordered.append(window);
                break;
            }
        }
    }
    return ordered;
}

QList<QWidget *> overrideRedirect(const QList<QWidget *> &windows)
{
    QList<QWidget *> found;
    for (QWidget *window : windows) {
        if (!window || !window->isVisible())
            continue;
        const auto [display, own] = nativeWindow(window);
        XWindowAttributes attributes {};
        if (display && XGetWindowAttributes(display, own, &attributes) && attributes.override_redirect
            && attributes.map_state == IsViewable)
            found.append(window);
    }
    return found;
}

QList<QWidget *> stackUnder(const QList<QWidget *> &windows, const QWidget *window)
{
    const auto [display, own] = nativeWindow(window);
    const Window top = display ? rootChildOf(display, own) : None;
    if (!top)
        return {};
    const QList<Window> order = rootChildren(display);
    const qsizetype at = order.indexOf(top);
    if (at < 0)
        return {};
    QList<QWidget *> moved;
    // Bottom first, each just under the window: the ones moved before stay below it.
    for (qsizetype i = at + 1; i < order.size(); ++i) {
        for (QWidget *above : windows) {
            if (nativeWindow(above).second != order.at(i))
                continue;
            XWindowChanges changes {};
            changes.sibling = top;
            changes.stack_mode = Below;
            XConfigureWindow(display, order.at(i), CWSibling | CWStackMode, &changes);
            moved.append(above);
            break;
        }
    }
    XFlush(display);
    return moved;
}

void raiseInOrder(const QList<QWidget *> &windows)
{
    Display *display = xDisplay();
    if (!display)
        return;
    for (const QWidget *window : windows)
        if (window && window->isVisible())
            if (const Window own = nativeWindow(window).second)
                XRaiseWindow(display, own);
    XFlush(display);
}

} // namespace DesktopWindowState
