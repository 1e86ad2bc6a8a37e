#ifndef IEXTTOOLOPTIONS_H
#define IEXTTOOLOPTIONS_H

#include "taglaunchtoolinfo.h"

#include <QList>

// The user's external programs, in their stored order, shown and hidden alike.
class IExtToolOptions
{
public:
    virtual int getToolCount() = 0;
    // Appends a new record per program; the caller owns and deletes them.
    virtual int readTools(QList<tagLaunchToolInfo *> &list) = 0;
    // The list becomes the stored list; the records stay the caller's.
    virtual bool writeTools(const QList<tagLaunchToolInfo *> &list, bool store) = 0;

protected:
    ~IExtToolOptions() = default;
};

#endif // IEXTTOOLOPTIONS_H
