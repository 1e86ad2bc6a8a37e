// The holder's actions through the wiring and refresh tables: each wiring row reaches its one
// slot, and each row of a nameless action, found by its member name, follows its one query.
#include "fakeupdatefacade.h"
#include "qmenutoolbar.h"
#include "toolrefresh.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QtTest>

using namespace ToolRefresh;

// Records each slot call; it has every slot the wiring table names.
class SlotProbe : public QObject
{
    Q_OBJECT
public:
    // The log the tests read after a trigger. It keeps order and repeats, so comparing the whole
    // list with a single name catches a slot that was missed, a wrong one and one called twice.
    QStringList calls;

private:
    // The text has to be spelled exactly like the slot that passes it, since the tests compare it
    // with the slot names in their own tables. A slot recording another's name would make a right
    // wiring row fail, or hide a wrong one.
    void record(const char *slot) { calls << QLatin1String(slot); }

public slots:
    void slotAddToGallery() { record("slotAddToGallery"); }
    void slotArrow() { record("slotArrow"); }
    void slotAttachPreview() { record("slotAttachPreview"); }
    void slotAutoSave() { record("slotAutoSave"); }
    void slotAwardCover() { record("slotAwardCover"); }
    void slotAwardReveal() { record("slotAwardReveal"); }
    void slotBackground() { record("slotBackground"); }
    void slotBeeline1() { record("slotBeeline1"); }
    void slotBeeline2() { record("slotBeeline2"); }
    void slotBeeline3() { record("slotBeeline3"); }
    void slotBeeline4() { record("slotBeeline4"); }
    void slotBeeline5() { record("slotBeeline5"); }
    void slotBeeline6() { record("slotBeeline6"); }
    void slotBeeline7() { record("slotBeeline7"); }
    void slotBeeline8() { record("slotBeeline8"); }
    void slotBrushPen() { record("slotBrushPen"); }
    void slotCalculator() { record("slotCalculator"); }
    void slotCamera() { record("slotCamera"); }
    void slotClearPage() { record("slotClearPage"); }
    void slotClone() { record("slotClone"); }
    void slotClonePage() { record("slotClonePage"); }
    void slotCompass() { record("slotCompass"); }
    void slotCopy() { record("slotCopy"); }
    void slotCustBeeline() { record("slotCustBeeline"); }
    void slotCut() { record("slotCut"); }
    void slotDelete() { record("slotDelete"); }
    void slotDeletePage() { record("slotDeletePage"); }
    void slotDigitalClock() { record("slotDigitalClock"); }
    void slotEditHyperlink() { record("slotEditHyperlink"); }
    void slotEditPageTopic() { record("slotEditPageTopic"); }
    void slotEraser1() { record("slotEraser1"); }
    void slotEraser2() { record("slotEraser2"); }
    void slotEraser3() { record("slotEraser3"); }
    void slotEraser4() { record("slotEraser4"); }
    void slotExit() { record("slotExit"); }
    void slotExportHtml() { record("slotExportHtml"); }
    void slotExportImage() { record("slotExportImage"); }
    void slotExportResource() { record("slotExportResource"); }
    void slotExterTool() { record("slotExterTool"); }
    void slotFirstPage() { record("slotFirstPage"); }
    void slotFlatPen() { record("slotFlatPen"); }
    void slotGeometrice1() { record("slotGeometrice1"); }
    void slotGeometrice2() { record("slotGeometrice2"); }
    void slotGeometrice3() { record("slotGeometrice3"); }
    void slotGeometrice4() { record("slotGeometrice4"); }
    void slotGeometrice5() { record("slotGeometrice5"); }
    void slotGeometrice6() { record("slotGeometrice6"); }
    void slotGeometrice7() { record("slotGeometrice7"); }
    void slotGeometrice8() { record("slotGeometrice8"); }
    void slotGridStyle() { record("slotGridStyle"); }
    void slotGroup() { record("slotGroup"); }
    void slotHFlip() { record("slotHFlip"); }
    void slotHMirror() { record("slotHMirror"); }
    void slotHelp() { record("slotHelp"); }
    void slotInsertHyperlink() { record("slotInsertHyperlink"); }
    void slotInsertPageAfter() { record("slotInsertPageAfter"); }
    void slotInsertPageBefor() { record("slotInsertPageBefor"); }
    void slotInsertPageLast() { record("slotInsertPageLast"); }
    void slotLastPage() { record("slotLastPage"); }
    void slotLocked() { record("slotLocked"); }
    void slotMagnifier() { record("slotMagnifier"); }
    void slotMediaFromFile() { record("slotMediaFromFile"); }
    void slotMediaFromRes() { record("slotMediaFromRes"); }
    void slotMovePage() { record("slotMovePage"); }
    void slotMultiSelect() { record("slotMultiSelect"); }
    void slotNew() { record("slotNew"); }
    void slotNextPage() { record("slotNextPage"); }
    void slotNormalPen1() { record("slotNormalPen1"); }
    void slotNormalPen2() { record("slotNormalPen2"); }
    void slotNormalPen3() { record("slotNormalPen3"); }
    void slotNormalPen4() { record("slotNormalPen4"); }
    void slotObjectZoom() { record("slotObjectZoom"); }
    void slotOpen() { record("slotOpen"); }
    void slotOptions() { record("slotOptions"); }
    void slotPagePreview() { record("slotPagePreview"); }
    void slotPaste() { record("slotPaste"); }
    void slotPenCust() { record("slotPenCust"); }
    void slotPrevPage() { record("slotPrevPage"); }
    void slotPrint() { record("slotPrint"); }
    void slotPrintPreview() { record("slotPrintPreview"); }
    void slotProtractor() { record("slotProtractor"); }
    void slotRedo() { record("slotRedo"); }
    void slotReplayCurPage() { record("slotReplayCurPage"); }
    void slotReplayObject() { record("slotReplayObject"); }
    void slotReplaySpecialPage() { record("slotReplaySpecialPage"); }
    void slotResPreview() { record("slotResPreview"); }
    void slotRuler() { record("slotRuler"); }
    void slotSave() { record("slotSave"); }
    void slotSaveAs() { record("slotSaveAs"); }
    void slotScreenShade() { record("slotScreenShade"); }
    void slotSearchlight() { record("slotSearchlight"); }
    void slotSeleteAll() { record("slotSeleteAll"); }
    void slotSendEmail() { record("slotSendEmail"); }
    void slotShowGrid() { record("slotShowGrid"); }
    void slotSigile1() { record("slotSigile1"); }
    void slotSigile2() { record("slotSigile2"); }
    void slotSigile3() { record("slotSigile3"); }
    void slotSigileCust() { record("slotSigileCust"); }
    void slotTemplFromFile() { record("slotTemplFromFile"); }
    void slotTemplFromRes() { record("slotTemplFromRes"); }
    void slotText1() { record("slotText1"); }
    void slotText2() { record("slotText2"); }
    void slotText3() { record("slotText3"); }
    void slotText4() { record("slotText4"); }
    void slotText5() { record("slotText5"); }
    void slotText6() { record("slotText6"); }
    void slotTextCust() { record("slotTextCust"); }
    void slotTextEdit() { record("slotTextEdit"); }
    void slotTexturePen1() { record("slotTexturePen1"); }
    void slotTexturePen2() { record("slotTexturePen2"); }
    void slotTexturePen3() { record("slotTexturePen3"); }
    void slotToBottomLayer() { record("slotToBottomLayer"); }
    void slotToDownLayer() { record("slotToDownLayer"); }
    void slotToFullscreenMode() { record("slotToFullscreenMode"); }
    void slotToKeyboard() { record("slotToKeyboard"); }
    void slotToTopLayer() { record("slotToTopLayer"); }
    void slotToUpLayer() { record("slotToUpLayer"); }
    void slotTransPen1() { record("slotTransPen1"); }
    void slotTransPen2() { record("slotTransPen2"); }
    void slotUndo() { record("slotUndo"); }
    void slotUngroup() { record("slotUngroup"); }
    void slotVFlip() { record("slotVFlip"); }
    void slotVMirror() { record("slotVMirror"); }
    void slotZoom100() { record("slotZoom100"); }
    void slotZoom150() { record("slotZoom150"); }
    void slotZoom200() { record("slotZoom200"); }
    void slotZoom50() { record("slotZoom50"); }
    void slotZoom75() { record("slotZoom75"); }
};

