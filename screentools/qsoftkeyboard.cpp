/*
 * Shows a picture of a keyboard and turns clicks on it into synthetic X key events. A press goes
 * through pressKeys, which finds the key under the pointer and latches a modifier, toggles a lock
 * or types through sendKey. Typing handles events while it waits, so releases, further clicks and
 * even a deletion can arrive while a key is still down; the press queue and the Busy counter keep
 * these in order. Lock states come from the X server, and the locks switched on here are
 * remembered apart, so that closing takes back only those.
 */
#include "qsoftkeyboard.h"

#include "eventwait.h"
#include "iscreentoolhost.h"
#include "qsoftkeyboard_keys.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <utility>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// Events are handled during this hold too, so the mouse release can arrive between a key's press
// and its release.
constexpr int kKeyHoldMs = 50;
constexpr int kRepeatDelayMs = 150;
// The real keyboard changes the locks too, and nothing tells this program: it looks now and then.
constexpr int kLockPollMs = 250;
// A lock key takes effect at its release, which the server carries out a moment after it was
// sent: until then the state read back is still the old one.
constexpr int kLockSettleMs = 100;
const QColor kTitleColour(163, 185, 208);
const QColor kBodyColour(209, 211, 212);

} // namespace

// Keeps the keyboard alive and marked busy for the storage while one of its waits runs.
class QSoftKeyboard::Busy
{
public:
    // Waits nest: a mouse press holds one Busy for its whole handling and sendKey adds another, so
    // one typed key takes the depth through 1, 2, 1 and 0.
    explicit Busy(QSoftKeyboard *keyboard) : m_pKeyboard(keyboard), m_guard(keyboard) { ++keyboard->m_nWaitDepth; }
    ~Busy()
    {
        // Only the end of the outermost wait asks for the deletion again; at an inner one, callers
        // further up the stack still use the keyboard.
        if (--m_pKeyboard->m_nWaitDepth == 0 && m_pKeyboard->m_bDeletePending) {
            m_pKeyboard->m_bDeletePending = false;
            m_pKeyboard->deleteLater();
        }
    }
    // A copy would lower the depth twice for one raise.
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    QSoftKeyboard *m_pKeyboard;
    BusyGuard m_guard;
};

QSoftKeyboard::QSoftKeyboard(QWidget *window, Qt::WindowFlags) : QDialog(nullptr), m_pLaunchParent(window)
{
    // Override-redirect and never focused, so that the focus stays where the keys go.
    setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::NoFocus);
    resize(505, 200);
    // Null on a platform other than X11: the keyboard can still be shown, but it sends nothing and
    // has no lock states to poll.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    m_pDisplay = x11 ? x11->display() : nullptr;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    m_bCanType = m_pDisplay && XTestQueryExtension(m_pDisplay, &event, &error, &major, &minor);
    if (m_pDisplay) {
        // The modifier bit of Num Lock depends on the keymap and has to be looked up, while Caps
        // Lock has the fixed LockMask.
        m_nNumLockMask = XkbKeysymToModifiers(m_pDisplay, SoftKeys::KeysymNumLock);
        m_pLockPoll = new QTimer(this);
        m_pLockPoll->setInterval(kLockPollMs);
        // Not inside a key's own waits: the key's lock changes only at its release.
        connect(m_pLockPoll, &QTimer::timeout, this, [this] {
            if (m_nWaitDepth == 0)
                refreshLocks();
        });
    }
}

QSoftKeyboard::~QSoftKeyboard()
{
    // Covers a deletion with no close before it; once closeEvent has run, the set of own locks is
    // already empty.
    takeBackLocks();
}

bool QSoftKeyboard::event(QEvent *event)
{
    // Swallowing the event keeps the object alive for the wait that is still on the stack. From
    // then on isGoingAway is true, which ends the typing.
    if (event->type() == QEvent::DeferredDelete && m_nWaitDepth > 0) {
        m_bDeletePending = true;
        return true;
    }
    return QDialog::event(event);
}

