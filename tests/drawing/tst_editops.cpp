// What can be done now and the edit operations, through the built plug-in with the program's own
// object, command, package and options plug-ins. The order queries are held against what the
// stacking commands really do; the operations run end to end into the history and a package.
#include "enginefixture.h"
#include "iclipboardmgr.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "privateappfolder.h"
#include "qpelanor.h"
#include "shardrows.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

namespace {

// One graphic as the page holds it, in z-order.
struct Held
{
    // The fields are copied values rather than pointers, so a list taken before a command can
    // still be compared once that command has changed or removed graphics.
    int id;
    bool locked;
    bool hflip;
    bool vflip;
    QRectF bound;
    // QRectF compares approximately, so tiny rounding differences in the bound do not make two
    // graphics unequal.
    bool operator==(const Held &o) const
    {
        return id == o.id && locked == o.locked && hflip == o.hflip && vflip == o.vflip && bound == o.bound;
    }
};

// The list follows the order getAllGraphics gives, so comparing two lists also compares the
// stacking: the same graphics in another order are unequal.
QList<Held> held(IDrawPage *page)
{
    QList<IGraphicBase *> all;
    page->getAllGraphics(all, false);
    QList<Held> list;
    for (IGraphicBase *g : all)
        list.append({g->getGraphicID(), g->isLock(), g->isHFlip(), g->isVFlip(), g->getRotateBound()});
    return list;
}

// Short form for failure messages: graphic 7, locked and flipped horizontally, followed by a plain
// graphic 8 prints as "7LH 8". The bound is left out, so two lists that differ only there print
// alike.
QString describe(const QList<Held> &list)
{
    QStringList parts;
    for (const Held &h : list)
        parts.append(
            QString("%1%2%3%4").arg(h.id).arg(h.locked ? "L" : "").arg(h.hflip ? "H" : "").arg(h.vflip ? "V" : ""));
    return parts.join(' ');
}

using EngineQuery = std::function<bool(QPelanor *)>;
using FacadeQuery = std::function<bool(IUpdateFacade *)>;

// Every capability query of the engine, with the update facade's row for it where there is one.
const std::map<QString, std::pair<EngineQuery, FacadeQuery>> &capabilityQueries()
{
    // The names are the keys that the rows of capabilities_data use. Member pointers and lambdas
    // both fit std::function, and nullptr gives an empty one, which capabilities() tests before
    // calling. A query added here is expected false in each row that does not list its name.
    static const std::map<QString, std::pair<EngineQuery, FacadeQuery>> all {
        {"PenWidth", {&QPelanor::isCanModifyPenWidth, &IUpdateFacade::isPenWidthEnable}},
        {"Color", {&QPelanor::isCanModifyColor, &IUpdateFacade::isColorEnable}},
        {"Fill", {&QPelanor::isCanModifyFill, &IUpdateFacade::isFillColorEnable}},
        {"Opacity", {&QPelanor::isCanModifyOpacity, &IUpdateFacade::isOpacityEnable}},
        {"LineCap", {&QPelanor::isCanModifyLineCap, &IUpdateFacade::isLineCapEnable}},
        {"DashStyle", {&QPelanor::isCanModifyDashStyle, &IUpdateFacade::isDashStyleEnable}},
        {"Locked", {&QPelanor::isLocked, &IUpdateFacade::isLocked}},
        {"Group", {&QPelanor::isCanGroup, &IUpdateFacade::isCanGroup}},
        {"Ungroup", {&QPelanor::isCanUngroup, &IUpdateFacade::isCanUngroup}},
        {"Flip", {&QPelanor::isCanFlip, &IUpdateFacade::isCanFlip}},
        {"Mirror", {&QPelanor::isCanMirror, &IUpdateFacade::isCanMirror}},
        {"Rotate", {&QPelanor::isCanRotate, &IUpdateFacade::isCanRotate}},
        {"Top", {&QPelanor::isCanTopLayer, &IUpdateFacade::isCanTopLayer}},
        {"Bottom", {&QPelanor::isCanBottomLayer, &IUpdateFacade::isCanBottomLayer}},
        {"Up", {&QPelanor::isCanUpLayer, &IUpdateFacade::isCanUpLayer}},
        {"Down", {&QPelanor::isCanDownLayer, &IUpdateFacade::isCanDownLayer}},
        {"InFocus", {&QPelanor::isGraphicsInFocus, &IUpdateFacade::isGraphicsInFocus}},
        {"Clone", {&QPelanor::isCanClone, nullptr}},
        {"ScaleRegular", {&QPelanor::isScaleRegular, &IUpdateFacade::isScaleRegular}},
        {"Hyperlink", {&QPelanor::isCanEditHyperLinker, &IUpdateFacade::isCanEditHyperLinker}},
        {"Paste", {&QPelanor::isCanPaste, &IUpdateFacade::isCanPaste}},
        {"PasteTo", {&QPelanor::isCanPasteTo, nullptr}},
        {"Filled", {&QPelanor::isGraphicFilled, nullptr}},
        {"IsGroup",
            {[](QPelanor *e) { return e->isSelectGraphicType("group"); },
                [](IUpdateFacade *u) { return u->isSelectGraphicType("group"); }}},
    };
    return all;
}

} // namespace

