// The dispatch of a pressed palette or popup button by its command key.
#include "qfloattoolbar.h"

#include "iexttooloptions.h"
#include "ifloatbaroptions.h"
#include "ipalettehost.h"
#include "qdrapbutton.h"
#include "qhotkeypopu.h"
#include "qmenupopu.h"
#include "qmorebuttonwidget.h"
#include "qpopupfamily.h"
#include "qselectcolor.h"
#include "toollauncher.h"

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>

namespace {

// Mode change made before a row's slot is called. Both steps act only while m_nMode is 0; in
// another mode the slot is called directly.
enum PreStep { NoPreStep, ToAnnotation, ToWindow };

// Both btnFloatBarClicked and hostSlotSignatures read these rows, so a new row is dispatched and
// listed without further code.
struct CommandRow
{
    const char *key;
    PreStep preStep;
    const char *slot; // a main-window slot without arguments, or null for the rows below
};

// Rows that only call one main-window slot, in test order among themselves.
const CommandRow kSlotRows[] = {
    {"arrow", NoPreStep, "slotArrow"},
    {"delete", NoPreStep, "slotDelete"},
    {"save", NoPreStep, "slotSave"},
    {"open", NoPreStep, "slotOpen"},
    {"copy", NoPreStep, "slotCopy"},
    {"saveAs", NoPreStep, "slotSaveAs"},
    {"autoSave", NoPreStep, "slotAutoSave"},
    {"printPreview", NoPreStep, "slotPrintPreview"},
    {"print", NoPreStep, "slotPrint"},
    {"exportImage", NoPreStep, "slotExportImage"},
    {"exportHtml", NoPreStep, "slotExportHtml"},
    {"exportResource", NoPreStep, "slotExportResource"},
    {"sendEmail", NoPreStep, "slotSendEmail"},
    {"cut", NoPreStep, "slotCut"},
    {"paste", NoPreStep, "slotPaste"},
    {"clone", NoPreStep, "slotClone"},
    {"seleteAll", NoPreStep, "slotSeleteAll"},
    {"clearPage", NoPreStep, "slotClearPage"},
    {"deletePage", NoPreStep, "slotDeletePage"},
    {"prevPage", NoPreStep, "slotPrevPage"},
    {"nextPage", NoPreStep, "slotNextPage"},
    {"replayCurPage", NoPreStep, "slotReplayCurPage"},
    {"replaySpecialPage", NoPreStep, "slotReplaySpecialPage"},
    {"fullscreen", NoPreStep, "slotToFullscreenMode"},
    {"clonePage", NoPreStep, "slotClonePage"},
    {"mediaFromFile", NoPreStep, "slotMediaFromFile"},
    {"templFromFile", NoPreStep, "slotTemplFromFile"},
    {"insertHyperlink", NoPreStep, "slotInsertHyperlink"},
    {"pageTopic", NoPreStep, "slotEditPageTopic"},
    {"showGrid", NoPreStep, "slotShowGrid"},
    {"gridStyle", NoPreStep, "slotGridStyle"},
    {"multiSelect", NoPreStep, "slotMultiSelect"},
    {"normalPen2", ToAnnotation, "slotNormalPen2"},
    // The third normal-pen button selects the same preset as the second, without a mode change.
    {"normalPen3", NoPreStep, "slotNormalPen2"},
    {"normalPen4", NoPreStep, "slotNormalPen4"},
    {"transPen2", ToAnnotation, "slotTransPen2"},
    {"texturePen1", ToAnnotation, "slotTexturePen1"},
    {"texturePen2", ToAnnotation, "slotTexturePen2"},
    {"texturePen3", ToAnnotation, "slotTexturePen3"},
    {"sigile1", ToAnnotation, "slotSigile1"},
    {"sigile2", ToAnnotation, "slotSigile2"},
    {"sigile3", ToAnnotation, "slotSigile3"},
    {"sigileCust", ToWindow, "slotSigileCust"},
    {"geometricesRecog", ToAnnotation, "slotGeometricesRecog"},
    {"beeline1", ToAnnotation, "slotBeeline1"},
    {"beeline2", ToAnnotation, "slotBeeline2"},
    {"beeline3", ToAnnotation, "slotBeeline3"},
    {"beeline4", ToAnnotation, "slotBeeline4"},
    {"beeline5", ToAnnotation, "slotBeeline5"},
    {"beeline6", ToAnnotation, "slotBeeline6"},
    {"beeline7", ToAnnotation, "slotBeeline7"},
    {"beeline8", ToAnnotation, "slotBeeline8"},
    {"custBeeline", ToWindow, "slotCustBeeline"},
    {"geometrice1", ToAnnotation, "slotGeometrice1"},
    {"geometrice2", ToAnnotation, "slotGeometrice2"},
    {"geometrice3", ToAnnotation, "slotGeometrice3"},
    {"geometrice4", ToAnnotation, "slotGeometrice4"},
    {"geometrice5", ToAnnotation, "slotGeometrice5"},
    {"geometrice6", ToAnnotation, "slotGeometrice6"},
    {"geometrice7", ToAnnotation, "slotGeometrice7"},
    {"geometrice8", ToAnnotation, "slotGeometrice8"},
    {"spray", ToAnnotation, "slotSpray"},
    {"awardReveal", ToWindow, "slotAwardReveal"},
    {"awardCover", ToWindow, "slotAwardCover"},
    {"screenShade", NoPreStep, "slotScreenShade"},
    {"movePage", NoPreStep, "slotMovePage"},
    {"magnifier", NoPreStep, "slotMagnifier"},
    {"spotLight", NoPreStep, "slotSearchlight"},
    {"camera", NoPreStep, "slotCamera"},
    {"keyboard", NoPreStep, "slotToKeyboard"},
    {"calculator", NoPreStep, "slotCalculator"},
    {"digitalClock", NoPreStep, "slotDigitalClock"},
    {"protractor", NoPreStep, "slotProtractor"},
    {"ruler", NoPreStep, "slotRuler"},
    {"compass", ToWindow, "slotCompass"},
    {"exterTool", NoPreStep, "slotExterTool"},
    {"options", NoPreStep, "slotOptions"},
    {"text", ToAnnotation, "slotText"},
};

// A pen chosen by name through selectPen, which also changes the picture and tool tip of the
// button that penButton returns. Other pens, such as "normalPen2", are rows of kSlotRows instead.
struct PenRow
{
    const char *key;
    const char *penName;
    const char *icon;
    const char *toolTip;
};

const PenRow kPenRows[] = {
    {"normalPen1", "normalpen", ":/pen.png", "Normal Pen"},
    {"transPen1", "transpen", ":/transPen.png", "Transparent Pen"},
    {"brushPen", "brushpen", ":/brushPen.png", "Brush Pen"},
    {"flatPen", "flatpen", ":/flatPen.png", "Flat Pen"},
};

// Keys that recordUsed ignores. The whole key is compared, so "zoom", which opens a popup, is left
// out while "zoom50" is recorded under id 3355.
const char *const kNeverRecorded[]
    = {"draw", "eraser", "line", "file", "edit", "view", "tool", "insert", "format", "geometrics", "texturePen",
        "award", "exit", "options", "pageDown", "pageUp", "zoom", "shortcutKey", "esc", "enter"};

const char *const kDebugOnly[] = {"insertPageBefor", "insertPageLast", "textureCust", "help"};

} // namespace

