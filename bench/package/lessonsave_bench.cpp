// Packaged saves of lessons that hold files besides their pages, through the document and the
// real object, package and zip plug-ins: the large handwriting lesson (200 pages x 200 strokes x
// 30 points) with one and with five small pictures on every page, the same with one picture a
// page and 1,000 pictures in the working folder that no page shows, and a one-page lesson with
// 50,000 attachments of 6 bytes, all listed, and a one-page lesson with one attachment of 300 MB.
// Each run opens the lesson afresh (not timed) and times the first save after the open, the save
// after one more stroke, and, for the attachments, the open itself, whole and until its first page
// is shown. The pictured lesson is also saved from a small working folder: its file system is
// filled before the open to leave only the room given (MiB), so that pages are held back at the
// open; run it with the working folders on a file system of their own, as a tmpfs:
//
//   unshare -m sh -c 'mount -t tmpfs -o size=1g tmpfs /tmp/cache &&
//       XDG_CACHE_HOME=/tmp/cache lessonsave_bench [benchmark options]'
//
// The strokes come from the shared generator (bench/common/handwriting.py, or $KARVELO_HANDWRITING);
// the attachments' lesson is packed by python3.

#include "../common/handwritingpages.h"
#include "../common/largedocument.h"
#include "../common/lessonopen.h"
#include "ifolvaneument.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "qgparam.h"
#include "qmodulelibrary.h"
#include "tagfilegraphicinfo.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

using namespace HandwritingPages;

ISombrix *g_pSombrix = nullptr;
QTemporaryDir *g_pFolder = nullptr;
QList<Page> g_pages;
QMap<QString, QString> g_lessons;

// A small picture of its own colour: no two are alike, as no two pages show the same photograph.
QString writePicture(const QString &path, int n)
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(QRgb(0xff000000u | quint32(n * 2654435761u & 0xffffffu))));
    image.setPixel(n % 48, 0, 0xff000000u);
    return image.save(path, "PNG") ? path : QString();
}

IGraphicBase *makePicture(QDrawDoc *doc, const QString &file, int slot)
{
    QString stored;
    if (doc->queryResource(file, stored, RES_IMAGE) != RES_IMAGE || stored.isEmpty())
        return nullptr;
    IGraphicBase *g = g_pSombrix->newGraphic(QStringLiteral("image"));
    tagFileGraphicInfo info;
    info.strPath = stored;
    info.rect = QRect(40 + 120 * slot, 900, 96, 64);
    QGParam param(&info);
    if (!g || !g->init(param)) {
        if (g)
            g->release();
        return nullptr;
    }
    return g;
}

// The handwriting lesson with `pictures` pictures on each page, saved once; its path.
QString picturedLesson(int pictures)
{
    const QString key = QStringLiteral("pictures%1").arg(pictures);
    if (g_lessons.contains(key))
        return g_lessons.value(key);
    const QString sources = g_pFolder->filePath(key);
    QDir().mkpath(sources);
    QString path = g_pFolder->filePath(key + ".kvd");
    const LargeDocument::Saved built = LargeDocument::savePages(
        g_pSombrix, g_pages, int(g_pages.size()), path, true, {}, [&](QDrawDoc *doc, IDrawPage *page, int i) {
            for (int p = 0; p < pictures; ++p) {
                const QString file = writePicture(sources + QStringLiteral("/p%1_%2.png").arg(i).arg(p), i * 8 + p);
                IGraphicBase *picture = file.isEmpty() ? nullptr : makePicture(doc, file, p);
                if (!picture)
                    return false;
                page->addGraphic(picture, true, true);
            }
            return true;
        });
    if (!built.saved)
        path.clear();
    g_lessons.insert(key, path);
    return path;
}

