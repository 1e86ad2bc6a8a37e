// The keyboard on a display with no window manager: whatever of the program closes (a dialog, a
// message box, a menu, a picker, the About box), the keys go back to the window it came from,
// so the teacher's next shortcut works without a click into the window first.
#include "guestwindow.h"
#include "idrawfacade.h"
#include "mainwindow.h"
#include "qfullscreenscroll.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "xstacking.h"

namespace {

Display *xDisplay()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

// The window the X server sends the keys to.
Window keyboardWindow()
{
    Display *d = xDisplay();
    XSync(d, False);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus;
}

bool isMapped(const QWidget *w)
{
    XWindowAttributes attributes;
    return w && w->windowHandle() && XGetWindowAttributes(xDisplay(), Window(w->windowHandle()->winId()), &attributes)
        && attributes.map_state == IsViewable;
}

// Keys typed through the X server, as the teacher types them: modifiers held around the key.
void typeKeys(const QList<KeySym> &modifiers, KeySym key)
{
    Display *d = xDisplay();
    for (KeySym modifier : modifiers)
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, modifier), True, 0);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), True, 0);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), False, 0);
    for (KeySym modifier : modifiers)
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, modifier), False, 0);
    XFlush(d);
}

// The widget of that class the teacher has in front now: the running dialog or box, the open
// menu or picker, or a small window that has the keyboard.
QWidget *upFront(const QByteArray &kind)
{
    if (QWidget *popup = QApplication::activePopupWidget(); popup && popup->inherits(kind))
        return popup;
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->inherits(kind))
        return modal;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(kind) && keyboardWindow() == Window(w->windowHandle()->winId()))
            return w;
    return nullptr;
}

// Closes what comes up as the teacher does, once it is on the screen and holds the keys (a menu
// or a picker grabs them): types the answer and waits for it to go. It works from the event
// loop, since the command under test runs what it opens in a loop of its own.
class Closer : public QObject
{
public:
    Closer(const QByteArray &kind, KeySym answer) : m_kind(kind), m_answer(answer)
    {
        m_deadline.setRemainingTime(15000);
        connect(&m_timer, &QTimer::timeout, this, &Closer::tick);
        m_timer.start(20);
    }
    bool closed = false;
    QString failure;

private:
    void tick()
    {
        const bool popup = m_kind == "QMenu" || m_kind == "QWidget";
        if (!m_typed) {
            QWidget *up = popup ? QApplication::activePopupWidget() : upFront(m_kind);
            const bool ready = up && up->inherits(m_kind) && isMapped(up)
                && (popup || keyboardWindow() == Window(up->windowHandle()->winId()));
            if (ready) {
                m_up = up;
                m_typed = true;
                m_deadline.setRemainingTime(10000);
                typeKeys({}, m_answer);
            } else if (m_deadline.hasExpired()) {
                end(QStringLiteral("%1 never came up with the keyboard").arg(QString::fromLatin1(m_kind)));
            }
            return;
        }
        if (!m_up || !m_up->isVisible())
            end(QString());
        else if (m_deadline.hasExpired())
            end(QStringLiteral("the answer did not close it"));
    }
    void end(const QString &why)
    {
        m_timer.stop();
        failure = why;
        closed = why.isEmpty();
        // What did not close is closed, so the command ends and the next row runs.
        if (!closed) {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        }
    }

    QByteArray m_kind;
    KeySym m_answer;
    QPointer<QWidget> m_up;
    bool m_typed = false;
    QTimer m_timer;
    QDeadlineTimer m_deadline;
};

} // namespace

class ShellKeysTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void keysComeBackAfterAClose_data();
    void keysComeBackAfterAClose();

private:
    MainWindow *m_window = nullptr;
    QTemporaryDir m_dir;
};

void ShellKeysTest::initTestCase()
{
    QVERIFY2(!windowManagerRunning(), "this test needs a display with no window manager");
    QVERIFY(m_dir.isValid());
    m_window = newGuestWindow();
    QVERIFY(m_window);
}

void ShellKeysTest::cleanupTestCase()
{
    closeGuestWindow(m_window);
}

void ShellKeysTest::init()
{
    // Each row starts as the teacher would: the window in front with the keyboard, the pointer
    // over the page (a window under the pointer does not get the keys for that alone).
    m_window->drawFacade()->setFileModified(false);
    if (m_window->workMode() != 1)
        QVERIFY(m_window->slotToWindowMode());
    m_window->activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(keyboardWindow(), Window(m_window->winId()), 5000);
    const QPoint centre = m_window->geometry().center();
    XTestFakeMotionEvent(xDisplay(), -1, centre.x(), centre.y(), 0);
    XFlush(xDisplay());
    QTRY_VERIFY(QApplication::activeWindow() == m_window);
}

