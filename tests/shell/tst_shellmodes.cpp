// The main window in process with the real drawing core on a real X server: the work modes,
// the full-screen view, the command slots and the wiring of menu actions.
#include "guestwindow.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "iextoolstorage.h"
#include "iupdatefacade.h"
#include "iwbfrontpage.h"
#include "mainwindow.h"
#include "qfloattoolbar.h"
#include "qform.h"
#include "qfullscreen.h"
#include "qfullscreenscroll.h"
#include "qpageobserverevent.h"
#include "qpagepreviewwidget.h"
#include "qscreenshade.h"
#include "toolrefresh.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUdpSocket>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <xcb/xproto.h>

#include "xstacking.h"

#include <functional>

namespace {

// Presses the button of the next message box that answer() names, and records its text.
class BoxAnswer : public QObject
{
public:
    // A modal box holds its caller in an event loop of its own, so the answer has to come from a
    // timer that runs in that loop. Create the object before the call that may open the box.
    explicit BoxAnswer(QMessageBox::StandardButton button) : m_button(button)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // A box without the wanted button is left alone: button() gives null for it.
            if (!box || !box->isVisible() || !box->button(m_button))
                return;
            text = box->text();
            // Text and count are taken before the click, because the click ends the box.
            ++count;
            box->button(m_button)->click();
        });
        m_timer.start();
    }
    QString text;
    // Stays 0 if no such box came, which is how a case proves that nothing was asked.
    int count = 0;

private:
    QMessageBox::StandardButton m_button;
    QTimer m_timer;
};

// The connection Qt itself uses, so requests made here keep their order with Qt's own. It exists
// only on the X11 platform; elsewhere the interface is null.
Display *display()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

// A real pointer gesture through the X server.
void xtestStroke(const QList<QPoint> &globalPoints)
{
    // Needs at least one point: the pointer is put there before the button goes down, and the
    // others are the drag. Xlib holds requests back until a flush, and each wait lets the program
    // handle one step before the next.
    Display *d = display();
    XTestFakeMotionEvent(d, -1, globalPoints.first().x(), globalPoints.first().y(), 0);
    XFlush(d);
    QTest::qWait(30);
    XTestFakeButtonEvent(d, 1, True, 0);
    XFlush(d);
    QTest::qWait(30);
    for (const QPoint &p : globalPoints.mid(1)) {
        XTestFakeMotionEvent(d, -1, p.x(), p.y(), 0);
        XFlush(d);
        QTest::qWait(20);
    }
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
    QTest::qWait(50);
}

// As -1 stands for no current page, a count that grows from it to 0 means that a page appeared,
// not an object.
int objectsOnPage(MainWindow &window)
{
    IDrawPage *page = window.drawFacade()->getCurPage();
    return page ? page->getGraphicsCount() : -1;
}

// Made of Qt's own test events sent straight to the view, without the X server. The move goes by
// the middle: from (300, 300) to (360, 380) it passes (330, 340).
void stroke(QWidget *view, QPoint from, QPoint to)
{
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(view, (from + to) / 2);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
}

// The modes are 0 control, 1 window, 2 full screen and 3 annotation. The slots report success
// themselves; a click can't, so for annotation the mode reached is compared.
bool switchTo(MainWindow &window, int mode)
{
    switch (mode) {
    case 0:
        return window.slotToControlMode();
    case 1:
        return window.slotToWindowMode();
    case 2:
        return window.slotToFullscreenMode();
    default:
        // The palette's annotation button: the windows go first, then the switch.
        window.floatBar()->m_pBtnAnnotationMode->click();
        return window.workMode() == 3;
    }
}

// What the test does on the display, one step at a time: the switches of the program, and what a
// window manager does to the main window (the test display has none of its own).
enum DesktopStep { ToControl, ToWindow, WmShows, WmIconifies, WmGone };

// Sees a property note for one atom go through Qt's handling of X events.
class PropertyMark : public QAbstractNativeEventFilter
{
public:
    explicit PropertyMark(Atom atom) : m_atom(atom) { }
    // The type is compared first, because the message may be read as an xcb event only if it
    // matches. The mask takes off the top bit, which marks events sent by another client.
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
            && reinterpret_cast<const xcb_property_notify_event_t *>(event)->atom == m_atom)
            seen = true;
        // False lets Qt handle the event as usual; the filter only looks on.
        return false;
    }
    bool seen = false;

private:
    Atom m_atom;
};

// Waits until Qt has handled every event the X server sent about the window so far: a mark written
// on the window comes back after all of them, and the state reports they made are delivered.
bool settle(const QWidget *window)
{
    // Rests on the X server's order: the note about the mark is queued behind the events the
    // window already has. False means that the mark did not come back within the default wait of
    // qWaitFor().
    Display *d = display();
    const Atom atom = XInternAtom(d, "KARVELO_TEST_MARK", False);
    PropertyMark mark(atom);
    // Installed before the property is written, or the note could go by unseen.
    qApp->installNativeEventFilter(&mark);
    // For 32-bit properties Xlib reads an array of long, also where a long has 64 bits, so an int
    // would be wrong here.
    const long value = 1;
    XChangeProperty(d, Window(window->winId()), atom, XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char *>(&value), 1);
    XFlush(d);
    const bool seen = QTest::qWaitFor([&mark] { return mark.seen; });
    // The filter is a local object and must be off the list before it goes away.
    qApp->removeNativeEventFilter(&mark);
    // Delivers what the handled events have posted in turn, such as changes of the window state.
    QCoreApplication::processEvents();
    return seen;
}

// Writes the window manager's record of the window (ICCCM WM_STATE), or takes it away (0).
void setWmState(const QWidget *window, long state)
{
    // Writes the record and nothing else: the window is neither mapped nor unmapped by it. Qt
    // reads the minimised state from this property, so the record is enough to play a window
    // manager's report.
    Display *d = display();
    const Atom atom = XInternAtom(d, "WM_STATE", False);
    if (state == 0) {
        XDeleteProperty(d, Window(window->winId()), atom);
    } else {
        // The state followed by the icon window, of which there is none. The property's type is
        // the WM_STATE atom itself, so the same atom is passed twice below.
        const long data[2] = {state, long(None)};
        XChangeProperty(d, Window(window->winId()), atom, atom, 32, PropModeReplace,
            reinterpret_cast<const unsigned char *>(data), 2);
    }
    XFlush(d);
}

