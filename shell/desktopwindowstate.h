#ifndef DESKTOPWINDOWSTATE_H
#define DESKTOPWINDOWSTATE_H

#include <optional>

class QWidget;

// The window manager's own record of a top-level window, read from the X server at the time of
// asking. Qt's state reports can lag behind it, or, without a window manager, repeat a request
// nobody carried out.
namespace DesktopWindowState {
// Whether the window manager holds the window iconified (its WM_STATE is IconicState). No answer
// off X11 or for a window without a native window: the caller then trusts Qt's report.
std::optional<bool> isIconic(const QWidget *window);
} // namespace DesktopWindowState

#endif // DESKTOPWINDOWSTATE_H
