#ifndef IPENOPTIONS_H
#define IPENOPTIONS_H

#include "ipresetoptions.h"
#include "tagpennode.h"

// The eight pen presets: 0-3 normal pens, 4-5 highlighters, 6 brush, 7 flat nib.
class IPenOptions : public IPresetOptions<tagPenNode>
{
public:
    // Copies the record into preset index; the record may be the one getPreset gave.
    virtual bool setPreset(int index, const tagPenNode *preset, bool store) = 0;

protected:
    ~IPenOptions() = default;
};

#endif // IPENOPTIONS_H