// Handles a press by the object name of the sending button, so it has to run as a connected slot;
// without a sender it does nothing. The stages follow one another, and a key is tested in each:
// sent keys, special commands, pens, slot rows, external programs, refresh, popup, used list.
// "text", for instance, first matches in kSlotRows, has no popup row and is recorded at the end as
// 3441.
void QFloatToolBar::btnFloatBarClicked()
{
    // A QPointer turns null when the button is destroyed, which gone() relies on; a plain pointer
    // would keep the old address. The cast gives null for a sender that is not a push button.
    QPointer<QPushButton> button = qobject_cast<QPushButton *>(sender());
    if (!button || m_bClosed)
        return;
    button->setFlat(true);
    // Copied before any command runs, so the later stages can test the key without touching the
    // button.
    const QString key = button->objectName();
    // A command may close the program (and this palette with it) or process events: after
    // each step the press goes on only while the palette is open and the button still there.
    auto gone = [this, &button]() { return m_bClosed || button.isNull(); };

    static const struct
    {
        const char *key;
        unsigned int keysym;
    } keyRows[] = {{"esc", 0xff1b}, {"enter", 0xff0d}, {"pageUp", 0xff55}, {"pageDown", 0xff56}};
    for (const auto &row : keyRows)
        if (key == QLatin1String(row.key))
            sendKey(row.keysym);

    if (key == QLatin1String("new")) {
        callMain("slotNew");
        updateFileMenu();
    } else if (key == QLatin1String("exit")) {
        // The window can refuse to close. Then gone() may be false below and the press runs on,
        // but "exit" has no row in the later tables and is on the never-recorded list.
        m_pMainWindow->hostWindow()->close();
    } else if (key == QLatin1String("undo") || key == QLatin1String("redo")
        || key == QLatin1String("insertPageAfter")) {
        // Qt unchecks a button that stops being checkable, so these one-shot commands do not leave
        // it pressed. It is done before callMain, while the button is sure to exist.
        button->setCheckable(false);
        if (key == QLatin1String("undo"))
            callMain("slotUndo");
        else if (key == QLatin1String("redo"))
            callMain("slotRedo");
        else
            callMain("slotInsertPageAfter");
    } else if (key == QLatin1String("pagePreview") || key == QLatin1String("resPreview")) {
        m_pMainWindow->sideWidgetPreview(key == QLatin1String("pagePreview") ? 0 : 1);
    } else if (key == QLatin1String("firstPage") || key == QLatin1String("lastPage")) {
        callMain(key == QLatin1String("firstPage") ? "slotFirstPage" : "slotLastPage");
        updateEditMenu();
    } else if (key.startsWith(QLatin1String("zoom")) && key.size() > 4) {
        // The size test above keeps the bare "zoom" for runPopupRows. For "zoom75" the part after
        // the fourth character is "75" and the slot becomes "slotZoom75". A key such as "zoom300"
        // enters this branch but fails the list test and calls nothing.
        const QByteArray slot = "slotZoom" + key.mid(4).toLatin1();
        if (QStringList {"50", "75", "100", "150", "200"}.contains(key.mid(4))) {
            callMain(slot.constData());
            updateZoom();
        }
    } else if (key == QLatin1String("mediaFromRes") || key == QLatin1String("templFromRes")) {
        m_pMainWindow->sideWidgetPreview(1);
        m_pMainWindow->selectUserGallery();
    } else if (key == QLatin1String("background")) {
        setPickBgColor(true);
        showSelectColor();
        QWidget *picker = m_pMainWindow->selectColor();
        QFormatPopu *format = m_pMenuPopu ? m_pMenuPopu->m_pFormatPopu : nullptr;
        if (format && format->m_bBackgroundPos) {
            // The stored mouse position serves one opening. The flag is cleared even when there is
            // no picker, so that an old position does not move a later one.
            if (picker)
                picker->move(format->m_ptLastMouse);
            format->m_bBackgroundPos = false;
        }
        // A picker that did not open would send the user's next colour to the page background.
        if (!picker || !picker->isVisible())
            setPickBgColor(false);
    } else if (key.startsWith(QLatin1String("eraser")) && key.size() == 7 && key.at(6) >= QLatin1Char('1')
        && key.at(6) <= QLatin1Char('4')) {
        // "eraser3" gives "slotEraser3". The size test before at(6) keeps the index in range and
        // leaves the plain "eraser", six characters long, to the popup rows.
        callMain(("slotEraser" + key.mid(6).toLatin1()).constData());
        updateEraser();
    }
    for (const char *debugKey : kDebugOnly)
        if (key == QLatin1String(debugKey))
            qDebug("%s", debugKey);
    if (gone())
        return;

    for (const PenRow &row : kPenRows) {
        if (key != QLatin1String(row.key))
            continue;
        if (m_nMode == 0)
            on_btnAnnotationModel_clicked();
        if (gone())
            return;
        m_pMainWindow->selectPen(QLatin1String(row.penName));
        m_pMainWindow->setGeometriceImage();
        if (QAbstractButton *pen = penButton()) {
            pen->setIcon(QIcon(QLatin1String(row.icon)));
            pen->setToolTip(QLatin1String(row.toolTip));
        }
    }
    for (const CommandRow &row : kSlotRows) {
        if (key != QLatin1String(row.key))
            continue;
        // With m_nMode 0, "sigile1" goes through on_btnAnnotationModel_clicked and "compass"
        // through on_WindowModel_clicked, while "ruler" switches nothing.
        if (row.preStep == ToAnnotation && m_nMode == 0)
            on_btnAnnotationModel_clicked();
        else if (row.preStep == ToWindow && m_nMode == 0)
            on_WindowModel_clicked();
        if (gone())
            return;
        // The loop runs on after the call, but it compares only the copied key with static rows.
        // The keys are unique, so at most one slot is called; a duplicate row would call a second.
        callMain(row.slot);
    }
    if (gone())
        return;

    // A plain call, yet sender() inside it still returns the pressed button, because this slot is
    // being run by that button's signal.
    slotBtnExtendToolClick();
    if (gone())
        return;
    updateFloatBarBtn();
    int gap = 0;
    if (m_pMoreButtonWidget && button->parentWidget() == m_pMoreButtonWidget) {
        // A button inside this panel gets its popup pushed aside by the panel's width, which
        // leaves room for the panel between palette and popup.
        gap = m_pMoreButtonWidget->width();
    } else {
        updateFloatBarBtn();
        updateDrawMenu();
    }
    runPopupRows(button, key, gap);
    recordUsed(key);
}

