/*
 * Declares the object that the plug-in creates for the host, which drives it through the
 * IDrawFacade interface. Its methods are implemented in several source files grouped by feature,
 * and they share the raw pointers and remembered choices at the end of the class. The engine
 * pointer is null until initialize, and methods that forward to the engine test it before each
 * use. release frees the engine, the options manager and its library; the update facade goes
 * later, in the destructor.
 */
#ifndef QDRAWFACADE_H
#define QDRAWFACADE_H

#include "idrawfacade.h"
#include "tagtext.h"

// Pointers are enough here, so the full types stay out of this header. A source file that calls or
// deletes one of these objects has to include its real header.
class IOptionsMgr;
class IPdfEngine;
class QPelanor;
class QUpdateFacade;

// The drawing core's one entry for the host: owns the engine, the options manager and the
// update facade, forwards most operations to the engine and turns preset choices into tools.
class QDrawFacade : public IDrawFacade
{
public:
    // The initialisers below do all the work: null pointers, indexes at -1 and no engine until
    // initialize.
    QDrawFacade() = default;
    // Runs release itself, so the host need not call it first.
    virtual ~QDrawFacade();
    // Two copies would hold the same raw pointers and both would delete the engine and the update
    // facade.
    QDrawFacade(const QDrawFacade &) = delete;
    QDrawFacade &operator=(const QDrawFacade &) = delete;

    // Returns false as soon as the engine or the options manager cannot be set up; the update
    // facade is then not created by that call.
    bool initialize() override;
    // Leaves the update facade in place, so the address the host got earlier stays valid until the
    // destructor.
    void release() override;
    void setViewWidget(QWidget *widget) override;
    void setPageObserver(QWidget *observer) override;
    QPixmap *getImage() override;
    QImage *getReplayImage() override;
    IOptionsMgr *getOptionsMgr() override;
    // Null until an initialize has succeeded.
    IUpdateFacade *getUpdateFacade() override;
    QCursor getCursor() override;
    // Needs initialize first, as the options manager does the reading. 0 means loaded; a success
    // also refreshes the engine's metrics.
    int load(QString user, QString password) override;
    // False when there are no draw options or no engine; nothing is changed then.
    bool refleshOptions() override;
    int newFile(QSize size) override;
    bool openFile(const QString &path, bool show, QProgressDialog *progress) override;
    tagOpenFailure openFailure() const override;
    // The text after the last dot, in lower case, picks the route: "plan.PDF" gives "pdf" and goes
    // to the pdf plug-in, "plan.pdf.bak" gives "bak" and goes to the engine. Besides 0 and -1, a
    // PDF target can yield SaveNoRoom when held-back pages cannot be unpacked first.
    int saveFile(const QString &path, bool flag, QProgressDialog *progress) override;
    QList<int> unsavablePages() override;
    QStringList notCarriedFiles() override;
    int saveError() override;
    void leaveOutOfNextSave(const QStringList &entries) override;
    // Answers with a number where openFile answers with a bool, so a result of -1 must not be
    // tested as if it were false.
    int openDoc(const QString &path, bool show, QProgressDialog *progress) override;
    bool saveDocFile() override;
    bool autoSaveDocFile() override;
    bool isFileUntitle() override;
    bool setFileModified(bool modified) override;
    bool isFileModified() override;
    QString getFilePathName() const override;
    QString getDocPath() const override;
    bool exportAsHtml(const QString &path, const QList<int> &pages, int flags) override;
    bool exportAsHtmlAndZip(const QString &path, const QList<int> &pages, int flags) override;
    bool exportAsImage(const QString &path, const QList<int> &pages) override;
    bool exportPagesAsResitem(const QString &path, const QList<int> &pages) override;
    bool exportGraphicsAsResitem(const QString &path) override;
    // The reference is written only if the call reaches the engine, so the caller should set it
    // beforehand.
    bool exportGraphicsAsResitem(const QString &path, int &count) override;
    int getPagesCount() override;
    QSize getPageSize(int index) override;
    int getCurPageIndex() override;
    IDrawPage *getCurPage() override;
    IDrawPage *getPageByIndex(int index, bool load) override;
    IDrawPage *getPageByID(int id, bool load) override;
    const QList<IDrawPage *> &getPagesList() const override;
    bool setPageGrid(tagPageGrid *grid) override;
    bool getPageGrid(tagPageGrid *grid) override;
    bool modifyPageBgColor(QColor color) override;
    // C++ picks a default argument by the static type of the pointer, not by the override that
    // runs, so this default counts for calls made through QDrawFacade itself.
    bool insertTemplate(const QString &file, tagCopyFault *fault = nullptr) override;
    bool deleteTemplate() override;
    void clearPage() override;
    bool deletePage(int index) override;
    bool insertPage(int index) override;
    IDrawPage *clonePage(int index) override;
    bool renamePage(int index, const QString &title) override;
    bool extendPage(int index) override;
    void showCurPage() override;
    int selectPrevPage() override;
    int selectNextPage() override;
    int selectFirstPage() override;
    int selectLastPage() override;
    int selectPageByIndex(int index) override;
    int selectPageByID(int id) override;
    bool adjustPageIndex(int from, int to) override;
    void onAdjustBgColor(QColor color) override;
    void startPageTopicEdit() override;
    void endPageTopicEdit(unsigned int flags, QRect rect) override;
    bool deletePageTopic() override;
    bool isTopicEditting() override;
    void setViewZoom(float zoom) override;
    float getViewZoom() override;
    int getSelectPenIndex() override;
    void setSpecialPenProp(const QString &name, const tagPen &pen) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    float setPenWidth(float width) override;
    float getPenWidth() override;
    int setPenStyle(Qt::PenStyle style) override;
    Qt::PenStyle getPenStyle() override;
    int setStartCapStyle(LineCapStyle style) override;
    LineCapStyle getStartCapStyle() override;
    int setEndCapStyle(LineCapStyle style) override;
    LineCapStyle getEndCapStyle() override;
    QColor setPenColor(QColor color) override;
    QColor getPenColor() override;
    QColor setFillColor(QColor color, bool fill) override;
    QColor getFillColor() override;
    float setOpacity(float opacity) override;
    float getOpacity() override;
    bool setGraphicHyperlink(tagHyperlink *link) override;
    bool getGraphicHyperlink(tagHyperlink *link) override;
    void setCurTexturePenProp(const tagTexturePen &pen) override;
    void setCurPenProp(const tagPen &pen) override;
    void setCurSigilProp(const tagSigil &sigil) override;
    void setCurBeelineProp(const tagPen &pen) override;
    void setCurTextProp(const tagText &text) override;
    void setCurCmdType(const QString &type, const QString &subType) override;
    void selectArrow(const QString &subType) override;
    void selectPen(int index) override;
    void selectPen(const QString &name) override;
    void selectBeeline(int index) override;
    void selectShape(int index) override;
    void selectEraser(const QString &subType, int size) override;
    void selectText(int index) override;
    void selTerminateEidtText() override;
    void selectSpray() override;
    void selectStamp(int index) override;
    void selectRecoPen() override;
    void selectMovePage() override;
    void selectMagnifier() override;
    int askResourceType(const QString &file) override;
    bool insertResourceFile(tagResourceItem *item, bool flag) override;
    bool insertImage(const QString &file, QPoint pos, QSize size) override;
    bool insertResitem(const QString &file, QPoint pos, ResType type) override;
    bool insertHyperlink(tagHyperlink *link) override;
    bool startAnnotation(bool start) override;
    bool closeExclusiveTool() override;
    void doUndo() override;
    void doRedo() override;
    void doSelectAll() override;
    void doCopy() override;
    void doCut() override;
    void doPaste() override;
    void doPasteTo() override;
    void doClone() override;
    void doDelete() override;
    void doLock() override;
    void doGroup() override;
    void doUngroup() override;
    void doTopOrder() override;
    void doBottomOrder() override;
    void doPrevOrder() override;
    void doNextOrder() override;
    void doFlipHorizonal() override;
    void doFlipVertical() override;
    void doMirrorHorizonal() override;
    void doMirrorVertical() override;
    void doRotate(float angle) override;
    void doEditText() override;
    void doScaleRegular() override;
    void doTranslateCurGraphics(QPointF offset) override;
    void mousePressEvent(int id, QPointF pos, unsigned int flags) override;
    void mouseMoveEvent(int id, QPointF pos, unsigned int flags) override;
    void mouseReleaseEvent(int id, QPointF pos, unsigned int flags) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPainter *painter) override;
    void compassQuit() override;
    // Blocks until pending page writes are done, as clearTempDir does, so either call can take a
    // while.
    void removeDoc(QString path) override;
    void clearTempDir() override;
    bool beginPrint() override;
    bool endPrint() override;
    IDrawPage *beginPrintPage(int index) override;
    bool endPrintPage(IDrawPage *page) override;
    void replaySelGraphics() override;
    void replaySelPages(const QList<int> &pages, unsigned int delay) override;
    void replayPause() override;
    void replayStop() override;
    void replayEnd() override;
    void setReplayDelay(unsigned int delay) override;
    unsigned int getReplayDelay() override;
    int getReplayState() override;

    // The remembered preset indexes the update facade reads.
    int getSelectBeelineIndex() const { return m_nSelBeelineIndex; }
    // -1 until a preset is remembered, so a reader must check it before using it as a list
    // position.
    int getSelectTextIndex() const { return m_nSelTextIndex; }
    // Sigil and stamp share one remembered index.
    int getSelectSigilIndex() const { return m_nSelStampIndex; }
    int getSelectShapeIndex() const { return m_nSelShapeIndex; }
    // Answers "normalpen" as long as no other name has been stored.
    QString getCurPenName() const { return m_strCurPenName; }
    // Empty until a subtype has been stored.
    QString getCurEraserSubType() const { return m_strCurEraserSubType; }
    // The engine, for the plug-in's own tests.
    QPelanor *engine() const { return m_pPelanor; }

