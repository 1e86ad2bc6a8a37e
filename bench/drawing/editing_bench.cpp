// The host's refresh and a property edit on a full page: one page of 1,000, 2,000 and 10,000
// strokes from the shared handwriting generator; the time of one refresh (every property,
// capability and history row of the update facade once) with nothing, one, every other and all
// strokes selected; and setPenColor on all strokes with its undo and redo, with the page painted
// on one, two and every core, beside a fresh drawing of the whole page (the floor). Sombrix.so
// and Verrick.so are loaded from the program's folder. Aim: a refresh well under one frame (16 ms).

#include "../common/handwritingpages.h"
#include "../common/paintthreads.h"
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "qpelanor.h"
#include "qupdatefacade.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

using HandwritingPages::Stroke;

QList<Stroke> generate(const QString &folder, int strokes)
{
    return HandwritingPages::generatePage(folder + QString("/strokes-%1.json").arg(strokes), strokes, 30, 5);
}

// Every row the host asks after an action; the answers are summed so that none is left out.
int refresh(IUpdateFacade *u)
{
    int sum = 0;
    sum += u->isPenWidthEnable() + u->isDashStyleEnable() + u->isLineCapEnable() + u->isColorEnable();
    sum += u->isFillColorEnable() + u->isOpacityEnable();
    sum += int(u->getCurPenWidth()) + int(u->getCurDashStyle()) + int(u->getCurLineStartCap())
        + int(u->getCurLineEndCap());
    sum += u->getCurPenColor().red() + u->getNormalPenColor().red() + u->getBrushPenColor().red()
        + u->getFlatPenColor().red() + u->getTransPenColor().red();
    sum += u->isGraphicFill() + u->getCurFillColor().red() + int(u->getCurOpacity() * 255);
    sum += u->isCanUndo() + u->isCanRedo() + u->isPageEmpty() + u->isLocked() + u->isGraphicsInFocus();
    sum += u->isScaleRegular() + u->isCanPaste() + u->isCanGroup() + u->isCanUngroup();
    sum += u->isCanTopLayer() + u->isCanBottomLayer() + u->isCanUpLayer() + u->isCanDownLayer();
    sum += u->isCanRotate() + u->isCanFlip() + u->isCanMirror() + u->isCanEditHyperLinker();
    sum += u->isSelectGraphicType(QStringLiteral("group"));
    return sum;
}

double medianMs(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Repeats for at least half a second, at most 21 times, at least 3 times.
double timeRefresh(IUpdateFacade *u, int *sink)
{
    QList<double> times;
    QElapsedTimer total;
    total.start();
    while (times.size() < 3 || (times.size() < 21 && total.elapsed() < 500)) {
        QElapsedTimer timer;
        timer.start();
        *sink += refresh(u);
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return medianMs(times);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QList<Stroke> strokes = generate(dir.path(), 10000);
    if (strokes.size() < 10000) {
        std::printf("the handwriting generator gave no strokes\n");
        return 1;
    }
    QPelanor engine;
    engine.initialize();
    if (!engine.getSombrix() || !engine.getVerrick()) {
        std::printf("Sombrix.so and Verrick.so are needed beside the program\n");
        return 1;
    }
    QWidget view;
    engine.setViewWidget(&view);
    QUpdateFacade update(nullptr, &engine);
    int sink = 0;

    std::printf("%8s %7s %14s %14s %14s %14s %12s %10s %10s %10s\n", "strokes", "threads", "refresh none",
        "refresh one", "every other", "refresh all", "setPenColor", "undo", "redo", "fresh");
    for (int threads : PaintThreads::counts()) {
        PaintThreads::use(threads);
        for (int count : {1000, 2000, 10000}) {
            if (engine.newFile(QSize(800, 1130)) != 0) {
                std::printf("no document could be made\n");
                return 1;
            }
            IDrawPage *page = engine.getCurPage();
            for (int i = 0; i < count; ++i)
                page->addGraphic(HandwritingPages::makeStroke(engine.getSombrix(), strokes.at(i)), true, false);
            QList<IGraphicBase *> all;
            page->getAllGraphics(all, false);
            QList<IGraphicBase *> everyOther;
            for (int i = 0; i < all.size(); i += 2)
                everyOther.append(all.at(i));
            engine.setCurCmdType(QStringLiteral("arrow"), QStringLiteral("arrow"));
            IFocusGraphicsMgr *focus = engine.getFocusGraphicsMgr();

            double refreshMs[4];
            const QList<IGraphicBase *> selections[4] = {{}, {all.at(count / 2)}, everyOther, all};
            for (int s = 0; s < 4; ++s) {
                focus->clear();
                focus->addFocusGraphics(selections[s]);
                refreshMs[s] = timeRefresh(&update, &sink);
            }

            focus->clear();
            focus->addFocusGraphics(all);
            QElapsedTimer timer;
            timer.start();
            engine.setPenColor(QColor(200, 30, 30));
            const double setMs = timer.nsecsElapsed() / 1e6;
            timer.start();
            engine.doUndo();
            const double undoMs = timer.nsecsElapsed() / 1e6;
            timer.start();
            engine.doRedo();
            const double redoMs = timer.nsecsElapsed() / 1e6;
            if (all.first()->getPenColor().rgb() != QColor(200, 30, 30).rgb())
                std::printf("the colour did not arrive\n");
            QPixmap fresh(page->getPageSize());
            timer.start();
            page->drawPage(fresh, 1.0f, nullptr, true);
            const double freshMs = timer.nsecsElapsed() / 1e6;
            std::printf("%8d %7d %11.3f ms %11.3f ms %11.3f ms %11.3f ms %9.1f ms %7.1f ms %7.1f ms %7.1f ms\n", count,
                threads, refreshMs[0], refreshMs[1], refreshMs[2], refreshMs[3], setMs, undoMs, redoMs, freshMs);
            std::fflush(stdout);
        }
    }
    std::printf("(answers summed: %d)\n", sink);
    engine.release();
    return 0;
}
