// The on-screen keyboard on a real X server: clicks on its keys become key events that the server
// delivers to the window holding the input focus, here a line edit of this program or of a
// second one.
#include "keyboardtesthelpers.h"
#include "qextoolstorage.h"
#include "recordinghost.h"
#include "warninglog.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSocketNotifier>
#include <QtTest>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>
#undef Bool
#undef None
#undef Status

#include <cstdio>
#include <optional>

namespace {

Display *display()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

QString codeOf(const char *keysymName)
{
    return QString::number(XKeysymToKeycode(display(), XStringToKeysym(keysymName)));
}

// Each "+name" or "-name" as the press or release of that key's keycode.
QStringList expectedEvents(const QStringList &names)
{
    QStringList events;
    for (const QString &name : names)
        events.append(name.left(1) + codeOf(name.mid(1).toLatin1().constData()));
    return events;
}

// Records the key events the server delivers to this program, and the modifier state of the
// last press of a key that is no modifier.
class KeyRecorder : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const int kind = event->response_type & ~0x80;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        const auto *key = static_cast<const xcb_key_press_event_t *>(message);
        events.append(
            (kind == XCB_KEY_PRESS ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(key->detail));
        const KeySym sym = XkbKeycodeToKeysym(display(), key->detail, 0, 0);
        if (kind == XCB_KEY_PRESS && !IsModifierKey(sym)) {
            lastState.clear();
            if (key->state & ShiftMask)
                lastState += QLatin1Char('S');
            if (key->state & ControlMask)
                lastState += QLatin1Char('C');
        }
        // The handler may replace itself.
        if (const std::function<void(const QString &)> handler = onEvent)
            handler(events.constLast());
        return false;
    }

    QStringList events;
    QString lastState;
    std::function<void(const QString &)> onEvent;
};

// The Caps Lock and Num Lock states of the server, put back as they were.
void unlockServer()
{
    XkbStateRec state;
    XkbGetState(display(), XkbUseCoreKbd, &state);
    const std::pair<unsigned int, const char *> locks[] = {{LockMask, "Caps_Lock"}, {Mod2Mask, "Num_Lock"}};
    for (const auto &[mask, name] : locks) {
        if (state.locked_mods & mask) {
            const KeyCode code = XKeysymToKeycode(display(), XStringToKeysym(name));
            XTestFakeKeyEvent(display(), code, True, 0);
            XTestFakeKeyEvent(display(), code, False, 0);
        }
    }
    XSync(display(), False);
}

unsigned int lockedMods()
{
    XkbStateRec state;
    XkbGetState(display(), XkbUseCoreKbd, &state);
    return state.locked_mods;
}

unsigned int numLockMask()
{
    return XkbKeysymToModifiers(display(), XStringToKeysym("Num_Lock"));
}

// A lock switched on the real keyboard, as far as this program can tell.
void lockFromOutside(unsigned int mask, bool on)
{
    XkbLockModifiers(display(), XkbUseCoreKbd, mask, on ? mask : 0);
    XSync(display(), False);
}

// One key of the real keyboard, to the window with the input focus.
void typeOnTheRealKeyboard(const char *keysymName)
{
    const KeyCode code = XKeysymToKeycode(display(), XStringToKeysym(keysymName));
    XTestFakeKeyEvent(display(), code, True, 0);
    XTestFakeKeyEvent(display(), code, False, 0);
    XFlush(display());
}

Window inputFocus()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display(), &focus, &revert);
    return focus;
}

constexpr unsigned int kQ = 0x0051;
constexpr unsigned int kSemicolon = 0x003A;

} // namespace

using Clicks = QList<QPoint>;

class SoftKeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void typing_data();
    void typing();
    void numLockHeldIsSentOnce();
    void quickClicksKeepTheirOrder();
    void repeat_data();
    void repeat();
    void typesIntoAnotherProgram();
    void missingKeysymSendsNothing();
    void layouts_data();
    void layouts();
    void keypadEdges_data();
    void keypadEdges();
    void titleDragStopsAtTheDesktop();
    void besideSaveDialogStaysOnTheScreen_data();
    void besideSaveDialogStaysOnTheScreen();
    void keyboardAndSaveDialogApart_data();
    void keyboardAndSaveDialogApart();
    void closedInKeypadLayoutReturnsAtBottomCentre();
    void closeMarkTogglesThroughTheHost();
    void storage_data();
    void storage();
    void storageDestructionDeletesIt();
    void replacedDuringWaits_data();
    void replacedDuringWaits();
    void locksTakenBackAtClose_data();
    void locksTakenBackAtClose();
    void capsKeyFollowsTheDisplay();
    void teachersLockStays_data();
    void teachersLockStays();

