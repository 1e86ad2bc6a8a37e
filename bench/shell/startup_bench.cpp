// Start-up of the program as main() builds it for the guest, with a document on the command
// line: time since the process started to the window shown, to the first paint of page 1 and to
// the idle event loop once every page of the document has been read, with the processor time
// used and the peak memory at each point; then a turn to every page, each painted.
//
//   startup_bench                  generates the large handwriting document (200 pages x 200
//                                  strokes x 30 points) and opens it
//   startup_bench lesson.kvd       opens that file
//   startup_bench --empty          starts without a document
//   startup_bench --full-page N    generates one page of N strokes of 30 points and opens it
//   --screenshot FILE              also saves a picture of the screen once page 1 is painted
//   --keep FILE                    keeps the generated document as FILE, to open it again
//
// The start is measured in a process of its own, so that building the document costs it nothing.
// Run under an X server from the program's folder (the real plug-ins beside it):
//   xvfb-run -a -s "-screen 0 1920x1080x24" startup_bench
#include "../common/largedocument.h"
#include "idrawfacade.h"
#include "mainwindow.h"
#include "qform.h"
#include "qmyapplication.h"
#include "qpageobserverevent.h"
#include "qpagepreviewwidget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

// The shell's pictures; the macro declares a function that must not be in a namespace.
void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace {

// Milliseconds since the process started, so that library loading and the application object
// count too.
qint64 sinceStart()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    QFile stat(QStringLiteral("/proc/self/stat"));
    static qint64 startMs = -1;
    if (startMs < 0 && stat.open(QIODevice::ReadOnly)) {
        // Field 22 is the start time in clock ticks since boot; the command name may hold blanks.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        timespec boot {};
        clock_gettime(CLOCK_BOOTTIME, &boot);
        const qint64 offset = (qint64(boot.tv_sec) - now.tv_sec) * 1000 + (boot.tv_nsec - now.tv_nsec) / 1000000;
        startMs = fields.value(19).toLongLong() * 1000 / sysconf(_SC_CLK_TCK) - offset;
    }
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000 - startMs;
}

// The processor time the process used so far: on a busy machine the wall time says more about
// the other processes than about this one.
qint64 cpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

void report(const char *what, qint64 ms)
{
    std::printf("%-30s %6lld ms   cpu %6lld ms   peak %7.1f MiB\n", what, static_cast<long long>(ms),
        static_cast<long long>(cpuMs()), HandwritingPages::peakMemoryMiB());
    std::fflush(stdout);
}

// Counts the page observer's notices until the core says every page of the document is read.
class ReadWatcher : public QObject
{
public:
    bool allRead = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Type(PageObserverEventType)
            && static_cast<QPageObserverEvent *>(event)->m_subType == QPageObserverEvent::PagesRead)
            allRead = true;
        return QObject::eventFilter(watched, event);
    }
};

// Pages through the whole document as the Page Down key does, each page painted before the next
// turn: the mean and the longest turn, and the peak memory after the first and after the last.
void turnPages(MainWindow &window)
{
    IDrawFacade *facade = window.drawFacade();
    const int count = facade->getPagesCount();
    if (count < 2)
        return;
    double total = 0;
    double longest = 0;
    double peakAfterFirst = 0;
    for (int i = 1; i < count; ++i) {
        QElapsedTimer turn;
        turn.start();
        facade->selectNextPage();
        window.form()->repaint();
        const double ms = turn.nsecsElapsed() / 1e6;
        total += ms;
        longest = qMax(longest, ms);
        if (i == 1)
            peakAfterFirst = HandwritingPages::peakMemoryMiB();
    }
    std::printf("%-30s %6.1f ms mean, %6.1f ms longest, %d turns   peak %7.1f MiB after the first, %7.1f MiB "
                "after the last\n",
        "page turn", total / (count - 1), longest, count - 1, peakAfterFirst, HandwritingPages::peakMemoryMiB());
    std::fflush(stdout);
}