// Opens the popup panel that belongs to a key and puts it beside the palette. A key without a row
// changes nothing. When m_pMenuPopu exists, its draw, insert, view and format popups must exist
// too, since building the table reads members of all four whatever the key is.
void QFloatToolBar::runPopupRows(QPushButton *button, const QString &key, int gap)
{
    Q_UNUSED(button)
    if (!m_pMenuPopu)
        return;
    QMenuPopu *menu = m_pMenuPopu;
    QDrawPopu *draw = menu->m_pDrawPopu;
    struct PopupRow
    {
        const char *key;
        QWidget *popup;
        int width;
        int height;
    };
    // Built anew on each call, as it takes the current popup pointers. Two keys may share a panel
    // at different sizes: "sigile" shows m_pStampPopu 192 high, "stamp" 120.
    const PopupRow rows[] = {
        {"shortcutKey", menu->m_pHotKeyPopu, 180, 120},
        {"file", menu->m_pFilePopu, 180, 330},
        {"edit", menu->m_pEditPopu, 180, 300},
        {"view", menu->m_pViewPopu, 230, 270},
        {"draw", draw, 190, 450},
        {"tool", menu->m_pToolPopu, 180, 360},
        {"format", menu->m_pFormatPopu, 180, 90},
        {"insert", menu->m_pInsertPopu, 180, 150},
        {"geometrics", draw->m_pGeometricsPopu, 180, 240},
        {"line", draw->m_pBeelinePopu, 180, 432},
        {"eraser", draw->m_pEraserPopu, 180, 120},
        {"sigile", draw->m_pStampPopu, 180, 192},
        {"award", draw->m_pAwardPopu, 180, 60},
        {"texturePen", draw->m_pTexturePopu, 180, 144},
        {"stamp", draw->m_pStampPopu, 180, 120},
        {"insertRes", menu->m_pInsertPopu->m_pInsertResPopu, 180, 60},
        {"insertTempl", menu->m_pInsertPopu->m_pInsertTemplPopu, 180, 60},
        {"zoom", menu->m_pViewPopu->m_pZoomPopu, 180, 150},
        {"pageGrid", menu->m_pFormatPopu->m_pPageGridPopu, 180, 60},
    };
    for (const PopupRow &row : rows) {
        if (key != QLatin1String(row.key))
            continue;
        m_bPopuShown = true;
        int height = row.height;
        // Each popup first shows the current state, as the menu popup's own openers do.
        if (key == QLatin1String("shortcutKey")) {
            menu->m_pHotKeyPopu->updateBtn();
        } else if (key == QLatin1String("line")) {
            updateFloatBarBtn();
            updateBeeline();
            updateDrawMenu();
        } else if (key == QLatin1String("geometrics")) {
            updateDrawMenu();
            updateGeometrics();
        } else if (key == QLatin1String("eraser")) {
            updateDrawMenu();
            updateEraser();
        } else if (key == QLatin1String("file")) {
            menu->m_pFilePopu->updateFileBtn();
            updateFileMenu();
        } else if (key == QLatin1String("edit")) {
            updateEditMenu();
            menu->m_pEditPopu->updateEditBtn();
        } else if (key == QLatin1String("view")) {
            menu->m_pViewPopu->updateViewBtn();
            updateViewMenu();
        } else if (key == QLatin1String("format") || key == QLatin1String("pageGrid")) {
            updateFormatMenu();
        } else if (key == QLatin1String("zoom")) {
            menu->m_pViewPopu->m_pZoomPopu->updateZoomBtn();
            updateZoom();
        } else if (key == QLatin1String("tool")) {
            menu->m_pToolPopu->addOutTool();
            updateToolMenu();
            setOutToolButtonMap();
            // Counted after addOutTool has run. With 3 programs the height is 360 + 30 * 3 = 450,
            // and the top edge below is worked out from this larger value.
            height += 30 * menu->m_pToolPopu->outToolCount();
        } else if (QByteArrayList {"draw", "insert", "sigile", "award", "texturePen", "stamp"}.contains(row.key)) {
            updateDrawMenu();
        }
        // The refresh calls may have closed the palette, and its popup must not appear after that.
        if (m_bClosed)
            return;
        row.popup->setVisible(true);
        // The height the panel gets, not the one the window system reports before it is placed.
        int top = m_nMouseY - height;
        // With m_nMouseY 700 the file popup, 330 high, starts at 370 and ends at the mouse. With
        // 300 it would start at -30, so it starts at 50 and reaches down to 380.
        if (top <= 0)
            top = 50;
        // bChangeFlag picks the side. For a palette at x 1000, 60 wide, the 180-wide file popup
        // goes to 1060 on the right or to 820 on the left; a gap of 120 makes that 1180 or 700.
        const int left = bChangeFlag ? x() + width() + gap : x() - row.width - gap;
        row.popup->setGeometry(left, top, row.width, height);
    }
}