namespace {

// Every action of the menus and the tool bar and the one slot it reaches, written out here apart
// from the code's wiring table, so that a row wired to a neighbour's slot shows.
struct Expected
{
    // The member name of the action, as ElementIndex::find takes it. It also serves as the name of
    // the test row, so a failure points at the action.
    const char *action;
    // The bare slot name, without parentheses or signature, because that is the form SlotProbe
    // records.
    const char *slot;
};
// One row per action, not per slot: actNew and actMenuNew are two actions that both reach slotNew.
// The slot can't be derived from the action's name, as actBeelineCust goes to slotCustBeeline,
// actKeyboard to slotToKeyboard and actZoomDefault to slotZoom100. A new action in the wiring
// table needs a row here too, or tableHoldsNoActionOutsideTheList fails; a row here whose action
// is not wired fails everyRowReachesItsSlotOnce.
const Expected ExpectedWires[] = {
    {"actNew", "slotNew"},
    {"actOpen", "slotOpen"},
    {"actSave", "slotSave"},
    {"actMenuNew", "slotNew"},
    {"actMenuOpen", "slotOpen"},
    {"actMenuSave", "slotSave"},
    {"actSaveAs", "slotSaveAs"},
    {"actPrintPreview", "slotPrintPreview"},
    {"actPrint", "slotPrint"},
    {"actExportImage", "slotExportImage"},
    {"actExportHtml", "slotExportHtml"},
    {"actExportResource", "slotExportResource"},
    {"actSendEmail", "slotSendEmail"},
    {"actExit", "slotExit"},
    {"actionAutoSave", "slotAutoSave"},
    {"actRedo", "slotRedo"},
    {"actUndo", "slotUndo"},
    {"actMenuRedo", "slotRedo"},
    {"actMenuUndo", "slotUndo"},
    {"actSeleteAll", "slotSeleteAll"},
    {"actClearPage", "slotClearPage"},
    {"actDeletePage", "slotDeletePage"},
    {"actCut", "slotCut"},
    {"actCopy", "slotCopy"},
    {"actPaste", "slotPaste"},
    {"actMenuCopy", "slotCopy"},
    {"actMenuPaste", "slotPaste"},
    {"actClone", "slotClone"},
    {"actDelete", "slotDelete"},
    {"actMenuDelete", "slotDelete"},
    {"actEditHyperlink", "slotEditHyperlink"},
    {"actLock", "slotLocked"},
    {"actHFlip", "slotHFlip"},
    {"actVFlip", "slotVFlip"},
    {"actHMirror", "slotHMirror"},
    {"actVMirror", "slotVMirror"},
    {"actToTopLayer", "slotToTopLayer"},
    {"actToBottomLayer", "slotToBottomLayer"},
    {"actToUpLayer", "slotToUpLayer"},
    {"actToDownLayer", "slotToDownLayer"},
    {"actGroup", "slotGroup"},
    {"actUngroup", "slotUngroup"},
    {"actAddToGallery", "slotAddToGallery"},
    {"actReplayObject", "slotReplayObject"},
    {"actObjectZoom", "slotObjectZoom"},
    {"actTextEdit", "slotTextEdit"},
    {"actNormalPen1", "slotNormalPen1"},
    {"actNormalPen2", "slotNormalPen2"},
    {"actNormalPen3", "slotNormalPen3"},
    {"actNormalPen4", "slotNormalPen4"},
    {"actTransPen1", "slotTransPen1"},
    {"actTransPen2", "slotTransPen2"},
    {"actBrushPen", "slotBrushPen"},
    {"actFlatPen", "slotFlatPen"},
    {"actTexturePen1", "slotTexturePen1"},
    {"actTexturePen2", "slotTexturePen2"},
    {"actTexturePen3", "slotTexturePen3"},
    {"actPenCust", "slotPenCust"},
    {"actBeeline1", "slotBeeline1"},
    {"actBeeline2", "slotBeeline2"},
    {"actBeeline3", "slotBeeline3"},
    {"actBeeline4", "slotBeeline4"},
    {"actBeeline5", "slotBeeline5"},
    {"actBeeline6", "slotBeeline6"},
    {"actBeeline7", "slotBeeline7"},
    {"actBeeline8", "slotBeeline8"},
    {"actBeelineCust", "slotCustBeeline"},
    {"actGeometrice1", "slotGeometrice1"},
    {"actGeometrice2", "slotGeometrice2"},
    {"actGeometrice3", "slotGeometrice3"},
    {"actGeometrice4", "slotGeometrice4"},
    {"actGeometrice5", "slotGeometrice5"},
    {"actGeometrice6", "slotGeometrice6"},
    {"actGeometrice7", "slotGeometrice7"},
    {"actGeometrice8", "slotGeometrice8"},
    {"actScreenShade", "slotScreenShade"},
    {"actMenuScreenShade", "slotScreenShade"},
    {"actMovePage", "slotMovePage"},
    {"actMenuMovePage", "slotMovePage"},
    {"actMagnifier", "slotMagnifier"},
    {"actMenuMagnifier", "slotMagnifier"},
    {"actSearchlight", "slotSearchlight"},
    {"actCamera", "slotCamera"},
    {"actMenuCamera", "slotCamera"},
    {"actCalculator", "slotCalculator"},
    {"actDigitalClock", "slotDigitalClock"},
    {"actProtractor", "slotProtractor"},
    {"actRuler", "slotRuler"},
    {"actCompass", "slotCompass"},
    {"actExterTool", "slotExterTool"},
    {"actOptions", "slotOptions"},
    {"actKeyboard", "slotToKeyboard"},
    {"actMediaFromFile", "slotMediaFromFile"},
    {"actTemplFromFile", "slotTemplFromFile"},
    {"actArrow", "slotArrow"},
    {"actMenuArrow", "slotArrow"},
    {"actMultiSelect", "slotMultiSelect"},
    {"actSigile1", "slotSigile1"},
    {"actSigile2", "slotSigile2"},
    {"actSigile3", "slotSigile3"},
    {"actSigileCust", "slotSigileCust"},
    {"actEraser1", "slotEraser1"},
    {"actEraser2", "slotEraser2"},
    {"actEraser3", "slotEraser3"},
    {"actEraser4", "slotEraser4"},
    {"actAwardReveal", "slotAwardReveal"},
    {"actAwardCover", "slotAwardCover"},
    {"actText1", "slotText1"},
    {"actText2", "slotText2"},
    {"actText3", "slotText3"},
    {"actText4", "slotText4"},
    {"actText5", "slotText5"},
    {"actText6", "slotText6"},
    {"actTextCust", "slotTextCust"},
    {"actDrawBrushPen", "slotBrushPen"},
    {"actDrawFlatPen", "slotFlatPen"},
    {"actPagePreview", "slotPagePreview"},
    {"actResPreview", "slotResPreview"},
    {"actAttachPreview", "slotAttachPreview"},
    {"actPrevPage", "slotPrevPage"},
    {"actMenuPrevPage", "slotPrevPage"},
    {"actNextPage", "slotNextPage"},
    {"actMenuNextPage", "slotNextPage"},
    {"actFirstPage", "slotFirstPage"},
    {"actLastPage", "slotLastPage"},
    {"actReplayCurPage", "slotReplayCurPage"},
    {"actMenuReplayCurPage", "slotReplayCurPage"},
    {"actReplaySpecialPage", "slotReplaySpecialPage"},
    {"actZoom50", "slotZoom50"},
    {"actZoom75", "slotZoom75"},
    {"actZoom100", "slotZoom100"},
    {"actZoom150", "slotZoom150"},
    {"actZoom200", "slotZoom200"},
    {"actZoomDefault", "slotZoom100"},
    {"actFullscreen", "slotToFullscreenMode"},
    {"actPageTopic", "slotEditPageTopic"},
    {"actInsertPageLast", "slotInsertPageLast"},
    {"actInsertPageBefor", "slotInsertPageBefor"},
    {"actInsertPageAfter", "slotInsertPageAfter"},
    {"actMenuInsertPageAfter", "slotInsertPageAfter"},
    {"actClonePage", "slotClonePage"},
    {"actMediaFromRes", "slotMediaFromRes"},
    {"actTemplFromRes", "slotTemplFromRes"},
    {"actInsertHyperlink", "slotInsertHyperlink"},
    {"actShowGrid", "slotShowGrid"},
    {"actGridStyle", "slotGridStyle"},
    {"actBackground", "slotBackground"},
    {"actHelp", "slotHelp"},
};

} // namespace

