// The commands that act on the selection in place: stacking order, one property, lock, flip and
// mirror, through the real engine, with their undo, redo and replay.

#include "editengine.h"
#include "pagedeleter.h"
#include "privateappfolder.h"
#include "qdrawpage.h"

#include <QApplication>
#include <QtTest>

#include <memory>

namespace {
using PagePtr = std::unique_ptr<IDrawPage, PageDeleter>;
} // namespace

class TestSelectionCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stacking_data();
    void stacking();
    void stackingReplayWithFilter_data();
    void stackingReplayWithFilter();
    void stackingWarnsForMissingGraphics();
    void property_data();
    void property();
    void propertyThatNobodyTakes();
    void lock_data();
    void lock();
    void flip_data();
    void flip();
    void mirror_data();
    void mirror();
    void replays_data();
    void replays();

private:
    // G0 to G4, 50 x 50 squares at the given left edges, bottom first.
    QList<IGraphicBase *> five(const QList<int> &lefts);
    QList<int> orderOf(const QList<IGraphicBase *> &g) const;

    // Made anew in init() for each row and destroyed in cleanup(), so objects, selection and undo
    // history do not pass from one row to the next.
    std::unique_ptr<EditEngine> m_edit;
};

void TestSelectionCommands::init()
{
    m_edit.reset(new EditEngine);
    QString error;
    QVERIFY2(m_edit->open(&error), qPrintable(error));
}

void TestSelectionCommands::cleanup()
{
    m_edit.reset();
}

// The squares share their top and bottom edges, so the left edges alone decide what overlaps: 110
// and 130 overlap by 30, while 110 and 210 leave a gap of 50. The returned list keeps the order of
// `lefts`, and the tests name its entries G0, G1 and so on.
QList<IGraphicBase *> TestSelectionCommands::five(const QList<int> &lefts)
{
    QList<IGraphicBase *> out;
    for (int x : lefts)
        out.append(m_edit->rectangle(QPointF(x, 100), QPointF(x + 50, 150)));
    return out;
}

// The page's order as indexes into `g`.
QList<int> TestSelectionCommands::orderOf(const QList<IGraphicBase *> &g) const
{
    // The page's ids give the order and `g` just translates them, so an object on the page that is
    // not in `g` is left out of the result.
    QList<int> out;
    for (int id : m_edit->ids())
        for (int i = 0; i < g.size(); ++i)
            if (g.at(i)->getGraphicID() == id)
                out.append(i);
    return out;
}

void TestSelectionCommands::stacking_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("lefts"); // squares closer than 50 overlap
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<int>>("after"); // empty: execute refuses
    QTest::addColumn<QList<int>>("replayed");

    // Neighbours here have a gap of 50, so no square overlaps another.
    const QList<int> apart {10, 110, 210, 310, 410};
    QTest::newRow("top G0 G2") << "toporder" << apart << QList<int> {0, 2} << QList<int> {1, 3, 4, 0, 2}
                               << QList<int> {1, 3, 4, 0, 2};
    // Already on top, so there is nothing to move and execute has to refuse. The lone G0 and G4
    // rows below are refused in the same way at the end they would move towards.
    QTest::newRow("top G4 alone") << "toporder" << apart << QList<int> {4} << QList<int> {} << QList<int> {};
    // The replay stacks from the bottom in entry order: G0 stood in place and is no entry.
    QTest::newRow("bottom G0 G2") << "bottomorer" << apart << QList<int> {0, 2} << QList<int> {0, 2, 1, 3, 4}
                                  << QList<int> {2, 0, 1, 3, 4};
    // Both squares change place, so both are entries, and the replay gives the same order as
    // execute.
    QTest::newRow("bottom G3 G4") << "bottomorer" << apart << QList<int> {3, 4} << QList<int> {3, 4, 0, 1, 2}
                                  << QList<int> {3, 4, 0, 1, 2};
    QTest::newRow("prev G4 alone") << "prevorder" << apart << QList<int> {4} << QList<int> {} << QList<int> {};
    // The square directly above G1 is G2, which lies apart. That G3 further up does overlap G1 is
    // not enough here, and the command refuses.
    QTest::newRow("prev G1, G2 apart, G3 over it")
        << "prevorder" << QList<int> {10, 110, 400, 130, 700} << QList<int> {1} << QList<int> {} << QList<int> {};
    // The selected squares end side by side above G4. Moving each just over its own neighbour
    // would give 0, 2, 1, 4, 3 instead.
    QTest::newRow("prev G1 G3, G2 over G1, G4 over G3")
        << "prevorder" << QList<int> {700, 110, 130, 400, 420} << QList<int> {1, 3} << QList<int> {0, 2, 4, 1, 3}
        << QList<int> {0, 2, 4, 1, 3};
    QTest::newRow("prev G1 under G2") << "prevorder" << QList<int> {10, 110, 130, 310, 410} << QList<int> {1}
                                      << QList<int> {0, 2, 1, 3, 4} << QList<int> {0, 2, 1, 3, 4};
    // Going down, the square apart is passed over: G3 drops below G1, the one it overlaps, and so
    // passes G2 as well. Compare the refused upward row with G2 apart.
    QTest::newRow("next G3, G2 apart, G1 under it")
        << "nextorder" << QList<int> {700, 110, 400, 130, 600} << QList<int> {3} << QList<int> {0, 3, 1, 2, 4}
        << QList<int> {0, 3, 1, 2, 4};
    QTest::newRow("next G0 alone") << "nextorder" << apart << QList<int> {0} << QList<int> {} << QList<int> {};
}

