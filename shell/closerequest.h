#ifndef CLOSEREQUEST_H
#define CLOSEREQUEST_H

#include <QByteArray>
#include <QtGlobal>

// A window manager asks a window to close by a message (WM_DELETE_WINDOW), not by an event of the
// toolkit's own; the toolkit drops one for a window a modal dialog blocks. Read here from the X
// server's events as they come, before that.
namespace CloseRequest {
// The native window a close request is for, when message (a native event of eventType) is one;
// 0 otherwise, and off X11.
quintptr requestedWindow(const QByteArray &eventType, const void *message);
} // namespace CloseRequest

#endif // CLOSEREQUEST_H
