// Line width, dash style, line ends, pen colour, fill colour and opacity: on the selection as one
// undoable "modify-prop" step with the arrow tool, on the tool's stored record otherwise.
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "qbasefunctions.h"
#include "qcmdparam.h"
#include "qcompasses.h"
#include "qpelanor.h"
#include "safenumbers.h"

namespace {

// Bits of IGraphicBase::getCanModifyItems.
enum PropertyBit { WidthBit = 1, ColorBit = 2, FillBit = 4, OpacityBit = 8, DashBit = 16, CapBit = 32 };

// A colour with new red, green and blue but the alpha it had.
void setRgbKeepAlpha(QColor &target, const QColor &color)
{
    // The old alpha is read first because the assignment on the next line replaces the whole
    // colour, alpha included.
    const int alpha = target.alpha();
    target = color;
    target.setAlpha(alpha);
}

} // namespace

// The tests run in order, and the command type "pen" or "shape" decides before any subtype is
// looked at. Type "shape" with subtype "beeline" gives Beeline, and with any other subtype gives
// Shape. Compasses is answered only while m_pCompasses is set, so code that has seen this kind
// uses that pointer without testing it again.
QPelanor::ToolKind QPelanor::toolKind() const
{
    if (m_strCmdType == QLatin1String("pen"))
        return ToolKind::Pen;
    if (m_strCmdType == QLatin1String("shape"))
        return m_strCmdSubType == QLatin1String("beeline") ? ToolKind::Beeline : ToolKind::Shape;
    if (m_strCmdSubType == QLatin1String("Flood"))
        return ToolKind::Flood;
    if (m_strCmdSubType == QLatin1String("scrape-area"))
        return ToolKind::ScrapeArea;
    if (m_strCmdSubType == QLatin1String("scrape-brush"))
        return ToolKind::ScrapeBrush;
    // Without the compasses widget the compasses tool has nothing to change.
    if (m_strCmdSubType == QLatin1String("compasses"))
        return m_pCompasses ? ToolKind::Compasses : ToolKind::None;
    if (m_strCmdType == QLatin1String("shape-reco"))
        return ToolKind::Reco;
    return ToolKind::None;
}

// The result points at the stored member itself, so writing through it changes what the tool will
// draw with next. A subtype that is not in this list gives null, which each caller tests for.
tagPen *QPelanor::toolPen()
{
    if (m_strCmdSubType == QLatin1String("normalpen"))
        return &m_penNormal;
    if (m_strCmdSubType == QLatin1String("transpen"))
        return &m_penTrans;
    if (m_strCmdSubType == QLatin1String("brushpen"))
        return &m_penBrush;
    if (m_strCmdSubType == QLatin1String("flatpen"))
        return &m_penFlat;
    if (m_strCmdSubType == QLatin1String("Texturepen"))
        return &m_texturePen.pen;
    return nullptr;
}

// The whole m_shapProp is handed over, not just the changed value, so it must be updated before
// this call. For other tools the call does nothing, which lets the setters use it in branches
// shared by several kinds.
void QPelanor::tellCompasses()
{
    if (m_pCompasses && toolKind() == ToolKind::Compasses)
        m_pCompasses->SetProp(&m_shapProp);
}

// Shape and Compasses share m_shapProp, so a colour or width set with one tool is also the stored
// value of the other. The recognition pen has a record of its own.
tagShap *QPelanor::toolShape()
{
    switch (toolKind()) {
    case ToolKind::Shape:
    case ToolKind::Compasses: // the compasses draw with the shape properties
        return &m_shapProp;
    case ToolKind::Reco:
        return &m_shapReco;
    default:
        return nullptr;
    }
}

// Never null for Beeline, Shape, Compasses and Reco, which is why callers that have checked for
// these kinds dereference the result directly. For the remaining kinds it is null, and callers
// that arrive through a default branch must test it.
tagPen *QPelanor::toolShapePen()
{
    if (toolKind() == ToolKind::Beeline)
        return &m_penBeeline;
    tagShap *shap = toolShape();
    return shap ? &shap->pen : nullptr;
}

// Without a focus manager the list is simply empty, so the getters fall through to their defaults.
QList<IGraphicBase *> QPelanor::selectedGraphics() const
{
    QList<IGraphicBase *> list;
    if (m_pFocusGraphicsMgr)
        m_pFocusGraphicsMgr->getFocusGraphics(list, true);
    return list;
}

