/*
 * Gives one object a link and can give back the link it had before. init() copies the new link
 * from the caller and the old one from the current object; execute and replay apply the first,
 * undo the second. Both copies belong to the command, and a null pointer stands for no link. The
 * object is remembered by id, which stays -1 until the first execute, so redo and undo look it up
 * on the page afresh.
 */
#include "qeditcmdhyperlink.h"

#include "idrawdoc.h"
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "iresmgr.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qeditcmdfocus.h"
#include "qreplayparam.h"
#include "sharedtypes.h"
#include "storedlink.h"

namespace {
tagHyperlink *copyOf(const tagHyperlink *link)
{
    return link ? new tagHyperlink(*link) : nullptr;
}
} // namespace

bool QEditCmdHyperlink::init(QCmdParam &param)
{
    QEditCommand::init(param);
    delete m_pNewLink;
    m_pNewLink = copyOf(static_cast<tagHyperlink *>(param.getData()));
    // The target of an attachment is brought to one form, the scheme followed by the stored name.
    // A prefix already there is cut off first, so it is not doubled, and without a document the
    // path itself stays as the name.
    if (m_pNewLink && m_pNewLink->nKind == 4) {
        const QString scheme = StoredLink::attachmentScheme();
        const QString &target = m_pNewLink->strTarget;
        const QString path = target.startsWith(scheme) ? target.mid(scheme.size()) : target;
        QString stored = path;
        if (IDrawDoc *doc = m_pPelanor ? m_pPelanor->getDrawDoc() : nullptr)
            doc->queryResource(path, stored, RES_ATTACHMENT);
        m_pNewLink->strTarget = scheme + stored;
    }
    IGraphicBase *graphic = m_pPelanor ? m_pPelanor->getCurGraphic() : nullptr;
    if (!graphic)
        return false;
    // On a fresh command the old link stays null when the object has none, and undo then passes
    // that null on.
    tagHyperlink old;
    if (graphic->getHyperlink(&old)) {
        delete m_pOldLink;
        m_pOldLink = new tagHyperlink(old);
    }
    return true;
}

void QEditCmdHyperlink::release()
{
    delete m_pOldLink;
    delete m_pNewLink;
    m_pOldLink = nullptr;
    m_pNewLink = nullptr;
    delete this;
}

// Both links are copied deeply, since release() deletes them in each command separately.
ICommandBase *QEditCmdHyperlink::clone()
{
    auto *copy = new QEditCmdHyperlink;
    copy->m_nGraphicId = m_nGraphicId;
    copy->m_pOldLink = copyOf(m_pOldLink);
    copy->m_pNewLink = copyOf(m_pNewLink);
    return copy;
}

bool QEditCmdHyperlink::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    IGraphicBase *graphic = nullptr;
    // The first run works on the engine's current object and makes it the only selected one. The
    // rectangle joins the frames before and after that change, so that frames of objects no longer
    // selected are wiped too.
    const bool first = m_nGraphicId == -1;
    if (first) {
        graphic = engine->getCurGraphic();
        if (!graphic)
            return false;
        m_nGraphicId = graphic->getGraphicID();
        if (focus) {
            m_rectUpdate = focus->getGraphicsBound(true);
            focus->clear();
            focus->addFocusGraphic(graphic);
            m_rectUpdate = m_rectUpdate.united(focus->getGraphicsBound(true));
        }
    } else {
        // A redo goes by id, as the current object may be another one now; if the page has lost
        // the object, the step fails.
        graphic = page->getGraphic(m_nGraphicId);
        if (!graphic)
            return false;
        m_rectUpdate = graphic->getRotateBound();
    }
    graphic->setHyperlink(m_pNewLink);
    // Frames are handed over for painting on the first run only; a redo leaves the selection as it
    // is.
    repaintUpdate(engine, first ? focus : nullptr);
    return true;
}

bool QEditCmdHyperlink::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    IGraphicBase *graphic = page ? page->getGraphic(m_nGraphicId) : nullptr;
    if (!graphic)
        return false;
    graphic->setHyperlink(m_pOldLink);
    m_rectUpdate = graphic->getRotateBound();
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    return true;
}

