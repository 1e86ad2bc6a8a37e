// Group and ungroup through the real engine: the page looks the same before an ungroup, after
// it, after its undo and after its redo, for every kind of group transform; the members' own
// numbers; and what is not a group stays as it is.

#include "editengine.h"
#include "pagedeleter.h"
#include "privateappfolder.h"

#include <QApplication>
#include <QPixmap>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {
using PagePtr = std::unique_ptr<IDrawPage, PageDeleter>;

// Pixels whose colour differs in some channel by more than an antialiased edge may.
int differing(const QImage &a, const QImage &b)
{
    // Images of unequal size count as wholly different: every pixel of a is reported, 480000 for
    // 800 by 600, far above the limit of 60 that the callers allow.
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            // The largest of the three channel distances decides; alpha is left out. Red 255
            // against 159 gives 96 and does not count, 255 against 158 gives 97 and does.
            const int d = std::max({qAbs(p.red() - q.red()), qAbs(p.green() - q.green()), qAbs(p.blue() - q.blue())});
            count += d > 96;
        }
    return count;
}
} // namespace

// Works on one engine per test row: helpers put objects on its page, the tests run the commands by
// name and compare ids, numbers, state texts or rendered pictures. Raw object pointers are good
// only within the row that made them.
class TestGroupCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void groupAndUndo();
    void ungroupKeepsTheLook_data();
    void ungroupKeepsTheLook();
    void ungroupNumbers();
    void ungroupOfSomethingElse_data();
    void ungroupOfSomethingElse();
    void replays_data();
    void replays();

private:
    IGraphicBase *pen(QPointF from, QPointF to) const;
    IGraphicBase *groupOf(const QList<IGraphicBase *> &members) const;
    // The group of the pixel cases: a rectangle, a rotated ellipse, a mirrored pen and a nested group.
    IGraphicBase *mixedGroup(bool rotatedMembers) const;
    QImage render() const;
    bool uniqueIds() const;

    // Replaced in init() and dropped in cleanup(). The helpers are const although they change the
    // page, because constness does not reach through the pointer.
    std::unique_ptr<EditEngine> m_edit;
};

void TestGroupCommands::init()
{
    // A fresh engine for every test row, so no object, selection or undo step is carried over.
    // When opening fails, Qt Test skips the test function and reports the engine's own message.
    m_edit.reset(new EditEngine);
    QString error;
    QVERIFY2(m_edit->open(&error), qPrintable(error));
}

void TestGroupCommands::cleanup()
{
    m_edit.reset();
}

// Draws the stroke through the mouse calls and puts it on the page. From (260,280) to (340,330) it
// passes (340,280) and (340,305): a corner shape that differs from its mirror image, so a lost
// flip shows in the pixels.
IGraphicBase *TestGroupCommands::pen(QPointF from, QPointF to) const
{
    IGraphicBase *g = m_edit->sombrix()->newGraphic("normalpen");
    tagPen p;
    p.fWidth = 5;
    p.color = Qt::darkGreen;
    QGParam param(&p);
    g->init(param);
    g->mousePress(from);
    g->mouseMove(QPointF(to.x(), from.y()));
    g->mouseMove(QPointF(to.x(), (from.y() + to.y()) / 2));
    g->mouseRelease(to);
    m_edit->page()->addGraphic(g, true, false);
    return g;
}

IGraphicBase *TestGroupCommands::groupOf(const QList<IGraphicBase *> &members) const
{
    // The group command works on the focus, so whatever an earlier step left there must go first
    // or it would become a member too.
    m_edit->focus()->clear();
    for (IGraphicBase *m : members)
        m_edit->focus()->addFocusGraphic(m, m_edit->page());
    // A refused command gives null, which the callers' QVERIFY(group) catches.
    if (!m_edit->run("group"))
        return nullptr;
    m_edit->focus()->clear();
    // A new group goes on top of the page and ids() runs from bottom to top, so the last id is the
    // group's.
    return m_edit->page()->getGraphic(m_edit->ids().last());
}

// Leaves exactly one object on an empty page. The nested pair has to be grouped first, since the
// outer call takes the finished group as one of its four members.
IGraphicBase *TestGroupCommands::mixedGroup(bool rotatedMembers) const
{
    IGraphicBase *rect = m_edit->rectangle(QPointF(250, 200), QPointF(330, 250), Qt::blue);
    IGraphicBase *ellipse = m_edit->shape("ellipse", QPointF(350, 210), QPointF(450, 260), Qt::red);
    if (rotatedMembers)
        ellipse->rotate(30);
    IGraphicBase *stroke = pen(QPointF(260, 280), QPointF(340, 330));
    stroke->setHFlip(true);
    IGraphicBase *a = m_edit->rectangle(QPointF(380, 290), QPointF(420, 310), Qt::magenta);
    IGraphicBase *b = m_edit->rectangle(QPointF(400, 320), QPointF(470, 340), Qt::cyan);
    IGraphicBase *nested = groupOf({a, b});
    return groupOf({rect, ellipse, stroke, nested});
}