// The test functions share one fixture and build their pages through the same helpers: rectangle()
// draws, selectByClicks() selects, held() records the result. A failed QVERIFY or QCOMPARE inside
// a void helper returns from that helper alone, so a caller that must not go on has to check for
// the failure itself.
class TestEditOps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void capabilities_data();
    void capabilities();
    void orderQueriesMatchCommands_data();
    void orderQueriesMatchCommands();
    void editOperations_data();
    void editOperations();
    void packagedSaveKeepsTheEdits();

private:
    // The short accessors below dereference m_fixture unchecked, so they may be used only between
    // initTestCase() and cleanupTestCase().
    IDrawFacade *f() const { return m_fixture->facade; }
    IUpdateFacade *u() const { return m_fixture->facade->getUpdateFacade(); }
    // An unchecked downcast: the fixture's engine has to be a QPelanor, because the capability
    // table calls that class's own methods.
    QPelanor *engine() const { return static_cast<QPelanor *>(m_fixture->engine()); }
    IFocusGraphicsMgr *focus() const { return engine()->getFocusGraphicsMgr(); }
    // Tests compare this count before and after a command to learn whether the command left a
    // step.
    int history() const { return m_fixture->doc()->getHistoryCount(); }
    QList<IGraphicBase *> graphics() const;
    IGraphicBase *rectangle(QRectF rect);
    QList<IGraphicBase *> threeRectangles();
    void click(QPointF point);
    bool selectByClicks(const QList<IGraphicBase *> &chosen);
    void setState(const QString &state);
    void checkImage(const char *step);

    // Owned by the test object: created in initTestCase(), deleted and reset in cleanupTestCase().
    EngineFixture *m_fixture = nullptr;
};

// The plug-ins and the view are loaded once; every case starts on a new document.
void TestEditOps::initTestCase()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    m_fixture->view->show();
    // Showing a window is asynchronous, so the test waits until it is really exposed before any
    // case draws into it.
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
}

void TestEditOps::cleanupTestCase()
{
    delete m_fixture;
    m_fixture = nullptr;
}

void TestEditOps::init()
{
    // Stops here if the fixture was not created, since f() in the next statement would dereference
    // a null pointer.
    QVERIFY(m_fixture);
    f()->setFileModified(false);
    // newFile reports success as 0.
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    f()->selectArrow("mulitarrow");
    // The clipboard outlives a document. Content left by an earlier row would turn the Paste query
    // true in rows that expect it false.
    QGuiApplication::clipboard()->clear();
}

QList<IGraphicBase *> TestEditOps::graphics() const
{
    // The pointers belong to the page. The last entry is the topmost graphic, which is why callers
    // take last() right after drawing or grouping.
    QList<IGraphicBase *> all;
    m_fixture->page()->getAllGraphics(all, false);
    return all;
}

