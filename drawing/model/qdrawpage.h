#ifndef QDRAWPAGE_H
#define QDRAWPAGE_H

#include "idrawpage.h"
#include "qbrushpointf.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QSize>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class IResMgr;
class QObject;
class QWorkerThread;
class ISombrix;
class IVerrick;
class QFrontPage;
class QPagePreview;
class QRecordPage;
struct tagIoParam;

// One page of the open document. It owns its content, record and thumbnail and loads the
// first two from the working package while it is attached, so pages not in use cost only
// their thumbnail. Every operation that needs the content does nothing (or answers empty)
// while the content is not loaded.
class QDrawPage : public IDrawPage
{
public:
    explicit QDrawPage(bool withParts);
    virtual ~QDrawPage();
    QDrawPage(const QDrawPage &) = delete;
    QDrawPage &operator=(const QDrawPage &) = delete;

    // Shared by all pages: the factories, the open document's registry and working folder.
    static ISombrix *m_pSombrix;
    static IVerrick *m_pVerrick;
    static IResMgr *m_pResMgr;
    static QString m_pTempPath;
    static QString m_strCurDocPath;

    void release() override;
    void setPageId(int id) override { m_nPageId = id; }
    int getPageId() override { return m_nPageId; }
    void setDelete(bool deleted) override { m_bDeleted = deleted; }
    bool isDelete() override { return m_bDeleted; }
    void setModify(bool modified) override
    {
        m_bModified = modified;
        if (modified)
            m_bChanged = true;
    }
    bool isModify() override { return m_bModified; }
    void setPageFormate(PageFormat format) override;
    PageFormat getPageFormat() override;
    void setPageSize(QSize size) override;
    QSize getPageSize() override;
    bool setBgColor(QColor color) override;
    QColor getBgColor() override;
    void setSpecialBgColor(bool special) override;
    bool getSpecialBgcolor() override;
    bool setBgTemplate(const QString &path, QSize size) override;
    QString getBgTemplate() override;
    void setPageTitle(const QString &title) override;
    QString getPageTitle() const override { return m_strTitle; }
    bool setPageGrid(tagPageGrid *grid) override;
    bool getPageGrid(tagPageGrid *grid) override;
    bool isShowGrid() override;
    bool isHadTemplate() override;
    void startTopicEdit() override;
    void endTopicEdit(unsigned int flags, QRect rect) override;
    bool deleteTopic() override;
    bool isTopicEditting() override;
    bool isHadTopic() override;
    IDrawPage *clone() override;
    IPageTopic *cloneTopic() override;
    void setTopic(IPageTopic *topic) override;
    bool calcPageSize(QSize base) override;
    void addGraphic(IGraphicBase *graphic, bool newId, bool groupAware) override;
    int addGraphics(QList<IGraphicBase *> &graphics, bool newId, bool groupAware) override;
    bool insertGraphicAfter(int index, IGraphicBase *graphic, bool newId) override;
    int getGraphicsCount() override;
    IGraphicBase *removeGraphic(int id) override;
    IGraphicBase *getGraphic(int id) override;
    int getGraphicIndex(int id) override;
    int cloneGraphics(QList<IGraphicBase *> &graphics, QList<int> &ids, unsigned int flags) override;
    int getAllGraphics(QList<IGraphicBase *> &graphics, bool skipLocked) override;
    int getAllErasableGraphics(QList<IGraphicBase *> &graphics, bool skipLocked) override;
    int getAllScrapeGraphics(QList<IGraphicBase *> &graphics, bool skipLocked) override;
    int removeAllGraphics() override;
    int removeAllGraphics(QList<IGraphicBase *> &graphics) override;
    bool isEmpty(bool contentOnly) override;
    bool isTopicGraphic(int id) override;
    int hittest(QPointF point, IGraphicBase **graphic) override;
    int hittest(QRect rect, QList<IGraphicBase *> &graphics) override;
    void drawPage(QPicture &picture, float zoom, QRectF *rect, bool bgRefresh) override;
    void drawPage(QPixmap &pixmap, float zoom, QRectF *rect, bool bgRefresh) override;
    void drawPage(QPainter *painter, QRectF *rect, bool bgRefresh, float zoom) override;
    bool drawTopGraphics(QPixmap &pixmap, float zoom, QRectF *rect, int count) override;
    void updatePreview(QSize size) override;
    // Like updatePreview, but a whole repaint does not hold the caller: it is painted on a worker
    // thread from a copy of the page, and painted(true) runs on the GUI thread once the thumbnail
    // shows it; painted(false) when the page changed below what the copy holds meanwhile (a newer
    // paint is due). A paint whose copy the page left behind is dropped, and so is one a newer
    // request or updatePreview replaces. True, with painted never run, when the thumbnail is up
    // to date at once: a page holding text or texture strokes, which draw on the GUI thread
    // only, is painted here.
    bool updatePreviewLater(QSize size, std::function<void(bool)> painted) override;
    void drawPreview(QPixmap &pixmap, QSize size, QRectF *rect) override;
    void drawPreview(QPainter *painter, QRectF rect, bool unused) override;
    bool pushCmd(ICommandBase *cmd, bool clearUndone) override;
    ICommandBase *popCmd(bool toUndone) override;
    ICommandBase *popUndoCmd() override;
    bool attach(IFolvaneument *doc, unsigned int mode) override;
    bool detach(IFolvaneument *doc, unsigned int mode) override;
    void setReplayFlag(bool replay) override;
    void replay(QReplayParam *param, QList<int> *ids) override;
    bool save(IFolvaneument *doc, int index, unsigned int flags) override;
    bool read(IFolvaneument *doc, int index, unsigned int flags) override;

