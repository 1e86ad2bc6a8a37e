// Times of the editing commands a teacher waits for: move, resize and rotate of 1,000, 2,000 and
// 10,000 handwriting strokes (the drag, then undo and redo), each with the page painted on one,
// two and every core, beside a fresh drawing of the whole page as the floor; and a flood fill on
// a 1920 x 1080 page from the press to its record (fill, line file written and registered, record
// written).
#include "../common/commandstrokes.h"
#include "../common/paintthreads.h"
#include "ifolvaneument.h"
#include "igraphicbase.h"
#include "isombrix.h"
#include "iwbcmd.h"
#include "iwbrecordpage.h"
#include "qcmdparam.h"
#include "qdrawcommandnew.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "qfocusgraphicsmgr.h"
#include "qmodulelibrary.h"
#include "qverrick.h"
#include "tagioparam.h"
#include "testengine.h"

#include <QApplication>
#include <QPainter>

#include <cstdio>

namespace {

using CommandStrokes::Stroke;
using CommandStrokes::timed;

// The seed argument only matters when the stroke file does not exist yet, because an existing file
// is read as it is. The generator is asked for 50 pages of 200 strokes, so 10,000 is the most that
// can come back; a failed run gives an empty list.
QList<Stroke> loadStrokes(int wanted)
{
    return CommandStrokes::load(QStringLiteral(COMMANDS_BENCH_STROKES), {"--seed", "3"}, wanted);
}

// Has no destructor: the page and the selection made by buildScene must be handed to releaseScene,
// and the engine merely points at them.
struct Scene
{
    QDrawPage *page = nullptr;
    QFocusGraphicsMgr *focus = nullptr;
    TestEngine engine {QSize(1920, 1080)};
};

// Needs a count of at least 1 and a non-empty stroke list, for the modulo and for all.first(). The
// grid has 40 x 25 = 1,000 cells, so 10,000 pens lie ten to a cell.
void buildScene(Scene &scene, ISombrix *sombrix, const QList<Stroke> &strokes, int count)
{
    scene.page = new QDrawPage(true);
    scene.page->setPageSize(QSize(1920, 1080));
    scene.focus = new QFocusGraphicsMgr(sombrix);
    // Spread the strokes over the page.
    for (int i = 0; i < count; ++i)
        scene.page->addGraphic(CommandStrokes::gridPen(sombrix, strokes.at(i % strokes.size()), i), true, false);
    QList<IGraphicBase *> all;
    scene.page->getAllGraphics(all, false);
    scene.focus->addFocusGraphics(all);
    scene.engine.m_pPage = scene.page;
    scene.engine.m_pSombrix = sombrix;
    scene.engine.m_pFocus = scene.focus;
    scene.engine.m_pCur = all.first();
}

// The selection is emptied and released first, while the page its objects came from still exists.
void releaseScene(Scene &scene)
{
    scene.focus->clear();
    scene.focus->release();
    scene.page->release();
}

// One command object goes through drag, undo and redo in that order, so each step starts from the
// state the one before it left.
void benchTransform(QVerrick &verrick, ISombrix *sombrix, const QList<Stroke> &strokes, int count, int threads,
    const QString &name, QPointF from, QPointF to)
{
    Scene scene;
    buildScene(scene, sombrix, strokes, count);
    IDrawCommand *cmd = verrick.newDrawCommand(name);
    // A single move stands for the whole drag, so the figure covers init, press, one repaint-sized
    // step and release, not a stream of pointer moves.
    const double drag = timed([&] {
        QCmdParam param(&scene.engine);
        cmd->init(param);
        cmd->mousePress(from);
        cmd->mouseMove(to);
        cmd->mouseRelease(to);
    });
    const double undo = timed([&] { cmd->unexecute(&scene.engine, nullptr, 0); });
    const double redo = timed([&] { cmd->execute(&scene.engine, nullptr, 2); });
    // For comparison: the page's own repaint of the area that undo and redo refresh.
    QRectF area = cmd->getUpdateRect();
    const double repaint = timed([&] { scene.page->drawPage(*scene.engine.getImage(), 1.0f, &area, false); });
    // The floor: the whole page drawn afresh, background included.
    QPixmap fresh(scene.page->getPageSize());
    // The target pixmap is constructed before the clock starts, so its allocation is not counted.
    const double floor = timed([&] { scene.page->drawPage(fresh, 1.0f, nullptr, true); });
    std::printf("%-9s %6d strokes, %2d threads: drag %8.2f ms, undo %8.2f ms, redo %8.2f ms (page repaint alone "
                "%8.2f ms, fresh drawing %8.2f ms)\n",
        qPrintable(name), count, threads, drag, undo, redo, repaint, floor);
    // The command goes before the scene whose engine it worked on.
    cmd->release();
    releaseScene(scene);
}

// All runs share one document and one record page; each run uses a new command and adds its own
// record element.
void benchFlood(QVerrick &verrick, ISombrix *sombrix)
{
    QDrawDoc doc;
    if (!doc.init() || !doc.newFile(QSize(1920, 1080))) {
        std::printf("flood: no document package\n");
        return;
    }
    IDrawPage *page = doc.getPageByIndex(0, true);
    TestEngine engine(QSize(1920, 1080));
    engine.m_pDoc = &doc;
    engine.m_pPage = page;
    engine.m_pSombrix = sombrix;
    engine.m_flood.bFill = true;
    engine.m_flood.fillColor = Qt::green;
    // A page with a few closed shapes; the fill runs around them over the whole page.
    QPixmap image(1920, 1080);
    // A new QPixmap has undefined content until it is filled.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is copied into the engine's images.
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 3));
        // The shapes are 110 wide and 140 apart, leaving gaps for the fill to pass. The last one
        // (i = 11) spans x 1640 to 1750 and y 500 to 590, well inside the page, and the press at
        // (20, 20) lies outside them all.
        for (int i = 0; i < 12; ++i)
            painter.drawEllipse(QRect(100 + i * 140, 200 + (i % 3) * 150, 110, 90));
    }
    *engine.getImage() = image;
    *engine.getImageEx() = image;

    IWBRecordPage *record = doc.getFolvane()->insertRecPage(0, 900);
    double total = 0;
    const int runs = 5;
    for (int run = 0; run < runs; ++run) {
        IDrawCommand *cmd = verrick.newDrawCommand(QStringLiteral("flood"));
        // Creating and releasing the command stay outside the clock; releasing the record element
        // is inside it.
        total += timed([&] {
            QCmdParam param(&engine);
            param.m_strType = QStringLiteral("flood");
            param.m_strSubType = QStringLiteral("Flood");
            cmd->init(param);
            cmd->mousePress(QPointF(20, 20));
            cmd->mouseRelease(QPointF(20, 20));
            cmd->execute(&engine, nullptr, 0);
            IWBCmd *element = record->newWBCmd(QStringLiteral("record"));
            tagIoParam io;
            io.pNode = element;
            cmd->save(&io);
            element->release();
        });
        cmd->release();
    }
    // Released before clearDoc, since it came from the document's own package.
    record->release();
    std::printf("flood fill 1920 x 1080, fill + line file + registration + record: %8.2f ms (mean of %d)\n",
        total / runs, runs);
    doc.clearDoc();
}

} // namespace

