// The window while the lesson is written, with the real drawing core: the save's progress stays up
// whatever the teacher presses, nothing reaches the lesson meanwhile, a close waits for the save's
// end, and what comes on the command port meanwhile is done after it or named before the program
// ends.
#include "closerequest.h"
#include "guestwindow.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "igraphicbase.h"
#include "mainwindow.h"
#include "qform.h"
#include "qpageobserverevent.h"
#include "shardrows.h"
#include "shelltesthelpers.h"
#include "tagresourceitem.h"

#include <QAbstractNativeEventFilter>

#include <QProgressBar>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// X names its events as Qt does.
#undef KeyPress
#undef KeyRelease

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <pthread.h>

namespace {

// The first open of a file whose path ends in g_openTail, on the program's own thread, runs
// g_onOpen: the moment a step begins to read the lesson.
char g_openTail[256] = {};
std::atomic<bool> g_openArmed {false};
pthread_t g_mainThread;
std::function<void()> g_onOpen;

void noteOpen(const char *path)
{
    if (!g_openArmed.load() || !path || !pthread_equal(pthread_self(), g_mainThread))
        return;
    const size_t length = std::strlen(path);
    const size_t tail = std::strlen(g_openTail);
    if (length < tail || std::memcmp(path + length - tail, g_openTail, tail) != 0)
        return;
    g_openArmed = false;
    g_onOpen();
}

using OpenFn = int (*)(const char *, int, ...);

mode_t openMode(int flags, va_list args)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

Display *xDisplay()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

// Escape through the X server, as the teacher presses it.
void pressEscape()
{
    Display *d = xDisplay();
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Escape), True, 0);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Escape), False, 0);
    XFlush(d);
}

// A window manager's close of window (its frame's button, Alt+F4): the message it sends.
void askToClose(QWidget *window)
{
    Display *d = xDisplay();
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = ::Window(window->winId());
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, event.xclient.window, False, NoEventMask, &event);
    XFlush(d);
}

// Counts the window manager's close requests the program takes from the X server.
class CloseRequestsSeen : public QAbstractNativeEventFilter
{
public:
    CloseRequestsSeen() { qApp->installNativeEventFilter(this); }
    int count = 0;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (CloseRequest::requestedWindow(eventType, message))
            ++count;
        return false;
    }
};

// Message boxes as they come and go: "+name" shown, "-name" hidden.
class BoxesSeen : public QObject
{
public:
    BoxesSeen() { qApp->installEventFilter(this); }
    QStringList log;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (!box || event->spontaneous() || (event->type() != QEvent::Show && event->type() != QEvent::Hide))
            return false;
        // A box's placement hands it its show once more.
        const QString entry
            = (event->type() == QEvent::Show ? QStringLiteral("+") : QStringLiteral("-")) + box->objectName();
        if (log.isEmpty() || log.constLast() != entry)
            log << entry;
        return false;
    }
};

void sendToPort(const QByteArray &payload)
{
    QUdpSocket sender;
    sender.writeDatagram(payload, QHostAddress::LocalHost, 4444);
}

// Counts the Escape presses the program takes from the X server.
class EscapeSeen : public QObject
{
public:
    EscapeSeen() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && event->spontaneous()
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            ++count;
        return false;
    }
};

// Runs step once, from inside the first file work that shows a progress, as its bar first moves:
// the work waits while the step runs its own checks.
class DuringFileWork : public QObject
{
public:
    // Unless anyProgress, only a progress shown while the window counts its file work.
    DuringFileWork(MainWindow *window, std::function<void(QProgressDialog *)> step, bool anyProgress = false)
        : m_window(window), m_step(std::move(step)), m_anyProgress(anyProgress)
    {
        qApp->installEventFilter(this);
    }
    bool ran = false;
    QString label;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *progress = qobject_cast<QProgressDialog *>(watched);
        if (event->type() != QEvent::Show || !progress || m_watched
            || !(m_anyProgress || m_window->isFileWorkRunning()))
            return false;
        m_watched = progress;
        auto *bar = progress->findChild<QProgressBar *>();
        if (bar)
            connect(bar, &QProgressBar::valueChanged, this, [this, progress] {
                if (ran)
                    return;
                ran = true;
                label = progress->labelText();
                m_step(progress);
            });
        return false;
    }

private:
    MainWindow *m_window;
    std::function<void(QProgressDialog *)> m_step;
    const bool m_anyProgress;
    QPointer<QProgressDialog> m_watched;
};

} // namespace

extern "C" __attribute__((visibility("default"))) int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = openMode(flags, args);
    va_end(args);
    noteOpen(path);
    static const auto real = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
    return real(path, flags, mode);
}

