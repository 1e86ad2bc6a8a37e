/*
 * Lets one process per user and id be found on an X11 display and be sent short texts. init()
 * creates the record, isRunning() looks for an owner of the selection named after login and id,
 * and then either sendMessage() writes to that owner or initialize() makes this process the owner.
 * A message is a property written on the owner's hidden window; nativeEventFilter() sees the
 * change, reads the text and emits messageReceived(). Without an X11 display these steps do
 * nothing.
 */
#include "qmyapplication.h"

#include "pointertrail.h"

#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <pwd.h>
#include <unistd.h>
#include <xcb/xproto.h>

namespace {
// Null before the application object exists and on other platforms, so callers test the result
// before any Xlib call.
Display *x11Display()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}
} // namespace

QtSingletonSysPrivate::QtSingletonSysPrivate()
{
    for (char c = 'a'; c <= 'z'; ++c)
        m_xpcs.append(c);
    for (char c = 'A'; c <= 'Z'; ++c)
        m_xpcs.append(c);
    for (char c = '0'; c <= '9'; ++c)
        m_xpcs.append(c);
    // Adds the 32 punctuation marks between '!' and '~'. With 62 letters and digits and the three
    // blanks below, the set holds 97 characters.
    for (char c = '!'; c <= '~'; ++c)
        if (!QChar::isLetterOrNumber(uchar(c)))
            m_xpcs.append(c);
    m_xpcs.append(" \t\n");
}

QString QtSingletonSysPrivate::login() const
{
    const passwd *pw = getpwuid(getuid());
    return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

QByteArray QtSingletonSysPrivate::toXPCS(const QString &text) const
{
    // The replacement works on bytes, not characters: "ä" takes two bytes in UTF-8 and becomes
    // "--".
    QByteArray bytes = text.toUtf8();
    for (char &c : bytes)
        if (!m_xpcs.contains(c))
            c = '-';
    return bytes;
}

QMyApplication::QMyApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    if (hasX11()) {
        installNativeEventFilter(this);
        // The pen keeps every position the pointer reports while it draws.
        m_pPointerTrail = new PointerTrail;
        installNativeEventFilter(m_pPointerTrail);
    } else
        qWarning(
            "The single-instance guard needs the X11 (xcb) platform; it is off on \"%s\".", qPrintable(platformName()));
}

QMyApplication::~QMyApplication()
{
    // release() drops the id and the record but not the listener. Deleting that afterwards
    // destroys its window, and the X server then gives up the selection.
    release();
    delete m_pOwnedListener;
    if (m_pPointerTrail) {
        removeNativeEventFilter(m_pPointerTrail);
        delete m_pPointerTrail;
    }
}

bool QMyApplication::hasX11() const
{
    return x11Display() != nullptr;
}

void QMyApplication::init(const QString &id)
{
    m_pId = new QString(id);
    m_pSys = new QtSingletonSysPrivate;
}

void QMyApplication::sysCleanup()
{
    delete m_pSys;
    m_pSys = nullptr;
}

void QMyApplication::release()
{
    sysCleanup();
    delete m_pId;
    m_pId = nullptr;
}

QString QMyApplication::id() const
{
    return m_pId ? *m_pId : QString();
}

QByteArray QMyApplication::selectionName() const
{
    if (!m_pSys)
        return QByteArray();
    // The login comes first, so two users on one display do not block each other: "ann" with id
    // "app" gives "annapp".
    return m_pSys->toXPCS(m_pSys->login() + id());
}

bool QMyApplication::isRunning() const
{
    Display *display = x11Display();
    if (!display || !m_pSys)
        return false;
    // True asks for an existing atom without creating one. None therefore means that nobody has
    // used this name on the server yet.
    const Atom selection = XInternAtom(display, selectionName().constData(), True);
    return selection != None && XGetSelectionOwner(display, selection) != None;
}

bool QMyApplication::sendMessage(const QString &message, int timeout)
{
    Q_UNUSED(timeout) // nothing waits for the receiver
    if (!isRunning())
        return false;
    Display *display = x11Display();
    const Atom selection = XInternAtom(display, selectionName().constData(), True);
    const Atom type = XInternAtom(display, "QtSingleApplicationType", True);
    if (selection == None || type == None)
        return false;
    const Window owner = XGetSelectionOwner(display, selection);
    if (owner == None)
        return true;
    // The cut is made in bytes, so a longer text can lose part of its last character.
    // PropModeReplace lets a second message overwrite one the owner has not read yet.
    const QByteArray bytes = message.toUtf8().left(kMaxMessageBytes);
    XChangeProperty(display, owner, selection, type, 8, PropModeReplace,
        reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
    // The sender usually ends at once; the request must leave before it does.
    XFlush(display);
    return true;
}

void QMyApplication::initialize(bool activate)
{
    // A record that already has its selection atom is left alone, so a repeated call neither makes
    // a second listener nor connects the activation slot again.
    Display *display = x11Display();
    if (!display || !m_pSys || m_pSys->m_selectionAtom != None)
        return;
    m_pSys->m_selectionAtom = XInternAtom(display, selectionName().constData(), False);
    m_pSys->m_typeAtom = XInternAtom(display, "QtSingleApplicationType", False);
    if (m_pSys->m_selectionAtom != None) {
        m_pSys->m_pListener = new QWidget;
        const Window window = Window(m_pSys->m_pListener->winId());
        // The window listens for property changes before it takes the selection. Senders find it
        // through the selection, so a message sent right after the claim is not missed.
        XSelectInput(display, window, PropertyChangeMask);
        XSetSelectionOwner(display, m_pSys->m_selectionAtom, window, CurrentTime);
        XFlush(display);
        // Copied out of the record because release() deletes that, while the event filter still
        // needs the window and both atoms.
        m_pOwnedListener = m_pSys->m_pListener;
        m_ownedSelection = m_pSys->m_selectionAtom;
        m_ownedType = m_pSys->m_typeAtom;
    }
    if (activate)
        connect(this, &QMyApplication::messageReceived, this, &QMyApplication::activateMainWidget);
}

void QMyApplication::activateMainWidget() { }

bool QMyApplication::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    Q_UNUSED(result)
    if (eventType != "xcb_generic_event_t" || !m_pOwnedListener)
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    // The top bit of the type marks events sent by another client and is masked off before
    // comparing.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
    if (notify->window != xcb_window_t(m_pOwnedListener->winId()) || notify->atom != m_ownedSelection
        || notify->state != XCB_PROPERTY_NEW_VALUE)
        return false;
    Display *display = x11Display();
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    // The length is counted in 32-bit units: 4096 / 4 = 1024 units cover the longest message
    // sendMessage() writes.
    const int rc = XGetWindowProperty(display, Window(notify->window), Atom(m_ownedSelection), 0, kMaxMessageBytes / 4,
        False, Atom(m_ownedType), &type, &format, &items, &after, &data);
    bool handled = false;
    // With format 8 the item count is the number of bytes. A property of another type or format is
    // left to the other handlers.
    if (rc == Success && format == 8 && type == Atom(m_ownedType)) {
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(items));
        handled = true;
        emit messageReceived(text);
    }
    if (data)
        XFree(data);
    return handled;
}