// Defined in editcmds_bench.cpp with QList<QList<QPointF>> spelled out. The two match only because
// Stroke is an alias of QList<QPointF>; a mismatch would show up at link time, not here.
void benchEditCommands(QVerrick &verrick, ISombrix *sombrix, const QList<Stroke> &strokes, const QList<int> &sizes);

int main(int argc, char **argv)
{
    // Must exist before the first QPixmap is made.
    QApplication app(argc, argv);
    const QList<Stroke> strokes = loadStrokes(10000);
    if (strokes.isEmpty()) {
        std::fprintf(stderr, "no handwriting strokes\n");
        return 1;
    }
    QModuleLibrary library(QStringLiteral("Sombrix"));
    if (!library.load()) {
        std::fprintf(stderr, "%s\n", qPrintable(library.errorString()));
        return 1;
    }
    ISombrix *sombrix = library.entryPoint<ISombrix *(*)()>()();
    // Set before any page is built and reset at the end, before the local verrick goes out of
    // scope.
    QDrawPage::m_pSombrix = sombrix;
    QVerrick verrick;
    QDrawPage::m_pVerrick = &verrick;
    // "edit": only the edit commands.
    const bool editOnly = argc > 1 && QByteArray(argv[1]) == "edit";
    for (int threads : PaintThreads::counts()) {
        PaintThreads::use(threads);
        for (int count : {1000, 2000, 10000}) {
            // Leaves only the loop over sizes; the outer loop still steps through the thread
            // counts without measuring.
            if (editOnly)
                break;
            benchTransform(verrick, sombrix, strokes, count, threads, QStringLiteral("translate"), {50, 50}, {130, 90});
            benchTransform(verrick, sombrix, strokes, count, threads, QStringLiteral("scale"), {50, 50}, {60, 58});
            benchTransform(verrick, sombrix, strokes, count, threads, QStringLiteral("rotate"), {50, 0}, {400, 30});
        }
    }
    // Runs once, with the thread count the loop above set last.
    if (!editOnly)
        benchFlood(verrick, sombrix);
    // "edit 200 500": other page sizes for the edit commands.
    QList<int> sizes;
    // Sizes start at argv[2], after "edit". Text that is no number converts to 0 and is raised to
    // 1, and 20000 is cut to 10000; the lower bound matters because runSize takes the last object
    // of the page.
    for (int i = 2; editOnly && i < argc; ++i)
        sizes.append(qBound(1, QByteArray(argv[i]).toInt(), 10000));
    if (sizes.isEmpty())
        sizes = {1000, 2000, 10000};
    for (int threads : PaintThreads::counts()) {
        PaintThreads::use(threads);
        std::printf("\npage painted on %d threads\n", threads);
        benchEditCommands(verrick, sombrix, strokes, sizes);
    }
    QDrawPage::m_pVerrick = nullptr;
    QDrawPage::m_pSombrix = nullptr;
    // The library object is still in scope here, so the code behind this call is still loaded.
    sombrix->release();
    return 0;
}
