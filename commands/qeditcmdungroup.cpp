/*
 * Replaces a group on the page by its members and rebuilds the group on undo. Transform carries
 * the geometry: bake works it into a member and unbake takes it out again. The first execution,
 * known by m_nGroupId being -1, picks the group from the selection; later ones use the stored id.
 * execute records the transform and the member ids, and unexecute depends on both. replay does the
 * same dissolving on the temporary page, but keeps its values local.
 */
#include "qeditcmdungroup.h"

#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "isombrix.h"
#include "qcommandio.h"
#include "qeditcmdfocus.h"
#include "qpagelookup.h"
#include "qreplayparam.h"
#include "xmlstream/xmlnumbers.h"

namespace {
// Only a group with at least one member can be dissolved; anything else stays as it is.
bool isGroupWithMembers(IGraphicBase *graphic)
{
    if (!graphic || !graphic->isGraphicSubType(QStringLiteral("group")))
        return false;
    QList<IGraphicBase *> members;
    graphic->invoke(103, &members, 0);
    return !members.isEmpty();
}
} // namespace

// Has to run while the group is still alive, so callers read the transform before they release it.
QEditCmdUngroup::Transform QEditCmdUngroup::Transform::of(IGraphicBase *group)
{
    Transform t;
    t.center = group->getGraphicBound().center();
    t.translate = group->getTranslate();
    t.scale = group->getScaleRate();
    t.angle = group->getRotateAngle();
    t.hFlip = group->isHFlip();
    t.vFlip = group->isVFlip();
    return t;
}

bool QEditCmdUngroup::Transform::isIdentity() const
{
    // The centre is left out, because it has no effect without a mirror, scale or rotation.
    return translate == QPointF(0, 0) && scale == QSizeF(1, 1) && !hFlip && !vFlip && angle == 0.0f;
}

// Translation, mirror about the group's centre, scale and rotation about it. A mirror is
// toggled on the member, not set, and a single mirror turns the member's own angle the other
// way, so a member that was mirrored or rotated inside the group keeps its look.
void QEditCmdUngroup::Transform::bake(IGraphicBase *member) const
{
    member->translate(translate);
    // Measured after the translation. With the group's centre at x 100 and the member's at 30, a
    // horizontal mirror shifts it by 140 to 170, the same distance on the other side.
    const QPointF c = member->getGraphicBound().center();
    QPointF d(0, 0);
    if (hFlip) {
        d.setX(2 * (center.x() - c.x()));
        member->setHFlip(!member->isHFlip());
    }
    if (vFlip) {
        d.setY(2 * (center.y() - c.y()));
        member->setVFlip(!member->isVFlip());
    }
    // One mirror turns 30 degrees into -30 by rotating -60. Two mirrors together equal a half turn
    // about the centre and leave the angle's direction alone, so they need no correction.
    if (hFlip != vFlip)
        member->rotate(-2 * member->getRotateAngle());
    member->translate(d);
    member->scaleAt(center, scale);
    if (angle != 0.0f)
        member->rotateAt(center, angle);
}

// Undoes bake in reverse: rotation, then scale, then mirror and translation in one shift. With the
// centre at x 100, a translation of 10 and a mirror, a member at 170 moves by -10 - 140 to 20,
// where it stood before bake.
void QEditCmdUngroup::Transform::unbake(IGraphicBase *member) const
{
    if (angle != 0.0f)
        member->rotateAt(center, -angle);
    // A zero factor has no inverse, so the scaling is then skipped on both axes rather than
    // dividing by zero.
    if (scale.width() != 0 && scale.height() != 0)
        member->scaleAt(center, QSizeF(1 / scale.width(), 1 / scale.height()));
    QPointF d = -translate;
    const QPointF c = member->getGraphicBound().center();
    if (hFlip)
        d.setX(d.x() + 2 * (center.x() - c.x()));
    if (vFlip)
        d.setY(d.y() + 2 * (center.y() - c.y()));
    member->translate(d);
    if (hFlip != vFlip)
        member->rotate(-2 * member->getRotateAngle());
    if (hFlip)
        member->setHFlip(!member->isHFlip());
    if (vFlip)
        member->setVFlip(!member->isVFlip());
}

