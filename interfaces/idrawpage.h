#ifndef IDRAWPAGE_H
#define IDRAWPAGE_H

#include "sharedtypes.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QPicture;
class QPixmap;
class ICommandBase;
class IFolvaneument;
class IGraphicBase;
class IPageTopic;
class QReplayParam;
struct tagPageGrid;

// One page of the open document: its content (objects, background, grid, title area),
// its command record and its thumbnail, loaded from and written into the document
// package on demand. Ends with release().
class IDrawPage
{
public:
    virtual void release() = 0;
    virtual void setPageId(int id) = 0;
    virtual int getPageId() = 0;
    virtual void setDelete(bool deleted) = 0;
    virtual bool isDelete() = 0;
    virtual void setModify(bool modified) = 0;
    virtual bool isModify() = 0;
    virtual void setPageFormate(PageFormat format) = 0;
    virtual PageFormat getPageFormat() = 0;
    virtual void setPageSize(QSize size) = 0;
    virtual QSize getPageSize() = 0;
    virtual bool setBgColor(QColor color) = 0;
    virtual QColor getBgColor() = 0;
    virtual void setSpecialBgColor(bool special) = 0;
    virtual bool getSpecialBgcolor() = 0;
    virtual bool setBgTemplate(const QString &path, QSize size) = 0;
    virtual QString getBgTemplate() = 0;
    virtual void setPageTitle(const QString &title) = 0;
    virtual QString getPageTitle() const = 0;
    virtual bool setPageGrid(tagPageGrid *grid) = 0;
    virtual bool getPageGrid(tagPageGrid *grid) = 0;
    virtual bool isShowGrid() = 0;
    virtual bool isHadTemplate() = 0;
    virtual void startTopicEdit() = 0;
    virtual void endTopicEdit(unsigned int flags, QRect rect) = 0;
    virtual bool deleteTopic() = 0;
    virtual bool isTopicEditting() = 0;
    virtual bool isHadTopic() = 0;
    virtual IDrawPage *clone() = 0;
    virtual IPageTopic *cloneTopic() = 0;
    virtual void setTopic(IPageTopic *topic) = 0;
    virtual bool calcPageSize(QSize base) = 0;
    virtual void addGraphic(IGraphicBase *graphic, bool newId, bool groupAware) = 0;
    virtual int addGraphics(QList<IGraphicBase *> &graphics, bool newId, bool groupAware) = 0;
    virtual bool insertGraphicAfter(int index, IGraphicBase *graphic, bool newId) = 0;
    virtual int getGraphicsCount() = 0;
    virtual IGraphicBase *removeGraphic(int id) = 0;
    virtual IGraphicBase *getGraphic(int id) = 0;
    virtual int getGraphicIndex(int id) = 0;
    virtual int cloneGraphics(QList<IGraphicBase *> &graphics, QList<int> &ids, unsigned int flags) = 0;
    virtual int getAllGraphics(QList<IGraphicBase *> &graphics, bool skipLocked) = 0;
    virtual int getAllErasableGraphics(QList<IGraphicBase *> &graphics, bool skipLocked) = 0;
    virtual int getAllScrapeGraphics(QList<IGraphicBase *> &graphics, bool skipLocked) = 0;
    virtual int removeAllGraphics() = 0;
    virtual int removeAllGraphics(QList<IGraphicBase *> &graphics) = 0;
    virtual bool isEmpty(bool contentOnly) = 0;
    virtual bool isTopicGraphic(int id) = 0;
    virtual int hittest(QPointF point, IGraphicBase **graphic) = 0;
    virtual int hittest(QRect rect, QList<IGraphicBase *> &graphics) = 0;
    virtual void drawPage(QPicture &picture, float zoom, QRectF *rect, bool bgRefresh) = 0;
    virtual void drawPage(QPixmap &pixmap, float zoom, QRectF *rect, bool bgRefresh) = 0;
    virtual void drawPage(QPainter *painter, QRectF *rect, bool bgRefresh, float zoom) = 0;
    virtual void updatePreview(QSize size) = 0;
    // Brings the thumbnail up to date as updatePreview does, or later without holding the caller:
    // true when it is up to date at once; otherwise painted runs later on the GUI thread, with
    // true once the thumbnail shows the page. A page that paints at once needs no more than this.
    virtual bool updatePreviewLater(QSize size, std::function<void(bool)> painted)
    {
        Q_UNUSED(painted)
        updatePreview(size);
        return true;
    }
    // Paints the page scaled into pixmap; a null rect means the whole page.
    virtual void drawPreview(QPixmap &pixmap, QSize size, QRectF *rect) = 0;
    virtual void drawPreview(QPainter *painter, QRectF rect, bool unused) = 0;
    virtual bool pushCmd(ICommandBase *cmd, bool clearUndone) = 0;
    virtual ICommandBase *popCmd(bool toUndone) = 0;
    virtual ICommandBase *popUndoCmd() = 0;
    // Modes: 1 content, 2 record, 4 thumbnail file.
    virtual bool attach(IFolvaneument *doc, unsigned int mode) = 0;
    virtual bool detach(IFolvaneument *doc, unsigned int mode) = 0;
    virtual void setReplayFlag(bool replay) = 0;
    virtual void replay(QReplayParam *param, QList<int> *ids) = 0;
    // Writes the page into doc at position index; flag 1 asks for new page files.
    virtual bool save(IFolvaneument *doc, int index, unsigned int flags) = 0;
    virtual bool read(IFolvaneument *doc, int index, unsigned int flags) = 0;
    // Paints the top `count` objects of the page into rect (null: the whole page) of a pixmap that
    // holds the page below them, with the pixels a repaint of rect would give; false, with nothing
    // painted, where it could not give them (the caller repaints).
    virtual bool drawTopGraphics(QPixmap &pixmap, float zoom, QRectF *rect, int count) = 0;

protected:
    ~IDrawPage() = default;
};

#endif // IDRAWPAGE_H
