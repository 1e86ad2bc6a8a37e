#ifndef TAGPENNODE_H
#define TAGPENNODE_H

#include "sharedtypes.h"

// One pen preset: the kind of pen it selects and the pen itself.
struct tagPenNode
{
    QString strPenType; // "normalpen", "transpen", "brushpen" or "flatpen"
    tagPen pen;
};

#endif // TAGPENNODE_H
