// Packaged save and open of a large handwritten document (pages x 200 strokes x 30 points), and a
// working save of one changed page in it. Each phase runs once and reports its wall time, the
// peak resident memory during it and how much the phase added to the memory it started with.
// Beside each phase, in the same process and on the same bytes, its floor: what the same work
// costs at the bottom (zlib alone, inflate alone, a plain XML parse, serialising into memory),
// and the phase's time as a multiple of that floor.
//
//   package_bench [--pages=N] [--generator=PATH] [--repeat=R] [benchmark options]
//
// N is 50, 100, 200 (the default) or 400; PATH is the shared stroke generator handwriting.py
// (also taken from $KARVELO_HANDWRITING), so that the bench runs from any checkout. With R > 1
// every phase and floor runs R times and the fastest time of each counts: on a shared machine
// other work only ever adds time. The peak memory shown is the highest of them.

#include "attributelists.h"
#include "handwritinggenerator.h"
#include "iwbfrontpage.h"
#include "iwbobject.h"
#include "iwbrecordpage.h"
#include "qfolvaneument.h"
#include "temproot.h"
#include "xmlstream/qxmlstream.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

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
int g_repeat = 1;

// The kernel's peak-RSS mark, reset so that each phase reports its own peak.
void resetPeakMemory()
{
    QFile refs("/proc/self/clear_refs");
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

double statusMiB(const char *field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Measure
{
    double ms = 0;
    // Processor time of the process: on a busy machine it says more than the wall time does.
    double cpuMs = 0;
    double peak = 0;
    double growth = 0;
};

// Times fn once, with the peak memory it reached and its growth over the memory before it.
template<typename Fn> Measure measure(Fn fn)
{
    resetPeakMemory();
    const double before = statusMiB("VmRSS:");
    const double cpuBefore = cpuMs();
    QElapsedTimer timer;
    timer.start();
    fn();
    Measure m;
    m.ms = timer.nsecsElapsed() / 1e6;
    m.cpuMs = cpuMs() - cpuBefore;
    m.peak = statusMiB("VmHWM:");
    m.growth = m.peak - before;
    return m;
}

// The fastest of two runs of the same work, with the higher peak memory.
Measure best(const Measure &a, const Measure &b)
{
    Measure m;
    m.ms = std::min(a.ms, b.ms);
    m.cpuMs = std::min(a.cpuMs, b.cpuMs);
    m.peak = std::max(a.peak, b.peak);
    m.growth = std::max(a.growth, b.growth);
    return m;
}

// measure() of fn repeated; the fastest run counts.
template<typename Fn> Measure measureBest(Fn fn)
{
    Measure m = measure(fn);
    for (int i = 1; i < g_repeat; ++i)
        m = best(m, measure(fn));
    return m;
}

void print(const char *name, const Measure &m)
{
    std::printf(
        "%-34s %10.1f ms (cpu %8.1f ms)   peak %8.1f MiB  (+%7.1f MiB)\n", name, m.ms, m.cpuMs, m.peak, m.growth);
}

void printRatio(const char *name, const Measure &phase, const Measure &floor)
{
    std::printf("%-34s %10.2f x    (cpu %5.2f x)\n", name, floor.ms > 0 ? phase.ms / floor.ms : 0.0,
        floor.cpuMs > 0 ? phase.cpuMs / floor.cpuMs : 0.0);
}

// Runs one phase inside the benchmark loop, timing only the phase itself.
template<typename Setup, typename Phase>
Measure runPhase(benchmark::State &state, const char *name, Setup setup, Phase phase)
{
    Measure m;
    for (auto _ : state) {
        for (int i = 0; i < g_repeat; ++i) {
            setup();
            m = i == 0 ? measure(phase) : best(m, measure(phase));
        }
        state.SetIterationTime(m.ms / 1000.0);
        state.counters["peak_MiB"] = m.peak;
        state.counters["growth_MiB"] = m.growth;
        print(name, m);
    }
    return m;
}

bool loadStrokes(const QString &generator, int pageCount, const QString &jsonPath)
{
    QProcess gen;
    gen.start("python3",
        {generator, "--pages", QString::number(pageCount), "--strokes", "200", "--points", "30", "--json", jsonPath});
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

// Every regular file below folder, read into memory.
QList<QByteArray> folderFiles(const QString &folder)
{
    QList<QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files << file.readAll();
    }
    return files;
}

// The page files of a working folder, in memory.
QList<QByteArray> pageFiles(const QString &folder)
{
    QList<QByteArray> files;
    QDirIterator it(folder, {"page*.svg"}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files << file.readAll();
    }
    return files;
}

// The same pages serialised into memory through the XML layer, without any file.
qint64 serialisePagesInMemory()
{
    qint64 bytes = 0;
    for (const Page &page : std::as_const(g_pages)) {
        QXmlStream stream;
        stream.createXmlStream("svg");
        const QDomNode root = stream.getRootNode();
        const QDomNode group = stream.newChildNode(root, "g", QString());
        for (int i = 0; i < page.size(); ++i) {
            const Stroke &stroke = page[i];
            const QDomNode path = stream.newChildNode(group, "path", QString());
            stream.setNodeAttribute(path, "class", QStringLiteral("normalpen"));
            stream.setNodeAttribute(path, "gid", i + 1);
            stream.setNodeAttribute(path, "stroke", stroke.color.name());
            stream.setNodeAttribute(path, "stroke-width", stroke.width);
            const QDomNode polyline = stream.newChildNode(path, "polyline", QString());
            stream.setNodeAttribute(polyline, "points", AttributeLists::fromPoints(stroke.points));
            stream.setNodeAttribute(polyline, "points-width", AttributeLists::fromWidths(stroke.widths));
        }
        bytes += stream.getXmlStream().toUtf8().size();
    }
    return bytes;
}

// One write and one sync of bytes in one file.
void writeAndSyncOnce(const QString &path, const QList<QByteArray> &files)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    for (const QByteArray &bytes : files) {
        if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
            break;
    }
    ::fdatasync(fd);
    ::close(fd);
    QFile::remove(path);
}

qint64 deflateAll(const QList<QByteArray> &files, int level)
{
    qint64 packed = 0;
    for (const QByteArray &bytes : files) {
        uLongf size = compressBound(uLong(bytes.size()));
        QByteArray out(int(size), Qt::Uninitialized);
        if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(bytes.constData()),
                uLong(bytes.size()), level)
            == Z_OK)
            packed += qint64(size);
    }
    return packed;
}

