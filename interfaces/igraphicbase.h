/*
 * Lets pages and the selection handle drawn objects without knowing their concrete classes.
 * IDrawPage adds, finds and removes objects through this interface by id, and IFocusGraphicsMgr
 * works on the same pointers without owning them. The interface holds no data, so geometry, style
 * and flags live in the implementing class and are reached only through its virtual calls.
 */
#ifndef IGRAPHICBASE_H
#define IGRAPHICBASE_H

#include "sharedtypes.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Only pointers and references to these types appear below, so declarations are enough; code that
// looks inside one includes its header itself.
class QPainter;
class QPixmap;
class QGParam;
class QReplayParam;
struct tagIoParam;

// Everything drawn on a page. Objects are made empty by the factory, given their creation
// record by init(), and end only through release(). The slot order is part of the contract
// between plug-ins: never reorder.
//
// Hit codes of hittest(): 0 miss, 1 the object, 6 its link.
// modifyGraphicProp() answers NotSupported for a property the object does not take.
class IGraphicBase
{
public:
    // A return value of modifyGraphicProp(), far from small results such as 0 or -1, so a caller
    // can compare against it. Being static, it takes neither a slot nor room in the object.
    static constexpr int NotSupported = -999999999;

    virtual bool init(QGParam &param) = 0;
    // No virtual destructor is declared here, so deleting through an IGraphicBase pointer is
    // undefined behaviour; the object has to end itself. The pointer must not be used afterwards.
    virtual void release() = 0;
    virtual void setGraphicID(int id) = 0;
    virtual int getGraphicID() = 0;
    virtual QString getGraphicType() const = 0;
    virtual bool isGraphicType(const QString &type) = 0;
    virtual QString getGraphicSubType() const = 0;
    virtual bool isGraphicSubType(const QString &subType) = 0;
    virtual void setDelete(bool deleted) = 0;
    virtual bool isDelete() = 0;
    virtual void setLock(bool lock) = 0;
    virtual bool isLock() = 0;
    virtual void setScaleRegular(bool regular) = 0;
    virtual bool isScaleRegular() = 0;
    virtual bool setHFlip(bool flip) = 0;
    virtual bool isHFlip() = 0;
    virtual bool setVFlip(bool flip) = 0;
    virtual bool isVFlip() = 0;
    virtual bool setHyperlink(tagHyperlink *link) = 0;
    virtual bool getHyperlink(tagHyperlink *link) = 0;
    virtual IGraphicBase *clone() = 0;
    virtual void mousePress(QPointF point) = 0;
    virtual void mouseMove(QPointF point) = 0;
    virtual void mouseRelease(QPointF point) = 0;
    virtual void calcBound() = 0;
    virtual void translate(QPointF delta) = 0;
    // Takes a delta, as IFocusGraphicsMgr::scale does, whereas scaleAt and scaleByRate take
    // factors; the shared QSizeF type means the compiler will not catch a mix-up.
    virtual void scale(QSizeF delta) = 0;
    virtual void scaleAt(QPointF fixedPoint, QSizeF factors) = 0;
    virtual void scaleByRate(QSizeF factors) = 0;
    virtual void rotate(float degrees) = 0;
    virtual void rotateAt(QPointF pivot, float degrees) = 0;
    virtual IGraphicBase *getSubGraphicWithPoint(QPointF point) = 0;
    virtual int modifyGraphicProp(const QString &name, int value) = 0;
    virtual void setPenWidth(float width) = 0;
    virtual float getPenWidth() = 0;
    virtual void setPenColor(QColor color) = 0;
    virtual QColor getPenColor() = 0;
    virtual void setPenStyle(Qt::PenStyle style) = 0;
    virtual Qt::PenStyle getPenStyle() = 0;
    virtual void setStartCapStyle(LineCapStyle cap) = 0;
    virtual LineCapStyle getStartCapStyle() = 0;
    virtual void setEndCapStyle(LineCapStyle cap) = 0;
    virtual LineCapStyle getEndCapStyle() = 0;
    virtual void setFillColor(QColor color) = 0;
    virtual QColor getFillColor() = 0;
    virtual void setOpacity(float opacity) = 0;
    virtual float getOpacity() = 0;
    virtual QPointF getTranslate() = 0;
    virtual QSizeF getScaleRate() = 0;
    virtual float getRotateAngle() = 0;
    virtual int getCanModifyItems() = 0;
    virtual QRectF getGraphicBound() = 0;
    virtual QRectF getRotateBound() = 0;
    virtual void drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom) = 0;
    virtual void draw(QPainter *painter, QRectF *clip, bool antialias) = 0;
    virtual void editPointF(int index, QPointF point) = 0;
    virtual QRectF getUpdateRect() = 0;
    // Codes 0, 1 and 6 mean the same as in IFocusGraphicsMgr::hittest, which adds 2 to 5 for its
    // frame's handles.
    virtual int hittest(QPointF point) = 0;
    virtual int hitTestHyperlink(QPointF point) = 0;
    // The untyped data pointer is not checked by the compiler, so caller and object must agree on
    // what it points to for each id.
    virtual int invoke(unsigned int id, void *data, unsigned int param) = 0;
    virtual void replay(QPainter *painter, QReplayParam *replay) = 0;
    virtual bool save(tagIoParam *io) = 0;
    virtual bool read(tagIoParam *io) = 0;
    virtual QPointF LP2GP(QPointF point) = 0;
    // Last slot: a virtual added after it leaves the positions above unchanged, while one inserted
    // earlier would make plug-ins built before call the wrong method.
    virtual void setInReplayMode(bool replayMode) = 0;
};

#endif // IGRAPHICBASE_H
