// Button states: every refresh asks the drawing core and the main window anew.
#include "qfloattoolbar.h"

#include "idrawfacade.h"
#include "ipalettehost.h"
#include "iupdatefacade.h"
#include "qdrapbutton.h"

#include <QHash>
#include <QPushButton>

namespace {

// Buttons with these object names can show a checked state. The names must match the objectName
// given in readDefaultButton() letter for letter, odd spellings included, or the button stays a
// plain one.
const QStringList &checkableKeys()
{
    static const QStringList keys {"arrow", "multiSelect", "normalPen1", "transPen1", "transPen2", "brushPen",
        "flatPen", "eraser1", "eraser2", "eraser3", "eraser4", "sigile1", "sigile2", "sigile3", "beeline1", "beeline2",
        "beeline3", "beeline4", "beeline5", "beeline6", "beeline7", "beeline8", "geometrice1", "geometrice2",
        "geometrice3", "geometrice4", "geometrice5", "geometrice6", "geometrice7", "geometrice8", "spray",
        "geometricesRecog", "text", "spotLight", "magnifier", "movePage", "compass", "showGrid", "camera", "ruler",
        "keyboard", "screenShade", "protractor", "digitalClock", "texturePen1", "texturePen2", "texturePen3",
        "awardCover", "awardReveal", "zoom50", "zoom75", "zoom100", "zoom150", "zoom200"};
    return keys;
}

// Names that updateLastBtn() leaves as refreshed in control mode; it disables a button with any
// other name there. "save" is listed and keeps the answer of its query, while "undo" is not and
// ends up disabled even if something can be undone.
const QStringList &controlModeKeys()
{
    static const QStringList keys {"new", "open", "save", "saveAs", "autoSave", "printPreview", "print", "exportImage",
        "exportHtml", "exportResource", "sendEmail", "seleteAll", "arrow", "multiSelect", "normalPen1", "transPen1",
        "brushPen", "flatPen", "texturePen1", "texturePen2", "texturePen3", "eraser1", "eraser2", "eraser3", "eraser4",
        "sigile1", "sigile2", "sigile3", "sigileCust", "geometricesRecog", "beeline1", "beeline2", "beeline3",
        "beeline4", "beeline5", "beeline6", "beeline7", "beeline8", "custBeeline", "geometrice1", "geometrice2",
        "geometrice3", "geometrice4", "geometrice5", "geometrice6", "geometrice7", "geometrice8", "spray",
        "awardReveal", "awardCover", "text", "text1", "text2", "text3", "text4", "text5", "text6", "textCust",
        "screenShade", "movePage", "magnifier", "spotLight", "camera", "keyboard", "calculator", "digitalClock",
        "protractor", "ruler", "compass", "exterTool", "esc", "enter", "pageUp", "pageDown"};
    return keys;
}

// A table row sets one of these two properties and leaves the other alone. A button that needs
// both, such as "spray", is handled outside the table.
enum class Prop { Checked, Enabled };

// One refresh row: which property it sets and how its value is asked.
using Query = bool (*)(QFloatToolBar *);

// The row stores how to ask, not the answer, so the table can live for the whole run while each
// refresh still gets current values. Query is a plain function pointer: a lambda used here must
// capture nothing and gets the palette as its argument.
struct Row
{
    Prop prop;
    Query query;
};

// The steps in use, 0.5, 0.75, 1, 1.5 and 2, have exact binary values, so comparing with == loses
// nothing to rounding of the constants. Without a draw facade no step is checked.
bool zoomIs(QFloatToolBar *bar, float zoom)
{
    // Exact comparison: a zoom between the steps checks none of them.
    return bar->m_pDrawFacade && bar->m_pDrawFacade->getViewZoom() == zoom;
}

// Built at the first call and shared from then on. Most rows use m_pUpdateFacade without a test,
// so whoever runs a query must make sure that it is set.
const QHash<QString, Row> &refreshTable()
{
    static const QHash<QString, Row> table = [] {
        QHash<QString, Row> t;
        // insert() replaces an earlier row with the same key, so a name can have one row only:
        // adding a second one for its enabled state would silently drop the checked one.
        auto checked = [&t](const char *key, Query query) { t.insert(QLatin1String(key), Row {Prop::Checked, query}); };
        auto enabled = [&t](const char *key, Query query) { t.insert(QLatin1String(key), Row {Prop::Enabled, query}); };
        checked("arrow", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectArrow(); });
        checked("multiSelect", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectMultiArrow(); });
        checked("normalPen1", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectNormalPen(); });
        checked("transPen1", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectTransPen(); });
        checked("brushPen", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectBrushPen(); });
        // The flat pen has its own query, as the draw panel's row uses it.
        checked("flatPen", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectFlatPen(); });
        // The index counts only while a pen is selected, so both are asked. The three texture
        // buttons stand for the indexes 8, 9 and 10.
        checked("texturePen1", [](QFloatToolBar *b) {
            return b->m_pUpdateFacade->isSelectPen() && b->m_pUpdateFacade->getSelectPenIndex() == 8;
        });
        checked("texturePen2", [](QFloatToolBar *b) {
            return b->m_pUpdateFacade->isSelectPen() && b->m_pUpdateFacade->getSelectPenIndex() == 9;
        });
        checked("texturePen3", [](QFloatToolBar *b) {
            return b->m_pUpdateFacade->isSelectPen() && b->m_pUpdateFacade->getSelectPenIndex() == 10;
        });
        checked("eraser1", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectEraserSmall(); });
        checked("eraser2", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectEraserNormal(); });
        checked("eraser3", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectEraserBig(); });
        checked("eraser4", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectEraserRect(); });
        // The names count from 1 and the index from 0, so "sigile1" belongs to index 0. The index
        // alone is not enough: the tool itself must be selected too.
        checked("sigile1", [](QFloatToolBar *b) {
            return b->m_pUpdateFacade->getSelectSigilIndex() == 0 && b->m_pUpdateFacade->isSelectSigil();
        });
        checked("sigile2", [](QFloatToolBar *b) {
            return b->m_pUpdateFacade->getSelectSigilIndex() == 1 && b->m_pUpdateFacade->isSelectSigil();
        });
        checked("sigile3", [](QFloatToolBar *b) {
            return b->m_pUpdateFacade->getSelectSigilIndex() == 2 && b->m_pUpdateFacade->isSelectSigil();
        });
