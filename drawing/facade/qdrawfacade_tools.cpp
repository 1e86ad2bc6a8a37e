// Tools chosen from the presets of the options manager.
#include "ibeelineoptions.h"
#include "ieraseroptions.h"
#include "ioptionsmgr.h"
#include "ipenoptions.h"
#include "istampoptions.h"
#include "itextoptions.h"
#include "itexturepenoptions.h"
#include "iuseroptions.h"
#include "qdrawfacade.h"
#include "qpelanor.h"
#include "tagerasernode.h"
#include "tagpennode.h"

#include <QCoreApplication>

namespace {

// Stops a missing list and negative indexes, so callers may pass -1. The upper bound is left to
// getPreset, and callers test the result for null.
template<typename T> T *presetOf(IPresetOptions<T> *list, int index)
{
    return list && index >= 0 ? list->getPreset(index) : nullptr;
}

} // namespace

// Presets hold paths relative to a user's folder. For user "u1" the path "a.png" becomes
// "<application folder>/Users/u1/a.png". Without user options the name is empty and the result
// holds "/Users//a.png".
QString QDrawFacade::userPresetPath(const QString &path)
{
    IUserOptions *user = m_pOptionsMgr ? m_pOptionsMgr->getUserOptions() : nullptr;
    const QString name = user ? user->getUserName() : QString();
    return QCoreApplication::applicationDirPath() + "/Users/" + name + "/" + path;
}

int QDrawFacade::getSelectPenIndex()
{
    return m_nSelPenIndex;
}

void QDrawFacade::setSpecialPenProp(const QString &name, const tagPen &pen)
{
    if (m_pPelanor)
        m_pPelanor->setSpecialPenProp(name, pen);
}

void QDrawFacade::selectArrow(const QString &subType)
{
    if (m_pPelanor)
        m_pPelanor->setCurCmdType("arrow", subType);
}

// The index picks the source: -1 goes back to the current pen, 0 to 7 are pen presets and 8 to 10
// texture pen presets. A higher index changes nothing.
void QDrawFacade::selectPen(int index)
{
    if (!m_pPelanor || !m_pOptionsMgr)
        return;
    // With no pen chosen yet there is nothing to go back to, so the first -1 becomes preset 0.
    if (index == -1 && m_nSelPenIndex == -1)
        index = 0;
    IPenOptions *pens = m_pOptionsMgr->getPenOptions();
    ITexturePenOptions *texturePens = m_pOptionsMgr->getTexturePenOptions();
    // Only the tool is switched. No preset is loaded, so this call does not overwrite the pen
    // properties held by the engine.
    if (index == -1) {
        m_pPelanor->setCurCmdType("pen", m_strCurPenName);
        return;
    }
    if (index <= 7) {
        const tagPenNode *preset = presetOf(pens, index);
        // Tested before anything is stored: a missing preset leaves the tool, the index and the
        // pen name as they were. An index below -1 also ends here.
        if (!preset)
            return;
        m_nSelPenIndex = index;
        m_strCurPenName = preset->strPenType;
        m_pPelanor->setCurCmdType("pen", preset->strPenType);
        m_pPelanor->setCurPenProp(preset->pen);
        return;
    }
    if (index <= 10) {
        // Texture presets count from 0 in their own list, so index 8 reads entry 0 and index 10
        // entry 2.
        const tagTexturePen *preset = presetOf(texturePens, index - 8);
        if (!preset)
            return;
        // The full path goes into a copy. Written into the preset itself, it would get the folder
        // put in front again at the next selection.
        tagTexturePen copy = *preset;
        copy.strTexture = userPresetPath(preset->strTexture);
        m_nSelPenIndex = index;
        m_strCurPenName = "Texturepen";
        m_pPelanor->setCurCmdType("pen", "Texturepen");
        m_pPelanor->setCurTexturePenProp(copy);
    }
}

