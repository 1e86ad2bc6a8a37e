// The command slots behind the menus, the tool bars and the palette: each checks its guard,
// makes its one call of the drawing core and refreshes what its row names, in that order.
#include "mainwindow.h"

#include "idrawfacade.h"
#include "iupdatefacade.h"
#include "iwbfrontpage.h"
#include "qform.h"
#include "qfullscreen.h"
#include "qfullscreenscroll.h"
#include "qpagepreviewwidget.h"
#include "qpagetopiceditframe.h"

#include <QToolButton>

// Object commands: only with a selection, and the views refresh through the core's events.
#define OBJECT_COMMAND(slot, call)                                                                                     \
    void MainWindow::slot()                                                                                            \
    {                                                                                                                  \
        if (m_pUpdateFacade && m_pDrawFacade && m_pUpdateFacade->isGraphicsInFocus())                                  \
            m_pDrawFacade->call();                                                                                     \
    }

// Turns user commands into calls on m_pDrawFacade and then brings the window's controls back in
// step. The edit slots first ask m_pUpdateFacade whether the command applies, while the page, zoom
// and tool slots test only that the core exists. zoomTo and penChosen hold the shared work of the
// zoom slots and the numbered pen slots, and macros generate the families of slots that differ by
// one index. Tool slots also call storageToDrawMode, and without a core they still run their
// refresh calls. No member of the window is assigned here, so the slots can run in any order.
OBJECT_COMMAND(slotLocked, doLock)
OBJECT_COMMAND(slotHFlip, doFlipHorizonal)
OBJECT_COMMAND(slotVFlip, doFlipVertical)
OBJECT_COMMAND(slotHMirror, doMirrorHorizonal)
OBJECT_COMMAND(slotVMirror, doMirrorVertical)
OBJECT_COMMAND(slotToTopLayer, doTopOrder)
OBJECT_COMMAND(slotToBottomLayer, doBottomOrder)
OBJECT_COMMAND(slotToUpLayer, doPrevOrder)
OBJECT_COMMAND(slotToDownLayer, doNextOrder)
OBJECT_COMMAND(slotGroup, doGroup)
OBJECT_COMMAND(slotUngroup, doUngroup)
OBJECT_COMMAND(slotTextEdit, doEditText)
OBJECT_COMMAND(slotObjectZoom, doScaleRegular)
#undef OBJECT_COMMAND

// Edit commands: nothing at all when the guard fails.
void MainWindow::slotClone()
{
    // With no selection the slot ends before the core is called, so the tool bar is not refreshed
    // either. Copy and cut follow the same pattern.
    if (!m_pUpdateFacade || !m_pUpdateFacade->isGraphicsInFocus())
        return;
    m_pDrawFacade->doClone();
    updateToolBar();
}

void MainWindow::slotCopy()
{
    // Without a selection doCopy is not reached, so this slot does not replace what an earlier
    // copy or cut left to paste.
    if (!m_pUpdateFacade || !m_pUpdateFacade->isGraphicsInFocus())
        return;
    m_pDrawFacade->doCopy();
    updateToolBar();
}

void MainWindow::slotCut()
{
    if (!m_pUpdateFacade || !m_pUpdateFacade->isGraphicsInFocus())
        return;
    m_pDrawFacade->doCut();
    // Comes after the cut, so that whatever it reads is the state the cut left behind.
    updateToolBar();
}

void MainWindow::slotDelete()
{
    if (!m_pUpdateFacade || !m_pUpdateFacade->isGraphicsInFocus())
        return;
    m_pDrawFacade->doDelete();
    updateToolBar();
    setGeometriceImage();
}

void MainWindow::slotPaste()
{
    // Paste needs something to paste, not a selection, so it asks isCanPaste where copy and cut
    // ask isGraphicsInFocus.
    if (!m_pUpdateFacade || !m_pUpdateFacade->isCanPaste())
        return;
    m_pDrawFacade->doPaste();
    updateToolBar();
    setGeometriceImage();
}

