// Boxes the teacher must answer stand above the screen tools that no window manager stacks (the
// on-screen keyboard, the spotlight), read from the X server's stacking order, on a display with
// no window manager and under openbox, which the test starts itself; once a box is answered the
// tools stand over the main window again.
#include "guestwindow.h"
#include "idrawfacade.h"
#include "mainwindow.h"
#include "shellboxes.h"
#include "shelltesthelpers.h"

#include "iextoolstorage.h"

#include <QDeadlineTimer>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include "xstacking.h"

namespace {

Display *display()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

// Where w stands in the stacking order from the bottom; -1 when it is not on the screen.
qsizetype stackIndex(const QWidget *w)
{
    if (!w || !w->isVisible() || !w->windowHandle())
        return -1;
    XSync(display(), False);
    return stackingOrder().indexOf(topLevelOf(Window(w->windowHandle()->winId())));
}

// The highest window on the screen in the stacking order.
Window topmostViewable()
{
    XSync(display(), False);
    const QList<Window> order = stackingOrder();
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display(), *it, &attributes) && attributes.map_state == IsViewable)
            return *it;
    }
    return 0;
}

// Whether the window manager lists w among the windows it manages: it has taken it over.
bool isManaged(const QWidget *w)
{
    Display *d = display();
    const Atom list = XInternAtom(d, "_NET_CLIENT_LIST", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    bool found = false;
    if (XGetWindowProperty(
            d, DefaultRootWindow(d), list, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        const auto *windows = reinterpret_cast<const unsigned long *>(data);
        found = std::find(windows, windows + count, w->windowHandle()->winId()) != windows + count;
    }
    if (data)
        XFree(data);
    return found;
}

// The box a command shows and how it is answered.
enum class Box { HandOverQuestion, AboutFile };

} // namespace

class BoxesOverToolsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void boxAboveTool_data();
    void boxAboveTool();

private:
    bool useWindowManager(bool wanted);
    QWidget *showTool(const QString &tool);

    QProcess m_windowManager;
    MainWindow *m_window = nullptr;
};

void BoxesOverToolsTest::initTestCase()
{
    QVERIFY2(!windowManagerRunning(), "another window manager runs on this display");
    m_window = newGuestWindow();
    QVERIFY(m_window);
    m_window->slotToWindowMode();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void BoxesOverToolsTest::cleanupTestCase()
{
    closeGuestWindow(m_window);
    useWindowManager(false);
}

void BoxesOverToolsTest::cleanup()
{
    // A row that failed may leave its tool up.
    IExToolStorage *storage = m_window->exToolStorage();
    if (storage->softKeyboard() && storage->softKeyboard()->isVisible())
        m_window->slotToKeyboard();
    if (storage->spotlight() && storage->spotlight()->isVisible())
        m_window->slotSearchlight();
}

bool BoxesOverToolsTest::useWindowManager(bool wanted)
{
    if (wanted == (m_windowManager.state() != QProcess::NotRunning))
        return true;
    if (!wanted) {
        m_windowManager.terminate();
        m_windowManager.waitForFinished();
        return QTest::qWaitFor([] { return !windowManagerRunning(); }, 20000);
    }
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) {
        qWarning("openbox is missing: scripts/install-deps installs it");
        return false;
    }
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.start(openbox, {QStringLiteral("--sm-disable")});
    // Announced before it has taken over the windows already there: a box shown meanwhile is lost
    // to its start.
    return m_windowManager.waitForStarted() && QTest::qWaitFor(windowManagerRunning, 20000)
        && QTest::qWaitFor([this] { return isManaged(m_window); }, 20000);
}

QWidget *BoxesOverToolsTest::showTool(const QString &tool)
{
    IExToolStorage *storage = m_window->exToolStorage();
    if (!storage)
        return nullptr;
    if (tool == QLatin1String("keyboard")) {
        m_window->slotToKeyboard();
        return storage->softKeyboard();
    }
    m_window->slotSearchlight();
    return storage->spotlight();
}

void BoxesOverToolsTest::boxAboveTool_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("box");
    for (const bool manager : {false, true}) {
        const char *desk = manager ? "openbox" : "no window manager";
        for (const char *tool : {"keyboard", "spotlight"}) {
            QTest::addRow("%s, %s, the hand-over's save question", desk, tool)
                << manager << tool << int(Box::HandOverQuestion);
            QTest::addRow("%s, %s, a box about a file", desk, tool) << manager << tool << int(Box::AboutFile);
        }
    }
}

void BoxesOverToolsTest::boxAboveTool()
{
    QFETCH(bool, windowManager);
    QFETCH(QString, tool);
    QFETCH(int, box);
    QVERIFY2(useWindowManager(windowManager), "the window manager cannot be started or ended");
    MainWindow &window = *m_window;
    window.showWindowNormal();
    window.raise();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *shown = showTool(tool);
    QVERIFY(shown);
    QTRY_VERIFY(shown->isVisible() && stackIndex(shown) > stackIndex(&window));

    // Read while the box is up: it is above the tool once the window manager has stacked it, and
    // stays there.
    QString fault = QStringLiteral("no box came up");
    bool reading = false;
    ModalAnswer<QMessageBox> answer([&](QMessageBox *up) {
        // The answer's own timer comes again while it reads.
        if (std::exchange(reading, true))
            return;
        const QDeadlineTimer deadline(10000);
        qsizetype over = 0;
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const qsizetype boxAt = stackIndex(up);
            const qsizetype toolAt = stackIndex(shown);
            over = boxAt > toolAt && toolAt >= 0 && up->isActiveWindow() ? over + 1 : 0;
            fault = QStringLiteral("the box stands at %1 in the stacking, the %2 at %3, the box %4 the keyboard")
                        .arg(boxAt)
                        .arg(tool)
                        .arg(toolAt)
                        .arg(up->isActiveWindow() ? "has" : "has not");
        } while (over < 10 && !deadline.hasExpired());
        if (over >= 10)
            fault.clear();
        // Escape answers Cancel, or the one button of a box that has one.
        QTest::keyClick(up, Qt::Key_Escape);
    });
    if (box == int(Box::HandOverQuestion)) {
        // A second start hands a lesson over while the open one has changes: the window asks
        // whether to save them first, and Cancel keeps it.
        QTemporaryDir dir;
        const QString lesson = dir.filePath(QStringLiteral("Handed.kvd"));
        QFile file(lesson);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        window.drawFacade()->setFileModified(true);
        QUdpSocket sender;
        QCOMPARE(sender.writeDatagram(QFile::encodeName(lesson), QHostAddress::LocalHost, 4444),
            qint64(QFile::encodeName(lesson).size()));
        QTRY_COMPARE(answer.count, 1);
        window.drawFacade()->setFileModified(false);
    } else {
        ShellBoxes::showOkAboutFile(&window, QMessageBox::Warning, QStringLiteral("The file could not be read."),
            QStringLiteral("/tmp/lesson.kvd"), QStringLiteral("OK"));
    }
    QCOMPARE(answer.count, 1);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Answered: the tool is on top again, where a window the teacher clicks next cannot bury it.
    QTRY_COMPARE(topmostViewable(), Window(shown->windowHandle()->winId()));
    showTool(tool);
    QTRY_VERIFY(!shown->isVisible());
}

int main(int argc, char **argv)
{
    return runWindowTest<BoxesOverToolsTest>(argc, argv);
}

#include "tst_boxesovertools.moc"
