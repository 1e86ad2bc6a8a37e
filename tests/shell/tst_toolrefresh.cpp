// The refresh tables over an update facade that answers from a table, on a holder of actions
// built here, and the wiring of actions to slots.
#include "fakeupdatefacade.h"
#include "toolrefresh.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>
#include <QtTest>

using namespace ToolRefresh;

namespace {

const QList<const QList<Row> *> &allTables()
{
    // Only addresses are stored, so each table function has to return a reference to a table that
    // outlives the call.
    static const QList<const QList<Row> *> tables {&toolBarTable(), &penTable(), &drawFileTable(), &eraserTable(),
        &beelineTable(), &geometriceTable(), &textTable(), &editFileTable(), &viewFileTable(), &formatFileTable(),
        &toolFileTable(), &objectMenuTable()};
    return tables;
}

// Members of the holder that have no object name; the holder names them in "member".
const QSet<QString> &memberKeys()
{
    static const QSet<QString> keys {QStringLiteral("actEraser1"), QStringLiteral("actGeometrice1"),
        QStringLiteral("actGeometrice2"), QStringLiteral("actGeometrice3"), QStringLiteral("actGeometrice4"),
        QStringLiteral("actGeometrice5"), QStringLiteral("actGeometrice6"), QStringLiteral("actGeometrice7"),
        QStringLiteral("actGeometrice8"), QStringLiteral("actDrawBrushPen"), QStringLiteral("actDrawFlatPen"),
        QStringLiteral("actZoomDefault"), QStringLiteral("actBeelineCust"), QStringLiteral("actLock"),
        QStringLiteral("actHFlip"), QStringLiteral("actVFlip"), QStringLiteral("actHMirror"),
        QStringLiteral("actVMirror"), QStringLiteral("actGroup"), QStringLiteral("actUngroup"),
        QStringLiteral("actToTopLayer"), QStringLiteral("actToBottomLayer"), QStringLiteral("actToUpLayer"),
        QStringLiteral("actToDownLayer"), QStringLiteral("actReplayObject"), QStringLiteral("actObjectZoom"),
        QStringLiteral("actAddToGallery"), QStringLiteral("actTextEdit")};
    return keys;
}

// Makes the element a key names, under the holder.
QObject *makeElement(QWidget *holder, const QString &key)
{
    if (key.startsWith(QLatin1String("button:"))) {
        auto *button = new QToolButton(holder);
        // Drops the seven characters of "button:", so "button:penButton" becomes a button with the
        // object name "penButton".
        button->setObjectName(key.mid(7));
        button->setCheckable(true);
        return button;
    }
    auto *action = new QAction(holder);
    // Qt ignores setChecked on an action that is not checkable, so without this no checked state
    // would ever show in a snapshot.
    action->setCheckable(true);
    // The two ways of naming exclude each other: a member key goes into the property and leaves
    // the object name empty, while any other key, even one starting with "text:", becomes the
    // object name unchanged.
    if (memberKeys().contains(key))
        action->setProperty("member", key);
    else
        action->setObjectName(key);
    return action;
}

struct Holder
{
    Holder()
    {
        // A set, because one key can occur in several tables and in the wiring; each must still
        // give a single object, or a refresh and a snapshot could look at different ones.
        QSet<QString> keys;
        for (const QList<Row> *table : allTables())
            for (const Row &row : *table)
                keys.insert(QLatin1String(row.element));
        for (const Wire &wire : wiringTable())
            keys.insert(QLatin1String(wire.element));
        for (const QString &key : std::as_const(keys))
            elements.insert(key, makeElement(&widget, key));
        // Runs last in the constructor, when all the elements are already children of widget.
        index.build({&widget});
    }
    // Checked and enabled state of every element.
    QMap<QString, QPair<bool, bool>> snapshot() const
    {
        // In each pair, first is the checked state and second is the enabled state; checkedOf()
        // relies on that order.
        QMap<QString, QPair<bool, bool>> states;
        for (auto it = elements.cbegin(); it != elements.cend(); ++it) {
            if (auto *action = qobject_cast<QAction *>(it.value()))
                states.insert(it.key(), {action->isChecked(), action->isEnabled()});
            else if (auto *button = qobject_cast<QAbstractButton *>(it.value()))
                states.insert(it.key(), {button->isChecked(), button->isEnabled()});
        }
        return states;
    }
    QWidget widget;
    QMap<QString, QObject *> elements;
    ElementIndex index;
};

// Lists the keys whose checked or enabled state differs between two snapshots. Only the keys of
// before are walked, which is enough when both snapshots come from the same Holder, since its set
// of elements is fixed after construction. The result is sorted, so expected lists must be sorted
// too.
QStringList changed(const QMap<QString, QPair<bool, bool>> &before, const QMap<QString, QPair<bool, bool>> &after)
{
    QStringList keys;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) != it.value())
            keys.append(it.key());
    keys.sort();
    return keys;
}

