// The group: members taken over and handed back, numbering, what a click on it concerns,
// drawing, cloning and its stored form with members made by the factory.
#include "fakes/recordingwbobject.h"
#include "fakes/releasegraphic.h"
#include "fakes/replaysetup.h"
#include "tst_shapes_util.h"

#include "fillblockfile.h"
#include "iwbresmgr.h"
#include "qgraphicfilling.h"
#include "qgraphicsgroup.h"
#include "qreplayparam.h"
#include "qsombrix.h"
#include "tagioparam.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

using GraphicPtr = std::unique_ptr<IGraphicBase, ReleaseGraphic>;
using GroupPtr = std::unique_ptr<QGraphicsGroup, ReleaseGraphic>;

IGraphicBase *rectangle(QPointF from, QPointF to, QColor fill = Qt::blue)
{
    auto *g = new QGraphicShapeRectangle;
    initShape(g, shapeProps(2, Qt::black, true, fill));
    dragShape(g, from, {to});
    return g;
}

IGraphicBase *ellipse(QPointF from, QPointF to)
{
    auto *g = new QGraphicShapeEllipse;
    initShape(g, shapeProps(2, Qt::black, true, Qt::green));
    dragShape(g, from, {to});
    return g;
}

QGraphicsGroup *groupOf(const QList<IGraphicBase *> &members)
{
    auto *group = new QGraphicsGroup;
    QList<IGraphicBase *> list = members;
    group->invoke(102, &list, 0);
    return group;
}

// The nested group of the numbering example: a rectangle, a group of two objects, an ellipse.
QGraphicsGroup *nestedGroup()
{
    QGraphicsGroup *inner = groupOf({rectangle({50, 50}, {60, 60}), ellipse({70, 50}, {80, 60})});
    return groupOf({rectangle({10, 10}, {40, 30}), inner, ellipse({10, 50}, {40, 70})});
}

// A fill of the cells (11..20, 12) read from a fill-block file in `dir`.
IGraphicBase *fillIn(const QTemporaryDir &dir)
{
    FillBlockFile::write(dir.path() + "/a.fil", {QLine(11, 12, 20, 12)});
    RecordingWBObject element;
    element.setClass("Flood");
    element.setStroke(Qt::red);
    element.setWBObjectAttribute("xlink:href", QStringLiteral("a.fil"));
    tagIoParam io;
    io.pNode = &element;
    io.strTempPath = dir.path();
    auto *fill = new QGraphicFilling;
    fill->read(&io);
    return fill;
}

// A package whose copies always fail.
class FailingPackage : public IWBResMgr
{
public:
    void release() override { }
    bool addImageFile(const QString &, QString &stored) override { return fail(stored); }
    bool addSoundFile(const QString &, QString &stored) override { return fail(stored); }
    bool addAvMediaFile(const QString &, QString &stored) override { return fail(stored); }
    bool addFlashFile(const QString &, QString &stored) override { return fail(stored); }
    bool addFillblockFile(const QString &, QString &stored) override { return fail(stored); }
    bool addAttachmentFile(const QString &, QString &stored) override { return fail(stored); }
    QString getTempPath() override { return QStringLiteral("/nonexistent-package"); }

private:
    static bool fail(QString &stored)
    {
        stored = QStringLiteral("/nonexistent-package/fillblocks/x.fil");
        return false;
    }
};

// The number of groups in the chain, and whether the rectangle at its end was read.
std::pair<int, bool> chainOf(IGraphicBase *group)
{
    int depth = 0;
    while (group && group->isGraphicSubType("group")) {
        ++depth;
        QList<IGraphicBase *> members;
        group->invoke(103, &members, 0);
        group = members.isEmpty() ? nullptr : members.first();
    }
    return {depth, group != nullptr};
}

// A member saved as the group stores it, in a child element "g".
void storeMember(RecordingWBObject &parent, IGraphicBase *member)
{
    tagIoParam io;
    io.pNode = parent.addChild("g");
    member->save(&io);
    member->release();
}

// A chain of `depth` groups as a page stores it, one inside the other, with a rectangle in the
// innermost one.
void storeChain(RecordingWBObject &top, int depth)
{
    RecordingWBObject *element = &top;
    element->setClass("group");
    for (int i = 1; i < depth; ++i) {
        element = element->addChild("g");
        element->setClass("group");
    }
    storeMember(*element, rectangle({0, 0}, {10, 10}));
}

} // namespace