private:
    // Fills m_hOptionsLib and m_pOptionsMgr; initialize calls it only while there is no manager.
    bool createOptionsMgr();
    QString userPresetPath(const QString &path);

    // Owned: created in initialize, deleted in release. Null is what the forwarding methods take
    // as "no engine".
    QPelanor *m_pPelanor = nullptr;
    // Given back through its own release(true), not with delete.
    IOptionsMgr *m_pOptionsMgr = nullptr;
    // Set only while saveFile runs a PDF export and null again afterwards; saveFile deletes the
    // object before its library closes.
    IPdfEngine *m_pPdfEngine = nullptr;
    // The dlopen handle, which must stay open as long as m_pOptionsMgr is in use.
    void *m_hOptionsLib = nullptr;
    // Owned. It is constructed with this facade and the engine, and is told when the engine goes.
    QUpdateFacade *m_pUpdateFacade = nullptr;
    QString m_strCurPenName = QStringLiteral("normalpen");
    // Starts at -1 although the pen name above already has a value, so the name cannot be derived
    // from the index at the start.
    int m_nSelPenIndex = -1;
    QString m_strCurEraserSubType;
    int m_nSelBeelineIndex = -1;
    int m_nSelShapeIndex = -1;
    int m_nSelTextIndex = -1;
    int m_nSelStampIndex = -1;
};

#endif // QDRAWFACADE_H