// A filled rectangle drawn with the shape tool; the multi-select arrow afterwards.
IGraphicBase *TestEditOps::rectangle(QRectF rect)
{
    // The count taken before the stroke shows whether drawing worked: unless exactly one graphic
    // was added, the result is nullptr.
    const int before = m_fixture->graphics();
    f()->setCurCmdType("shape", "rectangle");
    f()->setFillColor(QColor(0, 0, 255), true);
    // The stroke runs from corner to corner and ends with the last point twice. For QRectF(100,
    // 100, 120, 80) the points are (100,100), (160,140), (220,180) and (220,180).
    m_fixture->stroke({rect.topLeft(), rect.center(), rect.bottomRight(), rect.bottomRight()});
    f()->selectArrow("mulitarrow");
    return m_fixture->graphics() == before + 1 ? graphics().last() : nullptr;
}

// A at the bottom, B above it overlapping it, C on top apart from both.
QList<IGraphicBase *> TestEditOps::threeRectangles()
{
    // A spans x 100 to 220 and y 100 to 180, B spans x 180 to 300 and y 150 to 230, so they share
    // the area from (180,150) to (220,180). C starts at x 500, clear of both. The expected order
    // queries depend on this layout.
    IGraphicBase *a = rectangle(QRectF(100, 100, 120, 80));
    IGraphicBase *b = rectangle(QRectF(180, 150, 120, 80));
    IGraphicBase *c = rectangle(QRectF(500, 300, 120, 80));
    if (!a || !b || !c)
        return {};
    // The order of the list is the drawing order, bottom first. An empty list reports failure, so
    // callers check for a size of 3 before indexing.
    return {a, b, c};
}

// Press and release fall on the same point with no move between them, so this is a click and not a
// drag.
void TestEditOps::click(QPointF point)
{
    f()->mousePressEvent(0, point, 0);
    f()->mouseReleaseEvent(0, point, 0);
}

// Selects with the multi-select arrow, clicking each graphic where no other graphic lies.
bool TestEditOps::selectByClicks(const QList<IGraphicBase *> &chosen)
{
    f()->selectArrow("mulitarrow");
    // The corner has to stay free on every page the tests draw. The random pages reach at most x
    // 770 (seven rectangles in the spaced layout) and y 518 (the scattered layout), so (790,590)
    // misses them.
    click(QPointF(790, 590)); // an empty corner drops the selection
    const QList<IGraphicBase *> all = graphics();
    for (IGraphicBase *g : chosen) {
        // Moving in by 6 on each side keeps the click off the edge. A bound less than 12 wide or
        // high leaves nothing to scan, and the function then returns false.
        const QRectF inner = g->getGraphicBound().adjusted(6, 6, -6, -6);
        // A negative x means that no spot has been found yet. Both loops test it, so the scan ends
        // at the first free point, going row by row from the top in steps of 4.
        QPointF spot(-1, -1);
        for (qreal y = inner.top(); y <= inner.bottom() && spot.x() < 0; y += 4)
            for (qreal x = inner.left(); x <= inner.right() && spot.x() < 0; x += 4) {
                bool free = true;
                // The other graphics' bounds are widened by 12, and it does not matter whether
                // they lie above or below g. A graphic whose area is wholly within such widened
                // bounds therefore counts as not clickable.
                for (IGraphicBase *other : all)
                    free = free
                        && (other == g || !other->getRotateBound().adjusted(-12, -12, 12, 12).contains(QPointF(x, y)));
                if (free)
                    spot = QPointF(x, y);
            }
        // Graphics clicked before this one stay selected when the search fails, so the caller must
        // not rely on the selection after false.
        if (spot.x() < 0)
            return false;
        click(spot);
    }
    // The result is checked by number. With an empty list this confirms that the corner click
    // really dropped the selection. The clicks follow the order of chosen, which setState() uses
    // to make the last one current.
    QList<IGraphicBase *> selected;
    focus()->getFocusGraphics(selected, true);
    return selected.size() == chosen.size();
}

// The back image is the page and nothing else.
void TestEditOps::checkImage(const char *step)
{
    // The step text tells which of a test's several image checks failed.
    QVERIFY2(m_fixture->backImage() == m_fixture->freshPage(), step);
}