// The first and third tests hold the wiring table and ExpectedWires together from both sides: one
// triggers each listed action, the other looks for wired names the list lacks. The gallery test
// repeats five of the pairs under stricter conditions, and the last one leaves wiring aside and
// checks how the refresh tables set the checked and enabled state. Each test row builds its own
// holder, index and probe or facade, so nothing carries over from one row to the next.
class MenuWiringTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with the slot of the same name less _data, so the two have to be renamed
    // together.
    void everyRowReachesItsSlotOnce_data();
    void everyRowReachesItsSlotOnce();
    void tableHoldsNoActionOutsideTheList();
    void galleryActionReachesItsSlot_data();
    void galleryActionReachesItsSlot();
    void memberRowFollowsItsQuery_data();
    void memberRowFollowsItsQuery();
};

void MenuWiringTest::everyRowReachesItsSlotOnce_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("slot");
    // The name goes through "%s" because addRow takes a printf format as its first argument. Both
    // strings become QString here, as QFETCH in the test asks for exactly the type the column was
    // declared with.
    for (const Expected &wire : ExpectedWires)
        QTest::addRow("%s", wire.action) << QString::fromLatin1(wire.action) << QString::fromLatin1(wire.slot);
}

// Takes one action the whole way: index the holder, connect all the groups to a fresh probe, find
// the action by its member name, trigger it and read the log. Only one action is triggered per
// row, so whatever the log holds came from it.
void MenuWiringTest::everyRowReachesItsSlotOnce()
{
    QFETCH(QString, action);
    QFETCH(QString, slot);
    // Declared before the index and the probe, so it is destroyed after them: the actions found
    // through the index belong to the holder and have to live as long as the test uses them.
    QMenuToolBar holder(nullptr, nullptr);
    ElementIndex index;
    index.build({&holder});
    SlotProbe probe;
    // An enum class has no increment, hence the walk over its int values. It relies on File being
    // the first group and Help the last, with no gaps between; a group added after Help would stay
    // unconnected here and its actions would fail with an empty log. All groups are connected, not
    // just the action's own, so that a second row for the same action in another group can show as
    // a second call.
    for (int group = int(Group::File); group <= int(Group::Help); ++group)
        connectGroup(Group(group), index, &probe);
    // The cast gives null both for a name the index does not find and for an element that is not a
    // QAction, such as a widget. The check on the next line then ends this row before the pointer
    // is used.
    auto *element = qobject_cast<QAction *>(index.find(action));
    QVERIFY(element);
    // Help stays disabled in the menus; its row is wired all the same.
    element->setEnabled(true);
    // QAction::trigger does nothing on a disabled action, so without the line above a disabled one
    // would leave the log empty and fail as if it were not wired. The log is read straight
    // afterwards with no event loop in between, so the slot has to run inside this call.
    element->trigger();
    // For actMenuSave the log has to be exactly one entry, "slotSave". An empty log, "slotOpen",
    // or "slotSave" twice each fail the comparison.
    QCOMPARE(probe.calls, QStringList {slot});
}

