/*
 * Exports the factory function; each call makes a new QPackrell.
 */
#include "qpackrell.h"
#include "sharedtypes.h"

KARVELO_EXPORT IPackrell *get_interface()
{
    return new QPackrell;
}
