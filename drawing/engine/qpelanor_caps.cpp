// What can be done now (the host enables its controls by these answers) and the edit
// operations, each one command through executeCommand into the document history.
#include "iclipboardmgr.h"
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "qcmdparam.h"
#include "qcompasses.h"
#include "qpelanor.h"

#include <QHash>

namespace {

enum PropertyBit { WidthBit = 1, ColorBit = 2, FillBit = 4, OpacityBit = 8, DashBit = 16, CapBit = 32 };

bool overlaps(IGraphicBase *a, IGraphicBase *b)
{
    return a->getRotateBound().intersects(b->getRotateBound());
}

} // namespace

bool QPelanor::isSelectionLocked() const
{
    for (IGraphicBase *graphic : selectedGraphics())
        if (graphic && graphic->isLock())
            return true;
    return false;
}

bool QPelanor::isCanModifyPenWidth()
{
    for (const char *type : {"pen", "shape", "scrape-brush", "compasses", "shape-reco"})
        if (m_strCmdType == QLatin1String(type))
            return true;
    return isSelectionMode() && lastSelectedWith(WidthBit);
}

bool QPelanor::isCanModifyColor()
{
    if (m_strCmdSubType == QLatin1String("Texturepen"))
        return m_texturePen.bBorder; // a texture pen without a border has no colour to edit
    if (m_strCmdSubType == QLatin1String("scrape-area"))
        return false;
    for (const char *type : {"pen", "shape", "Flood", "compasses", "shape-reco"})
        if (m_strCmdType == QLatin1String(type))
            return true;
    if (m_strCmdSubType == QLatin1String("Flood"))
        return true;
    return isSelectionMode() && lastSelectedWith(ColorBit);
}

bool QPelanor::isCanModifyFill()
{
    if (m_strCmdType == QLatin1String("compasses"))
        return m_pCompasses && m_pCompasses->getDrawType() != 0;
    if (m_strCmdType == QLatin1String("shape-reco"))
        return true;
    if (m_strCmdSubType == QLatin1String("scrape-area"))
        return false;
    if (m_strCmdType == QLatin1String("shape") && m_strCmdSubType != QLatin1String("beeline"))
        return true;
    return isSelectionMode() && lastSelectedWith(FillBit);
}

bool QPelanor::isCanModifyOpacity()
{
    if (m_strCmdSubType == QLatin1String("transpen"))
        return true;
    for (const char *type : {"shape", "compasses", "flood", "shape-reco"})
        if (m_strCmdType == QLatin1String(type))
            return true;
    return isSelectionMode() && lastSelectedWith(OpacityBit);
}

bool QPelanor::isCanModifyLineCap()
{
    if (m_strCmdSubType == QLatin1String("beeline"))
        return true;
    return isSelectionMode() && lastSelectedWith(CapBit);
}

bool QPelanor::isCanModifyDashStyle()
{
    for (const char *type : {"shape", "compasses", "shape-reco"})
        if (m_strCmdType == QLatin1String(type))
            return true;
    return isSelectionMode() && lastSelectedWith(DashBit);
}

bool QPelanor::isLocked()
{
    return isSelectionLocked();
}

bool QPelanor::isCanGroup()
{
    return selectedGraphics().size() >= 2 && !isSelectionLocked();
}

bool QPelanor::isCanUngroup()
{
    return selectedGraphics().size() <= 1 && m_pCurGraphic && m_pCurGraphic->isGraphicType(QStringLiteral("group"))
        && !m_pCurGraphic->isLock();
}

bool QPelanor::isCanFlip()
{
    return !isSelectionLocked();
}

bool QPelanor::isCanMirror()
{
    return !isSelectionLocked();
}

bool QPelanor::isGraphicsInFocus()
{
    return m_pFocusGraphicsMgr && !m_pFocusGraphicsMgr->isEmpty();
}

