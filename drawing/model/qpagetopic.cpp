/*
 * Keeps graphics in list order, which is also their drawing order, and finds them by id with a
 * linear search. Reading appends a graphic for each usable child of the node in io->pNode, and
 * saving writes each graphic to a new child. Both point io->pNode at the child in turn, because a
 * graphic takes its node from there, and put the parent back at the end.
 */
#include "qpagetopic.h"

#include "igraphicbase.h"
#include "isombrix.h"
#include "iwbobject.h"
#include "tagioparam.h"

#include <QPainter>

bool QPageTopic::contains(int id) const
{
    return getGraphic(id) != nullptr;
}

IGraphicBase *QPageTopic::getGraphic(int id) const
{
    for (IGraphicBase *g : m_listGraphics)
        if (g->getGraphicID() == id)
            return g;
    return nullptr;
}

// The graphic leaves the list unreleased, so the caller must release it or add it elsewhere.
IGraphicBase *QPageTopic::removeGraphic(int id)
{
    for (int i = 0; i < m_listGraphics.size(); ++i)
        if (m_listGraphics.at(i)->getGraphicID() == id)
            return m_listGraphics.takeAt(i);
    return nullptr;
}

int QPageTopic::addGraphics(QList<IGraphicBase *> &graphics)
{
    for (IGraphicBase *g : std::as_const(graphics))
        if (g)
            m_listGraphics.append(g);
    return graphics.size();
}

// Appends to the caller's list, so the result counts earlier entries too: 2 given and 3 in the
// area return 5.
int QPageTopic::removeAllGraphics(QList<IGraphicBase *> &graphics)
{
    graphics.append(m_listGraphics);
    m_listGraphics.clear();
    return graphics.size();
}

int QPageTopic::maxGraphicId() const
{
    int highest = -1;
    for (IGraphicBase *g : m_listGraphics)
        highest = qMax(highest, g->getGraphicID());
    return highest;
}

void QPageTopic::drawTopic(QPainter *painter, QRectF *rect)
{
    for (IGraphicBase *g : std::as_const(m_listGraphics))
        if (!rect || rect->intersects(g->getRotateBound()))
            g->draw(painter, rect, true);
}

bool QPageTopic::read(tagIoParam *io)
{
    auto *node = io ? static_cast<IWBObject *>(io->pNode) : nullptr;
    if (!node)
        return false;
    for (IWBObject *child = node->getFirstWBObject(); child; child = node->getNextWBObject()) {
        QString cls;
        child->getClass(cls);
        // A child that yields no graphic, or whose graphic fails to read, is skipped without
        // failing the whole read.
        IGraphicBase *g = io->pSombrix ? io->pSombrix->newGraphic(cls) : nullptr;
        if (g) {
            io->pNode = child;
            if (g->read(io))
                m_listGraphics.append(g);
            else
                g->release();
        }
        child->release();
    }
    io->pNode = node;
    return true;
}

bool QPageTopic::save(tagIoParam *io)
{
    auto *node = io ? static_cast<IWBObject *>(io->pNode) : nullptr;
    if (!node)
        return false;
    // A failure is remembered while the loop goes on, so the remaining graphics are still written.
    bool ok = true;
    for (IGraphicBase *g : std::as_const(m_listGraphics)) {
        IWBObject *child = node->newWBObject(QStringLiteral("g"));
        if (!child)
            continue;
        io->pNode = child;
        // Into a new package an object that cannot copy its files makes the save fail.
        if (!g->save(io) && (io->nFlags & IO_PACKAGED))
            ok = false;
        child->release();
    }
    io->pNode = node;
    return ok;
}

QPageTopic *QPageTopic::clone() const
{
    auto *copy = new QPageTopic;
    for (IGraphicBase *g : m_listGraphics)
        if (IGraphicBase *c = g->clone())
            copy->m_listGraphics.append(c);
    return copy;
}

// The destructor does not release the listed graphics, so an area must be created with new and
// ended here.
void QPageTopic::release()
{
    for (IGraphicBase *g : std::as_const(m_listGraphics))
        g->release();
    m_listGraphics.clear();
    delete this;
}
