#ifndef IDRAWFACADE_H
#define IDRAWFACADE_H

#include "openfailure.h"
#include "sharedtypes.h"

#include <QColor>
#include <QCursor>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QImage;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QPixmap;
class QProgressDialog;
class QWidget;

class IDrawPage;
class IOptionsMgr;
class IUpdateFacade;

struct tagCopyFault;
struct tagPageGrid;
struct tagResourceItem;
struct tagText;

// The drawing core as the host program sees it: one object made by the
// plug-in's get_interface(). The slot order is part of the contract between
// the host and the plug-in: never reorder.
class IDrawFacade
{
public:
    virtual bool initialize() = 0;
    virtual void release() = 0;
    virtual void setViewWidget(QWidget *widget) = 0;
    virtual void setPageObserver(QWidget *observer) = 0;
    virtual QPixmap *getImage() = 0;
    virtual QImage *getReplayImage() = 0;
    virtual IOptionsMgr *getOptionsMgr() = 0;
    virtual IUpdateFacade *getUpdateFacade() = 0;
    virtual QCursor getCursor() = 0;
    virtual int load(QString user, QString password) = 0;
    virtual bool refleshOptions() = 0;
    virtual int newFile(QSize size) = 0;
    virtual bool openFile(const QString &path, bool show, QProgressDialog *progress) = 0;
    // Why the last openFile gave no lesson: a damaged file has been reported to the view by then;
    // a working folder short of room, or one that cannot be written, is the caller's to tell.
    virtual tagOpenFailure openFailure() const { return {}; }
    // 0 saved; otherwise not saved, by what the failing step told: SaveNoRoom when pages held back
    // at the open had to be unpacked (for a PDF) and found no room in the working folder,
    // SaveUnsavablePages when pages (unsavablePages) cannot be carried, SaveWorkingFolderFull when
    // what the save writes into the working folder found no room there, SaveIncomplete when the
    // package would have lacked files (notCarriedFiles), SaveTargetFailed when the new file could
    // not be made, written or put in place in the target's folder (saveError tells why),
    // SaveLessonChanged when the lesson file the unchanged pages are taken from changed or went
    // since it was opened or saved, SaveWorkingFolderFailed when a write into the working folder
    // failed for another reason than room, -1 for any other failure.
    enum SaveFailure {
        SaveNoRoom = -2,
        SaveUnsavablePages = -3,
        SaveWorkingFolderFull = -4,
        SaveIncomplete = -5,
        SaveTargetFailed = -6,
        SaveLessonChanged = -7,
        SaveWorkingFolderFailed = -8
    };
    // The errno of the step that failed in the last failed save (0 when none is known).
    virtual int saveError() { return 0; }
    virtual int saveFile(const QString &path, bool flag, QProgressDialog *progress) = 0;
    // The pages (numbers from 1) the lesson file lists but whose bytes cannot be read from it, with
    // no copy in the working folder: a save would lose them, so none is made while they are there.
    virtual QList<int> unsavablePages() { return {}; }
    // What the last failed save could not put into the package (entry names such as
    // "attachments/notes.txt"); the lesson file was left as it was.
    virtual QStringList notCarriedFiles() { return {}; }
    // The next packaged save goes without these files (as notCarriedFiles named them), when the
    // teacher chose so: it carries everything else, and the saved lesson no longer lists them.
    virtual void leaveOutOfNextSave(const QStringList & /*entries*/) { }
    virtual int openDoc(const QString &path, bool show, QProgressDialog *progress) = 0;
    virtual bool saveDocFile() = 0;
    // The timed auto-save: may write on a worker thread and later, when the pen is lifted.
    virtual bool autoSaveDocFile() { return saveDocFile(); }
    virtual bool isFileUntitle() = 0;
    virtual bool setFileModified(bool modified) = 0;
    virtual bool isFileModified() = 0;
    virtual QString getFilePathName() const = 0;
    virtual QString getDocPath() const = 0;
    virtual bool exportAsHtml(const QString &path, const QList<int> &pages, int flags) = 0;
    virtual bool exportAsHtmlAndZip(const QString &path, const QList<int> &pages, int flags) = 0;
    virtual bool exportAsImage(const QString &path, const QList<int> &pages) = 0;
    virtual bool exportPagesAsResitem(const QString &path, const QList<int> &pages) = 0;
    virtual bool exportGraphicsAsResitem(const QString &path) = 0;
    virtual bool exportGraphicsAsResitem(const QString &path, int &count) = 0;
    virtual int getPagesCount() = 0;
    virtual QSize getPageSize(int index) = 0;
    virtual int getCurPageIndex() = 0;
    virtual IDrawPage *getCurPage() = 0;
    virtual IDrawPage *getPageByIndex(int index, bool load) = 0;
    virtual IDrawPage *getPageByID(int id, bool load) = 0;
    virtual const QList<IDrawPage *> &getPagesList() const = 0;
    virtual bool setPageGrid(tagPageGrid *grid) = 0;
    virtual bool getPageGrid(tagPageGrid *grid) = 0;
    virtual bool modifyPageBgColor(QColor color) = 0;
    // The picture's copy in the working folder becomes the page's template; false, with *fault
    // (where given) saying why when no copy could be made, when nothing changed.
    virtual bool insertTemplate(const QString &file, tagCopyFault *fault = nullptr) = 0;
    virtual bool deleteTemplate() = 0;
    virtual void clearPage() = 0;
    virtual bool deletePage(int index) = 0;
    virtual bool insertPage(int index) = 0;
    virtual IDrawPage *clonePage(int index) = 0;
    virtual bool renamePage(int index, const QString &title) = 0;
    virtual bool extendPage(int index) = 0;
    virtual void showCurPage() = 0;
    virtual int selectPrevPage() = 0;
    virtual int selectNextPage() = 0;
    virtual int selectFirstPage() = 0;
    virtual int selectLastPage() = 0;
    virtual int selectPageByIndex(int index) = 0;
    virtual int selectPageByID(int id) = 0;
    virtual bool adjustPageIndex(int from, int to) = 0;
    virtual void onAdjustBgColor(QColor color) = 0;
    virtual void startPageTopicEdit() = 0;
    virtual void endPageTopicEdit(unsigned int flags, QRect rect) = 0;
    virtual bool deletePageTopic() = 0;
    virtual bool isTopicEditting() = 0;
    virtual void setViewZoom(float zoom) = 0;
    virtual float getViewZoom() = 0;
    virtual int getSelectPenIndex() = 0;
    virtual void setSpecialPenProp(const QString &name, const tagPen &pen) = 0;
    virtual void keyPressEvent(QKeyEvent *event) = 0;
    virtual void keyReleaseEvent(QKeyEvent *event) = 0;
    virtual float setPenWidth(float width) = 0;
    virtual float getPenWidth() = 0;
    virtual int setPenStyle(Qt::PenStyle style) = 0;
    virtual Qt::PenStyle getPenStyle() = 0;
    virtual int setStartCapStyle(LineCapStyle style) = 0;
    virtual LineCapStyle getStartCapStyle() = 0;
    virtual int setEndCapStyle(LineCapStyle style) = 0;
    virtual LineCapStyle getEndCapStyle() = 0;
    virtual QColor setPenColor(QColor color) = 0;
    virtual QColor getPenColor() = 0;
    virtual QColor setFillColor(QColor color, bool fill) = 0;
    virtual QColor getFillColor() = 0;
    virtual float setOpacity(float opacity) = 0;
    virtual float getOpacity() = 0;
    virtual bool setGraphicHyperlink(tagHyperlink *link) = 0;
    virtual bool getGraphicHyperlink(tagHyperlink *link) = 0;
    virtual void setCurTexturePenProp(const tagTexturePen &pen) = 0;
    virtual void setCurPenProp(const tagPen &pen) = 0;
    virtual void setCurSigilProp(const tagSigil &sigil) = 0;
    virtual void setCurBeelineProp(const tagPen &pen) = 0;
    virtual void setCurTextProp(const tagText &text) = 0;
    virtual void setCurCmdType(const QString &type, const QString &subType) = 0;
    virtual void selectArrow(const QString &subType) = 0;
    virtual void selectPen(int index) = 0;
    virtual void selectPen(const QString &name) = 0;
    virtual void selectBeeline(int index) = 0;
    virtual void selectShape(int index) = 0;
    virtual void selectEraser(const QString &subType, int size) = 0;
    virtual void selectText(int index) = 0;
    virtual void selTerminateEidtText() = 0;
    virtual void selectSpray() = 0;
    virtual void selectStamp(int index) = 0;
    virtual void selectRecoPen() = 0;
    virtual void selectMovePage() = 0;
    virtual void selectMagnifier() = 0;
    virtual int askResourceType(const QString &file) = 0;
    virtual bool insertResourceFile(tagResourceItem *item, bool flag) = 0;
    virtual bool insertImage(const QString &file, QPoint pos, QSize size) = 0;
    virtual bool insertResitem(const QString &file, QPoint pos, ResType type) = 0;
    virtual bool insertHyperlink(tagHyperlink *link) = 0;
    virtual bool startAnnotation(bool start) = 0;
    virtual bool closeExclusiveTool() = 0;
    virtual void doUndo() = 0;
    virtual void doRedo() = 0;
    virtual void doSelectAll() = 0;
    virtual void doCopy() = 0;
    virtual void doCut() = 0;
    virtual void doPaste() = 0;
    virtual void doPasteTo() = 0;
    virtual void doClone() = 0;
    virtual void doDelete() = 0;
    virtual void doLock() = 0;
    virtual void doGroup() = 0;
    virtual void doUngroup() = 0;
    virtual void doTopOrder() = 0;
    virtual void doBottomOrder() = 0;
    virtual void doPrevOrder() = 0;
    virtual void doNextOrder() = 0;
    virtual void doFlipHorizonal() = 0;
    virtual void doFlipVertical() = 0;
    virtual void doMirrorHorizonal() = 0;
    virtual void doMirrorVertical() = 0;
    virtual void doRotate(float angle) = 0;
    virtual void doEditText() = 0;
    virtual void doScaleRegular() = 0;
    virtual void doTranslateCurGraphics(QPointF offset) = 0;
    virtual void mousePressEvent(int id, QPointF pos, unsigned int flags) = 0;
    virtual void mouseMoveEvent(int id, QPointF pos, unsigned int flags) = 0;
    virtual void mouseReleaseEvent(int id, QPointF pos, unsigned int flags) = 0;
    virtual void mousePressEvent(QMouseEvent *event) = 0;
    virtual void mouseMoveEvent(QMouseEvent *event) = 0;
    virtual void mouseReleaseEvent(QMouseEvent *event) = 0;
    virtual void paintEvent(QPainter *painter) = 0;
    virtual void compassQuit() = 0;
    virtual void removeDoc(QString path) = 0;
    virtual void clearTempDir() = 0;
    virtual bool beginPrint() = 0;
    virtual bool endPrint() = 0;
    virtual void replaySelGraphics() = 0;
    virtual void replaySelPages(const QList<int> &pages, unsigned int delay) = 0;
    virtual void replayPause() = 0;
    virtual void replayStop() = 0;
    virtual void replayEnd() = 0;
    virtual void setReplayDelay(unsigned int delay) = 0;
    virtual unsigned int getReplayDelay() = 0;
    virtual int getReplayState() = 0;
    // One page loaded for drawing, as beginPrint() loads every page, and let go again by
    // endPrintPage(): an export that draws page after page holds one page, not the document.
    // The page at that position (as getPageByIndex), null when there is none.
    virtual IDrawPage *beginPrintPage(int index) = 0;
    virtual bool endPrintPage(IDrawPage *page) = 0;
};

// Entry of the drawing plug-in: a new facade, owned by the caller.
typedef IDrawFacade *(*DrawFacadeGetInterface)();

#endif // IDRAWFACADE_H
