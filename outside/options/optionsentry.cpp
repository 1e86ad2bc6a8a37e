/*
 * Hands each caller a newly created options manager through its interface.
 */
#include "ioptionsmgr.h"
#include "qoptionsmgr.h"

KARVELO_EXPORT IOptionsMgr *get_interface()
{
    return new QOptionsMgr();
}
