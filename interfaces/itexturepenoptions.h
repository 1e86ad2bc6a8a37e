#ifndef ITEXTUREPENOPTIONS_H
#define ITEXTUREPENOPTIONS_H

#include "ipresetoptions.h"
#include "sharedtypes.h"

// The three texture-pen presets; image paths are relative to the user's folder.
class ITexturePenOptions : public IPresetOptions<tagTexturePen>
{
protected:
    ~ITexturePenOptions() = default;
};

#endif // ITEXTUREPENOPTIONS_H
