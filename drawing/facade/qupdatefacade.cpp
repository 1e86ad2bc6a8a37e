/*
 * Turns questions about the drawing state into calls on the engine or, for the remembered preset
 * indexes, on the drawing facade. Tool questions compare the engine's current command type or sub
 * type with fixed strings, such as those QDrawFacade's select methods pass to setCurCmdType, so a
 * string changed on one side must be changed on the other. Without an engine the answers fall back
 * to plain values such as false, an empty string or an invalid size. Some answers are constants
 * that consult neither object. Nothing is cached here, so every call asks afresh.
 */
#include "qupdatefacade.h"

#include "idrawpage.h"
#include "qdrawfacade.h"
#include "qpelanor.h"

const QList<IDrawPage *> &QUpdateFacade::getPagesList()
{
    // The method returns a reference, so the empty list has to outlive the call; a local one would
    // leave it dangling.
    static const QList<IDrawPage *> none;
    return m_pPelanor ? m_pPelanor->getPagesList() : none;
}

// Null is the answer without an engine, so the caller has to test the page before using it.
IDrawPage *QUpdateFacade::getPageByIndex(int index, bool load)
{
    return m_pPelanor ? m_pPelanor->getPageByIndex(index, load) : nullptr;
}

IDrawPage *QUpdateFacade::getPageByID(int id, bool load)
{
    return m_pPelanor ? m_pPelanor->getPageByID(id, load) : nullptr;
}

// Passes -1 where the engine expects a page index. Without an engine the result is QSize(), which
// is invalid (-1 by -1), not the 0 by 0 of getViewPageSize.
QSize QUpdateFacade::getCurPageSize()
{
    return m_pPelanor ? m_pPelanor->getPageSize(-1) : QSize();
}

QSize QUpdateFacade::getViewPageSize()
{
    return QSize(0, 0);
}

// A factor of 1 leaves coordinates unchanged, so a caller may multiply or divide by it even
// without an engine.
float QUpdateFacade::getViewZoom()
{
    return m_pPelanor ? m_pPelanor->getViewZoom() : 1.0f;
}

QString QUpdateFacade::getCurCmdType()
{
    return m_pPelanor ? m_pPelanor->getCurCmdType() : QString();
}

QString QUpdateFacade::getCurCmdSubType()
{
    return m_pPelanor ? m_pPelanor->getCurCmdSubType() : QString();
}

int QUpdateFacade::getCurWorkMode()
{
    return 0;
}

bool QUpdateFacade::isFirstPage()
{
    return m_pPelanor && m_pPelanor->isFirstPage();
}

bool QUpdateFacade::isLastPage()
{
    return m_pPelanor && m_pPelanor->isLastPage();
}

bool QUpdateFacade::isCanAdjustPage()
{
    return m_pPelanor && m_pPelanor->isCanAdjustPage();
}

bool QUpdateFacade::isCanModifyPageBg()
{
    return m_pPelanor && m_pPelanor->isCanModifyPageBg();
}

// Compares the sub type, not the type: selectArrow sets the type "arrow" for whatever sub type it
// is given, and the others must not count here.
bool QUpdateFacade::isSelectArrow()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("arrow");
}

// The string has to match the sub type passed to selectArrow letter for letter.
bool QUpdateFacade::isSelectMultiArrow()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("mulitarrow");
}

// Looks at the type, so it holds for each kind of pen, the texture pen included. The questions
// below tell the kinds apart by sub type.
bool QUpdateFacade::isSelectPen()
{
    return m_pPelanor && m_pPelanor->isCurCmdType("pen");
}

bool QUpdateFacade::isSelectNormalPen()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("normalpen");
}

bool QUpdateFacade::isSelectTransPen()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("transpen");
}

bool QUpdateFacade::isSelectBrushPen()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("brushpen");
}

bool QUpdateFacade::isSelectFlatPen()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("flatpen");
}

bool QUpdateFacade::isSelectFloodFill()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("Flood");
}

