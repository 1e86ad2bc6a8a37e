#ifndef IBEELINEOPTIONS_H
#define IBEELINEOPTIONS_H

#include "ipresetoptions.h"
#include "sharedtypes.h"

// The eight straight-line presets.
class IBeelineOptions : public IPresetOptions<tagPen>
{
protected:
    ~IBeelineOptions() = default;
};

#endif // IBEELINEOPTIONS_H
