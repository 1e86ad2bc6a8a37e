// Times of the edit commands on large selections: copy and paste, clone, group, ungroup, to the
// top and one layer up, one property of every stroke, and the working save of their record. The
// commands look objects up one id at a time, so a step may grow with selection times page: the
// three page sizes are printed side by side to show that growth.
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
#include "qgparam.h"
#include "qverrick.h"
#include "tagioparam.h"
#include "testengine.h"

#include <QElapsedTimer>
#include <QMap>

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
    for (int i = 0; i < all.size(); i += every)
        focus->addFocusGraphic(all.at(i), page);
}

// The rows of one page size: step name to milliseconds.
QMap<QString, double> runSize(QVerrick &verrick, ISombrix *sombrix, const QList<QList<QPointF>> &strokes, int count)
{
    QMap<QString, double> times;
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
    tagPen pen;
    pen.fWidth = 2;
    for (int i = 0; i < count; ++i) {
        IGraphicBase *g = sombrix->newGraphic(QStringLiteral("normalpen"));
        QGParam param(&pen);
        g->init(param);
        const QList<QPointF> &s = strokes.at(i % strokes.size());
        const QPointF shift((i % 40) * 40.0, (i / 40 % 25) * 40.0);
        g->mousePress(s.first() + shift);
        for (int k = 1; k < s.size(); ++k)
            g->mouseMove(s.at(k) + shift);
        g->mouseRelease(s.last() + shift);
        page->addGraphic(g, true, false);
    }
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
        times[row + " execute"] = msOf([&] { ok = cmd->execute(engine, nullptr, 0); });
        focus->clear();
        times[row + " undo"] = msOf([&] { cmd->unexecute(engine, nullptr, 0); });
        if (ok)
            done.append(cmd);
        else
            cmd->release();
    };

    selectAll(page, focus, 1);
    ICommandBase *copy = make(QStringLiteral("copy"), QString(), 0);
    times["copy"] = msOf([&] { copy->execute(engine, nullptr, 0); });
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
    times["record save"] = msOf([&] {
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

void benchEditCommands(QVerrick &verrick, ISombrix *sombrix, const QList<QList<QPointF>> &strokes)
{
    const QList<int> sizes {200, 2000, 10000};
    QList<QMap<QString, double>> columns;
    for (int count : sizes) {
        columns.append(runSize(verrick, sombrix, strokes, count));
        // Each size as soon as it is done, for a run that is stopped before the largest.
        std::printf("%d strokes done\n", count);
        for (auto it = columns.last().cbegin(); it != columns.last().cend(); ++it)
            std::printf("  %-28s %10.2f ms\n", qPrintable(it.key()), it.value());
        std::fflush(stdout);
    }
    std::printf("\nedit commands, all strokes selected (order commands: every second), ms:\n");
    std::printf("%-28s %10s %10s %10s\n", "step", "200", "2,000", "10,000");
    for (auto it = columns.first().cbegin(); it != columns.first().cend(); ++it) {
        std::printf("%-28s", qPrintable(it.key()));
        for (const auto &column : std::as_const(columns))
            std::printf(" %10.2f", column.value(it.key()));
        std::printf("\n");
    }
}
