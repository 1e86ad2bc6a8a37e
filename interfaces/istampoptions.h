#ifndef ISTAMPOPTIONS_H
#define ISTAMPOPTIONS_H

#include "ipresetoptions.h"
#include "sharedtypes.h"

// The three stamp presets; image paths are relative to the user's folder.
class IStampOptions : public IPresetOptions<tagSigil>
{
protected:
    ~IStampOptions() = default;
};

#endif // ISTAMPOPTIONS_H