void MainWindow::slotUndo()
{
    // The core is asked at the moment of the call, so a shortcut pressed with nothing to undo does
    // nothing, whatever the button showed.
    if (!m_pUpdateFacade || !m_pUpdateFacade->isCanUndo())
        return;
    m_pDrawFacade->doUndo();
    updateToolBar();
    setGeometriceImage();
    // Undo and redo are the only commands here that refresh the preview themselves. The widget may
    // not exist, hence the test; the undo itself does not depend on it.
    if (m_pPagePreview)
        m_pPagePreview->updatePreviewWidget();
}

// The counterpart of slotUndo with the same refresh steps, so a refresh added to one is normally
// needed in the other.
void MainWindow::slotRedo()
{
    if (!m_pUpdateFacade || !m_pUpdateFacade->isCanRedo())
        return;
    m_pDrawFacade->doRedo();
    updateToolBar();
    setGeometriceImage();
    if (m_pPagePreview)
        m_pPagePreview->updatePreviewWidget();
}

void MainWindow::slotSeleteAll()
{
    // Selecting all creates a selection rather than needing one, so only the core is tested and
    // m_pUpdateFacade is not asked.
    if (!m_pDrawFacade)
        return;
    m_pDrawFacade->doSelectAll();
    updateToolBar();
    setGeometriceImage();
}

// Pages.
void MainWindow::slotDeletePage()
{
    // Passes -1 in place of a page index, as slotClonePage does, whereas the insert slots work out
    // a real position. No refresh is requested from here.
    if (m_pDrawFacade)
        m_pDrawFacade->deletePage(-1);
}

void MainWindow::slotClearPage()
{
    if (m_pDrawFacade)
        m_pDrawFacade->clearPage();
}

void MainWindow::slotClonePage()
{
    if (m_pDrawFacade)
        m_pDrawFacade->clonePage(-1);
}

void MainWindow::slotInsertPageLast()
{
    if (!m_pDrawFacade)
        return;
    // Page indexes start at 0, so the count is the position just behind the last page: with 4
    // pages (0 to 3) the argument is 4.
    m_pDrawFacade->insertPage(m_pDrawFacade->getPagesCount());
    // The heights are set after the insert, so they are worked out with the new page already in
    // the document. The other two insert slots keep the same order.
    setViewHeights();
    changeToCanDrawMode();
    updateToolBar();
}

void MainWindow::slotInsertPageBefor()
{
    if (!m_pDrawFacade)
        return;
    // Passing the current index puts the new page in the place of the current one: on index 2 the
    // argument is 2.
    m_pDrawFacade->insertPage(m_pDrawFacade->getCurPageIndex());
    setViewHeights();
    changeToCanDrawMode();
    updateToolBar();
}

void MainWindow::slotInsertPageAfter()
{
    if (!m_pDrawFacade)
        return;
    // One behind the current page: on index 2 the argument is 3. On the last of 4 pages it is 3 +
    // 1 = 4, the same position slotInsertPageLast uses.
    m_pDrawFacade->insertPage(m_pDrawFacade->getCurPageIndex() + 1);
    setViewHeights();
    changeToCanDrawMode();
    updateToolBar();
}

void MainWindow::slotShowGrid()
{
    if (!m_pDrawFacade)
        return;
    // Every field set here has a value before getPageGrid sees the struct, so a field it does not
    // fill in is still defined when the grid is written back. The defaults are a 50 by 50 dashed
    // grid in black at alpha 100 of 255.
    tagPageGrid grid;
    grid.nHorizontal = 50;
    grid.nVertical = 50;
    grid.color = QColor(0, 0, 0, 100);
    grid.fWidth = 1.0f;
    grid.nPenStyle = Qt::DashLine;
    // Starts as hidden because the value is inverted below: if getPageGrid succeeds without
    // changing it, the first use of the command shows the grid.
    grid.bVisible = false;
    if (!m_pDrawFacade->getPageGrid(&grid))
        return;
    // Only the visibility is flipped; spacing, colour, width and pen style go back as they were
    // read. This makes the slot a toggle that needs no flag in the window.
    grid.bVisible = !grid.bVisible;
    m_pDrawFacade->setPageGrid(&grid);
}

