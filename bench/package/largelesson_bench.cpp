// The open and the packaged saves of a lesson of several hundred megabytes: one page and eight
// listed attachments of random bytes (stored, as films are), 64 MiB each by default, through the
// document and the real plug-ins. Times the open until every page is read, the first save after
// it, and a second save; what the window waits for in each, as the teacher does.
//
//   largelesson_bench [benchmark options]
//
// The lesson is packed by python3 into a temporary folder; $KARVELO_LARGE_LESSON_MIB sets the
// size of each attachment.

#include "../common/lessonopen.h"
#include "qdrawdoc.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QTemporaryDir *g_pFolder = nullptr;
QString g_strLesson;

constexpr int Attachments = 8;

int attachmentMiB()
{
    bool ok = false;
    const int mib = qEnvironmentVariableIntValue("KARVELO_LARGE_LESSON_MIB", &ok);
    return ok && mib > 0 ? mib : 64;
}

// One empty page saved by the document, then the attachments added to the package and its list.
QString makeLesson()
{
    auto *doc = new QDrawDoc;
    QString path = g_pFolder->filePath(QStringLiteral("large.kvd"));
    const bool saved = doc->init() && doc->newFile(QSize(800, 1130)) && doc->saveFile(path, true);
    doc->release();
    if (!saved)
        return QString();
    const char *script = "import sys, zipfile, os\n"
                         "src, count, mib = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])\n"
                         "names = ['attachments/film%02d.mp4' % i for i in range(count)]\n"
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
                         "    for n in names:\n"
                         "        with zout.open(n, 'w') as out:\n"
                         "            for _ in range(mib): out.write(os.urandom(1 << 20))\n"
                         "os.replace(src + '.new', src)\n";
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    python.start(QStringLiteral("python3"),
        {"-c", QString::fromLatin1(script), path, QString::number(Attachments), QString::number(attachmentMiB())});
    if (!python.waitForFinished(-1) || python.exitCode() != 0)
        return QString();
    return path;
}

enum class Timed { Open, FirstSave, SecondSave };

void BM_LargeLesson(benchmark::State &state)
{
    if (g_strLesson.isEmpty()) {
        state.SkipWithError("the lesson could not be made");
        return;
    }
    const auto timed = Timed(state.range(0));
    for (auto _ : state) {
        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("saved.kvd"));
        auto *doc = new QDrawDoc;
        QElapsedTimer timer;
        timer.start();
        bool ok = doc->init() && LessonOpen::openFirst(doc, g_strLesson) && LessonOpen::readTheRest(doc);
        double seconds = timer.nsecsElapsed() / 1e9;
        if (timed != Timed::Open) {
            timer.restart();
            ok = ok && doc->saveFile(target, true);
            seconds = timer.nsecsElapsed() / 1e9;
        }
        if (timed == Timed::SecondSave) {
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

// Argument: the step timed (0 the open, 1 the first save, 2 the second save).
BENCHMARK(BM_LargeLesson)
    ->ArgNames({"step"})
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    g_pFolder = &folder;
    g_strLesson = makeLesson();
    if (g_strLesson.isEmpty())
        std::printf("Cannot make the large lesson in %s\n", qPrintable(folder.path()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