    // Writes the page file and record of the working folder like detach(doc, 0), from copies of
    // the parts taken now, on a worker thread; edits made meanwhile stay in the page, which stays
    // modified. Behind a write still running it waits its turn instead of holding the caller.
    // False when the write could not be started. When the write ends, finished (if given) gets its
    // result on the GUI thread; a failed write leaves the page modified, its parts newer than its
    // files. A write dropped for a newer one reports nothing: the newer one does.
    bool saveInBackground(IFolvaneument *doc, std::function<void(bool)> finished = {});

    void cleanCmd();
    void cleanUndoCmd();
    bool hasFrontPage() const;
    // A page listed by an opened package whose file has not been read yet: its title, size and
    // thumbnail are unknown until it is read, and it may yet prove unreadable.
    void setUnread(bool unread) { m_bUnread = unread; }
    bool isUnread() const { return m_bUnread; }
    // A listed page whose file proved unreadable: it keeps its place and its files, is never
    // written, and a save carries its files over byte for byte.
    void setUnreadable(bool unreadable) { m_bUnreadable = unreadable; }
    bool isUnreadable() const { return m_bUnreadable; }
    // True once anything of the page may differ from its files: set by every change through the
    // page and by its modified mark, cleared when the page is read afresh from its files.
    bool hasUnwrittenChanges() const;
    // The page size while the content is loaded, else the size it had when last loaded; empty for
    // a page never read.
    QSize getKnownPageSize() const;
    // Gives back one attachment of a page without changes; at the last one the content and
    // record are let go with nothing written (the thumbnail stays in memory). False, doing
    // nothing, for a page with changes, which must be written instead.
    bool detachUnchanged();
    // For inspection: what is loaded and how often the page is attached.
    bool isContentLoaded() const { return m_pContent != nullptr; }
    bool isRecordLoaded() const { return m_pRecord != nullptr; }
    int getAttachCount() const { return m_nAttach; }
    // Neither attached nor holding a part: what the page is lies wholly in its files.
    bool isUnloaded() const { return m_nAttach == 0 && !m_pContent && !m_pRecord; }
    int getRecordCount() const;
    ICommandBase *getRecordCmd(int index) const;
    // While set, this page's reads resolve file references inside this folder instead of the
    // working folder: a page taken from a resource item names the item's files.
    void setItemFolder(const QString &folder) { m_strItemFolder = folder; }
    QString getItemFolder() const { return m_strItemFolder; }

private:
    // The write of save(), from parts given: the page's own or copies of them.
    static bool writeParts(IFolvaneument *doc, int pageId, const QString &tempPath, QFrontPage *content,
        QRecordPage *record, int index, unsigned int flags);
    void fillReadContext(tagIoParam &io, IFolvaneument *doc, unsigned int flags) const;
    bool readContent(tagIoParam &io);
    bool readRecord(tagIoParam &io);
    // The lowest place in the object list whose object may differ from what the thumbnails hold
    // (m_nPreviewChangedFrom): NothingChanged, or PageChanged when the page itself may differ
    // (its background, size, title area), so that no thumbnail kept can be painted on, not even
    // one of a page without objects.
    static constexpr qsizetype NothingChanged = std::numeric_limits<qsizetype>::max();
    static constexpr qsizetype PageChanged = -1;
    void lowerPreviewChangedFrom(qsizetype from)
    {
        m_nPreviewChangedFrom = qMin(m_nPreviewChangedFrom, from);
        m_nJobChangedFrom = qMin(m_nJobChangedFrom, from);
    }
    // Every change but objects added on top leaves the thumbnail to be painted whole.
    void touch()
    {
        m_bChanged = true;
        lowerPreviewChangedFrom(PageChanged);
    }
    void touchAppended()
    {
        m_bChanged = true;
        m_bAppended = true;
    }
    // The content was let go or is read again: nothing kept of the thumbnails is painted on.
    void forgetPreviewContent();
    // The thumbnail exists; false when there is no content to paint it from.
    bool readyForPreview(QSize size);
    // Paints what changed above what a kept thumbnail holds onto it, when that is at most `most`
    // objects (-1: any number); false, with nothing painted, when no kept thumbnail holds what
    // lies below the change.
    bool paintPreviewOnKept(QSize size, qsizetype most);
    // Objects a request from the strip paints on the GUI thread at most: a few strokes' worth.
    static constexpr qsizetype MostObjectsPaintedNow = 64;
    void paintPreviewWhole(QSize size);
    // Notes what the thumbnail now holds: `objects` as they are, painted at `size`.
    void tookPreview(const QList<IGraphicBase *> &objects, QSize size, qsizetype changedFrom);
    // A whole paint of the thumbnail on a worker thread. The worker alone touches the copy and
    // the image until its thread has ended; the copy goes back to the GUI thread, where it was
    // made.
    struct PreviewJob
    {
        QFrontPage *copy = nullptr;
        // The thumbnail's pixels when the paint began, then the paint.
        QImage image;
        QSize size;
        // The page's objects the copy was made of, in order.
        QList<IGraphicBase *> objects;
        std::atomic<bool> cancelled {false};
        bool kept = false;
        QWorkerThread *thread = nullptr;
        std::function<void(bool)> painted;
    };
    void startPreviewJob(QSize size, std::function<void(bool)> painted);
    void previewJobEnded(PreviewJob *ended);
    // The paint running is of no use any more; upToDate: the thumbnail is up to date without it.
    void dropPreviewJob(bool upToDate);
    // Stops every paint still running and waits for its thread.
    void endPreviewJobs();
    // Ends the undo of a "new" command: one that removed no object took a stroke out of one in
    // place.
    void settleUndoneNew();
    // The strokes of a pen object, shared with it (nothing is copied): they differ from those
    // taken before exactly when the object changed. Empty for other objects.
    struct PenStrokes
    {
        const IGraphicBase *object = nullptr;
        QList<QList<QPointF>> lines;
        QList<QList<QBrushPointF>> brushLines;
        bool sameAs(const PenStrokes &other) const
        {
            return object == other.object && lines == other.lines && brushLines == other.brushLines;
        }
    };
    static PenStrokes strokesOf(IGraphicBase *object);
    // Notes the strokes of the top object, as the next stroke joined into an object finds them.
    void noteTopStrokes();
    // A stroke was joined into an object already there, or taken out of it again: one object
    // changed in place. When it is the top one, only it is painted again, over the thumbnail kept
    // below it.
    void oneChangedInPlace();

