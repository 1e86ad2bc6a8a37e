// The program as users start it: the missing drawing core, the single-instance guard and the
// hand-off of a second start, watched and answered through the X server.
#include "commandport.h"
#include "privateappfolder.h"
#include "shardrows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray kMarker = "KVD-TEST-DOCUMENT\n";

QString appDir()
{
    return QCoreApplication::applicationDirPath();
}

QStringList facadeLog()
{
    QFile log(appDir() + "/facade.log");
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Top-level windows of another process, found by _NET_WM_PID and title.
class XWatcher
{
public:
    XWatcher() : m_display(XOpenDisplay(nullptr))
    {
        // A window may go between the listing and the look at it: that one is passed over.
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    }
    ~XWatcher()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isOpen() const { return m_display != nullptr; }

    Window findWindow(qint64 pid, const QByteArray &title)
    {
        const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char *data = nullptr;
            if (XGetWindowProperty(
                    m_display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data)
                    == Success
                && data && items == 1 && format == 32) {
                const long windowPid = *reinterpret_cast<long *>(data);
                char *name = nullptr;
                if (windowPid == pid && XFetchName(m_display, children[i], &name) && name && title == name)
                    found = children[i];
                if (name)
                    XFree(name);
            }
            if (data)
                XFree(data);
        }
        if (children)
            XFree(children);
        return found;
    }

    // The window manager's close request, which a dialog answers like Escape.
    void closeWindow(Window window)
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

    // The window that has the keyboard, or 0 when it follows the pointer or goes nowhere.
    Window focus()
    {
        Window window = 0;
        int revert = 0;
        XGetInputFocus(m_display, &window, &revert);
        return window == PointerRoot ? 0 : window;
    }

    // Ctrl and a key typed through the X server, to the window that has the keyboard.
    void typeCtrl(KeySym key)
    {
        const KeyCode ctrl = XKeysymToKeycode(m_display, XK_Control_L);
        const KeyCode code = XKeysymToKeycode(m_display, key);
        XTestFakeKeyEvent(m_display, ctrl, True, 0);
        XTestFakeKeyEvent(m_display, code, True, 0);
        XTestFakeKeyEvent(m_display, code, False, 0);
        XTestFakeKeyEvent(m_display, ctrl, False, 0);
        XFlush(m_display);
    }

    // A key typed through the X server into window, which is given the keyboard first (there is
    // no window manager to give it).
    void typeInto(Window window, KeySym key)
    {
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        const KeyCode code = XKeysymToKeycode(m_display, key);
        XTestFakeKeyEvent(m_display, code, True, 0);
        XTestFakeKeyEvent(m_display, code, False, 0);
        XFlush(m_display);
    }

    bool selectionOwned(const QByteArray &name)
    {
        const Atom atom = XInternAtom(m_display, name.constData(), True);
        return atom != None && XGetSelectionOwner(m_display, atom) != None;
    }

private:
    Display *m_display;
};

QByteArray loginName()
{
    const passwd *pw = getpwuid(getuid());
    return pw ? QByteArray(pw->pw_name) : QByteArray();
}

} // namespace

class ShellProcessTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void missingDrawingCoreIsReported();
    void secondStartIsTurnedAway();
    void lessonGoesOnlyToThisUsersWindow_data();
    void lessonGoesOnlyToThisUsersWindow();
    void lessonHandedOverAsTheWindowCloses_data();
    void lessonHandedOverAsTheWindowCloses();
    void startDocumentThatCannotBeOpened_data();
    void startDocumentThatCannotBeOpened();
    void startDocumentTakesTheKeyboard();
    void lessonDoubleClickedDuringADialogIsTold();
    void lessonHandedOverAtTheLoginIsTold();

private:
    // The program's window of that title once it shows, or 0 when the program ends first or ms
    // pass: a box that never comes costs ms once (a QTRY_ time-out costs three times that).
    Window awaitWindow(const QProcess &program, const QByteArray &title, int ms = 20000);

    XWatcher m_x;
};

