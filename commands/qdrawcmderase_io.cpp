// The erase command in the page record and in replays.
#include "qdrawcmderase.h"

#include "idrawpage.h"
#include "igraphicbase.h"
#include "qcommandio.h"
#include "qreplayframe.h"
#include "qreplayparam.h"

namespace {

bool saveGroup(tagIoParam *io, IWBCmd *node, const QString &name, const QList<IGraphicBase *> &graphics)
{
    IWBCmd *group = node->newWBCmd(name);
    if (!group)
        return false;
    bool ok = true;
    for (IGraphicBase *graphic : graphics)
        ok = CommandIo::saveObject(io, group, graphic) && ok;
    group->release();
    return ok;
}

// Appends the objects found in the named group to the list; a missing group adds nothing.
void readGroup(tagIoParam *io, IWBCmd *node, const QString &name, QList<IGraphicBase *> &graphics)
{
    IWBCmd *group = node->getWBCmd(name);
    if (!group)
        return;
    for (IWBObject *element = group->getFirstWBObject(); element; element = group->getNextWBObject()) {
        // An object the factory cannot make is skipped.
        if (IGraphicBase *graphic = CommandIo::readObject(io, element))
            graphics.append(graphic);
        // The loop owns each element it is handed, so it releases it whether or not a graphic came
        // out of it.
        element->release();
    }
    group->release();
}

} // namespace

bool QDrawCmdErase::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node || !QDrawCommand::save(io))
        return false;
    if (!m_listOrder.isEmpty())
        node->setIntList(QStringLiteral("order"), m_listOrder);
    if (!m_listGraphicsId.isEmpty())
        node->setListGraphicsId(m_listGraphicsId);
    bool ok = true;
    // A packaged record carries no "bank" group, so reading it back leaves the old graphics empty.
    if (!m_listOldGraphics.isEmpty() && !(io->nFlags & IO_PACKAGED))
        ok = saveGroup(io, node, QStringLiteral("bank"), m_listOldGraphics);
    // saveGroup stands before "&& ok" so that the new graphics are still written after the bank
    // has failed, while the failure stays in the result. saveGroup treats its objects the same
    // way.
    if (!m_listNewGraphics.isEmpty())
        ok = saveGroup(io, node, QStringLiteral("new"), m_listNewGraphics) && ok;
    return ok;
}

bool QDrawCmdErase::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->getIntList(QStringLiteral("order"), m_listOrder);
    node->getIntList(QStringLiteral("gid"), m_listGraphicsId);
    // readGroup only appends, so both lists must be emptied first or a second read would mix two
    // records.
    releaseAll(m_listOldGraphics);
    releaseAll(m_listNewGraphics);
    readGroup(io, node, QStringLiteral("bank"), m_listOldGraphics);
    readGroup(io, node, QStringLiteral("new"), m_listNewGraphics);
    return true;
}

void QDrawCmdErase::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!replay || replay->isStop() || !replay->getTempPage())
        return;
    IDrawPage *page = replay->getTempPage();
    // The replay thread keeps its own dirty rectangle.
    QRectF area(0, 0, 0, 0);
    for (int id : std::as_const(m_listGraphicsId)) {
        // A null ids means no filter; otherwise an id outside it is left on the page.
        if (page->isTopicGraphic(id) || (ids && !ids->contains(id)))
            continue;
        // Asked before the removal, while the graphic still has a place in the page; putBack gets
        // this index for the replacement.
        const int index = page->getGraphicIndex(id);
        if (IGraphicBase *removed = page->removeGraphic(id)) {
            // The bound must be read before release, which may free the graphic.
            area = area.united(removed->getRotateBound());
            removed->release();
        }
        for (IGraphicBase *after : std::as_const(m_listNewGraphics)) {
            if (after->getGraphicID() != id)
                continue;
            // The page gets a clone, so the command keeps its own graphic for a further replay. An
            // id without a match in the new list is simply erased.
            IGraphicBase *copy = after->clone();
            if (putBack(page, index, copy))
                area = area.united(copy->getRotateBound());
            break;
        }
    }
    area.adjust(-50, -50, 50, 50);
    ReplayFrame::paintAndPost(replay, area, m_pPelanor);
    replay->delay(500);
}