// Whether a is above b in the stacking order (the test display has no window manager, so no
// frames).
bool stackedAbove(const QWidget *a, const QWidget *b)
{
    // The order runs from the bottom up, so the larger index is above. If b is missing the answer
    // is false, and so it is if a is missing, whose -1 can't exceed an index of 0 or more.
    const QList<Window> order = stackingOrder();
    const qsizetype indexB = order.indexOf(Window(b->winId()));
    return indexB >= 0 && order.indexOf(Window(a->winId())) > indexB;
}

// Asks the X server, since QWidget::isVisible() reports what the program wanted and can stay true
// for a window that was unmapped from outside.
bool isViewable(const QWidget *window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display(), Window(window->winId()), &attributes) && attributes.map_state == IsViewable;
}

// Minimises windows while a box of the program runs, the way a desktop does that takes one window
// at a time off the screen (not a box together with the windows it belongs to), waits for the
// program to bring them back and answers the box with Escape.
class MinimiseUnderBox : public QObject
{
public:
    // At least one of box and under has to be given; with neither, the list of targets stays empty
    // and the work never gets past its first stage. The class name is kept as a pointer, so the
    // caller's text must outlive the object.
    MinimiseUnderBox(const char *kind, bool box, QWidget *under) : m_kind(kind), m_box(box), m_under(under)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &MinimiseUnderBox::tick);
        m_timer.start();
        m_deadline.setRemainingTime(kStepMs);
    }
    // Set on success and on failure alike. A case waits for it and then reads failure, which is
    // empty if all went well.
    bool done = false;
    QString failure;

private:
    // The time for one stage. The two stages together take at most about 30 seconds, which fits in
    // the 40 that minimiseUnderABox() waits.
    static constexpr int kStepMs = 15000;

    // Works in two stages, told apart by m_targets. While it is empty, the box is awaited and then
    // the windows are taken off the screen; once it is filled, each tick looks whether they have
    // come back.
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // The box must be mapped by the X server and not just shown by Qt, or there would be
        // nothing to unmap yet.
        const bool up = modal && modal->inherits(m_kind) && modal->isVisible() && isViewable(modal);
        if (m_targets.isEmpty()) {
            if (!up) {
                if (m_deadline.hasExpired())
                    end(modal, QStringLiteral("the box never came"));
                return;
            }
            if (m_box)
                m_targets << modal;
            if (m_under)
                m_targets << m_under;
            Display *d = display();
            // Both halves of what a window manager does to minimise: the window leaves the screen,
            // and its record says iconic.
            for (const QPointer<QWidget> &target : std::as_const(m_targets)) {
                XUnmapWindow(d, Window(target->winId()));
                setWmState(target, IconicState);
            }
            // Returns after the server has carried the requests out, so the next tick can't find
            // the windows still on the screen and take them for restored.
            XSync(d, False);
            // A fresh deadline: the time spent waiting for the box does not count against the way
            // back.
            m_deadline.setRemainingTime(kStepMs);
            return;
        }
        // All conditions must hold in the same tick. A target that was destroyed in the meantime
        // makes its QPointer null and counts as not back.
        bool back = modal && modal->isVisible();
        for (const QPointer<QWidget> &target : std::as_const(m_targets))
            back = back && target && !target->isMinimized() && isViewable(target);
        // The box above the window under it, where the teacher sees it.
        back = back && (!m_under || stackedAbove(modal, m_under));
        if (back)
            end(modal, QString());
        else if (m_deadline.hasExpired())
            end(modal, QStringLiteral("what was minimised did not come back, the box on top"));
    }
    // Ends the watch with or without success; an empty reason means success. The timer stops
    // first, so no tick can come in while the Escape is being handled.
    void end(QWidget *modal, const QString &why)
    {
        m_timer.stop();
        failure = why;
        // Takes the records away again, as this display has no window manager that would keep
        // them.
        for (const QPointer<QWidget> &target : std::as_const(m_targets))
            if (target)
                setWmState(target, 0);
        // As the teacher's Escape refuses it.
        if (modal)
            QTest::keyClick(modal, Qt::Key_Escape);
        done = true;
    }

    const char *m_kind;
    bool m_box;
    // Guarded pointers here and in the list below, because a box can be gone before this object
    // is.
    QPointer<QWidget> m_under;
    QList<QPointer<QWidget>> m_targets;
    QTimer m_timer;
    QDeadlineTimer m_deadline;
};

} // namespace

// The cases share one window and its document. init() resets mode, modified flag and zoom but not
// pages, objects or the chosen tool, so a case that depends on those sets them itself or compares
// with a count taken before.
class ShellModesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void modeSwitches_data();
    void modeSwitches();
    void windowStateIsSavedOnce();
    void narrowSidePanelReopensWide();
    void annotationReplacesArrowAndFill_data();
    void annotationReplacesArrowAndFill();
    void closingTheFullScreenWindow_data();
    void closingTheFullScreenWindow();
    void desktopWindowState_data();
    void desktopWindowState();
    void minimiseUnderABox_data();
    void minimiseUnderABox();
    void commandPortSwitchesModes();
    void handedOverDocumentComesToTheTeacher_data();
    void handedOverDocumentComesToTheTeacher();
    void strokeOnTheFullScreenView();
    void cursorReachesTheOtherView();
    void shortcutsWaitForTheGesture();
    void replayEndWithoutBar();
    void droppedDocumentAsksFirst();
    void toolSlots_data();
    void toolSlots();
    void undoRedoAndGuards();
    void wiredActionsReachTheCore_data();
    void wiredActionsReachTheCore();
    void pageGridToggleAndExtension();
    void annotationBackgroundAfterOpen();
    void shadeFollowsTheSidePanel_data();
    void shadeFollowsTheSidePanel();
    void sidePreviewTabOpensAtItsWidth();
    void enteringTheWindowRefreshesTheTools();

private:
    MainWindow *m_window = nullptr;
};

void ShellModesTest::initTestCase()
{
    m_window = newGuestWindow();
    QVERIFY(m_window);
    QVERIFY(m_window->fullScreen());
    QVERIFY(m_window->fullScreenScroll());
}

void ShellModesTest::cleanupTestCase()
{
    QVERIFY(closeGuestWindow(m_window));
}

// The zoom matters for more than tidiness: undoRedoAndGuards() relies on starting at 1.0, where
// the 100 % command has nothing to do.
void ShellModesTest::init()
{
    m_window->slotToWindowMode();
    m_window->drawFacade()->setFileModified(false);
    m_window->drawFacade()->setViewZoom(1.0f);
}

// All 16 pairs of the four modes, the switch from a mode to itself included.
void ShellModesTest::modeSwitches_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    for (int from = 0; from < 4; ++from)
        for (int to = 0; to < 4; ++to)
            QTest::addRow("%d to %d", from, to) << from << to;
}

