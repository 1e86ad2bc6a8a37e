// Times of the edit commands on large selections: copy and paste, clone, group, ungroup, to the
// top and one layer up, one property of every stroke, and the working save of their record, as
// the wall time of each step (the page is painted on several threads). One repaint of the whole
// page is printed beside them (most steps end with one), a fresh drawing of the page as the floor,
// and the add of one more object to a selection of all the others.
// The three page sizes are printed side by side so that growth beyond the page's size shows.
// "commands_bench edit 200 500" runs other sizes; COMMANDS_BENCH_NO_IMAGE=1 leaves the page image
// empty, so that the steps show the commands' own work without the repaint.
#include "../common/commandstrokes.h"
#include "icommandbase.h"
#include "ifolvaneument.h"
#include "igraphicbase.h"
#include "isombrix.h"
#include "iwbcmd.h"
#include "iwbrecordpage.h"
#include "qclipboardmgr.h"
#include "qcmdparam.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "qfocusgraphicsmgr.h"
#include "qverrick.h"
#include "tagioparam.h"
#include "testengine.h"

#include <QElapsedTimer>
#include <QMap>
#include <QPixmap>

#include <cstdio>
#include <functional>

namespace {

// The test engine with a graphics clipboard of its own.
class ClipboardEngine final : public TestEngine
{
public:
    ClipboardEngine() : TestEngine(QSize(1920, 1080)) { }
    IClipboardMgr *getClipboardMgr() override { return &m_clipboard; }
    QClipboardMgr m_clipboard;
};

// The wall time of the step: the processor time of this thread would leave out the painting
// threads.
double msOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void selectAll(IDrawPage *page, IFocusGraphicsMgr *focus, int every)
{
    focus->clear();
    QList<IGraphicBase *> all;
    page->getAllGraphics(all, false);
    // Taken from the page in drawing order, so the selection is already in the order that a
    // sorted add would give.
    QList<IGraphicBase *> chosen;
    for (int i = 0; i < all.size(); i += every)
        chosen.append(all.at(i));
    focus->addFocusGraphics(chosen);
}

// The rows of one page size: step name to milliseconds.
QMap<QString, double> runSize(QVerrick &verrick, ISombrix *sombrix, const QList<QList<QPointF>> &strokes, int count)
{
    QMap<QString, double> times;
    auto measure = [&times](const QString &row, const std::function<void()> &work) { times[row] = msOf(work); };
    QDrawDoc doc;
    if (!doc.init() || !doc.newFile(QSize(1920, 1080)))
        return times;
    IDrawPage *page = doc.getPageByIndex(0, true);
    auto *focus = new QFocusGraphicsMgr(sombrix);
    ClipboardEngine clipboardEngine;
    ClipboardEngine *engine = &clipboardEngine;
    engine->m_pDoc = &doc;
    engine->m_pPage = page;
    engine->m_pSombrix = sombrix;
    engine->m_pFocus = focus;
    for (int i = 0; i < count; ++i)
        page->addGraphic(CommandStrokes::gridPen(sombrix, strokes.at(i % strokes.size()), i), true, false);
    // For comparison: one repaint of the whole page, which most steps end with.
    {
        selectAll(page, focus, 1);
        QRectF whole(QPointF(0, 0), QSizeF(page->getPageSize()));
        measure("(page repaint alone)", [&] { page->drawPage(*engine->getImage(), 1.0f, &whole, false); });
        QPixmap fresh(page->getPageSize());
        measure("(fresh drawing)", [&] { page->drawPage(fresh, 1.0f, nullptr, true); });
    }
    // One more object into a selection of all the others, as a Ctrl+click adds it.
    {
        QList<IGraphicBase *> all;
        page->getAllGraphics(all, false);
        IGraphicBase *last = all.takeLast();
        focus->clear();
        focus->addFocusGraphics(all);
        measure(QStringLiteral("(select one more)"), [&] { focus->addFocusGraphic(last, page); });
    }
    // COMMANDS_BENCH_NO_IMAGE=1: without the page image, so the steps show the commands' own work.
    if (qEnvironmentVariableIsSet("COMMANDS_BENCH_NO_IMAGE"))
        *engine->getImage() = QPixmap();
    QList<ICommandBase *> done;
    auto make = [&](const QString &name, const QString &sub, int value) {
        ICommandBase *cmd = verrick.newEditCommand(name);
        QCmdParam param(engine);
        param.m_strType = name;
        param.m_strSubType = sub.isEmpty() ? name : sub;
        param.setIntValue(value);
        cmd->init(param);
        return cmd;
    };
    auto step = [&](const QString &row, const QString &name, const QString &sub, int value, int every) {
        selectAll(page, focus, every);
        ICommandBase *cmd = make(name, sub, value);
        bool ok = false;
        measure(row + " execute", [&] { ok = cmd->execute(engine, nullptr, 0); });
        focus->clear();
        measure(row + " undo", [&] { cmd->unexecute(engine, nullptr, 0); });
        if (ok)
            done.append(cmd);
        else
            cmd->release();
    };

    selectAll(page, focus, 1);
    ICommandBase *copy = make(QStringLiteral("copy"), QString(), 0);
    measure("copy", [&] { copy->execute(engine, nullptr, 0); });
    copy->release();
    step(QStringLiteral("paste"), QStringLiteral("paste"), QString(), 0, 1);
    step(QStringLiteral("clone"), QStringLiteral("clone"), QString(), 0, 1);
    step(QStringLiteral("group"), QStringLiteral("group"), QString(), 0, 1);
    {
        // A group of everything to dissolve; its own undo afterwards.
        selectAll(page, focus, 1);
        ICommandBase *group = make(QStringLiteral("group"), QString(), 0);
        group->execute(engine, nullptr, 0);
        step(QStringLiteral("ungroup"), QStringLiteral("ungroup"), QString(), 0, 1);
        focus->clear();
        group->unexecute(engine, nullptr, 0);
        group->release();
    }
    // Every second stroke, so that there is something to move.
    step(QStringLiteral("toporder"), QStringLiteral("toporder"), QString(), 0, 2);
    step(QStringLiteral("prevorder"), QStringLiteral("prevorder"), QString(), 0, 2);
    step(QStringLiteral("modify-prop stroke"), QStringLiteral("modify-prop"), QStringLiteral("stroke"), int(0xffff0000),
        1);

    // The working save of the record of the steps above (objects and old values included).
    IWBRecordPage *record = doc.getFolvane()->insertRecPage(0, 900);
    measure("record save", [&] {
        for (ICommandBase *cmd : std::as_const(done)) {
            IWBCmd *element = record->newWBCmd(QStringLiteral("record"));
            tagIoParam io;
            io.pNode = element;
            io.pSombrix = sombrix;
            io.pWBResMgr = doc.getFolvane()->getWBResMgr();
            cmd->save(&io);
            element->release();
        }
        record->saveFile();
    });
    record->release();
    for (ICommandBase *cmd : std::as_const(done))
        cmd->release();
    focus->clear();
    focus->release();
    doc.clearDoc();
    return times;
}

} // namespace