// The other direction of the check: everyRowReachesItsSlotOnce visits only the actions in
// ExpectedWires, so a wiring row for an action not listed there would go untested without this.
void MenuWiringTest::tableHoldsNoActionOutsideTheList()
{
    QStringList listed;
    for (const Expected &wire : ExpectedWires)
        listed << QString::fromLatin1(wire.action);
    // Gathers all the unlisted names instead of stopping at the first one.
    QStringList outside;
    // Only the element name is looked at. A wrong slot passes here and is left to the tests that
    // trigger the action, and so does a name that stands in the wiring table twice, since this
    // asks for membership and not for a count.
    for (const Wire &wire : wiringTable()) {
        if (!listed.contains(QLatin1String(wire.element)))
            outside << QLatin1String(wire.element);
    }
    QCOMPARE(outside, QStringList());
}

// The side panel's and the gallery's actions, named here apart from the wiring table, so that a
// row pointing at a neighbour's slot shows.
void MenuWiringTest::galleryActionReachesItsSlot_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("slot");
    // This pair and the four below also stand in ExpectedWires, so a change to one of these slots
    // has to be made in both places.
    QTest::newRow("page preview") << "actPagePreview"
                                  << "slotPagePreview";
    QTest::newRow("resource preview") << "actResPreview"
                                      << "slotResPreview";
    QTest::newRow("attachment preview") << "actAttachPreview"
                                        << "slotAttachPreview";
    QTest::newRow("media from the library") << "actMediaFromRes"
                                            << "slotMediaFromRes";
    QTest::newRow("template from the library") << "actTemplFromRes"
                                               << "slotTemplFromRes";
}

