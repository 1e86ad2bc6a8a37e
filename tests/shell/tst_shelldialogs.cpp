// Dialogs and message boxes reached from the full-screen and annotation views under a window
// manager: each one comes up as the topmost window, centred on the view, and takes the
// keyboard; one minimised from its title bar, or with the window under it, comes back and still
// answers. The small frameless windows (About, the page title's Create/Remove) stay under later
// dialogs, bear their own titles and close on Escape. The test starts its own openbox on the X
// server it runs on.
#include "guestwindow.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "iupdatefacade.h"
#include "mainwindow.h"
#include "qaboutwindow.h"
#include "qfullscreen.h"
#include "qfullscreenscroll.h"
#include "qpagetopiceditframe.h"
#include "qprintwidget.h"
#include "shelltesthelpers.h"

#include <QDeadlineTimer>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>
#include <QtTest>

#include <memory>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "xstacking.h"

namespace {

Display *display()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

// The highest window in the stacking order that is on screen and managed (menus and the
// palette bypass the window manager and are not counted).
Window topmostManaged()
{
    Display *d = display();
    XSync(d, False);
    const QList<Window> order = stackingOrder();
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(d, *it, &attributes) && attributes.map_state == IsViewable
            && !attributes.override_redirect)
            return *it;
    }
    return 0;
}

// Whether a is below b in the stacking order of the screen (frames included; windows that
// bypass the window manager count too).
bool stackedBelow(Window a, Window b)
{
    Display *d = display();
    XSync(d, False);
    const Window topA = topLevelOf(a);
    const Window topB = topLevelOf(b);
    const QList<Window> order = stackingOrder();
    const qsizetype indexA = order.indexOf(topA);
    const qsizetype indexB = order.indexOf(topB);
    return indexA >= 0 && indexB >= 0 && indexA < indexB;
}

// The title the X server holds for a window, as pagers and task bars show it.
QString xTitle(Window w)
{
    Display *d = display();
    const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    QString title;
    if (XGetWindowProperty(d, w, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success && data)
        title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
    if (data)
        XFree(data);
    return title;
}

// The X window that shows w now (a tool tip's widget id can name one made and dropped before).
Window xid(QWidget *w)
{
    return w && w->windowHandle() ? Window(w->windowHandle()->winId()) : 0;
}

// The window that has the X server's keyboard.
Window xFocus()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display(), &focus, &revert);
    return focus;
}

bool isViewable(Window w)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display(), w, &attributes) && attributes.map_state == IsViewable;
}

// Whether the X server sends the keys to w now.
bool hasInputFocus(Window w)
{
    Display *d = display();
    XSync(d, False);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus == w;
}

// A window's place on the screen as the X server has it.
QRect onScreen(Window w)
{
    Display *d = display();
    XWindowAttributes attributes;
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!XGetWindowAttributes(d, w, &attributes)
        || !XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child))
        return QRect();
    return QRect(x, y, attributes.width, attributes.height);
}

// A key through the X server, so it reaches the window that has the keyboard.
void xkey(KeySym sym, KeySym modifier = NoSymbol)
{
    Display *d = display();
    const KeyCode mod = modifier == NoSymbol ? 0 : XKeysymToKeycode(d, modifier);
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (mod)
        XTestFakeKeyEvent(d, mod, True, 0);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    if (mod)
        XTestFakeKeyEvent(d, mod, False, 0);
    XFlush(d);
}

enum class Minimise { No, Box, Under }; // nothing, the dialog, the window under it

struct Step
{
    QString kind; // class name of the dialog
    KeySym key; // the key that answers it
    Minimise minimise = Minimise::No; // what the desktop minimises before the answer
};

// Sees, on a connection of its own, the window manager take a window off the screen.
class UnmapWatch
{
public:
    UnmapWatch() : m_display(XOpenDisplay(nullptr)) { }
    ~UnmapWatch()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    UnmapWatch(const UnmapWatch &) = delete;
    UnmapWatch &operator=(const UnmapWatch &) = delete;
    void watch(Window w)
    {
        if (!m_display)
            return;
        XSelectInput(m_display, w, StructureNotifyMask);
        XSync(m_display, False);
    }
    bool unmapped(Window w)
    {
        while (m_display && XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == UnmapNotify && event.xunmap.window == w)
                m_seen = true;
        }
        return m_seen;
    }

private:
    Display *m_display;
    bool m_seen = false;
};

