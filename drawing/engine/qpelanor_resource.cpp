// Files registered with the document on behalf of the host and the commands, and placed on the
// page by their kind.
#include "iresmgr.h"
#include "qdrawdoc.h"
#include "qpelanor.h"
#include "tagresourceitem.h"

// The document registers the file (copying it into the working folder when its kind is kept
// there) and answers the kind it registered, which goes back into the item. Pictures become
// image objects, resource items are inserted, attachments get their own reference; other kinds,
// the fill blocks of the flood fill among them, need nothing more. Callers do not use the result.
bool QPelanor::insertResourceFile(tagResourceItem *item, bool skipAttachmentCopy)
{
    if (!item || !m_pDrawDoc)
        return false;
    item->nType = m_pDrawDoc->queryResource(item->strSourcePath, item->strResolvedPath, ResType(item->nType));
    item->copyFault = m_pDrawDoc->getResMgr() ? m_pDrawDoc->getResMgr()->copyFault() : tagCopyFault();
    switch (item->nType) {
    case RES_IMAGE:
        insertImage(item->strResolvedPath, item->pos, item->size);
        break;
    case RES_RESITEM:
    case RES_RESITEMPACKAGE:
        insertResitem(item->strSourcePath, item->pos, RES_NONE);
        break;
    case RES_ATTACHMENT:
        // The stored copy, never the source again: a copy that failed stays failed, and the
        // reference counts the copy the link will name.
        if (!skipAttachmentCopy && !item->strResolvedPath.isEmpty()) {
            tagResourceItem stored = *item;
            stored.strSourcePath = item->strResolvedPath;
            m_pDrawDoc->insertResourceFile(&stored);
            item->strResolvedPath = stored.strResolvedPath;
        }
        break;
    default:
        break;
    }
    return false;
}