// Goes to the first mode and then the second, and checks what the second must leave: which window
// shows, which has the keyboard and which view the core draws into.
void ShellModesTest::modeSwitches()
{
    QFETCH(int, from);
    QFETCH(int, to);
    MainWindow &window = *m_window;
    QVERIFY(switchTo(window, from));
    QCOMPARE(window.workMode(), from);
    QVERIFY(switchTo(window, to));
    QCOMPARE(window.workMode(), to);
    QVERIFY(!window.isHardToolBarLocked());
    // Full screen and annotation use the same window for the view; the main window is hidden in
    // both.
    const bool fullScreen = to == 2 || to == 3;
    QCOMPARE(window.fullScreenScroll()->isVisible(), fullScreen);
    // Holds for control mode as well, because Qt counts a minimised window as visible.
    QCOMPARE(window.isVisible(), !fullScreen);
    // The test display has no window manager: the view covers the screen all the same.
    if (fullScreen)
        QTRY_COMPARE(window.fullScreenScroll()->geometry(), QGuiApplication::primaryScreen()->geometry());
    if (to == 0)
        QVERIFY(window.isMinimized());
    // The mode the teacher switched to has the keyboard for its shortcuts, though no window
    // manager hands it over.
    if (to != 0)
        QTRY_COMPARE(
            QApplication::activeWindow(), fullScreen ? static_cast<QWidget *>(window.fullScreenScroll()) : &window);
    // The view the core draws into is the one it resizes at a zoom change.
    const QSize page = window.drawFacade()->getPageSize(-1);
    // A zoom change makes the core resize the view it draws into. That view must now have the new
    // page size, and the other must not, which tells the two apart without asking the window.
    window.drawFacade()->setViewZoom(1.5f);
    // In control mode the core goes on drawing into the window's own view, as in window mode.
    QWidget *drawing = to == 1 || to == 0 ? static_cast<QWidget *>(window.form()) : window.fullScreen();
    QWidget *other = drawing == window.form() ? static_cast<QWidget *>(window.fullScreen()) : window.form();
    QCOMPARE(drawing->size(), window.drawFacade()->getPageSize(-1));
    QVERIFY(drawing->size() != page);
    QVERIFY(other->size() != drawing->size());
    window.drawFacade()->setViewZoom(1.0f);
}

// The saved layout is empty in window mode, filled on leaving it and emptied on the return. The
// tool bar hidden on the way is the probe: it shows again only if the layout from before the first
// switch is the one restored.
void ShellModesTest::windowStateIsSavedOnce()
{
    MainWindow &window = *m_window;
    QVERIFY(window.savedWindowState().isEmpty());
    auto *toolBar = window.findChild<QToolBar *>(QStringLiteral("toolBar"));
    QVERIFY(toolBar && toolBar->isVisible());
    window.slotToFullscreenMode();
    const QByteArray first = window.savedWindowState();
    QVERIFY(!first.isEmpty());
    // A layout changed while away is not taken again by the second switch.
    toolBar->hide();
    window.slotToAnnotationMode(true);
    QCOMPARE(window.savedWindowState(), first);
    window.slotToWindowMode();
    QVERIFY(window.savedWindowState().isEmpty());
    QVERIFY(toolBar->isVisible());
}

// The first switch applies the stored 100, which leaves the panel under 170 wide, and stores 200
// in its place. The second switch applies the 200, so the panel comes back at 170 or more.
void ShellModesTest::narrowSidePanelReopensWide()
{
    MainWindow &window = *m_window;
    window.setSideWidth(100);
    window.slotToWindowMode();
    QTRY_VERIFY(window.sideWidget()->width() < 170);
    QCOMPARE(window.sideWidth(), 200);
    window.slotToWindowMode();
    QTRY_VERIFY(window.sideWidget()->width() >= 170);
}

void ShellModesTest::annotationReplacesArrowAndFill_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("subType");
    QTest::newRow("arrow") << "arrow"
                           << "pen"
                           << "normalpen";
    QTest::newRow("fill") << "fill"
                          << "arrow"
                          << "arrow";
    QTest::newRow("beeline stays") << "beeline"
                                   << "shape"
                                   << "beeline";
}

// On the way into annotation the arrow gives way to a normal pen and the fill to the arrow. The
// line tool stands for a tool that is kept.
void ShellModesTest::annotationReplacesArrowAndFill()
{
    QFETCH(QString, before);
    QFETCH(QString, type);
    QFETCH(QString, subType);
    MainWindow &window = *m_window;
    if (before == QLatin1String("arrow"))
        window.slotArrow();
    else if (before == QLatin1String("fill"))
        window.slotSpray();
    else
        window.slotBeeline1();
    window.slotToAnnotationMode(true);
    QCOMPARE(window.updateFacade()->getCurCmdType(), type);
    QCOMPARE(window.updateFacade()->getCurCmdSubType(), subType);
    IDrawPage *page = window.drawFacade()->getCurPage();
    QVERIFY(page);
    QVERIFY(page->getSpecialBgcolor());
}

void ShellModesTest::closingTheFullScreenWindow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("asks");
    QTest::newRow("control") << 0 << false;
    QTest::newRow("window") << 1 << false;
    QTest::newRow("full screen") << 2 << true;
    QTest::newRow("annotation") << 3 << true;
}

void ShellModesTest::closingTheFullScreenWindow()
{
    // In modes 2 and 3 it is the program's window: closing it closes the main window, whose
    // save question the test refuses.
    QFETCH(int, mode);
    QFETCH(bool, asks);
    MainWindow &window = *m_window;
    switchTo(window, mode);
    window.drawFacade()->setFileModified(true);
    // In place before close(), which may bring up the question and wait for its answer.
    BoxAnswer cancel(QMessageBox::Cancel);
    window.fullScreenScroll()->close();
    // For the rows without a question there is no event to wait for, so a fixed time is given in
    // which a wrong one would show.
    QTest::qWait(200);
    QCOMPARE(cancel.count, asks ? 1 : 0);
    QVERIFY(window.drawFacade());
    // In modes 2 and 3 the refused question keeps the window open. In modes 0 and 1 it was not on
    // the screen to begin with.
    QCOMPARE(window.fullScreenScroll()->isVisible(), asks);
    window.drawFacade()->setFileModified(false);
}