void benchEditCommands(
    QVerrick &verrick, ISombrix *sombrix, const QList<QList<QPointF>> &strokes, const QList<int> &sizes)
{
    QList<QMap<QString, double>> columns;
    QList<int> done;
    for (int count : sizes) {
        columns.append(runSize(verrick, sombrix, strokes, count));
        done.append(count);
        // Each size as soon as it is done, for a run that is stopped before the largest.
        std::printf("%d strokes done\n", count);
        double total = 0;
        for (auto it = columns.last().cbegin(); it != columns.last().cend(); ++it) {
            std::printf("  %-28s %10.2f ms\n", qPrintable(it.key()), it.value());
            total += it.value();
        }
        std::fflush(stdout);
        // A size whose steps took minutes would take far longer at the next one.
        if (total > 120000 && count != sizes.last()) {
            std::printf("larger sizes skipped: the steps of %d strokes took %.0f s\n", count, total / 1000);
            break;
        }
    }
    std::printf("\nedit commands, all strokes selected (order commands: every second), wall ms:\n");
    std::printf("%-28s", "step");
    for (int count : std::as_const(done))
        std::printf(" %10d", count);
    std::printf("\n");
    for (auto it = columns.first().cbegin(); it != columns.first().cend(); ++it) {
        std::printf("%-28s", qPrintable(it.key()));
        for (const auto &column : std::as_const(columns))
            std::printf(" %10.2f", column.value(it.key()));
        std::printf("\n");
    }
}
