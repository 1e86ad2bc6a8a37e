// The popup updaters: each sets the checked or enabled state of its popup's rows from the
// drawing state, asked afresh at every call.
#include "qfloattoolbar.h"

#include "idrawfacade.h"
#include "iupdatefacade.h"
#include "qmenupopu.h"
#include "qpopupfamily.h"

#include <QAbstractButton>

namespace {

// Names the group of rows that one public update method refreshes. A group is not tied to one
// popup: Draw covers rows in the draw popup and in its texture, award and stamp popups, while
// Format reaches only the page-grid popup nested in the format popup.
enum class Updater { File, Edit, View, Zoom, Format, Tool, Draw, Beeline, Geometrics, Eraser };
// Selects the setter that receives the answer of the query. A button that needs both properties
// takes two rows, as "spray" does.
enum class Property { Checked, Enabled };

using PopupOf = QWidget *(*)(QMenuPopu *);
using Query = bool (*)(QFloatToolBar *);

// Ties one property of one button to the question that decides it. The rows are filled by
// position, so a change in field order must be carried through the whole table.
struct UpdaterRow
{
    Updater updater;
    // Resolved again for each row at each call; it may give null, and the row is then skipped.
    PopupOf popup;
    // Must equal the object name of the button exactly, odd spellings such as "seleteAll"
    // included: a key that matches nothing is skipped without any message.
    const char *key;
    Property property;
    // A plain function pointer, so a lambda in the table may not capture anything; all state has
    // to come through the toolbar argument.
    Query query;
};

// Like the other accessors, this hands back the pointer as it stands, and applyUpdater deals with
// null.
QWidget *filePopu(QMenuPopu *m)
{
    return m->m_pFilePopu;
}
QWidget *editPopu(QMenuPopu *m)
{
    return m->m_pEditPopu;
}
QWidget *viewPopu(QMenuPopu *m)
{
    return m->m_pViewPopu;
}
QWidget *zoomPopu(QMenuPopu *m)
{
    // The zoom popup hangs off the view popup, so the outer pointer is tested before it is
    // followed.
    return m->m_pViewPopu ? m->m_pViewPopu->m_pZoomPopu : nullptr;
}
QWidget *pageGridPopu(QMenuPopu *m)
{
    // Two levels again: without a format popup there is no grid popup to search, and the null
    // makes applyUpdater pass over the row.
    return m->m_pFormatPopu ? m->m_pFormatPopu->m_pPageGridPopu : nullptr;
}
QWidget *toolPopu(QMenuPopu *m)
{
    return m->m_pToolPopu;
}
QWidget *drawPopu(QMenuPopu *m)
{
    return m->m_pDrawPopu;
}
QWidget *texturePopu(QMenuPopu *m)
{
    // The draw popup owns the path to six nested popups; this accessor and the five below test it
    // first, so a missing draw popup skips their rows.
    return m->m_pDrawPopu ? m->m_pDrawPopu->m_pTexturePopu : nullptr;
}
QWidget *stampPopu(QMenuPopu *m)
{
    return m->m_pDrawPopu ? m->m_pDrawPopu->m_pStampPopu : nullptr;
}
QWidget *awardPopu(QMenuPopu *m)
{
    return m->m_pDrawPopu ? m->m_pDrawPopu->m_pAwardPopu : nullptr;
}
QWidget *beelinePopu(QMenuPopu *m)
{
    return m->m_pDrawPopu ? m->m_pDrawPopu->m_pBeelinePopu : nullptr;
}
QWidget *geometricsPopu(QMenuPopu *m)
{
    return m->m_pDrawPopu ? m->m_pDrawPopu->m_pGeometricsPopu : nullptr;
}
QWidget *eraserPopu(QMenuPopu *m)
{
    return m->m_pDrawPopu ? m->m_pDrawPopu->m_pEraserPopu : nullptr;
}

// Does not test the pointer. The queries may rely on it because applyUpdater returns before
// running any of them when the facade is null.
IUpdateFacade *facadeOf(QFloatToolBar *b)
{
    return b->m_pUpdateFacade;
}

// Zoom levels are compared exactly: any other zoom checks no row.
template<int Thousandths> bool zoomEquals(QFloatToolBar *b)
{
    // The level is passed in thousandths so that the template argument can be an integer: 750
    // gives 750.0f / 1000.0f = 0.75f. The five levels in the table, 0.5, 0.75, 1, 1.5 and 2, are
    // exact in binary, so the equality test does not suffer from rounding.
    return facadeOf(b)->getViewZoom() == float(Thousandths) / 1000.0f;
}

template<int Index> bool penPreset(QFloatToolBar *b)
{
    // The index counts only while the pen is the selected tool; without the first test a
    // remembered index could check a row although another tool is active. The texture rows use
    // indexes 8 to 10, so texturePen1 is checked at index 8.
    return facadeOf(b)->isSelectPen() && facadeOf(b)->getSelectPenIndex() == Index;
}

template<int Index> bool stampPreset(QFloatToolBar *b)
{
    // Indexes start at 0 while the keys start at 1: "sigile1" is checked at index 0 and "sigile3"
    // at index 2.
    return facadeOf(b)->isSelectSigil() && facadeOf(b)->getSelectSigilIndex() == Index;
}

template<int Index> bool beelinePreset(QFloatToolBar *b)
{
    // The same offset applies here: "beeline8" is checked at index 7, and no row is checked while
    // the beeline tool is not selected.
    return facadeOf(b)->isSelectBeeline() && facadeOf(b)->getSelectBeelineIndex() == Index;
}

// The argument is pasted after the arrow, so it must be a complete member call with its
// parentheses. The lambda has no captures and therefore converts to Query.
#define KARVELO_ASK(call) [](QFloatToolBar *b) { return facadeOf(b)->call; }
#define KARVELO_NOT(call) [](QFloatToolBar *b) { return !facadeOf(b)->call; }
// Takes the flag by its string name, so a misspelled name still compiles.
#define KARVELO_FLAG(name) [](QFloatToolBar *b) { return b->mainFlag(name); }

// Rows of one group are applied from top to bottom, and their order matters only where setting one
// button affects another. "save" tests m_pDrawFacade itself, since applyUpdater vouches only for
// the update facade. "deletePage" is disabled when the strip count is exactly 1. "spray" has a
// checked row and an enabled row, the latter false in modes 0 and 3. A new button needs just a row
// here, provided its popup has an accessor.
const UpdaterRow kUpdaterRows[] = {
    {Updater::File, filePopu, "save", Property::Enabled,
        [](QFloatToolBar *b) { return b->m_pDrawFacade && b->m_pDrawFacade->isFileModified(); }},
    {Updater::Edit, editPopu, "cut", Property::Enabled, KARVELO_ASK(isGraphicsInFocus())},
    {Updater::Edit, editPopu, "clone", Property::Enabled, KARVELO_ASK(isGraphicsInFocus())},
    {Updater::Edit, editPopu, "copy", Property::Enabled, KARVELO_ASK(isGraphicsInFocus())},
    {Updater::Edit, editPopu, "paste", Property::Enabled, KARVELO_ASK(isCanPaste())},
    {Updater::Edit, editPopu, "deletePage", Property::Enabled,
        [](QFloatToolBar *b) { return b->pageStripCount() != 1; }},
    {Updater::Edit, editPopu, "undo", Property::Enabled, KARVELO_ASK(isCanUndo())},
    {Updater::Edit, editPopu, "redo", Property::Enabled, KARVELO_ASK(isCanRedo())},
    {Updater::Edit, editPopu, "clearPage", Property::Enabled, KARVELO_NOT(isPageEmpty())},
    {Updater::Edit, editPopu, "seleteAll", Property::Enabled, KARVELO_NOT(isPageEmpty())},
    {Updater::Edit, editPopu, "delete", Property::Enabled, KARVELO_ASK(isGraphicsInFocus())},
    {Updater::View, viewPopu, "prevPage", Property::Enabled, KARVELO_NOT(isFirstPage())},
    {Updater::View, viewPopu, "nextPage", Property::Enabled, KARVELO_NOT(isLastPage())},
    {Updater::View, viewPopu, "firstPage", Property::Enabled, KARVELO_NOT(isFirstPage())},
    {Updater::View, viewPopu, "lastPage", Property::Enabled, KARVELO_NOT(isLastPage())},
    {Updater::Zoom, zoomPopu, "zoom50", Property::Checked, zoomEquals<500>},
    {Updater::Zoom, zoomPopu, "zoom75", Property::Checked, zoomEquals<750>},
    {Updater::Zoom, zoomPopu, "zoom100", Property::Checked, zoomEquals<1000>},
    {Updater::Zoom, zoomPopu, "zoom150", Property::Checked, zoomEquals<1500>},
    {Updater::Zoom, zoomPopu, "zoom200", Property::Checked, zoomEquals<2000>},
    {Updater::Format, pageGridPopu, "showGrid", Property::Checked, KARVELO_ASK(isShowGrid())},
    {Updater::Tool, toolPopu, "compass", Property::Checked, KARVELO_ASK(isRunCompasses())},
    {Updater::Tool, toolPopu, "movePage", Property::Checked, KARVELO_ASK(isRunMovePage())},
    // The window's screen-tool flags keep their landed names.
    {Updater::Tool, toolPopu, "spotLight", Property::Checked, KARVELO_FLAG("m_bSpotlightOn")},
    {Updater::Tool, toolPopu, "camera", Property::Checked, KARVELO_FLAG("m_bCameraOn")},
    {Updater::Tool, toolPopu, "ruler", Property::Checked, KARVELO_FLAG("m_bRulerShown")},
    {Updater::Tool, toolPopu, "keyboard", Property::Checked, KARVELO_FLAG("m_bKeyboardShown")},
    {Updater::Tool, toolPopu, "protractor", Property::Checked, KARVELO_FLAG("m_bProtractorShown")},
    {Updater::Tool, toolPopu, "digitalClock", Property::Checked, KARVELO_FLAG("m_bClockShown")},
    {Updater::Tool, toolPopu, "magnifier", Property::Checked, KARVELO_ASK(isRunMagnifier())},
    {Updater::Draw, drawPopu, "arrow", Property::Checked, KARVELO_ASK(isSelectArrow())},
    {Updater::Draw, drawPopu, "multiSelect", Property::Checked, KARVELO_ASK(isSelectMultiArrow())},
    {Updater::Draw, drawPopu, "normalPen1", Property::Checked, KARVELO_ASK(isSelectNormalPen())},
    {Updater::Draw, drawPopu, "transPen1", Property::Checked, KARVELO_ASK(isSelectTransPen())},
    {Updater::Draw, drawPopu, "brushPen", Property::Checked, KARVELO_ASK(isSelectBrushPen())},
    {Updater::Draw, drawPopu, "flatPen", Property::Checked, KARVELO_ASK(isSelectFlatPen())},
    {Updater::Draw, drawPopu, "spray", Property::Checked, KARVELO_ASK(isSelectFloodFill())},
    {Updater::Draw, drawPopu, "spray", Property::Enabled,
        [](QFloatToolBar *b) { return b->m_nMode != 0 && b->m_nMode != 3; }},
    {Updater::Draw, texturePopu, "texturePen1", Property::Checked, penPreset<8>},
    {Updater::Draw, texturePopu, "texturePen2", Property::Checked, penPreset<9>},
    {Updater::Draw, texturePopu, "texturePen3", Property::Checked, penPreset<10>},
    {Updater::Draw, awardPopu, "awardCover", Property::Checked, KARVELO_ASK(isSelectScrapeArea())},
    {Updater::Draw, awardPopu, "awardReveal", Property::Checked, KARVELO_ASK(isSelectScrapeBrush())},
    {Updater::Draw, drawPopu, "text", Property::Checked, KARVELO_ASK(isSelectText())},
    {Updater::Draw, stampPopu, "sigile1", Property::Checked, stampPreset<0>},
    {Updater::Draw, stampPopu, "sigile2", Property::Checked, stampPreset<1>},
    {Updater::Draw, stampPopu, "sigile3", Property::Checked, stampPreset<2>},
    {Updater::Draw, drawPopu, "geometricesRecog", Property::Checked, KARVELO_ASK(isSelectShapeRecoPen())},
    {Updater::Beeline, beelinePopu, "beeline1", Property::Checked, beelinePreset<0>},
    {Updater::Beeline, beelinePopu, "beeline2", Property::Checked, beelinePreset<1>},
    {Updater::Beeline, beelinePopu, "beeline3", Property::Checked, beelinePreset<2>},
    {Updater::Beeline, beelinePopu, "beeline4", Property::Checked, beelinePreset<3>},
    {Updater::Beeline, beelinePopu, "beeline5", Property::Checked, beelinePreset<4>},
    {Updater::Beeline, beelinePopu, "beeline6", Property::Checked, beelinePreset<5>},
    {Updater::Beeline, beelinePopu, "beeline7", Property::Checked, beelinePreset<6>},
    {Updater::Beeline, beelinePopu, "beeline8", Property::Checked, beelinePreset<7>},
    {Updater::Geometrics, geometricsPopu, "geometrice1", Property::Checked, KARVELO_ASK(isSelectRectangle())},
    {Updater::Geometrics, geometricsPopu, "geometrice2", Property::Checked, KARVELO_ASK(isSelectEllipse())},
    {Updater::Geometrics, geometricsPopu, "geometrice3", Property::Checked, KARVELO_ASK(isSelectCircle())},
    {Updater::Geometrics, geometricsPopu, "geometrice4", Property::Checked, KARVELO_ASK(isSelectTriangle())},
    {Updater::Geometrics, geometricsPopu, "geometrice5", Property::Checked, KARVELO_ASK(isSelectDiamond())},
    {Updater::Geometrics, geometricsPopu, "geometrice6", Property::Checked, KARVELO_ASK(isSelectTrapezia())},
    {Updater::Geometrics, geometricsPopu, "geometrice7", Property::Checked, KARVELO_ASK(isSelectParallelogram())},
    {Updater::Geometrics, geometricsPopu, "geometrice8", Property::Checked, KARVELO_ASK(isSelectHexagon())},
    {Updater::Eraser, eraserPopu, "eraser1", Property::Checked, KARVELO_ASK(isSelectEraserSmall())},
    {Updater::Eraser, eraserPopu, "eraser2", Property::Checked, KARVELO_ASK(isSelectEraserNormal())},
    {Updater::Eraser, eraserPopu, "eraser3", Property::Checked, KARVELO_ASK(isSelectEraserBig())},
    {Updater::Eraser, eraserPopu, "eraser4", Property::Checked, KARVELO_ASK(isSelectEraserRect())},
};

#undef KARVELO_ASK
#undef KARVELO_NOT
#undef KARVELO_FLAG

// Rows are looked up among the direct children of their own popup only: the menu popup's
// used panel repeats command keys such as "undo", and those buttons are not this popup's.
void applyUpdater(QFloatToolBar *bar, Updater updater)
{
    // These tests come before any row is resolved, because the accessors follow the menu popup and
    // the queries follow the facade without testing them.
    if (bar->isClosed() || !bar->m_pMenuPopu || !bar->m_pUpdateFacade)
        return;
    // Walks the whole table instead of stopping at the end of a group, so the rows of a group need
    // not be adjacent.
    for (const UpdaterRow &row : kUpdaterRows) {
        if (row.updater != updater)
            continue;
        // Looked up inside the loop because neighbouring rows of one group can belong to different
        // popups.
        QWidget *popup = row.popup(bar->m_pMenuPopu);
        auto *button
            = popup ? popup->findChild<QAbstractButton *>(QLatin1String(row.key), Qt::FindDirectChildrenOnly) : nullptr;
        // A popup that was not built or has no such button costs only its own row; the rest of the
        // group is still updated.
        if (!button)
            continue;
        // The query runs only once its button is found. setChecked can emit toggled but not
        // clicked, so handlers connected to clicked do not run from a refresh.
        if (row.property == Property::Checked)
            button->setChecked(row.query(bar));
        else
            button->setEnabled(row.query(bar));
    }
}

} // namespace