// Adds a pressed command to the used list by id. Keys on the never-recorded list and keys unknown
// to the catalogue add nothing; a key that names several entries adds one record for each.
void QFloatToolBar::recordUsed(const QString &key)
{
    for (const char *never : kNeverRecorded)
        if (key == QLatin1String(never))
            return;
    if (!m_pFloatBarOptions)
        return;
    for (unsigned int id : findButtonIds(key)) {
        m_pFloatBarOptions->readUsedList(m_listLastBtnInfo, true);
        auto *record = new tagFLOATBTNINFO;
        record->id = id;
        m_pFloatBarOptions->addUsedButton(record, true);
        // The list is a member and outlives the call. Without clear() it would keep freed
        // addresses, and a later qDeleteAll would delete them again.
        qDeleteAll(m_listLastBtnInfo);
        m_listLastBtnInfo.clear();
    }
}

// Hands the button's object name to the launcher together with the user's programs, read again on
// each press. Called from btnFloatBarClicked it sees the same sender, so fixed buttons pass
// through here as well. The records are freed only after the launcher has returned.
void QFloatToolBar::slotBtnExtendToolClick()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    IExtToolOptions *tools = extToolOptions();
    if (!button || !tools)
        return;
    QList<tagLaunchToolInfo *> list;
    tools->readTools(list);
    const int count = qMin(tools->getToolCount(), int(list.size()));
    ToolLauncher::launchNamed(list, count, button->objectName());
    qDeleteAll(list);
}

QList<QByteArray> QFloatToolBar::hostSlotSignatures()
{
    // These names come from the special branches of btnFloatBarClicked and not from kSlotRows. A
    // new branch that calls another slot by name needs its signature added here by hand.
    QList<QByteArray> list {"slotNew()", "slotUndo()", "slotRedo()", "slotInsertPageAfter()", "slotFirstPage()",
        "slotLastPage()", "slotZoom50()", "slotZoom75()", "slotZoom100()", "slotZoom150()", "slotZoom200()",
        "slotEraser1()", "slotEraser2()", "slotEraser3()", "slotEraser4()"};
    for (const CommandRow &row : kSlotRows) {
        const QByteArray signature = QByteArray(row.slot) + "()";
        // "slotNormalPen2" stands in two rows, for "normalPen2" and "normalPen3"; this test lists
        // it once.
        if (!list.contains(signature))
            list.append(signature);
    }
    return list;
}