void QEditCmdHyperlink::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!replay || replay->isStop() || !replay->getTempPage() || (ids && !ids->contains(m_nGraphicId)))
        return;
    IGraphicBase *graphic = replay->getTempPage()->getGraphic(m_nGraphicId);
    if (!graphic)
        return;
    const QRectF area = graphic->getRotateBound();
    graphic->setHyperlink(m_pNewLink);
    replayRepaint(replay, area, 500);
}

bool QEditCmdHyperlink::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    IWBCmd *g = node->newWBCmd(QStringLiteral("g"));
    if (!g)
        return false;
    g->setWBCmdAttribute(QStringLiteral("gid"), m_nGraphicId);
    bool ok = true;
    // The old link serves undo alone and is left out when IO_PACKAGED is set. read() accepts a
    // node without it.
    if (!(io->nFlags & IO_PACKAGED) && m_pOldLink) {
        if (IWBCmd *bank = g->newWBCmd(QStringLiteral("bank"))) {
            bank->setWBCmdAttribute(QStringLiteral("shortcut"), StoredLink::text(*m_pOldLink));
            bank->setWBCmdAttribute(QStringLiteral("shortcutarea"), m_pOldLink->nArea);
            bank->release();
        } else {
            ok = false;
        }
    }
    if (ok && m_pNewLink) {
        // The element is written even when the link has no stored text, but then without
        // attributes; readLink() takes that as nothing to read and leaves its link untouched.
        if (IWBCmd *fresh = g->newWBCmd(QStringLiteral("new"))) {
            const QString stored = StoredLink::text(*m_pNewLink);
            if (!stored.isEmpty()) {
                fresh->setWBCmdAttribute(QStringLiteral("shortcut"), stored);
                fresh->setWBCmdAttribute(QStringLiteral("shortcutarea"), m_pNewLink->nArea);
            }
            fresh->release();
        } else {
            ok = false;
        }
    }
    // The node is released on success and failure alike, which is why the branches above set a
    // flag instead of returning.
    g->release();
    return ok;
}

// The link is passed by reference, so a structure is created only when there is a stored text and
// an existing one is filled again. A refused attachment still fills the link; the result false
// merely tells read() to warn.
bool QEditCmdHyperlink::readLink(tagIoParam *io, IWBCmd *child, tagHyperlink *&link)
{
    QString value;
    if (!child->getWBCmdAttribute(QStringLiteral("shortcut"), value))
        return true;
    if (!link)
        link = new tagHyperlink;
    // As the objects read their own links: an undo or redo after the page was loaded again gives
    // the object the link it had, and a link not followed comes back word for word.
    const StoredLink::ReadLink stored = StoredLink::read(value, io->strTempPath, io->pResMgr);
    link->strTarget = stored.link.strTarget;
    link->nKind = stored.link.nKind;
    int area = 0;
    child->getWBCmdAttribute(QStringLiteral("shortcutarea"), area);
    link->nArea = area;
    return !stored.refusedAttachment;
}

bool QEditCmdHyperlink::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    IWBCmd *g = node->getWBCmd(QStringLiteral("g"));
    if (!g)
        return false;
    int id = 0;
    // Without an id the command could not find its object, so reading stops before any field is
    // changed.
    if (!g->getWBCmdAttribute(QStringLiteral("gid"), id)) {
        g->release();
        return false;
    }
    m_nGraphicId = id;
    bool accepted = true;
    if (IWBCmd *bank = g->getWBCmd(QStringLiteral("bank"))) {
        accepted = readLink(io, bank, m_pOldLink) && accepted;
        bank->release();
    }
    if (IWBCmd *fresh = g->getWBCmd(QStringLiteral("new"))) {
        // The call stands left of && so that the new link is read even when the old one was
        // refused.
        accepted = readLink(io, fresh, m_pNewLink) && accepted;
        fresh->release();
    }
    if (!accepted)
        qWarning("QEditCmdHyperlink::read: attachment link of object %d names no plain file, link not followed", id);
    g->release();
    return true;
}
