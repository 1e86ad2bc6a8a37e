/*
 * Keeps actions and buttons in step with the drawing state and connects actions to their slots,
 * both driven by tables. ElementIndex::build comes first and collects the named elements below
 * some root objects. apply then walks a table, finds each row's element by key, asks the row's
 * rule about the Inputs, and sets the element checked or enabled, with a picture where the row has
 * one. connectGroup uses the same index with wiringTable to link one group's actions to slots
 * found by name. Keys missing from the index are passed over, so a table may name more than one
 * window holds.
 */
#include "toolrefresh.h"

#include "iupdatefacade.h"

#include <QAbstractButton>
#include <QAction>
#include <QMetaMethod>

namespace ToolRefresh {

namespace {

#define ASK(query) [](const Inputs &in) { return in.update->query(); }
// For states that hold while a query is false: NOT(isFirstPage) disables the previous-page action
// on the first page and enables it on the second.
#define NOT(query) [](const Inputs &in) { return !in.update->query(); }
// Both the tool kind and the preset number must match, and the number is asked for only once the
// kind does. PEN(isSelectTransPen, 4) is false for another kind of pen whatever its number.
#define PEN(kind, index) [](const Inputs &in) { return in.update->kind() && in.update->getSelectPenIndex() == index; }

// Zoom checks compare exactly: a zoom between the steps checks none of them.
bool zoomIs(const Inputs &in, float factor)
{
    // The steps 0.5, 0.75, 1, 1.5 and 2 have exact float values, so a zoom set to one of them
    // compares equal without a tolerance. A new step such as 0.8 has none and would depend on both
    // sides being rounded alike.
    return in.zoom == factor;
}

} // namespace

// An action and its actMenu twin are separate objects, so each needs its own row with the same
// rule: a change to actPaste has to be made to actMenuPaste too. Keys that start with "button:"
// reach buttons, as ElementIndex::build files them. Some keys, such as actMagnifier, actCopy and
// actSeleteAll, come back in other tables; where they reach the same element, the table applied
// last wins, so the rules have to agree.
const QList<Row> &toolBarTable()
{
    // Built on the first call and kept from then on. The rows hold the questions and not the
    // answers, so the list needs no rebuilding when the state changes.
    static const QList<Row> table {
        {"actMagnifier", State::Checked, ASK(isRunMagnifier)},
        {"actSave", State::Enabled, [](const Inputs &in) { return in.fileModified; }},
        {"actMenuSave", State::Enabled, [](const Inputs &in) { return in.fileModified; }},
        {"actCut", State::Enabled, ASK(isGraphicsInFocus)},
        {"actCopy", State::Enabled, ASK(isGraphicsInFocus)},
        {"actDelete", State::Enabled, ASK(isGraphicsInFocus)},
        {"actMenuCopy", State::Enabled, ASK(isGraphicsInFocus)},
        {"actMenuDelete", State::Enabled, ASK(isGraphicsInFocus)},
        {"actPaste", State::Enabled, ASK(isCanPaste)},
        {"actMenuPaste", State::Enabled, ASK(isCanPaste)},
        {"actUndo", State::Enabled, ASK(isCanUndo)},
        {"actMenuUndo", State::Enabled, ASK(isCanUndo)},
        {"actRedo", State::Enabled, ASK(isCanRedo)},
        {"actMenuRedo", State::Enabled, ASK(isCanRedo)},
        {"actPrevPage", State::Enabled, NOT(isFirstPage)},
        {"actMenuPrevPage", State::Enabled, NOT(isFirstPage)},
        {"actFirstPage", State::Enabled, NOT(isFirstPage)},
        {"actNextPage", State::Enabled, NOT(isLastPage)},
        {"actMenuNextPage", State::Enabled, NOT(isLastPage)},
        {"actLastPage", State::Enabled, NOT(isLastPage)},
        {"actArrow", State::Checked, ASK(isSelectArrow)},
        {"actMenuArrow", State::Checked, ASK(isSelectArrow)},
        {"actSpray", State::Checked, ASK(isSelectFloodFill)},
        {"actMenuSpray", State::Checked, ASK(isSelectFloodFill)},
        {"actGeometricesRecog", State::Checked, ASK(isSelectShapeRecoPen)},
        {"actMenuGeometricesRecog", State::Checked, ASK(isSelectShapeRecoPen)},
        {"button:eraserButton", State::Checked, ASK(isSelectEraser)},
        {"button:penButton", State::Checked, ASK(isSelectPen)},
        {"button:beelineButton", State::Checked, ASK(isSelectBeeline)},
        {"button:geometricsButton", State::Checked, ASK(isSelectShape)},
        {"button:textButton", State::Checked, ASK(isSelectText)},
        {"act", State::Enabled, ASK(isPenWidthEnable)},
        {"actLineStyle", State::Enabled,
            [](const Inputs &in) { return in.update->isDashStyleEnable() || in.update->isLineCapEnable(); }},
        {"actColor", State::Enabled,
            [](const Inputs &in) { return in.update->isColorEnable() || in.update->isFillColorEnable(); }},
        {"actOpacity", State::Enabled, ASK(isOpacityEnable)},
        {"actMovePage", State::Checked, ASK(isRunMovePage)},
        {"actSeleteAll", State::Enabled, NOT(isPageEmpty)},
        {"actScreenShade", State::Checked, [](const Inputs &in) { return in.shadeOn; }},
        {"actMenuScreenShade", State::Checked, [](const Inputs &in) { return in.shadeOn; }},
    };
    return table;
}

// For the presets 0 to 7 the picture number equals the preset number, while preset 8 takes picture
// 0 of the texture pens. With isSelectTransPen true and preset 5, actTransPen2 is checked and the
// other rows come out false, since no two rows share a preset number.
const QList<Row> &penTable()
{
    static const QList<Row> table {
        {"actNormalPen1", State::Checked, PEN(isSelectNormalPen, 0), Icon::Pen, 0},
        {"actNormalPen2", State::Checked, PEN(isSelectNormalPen, 1), Icon::Pen, 1},
        {"actNormalPen3", State::Checked, PEN(isSelectNormalPen, 2), Icon::Pen, 2},
        {"actNormalPen4", State::Checked, PEN(isSelectNormalPen, 3), Icon::Pen, 3},
        {"actTransPen1", State::Checked, PEN(isSelectTransPen, 4), Icon::Pen, 4},
        {"actTransPen2", State::Checked, PEN(isSelectTransPen, 5), Icon::Pen, 5},
        {"actBrushPen", State::Checked, PEN(isSelectBrushPen, 6), Icon::Pen, 6},
        // Any pen tool whose preset is the seventh counts as the flat pen.
        {"actFlatPen", State::Checked, PEN(isSelectPen, 7), Icon::Pen, 7},
        {"actTexturePen1", State::Checked, PEN(isSelectTexturePen, 8), Icon::TexturePen, 0},
    };
    return table;
}

// The pens here are told apart by preset number under the general isSelectPen, where penTable asks
// for the exact kind in all rows but the flat pen's. Presets 8, 9 and 10 take texture pictures 0,
// 1 and 2, so the picture number is the preset less 8. Stamp indices run from 0 while the action
// names run from 1.
const QList<Row> &drawFileTable()
{
    static const QList<Row> table {
        {"actMultiSelect", State::Checked, ASK(isSelectMultiArrow)},
        {"actDrawBrushPen", State::Checked, PEN(isSelectPen, 6)},
        {"actDrawFlatPen", State::Checked, PEN(isSelectPen, 7)},
        {"actTexturePen1", State::Checked, PEN(isSelectPen, 8), Icon::TexturePen, 0},
        {"actTexturePen2", State::Checked, PEN(isSelectPen, 9), Icon::TexturePen, 1},
        {"actTexturePen3", State::Checked, PEN(isSelectPen, 10), Icon::TexturePen, 2},
        {"actSigile1", State::Checked,
            [](const Inputs &in) { return in.update->isSelectSigil() && in.update->getSelectSigilIndex() == 0; },
            Icon::Stamp, 0},
        {"actSigile2", State::Checked,
            [](const Inputs &in) { return in.update->isSelectSigil() && in.update->getSelectSigilIndex() == 1; },
            Icon::Stamp, 1},
        {"actSigile3", State::Checked,
            [](const Inputs &in) { return in.update->isSelectSigil() && in.update->getSelectSigilIndex() == 2; },
            Icon::Stamp, 2},
        {"actAwardReveal", State::Checked, ASK(isSelectScrapeBrush)},
        {"actAwardCover", State::Checked, ASK(isSelectScrapeArea)},
    };
    return table;
}

// Each eraser has a query of its own, so there is no index to keep in step; the toolbar's
// eraserButton follows the general isSelectEraser instead.
const QList<Row> &eraserTable()
{
    static const QList<Row> table {
        {"actEraser1", State::Checked, ASK(isSelectEraserSmall)},
        {"actEraser2", State::Checked, ASK(isSelectEraserNormal)},
        {"actEraser3", State::Checked, ASK(isSelectEraserBig)},
        {"actEraser4", State::Checked, ASK(isSelectEraserRect)},
    };
    return table;
}

// The tool is tested first, so the line index counts only while the beeline tool is selected.
#define LINE(index)                                                                                                    \
    [](const Inputs &in) { return in.update->isSelectBeeline() && in.update->getSelectBeelineIndex() == index; }

// Action names count from 1, line and picture indices from 0: actBeeline3 is checked at index 2
// and shows picture 2. The numbers in a row have to be changed together, and wiringTable links the
// same name to its slot.
const QList<Row> &beelineTable()
{
    static const QList<Row> table {
        {"actBeeline1", State::Checked, LINE(0), Icon::Beeline, 0},
        {"actBeeline2", State::Checked, LINE(1), Icon::Beeline, 1},
        {"actBeeline3", State::Checked, LINE(2), Icon::Beeline, 2},
        {"actBeeline4", State::Checked, LINE(3), Icon::Beeline, 3},
        {"actBeeline5", State::Checked, LINE(4), Icon::Beeline, 4},
        {"actBeeline6", State::Checked, LINE(5), Icon::Beeline, 5},
        {"actBeeline7", State::Checked, LINE(6), Icon::Beeline, 6},
        {"actBeeline8", State::Checked, LINE(7), Icon::Beeline, 7},
    };
    return table;
}

// Shapes have no shared index: the number in a name means just the query beside it, so
// actGeometrice3 is the circle. A shape moved to another number needs its slot in wiringTable
// moved as well.
const QList<Row> &geometriceTable()
{
    static const QList<Row> table {
        {"actGeometrice1", State::Checked, ASK(isSelectRectangle)},
        {"actGeometrice2", State::Checked, ASK(isSelectEllipse)},
        {"actGeometrice3", State::Checked, ASK(isSelectCircle)},
        {"actGeometrice4", State::Checked, ASK(isSelectTriangle)},
        {"actGeometrice5", State::Checked, ASK(isSelectDiamond)},
        {"actGeometrice6", State::Checked, ASK(isSelectTrapezia)},
        {"actGeometrice7", State::Checked, ASK(isSelectParallelogram)},
        {"actGeometrice8", State::Checked, ASK(isSelectHexagon)},
    };
    return table;
}

#define TEXT(index)                                                                                                    \
    [](const Inputs &in) { return in.update->getSelectTextIndex() == index && in.update->isSelectText(); }

// Names count from 1 and indices from 0, so actText4 is checked at index 3. At most one row is
// true at a time, because the indices differ.
const QList<Row> &textTable()
{
    static const QList<Row> table {
        {"actText1", State::Checked, TEXT(0)},
        {"actText2", State::Checked, TEXT(1)},
        {"actText3", State::Checked, TEXT(2)},
        {"actText4", State::Checked, TEXT(3)},
        {"actText5", State::Checked, TEXT(4)},
        {"actText6", State::Checked, TEXT(5)},
    };
    return table;
}

// Clearing and selecting need something on the page, cloning needs a focused object. Deleting is
// off only at a strip count of exactly 1, which keeps the last page from being deleted through
// this action.
const QList<Row> &editFileTable()
{
    static const QList<Row> table {
        {"actClone", State::Enabled, ASK(isGraphicsInFocus)},
        {"actClearPage", State::Enabled, NOT(isPageEmpty)},
        {"actSeleteAll", State::Enabled, NOT(isPageEmpty)},
        {"actDeletePage", State::Enabled, [](const Inputs &in) { return in.stripCount != 1; }},
    };
    return table;
}

// actZoom100 and actZoomDefault are both checked at a zoom of 1, and wiringTable sends both to
// slotZoom100. The work mode and the zoom come from Inputs and not from the facade, so the caller
// has to bring them up to date before apply.
const QList<Row> &viewFileTable()
{
    static const QList<Row> table {
        {"actFullscreen", State::Checked, [](const Inputs &in) { return in.workMode == 2; }},
        {"actZoom50", State::Checked, [](const Inputs &in) { return zoomIs(in, 0.5f); }},
        {"actZoom75", State::Checked, [](const Inputs &in) { return zoomIs(in, 0.75f); }},
        {"actZoom100", State::Checked, [](const Inputs &in) { return zoomIs(in, 1.0f); }},
        {"actZoom150", State::Checked, [](const Inputs &in) { return zoomIs(in, 1.5f); }},
        {"actZoom200", State::Checked, [](const Inputs &in) { return zoomIs(in, 2.0f); }},
        {"actZoomDefault", State::Checked, [](const Inputs &in) { return zoomIs(in, 1.0f); }},
    };
    return table;
}

const QList<Row> &formatFileTable()
{
    static const QList<Row> table {
        {"actShowGrid", State::Checked, ASK(isShowGrid)},
    };
    return table;
}

// Two sources meet here: the magnifier, the compasses and page moving are asked from the facade,
// while the clock, spotlight, protractor, ruler and keyboard are flags the caller puts into
// Inputs.
const QList<Row> &toolFileTable()
{
    static const QList<Row> table {
        {"actMagnifier", State::Checked, ASK(isRunMagnifier)},
        {"actMenuMagnifier", State::Checked, ASK(isRunMagnifier)},
        {"actDigitalClock", State::Checked, [](const Inputs &in) { return in.clockShown; }},
        {"actCompass", State::Checked, ASK(isRunCompasses)},
        {"actMovePage", State::Checked, ASK(isRunMovePage)},
        {"actMenuMovePage", State::Checked, ASK(isRunMovePage)},
        {"actSearchlight", State::Checked, [](const Inputs &in) { return in.spotlightOn; }},
        {"actProtractor", State::Checked, [](const Inputs &in) { return in.protractorShown; }},
        {"actRuler", State::Checked, [](const Inputs &in) { return in.rulerShown; }},
        {"actKeyboard", State::Checked, [](const Inputs &in) { return in.keyboardShown; }},
    };
    return table;
}

// actLock and actObjectZoom show a state and are checked; the remaining rows tell whether a
// command is possible now. Both flips share one query and both mirrors another, but the four layer
// moves have one each and can differ. Copy, cut, clone, delete and paste repeat rules from
// toolBarTable and editFileTable, so a change to one belongs in the other too.
const QList<Row> &objectMenuTable()
{
    static const QList<Row> table {
        {"actCopy", State::Enabled, ASK(isGraphicsInFocus)},
        {"actCut", State::Enabled, ASK(isGraphicsInFocus)},
        {"actClone", State::Enabled, ASK(isGraphicsInFocus)},
        {"actDelete", State::Enabled, ASK(isGraphicsInFocus)},
        {"actPaste", State::Enabled, ASK(isCanPaste)},
        {"actLock", State::Checked, ASK(isLocked)},
        {"actHFlip", State::Enabled, ASK(isCanFlip)},
        {"actVFlip", State::Enabled, ASK(isCanFlip)},
        {"actHMirror", State::Enabled, ASK(isCanMirror)},
        {"actVMirror", State::Enabled, ASK(isCanMirror)},
        {"actToTopLayer", State::Enabled, ASK(isCanTopLayer)},
        {"actToBottomLayer", State::Enabled, ASK(isCanBottomLayer)},
        {"actToUpLayer", State::Enabled, ASK(isCanUpLayer)},
        {"actToDownLayer", State::Enabled, ASK(isCanDownLayer)},
        {"actGroup", State::Enabled, ASK(isCanGroup)},
        {"actUngroup", State::Enabled, ASK(isCanUngroup)},
        {"actEditHyperlink", State::Enabled, ASK(isCanEditHyperLinker)},
        {"actObjectZoom", State::Checked, ASK(isScaleRegular)},
    };
    return table;
}

// Roots are searched in the order given and the first element under a key keeps it, so that order
// decides which of two like-named actions is refreshed and connected. findChildren goes down
// through all levels but leaves out the root itself. Elements created or renamed later are not
// found until the next build.
void ElementIndex::build(const QList<QObject *> &roots)
{
    // Without this, keys of an earlier build would block the new elements, since add does not
    // replace an entry.
    m_elements.clear();
    // Rejects the empty key, which unnamed objects would share, and keeps the first holder: with
    // "actCopy" under two roots, the second is ignored.
    auto add = [this](const QString &key, QObject *element) {
        if (!key.isEmpty() && !m_elements.contains(key))
            m_elements.insert(key, element);
    };
    for (QObject *root : roots) {
        if (!root)
            continue;
        const QList<QAction *> actions = root->findChildren<QAction *>();
        for (QAction *action : actions) {
            add(action->objectName(), action);
            // Actions the holder keeps without an object name carry their member name.
            add(action->property("member").toString(), action);
        }
        // Buttons get a prefix in their key, so a button and an action may share an object name
        // without one hiding the other.
        const QList<QAbstractButton *> buttons = root->findChildren<QAbstractButton *>();
        // The name is tested here because the prefix would turn an empty one into the key
        // "button:", which add would accept.
        for (QAbstractButton *button : buttons)
            if (!button->objectName().isEmpty())
                add(QStringLiteral("button:") + button->objectName(), button);
    }
}

// An unknown key yields a default-constructed pointer, whose data() is null; apply and
// connectGroup test for that before use.
QObject *ElementIndex::find(const QString &element) const
{
    return m_elements.value(element).data();
}

// Can be called again whenever the state changes. Rows are handled in table order, so a later row
// for the same element overrides an earlier one. With no object in focus, for example, the actCut
// row finds its action, its rule gives false and the action is disabled.
void apply(const QList<Row> &table, const ElementIndex &elements, const Inputs &inputs, const IconProvider &icons)
{
    // The rules use the facade without a test of their own; with none, the elements keep the state
    // they had.
    if (!inputs.update)
        return;
    for (const Row &row : table) {
        QObject *element = elements.find(QLatin1String(row.element));
        if (!element)
            continue;
        const bool value = row.rule(inputs);
        if (auto *action = qobject_cast<QAction *>(element)) {
            // setChecked emits toggled but not triggered, so the slots joined by connectGroup do
            // not run on a refresh.
            if (row.state == State::Checked)
                action->setChecked(value);
            else
                action->setEnabled(value);
            // An empty provider leaves the pictures alone; the checked or enabled state is set all
            // the same.
            if (row.icon != Icon::None && icons) {
                // An unchanged picture is not set again: that would relayout a shown menu.
                const QPixmap picture = icons(row.icon, row.iconIndex);
                // The cache key of the picture last set here is kept on the action itself. An
                // action that has none yet gets its icon whatever the key.
                const QVariant shown = action->property("presetPicture");
                // With key 7 stored, a picture of key 7 is skipped, while one of key 9 is set and
                // its key stored. The provider has to return the same cached pixmap for an
                // unchanged picture, since a newly made one has a new key.
                if (!shown.isValid() || shown.toLongLong() != picture.cacheKey()) {
                    action->setIcon(QIcon(picture));
                    action->setProperty("presetPicture", picture.cacheKey());
                }
            }
        } else if (auto *button = qobject_cast<QAbstractButton *>(element)) {
            // Here too setChecked emits toggled and not clicked. A button row's icon fields are
            // ignored, as pictures are set on actions only.
            if (row.state == State::Checked)
                button->setChecked(value);
            else
                button->setEnabled(value);
        }
    }
}

// The group tells connectGroup which rows belong to the receiver it is given, so one slot name can
// be looked up on different receivers: actBrushPen under Pen and actDrawBrushPen under Draw both
// name slotBrushPen(). Slots are matched as text at run time, so one renamed in its class must be
// renamed here too, or its actions stay unconnected without a compile error. Signatures are
// written without spaces, the normalized form Qt compares.
const QList<Wire> &wiringTable()
{
    // Where an action's stem differs from its slot's, the row says so.
    static const QList<Wire> table {
        {Group::File, "actNew", "slotNew()"},
        {Group::File, "actOpen", "slotOpen()"},
        {Group::File, "actSave", "slotSave()"},
        {Group::File, "actMenuNew", "slotNew()"},
        {Group::File, "actMenuOpen", "slotOpen()"},
        {Group::File, "actMenuSave", "slotSave()"},
        {Group::File, "actSaveAs", "slotSaveAs()"},
        {Group::File, "actPrintPreview", "slotPrintPreview()"},
        {Group::File, "actPrint", "slotPrint()"},
        {Group::File, "actExportImage", "slotExportImage()"},
        {Group::File, "actExportHtml", "slotExportHtml()"},
        {Group::File, "actExportResource", "slotExportResource()"},
        {Group::File, "actSendEmail", "slotSendEmail()"},
        {Group::File, "actExit", "slotExit()"},
        {Group::File, "actionAutoSave", "slotAutoSave()"},

        {Group::Edit, "actRedo", "slotRedo()"},
        {Group::Edit, "actUndo", "slotUndo()"},
        {Group::Edit, "actMenuRedo", "slotRedo()"},
        {Group::Edit, "actMenuUndo", "slotUndo()"},
        {Group::Edit, "actSeleteAll", "slotSeleteAll()"},
        {Group::Edit, "actClearPage", "slotClearPage()"},
        {Group::Edit, "actDeletePage", "slotDeletePage()"},
        {Group::Edit, "actCut", "slotCut()"},
        {Group::Edit, "actCopy", "slotCopy()"},
        {Group::Edit, "actPaste", "slotPaste()"},
        {Group::Edit, "actMenuCopy", "slotCopy()"},
        {Group::Edit, "actMenuPaste", "slotPaste()"},
        {Group::Edit, "actClone", "slotClone()"},
        {Group::Edit, "actDelete", "slotDelete()"},
        {Group::Edit, "actMenuDelete", "slotDelete()"},
        {Group::Edit, "actEditHyperlink", "slotEditHyperlink()"},
        {Group::Edit, "actLock", "slotLocked()"},
        {Group::Edit, "actHFlip", "slotHFlip()"},
        {Group::Edit, "actVFlip", "slotVFlip()"},
        {Group::Edit, "actHMirror", "slotHMirror()"},
        {Group::Edit, "actVMirror", "slotVMirror()"},
        {Group::Edit, "actToTopLayer", "slotToTopLayer()"},
        {Group::Edit, "actToBottomLayer", "slotToBottomLayer()"},
        {Group::Edit, "actToUpLayer", "slotToUpLayer()"},
        {Group::Edit, "actToDownLayer", "slotToDownLayer()"},
        {Group::Edit, "actGroup", "slotGroup()"},
        {Group::Edit, "actUngroup", "slotUngroup()"},
        {Group::Edit, "actAddToGallery", "slotAddToGallery()"},
        {Group::Edit, "actReplayObject", "slotReplayObject()"},
        {Group::Edit, "actObjectZoom", "slotObjectZoom()"},
        {Group::Edit, "actTextEdit", "slotTextEdit()"},

        {Group::Pen, "actNormalPen1", "slotNormalPen1()"},
        {Group::Pen, "actNormalPen2", "slotNormalPen2()"},
        {Group::Pen, "actNormalPen3", "slotNormalPen3()"},
        {Group::Pen, "actNormalPen4", "slotNormalPen4()"},
        {Group::Pen, "actTransPen1", "slotTransPen1()"},
        {Group::Pen, "actTransPen2", "slotTransPen2()"},
        {Group::Pen, "actBrushPen", "slotBrushPen()"},
        {Group::Pen, "actFlatPen", "slotFlatPen()"},
        {Group::Pen, "actTexturePen1", "slotTexturePen1()"},
        {Group::Pen, "actTexturePen2", "slotTexturePen2()"},
        {Group::Pen, "actTexturePen3", "slotTexturePen3()"},
        {Group::Pen, "actPenCust", "slotPenCust()"},

        {Group::Beeline, "actBeeline1", "slotBeeline1()"},
        {Group::Beeline, "actBeeline2", "slotBeeline2()"},
        {Group::Beeline, "actBeeline3", "slotBeeline3()"},
        {Group::Beeline, "actBeeline4", "slotBeeline4()"},
        {Group::Beeline, "actBeeline5", "slotBeeline5()"},
        {Group::Beeline, "actBeeline6", "slotBeeline6()"},
        {Group::Beeline, "actBeeline7", "slotBeeline7()"},
        {Group::Beeline, "actBeeline8", "slotBeeline8()"},
        {Group::Beeline, "actBeelineCust", "slotCustBeeline()"},

        {Group::Geometrice, "actGeometrice1", "slotGeometrice1()"},
        {Group::Geometrice, "actGeometrice2", "slotGeometrice2()"},
        {Group::Geometrice, "actGeometrice3", "slotGeometrice3()"},
        {Group::Geometrice, "actGeometrice4", "slotGeometrice4()"},
        {Group::Geometrice, "actGeometrice5", "slotGeometrice5()"},
        {Group::Geometrice, "actGeometrice6", "slotGeometrice6()"},
        {Group::Geometrice, "actGeometrice7", "slotGeometrice7()"},
        {Group::Geometrice, "actGeometrice8", "slotGeometrice8()"},

        {Group::Tool, "actScreenShade", "slotScreenShade()"},
        {Group::Tool, "actMenuScreenShade", "slotScreenShade()"},
        {Group::Tool, "actMovePage", "slotMovePage()"},
        {Group::Tool, "actMenuMovePage", "slotMovePage()"},
        {Group::Tool, "actMagnifier", "slotMagnifier()"},
        {Group::Tool, "actMenuMagnifier", "slotMagnifier()"},
        {Group::Tool, "actSearchlight", "slotSearchlight()"},
        {Group::Tool, "actCamera", "slotCamera()"},
        {Group::Tool, "actMenuCamera", "slotCamera()"},
        {Group::Tool, "actCalculator", "slotCalculator()"},
        {Group::Tool, "actDigitalClock", "slotDigitalClock()"},
        {Group::Tool, "actProtractor", "slotProtractor()"},
        {Group::Tool, "actRuler", "slotRuler()"},
        {Group::Tool, "actCompass", "slotCompass()"},
        {Group::Tool, "actExterTool", "slotExterTool()"},
        {Group::Tool, "actOptions", "slotOptions()"},
        {Group::Tool, "actKeyboard", "slotToKeyboard()"},

        {Group::Insert, "actMediaFromFile", "slotMediaFromFile()"},
        {Group::Insert, "actTemplFromFile", "slotTemplFromFile()"},

        {Group::Draw, "actArrow", "slotArrow()"},
        {Group::Draw, "actMenuArrow", "slotArrow()"},
        {Group::Draw, "actMultiSelect", "slotMultiSelect()"},
        {Group::Draw, "actSigile1", "slotSigile1()"},
        {Group::Draw, "actSigile2", "slotSigile2()"},
        {Group::Draw, "actSigile3", "slotSigile3()"},
        {Group::Draw, "actSigileCust", "slotSigileCust()"},
        {Group::Draw, "actEraser1", "slotEraser1()"},
        {Group::Draw, "actEraser2", "slotEraser2()"},
        {Group::Draw, "actEraser3", "slotEraser3()"},
        {Group::Draw, "actEraser4", "slotEraser4()"},
        {Group::Draw, "actAwardReveal", "slotAwardReveal()"},
        {Group::Draw, "actAwardCover", "slotAwardCover()"},
        {Group::Draw, "actText1", "slotText1()"},
        {Group::Draw, "actText2", "slotText2()"},
        {Group::Draw, "actText3", "slotText3()"},
        {Group::Draw, "actText4", "slotText4()"},
        {Group::Draw, "actText5", "slotText5()"},
        {Group::Draw, "actText6", "slotText6()"},
        {Group::Draw, "actTextCust", "slotTextCust()"},
        {Group::Draw, "actDrawBrushPen", "slotBrushPen()"},
        {Group::Draw, "actDrawFlatPen", "slotFlatPen()"},

        {Group::View, "actPagePreview", "slotPagePreview()"},
        {Group::View, "actResPreview", "slotResPreview()"},
        {Group::View, "actAttachPreview", "slotAttachPreview()"},
        {Group::View, "actPrevPage", "slotPrevPage()"},
        {Group::View, "actMenuPrevPage", "slotPrevPage()"},
        {Group::View, "actNextPage", "slotNextPage()"},
        {Group::View, "actMenuNextPage", "slotNextPage()"},
        {Group::View, "actFirstPage", "slotFirstPage()"},
        {Group::View, "actLastPage", "slotLastPage()"},
        {Group::View, "actReplayCurPage", "slotReplayCurPage()"},
        {Group::View, "actMenuReplayCurPage", "slotReplayCurPage()"},
        {Group::View, "actReplaySpecialPage", "slotReplaySpecialPage()"},
        {Group::View, "actZoom50", "slotZoom50()"},
        {Group::View, "actZoom75", "slotZoom75()"},
        {Group::View, "actZoom100", "slotZoom100()"},
        {Group::View, "actZoom150", "slotZoom150()"},
        {Group::View, "actZoom200", "slotZoom200()"},
        {Group::View, "actZoomDefault", "slotZoom100()"},
        {Group::View, "actFullscreen", "slotToFullscreenMode()"},
        {Group::View, "actPageTopic", "slotEditPageTopic()"},

        {Group::Format, "actInsertPageLast", "slotInsertPageLast()"},
        {Group::Format, "actInsertPageBefor", "slotInsertPageBefor()"},
        {Group::Format, "actInsertPageAfter", "slotInsertPageAfter()"},
        {Group::Format, "actMenuInsertPageAfter", "slotInsertPageAfter()"},
        {Group::Format, "actClonePage", "slotClonePage()"},
        {Group::Format, "actMediaFromRes", "slotMediaFromRes()"},
        {Group::Format, "actTemplFromRes", "slotTemplFromRes()"},
        {Group::Format, "actInsertHyperlink", "slotInsertHyperlink()"},
        {Group::Format, "actShowGrid", "slotShowGrid()"},
        {Group::Format, "actGridStyle", "slotGridStyle()"},
        {Group::Format, "actBackground", "slotBackground()"},

        {Group::Help, "actHelp", "slotHelp()"},
    };
    return table;
}

// Returns how many links were made; fewer than the group's rows means that an action or a slot was
// absent or a connection failed. Call it after ElementIndex::build, and once for each group and
// receiver: plain connections add up, so a second call would make each trigger run the slot twice.
// receiver must not be null.
int connectGroup(Group group, const ElementIndex &elements, QObject *receiver)
{
    // triggered carries a bool, which Qt drops for a slot without parameters, so the slots in the
    // table can have empty brackets.
    static const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    int connected = 0;
    for (const Wire &wire : wiringTable()) {
        if (wire.group != group)
            continue;
        // The cast turns both a missing key and an element that is no action into null.
        auto *action = qobject_cast<QAction *>(elements.find(QLatin1String(wire.element)));
        if (!action)
            continue;
        // Slots of commands still to come are skipped like absent actions.
        const int index = receiver->metaObject()->indexOfSlot(wire.slot);
        // The lookup covers the receiver's base classes as well and gives -1 when no signature
        // matches.
        if (index < 0)
            continue;
        if (QObject::connect(action, triggered, receiver, receiver->metaObject()->method(index)))
            ++connected;
    }
    return connected;
}

} // namespace ToolRefresh

#undef ASK
#undef NOT
#undef PEN
#undef LINE
#undef TEXT
