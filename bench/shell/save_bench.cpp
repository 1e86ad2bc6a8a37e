// A save from the program's tool bar against the drawing core's own save of the same document:
// the lesson opened in the real window, every page read, one stroke drawn, then Save as the tool
// bar runs it (progress dialog and all) until the file on disk stops changing; then one more
// stroke and the core's packaged save alone. Each `runs` times, the median and the range; the
// first Save after the open, which finds no package kept from an earlier save, also on its own.
//   save_bench lesson.kvd [runs]
// Run under an X server from the program's folder (the real plug-ins beside it):
//   xvfb-run -a -s "-screen 0 1920x1080x24" save_bench lesson.kvd
// The lesson is copied first: the original is never written.
#include "idrawfacade.h"
#include "mainwindow.h"
#include "qmyapplication.h"
#include "qpageobserverevent.h"
#include "qpagepreviewwidget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace {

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

// One short stroke drawn through the core at a place that moves with `n`.
void drawStroke(IDrawFacade *facade, int n)
{
    const QPointF at(100 + (n % 20) * 20, 100 + (n / 20) * 20);
    facade->mousePressEvent(0, at, 0);
    for (int i = 1; i <= 10; ++i)
        facade->mouseMoveEvent(0, at + QPointF(i, i % 3), 0);
    facade->mouseReleaseEvent(0, at + QPointF(10, 0), 0);
}

// Milliseconds from `start` until the file's size and time have not changed for 300 ms.
double untilStill(const QString &path, const QElapsedTimer &start)
{
    QFileInfo info(path);
    qint64 size = -1;
    QDateTime time;
    double changedAt = start.nsecsElapsed() / 1e6;
    QElapsedTimer still;
    still.start();
    while (still.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
        info.refresh();
        if (info.size() != size || info.lastModified() != time) {
            size = info.size();
            time = info.lastModified();
            changedAt = start.nsecsElapsed() / 1e6;
            still.restart();
        }
    }
    return changedAt;
}

void printRuns(const char *what, QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s %8.0f ms median (%.0f-%.0f)\n", what, ms.at(ms.size() / 2), ms.first(), ms.last());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QMyApplication app(argc, argv);
    initShellResources();
    if (argc < 2) {
        std::printf("usage: save_bench lesson.kvd [runs]\n");
        return 1;
    }
    const int runs = argc > 2 ? qMax(1, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    const QString path = dir.filePath("lesson.kvd");
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), path)) {
        std::printf("save_bench: cannot copy %s\n", argv[1]);
        return 1;
    }
    MainWindow window;
    if (!window.init()) {
        std::printf("save_bench: the drawing core cannot be loaded: %s\n", qPrintable(window.errorString()));
        return 1;
    }
    ReadWatcher watcher;
    IDrawFacade *facade = window.drawFacade();
    facade->load(QStringLiteral("Guest"), QString());
    window.userLoaded();
    window.slotToWindowMode();
    if (window.pagePreview())
        window.pagePreview()->installEventFilter(&watcher);
    if (!window.openStartDocument(path)) {
        std::printf("save_bench: %s did not open\n", qPrintable(path));
        return 1;
    }
    while (!watcher.allRead)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    untilStill(path, QElapsedTimer());
    std::printf("%d pages, %lld bytes\n", facade->getPagesCount(), QFileInfo(path).size());

    QList<double> program, core, returned;
    int strokes = 0;
    for (int run = 0; run < runs; ++run) {
        drawStroke(facade, strokes++);
        QElapsedTimer clock;
        clock.start();
        window.slotSave();
        returned.append(clock.nsecsElapsed() / 1e6);
        program.append(untilStill(path, clock));

        drawStroke(facade, strokes++);
        clock.start();
        if (facade->saveFile(QString(), true, nullptr) != 0)
            std::printf("save_bench: the core's save failed\n");
        core.append(clock.nsecsElapsed() / 1e6);
        untilStill(path, clock);
    }
    std::printf("%-44s %8.0f ms (returned after %.0f ms)\n", "first Save after the open, until still", program.first(),
        returned.first());
    printRuns("Save from the tool bar, until the file is still", program);
    printRuns("Save from the tool bar, until it returns", returned);
    printRuns("the core's packaged save alone", core);
    facade->setFileModified(false);
    window.close();
    return 0;
}