extern "C" __attribute__((visibility("default"))) int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = openMode(flags, args);
    va_end(args);
    noteOpen(path);
    static const auto real = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open64"));
    return real(path, flags, mode);
}

class ShellSaveWaitTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nothingReachesTheLessonDuringASave_data();
    void nothingReachesTheLessonDuringASave();
    void commandsDuringASaveRunAfterIt();
    void handOverDuringTheClosesSaveIsNamed();
    void openShowsItsProgressBeforeReading();
    void boxDuringFileWorkTakesKeysAndClicks_data();
    void boxDuringFileWorkTakesKeysAndClicks();
    void closeDuringFileWorkComesAfter_data();
    void closeDuringFileWorkComesAfter();
    void saveWithoutThemIsFileWork();
    void ctrlReleasedDuringASaveIsNotHeld_data();
    void ctrlReleasedDuringASaveIsNotHeld();

private:
    // A lesson saved under a name, with one stroke drawn since.
    void modifiedLesson(const QString &path, int pages = 1);
    void drawOneStroke();
    int objectsOnPage() const
    {
        IDrawPage *page = m_window->drawFacade() ? m_window->drawFacade()->getCurPage() : nullptr;
        return page ? page->getGraphicsCount() : -1;
    }
    // The strokes of the first page of the lesson file at path, read by a window of its own.
    int strokesInFile(const QString &path);

    MainWindow *m_window = nullptr;
};

void ShellSaveWaitTest::init()
{
    m_window = newGuestWindow();
    QVERIFY(m_window);
    m_window->slotToWindowMode();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void ShellSaveWaitTest::cleanup()
{
    if (m_window && m_window->isVisible())
        closeGuestWindow(m_window);
    delete m_window;
    m_window = nullptr;
}

void ShellSaveWaitTest::drawOneStroke()
{
    m_window->slotNormalPen1();
    const int before = objectsOnPage();
    drawStroke(m_window->form(), QPoint(60, 60 + 20 * before), QPoint(200, 80 + 20 * before));
    QCOMPARE(objectsOnPage(), before + 1);
}

void ShellSaveWaitTest::modifiedLesson(const QString &path, int pages)
{
    for (int i = 1; i < pages; ++i)
        QVERIFY(m_window->drawFacade()->insertPage(i));
    m_window->drawFacade()->selectPageByIndex(0);
    drawOneStroke();
    {
        ModalAnswer<QFileDialog> dialog([path](QFileDialog *d) {
            selectFileName(d, path);
            static_cast<QDialog *>(d)->accept();
        });
        QVERIFY(m_window->saveFileAs());
    }
    QVERIFY(!m_window->drawFacade()->isFileModified());
    drawOneStroke();
    QVERIFY(m_window->drawFacade()->isFileModified());
}

int ShellSaveWaitTest::strokesInFile(const QString &path)
{
    MainWindow *reader = newGuestWindow();
    if (!reader)
        return -1;
    reader->slotToWindowMode();
    int strokes = -1;
    if (reader->openDocument(path, reader)) {
        IDrawPage *page = reader->drawFacade()->getCurPage();
        strokes = page ? page->getGraphicsCount() : -1;
    }
    closeGuestWindow(reader);
    return strokes;
}

void ShellSaveWaitTest::nothingReachesTheLessonDuringASave_data()
{
    QTest::addColumn<QString>("way");
    newRow("Ctrl+S") << "Ctrl+S";
    newRow("Save As") << "Save As";
    newRow("the close's question") << "close";
    newRow("New's question") << "New";
}

// During the save the teacher presses Escape, draws, undoes and closes the window: the progress
// stays, the lesson is as the save found it, and the close comes once the save is done.
void ShellSaveWaitTest::nothingReachesTheLessonDuringASave()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, way);
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    const QString copy = dir.filePath(QStringLiteral("copy.kvd"));
    modifiedLesson(lesson);
    const QString target = way == QLatin1String("Save As") ? copy : lesson;

    EscapeSeen escapes;
    bool progressStayed = false;
    int strokesAfterInput = -1;
    bool closeRefused = false;
    DuringFileWork during(m_window, [&](QProgressDialog *progress) {
        QVERIFY(QTest::qWaitForWindowExposed(progress));
        progress->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), progress);
        pressEscape();
        QTRY_VERIFY(escapes.count > 0);
        progressStayed = progress->isVisible() && QApplication::activeModalWidget() == progress;
        // Whatever reaches the page meanwhile: a stroke, an undo.
        drawStroke(m_window->form(), QPoint(60, 300), QPoint(300, 320));
        QTest::keySequence(m_window->form(), QKeySequence(QStringLiteral("Ctrl+Z")));
        strokesAfterInput = objectsOnPage();
        closeRefused = !m_window->close() && m_window->drawFacade() && m_window->isVisible();
    });
    ModalAnswer<QFileDialog> saveAs([copy](QFileDialog *d) {
        selectFileName(d, copy);
        static_cast<QDialog *>(d)->accept();
    });
    BoxAnswer question(QMessageBox::Save);
    NamedBoxAnswer failures(QStringLiteral("saveFailedBox"));
    if (way == QLatin1String("Ctrl+S"))
        m_window->slotSave();
    else if (way == QLatin1String("Save As"))
        m_window->saveFileAs();
    else if (way == QLatin1String("close"))
        m_window->close();
    else
        m_window->slotNew();

    QVERIFY(during.ran);
    QCOMPARE(failures.texts, QStringList());
    QCOMPARE(during.label, QStringLiteral("Save files..."));
    QVERIFY(progressStayed);
    QCOMPARE(strokesAfterInput, 2);
    if (way != QLatin1String("close"))
        QVERIFY(closeRefused);
    // The close asked for during the save comes after it, with nothing left to ask.
    QTRY_VERIFY(!m_window->isVisible());
    QCOMPARE(question.count, way == QLatin1String("close") || way == QLatin1String("New") ? 1 : 0);
    QCOMPARE(strokesInFile(target), 2);
}