// #n turns the number into text that joins the literal before it, so 3 gives the key "beeline3"
// and the index test == 2. Since n is a constant in each expansion, the lambda captures nothing
// and still fits Query; a loop variable would have to be captured.
#define KARVELO_BEELINE_ROW(n)                                                                                         \
    checked("beeline" #n, [](QFloatToolBar *b) {                                                                       \
        return b->m_pUpdateFacade->getSelectBeelineIndex() == (n)-1 && b->m_pUpdateFacade->isSelectBeeline();          \
    });
        KARVELO_BEELINE_ROW(1)
        KARVELO_BEELINE_ROW(2)
        KARVELO_BEELINE_ROW(3)
        KARVELO_BEELINE_ROW(4)
        KARVELO_BEELINE_ROW(5)
        KARVELO_BEELINE_ROW(6)
        KARVELO_BEELINE_ROW(7)
        KARVELO_BEELINE_ROW(8)
#undef KARVELO_BEELINE_ROW
        checked("geometrice1", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectRectangle(); });
        checked("geometrice2", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectEllipse(); });
        checked("geometrice3", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectCircle(); });
        checked("geometrice4", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectTriangle(); });
        checked("geometrice5", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectDiamond(); });
        checked("geometrice6", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectTrapezia(); });
        checked("geometrice7", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectParallelogram(); });
        checked("geometrice8", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectHexagon(); });
        checked("geometricesRecog", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectShapeRecoPen(); });
        checked("text", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectText(); });
        checked("awardCover", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectScrapeArea(); });
        checked("awardReveal", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isSelectScrapeBrush(); });
        checked("magnifier", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isRunMagnifier(); });
        checked("movePage", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isRunMovePage(); });
        checked("compass", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isRunCompasses(); });
        checked("showGrid", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isShowGrid(); });
        // These seven rows read properties of the main window by name. Each name must also stand
        // in hostFlagNames(), and a property that the window lacks leaves the button unchecked.
        checked("screenShade", [](QFloatToolBar *b) { return b->mainFlag("m_bShadeOn"); });
        checked("spotLight", [](QFloatToolBar *b) { return b->mainFlag("m_bSpotlightOn"); });
        checked("camera", [](QFloatToolBar *b) { return b->mainFlag("m_bCameraOn"); });
        checked("keyboard", [](QFloatToolBar *b) { return b->mainFlag("m_bKeyboardShown"); });
        checked("ruler", [](QFloatToolBar *b) { return b->mainFlag("m_bRulerShown"); });
        checked("protractor", [](QFloatToolBar *b) { return b->mainFlag("m_bProtractorShown"); });
        checked("digitalClock", [](QFloatToolBar *b) { return b->mainFlag("m_bClockShown"); });
        checked("zoom50", [](QFloatToolBar *b) { return zoomIs(b, 0.5f); });
        checked("zoom75", [](QFloatToolBar *b) { return zoomIs(b, 0.75f); });
        checked("zoom100", [](QFloatToolBar *b) { return zoomIs(b, 1.0f); });
        checked("zoom150", [](QFloatToolBar *b) { return zoomIs(b, 1.5f); });
        checked("zoom200", [](QFloatToolBar *b) { return zoomIs(b, 2.0f); });
        // From here on the rows set the enabled state. This one tests the draw facade itself,
        // because updateFloatBarBtn() checks only the update facade.
        enabled("save", [](QFloatToolBar *b) { return b->m_pDrawFacade && b->m_pDrawFacade->isFileModified(); });
        enabled("undo", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isCanUndo(); });
        enabled("redo", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isCanRedo(); });
        enabled("copy", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isGraphicsInFocus(); });
        enabled("delete", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isGraphicsInFocus(); });
        enabled("clone", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isGraphicsInFocus(); });
        enabled("paste", [](QFloatToolBar *b) { return b->m_pUpdateFacade->isCanPaste(); });
        // The facade answers whether this is the first or last page, so the value is negated: on
        // the first page the two backward buttons are disabled, and on the last page the two
        // forward ones.
        enabled("prevPage", [](QFloatToolBar *b) { return !b->m_pUpdateFacade->isFirstPage(); });
        enabled("firstPage", [](QFloatToolBar *b) { return !b->m_pUpdateFacade->isFirstPage(); });
        enabled("nextPage", [](QFloatToolBar *b) { return !b->m_pUpdateFacade->isLastPage(); });
        enabled("lastPage", [](QFloatToolBar *b) { return !b->m_pUpdateFacade->isLastPage(); });
        // A single page cannot be deleted; with two or more the button is enabled. The count comes
        // from the window's strip if there is a window, otherwise from the engine.
        enabled("deletePage", [](QFloatToolBar *b) { return b->pageStripCount() != 1; });
        return t;
    }();
    return table;
}