Window ShellProcessTest::awaitWindow(const QProcess &program, const QByteArray &title, int ms)
{
    Window found = 0;
    const auto shownOrEnded = [&] {
        found = m_x.findWindow(program.processId(), title);
        return found != 0 || program.state() == QProcess::NotRunning;
    };
    return QTest::qWaitFor(shownOrEnded, ms) ? found : 0;
}

void ShellProcessTest::initTestCase()
{
    QVERIFY2(m_x.isOpen(), "This test needs an X server.");
}

void ShellProcessTest::missingDrawingCoreIsReported()
{
    if (!shard().take())
        QSKIP("another shard's");
    // A folder with the program and nothing else.
    QTemporaryDir dir(appDir() + "/bare-XXXXXX");
    QVERIFY(QFile::copy(appDir() + "/karvelo", dir.filePath(QStringLiteral("karvelo"))));
    QProcess program;
    program.start(dir.filePath(QStringLiteral("karvelo")), {});
    QVERIFY(program.waitForStarted());
    const Window box = awaitWindow(program, "KARVELO");
    QVERIFY2(box, "no box told that the drawing core is missing");
    QVERIFY(!m_x.findWindow(program.processId(), "Load Window"));
    m_x.closeWindow(box);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY(program.exitCode() != 0);
}

void ShellProcessTest::secondStartIsTurnedAway()
{
    if (!shard().take())
        QSKIP("another shard's");
    const QString karvelo = appDir() + "/karvelo";
    const QByteArray selection = loginName() + "KARVELO-Linux-KARVELO";
    QVERIFY(!m_x.selectionOwned(selection));
    QProcess first;
    first.start(karvelo, {});
    QVERIFY(first.waitForStarted());
    Window login = 0;
    QTRY_VERIFY_WITH_TIMEOUT((login = m_x.findWindow(first.processId(), "Load Window")) != 0, 20000);
    QVERIFY(m_x.selectionOwned(selection));

    // Without a document: the box, then the end.
    QProcess second;
    second.start(karvelo, {QString()});
    QVERIFY(second.waitForStarted());
    const Window box = awaitWindow(second, "KARVELO");
    QVERIFY2(box, "no box turned the second start away");
    m_x.closeWindow(box);
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);

    // With a document while the first still shows its login: handed over, and gone with the
    // cancelled login.
    QTemporaryDir dir;
    QVERIFY(QFile(dir.filePath(QStringLiteral("lesson.kvd"))).open(QIODevice::WriteOnly));
    QProcess third;
    third.setWorkingDirectory(dir.path());
    third.start(karvelo, {QStringLiteral("lesson.kvd")});
    QVERIFY(third.waitForFinished(20000));
    QCOMPARE(third.exitCode(), 0);
    QVERIFY(!m_x.findWindow(third.processId(), "KARVELO"));

    // Cancelling the login ends the first instance cleanly and gives the selection up.
    m_x.closeWindow(login);
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(facadeLog().filter(QStringLiteral("openFile")).isEmpty());
    QVERIFY(facadeLog().contains(QStringLiteral("clearTempDir")));
    QTRY_VERIFY(!m_x.selectionOwned(selection));
}

void ShellProcessTest::lessonGoesOnlyToThisUsersWindow_data()
{
    QTest::addColumn<bool>("otherUser"); // whose program holds the port
    newRow("another user's program") << true;
    // It reads what comes and answers nothing, as a window of this program would.
    newRow("another program of this user") << false;
}