class TestGroup : public QObject
{
    Q_OBJECT

private slots:
    void addGrowsRectangle();
    void numbering();
    void handOver();
    void hitTest();
    void subGraphicUnderPoint();
    void linkNotFollowedIsNoLink();
    void drawAppliesGroupTransform();
    void replayDrawsNothing();
    void cloneIsDeep();
    void saveAndReadThroughFactory();
    void readSkipsWhatCannotBeMade();
    void readStopsAtDepth();
    void failedMemberFailsSave();
};

void TestGroup::addGrowsRectangle()
{
    GroupPtr group(new QGraphicsGroup);
    QCOMPARE(group->getGraphicSubType(), QStringLiteral("group"));
    QCOMPARE(group->getGraphicType(), QStringLiteral("group"));
    QCOMPARE(group->getCanModifyItems(), 0);
    QCOMPARE(group->getPenColor(), QColor(Qt::black));
    QGParam none;
    QVERIFY(!group->init(none));

    IGraphicBase *first = rectangle({10, 10}, {40, 30});
    const QRectF firstBound = first->getRotateBound();
    QList<IGraphicBase *> list {first};
    QCOMPARE(group->invoke(102, &list, 0), 0);
    QCOMPARE(group->getGraphicBound(), firstBound);
    IGraphicBase *turned = rectangle({60, 10}, {80, 50});
    turned->rotate(45);
    list = {turned};
    group->invoke(102, &list, 0);
    const QRectF turnedBound = turned->getRotateBound();
    QCOMPARE(group->getGraphicBound(), firstBound.united(turnedBound));
}

void TestGroup::numbering()
{
    GroupPtr group(nestedGroup());
    int counter = 10;
    QCOMPARE(group->invoke(105, &counter, 0), 0);
    QCOMPARE(counter, 15);
    QCOMPARE(group->getGraphicID(), 10);
    QList<int> ids;
    QCOMPARE(group->invoke(104, &ids, 0), 4);
    QCOMPARE(ids, (QList<int> {11, 13, 14, 15}));
    ids = {99};
    QCOMPARE(group->invoke(112, &ids, 0), 0);
    QCOMPARE(ids, (QList<int> {11, 12, 15}));
    QCOMPARE(group->invoke(106, &ids, 0), 0);
    QCOMPARE(group->invoke(111, &ids, 0), 0);
}

void TestGroup::handOver()
{
    GroupPtr group(nestedGroup());
    QList<IGraphicBase *> members;
    QCOMPARE(group->invoke(103, &members, 0), 0);
    QCOMPARE(members.size(), 3);
    members.clear();
    group->invoke(103, &members, 0);
    QCOMPARE(members.size(), 3); // still the group's

    group->invoke(103, &members, 1);
    QCOMPARE(members.size(), 6);
    QList<IGraphicBase *> left;
    group->invoke(103, &left, 0);
    QVERIFY(left.isEmpty());
    group.reset(); // releases nothing else: the caller owns the members now
    for (int i = 3; i < members.size(); ++i)
        members[i]->release();
}

void TestGroup::hitTest()
{
    QTemporaryDir dir;
    IGraphicBase *fill = fillIn(dir);
    QCOMPARE(fill->hittest(QPointF(15, 12)), 0); // alone it lets the click through
    GroupPtr group(groupOf({rectangle({50, 50}, {80, 70}), fill}));
    QCOMPARE(group->hittest(QPointF(15, 12)), 1); // in a group it is tested as if locked
    QVERIFY(!fill->isLock());
    QCOMPARE(group->hittest(QPointF(60, 60)), 1);
    QCOMPARE(group->hittest(QPointF(100, 100)), 0);
    // The group's own transform applies to its members.
    group->translate(QPointF(100, 0));
    QCOMPARE(group->hittest(QPointF(160, 60)), 1);
    QCOMPARE(group->hittest(QPointF(60, 60)), 0);
    group->translate(QPointF(-100, 0));

    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "http://example.org";
    link.nArea = 1;
    group->setHyperlink(&link);
    QCOMPARE(group->hittest(QPointF(60, 60)), 6);
    QCOMPARE(group->hittest(QPointF(15, 12)), 6);
}