// Switches the tool at once, even for a kind that has no preset here. The matching index is then
// remembered, so that getSelectPenIndex fits a pen chosen by name.
void QDrawFacade::selectPen(const QString &kind)
{
    if (!m_pPelanor)
        return;
    m_pPelanor->setCurCmdType("pen", kind);
    IPenOptions *pens = m_pOptionsMgr ? m_pOptionsMgr->getPenOptions() : nullptr;
    const QStringList kinds {"normalpen", "transpen", "brushpen", "flatpen"};
    // Runs parallel to kinds: "transpen" is at position 1 and so gives preset 4. A new kind needs
    // an entry in both lists at the same position.
    const int presetIndexes[] = {0, 4, 6, 7};
    const int which = kinds.indexOf(kind);
    if (which >= 0) {
        const int index = presetIndexes[which];
        if (const tagPenNode *preset = presetOf(pens, index)) {
            m_strCurPenName = preset->strPenType;
            // Preset properties are loaded only when no pen was chosen before. The index must
            // therefore be stored after this test, not before it.
            if (m_nSelPenIndex == -1)
                m_pPelanor->setCurPenProp(preset->pen);
        }
        m_nSelPenIndex = index;
    } else if (kind == "Texturepen") {
        ITexturePenOptions *texturePens = m_pOptionsMgr ? m_pOptionsMgr->getTexturePenOptions() : nullptr;
        if (const tagTexturePen *preset = presetOf(texturePens, 0)) {
            tagTexturePen copy = *preset;
            copy.strTexture = userPresetPath(preset->strTexture);
            m_strCurPenName = "Texturepen";
            if (m_nSelPenIndex == -1)
                m_pPelanor->setCurTexturePenProp(copy);
        }
        // In the numbering of selectPen(int), 8 is the first texture pen.
        m_nSelPenIndex = 8;
    }
}

// -1 keeps the remembered line and sends no properties, except on the first call, which takes
// preset 0. The index is remembered even if no preset is found, and the tool is switched either
// way.
void QDrawFacade::selectBeeline(int index)
{
    if (!m_pPelanor)
        return;
    if (index == -1 && m_nSelBeelineIndex == -1)
        index = 0;
    if (index != -1) {
        m_nSelBeelineIndex = index;
        IBeelineOptions *lines = m_pOptionsMgr ? m_pOptionsMgr->getBeelineOptions() : nullptr;
        if (const tagPen *preset = presetOf(lines, index))
            m_pPelanor->setCurBeelineProp(*preset);
    }
    m_pPelanor->setCurCmdType("shape", "beeline");
}

void QDrawFacade::selectShape(int index)
{
    if (!m_pPelanor)
        return;
    if (index == -1 && m_nSelShapeIndex == -1)
        index = 0;
    if (index != -1)
        m_nSelShapeIndex = index;
    static const char *const names[]
        = {"rectangle", "ellipse", "circle", "triangle", "diamond", "trapezia", "parallelogram", "hexagon"};
    // Keeps the lookup inside the eight names. An index of 9 selects "rectangle" and is remembered
    // as 0.
    if (m_nSelShapeIndex < 0 || m_nSelShapeIndex > 7)
        m_nSelShapeIndex = 0;
    m_pPelanor->setCurCmdType("shape", names[m_nSelShapeIndex]);
}

void QDrawFacade::selectEraser(const QString &subType, int index)
{
    if (!m_pPelanor)
        return;
    if (!subType.isEmpty())
        m_strCurEraserSubType = subType;
    // Neither a sub type nor an index was ever given, so preset 1 decides both the kind and the
    // size.
    if (m_strCurEraserSubType.isEmpty() && index == -1)
        index = 1;
    if (index != -1) {
        IEraserOptions *erasers = m_pOptionsMgr ? m_pOptionsMgr->getEraserOptions() : nullptr;
        if (const tagEraserNode *preset = presetOf(erasers, index)) {
            // The preset wins over the argument: with a sub type and a valid index both given, the
            // sub type stored in the preset is the one used.
            m_strCurEraserSubType = preset->strSubType;
            tagEraser eraser;
            eraser.nSize = preset->nSize;
            m_pPelanor->setCurEraserProp(eraser);
        }
    }
    m_pPelanor->setCurCmdType("erase", m_strCurEraserSubType);
}

void QDrawFacade::selectText(int index)
{
    if (!m_pPelanor)
        return;
    if (index == -1 && m_nSelTextIndex == -1)
        index = 0;
    if (index != -1) {
        m_nSelTextIndex = index;
        ITextOptions *texts = m_pOptionsMgr ? m_pOptionsMgr->getTextOptions() : nullptr;
        if (const tagText *preset = presetOf(texts, index))
            m_pPelanor->setCurTextProp(*preset);
    }
    m_pPelanor->setCurCmdType("text-input", "text");
}

void QDrawFacade::selectSpray()
{
    if (m_pPelanor)
        m_pPelanor->setCurCmdType("flood", "Flood");
}