private:
    QSoftKeyboard *makeKeyboard();
    void waitForKeys(int releases);

    KeyRecorder m_recorder;
    // Made in initTestCase, over the handler QtTest installs as it starts, and gone before QtTest
    // takes its own away.
    std::optional<WarningLog> m_warnings;
    QWidget *m_target = nullptr;
    QLineEdit *m_edit = nullptr;
    RecordingHost *m_host = nullptr;
    QSoftKeyboard *m_keyboard = nullptr;
};

void SoftKeyboardTest::initTestCase()
{
    QVERIFY(qGuiApp->nativeInterface<QNativeInterface::QX11Application>());
    qApp->installNativeEventFilter(&m_recorder);
    m_warnings.emplace();
}

void SoftKeyboardTest::cleanupTestCase()
{
    m_warnings.reset();
}

void SoftKeyboardTest::init()
{
    m_target = new QWidget;
    m_target->setGeometry(100, 100, 300, 80);
    m_edit = new QLineEdit(m_target);
    m_edit->setGeometry(10, 10, 280, 30);
    m_target->show();
    m_target->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_target));
    m_edit->setFocus();
    QTRY_COMPARE(inputFocus(), Window(m_target->winId()));
    m_host = new RecordingHost;
    m_keyboard = makeKeyboard();
    m_recorder.events.clear();
    m_recorder.lastState.clear();
    m_recorder.onEvent = nullptr;
    m_warnings->clear();
}

QSoftKeyboard *SoftKeyboardTest::makeKeyboard()
{
    auto *keyboard = new QSoftKeyboard(nullptr, Qt::WindowFlags());
    keyboard->initialize(nullptr, m_host);
    keyboard->run();
    return keyboard;
}

void SoftKeyboardTest::cleanup()
{
    m_recorder.onEvent = nullptr;
    delete m_keyboard;
    m_keyboard = nullptr;
    delete m_host;
    m_host = nullptr;
    delete m_target;
    m_target = nullptr;
    unlockServer();
    const QString warnings = m_warnings->warnings().join(QLatin1Char('\n'));
    QVERIFY2(!warnings.contains(QLatin1String("XCB error")), qPrintable(warnings));
}

void SoftKeyboardTest::waitForKeys(int releases)
{
    QTRY_VERIFY2(m_recorder.events.filter(QRegularExpression(QStringLiteral("^-"))).size() >= releases,
        qPrintable(m_recorder.events.join(QLatin1Char(' '))));
}

void SoftKeyboardTest::typing_data()
{
    const QPoint shift = SoftKeys::shiftKeys().at(0).rect.center() + QPoint(0, 30);
    const QPoint ctrl = SoftKeys::ctrlKeys().at(1).rect.center() + QPoint(0, 30);
    const QPoint caps = SoftKeys::capsLockKey().rect.center() + QPoint(0, 30);
    const QPoint q = mainKeyAt(kQ);
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("capsLight");
    QTest::addColumn<int>("shiftLatch");
    // A key held down after the clicks, released once its events arrived.
    QTest::addColumn<QPoint>("held");
    QTest::newRow("q") << Clicks {q} << "q" << QStringList {"+q", "-q"} << "" << false << -1 << QPoint();
    QTest::newRow("shift q") << Clicks {shift, q} << "Q" << QStringList {"+Shift_L", "+q", "-q", "-Shift_L"} << "S"
                             << false << -1 << QPoint();
    QTest::newRow("shift twice q") << Clicks {shift, shift, q} << "q" << QStringList {"+q", "-q"} << "" << false << -1
                                   << QPoint();
    QTest::newRow("shift ctrl q") << Clicks {shift, ctrl, q} << ""
                                  << QStringList {"+Shift_L", "+Control_L", "+q", "-q", "-Control_L", "-Shift_L"}
                                  << "SC" << false << -1 << QPoint();
    QTest::newRow("menu pictogram") << Clicks {mainKeyAt(0x0020, 1)} << " " << QStringList {"+space", "-space"} << ""
                                    << false << -1 << QPoint();
    QTest::newRow("semicolon") << Clicks {mainKeyAt(kSemicolon)} << ";" << QStringList {"+colon", "-colon"} << ""
                               << false << -1 << QPoint();
    QTest::newRow("colon") << Clicks {shift, mainKeyAt(kSemicolon)} << ":"
                           << QStringList {"+Shift_L", "+colon", "-colon", "-Shift_L"} << "S" << false << -1
                           << QPoint();
    QTest::newRow("caps lock") << Clicks {caps, q} << "Q" << QStringList {"+Caps_Lock", "-Caps_Lock", "+q", "-q"} << ""
                               << true << -1 << QPoint();
    // Caps Lock goes with the button still held: the latched Shift goes along and survives it.
    QTest::newRow("shift caps lock held")
        << Clicks {shift} << "" << QStringList {"+Shift_L", "+Caps_Lock", "-Caps_Lock", "-Shift_L"} << "" << true << 0
        << caps;
}