void QFloatToolBar::updateFileMenu()
{
    applyUpdater(this, Updater::File);
}

void QFloatToolBar::updateEditMenu()
{
    applyUpdater(this, Updater::Edit);
}

// Covers the four page-navigation rows only; the zoom rows nested under the same popup wait for
// updateZoom.
void QFloatToolBar::updateViewMenu()
{
    applyUpdater(this, Updater::View);
}

void QFloatToolBar::updateZoom()
{
    applyUpdater(this, Updater::Zoom);
}

// Changes a single button, "showGrid", in the page-grid popup.
void QFloatToolBar::updateFormatMenu()
{
    applyUpdater(this, Updater::Format);
}

void QFloatToolBar::updateToolMenu()
{
    applyUpdater(this, Updater::Tool);
}

// Also refreshes the texture, award and stamp popups. The beeline, geometrics and eraser popups
// have their own groups and are left as they are.
void QFloatToolBar::updateDrawMenu()
{
    applyUpdater(this, Updater::Draw);
}

void QFloatToolBar::updateBeeline()
{
    applyUpdater(this, Updater::Beeline);
}

void QFloatToolBar::updateGeometrics()
{
    applyUpdater(this, Updater::Geometrics);
}

void QFloatToolBar::updateEraser()
{
    applyUpdater(this, Updater::Eraser);
    // Runs even when applyUpdater returned early or found no button, since that function reports
    // nothing back.
    updateFloatBarBtn();
}