void TestGroup::subGraphicUnderPoint()
{
    // Two overlapping members: the first one wins the click although the second is drawn on top.
    IGraphicBase *below = rectangle({10, 10}, {50, 50});
    IGraphicBase *above = rectangle({30, 30}, {70, 70});
    GroupPtr group(groupOf({below, above}));
    QCOMPARE(group->getSubGraphicWithPoint(QPointF(40, 40)), below);
    QCOMPARE(group->getSubGraphicWithPoint(QPointF(60, 60)), above);
    QCOMPARE(group->getSubGraphicWithPoint(QPointF(100, 100)), group.get());

    // A whole-group link: a click concerns the group, unless it is on a member's own link flag.
    tagHyperlink whole;
    whole.nKind = 1;
    whole.strTarget = "http://example.org";
    whole.nArea = 1;
    group->setHyperlink(&whole);
    QCOMPARE(group->getSubGraphicWithPoint(QPointF(40, 40)), group.get());
    tagHyperlink own;
    own.nKind = 2;
    own.strTarget = "page://2";
    own.nArea = 0;
    above->setHyperlink(&own);
    // The flag sits at the bottom-left corner of the member's bound.
    const QRectF b = above->getGraphicBound();
    const QPointF flag(b.left() + 6, b.bottom() - 10);
    QCOMPARE(above->hittest(flag), 6);
    QCOMPARE(group->getSubGraphicWithPoint(flag), above);
    QCOMPARE(group->hittest(flag), 6);
}

// Links of no kind, as a lesson from elsewhere brings them: the group and its member show no flag,
// a click concerns the member under the pointer as if there were no link, and the texts travel
// with the objects through a clone, a save and read, and handing the members back.
void TestGroup::linkNotFollowedIsNoLink()
{
    IGraphicBase *member = rectangle({10, 10}, {50, 50});
    GraphicPtr plainMember(rectangle({10, 10}, {50, 50}));
    GroupPtr plainGroup(groupOf({plainMember.release()}));
    const QImage plain = paintObject(plainGroup.get(), 100, 100);

    tagHyperlink own;
    own.strTarget = "ftp://files.example.org/worksheet.pdf";
    own.nArea = 0;
    member->setHyperlink(&own);
    GroupPtr group(groupOf({member}));
    tagHyperlink whole;
    whole.strTarget = "smb://server/share/worksheet.pdf";
    whole.nArea = 1;
    group->setHyperlink(&whole);

    QCOMPARE(paintObject(group.get(), 100, 100), plain);
    const QRectF b = member->getGraphicBound();
    const QPointF flag(b.left() + 6, b.bottom() - 10);
    QCOMPARE(group->hittest(flag), 1);
    QCOMPARE(group->hittest(QPointF(30, 30)), 1);
    QCOMPARE(group->getSubGraphicWithPoint(QPointF(30, 30)), member);
    // A whole-group link of a kind that names a target the program does not open is no link either.
    tagHyperlink webKind;
    webKind.nKind = 1;
    webKind.strTarget = "ftp://files.example.org/?from=http://example.org";
    webKind.nArea = 1;
    group->setHyperlink(&webKind);
    QCOMPARE(group->hittest(QPointF(30, 30)), 1);
    QCOMPARE(group->getSubGraphicWithPoint(QPointF(30, 30)), member);
    group->setHyperlink(&whole);

    const auto linkText = [](IGraphicBase *g) {
        tagHyperlink link;
        return g->getHyperlink(&link) ? QStringLiteral("%1 %2 %3").arg(link.nKind).arg(link.strTarget).arg(link.nArea)
                                      : QString();
    };
    const QString memberText = "0 ftp://files.example.org/worksheet.pdf 0";
    const QString groupText = "0 smb://server/share/worksheet.pdf 1";
    GroupPtr copy(static_cast<QGraphicsGroup *>(group->clone()));
    QCOMPARE(linkText(copy.get()), groupText);
    QList<IGraphicBase *> copied;
    copy->invoke(103, &copied, 0);
    QCOMPARE(linkText(copied.value(0)), memberText);

    RecordingWBObject element;
    tagIoParam io;
    io.pNode = &element;
    QVERIFY(group->save(&io));
    QCOMPARE(element.value("shortcut").toString(), whole.strTarget);
    QCOMPARE(element.childrenNamed("g").value(0)->value("shortcut").toString(), own.strTarget);
    std::unique_ptr<ISombrix, void (*)(ISombrix *)> factory(new QSombrix, [](ISombrix *f) { f->release(); });
    io.pSombrix = factory.get();
    GraphicPtr back(factory->newGraphic("group"));
    QVERIFY(back->read(&io));
    QCOMPARE(linkText(back.get()), groupText);
    QList<IGraphicBase *> handed;
    back->invoke(103, &handed, 1);
    QCOMPARE(handed.size(), 1);
    QCOMPARE(linkText(handed.first()), memberText);
    handed.first()->release();
}