void SoftKeyboardTest::typing()
{
    QFETCH(Clicks, clicks);
    QFETCH(QString, text);
    QFETCH(QStringList, events);
    QFETCH(QString, state);
    QFETCH(bool, capsLight);
    QFETCH(int, shiftLatch);
    QFETCH(QPoint, held);
    for (const QPoint &at : std::as_const(clicks))
        tapKeyboard(m_keyboard, at);
    if (!held.isNull()) {
        sendKeyboardMouse(m_keyboard, QEvent::MouseButtonPress, held, m_keyboard->mapToGlobal(held));
        waitForKeys(events.size() / 2);
        sendKeyboardMouse(m_keyboard, QEvent::MouseButtonRelease, held, m_keyboard->mapToGlobal(held));
    }
    waitForKeys(events.size() / 2);
    QCOMPARE(m_recorder.events, expectedEvents(events));
    QTRY_COMPARE(m_edit->text(), text);
    QCOMPARE(m_recorder.lastState, state);
    QCOMPARE(m_keyboard->isCapsOn(), capsLight);
    QCOMPARE(m_keyboard->shiftLatch(), shiftLatch);
    QCOMPARE(m_keyboard->ctrlLatch(), -1);
    // The focus never moved to the keyboard.
    QCOMPARE(inputFocus(), Window(m_target->winId()));
}

void SoftKeyboardTest::numLockHeldIsSentOnce()
{
    m_keyboard->setKeyboardStat(3, 655, 200);
    const QPoint at = padKeyAt(SoftKeys::KeysymNumLock, 3);
    // The press returns at once although the button stays down: Num Lock does not repeat.
    sendKeyboardMouse(m_keyboard, QEvent::MouseButtonPress, at, m_keyboard->mapToGlobal(at));
    waitForKeys(1);
    sendKeyboardMouse(m_keyboard, QEvent::MouseButtonRelease, at, m_keyboard->mapToGlobal(at));
    QCOMPARE(m_recorder.events, expectedEvents({"+Num_Lock", "-Num_Lock"}));
}

void SoftKeyboardTest::quickClicksKeepTheirOrder()
{
    // Clicked through the server faster than the keyboard's wait: each press comes during the
    // previous key's wait.
    Display *x = display();
    for (unsigned int keysym : {0x0051u, 0x0057u, 0x0045u, 0x0052u}) {
        const QPoint global = m_keyboard->mapToGlobal(mainKeyAt(keysym));
        XTestFakeMotionEvent(x, -1, global.x(), global.y(), 0);
        XTestFakeButtonEvent(x, 1, True, 0);
        XTestFakeButtonEvent(x, 1, False, 0);
    }
    XFlush(x);
    QTRY_COMPARE(m_edit->text(), QStringLiteral("qwer"));
    QCOMPARE(inputFocus(), Window(m_target->winId()));
}

void SoftKeyboardTest::repeat_data()
{
    QTest::addColumn<int>("releaseAfter");
    QTest::addColumn<QString>("text");
    QTest::newRow("tap") << 0 << "q";
    // Released inside the wait after the third key: that wait still ends in one more.
    QTest::newRow("held across three repeats") << 3 << "qqqq";
}

void SoftKeyboardTest::repeat()
{
    QFETCH(int, releaseAfter);
    QFETCH(QString, text);
    const QPoint at = mainKeyAt(kQ);
    const QPoint global = m_keyboard->mapToGlobal(at);
    QSoftKeyboard *keyboard = m_keyboard;
    auto release = [keyboard, at, global] { sendKeyboardMouse(keyboard, QEvent::MouseButtonRelease, at, global); };
    if (releaseAfter == 0) {
        QTimer::singleShot(0, keyboard, release);
    } else {
        m_recorder.onEvent = [this, releaseAfter, release](const QString &) {
            if (m_recorder.events.filter(QRegularExpression(QStringLiteral("^-"))).size() == releaseAfter) {
                m_recorder.onEvent = nullptr;
                release();
            }
        };
    }
    sendKeyboardMouse(m_keyboard, QEvent::MouseButtonPress, at, global);
    waitForKeys(text.size());
    QTRY_COMPARE(m_edit->text(), text);
    QCOMPARE(m_recorder.events.size(), 2 * text.size());
}