void QSoftKeyboard::showEvent(QShowEvent *event)
{
    refreshLocks();
    if (m_pLockPoll)
        m_pLockPoll->start();
    QDialog::showEvent(event);
}

void QSoftKeyboard::hideEvent(QHideEvent *event)
{
    if (m_pLockPoll)
        m_pLockPoll->stop();
    QDialog::hideEvent(event);
}

void QSoftKeyboard::closeEvent(QCloseEvent *event)
{
    // Closed by its mark, the palette or the end of the dialog it came with: what it left locked
    // would go on typing capitals in the next dialog.
    takeBackLocks();
    QDialog::closeEvent(event);
}

// Leaves the output untouched on failure, so callers must test the result before using it.
bool QSoftKeyboard::readLocks(unsigned int *locked) const
{
    XkbStateRec state;
    if (!m_pDisplay || XkbGetState(m_pDisplay, XkbUseCoreKbd, &state) != Success)
        return false;
    *locked = state.locked_mods;
    return true;
}

void QSoftKeyboard::refreshLocks()
{
    unsigned int locked = 0;
    if (!readLocks(&locked))
        return;
    // While a lock key settles, its bit is taken from the state toggled here and the other bits
    // from the server. With Caps Lock (bit 2) just switched on and the server still reporting 0,
    // the result is 2; taking the 0 would also drop the bit from m_nOwnLocks, and closing would
    // leave Caps Lock on.
    if (m_nSettlingLocks && m_lockSent.isValid() && !m_lockSent.hasExpired(kLockSettleMs))
        locked = (locked & ~m_nSettlingLocks) | (m_nLocked & m_nSettlingLocks);
    else
        m_nSettlingLocks = 0;
    // A lock switched off, here or on the real keyboard, is no longer this keyboard's to take back.
    m_nOwnLocks &= locked;
    m_nLocked = locked;
    const bool capsOn = locked & LockMask;
    if (capsOn != m_bCapsOn) {
        m_bCapsOn = capsOn;
        update();
    }
}

void QSoftKeyboard::pressLockKey(unsigned int mask, unsigned int keysym)
{
    // Toggled from the display's own state, which the real keyboard may have changed meanwhile.
    refreshLocks();
    // With mask 2, a locked state of 0 becomes 2 and a state of 2 becomes 0; the other locks keep
    // their bits.
    const bool on = !(m_nLocked & mask);
    m_nLocked = on ? m_nLocked | mask : m_nLocked & ~mask;
    // Without XTEST no key goes out, so there is nothing to take back later and only the picture
    // changes.
    if (m_bCanType)
        m_nOwnLocks = on ? m_nOwnLocks | mask : m_nOwnLocks & ~mask;
    m_bCapsOn = m_nLocked & LockMask;
    update();
    sendKey(keysym);
    // The settling time starts after sendKey has returned, because the key's release is sent at
    // the end of it.
    m_nSettlingLocks = mask;
    m_lockSent.start();
}

void QSoftKeyboard::takeBackLocks()
{
    // Emptying the set first makes a second call, such as the destructor's after closeEvent, do
    // nothing.
    const unsigned int own = std::exchange(m_nOwnLocks, 0u);
    unsigned int locked = 0;
    if (!own || !readLocks(&locked))
        return;
    // Only what is still on: a lock the teacher set on the real keyboard stays as it is.
    if (const unsigned int mine = own & locked) {
        // The mask selects which locks to change and the 0 switches them off. With own locks 2 and
        // server state 18, mine is 2 and the lock with bit 16 stays on. The flush sends the
        // request now, as no further X call may follow on the way out.
        XkbLockModifiers(m_pDisplay, XkbUseCoreKbd, mine, 0);
        XFlush(m_pDisplay);
        m_nLocked &= ~mine;
        m_bCapsOn = m_nLocked & LockMask;
    }
}