void TestEditOps::setState(const QString &state)
{
    // Every state starts from A, B and C with the multi-select arrow active. A failed check below
    // returns from setState() only, so capabilities() asks for currentTestFailed() afterwards.
    const QList<IGraphicBase *> abc = threeRectangles();
    QCOMPARE(abc.size(), 3);
    IGraphicBase *a = abc.at(0);
    IGraphicBase *b = abc.at(1);
    IGraphicBase *c = abc.at(2);
    if (state == "nothing selected") {
        QVERIFY(selectByClicks({}));
    } else if (state == "two selected, one locked") {
        // The lock is set on the object and the focus is filled by hand, so neither the lock
        // command nor clicks play a part in this state.
        b->setLock(true);
        focus()->clear();
        focus()->addFocusGraphic(a, m_fixture->page());
        focus()->addFocusGraphic(b, m_fixture->page());
    } else if (state == "top of three, apart") {
        QVERIFY(selectByClicks({c}));
    } else if (state == "top of three, overlapping below") {
        // Moving B to the top turns the order A, B, C into A, C, B. B still overlaps A, so it can
        // go down as well as to the bottom, but no further up. It is selected again after the
        // command.
        QVERIFY(selectByClicks({b}));
        f()->doTopOrder();
        QVERIFY(selectByClicks({b}));
    } else if (state == "bottom two in order") {
        QVERIFY(selectByClicks({a, b}));
    } else if (state == "below one it does not overlap") {
        QVERIFY(selectByClicks({b}));
    } else if (state == "texture pen without border" || state == "texture pen with border") {
        tagTexturePen texture;
        // The two names can be told apart by their ending because "without border" does not end
        // with "with border". The property is set before the tool is chosen.
        texture.bBorder = state.endsWith("with border");
        engine()->setCurTexturePenProp(texture);
        f()->setCurCmdType("pen", "Texturepen");
    } else if (state == "straight-line tool") {
        // This state and the other tool states select no graphic, so the queries have to answer
        // for the chosen tool; their rows do not list InFocus.
        f()->setCurCmdType("shape", "beeline");
    } else if (state == "flood tool") {
        f()->setCurCmdType("flood", "Flood");
    } else if (state == "recognition tool") {
        f()->setCurCmdType("shape-reco", "shape-reco");
    } else if (state.startsWith("group current")) {
        QVERIFY(selectByClicks({a, b}));
        f()->doGroup();
        // The new group is the last graphic of the page, above C, although A and B were the bottom
        // two.
        IGraphicBase *group = graphics().last();
        QVERIFY(group->isGraphicType("group"));
        QVERIFY(selectByClicks({group}));
        // C is clicked first and the group last, so two graphics are selected while the group is
        // the current one, as the check below confirms.
        if (state.endsWith("two selected"))
            QVERIFY(selectByClicks({c, group}));
        QCOMPARE(engine()->getCurGraphic(), group);
    } else if (state == "own copy on the clipboard") {
        QVERIFY(selectByClicks({c}));
        f()->doCopy();
        // Dropping the selection leaves the clipboard as the one difference from "nothing
        // selected", so Paste is the one extra name in the expected row.
        QVERIFY(selectByClicks({}));
    } else if (state == "foreign text on the clipboard") {
        QGuiApplication::clipboard()->setText("from another program");
        QVERIFY(selectByClicks({}));
    } else {
        // A state name misspelled in the data table fails here instead of testing the plain page.
        QFAIL(qPrintable("no state " + state));
    }
}

