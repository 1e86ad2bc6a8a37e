#include "qupdatefacade.h"

#include "idrawpage.h"
#include "qdrawfacade.h"
#include "qpelanor.h"

const QList<IDrawPage *> &QUpdateFacade::getPagesList()
{
    static const QList<IDrawPage *> none;
    return m_pPelanor ? m_pPelanor->getPagesList() : none;
}

IDrawPage *QUpdateFacade::getPageByIndex(int index, bool load)
{
    return m_pPelanor ? m_pPelanor->getPageByIndex(index, load) : nullptr;
}

IDrawPage *QUpdateFacade::getPageByID(int id, bool load)
{
    return m_pPelanor ? m_pPelanor->getPageByID(id, load) : nullptr;
}

QSize QUpdateFacade::getCurPageSize()
{
    return m_pPelanor ? m_pPelanor->getPageSize(-1) : QSize();
}

QSize QUpdateFacade::getViewPageSize()
{
    return QSize(0, 0);
}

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

bool QUpdateFacade::isSelectArrow()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("arrow");
}

bool QUpdateFacade::isSelectMultiArrow()
{
    return m_pPelanor && m_pPelanor->isCurCmdSubType("mulitarrow");
}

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

bool QUpdateFacade::isSelectEraser()
{
    return m_pPelanor && m_pPelanor->isCurCmdType("erase");
}

bool QUpdateFacade::isSelectEraserBig()
{
    if (!m_pPelanor || !m_pPelanor->isCurCmdSubType("erase-point"))
        return false;
    tagEraser eraser;
    m_pPelanor->getCurEraserProp(eraser);
    return eraser.nSize >= 101 && eraser.nSize <= 200;
}

bool QUpdateFacade::isSelectEraserNormal()
{
    if (!m_pPelanor || !m_pPelanor->isCurCmdSubType("erase-point"))
        return false;
    tagEraser eraser;
    m_pPelanor->getCurEraserProp(eraser);
    return eraser.nSize >= 51 && eraser.nSize <= 100;
}

bool QUpdateFacade::isSelectEraserSmall()
{
    if (!m_pPelanor || !m_pPelanor->isCurCmdSubType("erase-point"))
        return false;
    tagEraser eraser;
    m_pPelanor->getCurEraserProp(eraser);
    return eraser.nSize >= 1 && eraser.nSize <= 50;
}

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

int QUpdateFacade::getSelectTexturePenIndex()
{
    return 0;
}

int QUpdateFacade::getSelectSigilIndex()
{
    return m_pDrawFacade ? m_pDrawFacade->getSelectSigilIndex() : -1;
}

QColor QUpdateFacade::getNormalPenColor()
{
    if (!m_pPelanor)
        return QColor();
    tagPen pen;
    m_pPelanor->getSpecialPenProp("normalpen", pen);
    return pen.color;
}

QColor QUpdateFacade::getBrushPenColor()
{
    if (!m_pPelanor)
        return QColor();
    tagPen pen;
    m_pPelanor->getSpecialPenProp("brushpen", pen);
    return pen.color;
}

QColor QUpdateFacade::getFlatPenColor()
{
    if (!m_pPelanor)
        return QColor();
    tagPen pen;
    m_pPelanor->getSpecialPenProp("flatpen", pen);
    return pen.color;
}

QColor QUpdateFacade::getTransPenColor()
{
    if (!m_pPelanor)
        return QColor();
    tagPen pen;
    m_pPelanor->getSpecialPenProp("transpen", pen);
    return pen.color;
}

bool QUpdateFacade::isCanUndo()
{
    return m_pPelanor && m_pPelanor->isCanUndo();
}

bool QUpdateFacade::isCanRedo()
{
    return m_pPelanor && m_pPelanor->isCanRedo();
}

bool QUpdateFacade::isPageEmpty()
{
    return m_pPelanor && m_pPelanor->isPageEmpty();
}

bool QUpdateFacade::isCanRotate()
{
    return true;
}

bool QUpdateFacade::isShowGrid()
{
    return m_pPelanor && m_pPelanor->isShowGrid();
}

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

bool QUpdateFacade::isReplaying()
{
    return m_pPelanor && m_pPelanor->getReplayState() == 1;
}

bool QUpdateFacade::isReplayPause()
{
    return m_pPelanor && m_pPelanor->getReplayState() == 2;
}

bool QUpdateFacade::isReplayState()
{
    return m_pPelanor && m_pPelanor->getReplayState() != 0;
}

// The host's own states (work modes, screen tools) are fixed answers; properties of the
// selection and the capability queries come with their own features and until then answer "no".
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

bool QUpdateFacade::isPenWidthEnable()
{
    return false;
}

bool QUpdateFacade::isDashStyleEnable()
{
    return false;
}

bool QUpdateFacade::isLineCapEnable()
{
    return false;
}

bool QUpdateFacade::isColorEnable()
{
    return false;
}

bool QUpdateFacade::isFillColorEnable()
{
    return false;
}

bool QUpdateFacade::isOpacityEnable()
{
    return false;
}

float QUpdateFacade::getCurPenWidth()
{
    return -1.0f;
}

Qt::PenStyle QUpdateFacade::getCurDashStyle()
{
    return Qt::NoPen;
}

LineCapStyle QUpdateFacade::getCurLineStartCap()
{
    return CAP_NONE;
}

LineCapStyle QUpdateFacade::getCurLineEndCap()
{
    return CAP_NONE;
}

QColor QUpdateFacade::getCurPenColor()
{
    return QColor();
}

bool QUpdateFacade::isGraphicFill()
{
    return false;
}

QColor QUpdateFacade::getCurFillColor()
{
    return QColor();
}

float QUpdateFacade::getCurOpacity()
{
    return -1.0f;
}

bool QUpdateFacade::isLocked()
{
    return false;
}

bool QUpdateFacade::isGraphicsInFocus()
{
    return false;
}

bool QUpdateFacade::isScaleRegular()
{
    return false;
}

bool QUpdateFacade::isCanPaste()
{
    return false;
}

bool QUpdateFacade::isCanGroup()
{
    return false;
}

bool QUpdateFacade::isCanUngroup()
{
    return false;
}

bool QUpdateFacade::isCanTopLayer()
{
    return false;
}

bool QUpdateFacade::isCanBottomLayer()
{
    return false;
}

bool QUpdateFacade::isCanUpLayer()
{
    return false;
}

bool QUpdateFacade::isCanDownLayer()
{
    return false;
}

bool QUpdateFacade::isCanFlip()
{
    return false;
}

bool QUpdateFacade::isCanMirror()
{
    return false;
}

bool QUpdateFacade::isCanEditHyperLinker()
{
    return false;
}

bool QUpdateFacade::isSelectGraphicType(const QString &)
{
    return false;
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

bool QUpdateFacade::isCanBeDragged()
{
    return m_pPelanor && m_pPelanor->isCanBeDragged();
}
