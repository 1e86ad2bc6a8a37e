/*
 * Switches Qt's application-wide merging of pointer moves by watching raw X11 presses and
 * releases. The constructor saves the merging setting found at start and looks up XInput's opcode
 * through the running application's display. The filter then uses both for each native event.
 */
#include "pointertrail.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace {

// XInput 2 event types (XI2.h) of a press and a release: of a button and of a touch.
enum : quint16 { XiButtonPress = 4, XiButtonRelease = 5, XiTouchBegin = 18, XiTouchEnd = 20 };

} // namespace

PointerTrail::PointerTrail() : m_bMergeDefault(QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents))
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    int opcode = 0, event = 0, error = 0;
    if (display && XQueryExtension(display, "XInputExtension", &opcode, &event, &error))
        m_nInputOpcode = opcode;
}

bool PointerTrail::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    Q_UNUSED(result)
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    int press = -1; // 1 a press, 0 a release
    // The top bit only marks an event another client sent; masked off, such an event is still
    // recognised.
    switch (event->response_type & ~0x80) {
    case XCB_BUTTON_PRESS:
        press = 1;
        break;
    case XCB_BUTTON_RELEASE:
        press = 0;
        break;
    case XCB_GE_GENERIC: {
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
        // Extensions share this event type, so the opcode picks out XInput's; an unsigned opcode
        // never equals -1.
        if (int(generic->extension) != m_nInputOpcode)
            break;
        if (generic->event_type == XiButtonPress || generic->event_type == XiTouchBegin)
            press = 1;
        else if (generic->event_type == XiButtonRelease || generic->event_type == XiTouchEnd)
            press = 0;
        break;
    }
    default:
        break;
    }
    if (press == 1)
        QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    else if (press == 0)
        QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, m_bMergeDefault);
    // Returning false leaves the event for Qt to handle as usual.
    return false;
}
