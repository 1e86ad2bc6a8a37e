// The page strip while a 200-page document opens, one full rebuild of it and one page switch;
// then the tool-state refresh with every action of the refresh tables present, on pages
// holding 0, about 1,000 and about 10,000 objects; the timed auto-save's GUI pause on pages of
// 1,000 and 10,000 objects and the Tool menu's external tools. Prints its figures. Run under an X server
// from the program's folder (the real Pelanor.so beside it):  xvfb-run -a shell_bench
#include "idrawfacade.h"
#include "iexttooloptions.h"
#include "ioptionsmgr.h"
#include "iupdatefacade.h"
#include "mainwindow.h"
#include "qmyapplication.h"
#include "qpageobserverevent.h"
#include "qpagepreviewwidget.h"
#include "stubdrawpage.h"
#include "stubfacadebase.h"
#include "toolrefresh.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// A page whose thumbnail is read from its file each time, as a page that is not loaded does.
class FilePage : public StubDrawPageBase
{
public:
    explicit FilePage(const QString &file) : m_file(file) { }
    QString getPageTitle() const override { return QString(); }
    void drawPreview(QPainter *painter, QRectF rect, bool) override { painter->drawImage(rect, QImage(m_file)); }
    QString m_file;
};

class Document : public StubDrawFacadeBase
{
public:
    ~Document()
    {
        for (IDrawPage *page : std::as_const(m_pages))
            delete static_cast<FilePage *>(page);
    }
    void setPageObserver(QWidget *observer) override { m_observer = observer; }
    IUpdateFacade *getUpdateFacade() override { return &m_update; }
    int getPagesCount() override { return m_pages.size(); }
    const QList<IDrawPage *> &getPagesList() const override { return m_pages; }
    IDrawPage *getPageByIndex(int index, bool) override { return m_pages.value(index); }
    QSize getPageSize(int) override { return QSize(800, 600); }
    int getCurPageIndex() override { return m_current; }
    int selectPageByIndex(int index) override
    {
        m_current = index;
        notify(QPageObserverEvent::PageSelected, index);
        return index;
    }
    void notify(QPageObserverEvent::SubType type, int value)
    {
        QPageObserverEvent event(QEvent::Type(PageObserverEventType), type, value);
        QCoreApplication::sendEvent(m_observer, &event);
    }
    QList<IDrawPage *> m_pages;
    int m_current = 0;
    QWidget *m_observer = nullptr;
    StubUpdateFacadeBase m_update;
};

void benchStrip()
{
    QTemporaryDir dir;
    QImage thumb(100, 75, QImage::Format_RGB32);
    thumb.fill(Qt::white);
    QPainter(&thumb).drawLine(5, 5, 90, 60);
    const int pages = 200;
    Document document;
    QPagePreviewWidget strip(nullptr);
    strip.setViewMode(QListView::IconMode);
    strip.setGridSize(QSize(140, 100));
    strip.setIconSize(QSize(100, 75));
    strip.setResizeMode(QListView::Adjust);
    strip.resize(200, 700);
    strip.show();
    strip.setDrawFacade(&document);

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < pages; ++i) {
        const QString file = dir.filePath(QStringLiteral("thumb%1.png").arg(i));
        thumb.save(file);
        document.m_pages.append(new FilePage(file));
    }
    const qint64 files = clock.elapsed();
    // The core reports an opening as: a new document, then each page as it is read, then the
    // first page selected.
    clock.restart();
    document.notify(QPageObserverEvent::OpeningStarted, 0);
    QList<IDrawPage *> all = document.m_pages;
    document.m_pages = {all.first()};
    document.notify(QPageObserverEvent::NewDocument, 0);
    for (int i = 1; i < pages; ++i) {
        document.m_pages.append(all.at(i));
        document.notify(QPageObserverEvent::PageInserted, i);
    }
    document.notify(QPageObserverEvent::PageSelected, 0);
    QCoreApplication::processEvents();
    printf("strip: opening %d pages (events 0, 2 x %d, 5)   %6lld ms   (thumbnail files written in %lld ms)\n", pages,
        pages - 1, static_cast<long long>(clock.elapsed()), static_cast<long long>(files));
    clock.restart();
    strip.refresh();
    printf(
        "strip: one refresh() of %d pages                %6lld ms\n", pages, static_cast<long long>(clock.elapsed()));
    QElapsedTimer switchClock;
    switchClock.start();
    document.selectPageByIndex(120);
    const qint64 switchNs = switchClock.nsecsElapsed();
    printf("strip: one page switch                          %9.3f ms\n", switchNs / 1e6);
}

