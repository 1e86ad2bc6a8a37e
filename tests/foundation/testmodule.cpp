/*
 * Exports a pointer to a static 42, valid only while loaded.
 */
#include "sharedtypes.h"

namespace {
int s_answer = 42;
}

KARVELO_EXPORT int *get_interface()
{
    return &s_answer;
}
