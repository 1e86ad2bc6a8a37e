#ifndef QDRAWDOC_H
#define QDRAWDOC_H

#include "idrawdoc.h"
#include "ifolvaneument.h"
#include "qmodulelibrary.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class IFolvaneument;
class IGraphicBase;
class IResMgr;
class QCmdParam;
struct tagResourceItem;

// The open document: its pages in order, the page-id counter, the file state, the
// document-wide undo and redo history and the resource registry. Pages are loaded from the
// working package only while they are in use.
class QDrawDoc : public IDrawDoc
{
public:
    QDrawDoc();
    virtual ~QDrawDoc();
    QDrawDoc(const QDrawDoc &) = delete;
    QDrawDoc &operator=(const QDrawDoc &) = delete;

    // At most this many entries stay in the history once a page's marker is added.
    static constexpr int MaxHistory = 100;

    void setPageDefaultSize(QSize size) override { m_defaultSize = size; }
    QSize getPageDefaultSize() override { return m_defaultSize; }
    IDrawPage *insertPage(int index, QSize size) override;
    bool insertPage(int index, IDrawPage *page, bool newId) override;
    bool deletePageByIndex(int index) override;
    bool deletePageById(int id) override;
    IDrawPage *removePageByIndex(int index) override;
    IDrawPage *removePageById(int id) override;
    int getPagesCount() override { return m_listPages.size(); }
    bool adjustPageIndex(int from, int to) override;
    IDrawPage *getPageByIndex(int index, bool attach) override;
    IDrawPage *getPageById(int id, bool attach) override;
    int getPageIndexById(int id) override;
    bool attachPage(IDrawPage *page, unsigned int mode) override;
    bool detachPage(IDrawPage *page, unsigned int mode) override;
    bool pushCmd(ICommandBase *cmd, IDrawPage *page, bool clearRedo) override;
    ResType queryResource(const QString &file, QString &storedPath, ResType type) override;

    bool init();
    void release();
    bool newFile(QSize size);
    // progress is told how far the unpacking of the files unpacked at once has come.
    int openFile(const QString &path, const std::function<void(double)> &progress = {});
    // As openFile, but the page and record files are unpacked in the background while the first
    // page is read and shown; finishOpening ends that, when every page is read.
    int openFileInStages(const QString &path, const std::function<void(double)> &progress = {});
    void finishOpening();
    int openDoc(const QString &path);
    IDrawPage *openPage(int index);
    void openFileFinish() { }
    // Lists every page of the opened package not in the list yet without reading it: its id
    // comes from the manifest, the rest when the page is read (readUnreadPage) or first
    // attached. Answers how many were listed.
    int addUnreadPages();
    bool isPageUnread(IDrawPage *page) const;
    // A listed page whose file proved unreadable (not a page, cut short, missing, a size that
    // cannot be drawn): it keeps its place and files and is never loaded.
    bool isPageUnreadable(IDrawPage *page) const;
    // An unread page whose files could not be unpacked yet (no room): not damaged, read when asked.
    bool isPageHeldBack(IDrawPage *page) const;
    // The first listed page not read yet and not found unreadable or held back, null when there is
    // none; its position in `index`.
    IDrawPage *firstUnreadPage(int *index) const;
    // Reads an unread page: its file must read as a page, which gives its title and size. The
    // content stays loaded, unattached, for the caller to draw its thumbnail before unloadRead;
    // false, with the page still unread, when the file cannot be read: then the page is marked
    // unreadable unless its files were only held back.
    bool readUnreadPage(IDrawPage *page);
    // Lets go of what readUnreadPage loaded, writing nothing.
    void unloadRead(IDrawPage *page);
    // While one lives, pages are read ahead of the teacher, for the page strip: files still packed
    // are unpacked only as far as they leave room for the working copies of edited pages.
    class ReadingAhead
    {
    public:
        explicit ReadingAhead(QDrawDoc *doc);
        ~ReadingAhead();
        ReadingAhead(const ReadingAhead &) = delete;
        ReadingAhead &operator=(const ReadingAhead &) = delete;

    private:
        IFolvaneument *m_pFolvane;
    };
    // Leaves a page that was attached: a page with changes is written into the working folder
    // and unloaded (detach mode 7); one without is unloaded with nothing written.
    bool leavePage(IDrawPage *page);
    // The page's size without loading it: known once the page was read; else the default size.
    QSize knownPageSize(IDrawPage *page);
    bool saveFileStart(const QString &path);
    bool savePage(int index);
    // An empty path saves to the document's own name (see ownFileTarget). progress is told how far
    // the finish has come, a fraction from 0 to 1 that only grows, while it carries the
    // attachments, writes the archive and checks it.
    bool saveFileFinish(const QString &path, bool zip, const std::function<void(double)> &progress = {});
    bool saveFile(const QString &path, bool packaged);
    // The last packaged save failed while the working folder, where its package is built, was
    // short of room: no other place for the file would have saved it.
    bool saveLackedRoom() const { return m_bSaveLackedRoom; }
    // What the last failed save failed at, as its failing step told, with the errno of that step.
    IFolvaneument::Fault saveFault(int *error = nullptr) const
    {
        if (error)
            *error = m_nSaveError;
        return m_saveFault;
    }
    // The files (package entry names) the last packaged save failed for want of.
    QStringList saveNotCarried() const { return m_saveNotCarried; }
    // The next packaged save goes without these entries (as saveNotCarried named them): it carries
    // everything else, and the saved lesson no longer lists them.
    void leaveOutOfNextSave(const QStringList &entries) { m_saveLeftOut = entries; }
    // The timed auto-save of a page into the working folder, written on a worker thread; finished
    // gets the write's result when it ends (QDrawPage::saveInBackground).
    bool autoSavePage(IDrawPage *page, std::function<void(bool)> finished = {});
    bool isFileUntitle() const;
    void setFileModified(bool modified) { m_bModified = modified; }
    bool isFileModified() const { return m_bModified; }
    void setFilePathName(const QString &path) { m_strFilePath = path; }
    QString getFilePathName() const { return m_strFilePath; }
    QString getDocPath() const;
    const QList<IDrawPage *> &getPagesList() const { return m_listPages; }
    void setCurPage(IDrawPage *page) { m_pCurPage = page; }
    bool isCanUndo() const { return !m_listCmds.isEmpty(); }
    bool isCanRedo() const { return !m_listUndoCmds.isEmpty(); }
    ICommandBase *popCmd(IDrawPage **page, bool toRedo);
    ICommandBase *popUndoCmd(IDrawPage **page);
    int getHistoryCount() const { return m_listCmds.size(); }
    bool beginPrint();
    bool endPrint();
    // One page of beginPrint() loaded and let go again; null when there is no such page.
    IDrawPage *beginPrintPage(int index);
    bool endPrintPage(IDrawPage *page);
    ResType getResourceType(const QString &name);
    void clearDoc();
    void clearDocCmd();
    void clearUndoCmd();
    bool loadFolvaneModule();
    void releaseFolvaneModule();
    IFolvaneument *createFolvane();
    // The working package, for those that read pages alongside the document.
    IFolvaneument *getFolvane() const { return m_pFolvane; }

