#ifndef DESKTOPWINDOWSTATE_H
#define DESKTOPWINDOWSTATE_H

#include <QList>

#include <optional>

class QWidget;

// The window manager's own record of a top-level window, read from the X server at the time of
// asking. Qt's state reports can lag behind it, or, without a window manager, repeat a request
// nobody carried out.
namespace DesktopWindowState {
// Whether the window manager holds the window iconified (its WM_STATE is IconicState). No answer
// off X11 or for a window without a native window: the caller then trusts Qt's report.
std::optional<bool> isIconic(const QWidget *window);
// Asks the window manager to move the window to the virtual desktop the user is on now, when it
// is on another one; true when it asked. A window on every desktop, or a desktop without virtual
// desktops, is left where it is.
bool moveToCurrentDesktop(const QWidget *window);
// Whether a window manager runs on the display (it has announced itself on the root window).
// False off X11.
bool hasWindowManager();
// The windows in the X server's stacking order, bottom first; a window the server does not list
// as a child of the root window (one a window manager framed, or not shown) is left out. Empty off
// X11.
QList<QWidget *> bottomFirst(const QList<QWidget *> &windows);
// Those of windows that are on the screen and stand over every window without a window manager's
// say (override-redirect, as the screen tools are). Empty off X11.
QList<QWidget *> overrideRedirect(const QList<QWidget *> &windows);
// Puts each of windows that stands above window in the X server's stacking (above the frame a
// window manager put it in) just under it, their order kept; gives back those it moved, bottom
// first. Nothing off X11.
QList<QWidget *> stackUnder(const QList<QWidget *> &windows, const QWidget *window);
// Raises windows to the top of the stacking, one after the other: the last ends on top.
void raiseInOrder(const QList<QWidget *> &windows);
} // namespace DesktopWindowState

#endif // DESKTOPWINDOWSTATE_H
