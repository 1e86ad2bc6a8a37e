/*
 * Stands in for the program's state, so that code which asks an IUpdateFacade can be tested
 * without a drawing core behind it. A test writes values into a public hash, and an overridden
 * method looks up its own name there and converts the stored QVariant to its return type. The hash
 * is read afresh on every such call, so a changed entry counts from the next question on, and no
 * signal tells the asking code to look again. The page lookups are the exception: they ignore the
 * hash and report that there are no pages.
 */
#ifndef FAKEUPDATEFACADE_H
#define FAKEUPDATEFACADE_H

// An update facade that answers every question from a table the test fills: a name without an
// answer gives false, 0, an invalid colour or an empty list.

#include "iupdatefacade.h"

#include <QHash>
#include <QVariant>

// The override keyword makes the compiler catch a method renamed in the interface, but the key
// inside the method is plain text, so both must be changed together, along with the tests that
// fill it. A new pure virtual method in the interface needs an override here too, or the class can
// no longer be instantiated.
class FakeUpdateFacade : public IUpdateFacade
{
public:
    // The key is the exact, case-sensitive method name, without parentheses: answers["isCanUndo"]
    // = true makes isCanUndo() return true. A misspelt key raises no error; the method just goes
    // on giving its default. Lookups use value(), which does not insert missing keys, so the hash
    // holds just what the test put in, and removing an entry brings the default back.
    QHash<QString, QVariant> answers;