QImage TestGroupCommands::render() const
{
    // Only what lies within 800 by 600 is compared; an object moved beyond that area would drop
    // out of the picture unnoticed.
    QPixmap pixmap(800, 600);
    m_edit->page()->drawPage(pixmap, 1.0f, nullptr, true);
    return pixmap.toImage();
}

bool TestGroupCommands::uniqueIds() const
{
    // Sorts its own copy, so that equal ids become neighbours: 3, 1, 3 turns into 1, 3, 3 and
    // adjacent_find stops before the end. The order on the page is not touched.
    QList<int> ids = m_edit->ids();
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// Groups the second and fourth of five rectangles, so the members are neither neighbours nor at an
// end of the stack, and an undo has to put each back between the right objects.
void TestGroupCommands::groupAndUndo()
{
    QList<IGraphicBase *> g;
    for (int i = 0; i < 5; ++i)
        g.append(m_edit->rectangle(QPointF(10 + 60 * i, 10), QPointF(50 + 60 * i, 50)));
    // One member is locked to show what grouping does to a lock: it is taken off, and the undo
    // does not bring it back.
    g.at(3)->setLock(true);
    const QList<int> before = m_edit->ids();
    m_edit->select({g.at(1), g.at(3)});
    QVERIFY(m_edit->run("group"));
    const QList<int> after = m_edit->ids();
    // The three objects left out keep their order at positions 0 to 2; the group follows as the
    // last one.
    QCOMPARE(after.mid(0, 3), QList<int>({before.at(0), before.at(2), before.at(4)}));
    const int group = after.last();
    QCOMPARE(m_edit->selectedIds(), QList<int>({group}));
    QCOMPARE(m_edit->engine->getCurGraphic(), m_edit->page()->getGraphic(group));
    QList<int> members;
    // Call 112 fills the list with the members' ids. Members keep the ids they had on the page, in
    // their stacking order.
    m_edit->page()->getGraphic(group)->invoke(112, &members, 0);
    QCOMPARE(members, QList<int>({before.at(1), before.at(3)}));
    QVERIFY(!g.at(3)->isLock());
    m_edit->engine->doUndo();
    QCOMPARE(m_edit->ids(), before);
    QVERIFY(m_edit->selectedIds().isEmpty());
    QVERIFY(!g.at(3)->isLock());
    m_edit->engine->doRedo();
    // Equal lists also mean that the redo brings the group back under the same id, not a new one.
    QCOMPARE(m_edit->ids(), after);
}

// Each row changes one property of the group, except the last two: both mirrors together, and a
// mirror with a turn and a move, where the order of the steps matters because a mirror reverses
// the sense of a rotation.
void TestGroupCommands::ungroupKeepsTheLook_data()
{
    QTest::addColumn<QPointF>("move");
    QTest::addColumn<float>("angle");
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<bool>("hFlip");
    QTest::addColumn<bool>("vFlip");
    QTest::addColumn<bool>("rotatedMembers");
    QTest::newRow("translation") << QPointF(40, -30) << 0.f << QSizeF(1, 1) << false << false << true;
    QTest::newRow("90 degrees") << QPointF(0, 0) << 90.f << QSizeF(1, 1) << false << false << true;
    QTest::newRow("uniform 1.5") << QPointF(0, 0) << 0.f << QSizeF(1.5, 1.5) << false << false << true;
    // Stretching a rotated member by 2 in one direction only would in general slant it, which an
    // angle and two scale rates cannot express. This row therefore leaves the ellipse unrotated.
    QTest::newRow("2 by 1, no rotated member") << QPointF(0, 0) << 0.f << QSizeF(2, 1) << false << false << false;
    QTest::newRow("h-mirror") << QPointF(0, 0) << 0.f << QSizeF(1, 1) << true << false << true;
    QTest::newRow("v-mirror") << QPointF(0, 0) << 0.f << QSizeF(1, 1) << false << true << true;
    QTest::newRow("both mirrors") << QPointF(0, 0) << 0.f << QSizeF(1, 1) << true << true << true;
    QTest::newRow("h-mirror and 30 degrees") << QPointF(10, 20) << 30.f << QSizeF(1, 1) << true << false << true;
}

void TestGroupCommands::ungroupKeepsTheLook()
{
    QFETCH(QPointF, move);
    QFETCH(float, angle);
    QFETCH(QSizeF, scale);
    QFETCH(bool, hFlip);
    QFETCH(bool, vFlip);
    QFETCH(bool, rotatedMembers);
    IGraphicBase *group = mixedGroup(rotatedMembers);
    QVERIFY(group);
    // The transforms go onto the group alone, before the reference picture is taken. The ungroup
    // must then carry them over to the members.
    group->translate(move);
    if (scale != QSizeF(1, 1))
        group->scaleByRate(scale);
    if (angle != 0)
        group->rotate(angle);
    group->setHFlip(hFlip);
    group->setVFlip(vFlip);
    const QImage before = render();
    const QString grouped = m_edit->state();
    m_edit->select({group});
    QVERIFY(m_edit->run("ungroup"));
    // Only one level is dissolved: rectangle, ellipse, stroke and the nested group, which stays a
    // group.
    QCOMPARE(m_edit->ids().size(), 4);
    QVERIFY(uniqueIds());
    // Fewer than 60 of the 480000 pixels may differ clearly, which leaves room for edges that are
    // drawn slightly differently once the members carry the transform themselves.
    QVERIFY2(differing(render(), before) < 60, qPrintable(QString::number(differing(render(), before))));
    m_edit->engine->doUndo();
    // The undo and the redo are held to the same reference picture, so deviations cannot add up
    // from step to step.
    QCOMPARE(m_edit->ids().size(), 1);
    QVERIFY2(differing(render(), before) < 60, qPrintable(QString::number(differing(render(), before))));
    m_edit->engine->doRedo();
    QCOMPARE(m_edit->ids().size(), 4);
    QVERIFY(uniqueIds());
    QVERIFY2(differing(render(), before) < 60, qPrintable(QString::number(differing(render(), before))));
    m_edit->engine->doUndo();
    Q_UNUSED(grouped);
}

// Checks the figures behind the look: stacking order, angle, scale and centre of the members,
// first for a moved and turned group, then for a mirrored one.
void TestGroupCommands::ungroupNumbers()
{
    IGraphicBase *under = m_edit->rectangle(QPointF(500, 500), QPointF(520, 520));
    IGraphicBase *a = m_edit->rectangle(QPointF(100, 100), QPointF(200, 150));
    IGraphicBase *b = m_edit->rectangle(QPointF(300, 100), QPointF(340, 200));
    IGraphicBase *group = groupOf({a, b});
    // The group at the bottom of the page.
    m_edit->page()->removeGraphic(group->getGraphicID());
    m_edit->page()->insertGraphicAfter(-1, group, false);
    // Taking the other rectangle off and adding it again puts it above the group, so members that
    // merely took the group's place would end up below it.
    m_edit->page()->removeGraphic(under->getGraphicID());
    m_edit->page()->addGraphic(under, false, false);
    group->translate(QPointF(30, 0));
    group->rotate(90);
    // Members keep the coordinates they had before the group moved, hence the 30 added to a's
    // centre. With a group bound of 100 to 340 by 100 to 200, the pivot is (250,150) and a's
    // centre (180,125).
    const QPointF pivot = group->getGraphicBound().center();
    const QPointF centreA = a->getGraphicBound().center() + QPointF(30, 0);
    m_edit->select({group});
    QVERIFY(m_edit->run("ungroup"));
    // Members on top in member order, each turned by 90 degrees about the group's centre.
    QCOMPARE(m_edit->ids(), QList<int>({under->getGraphicID(), a->getGraphicID(), b->getGraphicID()}));
    QCOMPARE(a->getRotateAngle(), 90.0f);
    QCOMPARE(a->getScaleRate(), QSizeF(1, 1));
    // A quarter turn with y pointing down takes an offset (x,y) to (-y,x). The offset (-70,-25)
    // becomes (25,-70), so the expected centre is (275,80).
    const QPointF expected(pivot.x() - (centreA.y() - pivot.y()), pivot.y() + (centreA.x() - pivot.x()));
    // A distance is used instead of equality, as a turn computed in floating point need not hit
    // the exact value.
    QVERIFY2(QLineF(a->getGraphicBound().center(), expected).length() < 0.01,
        qPrintable(
            QStringLiteral("%1,%2").arg(a->getGraphicBound().center().x()).arg(a->getGraphicBound().center().y())));
    QCOMPARE(m_edit->selectedIds(), QList<int>({a->getGraphicID(), b->getGraphicID()}));
    m_edit->engine->doUndo();
    QCOMPARE(m_edit->ids().size(), 2);
    // After the undo the group lies above the other rectangle; the lookup through last() below
    // relies on that.
    QCOMPARE(m_edit->ids().first(), under->getGraphicID());

    // A mirrored group: an unmirrored member ends mirrored, its centre mirrored about the group's.
    m_edit->focus()->clear();
    IGraphicBase *rebuilt = m_edit->page()->getGraphic(m_edit->ids().last());
    // Takes the turn and the move back in reverse order, so that the mirror is the only transform
    // left on the group.
    rebuilt->rotate(-90);
    rebuilt->translate(QPointF(-30, 0));
    rebuilt->setHFlip(true);
    const QPointF p = rebuilt->getGraphicBound().center();
    const QPointF local = a->getGraphicBound().center();
    m_edit->select({rebuilt});
    QVERIFY(m_edit->run("ungroup"));
    IGraphicBase *member = m_edit->page()->getGraphic(a->getGraphicID());
    QVERIFY(member->isHFlip());
    // With the centre back at (220,150) and a's at (150,125), the mirrored centre is (290,125): x
    // is reflected, y stays.
    QCOMPARE(member->getGraphicBound().center(), QPointF(2 * p.x() - local.x(), local.y()));
}

void TestGroupCommands::ungroupOfSomethingElse_data()
{
    QTest::addColumn<bool>("emptyGroup");
    QTest::newRow("a rectangle") << false;
    QTest::newRow("a group without members") << true;
}

// The target lies between two other objects, so a refused command that still changed the stacking
// order would show up in the state text.
void TestGroupCommands::ungroupOfSomethingElse()
{
    QFETCH(bool, emptyGroup);
    m_edit->rectangle(QPointF(10, 10), QPointF(50, 50));
    IGraphicBase *target = nullptr;
    if (emptyGroup) {
        // A group straight from the factory has no members; the group command is not involved.
        target = m_edit->sombrix()->newGraphic("group");
        m_edit->page()->addGraphic(target, true, false);
    } else {
        target = m_edit->rectangle(QPointF(100, 10), QPointF(150, 50));
    }
    m_edit->rectangle(QPointF(200, 10), QPointF(250, 50));
    const QString before = m_edit->state();
    m_edit->select({target});
    QVERIFY(!m_edit->run("ungroup"));
    QCOMPARE(m_edit->state(), before);
    // The same object must still be there, not an equal copy under its id.
    QCOMPARE(m_edit->page()->getGraphic(target->getGraphicID()), target);
}

void TestGroupCommands::replays_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("filtered");
    QTest::newRow("group") << "group" << false;
    QTest::newRow("ungroup") << "ungroup" << false;
    QTest::newRow("group, filter without the id") << "group" << true;
    QTest::newRow("ungroup, filter without the id") << "ungroup" << true;
}