void SoftKeyboardTest::typesIntoAnotherProgram()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--line-edit-child")});
    QVERIFY(child.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine() || child.waitForReadyRead(50), 20000);
    QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
    QTRY_VERIFY(inputFocus() != Window(m_target->winId()));
    for (unsigned int keysym : {0x0048u, 0x0049u})
        tapKeyboard(m_keyboard, mainKeyAt(keysym));
    // The keys reach the other program through the X server, the quit through its input: a busy
    // machine may deliver the quit first, so the quit waits for the text.
    QByteArray typed;
    QTRY_VERIFY_WITH_TIMEOUT(
        (child.waitForReadyRead(50), typed += child.readAll(), typed.contains("text: hi\n")), 20000);
    child.write("quit\n");
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.readAll().trimmed(), QByteArray("hi"));
    // Nothing reached this program.
    QCOMPARE(m_recorder.events, QStringList());
}

void SoftKeyboardTest::missingKeysymSendsNothing()
{
    // Greek small alpha: the server's keymap has no key for it.
    QCOMPARE(XKeysymToKeycode(display(), 0x07E1), KeyCode(0));
    // Its latched modifier is not sent either.
    tapKeyboard(m_keyboard, SoftKeys::shiftKeys().at(0).rect.center() + QPoint(0, 30));
    m_keyboard->sendKey(0x07E1);
    QCOMPARE(m_keyboard->shiftLatch(), -1);
    tapKeyboard(m_keyboard, mainKeyAt(kQ));
    waitForKeys(1);
    QCOMPARE(m_recorder.events, expectedEvents({"+q", "-q"}));
}

void SoftKeyboardTest::layouts_data()
{
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    const int centre = (desktop.width() - 505) / 2;
    const int bottom = desktop.height() - 200;
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QList<int>>("switches");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("to the keypad, lower edge kept")
        << QPoint(centre, bottom) << QList<int> {2} << 2 << QRect(centre, bottom + 30, 155, 170);
    QTest::newRow("to the keypad and back")
        << QPoint(centre, bottom) << QList<int> {2, 0} << 0 << QRect(centre, bottom, 505, 200);
    QTest::newRow("keypad to the full block")
        << QPoint(centre, bottom) << QList<int> {2, 3} << 3 << QRect(centre, bottom, 655, 200);
    QTest::newRow("pulled in from the right edge")
        << QPoint(desktop.width() - 505, 300) << QList<int> {3} << 3 << QRect(desktop.width() - 655, 300, 655, 200);
    QTest::newRow("main block only") << QPoint(200, 300) << QList<int> {1} << 1 << QRect(200, 300, 423, 200);
    QTest::newRow("same layout") << QPoint(200, 300) << QList<int> {0} << 0 << QRect(200, 300, 505, 200);
}

void SoftKeyboardTest::layouts()
{
    QFETCH(QPoint, start);
    QFETCH(QList<int>, switches);
    QFETCH(int, layout);
    QFETCH(QRect, geometry);
    m_keyboard->move(start);
    tapKeyboard(m_keyboard, SoftKeys::shiftKeys().at(0).rect.center() + QPoint(0, 30));
    QCOMPARE(m_keyboard->shiftLatch(), 0);
    for (int to : std::as_const(switches)) {
        // In the keypad layout the buttons are clicked where they are drawn.
        const QRect face = SoftKeys::layoutButtonFaces().at(to);
        const QPoint at = m_keyboard->layout() == 2 ? face.center() - QPoint(5, 0)
                                                    : QPoint(face.left() + 3, face.center().y() + 30);
        tapKeyboard(m_keyboard, at);
    }
    QCOMPARE(m_keyboard->layout(), layout);
    // The X server confirms each size in turn: on a busy machine the keypad's may arrive after the
    // next switch was asked for, and the window holds it a moment.
    QTRY_COMPARE(m_keyboard->geometry(), geometry);
    // A switch clears the latches; asking for the layout already set changes nothing.
    QCOMPARE(m_keyboard->shiftLatch(), switches == QList<int> {0} ? 0 : -1);
    QCOMPARE(m_recorder.events, QStringList());
}