// Each row lists the steps in order and then what must hold after the last one: the mode, the
// minimised state and whether the arrow has replaced the line tool.
void ShellModesTest::desktopWindowState_data()
{
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<bool>("arrow");
    QTest::newRow("desktop minimises") << QList<int> {WmShows, WmIconifies} << 0 << true << true;
    QTest::newRow("desktop restores") << QList<int> {ToControl, WmIconifies, WmShows} << 1 << false << false;
    // Nobody carries out the minimise of control mode; Qt reports it once window mode is on.
    QTest::newRow("late minimise of control mode")
        << QList<int> {WmShows, WmGone, ToControl, ToWindow} << 1 << false << false;
}

void ShellModesTest::desktopWindowState()
{
    QFETCH(QList<int>, steps);
    QFETCH(int, mode);
    QFETCH(bool, minimised);
    QFETCH(bool, arrow);
    MainWindow &window = *m_window;
    // Runs on a failed check too, so the next case does not find a record of a window manager that
    // isn't there.
    auto noManager = qScopeGuard([&window] {
        setWmState(&window, 0);
        settle(&window);
    });
    QVERIFY(settle(&window));
    // The line tool is picked just before the last step, so the arrow found at the end comes from
    // that step and not from an earlier one.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const int step = steps.at(i);
        // The tool picked last goes only with a minimise.
        if (i == steps.size() - 1)
            window.slotBeeline1();
        if (step == ToControl)
            window.slotToControlMode();
        else if (step == ToWindow)
            window.slotToWindowMode();
        else
            setWmState(&window, step == WmShows ? NormalState : step == WmIconifies ? IconicState : 0);
        // The reports of one step are handled before the next begins; otherwise the order the row
        // describes would not be the one the window sees.
        QVERIFY(settle(&window));
    }
    QCOMPARE(window.workMode(), mode);
    QCOMPARE(window.isMinimized(), minimised);
    // In the first row the last step is the minimise, so the arrow is expected; in the other two
    // it is a return to window mode, and the line tool must have stayed.
    QCOMPARE(window.updateFacade()->isSelectArrow(), arrow);
}

void ShellModesTest::minimiseUnderABox_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("minimised"); // "box", "under" (the window under it) or "both"
    QTest::newRow("question at New, the question") << 1 << "slotNew"
                                                   << "QMessageBox"
                                                   << "box";
    QTest::newRow("question at New, the window under it") << 1 << "slotNew"
                                                          << "QMessageBox"
                                                          << "under";
    QTest::newRow("question at New, both") << 1 << "slotNew"
                                           << "QMessageBox"
                                           << "both";
    QTest::newRow("save as, the dialog") << 1 << "slotSaveAs"
                                         << "QFileDialog"
                                         << "box";
    QTest::newRow("save as, the window under it") << 1 << "slotSaveAs"
                                                  << "QFileDialog"
                                                  << "under";
    QTest::newRow("full screen, question at New, the view under it") << 2 << "slotNew"
                                                                     << "QMessageBox"
                                                                     << "under";
}

// Whatever the desktop minimises while a box runs comes back at once, the box with it, since
// nothing else of the program can be used till the box is answered; the box still answers and
// the mode stays.
void ShellModesTest::minimiseUnderABox()
{
    QFETCH(int, mode);
    QFETCH(QString, command);
    QFETCH(QString, box);
    QFETCH(QString, minimised);
    MainWindow &window = *m_window;
    QVERIFY(switchTo(window, mode));
    // The window that is on the screen in this mode; the box comes up over it.
    QWidget *shown = mode == 1 ? static_cast<QWidget *>(&window) : window.fullScreenScroll();
    // As a desktop has it while the window is on the screen.
    setWmState(shown, NormalState);
    auto noManager = qScopeGuard([shown] {
        setWmState(shown, 0);
        settle(shown);
    });
    QVERIFY(settle(shown));
    QTRY_VERIFY(isViewable(shown));
    // New asks only about a changed document, so the flag is set for it; Save As opens its dialog
    // without that. The flag is compared again at the end, because an Escape must change nothing.
    const bool asks = command == QLatin1String("slotNew");
    window.drawFacade()->setFileModified(asks);
    // Kept in a variable because the object below stores the bare pointer.
    const QByteArray kind = box.toLatin1();
    // The box goes for "box" and "both", the window under it for "under" and "both".
    MinimiseUnderBox desktop(
        kind.constData(), minimised != QLatin1String("under"), minimised != QLatin1String("box") ? shown : nullptr);
    // A direct call: the slot opens its box inside this line, and the timer of the object above
    // does its work in the box's event loop.
    QVERIFY(QMetaObject::invokeMethod(&window, command.toLatin1().constData(), Qt::DirectConnection));
    QTRY_VERIFY_WITH_TIMEOUT(desktop.done, 40000);
    QVERIFY2(desktop.failure.isEmpty(), qPrintable(desktop.failure));
    QVERIFY(settle(shown));
    QCOMPARE(window.workMode(), mode);
    QVERIFY(!shown->isMinimized());
    QVERIFY(isViewable(shown));
    QCOMPARE(window.drawFacade()->isFileModified(), asks);
    QVERIFY(!window.isHardToolBarLocked());
    window.drawFacade()->setFileModified(false);
}

// Commands come in as datagrams on port 4444 of this machine: 4 and 8 lead to window mode, 2 to
// control mode. Starting in control mode makes each command a visible change, and the waits allow
// for the delivery.
void ShellModesTest::commandPortSwitchesModes()
{
    MainWindow &window = *m_window;
    QUdpSocket sender;
    auto send = [&sender](const QByteArray &text) { sender.writeDatagram(text, QHostAddress::LocalHost, 4444); };
    window.slotToControlMode();
    send("ToolID:4");
    QTRY_COMPARE(window.workMode(), 1);
    send("ToolID:2");
    QTRY_COMPARE(window.workMode(), 0);
    send("ToolID:8");
    QTRY_COMPARE(window.workMode(), 1);
    QVERIFY(!window.isHardToolBarLocked());
}

void ShellModesTest::handedOverDocumentComesToTheTeacher_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("window mode") << 1;
    QTest::newRow("full-screen mode") << 2;
}