void TestEditOps::capabilities_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("trueOnes");
    // These three are expected true even with no selection, which is why they recur in the rows
    // for tools and for the clipboard.
    const QStringList none {"Flip", "Mirror", "Rotate"};
    newRow("nothing selected") << "nothing selected" << none;
    newRow("two selected, one locked") << "two selected, one locked"
                                       << QStringList {"Rotate", "Locked", "InFocus", "Clone", "ScaleRegular",
                                              "PenWidth", "Color", "Fill", "Opacity", "DashStyle", "Filled"};
    // Holds what is true for any single unlocked rectangle. The order queries depend on its
    // neighbours and are added row by row.
    const QStringList oneRectangle {"Rotate", "Flip", "Mirror", "InFocus", "Clone", "ScaleRegular", "Hyperlink",
        "PenWidth", "Color", "Fill", "Opacity", "DashStyle", "Filled"};
    newRow("top of three, apart") << "top of three, apart" << oneRectangle + QStringList {"Bottom"};
    newRow("top of three, overlapping below")
        << "top of three, overlapping below" << oneRectangle + QStringList {"Bottom", "Down"};
    // With two selected, Group becomes true and Hyperlink false. Bottom and Down are absent
    // because A and B already are the lowest two.
    newRow("bottom two in order") << "bottom two in order"
                                  << QStringList {"Rotate", "Flip", "Mirror", "InFocus", "Clone", "ScaleRegular",
                                         "Group", "Top", "Up", "PenWidth", "Color", "Fill", "Opacity", "DashStyle",
                                         "Filled"};
    // B lies below C, so Top is true, but nothing above B overlaps it, so Up is not listed. Down
    // is true because B overlaps A beneath it.
    newRow("below one it does not overlap")
        << "below one it does not overlap" << oneRectangle + QStringList {"Top", "Bottom", "Down"};
    newRow("texture pen without border") << "texture pen without border"
                                         << QStringList {"Rotate", "Flip", "Mirror", "PenWidth"};
    newRow("texture pen with border") << "texture pen with border"
                                      << QStringList {"Rotate", "Flip", "Mirror", "PenWidth", "Color"};
    newRow("straight-line tool") << "straight-line tool"
                                 << QStringList {"Rotate", "Flip", "Mirror", "PenWidth", "Color", "Opacity", "LineCap",
                                        "DashStyle", "Filled"};
    newRow("flood tool") << "flood tool" << QStringList {"Rotate", "Flip", "Mirror", "Color", "Opacity"};
    newRow("recognition tool") << "recognition tool"
                               << QStringList {
                                      "Rotate", "Flip", "Mirror", "PenWidth", "Color", "Fill", "Opacity", "DashStyle"};
    // The group of A and B is made on top of C.
    newRow("group current, one selected") << "group current, one selected"
                                          << QStringList {"Rotate", "Flip", "Mirror", "InFocus", "Clone",
                                                 "ScaleRegular", "Hyperlink", "Ungroup", "IsGroup", "Bottom"};
    // Ungroup is missing here although the current graphic is a group, because two graphics are
    // selected; Group takes its place.
    newRow("group current, two selected")
        << "group current, two selected"
        << QStringList {"Rotate", "Flip", "Mirror", "InFocus", "Clone", "ScaleRegular", "Group", "IsGroup", "PenWidth",
               "Color", "Fill", "Opacity", "DashStyle"};
    newRow("own copy on the clipboard") << "own copy on the clipboard" << none + QStringList {"Paste"};
    newRow("foreign text on the clipboard") << "foreign text on the clipboard" << none + QStringList {"Paste"};
}