void TestSelectionCommands::stacking()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, lefts);
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, after);
    QFETCH(QList<int>, replayed);

    const QList<IGraphicBase *> g = five(lefts);
    g.at(selected.first())->setLock(true); // a locked graphic moves like any other
    QList<IGraphicBase *> selection;
    for (int i : selected)
        selection.append(g.at(i));
    m_edit->select(selection);
    // Copied before execute, so the replay at the end starts from the same order and the same ids
    // as the command did.
    PagePtr temp(m_edit->page()->clone());
    ICommandBase *cmd = m_edit->command(command);
    // Executed directly rather than through the engine's undo list, so the test keeps the command
    // for undo, redo and replay and has to release it itself.
    const bool done = cmd->execute(m_edit->engine, nullptr, 0);
    QCOMPARE(done, !after.isEmpty());
    // A refused command must leave the page as it was.
    if (!done) {
        QCOMPARE(orderOf(g), QList<int>({0, 1, 2, 3, 4}));
        cmd->release();
        return;
    }
    QCOMPARE(orderOf(g), after);
    QCOMPARE(m_edit->selectedIds().size(), selected.size());
    QVERIFY(cmd->unexecute(m_edit->engine, nullptr, 0));
    QCOMPARE(orderOf(g), QList<int>({0, 1, 2, 3, 4}));
    // The tests pass 0 for the first run and 2 for a redo after an undo.
    QVERIFY(cmd->execute(m_edit->engine, nullptr, 2));
    QCOMPARE(orderOf(g), after);

    QVERIFY(m_edit->replayOn(cmd, temp.get()));
    QList<int> replayOrder;
    // Does for the copy what orderOf() does for the live page. The list the lambda returns is kept
    // alive by the loop until its end.
    for (int id : [&] {
             QList<IGraphicBase *> all;
             temp->getAllGraphics(all, false);
             QList<int> ids;
             for (IGraphicBase *x : all)
                 ids.append(x->getGraphicID());
             return ids;
         }())
        for (int i = 0; i < g.size(); ++i)
            if (g.at(i)->getGraphicID() == id)
                replayOrder.append(i);
    QCOMPARE(replayOrder, replayed);
    m_edit->focus()->clear();
    cmd->release();
}

void TestSelectionCommands::stackingReplayWithFilter_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("replayed");
    // G2 and G3 selected, only G3's id in the filter.
    QTest::newRow("top: the other entry is skipped") << "toporder" << QList<int> {0, 1, 2, 4, 3};
    // A skipped entry still counts for the place of the next one. G2 would take index 0 and G3
    // index 1, so with G2 left out G3 still goes to index 1: 0, 1, 2, 3, 4 becomes 0, 3, 1, 2, 4.
    QTest::newRow("bottom: one more below the next moved one") << "bottomorer" << QList<int> {0, 3, 1, 2, 4};
}

void TestSelectionCommands::stackingReplayWithFilter()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, replayed);
    const QList<IGraphicBase *> g = five({10, 110, 210, 310, 410});
    m_edit->select({g.at(2), g.at(3)});
    PagePtr temp(m_edit->page()->clone());
    ICommandBase *cmd = m_edit->command(command);
    QVERIFY(cmd->execute(m_edit->engine, nullptr, 0));
    // Only the second entry is replayed.
    QList<int> filter {g.at(3)->getGraphicID()};
    // The filter holds an id from the live page, which works on the copy because clones keep the
    // ids.
    QVERIFY(m_edit->replayOn(cmd, temp.get(), &filter));
    QList<IGraphicBase *> all;
    temp->getAllGraphics(all, false);
    QList<int> order;
    for (IGraphicBase *x : std::as_const(all))
        for (int i = 0; i < g.size(); ++i)
            if (g.at(i)->getGraphicID() == x->getGraphicID())
                order.append(i);
    QCOMPARE(order, replayed);
    m_edit->focus()->clear();
    cmd->release();
}