void TestGroup::drawAppliesGroupTransform()
{
    GroupPtr group(groupOf({rectangle({10, 10}, {30, 30}, Qt::blue)}));
    QCOMPARE(paintObject(group.get(), 100, 60).pixelColor(20, 20), QColor(Qt::blue));
    group->translate(QPointF(50, 0));
    const QImage moved = paintObject(group.get(), 100, 60);
    QCOMPARE(moved.pixelColor(20, 20), QColor(Qt::white));
    QCOMPARE(moved.pixelColor(70, 20), QColor(Qt::blue));
}

void TestGroup::replayDrawsNothing()
{
    // A group's replay is the base's: on the replay thread it draws nothing and asks nothing.
    GroupPtr group(groupOf({rectangle({10, 10}, {30, 30}, Qt::blue)}));
    QReplayParam replay;
    prepareReplay(replay, nullptr, 1.0f);
    prepareReplayFrame(replay, QSize(100, 60), Qt::white);
    QThread *thread = QThread::create([&] {
        QPainter painter(replay.getMemImage());
        group->replay(&painter, &replay);
    });
    thread->start();
    QTRY_VERIFY(thread->isFinished());
    delete thread;
    QCOMPARE(replay.getMemImage()->pixelColor(20, 20), QColor(Qt::white));
}