    // Returns a reference, so the list has to be a member that outlives the call; the reference is
    // valid as long as this object is.
    const QList<IDrawPage *> &getPagesList() override { return m_pages; }
    // Null for any index, which agrees with the empty page list: callers see a document with no
    // page to fetch, whatever the hash says.
    IDrawPage *getPageByIndex(int /*index*/, bool /*load*/) override { return nullptr; }
    IDrawPage *getPageByID(int /*id*/, bool /*load*/) override { return nullptr; }
    // Without an answer this is a default QSize, which is -1 by -1 and not 0 by 0: isValid() is
    // false and isEmpty() is true. Store a QSize; text such as "800x600" does not convert and
    // gives the same invalid size.
    QSize getCurPageSize() override { return answers.value(QStringLiteral("getCurPageSize")).toSize(); }
    QSize getViewPageSize() override { return answers.value(QStringLiteral("getViewPageSize")).toSize(); }
    // The default is 0, not a neutral 1, so a test whose code scales by the zoom must set one. A
    // stored double such as 1.5 converts to float.
    float getViewZoom() override { return answers.value(QStringLiteral("getViewZoom")).toFloat(); }
    QString getCurCmdType() override { return answers.value(QStringLiteral("getCurCmdType")).toString(); }
    QString getCurCmdSubType() override { return answers.value(QStringLiteral("getCurCmdSubType")).toString(); }
    // The mode number and the mode flags below are separate entries and nothing keeps them in
    // step: by default no mode flag is true, and a test can just as well set several at once.
    int getCurWorkMode() override { return answers.value(QStringLiteral("getCurWorkMode")).toInt(); }
    bool isControlMode() override { return answers.value(QStringLiteral("isControlMode")).toBool(); }
    bool isWindowMode() override { return answers.value(QStringLiteral("isWindowMode")).toBool(); }
    bool isFullScreenMode() override { return answers.value(QStringLiteral("isFullScreenMode")).toBool(); }
    bool isAnnotationMode() override { return answers.value(QStringLiteral("isAnnotationMode")).toBool(); }
    bool isDrawDirectMode() override { return answers.value(QStringLiteral("isDrawDirectMode")).toBool(); }
    // First and last are independent too. With an empty hash the current page is neither; a
    // document of a single page needs both entries set to true.
    bool isFirstPage() override { return answers.value(QStringLiteral("isFirstPage")).toBool(); }
    bool isLastPage() override { return answers.value(QStringLiteral("isLastPage")).toBool(); }
    bool isCanAdjustPage() override { return answers.value(QStringLiteral("isCanAdjustPage")).toBool(); }
    bool isCanModifyPageBg() override { return answers.value(QStringLiteral("isCanModifyPageBg")).toBool(); }
    bool isSelectArrow() override { return answers.value(QStringLiteral("isSelectArrow")).toBool(); }
    bool isSelectMultiArrow() override { return answers.value(QStringLiteral("isSelectMultiArrow")).toBool(); }
    // The tool flags are not derived from getCurCmdType() or from each other. Setting
    // isSelectNormalPen leaves isSelectPen false, so a test sets each flag that the code under
    // test asks for.
    bool isSelectPen() override { return answers.value(QStringLiteral("isSelectPen")).toBool(); }
    bool isSelectNormalPen() override { return answers.value(QStringLiteral("isSelectNormalPen")).toBool(); }
    bool isSelectTransPen() override { return answers.value(QStringLiteral("isSelectTransPen")).toBool(); }
    bool isSelectBrushPen() override { return answers.value(QStringLiteral("isSelectBrushPen")).toBool(); }
    bool isSelectFlatPen() override { return answers.value(QStringLiteral("isSelectFlatPen")).toBool(); }
    bool isSelectFloodFill() override { return answers.value(QStringLiteral("isSelectFloodFill")).toBool(); }
    bool isSelectScrapeBrush() override { return answers.value(QStringLiteral("isSelectScrapeBrush")).toBool(); }
    bool isSelectScrapeArea() override { return answers.value(QStringLiteral("isSelectScrapeArea")).toBool(); }
    bool isSelectBeeline() override { return answers.value(QStringLiteral("isSelectBeeline")).toBool(); }
    bool isSelectShape() override { return answers.value(QStringLiteral("isSelectShape")).toBool(); }
    bool isSelectRectangle() override { return answers.value(QStringLiteral("isSelectRectangle")).toBool(); }
    bool isSelectEllipse() override { return answers.value(QStringLiteral("isSelectEllipse")).toBool(); }
    bool isSelectCircle() override { return answers.value(QStringLiteral("isSelectCircle")).toBool(); }
    bool isSelectTriangle() override { return answers.value(QStringLiteral("isSelectTriangle")).toBool(); }
    bool isSelectDiamond() override { return answers.value(QStringLiteral("isSelectDiamond")).toBool(); }
    bool isSelectTrapezia() override { return answers.value(QStringLiteral("isSelectTrapezia")).toBool(); }
    bool isSelectParallelogram() override { return answers.value(QStringLiteral("isSelectParallelogram")).toBool(); }
    bool isSelectHexagon() override { return answers.value(QStringLiteral("isSelectHexagon")).toBool(); }
    bool isSelectText() override { return answers.value(QStringLiteral("isSelectText")).toBool(); }
    bool isSelectEraser() override { return answers.value(QStringLiteral("isSelectEraser")).toBool(); }
    bool isSelectEraserBig() override { return answers.value(QStringLiteral("isSelectEraserBig")).toBool(); }
    bool isSelectEraserNormal() override { return answers.value(QStringLiteral("isSelectEraserNormal")).toBool(); }
    bool isSelectEraserSmall() override { return answers.value(QStringLiteral("isSelectEraserSmall")).toBool(); }
    bool isSelectEraserRect() override { return answers.value(QStringLiteral("isSelectEraserRect")).toBool(); }
    bool isSelectShapeRecoPen() override { return answers.value(QStringLiteral("isSelectShapeRecoPen")).toBool(); }
    bool isSelectTexturePen() override { return answers.value(QStringLiteral("isSelectTexturePen")).toBool(); }
    bool isSelectSigil() override { return answers.value(QStringLiteral("isSelectSigil")).toBool(); }
    // An index of 0 can mean a stored 0 or no answer at all; the caller cannot tell them apart. A
    // test that checks that an index is passed on should therefore use another value, such as 2.
    int getSelectPenIndex() override { return answers.value(QStringLiteral("getSelectPenIndex")).toInt(); }
    int getSelectBeelineIndex() override { return answers.value(QStringLiteral("getSelectBeelineIndex")).toInt(); }
    int getSelectTextIndex() override { return answers.value(QStringLiteral("getSelectTextIndex")).toInt(); }
    int getSelectTexturePenIndex() override
    {
        return answers.value(QStringLiteral("getSelectTexturePenIndex")).toInt();
    }
    int getSelectSigilIndex() override { return answers.value(QStringLiteral("getSelectSigilIndex")).toInt(); }
    bool isPenWidthEnable() override { return answers.value(QStringLiteral("isPenWidthEnable")).toBool(); }
    bool isDashStyleEnable() override { return answers.value(QStringLiteral("isDashStyleEnable")).toBool(); }
    bool isLineCapEnable() override { return answers.value(QStringLiteral("isLineCapEnable")).toBool(); }
    bool isColorEnable() override { return answers.value(QStringLiteral("isColorEnable")).toBool(); }
    bool isFillColorEnable() override { return answers.value(QStringLiteral("isFillColorEnable")).toBool(); }
    bool isOpacityEnable() override { return answers.value(QStringLiteral("isOpacityEnable")).toBool(); }
    float getCurPenWidth() override { return answers.value(QStringLiteral("getCurPenWidth")).toFloat(); }
    Qt::PenStyle getCurDashStyle() override
    {
        // The style is stored as its number and cast back without a range check:
        // int(Qt::DashLine), which is 2, comes back as Qt::DashLine. The default 0 is Qt::NoPen,
        // not a solid line, so a test that expects a solid line has to store 1.
        return Qt::PenStyle(answers.value(QStringLiteral("getCurDashStyle")).toInt());
    }
    LineCapStyle getCurLineStartCap() override
    {
        // Same cast as for the dash style, with a missing answer giving the LineCapStyle whose
        // value is 0. The start and the end of the line have their own keys, so one can be set
        // without the other.
        return LineCapStyle(answers.value(QStringLiteral("getCurLineStartCap")).toInt());
    }
    LineCapStyle getCurLineEndCap() override
    {
        return LineCapStyle(answers.value(QStringLiteral("getCurLineEndCap")).toInt());
    }
    // QVariant belongs to QtCore and has no toColor(), hence value<QColor>(). A missing answer is
    // an invalid colour whose components read as black, so only isValid() tells it from a stored
    // black. The colour of the current pen is its own entry and does not follow the colours of the
    // single pens below.
    QColor getCurPenColor() override { return answers.value(QStringLiteral("getCurPenColor")).value<QColor>(); }
    QColor getNormalPenColor() override { return answers.value(QStringLiteral("getNormalPenColor")).value<QColor>(); }
    QColor getBrushPenColor() override { return answers.value(QStringLiteral("getBrushPenColor")).value<QColor>(); }
    QColor getFlatPenColor() override { return answers.value(QStringLiteral("getFlatPenColor")).value<QColor>(); }
    QColor getTransPenColor() override { return answers.value(QStringLiteral("getTransPenColor")).value<QColor>(); }
    bool isGraphicFill() override { return answers.value(QStringLiteral("isGraphicFill")).toBool(); }
    QColor getCurFillColor() override { return answers.value(QStringLiteral("getCurFillColor")).value<QColor>(); }
    // Without an answer the opacity is 0, not full.
    float getCurOpacity() override { return answers.value(QStringLiteral("getCurOpacity")).toFloat(); }
    bool isCanUndo() override { return answers.value(QStringLiteral("isCanUndo")).toBool(); }
    bool isCanRedo() override { return answers.value(QStringLiteral("isCanRedo")).toBool(); }
    bool isPageEmpty() override { return answers.value(QStringLiteral("isPageEmpty")).toBool(); }
    bool isLocked() override { return answers.value(QStringLiteral("isLocked")).toBool(); }
    bool isGraphicsInFocus() override { return answers.value(QStringLiteral("isGraphicsInFocus")).toBool(); }
    bool isScaleRegular() override { return answers.value(QStringLiteral("isScaleRegular")).toBool(); }
    bool isCanPaste() override { return answers.value(QStringLiteral("isCanPaste")).toBool(); }
    bool isCanGroup() override { return answers.value(QStringLiteral("isCanGroup")).toBool(); }
    bool isCanUngroup() override { return answers.value(QStringLiteral("isCanUngroup")).toBool(); }
    bool isCanTopLayer() override { return answers.value(QStringLiteral("isCanTopLayer")).toBool(); }
    bool isCanBottomLayer() override { return answers.value(QStringLiteral("isCanBottomLayer")).toBool(); }
    bool isCanUpLayer() override { return answers.value(QStringLiteral("isCanUpLayer")).toBool(); }
    bool isCanDownLayer() override { return answers.value(QStringLiteral("isCanDownLayer")).toBool(); }
    bool isCanRotate() override { return answers.value(QStringLiteral("isCanRotate")).toBool(); }
    bool isCanFlip() override { return answers.value(QStringLiteral("isCanFlip")).toBool(); }
    bool isCanMirror() override { return answers.value(QStringLiteral("isCanMirror")).toBool(); }
    bool isCanEditHyperLinker() override { return answers.value(QStringLiteral("isCanEditHyperLinker")).toBool(); }
    bool isSelectGraphicType(const QString & /*type*/) override
    {
        // The type asked for is ignored, so one stored answer holds for every type: with true, the
        // selection seems to be of all types at once. A test that needs yes for one type and no
        // for another cannot get it from this table.
        return answers.value(QStringLiteral("isSelectGraphicType")).toBool();
    }
    bool isShowGrid() override { return answers.value(QStringLiteral("isShowGrid")).toBool(); }
    bool isCanExtendPage() override { return answers.value(QStringLiteral("isCanExtendPage")).toBool(); }
    bool isRunScreenShade() override { return answers.value(QStringLiteral("isRunScreenShade")).toBool(); }
    bool isRunMagnifier() override { return answers.value(QStringLiteral("isRunMagnifier")).toBool(); }
    bool isRunSpotLight() override { return answers.value(QStringLiteral("isRunSpotLight")).toBool(); }
    bool isRunSoftKeyboard() override { return answers.value(QStringLiteral("isRunSoftKeyboard")).toBool(); }
    bool isRunCamera() override { return answers.value(QStringLiteral("isRunCamera")).toBool(); }
    bool isRunCompasses() override { return answers.value(QStringLiteral("isRunCompasses")).toBool(); }
    bool isRunMovePage() override { return answers.value(QStringLiteral("isRunMovePage")).toBool(); }
    bool isCanBeDragged() override { return answers.value(QStringLiteral("isCanBeDragged")).toBool(); }
    // The replay flags are separate entries; a paused replay is whatever combination the test
    // stores, as none of them implies another.
    bool isReplaying() override { return answers.value(QStringLiteral("isReplaying")).toBool(); }
    bool isReplayPause() override { return answers.value(QStringLiteral("isReplayPause")).toBool(); }
    bool isReplayState() override { return answers.value(QStringLiteral("isReplayState")).toBool(); }

private:
    // Nothing in the class adds to this list, so it stays empty; it is there to give
    // getPagesList() an object to refer to.
    QList<IDrawPage *> m_pages;
};

#endif // FAKEUPDATEFACADE_H