// Page commands sent during a save run after it, in the order they came.
void ShellSaveWaitTest::commandsDuringASaveRunAfterIt()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    modifiedLesson(lesson, 3);
    QCOMPARE(m_window->drawFacade()->getCurPageIndex(), 0);
    const QList<QUdpSocket *> ports = m_window->findChildren<QUdpSocket *>();
    QVERIFY(!ports.isEmpty());

    DuringFileWork during(m_window, [&](QProgressDialog *) {
        // The last page, then the one before it: taken in another order they end elsewhere.
        sendToPort("ToolID:9");
        sendToPort("ToolID:7");
        QTRY_VERIFY(std::none_of(ports.cbegin(), ports.cend(), [](QUdpSocket *s) { return s->hasPendingDatagrams(); }));
        QCOMPARE(m_window->drawFacade()->getCurPageIndex(), 0);
    });
    m_window->slotSave();
    QVERIFY(during.ran);
    QVERIFY(!m_window->drawFacade()->isFileModified());
    QTRY_COMPARE(m_window->drawFacade()->getCurPageIndex(), 1);
}

// A lesson handed over while the close's save runs is named before the program ends.
void ShellSaveWaitTest::handOverDuringTheClosesSaveIsNamed()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    const QString other = dir.filePath(QStringLiteral("other.kvd"));
    modifiedLesson(lesson);
    QVERIFY(QFile::copy(lesson, other));
    const QList<QUdpSocket *> ports = m_window->findChildren<QUdpSocket *>();

    DuringFileWork during(m_window, [&](QProgressDialog *) {
        sendToPort(QFile::encodeName(other));
        QTRY_VERIFY(std::none_of(ports.cbegin(), ports.cend(), [](QUdpSocket *s) { return s->hasPendingDatagrams(); }));
    });
    BoxAnswer question(QMessageBox::Save);
    NamedBoxAnswer notice(QStringLiteral("handOverNotice"));
    m_window->close();
    QVERIFY(during.ran);
    QCOMPARE(question.count, 1);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(notice.texts.size(), 1);
    QVERIFY2(notice.texts.constFirst().contains(QStringLiteral("other.kvd")), qPrintable(notice.texts.constFirst()));
}

// The lesson named on the command line: its progress is on the screen before the open reads a
// byte of it, however long the reading then takes.
void ShellSaveWaitTest::openShowsItsProgressBeforeReading()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    modifiedLesson(lesson);
    m_window->drawFacade()->setFileModified(false);

    bool read = false;
    bool shown = false;
    g_onOpen = [&] {
        read = true;
        auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        shown = progress && progress->isVisible() && progress->windowHandle()->isExposed();
    };
    std::strncpy(g_openTail, "/lesson.kvd", sizeof(g_openTail) - 1);
    g_openArmed = true;
    const bool opened = m_window->openStartDocument(lesson);
    g_openArmed = false;
    QVERIFY(opened);
    QVERIFY(read);
    QVERIFY(shown);
}

void ShellSaveWaitTest::boxDuringFileWorkTakesKeysAndClicks_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("key"); // 0: a click on the box's button
    for (const char *road : {"open", "save", "close's save", "hand-over"}) {
        addRow("%s, Return", road) << road << int(Qt::Key_Return);
        addRow("%s, a click", road) << road << 0;
    }
    newRow("open, Escape") << "open" << int(Qt::Key_Escape);
    newRow("open, Space") << "open" << int(Qt::Key_Space);
}

