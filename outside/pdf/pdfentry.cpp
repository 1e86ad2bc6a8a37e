/*
 * Makes a new PDF engine per call and keeps no pointer to it.
 */
#include "qpdfengine.h"
#include "sharedtypes.h"

KARVELO_EXPORT IPdfEngine *get_interface()
{
    return new QPdfEngine;
}
