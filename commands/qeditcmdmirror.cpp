/*
 * Adds mirrored copies of the selected objects beside the originals, which stay as they are. The
 * first execute clones the selection, flips, shifts and turns the clones, and puts a twin of each
 * on the page. The command's own clones keep the finished result, so a later run puts twins on the
 * page without computing anything again.
 */
#include "qeditcmdmirror.h"

#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qeditcmdfocus.h"
#include "qreplayparam.h"

bool QEditCmdMirror::init(QCmdParam &param)
{
    QEditCommand::init(param);
    // The value -1 switches a direction on. Any other subtype changes neither field, and init()
    // still succeeds.
    if (param.m_strSubType == QLatin1String("h-mirror"))
        m_nHMirror = -1;
    else if (param.m_strSubType == QLatin1String("v-mirror"))
        m_nVMirror = -1;
    return true;
}

ICommandBase *QEditCmdMirror::clone()
{
    auto *copy = new QEditCmdMirror;
    copy->m_nHMirror = m_nHMirror;
    copy->m_nVMirror = m_nVMirror;
    cloneGraphicsInto(copy);
    return copy;
}

bool QEditCmdMirror::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    bool show = false;
    if (m_listGraphics.isEmpty()) {
        show = true;
        if (focus)
            focus->cloneGraphics(m_listGraphics, true);
        // Without a focus manager the list stays empty too, so the code below can use focus
        // unchecked.
        if (m_listGraphics.isEmpty())
            return false;
        m_rectUpdate = focus->getGraphicsBound(true);
        focus->clear();
        QPointF offset(0, 0);
        for (IGraphicBase *graphic : std::as_const(m_listGraphics)) {
            // The bound is taken before the object changes. A horizontal mirror of an object 120
            // wide moves it by 120 in x, a vertical one of an object 40 high by 40 in y. The
            // offset is set, not added up, for each object.
            const QRectF bound = graphic->getRotateBound();
            if (m_nHMirror == -1) {
                graphic->setHFlip(!graphic->isHFlip());
                offset.setX(bound.width());
            }
            if (m_nVMirror == -1) {
                graphic->setVFlip(!graphic->isVFlip());
                offset.setY(bound.height());
            }
            graphic->translate(offset);
            // Mirroring reverses the tilt: an object at 30 degrees is turned by -60 and ends at
            // -30.
            graphic->rotate(-2 * graphic->getRotateAngle());
            IGraphicBase *twin = graphic->clone();
            if (!twin)
                continue;
            // Numbered group-aware: a mirrored group's members get ids of their own, so no two
            // objects on the page share one after an ungroup.
            page->addGraphic(twin, true, true);
            focus->addFocusGraphic(twin);
            EditFocus::takeIds(graphic, twin);
        }
        m_rectUpdate = m_rectUpdate.united(focus->getGraphicsBound(true));
    } else {
        // The kept objects are already flipped and moved; flipping them again would undo the
        // mirror.
        putTwins(page, nullptr);
    }
    if (!m_rectUpdate.isEmpty()) {
        updateMemImage(engine);
        if (show && focus && !focus->isEmpty()) {
            engine->setCurGraphic(focus->getFirstFocusGraphic());
            EditFocus::drawFrames(focus, engine->getImage(), m_fViewZoom, nullptr);
        }
    }
    return true;
}

bool QEditCmdMirror::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    node->setWBCmdAttribute(QStringLiteral("flip"), QStringLiteral("%1,%2").arg(m_nHMirror).arg(m_nVMirror));
    saveGraphics(io, node);
    return true;
}

bool QEditCmdMirror::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    QString flip;
    if (!node->getWBCmdAttribute(QStringLiteral("flip"), flip))
        return false;
    // toInt() gives 0 for a part that is missing or no number, which leaves that direction off.
    m_nHMirror = flip.section(QLatin1Char(','), 0, 0).toInt(nullptr, 10);
    m_nVMirror = flip.section(QLatin1Char(','), 1, 1).toInt(nullptr, 10);
    readGraphics(io, node);
    return true;
}