void TestGroup::cloneIsDeep()
{
    GroupPtr group(nestedGroup());
    int counter = 1;
    group->invoke(105, &counter, 0);
    group->translate(QPointF(5, 6));
    GroupPtr copy(static_cast<QGraphicsGroup *>(group->clone()));
    QCOMPARE(copy->getTranslate(), QPointF(5, 6));
    QList<int> ids;
    QCOMPARE(copy->invoke(104, &ids, 0), 4);
    QList<IGraphicBase *> a, b;
    group->invoke(103, &a, 0);
    copy->invoke(103, &b, 0);
    QCOMPARE(b.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY(a[i] != b[i]);
    QCOMPARE(paintObject(copy.get(), 100, 100), paintObject(group.get(), 100, 100));
}

void TestGroup::saveAndReadThroughFactory()
{
    GroupPtr group(nestedGroup());
    int counter = 20;
    group->invoke(105, &counter, 0);
    group->rotate(30);
    group->setLock(true);

    RecordingWBObject element;
    tagIoParam io;
    QVERIFY(!group->save(&io));
    io.pNode = &element;
    QVERIFY(group->save(&io));
    QCOMPARE(io.pNode, static_cast<void *>(&element));
    QCOMPARE(element.value("class").toString(), QStringLiteral("group"));
    const auto children = element.childrenNamed("g");
    QCOMPARE(children.size(), 3);
    QCOMPARE(children[1]->value("class").toString(), QStringLiteral("group"));
    QCOMPARE(children[1]->childrenNamed("g").size(), 2);

    std::unique_ptr<ISombrix, void (*)(ISombrix *)> factory(new QSombrix, [](ISombrix *f) { f->release(); });
    io.pSombrix = factory.get();
    GraphicPtr back(factory->newGraphic("group"));
    QVERIFY(back->read(&io));
    QCOMPARE(io.pNode, static_cast<void *>(&element));
    QCOMPARE(back->getRotateAngle(), 30.0f);
    QVERIFY(back->isLock());
    QList<int> ids;
    QCOMPARE(back->invoke(104, &ids, 0), 4);
    QCOMPARE(ids, (QList<int> {21, 23, 24, 25}));
    QCOMPARE(paintObject(back.get(), 120, 120), paintObject(group.get(), 120, 120));
}

void TestGroup::readSkipsWhatCannotBeMade()
{
    RecordingWBObject element;
    element.setClass("group");
    element.setBound(QRectF(0, 0, 50, 50));
    storeMember(element, rectangle({0, 0}, {10, 10}));
    element.addChild("g")->setClass("unknown-kind");
    element.addChild("g"); // no class
    element.addChild("g")->setClass("Flood"); // no reference: cannot be read
    storeMember(element, ellipse({0, 0}, {10, 10}));
    std::unique_ptr<ISombrix, void (*)(ISombrix *)> factory(new QSombrix, [](ISombrix *f) { f->release(); });
    tagIoParam io;
    io.pNode = &element;
    io.pSombrix = factory.get();
    GroupPtr group(new QGraphicsGroup);
    QVERIFY(group->read(&io));
    QList<IGraphicBase *> members;
    group->invoke(103, &members, 0);
    QCOMPARE(members.size(), 2);
    QVERIFY(members[0]->isGraphicSubType("rectangle"));
    QVERIFY(members[1]->isGraphicSubType("ellipse"));
    QCOMPARE(group->getGraphicBound(), QRectF(0, 0, 50, 50)); // the stored bound

    // Without a factory the group still reads, empty.
    io.pSombrix = nullptr;
    GroupPtr bare(new QGraphicsGroup);
    QVERIFY(bare->read(&io));
    members.clear();
    bare->invoke(103, &members, 0);
    QVERIFY(members.isEmpty());
}

void TestGroup::readStopsAtDepth()
{
    std::unique_ptr<ISombrix, void (*)(ISombrix *)> factory(new QSombrix, [](ISombrix *f) { f->release(); });
    tagIoParam io;
    io.pSombrix = factory.get();

    // 63 groups and the rectangle inside the innermost one: 64 levels, all read.
    RecordingWBObject shallow;
    storeChain(shallow, QGraphicsGroup::MaxReadDepth - 1);
    io.pNode = &shallow;
    GroupPtr full(new QGraphicsGroup);
    QVERIFY(full->read(&io));
    QCOMPARE(chainOf(full.get()), std::make_pair(QGraphicsGroup::MaxReadDepth - 1, true));

    // One level more: the deepest member is left out with one warning; the groups still read.
    RecordingWBObject deeper;
    storeChain(deeper, QGraphicsGroup::MaxReadDepth);
    io.pNode = &deeper;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nested deeper than 64 levels"));
    GroupPtr cutOne(new QGraphicsGroup);
    QVERIFY(cutOne->read(&io));
    QCOMPARE(chainOf(cutOne.get()), std::make_pair(QGraphicsGroup::MaxReadDepth, false));

    RecordingWBObject deep;
    storeChain(deep, 200);
    io.pNode = &deep;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nested deeper than 64 levels"));
    GroupPtr cut(new QGraphicsGroup);
    QVERIFY(cut->read(&io));
    QCOMPARE(chainOf(cut.get()), std::make_pair(QGraphicsGroup::MaxReadDepth, false));
    // A second page read afterwards warns again, once.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nested deeper than 64 levels"));
    GroupPtr again(new QGraphicsGroup);
    QVERIFY(again->read(&io));
}

void TestGroup::failedMemberFailsSave()
{
    // A member whose file cannot be copied into the package fails the group's save too.
    QTemporaryDir dir;
    IGraphicBase *fill = fillIn(dir);
    QString path = dir.path() + "/a.fil";
    fill->invoke(129, &path, 0);
    GroupPtr group(groupOf({rectangle({10, 10}, {30, 30}), fill}));
    FailingPackage package;
    RecordingWBObject element;
    tagIoParam io;
    io.pNode = &element;
    io.pWBResMgr = &package;
    io.nFlags = IO_PACKAGED;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not copy"));
    QVERIFY(!group->save(&io));
    QCOMPARE(io.pNode, static_cast<void *>(&element));
    io.nFlags = 0;
    QVERIFY(group->save(&io));
}

QTEST_MAIN(TestGroup)
#include "tst_group.moc"
