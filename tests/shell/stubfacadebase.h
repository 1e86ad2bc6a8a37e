/*
 * Gives two interfaces do-nothing bodies, so that a test class derives from one and overrides just
 * the operations it needs. The setters store nothing and the getters return value-initialized
 * results: false, 0, a null pointer, an empty string, an invalid size or color. The answers are
 * therefore independent of earlier calls and need not agree with one another. The two classes are
 * not connected either; a test that needs both has to join them through getUpdateFacade().
 */
#ifndef STUBFACADEBASE_H
#define STUBFACADEBASE_H

#include "idrawfacade.h"
#include "iupdatefacade.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <type_traits>

// Every operation of the drawing core answering "nothing", for a small test core that overrides
// only what the program under test uses.
class StubDrawFacadeBase : public IDrawFacade
{
public:
    // Reports false, while load() below reports 0, which newGuestWindow() takes as a successful
    // login. The default is thus neither success nor failure throughout: check how the caller
    // reads each result before relying on it.
    bool initialize() override { return {}; }
    // Does not delete the object, so whoever created the test core still has to destroy it.
    void release() override {}
    void setViewWidget(QWidget */*widget*/) override {}
    void setPageObserver(QWidget */*observer*/) override {}
    // A null pointer, not a pointer to an empty pixmap: code that draws from it without a check
    // needs an override. The same goes for getReplayImage().
    QPixmap * getImage() override { return {}; }
    QImage * getReplayImage() override { return {}; }
    IOptionsMgr * getOptionsMgr() override { return {}; }
    // Null, not a StubUpdateFacadeBase. A test whose code asks for the update interface returns
    // its own object here and keeps it alive as long as the core is in use.
    IUpdateFacade * getUpdateFacade() override { return {}; }
    // A default QCursor, which is the ordinary arrow.
    QCursor getCursor() override { return {}; }
    int load(QString /*user*/, QString /*password*/) override { return {}; }
    bool refleshOptions() override { return {}; }
    int newFile(QSize /*size*/) override { return {}; }
    // Neither the file nor the progress dialog is touched. The result is a bool here but an int in
    // saveFile() and openDoc(), so the same empty answer reads as false in one place and as 0 in
    // the others.
    bool openFile(const QString &/*path*/, bool /*show*/, QProgressDialog */*progress*/) override { return {}; }
    int saveFile(const QString &/*path*/, bool /*flag*/, QProgressDialog */*progress*/) override { return {}; }
    int openDoc(const QString &/*path*/, bool /*show*/, QProgressDialog */*progress*/) override { return {}; }
    bool saveDocFile() override { return {}; }
    bool isFileUntitle() override { return {}; }
    // The flag is not kept: after setFileModified(true), isFileModified() still answers false. A
    // test of the question about unsaved changes has to override both together.
    bool setFileModified(bool /*modified*/) override { return {}; }
    bool isFileModified() override { return {}; }
    QString getFilePathName() const override { return {}; }
    QString getDocPath() const override { return {}; }
    bool exportAsHtml(const QString &/*path*/, const QList<int> &/*pages*/, int /*flags*/) override { return {}; }
    bool exportAsHtmlAndZip(const QString &/*path*/, const QList<int> &/*pages*/, int /*flags*/) override { return {}; }
    bool exportAsImage(const QString &/*path*/, const QList<int> &/*pages*/) override { return {}; }
    bool exportPagesAsResitem(const QString &/*path*/, const QList<int> &/*pages*/) override { return {}; }
    bool exportGraphicsAsResitem(const QString &/*path*/) override { return {}; }
    // Leaves count as the caller set it, so a caller that reads it afterwards sees its own
    // starting value. Overriding just one of the two overloads hides the other for calls made
    // through the derived type.
    bool exportGraphicsAsResitem(const QString &/*path*/, int &/*count*/) override { return {}; }
    // With 0 pages a loop over the pages does not run, yet getCurPageIndex() also answers 0, an
    // index that an empty list does not have. Override the count, the index and the page getters
    // as a set.
    int getPagesCount() override { return {}; }
    // A default QSize is -1 by -1, not 0 by 0; isValid() is false and isEmpty() is true. Code that
    // computes with the width or height needs a real size from the test.
    QSize getPageSize(int /*index*/) override { return {}; }
    int getCurPageIndex() override { return {}; }
    // Null, as are getPageByIndex() and getPageByID() for any argument. To supply a page, a test
    // can derive it from StubDrawPageBase and return it here.
    IDrawPage * getCurPage() override { return {}; }
    IDrawPage * getPageByIndex(int /*index*/, bool /*load*/) override { return {}; }
    IDrawPage * getPageByID(int /*id*/, bool /*load*/) override { return {}; }
    // The function returns a reference, so an empty list made on the spot would be gone before the
    // caller could read it. The static one outlives the call and is shared by the stub cores that
    // keep this body; being const, it stays empty. remove_reference_t strips the & so that an
    // object is declared, not a reference.
    const QList<IDrawPage *> & getPagesList() const override { static std::remove_reference_t<const QList<IDrawPage *> &> empty; return empty; }
    bool setPageGrid(tagPageGrid */*grid*/) override { return {}; }
    // False, with the caller's grid left unwritten: its fields are meaningful only if the caller
    // filled them beforehand.
    bool getPageGrid(tagPageGrid */*grid*/) override { return {}; }
    bool modifyPageBgColor(QColor /*color*/) override { return {}; }
    // Default arguments follow the static type of the call, so this nullptr applies to calls made
    // through the stub's type. A fault that is passed in stays unwritten even though the result is
    // false.
    bool insertTemplate(const QString &/*file*/, tagCopyFault * /*fault*/ = nullptr) override { return {}; }
    bool deleteTemplate() override { return {}; }
    void clearPage() override {}
    bool deletePage(int /*index*/) override { return {}; }
    bool insertPage(int /*index*/) override { return {}; }
    IDrawPage * clonePage(int /*index*/) override { return {}; }
    bool renamePage(int /*index*/, const QString &/*title*/) override { return {}; }
    bool extendPage(int /*index*/) override { return {}; }
    void showCurPage() override {}
    // The four select calls that take no argument answer 0 and move nothing, so a test that steps
    // through pages must keep its own index.
    int selectPrevPage() override { return {}; }
    int selectNextPage() override { return {}; }
    int selectFirstPage() override { return {}; }
    int selectLastPage() override { return {}; }
    int selectPageByIndex(int /*index*/) override { return {}; }
    int selectPageByID(int /*id*/) override { return {}; }
    bool adjustPageIndex(int /*from*/, int /*to*/) override { return {}; }
    void onAdjustBgColor(QColor /*color*/) override {}
    void startPageTopicEdit() override {}
    void endPageTopicEdit(unsigned int /*flags*/, QRect /*rect*/) override {}
    bool deletePageTopic() override { return {}; }
    bool isTopicEditting() override { return {}; }
    void setViewZoom(float /*zoom*/) override {}
    // Zoom 0, even after setViewZoom(2). Dividing a view distance by it gives no finite result, so
    // override this for code that converts between view and page coordinates.
    float getViewZoom() override { return {}; }
    int getSelectPenIndex() override { return {}; }
    void setSpecialPenProp(const QString &/*name*/, const tagPen &/*pen*/) override {}
    void keyPressEvent(QKeyEvent */*event*/) override {}
    void keyReleaseEvent(QKeyEvent */*event*/) override {}
    // Answers 0, neither the old width nor the new one: after setPenWidth(3) both this result and
    // getPenWidth() are 0.
    float setPenWidth(float /*width*/) override { return {}; }
    float getPenWidth() override { return {}; }
    int setPenStyle(Qt::PenStyle /*style*/) override { return {}; }
    // The zero value of this enumeration is Qt::NoPen, so a QPen built from it draws no line.
    Qt::PenStyle getPenStyle() override { return {}; }
    int setStartCapStyle(LineCapStyle /*style*/) override { return {}; }
    LineCapStyle getStartCapStyle() override { return {}; }
    int setEndCapStyle(LineCapStyle /*style*/) override { return {}; }
    LineCapStyle getEndCapStyle() override { return {}; }
    QColor setPenColor(QColor /*color*/) override { return {}; }
    // An invalid color: isValid() is false, but its RGB value is 0, 0, 0, so code that skips the
    // check works with black.
    QColor getPenColor() override { return {}; }
    QColor setFillColor(QColor /*color*/, bool /*fill*/) override { return {}; }
    QColor getFillColor() override { return {}; }
    float setOpacity(float /*opacity*/) override { return {}; }
    float getOpacity() override { return {}; }
    bool setGraphicHyperlink(tagHyperlink */*link*/) override { return {}; }
    bool getGraphicHyperlink(tagHyperlink */*link*/) override { return {}; }
    void setCurTexturePenProp(const tagTexturePen &/*pen*/) override {}
    void setCurPenProp(const tagPen &/*pen*/) override {}
    void setCurSigilProp(const tagSigil &/*sigil*/) override {}
    void setCurBeelineProp(const tagPen &/*pen*/) override {}
    void setCurTextProp(const tagText &/*text*/) override {}
    void setCurCmdType(const QString &/*type*/, const QString &/*subType*/) override {}
    void selectArrow(const QString &/*subType*/) override {}
    // Pens are chosen by index or by name through separate overloads. A test that records the
    // choice has to override both to catch both kinds of call.
    void selectPen(int /*index*/) override {}
    void selectPen(const QString &/*name*/) override {}
    void selectBeeline(int /*index*/) override {}
    void selectShape(int /*index*/) override {}
    void selectEraser(const QString &/*subType*/, int /*size*/) override {}
    void selectText(int /*index*/) override {}
    void selTerminateEidtText() override {}
    void selectSpray() override {}
    void selectStamp(int /*index*/) override {}
    void selectRecoPen() override {}
    void selectMovePage() override {}
    void selectMagnifier() override {}
    // The same 0 whatever the file's extension, so a test that depends on the kind of resource has
    // to supply the type itself.
    int askResourceType(const QString &/*file*/) override { return {}; }
    // Nothing is inserted and item is not read. attachNewFile() ignores this result and returns
    // true once its file is written, so a test on a stub core should look at what its own override
    // received.
    bool insertResourceFile(tagResourceItem */*item*/, bool /*flag*/) override { return {}; }
    bool insertImage(const QString &/*file*/, QPoint /*pos*/, QSize /*size*/) override { return {}; }
    bool insertResitem(const QString &/*file*/, QPoint /*pos*/, ResType /*type*/) override { return {}; }
    bool insertHyperlink(tagHyperlink */*link*/) override { return {}; }
    bool startAnnotation(bool /*start*/) override { return {}; }
    bool closeExclusiveTool() override { return {}; }
    void doUndo() override {}
    void doRedo() override {}
    void doSelectAll() override {}
    void doCopy() override {}
    void doCut() override {}
    void doPaste() override {}
    void doPasteTo() override {}
    void doClone() override {}
    void doDelete() override {}
    void doLock() override {}
    void doGroup() override {}
    void doUngroup() override {}
    void doTopOrder() override {}
    void doBottomOrder() override {}
    void doPrevOrder() override {}
    void doNextOrder() override {}
    void doFlipHorizonal() override {}
    void doFlipVertical() override {}
    void doMirrorHorizonal() override {}
    void doMirrorVertical() override {}
    void doRotate(float /*angle*/) override {}
    void doEditText() override {}
    void doScaleRegular() override {}
    void doTranslateCurGraphics(QPointF /*offset*/) override {}
    // The position and flags form comes beside a QMouseEvent form of the same name. Overriding one
    // hides the other for calls through the derived type, while calls through IDrawFacade still
    // reach both.
    void mousePressEvent(int /*id*/, QPointF /*pos*/, unsigned int /*flags*/) override {}
    void mouseMoveEvent(int /*id*/, QPointF /*pos*/, unsigned int /*flags*/) override {}
    void mouseReleaseEvent(int /*id*/, QPointF /*pos*/, unsigned int /*flags*/) override {}
    void mousePressEvent(QMouseEvent */*event*/) override {}
    void mouseMoveEvent(QMouseEvent */*event*/) override {}
    void mouseReleaseEvent(QMouseEvent */*event*/) override {}
    // Leaves the painter and its device untouched, so whatever the view painted before stays
    // visible.
    void paintEvent(QPainter */*painter*/) override {}
    void compassQuit() override {}
    void removeDoc(QString /*path*/) override {}
    void clearTempDir() override {}
    // False, and beginPrintPage() gives null, so there is no page to hand on to endPrintPage().
    bool beginPrint() override { return {}; }
    bool endPrint() override { return {}; }
    IDrawPage *beginPrintPage(int /*index*/) override { return nullptr; }
    bool endPrintPage(IDrawPage * /*page*/) override { return {}; }
    void replaySelGraphics() override {}
    void replaySelPages(const QList<int> &/*pages*/, unsigned int /*delay*/) override {}
    void replayPause() override {}
    void replayStop() override {}
    void replayEnd() override {}
    void setReplayDelay(unsigned int /*delay*/) override {}
    unsigned int getReplayDelay() override { return {}; }
    // Stays 0 after replayPause() or replayStop(), since those keep no state; the delay likewise
    // reads 0 after setReplayDelay(50).
    int getReplayState() override { return {}; }
};

