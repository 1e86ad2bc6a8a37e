#ifndef IFLOATBAROPTIONS_H
#define IFLOATBAROPTIONS_H

#include "tagfloatbtninfo.h"

#include <QList>

// The palette's saved button lists (one pair per user level) and its most recently used buttons.
// Reads append new records that the caller owns; writes copy, the records stay the caller's.
class IFloatBarOptions
{
public:
    virtual int getControlCount() = 0;
    // Returns 0 when nothing is saved: the palette then uses its built-in list.
    virtual int readControlList(QList<tagFLOATBTNINFO *> &list) = 0;
    virtual bool writeControlList(const QList<tagFLOATBTNINFO *> &list, bool store) = 0;
    virtual int getDrawCount() = 0;
    virtual int readDrawList(QList<tagFLOATBTNINFO *> &list) = 0;
    virtual bool writeDrawList(const QList<tagFLOATBTNINFO *> &list, bool store) = 0;
    virtual int getUsedCount() = 0;
    // recentFirst true: the most recently used button first; false: the oldest first.
    virtual int readUsedList(QList<tagFLOATBTNINFO *> &list, bool recentFirst) = 0;
    // Takes the record over (the caller must not delete it). At most six buttons are kept,
    // the most recent first, each id once.
    virtual bool addUsedButton(tagFLOATBTNINFO *button, bool store) = 0;
    // 0 primary, 1 advanced; the lists read next are those of that level.
    virtual bool setUserLevel(int level, bool store) = 0;
    // Forget the saved list of the current level, stored at once.
    virtual bool resetControlList() = 0;
    virtual bool resetDrawList() = 0;

protected:
    ~IFloatBarOptions() = default;
};

#endif // IFLOATBAROPTIONS_H
