// Packaged save and open of a large document (200 pages x 200 strokes x 30 points), and a
// working save of one changed page in it. Each phase runs once and reports its wall time and
// the peak resident memory reached during it.

#include "iwbfrontpage.h"
#include "iwbobject.h"
#include "iwbrecordpage.h"
#include "qfolvaneument.h"
#include "temproot.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Stroke
{
    QColor color;
    float width = 1.0f;
    QList<QPointF> points;
    QList<float> widths;
};
using Page = QList<Stroke>;

QList<Page> g_pages;
QString g_strPackage;
QFolvaneument *g_pWritten = nullptr;
QFolvaneument *g_pOpened = nullptr;

// The kernel's peak-RSS mark, reset so that each phase reports its own peak.
void resetPeakMemory()
{
    QFile refs("/proc/self/clear_refs");
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

double peakMemoryMiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Runs one phase once, timing only the phase itself.
template<typename Setup, typename Phase>
void runPhase(benchmark::State &state, const char *name, Setup setup, Phase phase)
{
    for (auto _ : state) {
        state.PauseTiming();
        setup();
        resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        state.ResumeTiming();
        phase();
        state.PauseTiming();
        const double ms = timer.nsecsElapsed() / 1e6;
        const double peak = peakMemoryMiB();
        state.counters["peak_MiB"] = peak;
        std::printf("%-26s %10.1f ms   peak %8.1f MiB\n", name, ms, peak);
        state.ResumeTiming();
    }
}

bool loadStrokes(const QString &jsonPath)
{
    QProcess gen;
    gen.start("python3", {KARVELO_HANDWRITING, "--preset", "large", "--json", jsonPath});
    if (!gen.waitForFinished(600000) || gen.exitCode() != 0)
        return false;
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonArray pages = QJsonDocument::fromJson(file.readAll()).object().value("pages").toArray();
    for (const QJsonValue &pageValue : pages) {
        Page page;
        const QJsonArray strokes = pageValue.toArray();
        for (const QJsonValue &strokeValue : strokes) {
            const QJsonObject obj = strokeValue.toObject();
            Stroke stroke;
            stroke.color = QColor(obj.value("color").toString().left(7));
            stroke.width = float(obj.value("width").toDouble());
            const QJsonArray points = obj.value("points").toArray();
            const QJsonArray pressure = obj.value("pressure").toArray();
            for (int i = 0; i < points.size(); ++i) {
                const QJsonArray p = points[i].toArray();
                stroke.points << QPointF(p[0].toDouble(), p[1].toDouble());
                stroke.widths << float(stroke.width * pressure.at(i).toDouble(1.0));
            }
            page << stroke;
        }
        g_pages << page;
    }
    return !g_pages.isEmpty();
}

void writeStroke(IWBFrontPage *page, Stroke &stroke, int gid)
{
    IWBObject *object = page->newWBObject("path");
    object->setClass("normalpen");
    object->setgid(gid);
    object->setStroke(stroke.color);
    object->setStrokeWidth(stroke.width);
    object->setPoints(stroke.points, stroke.widths, true);
    object->release();
}

void writePage(IFolvaneument *doc, int index, Page &page)
{
    const int id = index + 1;
    IWBFrontPage *front = doc->insertFrontPage(index, id);
    front->setPageSize(QSize(800, 1130));
    front->setForeground(true);
    for (int i = 0; i < page.size(); ++i)
        writeStroke(front, page[i], i + 1);
    front->setMaxGraphicId(page.size());
    front->saveFile();
    front->release();
    IWBRecordPage *record = doc->insertRecPage(index, id);
    record->setClass("page");
    record->saveFile();
    record->release();
}

void releaseDoc(QFolvaneument *&doc)
{
    if (doc)
        doc->release(false);
    doc = nullptr;
}

void BM_WritePages(benchmark::State &state)
{
    runPhase(
        state, "page writing",
        [] {
            releaseDoc(g_pWritten);
            g_pWritten = new QFolvaneument;
            g_pWritten->newFile(karveloTempRoot() + "written", false);
        },
        [] {
            for (int i = 0; i < g_pages.size(); ++i)
                writePage(g_pWritten, i, g_pages[i]);
        });
}

void BM_Compress(benchmark::State &state)
{
    runPhase(
        state, "compression (zip)", [] {},
        [] {
            if (!g_pWritten || !g_pWritten->saveFile(g_strPackage, true))
                std::printf("zip failed\n");
        });
    std::printf("%-26s %10.1f MiB\n", "package size", QFileInfo(g_strPackage).size() / 1048576.0);
}

void BM_Unpack(benchmark::State &state)
{
    runPhase(
        state, "disk (unzip and open)",
        [] {
            releaseDoc(g_pWritten);
            releaseDoc(g_pOpened);
            g_pOpened = new QFolvaneument;
        },
        [] {
            if (!g_pOpened->openFile(g_strPackage))
                std::printf("open failed\n");
        });
}

void BM_ReadPages(benchmark::State &state)
{
    runPhase(
        state, "page reading", [] {},
        [] {
            qint64 points = 0;
            for (int i = 0; g_pOpened && i < g_pOpened->getPagesCount(); ++i) {
                int id = 0;
                IWBFrontPage *page = g_pOpened->getPageByIndex(i, id);
                for (IWBObject *obj = page ? page->getFirstWBObject() : nullptr; obj; obj = page->getNextWBObject()) {
                    QList<QPointF> pts;
                    obj->getPoints(pts);
                    points += pts.size();
                    obj->release();
                }
                if (page)
                    page->release();
            }
            benchmark::DoNotOptimize(points);
        });
}

void BM_WorkingSaveOnePage(benchmark::State &state)
{
    runPhase(
        state, "working save of one page", [] {},
        [] {
            IWBFrontPage *page = g_pOpened ? g_pOpened->getPageById(100) : nullptr;
            if (!page)
                return;
            writeStroke(page, g_pages[0][0], 1000);
            page->saveFile();
            page->release();
            g_pOpened->saveFile(QString(), false);
        });
    releaseDoc(g_pOpened);
}

} // namespace

int main(int argc, char **argv)
{
    // Never touch the user's own working folders.
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!loadStrokes(home.filePath("large.json"))) {
        std::fprintf(stderr, "could not generate the handwriting document\n");
        return 1;
    }
    g_strPackage = home.filePath("large.kvd");
    for (auto *bench : {benchmark::RegisterBenchmark("package/write_pages", BM_WritePages),
             benchmark::RegisterBenchmark("package/compress", BM_Compress),
             benchmark::RegisterBenchmark("package/unpack", BM_Unpack),
             benchmark::RegisterBenchmark("package/read_pages", BM_ReadPages),
             benchmark::RegisterBenchmark("package/working_save_one_page", BM_WorkingSaveOnePage)})
        bench->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    releaseDoc(g_pWritten);
    releaseDoc(g_pOpened);
    return 0;
}