void ShellKeysTest::keysComeBackAfterAClose_data()
{
    QTest::addColumn<QString>("open"); // a key of the window, a slot, or "object menu" / "missing lesson"
    QTest::addColumn<QByteArray>("kind"); // class of what comes up
    QTest::addColumn<int>("answer"); // the key that closes it
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("mode"); // 0 control, 1 window, 2 full screen
    const int esc = XK_Escape;
    const int ret = XK_Return;
    // Dialogs first: a menu opened before once hid the fault.
    QTest::newRow("save as, Escape") << "Ctrl+Shift+S" << QByteArray("QFileDialog") << esc << false << 1;
    QTest::newRow("open, Escape") << "Ctrl+O" << QByteArray("QFileDialog") << esc << false << 1;
    QTest::newRow("save question, Escape") << "Ctrl+N" << QByteArray("QMessageBox") << esc << true << 1;
    QTest::newRow("html export, Escape") << "slotExportHtml" << QByteArray("QExportIHRWIdget") << esc << false << 1;
    QTest::newRow("missing lesson box, Return") << "missing lesson" << QByteArray("QMessageBox") << ret << false << 1;
    QTest::newRow("about box, Escape") << "showAboutWindow" << QByteArray("QAboutWindow") << esc << false << 1;
    QTest::newRow("object menu, Escape") << "object menu" << QByteArray("QMenu") << esc << false << 1;
    QTest::newRow("full screen: save question, Escape") << "Ctrl+W" << QByteArray("QMessageBox") << esc << true << 2;
    QTest::newRow("full screen: save as, Escape") << "Ctrl+Shift+S" << QByteArray("QFileDialog") << esc << false << 2;
    QTest::newRow("colour picker, Escape") << "showSelectColor" << QByteArray("QWidget") << esc << false << 1;
    // The tool bar's Control Mode button: with no window manager the window stays in view, small,
    // and keeps the keys past the next dialog.
    QTest::newRow("control mode: save as, Escape") << "Ctrl+Shift+S" << QByteArray("QFileDialog") << esc << false << 0;
}

void ShellKeysTest::keysComeBackAfterAClose()
{
    QFETCH(QString, open);
    QFETCH(QByteArray, kind);
    QFETCH(int, answer);
    QFETCH(bool, modified);
    QFETCH(int, mode);
    MainWindow &window = *m_window;
    QWidget *shown = &window;
    if (mode == 2) {
        QVERIFY(window.slotToFullscreenMode());
        shown = static_cast<QWidget *>(window.fullScreenScroll());
        QTRY_COMPARE_WITH_TIMEOUT(keyboardWindow(), Window(shown->winId()), 5000);
    } else if (mode == 0) {
        QVERIFY(window.slotToControlMode());
        QVERIFY(isMapped(&window));
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(window.width() <= screen.width() / 2 && window.height() <= screen.height() / 2,
            qPrintable(QStringLiteral("%1x%2").arg(window.width()).arg(window.height())));
        QTRY_COMPARE_WITH_TIMEOUT(keyboardWindow(), Window(shown->winId()), 5000);
    }
    // A key no command of the program uses: it tells only whether the window has the keyboard.
    int probed = 0;
    QShortcut probe(QKeySequence(QStringLiteral("Ctrl+Shift+F12")), shown);
    probe.setContext(Qt::WindowShortcut);
    connect(&probe, &QShortcut::activated, this, [&probed] { ++probed; });
    window.drawFacade()->setFileModified(modified);
    const Window main = Window(shown->winId());
    // Answered from the event loop: the command runs it in a loop of its own.
    Closer closer(kind, KeySym(answer));

    if (open.startsWith(QLatin1String("Ctrl+"))) {
        const QStringList parts = open.split('+');
        QList<KeySym> modifiers {XK_Control_L};
        if (parts.contains(QLatin1String("Shift")))
            modifiers << XK_Shift_L;
        typeKeys(modifiers, XStringToKeysym(parts.last().toLower().toLatin1().constData()));
    } else if (open == QLatin1String("object menu")) {
        QTimer::singleShot(0, &window, [&window] { window.popupObjectMenu(window.geometry().center()); });
    } else if (open == QLatin1String("missing lesson")) {
        QUdpSocket sender;
        sender.writeDatagram(
            QFile::encodeName(m_dir.filePath(QStringLiteral("gone.kvd"))), QHostAddress::LocalHost, 4444);
    } else {
        QVERIFY(QMetaObject::invokeMethod(&window, open.toLatin1().constData(), Qt::QueuedConnection));
    }

    QTRY_VERIFY_WITH_TIMEOUT(closer.closed || !closer.failure.isEmpty(), 30000);
    QVERIFY2(closer.failure.isEmpty(), qPrintable(closer.failure));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QApplication::activePopupWidget());

    // The keys are the window's again: the X server sends them there, and a shortcut runs.
    QTRY_COMPARE_WITH_TIMEOUT(keyboardWindow(), main, 5000);
    typeKeys({XK_Control_L, XK_Shift_L}, XK_F12);
    QTRY_COMPARE_WITH_TIMEOUT(probed, 1, 5000);
    QCOMPARE(window.drawFacade()->isFileModified(), modified);
    QCOMPARE(window.workMode(), mode);
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellKeysTest>(argc, argv);
}

#include "tst_shellkeys.moc"