// Every query against one state, asked on the engine and through the update facade.
void TestEditOps::capabilities()
{
    QFETCH(QString, state);
    QFETCH(QStringList, trueOnes);
    setState(state);
    if (QTest::currentTestFailed())
        return;
    // A name that is not in the table would never be compared below, so a misspelling in a row has
    // to fail first.
    for (const QString &name : trueOnes)
        QVERIFY2(capabilityQueries().count(name), qPrintable(name));
    // Mismatches are collected and reported together, so one run shows every wrong query of the
    // state instead of the first.
    QStringList wrong;
    for (const auto &[name, query] : capabilityQueries()) {
        // A name that is not listed is expected false, so each row checks the whole table in both
        // directions.
        const bool expected = trueOnes.contains(name);
        if (query.first(engine()) != expected)
            wrong.append(name + (expected ? " false" : " true"));
        // The facade has to give the same answer as the engine; an empty function marks a query it
        // has no row for.
        if (query.second && query.second(u()) != expected)
            wrong.append(name + " (update facade)" + (expected ? " false" : " true"));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
}

void TestEditOps::orderQueriesMatchCommands_data()
{
    QTest::addColumn<int>("seed");
    for (int seed = 1; seed <= 16; ++seed)
        addRow("seed %d", seed) << seed;
}

// Each order query is true exactly when its command leaves a step, on small pages with and
// without overlaps and selections made by clicks; undo gives the order back.
void TestEditOps::orderQueriesMatchCommands()
{
    QFETCH(int, seed);
    // The row's seed fixes the sequence of draws, so a failing seed can be run again. Adding or
    // removing a draw changes every page that follows from it.
    QRandomGenerator rng {quint32(seed)};
    // bounded(5) gives 0 to 4, so a page has 3 to 7 rectangles.
    const int count = 3 + rng.bounded(5);
    // Seeds 4, 8, 12 and 16 use the layout without overlaps.
    const bool apart = seed % 4 == 0;
    for (int i = 0; i < count; ++i) {
        // Columns are 110 apart for a width of 90 and rows 70 apart for a height of 50, so gaps of
        // 20 remain. The seventh rectangle ends at x 770, still on the page of 800.
        const QRectF rect = apart
            ? QRectF(20 + 110 * i, 20 + 70 * (i % 2), 90, 50)
            : QRectF(rng.bounded(500), rng.bounded(380), 60 + rng.bounded(120), 40 + rng.bounded(100));
        QVERIFY(rectangle(rect));
    }
    QList<IGraphicBase *> chosen;
    // Each graphic is chosen with an even chance; if none is, one is picked below so that the
    // selection is not empty.
    for (IGraphicBase *g : graphics())
        if (rng.bounded(2))
            chosen.append(g);
    if (chosen.isEmpty())
        chosen.append(graphics().at(rng.bounded(count)));
    // Graphics covered by others cannot all be clicked: select those that can.
    QList<IGraphicBase *> clickable;
    // Each graphic is tried alone here, which replaces the selection every time, so those that
    // passed are selected together again afterwards.
    for (IGraphicBase *g : std::as_const(chosen))
        if (selectByClicks({g}))
            clickable.append(g);
    if (clickable.isEmpty())
        QSKIP("no graphic of this page can be clicked alone");
    QVERIFY(selectByClicks(clickable));

    // Pairs a query with the command it speaks for, as member pointers, so one loop can run the
    // four orders.
    struct Order
    {
        const char *name;
        bool (IUpdateFacade::*query)();
        void (IDrawFacade::*command)();
    };
    const Order orders[] {{"top", &IUpdateFacade::isCanTopLayer, &IDrawFacade::doTopOrder},
        {"bottom", &IUpdateFacade::isCanBottomLayer, &IDrawFacade::doBottomOrder},
        {"up", &IUpdateFacade::isCanUpLayer, &IDrawFacade::doPrevOrder},
        {"down", &IUpdateFacade::isCanDownLayer, &IDrawFacade::doNextOrder}};
    for (const Order &order : orders) {
        // Selected afresh in each round, so that a command and its undo cannot hand a changed
        // selection to the next order.
        QVERIFY(selectByClicks(clickable));
        const QList<Held> before = held(m_fixture->page());
        // The query has to be asked before the command runs, since the command changes the order
        // it speaks about.
        const bool answer = (u()->*order.query)();
        const int start = history();
        (f()->*order.command)();
        const bool stepped = history() == start + 1;
        // Fails both ways: when the query says yes and no step follows, and when it says no and
        // the command still leaves one.
        QVERIFY2(answer == stepped,
            qPrintable(
                QString("%1: the query answers %2, the command %3 a step; page %4")
                    .arg(order.name, answer ? "yes" : "no", stepped ? "left" : "did not leave", describe(before))));
        // Undo runs only after a real step; otherwise it would take back an earlier one. Either
        // way the page must then equal the one before, which also gives the next order the same
        // start.
        if (stepped) {
            QVERIFY(held(m_fixture->page()) != before);
            f()->doUndo();
        }
        QCOMPARE(held(m_fixture->page()), before);
    }
}

void TestEditOps::editOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("selection"); // letters of the rectangles, selected by clicks
    // By how much the history count grows; a value of 0 also means the page must stay unchanged.
    QTest::addColumn<int>("steps");
    // Net change in the number of graphics on the page: grouping two gives -1, since one group
    // replaces them, and ungrouping gives 1.
    QTest::addColumn<int>("added");
    // Whether the clipboard holds the program's own format and an image afterwards. It is true for
    // paste because the test copies beforehand.
    QTest::addColumn<bool>("toClipboard");

    newRow("copy") << "copy"
                   << "AB" << 0 << 0 << true;
    newRow("cut") << "cut"
                  << "AB" << 1 << -2 << true;
    newRow("paste") << "paste"
                    << "A" << 1 << 1 << true;
    newRow("clone") << "clone"
                    << "A" << 1 << 1 << false;
    newRow("delete") << "delete"
                     << "AB" << 1 << -2 << false;
    newRow("lock") << "lock"
                   << "A" << 1 << 0 << false;
    newRow("group") << "group"
                    << "AB" << 1 << -1 << false;
    newRow("ungroup") << "ungroup"
                      << "G" << 1 << 1 << false;
    newRow("top") << "toporder"
                  << "A" << 1 << 0 << false;
    newRow("top, already there") << "toporder"
                                 << "C" << 0 << 0 << false;
    newRow("bottom") << "bottomorer"
                     << "C" << 1 << 0 << false;
    newRow("up") << "prevorder"
                 << "A" << 1 << 0 << false;
    newRow("up, nothing overlapping") << "prevorder"
                                      << "C" << 0 << 0 << false;
    newRow("down") << "nextorder"
                   << "B" << 1 << 0 << false;
    newRow("flip horizontally") << "h-flip"
                                << "A" << 1 << 0 << false;
    newRow("flip vertically") << "v-flip"
                              << "AB" << 1 << 0 << false;
    // Mirroring adds a graphic, unlike flipping, which changes the selected one in place.
    newRow("mirror horizontally") << "h-mirror"
                                  << "A" << 1 << 1 << false;
    newRow("mirror vertically") << "v-mirror"
                                << "C" << 1 << 1 << false;
    // Runs with an empty clipboard and is expected to do nothing.
    newRow("paste to") << "pasteTo"
                       << "A" << 0 << 0 << false;
}

