// The keyboard keeper on a display with no window manager, with small windows of the test's own:
// when a dialog closes the keys go back to the window in view it came from, never to a window that
// takes none (the palette, a tool tip to the desktop), and never away from a window shown since.
#include "modalkeeper.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <X11/Xlib.h>

#include "xstacking.h"

namespace {

Display *keeperDisplay()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

// The window the X server sends the keys to.
::Window focusedWindow()
{
    Display *d = keeperDisplay();
    XSync(d, False);
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus;
}

::Window xWindow(const QWidget *window)
{
    return window && window->windowHandle() ? ::Window(window->windowHandle()->winId()) : 0;
}

bool isViewable(const QWidget *window)
{
    XWindowAttributes attributes;
    return xWindow(window) && XGetWindowAttributes(keeperDisplay(), xWindow(window), &attributes)
        && attributes.map_state == IsViewable;
}

// Waits until everything the keeper put off at the close has run: its step was queued before.
bool keeperDone()
{
    bool done = false;
    QTimer::singleShot(0, qApp, [&done] { done = true; });
    return QTest::qWaitFor([&done] { return done; });
}

} // namespace

class ModalKeeperTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void keysAfterADialog_data();
    void keysAfterADialog();
    void keysAfterADialogWhoseOpenerWentFirst();
};

void ModalKeeperTest::initTestCase()
{
    QVERIFY2(!windowManagerRunning(), "this test needs a display with no window manager");
    qApp->installEventFilter(new ModalKeeper(qApp));
}

void ModalKeeperTest::keysAfterADialog_data()
{
    QTest::addColumn<QString>("before"); // where the keys are when the dialog comes up
    QTest::addColumn<QString>("owner"); // the dialog's parent
    QTest::addColumn<QString>("follower"); // the kind of window the command shows as the dialog closes
    QTest::addColumn<QString>("keys"); // where the keys are at the end: "window", "follower", "elsewhere"
    // Whether the program heard the dialog take the keys before it went.
    QTest::addColumn<bool>("heard");
    QTest::newRow("back to the window") << "window"
                                        << "window"
                                        << ""
                                        << "window" << true;
    // Nobody carried out the window's minimise: it is in view and takes the keys.
    QTest::newRow("back to a window whose minimise was not carried out") << "minimised window"
                                                                         << "window"
                                                                         << ""
                                                                         << "window" << true;
    // The command's next step: a window manager would give it the keys.
    QTest::newRow("to a window shown as the dialog closes") << "window"
                                                            << "window"
                                                            << "window"
                                                            << "follower" << true;
    // A tool window shown again after the dialog (the clock) is not where the teacher types.
    QTest::newRow("not to a tool window shown as the dialog closes") << "window"
                                                                     << "window"
                                                                     << "tool"
                                                                     << "window" << true;
    // In control mode the keys stay with whatever program the teacher types in.
    QTest::newRow("never to the palette") << "elsewhere"
                                          << "palette"
                                          << ""
                                          << "elsewhere" << true;
    // A progress shown and gone within a fast save: the X server gave it the keys, and hands them
    // to its parent, the root window, as it goes.
    QTest::newRow("back to the window from a dialog gone unheard") << "window"
                                                                   << "window"
                                                                   << ""
                                                                   << "window" << false;
}

void ModalKeeperTest::keysAfterADialog()
{
    QFETCH(QString, before);
    QFETCH(QString, owner);
    QFETCH(QString, follower);
    QFETCH(QString, keys);
    QFETCH(bool, heard);
    QWidget window;
    window.setGeometry(40, 40, 400, 300);
    // A small tool tip to the desktop, as the palette is.
    QWidget palette(nullptr, Qt::ToolTip);
    palette.setGeometry(600, 40, 60, 300);
    QWidget next(nullptr, follower == QLatin1String("tool") ? Qt::Tool : Qt::Window);
    next.setGeometry(120, 120, 200, 150);
    window.show();
    palette.show();
    QTRY_VERIFY(isViewable(&window) && isViewable(&palette));
    if (before.endsWith(QLatin1String("window"))) {
        window.activateWindow();
        QTRY_COMPARE(focusedWindow(), xWindow(&window));
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    } else {
        XSetInputFocus(keeperDisplay(), PointerRoot, RevertToPointerRoot, CurrentTime);
        QTRY_VERIFY(!QApplication::activeWindow());
    }
    if (before == QLatin1String("minimised window")) {
        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());
        QVERIFY(isViewable(&window));
    }

    QDialog dialog(owner == QLatin1String("palette") ? &palette : &window);
    dialog.setGeometry(200, 200, 200, 100);
    dialog.show();
    dialog.activateWindow();
    QTRY_COMPARE(focusedWindow(), xWindow(&dialog));
    // The program has seen the dialog take the keys, as it has by the time a teacher closes one.
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    if (!heard) {
        // The program hears the keys go back to the window; then the server hands them to the
        // dialog, which goes before the program hears that.
        window.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        dialog.activateWindow();
        QCOMPARE(focusedWindow(), xWindow(&dialog));
    }
    dialog.hide();
    if (!follower.isEmpty())
        next.show();
    QVERIFY(keeperDone());
    if (keys == QLatin1String("window"))
        QTRY_COMPARE(focusedWindow(), xWindow(&window));
    else if (keys == QLatin1String("follower"))
        QTRY_COMPARE(focusedWindow(), xWindow(&next));
    const ::Window focus = focusedWindow();
    QVERIFY(focus != xWindow(&palette));
    QVERIFY(QApplication::activeWindow() != &palette);
    if (keys == QLatin1String("elsewhere"))
        QVERIFY(focus != xWindow(&window) && focus != xWindow(&next));
}

// A dialog that hides as the dialog it opens comes up, and goes as that one closes (the mail
// dialog and its composer): the keys go back to the window the first came from.
void ModalKeeperTest::keysAfterADialogWhoseOpenerWentFirst()
{
    QWidget window;
    window.setGeometry(40, 40, 400, 300);
    window.show();
    QTRY_VERIFY(isViewable(&window));
    window.activateWindow();
    QTRY_COMPARE(focusedWindow(), xWindow(&window));
    QTRY_COMPARE(QApplication::activeWindow(), &window);

    auto *opener = new QDialog(&window);
    opener->setGeometry(200, 200, 200, 100);
    opener->show();
    opener->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), opener);
    opener->hide();
    auto *composer = new QDialog(opener);
    composer->setGeometry(220, 220, 200, 100);
    composer->show();
    composer->activateWindow();
    QTRY_COMPARE(focusedWindow(), xWindow(composer));
    QTRY_COMPARE(QApplication::activeWindow(), composer);
    composer->hide();
    delete opener;
    QVERIFY(keeperDone());
    QTRY_COMPARE(focusedWindow(), xWindow(&window));
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

QTEST_MAIN(ModalKeeperTest)
#include "tst_modalkeeper.moc"