int QSoftKeyboard::initialize(QWidget *, QWidget *mainWindow)
{
    m_pMainWindow = mainWindow;
    if (!m_pQuitTip) {
        m_pQuitTip = new QLabel(this);
        m_pQuitTip->resize(12, 12);
        m_pQuitTip->setToolTip(tr("Quit"));
    }
    moveQuitTip();
    return 0;
}

void QSoftKeyboard::moveQuitTip()
{
    if (m_pQuitTip)
        m_pQuitTip->move(width() - 22, 5);
}

QSize QSoftKeyboard::desktopSize() const
{
    // Spans all screens of the virtual desktop. Without a screen the keyboard's own size stands
    // in, which makes the position in run and the drag limits come out as 0.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().size() : QSize(width(), height());
}

int QSoftKeyboard::run()
{
    const QSize desktop = desktopSize();
    // Centred on the lower edge: 505 x 200 on a 1920 x 1080 desktop goes to (707, 880).
    move((desktop.width() - width()) / 2, desktop.height() - height());
    show();
    return 0;
}

void QSoftKeyboard::clearStates()
{
    // Resets what belongs to one showing. m_nOwnLocks is left alone on purpose: shutDown calls
    // this before close, and closeEvent still needs the set to take the locks back.
    m_nMainDown = m_nPadDown = -1;
    m_nShiftLatch = m_nCtrlLatch = m_nAltLatch = -1;
    m_bDragging = m_bButtonHeld = false;
    m_bCapsOn = m_bRightSystemDown = m_bLeftSystemDown = false;
    // Read again when the keyboard is shown next.
    m_nLocked = 0;
}

void QSoftKeyboard::shutDown()
{
    clearStates();
    m_nLayout = 0;
    const SoftKeys::Layout size = SoftKeys::layoutSize(0);
    setFixedSize(size.width, size.height);
    moveQuitTip();
    // The host is told only when the keyboard served a dialog that still exists. The cast yields
    // null for a main window that is gone or is no IScreenToolHost.
    if (m_pLaunchParent)
        if (auto *host = dynamic_cast<IScreenToolHost *>(m_pMainWindow.data()))
            host->setKeyboardClosedByUser(true);
    close();
}

void QSoftKeyboard::closeSoftKeyboard()
{
    // Does not hide anything itself; the request goes to the main window, and without a host it
    // has no effect.
    if (auto *host = dynamic_cast<IScreenToolHost *>(m_pMainWindow.data()))
        host->slotToKeyboard();
}

bool QSoftKeyboard::isGoingAway() const
{
    // The storage hides a keyboard before it deletes it; a hidden keyboard types nothing more.
    return m_bDeletePending || isHidden();
}

bool QSoftKeyboard::waitFor(int ms)
{
    processEventsFor(ms);
    return !isGoingAway();
}

