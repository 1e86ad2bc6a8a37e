// The document on the large handwriting document (200 pages x 200 strokes x 30 points): open
// and show the first page, read the other pages as the engine does after the first is shown,
// page through all pages, a working save of one changed page, a
// packaged save, and the save after one more stroke with the time of its changed pages and of
// its zip apart. Each phase runs once and prints its wall time and the peak resident memory
// reached during it. Sombrix.so and Folvane.so are loaded from the program's folder.

#include "../common/handwritingpages.h"
#include "../common/largedocument.h"
#include "../common/lessonopen.h"
#include "igraphicbase.h"
#include "isombrix.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "qgparam.h"
#include "qmodulelibrary.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace HandwritingPages;
using LessonOpen::StrokeCommand;

template<typename Phase> void runPhase(const char *name, Phase phase)
{
    timePhase(name, 34, phase);
}

// A packaged save as the engine runs it: the pages written into the save package, then the
// package finished and zipped; each step's time is printed apart.
bool saveInSteps(QDrawDoc *doc, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    bool ok = doc->saveFileStart(path);
    for (int i = 0; ok && i < doc->getPagesCount(); ++i)
        ok = doc->savePage(i);
    const qint64 pages = timer.nsecsElapsed();
    ok = doc->saveFileFinish(path, ok) && ok;
    const qint64 zip = timer.nsecsElapsed() - pages;
    std::printf("  %-32s %10.1f ms\n  %-32s %10.1f ms\n", "changed pages", pages / 1e6, "zip (flushed)", zip / 1e6);
    return ok;
}

} // namespace

// The phases run in a process of their own, so that the memory the building of the document
// took is not counted as theirs.
int runPhases(ISombrix *sombrix, const QString &path, const QString &folder)
{
    Stroke extra;
    extra.color = Qt::black;
    extra.points = {QPointF(10, 10), QPointF(60, 40), QPointF(120, 30)};
    auto *doc = new QDrawDoc;
    if (!doc->init())
        return 1;
    runPhase("open and show the first page", [&] { return LessonOpen::openFirst(doc, path); });
    runPhase("read the other pages, thumbnails", [&] { return LessonOpen::readTheRest(doc); });
    IDrawPage *shown = doc->getPageByIndex(0, false);
    runPhase("page through all pages", [&] {
        for (int i = 1; i < doc->getPagesCount(); ++i) {
            IDrawPage *next = doc->getPageByIndex(i, true);
            doc->leavePage(shown);
            shown = next;
        }
        return shown != nullptr;
    });
    shown->addGraphic(makeStroke(sombrix, extra), true, true);
    doc->pushCmd(new StrokeCommand, shown, true);
    runPhase("working save of one changed page", [&] { return doc->saveFile(QString(), false); });
    runPhase("packaged save", [&] { return doc->saveFile(folder + "/again.kvd", true); });
    // One more stroke on the page shown, then the save the program makes of it, in its two steps.
    shown->addGraphic(makeStroke(sombrix, extra), true, true);
    doc->pushCmd(new StrokeCommand, shown, true);
    const QString again = folder + "/again.kvd";
    runPhase("save after one new stroke", [&] { return saveInSteps(doc, again); });
    doc->release();
    return 0;
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QModuleLibrary library(QStringLiteral("Sombrix"));
    ISombrix *sombrix = LargeDocument::loadSombrix(library);
    if (!sombrix)
        return 1;
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--phases")) {
        const int rc = runPhases(sombrix, args.at(2), QFileInfo(args.at(2)).absolutePath());
        LargeDocument::releaseSombrix(sombrix);
        return rc;
    }

    QTemporaryDir dir;
    const QList<Page> pages = loadStrokes(dir.path());
    if (pages.isEmpty()) {
        std::printf("Cannot generate the handwriting strokes with %s\n", qPrintable(handwritingGenerator()));
        return 1;
    }
    // The document is built once, page by page, and saved as the file the phases open.
    const QString path = dir.filePath("large.kvd");
    const LargeDocument::Saved built = LargeDocument::savePages(sombrix, pages, int(pages.size()), path, true,
        [](QDrawDoc *doc, IDrawPage *page) { doc->pushCmd(new StrokeCommand, page, true); });
    LargeDocument::releaseSombrix(sombrix);
    if (!built.made) {
        std::printf("Cannot make a document\n");
        return 1;
    }
    std::printf("large document: %lld pages, %lld bytes%s\n", qlonglong(pages.size()), QFileInfo(path).size(),
        built.saved ? "" : " (save FAILED)");
    std::fflush(stdout);
    return LargeDocument::runChild({QStringLiteral("--phases"), path});
}