// Walks the selection from its end and returns the first object whose modify bits include the
// wanted one. With three objects selected, the last of them without FillBit, the fill colour shown
// is that of the second if it has the bit. Null entries are skipped, and a null result makes each
// getter answer its default.
IGraphicBase *QPelanor::lastSelectedWith(int bit) const
{
    const QList<IGraphicBase *> list = selectedGraphics();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (*it && ((*it)->getCanModifyItems() & bit))
            return *it;
    return nullptr;
}

// Shared by all the setters in selection mode: the attribute name travels as the subtype and the
// value as one int, so colours and opacity have to be packed or scaled by the caller first. An
// empty selection returns before a command is run, so it leaves no undo step.
void QPelanor::modifySelection(const QString &attribute, int value)
{
    if (!m_pFocusGraphicsMgr || m_pFocusGraphicsMgr->isEmpty())
        return;
    QCmdParam param(this);
    param.m_strSubType = attribute;
    param.setIntValue(value);
    executeCommand(QStringLiteral("modify-prop"), &param, 0);
}

// The return value is 0 on both paths and tells the caller nothing. On the selection the width
// travels as an int, so the fraction of a width such as 2.5 cannot survive; a tool's pen stores
// the float as it is.
float QPelanor::setPenWidth(float width)
{
    if (isSelectionMode()) {
        modifySelection(QStringLiteral("stroke-width"), SafeNumbers::toInt(width));
        return 0.0f;
    }
    switch (toolKind()) {
    case ToolKind::Pen:
        if (tagPen *pen = toolPen())
            pen->fWidth = width;
        break;
    case ToolKind::ScrapeBrush:
        m_scrapeBrush.nSize = SafeNumbers::toInt(width);
        break;
    // Flood, ScrapeArea and None also land here. For them toolShapePen gives null and
    // tellCompasses does nothing, so the width is ignored.
    default:
        if (tagPen *pen = toolShapePen())
            pen->fWidth = width;
        tellCompasses();
        break;
    }
    return 0.0f;
}

// More than a plain read: with a pen tool it also drops m_pCurGraphic. Adding a call to it
// elsewhere therefore has an effect on the stroke state.
float QPelanor::getPenWidth()
{
    if (isSelectionMode()) {
        IGraphicBase *graphic = lastSelectedWith(WidthBit);
        return graphic ? graphic->getPenWidth() : 0.0f;
    }
    switch (toolKind()) {
    case ToolKind::Pen: {
        // The host asks after each stroke; the next stroke starts a graphic of its own.
        m_pCurGraphic = nullptr;
        const tagPen *pen = toolPen();
        return pen ? pen->fWidth : 0.0f;
    }
    case ToolKind::ScrapeBrush:
        return float(m_scrapeBrush.nSize);
    // The compasses are asked directly rather than through m_shapProp, so the answer is what the
    // widget currently holds.
    case ToolKind::Compasses:
        return m_pCompasses->getPenWidth();
    default: {
        const tagPen *pen = toolShapePen();
        return pen ? pen->fWidth : 0.0f;
    }
    }
}

// Pen tools have no stored dash style: toolShapePen is null for them and the call changes nothing,
// though 1 is still returned.
int QPelanor::setPenStyle(Qt::PenStyle style)
{
    if (isSelectionMode()) {
        modifySelection(QStringLiteral("stroke-dasharray"), int(style));
        return 1;
    }
    if (tagPen *pen = toolShapePen())
        pen->nPenStyle = int(style);
    tellCompasses();
    return 1;
}

// Solid is the answer whenever there is nothing to ask: no selected object with DashBit, or a tool
// without a shape pen.
Qt::PenStyle QPelanor::getPenStyle()
{
    if (isSelectionMode()) {
        IGraphicBase *graphic = lastSelectedWith(DashBit);
        return graphic ? graphic->getPenStyle() : Qt::SolidLine;
    }
    if (toolKind() == ToolKind::Compasses)
        return m_pCompasses->getPenStyle();
    const tagPen *pen = toolShapePen();
    return pen ? Qt::PenStyle(pen->nPenStyle) : Qt::SolidLine;
}