// The command port held by another program, another user's on a shared computer or one of this
// user's: the window that cannot listen says so, and a start with a lesson opens it in a window of
// its own; neither the lesson nor its path reach the other user.
void ShellProcessTest::lessonGoesOnlyToThisUsersWindow()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(bool, otherUser);
    if (otherUser && getuid() != 0)
        QSKIP("another user's socket needs root to take another uid");
    // The other program: a child that binds the port (as nobody for another user) and passes on
    // what it gets.
    int fds[2];
    QCOMPARE(pipe(fds), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        close(fds[0]);
        // A socket belongs to the user that made it.
        const bool user = !otherUser || (setgid(65534) == 0 && setuid(65534) == 0);
        const int s = user ? socket(AF_INET, SOCK_DGRAM, 0) : -1;
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(4444);
        const char bound = s >= 0 && bind(s, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 ? 'b' : 'x';
        if (write(fds[1], &bound, 1) != 1 || bound != 'b')
            _exit(1);
        char datagram[4096];
        for (;;) {
            const ssize_t size = recv(s, datagram, sizeof(datagram), 0);
            if (size > 0 && write(fds[1], datagram, size_t(size)) != size)
                _exit(1);
        }
    }
    close(fds[1]);
    const auto end = qScopeGuard([&] {
        if (holder > 0) {
            kill(holder, SIGKILL);
            waitpid(holder, nullptr, 0);
        }
        close(fds[0]);
    });
    QVERIFY(holder > 0);
    char bound = 0;
    QCOMPARE(read(fds[0], &bound, 1), ssize_t(1));
    QCOMPARE(bound, 'b');
    QCOMPARE(fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);

    QTemporaryDir dir;
    for (const char *name : {"lesson.kvd", "other.kvd"}) {
        QFile lesson(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(lesson.open(QIODevice::WriteOnly));
        QVERIFY(lesson.write(kMarker) > 0);
    }
    const QString karvelo = appDir() + "/karvelo";
    QProcess first;
    first.setWorkingDirectory(dir.path());
    first.start(karvelo, {QStringLiteral("lesson.kvd")});
    QVERIFY(first.waitForStarted());
    const Window window = awaitWindow(first, "lesson.kvd - KARVELO");
    QVERIFY(window);
    const Window box = awaitWindow(first, "KARVELO");
    QVERIFY2(box, "the window did not say that it cannot listen");
    m_x.closeWindow(box);
    QTRY_VERIFY_WITH_TIMEOUT(!m_x.findWindow(first.processId(), "KARVELO"), 20000);

    QProcess second;
    second.setWorkingDirectory(dir.path());
    second.start(karvelo, {QStringLiteral("other.kvd")});
    QVERIFY(second.waitForStarted());
    const Window own = awaitWindow(second, "other.kvd - KARVELO");
    QVERIFY2(own, "the second start did not open the lesson itself");
    char got[4096];
    if (otherUser)
        QCOMPARE(read(fds[0], got, sizeof(got)), ssize_t(-1));
    // Told once, as by the first window.
    const Window secondBox = awaitWindow(second, "KARVELO");
    QVERIFY(secondBox);
    m_x.closeWindow(secondBox);
    QTRY_VERIFY_WITH_TIMEOUT(!m_x.findWindow(second.processId(), "KARVELO"), 20000);
    for (QProcess *program : {&first, &second}) {
        m_x.closeWindow(program == &first ? window : own);
        QVERIFY(program->waitForFinished(20000));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    }
    QVERIFY(!m_x.findWindow(first.processId(), "KARVELO"));
    if (otherUser)
        QCOMPARE(read(fds[0], got, sizeof(got)), ssize_t(-1));
}

void ShellProcessTest::lessonHandedOverAsTheWindowCloses_data()
{
    QTest::addColumn<int>("after"); // milliseconds from Ctrl+W to the hand-over
    for (int after : {0, 10, 20, 40})
        addRow("%d ms after Ctrl+W", after) << after;
}

// A lesson handed over as the window closes, as a second start hands it: a window that answers
// that it took it opens it or names it in a box before it ends; one that goes first lets go of the
// port, and the start, told nothing, opens the lesson itself.
void ShellProcessTest::lessonHandedOverAsTheWindowCloses()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(int, after);
    QTemporaryDir dir;
    for (const char *name : {"lesson.kvd", "other.kvd"}) {
        QFile lesson(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(lesson.open(QIODevice::WriteOnly));
        QVERIFY(lesson.write(kMarker) > 0);
    }
    QFile::remove(appDir() + "/facade.log");
    QProcess first;
    first.setWorkingDirectory(dir.path());
    first.start(appDir() + "/karvelo", {QStringLiteral("lesson.kvd")});
    QVERIFY(first.waitForStarted());
    Window window = 0;
    QTRY_VERIFY_WITH_TIMEOUT((window = m_x.findWindow(first.processId(), "lesson.kvd - KARVELO")) != 0, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_x.focus(), window, 10000);
    // Nothing to save: the close goes on at once.
    m_x.typeCtrl(XK_w);
    QThread::msleep(ulong(after));
    const QString other = dir.filePath(QStringLiteral("other.kvd"));
    const bool taken = CommandPort::handOver(QFile::encodeName(other));
    const Window box = taken ? awaitWindow(first, "KARVELO", 10000) : 0;
    const bool opened = facadeLog().contains(QStringLiteral("openFile ") + other);
    QVERIFY2(!taken || box || opened, "the window took the lesson and ended without a word");
    if (box)
        m_x.closeWindow(box);
    if (opened)
        m_x.closeWindow(window);
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
}

void ShellProcessTest::startDocumentThatCannotBeOpened_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: no file at all
    newRow("missing") << QByteArray();
    newRow("damaged") << QByteArray("not a zip\n");
}

