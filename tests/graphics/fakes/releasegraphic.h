#ifndef RELEASEGRAPHIC_H
#define RELEASEGRAPHIC_H

#include "igraphicbase.h"

// Ends an object by its release(), as its owner must: the deleter of the tests' smart pointers.
struct ReleaseGraphic
{
    void operator()(IGraphicBase *g) const
    {
        if (g)
            g->release();
    }
};

#endif // RELEASEGRAPHIC_H