QStringList checkedOf(const Holder &holder)
{
    QStringList keys;
    const auto states = holder.snapshot();
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        if (it.value().first)
            keys.append(it.key());
    keys.sort();
    return keys;
}

} // namespace

// Records which slot a triggered action reached.
class SlotRecorder : public QObject
{
    Q_OBJECT
public:
    // Keeps the order of the calls and any repeats, so an action connected twice shows up as two
    // entries.
    QStringList calls;
public slots:
    void slotUndo() { calls << QStringLiteral("slotUndo"); }
    void slotRedo() { calls << QStringLiteral("slotRedo"); }
    void slotLocked() { calls << QStringLiteral("slotLocked"); }
    void slotHFlip() { calls << QStringLiteral("slotHFlip"); }
    void slotToDownLayer() { calls << QStringLiteral("slotToDownLayer"); }
    void slotZoom100() { calls << QStringLiteral("slotZoom100"); }
    void slotToFullscreenMode() { calls << QStringLiteral("slotToFullscreenMode"); }
    void slotEraser1() { calls << QStringLiteral("slotEraser1"); }
    void slotGeometrice3() { calls << QStringLiteral("slotGeometrice3"); }
    void slotBrushPen() { calls << QStringLiteral("slotBrushPen"); }
    void slotCustBeeline() { calls << QStringLiteral("slotCustBeeline"); }
    void slotToKeyboard() { calls << QStringLiteral("slotToKeyboard"); }
    void slotAutoSave() { calls << QStringLiteral("slotAutoSave"); }
    void slotEditPageTopic() { calls << QStringLiteral("slotEditPageTopic"); }
    void slotCamera() { calls << QStringLiteral("slotCamera"); }
    void slotInsertPageAfter() { calls << QStringLiteral("slotInsertPageAfter"); }
    void slotSigile2() { calls << QStringLiteral("slotSigile2"); }
    void slotTextEdit() { calls << QStringLiteral("slotTextEdit"); }
};

// Qt Test runs each test once for every row of the function with the same name and "_data". Each
// run builds its own elements and facade, so no state carries over from one row to the next.
class ToolRefreshTest : public QObject
{
    Q_OBJECT
private slots:
    void toolBarRows_data();
    void toolBarRows();
    void zoomChecks_data();
    void zoomChecks();
    void deletePageFollowsTheStrip_data();
    void deletePageFollowsTheStrip();
    void presetChecks_data();
    void presetChecks();
    void absentElementsAreSkipped();
    void wiring_data();
    void wiring();
};