// A box raised while the lesson is read or written takes the teacher's keys and clicks, the
// window's input held as ever: the damaged lesson's box during its open (from the File menu or
// handed over), and the same box raised by the core's report while a save's progress runs.
void ShellSaveWaitTest::boxDuringFileWorkTakesKeysAndClicks()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, road);
    QFETCH(int, key);
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    const QString damaged = dir.filePath(QStringLiteral("Broken.kvd"));
    QFile text(damaged);
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("a text file, not a lesson\n") > 0);
    text.close();
    const bool saving = road.contains(QLatin1String("save"));
    if (saving)
        modifiedLesson(lesson);

    DuringFileWork during(m_window, [&](QProgressDialog *) {
        if (saving)
            QCoreApplication::postEvent(m_window->form(), new QEvent(QEvent::Type(DamagedFileEventType)));
    });
    NamedBoxAnswer told(QStringLiteral("damagedFileBox"), key);
    QList<bool> held;
    told.onShown = [&](QMessageBox *) { held << m_window->isFileWorkRunning(); };
    BoxAnswer question(QMessageBox::Save);
    if (road == QLatin1String("open")) {
        QVERIFY(!m_window->openDocument(damaged, m_window));
    } else if (road == QLatin1String("save")) {
        m_window->slotSave();
    } else if (road == QLatin1String("close's save")) {
        QVERIFY(m_window->close());
    } else {
        sendToPort(QFile::encodeName(damaged));
        QTRY_COMPARE(told.texts.size(), 1);
        QTRY_VERIFY(!m_window->isFileWorkRunning());
    }
    QCOMPARE(told.texts.size(), 1);
    QCOMPARE(told.unanswered, 0);
    QCOMPARE(held, QList<bool> {true});
    if (saving) {
        QVERIFY(during.ran);
        QCOMPARE(question.count, road == QLatin1String("close's save") ? 1 : 0);
        QCOMPARE(strokesInFile(lesson), 2);
    }
    QCOMPARE(m_window->isVisible(), road != QLatin1String("close's save"));
}

void ShellSaveWaitTest::closeDuringFileWorkComesAfter_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("fromWindowManager");
    for (const char *road : {"Ctrl+S", "open", "failing save"}) {
        addRow("%s, the window's close", road) << road << false;
        addRow("%s, the window manager's close", road) << road << true;
    }
}

// A close asked for while the lesson is read or written, by the program or by the window
// manager (the frame's button, Alt+F4), comes once the work and the boxes it raised are done,
// with the question it asks then. The progress's own close is refused: it stays to the end.
void ShellSaveWaitTest::closeDuringFileWorkComesAfter()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, road);
    QFETCH(bool, fromWindowManager);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("lessons"));
    QVERIFY(QDir().mkpath(folder));
    const QString lesson = folder + QStringLiteral("/lesson.kvd");
    modifiedLesson(lesson);
    const bool open = road == QLatin1String("open");
    const bool failing = road == QLatin1String("failing save");
    CloseRequestsSeen requests;
    bool refused = false;
    bool progressStayed = false;
    DuringFileWork during(
        m_window,
        [&](QProgressDialog *progress) {
            // The save cannot be made: its folder is gone.
            if (failing)
                QVERIFY(QDir(folder).removeRecursively());
            if (fromWindowManager) {
                askToClose(m_window);
                askToClose(progress);
                QTRY_COMPARE(requests.count, 2);
            } else {
                QVERIFY(!m_window->close());
                QVERIFY(!progress->close());
            }
            refused = m_window->isVisible() && m_window->drawFacade();
            progressStayed = progress->isVisible() && QApplication::activeModalWidget() == progress;
        },
        true);
    BoxesSeen boxes;
    NamedBoxAnswer failures(QStringLiteral("saveFailedBox"));
    BoxAnswer question(QMessageBox::Discard);
    if (open) {
        m_window->drawFacade()->setFileModified(false);
        QVERIFY(m_window->openDocument(lesson, m_window));
    } else {
        m_window->slotSave();
    }
    QVERIFY(during.ran);
    QVERIFY(refused);
    QVERIFY(progressStayed);
    QTRY_VERIFY(!m_window->isVisible());
    if (failing) {
        // The failure is told first, the question comes once it is answered.
        QCOMPARE(
            boxes.log, (QStringList {"+saveFailedBox", "-saveFailedBox", "+modifiedQuestion", "-modifiedQuestion"}));
        QCOMPARE(question.count, 1);
    } else {
        QCOMPARE(boxes.log, QStringList());
        QCOMPARE(question.count, 0);
    }
}

