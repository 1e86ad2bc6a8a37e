// Properties of the selection and of the tools, and the edit operations of the drawing core.
// Not built yet: they answer "not done", so no caller is told of a success.
#include "qdrawfacade.h"

#include <QColor>

float QDrawFacade::setPenWidth(float)
{
    return -1.0f;
}
float QDrawFacade::getPenWidth()
{
    return -1.0f;
}
int QDrawFacade::setPenStyle(Qt::PenStyle)
{
    return -1;
}
Qt::PenStyle QDrawFacade::getPenStyle()
{
    return Qt::NoPen;
}
int QDrawFacade::setStartCapStyle(LineCapStyle)
{
    return -1;
}
LineCapStyle QDrawFacade::getStartCapStyle()
{
    return CAP_NONE;
}
int QDrawFacade::setEndCapStyle(LineCapStyle)
{
    return -1;
}
LineCapStyle QDrawFacade::getEndCapStyle()
{
    return CAP_NONE;
}
QColor QDrawFacade::setPenColor(QColor)
{
    return QColor();
}
QColor QDrawFacade::getPenColor()
{
    return QColor();
}
QColor QDrawFacade::setFillColor(QColor, bool)
{
    return QColor();
}
QColor QDrawFacade::getFillColor()
{
    return QColor();
}
float QDrawFacade::setOpacity(float)
{
    return -1.0f;
}
float QDrawFacade::getOpacity()
{
    return -1.0f;
}
bool QDrawFacade::getGraphicHyperlink(tagHyperlink *)
{
    return false;
}
void QDrawFacade::doCopy() { }
void QDrawFacade::doCut() { }
void QDrawFacade::doPaste() { }
void QDrawFacade::doPasteTo() { }
void QDrawFacade::doClone() { }
void QDrawFacade::doDelete() { }
void QDrawFacade::doLock() { }
void QDrawFacade::doGroup() { }
void QDrawFacade::doUngroup() { }
void QDrawFacade::doTopOrder() { }
void QDrawFacade::doBottomOrder() { }
void QDrawFacade::doPrevOrder() { }
void QDrawFacade::doNextOrder() { }
void QDrawFacade::doFlipHorizonal() { }
void QDrawFacade::doFlipVertical() { }
void QDrawFacade::doMirrorHorizonal() { }
void QDrawFacade::doMirrorVertical() { }