// Walks through the dialogs of one command as they come up: waits for each to be the topmost
// window, checks a message box's place, answers it by the key and waits for it to go. A
// dialog that fails is closed, so the command always ends.
class DialogWalk : public QObject
{
public:
    DialogWalk(QList<Step> steps, QWidget *shown) : m_steps(std::move(steps)), m_shown(shown)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &DialogWalk::tick);
        m_timer.start();
        m_deadline.setRemainingTime(kStepMs);
    }
    QStringList failures;
    QStringList answered;

private:
    static constexpr int kStepMs = 15000;

    void fail(QWidget *dialog, const QString &what)
    {
        failures.append(m_steps.value(m_index).kind + ": " + what);
        // A question is refused as the teacher's Escape would refuse it.
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (box && box->button(QMessageBox::Cancel))
            box->button(QMessageBox::Cancel)->click();
        else if (auto *d = qobject_cast<QDialog *>(dialog))
            d->reject();
        next();
    }
    void next()
    {
        ++m_index;
        m_dialog = nullptr;
        m_keySent = false;
        m_deadline.setRemainingTime(kStepMs);
        m_minimised = 0;
        m_watch.reset();
        if (m_index >= m_steps.size())
            m_timer.stop();
    }
    void tick()
    {
        if (m_index >= m_steps.size())
            return;
        const Step &step = m_steps.at(m_index);
        if (m_keySent) {
            if (!m_dialog || !m_dialog->isVisible()) {
                answered.append(step.kind);
                next();
            } else if (m_deadline.hasExpired()) {
                fail(m_dialog,
                    QStringLiteral("the key did not reach it (it has the keyboard: %1)")
                        .arg(hasInputFocus(Window(m_dialog->winId())) ? "yes" : "no"));
            }
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        const bool up = modal && modal->isVisible() && modal->inherits(step.kind.toLatin1().constData())
            && isViewable(Window(modal->winId()));
        const bool top = up && topmostManaged() == topLevelOf(Window(modal->winId()));
        // A message box sits in the middle of the view (as the X server has it, frame aside).
        const QPoint offset = up ? onScreen(Window(modal->winId())).center() - m_shown->geometry().center() : QPoint();
        const bool centred = !qobject_cast<QMessageBox *>(modal) || offset.manhattanLength() <= 40;
        if (!top || !centred) {
            if (!m_deadline.hasExpired())
                return;
            if (!up && m_minimised)
                fail(modal, QStringLiteral("never came back from its minimise"));
            else if (!up)
                fail(nullptr, QStringLiteral("never came"));
            else if (!top)
                fail(modal, QStringLiteral("below another window"));
            else
                fail(modal, QStringLiteral("off centre by %1,%2").arg(offset.x()).arg(offset.y()));
            return;
        }
        // Minimised as the title bar's button does it; the answer waits until the window manager
        // has taken it off the screen and it is back on top.
        if (step.minimise != Minimise::No && !m_minimised) {
            QWidget *target = step.minimise == Minimise::Box ? modal : m_shown.data();
            m_minimised = Window(target->winId());
            m_watch = std::make_unique<UnmapWatch>();
            m_watch->watch(m_minimised);
            XIconifyWindow(display(), m_minimised, DefaultScreen(display()));
            XFlush(display());
            m_deadline.setRemainingTime(kStepMs);
            return;
        }
        if (m_minimised && !m_watch->unmapped(m_minimised)) {
            if (m_deadline.hasExpired())
                fail(modal, QStringLiteral("the window manager did not minimise it"));
            return;
        }
        // It has the keyboard before the key is typed, also back from a minimise. The window
        // manager gives a window the keyboard a moment after it shows it on top: a key typed in
        // between goes to the window under it, which a busy machine makes likely.
        if (!modal->isActiveWindow() || !hasInputFocus(Window(modal->winId()))) {
            if (m_deadline.hasExpired())
                fail(modal,
                    m_minimised ? QStringLiteral("came back without the keyboard")
                                : QStringLiteral("never took the keyboard"));
            return;
        }
        // The page set-up's own button goes on to the next dialog.
        if (auto *setup = qobject_cast<QPrintWidget *>(modal))
            setup->btnOK->setFocus();
        m_dialog = modal;
        m_keySent = true;
        m_deadline.setRemainingTime(kStepMs);
        xkey(step.key);
    }

    QList<Step> m_steps;
    QPointer<QWidget> m_shown;
    QPointer<QWidget> m_dialog;
    QTimer m_timer;
    QDeadlineTimer m_deadline;
    int m_index = 0;
    bool m_keySent = false;
    Window m_minimised = 0;
    std::unique_ptr<UnmapWatch> m_watch;
};

} // namespace

class ShellDialogsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void dialogsOverTheView_data();
    void dialogsOverTheView();
    void smallWindowsGiveWay_data();
    void smallWindowsGiveWay();
    void toolWindowsHaveTheirNames_data();
    void toolWindowsHaveTheirNames();

private:
    QProcess m_windowManager;
    MainWindow *m_window = nullptr;
};

void ShellDialogsTest::initTestCase()
{
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    QVERIFY2(!openbox.isEmpty(), "openbox is missing: scripts/install-deps installs it");
    QVERIFY2(!windowManagerRunning(), "another window manager runs on this display");
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.start(openbox, {QStringLiteral("--sm-disable")});
    QVERIFY(m_windowManager.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(windowManagerRunning(), 20000);

    m_window = newGuestWindow();
    QVERIFY(m_window);
}

void ShellDialogsTest::cleanupTestCase()
{
    closeGuestWindow(m_window);
    m_windowManager.terminate();
    m_windowManager.waitForFinished();
}

void ShellDialogsTest::init()
{
    // A row that failed may leave its page-title edit or About box open.
    if (m_window->topicFrame())
        m_window->slotRemovePageTopic();
    if (QWidget *about = m_window->findChild<QAboutWindow *>())
        about->hide();
    m_window->slotToWindowMode();
    m_window->drawFacade()->setFileModified(false);
}

void ShellDialogsTest::dialogsOverTheView_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("command"); // a key of the view, or a slot of the main window
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("minimise"); // Minimise, for the first dialog
    const int esc = XK_Escape;
    const int ret = XK_Return;
    const int none = int(Minimise::No);
    QTest::newRow("print") << 2 << "Ctrl+P" << false << QStringList {"QPrintWidget", "QPrinterDialog_p"}
                           << QList<int> {ret, esc} << none;
    QTest::newRow("print preview") << 2 << "slotPrintPreview" << false
                                   << QStringList {"QPrintWidget", "QPrintPreviewDialog_C"} << QList<int> {ret, esc}
                                   << none;
    QTest::newRow("close a changed document")
        << 2 << "Ctrl+W" << true << QStringList {"QMessageBox"} << QList<int> {esc} << none;
    QTest::newRow("new over a changed document")
        << 2 << "Ctrl+N" << true << QStringList {"QMessageBox"} << QList<int> {esc} << none;
    QTest::newRow("open") << 2 << "Ctrl+O" << false << QStringList {"QFileDialog"} << QList<int> {esc} << none;
    QTest::newRow("save as") << 2 << "Ctrl+Shift+S" << false << QStringList {"QFileDialog"} << QList<int> {esc} << none;
    QTest::newRow("annotation: close a changed document")
        << 3 << "Ctrl+W" << true << QStringList {"QMessageBox"} << QList<int> {esc} << none;
    QTest::newRow("annotation: print") << 3 << "Ctrl+P" << false << QStringList {"QPrintWidget", "QPrinterDialog_p"}
                                       << QList<int> {ret, esc} << none;
    // Minimised from the title bar: the box and the window under it come back and still answer.
    // This window manager minimises and restores a box together with the windows it belongs to;
    // tst_shellmodes has a desktop that takes one window at a time off the screen.
    const int dialog = int(Minimise::Box);
    const int window = int(Minimise::Under);
    QTest::newRow("window: minimise the question at New")
        << 1 << "Ctrl+N" << true << QStringList {"QMessageBox"} << QList<int> {esc} << dialog;
    QTest::newRow("window: minimise the window under the question")
        << 1 << "Ctrl+N" << true << QStringList {"QMessageBox"} << QList<int> {esc} << window;
    QTest::newRow("window: minimise save as")
        << 1 << "Ctrl+Shift+S" << false << QStringList {"QFileDialog"} << QList<int> {esc} << dialog;
    QTest::newRow("window: minimise export resource")
        << 1 << "slotExportResource" << false << QStringList {"QExportIHRWIdget"} << QList<int> {esc} << dialog;
    QTest::newRow("minimise the question at close")
        << 2 << "Ctrl+W" << true << QStringList {"QMessageBox"} << QList<int> {esc} << dialog;
}