// A lesson of one page (one stroke) to which python3 adds attachments, every one listed in its
// manifest: `names` is a Python expression for their names, `write` the lines that write them into
// `zout`; both may use `arg`, which is `argument`. Its path; empty when it could not be made.
QString lessonWithAttachments(const QString &key, const char *names, const char *write, int argument)
{
    if (g_lessons.contains(key))
        return g_lessons.value(key);
    auto *doc = new QDrawDoc;
    QString path = g_pFolder->filePath(key + ".kvd");
    if (!doc->init() || !doc->newFile(QSize(800, 1130))) {
        path.clear();
    } else {
        IDrawPage *page = doc->getPageByIndex(0, false);
        page->addGraphic(makeStroke(g_pSombrix, g_pages.at(0).at(0)), true, true);
        doc->detachPage(page, 7);
        if (!doc->saveFile(path, true))
            path.clear();
    }
    doc->release();
    const QByteArray script = QByteArray("import sys, zipfile, os, random\n"
                                         "src, arg = sys.argv[1], int(sys.argv[2])\n"
                                         "names = ")
        + names
        + "\n"
          "with zipfile.ZipFile(src) as zin, zipfile.ZipFile(src + '.new', 'w') as zout:\n"
          "    for info in zin.infolist():\n"
          "        data = zin.read(info.filename)\n"
          "        if info.filename == 'manifest.xml':\n"
          "            text = data.decode()\n"
          "            files = ''.join('<file href=\"%s\"/>' % n for n in names)\n"
          "            for empty in ('<resource identifier=\"attachments\"/>',\n"
          "                          '<resource identifier=\"attachments\"></resource>'):\n"
          "                text = text.replace(empty, '<resource identifier=\"attachments\">' + "
          "files + '</resource>')\n"
          "            if files not in text: sys.exit('no attachments list')\n"
          "            data = text.encode()\n"
          "        zout.writestr(info, data)\n"
        + write + "os.replace(src + '.new', src)\n";
    if (!path.isEmpty()) {
        QProcess python;
        python.setProcessChannelMode(QProcess::ForwardedChannels);
        python.start(QStringLiteral("python3"), {"-c", QString::fromLatin1(script), path, QString::number(argument)});
        if (!python.waitForFinished(-1) || python.exitCode() != 0)
            path.clear();
    }
    g_lessons.insert(key, path);
    return path;
}

// A lesson of one page and `count` attachments of 6 bytes.
QString attachmentsLesson(int count)
{
    return lessonWithAttachments(QStringLiteral("attachments%1").arg(count),
        "['attachments/note%05d.txt' % i for i in range(arg)]", "    for n in names: zout.writestr(n, b'sheet\\n')\n",
        count);
}

// A lesson of one page and one attachment of `megabytes` MiB of text (which packs about three to
// one, as a long log or a table would).
QString bigAttachmentLesson(int megabytes)
{
    return lessonWithAttachments(QStringLiteral("big%1").arg(megabytes), "['attachments/table.txt']",
        "    r = random.Random(5)\n"
        "    words = [''.join(r.choice('abcdefghij0123456789') for _ in range(6)) for _ in range(4096)]\n"
        "    with zout.open(zipfile.ZipInfo(names[0]), 'w', force_zip64=True) as out:\n"
        "        for _ in range(arg):\n"
        "            out.write(' '.join(r.choice(words) for _ in range(150000))[:1 << 20].encode())\n",
        megabytes);
}