// The same steps as everyRowReachesItsSlotOnce, except that the action is not enabled first. These
// actions therefore have to be enabled in a newly built holder, before any refresh has run.
void MenuWiringTest::galleryActionReachesItsSlot()
{
    QFETCH(QString, action);
    QFETCH(QString, slot);
    QMenuToolBar holder(nullptr, nullptr);
    ElementIndex index;
    index.build({&holder});
    SlotProbe probe;
    for (int group = int(Group::File); group <= int(Group::Help); ++group)
        connectGroup(Group(group), index, &probe);
    auto *element = qobject_cast<QAction *>(index.find(action));
    QVERIFY(element);
    // On a disabled action this would do nothing, and the comparison below would fail on an empty
    // log.
    element->trigger();
    QCOMPARE(probe.calls, QStringList {slot});
}

// Each row names an action and the one query whose answer should move it. The names don't give the
// pairing away: actGeometrice5 goes with isSelectDiamond and actGeometrice8 with isSelectHexagon,
// so a row shifted to a neighbouring number is easy to write and shows here.
void MenuWiringTest::memberRowFollowsItsQuery_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("query");
    QTest::newRow("actLock") << "actLock"
                             << "isLocked";
    QTest::newRow("actObjectZoom") << "actObjectZoom"
                                   << "isScaleRegular";
    QTest::newRow("actToBottomLayer") << "actToBottomLayer"
                                      << "isCanBottomLayer";
    QTest::newRow("actUngroup") << "actUngroup"
                                << "isCanUngroup";
    QTest::newRow("actEraser1") << "actEraser1"
                                << "isSelectEraserSmall";
    QTest::newRow("actGeometrice5") << "actGeometrice5"
                                    << "isSelectDiamond";
    QTest::newRow("actGeometrice8") << "actGeometrice8"
                                    << "isSelectHexagon";
}