// Every action and button the refresh tables name, under one holder.
void fillHolder(QWidget *holder)
{
    using namespace ToolRefresh;
    for (const QList<Row> *table :
        {&toolBarTable(), &penTable(), &drawFileTable(), &eraserTable(), &beelineTable(), &geometriceTable(),
            &textTable(), &editFileTable(), &viewFileTable(), &formatFileTable(), &toolFileTable()}) {
        for (const Row &row : *table) {
            const QString key = QLatin1String(row.element);
            if (key.startsWith(QLatin1String("button:"))) {
                if (!holder->findChild<QToolButton *>(key.mid(7)))
                    (new QToolButton(holder))->setObjectName(key.mid(7));
                continue;
            }
            auto *action = new QAction(holder);
            action->setCheckable(true);
            // Rows name an object name or, for actions without one, the "member" property.
            action->setObjectName(key);
            action->setProperty("member", key);
        }
    }
}

void drawStrokes(IDrawFacade *facade, int count)
{
    // Small rectangles on a grid: shapes never join into one object as pen strokes may.
    for (int i = 0; i < count; ++i) {
        const QPointF at(5 + (i % 150) * 5.2, 5 + ((i / 150) % 110) * 5.3);
        facade->mousePressEvent(0, at, 0);
        facade->mouseMoveEvent(0, at + QPointF(2, 2), 0);
        facade->mouseReleaseEvent(0, at + QPointF(4, 4), 0);
    }
}

void benchRefresh()
{
    MainWindow window;
    if (!window.init()) {
        printf("shell_bench: the drawing core cannot be loaded: %s\n", qPrintable(window.errorString()));
        return;
    }
    window.drawFacade()->load(QStringLiteral("Guest"), QString());
    window.userLoaded();
    QWidget holder;
    fillHolder(&holder);
    QObject *menus = window.actionHolder();
    window.setActionHolder(&holder);
    window.slotGeometrice1();
    IDrawFacade *facade = window.drawFacade();
    int drawn = 0;
    for (int target : {0, 1000, 10000}) {
        QElapsedTimer drawing;
        drawing.start();
        drawStrokes(facade, target - drawn);
        drawn = target;
        if (target > 0)
            printf("(%d rectangles drawn through the core in %lld ms)\n", target,
                static_cast<long long>(drawing.elapsed()));
        IDrawPage *page = facade->getCurPage();
        const int objects = page ? page->getGraphicsCount() : -1;
        for (int round = 0; round < 3; ++round)
            window.updateToolBar();
        const int runs = 50;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < runs; ++i)
            window.updateToolBar();
        printf("updateToolBar(), %5d objects, none selected   %8.3f ms per call\n", objects,
            clock.nsecsElapsed() / 1e6 / runs);
    }
    printf("updateToolBar() with one or all objects selected: not measured; the drawing core does not select "
           "objects yet\n");
    facade->setFileModified(false);
    window.setActionHolder(menus);
    window.close();
}