// Presses the latched modifiers, then the key, holds it, and releases all in reverse order. The
// latches are dropped afterwards only if the mouse button is up, so a key that repeats keeps its
// modifiers for each repetition.
void QSoftKeyboard::sendKey(unsigned int keysym)
{
    Busy busy(this);
    if (!m_bCanType) {
        if (!m_bWarned)
            qWarning("The on-screen keyboard types nothing: there is no X display with the XTEST extension.");
        m_bWarned = true;
    } else if (const KeyCode code = XKeysymToKeycode(m_pDisplay, keysym)) {
        // Collected before the hold, because events handled during it can clear the latches, for
        // instance by a layout switch; the releases below must match the presses above.
        QVector<KeyCode> modifiers;
        const std::pair<int, unsigned int> latches[] = {{m_nShiftLatch, SoftKeys::KeysymShiftL},
            {m_nCtrlLatch, SoftKeys::KeysymControlL}, {m_nAltLatch, SoftKeys::KeysymAltL}};
        for (const auto &[latch, modifier] : latches)
            if (latch >= 0)
                if (const KeyCode modifierCode = XKeysymToKeycode(m_pDisplay, modifier))
                    modifiers.append(modifierCode);
        // The display is the application's: it outlives this keyboard, and the keys pressed
        // here are released whatever happens during the hold.
        Display *display = m_pDisplay;
        for (KeyCode modifier : std::as_const(modifiers))
            XTestFakeKeyEvent(display, modifier, True, 1);
        XTestFakeKeyEvent(display, code, True, 1);
        // Xlib buffers requests: without this flush the press might leave only together with the
        // release, and the hold would be lost.
        XFlush(display);
        processEventsFor(kKeyHoldMs);
        XTestFakeKeyEvent(display, code, False, 2);
        for (auto it = modifiers.crbegin(); it != modifiers.crend(); ++it)
            XTestFakeKeyEvent(display, *it, False, 2);
        XFlush(display);
        if (isGoingAway())
            return;
    }
    // A keysym missing from the server's keymap is skipped with its modifiers.
    if (!m_bButtonHeld)
        m_nShiftLatch = m_nCtrlLatch = m_nAltLatch = -1;
    update();
}

// One round takes about 200 ms, a wait of 150 and a hold of 50. A button held for 500 ms types at
// about 150, 350 and 550 ms: the third comes because the button was still down when the loop
// looked at 400.
void QSoftKeyboard::repeatWhileHeld(unsigned int keysym)
{
    // A tap types the key once after the first wait, also when its release came before the wait
    // began; a held key repeats after each wait.
    do {
        if (!waitFor(kRepeatDelayMs))
            return;
        sendKey(keysym);
        if (isGoingAway())
            return;
    } while (m_bButtonHeld);
}

// The index refers to padKeys. Num Lock clears m_bButtonHeld first, so that sendKey drops the
// latches even while the mouse button is still down.
void QSoftKeyboard::pressPadKey(int index)
{
    m_nPadDown = index;
    const unsigned int keysym = SoftKeys::padKeys().at(index).keysym;
    if (keysym == SoftKeys::KeysymNumLock) {
        // Num Lock goes at once and never repeats.
        m_bButtonHeld = false;
        pressLockKey(m_nNumLockMask, keysym);
        if (!isGoingAway())
            update();
        return;
    }
    update();
    repeatWhileHeld(keysym);
}

void QSoftKeyboard::pressKeys(QPoint window)
{
    // Layout 2 shows the keypad alone, so no other key is tested there.
    if (m_nLayout == 2) {
        const int pad = SoftKeys::hit(SoftKeys::padKeys(), SoftKeys::padHitPoint(window, 2));
        if (pad >= 0)
            pressPadKey(pad);
        return;
    }
    // The system keys have no keysym; pressing one only changes its picture until the release.
    const int system = SoftKeys::systemKeyAt(window);
    if (system >= 0) {
        (system == 0 ? m_bLeftSystemDown : m_bRightSystemDown) = true;
        update();
        return;
    }
    const QPoint point = SoftKeys::mainHitPoint(window);
    if (SoftKeys::capsLockKey().rect.contains(point)) {
        pressLockKey(LockMask, SoftKeys::KeysymCapsLock);
        return;
    }
    const int main = SoftKeys::hit(SoftKeys::mainKeys(), point);
    if (main >= 0) {
        m_nMainDown = main;
        update();
        repeatWhileHeld(SoftKeys::mainKeys().at(main).keysym);
        return;
    }
    const int pad = SoftKeys::hit(SoftKeys::padKeys(), SoftKeys::padHitPoint(window, m_nLayout));
    if (pad >= 0) {
        pressPadKey(pad);
        return;
    }
    // A latch holds the index of the clicked key, or -1. Its twin clears it as well: the left
    // Shift sets 0, and a click on either Shift then returns it to -1.
    const std::pair<const QVector<SoftKeys::Key> *, int *> latches[] = {{&SoftKeys::shiftKeys(), &m_nShiftLatch},
        {&SoftKeys::ctrlKeys(), &m_nCtrlLatch}, {&SoftKeys::altKeys(), &m_nAltLatch}};
    for (const auto &[keys, latch] : latches) {
        const int index = SoftKeys::hit(*keys, point);
        if (index >= 0) {
            *latch = *latch >= 0 ? -1 : index;
            update();
            return;
        }
    }
}

