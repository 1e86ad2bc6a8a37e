/*
 * Lets a test decide what an update facade reports by writing entries into two public hash tables,
 * one for yes/no queries and one for indexes. Macros generate the overrides, and each override
 * looks itself up under its own method name. The lookup happens on every call, so an entry changed
 * between two calls shows in the next answer.
 */
#ifndef FAKEUPDATEFACADE_H
#define FAKEUPDATEFACADE_H

#include "stubfacadebase.h"

#include <QHash>

// An update facade whose every query answers from a table the test fills: false and -1 for
// anything not set.
class FakeUpdateFacade : public StubUpdateFacadeBase
{
public:
    // Keys are the exact method names: answers["isCanUndo"] = true makes isCanUndo() return true.
    // A misspelt key goes unnoticed and the query keeps answering false.
    QHash<QString, bool> answers;
    QHash<QString, int> numbers;

// The # turns the method name into the key's text, so the two cannot drift apart. With override, a
// name the base class does not declare as virtual fails to compile.
#define FAKE_BOOL(name)                                                                                                \
    bool name() override                                                                                               \
    {                                                                                                                  \
        return answers.value(QStringLiteral(#name));                                                                   \
    }
// The default is spelled out because a missing int would otherwise read as 0, the same as an entry
// set to 0.
#define FAKE_INT(name)                                                                                                 \
    int name() override                                                                                                \
    {                                                                                                                  \
        return numbers.value(QStringLiteral(#name), -1);                                                               \
    }
    // The answers are independent of each other: setting isSelectEraserBig leaves isSelectEraser
    // false, so a test sets each one it needs.
    FAKE_BOOL(isFirstPage)
    FAKE_BOOL(isLastPage)
    FAKE_BOOL(isSelectArrow)
    FAKE_BOOL(isSelectMultiArrow)
    FAKE_BOOL(isSelectPen)
    FAKE_BOOL(isSelectNormalPen)
    FAKE_BOOL(isSelectTransPen)
    FAKE_BOOL(isSelectBrushPen)
    FAKE_BOOL(isSelectFlatPen)
    FAKE_BOOL(isSelectFloodFill)
    FAKE_BOOL(isSelectScrapeBrush)
    FAKE_BOOL(isSelectScrapeArea)
    FAKE_BOOL(isSelectBeeline)
    FAKE_BOOL(isSelectShape)
    FAKE_BOOL(isSelectRectangle)
    FAKE_BOOL(isSelectEllipse)
    FAKE_BOOL(isSelectCircle)
    FAKE_BOOL(isSelectTriangle)
    FAKE_BOOL(isSelectDiamond)
    FAKE_BOOL(isSelectTrapezia)
    FAKE_BOOL(isSelectParallelogram)
    FAKE_BOOL(isSelectHexagon)
    FAKE_BOOL(isSelectText)
    FAKE_BOOL(isSelectEraser)
    FAKE_BOOL(isSelectEraserBig)
    FAKE_BOOL(isSelectEraserNormal)
    FAKE_BOOL(isSelectEraserSmall)
    FAKE_BOOL(isSelectEraserRect)
    FAKE_BOOL(isSelectShapeRecoPen)
    FAKE_BOOL(isSelectTexturePen)
    FAKE_BOOL(isSelectSigil)
    FAKE_INT(getSelectPenIndex)
    FAKE_INT(getSelectBeelineIndex)
    FAKE_INT(getSelectTextIndex)
    FAKE_INT(getSelectSigilIndex)
    FAKE_BOOL(isPenWidthEnable)
    FAKE_BOOL(isDashStyleEnable)
    FAKE_BOOL(isLineCapEnable)
    FAKE_BOOL(isColorEnable)
    FAKE_BOOL(isFillColorEnable)
    FAKE_BOOL(isOpacityEnable)
    FAKE_BOOL(isCanUndo)
    FAKE_BOOL(isCanRedo)
    FAKE_BOOL(isPageEmpty)
    FAKE_BOOL(isLocked)
    FAKE_BOOL(isGraphicsInFocus)
    FAKE_BOOL(isScaleRegular)
    FAKE_BOOL(isCanPaste)
    FAKE_BOOL(isCanGroup)
    FAKE_BOOL(isCanUngroup)
    FAKE_BOOL(isCanTopLayer)
    FAKE_BOOL(isCanBottomLayer)
    FAKE_BOOL(isCanUpLayer)
    FAKE_BOOL(isCanDownLayer)
    FAKE_BOOL(isCanFlip)
    FAKE_BOOL(isCanMirror)
    FAKE_BOOL(isCanEditHyperLinker)
    FAKE_BOOL(isShowGrid)
    FAKE_BOOL(isRunMagnifier)
    FAKE_BOOL(isRunCompasses)
    FAKE_BOOL(isRunMovePage)
#undef FAKE_BOOL
#undef FAKE_INT
};

#endif // FAKEUPDATEFACADE_H
