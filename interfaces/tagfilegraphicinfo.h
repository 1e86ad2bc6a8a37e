#ifndef TAGFILEGRAPHICINFO_H
#define TAGFILEGRAPHICINFO_H

#include <QRect>
#include <QString>

// A file shown on a page and where: the creation record of an image, and what images and flood
// fills report of their file.
struct tagFileGraphicInfo
{
    QString strPath; // the file
    QRect rect; // whole page pixels
};

#endif // TAGFILEGRAPHICINFO_H
