#ifndef IPRESETOPTIONS_H
#define IPRESETOPTIONS_H

#include <QList>

// The operations every preset list of the options manager shares. T is the preset record.
// A trailing bool "store" true writes the change at once; false keeps it for this run only
// and it is never written.
template<class T> class IPresetOptions
{
public:
    virtual int getPresetCount() = 0;
    // Appends a new copy of every preset, in preset order; the caller owns and deletes them.
    virtual int readPresets(QList<T *> &list) = 0;
    // Replaces the presets by copies of the list's records; the records stay the caller's.
    virtual bool writePresets(const QList<T *> &list, bool store) = 0;
    // The stored preset itself (it may be changed in place), or null when there is none.
    virtual T *getPreset(int index) = 0;

protected:
    ~IPresetOptions() = default;
};

#endif // IPRESETOPTIONS_H
