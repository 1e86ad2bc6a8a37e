// The one exported function of the plug-in Sombrix.
#include "qsombrix.h"
#include "sharedtypes.h"

KARVELO_EXPORT ISombrix *get_interface()
{
    return new QSombrix;
}