    int m_nPageId = 0;
    bool m_bModified = false;
    bool m_bDeleted = false;
    bool m_bUnread = false;
    bool m_bUnreadable = false;
    bool m_bChanged = false;
    QSize m_sizeKnown;
    // The size the content had when it was read from its files.
    QSize m_sizeRead;
    int m_nAttach = 0;
    // The last write-back on detach failed: the parts stay in memory, newer than the files.
    bool m_bUnwritten = false;
    QString m_strTitle;
    QString m_strItemFolder;
    QFrontPage *m_pContent = nullptr;
    QRecordPage *m_pRecord = nullptr;
    QPagePreview *m_pPreview = nullptr;
    // What the thumbnail holds, so that objects added on top since are painted onto it alone: the
    // content and the objects painted into it (in order), its size, and the pixmap's key right
    // after, which any other change of the pixmap (a thumbnail read from a file) alters.
    const QFrontPage *m_pPreviewContent = nullptr;
    QList<IGraphicBase *> m_previewObjects;
    QSize m_previewSize;
    qint64 m_nPreviewKey = 0;
    // The thumbnail without the objects last added on top, and the objects it holds: after an
    // undo of those, or any removal above them, the thumbnail starts again from it.
    QPixmap m_previewBelow;
    QList<IGraphicBase *> m_previewBelowObjects;
    // Lowered by a removal to its place, and to PageChanged (painted whole) by any other change
    // but objects added on top (objects moved or changed in place, put between others, a stroke
    // joined into an object, the background or title area), and when a paint left its painter
    // changed.
    qsizetype m_nPreviewChangedFrom = PageChanged;
    // Objects were added since the last command was stored: a "new" command that added none
    // joined its stroke into an object already there.
    bool m_bAppended = false;
    // A "new" command is being undone and has not removed its object (yet).
    bool m_bUndoingNew = false;
    // The top object's strokes when the last command was stored or taken back.
    PenStrokes m_topStrokes;
    // The whole paint running on a worker, those dropped whose thread has not ended yet, and the
    // object that hears of their ends on the GUI thread.
    std::unique_ptr<PreviewJob> m_pPreviewJob;
    std::vector<std::unique_ptr<PreviewJob>> m_droppedPreviewJobs;
    QObject *m_pPreviewReceiver = nullptr;
    // As m_nPreviewChangedFrom, for what the running paint's copy holds.
    qsizetype m_nJobChangedFrom = NothingChanged;
};

#endif // QDRAWPAGE_H