bool QPelanor::isCanClone()
{
    return isGraphicsInFocus();
}

bool QPelanor::isScaleRegular()
{
    return m_pFocusGraphicsMgr && m_pFocusGraphicsMgr->isScaleRegular();
}

bool QPelanor::isCanEditHyperLinker()
{
    return m_pFocusGraphicsMgr && m_pFocusGraphicsMgr->getFocusCount() == 1;
}

bool QPelanor::isCanPaste()
{
    return m_pClipboardMgr && m_pClipboardMgr->isCanPaste();
}

bool QPelanor::isSelectGraphicType(const QString &type)
{
    return m_pCurGraphic && m_pCurGraphic->isGraphicType(type);
}

bool QPelanor::getGraphicHyperlink(tagHyperlink *link)
{
    return m_pCurGraphic && m_pCurGraphic->getHyperlink(link);
}

bool QPelanor::isGraphicFilled()
{
    if (m_strCmdType == QLatin1String("shape"))
        return m_shapProp.brush.bFill;
    if (isSelectionMode())
        return isGraphicsInFocus() && m_pCurGraphic && m_pCurGraphic->getFillColor() != QColor(Qt::transparent);
    return false;
}

// The four order queries answer exactly as the stacking commands plan their moves: the same
// walks, running limits and overlap test on the page as it stands. The host asks after nearly
// every action, so the page is walked once per call instead of once per selected id.
struct QPelanor::OrderSnapshot
{
    QList<int> ids; // selected, locked ones included, in selection order
    QList<int> positions; // of each selected id on the page; an id not on it stands at 0
    QList<IGraphicBase *> graphics; // of each selected id, or null
    QList<IGraphicBase *> page; // every graphic of the page, bottom first
};

bool QPelanor::takeOrderSnapshot(OrderSnapshot &snapshot) const
{
    if (!m_pFocusGraphicsMgr || !m_pCurPage || isSelectionLocked())
        return false;
    m_pFocusGraphicsMgr->getFocusGraphicsID(snapshot.ids, true);
    if (snapshot.ids.isEmpty())
        return false;
    m_pCurPage->getAllGraphics(snapshot.page, false);
    // One walk over the page finds every selected id; the lowest of equal ids wins, as the page
    // answers, and an id not on the page stands at 0.
    QHash<int, int> found;
    found.reserve(snapshot.ids.size());
    for (int id : std::as_const(snapshot.ids))
        found.insert(id, -1);
    int missing = int(found.size());
    for (int i = 0; i < snapshot.page.size() && missing > 0; ++i) {
        const auto it = found.find(snapshot.page.at(i)->getGraphicID());
        if (it != found.end() && it.value() < 0) {
            it.value() = i;
            --missing;
        }
    }
    for (int id : std::as_const(snapshot.ids)) {
        const int position = found.value(id);
        snapshot.positions.append(qMax(position, 0));
        // The page still finds the graphics of its title area.
        snapshot.graphics.append(position >= 0 ? snapshot.page.at(position) : m_pCurPage->getGraphic(id));
    }
    return true;
}

bool QPelanor::isCanTopLayer()
{
    OrderSnapshot s;
    if (!takeOrderSnapshot(s))
        return false;
    int target = int(s.page.size()) - 1;
    for (int k = s.positions.size() - 1; k >= 0; --k, --target)
        if (s.positions.at(k) < target)
            return true;
    return false;
}

bool QPelanor::isCanBottomLayer()
{
    OrderSnapshot s;
    if (!takeOrderSnapshot(s))
        return false;
    for (int k = 0; k < s.positions.size(); ++k)
        if (s.positions.at(k) > k)
            return true;
    return false;
}

