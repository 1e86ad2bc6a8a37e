#include "qmorvish.h"
#include "sharedtypes.h"

// Every call makes a new, independent recogniser; the caller ends it with release().
KARVELO_EXPORT IMorvish *get_interface()
{
    return new QMorvish;
}