QEditCmdUngroup::Transform QEditCmdUngroup::transform() const
{
    Transform t;
    t.center = m_pointCenter;
    t.translate = m_pointTranslate;
    t.scale = m_sizeScale;
    t.hFlip = m_bHFlip;
    t.vFlip = m_bVFlip;
    t.angle = m_fRotateAngle;
    return t;
}

// Counterpart of transform(). A value added to Transform must be added to both, as clone, execute
// and unexecute pass the fields through them.
void QEditCmdUngroup::setTransform(const Transform &t)
{
    m_pointCenter = t.center;
    m_pointTranslate = t.translate;
    m_sizeScale = t.scale;
    m_bHFlip = t.hFlip;
    m_bVFlip = t.vFlip;
    m_fRotateAngle = t.angle;
}

void QEditCmdUngroup::release()
{
    m_listGraphicsId.clear();
    // The object destroys itself, so it must come from new, and the caller's pointer is invalid
    // afterwards.
    delete this;
}

ICommandBase *QEditCmdUngroup::clone()
{
    auto *copy = new QEditCmdUngroup;
    copy->m_nGroupId = m_nGroupId;
    copy->m_listGraphicsId = m_listGraphicsId;
    copy->setTransform(transform());
    return copy;
}

bool QEditCmdUngroup::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    const bool first = m_nGroupId == -1;
    if (first) {
        QList<int> selection;
        if (focus)
            focus->getFocusGraphicsID(selection, true);
        // Also covers a missing selection manager, so focus can be used without a check from here
        // on in this branch.
        if (selection.isEmpty())
            return false;
        if (!isGroupWithMembers(page->getGraphic(selection.first())))
            return false;
        // Stored only after the check, so a refused first attempt leaves -1 and the command can
        // still pick a group later. Of several selected objects only the first id counts.
        m_nGroupId = selection.first();
        m_rectUpdate = focus->getGraphicsBound(true);
        focus->clear();
    } else if (!isGroupWithMembers(page->getGraphic(m_nGroupId))) {
        return false;
    }
    IGraphicBase *group = page->removeGraphic(m_nGroupId);
    if (!group)
        return false;
    setTransform(Transform::of(group));
    QList<IGraphicBase *> members;
    // Fetched with 1, not the 0 used for the check, because the members are used after the group
    // is released just below.
    group->invoke(103, &members, 1);
    group->release();
    // The current graphic may be the group just released, so the pointer is dropped.
    engine->setCurGraphic(nullptr);
    if (members.isEmpty())
        return false;
    m_listGraphicsId.clear();
    const Transform t = transform();
    for (IGraphicBase *member : std::as_const(members)) {
        t.bake(member);
        page->addGraphic(member, false, false);
        m_listGraphicsId.append(member->getGraphicID());
        if (first && focus)
            focus->addFocusGraphic(member);
    }
    // On a redo the rectangle is still empty, so neither image nor selection is touched here.
    if (first && !m_rectUpdate.isEmpty()) {
        updateMemImage(engine);
        engine->setCurGraphic(focus->getFirstFocusGraphic());
        EditFocus::drawFrames(focus, engine->getImage(), m_fViewZoom, nullptr);
    }
    return true;
}