bool QUpdateFacade::isSelectScrapeBrush()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("scrape-brush");
}

bool QUpdateFacade::isSelectScrapeArea()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("scrape-area");
}

bool QUpdateFacade::isSelectBeeline()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("beeline");
}

// The straight line runs under the type "shape" too, as selectBeeline sets it. It is taken out
// here so that a line and a shape are not both reported.
bool QUpdateFacade::isSelectShape()
{
    return m_pPelanor && m_pPelanor->isCurCmdType("shape") && !m_pPelanor->isCurCmdSubType("beeline");
}

bool QUpdateFacade::isSelectRectangle()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("rectangle");
}

bool QUpdateFacade::isSelectEllipse()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("ellipse");
}

bool QUpdateFacade::isSelectCircle()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("circle");
}

bool QUpdateFacade::isSelectTriangle()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("triangle");
}

bool QUpdateFacade::isSelectDiamond()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("diamond");
}

bool QUpdateFacade::isSelectTrapezia()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("trapezia");
}

bool QUpdateFacade::isSelectParallelogram()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("parallelogram");
}

bool QUpdateFacade::isSelectHexagon()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("hexagon");
}

bool QUpdateFacade::isSelectText()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("text");
}

// True for every eraser sub type; the size questions below hold for "erase-point" alone.
bool QUpdateFacade::isSelectEraser()
{
    return m_pPelanor && m_pPelanor->isCurCmdType("erase");
}

// The three size classes do not overlap: 1 to 50 is small, 51 to 100 normal and 101 to 200 big. A
// size of 100 is normal and 101 big, while 0 or 201 belongs to none.
bool QUpdateFacade::isSelectEraserBig()
{
    if (!m_pPelanor || !m_pPelanor->isCurCmdSubType("erase-point"))
        return false;
    tagEraser eraser;
    m_pPelanor->getCurEraserProp(eraser);
    return eraser.nSize >= 101 && eraser.nSize <= 200;
}

// The middle class, 51 to 100, both ends included.
bool QUpdateFacade::isSelectEraserNormal()
{
    if (!m_pPelanor || !m_pPelanor->isCurCmdSubType("erase-point"))
        return false;
    tagEraser eraser;
    m_pPelanor->getCurEraserProp(eraser);
    return eraser.nSize >= 51 && eraser.nSize <= 100;
}

// Starts at 1, so an eraser whose size is 0 is not reported as small.
bool QUpdateFacade::isSelectEraserSmall()
{
    if (!m_pPelanor || !m_pPelanor->isCurCmdSubType("erase-point"))
        return false;
    tagEraser eraser;
    m_pPelanor->getCurEraserProp(eraser);
    return eraser.nSize >= 1 && eraser.nSize <= 50;
}

// No size is read here, since the size classes apply to the point eraser only.
bool QUpdateFacade::isSelectEraserRect()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("erase-rect");
}

bool QUpdateFacade::isSelectShapeRecoPen()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("shape-reco");
}

bool QUpdateFacade::isSelectTexturePen()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("Texturepen");
}

bool QUpdateFacade::isSelectSigil()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("sigil");
}

// Comes from the facade's memory, not from the engine's current tool, so it keeps its value while
// another tool is in use. -1 stands for no pen chosen yet as well as for no facade.
int QUpdateFacade::getSelectPenIndex()
{
    return m_pDrawFacade ? m_pDrawFacade->getSelectPenIndex() : -1;
}

int QUpdateFacade::getSelectBeelineIndex()
{
    return m_pDrawFacade ? m_pDrawFacade->getSelectBeelineIndex() : -1;
}

int QUpdateFacade::getSelectTextIndex()
{
    return m_pDrawFacade ? m_pDrawFacade->getSelectTextIndex() : -1;
}

// A constant. The chosen texture pen shows up in getSelectPenIndex instead, as 8 to 10.
int QUpdateFacade::getSelectTexturePenIndex()
{
    return 0;
}