// A document handed over while the window is on another virtual desktop: the window manager is
// asked to bring the window to the teacher's desktop before the "save changes?" question comes up.
void ShellModesTest::handedOverDocumentComesToTheTeacher()
{
    QFETCH(int, mode);
    MainWindow &window = *m_window;
    QVERIFY(switchTo(window, mode));
    // The request must name the window the teacher sees, which is a different one in full-screen
    // mode.
    QWidget *shown = mode == 2 ? static_cast<QWidget *>(window.fullScreenScroll()) : &window;
    QTRY_VERIFY(shown->isVisible());
    QVERIFY(settle(shown));

    // The test plays the window manager: the teacher is on desktop 1, the window on desktop 0.
    Display *d = display();
    const Window root = DefaultRootWindow(d);
    const Atom currentDesktop = XInternAtom(d, "_NET_CURRENT_DESKTOP", False);
    const Atom windowDesktop = XInternAtom(d, "_NET_WM_DESKTOP", False);
    const long one = 1;
    const long zero = 0;
    // The two properties a window manager keeps: the current desktop on the root window and,
    // below, each window's own desktop on the window.
    XChangeProperty(
        d, root, currentDesktop, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&one), 1);
    XChangeProperty(d, Window(shown->winId()), windowDesktop, XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char *>(&zero), 1);
    XFlush(d);
    // A connection of its own, so the messages sent to the root window arrive here and do not mix
    // with the events Qt reads.
    Display *wm = XOpenDisplay(nullptr);
    QVERIFY(wm);
    XSelectInput(wm, DefaultRootWindow(wm), SubstructureNotifyMask);
    // Makes sure the server has noted the selection before the program can send its request.
    XSync(wm, False);
    bool asked = false;
    // Reads what has arrived so far and remembers a match, so a later call still answers true.
    // XPending() is asked each time because XNextEvent() would block on an empty queue.
    auto askedToMove = [&] {
        while (XPending(wm) > 0) {
            XEvent event;
            XNextEvent(wm, &event);
            // The request that counts is for the desktop property, names the shown window and asks
            // for desktop 1, where the teacher is.
            if (event.type == ClientMessage && event.xclient.message_type == windowDesktop
                && event.xclient.window == Window(shown->winId()) && event.xclient.data.l[0] == 1)
                asked = true;
        }
        return asked;
    };

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lesson.kvd"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The contents are no real document and needn't be: the question is refused before the file
    // would be opened.
    file.write("not a package");
    file.close();
    window.drawFacade()->setFileModified(true);
    int questions = 0;
    bool movedFirst = false;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(QMessageBox::Cancel))
            return;
        // Looked up before the box is answered. This is what proves the order, for a request that
        // came only after the question would not be there yet.
        movedFirst = askedToMove();
        ++questions;
        box->button(QMessageBox::Cancel)->click();
    });
    answer.start();
    QUdpSocket sender;
    // The bare path, sent to the same port as the commands, hands a document over.
    sender.writeDatagram(QFile::encodeName(path), QHostAddress::LocalHost, 4444);
    QTRY_COMPARE(questions, 1);
    answer.stop();
    // Takes the two properties off again, so the display has no desktops for the cases that
    // follow.
    XDeleteProperty(d, root, currentDesktop);
    XDeleteProperty(d, Window(shown->winId()), windowDesktop);
    XFlush(d);
    XCloseDisplay(wm);
    QVERIFY(movedFirst);
    // The flag is still set, so the refused document has not replaced the open one.
    QVERIFY(window.drawFacade()->isFileModified());
    window.drawFacade()->setFileModified(false);
}

void ShellModesTest::strokeOnTheFullScreenView()
{
    MainWindow &window = *m_window;
    window.slotNormalPen1();
    window.slotToFullscreenMode();
    QFullScreen *view = window.fullScreen();
    QTRY_VERIFY(view->isVisible());
    QTest::qWait(100);
    const int before = objectsOnPage(window);
    // The X server takes positions on the whole screen, so the points are counted from where the
    // view's corner lies there.
    const QPoint origin = view->mapToGlobal(QPoint(0, 0));
    xtestStroke({origin + QPoint(100, 100), origin + QPoint(160, 130), origin + QPoint(220, 180)});
    QTRY_COMPARE(objectsOnPage(window), before + 1);
    // The view must have seen the release as well; a button it still believed to be down would
    // hold back its shortcuts.
    QVERIFY(!view->isLeftDown());
}

// A cursor reported to one view must be taken over by the other, in both directions. Different
// shapes are used, so the second check can't pass on what the first one left.
void ShellModesTest::cursorReachesTheOtherView()
{
    MainWindow &window = *m_window;
    QPageObserverEvent toForm(QEvent::Type(PageObserverEventType), QPageObserverEvent::CursorChanged, 0);
    toForm.setCurCursor(QCursor(Qt::CrossCursor));
    QCoreApplication::sendEvent(window.form(), &toForm);
    QCOMPARE(window.fullScreen()->viewCursor().shape(), Qt::CrossCursor);
    QPageObserverEvent toFull(QEvent::Type(PageObserverEventType), QPageObserverEvent::CursorChanged, 0);
    toFull.setCurCursor(QCursor(Qt::IBeamCursor));
    QCoreApplication::sendEvent(window.fullScreen(), &toFull);
    QCOMPARE(window.form()->viewCursor().shape(), Qt::IBeamCursor);
}

void ShellModesTest::shortcutsWaitForTheGesture()
{
    // The full-screen view's own Ctrl+Z does nothing while the left button is down.
    MainWindow &window = *m_window;
    window.slotNormalPen1();
    window.slotToFullscreenMode();
    QFullScreen *view = window.fullScreen();
    QTRY_VERIFY(view->isActiveWindow() || view->isVisible());
    view->activateWindow();
    // Leaves one stroke to undo and nothing to redo, so a Ctrl+Z that works shows as soon as redo
    // becomes possible.
    stroke(view, QPoint(50, 300), QPoint(120, 340));
    QVERIFY(window.updateFacade()->isCanUndo());
    QVERIFY(!window.updateFacade()->isCanRedo());
    // Pressed and not released: the gesture stays open while the key is tried.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(400, 100));
    QVERIFY(view->areShortcutsDisconnected());
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!window.updateFacade()->isCanRedo());
    QTest::mouseMove(view, QPoint(450, 150));
    // The release ends the gesture and connects the shortcuts again, so the same key now undoes.
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(450, 150));
    QVERIFY(!view->areShortcutsDisconnected());
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTRY_VERIFY(window.updateFacade()->isCanRedo());
}

void ShellModesTest::replayEndWithoutBar()
{
    // A replay that ends while no replay bar is on screen leaves the view's input alone.
    MainWindow &window = *m_window;
    window.slotToFullscreenMode();
    // Qt owns and deletes a posted event, so it is made with new and not freed here. It is
    // delivered during the wait below.
    QCoreApplication::postEvent(window.fullScreen(), new QEvent(QEvent::Type(ReplayEndedEventType)));
    QTest::qWait(100);
    QVERIFY(window.fullScreen()->isInputEnabled());
    QVERIFY(!window.fullScreen()->areShortcutsDisconnected());
}