// Takes 0 to 2 only; here -1 does not mean the last one used. A missing preset leaves the current
// tool and index untouched.
void QDrawFacade::selectStamp(int index)
{
    if (!m_pPelanor || index < 0 || index > 2)
        return;
    IStampOptions *stamps = m_pOptionsMgr ? m_pOptionsMgr->getStampOptions() : nullptr;
    const tagSigil *preset = presetOf(stamps, index);
    if (!preset)
        return;
    tagSigil copy = *preset;
    copy.strPath = userPresetPath(preset->strPath);
    m_nSelStampIndex = index;
    m_pPelanor->setCurCmdType("sigil", "sigil");
    m_pPelanor->setCurSigilProp(copy);
}

void QDrawFacade::selectRecoPen()
{
    if (m_pPelanor)
        m_pPelanor->setCurCmdType("shape-reco", "shape-reco");
}

// Works as a toggle. Switching off goes to the arrow, not to the tool that was in use before.
void QDrawFacade::selectMovePage()
{
    if (!m_pPelanor)
        return;
    if (m_pPelanor->getCurCmdSubType() == "hand")
        m_pPelanor->setCurCmdType("arrow", "arrow");
    else
        m_pPelanor->setCurCmdType("hand", "hand");
}

void QDrawFacade::selectMagnifier()
{
    if (!m_pPelanor)
        return;
    if (m_pPelanor->getCurCmdSubType() == "Magnifier")
        m_pPelanor->setCurCmdType("arrow", "arrow");
    else
        m_pPelanor->setCurCmdType("Magnifier", "Magnifier");
}

// Keeps pens and lines visible when the background changes. Only colours exactly equal to the one
// that would vanish are swapped, so a red pen stays red; preset 0 is the exception.
void QDrawFacade::onAdjustBgColor(QColor background)
{
    if (!m_pPelanor)
        return;
    // Perceived brightness from 0 to 255 with the usual luma weights. For (200, 100, 50) it is
    // 59.8 + 58.7 + 5.7 = 124.2, just under the limit, so the contrast colour is white.
    const float y
        = (0.299f * float(background.red()) + 0.587f * float(background.green())) + 0.114f * float(background.blue());
    // The comparisons below include alpha, so a half transparent black or white is not taken for
    // either of these.
    const QColor black(0, 0, 0, 255);
    const QColor white(255, 255, 255, 255);
    const QColor contrast = y > 125.0f ? black : white;
    const QColor opposite = y > 125.0f ? white : black;
    IPenOptions *pens = m_pOptionsMgr ? m_pOptionsMgr->getPenOptions() : nullptr;

    // Read, changed and written back as a whole, so the other pen properties survive the change of
    // colour.
    tagPen pen;
    m_pPelanor->getCurPenProp(pen);
    if (pen.color == opposite) {
        pen.color = contrast;
        m_pPelanor->setCurPenProp(pen);
    }
    // The preset is changed through a copy and setPreset. pens needs no test of its own: with a
    // null list presetOf returns null and the lambda leaves early.
    auto adjustPreset = [&](int index, bool always) {
        const tagPenNode *preset = presetOf(pens, index);
        if (!preset || (!always && preset->pen.color != opposite))
            return;
        tagPenNode copy = *preset;
        copy.pen.color = contrast;
        pens->setPreset(index, &copy, false);
    };
    auto adjustEnginePen = [&](const QString &name) {
        tagPen special;
        m_pPelanor->getSpecialPenProp(name, special);
        if (special.color == opposite) {
            special.color = contrast;
            m_pPelanor->setSpecialPenProp(name, special);
        }
    };
    // Preset 0 takes the contrast colour whatever it had before. Presets 6 and 7, the brush and
    // flat pens of selectPen, change only if they would vanish.
    adjustPreset(0, true);
    adjustEnginePen("brushpen");
    adjustPreset(6, false);
    adjustEnginePen("flatpen");
    adjustPreset(7, false);
    tagShap shap;
    m_pPelanor->getCurShapeProp(shap);
    if (shap.pen.color == opposite) {
        shap.pen.color = contrast;
        m_pPelanor->setCurShapeProp(shap);
    }
    IBeelineOptions *lines = m_pOptionsMgr ? m_pOptionsMgr->getBeelineOptions() : nullptr;
    if (lines) {
        // The list holds pointers that this method must delete. They have to live until
        // writePresets has run, and nothing may use them after qDeleteAll.
        QList<tagPen *> copies;
        lines->readPresets(copies);
        for (tagPen *line : std::as_const(copies)) {
            if (line->color == opposite)
                line->color = contrast;
        }
        lines->writePresets(copies, false);
        qDeleteAll(copies);
    }
}
