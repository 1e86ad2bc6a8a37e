#include "qsombrix.h"

#include "qgraphicnormalpen.h"

QSombrix::~QSombrix() = default;

void QSombrix::release()
{
    delete this;
}

IGraphicBase *QSombrix::newGraphic(const QString &name)
{
    // Names are compared exactly, capitals included: they are what the page files store.
    if (name == QLatin1String("normalpen"))
        return new QGraphicNormalPen;
    return nullptr;
}

IGraphicFocusCap *QSombrix::newGraphicFocusCap(IGraphicBase *)
{
    return nullptr;
}
