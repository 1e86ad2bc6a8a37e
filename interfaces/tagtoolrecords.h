#ifndef TAGTOOLRECORDS_H
#define TAGTOOLRECORDS_H

// The one-number tool records of the engine.
struct tagEraser
{
    int nSize = 0; // eraser size
};

struct tagScrape
{
    int nSize = 0; // size of the scratch-off brush
};

struct tagGraphicReco
{
    int nValue = 0; // recognition-pen setting
};

#endif // TAGTOOLRECORDS_H
