#ifndef IFOCUSGRAPHICSMGR_H
#define IFOCUSGRAPHICSMGR_H

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;
class QPixmap;
class IDrawPage;
class IGraphicBase;

// The selection: one selection frame per selected object and the operations on all of them.
// It owns the frames, never the objects. Where a bool argument is false, locked objects are
// left out. Ends through release(). The slot order is part of the contract between plug-ins.
class IFocusGraphicsMgr
{
public:
    virtual void release() = 0;
    virtual int addFocusGraphic(IGraphicBase *graphic) = 0;
    virtual int addFocusGraphics(const QList<IGraphicBase *> &graphics) = 0;
    // Adds and keeps the selection in the page's drawing order, bottom first.
    virtual int addFocusGraphic(IGraphicBase *graphic, IDrawPage *page) = 0;
    virtual int removeFocusGraphic(int id) = 0;
    virtual void clear() = 0;
    virtual bool isEmpty() = 0;
    virtual int getFocusCount() = 0;
    virtual int getFocusGraphics(QList<IGraphicBase *> &graphics, bool withLocked) = 0;
    virtual IGraphicBase *getFirstFocusGraphic() = 0;
    virtual int getFocusGraphicsID(QList<int> &ids, bool withLocked) = 0;
    // As getFocusGraphicsID, but a group gives its members' ids before its own.
    virtual int getFocusGraphicsIDSpecialInterFace(QList<int> &ids, bool withLocked) = 0;
    virtual int cloneGraphics(QList<IGraphicBase *> &graphics, bool withLocked) = 0;
    virtual int getScaleRates(QList<QSizeF> &rates, bool withLocked) = 0;
    virtual void translate(QPointF delta) = 0;
    virtual void scale(QSizeF delta) = 0;
    virtual void rotate(float degrees) = 0;
    virtual void lock(bool locked) = 0;
    virtual void setScaleRegular(bool regular) = 0;
    virtual QRectF getGraphicsBound(bool withHandles) = 0;
    // Hit codes: 0 nothing, 1 body, 2 rotate knob, 3 resize handle, 4 edit point, 5 menu, 6 link.
    virtual int hittest(QPointF point, IGraphicBase **graphic) = 0;
    virtual void drawFocus(QPainter *painter, float zoom, QRectF *clip, QRectF *unused) = 0;
    virtual int getEditPointIndex() = 0;
    virtual QPointF getEditPoint() = 0;
    virtual bool isScaleRegular() = 0;
    virtual bool isLocked() = 0;
    // As drawFocus with a painter of its own on the image, which it may paint on several threads
    // with the same pixels as one; a null clip paints every frame.
    virtual void drawFocusOn(QPixmap *image, float zoom, QRectF *clip) = 0;

protected:
    ~IFocusGraphicsMgr() = default;
};

#endif // IFOCUSGRAPHICSMGR_H