// Zoom. Every step refits the screen shade, the half size as well, so one rule serves all.
void MainWindow::zoomTo(float factor, bool refitShade)
{
    // An unchanged zoom skips all the work below, the shade refit included. The exact float
    // comparison is workable because the factors passed by the slots (0.5, 0.75, 1, 1.5 and 2) are
    // all exactly representable in binary.
    if (!m_pDrawFacade || m_pDrawFacade->getViewZoom() == factor)
        return;
    m_pDrawFacade->setViewZoom(factor);
    updateViewFile();
    changeToCanDrawMode();
    // Work mode 0 leaves the topic frame alone. Mode 1 takes its width from the form, and any
    // other mode from the full screen view.
    if (m_pTopicFrame && m_nWorkMode != 0) {
        // The cast gives both branches of the conditional a common type, since the two members are
        // pointers to different widget classes.
        QWidget *view = m_nWorkMode == 1 ? static_cast<QWidget *>(m_pForm) : m_pFullScreen;
        if (view) {
            QRect rect = m_pTopicFrame->rect();
            // QRect's right edge is inclusive, hence the - 1: with left 0 and a view 800 wide,
            // right becomes 799 and the width is 800. The left edge, top and height stay. The
            // view's width is read after the zoom and updateViewFile, so a resize made by them is
            // taken into account.
            rect.setRight(rect.left() + view->width() - 1);
            m_pTopicFrame->setRect(rect);
            view->repaint();
        }
    }
    // The shade is fitted to the scroll container, not to the view inside it: the scroll area in
    // mode 1, the full screen one otherwise.
    if (refitShade)
        changeScreenShadeSize(m_nWorkMode == 1 ? m_pScrollArea : m_pFullScreenScroll);
    updateToolBar();
}

void MainWindow::slotZoom50()
{
    zoomTo(0.5f, true);
}

void MainWindow::slotZoom75()
{
    zoomTo(0.75f, true);
}

void MainWindow::slotZoom100()
{
    zoomTo(1.0f, true);
}

void MainWindow::slotZoom150()
{
    zoomTo(1.5f, true);
}

void MainWindow::slotZoom200()
{
    zoomTo(2.0f, true);
}

// Tool choices.
void MainWindow::selectPen(const QString &name)
{
    // Selects by name, through a different overload from the index slots below, and leaves the pen
    // button's icon and tip untouched.
    if (m_pDrawFacade)
        m_pDrawFacade->selectPen(name);
    storageToDrawMode();
}

void MainWindow::slotPen()
{
    // -1 lies outside the 0 to 10 that the numbered pen slots pass, so no particular pen is named,
    // and the pen button keeps its icon.
    if (m_pDrawFacade)
        m_pDrawFacade->selectPen(-1);
    setGeometriceImage();
    updateToolBar();
    storageToDrawMode();
}

// Shared end of the numbered pen slots: the button takes the look of the chosen pen, the core gets
// its index, then the displays are refreshed. The index is 0-based, so slotNormalPen1 passes 0 and
// slotTexturePen3 passes 10. The button is optional; without it the pen is still selected.
void MainWindow::penChosen(int index, const char *icon, const char *toolTip)
{
    if (m_pPenButton) {
        m_pPenButton->setIcon(QIcon(QLatin1String(icon)));
        // The callers mark their literals with QT_TR_NOOP so that the translation tools find them,
        // and the lookup happens here at run time. A null tip leaves the one already on the
        // button.
        if (toolTip)
            m_pPenButton->setToolTip(tr(toolTip));
    }
    if (m_pDrawFacade)
        m_pDrawFacade->selectPen(index);
    storageToDrawMode();
    setGeometriceImage();
    updateToolBar();
    updatePen();
}

void MainWindow::slotNormalPen1()
{
    penChosen(0, ":/pen.png", QT_TR_NOOP("Normal Pen"));
}