    // Resource items: pages or objects written as a small package, and read back into this
    // document with their files re-registered.
    bool exportPagesAsResitem(const QString &path, const QList<int> &pages);
    bool exportGraphicsAsResitem(const QString &path, QList<IGraphicBase *> &graphics, QRectF rect);
    bool insertResitem(const QString &path, QPointF pos, QCmdParam param);
    void getGroupFiles(IGraphicBase *group, IFolvaneument *item);
    ResType insertResourceFile(tagResourceItem *item);
    // For inspection: the registry of the open document; null without one.
    IResMgr *getResMgr() const { return m_pResMgr; }

    // The title a page made now gets: "yy-M-d hh:mm:ss".
    static QString newPageTitle();

private:
    // Index into the page list of the page at a position; -1 when none.
    int listIndexOf(int position) const;
    int listIndexOfId(int id) const;
    int openPackage(const QString &path, const std::function<void(double)> &progress);
    void makeRegistry();
    void releaseRegistry();
    QString prepareSaveFolder(int &error);
    // Attaches, writes into the save package and detaches one page.
    bool writePage(IFolvaneument *package, IDrawPage *page, int index, bool preview);
    bool placePage(IDrawPage *page, int index);
    bool checkSavePackage();
    void dropSavePackage();
    // Puts an unreadable page's files into the save package as they are.
    bool carryUnreadablePage(IDrawPage *page, int index);
    // Called where a write of the save failed: notes whether the working folder was short of room.
    // Keeps what the package says its failed step failed at, unless an earlier step told already.
    void noteSaveFailure(IFolvaneument *package);
    void noteSaveFault(IFolvaneument::Fault fault, int error);
    // Writes the pages a packaged save writes from memory into the working folder too, so that
    // the crash copy holds what the file is to hold (qdrawdoc_crashcopy.cpp); false when a page
    // could not be written.
    bool keepCrashCopyCurrent();
    // Resource items: a fresh package in a folder of its own, and the files of inserted objects.
    IFolvaneument *newItemPackage(QString &folder);
    void releaseItemPackage(IFolvaneument *item, const QString &folder);
    void reregisterFiles(const QList<IGraphicBase *> &graphics, IFolvaneument *item);
    bool registerItemFile(const QString &reference, IFolvaneument *item, ResType kind, QString &stored);
    // References of the item being inserted that were left out; warned about once per item.
    int m_nRefusedItemFiles = 0;

    QString m_strFilePath;
    // The file the document's name led to when it was opened or last saved under it, and that
    // name: a save to the document's own name writes that file, so that a name that is a link
    // stays one and the file it leads to takes the lesson.
    QString m_strLessonName;
    QString m_strLessonFile;
    QString ownFileTarget() const;
    void noteLessonFileOf(const QString &name, const QString &file);
    // The attachments the pages link that the running save cannot carry and that are not left out.
    QStringList linkedAttachmentsNotCarried(const QStringList &leftOut) const;
    bool m_bModified = false;
    int m_nNextPageId = 0;
    QSize m_defaultSize;
    QList<IDrawPage *> m_listPages;
    QList<ICommandBase *> m_listCmds;
    QList<ICommandBase *> m_listUndoCmds;
    QModuleLibrary m_library;
    IResMgr *m_pResMgr = nullptr;
    IFolvaneument *m_pFolvane = nullptr;
    IDrawPage *m_pCurPage = nullptr;
    // The package of the packaged saves, kept after a successful one. For each page in it, the
    // stamp of the page's working files when it was written there (empty: written from memory).
    IFolvaneument *m_pSaveFolvane = nullptr;
    QHash<int, QByteArray> m_packedStamps;
    int m_nPackedFirstId = -1;
    // Between saveFileStart and saveFileFinish: the pages placed so far.
    bool m_bSaveRunning = false;
    QSet<int> m_placedPages;
    // A page of the running packaged save failed: its package is incomplete and never archived.
    bool m_bSavePageFailed = false;
    bool m_bSaveLackedRoom = false;
    IFolvaneument::Fault m_saveFault = IFolvaneument::Fault::None;
    int m_nSaveError = 0;
    QStringList m_saveNotCarried;
    QStringList m_saveLeftOut;
};

#endif // QDRAWDOC_H
