#ifndef TAGRESOURCEITEM_H
#define TAGRESOURCEITEM_H

#include "copyfault.h"
#include "sharedtypes.h"

#include <QPoint>
#include <QSize>
#include <QString>

// A request to put a file into the document: filled by the host or a command, completed by the
// document's registry (kind decided, stored path).
struct tagResourceItem
{
    int nType = RES_NONE; // ResType; 0 lets the document decide by the suffix
    QPoint pos = QPoint(-1, -1); // (-1, -1): the default place
    QSize size = QSize(-1, -1); // (-1, -1): the natural size
    QString strSourcePath; // the file as the host found it
    QString strResolvedPath; // the file's path inside the document
    tagCopyFault copyFault; // why no copy was made in the working folder, when none was
};

#endif // TAGRESOURCEITEM_H