// Every entry of the package inflated into memory.
qint64 inflatePackage(const QString &path)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return 0;
    qint64 bytes = 0;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!file)
            continue;
        for (zip_int64_t n; (n = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()))) > 0;)
            bytes += n;
        zip_fclose(file);
    }
    zip_discard(zip);
    return bytes;
}

// A plain parse of every page, every attribute read.
qint64 parsePages(const QList<QByteArray> &pages)
{
    qint64 characters = 0;
    for (const QByteArray &bytes : pages) {
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement) {
                const QXmlStreamAttributes attributes = reader.attributes();
                for (const QXmlStreamAttribute &attribute : attributes)
                    characters += attribute.value().size();
            }
        }
    }
    return characters;
}

// Qt's DOM parse of every page alone: what reading pages into the page objects cannot go below.
qint64 domParsePages(const QList<QByteArray> &pages)
{
    qint64 elements = 0;
    for (const QByteArray &bytes : pages) {
        QDomDocument doc;
        if (doc.setContent(bytes))
            elements += doc.documentElement().childNodes().count();
    }
    return elements;
}

Measure g_write, g_zip, g_unzip, g_complete;

void BM_WritePages(benchmark::State &state)
{
    g_write = runPhase(
        state, "page writing",
        [] {
            releaseDoc(g_pWritten);
            g_pWritten = new QFolvaneument;
            g_pWritten->newFile(karveloTempRoot() + "written", false);
        },
        [] {
            g_pWritten->startSaveFile(QString());
            for (int i = 0; i < g_pages.size(); ++i)
                writePage(g_pWritten, i, g_pages[i]);
            g_pWritten->finishSaveFile();
        });
    qint64 bytes = 0;
    const Measure memory = measureBest([&bytes] { bytes = serialisePagesInMemory(); });
    print("  floor: serialising into memory", memory);
    const QList<QByteArray> pages = pageFiles(g_pWritten->getDocPath());
    const Measure once = measureBest([&pages] { writeAndSyncOnce(karveloTempRoot() + "once.bin", pages); });
    print("  floor: one write+fsync of pages", once);
    printRatio("  page writing / in memory", g_write, memory);
    printRatio("  page writing / write+fsync", g_write, once);
}

void BM_Compress(benchmark::State &state)
{
    g_zip = runPhase(
        state, "packaged save (zip)", [] {},
        [] {
            if (!g_pWritten || !g_pWritten->saveFile(g_strPackage, true))
                std::printf("zip failed\n");
        });
    const QList<QByteArray> files = folderFiles(g_pWritten->getDocPath());
    qint64 folderBytes = 0;
    for (const QByteArray &bytes : files)
        folderBytes += bytes.size();
    qint64 packed = 0;
    const Measure zlib6 = measureBest([&] { packed = deflateAll(files, 6); });
    print("  floor: zlib level 6 of the files", zlib6);
    printRatio("  packaged save / zlib 6", g_zip, zlib6);
    std::printf("%-34s %10.2f MiB (folder %.2f MiB, zlib 6 alone %.2f MiB)\n", "  package size",
        QFileInfo(g_strPackage).size() / 1048576.0, folderBytes / 1048576.0, packed / 1048576.0);
}