int QUpdateFacade::getSelectSigilIndex()
{
    return m_pDrawFacade ? m_pDrawFacade->getSelectSigilIndex() : -1;
}

// An invalid QColor marks the missing engine in these four pen colour questions, whereas
// getCurPenColor answers black. Callers can test it with isValid().
QColor QUpdateFacade::getNormalPenColor()
{
    return m_pPelanor ? m_pPelanor->getNormalPenColor() : QColor();
}

QColor QUpdateFacade::getBrushPenColor()
{
    return m_pPelanor ? m_pPelanor->getBrushPenColor() : QColor();
}

QColor QUpdateFacade::getFlatPenColor()
{
    return m_pPelanor ? m_pPelanor->getFlatPenColor() : QColor();
}

QColor QUpdateFacade::getTransPenColor()
{
    return m_pPelanor ? m_pPelanor->getTransPenColor() : QColor();
}

// In this and the other isCan questions that ask the engine, no engine means false, so the host
// offers no operation that would do nothing.
bool QUpdateFacade::isCanUndo()
{
    return m_pPelanor && m_pPelanor->isCanUndo();
}

bool QUpdateFacade::isCanRedo()
{
    return m_pPelanor && m_pPelanor->isCanRedo();
}

// False without an engine as well, so false alone does not prove that the page has content.
bool QUpdateFacade::isPageEmpty()
{
    return m_pPelanor && m_pPelanor->isPageEmpty();
}

// Always true, even without an engine or a selection.
bool QUpdateFacade::isCanRotate()
{
    return true;
}

bool QUpdateFacade::isShowGrid()
{
    return m_pPelanor && m_pPelanor->isShowGrid();
}

// Tests the same sub type that selectMagnifier uses to decide whether to switch on or off, so both
// agree on the state.
bool QUpdateFacade::isRunMagnifier()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("Magnifier");
}

bool QUpdateFacade::isRunCompasses()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("compasses");
}

bool QUpdateFacade::isRunMovePage()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("hand");
}

// The engine's replay state is a number: 1 counts as running, 2 as paused and 0 as no replay.
bool QUpdateFacade::isReplaying()
{
    return m_pPelanor && m_pPelanor->getReplayState() == 1;
}

bool QUpdateFacade::isReplayPause()
{
    return m_pPelanor && m_pPelanor->getReplayState() == 2;
}

// Covers running and paused together, along with any other state that is not 0.
bool QUpdateFacade::isReplayState()
{
    return m_pPelanor && m_pPelanor->getReplayState() != 0;
}

// The host's own states (work modes, screen tools) are fixed answers: the host tracks them.
bool QUpdateFacade::isControlMode()
{
    return false;
}

bool QUpdateFacade::isWindowMode()
{
    return false;
}

bool QUpdateFacade::isFullScreenMode()
{
    return false;
}

bool QUpdateFacade::isAnnotationMode()
{
    return false;
}

bool QUpdateFacade::isDrawDirectMode()
{
    return false;
}

// This and the next five ask whether a property can be changed now; the getters after them read
// its value.
bool QUpdateFacade::isPenWidthEnable()
{
    return m_pPelanor && m_pPelanor->isCanModifyPenWidth();
}

bool QUpdateFacade::isDashStyleEnable()
{
    return m_pPelanor && m_pPelanor->isCanModifyDashStyle();
}

bool QUpdateFacade::isLineCapEnable()
{
    return m_pPelanor && m_pPelanor->isCanModifyLineCap();
}

bool QUpdateFacade::isColorEnable()
{
    return m_pPelanor && m_pPelanor->isCanModifyColor();
}

bool QUpdateFacade::isFillColorEnable()
{
    return m_pPelanor && m_pPelanor->isCanModifyFill();
}

bool QUpdateFacade::isOpacityEnable()
{
    return m_pPelanor && m_pPelanor->isCanModifyOpacity();
}