void SoftKeyboardTest::keypadEdges_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<int>("switchesTo");
    const QRect seven = SoftKeys::padKeys().at(4).rect;
    // The right column of the drawn "7".
    QTest::newRow("7 right column, full block")
        << 3 << QPoint(seven.right(), seven.center().y()) + SoftKeys::padDrawOffset(3) << "+KP_7" << -1;
    QTest::newRow("7 right column, keypad")
        << 2 << QPoint(seven.right(), seven.center().y()) + SoftKeys::padDrawOffset(2) << "+KP_7" << -1;
    // The left edges of the layout pictograms drawn in the keypad layout.
    const QList<QRect> faces = SoftKeys::layoutButtonFaces();
    QTest::newRow("keypad layout, button 0 edge") << 2 << QPoint(faces.at(0).left() - 5, 150) << "" << 0;
    QTest::newRow("keypad layout, button 1 edge") << 2 << QPoint(faces.at(1).left() - 5, 150) << "" << 1;
    QTest::newRow("keypad layout, button 3 edge") << 2 << QPoint(faces.at(3).left() - 5, 150) << "" << 3;
}

void SoftKeyboardTest::keypadEdges()
{
    QFETCH(int, layout);
    QFETCH(QPoint, at);
    QFETCH(QString, sent);
    QFETCH(int, switchesTo);
    const SoftKeys::Layout size = SoftKeys::layoutSize(layout);
    m_keyboard->setKeyboardStat(layout, size.width, size.height);
    tapKeyboard(m_keyboard, at);
    if (!sent.isEmpty()) {
        waitForKeys(1);
        QCOMPARE(m_recorder.events.value(0), expectedEvents({sent}).constFirst());
    }
    QCOMPARE(m_keyboard->layout(), switchesTo < 0 ? layout : switchesTo);
}

// Below the centred save dialog where the screen has room; on a low screen the bottom row (Ctrl,
// Alt, space, arrows) stays on it.
void SoftKeyboardTest::besideSaveDialogStaysOnTheScreen_data()
{
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<bool>("compositing");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("1920x1080, frames drawn by the program") << QSize(1920, 1080) << false << QPoint(707, 763);
    QTest::newRow("1920x1080, compositing") << QSize(1920, 1080) << true << QPoint(707, 735);
    QTest::newRow("1366x768") << QSize(1366, 768) << false << QPoint(430, 568);
    QTest::newRow("1024x768, compositing") << QSize(1024, 768) << true << QPoint(259, 568);
    QTest::newRow("smaller than the keyboard") << QSize(400, 150) << false << QPoint(0, 0);
}

void SoftKeyboardTest::besideSaveDialogStaysOnTheScreen()
{
    QFETCH(QSize, desktop);
    QFETCH(bool, compositing);
    QFETCH(QPoint, at);
    QCOMPARE(SoftKeys::besideSaveDialog(desktop, QSize(505, 200), compositing), at);
}

// The keyboard and a centred save dialog (555 x 385 inside a frame with a 28-pixel title bar) never
// overlap where the desktop holds both: below where there is room, beside, or the dialog moves up.
void SoftKeyboardTest::keyboardAndSaveDialogApart_data()
{
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<bool>("compositing");
    QTest::addColumn<QPoint>("dialog");
    QTest::addColumn<QPoint>("keyboard");
    QTest::newRow("1920x1080: below, as before")
        << QRect(0, 0, 1920, 1080) << false << QPoint(682, 347) << QPoint(707, 763);
    QTest::newRow("1280x1024: below, as before")
        << QRect(0, 0, 1280, 1024) << false << QPoint(362, 319) << QPoint(387, 735);
    QTest::newRow("1366x768: the dialog moves up")
        << QRect(0, 0, 1366, 768) << false << QPoint(405, 77) << QPoint(430, 490);
    QTest::newRow("1366x768, compositing: the dialog moves up")
        << QRect(0, 0, 1366, 768) << true << QPoint(405, 77) << QPoint(430, 490);
    QTest::newRow("1024x768: the dialog moves up")
        << QRect(0, 0, 1024, 768) << false << QPoint(234, 77) << QPoint(259, 490);
    QTest::newRow("1920x700: beside, on the right")
        << QRect(0, 0, 1920, 700) << false << QPoint(682, 157) << QPoint(1237, 370);
    QTest::newRow("second screen 1366x768 at 1920,0")
        << QRect(1920, 0, 1366, 768) << false << QPoint(2325, 77) << QPoint(2350, 490);
    QTest::newRow("800x500: too low for both, each on it")
        << QRect(0, 0, 800, 500) << false << QPoint(122, 0) << QPoint(147, 300);
}