void ShellDialogsTest::dialogsOverTheView()
{
    QFETCH(int, mode);
    QFETCH(QString, command);
    QFETCH(bool, modified);
    QFETCH(QStringList, dialogs);
    QFETCH(QList<int>, keys);
    QFETCH(int, minimise);
    MainWindow &window = *m_window;
    if (mode == 2) {
        window.slotToFullscreenMode();
    } else if (mode == 3) {
        window.showWindowNormal();
        window.hideAllWindow();
        window.slotToAnnotationMode(true);
    }
    QWidget *shown = mode == 1 ? static_cast<QWidget *>(&window) : window.fullScreenScroll();
    // The pen stays chosen through a minimise: a switch to control mode would take the arrow.
    const bool pen = minimise != int(Minimise::No);
    if (pen) {
        window.slotNormalPen1();
        QVERIFY(window.updateFacade()->isSelectNormalPen());
    }
    QVERIFY(QTest::qWaitForWindowActive(shown));
    QTRY_COMPARE(topmostManaged(), topLevelOf(Window(shown->winId())));
    // Boxes centre on the window: the main window spans the screen first.
    if (mode == 1)
        QTRY_COMPARE(onScreen(Window(shown->winId())).width(), shown->screen()->geometry().width());
    window.drawFacade()->setFileModified(modified);

    QList<Step> steps;
    for (int i = 0; i < dialogs.size(); ++i)
        steps.append({dialogs.at(i), KeySym(keys.at(i)), i == 0 ? Minimise(minimise) : Minimise::No});
    DialogWalk walk(steps, shown);
    if (command.startsWith(QLatin1String("slot"))) {
        QVERIFY(QMetaObject::invokeMethod(&window, command.toLatin1().constData(), Qt::DirectConnection));
    } else {
        // The view's own shortcut, typed as the teacher types it.
        const QStringList parts = command.split('+');
        const KeySym key = XStringToKeysym(parts.last().toLower().toLatin1().constData());
        Display *d = display();
        for (const QString &part : parts.mid(0, parts.size() - 1))
            XTestFakeKeyEvent(
                d, XKeysymToKeycode(d, part == QLatin1String("Ctrl") ? XK_Control_L : XK_Shift_L), True, 0);
        xkey(key);
        for (const QString &part : parts.mid(0, parts.size() - 1))
            XTestFakeKeyEvent(
                d, XKeysymToKeycode(d, part == QLatin1String("Ctrl") ? XK_Control_L : XK_Shift_L), False, 0);
        XFlush(d);
    }
    QTRY_VERIFY_WITH_TIMEOUT(walk.answered.size() + walk.failures.size() >= dialogs.size(), 60000);
    QVERIFY2(walk.failures.isEmpty(), qPrintable(walk.failures.join(QStringLiteral("; "))));
    QCOMPARE(walk.answered, dialogs);
    // Refused questions leave the document and the view as they were.
    QCOMPARE(window.drawFacade()->isFileModified(), modified);
    QCOMPARE(window.workMode(), mode);
    QVERIFY(shown->isVisible());
    QVERIFY(!shown->isMinimized());
    QVERIFY(!pen || window.updateFacade()->isSelectNormalPen());
    QTRY_VERIFY(isViewable(Window(shown->winId())));
    QVERIFY(!window.isHardToolBarLocked());
}

void ShellDialogsTest::smallWindowsGiveWay_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("window"); // "about", "topic", or "topic moved" (begun in window mode)
    QTest::addColumn<QString>("title");
    QTest::newRow("about") << 1 << "about"
                           << "About";
    QTest::newRow("page title, window mode") << 1 << "topic"
                                             << "Page Topic";
    QTest::newRow("page title, full screen") << 2 << "topic"
                                             << "Page Topic";
    QTest::newRow("page title, moved to full screen") << 2 << "topic moved"
                                                      << "Page Topic";
}