void ShellModesTest::droppedDocumentAsksFirst()
{
    MainWindow &window = *m_window;
    window.slotToFullscreenMode();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lesson.kvd"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a package");
    file.close();
    QFullScreen *view = window.fullScreen();

    // A picture is refused as early as the drag enters the view. The file is never made, as the
    // name alone is put into the drag.
    QMimeData image;
    image.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("photo.png")))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &image, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &refused);
    QVERIFY(!refused.isAccepted());

    QMimeData mime;
    // Two documents in one drop are accepted and lead to a single question. The second exists in
    // name only.
    mime.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(dir.filePath(QStringLiteral("other.kvd")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    QVERIFY(enter.isAccepted());
    window.drawFacade()->setFileModified(true);
    BoxAnswer cancel(QMessageBox::Cancel);
    // sendEvent() returns when the view has handled the drop, so the question has been asked and
    // answered by the time the count is read.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
    QCOMPARE(cancel.count, 1);
    // Refused: the open document stays as it was.
    QVERIFY(window.drawFacade()->isFileModified());
    window.drawFacade()->setFileModified(false);
}

void ShellModesTest::toolSlots_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("subType"); // empty: left to the presets
    QTest::addColumn<int>("indexKind"); // 0 none, 1 pen, 2 beeline, 3 text, 4 stamp
    QTest::addColumn<int>("index");
    QTest::newRow("slotNormalPen1") << "slotNormalPen1"
                                    << "pen"
                                    << "normalpen" << 1 << 0;
    QTest::newRow("slotNormalPen4") << "slotNormalPen4"
                                    << "pen"
                                    << "normalpen" << 1 << 3;
    // The pens share one numbering: the fourth normal pen is 3, the second of this kind 5, the
    // brush 6 and the flat pen 7.
    QTest::newRow("slotTransPen2") << "slotTransPen2"
                                   << "pen"
                                   << "transpen" << 1 << 5;
    QTest::newRow("slotBrushPen") << "slotBrushPen"
                                  << "pen"
                                  << "brushpen" << 1 << 6;
    QTest::newRow("slotFlatPen") << "slotFlatPen"
                                 << "pen"
                                 << "flatpen" << 1 << 7;
    QTest::newRow("slotBeeline3") << "slotBeeline3"
                                  << "shape"
                                  << "beeline" << 2 << 2;
    QTest::newRow("slotGeometrice1") << "slotGeometrice1"
                                     << "shape"
                                     << "rectangle" << 0 << 0;
    QTest::newRow("slotGeometrice3") << "slotGeometrice3"
                                     << "shape"
                                     << "circle" << 0 << 0;
    QTest::newRow("slotGeometrice8") << "slotGeometrice8"
                                     << "shape"
                                     << "hexagon" << 0 << 0;
    // An empty subtype means that it is not compared, as for the eraser, where it depends on the
    // presets.
    QTest::newRow("slotEraser2") << "slotEraser2"
                                 << "erase"
                                 << "" << 0 << 0;
    QTest::newRow("slotText2") << "slotText2"
                               << "text-input"
                               << "text" << 3 << 1;
    QTest::newRow("slotSigile3") << "slotSigile3"
                                 << "sigil"
                                 << "sigil" << 4 << 2;
    QTest::newRow("slotSpray") << "slotSpray"
                               << "flood"
                               << "Flood" << 0 << 0;
    QTest::newRow("slotGeometricesRecog") << "slotGeometricesRecog"
                                          << "shape-reco"
                                          << "shape-reco" << 0 << 0;
    QTest::newRow("slotArrow") << "slotArrow"
                               << "arrow"
                               << "arrow" << 0 << 0;
    QTest::newRow("slotMultiSelect") << "slotMultiSelect"
                                     << "arrow"
                                     << "" << 0 << 0;
    QTest::newRow("slotAwardCover") << "slotAwardCover"
                                    << "scrape-area"
                                    << "scrape-area" << 0 << 0;
    QTest::newRow("slotAwardReveal") << "slotAwardReveal"
                                     << "scrape-brush"
                                     << "scrape-brush" << 0 << 0;
}

// Calls each slot by its name and reads the resulting tool back from the core, so the row covers
// the whole way from the window to the core.
void ShellModesTest::toolSlots()
{
    QFETCH(QString, slot);
    QFETCH(QString, type);
    QFETCH(QString, subType);
    QFETCH(int, indexKind);
    QFETCH(int, index);
    MainWindow &window = *m_window;
    // False if the window has no slot of that name, so a misspelt row fails here and not at the
    // tool.
    QVERIFY(QMetaObject::invokeMethod(&window, slot.toLatin1().constData(), Qt::DirectConnection));
    IUpdateFacade *update = window.updateFacade();
    QCOMPARE(update->getCurCmdType(), type);
    if (!subType.isEmpty())
        QCOMPARE(update->getCurCmdSubType(), subType);
    // Compared in each row, so the other tools also prove that they switch multiple selection off.
    QCOMPARE(update->isSelectMultiArrow(), slot == QLatin1String("slotMultiSelect"));
    // Pens, lines, texts and stamps each keep an index of their own; the kind says which one to
    // ask. For kind 0 the index column is not used.
    switch (indexKind) {
    case 1:
        QCOMPARE(update->getSelectPenIndex(), index);
        break;
    case 2:
        QCOMPARE(update->getSelectBeelineIndex(), index);
        break;
    case 3:
        QCOMPARE(update->getSelectTextIndex(), index);
        break;
    case 4:
        QCOMPARE(update->getSelectSigilIndex(), index);
        break;
    default:
        break;
    }
}