void SoftKeyboardTest::keyboardAndSaveDialogApart()
{
    QFETCH(QRect, desktop);
    QFETCH(bool, compositing);
    QFETCH(QPoint, dialog);
    QFETCH(QPoint, keyboard);
    const QSize frame(555, 385 + 28);
    const QSize keys(505, 200);
    // Centred as the program centres it: the window's own size, its frame added afterwards.
    const QRect centred(desktop.topLeft() + QPoint((desktop.width() - 555) / 2, (desktop.height() - 385) / 2), frame);
    const SoftKeys::DialogAndKeyboard places = SoftKeys::besideSaveDialog(desktop, centred, keys, compositing);
    QCOMPARE(places.dialog, dialog);
    QCOMPARE(places.keyboard, keyboard);
    const QRect dialogAt(places.dialog, frame);
    const QRect keyboardAt(places.keyboard, keys);
    QVERIFY(desktop.contains(dialogAt));
    QVERIFY(desktop.contains(keyboardAt));
    if (desktop.height() >= frame.height() + keys.height())
        QVERIFY(!dialogAt.intersects(keyboardAt));
}

void SoftKeyboardTest::titleDragStopsAtTheDesktop()
{
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    m_keyboard->move(300, 300);
    const QPoint grip(100, 10);
    const QPoint global = m_keyboard->mapToGlobal(grip);
    sendKeyboardMouse(m_keyboard, QEvent::MouseButtonPress, grip, global);
    sendKeyboardMouse(m_keyboard, QEvent::MouseMove, grip, global + QPoint(50, -20));
    QCOMPARE(m_keyboard->pos(), QPoint(350, 280));
    sendKeyboardMouse(m_keyboard, QEvent::MouseMove, grip, QPoint(-900, -900));
    QCOMPARE(m_keyboard->pos(), QPoint(0, 0));
    sendKeyboardMouse(m_keyboard, QEvent::MouseMove, grip, QPoint(9000, 9000));
    QCOMPARE(m_keyboard->pos(), QPoint(desktop.width() - 505, desktop.height() - 200));
    sendKeyboardMouse(m_keyboard, QEvent::MouseButtonRelease, grip, QPoint(9000, 9000));
    // Without a drag the pointer moves nothing.
    sendKeyboardMouse(m_keyboard, QEvent::MouseMove, grip, QPoint(400, 400));
    QCOMPARE(m_keyboard->pos(), QPoint(desktop.width() - 505, desktop.height() - 200));
}

void SoftKeyboardTest::closedInKeypadLayoutReturnsAtBottomCentre()
{
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    m_keyboard->setKeyboardStat(2, 155, 170);
    m_keyboard->move(10, 10);
    m_keyboard->shutDown();
    QVERIFY(m_keyboard->isHidden());
    m_keyboard->run();
    QCOMPARE(m_keyboard->layout(), 0);
    QCOMPARE(m_keyboard->geometry(), QRect((desktop.width() - 505) / 2, desktop.height() - 200, 505, 200));
    // A desktop keyboard closed by the user leaves the save dialogs' flag alone.
    QVERIFY(!m_host->keyboardClosedByUser);
}

void SoftKeyboardTest::closeMarkTogglesThroughTheHost()
{
    QExToolStorage storage(m_host);
    m_host->storage = &storage;
    QDialog dialog;
    m_host->slotKeyboard(&dialog);
    auto *keyboard = qobject_cast<QSoftKeyboard *>(storage.softKeyboard());
    QVERIFY(keyboard && keyboard->isVisible());
    QCOMPARE(keyboard->launchParent(), &dialog);
    tapKeyboard(keyboard, QPoint(keyboard->width() - 15, 10));
    QVERIFY(keyboard->isHidden());
    QVERIFY(m_host->keyboardClosedByUser);
    m_host->storage = nullptr;
}

void SoftKeyboardTest::storage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withParent");
    QTest::addColumn<bool>("replaced"); // a keyboard for the dialog shown, the first set aside
    QTest::newRow("keyboard for a dialog") << "SoftKeyboard" << true << true;
    QTest::newRow("screen shade with a parent") << "ScreenShade" << true << false;
    QTest::newRow("spotlight") << "SpotLight" << false << false;
    QTest::newRow("camera") << "Camera" << false << false;
}