void ShellDialogsTest::smallWindowsGiveWay()
{
    QFETCH(int, mode);
    QFETCH(QString, window);
    QFETCH(QString, title);
    // The window manager is slow on a busy machine.
    constexpr int kSettleMs = 15000;
    MainWindow &main = *m_window;
    const bool moved = window == QLatin1String("topic moved");
    if (moved)
        main.slotEditPageTopic();
    if (mode == 2)
        main.slotToFullscreenMode();
    QWidget *shown = mode == 2 ? static_cast<QWidget *>(main.fullScreenScroll()) : &main;
    QVERIFY(QTest::qWaitForWindowActive(shown));
    // The window spans the screen before anything is placed beside what it shows.
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(xid(shown)).width(), shown->screen()->geometry().width(), kSettleMs);

    const bool about = window == QLatin1String("about");
    auto open = [&]() -> QWidget * {
        if (about) {
            main.showAboutWindow();
            return main.findChild<QAboutWindow *>();
        }
        if (!moved)
            main.slotEditPageTopic();
        return main.topicFrame() ? main.topicFrame()->topicWidget() : nullptr;
    };
    QPointer<QWidget> small = open();
    QVERIFY(small);
    QVERIFY(small->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(isViewable(xid(small)), kSettleMs);
    // Over the page it belongs to, so the teacher sees it.
    QTRY_VERIFY_WITH_TIMEOUT(stackedBelow(xid(shown), xid(small)), kSettleMs);
    // Its own name, not the program's file name.
    QTRY_COMPARE(xTitle(xid(small)), title);
    if (!about) {
        // Beside the band it ends, where the X server has it: on the screen, not over the menus.
        // The window manager may still be moving the window under it by its title bar's height.
        QPageTopicEditFrame *frame = main.topicFrame();
        QVERIFY(frame && frame->view());
        const auto *menus = main.findChild<QToolBar *>(QStringLiteral("menuBar"));
        QString fault = QStringLiteral("never placed");
        QTRY_VERIFY2_WITH_TIMEOUT(
            (fault = titleWindowPlacementFault(onScreen(xid(small)), frame->view(), frame->rect(), menus, 40))
                .isEmpty(),
            qPrintable(fault), kSettleMs);
    }

    if (about) {
        // Shown, it has the keyboard: Escape typed as the teacher types it closes it.
        QVERIFY(QTest::qWaitForWindowActive(small));
        QTRY_COMPARE_WITH_TIMEOUT(xFocus(), xid(small), kSettleMs);
        xkey(XK_Escape);
        QTRY_VERIFY(!small->isVisible());
        QCOMPARE(open(), small.data());
        QVERIFY(QTest::qWaitForWindowActive(small));
    }

    // A box opened later is not hidden by it.
    {
        QMessageBox box(
            QMessageBox::Warning, QStringLiteral("KARVELO"), QStringLiteral("Later"), QMessageBox::Ok, shown);
        box.open();
        QTRY_VERIFY_WITH_TIMEOUT(isViewable(xid(&box)), kSettleMs);
        QTRY_VERIFY_WITH_TIMEOUT(stackedBelow(xid(small), xid(&box)), kSettleMs);
    }

    if (about) {
        small->hide();
    } else {
        // The page keeps the keyboard; Escape there ends the edit as "Remove".
        QVERIFY(QTest::qWaitForWindowActive(shown));
        // The X server's keyboard, not only Qt's idea of the active window, is on the page.
        QTRY_COMPARE_WITH_TIMEOUT(xFocus(), xid(shown), kSettleMs);
        xkey(XK_Escape);
        QTRY_VERIFY(!main.topicFrame());
        QVERIFY(!main.drawFacade()->isTopicEditting());
        QVERIFY(!main.drawFacade()->getCurPage()->isHadTopic());
    }
    QCOMPARE(main.workMode(), mode);
}

void ShellDialogsTest::toolWindowsHaveTheirNames_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("slot");
    for (int mode : {0, 1, 2}) {
        for (const char *slot :
            {"slotScreenShade", "slotMagnifier", "slotSearchlight", "slotProtractor", "slotRuler", "slotReplayCurPage"})
            QTest::addRow("mode %d, %s", mode, slot) << mode << QString::fromLatin1(slot);
    }
}

// A window of the program bears its own name, never only the program's file name that the X
// server is given for a window without a title.
void ShellDialogsTest::toolWindowsHaveTheirNames()
{
    QFETCH(int, mode);
    QFETCH(QString, slot);
    MainWindow &main = *m_window;
    if (mode == 0)
        main.slotToControlMode();
    else if (mode == 2)
        main.slotToFullscreenMode();
    const QByteArray name = slot.toLatin1();
    QVERIFY(QMetaObject::invokeMethod(&main, name.constData(), Qt::DirectConnection));
    QStringList unnamed;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !qobject_cast<QMenu *>(w) && !w->inherits("QTipLabel") && w->windowTitle().isEmpty())
            unnamed.append(QString::fromLatin1(w->metaObject()->className()));
    }
    // The same slot ends the tool again (the replay ends on its own).
    if (slot != QLatin1String("slotReplayCurPage"))
        QVERIFY(QMetaObject::invokeMethod(&main, name.constData(), Qt::DirectConnection));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellDialogsTest>(argc, argv);
}

#include "tst_shelldialogs.moc"
