// Exports, resource items, resource insertion and annotation: the engine does the work.
#include "qdrawfacade.h"
#include "qpelanor.h"

// The && stops at a null engine, so the answer is false and nothing is written. A false from the
// engine looks the same to the caller.
bool QDrawFacade::exportAsHtml(const QString &path, const QList<int> &pages, int flags)
{
    return m_pPelanor && m_pPelanor->exportAsHtml(path, pages, flags);
}
bool QDrawFacade::exportAsHtmlAndZip(const QString &path, const QList<int> &pages, int flags)
{
    return m_pPelanor && m_pPelanor->exportAsHtmlAndZip(path, pages, flags);
}
bool QDrawFacade::exportAsImage(const QString &path, const QList<int> &pages)
{
    return m_pPelanor && m_pPelanor->exportAsImage(path, pages);
}
bool QDrawFacade::exportPagesAsResitem(const QString &path, const QList<int> &pages)
{
    return m_pPelanor && m_pPelanor->exportPagesAsResitem(path, pages);
}
bool QDrawFacade::exportGraphicsAsResitem(const QString &path)
{
    return m_pPelanor && m_pPelanor->exportGraphicsAsResitem(path);
}
// Without an engine kind is not written and keeps the caller's value, so it means something only
// after a true result.
bool QDrawFacade::exportGraphicsAsResitem(const QString &path, int &kind)
{
    return m_pPelanor && m_pPelanor->exportGraphicsAsResitem(path, kind);
}
// Without an engine the answer is 0, so a test for a negative number does not detect that case.
int QDrawFacade::askResourceType(const QString &file)
{
    return m_pPelanor ? m_pPelanor->askResourceType(file) : 0;
}
bool QDrawFacade::insertResourceFile(tagResourceItem *item, bool flag)
{
    return m_pPelanor && m_pPelanor->insertResourceFile(item, flag);
}
bool QDrawFacade::insertImage(const QString &file, QPoint pos, QSize size)
{
    return m_pPelanor && m_pPelanor->insertImage(file, pos, size);
}
bool QDrawFacade::insertResitem(const QString &file, QPoint pos, ResType type)
{
    return m_pPelanor && m_pPelanor->insertResitem(file, pos, type);
}
// Both values of start go to the engine, so ending an annotation also needs one and is answered
// with false without it.
bool QDrawFacade::startAnnotation(bool start)
{
    return m_pPelanor && m_pPelanor->startAnnotation(start);
}
