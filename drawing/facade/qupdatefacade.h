/*
 * Declares the questioning side of the drawing facade: the host asks through IUpdateFacade, and
 * the answers are read through two pointers handed in at construction. The object owns neither of
 * them. It is meant to be created with new, told through setEngine when the engine changes or goes
 * away, and ended with release. The methods can only test the engine pointer for null, so
 * setEngine(nullptr) has to come before the first question asked after the engine is destroyed.
 */
#ifndef QUPDATEFACADE_H
#define QUPDATEFACADE_H

#include "iupdatefacade.h"

// Only pointers to these two are held here, so their names are enough; the .cpp includes the full
// headers.
class QDrawFacade;
class QPelanor;

// Answers the host's questions about the current tool and what can be done, from the engine
// and from the presets the drawing facade remembers. It changes nothing.
class QUpdateFacade : public IUpdateFacade
{
public:
    // Stores the pointers without using them, so either may be null and the engine may be set
    // later.
    QUpdateFacade(QDrawFacade *facade, QPelanor *engine) : m_pDrawFacade(facade), m_pPelanor(engine) { }
    virtual ~QUpdateFacade() = default;
    // No copies: setEngine reaches one object only, and a copy would keep pointing to an engine
    // that is gone.
    QUpdateFacade(const QUpdateFacade &) = delete;
    QUpdateFacade &operator=(const QUpdateFacade &) = delete;

    // Returns a reference to the list, not a copy, so it shows the engine's later changes and must
    // not be kept beyond the engine's life.
    const QList<IDrawPage *> &getPagesList() override;
    IDrawPage *getPageByIndex(int index, bool load) override;
    IDrawPage *getPageByID(int id, bool load) override;
    QSize getCurPageSize() override;
    QSize getViewPageSize() override;
    float getViewZoom() override;
    QString getCurCmdType() override;
    QString getCurCmdSubType() override;
    int getCurWorkMode() override;
    bool isControlMode() override;
    bool isWindowMode() override;
    bool isFullScreenMode() override;
    bool isAnnotationMode() override;
    bool isDrawDirectMode() override;
    bool isFirstPage() override;
    bool isLastPage() override;
    bool isCanAdjustPage() override;
    bool isCanModifyPageBg() override;
    bool isSelectArrow() override;
    bool isSelectMultiArrow() override;
    bool isSelectPen() override;
    bool isSelectNormalPen() override;
    bool isSelectTransPen() override;
    bool isSelectBrushPen() override;
    bool isSelectFlatPen() override;
    bool isSelectFloodFill() override;
    bool isSelectScrapeBrush() override;
    bool isSelectScrapeArea() override;
    bool isSelectBeeline() override;
    bool isSelectShape() override;
    bool isSelectRectangle() override;
    bool isSelectEllipse() override;
    bool isSelectCircle() override;
    bool isSelectTriangle() override;
    bool isSelectDiamond() override;
    bool isSelectTrapezia() override;
    bool isSelectParallelogram() override;
    bool isSelectHexagon() override;
    bool isSelectText() override;
    bool isSelectEraser() override;
    bool isSelectEraserBig() override;
    bool isSelectEraserNormal() override;
    bool isSelectEraserSmall() override;
    bool isSelectEraserRect() override;
    bool isSelectShapeRecoPen() override;
    bool isSelectTexturePen() override;
    bool isSelectSigil() override;
    // The index questions go to the drawing facade, except getSelectTexturePenIndex, which is a
    // constant.
    int getSelectPenIndex() override;
    int getSelectBeelineIndex() override;
    int getSelectTextIndex() override;
    int getSelectTexturePenIndex() override;
    int getSelectSigilIndex() override;
    bool isPenWidthEnable() override;
    bool isDashStyleEnable() override;
    bool isLineCapEnable() override;
    bool isColorEnable() override;
    bool isFillColorEnable() override;
    bool isOpacityEnable() override;
    float getCurPenWidth() override;
    Qt::PenStyle getCurDashStyle() override;
    LineCapStyle getCurLineStartCap() override;
    LineCapStyle getCurLineEndCap() override;
    QColor getCurPenColor() override;
    QColor getNormalPenColor() override;
    QColor getBrushPenColor() override;
    QColor getFlatPenColor() override;
    QColor getTransPenColor() override;
    bool isGraphicFill() override;
    QColor getCurFillColor() override;
    float getCurOpacity() override;
    bool isCanUndo() override;
    bool isCanRedo() override;
    bool isPageEmpty() override;
    bool isLocked() override;
    bool isGraphicsInFocus() override;
    bool isScaleRegular() override;
    bool isCanPaste() override;
    bool isCanGroup() override;
    bool isCanUngroup() override;
    bool isCanTopLayer() override;
    bool isCanBottomLayer() override;
    bool isCanUpLayer() override;
    bool isCanDownLayer() override;
    bool isCanRotate() override;
    bool isCanFlip() override;
    bool isCanMirror() override;
    bool isCanEditHyperLinker() override;
    bool isSelectGraphicType(const QString &type) override;
    bool isShowGrid() override;
    bool isCanExtendPage() override;
    bool isRunScreenShade() override;
    bool isRunMagnifier() override;
    bool isRunSpotLight() override;
    bool isRunSoftKeyboard() override;
    bool isRunCamera() override;
    bool isRunCompasses() override;
    bool isRunMovePage() override;
    bool isCanBeDragged() override;
    // The three replay questions read one state number of the engine: running, paused, or either.
    bool isReplaying() override;
    bool isReplayPause() override;
    bool isReplayState() override;

    // Deletes the object itself, so it must have been created with new, must be released once
    // only, and must not be touched afterwards.
    void release() { delete this; }
    // The drawing facade forgets its engine when it is released; so does this one.
    void setEngine(QPelanor *engine) { m_pPelanor = engine; }

private:
    // Not owned, and without a setter: it stays as given at construction, so the facade must live
    // as long as the index questions are asked.
    QDrawFacade *m_pDrawFacade;
    // Not owned. Null means no engine, and the methods that use it test for that first.
    QPelanor *m_pPelanor;
};

#endif // QUPDATEFACADE_H