float QUpdateFacade::getCurPenWidth()
{
    return m_pPelanor ? m_pPelanor->getPenWidth() : 0.0f;
}

Qt::PenStyle QUpdateFacade::getCurDashStyle()
{
    return m_pPelanor ? m_pPelanor->getPenStyle() : Qt::SolidLine;
}

LineCapStyle QUpdateFacade::getCurLineStartCap()
{
    return m_pPelanor ? m_pPelanor->getStartCapStyle() : CAP_NONE;
}

LineCapStyle QUpdateFacade::getCurLineEndCap()
{
    return m_pPelanor ? m_pPelanor->getEndCapStyle() : CAP_NONE;
}

QColor QUpdateFacade::getCurPenColor()
{
    return m_pPelanor ? m_pPelanor->getPenColor() : QColor(Qt::black);
}

bool QUpdateFacade::isGraphicFill()
{
    return m_pPelanor && m_pPelanor->getFillColor() == QColor(Qt::transparent);
}

QColor QUpdateFacade::getCurFillColor()
{
    return m_pPelanor ? m_pPelanor->getFillColor() : QColor(Qt::transparent);
}

// Taken from the alpha of the pen colour, not from the engine's getOpacity as
// QDrawFacade::getOpacity does. An alpha of 128 gives about 0.5.
float QUpdateFacade::getCurOpacity()
{
    return m_pPelanor ? float(m_pPelanor->getPenColor().alphaF()) : 1.0f;
}

bool QUpdateFacade::isLocked()
{
    return m_pPelanor && m_pPelanor->isLocked();
}

bool QUpdateFacade::isGraphicsInFocus()
{
    return m_pPelanor && m_pPelanor->isGraphicsInFocus();
}

bool QUpdateFacade::isScaleRegular()
{
    return m_pPelanor && m_pPelanor->isScaleRegular();
}

bool QUpdateFacade::isCanPaste()
{
    return m_pPelanor && m_pPelanor->isCanPaste();
}

bool QUpdateFacade::isCanGroup()
{
    return m_pPelanor && m_pPelanor->isCanGroup();
}

bool QUpdateFacade::isCanUngroup()
{
    return m_pPelanor && m_pPelanor->isCanUngroup();
}

bool QUpdateFacade::isCanTopLayer()
{
    return m_pPelanor && m_pPelanor->isCanTopLayer();
}

bool QUpdateFacade::isCanBottomLayer()
{
    return m_pPelanor && m_pPelanor->isCanBottomLayer();
}

bool QUpdateFacade::isCanUpLayer()
{
    return m_pPelanor && m_pPelanor->isCanUpLayer();
}

bool QUpdateFacade::isCanDownLayer()
{
    return m_pPelanor && m_pPelanor->isCanDownLayer();
}

bool QUpdateFacade::isCanFlip()
{
    return m_pPelanor && m_pPelanor->isCanFlip();
}

bool QUpdateFacade::isCanMirror()
{
    return m_pPelanor && m_pPelanor->isCanMirror();
}

bool QUpdateFacade::isCanEditHyperLinker()
{
    return m_pPelanor && m_pPelanor->isCanEditHyperLinker();
}

// The type string is handed to the engine unread, so its set of names is the engine's.
bool QUpdateFacade::isSelectGraphicType(const QString &type)
{
    return m_pPelanor && m_pPelanor->isSelectGraphicType(type);
}

bool QUpdateFacade::isCanExtendPage()
{
    return m_pPelanor && m_pPelanor->isCanExtendPage();
}

bool QUpdateFacade::isRunScreenShade()
{
    return false;
}

bool QUpdateFacade::isRunSpotLight()
{
    return false;
}

bool QUpdateFacade::isRunSoftKeyboard()
{
    return false;
}

bool QUpdateFacade::isRunCamera()
{
    return false;
}

// The last of the engine questions; false when there is no engine to ask.
bool QUpdateFacade::isCanBeDragged()
{
    return m_pPelanor && m_pPelanor->isCanBeDragged();
}