void TestSelectionCommands::stackingWarnsForMissingGraphics()
{
    const QList<IGraphicBase *> g = five({10, 30, 210, 310, 410});
    m_edit->select({g.at(0), g.at(1)});
    // The selection names a graphic that has left the page.
    IGraphicBase *gone = m_edit->page()->removeGraphic(g.at(1)->getGraphicID());
    IGraphicBase *other = m_edit->rectangle(QPointF(20, 100), QPointF(70, 150));
    Q_UNUSED(other);
    for (const char *name : {"prevorder", "nextorder"}) {
        ICommandBase *cmd = m_edit->command(name);
        // An expected message that never comes fails the test, so it is announced for prevorder
        // alone. The text has to match letter for letter, spelling included.
        if (QByteArray(name) == "prevorder")
            QTest::ignoreMessage(QtWarningMsg, "EditCmdPrevOrder Error:Cann't find the graphics!");
        cmd->execute(m_edit->engine, nullptr, 0);
        cmd->release();
    }
    m_edit->focus()->clear();
    gone->release();
}

void TestSelectionCommands::property_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<bool>>("recorded"); // rectangle, straight line, rectangle (locked)
    // The colour is larger than the greatest int, so the cast turns it negative. The bits stay the
    // same, and the comparisons are made on the int.
    QTest::newRow("stroke") << "stroke" << int(0xff00ff00) << QList<bool> {true, true, true};
    // Half of 255 is 127.5, and the fraction is dropped.
    QTest::newRow("opacity 0.5 as 127") << "opacity" << 127 << QList<bool> {true, true, true};
    QTest::newRow("stroke-width") << "stroke-width" << 5 << QList<bool> {true, true, true};
    QTest::newRow("marker-end on lines only") << "marker-end" << 1 << QList<bool> {false, true, false};
}

void TestSelectionCommands::property()
{
    QFETCH(QString, name);
    QFETCH(int, value);
    QFETCH(QList<bool>, recorded);
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    IGraphicBase *line = m_edit->shape("beeline", QPointF(100, 10), QPointF(200, 80));
    IGraphicBase *c = m_edit->rectangle(QPointF(300, 10), QPointF(360, 40));
    c->setLock(true);
    m_edit->select({a, line, c});
    const QString before = m_edit->state();
    QList<int> oldValues;
    for (IGraphicBase *g : {a, line, c}) {
        // modifyGraphicProp() returns the value it replaces, so the old value is read by setting a
        // new one and then putting the old one back. `before` is taken ahead of this, so a probe
        // that left a trace would fail the undo check below.
        const int old = g->modifyGraphicProp(name, value);
        g->modifyGraphicProp(name, old);
        oldValues.append(old);
    }
    QVERIFY(m_edit->run("modify-prop", name, nullptr, value, true));
    const QString after = m_edit->state();
    QVERIFY(after != before);
    QList<IGraphicBase *> all {a, line, c};
    for (int i = 0; i < 3; ++i) {
        const int now = all.at(i)->modifyGraphicProp(name, value);
        // An object has the value afterwards if it took the property or had that value from the
        // start. For marker-end the rectangles do neither, so only the line may report it.
        QCOMPARE(now == value, recorded.at(i) || oldValues.at(i) == value);
    }
    // Repeated undo and redo do not drift.
    for (int round = 0; round < 3; ++round) {
        m_edit->engine->doUndo();
        QCOMPARE(m_edit->state(), before);
        m_edit->engine->doRedo();
        QCOMPARE(m_edit->state(), after);
    }
}

void TestSelectionCommands::propertyThatNobodyTakes()
{
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    m_edit->select({a});
    // No rectangle takes a marker, so the command fails, and a failed command must not leave an
    // undo step behind.
    QVERIFY(!m_edit->run("modify-prop", "marker-start", nullptr, 2, true));
    QVERIFY(!m_edit->engine->isCanUndo());
    m_edit->focus()->clear();
    // The stroke would suit the rectangle, but nothing is selected, so this is refused too.
    QVERIFY(!m_edit->run("modify-prop", "stroke", nullptr, 0, true));
}

