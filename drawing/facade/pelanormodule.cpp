// The one exported function of the plug-in Pelanor: a new drawing facade for the host.
#include "qdrawfacade.h"
#include "sharedtypes.h"

KARVELO_EXPORT IDrawFacade *get_interface()
{
    return new QDrawFacade;
}
