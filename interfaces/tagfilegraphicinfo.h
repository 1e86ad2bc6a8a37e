#ifndef TAGFILEGRAPHICINFO_H
#define TAGFILEGRAPHICINFO_H

#include <QRect>
#include <QString>

// A picture file put on a page and where it goes: the creation record of an image object, and
// what image and fill objects hand out when their file is asked for. Field order is part of the
// contract between plug-ins: never reorder.
struct tagFileGraphicInfo
{
    QString strPath;
    QRect rect; // whole page pixels
};

#endif // TAGFILEGRAPHICINFO_H
