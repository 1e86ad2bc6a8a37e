// Key injection into whichever window has the keyboard focus. X11 headers stay in this file:
// their macros clash with Qt's names.
#include "qfloattoolbar.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

void QFloatToolBar::sendKey(unsigned int keysym)
{
    if (!m_pDisplay) {
        if (!m_bKeyWarned)
            qWarning("No X display: the palette's key buttons send nothing.");
        m_bKeyWarned = true;
        return;
    }
    Display *display = m_pDisplay;
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), True, 1);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), False, 2);
    XFlush(display);
}