void QSoftKeyboard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint window = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    if (m_nPressDepth > 0) {
        // A quick click during another key's wait: handled after it, so that the keys arrive in
        // the order they were clicked.
        m_listQueuedPresses.append(QueuedPress {window, global, false, QPoint()});
        return;
    }
    // Keeps the keyboard alive for the whole loop, which goes on using members after each wait.
    Busy busy(this);
    ++m_nPressDepth;
    press(window, global, true);
    while (!m_listQueuedPresses.isEmpty() && !isGoingAway()) {
        // A press whose release has already come is replayed as not held, so it types once and
        // starts no drag; its release is replayed right after. One still held gets its real
        // release through mouseReleaseEvent.
        const QueuedPress queued = m_listQueuedPresses.takeFirst();
        press(queued.window, queued.global, !queued.released);
        if (queued.released)
            release(queued.releasedAt);
    }
    m_listQueuedPresses.clear();
    --m_nPressDepth;
}

void QSoftKeyboard::press(QPoint window, QPoint global, bool held)
{
    // The window and pointer positions at the press are the origin from which mouseMoveEvent
    // measures a drag.
    m_ptWindowAtPress = pos();
    m_ptPressGlobal = global;
    if (SoftKeys::inTitleBar(window))
        m_bDragging = held;
    m_bButtonHeld = held;
    pressKeys(window);
}

void QSoftKeyboard::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint window = event->position().toPoint();
    // A release belongs to the queued press that is still open. If A is clicked and then B while A
    // waits, A's release finds the queue empty and ends A, while B's release is stored with B.
    for (QueuedPress &queued : m_listQueuedPresses) {
        if (!queued.released) {
            queued.released = true;
            queued.releasedAt = window;
            return;
        }
    }
    release(window);
}

// The close mark and the layout buttons act here, by the position of the release. This can run
// inside a key's wait, where clearing m_bButtonHeld ends the repetition.
void QSoftKeyboard::release(QPoint window)
{
    m_bDragging = false;
    m_bButtonHeld = false;
    m_bLeftSystemDown = m_bRightSystemDown = false;
    m_nMainDown = m_nPadDown = -1;
    update();
    if (SoftKeys::inCloseMark(window, width())) {
        closeSoftKeyboard();
        return;
    }
    const int layout = SoftKeys::layoutButtonAt(window, m_nLayout);
    if (layout >= 0) {
        const SoftKeys::Layout size = SoftKeys::layoutSize(layout);
        setKeyboardStat(layout, size.width, size.height);
    }
    update();
}

void QSoftKeyboard::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bDragging)
        return;
    // Start position plus pointer travel: a window at (700, 880), pressed at (800, 890) with the
    // pointer now at (810, 870), is wanted at (710, 860).
    const QPoint wanted = m_ptWindowAtPress + event->globalPosition().toPoint() - m_ptPressGlobal;
    move(SoftKeys::draggedPosition(wanted, size(), desktopSize()));
}

void QSoftKeyboard::setKeyboardStat(int layout, int width, int height)
{
    if (layout == m_nLayout)
        return;
    // Worked out before m_nLayout changes, since the shift depends on both the old and the new
    // layout.
    const QPoint target = SoftKeys::switchedPosition(pos(), m_nLayout, layout, desktopSize());
    m_nLayout = layout;
    setFixedSize(width, height);
    move(target);
    // A latch must not outlive the switch, as the new layout may not show the key that would clear
    // it.
    m_nShiftLatch = m_nCtrlLatch = m_nAltLatch = -1;
    moveQuitTip();
}

