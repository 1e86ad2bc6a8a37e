#ifndef TAGTEXTDATA_H
#define TAGTEXTDATA_H

#include "sharedtypes.h"

#include <QRectF>
#include <QString>

// A text block as the editor hands it over: the rich text as an SVG text fragment, the box in
// page coordinates and the frame around it. The creation record of a text object and the data of
// the command that changes one. Field order is part of the contract between plug-ins.
struct tagTextData
{
    QString strSvg;
    QRectF rect;
    tagTextFrame frame;
};

#endif // TAGTEXTDATA_H
