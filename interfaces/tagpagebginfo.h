#ifndef TAGPAGEBGINFO_H
#define TAGPAGEBGINFO_H

#include <QColor>
#include <QSize>
#include <QString>

// A page's background as the background command keeps it before and after a change.
struct tagPageBgInfo
{
    QString strTemplatePath;
    QSize sizeTemplate = QSize(0, 0);
    QColor color;
};

#endif // TAGPAGEBGINFO_H