void ToolRefreshTest::toolBarRows_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("elements");
    // The query serves as both the row's name and the answer to flip. The elements are sorted here
    // because changed() returns sorted keys, so the rows below can list them in any order.
    auto row = [](const char *query, QStringList elements) {
        elements.sort();
        QTest::newRow(query) << QString::fromLatin1(query) << elements;
    };
    row("isRunMagnifier", {"actMagnifier"});
    row("fileModified", {"actSave", "actMenuSave"});
    row("isGraphicsInFocus", {"actCut", "actCopy", "actDelete", "actMenuCopy", "actMenuDelete"});
    row("isCanPaste", {"actPaste", "actMenuPaste"});
    row("isCanUndo", {"actUndo", "actMenuUndo"});
    row("isCanRedo", {"actRedo", "actMenuRedo"});
    row("isFirstPage", {"actPrevPage", "actMenuPrevPage", "actFirstPage"});
    row("isLastPage", {"actNextPage", "actMenuNextPage", "actLastPage"});
    row("isSelectArrow", {"actArrow", "actMenuArrow"});
    row("isSelectFloodFill", {"actSpray", "actMenuSpray"});
    row("isSelectShapeRecoPen", {"actGeometricesRecog", "actMenuGeometricesRecog"});
    row("isSelectEraser", {"button:eraserButton"});
    row("isSelectPen", {"button:penButton"});
    row("isSelectBeeline", {"button:beelineButton"});
    row("isSelectShape", {"button:geometricsButton"});
    row("isSelectText", {"button:textButton"});
    row("isPenWidthEnable", {"act"});
    // Dash style and line cap each change actLineStyle on their own, as the two colour queries
    // below do for actColor, so dropping either condition from the table makes one of these rows
    // fail.
    row("isDashStyleEnable", {"actLineStyle"});
    row("isLineCapEnable", {"actLineStyle"});
    row("isColorEnable", {"actColor"});
    row("isFillColorEnable", {"actColor"});
    row("isOpacityEnable", {"actOpacity"});
    row("isRunMovePage", {"actMovePage"});
    row("isPageEmpty", {"actSeleteAll"});
    row("shadeOn", {"actScreenShade", "actMenuScreenShade"});
}

void ToolRefreshTest::toolBarRows()
{
    // Flipping one answer flips exactly the elements that read it.
    QFETCH(QString, query);
    QFETCH(QStringList, elements);
    Holder holder;
    FakeUpdateFacade update;
    Inputs inputs;
    inputs.update = &update;
    // The first pass sets a baseline with the default answers. Without it the comparison would
    // also pick up elements that merely differ from their state at creation.
    apply(toolBarTable(), holder.index, inputs);
    const auto before = holder.snapshot();
    // These two values are fields of Inputs and not questions to the facade, so they are set
    // directly; every other query is answered true through the fake.
    if (query == QLatin1String("fileModified"))
        inputs.fileModified = true;
    else if (query == QLatin1String("shadeOn"))
        inputs.shadeOn = true;
    else
        update.answers.insert(query, true);
    apply(toolBarTable(), holder.index, inputs);
    // The snapshots cover the elements of all tables, so an extra element that changes fails the
    // row just as a missing one does.
    QCOMPARE(changed(before, holder.snapshot()), elements);
}

void ToolRefreshTest::zoomChecks_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QStringList>("checked");
    QTest::newRow("0.5") << 0.5f << QStringList {"actZoom50"};
    QTest::newRow("0.75") << 0.75f << QStringList {"actZoom75"};
    // Full size has two actions, and both must be checked. The list is compared as written, so it
    // has to be in the sorted order that checkedOf() returns.
    QTest::newRow("1.0") << 1.0f << QStringList {"actZoom100", "actZoomDefault"};
    QTest::newRow("1.5") << 1.5f << QStringList {"actZoom150"};
    QTest::newRow("2.0") << 2.0f << QStringList {"actZoom200"};
    QTest::newRow("1.25") << 1.25f << QStringList {};
    // The zoom has to match exactly: a tolerance of, say, 0.001 would check actZoom100 at 1.0001
    // and fail this row.
    QTest::newRow("just above 1.0") << 1.0001f << QStringList {};
}

void ToolRefreshTest::zoomChecks()
{
    QFETCH(float, zoom);
    QFETCH(QStringList, checked);
    Holder holder;
    FakeUpdateFacade update;
    Inputs inputs;
    inputs.update = &update;
    inputs.zoom = zoom;
    apply(viewFileTable(), holder.index, inputs);
    QCOMPARE(checkedOf(holder), checked);
    // The comparison above has already shown actFullscreen unchecked under the default work mode,
    // so its check after the second pass comes from this value alone. The zoom action may stay
    // checked beside it, hence contains() and not an exact list.
    inputs.workMode = 2;
    apply(viewFileTable(), holder.index, inputs);
    QVERIFY(checkedOf(holder).contains(QStringLiteral("actFullscreen")));
}