void TestGroupCommands::replays()
{
    QFETCH(QString, command);
    QFETCH(bool, filtered);
    if (command == "ungroup") {
        // A mirrored and turned group makes the replay work out the members' new transforms as
        // well as their places.
        IGraphicBase *group = mixedGroup(true);
        group->setHFlip(true);
        group->rotate(30);
        m_edit->select({group});
    } else {
        IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(50, 50));
        IGraphicBase *b = m_edit->rectangle(QPointF(100, 10), QPointF(150, 50));
        m_edit->select({a, b});
    }
    // The copy has to be taken before the command runs, since the replay starts from the page as
    // it was then.
    PagePtr temp(m_edit->page()->clone());
    const QString untouched = EditEngine::stateOf(temp.get());
    ICommandBase *cmd = m_edit->command(command);
    QVERIFY(cmd->execute(m_edit->engine, nullptr, 0));
    m_edit->focus()->clear();
    // An id that is not involved here. The replay must still report success but leave the copy as
    // it was; without the filter it must arrive at the same state as the edited page.
    QList<int> filter {12345};
    QVERIFY(m_edit->replayOn(cmd, temp.get(), filtered ? &filter : nullptr));
    if (filtered)
        QCOMPARE(EditEngine::stateOf(temp.get()), untouched);
    else
        QCOMPARE(EditEngine::stateOf(temp.get()), m_edit->state());
    // The command was executed directly and not through run(), so the test gives up its own
    // reference.
    cmd->release();
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // Comes before the application object is created. A true result means that exitCode already
    // holds the outcome and nothing more is to be done in this process.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix", "Verrick", "Folvane"}))
        return exitCode;
    // Has to exist before the tests run, because a QPixmap needs a running GUI application.
    QApplication app(argc, argv);
    TestGroupCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_groupcommands.moc"