void MainWindow::slotNormalPen2()
{
    penChosen(1, ":/pen.png", QT_TR_NOOP("Normal Pen"));
}

void MainWindow::slotNormalPen3()
{
    penChosen(2, ":/pen.png", QT_TR_NOOP("Normal Pen"));
}

void MainWindow::slotNormalPen4()
{
    penChosen(3, ":/pen.png", QT_TR_NOOP("Normal Pen"));
}

void MainWindow::slotTransPen1()
{
    penChosen(4, ":/transPen.png", QT_TR_NOOP("Transparent Pen"));
}

void MainWindow::slotTransPen2()
{
    penChosen(5, ":/transPen.png", QT_TR_NOOP("Transparent Pen"));
}

void MainWindow::slotBrushPen()
{
    penChosen(6, ":/brushPen.png", QT_TR_NOOP("Brush Pen"));
}

void MainWindow::slotFlatPen()
{
    penChosen(7, ":/flatPen.png", QT_TR_NOOP("Flat Pen"));
}

void MainWindow::slotTexturePen1()
{
    penChosen(8, ":/texturePen.png", QT_TR_NOOP("Texture Pen"));
}

void MainWindow::slotTexturePen2()
{
    penChosen(9, ":/texturePen.png", nullptr);
}

void MainWindow::slotTexturePen3()
{
    penChosen(10, ":/texturePen.png", nullptr);
}

void MainWindow::slotLine()
{
    if (m_pDrawFacade)
        m_pDrawFacade->selectBeeline(-1);
    storageToDrawMode();
    setGeometriceImage();
    updateToolBar();
}

// The slot number is pasted into the method name, so the argument must be a plain number. Slots
// count from 1 and the core from 0: BEELINE(3) defines slotBeeline3, which selects index 2.
#define BEELINE(n)                                                                                                     \
    void MainWindow::slotBeeline##n()                                                                                  \
    {                                                                                                                  \
        if (m_pDrawFacade)                                                                                             \
            m_pDrawFacade->selectBeeline(n - 1);                                                                       \
        storageToDrawMode();                                                                                           \
        setGeometriceImage();                                                                                          \
        updateToolBar();                                                                                               \
        updateBeeline();                                                                                               \
    }
BEELINE(1)
BEELINE(2)
BEELINE(3)
BEELINE(4)
BEELINE(5)
BEELINE(6)
BEELINE(7)
BEELINE(8)
#undef BEELINE

void MainWindow::slotGeometrics()
{
    if (m_pDrawFacade)
        m_pDrawFacade->selectShape(-1);
    storageToDrawMode();
    setGeometriceImage();
    updateToolBar();
}

// Rectangle, ellipse, circle, triangle, diamond, trapezia, parallelogram, hexagon.
#define SHAPE(n)                                                                                                       \
    void MainWindow::slotGeometrice##n()                                                                               \
    {                                                                                                                  \
        if (m_pDrawFacade)                                                                                             \
            m_pDrawFacade->selectShape(n - 1);                                                                         \
        storageToDrawMode();                                                                                           \
        updateToolBar();                                                                                               \
        setGeometriceImage();                                                                                          \
        updatePen();                                                                                                   \
    }
// The shape order listed above fixes the indexes: SHAPE(1), the rectangle, passes 0 and SHAPE(8),
// the hexagon, passes 7. Reordering the core's shapes would change what these slots select.
SHAPE(1)
SHAPE(2)
SHAPE(3)
SHAPE(4)
SHAPE(5)
SHAPE(6)
SHAPE(7)
SHAPE(8)
#undef SHAPE

void MainWindow::slotEraser()
{
    if (m_pDrawFacade)
        m_pDrawFacade->selectEraser(QString(), -1);
    storageToDrawMode();
    setGeometriceImage();
    updateEraser();
    updateToolBar();
}