// One operation end to end: its step, the page after it, after undo (as before) and after redo
// (as after); the back image is the page after every step.
void TestEditOps::editOperations()
{
    QFETCH(QString, operation);
    QFETCH(QString, selection);
    QFETCH(int, steps);
    QFETCH(int, added);
    QFETCH(bool, toClipboard);
    const QList<IGraphicBase *> abc = threeRectangles();
    QCOMPARE(abc.size(), 3);
    QList<IGraphicBase *> chosen;
    for (QChar letter : selection) {
        // G stands for a group of A and B made during the preparation. Its step comes before the
        // history count is taken, so the row for ungroup counts its own step alone.
        if (letter == 'G') {
            QVERIFY(selectByClicks({abc.at(0), abc.at(1)}));
            f()->doGroup();
            chosen.append(graphics().last());
        } else {
            chosen.append(abc.at(letter.unicode() - 'A'));
        }
    }
    // Paste needs something to paste. The other rows start from an empty clipboard, so what is
    // found there afterwards comes from the operation itself.
    if (operation == "paste") {
        QVERIFY(selectByClicks(chosen));
        f()->doCopy();
    } else {
        QGuiApplication::clipboard()->clear();
    }
    QVERIFY(selectByClicks(chosen));

    // The keys have to match the operation column letter for letter; the check below turns a
    // mismatch into a failure before run.at() could throw.
    const std::map<QString, void (IDrawFacade::*)()> run {{"copy", &IDrawFacade::doCopy}, {"cut", &IDrawFacade::doCut},
        {"paste", &IDrawFacade::doPaste}, {"clone", &IDrawFacade::doClone}, {"delete", &IDrawFacade::doDelete},
        {"lock", &IDrawFacade::doLock}, {"group", &IDrawFacade::doGroup}, {"ungroup", &IDrawFacade::doUngroup},
        {"toporder", &IDrawFacade::doTopOrder}, {"bottomorer", &IDrawFacade::doBottomOrder},
        {"prevorder", &IDrawFacade::doPrevOrder}, {"nextorder", &IDrawFacade::doNextOrder},
        {"h-flip", &IDrawFacade::doFlipHorizonal}, {"v-flip", &IDrawFacade::doFlipVertical},
        {"h-mirror", &IDrawFacade::doMirrorHorizonal}, {"v-mirror", &IDrawFacade::doMirrorVertical},
        {"pasteTo", &IDrawFacade::doPasteTo}};
    QVERIFY(run.count(operation));
    // Taken after the preparation and the selection, so the differences below belong to the one
    // command.
    const QList<Held> before = held(m_fixture->page());
    const int start = history();
    (f()->*run.at(operation))();
    QCOMPARE(history(), start + steps);
    const QList<Held> after = held(m_fixture->page());
    QCOMPARE(after.size(), before.size() + added);
    checkImage("after the operation");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const bool onClipboard = data && data->hasFormat("Orvekt-Formate") && data->hasImage();
    QCOMPARE(onClipboard, toClipboard);
    // Without a step there is nothing of this operation to undo, and undo would reach into the
    // preparation, so the test ends once the page is found unchanged.
    if (steps == 0) {
        QCOMPARE(after, before);
        return;
    }
    // A recorded step must show in the page. A lock shows in the locked flag, a flip in hflip or
    // vflip, and a new order in the sequence of the list.
    QVERIFY2(after != before, qPrintable(describe(after)));
    f()->doUndo();
    QVERIFY2(
        held(m_fixture->page()) == before, qPrintable(describe(held(m_fixture->page())) + " / " + describe(before)));
    checkImage("after undo");
    f()->doRedo();
    QVERIFY2(held(m_fixture->page()) == after, qPrintable(describe(held(m_fixture->page())) + " / " + describe(after)));
    checkImage("after redo");
}

