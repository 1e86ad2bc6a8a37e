#ifndef QFRONTPAGE_H
#define QFRONTPAGE_H

#include "qfrontpagebg.h"
#include "sharedtypes.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>

class QImage;
class QPainter;
class QPicture;
class QPixmap;
class IGraphicBase;
class IPageTopic;
class QPageTopic;
struct tagIoParam;
struct tagPageGrid;

// The loaded content of one page: its properties, background, title area and objects in
// z-order (first = bottom). It owns the objects.
class QFrontPage
{
public:
    QFrontPage();
    virtual ~QFrontPage();
    QFrontPage(const QFrontPage &) = delete;
    QFrontPage &operator=(const QFrontPage &) = delete;

    static bool m_bEditingTopic;

    void setPageFormate(PageFormat format) { m_format = format; }
    PageFormat getPageFormat() const { return m_format; }
    void setPageSize(QSize size);
    QSize getPageSize() const { return m_pageSize; }
    void setPageMargin(int left, int top, int right, int bottom);
    int getLeftMargin() const { return m_nLeft; }
    int getTopMargin() const { return m_nTop; }
    int getRightMargin() const { return m_nRight; }
    int getBottomMargin() const { return m_nBottom; }
    void setPageTitle(const QString &title) { m_strTitle = title; }
    QString getPageTitle() const { return m_strTitle; }
    bool isFrontPage() const { return m_bFrontPage; }
    void setReplayFlag(bool replay) { m_bg.setReplayFlag(replay); }
    int getNextGraphicId() const { return m_nNextId; }

    QColor getBgColor() const { return m_bg.getBgColor(); }
    bool setBgColor(QColor color) { return m_bg.setBgColor(color); }
    bool getPageGrid(tagPageGrid *grid) { return m_bg.getPageGrid(grid); }
    bool setPageGrid(tagPageGrid *grid) { return m_bg.setPageGrid(grid); }
    QString getBgTemplate() const { return m_bg.getBgTemplate(); }
    bool setBgTemplate(const QString &path, QSize size) { return m_bg.setBgTemplate(path, size); }
    bool isHadTemplate() const { return m_bg.isHadTemplate(); }
    bool isShowGrid() const { return m_bg.isShowGrid(); }
    bool getSpecialBgcolor() const { return m_bg.getSpecialBgcolor(); }
    void setSpecialBgColor(bool special) { m_bg.setSpecialBgColor(special); }
    const QFrontPageBg &background() const { return m_bg; }

    int getGraphicsCount() const { return m_listGraphics.size(); }
    bool isEmpty() const { return m_listGraphics.isEmpty(); }
    void addGraphic(IGraphicBase *graphic, bool newId, bool groupAware);
    int addGraphics(QList<IGraphicBase *> &graphics, bool newId, bool groupAware);
    bool insertGraphicAfter(int index, IGraphicBase *graphic, bool newId);
    IGraphicBase *getGraphic(int id) const;
    IGraphicBase *removeGraphic(int id);
    int getGraphicIndex(int id) const;
    int getAllGraphics(QList<IGraphicBase *> &graphics, bool skipLocked) const;
    int getAllErasableGraphics(QList<IGraphicBase *> &graphics, bool skipLocked) const;
    int getAllScrapeGraphics(QList<IGraphicBase *> &graphics, bool skipLocked) const;
    int cloneGraphics(QList<IGraphicBase *> &graphics, QList<int> &ids, unsigned int flags) const;
    int removeAllGraphics(QList<IGraphicBase *> &graphics);
    int removeAllGraphics();
    int hittest(QPointF point, IGraphicBase **graphic) const;
    int hittest(QRect rect, QList<IGraphicBase *> &graphics) const;

    void drawPage(QPainter *painter, QRectF *rect, bool bgRefresh, float zoom);
    void drawPage(QPixmap &pixmap, float zoom, QRectF *rect, bool bgRefresh);
    // See IDrawPage::drawTopGraphics (qfrontpage_bands.cpp).
    bool drawTopGraphics(QPixmap &pixmap, float zoom, QRectF *rect, int count);
    void drawPage(QPicture &picture, float zoom, QRectF *rect, bool bgRefresh);
    // The thumbnail painted whole: background, title area and the objects (the first `count` of
    // them, all for -1). True when the painter was left as it was set up, so that objects painted
    // later onto the thumbnail with a new one give the pixels they would have given in this paint.
    bool drawPreview(QPixmap &pixmap, QSize size, QRectF *rect, qsizetype count = -1);
    // The thumbnail painted whole into an image on any thread, as into a pixmap; it stops between
    // two objects once `cancelled` is set, answering false.
    bool drawPreview(QImage &image, QSize size, const std::atomic<bool> *cancelled);
    // Only the objects from `first` on, onto a thumbnail that holds everything below them; the
    // same answer as drawPreview's.
    bool drawPreviewTop(QPixmap &pixmap, QSize size, qsizetype first);
    // Whether every object, those of the title area and the members of groups among them, draws
    // on another thread as on the GUI thread (qfrontpage_bands.cpp).
    bool drawsOffThread() const;
    const QList<IGraphicBase *> &graphics() const { return m_listGraphics; }
    bool calcPageSize(QSize base);

    void setTopic(IPageTopic *topic);
    IPageTopic *cloneTopic() const;
    bool isHadTopic() const { return m_pTopic != nullptr; }
    bool isTopicGraphic(int id) const;
    bool isTopicEditting() const { return m_bEditingTopic; }
    void startTopicEdit();
    void endPageEdit(unsigned int flags, QRect rect);
    bool deleteTopic();

    bool read(tagIoParam *io);
    bool save(tagIoParam *io);
    QFrontPage *clone() const;
    // A copy to be painted on another thread: it keeps finding its files where this page finds
    // them now. Released on the GUI thread, where it was made.
    QFrontPage *cloneForThread() const;
    void release();

private:
    // The page area a paint of `rect` (null: the whole page) covers.
    QRectF paintArea(const QRectF *rect) const;
    static bool isShownIn(IGraphicBase *graphic, const QRectF &area);
    // From object `first` on; a first above 0 paints neither the background nor the title area,
    // over an image that holds them and the objects below.
    void paint(QPainter *painter, QRectF *rect, bool bgRefresh, float zoom, bool replayMode, qsizetype first = 0);
    bool paintPreview(QPainter &painter, QSize size, QRectF *rect, qsizetype count, const std::atomic<bool> *cancelled);
    // The pixmap painted as paint() would, on several threads (qfrontpage_bands.cpp); false, with
    // nothing painted, where that would not pay or could not give the same pixels.
    bool paintInBands(QPixmap &pixmap, float zoom, QRectF *rect, bool bgRefresh, qsizetype first = 0);
    int getAllGraphicsWithMask(QList<IGraphicBase *> &graphics, bool skipLocked, int mask) const;
    void releaseTopic();

    QSize m_pageSize = QSize(1024, 768);
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nRight = 0;
    int m_nBottom = 0;
    PageFormat m_format = PAGEFORMAT_KVD;
    QString m_strTitle;
    QFrontPageBg m_bg;
    QList<IGraphicBase *> m_listGraphics;
    int m_nNextId = 0;
    bool m_bFrontPage = true;
    QPageTopic *m_pTopic = nullptr;
};

#endif // QFRONTPAGE_H