int measure(int argc, char **argv, const QString &document, const QString &screenshot)
{
    sinceStart();
    QMyApplication app(argc, argv);
    initShellResources();
    MainWindow window;
    if (!window.init()) {
        std::printf("startup_bench: the drawing core cannot be loaded: %s\n", qPrintable(window.errorString()));
        return 1;
    }
    ReadWatcher watcher;
    window.drawFacade()->load(QStringLiteral("Guest"), QString());
    window.userLoaded();
    window.slotToWindowMode();
    if (window.pagePreview())
        window.pagePreview()->installEventFilter(&watcher);
    report("window shown", sinceStart());
    if (!document.isEmpty()) {
        QString path;
        if (!MainWindow::isOpenableDocument(document, &path)) {
            std::printf("startup_bench: %s is not a document\n", qPrintable(document));
            return 1;
        }
        if (!window.openStartDocument(path))
            std::printf("startup_bench: %s did not open\n", qPrintable(path));
    } else {
        watcher.allRead = true;
    }
    window.form()->repaint();
    report("page 1 painted", sinceStart());
    if (!screenshot.isEmpty()) {
        QCoreApplication::processEvents();
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        const qint64 at = sinceStart();
        std::printf("screenshot at %lld ms: %s\n", static_cast<long long>(at),
            shot.save(screenshot) ? qPrintable(screenshot) : "NOT SAVED");
    }
    qint64 firstIdle = -1;
    // While the pages are read the event loop must stay free for input: the longest time between
    // two turns of it says how long an input event could have waited.
    QElapsedTimer sinceLastTurn;
    qint64 longestStall = 0;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (firstIdle < 0) {
            firstIdle = sinceStart();
            report("event loop first idle", firstIdle);
        } else {
            longestStall = qMax(longestStall, sinceLastTurn.elapsed());
        }
        sinceLastTurn.start();
        if (!watcher.allRead)
            return;
        poll.stop();
        report("every page read, idle", sinceStart());
        std::printf("%-30s %6lld ms\n", "longest event loop stall", static_cast<long long>(longestStall));
        turnPages(window);
        window.drawFacade()->setFileModified(false);
        window.close();
        app.quit();
    });
    poll.start();
    app.exec();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QString document;
    QString screenshot;
    bool child = false;
    bool empty = false;
    int fullPage = 0;
    QString keep;
    QStringList rest;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--measure"))
            child = true;
        else if (a == QLatin1String("--empty"))
            empty = true;
        else if (a == QLatin1String("--full-page") && i + 1 < argc)
            fullPage = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (a == QLatin1String("--keep") && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--screenshot") && i + 1 < argc)
            screenshot = QString::fromLocal8Bit(argv[++i]);
        else
            document = a;
    }
    if (child || empty)
        return measure(1, argv, empty ? QString() : document, screenshot);
    if (!document.isEmpty()) {
        QCoreApplication app(argc, argv);
        return LargeDocument::runChild({QStringLiteral("--measure"), document, "--screenshot", screenshot});
    }

    // The large document is built once, page by page, in this process; the start is measured in
    // a child.
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QList<HandwritingPages::Page> pages = fullPage > 0 ? HandwritingPages::loadStrokes(dir.path(), 1, fullPage)
                                                             : HandwritingPages::loadStrokes(dir.path());
    if (pages.isEmpty()) {
        std::printf("Cannot generate the handwriting strokes with %s\n", qPrintable(handwritingGenerator()));
        return 1;
    }
    QModuleLibrary library(QStringLiteral("Sombrix"));
    ISombrix *sombrix = LargeDocument::loadSombrix(library);
    if (!sombrix)
        return 1;
    const QString path = keep.isEmpty() ? dir.filePath("large.kvd") : QFileInfo(keep).absoluteFilePath();
    const LargeDocument::Saved built = LargeDocument::savePages(sombrix, pages, int(pages.size()), path, true);
    LargeDocument::releaseSombrix(sombrix);
    if (!built.made || !built.saved) {
        std::printf("Cannot make the large document\n");
        return 1;
    }
    std::printf("document: %lld pages, %lld bytes\n", qlonglong(pages.size()), QFileInfo(path).size());
    std::fflush(stdout);
    return LargeDocument::runChild({QStringLiteral("--measure"), path, "--screenshot", screenshot});
}
