#ifndef IGRAPHICFOCUSCAP_H
#define IGRAPHICFOCUSCAP_H

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;
class IGraphicBase;

// The selection frame of one object: draws the frame and its handles, tells which handle a
// page point touches and passes the selection's edits on to the object it wraps (without
// owning it). Hit codes: 0 nothing, 1 body, 2 rotate knob, 3 resize handle, 4 edit point,
// 5 object menu, 6 link.
class IGraphicFocusCap
{
public:
    virtual int getGraphicID() = 0;
    virtual bool isGraphicType(const QString &type) = 0;
    virtual QSizeF getScaleRate() = 0;
    virtual void translate(QPointF delta) = 0;
    virtual void scale(QSizeF delta) = 0;
    virtual QRectF getGraphicBound() = 0;
    virtual void rotate(float degrees) = 0;
    virtual void setLock(bool lock) = 0;
    virtual bool isLock() = 0;
    virtual void setScaleRegular(bool regular) = 0;
    virtual bool isScaleRegular() = 0;
    virtual bool setHFlip(bool flip) = 0;
    virtual bool isHFlip() = 0;
    virtual bool setVFlip(bool flip) = 0;
    virtual bool isVFlip() = 0;
    virtual int getCanModifyItems() = 0;
    virtual int getEditPointIndex() = 0;
    virtual QPointF getEditPoint() = 0;
    virtual int hittest(QPointF point) = 0;
    virtual void release() = 0;
    virtual IGraphicBase *getGraphic() = 0;
    virtual QRectF getFocusBound() = 0;
    virtual void drawFocus(QPainter *painter, QRectF *clip, QRectF *unused) = 0;
};

#endif // IGRAPHICFOCUSCAP_H