// The numbered erasers differ from slotEraser in the index alone: ERASER(1) to ERASER(4) pass 0 to
// 3 where slotEraser passes -1.
#define ERASER(n)                                                                                                      \
    void MainWindow::slotEraser##n()                                                                                   \
    {                                                                                                                  \
        if (m_pDrawFacade)                                                                                             \
            m_pDrawFacade->selectEraser(QString(), n - 1);                                                             \
        storageToDrawMode();                                                                                           \
        updateToolBar();                                                                                               \
        updateEraser();                                                                                                \
        setGeometriceImage();                                                                                          \
    }
ERASER(1)
ERASER(2)
ERASER(3)
ERASER(4)
#undef ERASER

void MainWindow::slotText()
{
    storageToDrawMode();
    if (m_pDrawFacade)
        m_pDrawFacade->selectText(-1);
    updateToolBar();
}

// Again 1-based names over 0-based indexes: TEXT(6) passes 5. These slots request no refresh
// beyond the tool bar.
#define TEXT(n)                                                                                                        \
    void MainWindow::slotText##n()                                                                                     \
    {                                                                                                                  \
        if (m_pDrawFacade)                                                                                             \
            m_pDrawFacade->selectText(n - 1);                                                                          \
        storageToDrawMode();                                                                                           \
        updateToolBar();                                                                                               \
    }
TEXT(1)
TEXT(2)
TEXT(3)
TEXT(4)
TEXT(5)
TEXT(6)
#undef TEXT

#define STAMP(n)                                                                                                       \
    void MainWindow::slotSigile##n()                                                                                   \
    {                                                                                                                  \
        storageToDrawMode();                                                                                           \
        if (m_pDrawFacade)                                                                                             \
            m_pDrawFacade->selectStamp(n - 1);                                                                         \
        updateToolBar();                                                                                               \
        setGeometriceImage();                                                                                          \
    }
STAMP(1)
STAMP(2)
STAMP(3)
#undef STAMP

void MainWindow::slotSpray()
{
    if (m_pDrawFacade)
        m_pDrawFacade->selectSpray();
    storageToDrawMode();
    setGeometriceImage();
    updateToolBar();
}

void MainWindow::slotGeometricesRecog()
{
    if (m_pDrawFacade)
        m_pDrawFacade->selectRecoPen();
    storageToDrawMode();
    setGeometriceImage();
    updateToolBar();
}

void MainWindow::slotArrow()
{
    if (m_pDrawFacade)
        m_pDrawFacade->setCurCmdType(QStringLiteral("arrow"), QStringLiteral("arrow"));
    updateToolBar();
    setGeometriceImage();
    storageToDrawMode();
}

void MainWindow::slotMultiSelect()
{
    // The core receives this key exactly as spelled, so correcting the spelling here alone would
    // send it a different command.
    if (m_pDrawFacade)
        m_pDrawFacade->setCurCmdType(QStringLiteral("mulitarrow"), QStringLiteral("mulitarrow"));
    updateToolBar();
    storageToDrawMode();
}

void MainWindow::slotAwardCover()
{
    // Cover and reveal are two separate commands to the core, told apart only by their key:
    // scrape-area here, scrape-brush in slotAwardReveal.
    if (m_pDrawFacade)
        m_pDrawFacade->setCurCmdType(QStringLiteral("scrape-area"), QStringLiteral("scrape-area"));
    storageToDrawMode();
    updateToolBar();
    setGeometriceImage();
}

void MainWindow::slotAwardReveal()
{
    if (m_pDrawFacade)
        m_pDrawFacade->setCurCmdType(QStringLiteral("scrape-brush"), QStringLiteral("scrape-brush"));
    storageToDrawMode();
    updateToolBar();
    setGeometriceImage();
}

// Refresh-only slots of the property buttons.
void MainWindow::slotColor()
{
    // Nothing is sent to the core here, so no guard is needed. Colour also runs
    // setGeometriceImage, while opacity, line style and line width refresh the tool bar alone.
    setGeometriceImage();
    updateToolBar();
}

void MainWindow::slotOpacity()
{
    updateToolBar();
}

void MainWindow::slotLineStyle()
{
    updateToolBar();
}

void MainWindow::slotLineWidth()
{
    updateToolBar();
}
