#ifndef ITEXTOPTIONS_H
#define ITEXTOPTIONS_H

#include "ipresetoptions.h"
#include "tagtext.h"

// The six text presets.
class ITextOptions : public IPresetOptions<tagText>
{
protected:
    ~ITextOptions() = default;
};

#endif // ITEXTOPTIONS_H