// Finds the row by the button's object name and sets its one property. A name without a row, such
// as "new", is left unchanged. m_pUpdateFacade must not be null here.
void applyRefresh(QFloatToolBar *bar, QPushButton *button)
{
    const QString key = button->objectName();
    if (key == QLatin1String("spray")) {
        button->setChecked(bar->m_pUpdateFacade->isSelectFloodFill());
        // Enabled in modes 1 and 2 only, whatever tool is selected, so control and annotation mode
        // show it disabled.
        button->setEnabled(bar->m_nMode == 1 || bar->m_nMode == 2);
        return;
    }
    const auto it = refreshTable().constFind(key);
    if (it == refreshTable().constEnd())
        return;
    const bool value = it->query(bar);
    if (it->prop == Prop::Checked)
        button->setChecked(value);
    else
        button->setEnabled(value);
}

} // namespace

// This does not check the button, it only makes it checkable; the checked state follows from
// applyRefresh(). It must run before the first refresh, as setChecked() has no effect on a button
// that is not checkable.
void QFloatToolBar::setBtnChecked(QDrapButton *button)
{
    if (checkableKeys().contains(button->objectName()))
        button->setCheckable(true);
}

// Gives a new button its starting state. The refresh at the end of readDefaultButton() then asks
// again, so "save" is disabled here and enabled there if the file is modified. Names not handled
// here start enabled, as Qt creates them.
void QFloatToolBar::setBtnEnable(QDrapButton *button)
{
    const QString key = button->objectName();
    if (key == QLatin1String("save"))
        button->setEnabled(false);
    else if (key == QLatin1String("nextPage") || key == QLatin1String("lastPage"))
        button->setEnabled(!m_pUpdateFacade->isLastPage());
    else if (key == QLatin1String("firstPage"))
        button->setEnabled(!m_pUpdateFacade->isFirstPage());
}

