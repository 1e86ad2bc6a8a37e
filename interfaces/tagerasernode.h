#ifndef TAGERASERNODE_H
#define TAGERASERNODE_H

#include <QString>

// One eraser preset: the eraser command's sub type and the eraser size.
struct tagEraserNode
{
    QString strSubType; // "erase-point" or "erase-rect"
    int nSize = 0;
};

#endif // TAGERASERNODE_H