// The command locks unless all selected objects are locked already: one locked and one free gives
// two locked, and two locked gives two free.
void TestSelectionCommands::lock_data()
{
    QTest::addColumn<QList<bool>>("locked");
    QTest::addColumn<bool>("after");
    QTest::newRow("some locked: all lock") << QList<bool> {true, false} << true;
    QTest::newRow("all locked: all unlock") << QList<bool> {true, true} << false;
    QTest::newRow("none locked") << QList<bool> {false, false} << true;
}

void TestSelectionCommands::lock()
{
    QFETCH(QList<bool>, locked);
    QFETCH(bool, after);
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    IGraphicBase *b = m_edit->rectangle(QPointF(100, 10), QPointF(160, 40));
    a->setLock(locked.at(0));
    b->setLock(locked.at(1));
    m_edit->select({a, b});
    PagePtr temp(m_edit->page()->clone());
    QVERIFY(m_edit->run("lock"));
    QCOMPARE(a->isLock(), after);
    QCOMPARE(b->isLock(), after);
    // Undo sets every object to the opposite state, also one that had it before.
    m_edit->engine->doUndo();
    // In the row with one object locked, `a` starts locked and is unlocked after the undo, so undo
    // does not bring back the mixed state.
    QCOMPARE(a->isLock(), !after);
    QCOMPARE(b->isLock(), !after);
    m_edit->engine->doRedo();
    QCOMPARE(a->isLock(), after);
}

void TestSelectionCommands::flip_data()
{
    QTest::addColumn<QString>("subType");
    QTest::addColumn<bool>("h");
    QTest::addColumn<bool>("v");
    QTest::newRow("h-flip") << "h-flip" << true << false;
    QTest::newRow("v-flip") << "v-flip" << false << true;
}

void TestSelectionCommands::flip()
{
    QFETCH(QString, subType);
    QFETCH(bool, h);
    QFETCH(bool, v);
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    IGraphicBase *b = m_edit->shape("beeline", QPointF(100, 10), QPointF(200, 80));
    a->setLock(true);
    m_edit->select({a, b});
    const QString before = m_edit->state();
    PagePtr temp(m_edit->page()->clone());
    // "filp" is the name the command is registered under, so it has to be spelled this way here
    // and in replays_data().
    QVERIFY(m_edit->run("filp", subType));
    QCOMPARE(a->isHFlip(), h);
    QCOMPARE(a->isVFlip(), v);
    QCOMPARE(b->isHFlip(), h);
    const QString done = m_edit->state();
    m_edit->engine->doUndo();
    QCOMPARE(m_edit->state(), before);
    m_edit->engine->doRedo();
    QCOMPARE(m_edit->state(), done);
    // A second flip in the same direction gives the first state back.
    m_edit->select({a, b});
    QVERIFY(m_edit->run("filp", subType));
    QCOMPARE(m_edit->state(), before);
    m_edit->focus()->clear();
    // Nothing selected: refused.
    QVERIFY(!m_edit->run("filp", subType));
}

void TestSelectionCommands::mirror_data()
{
    QTest::addColumn<QString>("subType");
    // Multiplied by the size of the source as drawn, it says how far the copy's centre lies from
    // the source's: one full width to the right or one full height down.
    QTest::addColumn<QPointF>("shift");
    QTest::newRow("h-mirror") << "h-mirror" << QPointF(1, 0);
    QTest::newRow("v-mirror") << "v-mirror" << QPointF(0, 1);
}

void TestSelectionCommands::mirror()
{
    QFETCH(QString, subType);
    QFETCH(QPointF, shift);
    IGraphicBase *a = m_edit->rectangle(QPointF(100, 100), QPointF(200, 150));
    a->rotate(30);
    // The distance is that of the turned shape, not of the plain one. A bare 100 by 50 outline
    // turned by 30 degrees is about 86.6 + 25 = 111.6 wide, so h-mirror moves the centre from x
    // 150 to about 261.6.
    const QRectF drawn = a->getRotateBound();
    const QString source = EditEngine::describe(a);
    m_edit->select({a});
    PagePtr temp(m_edit->page()->clone());
    QVERIFY(m_edit->run("mirror", subType));
    QCOMPARE(EditEngine::describe(a), source);
    const QList<int> ids = m_edit->ids();
    QCOMPARE(ids.size(), 2);
    // New objects go on top and ids() lists the bottom first, so the last id is the copy.
    IGraphicBase *copy = m_edit->page()->getGraphic(ids.last());
    QCOMPARE(m_edit->selectedIds(), QList<int>({ids.last()}));
    // Mirroring reverses the sense of a turn, so 30 degrees becomes -30 and the flip flag does the
    // rest.
    QCOMPARE(copy->getRotateAngle(), -30.0f);
    QCOMPARE(copy->isHFlip(), shift.x() != 0);
    QCOMPARE(copy->isVFlip(), shift.y() != 0);
    QCOMPARE(copy->getGraphicBound().center(),
        a->getGraphicBound().center() + QPointF(shift.x() * drawn.width(), shift.y() * drawn.height()));
    const QString done = m_edit->state();
    m_edit->engine->doUndo();
    QCOMPARE(m_edit->ids(), ids.mid(0, 1));
    m_edit->engine->doRedo();
    QCOMPARE(m_edit->state(), done);
    // The first run selects the copy, but a redo leaves nothing selected.
    QVERIFY(m_edit->selectedIds().isEmpty());
}