// Named in a terminal, relative to its folder: the guest's window comes up with a new document
// and a box over it names the file.
void ShellProcessTest::startDocumentThatCannotBeOpened()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lessn.kvd"));
    if (!contents.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), qint64(contents.size()));
    }
    QFile::remove(appDir() + "/facade.log");
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.start(appDir() + "/karvelo", {QStringLiteral("lessn.kvd")});
    QVERIFY(program.waitForStarted());
    // The window first: the box, up over it by then, follows at once or not at all.
    const Window window = awaitWindow(program, "Untitle - KARVELO");
    QVERIFY2(window, "the window did not come up");
    const Window box = awaitWindow(program, "KARVELO", 5000);
    QVERIFY2(box, "no box named the file");
    // Only a file that is there reaches the drawing core.
    QCOMPARE(facadeLog().filter(QStringLiteral("openFile")),
        contents.isEmpty() ? QStringList() : QStringList {QStringLiteral("openFile ") + path});
    m_x.closeWindow(box);
    QTRY_VERIFY_WITH_TIMEOUT(!m_x.findWindow(program.processId(), "KARVELO"), 20000);
    m_x.closeWindow(window);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QFile(path).exists(), !contents.isEmpty());
}

// A lesson named at the start opens in window mode with the keyboard, also with no window manager
// to give it: the teacher's first Ctrl+S or typed text reaches the program, not the desktop.
void ShellProcessTest::startDocumentTakesTheKeyboard()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir dir;
    QFile lesson(dir.filePath(QStringLiteral("lesson.kvd")));
    QVERIFY(lesson.open(QIODevice::WriteOnly));
    QVERIFY(lesson.write("KVD-TEST-DOCUMENT\n") > 0);
    lesson.close();
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.start(appDir() + "/karvelo", {QStringLiteral("lesson.kvd")});
    QVERIFY(program.waitForStarted());
    Window window = 0;
    QTRY_VERIFY_WITH_TIMEOUT((window = m_x.findWindow(program.processId(), "lesson.kvd - KARVELO")) != 0, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_x.focus(), window, 10000);
    m_x.closeWindow(window);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
}

