#ifndef COMPOSITING_H
#define COMPOSITING_H

// Whether a compositing manager runs on the X11 display Qt uses: the owner of the
// _NET_WM_CM_S<screen> selection. False off X11.
namespace Compositing {
bool isManagerRunning();
}

#endif // COMPOSITING_H