// Fills the working folders' file system to leave `bytes` free (none: nothing is filled) for as
// long as it lives.
class Filler
{
public:
    explicit Filler(qint64 bytes)
    {
        if (bytes <= 0)
            return;
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QDir().mkpath(cache);
        m_path = cache + QStringLiteral("/bench-filler");
        struct statvfs vfs;
        if (::statvfs(QFile::encodeName(cache).constData(), &vfs) != 0)
            return;
        const qint64 room = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        m_ok = fd >= 0 && room > bytes && ::posix_fallocate(fd, 0, off_t(room - bytes)) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    ~Filler()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    bool ok() const { return m_path.isEmpty() || m_ok; }

private:
    QString m_path;
    bool m_ok = false;
};

// Opens as the engine does: the first page shown while the others are unpacked, then every
// other page read with its thumbnail.
bool openLesson(QDrawDoc *doc, const QString &path, const QElapsedTimer *timer = nullptr, double *firstShown = nullptr)
{
    const auto shown = [&] {
        if (timer && firstShown)
            *firstShown = timer->nsecsElapsed() / 1e9;
    };
    return LessonOpen::openFirst(doc, path, shown) && LessonOpen::readTheRest(doc);
}

// Pictures in the working folder's images/ that no page shows.
bool addStrays(QDrawDoc *doc, int count)
{
    const QString images = doc->getDocPath() + "/images";
    QDir().mkpath(images);
    for (int i = 0; i < count; ++i) {
        QFile file(images + QStringLiteral("/stray%1.png").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write("not shown") != 9)
            return false;
    }
    return true;
}

bool addStroke(QDrawDoc *doc)
{
    IDrawPage *shown = doc->getPageByIndex(0, false);
    if (!shown || !doc->attachPage(shown, 7))
        return false;
    shown->addGraphic(makeStroke(g_pSombrix, g_pages.at(1).at(0)), true, true);
    return doc->pushCmd(new LessonOpen::StrokeCommand, shown, true);
}

enum class Timed { Open, FirstSave, SaveAfterStroke, FirstPage };

// Pages the open held back for want of room.
int heldBackPages(QDrawDoc *doc)
{
    int held = 0;
    for (int i = 0; IDrawPage *page = doc->getPageByIndex(i, false); ++i)
        held += doc->isPageHeldBack(page) ? 1 : 0;
    return held;
}

// One run: the lesson opened (timed for Timed::Open) into a working folder with `room` MiB free
// (0: as it is), the first save, one stroke and the save after it; only the step named counts.
void runLesson(benchmark::State &state, const QString &lesson, int strays, Timed timed, int room = 0)
{
    if (lesson.isEmpty()) {
        state.SkipWithError("the lesson could not be made");
        return;
    }
    for (auto _ : state) {
        QTemporaryDir out;
        auto *doc = new QDrawDoc;
        const QString target = out.filePath("saved.kvd");
        const Filler filler(qint64(room) << 20);
        if (!filler.ok()) {
            state.SkipWithError("the working folders' file system cannot be filled");
            doc->release();
            return;
        }
        QElapsedTimer timer;
        timer.start();
        double firstShown = 0;
        bool ok = doc->init() && openLesson(doc, lesson, &timer, &firstShown);
        state.counters["held_back"] = ok ? heldBackPages(doc) : 0;
        double seconds = timed == Timed::FirstPage ? firstShown : timer.nsecsElapsed() / 1e9;
        ok = ok && (strays == 0 || addStrays(doc, strays));
        if (timed == Timed::FirstSave || timed == Timed::SaveAfterStroke) {
            timer.restart();
            ok = ok && doc->saveFile(target, true);
            seconds = timer.nsecsElapsed() / 1e9;
        }
        if (timed == Timed::SaveAfterStroke) {
            ok = ok && addStroke(doc);
            timer.restart();
            ok = ok && doc->saveFile(target, true);
            seconds = timer.nsecsElapsed() / 1e9;
        }
        doc->release();
        if (!ok) {
            state.SkipWithError("the open or a save failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_PicturesEveryPage(benchmark::State &state)
{
    runLesson(state, picturedLesson(int(state.range(0))), int(state.range(1)), Timed(state.range(2)));
}

void BM_Attachments(benchmark::State &state)
{
    runLesson(state, attachmentsLesson(int(state.range(0))), 0, Timed(state.range(1)));
}

void BM_PicturesSmallCache(benchmark::State &state)
{
    runLesson(state, picturedLesson(5), 0, Timed(state.range(1)), int(state.range(0)));
}

void BM_BigAttachment(benchmark::State &state)
{
    runLesson(state, bigAttachmentLesson(int(state.range(0))), 0, Timed(state.range(1)));
}

// Arguments: pictures a page, stray pictures, the step timed (1 first save, 2 save after a stroke).
BENCHMARK(BM_PicturesEveryPage)
    ->ArgNames({"pictures", "strays", "step"})
    ->Args({1, 0, 1})
    ->Args({1, 0, 2})
    ->Args({5, 0, 1})
    ->Args({5, 0, 2})
    ->Args({1, 1000, 1})
    ->Args({1, 1000, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Arguments: the room left in the working folders' file system (MiB), the step timed (1 first
// save, 2 save after a stroke); five pictures a page.
BENCHMARK(BM_PicturesSmallCache)
    ->ArgNames({"room_mib", "step"})
    ->Args({24, 1})
    ->Args({24, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Arguments: the attachment's size (MiB), the step timed (1 first save, 2 save after a stroke).
BENCHMARK(BM_BigAttachment)
    ->ArgNames({"mib", "step"})
    ->Args({300, 1})
    ->Args({300, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Arguments: attachments, the step timed (0 the open, 1 first save, 2 save after a stroke, 3 the
// open until the first page is shown).
BENCHMARK(BM_Attachments)
    ->ArgNames({"attachments", "step"})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Args({50000, 2})
    ->Args({50000, 3})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QModuleLibrary library(QStringLiteral("Sombrix"));
    g_pSombrix = LargeDocument::loadSombrix(library);
    if (!g_pSombrix)
        return 1;
    QTemporaryDir folder;
    g_pFolder = &folder;
    g_pages = loadStrokes(folder.path());
    if (g_pages.size() < 2) {
        std::printf("Cannot generate the handwriting strokes with %s\n", qPrintable(handwritingGenerator()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LargeDocument::releaseSombrix(g_pSombrix);
    return 0;
}