// Group, lock, flip, reorder, clone and paste, saved as a package and opened again: the page holds
// the same graphics in the same order with the same locks and flips.
void TestEditOps::packagedSaveKeepsTheEdits()
{
    if (!shard().take())
        QSKIP("another shard's");
    const QList<IGraphicBase *> abc = threeRectangles();
    QCOMPARE(abc.size(), 3);
    QVERIFY(selectByClicks({abc.at(0)}));
    f()->doFlipHorizonal();
    f()->doTopOrder();
    // B and C become one group, so the page now holds two graphics, A and the group.
    QVERIFY(selectByClicks({abc.at(1), abc.at(2)}));
    f()->doGroup();
    QVERIFY(selectByClicks({graphics().last()}));
    f()->doCopy();
    f()->doPaste();
    QVERIFY(selectByClicks({abc.at(0)}));
    f()->doClone();
    // Acts on the selection as doClone leaves it; nothing is selected anew in between.
    f()->doFlipVertical();
    QVERIFY(selectByClicks({abc.at(0)}));
    f()->doLock();
    const QList<Held> edited = held(m_fixture->page());
    // The four are A, the group of B and C, its pasted copy, and the clone of A.
    QCOMPARE(edited.size(), 4);

    // The directory and the saved package in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath("edits.kvd");
    // Success is reported in two ways: saveFile returns 0, openFile a true value.
    QCOMPARE(f()->saveFile(path, true, nullptr), 0);
    QVERIFY(f()->openFile(path, true, nullptr));
    // The page is read anew after opening, and the pointers in abc are not used from here on.
    const QList<Held> reopened = held(m_fixture->page());
    QVERIFY2(reopened.size() == edited.size(), qPrintable(describe(reopened) + " / " + describe(edited)));
    // Compares field by field because the bound is left out here, unlike in Held's own comparison.
    for (int i = 0; i < edited.size(); ++i) {
        const Held &a = reopened.at(i);
        const Held &b = edited.at(i);
        QVERIFY2(a.id == b.id && a.locked == b.locked && a.hflip == b.hflip && a.vflip == b.vflip,
            qPrintable(describe(reopened) + " / " + describe(edited)));
    }
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // Comes before QApplication is created. When it returns true, the run is already settled and
    // exitCode holds its result, so this process ends without running the tests itself.
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    TestEditOps test;
    // qExec returns 0 when no test failed, which becomes the exit code of the process.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editops.moc"