// Answers the questions about the current state with the same empty values. It holds no pointer to
// a drawing core, so overrides in a StubDrawFacadeBase do not show up here; a test that changes a
// page, a zoom or a tool there has to repeat it in this class.
class StubUpdateFacadeBase : public IUpdateFacade
{
public:
    // A separate static list from the one in StubDrawFacadeBase: both are empty, but their
    // addresses differ, so compare contents. The interface declares this one without const, and an
    // override has to match that.
    const QList<IDrawPage *> & getPagesList() override { static std::remove_reference_t<const QList<IDrawPage *> &> empty; return empty; }
    IDrawPage * getPageByIndex(int /*index*/, bool /*load*/) override { return {}; }
    IDrawPage * getPageByID(int /*id*/, bool /*load*/) override { return {}; }
    QSize getCurPageSize() override { return {}; }
    QSize getViewPageSize() override { return {}; }
    float getViewZoom() override { return {}; }
    // An empty string, which equals no command name, so code that branches on the command falls
    // through to its last case.
    QString getCurCmdType() override { return {}; }
    QString getCurCmdSubType() override { return {}; }
    // Work mode 0 comes together with false from the mode questions below, window and full screen
    // included. A test of one mode should override the number and its matching flag together.
    int getCurWorkMode() override { return {}; }
    bool isControlMode() override { return {}; }
    bool isWindowMode() override { return {}; }
    bool isFullScreenMode() override { return {}; }
    bool isAnnotationMode() override { return {}; }
    bool isDrawDirectMode() override { return {}; }
    // False here and in isLastPage(), so the current page seems to have neighbours on both sides:
    // a button enabled on !isFirstPage() comes out enabled. For a one-page lesson both should be
    // overridden to true.
    bool isFirstPage() override { return {}; }
    bool isLastPage() override { return {}; }
    bool isCanAdjustPage() override { return {}; }
    bool isCanModifyPageBg() override { return {}; }
    // The isSelect questions about tools answer false, the arrow included, which describes a state
    // with no tool chosen.
    bool isSelectArrow() override { return {}; }
    bool isSelectMultiArrow() override { return {}; }
    bool isSelectPen() override { return {}; }
    bool isSelectNormalPen() override { return {}; }
    bool isSelectTransPen() override { return {}; }
    bool isSelectBrushPen() override { return {}; }
    bool isSelectFlatPen() override { return {}; }
    bool isSelectFloodFill() override { return {}; }
    bool isSelectScrapeBrush() override { return {}; }
    bool isSelectScrapeArea() override { return {}; }
    bool isSelectBeeline() override { return {}; }
    bool isSelectShape() override { return {}; }
    bool isSelectRectangle() override { return {}; }
    bool isSelectEllipse() override { return {}; }
    bool isSelectCircle() override { return {}; }
    bool isSelectTriangle() override { return {}; }
    bool isSelectDiamond() override { return {}; }
    bool isSelectTrapezia() override { return {}; }
    bool isSelectParallelogram() override { return {}; }
    bool isSelectHexagon() override { return {}; }
    bool isSelectText() override { return {}; }
    bool isSelectEraser() override { return {}; }
    bool isSelectEraserBig() override { return {}; }
    bool isSelectEraserNormal() override { return {}; }
    bool isSelectEraserSmall() override { return {}; }
    bool isSelectEraserRect() override { return {}; }
    bool isSelectShapeRecoPen() override { return {}; }
    bool isSelectTexturePen() override { return {}; }
    bool isSelectSigil() override { return {}; }
    // Index 0, not -1, so by itself it reads as the first pen although isSelectPen() is false. The
    // other index getters below behave alike.
    int getSelectPenIndex() override { return {}; }
    int getSelectBeelineIndex() override { return {}; }
    int getSelectTextIndex() override { return {}; }
    int getSelectTexturePenIndex() override { return {}; }
    int getSelectSigilIndex() override { return {}; }
    // With the Enable answers false, controls that follow them come out disabled; override the
    // ones a test wants to operate.
    bool isPenWidthEnable() override { return {}; }
    bool isDashStyleEnable() override { return {}; }
    bool isLineCapEnable() override { return {}; }
    bool isColorEnable() override { return {}; }
    bool isFillColorEnable() override { return {}; }
    bool isOpacityEnable() override { return {}; }
    float getCurPenWidth() override { return {}; }
    Qt::PenStyle getCurDashStyle() override { return {}; }
    LineCapStyle getCurLineStartCap() override { return {}; }
    LineCapStyle getCurLineEndCap() override { return {}; }
    QColor getCurPenColor() override { return {}; }
    QColor getNormalPenColor() override { return {}; }
    QColor getBrushPenColor() override { return {}; }
    QColor getFlatPenColor() override { return {}; }
    QColor getTransPenColor() override { return {}; }
    bool isGraphicFill() override { return {}; }
    QColor getCurFillColor() override { return {}; }
    float getCurOpacity() override { return {}; }
    bool isCanUndo() override { return {}; }
    bool isCanRedo() override { return {}; }
    // False even though the page list is empty, so code may go on to ask for a page and get null.
    bool isPageEmpty() override { return {}; }
    bool isLocked() override { return {}; }
    bool isGraphicsInFocus() override { return {}; }
    bool isScaleRegular() override { return {}; }
    bool isCanPaste() override { return {}; }
    bool isCanGroup() override { return {}; }
    bool isCanUngroup() override { return {}; }
    bool isCanTopLayer() override { return {}; }
    bool isCanBottomLayer() override { return {}; }
    bool isCanUpLayer() override { return {}; }
    bool isCanDownLayer() override { return {}; }
    bool isCanRotate() override { return {}; }
    bool isCanFlip() override { return {}; }
    bool isCanMirror() override { return {}; }
    bool isCanEditHyperLinker() override { return {}; }
    bool isSelectGraphicType(const QString &/*type*/) override { return {}; }
    bool isShowGrid() override { return {}; }
    bool isCanExtendPage() override { return {}; }
    // Not tied to RecordingStorage: a magnifier shown there still reads as not running in
    // isRunMagnifier(). A test that uses both can answer from the visibility of the storage's
    // widget.
    bool isRunScreenShade() override { return {}; }
    bool isRunMagnifier() override { return {}; }
    bool isRunSpotLight() override { return {}; }
    bool isRunSoftKeyboard() override { return {}; }
    bool isRunCamera() override { return {}; }
    bool isRunCompasses() override { return {}; }
    bool isRunMovePage() override { return {}; }
    bool isCanBeDragged() override { return {}; }
    // Replaying, paused and the general replay state are separate questions, all false here; a
    // paused replay needs consistent overrides of the three.
    bool isReplaying() override { return {}; }
    bool isReplayPause() override { return {}; }
    bool isReplayState() override { return {}; }
};

#endif // STUBFACADEBASE_H