int QPelanor::setStartCapStyle(LineCapStyle cap)
{
    if (isSelectionMode()) {
        modifySelection(QStringLiteral("marker-start"), int(cap));
        return 0;
    }
    // Only the line and shape tools have line ends.
    const ToolKind kind = toolKind();
    // These two kinds always have a shape pen, so the pointer needs no test. Compasses and Reco
    // have one too but are left out on purpose of this check, and their stored cap stays as it
    // was.
    if (kind == ToolKind::Beeline || kind == ToolKind::Shape)
        toolShapePen()->nStartCap = int(cap);
    return 0;
}

LineCapStyle QPelanor::getStartCapStyle()
{
    if (isSelectionMode()) {
        IGraphicBase *graphic = lastSelectedWith(CapBit);
        return graphic ? graphic->getStartCapStyle() : CAP_NONE;
    }
    const ToolKind kind = toolKind();
    if (kind == ToolKind::Beeline || kind == ToolKind::Shape)
        return LineCapStyle(toolShapePen()->nStartCap);
    return CAP_NONE;
}

int QPelanor::setEndCapStyle(LineCapStyle cap)
{
    if (isSelectionMode()) {
        modifySelection(QStringLiteral("marker-end"), int(cap));
        return 0;
    }
    const ToolKind kind = toolKind();
    if (kind == ToolKind::Beeline || kind == ToolKind::Shape)
        toolShapePen()->nEndCap = int(cap);
    return 0;
}

LineCapStyle QPelanor::getEndCapStyle()
{
    if (isSelectionMode()) {
        IGraphicBase *graphic = lastSelectedWith(CapBit);
        return graphic ? graphic->getEndCapStyle() : CAP_NONE;
    }
    const ToolKind kind = toolKind();
    if (kind == ToolKind::Beeline || kind == ToolKind::Shape)
        return LineCapStyle(toolShapePen()->nEndCap);
    return CAP_NONE;
}

// The returned black is a constant, not the previous or the new colour. What happens to the alpha
// differs by tool, because opacity is stored in the alpha of these same colours.
QColor QPelanor::setPenColor(QColor color)
{
    if (isSelectionMode()) {
        modifySelection(QStringLiteral("stroke"), QBaseFunctions::packColor(color));
        return QColor(Qt::black);
    }
    switch (toolKind()) {
    case ToolKind::Pen:
        m_pCurGraphic = nullptr;
        if (tagPen *pen = toolPen()) {
            // The transparent pen keeps its own see-through alpha.
            if (pen == &m_penTrans)
                setRgbKeepAlpha(pen->color, color);
            else
                pen->color = color;
        }
        break;
    case ToolKind::Beeline:
    case ToolKind::Shape:
        // The line and shape tools keep their alpha, so a pen made half transparent by setOpacity
        // stays so when an opaque red is chosen.
        setRgbKeepAlpha(toolShapePen()->color, color);
        break;
    case ToolKind::Flood:
        setRgbKeepAlpha(m_brushFlood.fillColor, color);
        break;
    case ToolKind::ScrapeArea:
        m_brushScrapeArea.fillColor = color;
        break;
    case ToolKind::Compasses:
    case ToolKind::Reco:
        // Here the colour is taken whole, so its alpha replaces an opacity set earlier.
        toolShapePen()->color = color;
        tellCompasses();
        break;
    default:
        break;
    }
    return QColor(Qt::black);
}

QColor QPelanor::getPenColor()
{
    if (isSelectionMode()) {
        IGraphicBase *graphic = lastSelectedWith(ColorBit);
        return graphic ? graphic->getPenColor() : QColor(Qt::black);
    }
    switch (toolKind()) {
    case ToolKind::Pen: {
        const tagPen *pen = toolPen();
        return pen ? pen->color : QColor(Qt::black);
    }
    case ToolKind::Flood:
        return m_brushFlood.fillColor;
    case ToolKind::ScrapeArea:
    case ToolKind::ScrapeBrush:
    case ToolKind::None:
        return QColor(Qt::black);
    case ToolKind::Compasses:
        return m_pCompasses->getPenColor();
    // Only Beeline, Shape and Reco can reach this branch, and each has a shape pen.
    default: // line, shape, recognition pen
        return toolShapePen()->color;
    }
}