// A lesson double-clicked on the desktop while the running program shows a dialog: the second
// start hands it over and ends; once the teacher closes the dialog, a box of the running program
// says it was not opened, and nothing was opened behind the teacher's back.
void ShellProcessTest::lessonDoubleClickedDuringADialogIsTold()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir dir;
    for (const char *name : {"lesson.kvd", "other.kvd"}) {
        QFile lesson(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(lesson.open(QIODevice::WriteOnly));
        QVERIFY(lesson.write(kMarker) > 0);
    }
    QFile::remove(appDir() + "/facade.log");
    const QString karvelo = appDir() + "/karvelo";
    QProcess first;
    first.setWorkingDirectory(dir.path());
    first.start(karvelo, {QStringLiteral("lesson.kvd")});
    QVERIFY(first.waitForStarted());
    Window window = 0;
    QTRY_VERIFY_WITH_TIMEOUT((window = m_x.findWindow(first.processId(), "lesson.kvd - KARVELO")) != 0, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_x.focus(), window, 10000);
    m_x.typeCtrl(XK_o);
    Window dialog = 0;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = m_x.findWindow(first.processId(), "Open File")) != 0, 20000);

    QProcess second;
    second.setWorkingDirectory(dir.path());
    second.start(karvelo, {QStringLiteral("other.kvd")});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    // Not while the teacher still answers the dialog.
    QByteArray said;
    QTRY_VERIFY2_WITH_TIMEOUT((said += first.readAllStandardError()).contains("other.kvd"), said.constData(), 10000);
    QVERIFY(!m_x.findWindow(first.processId(), "KARVELO"));

    m_x.closeWindow(dialog);
    Window box = 0;
    QTRY_VERIFY_WITH_TIMEOUT((box = m_x.findWindow(first.processId(), "KARVELO")) != 0, 20000);
    QVERIFY(!m_x.findWindow(first.processId(), "Open File"));
    m_x.closeWindow(box);
    QTRY_VERIFY_WITH_TIMEOUT(!m_x.findWindow(first.processId(), "KARVELO"), 20000);
    QVERIFY(m_x.findWindow(first.processId(), "lesson.kvd - KARVELO"));
    QVERIFY(facadeLog().filter(QStringLiteral("other.kvd")).isEmpty());
    m_x.closeWindow(window);
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
}

// A lesson double-clicked while the login is up, in the first second of the program too: the
// second start finds the first and hands it over; once the teacher has logged in, a box of the
// running program names it, and nothing was opened unasked.
void ShellProcessTest::lessonHandedOverAtTheLoginIsTold()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir dir;
    QFile lesson(dir.filePath(QStringLiteral("lesson.kvd")));
    QVERIFY(lesson.open(QIODevice::WriteOnly));
    QVERIFY(lesson.write(kMarker) > 0);
    lesson.close();
    QFile::remove(appDir() + "/facade.log");
    const QString karvelo = appDir() + "/karvelo";
    QProcess first;
    first.start(karvelo, {});
    QVERIFY(first.waitForStarted());
    Window login = 0;
    QTRY_VERIFY_WITH_TIMEOUT((login = m_x.findWindow(first.processId(), "Load Window")) != 0, 20000);

    QProcess second;
    second.setWorkingDirectory(dir.path());
    second.start(karvelo, {QStringLiteral("lesson.kvd")});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    QByteArray said;
    QTRY_VERIFY2_WITH_TIMEOUT((said += first.readAllStandardError()).contains("lesson.kvd"), said.constData(), 10000);
    QVERIFY(!m_x.findWindow(first.processId(), "KARVELO"));

    // Return logs in as the guest, the name being empty.
    m_x.typeInto(login, XK_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!m_x.findWindow(first.processId(), "Load Window"), 20000);
    const Window box = awaitWindow(first, "KARVELO");
    QVERIFY2(box, "no box named the lesson handed over at the login");
    QVERIFY(facadeLog().contains(QStringLiteral("load Guest ")));
    QVERIFY(facadeLog().filter(QStringLiteral("openFile")).isEmpty());
    m_x.closeWindow(box);
    QTRY_VERIFY_WITH_TIMEOUT(!m_x.findWindow(first.processId(), "KARVELO"), 20000);
    // With no window manager the minimised window stays in view, small.
    const Window window = awaitWindow(first, "Untitle - KARVELO");
    QVERIFY(window);
    m_x.closeWindow(window);
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
}

int main(int argc, char **argv)
{
    int rc = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, {"ShellTestPelanor", "Options"}))
        return rc;
    const QString folder = PrivateAppFolder::folder();
    if (!QFile::rename(folder + "/ShellTestPelanor.so", folder + "/Pelanor.so")
        || !QFile::copy(QStringLiteral(KARVELO_BIN_DIR) + "/karvelo", folder + "/karvelo")) {
        qWarning("Cannot prepare the test drawing core and the program.");
        return 1;
    }
    QCoreApplication app(argc, argv);
    ShellProcessTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shellprocess.moc"
