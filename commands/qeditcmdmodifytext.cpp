/*
 * Replaces text, size and frame of one text object and moves it, working from two private clones
 * that hold the state before and after the edit. init() builds both clones and the offset between
 * them; execute(), unexecute() and replay() pass one clone to apply(), which copies its state onto
 * the page's object with the same id. The page's object itself is never exchanged. save() and
 * read() store the clones as "bank" and "new", with the offset beside them.
 */
#include "qeditcmdmodifytext.h"

#include "idrawpage.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "isombrix.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qeditcmdfocus.h"
#include "qreplayparam.h"
#include "tagtextdata.h"
#include "xmlstream/xmlnumbers.h"

namespace {
// The object's size before its scale, as a text object keeps it.
QRectF untransformedRect(IGraphicBase *graphic)
{
    const QRectF bound = graphic->getGraphicBound();
    const QSizeF scale = graphic->getScaleRate();
    // A bound 200 wide at scale 2 gives 100. A zero scale gives 0 instead of a division by zero.
    // The rectangle starts at the origin, so it carries a size and no position.
    const float w = scale.width() != 0 ? float(bound.width() / scale.width()) : 0.0f;
    const float h = scale.height() != 0 ? float(bound.height() / scale.height()) : 0.0f;
    return QRectF(0, 0, w, h);
}
} // namespace

bool QEditCmdModifyText::init(QCmdParam &param)
{
    QEditCommand::init(param);
    auto *data = static_cast<tagTextData *>(param.getData());
    if (!data)
        return false;
    IGraphicBase *graphic = m_pPelanor ? m_pPelanor->getCurGraphic() : nullptr;
    if (!graphic)
        return false;
    const QRectF bound = graphic->getGraphicBound();
    const QRectF size = untransformedRect(graphic);
    const QPointF centre = bound.center();
    const float halfW = float(size.width()) / 2;
    const float halfH = float(size.height()) / 2;
    // The unscaled frame shares its centre with the scaled bound. For a bound at (100, 100) of 200
    // x 50 and scale 2 x 1, the size is 100 x 50, the centre (200, 125) and this corner (150,
    // 100); an editor at (160, 110) then gives the offset (10, 10).
    const QPointF frameTopLeft(centre.x() - halfW, centre.y() - halfH);
    IGraphicBase *oldGraphic = graphic->clone();
    IGraphicBase *newGraphic = graphic->clone();
    // The members are replaced only once both clones exist, so a failure here leaves an earlier
    // state of the command intact.
    if (!oldGraphic || !newGraphic) {
        if (oldGraphic)
            oldGraphic->release();
        if (newGraphic)
            newGraphic->release();
        return false;
    }
    if (m_pOldGraphic)
        m_pOldGraphic->release();
    if (m_pNewGraphic)
        m_pNewGraphic->release();
    m_pOldGraphic = oldGraphic;
    m_pNewGraphic = newGraphic;
    m_ptOffset = data->rect.topLeft() - frameTopLeft;
    // Local copies, because invoke() takes plain pointers and the caller's data should not be
    // handed on.
    QString svg = data->strSvg;
    QRectF rect = data->rect;
    tagTextFrame frame = data->frame;
    m_pNewGraphic->invoke(96, &svg, 0);
    m_pNewGraphic->invoke(98, &rect, 0);
    m_pNewGraphic->invoke(100, &frame, 0);
    m_pNewGraphic->translate(m_ptOffset);
    return true;
}

void QEditCmdModifyText::release()
{
    if (m_pOldGraphic)
        m_pOldGraphic->release();
    if (m_pNewGraphic)
        m_pNewGraphic->release();
    delete this;
}

ICommandBase *QEditCmdModifyText::clone()
{
    auto *copy = new QEditCmdModifyText;
    // Deep copies: each command releases its own two graphics in release(), so they can't be
    // shared.
    copy->m_pOldGraphic = m_pOldGraphic ? m_pOldGraphic->clone() : nullptr;
    copy->m_pNewGraphic = m_pNewGraphic ? m_pNewGraphic->clone() : nullptr;
    copy->m_ptOffset = m_ptOffset;
    return copy;
}

