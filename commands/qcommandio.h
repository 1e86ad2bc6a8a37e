#ifndef QCOMMANDIO_H
#define QCOMMANDIO_H

#include "igraphicbase.h"
#include "isombrix.h"
#include "iwbcmd.h"
#include "iwbobject.h"
#include "tagioparam.h"

#include <QList>
#include <QString>

// Shared steps of the commands' records: an object written into a child object element of a
// command element, and an object made again from such an element.
namespace CommandIo {

inline IWBCmd *nodeOf(tagIoParam *io)
{
    return io ? static_cast<IWBCmd *>(io->pNode) : nullptr;
}

// Writes the ids as the child command element "g" of `parent`; false when it cannot be made.
inline bool saveIdList(IWBCmd *parent, const QList<int> &ids)
{
    IWBCmd *g = parent->newWBCmd(QStringLiteral("g"));
    if (!g)
        return false;
    g->setListGraphicsId(ids);
    g->release();
    return true;
}

// Reads the ids of the first child command element, whatever its tag; none without one.
inline void readIdList(IWBCmd *parent, QList<int> &ids)
{
    ids.clear();
    if (IWBCmd *g = parent->getFirstWBCmd()) {
        g->getListGraphicsId(ids);
        g->release();
    }
}

// Writes the object into a new child object element "g" of `parent`; the node is restored.
inline bool saveObject(tagIoParam *io, IWBCmd *parent, IGraphicBase *graphic)
{
    IWBObject *element = parent->newWBObject(QStringLiteral("g"));
    if (!element)
        return false;
    void *node = io->pNode;
    io->pNode = element;
    const bool ok = graphic->save(io);
    io->pNode = node;
    element->release();
    return ok;
}

// Makes the object of `element` by its class and lets it read itself. Null when there is no
// factory, the class names no object, or the object cannot read itself.
inline IGraphicBase *readObject(tagIoParam *io, IWBObject *element)
{
    QString type;
    if (!element || !io->pSombrix || !element->getClass(type) || type.isEmpty())
        return nullptr;
    IGraphicBase *graphic = io->pSombrix->newGraphic(type);
    if (!graphic)
        return nullptr;
    void *node = io->pNode;
    io->pNode = element;
    const bool ok = graphic->read(io);
    io->pNode = node;
    if (!ok) {
        graphic->release();
        return nullptr;
    }
    return graphic;
}

} // namespace CommandIo

#endif // QCOMMANDIO_H
