/*
 * Declares one abstract class through which code reaches the drawing state without seeing who
 * implements it. Callers fetch collaborating objects as pointers, read or replace the current
 * settings of the pens and other tools, select pages, and convert coordinates between view and
 * page. Paint, mouse and key events enter through the same class. Settings travel by reference: a
 * setter takes a const record, and its getter fills one the caller supplies.
 */
#ifndef IPELANOR_H
#define IPELANOR_H

#include "sharedtypes.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

class QImage;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QPixmap;
class QWidget;

class IClipboardMgr;
class IDrawDoc;
class IDrawPage;
class IFocusGraphicsMgr;
class IGraphicBase;
class ISombrix;
class IVerrick;

// Declared by name because only pointers and references to these records appear here. Code that
// creates one to pass to a getter must include its full definition.
struct tagEraser;
struct tagGraphicReco;
struct tagResourceItem;
struct tagScrape;
struct tagText;

// The drawing engine as the commands, the tools and the graphic objects see it.
// The slot order is part of the contract between plug-ins: never reorder.
class IPelanor
{
public:
    virtual QPixmap *getImage() = 0;
    virtual QPixmap *getImageEx() = 0;
    virtual QImage *getReplayImage() = 0;
    virtual QWidget *getViewWidget() = 0;
    virtual QWidget *getPageObserver() = 0;
    virtual IFocusGraphicsMgr *getFocusGraphicsMgr() = 0;
    virtual IClipboardMgr *getClipboardMgr() = 0;
    virtual ISombrix *getSombrix() = 0;
    virtual IVerrick *getVerrick() = 0;
    virtual IDrawDoc *getDrawDoc() = 0;
    virtual void setLastCmdExeTime(unsigned int time) = 0;
    virtual unsigned int getLastCmdExeTime() = 0;
    virtual void setCurGraphic(IGraphicBase *graphic) = 0;
    virtual IGraphicBase *getCurGraphic() = 0;
    virtual void setViewZoom(float zoom) = 0;
    virtual float getViewZoom() = 0;
    virtual void setPagePreviewSize(QSize size) = 0;
    virtual QSize getPagePreviewSize() = 0;
    virtual void setCurPenProp(const tagPen &pen) = 0;
    virtual void getCurPenProp(tagPen &pen) = 0;
    virtual void setCurTexturePenProp(const tagTexturePen &pen) = 0;
    virtual void getCurTexturePenProp(tagTexturePen &pen) = 0;
    virtual void setCurSigilProp(const tagSigil &sigil) = 0;
    virtual void getCurSigilProp(tagSigil &sigil) = 0;
    // Uses the same record type as setCurPenProp, so the compiler can't catch a call that mixes up
    // the two. setCurFloodProp and setCurScrapeAreaProp share tagBrush in the same way.
    virtual void setCurBeelineProp(const tagPen &pen) = 0;
    virtual void getCurBeelineProp(tagPen &pen) = 0;
    virtual void setCurShapeProp(const tagShap &shap) = 0;
    virtual void getCurShapeProp(tagShap &shap) = 0;
    virtual void setCurTextProp(const tagText &text) = 0;
    virtual void getCurTextProp(tagText &text) = 0;
    virtual void setCurFloodProp(const tagBrush &brush) = 0;
    virtual void getCurFloodProp(tagBrush &brush) = 0;
    virtual void setCurScrapeAreaProp(const tagBrush &brush) = 0;
    virtual void getCurScrapeAreaProp(tagBrush &brush) = 0;
    virtual void setCurScrapeBrushProp(const tagScrape &scrape) = 0;
    virtual void getCurScrapeBrushProp(tagScrape &scrape) = 0;
    virtual void setCurGraphicRecoProp(const tagGraphicReco &reco) = 0;
    virtual void getCurGraphicRecoProp(tagGraphicReco &reco) = 0;
    virtual void setCurEraserProp(const tagEraser &eraser) = 0;
    virtual void getCurEraserProp(tagEraser &eraser) = 0;
    // The index is unsigned: a negative int converts silently to a huge value, -1 becoming
    // 4294967295 with 32-bit integers.
    virtual void setDrawMetric(unsigned int index, float value) = 0;
    virtual float getDrawMetric(unsigned int index) = 0;
    // The one const method here; through a const IPelanor nothing else can be called.
    virtual QString getDocPath() const = 0;
    virtual QSize getPageDefaultSize() = 0;
    virtual IDrawPage *getCurPage() = 0;
    virtual int getPagesCount() = 0;
    virtual int getCurPageIndex() = 0;
    virtual bool renamePage(int index, const QString &title) = 0;
    // Position and page ID are both plain int, so passing one to the method meant for the other
    // compiles.
    virtual int selectPageByIndex(int index, bool load) = 0;
    virtual int selectPageByID(int id) = 0;
    virtual bool extendImage() = 0;
    virtual bool insertResourceFile(tagResourceItem *item, bool skipAttachmentCopy) = 0;
    virtual bool getClipFormatText(QString &text, QRect &rect) = 0;
    virtual QPointF pointFromViewToDrawPage(QPointF point) = 0;
    virtual QPointF pointFromDrawPageToView(QPointF point) = 0;
    // Chosen when the argument is a QPoint. The integer result holds no fraction, so converting
    // there and back may miss the starting point; use the QPointF overloads where that matters.
    virtual QPoint pointFromViewToDrawPage(QPoint point) = 0;
    virtual QPoint pointFromDrawPageToView(QPoint point) = 0;
    virtual QRectF rectFromDrawPageToView(QRectF rect) = 0;
    virtual QRectF rectFromViewToDrawPage(QRectF rect) = 0;
    virtual QRect rectFromDrawPageToView(QRect rect) = 0;
    virtual QRect rectFromViewToDrawPage(QRect rect) = 0;
    // Not a QWidget override, as this class has no base: Qt never calls it or the handlers below
    // by itself, so a widget has to forward its events.
    virtual void paintEvent(QPainter *painter) = 0;
    virtual void mousePressEvent(QMouseEvent *event) = 0;
    virtual void mouseMoveEvent(QMouseEvent *event) = 0;
    virtual void mouseReleaseEvent(QMouseEvent *event) = 0;
    virtual void keyPressEvent(QKeyEvent *event) = 0;
    virtual void keyReleaseEvent(QKeyEvent *event) = 0;
    virtual void compassQuit() = 0;
};

#endif // IPELANOR_H
