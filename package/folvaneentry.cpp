/*
 * Hands out a new QFolvaneument per call; its release() deletes it.
 */
#include "qfolvaneument.h"
#include "sharedtypes.h"

KARVELO_EXPORT IFolvaneument *get_interface()
{
    return new QFolvaneument;
}