// "Save without them" saves as every save does: under its progress, the window's input held.
void ShellSaveWaitTest::saveWithoutThemIsFileWork()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    IDrawFacade *facade = m_window->drawFacade();
    for (const char *name : {"notes.txt", "plan.txt"})
        QVERIFY(attachNewFile(facade, dir.filePath(QString::fromLatin1(name)), name));
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY(m_window->openDocument(lesson, m_window));
    drawOneStroke();
    // Something planted a link where the lesson's attachment was: the save cannot carry it.
    const QString attachment = facade->getDocPath() + QStringLiteral("/attachments/notes.txt");
    QVERIFY(QFile::remove(attachment));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("plan.txt")), attachment));

    NamedBoxAnswer failures(QStringLiteral("saveFailedBox"));
    failures.buttonName = QStringLiteral("saveWithoutButton");
    // Each save's progress, and whether the window's input was held while it was up.
    QStringList progresses;
    bool clicked = false;
    failures.onShown = [&](QMessageBox *) { clicked = true; };
    class ProgressSeen : public QObject
    {
    public:
        ProgressSeen(MainWindow *window, bool *clicked, QStringList *seen)
            : m_window(window), m_clicked(clicked), m_seen(seen)
        {
            qApp->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && *m_clicked)
                if (auto *progress = qobject_cast<QProgressDialog *>(watched))
                    *m_seen << progress->labelText() + (m_window->isFileWorkRunning() ? " (held)" : " (not held)");
            return false;
        }

    private:
        MainWindow *m_window;
        bool *m_clicked;
        QStringList *m_seen;
    } seen(m_window, &clicked, &progresses);
    m_window->slotSave();
    QTRY_VERIFY(!facade->isFileModified());
    QCOMPARE(failures.texts.size(), 1);
    QCOMPARE(failures.unanswered, 0);
    QCOMPARE(progresses, QStringList {"Save files... (held)"});
    QVERIFY(fileBytes(lesson).contains("attachments/plan.txt"));
}

void ShellSaveWaitTest::ctrlReleasedDuringASaveIsNotHeld_data()
{
    QTest::addColumn<QString>("then");
    newRow("an arrow key nudges the selection") << "arrow";
    newRow("a click selects one object") << "click";
}

// Ctrl+S with the selection tool: Ctrl is let go while the save's progress is up, so the view
// never hears its release; the page then takes keys and clicks as without Ctrl.
void ShellSaveWaitTest::ctrlReleasedDuringASaveIsNotHeld()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, then);
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    modifiedLesson(lesson);
    QList<IGraphicBase *> strokes;
    m_window->drawFacade()->getCurPage()->getAllGraphics(strokes, false);
    QCOMPARE(strokes.size(), 2);
    m_window->slotArrow();
    QForm *view = m_window->form();
    const auto clickOn = [view](IGraphicBase *stroke) {
        const QRectF bound = stroke->getGraphicBound();
        QTest::mouseClick(
            view, Qt::LeftButton, Qt::NoModifier, QPointF(bound.center().x(), bound.center().y()).toPoint());
    };
    clickOn(strokes.at(0));
    const QRectF before = strokes.at(0)->getGraphicBound();

    QWindow *window = m_window->windowHandle();
    DuringFileWork during(m_window, [&](QProgressDialog *progress) {
        QTest::keyRelease(progress->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyRelease(progress->windowHandle(), Qt::Key_Control, Qt::NoModifier);
    });
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    view->setFocus();
    QTest::keyPress(window, Qt::Key_Control, Qt::NoModifier);
    QTest::keyPress(window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(during.ran);
    QTRY_VERIFY(!m_window->isFileWorkRunning());
    QVERIFY(!m_window->drawFacade()->isFileModified());

    if (then == QLatin1String("arrow")) {
        QTest::keyClick(window, Qt::Key_Left);
        QCOMPARE(strokes.at(0)->getGraphicBound(), before.translated(-10, 0));
    } else {
        clickOn(strokes.at(1));
        m_window->drawFacade()->doDelete();
        QList<IGraphicBase *> left;
        m_window->drawFacade()->getCurPage()->getAllGraphics(left, false);
        QCOMPARE(left, QList<IGraphicBase *> {strokes.at(0)});
    }
}

int main(int argc, char **argv)
{
    g_mainThread = pthread_self();
    return runWindowTest<ShellSaveWaitTest>(argc, argv);
}

#include "tst_shellsavewait.moc"