void ShellModesTest::undoRedoAndGuards()
{
    MainWindow &window = *m_window;
    QWidget holder;
    auto *undo = new QAction(&holder);
    undo->setObjectName(QStringLiteral("actUndo"));
    auto *zoom = new QAction(&holder);
    zoom->setObjectName(QStringLiteral("actZoom100"));
    // An action that isn't checkable ignores setChecked(), so the mark could never show.
    zoom->setCheckable(true);
    QObject *menus = window.actionHolder();
    window.setActionHolder(&holder);

    window.slotNormalPen1();
    stroke(window.form(), QPoint(300, 300), QPoint(360, 380));
    QVERIFY(window.updateFacade()->isCanUndo());
    window.slotUndo();
    QVERIFY(window.updateFacade()->isCanRedo());
    QVERIFY(undo->isEnabled() == window.updateFacade()->isCanUndo());
    window.slotRedo();
    QVERIFY(!window.updateFacade()->isCanRedo());
    QVERIFY(undo->isEnabled());

    // Without a selection Copy does nothing at all, not even a refresh.
    window.slotArrow();
    QVERIFY(!window.updateFacade()->isGraphicsInFocus());
    // Deliberately wrong: there is a stroke to undo, so any refresh would enable the action again.
    // That it stays disabled proves that Copy returned before refreshing.
    undo->setEnabled(false);
    window.slotCopy();
    QVERIFY(!undo->isEnabled());
    // At zoom 1.0 the 100 % command does nothing either.
    QCOMPARE(window.drawFacade()->getViewZoom(), 1.0f);
    // The entry starts unchecked although the zoom is 1.0. A refresh would check it, so it shows
    // that the command stopped early.
    window.slotZoom100();
    QVERIFY(!zoom->isChecked());
    window.slotZoom150();
    QCOMPARE(window.drawFacade()->getViewZoom(), 1.5f);
    QVERIFY(!zoom->isChecked());
    // Now the zoom really changes, from 1.5 to 1.0, and the refresh checks the entry and brings
    // Undo in line with the core as well.
    window.slotZoom100();
    QVERIFY(zoom->isChecked());
    QVERIFY(!undo->isEnabled() == !window.updateFacade()->isCanUndo());
    // The local holder goes away at the end of the case, so the window must have its own menus
    // back before that.
    window.setActionHolder(menus);
}

void ShellModesTest::wiredActionsReachTheCore_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("subType");
    QTest::newRow("actArrow") << "actArrow"
                              << "arrow"
                              << "arrow";
    QTest::newRow("actNormalPen2") << "actNormalPen2"
                                   << "pen"
                                   << "normalpen";
    QTest::newRow("actTransPen1") << "actTransPen1"
                                  << "pen"
                                  << "transpen";
    QTest::newRow("draw menu's Flat Pen") << "actDrawFlatPen"
                                          << "pen"
                                          << "flatpen";
    QTest::newRow("actBeeline5") << "actBeeline5"
                                 << "shape"
                                 << "beeline";
    QTest::newRow("ellipse") << "actGeometrice2"
                             << "shape"
                             << "ellipse";
    QTest::newRow("actMultiSelect") << "actMultiSelect"
                                    << "arrow"
                                    << "";
    QTest::newRow("actText6") << "actText6"
                              << "text-input"
                              << "text";
    QTest::newRow("actAwardCover") << "actAwardCover"
                                   << "scrape-area"
                                   << "scrape-area";
    QTest::newRow("actSpray") << "actSpray"
                              << "flood"
                              << "Flood";
}

// Hangs one action in an empty holder, lets the window connect it and triggers it. The tool in the
// core afterwards shows that the action found its slot.
void ShellModesTest::wiredActionsReachTheCore()
{
    QFETCH(QString, element);
    QFETCH(QString, type);
    QFETCH(QString, subType);
    MainWindow &window = *m_window;
    // Starts from the line tool, so that a row for another tool fails if its trigger reaches
    // nothing.
    window.slotBeeline1();
    QWidget holder;
    auto *action = new QAction(&holder);
    // The window finds these entries by their "member" property and the rest by their object name,
    // so the action is labelled the way its kind is looked up.
    if (element.startsWith(QLatin1String("actDraw")) || element.startsWith(QLatin1String("actGeometrice")))
        action->setProperty("member", element);
    else
        action->setObjectName(element);
    QObject *menus = window.actionHolder();
    window.setActionHolder(&holder);
    // Works on the holder that is set at the time, so it has to come after setActionHolder().
    window.connectActions();
    action->trigger();
    // Put back before the comparisons, so that a failed one does not leave the window pointing to
    // a holder that is gone.
    window.setActionHolder(menus);
    QCOMPARE(window.updateFacade()->getCurCmdType(), type);
    if (!subType.isEmpty())
        QCOMPARE(window.updateFacade()->getCurCmdSubType(), subType);
    QCOMPARE(window.updateFacade()->isSelectMultiArrow(), element == QLatin1String("actMultiSelect"));
}

// Showing or hiding the grid must change the visible flag alone: spacing and colour are read
// before and after and have to be the same.
void ShellModesTest::pageGridToggleAndExtension()
{
    MainWindow &window = *m_window;
    tagPageGrid grid;
    QVERIFY(window.drawFacade()->getPageGrid(&grid));
    QVERIFY(window.drawFacade()->extendPage(-1));
    const bool visible = grid.bVisible;
    window.slotShowGrid();
    tagPageGrid after;
    QVERIFY(window.drawFacade()->getPageGrid(&after));
    QCOMPARE(after.bVisible, !visible);
    QCOMPARE(after.nHorizontal, grid.nHorizontal);
    QCOMPARE(after.color, grid.color);
}