// Applies the refresh tables twice, the second time with one query answered true, and compares the
// state of all the holder's actions before and after. The difference has to be the named action
// alone, which catches both a row that follows the wrong query and a second row that follows the
// same one.
void MenuWiringTest::memberRowFollowsItsQuery()
{
    QFETCH(QString, member);
    QFETCH(QString, query);
    QMenuToolBar holder(nullptr, nullptr);
    ElementIndex index;
    index.build({&holder});
    // All three tables are applied for each member, whichever of them holds its row, so that a row
    // in another table that reacts to the same query is caught as well.
    const QList<const QList<Row> *> tables {&objectMenuTable(), &eraserTable(), &geometriceTable()};
    FakeUpdateFacade update;
    Inputs inputs;
    // The inputs keep a pointer to the local facade, so an answer added to it later is seen by the
    // next apply without setting the inputs up again.
    inputs.update = &update;
    // Takes a snapshot of checked and enabled for the actions at any depth below the holder. The
    // key is the object's address and not its name, so actions without an object name stay apart
    // in the map.
    auto states = [&holder] {
        QMap<QObject *, QPair<bool, bool>> map;
        for (QAction *action : holder.findChildren<QAction *>())
            map.insert(action, {action->isChecked(), action->isEnabled()});
        return map;
    };
    // This first pass sets the baseline. Without it the snapshot would hold the state the holder
    // was built with, and whatever the tables change on their first run would be counted as an
    // effect of the query.
    for (const QList<Row> *table : tables)
        apply(*table, index, inputs);
    const auto before = states();
    // The only thing that differs between the two passes, so any change in the snapshots comes
    // from this answer.
    update.answers.insert(query, true);
    for (const QList<Row> *table : tables)
        apply(*table, index, inputs);
    const auto after = states();
    QStringList changed;
    // A pair differs if either half does: an action going from unchecked and disabled to unchecked
    // and enabled is listed, and so is one that only becomes checked. The order follows the
    // addresses, which does not matter, as a list of more than one name fails anyway.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) != it.value())
            changed << it.key()->property("member").toString();
    // For the query isCanUngroup the list has to be just "actUngroup". An empty list means that
    // nothing followed the query. A changed action without a "member" property adds an empty
    // string, so it still makes the comparison fail.
    QCOMPARE(changed, QStringList {member});
}

QTEST_MAIN(MenuWiringTest)
#include "tst_menuwiring.moc"
