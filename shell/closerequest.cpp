/*
 * Filters raw xcb events down to window-manager close requests, testing the event kind, then
 * format and atoms, before returning the target window.
 */
#include "closerequest.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace {

unsigned long internedAtom(const char *name)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->display() ? XInternAtom(x11->display(), name, False) : 0;
}

} // namespace

quintptr CloseRequest::requestedWindow(const QByteArray &eventType, const void *message)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return 0;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event sent through SendEvent: 0xA1 without it is 0x21,
    // XCB_CLIENT_MESSAGE.
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
        return 0;
    const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
    // Looked up once and kept, sparing a server round trip per message.
    static const unsigned long protocols = internedAtom("WM_PROTOCOLS");
    static const unsigned long deleteWindow = internedAtom("WM_DELETE_WINDOW");
    if (client->format != 32 || !protocols || client->type != protocols || client->data.data32[0] != deleteWindow)
        return 0;
    return client->window;
}