void ToolRefreshTest::deletePageFollowsTheStrip_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("enabled");
    // The boundary: the last remaining page cannot be deleted, and a second one is enough to
    // enable the action.
    QTest::newRow("one page") << 1 << false;
    QTest::newRow("two pages") << 2 << true;
}

void ToolRefreshTest::deletePageFollowsTheStrip()
{
    QFETCH(int, items);
    QFETCH(bool, enabled);
    Holder holder;
    FakeUpdateFacade update;
    Inputs inputs;
    inputs.update = &update;
    inputs.stripCount = items;
    apply(editFileTable(), holder.index, inputs);
    QCOMPARE(qobject_cast<QAction *>(holder.elements.value("actDeletePage"))->isEnabled(), enabled);
}

void ToolRefreshTest::presetChecks_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("checked");
    // The index runs on through the kinds of pen and does not restart for each: normal pen 3 is 2,
    // transparent pen 2 is 5, the brush pen is 6 and texture pen 1 is 8.
    QTest::newRow("normal pen 3") << QStringList {"isSelectPen", "isSelectNormalPen"} << 2
                                  << QStringList {"actNormalPen3"};
    QTest::newRow("transparent pen 2") << QStringList {"isSelectPen", "isSelectTransPen"} << 5
                                       << QStringList {"actTransPen2"};
    // Two actions stand for the brush pen, actBrushPen and the draw menu's own actDrawBrushPen,
    // and both must be checked; the flat pen below has a pair as well.
    QTest::newRow("brush pen") << QStringList {"isSelectPen", "isSelectBrushPen"} << 6
                               << QStringList {"actBrushPen", "actDrawBrushPen"};
    // Any pen tool with the seventh preset counts as the flat pen.
    QTest::newRow("flat pen") << QStringList {"isSelectPen"} << 7 << QStringList {"actFlatPen", "actDrawFlatPen"};
    QTest::newRow("texture pen 1") << QStringList {"isSelectPen", "isSelectTexturePen"} << 8
                                   << QStringList {"actTexturePen1"};
    // Texture pens 2 and 3 are checked by the draw menu only.
    QTest::newRow("texture pen 2") << QStringList {"isSelectPen", "isSelectTexturePen"} << 9
                                   << QStringList {"actTexturePen2"};
    // The texture pen answer is left out on purpose of this row: the pen tool and index 10 are
    // enough to check the action.
    QTest::newRow("texture pen 3") << QStringList {"isSelectPen"} << 10 << QStringList {"actTexturePen3"};
}

void ToolRefreshTest::presetChecks()
{
    QFETCH(QStringList, kinds);
    QFETCH(int, index);
    QFETCH(QStringList, checked);
    Holder holder;
    FakeUpdateFacade update;
    for (const QString &kind : std::as_const(kinds))
        update.answers.insert(kind, true);
    update.numbers.insert(QStringLiteral("getSelectPenIndex"), index);
    Inputs inputs;
    inputs.update = &update;
    apply(penTable(), holder.index, inputs);
    // Taken between the two passes, because the draw table works on the same elements and its
    // checks could not be told apart afterwards.
    QStringList afterPen = checkedOf(holder);
    apply(drawFileTable(), holder.index, inputs);
    checked.sort();
    // Holds the combined result of both tables, so neither may check an action that the row does
    // not list.
    QCOMPARE(checkedOf(holder), checked);
    // For index 9 the pen table must leave everything unchecked, so the actTexturePen2 found at
    // the end can only come from the draw table.
    if (index >= 9)
        QVERIFY2(afterPen.isEmpty(), qPrintable(afterPen.join(' ')));
}

void ToolRefreshTest::absentElementsAreSkipped()
{
    QWidget empty;
    ElementIndex index;
    // The list holds a window without children and a null pointer, and build() has to cope with
    // both.
    index.build({&empty, nullptr});
    FakeUpdateFacade update;
    Inputs inputs;
    inputs.update = &update;
    // There is nothing to compare here: the loop passes if every table gets through its rows
    // without finding a single element.
    for (const QList<Row> *table : allTables())
        apply(*table, index, inputs);
    QVERIFY(!index.find(QStringLiteral("actUndo")));
}