// The move is relative, so each execute() has to be balanced by one unexecute() before the next:
// with an offset of (10, 10), two in a row would shift the object by (20, 20). Returns false, with
// area untouched, if the page has no object with the state's id.
bool QEditCmdModifyText::apply(IDrawPage *page, IGraphicBase *state, QPointF offset, QRectF &area)
{
    IGraphicBase *graphic = page->getGraphic(state->getGraphicID());
    if (!graphic)
        return false;
    // Taken before any change; afterwards the old place of the object could no longer be found for
    // repainting.
    area = graphic->getRotateBound();
    QRectF rect = untransformedRect(state);
    QString svg;
    state->invoke(97, &svg, 0);
    tagTextFrame frame;
    state->invoke(101, &frame, 0);
    graphic->invoke(96, &svg, 0);
    graphic->invoke(98, &rect, 0);
    graphic->invoke(100, &frame, 0);
    graphic->translate(offset);
    area = area.united(graphic->getRotateBound());
    return true;
}

bool QEditCmdModifyText::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    if (!m_pNewGraphic || !apply(page, m_pNewGraphic, m_ptOffset, m_rectUpdate))
        return false;
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    return true;
}

bool QEditCmdModifyText::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    // Same path as execute() with the old state and the opposite offset. A command read from a
    // packaged record has no old state and can't be undone.
    if (!m_pOldGraphic || !apply(page, m_pOldGraphic, -m_ptOffset, m_rectUpdate))
        return false;
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    return true;
}

void QEditCmdModifyText::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!replay || replay->isStop() || !replay->getTempPage() || !m_pNewGraphic)
        return;
    // A null ids means no filter; otherwise the object has to be listed.
    if (ids && !ids->contains(m_pNewGraphic->getGraphicID()))
        return;
    QRectF area(0, 0, 0, 0);
    if (!apply(replay->getTempPage(), m_pNewGraphic, m_ptOffset, area))
        return;
    replayRepaint(replay, area, 500);
}

bool QEditCmdModifyText::saveChild(tagIoParam *io, IWBCmd *node, const QString &tag, IGraphicBase *graphic)
{
    IWBCmd *child = node->newWBCmd(tag);
    if (!child)
        return false;
    const bool ok = CommandIo::saveObject(io, child, graphic);
    child->release();
    return ok;
}

bool QEditCmdModifyText::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    node->setWBCmdAttribute(
        QStringLiteral("translate"), xmlFixed(m_ptOffset.x(), 2) + QStringLiteral(", ") + xmlFixed(m_ptOffset.y(), 2));
    if (!(io->nFlags & IO_PACKAGED) && m_pOldGraphic && !saveChild(io, node, QStringLiteral("bank"), m_pOldGraphic))
        return false;
    if (m_pNewGraphic && !saveChild(io, node, QStringLiteral("new"), m_pNewGraphic))
        return false;
    return true;
}

// Returns a new graphic that the caller owns, or null if the element, its object or a known type
// is missing.
IGraphicBase *QEditCmdModifyText::readChild(tagIoParam *io, IWBCmd *node, const QString &tag)
{
    IWBCmd *child = node->getWBCmd(tag);
    if (!child)
        return nullptr;
    IGraphicBase *graphic = nullptr;
    if (IWBObject *element = child->getFirstWBObject()) {
        QString type;
        if (io->pSombrix && element->getClass(type) && !type.isEmpty())
            graphic = io->pSombrix->newGraphic(type);
        if (graphic) {
            void *own = io->pNode;
            // The graphic reads from io->pNode, so that is pointed at its element for the call and
            // put back afterwards for whatever is read next.
            io->pNode = element;
            // Kept also when its read reports a fault: what it read is what the record holds.
            graphic->read(io);
            io->pNode = own;
        }
        element->release();
    }
    child->release();
    return graphic;
}

bool QEditCmdModifyText::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    QString text;
    m_ptOffset = QPointF(0, 0);
    if (node->getWBCmdAttribute(QStringLiteral("translate"), text))
        m_ptOffset = QPointF(EditFocus::numberAt(text, 0), EditFocus::numberAt(text, 1));
    // Both pointers are overwritten below, with null if a child is missing, so no released graphic
    // stays reachable.
    if (m_pOldGraphic)
        m_pOldGraphic->release();
    if (m_pNewGraphic)
        m_pNewGraphic->release();
    m_pOldGraphic = readChild(io, node, QStringLiteral("bank"));
    m_pNewGraphic = readChild(io, node, QStringLiteral("new"));
    io->pNode = node;
    return true;
}