void SoftKeyboardTest::storage()
{
    QFETCH(QString, name);
    QFETCH(bool, withParent);
    QFETCH(bool, replaced);
    QExToolStorage storage(m_host);
    storage.launchExtendTool(QStringLiteral("SoftKeyboard"), nullptr, m_host);
    QPointer<QWidget> first = storage.softKeyboard();
    QVERIFY(first && first->isVisible());
    m_host->keyboardShown = true;
    QDialog dialog;
    storage.launchExtendTool(name, withParent ? static_cast<QWidget *>(&dialog) : nullptr, m_host);
    // The teacher's keyboard waits aside, hidden, until the dialog is done.
    QVERIFY(first);
    QCOMPARE(first->isHidden(), replaced);
    QVERIFY(m_host->keyboardShown);
    if (replaced) {
        auto *second = qobject_cast<QSoftKeyboard *>(storage.softKeyboard());
        QVERIFY(second && second->isVisible() && second != first);
        QCOMPARE(second->launchParent(), &dialog);
        QCOMPARE(storage.runningTools().count(QStringLiteral("SoftKeyboard")), 1);
    }
}

void SoftKeyboardTest::storageDestructionDeletesIt()
{
    QPointer<QWidget> keyboard;
    {
        QExToolStorage storage(m_host);
        storage.launchExtendTool(QStringLiteral("SoftKeyboard"), nullptr, m_host);
        keyboard = storage.softKeyboard();
        QVERIFY(keyboard);
    }
    QVERIFY(!keyboard);
}

void SoftKeyboardTest::replacedDuringWaits_data()
{
    QTest::addColumn<bool>("inKeyHold");
    QTest::newRow("inside the repeat wait") << false;
    QTest::newRow("inside the key hold") << true;
}

void SoftKeyboardTest::replacedDuringWaits()
{
    QFETCH(bool, inKeyHold);
    auto *storage = new QExToolStorage(m_host);
    storage->launchExtendTool(QStringLiteral("SoftKeyboard"), nullptr, m_host);
    QPointer<QSoftKeyboard> first = qobject_cast<QSoftKeyboard *>(storage->softKeyboard());
    QVERIFY(first);
    QDialog dialog;
    auto replace = [storage, &dialog] { storage->launchExtendTool(QStringLiteral("SoftKeyboard"), &dialog, nullptr); };
    if (inKeyHold) {
        m_recorder.onEvent = [this, replace](const QString &event) {
            if (event.startsWith(QLatin1Char('+'))) {
                m_recorder.onEvent = nullptr;
                replace();
            }
        };
    } else {
        QTimer::singleShot(0, m_host, replace);
    }
    // The button is never released: only the replacement ends the press.
    const QPoint at = mainKeyAt(kQ);
    sendKeyboardMouse(first, QEvent::MouseButtonPress, at, first->mapToGlobal(at));
    // Set aside for the dialog's keyboard: hidden, it types nothing more.
    QTRY_VERIFY(!first || first->isHidden());
    QVERIFY(storage->softKeyboard() && storage->softKeyboard() != first);
    // A key pressed before the replacement is released, and nothing more is typed.
    QTRY_COMPARE(m_recorder.events, inKeyHold ? expectedEvents({"+q", "-q"}) : QStringList());
    QTRY_COMPARE(m_edit->text(), inKeyHold ? QStringLiteral("q") : QString());
    delete storage;
}

void SoftKeyboardTest::locksTakenBackAtClose_data()
{
    QTest::addColumn<bool>("numLock");
    QTest::addColumn<QString>("ending");
    QTest::newRow("caps lock, shut down") << false << "shut down";
    QTest::newRow("caps lock, closed") << false << "closed";
    QTest::newRow("caps lock, deleted") << false << "deleted";
    QTest::newRow("num lock, shut down") << true << "shut down";
}