void QSoftKeyboard::paintEvent(QPaintEvent *)
{
    using namespace SoftKeys;
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const QImage &up = keyImage(false);
    const QImage &down = keyImage(true);
    painter.fillRect(QRect(0, 0, w, 25), kTitleColour);
    painter.fillRect(QRect(0, 25, w, h - 25), kBodyColour);
    const QPoint keyOffset(0, 30);
    const QPoint padOffset = padDrawOffset(m_nLayout);
    // The same rectangle serves as source in the pressed picture and, moved by the offset, as
    // target, so only the one key is replaced.
    auto drawPressed
        = [&](const QRect &rect, QPoint offset) { painter.drawImage(rect.topLeft() + offset, down, rect); };
    if (m_nLayout != 2) {
        painter.drawImage(QPoint(0, 30), up, QRect(QPoint(0, 0), QPoint(499, 169)));
        // Column 907 lands on 500 and row 25 on 55, the same shift of (-407, 30) that
        // padDrawOffset gives; the two must change together or clicks miss the drawn keys.
        painter.drawImage(QPoint(500, 55), up, QRect(QPoint(907, 25), QPoint(1096, 169)));
        // Restores the right margin. In layout 1 it covers x 416 to 422, where the picture's next
        // key column begins at 417.
        painter.fillRect(QRect(w - 7, 30, 7, h - 30), kBodyColour);
        painter.fillRect(QRect(QPoint(127, 175), QPoint(153, 196)), kBodyColour);
        drawPressed(layoutButtonFaces().at(m_nLayout), keyOffset);
        if (m_nMainDown >= 0)
            drawPressed(mainKeys().at(m_nMainDown).rect, keyOffset);
        if (m_nPadDown >= 0)
            drawPressed(padKeys().at(m_nPadDown).rect, padOffset);
        // Both Shift keys are shown pressed, whichever was clicked, because the latch counts for
        // either.
        if (m_nShiftLatch >= 0)
            for (const Key &k : shiftKeys())
                drawPressed(k.rect, keyOffset);
        if (m_bCapsOn)
            drawPressed(capsLockKey().rect, keyOffset);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The lamp lies on the Caps key, so it is drawn after the pressed face, which would cover
        // it.
        painter.setPen(QPen(m_bCapsOn ? QColor(0, 252, 0) : QColor(Qt::gray), 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoint(15, 111);
        painter.restore();
        painter.drawPixmap(50, 154, systemPixmap(m_bLeftSystemDown));
        painter.drawPixmap(321, 154, systemPixmap(m_bRightSystemDown));
    } else {
        painter.drawImage(QPoint(3, 25), up, QRect(QPoint(907, 25), QPoint(1096, 169)));
        painter.drawImage(QPoint(3, 145), up, QRect(QPoint(8, 145), QPoint(127, 169)));
        drawPressed(layoutButtonFaces().at(2), QPoint(-5, 0));
        if (m_nPadDown >= 0)
            drawPressed(padKeys().at(m_nPadDown).rect, padOffset);
    }
    // Needs no layout test: a switch clears the latches, and pressKeys cannot set one in layout 2.
    if (m_nCtrlLatch >= 0)
        for (const Key &k : ctrlKeys())
            drawPressed(k.rect, keyOffset);
    if (m_nAltLatch >= 0)
        for (const Key &k : altKeys())
            drawPressed(k.rect, keyOffset);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // The half pixel puts the one-pixel antialiased line exactly on the window's outermost pixels.
    painter.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    painter.setPen(QPen(QColor(252, 252, 252), 2));
    painter.drawLine(w - 18, 8, w - 8, 18);
    painter.drawLine(w - 8, 8, w - 18, 18);
}