void BM_Unpack(benchmark::State &state)
{
    g_unzip = runPhase(
        state, "lazy open (unzip, manifest)",
        [] {
            releaseDoc(g_pWritten);
            releaseDoc(g_pOpened);
            g_pOpened = new QFolvaneument;
        },
        [] {
            if (!g_pOpened->openFile(g_strPackage))
                std::printf("open failed\n");
        });
    const Measure inflate = measureBest([] { benchmark::DoNotOptimize(inflatePackage(g_strPackage)); });
    print("  floor: inflate of the package", inflate);
    printRatio("  lazy open / inflate", g_unzip, inflate);
}

qint64 readEveryPage(IFolvaneument *doc)
{
    qint64 points = 0;
    for (int i = 0; doc && i < doc->getPagesCount(); ++i) {
        int id = 0;
        IWBFrontPage *page = doc->getPageByIndex(i, id);
        for (IWBObject *obj = page ? page->getFirstWBObject() : nullptr; obj; obj = page->getNextWBObject()) {
            QList<QPointF> pts;
            QList<float> widths;
            obj->getPolygonPoints(0, pts, widths);
            points += pts.size() + widths.size();
            obj->release();
        }
        if (page)
            page->release();
    }
    return points;
}

void BM_ReadPages(benchmark::State &state)
{
    const Measure read = runPhase(
        state, "page reading (every point)", [] {}, [] { benchmark::DoNotOptimize(readEveryPage(g_pOpened)); });
    // The complete open: unzip and every page read into objects, in one go.
    releaseDoc(g_pOpened);
    QFolvaneument *doc = nullptr;
    for (int i = 0; i < g_repeat; ++i) {
        releaseDoc(doc);
        doc = new QFolvaneument;
        const Measure m = measure([doc] {
            if (!doc->openFile(g_strPackage))
                std::printf("open failed\n");
            benchmark::DoNotOptimize(readEveryPage(doc));
        });
        g_complete = i == 0 ? m : best(g_complete, m);
    }
    print("complete open (unzip + every page)", g_complete);
    const QList<QByteArray> pages = pageFiles(doc->getDocPath());
    doc->release(false);
    const Measure parse = measureBest([&pages] { benchmark::DoNotOptimize(parsePages(pages)); });
    print("  floor: plain XML parse of pages", parse);
    const Measure dom = measureBest([&pages] { benchmark::DoNotOptimize(domParsePages(pages)); });
    print("  (Qt DOM parse of pages alone)", dom);
    printRatio("  page reading / XML parse", read, parse);
    printRatio("  complete open / XML parse", g_complete, parse);
    g_pOpened = new QFolvaneument;
    g_pOpened->openFile(g_strPackage);
}

void BM_WorkingSaveOnePage(benchmark::State &state)
{
    runPhase(
        state, "working save of one page", [] {},
        [] {
            IWBFrontPage *page = g_pOpened ? g_pOpened->getPageById(qMin(100, int(g_pages.size()))) : nullptr;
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
    QString generator = handwritingGenerator();
    int pageCount = 200;
    // Our own options go before Google Benchmark sees the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg.startsWith("--pages="))
            pageCount = arg.mid(8).toInt();
        else if (arg.startsWith("--repeat="))
            g_repeat = arg.mid(9).toInt();
        else if (arg.startsWith("--generator="))
            generator = QString::fromLocal8Bit(arg.mid(12));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (pageCount < 1 || pageCount > 10000 || g_repeat < 1 || g_repeat > 100 || !QFileInfo::exists(generator)) {
        std::fprintf(
            stderr, "usage: package_bench [--pages=50|100|200|400] [--generator=handwriting.py] [--repeat=R]\n");
        return 2;
    }

    // Never touch the user's own working folders.
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!loadStrokes(generator, pageCount, home.filePath("strokes.json"))) {
        std::fprintf(stderr, "could not generate the handwriting document with %s\n", qPrintable(generator));
        return 1;
    }
    std::printf("%d pages x 200 strokes x 30 points\n", pageCount);
    g_strPackage = home.filePath("large.kvd");
    for (auto *bench : {benchmark::RegisterBenchmark("package/write_pages", BM_WritePages),
             benchmark::RegisterBenchmark("package/compress", BM_Compress),
             benchmark::RegisterBenchmark("package/unpack", BM_Unpack),
             benchmark::RegisterBenchmark("package/read_pages", BM_ReadPages),
             benchmark::RegisterBenchmark("package/working_save_one_page", BM_WorkingSaveOnePage)})
        bench->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    releaseDoc(g_pWritten);
    releaseDoc(g_pOpened);
    return 0;
}
