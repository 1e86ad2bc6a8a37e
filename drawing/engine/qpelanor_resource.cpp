// Files registered with the document on behalf of the host and the commands.
#include "qdrawdoc.h"
#include "qpelanor.h"
#include "tagresourceitem.h"

namespace {

// Kinds that are placed on the page after registering (images, resource items) or copied a
// second time (attachments). Their placement is not built yet, so they are not registered
// either: a registered file that nothing uses would only hold a reference.
bool isPlacedKind(int kind)
{
    return kind == RES_IMAGE || kind == RES_ATTACHMENT || kind == RES_RESITEM || kind == RES_RESITEMPACKAGE;
}

} // namespace

// The document registers the file (copying it into the working folder when its kind is kept
// there) and answers the kind it registered, which goes back into the item. Kinds that need
// nothing beyond that, the fill blocks of the flood fill among them, end here. Callers do not
// use the result.
bool QPelanor::insertResourceFile(tagResourceItem *item, bool)
{
    if (!item || !m_pDrawDoc)
        return false;
    const int requested = item->nType == RES_NONE ? m_pDrawDoc->getResourceType(item->strSourcePath) : item->nType;
    if (isPlacedKind(requested))
        return false;
    item->nType = m_pDrawDoc->queryResource(item->strSourcePath, item->strResolvedPath, ResType(item->nType));
    return false;
}