void ShellModesTest::annotationBackgroundAfterOpen()
{
    // Something of colour on the desktop for the annotation page to keep.
    const QColor colour(30, 160, 90);
    QWidget patch;
    patch.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QPalette palette = patch.palette();
    palette.setColor(QPalette::Window, colour);
    patch.setPalette(palette);
    patch.setAutoFillBackground(true);
    patch.setGeometry(100, 100, 200, 150);
    patch.show();
    QVERIFY(QTest::qWaitForWindowExposed(&patch));
    // Waits until the colour is really on the screen, at the patch's centre. For the rectangle
    // from (100, 100), 200 by 150, that is (199, 174) in whole pixels.
    QTRY_COMPARE(
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(patch.geometry().center()), colour);

    MainWindow &window = *m_window;
    IDrawFacade *facade = window.drawFacade();
    facade->newFile(QSize(-1, -1));
    // The patch must still be on the screen here, because the switch takes the picture of the
    // desktop into the page.
    window.floatBar()->m_pBtnAnnotationMode->click();
    QCOMPARE(window.workMode(), 3);
    // From here on the colour can come only from the page and no longer from the desktop.
    patch.hide();
    QVERIFY(facade->getCurPage()->isHadTemplate());
    // A second page, so that the first can be left and entered again after the file is opened.
    facade->insertPage(1);
    QCOMPARE(facade->getPagesCount(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("annotated.kvd"));
    QCOMPARE(facade->saveFile(path, true, nullptr), 0);
    window.slotToWindowMode();
    // Replaces the document, so what is compared below has been read from the file.
    facade->newFile(QSize(-1, -1));
    QVERIFY(window.openDocument(path, &window));
    QCOMPARE(facade->getCurPageIndex(), 0);
    // The page right after opening and the same page after a change to the other and back must
    // give the same picture. The colour check at the end rules out that both are merely empty
    // alike.
    const QImage first = facade->getImage()->toImage();
    facade->selectPageByIndex(1);
    facade->selectPageByIndex(0);
    const QImage again = facade->getImage()->toImage();
    QCOMPARE(first.size(), again.size());
    QVERIFY(first == again);
    QCOMPARE(again.pixelColor(patch.geometry().center()), colour);
    facade->setFileModified(false);
}

// A drag of the splitter refits the shade with or without auto-hide. A press does so only with
// auto-hide, since without it the panel keeps its width.
void ShellModesTest::shadeFollowsTheSidePanel_data()
{
    QTest::addColumn<bool>("press"); // else a drag of the splitter
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<bool>("collapsed");
    QTest::addColumn<bool>("refitted");
    QTest::newRow("drag") << false << false << false << true;
    QTest::newRow("drag, auto-hide") << false << true << false << true;
    QTest::newRow("press") << true << false << false << false;
    QTest::newRow("press, auto-hide") << true << true << true << true;
}

// The window-mode shade over the view while the side panel changes: it keeps the place the teacher
// slid it to, covers the view's new room and keeps its buttons in the corner in view.
void ShellModesTest::shadeFollowsTheSidePanel()
{
    QFETCH(bool, press);
    QFETCH(bool, autoHide);
    QFETCH(bool, collapsed);
    QFETCH(bool, refitted);
    MainWindow &window = *m_window;
    QTRY_VERIFY(window.isVisible());
    // hideSideForm() turns auto-hide over and does not set it, so it is called only if the state
    // differs.
    if (window.isSideAutoHide() != autoHide)
        window.hideSideForm();
    // The next row expects the panel at 205, with auto-hide and the shade off, also after a failed
    // check. The shade's slot is a toggle too, hence the test of its property.
    auto restore = qScopeGuard([&window] {
        if (window.isSideAutoHide())
            window.hideSideForm();
        if (window.property("m_bShadeOn").toBool())
            window.slotScreenShade();
        window.setSideWidgetWidht(205);
    });
    window.setSideWidgetWidht(205);
    window.slotScreenShade();
    auto *shade = qobject_cast<QScreenShade *>(window.exToolStorage()->screenShade());
    QVERIFY(shade);
    QScrollArea *area = window.scrollArea();
    QCOMPARE(shade->parentWidget(), static_cast<QWidget *>(area));
    QTRY_VERIFY(shade->isVisible());
    // Small and away from the top, so that a refit shows in the size and a lost place in the
    // position. The buttons do not follow a bare setGeometry(), so they are moved next.
    shade->setGeometry(0, 60, 100, 100);
    shade->moveBtn();

    if (press) {
        // In the middle of the main window's bottom edge, 3 pixels up, a press that is sent to the
        // window itself.
        const QPoint spot(window.width() / 2, window.height() - 3);
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, spot);
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, spot);
    } else {
        // Handle 0 of a splitter is never shown; handle 1 is the one between the first two
        // widgets.
        QSplitterHandle *handle = window.findChild<QSplitter *>(QStringLiteral("splitter"))->handle(1);
        const QPoint from = handle->mapToGlobal(handle->rect().center());
        // Pulls the handle 15 pixels to the left. From 205 the panel comes to about 190, inside
        // the bounds of 170 and 200 that are waited for.
        xtestStroke({from, from + QPoint(-8, 0), from + QPoint(-15, 0)});
        QTRY_VERIFY(window.sideWidget()->width() < 200 && window.sideWidget()->width() > 170);
    }
    if (collapsed)
        QTRY_COMPARE(window.sideWidget()->width(), 32);
    else
        QVERIFY(window.sideWidget()->width() > 32);
    QCOMPARE(shade->pos(), QPoint(0, 60));
    // A press without auto-hide leaves the panel as it is, so the shade must have kept its size,
    // and there is no new room to check.
    if (!refitted) {
        QCOMPARE(shade->size(), QSize(100, 100));
        return;
    }
    // Each scroll bar in view takes its 15 pixels, the horizontal one from the width.
    const int width = area->width() - (area->horizontalScrollBar()->visibleRegion().isEmpty() ? 0 : 15);
    const int height = area->height() - (area->verticalScrollBar()->visibleRegion().isEmpty() ? 0 : 15);
    QCOMPARE(shade->size(), QSize(width, height));
    // The shade is as high as the view but starts 60 pixels down, so its lower end lies outside
    // the scroll area. The buttons have to be in the corner of the part in view, not in the corner
    // of the shade.
    const QRect visible = shade->visibleRegion().boundingRect();
    QVERIFY(visible.width() > 100);
    const QPoint corner = shade->closeButton()->geometry().topLeft();
    // Within 40 pixels of the right edge in view, and the next check asks the same of the lower
    // one.
    QVERIFY2(
        corner.x() > visible.right() - 40 && corner.x() < visible.right(), qPrintable(QString::number(corner.x())));
    QVERIFY(corner.y() > visible.bottom() - 40 && corner.y() < visible.bottom());
}

// A tab chosen during the side preview docked west opens the panel at its standard width.
void ShellModesTest::sidePreviewTabOpensAtItsWidth()
{
    MainWindow &window = *m_window;
    window.slotToFullscreenMode();
    window.sideWidgetPreview(0);
    QVERIFY(window.isSidePreview());
    // Any width other than the standard one would do; it makes the return to 205 visible.
    window.setSideWidgetWidht(300);
    QTRY_COMPARE(window.sideWidget()->width(), 300);
    window.slotPagePreview();
    QTRY_COMPARE(window.sideWidget()->width(), 205);
    window.slotToWindowMode();
    QVERIFY(!window.isSidePreview());
}

// The pointer coming back over the window brings its tools up to date with the drawing core.
void ShellModesTest::enteringTheWindowRefreshesTheTools()
{
    MainWindow &window = *m_window;
    QWidget holder;
    auto *undo = new QAction(&holder);
    undo->setObjectName(QStringLiteral("actUndo"));
    QObject *menus = window.actionHolder();
    window.setActionHolder(&holder);
    auto back = qScopeGuard([&window, menus] { window.setActionHolder(menus); });
    window.slotNormalPen1();
    stroke(window.form(), QPoint(300, 300), QPoint(360, 380));
    QVERIFY(window.updateFacade()->isCanUndo());
    // Set against the core, which has a stroke to undo, so only a refresh can enable it again.
    undo->setEnabled(false);
    // The event is sent by hand, so the case does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), window.mapToGlobal(QPointF(10, 10)));
    QCoreApplication::sendEvent(&window, &enter);
    QVERIFY(undo->isEnabled());
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellModesTest>(argc, argv);
}

#include "tst_shellmodes.moc"
