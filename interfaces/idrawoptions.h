#ifndef IDRAWOPTIONS_H
#define IDRAWOPTIONS_H

#include "tagsplitoptions.h"

// Freehand splitting, straight-line snapping and recognition settings of the drawing engine.
class IDrawOptions
{
public:
    // Copies the record.
    virtual bool setSplitOptions(const tagSplitOptions *split, bool store) = 0;
    virtual bool isSplitByDistance() = 0;
    virtual bool isSplitByTime() = 0;
    virtual bool setRotationMinimum(float degrees, bool store) = 0;
    virtual float getRotationMinimum() = 0;
    virtual bool setMinimumLine(float value, bool store) = 0;
    virtual float getMinimumLine() = 0;
    virtual bool setRecognitionDelay(int ms, bool store) = 0;
    virtual int getRecognitionDelay() = 0;

protected:
    ~IDrawOptions() = default;
};

#endif // IDRAWOPTIONS_H
