#ifndef TAGSPLITOPTIONS_H
#define TAGSPLITOPTIONS_H

// When a freehand stroke is split into several strokes.
struct tagSplitOptions
{
    bool bByDistance = true;
    int nReserved1 = 0; // not used, 0
    bool bByTime = true;
    int nReserved2 = 0; // not used, 0
};

#endif // TAGSPLITOPTIONS_H
