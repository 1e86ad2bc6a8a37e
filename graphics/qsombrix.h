#ifndef QSOMBRIX_H
#define QSOMBRIX_H

#include "isombrix.h"

// The graphic-object factory: new, empty objects by their exact type name, and a selection
// frame for any live object.
class QSombrix : public ISombrix
{
public:
    void release() override;
    IGraphicBase *newGraphic(const QString &name) override;
    IGraphicFocusCap *newGraphicFocusCap(IGraphicBase *graphic) override;
    virtual ~QSombrix();
};

#endif // QSOMBRIX_H