bool QPelanor::isCanUpLayer()
{
    OrderSnapshot s;
    if (!takeOrderSnapshot(s))
        return false;
    const int n = int(s.page.size());
    int target = qMin(s.positions.last() + 1, n - 1);
    for (int k = s.positions.size() - 1; k >= 0; --k) {
        const int index = s.positions.at(k);
        IGraphicBase *graphic = s.graphics.at(k);
        if (index < target) {
            // The command skips an id it cannot find and keeps its target for the next one.
            if (!graphic)
                continue;
            for (int j = index; j <= target && j < n; ++j) {
                IGraphicBase *other = s.page.at(j);
                if (other->getGraphicID() != s.ids.at(k) && overlaps(other, graphic))
                    return true;
            }
        }
        --target;
    }
    return false;
}

bool QPelanor::isCanDownLayer()
{
    OrderSnapshot s;
    if (!takeOrderSnapshot(s))
        return false;
    const int n = int(s.page.size());
    int floor = 0;
    for (int k = 0; k < s.positions.size(); ++k) {
        const int index = s.positions.at(k);
        if (index <= floor) {
            ++floor;
            continue;
        }
        IGraphicBase *graphic = s.graphics.at(k);
        if (!graphic)
            continue;
        for (int j = qMin(index - 1, n - 1); j >= floor; --j) {
            IGraphicBase *other = s.page.at(j);
            if (other->getGraphicID() != s.ids.at(k) && overlaps(other, graphic))
                return true;
        }
        ++floor;
    }
    return false;
}

void QPelanor::runEditCommand(const QString &name, const QString &subType, bool nullData)
{
    QCmdParam param(this);
    param.m_strType = name;
    param.m_strSubType = subType;
    // The value slot is shared with the int: a stale one would be read as objects to insert.
    if (nullData)
        param.setData(nullptr);
    executeCommand(name, &param, 0);
}

void QPelanor::doCopy()
{
    runEditCommand(QStringLiteral("copy"), QStringLiteral("copy"), false);
}

void QPelanor::doCut()
{
    runEditCommand(QStringLiteral("cut"), QStringLiteral("cut"), false);
}

void QPelanor::doPaste()
{
    runEditCommand(QStringLiteral("paste"), QStringLiteral("paste"), true);
}

void QPelanor::doClone()
{
    runEditCommand(QStringLiteral("clone"), QStringLiteral("clone"), true);
}

void QPelanor::doDelete()
{
    runEditCommand(QStringLiteral("delete"), QStringLiteral("delete"), false);
}

void QPelanor::doLock()
{
    runEditCommand(QStringLiteral("lock"), QStringLiteral("lock"), false);
}

void QPelanor::doGroup()
{
    runEditCommand(QStringLiteral("group"), QStringLiteral("group"), false);
}

void QPelanor::doUngroup()
{
    runEditCommand(QStringLiteral("ungroup"), QStringLiteral("ungroup"), false);
}

void QPelanor::doTopOrder()
{
    runEditCommand(QStringLiteral("toporder"), QStringLiteral("toporder"), false);
}

void QPelanor::doBottomOrder()
{
    runEditCommand(QStringLiteral("bottomorer"), QStringLiteral("bottomorer"), false);
}

void QPelanor::doPrevOrder()
{
    runEditCommand(QStringLiteral("prevorder"), QStringLiteral("prevorder"), false);
}

void QPelanor::doNextOrder()
{
    runEditCommand(QStringLiteral("nextorder"), QStringLiteral("nextorder"), false);
}

void QPelanor::doFlipHorizonal()
{
    runEditCommand(QStringLiteral("filp"), QStringLiteral("h-flip"), false);
}

void QPelanor::doFlipVertical()
{
    runEditCommand(QStringLiteral("filp"), QStringLiteral("v-flip"), false);
}

void QPelanor::doMirrorHorizonal()
{
    runEditCommand(QStringLiteral("mirror"), QStringLiteral("h-mirror"), false);
}

void QPelanor::doMirrorVertical()
{
    runEditCommand(QStringLiteral("mirror"), QStringLiteral("v-mirror"), false);
}
