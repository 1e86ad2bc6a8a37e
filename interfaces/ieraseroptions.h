#ifndef IERASEROPTIONS_H
#define IERASEROPTIONS_H

#include "ipresetoptions.h"
#include "tagerasernode.h"

// The four eraser presets: small, normal and big point erasers, then the area eraser.
class IEraserOptions : public IPresetOptions<tagEraserNode>
{
protected:
    ~IEraserOptions() = default;
};

#endif // IERASEROPTIONS_H
