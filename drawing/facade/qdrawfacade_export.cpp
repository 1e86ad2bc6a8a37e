// Exports, resource items, resource insertion and annotation.
// Not built yet: they answer "not done", so no caller is told of a success.
#include "qdrawfacade.h"

bool QDrawFacade::exportAsHtml(const QString &, const QList<int> &, int)
{
    return false;
}
bool QDrawFacade::exportAsHtmlAndZip(const QString &, const QList<int> &, int)
{
    return false;
}
bool QDrawFacade::exportAsImage(const QString &, const QList<int> &)
{
    return false;
}
bool QDrawFacade::exportPagesAsResitem(const QString &, const QList<int> &)
{
    return false;
}
bool QDrawFacade::exportGraphicsAsResitem(const QString &)
{
    return false;
}
bool QDrawFacade::exportGraphicsAsResitem(const QString &, int &)
{
    return false;
}
int QDrawFacade::askResourceType(const QString &)
{
    return -1;
}
bool QDrawFacade::insertResourceFile(tagResourceItem *, bool)
{
    return false;
}
bool QDrawFacade::insertImage(const QString &, QPoint, QSize)
{
    return false;
}
bool QDrawFacade::insertResitem(const QString &, QPoint, ResType)
{
    return false;
}
bool QDrawFacade::startAnnotation(bool)
{
    return false;
}
