#ifndef ICLIPBOARDMGR_H
#define ICLIPBOARDMGR_H

#include <QColor>
#include <QList>
#include <QRectF>

class IGraphicBase;

// The engine's graphics clipboard: copies of the objects last copied or cut, mirrored onto the
// system clipboard as a picture marked "Orvekt-Formate". Ends through release(). The slot
// order is part of the contract between plug-ins: never reorder.
class IClipboardMgr
{
public:
    virtual void release() = 0;
    // Appends fresh copies of the held objects; true when the list is not empty afterwards.
    virtual bool cloneGraphics(QList<IGraphicBase *> &graphics) = 0;
    // Takes the objects over and puts their picture on the system clipboard.
    virtual bool setGraphics(QList<IGraphicBase *> &graphics, const QColor &background) = 0;
    virtual int getGraphicsCount() = 0;
    virtual void clear() = 0;
    virtual QRectF getGraphicsBound() = 0;
    virtual bool isCanPaste() = 0;
    virtual bool isTextGraphic() = 0;
    virtual bool isEmpty() = 0;

protected:
    ~IClipboardMgr() = default;
};

#endif // ICLIPBOARDMGR_H
