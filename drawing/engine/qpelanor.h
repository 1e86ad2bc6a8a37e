#ifndef QPELANOR_H
#define QPELANOR_H

#include "ipelanor.h"
#include "openfailure.h"
#include "sharedtypes.h"
#include "tagtext.h"
#include "tagtoolrecords.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>

class ICommandBase;
class IDrawCommand;
class ILettrova;
class QCmdParam;
class QCompasses;
class QDrawDoc;
struct tagCopyFault;
class QEvent;
class QModuleLibrary;
class QUrl;
enum class LinkRefusal : int;
class QProgressDialog;
class QRecoPen;
class QReplayParam;
class QReplayThread;
class QTimer;

// The drawing engine: the current tool and its properties, the view binding, the two page
// images, the document and the factories of the object and command plug-ins.
class QPelanor : public IPelanor
{
public:
    QPelanor();
    virtual ~QPelanor();
    QPelanor(const QPelanor &) = delete;
    QPelanor &operator=(const QPelanor &) = delete;

    // IPelanor, in slot order.
    QPixmap *getImage() override { return &m_memImage; }
    QPixmap *getImageEx() override { return &m_memImageEx; }
    QImage *getReplayImage() override;
    QWidget *getViewWidget() override { return m_pViewWidget; }
    QWidget *getPageObserver() override { return m_pPageObserver; }
    IFocusGraphicsMgr *getFocusGraphicsMgr() override { return m_pFocusGraphicsMgr; }
    IClipboardMgr *getClipboardMgr() override { return m_pClipboardMgr; }
    ISombrix *getSombrix() override { return m_pSombrix; }
    IVerrick *getVerrick() override { return m_pVerrick; }
    IDrawDoc *getDrawDoc() override;
    void setLastCmdExeTime(unsigned int time) override { m_nLastCmdExeTime = time; }
    unsigned int getLastCmdExeTime() override { return m_nLastCmdExeTime; }
    void setCurGraphic(IGraphicBase *graphic) override { m_pCurGraphic = graphic; }
    IGraphicBase *getCurGraphic() override { return m_pCurGraphic; }
    void setViewZoom(float zoom) override;
    float getViewZoom() override { return m_fViewZoom; }
    void setPagePreviewSize(QSize size) override { m_sizePagePreview = size; }
    QSize getPagePreviewSize() override { return m_sizePagePreview; }
    void setCurPenProp(const tagPen &pen) override;
    void getCurPenProp(tagPen &pen) override;
    void setCurTexturePenProp(const tagTexturePen &pen) override { m_texturePen = pen; }
    void getCurTexturePenProp(tagTexturePen &pen) override { pen = m_texturePen; }
    void setCurSigilProp(const tagSigil &sigil) override { m_sigil = sigil; }
    void getCurSigilProp(tagSigil &sigil) override { sigil = m_sigil; }
    void setCurBeelineProp(const tagPen &pen) override { m_penBeeline = pen; }
    void getCurBeelineProp(tagPen &pen) override { pen = m_penBeeline; }
    void setCurShapeProp(const tagShap &shap) override { m_shapProp = shap; }
    void getCurShapeProp(tagShap &shap) override { shap = m_shapProp; }
    void setCurTextProp(const tagText &text) override { m_text = text; }
    void getCurTextProp(tagText &text) override { text = m_text; }
    void setCurFloodProp(const tagBrush &brush) override { m_brushFlood = brush; }
    void getCurFloodProp(tagBrush &brush) override { brush = m_brushFlood; }
    void setCurScrapeAreaProp(const tagBrush &brush) override { m_brushScrapeArea = brush; }
    void getCurScrapeAreaProp(tagBrush &brush) override { brush = m_brushScrapeArea; }
    void setCurScrapeBrushProp(const tagScrape &scrape) override { m_scrapeBrush = scrape; }
    void getCurScrapeBrushProp(tagScrape &scrape) override { scrape = m_scrapeBrush; }
    void setCurGraphicRecoProp(const tagGraphicReco &reco) override { m_graphicReco = reco; }
    void getCurGraphicRecoProp(tagGraphicReco &reco) override { reco = m_graphicReco; }
    void setCurEraserProp(const tagEraser &eraser) override { m_eraser = eraser; }
    void getCurEraserProp(tagEraser &eraser) override { eraser = m_eraser; }
    void setDrawMetric(unsigned int index, float value) override;
    float getDrawMetric(unsigned int index) override;
    QString getDocPath() const override;
    QSize getPageDefaultSize() override;
    IDrawPage *getCurPage() override { return m_pCurPage; }
    int getPagesCount() override;
    int getCurPageIndex() override { return m_nCurPageIndex; }
    bool renamePage(int index, const QString &title) override;
    int selectPageByIndex(int index, bool load) override;
    int selectPageByID(int id) override;
    bool extendImage() override;
    bool insertResourceFile(tagResourceItem *item, bool skipAttachmentCopy) override;
    bool getClipFormatText(QString &text, QRect &rect) override;
    QPointF pointFromViewToDrawPage(QPointF point) override;
    QPointF pointFromDrawPageToView(QPointF point) override;
    QPoint pointFromViewToDrawPage(QPoint point) override;
    QPoint pointFromDrawPageToView(QPoint point) override;
    QRectF rectFromDrawPageToView(QRectF rect) override;
    QRectF rectFromViewToDrawPage(QRectF rect) override;
    QRect rectFromDrawPageToView(QRect rect) override;
    QRect rectFromViewToDrawPage(QRect rect) override;
    void paintEvent(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void compassQuit() override;

    // The engine's own virtual operations.
    virtual ISombrix *createSombrix();
    virtual IVerrick *createVerrick();
    virtual void *createObserverMgr();
    virtual IFocusGraphicsMgr *createFocusGraphicsMgr();
    virtual IClipboardMgr *createClipboardMgr();
    virtual IDrawDoc *createDrawDoc();
    virtual void arrowPress(int button, QPointF point, unsigned int flags);
    virtual void arrowMove(int button, QPointF point, unsigned int flags);
    virtual void arrowRelease(int button, QPointF point, unsigned int flags);
    virtual void arrowHover(int button, QPointF point, unsigned int flags);
    virtual void textInputPress(int button, QPointF point, unsigned int flags);
    virtual void textInputMove(int button, QPointF point, unsigned int flags);
    virtual void textInputRelease(int button, QPointF point, unsigned int flags);

    // Start-up and shut-down.
    bool initialize();
    void release();
    void setViewWidget(QWidget *widget);
    void setPageObserver(QWidget *observer) { m_pPageObserver = observer; }

    // Tools.
    void setCurCmdType(const QString &type, const QString &subType);
    const QString &getCurCmdType() const { return m_strCmdType; }
    const QString &getCurCmdSubType() const { return m_strCmdSubType; }
    bool isCurCmdType(const QString &type) const { return m_strCmdType == type; }
    bool isCurCmdSubType(const QString &subType) const;
    QCursor getCursor() const { return m_cursor; }
    bool isTextEditting() const { return m_pLettrova != nullptr; }
    bool isMultiSelect() const { return m_bMultiSelect; }
    void setSpecialPenProp(const QString &name, const tagPen &pen);
    void getSpecialPenProp(const QString &name, tagPen &pen);
    bool closeExclusiveTool();

    // Text editing, links and page titles.
    bool startTextEdit(const QRect &rect, IGraphicBase *graphic);
    bool endTextEdit();
    void doEditText();
    bool setGraphicHyperlink(tagHyperlink *link);
    bool insertHyperlink(tagHyperlink *link);
    void activeHyperlink(IGraphicBase *graphic);
    void activeHyperlinkWithPoint(IGraphicBase *graphic, QPointF point);
    void startPageTopicEdit();
    void endPageTopicEdit(unsigned int flags, QRect rect);
    bool deletePageTopic() { return false; }
    bool isTopicEditting();

    // View and images.
    bool resizeMemImage(QSize size);
    QSize getPageSize(int index);
    // Maps a page area to the view, grows it by 5 pixels and repaints it, at once or deferred.
    void repaintPageArea(const QRectF &area, bool immediately);

    // Input, commands and history.
    void mousePressEvent(int button, QPointF point, unsigned int flags);
    void mouseMoveEvent(int button, QPointF point, unsigned int flags);
    void mouseReleaseEvent(int button, QPointF point, unsigned int flags);
    bool executeCommand(const QString &name, QCmdParam *param, unsigned int flags);
    void doUndo();
    void doRedo();
    void clearFocus();
    bool isCanUndo();
    bool isCanRedo();

    // Documents.
    int newFile(QSize size);
    bool isFileUntitle();
    bool setFileModified(bool modified);
    bool isFileModified();
    QString getFilePathName() const;
    void setFilePathName(const QString &path);
    IDrawPage *getPageByIndex(int index, bool load);
    IDrawPage *getPageByID(int id, bool load);
    const QList<IDrawPage *> &getPagesList() const;
    bool isFirstDocument() const { return m_bFirstDocument; }

    // Arrow tool, keyboard and pages.
    void drawSelectRegion(bool restore);
    void doSelectAll();
    void doScaleRegular();
    void doRotate(float angle);
    void doTranslateCurGraphics(QPointF offset);
    bool isCanBeDragged();
    void dirkeyPressing();
    int selectFirstPage();
    int selectPrevPage();
    int selectNextPage();
    int selectLastPage();
    void showCurPage();
    bool insertPage(int index);
    bool deletePage(int index);
    IDrawPage *clonePage(int index);
    bool adjustPageIndex(int from, int to);
    void clearPage();
    bool modifyPageBgColor(QColor color);
    bool insertTemplate(const QString &file, tagCopyFault *fault = nullptr);
    bool deleteTemplate();
    bool setPageGrid(struct tagPageGrid *grid);
    bool getPageGrid(struct tagPageGrid *grid);
    bool extendPage(int index);
    void adjustExtendPageSize();
    bool lengthenedByUs() const;
    bool isShowGrid();
    bool isPageEmpty();
    bool isCanAdjustPage();
    bool isCanModifyPageBg();
    bool isCanAddTemplate() { return true; }
    bool isCanExtendPage();
    bool isFirstPage() { return m_nCurPageIndex == 0; }
    bool isLastPage() { return getPagesCount() == m_nCurPageIndex + 1; }

    // Files.
    bool openFile(const QString &path, bool show, QProgressDialog *progress);
    // Why the last openFile gave no lesson.
    tagOpenFailure openFailure() const { return m_openFailure; }
    int openDoc(const QString &path, bool show, QProgressDialog *progress);
    // 0 saved, or one of IDrawFacade's save failures.
    int saveFile(const QString &path, bool packaged, QProgressDialog *progress);
    // The numbers (from 1) of the pages that cannot be read and whose bytes cannot be copied.
    QList<int> unsavablePages() const;
    QStringList notCarriedFiles() const;
    int saveError() const;
    void leaveOutOfNextSave(const QStringList &entries);
    bool saveDocFile();
    // saveDocFile as the auto-save timer wants it: the page is written on a worker thread, and a
    // write held back while the pen is down is made once it is lifted.
    bool autoSaveDocFile();
    bool beginPrint();
    bool endPrint();
    IDrawPage *beginPrintPage(int index);
    bool endPrintPage(IDrawPage *page);
    // Reads at once every page of the open document that is still only listed.
    void readRemainingPages();
    // Unpacks, one by one as room allows, the pages held back at the open (no room then) that an
    // export or a print of the pages at these positions needs; every page when none is named.
    // False, with the view told which pages are still held back, when one cannot be unpacked yet:
    // nothing may then be written without them.
    bool unpackHeldBackPages(const QList<int> &positions = {});
    // True while a document is opened or saved; the host's events keep running meanwhile.
    bool isFileBusy() const { return m_bFileBusy; }
    // For work on the document that the facade does itself (the PDF export).
    void setFileBusy(bool busy) { m_bFileBusy = busy; }

    // Properties of the selection and of the tools, capability queries and edit operations.
    // With the arrow tool the setters run one "modify-prop" step on the selection and the getters
    // read the topmost selected graphic that takes the property; with any other tool they work
    // on the tool's stored record. The setters' results are fixed.
    float setPenWidth(float width);
    float getPenWidth();
    int setPenStyle(Qt::PenStyle style);
    Qt::PenStyle getPenStyle();
    int setStartCapStyle(LineCapStyle cap);
    LineCapStyle getStartCapStyle();
    int setEndCapStyle(LineCapStyle cap);
    LineCapStyle getEndCapStyle();
    QColor setPenColor(QColor color);
    QColor getPenColor();
    QColor setFillColor(QColor color, bool fill);
    QColor getFillColor();
    float setOpacity(float opacity);
    float getOpacity();
    QColor getNormalPenColor() const { return m_penNormal.color; }
    QColor getTransPenColor() const { return m_penTrans.color; }
    QColor getFlatPenColor() const { return m_penFlat.color; }
    QColor getBrushPenColor() const { return m_penBrush.color; }
    bool isCanModifyPenWidth();
    bool isCanModifyColor();
    bool isCanModifyFill();
    bool isCanModifyOpacity();
    bool isCanModifyLineCap();
    bool isCanModifyDashStyle();
    bool isLocked();
    bool isCanGroup();
    bool isCanUngroup();
    bool isCanFlip();
    bool isCanMirror();
    bool isCanRotate() { return true; }
    bool isCanTopLayer();
    bool isCanBottomLayer();
    bool isCanUpLayer();
    bool isCanDownLayer();
    bool isGraphicsInFocus();
    bool isCanClone();
    bool isScaleRegular();
    bool isCanEditHyperLinker();
    bool isCanPaste();
    bool isCanPasteTo() { return false; }
    bool isSelectGraphicType(const QString &type);
    bool getGraphicHyperlink(tagHyperlink *link);
    bool isGraphicFilled();
    void doCopy();
    void doCut();
    void doPaste();
    void doPasteTo() { }
    void doClone();
    void doDelete();
    void doLock();
    void doGroup();
    void doUngroup();
    void doTopOrder();
    void doBottomOrder();
    void doPrevOrder();
    void doNextOrder();
    void doFlipHorizonal();
    void doFlipVertical();
    void doMirrorHorizonal();
    void doMirrorVertical();

    // Replay, the recognition pen and the compasses.
    void replaySelGraphics(unsigned int delay);
    void replaySelPages(const QList<int> &pages, unsigned int delay);
    void replayPause();
    void replayStop();
    void replayEnd();
    void setReplayDelay(unsigned int delay);
    unsigned int getReplayDelay() const;
    int getReplayState() const;
    // The open compasses, null when closed; the property helpers read and set them.
    QCompasses *getCompasses() const;
    // The recognition pen while a drawing is collected or waits; null otherwise.
    QRecoPen *getRecoPen() const { return m_pRecoPen; }
    // Turns the recognised strokes of the pen into objects and ends the pen.
    void morvishd();

    // Resource items, resource insertion, annotation and exports.
    bool exportAsImage(const QString &path, const QList<int> &pages);
    bool exportAsHtml(const QString &path, const QList<int> &pages, int unused);
    bool exportAsHtmlAndZip(const QString &, const QList<int> &, int) { return false; }
    bool exportPagesAsResitem(const QString &path, const QList<int> &pages);
    bool exportGraphicsAsResitem(const QString &path, int &kind);
    bool exportGraphicsAsResitem(const QString &) { return false; }
    bool insertImage(const QString &file, QPoint pos, QSize size);
    bool insertResitem(const QString &file, QPoint pos, ResType kind);
    int askResourceType(const QString &) { return 0; }
    bool startAnnotation(bool plainColour);

    // Opens a link target; replaceable so that tests can record instead of launching programs.
    static std::function<bool(const QUrl &)> s_openLink;

private:
    // Makes an auto-save that the pen held back, once the pen is up.
    void retryDeferredAutoSave();
    void sendToView(QEvent *event);
    void sendToObserver(QEvent *event);
    tagPen *penByName(const QString &name);
    void redrawCurPage(bool bgRefresh);
    ILettrova *loadLettrova();
    void releaseLettrova();
    // An editor box on the view as a page rectangle: the place mapped, the size kept.
    QRect editorBoxToPage(const QRect &box);
    QUrl linkUrl(const tagHyperlink &link, LinkRefusal *refusal) const;

    // Arrow tool, keyboard and pages: state.
    QRectF focusBound() const;
    void restorePageImage() { m_memImage = m_memImageEx; }
    void drawFrames();
    // Repaints the update rectangle at once, grown by 5 page units first when asked.
    void repaintUpdateRect(bool growFirst);
    QCursor hoverCursor(int code, IGraphicBase *graphic) const;
    void nudgeSelection();
    // Ctrl as the key event, or the press being handled, says it is held.
    void noteCtrl(const QKeyEvent *event, bool press);
    void noteCtrlOfPress();
    // Makes the shape of strokes still waiting for the recognition delay, on the current page.
    void endWaitingRecognition();
    bool isNudgeRefused(int direction);
    // Shows the page the engine has just made current: images, view size and the two events.
    void showSelectedPage(int index);

    // Files: state.
    void resetForOpen(bool endExclusiveTool);
    int readPackagePages(int count, bool show, QProgressDialog *progress);
    bool importPdf(const QString &path, bool show, QProgressDialog *progress, bool *pageFailed);
    bool showFirstPage(int index = 0);
    void sendPageEvent(int subType, int value);
    // An opened package shows its first page at once; the pages after it are read from the event
    // loop in short slices, each getting its title, size and thumbnail.
    bool openPackageShown(QProgressDialog *progress);
    // Tells the view of a package that exists but has no page to give, then starts a new document.
    bool refuseUnreadPackage(const QString &path);
    // Of an open none of whose first pages could be read: the room it lacks when pages are held
    // back for want of it (Cause::None otherwise).
    tagOpenFailure heldBackOpenFailure(int count);
    void startPageReader();
    void stopPageReader();
    void readPagesSlice();
    // Reads a page that is only listed and draws its thumbnail; its content stays loaded
    // (unattached) until QDrawDoc::unloadRead or an attach. One that cannot be read keeps its
    // place and its files; the view hears of it once every page has been tried.
    bool readListedPage(IDrawPage *page, int index);
    // Tells the view once which pages could not be read or unpacked, if any.
    void reportUnreadPages(bool restored);
    // How many listed pages proved unreadable.
    int unreadablePages() const;
    // The index of the next page from index on, stepping by step, that can be shown; -1 if none.
    int showablePageFrom(int index, int step);
    // Shows the first page from index on, stepping by step, that can be read now; the index of
    // the page shown then (the current one when none could be).
    int stepToPage(int from, int step);
    // The room the files of a page only looked at take is given back as it is left, in a lesson
    // whose working folder lacks the room for every page.
    void giveBackRoomOf(IDrawPage *page);
    bool m_bFileBusy = false;
    QTimer *m_pPageReader = nullptr;
    // The view was told of the pages that could not be read during the present open.
    bool m_bDamageReported = false;
    tagOpenFailure m_openFailure;

    // Properties and capabilities: state.
    // Which stored record the current tool's property rules address (first match wins).
    enum class ToolKind { None, Pen, Beeline, Shape, Flood, ScrapeArea, ScrapeBrush, Compasses, Reco };
    ToolKind toolKind() const;
    // The stored pen of the current pen tool (the texture pen's for "Texturepen"), or null.
    tagPen *toolPen();
    // The pen a line or shape tool draws with: straight-line, shape or recognition pen; or null.
    tagPen *toolShapePen();
    tagShap *toolShape();
    // Hands the shape properties to the open compasses after a tool-mode change of theirs.
    void tellCompasses();
    bool isSelectionMode() const { return m_strCmdType == QLatin1String("arrow"); }
    void modifySelection(const QString &attribute, int value);
    QList<IGraphicBase *> selectedGraphics() const;
    // The last selected graphic whose modifiable-items mask has the bit, or null.
    IGraphicBase *lastSelectedWith(int bit) const;
    bool isSelectionLocked() const;
    // The selection against the current page, for the order queries; false without a page, with
    // an empty selection or with a locked graphic in it.
    struct OrderSnapshot;
    bool takeOrderSnapshot(OrderSnapshot &snapshot) const;
    void runEditCommand(const QString &name, const QString &subType, bool nullData);

    // Replay, recognition pen and compasses: state.
    void openCompasses();
    void closeCompasses();
    // Stops a replay, waits for its thread and frees the context, the page and the thread.
    void disposeReplay();
    void startReplay(bool pages, const QList<int> &ids, unsigned int delay);
    void releaseRecoPen();
    QModuleLibrary *morvishLibrary();
    // A released pen ends from the event loop, as it may be inside its own slot; at shut-down it
    // ends at once, before its code may be unloaded.
    QPointer<QRecoPen> m_pEndingRecoPen;
    // The recogniser library stays open for the engine's life: a pen's objects come from it.
    QModuleLibrary *m_hMorvishLib = nullptr;
    // What the host paints during a replay: the frame as the replay thread last left it.
    QImage m_imageReplayCopy;

    // Resource items, insertion and exports: state.
    // A page for a file export: fetched with loading unless it is the page on display, which
    // stays loaded; handed back with releaseExportPage.
    IDrawPage *takeExportPage(int index);
    void releaseExportPage(IDrawPage *page);
    // The page drawn whole at zoom 1.0 into a picture of its own size.
    QPixmap exportPicture(IDrawPage *page);
    // The size of the screen the view is on, else of the primary one.
    QSize viewDesktopSize() const;

    QString m_strCmdType;
    QString m_strCmdSubType;
    QWidget *m_pViewWidget = nullptr;
    QPixmap m_memImage;
    QPixmap m_memImageEx;
    float m_fViewZoom = 1.0f;
    QRectF m_rectUpdate;
    QCursor m_cursor;
    bool m_bLinkPressed = false;
    QWidget *m_pPageObserver = nullptr;
    int m_nObserverEventType;
    QSize m_sizePagePreview;
    ISombrix *m_pSombrix = nullptr;
    IVerrick *m_pVerrick = nullptr;
    void *m_pObserverMgr = nullptr;
    IFocusGraphicsMgr *m_pFocusGraphicsMgr = nullptr;
    IClipboardMgr *m_pClipboardMgr = nullptr;
    QDrawDoc *m_pDrawDoc = nullptr;
    IDrawPage *m_pCurPage = nullptr;
    int m_nCurPageIndex = -1;
    void *m_hSombrixLib = nullptr;
    void *m_hVerrickLib = nullptr;
    QSize m_sizeCurPage;
    // The lengthening this engine gave the current page, taken back when the page is left. A record
    // counts only while page, id and height all still match it.
    struct Lengthening
    {
        IDrawPage *page = nullptr;
        int pageId = -1;
        int heightBefore = 0;
        int heightAfter = 0;
    };
    Lengthening m_lengthening;
    int m_nHitCode = 0;
    QRect m_rectSelect;
    QPointF m_pointPress;
    bool m_bMousePressed = false;
    bool m_bAutoSaveDeferred = false;
    bool m_bGraphicPressed = false;
    bool m_bMultiSelect = false;
    bool m_bTextFramePressed = false;
    bool m_bFirstDocument = true;
    ILettrova *m_pLettrova = nullptr;
    QModuleLibrary *m_hLettrovaLib = nullptr;
    // Where the editor's box of an existing text stood when it opened, on the view.
    QPoint m_pointEditBox;
    bool m_bEditBoxKnown = false;
    IGraphicBase *m_pCurGraphic = nullptr;
    // Guarded: the compasses are a child of the view, which may end first.
    QPointer<QCompasses> m_pCompasses;
    QRecoPen *m_pRecoPen = nullptr;
    bool m_bCtrlPressed = false;
    int m_nDirKey = 0;
    IDrawCommand *m_pDrawCmd = nullptr;
    unsigned int m_nLastCmdExeTime = 0;
    QReplayParam *m_pReplayParam = nullptr;
    QReplayThread *m_pReplayThread = nullptr;
    float m_fDrawMetric[4] = {0.0f, 0.0f, 50.0f, 3.0f};
    tagPen m_penNormal;
    tagPen m_penTrans;
    tagPen m_penBrush;
    tagPen m_penFlat;
    tagPen m_penBeeline;
    tagShap m_shapProp;
    tagShap m_shapReco;
    tagBrush m_brushFlood;
    tagEraser m_eraser;
    tagTexturePen m_texturePen;
    tagSigil m_sigil;
    tagText m_text;
    tagGraphicReco m_graphicReco;
    tagBrush m_brushScrapeArea;
    tagScrape m_scrapeBrush;
};

#endif // QPELANOR_H
