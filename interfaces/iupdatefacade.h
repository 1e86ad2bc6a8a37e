/*
 * Lets the host read the drawing plug-in's current state through one abstract table: pages, view,
 * active command and tool, line style, possible edits and running screen tools. The class stores
 * nothing, and an implementation must define every query before it can be instantiated. No query
 * takes a listener, so each answer holds only for the moment of the call and the host must ask
 * again after a change.
 */
#ifndef IUPDATEFACADE_H
#define IUPDATEFACADE_H

#include "sharedtypes.h"

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

class IDrawPage;

// Read-only questions the host asks to refresh its tool bars, menus and page
// strip. The slot order is part of the contract between the host and the
// drawing plug-in: never reorder.
class IUpdateFacade
{
public:
    // Returns a reference, so the caller sees the implementation's own list and must copy it if it
    // needs one that later page changes cannot alter.
    virtual const QList<IDrawPage *> &getPagesList() = 0;
    // This lookup and getPageByID take the same argument types, so the compiler accepts an index
    // where an id is meant.
    virtual IDrawPage *getPageByIndex(int index, bool load) = 0;
    virtual IDrawPage *getPageByID(int id, bool load) = 0;
    virtual QSize getCurPageSize() = 0;
    // QSize holds whole numbers: a width of 1001 at zoom 0.75 would be 750.75, which does not fit.
    // Take the page size from getCurPageSize rather than dividing this one by the zoom.
    virtual QSize getViewPageSize() = 0;
    virtual float getViewZoom() = 0;
    virtual QString getCurCmdType() = 0;
    virtual QString getCurCmdSubType() = 0;
    virtual int getCurWorkMode() = 0;
    virtual bool isControlMode() = 0;
    virtual bool isWindowMode() = 0;
    virtual bool isFullScreenMode() = 0;
    virtual bool isAnnotationMode() = 0;
    virtual bool isDrawDirectMode() = 0;
    virtual bool isFirstPage() = 0;
    virtual bool isLastPage() = 0;
    virtual bool isCanAdjustPage() = 0;
    virtual bool isCanModifyPageBg() = 0;
    virtual bool isSelectArrow() = 0;
    virtual bool isSelectMultiArrow() = 0;
    virtual bool isSelectPen() = 0;
    virtual bool isSelectNormalPen() = 0;
    virtual bool isSelectTransPen() = 0;
    virtual bool isSelectBrushPen() = 0;
    virtual bool isSelectFlatPen() = 0;
    virtual bool isSelectFloodFill() = 0;
    virtual bool isSelectScrapeBrush() = 0;
    virtual bool isSelectScrapeArea() = 0;
    virtual bool isSelectBeeline() = 0;
    virtual bool isSelectShape() = 0;
    virtual bool isSelectRectangle() = 0;
    virtual bool isSelectEllipse() = 0;
    virtual bool isSelectCircle() = 0;
    virtual bool isSelectTriangle() = 0;
    virtual bool isSelectDiamond() = 0;
    virtual bool isSelectTrapezia() = 0;
    virtual bool isSelectParallelogram() = 0;
    virtual bool isSelectHexagon() = 0;
    virtual bool isSelectText() = 0;
    virtual bool isSelectEraser() = 0;
    virtual bool isSelectEraserBig() = 0;
    virtual bool isSelectEraserNormal() = 0;
    virtual bool isSelectEraserSmall() = 0;
    virtual bool isSelectEraserRect() = 0;
    virtual bool isSelectShapeRecoPen() = 0;
    virtual bool isSelectTexturePen() = 0;
    virtual bool isSelectSigil() = 0;
    // Keep each index with its own tool family when it picks a preset: there are six text presets
    // but three texture-pen presets, so 5 fits the first and not the second.
    virtual int getSelectPenIndex() = 0;
    virtual int getSelectBeelineIndex() = 0;
    virtual int getSelectTextIndex() = 0;
    virtual int getSelectTexturePenIndex() = 0;
    virtual int getSelectSigilIndex() = 0;
    virtual bool isPenWidthEnable() = 0;
    virtual bool isDashStyleEnable() = 0;
    virtual bool isLineCapEnable() = 0;
    virtual bool isColorEnable() = 0;
    virtual bool isFillColorEnable() = 0;
    virtual bool isOpacityEnable() = 0;
    // A plain float cannot say that no width applies; that answer comes separately, from
    // isPenWidthEnable.
    virtual float getCurPenWidth() = 0;
    virtual Qt::PenStyle getCurDashStyle() = 0;
    virtual LineCapStyle getCurLineStartCap() = 0;
    virtual LineCapStyle getCurLineEndCap() = 0;
    virtual QColor getCurPenColor() = 0;
    virtual QColor getNormalPenColor() = 0;
    virtual QColor getBrushPenColor() = 0;
    virtual QColor getFlatPenColor() = 0;
    virtual QColor getTransPenColor() = 0;
    virtual bool isGraphicFill() = 0;
    virtual QColor getCurFillColor() = 0;
    virtual float getCurOpacity() = 0;
    virtual bool isCanUndo() = 0;
    virtual bool isCanRedo() = 0;
    virtual bool isPageEmpty() = 0;
    virtual bool isLocked() = 0;
    virtual bool isGraphicsInFocus() = 0;
    virtual bool isScaleRegular() = 0;
    virtual bool isCanPaste() = 0;
    virtual bool isCanGroup() = 0;
    virtual bool isCanUngroup() = 0;
    virtual bool isCanTopLayer() = 0;
    virtual bool isCanBottomLayer() = 0;
    virtual bool isCanUpLayer() = 0;
    virtual bool isCanDownLayer() = 0;
    virtual bool isCanRotate() = 0;
    virtual bool isCanFlip() = 0;
    virtual bool isCanMirror() = 0;
    virtual bool isCanEditHyperLinker() = 0;
    // Asks by type name, so a graphic type without a query of its own can be tested without adding
    // a slot.
    virtual bool isSelectGraphicType(const QString &type) = 0;
    virtual bool isShowGrid() = 0;
    virtual bool isCanExtendPage() = 0;
    virtual bool isRunScreenShade() = 0;
    virtual bool isRunMagnifier() = 0;
    virtual bool isRunSpotLight() = 0;
    virtual bool isRunSoftKeyboard() = 0;
    virtual bool isRunCamera() = 0;
    virtual bool isRunCompasses() = 0;
    virtual bool isRunMovePage() = 0;
    virtual bool isCanBeDragged() = 0;
    virtual bool isReplaying() = 0;
    virtual bool isReplayPause() = 0;
    // Counting getPagesList as slot 0, this is slot 100. A query inserted before isSelectPen, slot
    // 20, would shift it and all later ones, and a host built with the old order would call the
    // wrong method.
    virtual bool isReplayState() = 0;
};

#endif // IUPDATEFACADE_H
