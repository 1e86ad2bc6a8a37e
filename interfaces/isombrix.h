#ifndef ISOMBRIX_H
#define ISOMBRIX_H

#include <QString>

class IGraphicBase;
class IGraphicFocusCap;

// The graphic-object factory: objects by type name and selection frames for objects.
// Everything it hands out ends through its own release().
class ISombrix
{
public:
    virtual void release() = 0;
    // A new, empty object of that exact type name, or null.
    virtual IGraphicBase *newGraphic(const QString &name) = 0;
    // A new selection frame around a live object; the frame never owns the object.
    virtual IGraphicFocusCap *newGraphicFocusCap(IGraphicBase *graphic) = 0;
};

#endif // ISOMBRIX_H
