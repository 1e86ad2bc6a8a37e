// The one exported function of the plug-in Verrick.
#include "qverrick.h"
#include "sharedtypes.h"

KARVELO_EXPORT IVerrick *get_interface()
{
    return new QVerrick;
}