void TestSelectionCommands::replays_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("subType");
    QTest::addColumn<int>("value");
    QTest::newRow("modify-prop") << "modify-prop"
                                 << "fill" << int(0xff00ff00);
    QTest::newRow("lock") << "lock"
                          << "lock" << 0;
    QTest::newRow("filp") << "filp"
                          << "v-flip" << 0;
    QTest::newRow("mirror") << "mirror"
                            << "h-mirror" << 0;
    QTest::newRow("clone") << "clone"
                           << "clone" << 0;
    QTest::newRow("paste") << "paste"
                           << "paste" << 0;
}

// The replay over a copy of the page taken before the command gives the page execute gave; a
// filter without the ids leaves the copy as it was.
void TestSelectionCommands::replays()
{
    QFETCH(QString, command);
    QFETCH(QString, subType);
    QFETCH(int, value);
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    IGraphicBase *b = m_edit->rectangle(QPointF(100, 10), QPointF(160, 40));
    // One object turned and the other locked, so a replay that lost the angle or the lock flag
    // would differ from the page.
    b->rotate(20);
    a->setLock(true);
    m_edit->select({a, b});
    // Paste needs something copied first. The selection is cleared afterwards, so this command
    // does not start from selected objects like the others.
    if (command == "paste") {
        m_edit->run("copy");
        m_edit->focus()->clear();
    }
    PagePtr temp(m_edit->page()->clone());
    // Stays as the reference for the filtered replay, while `temp` takes both replays.
    PagePtr untouched(m_edit->page()->clone());
    // Built by hand instead of with run(), because the test needs the command itself for the two
    // replays.
    ICommandBase *cmd = m_edit->engine->getVerrick()->newEditCommand(command);
    QCmdParam param(m_edit->engine);
    param.m_strType = command;
    param.m_strSubType = subType;
    param.setIntValue(value);
    if (command == "paste" || command == "clone")
        param.setData(nullptr);
    cmd->init(param);
    QVERIFY(cmd->execute(m_edit->engine, nullptr, 0));
    m_edit->focus()->clear();
    QList<int> filter {4711};
    // The filtered replay has to come first: it succeeds without changing `temp`, which leaves it
    // in the starting state the full replay needs.
    QVERIFY(m_edit->replayOn(cmd, temp.get(), &filter));
    QCOMPARE(EditEngine::stateOf(temp.get()), EditEngine::stateOf(untouched.get()));
    QVERIFY(m_edit->replayOn(cmd, temp.get()));
    QString replayed = EditEngine::stateOf(temp.get());
    if (command == "clone") {
        // The replay keeps the lock flag that execute clears on the page.
        const QStringList lines = replayed.split('\n');
        // value() gives an empty string if the line is missing, so a replay that added nothing
        // fails this check instead of reading past the end.
        QVERIFY(lines.value(2).contains(" l1 "));
        replayed.replace(" l1 ", " l0 ");
        // The lock flag is evened out on both sides, and the comparison starts at the third line.
        QCOMPARE(replayed.split('\n').mid(2), m_edit->state().replace(" l1 ", " l0 ").split('\n').mid(2));
    } else {
        // Compared line by line, so a failure names the first line that differs rather than
        // printing two long texts.
        QCOMPARE(replayed.split('\n'), m_edit->state().split('\n'));
    }
    cmd->release();
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // When this returns true, the process ends with the exit code it set and no QApplication is
    // made. Otherwise the tests run below in this process.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix", "Verrick", "Folvane"}))
        return exitCode;
    QApplication app(argc, argv);
    // Declared after `app`, so it is destroyed first and an engine it might still hold goes while
    // the application exists.
    TestSelectionCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_selectioncommands.moc"