bool QEditCmdUngroup::unexecute(IPelanor *engine, void *, unsigned int)
{
    ISombrix *sombrix = engine ? engine->getSombrix() : nullptr;
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    IGraphicBase *group = sombrix ? sombrix->newGraphic(QStringLiteral("group")) : nullptr;
    if (!group)
        return false;
    // The new group takes the old id, so that a redo finds it under m_nGroupId.
    group->setGraphicID(m_nGroupId);
    if (m_bHFlip)
        group->setHFlip(true);
    if (m_bVFlip)
        group->setVFlip(true);
    group->translate(m_pointTranslate);
    group->scaleByRate(m_sizeScale);
    group->rotate(m_fRotateAngle);
    const Transform t = transform();
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    QList<IGraphicBase *> members;
    const QList<IGraphicBase *> taken = PageLookup(page).takeAll(m_listGraphicsId);
    // takeAll answers in the order of the ids, with null for one that is no longer on the page;
    // such a member is left out of the group.
    for (int k = 0; k < m_listGraphicsId.size(); ++k) {
        const int id = m_listGraphicsId.at(k);
        IGraphicBase *member = taken.at(k);
        if (!member)
            continue;
        if (focus)
            focus->removeFocusGraphic(id);
        // The group applies its transform to its members again, so it has to come out of each one
        // or it would count twice.
        t.unbake(member);
        members.append(member);
    }
    // With no member left there is nothing to group, so the new group is released and never
    // reaches the page.
    if (members.isEmpty()) {
        group->release();
        return false;
    }
    if (engine->getCurGraphic() && members.contains(engine->getCurGraphic()))
        engine->setCurGraphic(nullptr);
    group->invoke(102, &members, 0);
    page->addGraphic(group, false, false);
    return true;
}

void QEditCmdUngroup::replay(QReplayParam *replay, QList<int> *ids)
{
    // A null ids list means no filter; otherwise the step runs only if the group's id is listed.
    if (!replay || replay->isStop() || (ids && !ids->contains(m_nGroupId)) || !replay->getTempPage())
        return;
    IDrawPage *page = replay->getTempPage();
    IGraphicBase *group = page->removeGraphic(m_nGroupId);
    if (!group)
        return;
    // Working values of the replay: the command's own fields stay as they are.
    const Transform t = Transform::of(group);
    QList<IGraphicBase *> members;
    group->invoke(103, &members, 1);
    group->release();
    for (IGraphicBase *member : std::as_const(members)) {
        t.bake(member);
        page->addGraphic(member, false, false);
    }
    replay->delay(0);
}

bool QEditCmdUngroup::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    node->setWBCmdAttribute(QStringLiteral("gid"), m_nGroupId);
    // A packaged node carries the id alone. That is enough for execute, which reads the transform
    // and the members from the group itself.
    if (io->nFlags & IO_PACKAGED)
        return true;
    if (!transform().isIdentity())
        node->setTransform(m_pointTranslate, m_sizeScale, m_fRotateAngle, m_bHFlip, m_bVFlip, m_pointCenter);
    node->setWBCmdAttribute(QStringLiteral("points"),
        xmlFixed(m_pointCenter.x(), 2) + QStringLiteral(", ") + xmlFixed(m_pointCenter.y(), 2));
    IWBCmd *g = node->newWBCmd(QStringLiteral("g"));
    if (!g)
        return false;
    if (!m_listGraphicsId.isEmpty())
        g->setListGraphicsId(m_listGraphicsId);
    g->release();
    return true;
}

bool QEditCmdUngroup::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    int groupId = 0;
    if (!node->getWBCmdAttribute(QStringLiteral("gid"), groupId))
        return false;
    m_nGroupId = groupId;
    // Without a stored transform the fields return to the identity, matching save, which leaves an
    // identity out.
    if (!node->getTransform(m_pointTranslate, m_sizeScale, m_fRotateAngle, m_bHFlip, m_bVFlip)) {
        m_pointTranslate = QPointF(0, 0);
        m_sizeScale = QSizeF(1, 1);
        m_fRotateAngle = 0.0f;
        m_bHFlip = false;
        m_bVFlip = false;
    }
    QString points;
    if (node->getWBCmdAttribute(QStringLiteral("points"), points)) {
        m_pointCenter = QPointF(EditFocus::numberAt(points, 0), EditFocus::numberAt(points, 1));
    }
    m_listGraphicsId.clear();
    if (IWBCmd *g = node->getWBCmd(QStringLiteral("g"))) {
        g->getListGraphicsId(m_listGraphicsId);
        g->release();
    }
    return true;
}