QColor QPelanor::setFillColor(QColor color, bool fill)
{
    if (isSelectionMode()) {
        // The host passes Qt::transparent for "no fill", which packs to 0.
        modifySelection(QStringLiteral("fill"), QBaseFunctions::packColor(color));
        return QColor(Qt::white);
    }
    // Both conditions must hold for a fill. The comparison covers all components, so only black
    // with alpha 0 equals Qt::transparent; a red with alpha 0 still counts as filled.
    const bool filled = fill && color != QColor(Qt::transparent);
    switch (toolKind()) {
    case ToolKind::Shape:
        m_shapProp.brush.bFill = filled;
        m_shapProp.brush.fillColor = color;
        // Fills follow the pen's opacity.
        m_shapProp.brush.fillColor.setAlpha(m_shapProp.pen.color.alpha());
        break;
    case ToolKind::ScrapeArea:
        m_brushScrapeArea.bFill = filled;
        m_brushScrapeArea.fillColor = color;
        break;
    case ToolKind::Compasses:
        // Arcs have no fill; only sectors take one.
        if (m_pCompasses->getDrawType() != 0) {
            m_shapProp.brush.bFill = filled;
            m_shapProp.brush.fillColor = color;
            tellCompasses();
        }
        break;
    case ToolKind::Reco:
        m_shapReco.brush.bFill = filled;
        m_shapReco.brush.fillColor = color;
        break;
    default:
        break;
    }
    return QColor(Qt::white);
}

// For the Shape tool "no fill" is kept in bFill beside the colour, so the flag has to be turned
// back into transparent here for the host.
QColor QPelanor::getFillColor()
{
    if (isSelectionMode()) {
        IGraphicBase *graphic = lastSelectedWith(FillBit);
        return graphic ? graphic->getFillColor() : QColor(Qt::transparent);
    }
    switch (toolKind()) {
    case ToolKind::Shape:
        return m_shapProp.brush.bFill ? m_shapProp.brush.fillColor : QColor(Qt::transparent);
    case ToolKind::Reco:
        return m_shapReco.brush.fillColor;
    case ToolKind::Compasses:
        return m_pCompasses->getDrawType() != 0 ? m_pCompasses->getBrushColor() : QColor(Qt::transparent);
    default:
        return QColor(Qt::transparent);
    }
}

// Opacity runs from 0 to 1. For the selection it is scaled to 0 to 255 to fit the command's int,
// so 0.2 is sent as 51; for a tool it goes straight into the alpha of the stored colour. The
// return value is a constant.
float QPelanor::setOpacity(float opacity)
{
    if (isSelectionMode()) {
        modifySelection(QStringLiteral("opacity"), SafeNumbers::toInt(255.0f * opacity));
        return 1.0f;
    }
    switch (toolKind()) {
    case ToolKind::Pen:
        m_pCurGraphic = nullptr;
        // Only the transparent pen has an opacity of its own.
        if (m_strCmdSubType == QLatin1String("transpen"))
            m_penTrans.color.setAlphaF(opacity);
        break;
    case ToolKind::Beeline:
        m_penBeeline.color.setAlphaF(opacity);
        break;
    case ToolKind::Shape:
    case ToolKind::Compasses:
    case ToolKind::Reco: {
        tagShap *shap = toolShape();
        shap->pen.color.setAlphaF(opacity);
        // An unfilled brush is left alone, so a stored transparent colour does not gain an alpha.
        // When the Shape tool is filled later, setFillColor copies the pen's alpha to the fill.
        if (shap->brush.bFill)
            shap->brush.fillColor.setAlphaF(opacity);
        tellCompasses();
        break;
    }
    case ToolKind::Flood:
        m_brushFlood.fillColor.setAlphaF(opacity);
        break;
    default:
        break;
    }
    return 1.0f;
}

// The counterpart of setOpacity: the value is read back from the alpha of the colour that
// setOpacity writes. Pens other than "transpen", and tools without an opacity, answer fully
// opaque.
float QPelanor::getOpacity()
{
    if (isSelectionMode()) {
        IGraphicBase *graphic = lastSelectedWith(OpacityBit);
        return graphic ? graphic->getOpacity() : 1.0f;
    }
    switch (toolKind()) {
    case ToolKind::Pen:
        return m_strCmdSubType == QLatin1String("transpen") ? float(m_penTrans.color.alphaF()) : 1.0f;
    case ToolKind::Flood:
        return float(m_brushFlood.fillColor.alphaF());
    case ToolKind::Compasses:
        return m_pCompasses->getOpacity();
    case ToolKind::Beeline:
    case ToolKind::Shape:
    case ToolKind::Reco:
        return float(toolShapePen()->color.alphaF());
    default:
        return 1.0f;
    }
}
