// The window while the lesson is written, with the real drawing core: the save's progress stays up
// whatever the teacher presses, nothing reaches the lesson meanwhile, a close waits for the save's
// end, and what comes on the command port meanwhile is done after it or named before the program
// ends.
#include "guestwindow.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "mainwindow.h"
#include "qform.h"
#include "shelltesthelpers.h"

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
    DuringFileWork(MainWindow *window, std::function<void(QProgressDialog *)> step)
        : m_window(window), m_step(std::move(step))
    {
        qApp->installEventFilter(this);
    }
    bool ran = false;
    QString label;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *progress = qobject_cast<QProgressDialog *>(watched);
        if (event->type() != QEvent::Show || !progress || m_watched || !m_window->isFileWorkRunning())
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
    QTest::newRow("Ctrl+S") << "Ctrl+S";
    QTest::newRow("Save As") << "Save As";
    QTest::newRow("the close's question") << "close";
    QTest::newRow("New's question") << "New";
}

// During the save the teacher presses Escape, draws, undoes and closes the window: the progress
// stays, the lesson is as the save found it, and the close comes once the save is done.
void ShellSaveWaitTest::nothingReachesTheLessonDuringASave()
{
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

int main(int argc, char **argv)
{
    g_mainThread = pthread_self();
    return runWindowTest<ShellSaveWaitTest>(argc, argv);
}

#include "tst_shellsavewait.moc"