double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The timed auto-save writes the page on a worker thread: what the pen feels is the GUI
// thread's pause, the call itself and the longest wait of an event until the write has ended
// and been taken back. Measured twice: a call made with no write running, and a call made
// while the write of the call before still runs (a large page on a busy machine, where the write
// takes longer than the pen waits between two saves).
void benchAutoSave()
{
    MainWindow window;
    if (!window.init()) {
        printf("shell_bench: the drawing core cannot be loaded: %s\n", qPrintable(window.errorString()));
        return;
    }
    window.drawFacade()->load(QStringLiteral("Guest"), QString());
    window.userLoaded();
    window.slotGeometrice1();
    IDrawFacade *facade = window.drawFacade();
    // The page's record file as the last write left it, the part a write writes last: each write
    // has one command more than the one before.
    auto recordFile = [facade] {
        IDrawPage *page = facade->getCurPage();
        const QFileInfo info(
            QStringLiteral("%1/page%2.osrec").arg(facade->getDocPath()).arg(page ? page->getPageId() : 0));
        return qMakePair(info.size(), info.lastModified());
    };
    // Runs the event loop, which sleeps between events as the program's does, until the record
    // file has changed `writes` times, then 300 ms more for the taking back; with no write, for
    // 1 s, which shows what the machine's load alone costs. The pause is the longest lateness of
    // a 2 ms timer: how long a pen event would have waited. A file quiet for 20 s after a change
    // ends it too (the first of two writes had ended before the second call).
    auto runUntilWritten = [&recordFile](int writes) {
        constexpr int beatMs = 2;
        QEventLoop loop;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(beatMs);
        double longest = 0;
        auto last = recordFile();
        int changes = 0;
        qint64 endedAt = -1;
        QElapsedTimer span;
        span.start();
        QElapsedTimer quiet;
        quiet.start();
        QElapsedTimer sinceBeat;
        sinceBeat.start();
        QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
            longest = std::max(longest, sinceBeat.nsecsElapsed() / 1e6 - beatMs);
            if (endedAt < 0 && writes == 0) {
                endedAt = 700;
            } else if (endedAt < 0) {
                const auto now = recordFile();
                if (now != last) {
                    last = now;
                    ++changes;
                    quiet.restart();
                }
                if (changes >= writes || (changes > 0 && quiet.elapsed() > 20000))
                    endedAt = span.elapsed();
            }
            if ((endedAt >= 0 && span.elapsed() >= endedAt + 300) || span.elapsed() > 120000)
                loop.quit();
            sinceBeat.restart();
        });
        beat.start();
        loop.exec();
        return longest;
    };
    auto call = [&window](double *cpu) {
        const double cpuBefore = cpuMs();
        QElapsedTimer clock;
        clock.start();
        window.slotSaveFileFirer();
        *cpu += cpuMs() - cpuBefore;
        return clock.nsecsElapsed() / 1e6;
    };
    auto report = [facade](const char *when, QList<double> pauses, double cpu) {
        std::sort(pauses.begin(), pauses.end());
        IDrawPage *page = facade->getCurPage();
        printf("slotSaveFileFirer(), %5d objects, %-17s GUI pause %8.3f ms median, %8.3f ms longest (call cpu "
               "%8.3f ms)\n",
            page ? page->getGraphicsCount() : -1, when, pauses.at(pauses.size() / 2), pauses.last(),
            cpu / pauses.size());
    };
    int drawn = 0;
    for (int target : {1000, 10000}) {
        drawStrokes(facade, target - drawn);
        drawn = target;
        const int runs = 5;
        QList<double> quiet;
        QList<double> idle;
        QList<double> behind;
        double idleCpu = 0;
        double behindCpu = 0;
        for (int i = 0; i < runs; ++i) {
            drawStrokes(facade, 1);
            ++drawn;
            quiet.append(runUntilWritten(0));

            // One more object before each call, so the page has something unsaved each time.
            drawStrokes(facade, 1);
            ++drawn;
            const double pause = call(&idleCpu);
            idle.append(std::max(pause, runUntilWritten(1)));

            drawStrokes(facade, 1);
            ++drawn;
            double first = 0;
            call(&first);
            drawStrokes(facade, 1);
            ++drawn;
            const double second = call(&behindCpu);
            behind.append(std::max(second, runUntilWritten(2)));
        }
        report("no call at all", quiet, 0);
        report("no write running", idle, idleCpu);
        report("behind a write", behind, behindCpu);
    }

    IExtToolOptions *tools = facade->getOptionsMgr() ? facade->getOptionsMgr()->getExtToolOptions() : nullptr;
    if (tools) {
        QList<tagLaunchToolInfo *> list;
        for (int i = 0; i < 50; ++i)
            list.append(new tagLaunchToolInfo {
                true, QStringLiteral("External tool number %1").arg(i), QStringLiteral("/usr/bin/true")});
        tools->writeTools(list, false);
        qDeleteAll(list);
        const int runs = 20;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < runs; ++i)
            window.addExtendTool();
        printf("addExtendTool(), %d tools                   %8.3f ms per call\n", window.extToolCount(),
            clock.nsecsElapsed() / 1e6 / runs);
        tools->writeTools({}, false);
    }
    facade->setFileModified(false);
    window.close();
}

} // namespace

int main(int argc, char **argv)
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    QMyApplication app(argc, argv);
    Q_INIT_RESOURCE(shell);
    // "autosave" runs only the auto-save and external-tool figures.
    const bool autoSaveOnly = argc > 1 && qstrcmp(argv[1], "autosave") == 0;
    if (!autoSaveOnly) {
        benchStrip();
        benchRefresh();
    }
    benchAutoSave();
    return 0;
}