// Null is accepted at both levels and does nothing; the pointer passed in is not changed.
void QFloatToolBar::updateBtn(QDrapButton **button)
{
    if (button && *button)
        applyRefresh(this, *button);
}

void QFloatToolBar::updateLastBtn(QPushButton **button)
{
    if (!button || !*button)
        return;
    // The list is filled at the first use and then kept, so names that were put in earlier are not
    // overwritten.
    if (m_listLastName.isEmpty())
        m_listLastName = controlModeKeys();
    applyRefresh(this, *button);
    // This follows the refresh on purpose: in the other order a query could enable the button
    // again. In mode 0 "undo" may first be enabled by its row and is then disabled here.
    if (m_nMode == 0 && !m_listLastName.contains((*button)->objectName()))
        (*button)->setEnabled(false);
}

// Brings the whole palette up to date: the four property buttons, the mode buttons and the buttons
// in m_vecBtn, those in the more-button widget included. The check for m_pUpdateFacade at the top
// is what the table's queries rely on.
void QFloatToolBar::updateFloatBarBtn()
{
    if (m_bClosed || !m_pUpdateFacade)
        return;
    m_pBtnPenWidth->setEnabled(m_pUpdateFacade->isPenWidthEnable());
    // One button serves both dashes and line ends, so it is enabled if either can be changed. The
    // colour button does the same for line and fill colour.
    m_pBtnLineStyle->setEnabled(m_pUpdateFacade->isDashStyleEnable() || m_pUpdateFacade->isLineCapEnable());
    m_pBtnColor->setEnabled(m_pUpdateFacade->isColorEnable() || m_pUpdateFacade->isFillColorEnable());
    // Without a main window there is no colour picture and the button keeps its present icon.
    if (m_pMainWindow)
        m_pBtnColor->setIcon(
            QIcon(m_pMainWindow->getColorPixmap().scaled(24, 24, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    m_pBtnColor->setIconSize(QSize(21, 21));
    m_pBtnOpacity->setEnabled(m_pUpdateFacade->isOpacityEnable());
    // The four comparisons exclude each other, so for modes 0 to 3 just one of them is true.
    m_pBtnControlMode->setChecked(m_nMode == 0);
    m_pBtnWindowMode->setChecked(m_nMode == 1);
    m_pBtnAnnotationMode->setChecked(m_nMode == 3);
    m_pBtnFullScreenMode->setChecked(m_nMode == 2);
    // The loop variable is a reference to the stored pointer because updateBtn() takes the address
    // of a pointer.
    for (QDrapButton *&button : m_vecBtn)
        updateBtn(&button);
}

// Takes back the raised look that hovering gives a button in mouseMoveEvent(). It changes neither
// the checked nor the enabled state.
void QFloatToolBar::setBtnFlat()
{
    m_pBtnPenWidth->setFlat(true);
    m_pBtnLineStyle->setFlat(true);
    m_pBtnColor->setFlat(true);
    m_pBtnOpacity->setFlat(true);
    m_pBtnWindowMode->setFlat(true);
}