// A lock switched on by the keyboard's key is switched off again when the keyboard goes: the
// next text typed on the real keyboard is in small letters.
void SoftKeyboardTest::locksTakenBackAtClose()
{
    QFETCH(bool, numLock);
    QFETCH(QString, ending);
    const unsigned int mask = numLock ? numLockMask() : unsigned(LockMask);
    QVERIFY(mask);
    QCOMPARE(lockedMods() & mask, 0u);
    QPoint key = SoftKeys::capsLockKey().rect.center() + QPoint(0, 30);
    if (numLock) {
        m_keyboard->setKeyboardStat(3, 655, 200);
        key = padKeyAt(SoftKeys::KeysymNumLock, 3);
    }
    tapKeyboard(m_keyboard, key);
    QTRY_VERIFY(lockedMods() & mask);
    QCOMPARE(m_keyboard->isCapsOn(), !numLock);
    if (ending == QLatin1String("shut down")) {
        m_keyboard->shutDown();
    } else if (ending == QLatin1String("closed")) {
        m_keyboard->close();
    } else {
        delete m_keyboard;
        m_keyboard = nullptr;
    }
    QTRY_COMPARE(lockedMods() & mask, 0u);
    typeOnTheRealKeyboard("a");
    QTRY_COMPARE(m_edit->text(), QStringLiteral("a"));
}

// The key shows the display's Caps Lock, also one switched on the real keyboard, and turns that
// one off.
void SoftKeyboardTest::capsKeyFollowsTheDisplay()
{
    QVERIFY(!m_keyboard->isCapsOn());
    lockFromOutside(LockMask, true);
    QTRY_VERIFY(m_keyboard->isCapsOn());
    tapKeyboard(m_keyboard, SoftKeys::capsLockKey().rect.center() + QPoint(0, 30));
    QTRY_COMPARE(lockedMods() & LockMask, 0u);
    QVERIFY(!m_keyboard->isCapsOn());
    lockFromOutside(LockMask, false);
    typeOnTheRealKeyboard("a");
    QTRY_COMPARE(m_edit->text(), QStringLiteral("a"));
    QVERIFY(!m_keyboard->isCapsOn());
}

void SoftKeyboardTest::teachersLockStays_data()
{
    // Whether the teacher set the lock on the real keyboard before the keyboard came, then what
    // switches it while the keyboard is up: "k" its key, "r" the real keyboard.
    QTest::addColumn<bool>("setBefore");
    QTest::addColumn<QString>("switches");
    QTest::addColumn<QString>("typed");
    QTest::newRow("left alone") << true << ""
                                << "A";
    // Switched off and on again on the keyboard: then it is the keyboard's lock.
    QTest::newRow("switched off and on here") << true << "kk"
                                              << "a";
    // Switched on here, then off and on again on the real keyboard: then it is the teacher's.
    QTest::newRow("switched on here, then off and on on the real keyboard") << false << "krr"
                                                                            << "A";
}

// A Caps Lock the teacher set on the real keyboard shows on the key, and stays when the keyboard
// goes, unless the keyboard switched it itself since; one the keyboard set and the teacher then
// switched off and on again on the real keyboard is the teacher's too.
void SoftKeyboardTest::teachersLockStays()
{
    QFETCH(bool, setBefore);
    QFETCH(QString, switches);
    QFETCH(QString, typed);
    m_keyboard->shutDown();
    lockFromOutside(LockMask, setBefore);
    m_keyboard->run();
    QCOMPARE(m_keyboard->isCapsOn(), setBefore);
    const QPoint caps = SoftKeys::capsLockKey().rect.center() + QPoint(0, 30);
    for (const QChar by : switches) {
        const bool wasOn = lockedMods() & LockMask;
        if (by == u'k')
            tapKeyboard(m_keyboard, caps);
        else
            lockFromOutside(LockMask, !wasOn);
        QTRY_COMPARE(bool(lockedMods() & LockMask), !wasOn);
        // The key shows it: the keyboard has seen the lock as it is now.
        QTRY_COMPARE(m_keyboard->isCapsOn(), !wasOn);
    }
    m_keyboard->shutDown();
    typeOnTheRealKeyboard("a");
    QTRY_COMPARE(m_edit->text(), typed);
}

// The second program of typesIntoAnotherProgram: a line edit with the input focus, whose text
// goes to standard output once the parent says "quit".
int runLineEditChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLineEdit edit;
    edit.setGeometry(500, 100, 200, 30);
    edit.show();
    edit.activateWindow();
    if (!QTest::qWaitForWindowActive(&edit))
        return 1;
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    QObject::connect(&edit, &QLineEdit::textChanged, &app, [](const QString &text) {
        std::printf("text: %s\n", qPrintable(text));
        std::fflush(stdout);
    });
    QSocketNotifier notifier(0, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        if (in.readLine().trimmed() == "quit")
            app.quit();
    });
    app.exec();
    std::printf("%s\n", qPrintable(edit.text()));
    return 0;
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--line-edit-child") == 0)
        return runLineEditChild(1, argv);
    QApplication app(argc, argv);
    SoftKeyboardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_softkeyboard.moc"