void ToolRefreshTest::wiring_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("slot");
    QTest::newRow("actUndo") << "actUndo"
                             << "slotUndo";
    QTest::newRow("actMenuUndo") << "actMenuUndo"
                                 << "slotUndo";
    QTest::newRow("actMenuRedo") << "actMenuRedo"
                                 << "slotRedo";
    QTest::newRow("Lock") << "actLock"
                          << "slotLocked";
    QTest::newRow("Flip Horizontal") << "actHFlip"
                                     << "slotHFlip";
    QTest::newRow("To Lower Layer") << "actToDownLayer"
                                    << "slotToDownLayer";
    QTest::newRow("actZoom100") << "actZoom100"
                                << "slotZoom100";
    // This action shares its slot with actZoom100 above, so two elements may lead to one slot; the
    // two brush pen actions below do the same.
    QTest::newRow("Default size") << "actZoomDefault"
                                  << "slotZoom100";
    QTest::newRow("actFullscreen") << "actFullscreen"
                                   << "slotToFullscreenMode";
    QTest::newRow("first eraser") << "actEraser1"
                                  << "slotEraser1";
    QTest::newRow("circle") << "actGeometrice3"
                            << "slotGeometrice3";
    QTest::newRow("actBrushPen") << "actBrushPen"
                                 << "slotBrushPen";
    QTest::newRow("draw menu's Brush Pen") << "actDrawBrushPen"
                                           << "slotBrushPen";
    QTest::newRow("beeline Customize...") << "actBeelineCust"
                                          << "slotCustBeeline";
    QTest::newRow("actKeyboard") << "actKeyboard"
                                 << "slotToKeyboard";
    QTest::newRow("actionAutoSave") << "actionAutoSave"
                                    << "slotAutoSave";
    QTest::newRow("actPageTopic") << "actPageTopic"
                                  << "slotEditPageTopic";
    QTest::newRow("actMenuCamera") << "actMenuCamera"
                                   << "slotCamera";
    QTest::newRow("actMenuInsertPageAfter") << "actMenuInsertPageAfter"
                                            << "slotInsertPageAfter";
    QTest::newRow("actSigile2") << "actSigile2"
                                << "slotSigile2";
    QTest::newRow("Edit Text") << "actTextEdit"
                               << "slotTextEdit";
    QTest::newRow("Rotate 45(clockwise)") << "text:Rotate 45(clockwise)"
                                          << "";
    QTest::newRow("Circle RePlay") << "text:Circle RePlay"
                                   << "";
}

void ToolRefreshTest::wiring()
{
    QFETCH(QString, element);
    QFETCH(QString, slot);
    Holder holder;
    QObject *extra = holder.elements.value(element);
    // A key that no table names has no element yet, so it is made here in the same way as the
    // others.
    if (!extra)
        extra = makeElement(&holder.widget, element);
    // Built again because the index from the constructor was made before the extra element
    // existed.
    holder.index.build({&holder.widget});
    SlotRecorder recorder;
    int connected = 0;
    // Walks the enumerators by number, so it covers every group only while File stays the first,
    // Help the last and the values between them have no gaps.
    for (int group = int(Group::File); group <= int(Group::Help); ++group)
        connected += connectGroup(Group(group), holder.index, &recorder);
    // Guards the rows that expect no call: with nothing connected at all they would pass without
    // proving anything.
    QVERIFY(connected > 0);
    auto *action = qobject_cast<QAction *>(extra);
    QVERIFY(action);
    // No table has been applied, so the action is still enabled as created; Qt would ignore
    // trigger() on a disabled one. The recorder lives in the same thread, so its slot has run by
    // the time this returns.
    action->trigger();
    // Compares the whole list, so a wrong slot, an additional slot or a second call of the right
    // one all fail. An empty slot name means that triggering must reach nothing.
    QCOMPARE(recorder.calls, slot.isEmpty() ? QStringList() : QStringList {slot});
}

// Creates the QApplication that widgets need before the first test runs. The include after it
// brings in the moc code for the Q_OBJECT classes declared in this source file.
QTEST_MAIN(ToolRefreshTest)
#include "tst_toolrefresh.moc"
