#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "igalleryhost.h"
#include "ipalettehost.h"
#include "iscreentoolhost.h"
#include "qmodulelibrary.h"

#include <QMainWindow>
#include <QPointer>
#include <QVector>

#include <functional>
#include <memory>

class IAutoSaveOptions;
class IExToolStorage;
class IGalleryTarget;
class HandOverNotice;
class QPageTopicEditFrame;
class QReplayPage;
class IExtToolOptions;
class IScreenToolOptions;
class IDrawFacade;
class IUpdateFacade;
class QAboutWindow;
class QAction;
class QAttachmentWidget;
class QCheckBox;
class QCustTabWidget;
class QFloatToolBar;
class QForm;
class QFullScreen;
class QFullScreenScroll;
class QLineStyle;
class QLineWidth;
class QMenu;
class QMenuToolBar;
class QOpacity;
class QPagePreviewWidget;
class QResourcePreToolBox;
class QResourcePreTreeWidget;
class QSelectColor;
class QToolButton;
namespace ToolRefresh {
class ElementIndex;
}
class QHBoxLayout;
class QLoadWindow;
class QProgressDialog;
class QScrollArea;
class QSplitter;
class QTimer;
class QToolBar;
class QUdpSocket;
class QVBoxLayout;

// The application shell: binds the drawing core, logs the user in, builds the window around
// the drawing view and owns the document commands and the local command port.
class MainWindow : public QMainWindow, public IPaletteHost, public IScreenToolHost, public IGalleryHost
{
    Q_OBJECT
    // The measuring tools reach the palette by name; null until a palette exists.
    Q_PROPERTY(QObject *floatToolBar READ floatToolBar)
    // The palette shows the screen tools' state from these.
    Q_PROPERTY(bool m_bShadeOn MEMBER m_bShadeOn)
    Q_PROPERTY(bool m_bSpotlightOn MEMBER m_bSpotlightOn)
    Q_PROPERTY(bool m_bCameraOn MEMBER m_bCameraOn)
    Q_PROPERTY(bool m_bKeyboardShown MEMBER m_bKeyboardShown)
    Q_PROPERTY(bool m_bRulerShown MEMBER m_bRulerShown)
    Q_PROPERTY(bool m_bProtractorShown MEMBER m_bProtractorShown)
    Q_PROPERTY(bool m_bClockShown MEMBER m_bClockShown)
    Q_PROPERTY(bool m_bFloatBarHidden MEMBER m_bFloatBarHidden)
public:
    MainWindow();
    ~MainWindow() override;

    // Opens the drawing core; false with errorString() when it cannot be used.
    bool init();
    QString errorString() const { return m_strError; }
    void load();
    void creatToolBar();
    void initProtractor();
    void initRuler();
    void initClock();

    QObject *floatToolBar() const { return m_pFloatToolBar; }
    QFloatToolBar *floatBar() const;
    Q_INVOKABLE void measuringToolClosed(QString tool);

    IDrawFacade *drawFacade() const override { return m_pDrawFacade; }
    IUpdateFacade *updateFacade() const override { return m_pUpdateFacade; }
    QWidget *hostWindow() const override { return const_cast<MainWindow *>(this); }
    QWidget *fullScreenView() const override;
    QAbstractButton *penToolButton() const override;
    QPixmap getColorPixmap() const override;
    QForm *form() const { return m_pForm; }
    QScrollArea *scrollArea() const { return m_pScrollArea; }
    QFullScreen *fullScreen() const { return m_pFullScreen; }
    QFullScreenScroll *fullScreenScroll() const { return m_pFullScreenScroll; }
    QPagePreviewWidget *pagePreview() const { return m_pPagePreview; }
    QWidget *sideWidget() const override { return m_pSideWidget; }
    // The replay bar, null until replays have their controls.
    QWidget *replayPage() const { return m_pReplayPage; }
    QSelectColor *selectColor() const override { return m_pSelectColor; }
    QOpacity *opacityPicker() const override { return m_pOpacity; }
    QLineWidth *lineWidthPicker() const override { return m_pLineWidth; }
    QLineStyle *lineStylePicker() const override { return m_pLineStyle; }
    QByteArray savedWindowState() const { return m_baWindowState; }
    int sideWidth() const { return m_nSideWidth; }
    void setSideWidth(int width) { m_nSideWidth = width; }
    bool isPickBgColor() const override { return m_bPickBgColor; }
    void setPickBgColor(bool pick) override { m_bPickBgColor = pick; }
    QToolButton *penButton() const { return m_pPenButton; }

    // The holder of the menu bar's actions and menus; the window itself until the menus exist.
    QObject *actionHolder() const;
    void setActionHolder(QObject *holder);
    // The menu bar holder, null while a stand-in holds the actions.
    QMenuToolBar *menuToolBar() const;
    // An action of the holder by object name or member name.
    QAction *findAction(const QString &name) const;
    QWidget *protractor() const { return m_pProtractor; }
    QWidget *ruler() const { return m_pRuler; }
    QWidget *clock() const { return m_pClock; }
    int workMode() const override { return m_nWorkMode; }
    bool isBuilt() const { return m_bBuilt; }
    bool isSidePreview() const override { return m_bSidePreview; }
    int pageStripCount() const override;
    bool isHardToolBarLocked() const override { return m_bLockHardToolBar; }
    // Whether a hand-over now belongs to a burst already told (or being told): no box, no line.
    bool isHandOverBurst() const;
    bool isToolBarTop() const { return m_bToolBarTop; }
    bool isSideAutoHide() const { return m_bSideAutoHide; }
    QLoadWindow *loadWindow() const { return m_pLoadWindow; }
    // Listens on the command port. The start calls it before it takes the single-instance
    // selection, so that a second start, which finds this one by the selection, always finds the
    // port there too: what it hands over before the window is built is held and told once it is.
    void bindCommandPort();

    // Documents named from outside (command line, command port): an existing regular file
    // ending in "kvd" or "pdf". Gives the absolute path.
    static bool isOpenableDocument(const QString &path, QString *absolute);
    // A name ending in "kvd" or "pdf", in any case: what the program opens as a document.
    static bool isDocumentName(const QString &path);
    // Opens a document as the command line does: window title and auto-save follow it. A file that
    // is not there is named in a box and the document stays as it was.
    bool openDocument(const QString &path, QWidget *parent);
    // The file an open is reading right now, for the report of a damaged one; empty otherwise.
    QString openingDocument() const { return m_strOpeningDoc; }
    // Whether the program is reading or writing the lesson right now (an open, a save, a restore).
    bool isFileWorkRunning() const { return m_nFileWork > 0; }
    // The progress of a file step, on the screen when it returns. Modal to the whole program; it
    // goes away only with its step: without cancel nothing puts it away, with one Escape and a
    // close cancel as the button does.
    static std::unique_ptr<QProgressDialog> fileProgress(const QString &label, QWidget *parent, bool cancel);
    // The command port's payload: the text up to the first zero byte.
    static QString datagramText(const QByteArray &payload, bool *isCommand);
    // The number of a command's text ("ToolID:8"); -1 for a text with none, 0 for one not a number.
    static int toolCommand(const QString &text);

    // Document commands.
    bool maybeFileSave();
    bool saveFileAs();
    void acceptDropFile(QString path);

    void dropOpenFile();
    // The document named at start-up; after a restored crash copy the save question comes first.
    bool openStartDocument(const QString &path);
    // The auto-save timer's period for a stored interval in minutes, bounded to the dialog's range.
    static int autoSavePeriod(int storedMinutes);
    QTimer *autoSaveTimer() const { return m_pAutoSaveTimer; }
    QTimer *autoSaveRetryTimer() const { return m_pAutoSaveRetry; }
    // The end of a timed auto-save's write of page (from 1) into the working folder.
    void autoSaveFinished(bool written, int page, const QString &folder);
    // Work modes.
    void setFloatBarParent() override;
    void setFloatBarParentNull() override;
    void setViewCursor(const QCursor &cursor, int toForm);
    void changeToCanDrawMode() override;
    void updateClockStatus(QWidget *scroll, QWidget *view);
    // The palette, when it exists.
    void updateFloatBarBtn();
    // Command helpers.
    void popupObjectMenu(QPoint globalPos);
    void setGeometriceImage() override;
    // Connects the menu actions of the holder to their slots, as the window's build does.
    void connectActions();
    void hideTheExtool() override;
    void showTheExtool() override;
    bool getIsOpenCompiz(const QString &hint) override;
    // The side panel's gallery (mainwindow_gallery.cpp).
    QResourcePreTreeWidget *resourceTree() const override;
    QResourcePreToolBox *resourceBox() const override;
    // What the screen tools see of the window (mainwindow_screentools.cpp).
    QWidget *formView() const override;
    QScrollArea *formScrollArea() const override { return m_pScrollArea; }
    QScrollArea *fullScreenScrollArea() const override;
    void setKeyboardShown(bool shown) override { m_bKeyboardShown = shown; }
    void setKeyboardClosedByUser(bool closed) override { m_bKeyboardClosedByUser = closed; }
    bool isKeyboardClosedByUser() const override { return m_bKeyboardClosedByUser; }
    IExtToolOptions *extToolOptions() const override { return m_pExtToolOptions; }
    // The keyboard beside a save dialog: whether it pops up, where it goes while the dialog is
    // open, and the flags once the dialog has closed (the keyboard goes with the dialog).
    bool isPopKeyboardOnSave() const;
    // Keeps the keyboard, when it is open, off the save dialog about to run.
    void keyboardBesideSaveDialog(QWidget *dialog);
    void keyboardAfterSaveDialog(bool popped);
    void setSpotlightOn(bool on) override { m_bSpotlightOn = on; }
    FlareCache flareCache() const override;
    void setFlareCache(const FlareCache &cache) override;
    IScreenToolOptions *screenToolOptions() const override { return m_pScreenToolOptions; }
    QString userFolder() const override;
    QWidget *floatBarWindow() const override;
    QWidget *floatBarChangeSide() const override;
    bool isFloatBarHidden() const override { return m_bFloatBarHidden; }
    void setFloatBarHidden(bool hidden) override { m_bFloatBarHidden = hidden; }
    IExToolStorage *toolStorage() const override { return m_pExToolStorage; }
    void changeScreenShadeSize(QScrollArea *area);
    void loadSearchlightConfig();
    void addExtendTool();
    // Starts the one listed external tool of exactly that name; false when none started, or when
    // two share the name.
    bool launchExtendToolNamed(const QString &name);
    // The screen-tool storage; the window owns it. Null until the screen tools exist.
    void setExToolStorage(IExToolStorage *storage);
    IExToolStorage *exToolStorage() const { return m_pExToolStorage; }
    // The full-screen view moved: a running shade follows its scroll area.
    void shadeFollowsFullScreen();
    // The full-screen view changed its size: a running shade takes the part of it in view.
    void shadeFollowsViewResize(QWidget *view);
    const QVector<QAction *> &extToolActions() const { return m_vecExtToolActions; }
    int extToolCount() const { return m_nExtToolCount; }
    QSize flareSize() const { return QSize(m_nFlareWidth, m_nFlareHeight); }
    bool isCameraUsed() const { return m_bCameraUsed; }
    // The Tool menu's text for an external tool: long names are cut.
    static QString extToolMenuText(const QString &name);
    // Where the ruler opens on a desktop of that size: centred.
    static QPoint rulerPivot(QSize desktop);
    // The calculator to start: the application folder's when it is trusted, else the desktop's.
    static QString calculatorProgram();
    // The kind of a media file: 99 for a resource item (any case), else 1 (image).
    static int mediaKind(const QString &path);
    QReplayPage *replayBar() const;
    void setWorkMode(int mode) { m_nWorkMode = mode; }
    void setReplayDelay(int delay) { m_nReplayDelay = delay; }
    int replayDelay() const { return m_nReplayDelay; }
    void setReplayPages(const QList<int> &pages) { m_listReplayPages = pages; }
    QList<int> replayPages() const { return m_listReplayPages; }
    bool isReplayBusy() const { return m_bReplayBusy; }
    QTimer *replayTimer() const { return m_pReplayTimer; }
    QPageTopicEditFrame *topicFrame() const { return m_pTopicFrame; }
    // The export's file name with the kind's extension added when missing (compared without
    // regard to case); appended tells whether one was added.
    static QString exportFileName(int kind, const QString &name, const QString &selectedFilter, bool *appended);
    // The gallery's receiver of hand-offs; not owned, null while there is no gallery.
    void setGalleryTarget(IGalleryTarget *target);
    // Empties the untitled document's attachment folder of the names the open document lists.
    void cleanAttachment();
    void setSideWidgetWidht(int width) override;
    void sideFormtoWest();
    void sideFormtoEast();

signals:
    void showExtToolClock();
    void showExtToolProtrator();

public slots:
    void userLoaded();
    void slotLoginRejected();
    void slotExit();
    void slotNew();
    void slotOpen();
    void slotSave();
    void slotSaveAs();
    bool slotToWindowMode() override;
    bool slotToControlMode() override;
    bool slotToFullscreenMode() override;
    bool slotToAnnotationMode(bool plain) override;
    bool slotToAnnotationMode();
    // The palette's steps around a mode switch and its pen rows (IPaletteHost).
    void showWindowNormal() override;
    bool hideAllWindow() override;
    void cleanAllIndependenceTool() override;
    void selectPen(const QString &name) override;
    void slotFullscreen();
    void slotControlMode();

    // Tool-state refresh.
    void updateToolBar() override;
    void updatePopupMenu();
    void updateMenuFile() { }
    void updateText();
    void updateEditFile();
    void updateViewFile();
    void updateFormatFile();
    void updateDrawFile();
    void updateToolFile();
    void updateInsertFile() { }
    void updateHelpFile() { }
    void updateEraser();
    void updateBeeline();
    void updateGeometrice();
    void updatePen();
    void updateObjectMenu();
    void changeLanguage() { }
    void slotHelp() { }
    void connectToFile();
    void connectToEdit();
    void connectTotbPen();
    void connetctToBeeline();
    void connectToGeometrice();
    void connectToTool();
    void connectToInsert();
    void connectToDraw();
    void connectToView();
    void connectToFormat();
    void connectToHelp();

    // Pickers and their results.
    void setOpacity();
    void setPenWidth();
    void setPenStyle();
    void setColor();
    void showLineWidth();
    void showOpacity();
    void showLineStyle() override;
    void showSelectColor();
    // Tools.
    void slotPen();
    void slotText();
    void slotGeometrics();
    void slotLine();
    void slotEraser();
    void slotSpray();
    void slotGeometricesRecog();
    void slotArrow();
    void slotMultiSelect();
    void slotNormalPen1();
    void slotNormalPen2();
    void slotNormalPen3();
    void slotNormalPen4();
    void slotTransPen1();
    void slotTransPen2();
    void slotBrushPen();
    void slotFlatPen();
    void slotTexturePen1();
    void slotTexturePen2();
    void slotTexturePen3();
    void slotBeeline1();
    void slotBeeline2();
    void slotBeeline3();
    void slotBeeline4();
    void slotBeeline5();
    void slotBeeline6();
    void slotBeeline7();
    void slotBeeline8();
    void slotGeometrice1();
    void slotGeometrice2();
    void slotGeometrice3();
    void slotGeometrice4();
    void slotGeometrice5();
    void slotGeometrice6();
    void slotGeometrice7();
    void slotGeometrice8();
    void slotSigile1();
    void slotSigile2();
    void slotSigile3();
    void slotEraser1();
    void slotEraser2();
    void slotEraser3();
    void slotEraser4();
    void slotText1();
    void slotText2();
    void slotText3();
    void slotText4();
    void slotText5();
    void slotText6();
    void slotAwardReveal();
    void slotAwardCover();
    // Preset and option dialogs.
    void slotPenCust();
    void slotCustBeeline();
    void slotSigileCust();
    void slotTextCust();
    void slotOptions();
    void slotGridStyle();
    void slotBackground();
    // Editing.
    void slotUndo();
    void slotRedo();
    void slotCut();
    void slotCopy();
    void slotPaste();
    void slotClone();
    void slotDelete();
    void slotSeleteAll();
    void slotLocked();
    void slotHFlip();
    void slotVFlip();
    void slotHMirror();
    void slotVMirror();
    void slotToTopLayer();
    void slotToBottomLayer();
    void slotToUpLayer();
    void slotToDownLayer();
    void slotGroup();
    void slotUngroup();
    void slotTextEdit();
    void slotObjectZoom();
    // Pages and zoom.
    void slotDeletePage();
    void slotClearPage();
    void slotClonePage();
    void slotInsertPageLast();
    void slotInsertPageBefor();
    void slotInsertPageAfter();
    void slotShowGrid();
    void slotZoom50();
    void slotZoom75();
    void slotZoom100();
    void slotZoom150();
    void slotZoom200();
    void slotLineWidth();
    void slotLineStyle();
    void slotColor();
    void slotOpacity();
    void moveToolBar();
    void slotDockPos();
    void hideSideForm();
    void showAboutWindow();
    void showTabWidget(int index);
    // Open the side panel at the page, resource or attachment tab.
    void slotPagePreview();
    void slotResPreview();
    void slotAttachPreview();
    // The resource tab with the user's own library selected (mainwindow_gallery.cpp).
    void slotMediaFromRes();
    void slotTemplFromRes();
    void selectUserGallery() override;
    void sideWidgetPreview(int index) override;
    void moveSplitter(int pos, int index);
    void slotLockHardToolBar() override { m_bLockHardToolBar = true; }
    void slotUnLockHardToolBar() override { m_bLockHardToolBar = false; }
    void slotScreenShade() override;
    void slotMagnifier() override;
    void slotSearchlight() override;
    void slotCamera() override;
    void slotKeyboard(QWidget *parent) override;
    void slotToKeyboard() override;
    void slotCompass();
    void slotProtractor();
    void slotRuler();
    void slotDigitalClock();
    void slotActExtendToolClick();
    void slotExterTool();
    void slotCalculator();
    void slotTemplFromFile();
    void slotMediaFromFile();
    void slotInsertHyperlink();
    void slotEditHyperlink();
    void slotPrint();
    void slotPrintPreview();
    void slotSendEmail();
    void slotMovePage();
    void slotReplayCurPage();
    void slotReplaySpecialPage();
    void slotReplayObject();
    void slotCanAcceptReplay();
    void slotEditPageTopic();
    void slotDelPageTopic();
    void slotCreatePagetTopic();
    void slotRemovePageTopic();
    void slotExportImage();
    void slotExportHtml();
    void slotExportResource();
    void slotAddToGallery() override;
    void exportPagesToGallery();
    void slotHideTheExtool() { hideTheExtool(); }
    void slotShowTheExtool() { showTheExtool(); }
    void slotSaveFileFirer();
    void slotAutoSave();
    void slotFirstPage();
    void slotPrevPage();
    void slotNextPage();
    void slotLastPage();

private slots:
    void processPendingDatagrams();

protected:
    bool event(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createFloatBar();
    void floatBarToControlMode();
    bool dropStaleMinimise(const QEvent *event);
    void closeFloatBar();
    void deleteFloatBar();
    void creatSideWidget();
    void showAutoHideBox();
    void restoreOrStartDocument();
    void armAutoSave();
    // Makes docPath (empty: none) this window's entry of the restore records.
    void storeRestorePaths(IAutoSaveOptions *autoSave, const QString &docPath);
    // A crash copy the start may offer: a working folder of this login that holds a lesson.
    bool isOfferableCopy(const QString &path);
    void commitAutoSave(IAutoSaveOptions *autoSave);
    void warnRecordsUnsaved();
    QString loginName();
    void markWorkingFolder(bool mine);
    void startAutoSaveTimer(int storedMinutes);
    void stopAutoSaveTimer();
    void tellAutoSaveFailure();
    void handleToolCommand(int command);
    // Brings the window shown to the teacher's desktop and to the front.
    void bringToTeacher();
    // False when the path was refused before anything happened.
    bool handleDocumentPath(const QString &path);
    // What arrived while a command or a box ran: documents among it other than handled are told
    // as refused.
    void drainPendingDatagrams(const QString &handled = QString());
    // Whether a dialog, box, menu or command is running: nothing from outside comes up now.
    bool isTeacherBusy() const;
    // A document handed over while a dialog or a command ran: the teacher is told once, when free.
    void noteRefusedHandOver(const QString &path);
    void tellRefusedHandOvers(const QStringList &names);
    // Runs a box about a hand-over; what is handed over meanwhile is told once it is answered.
    void showHandOverBox(const std::function<void()> &box);
    // The line of standard error for a name that is no "kvd" or "pdf" file, once a burst.
    void warnNotADocument(const QString &path);
    void setTitleFromDocument();
    void setUntitledTitle();
    QWidget *dialogParent();
    // The window the teacher sees: the full-screen view while it is up, else the main window.
    QWidget *shownWindow() const;
    QWidget *storageMagnifier() const;
    // Raises the window to the front, under the screen tools that stand over every window.
    void raiseUnderScreenTools(QWidget *window);
    // The running shade's share of the window's layout changes (mainwindow_screentools.cpp).
    // noted: the shade's place taken before the layout changed, in the window's parent's terms.
    void shadeFollowsSplitter(QPoint noted);
    void shadeFollowsPress(QPoint noted);
    QPoint shadePlace() const;
    // A running magnifier keeps its close button in view and, with a new picture, its lens.
    void magnifierFollowsView(bool newPicture);
    void shadeFitsView();
    QWidget *storageShade() const;
    QWidget *storageSpotlight() const;
    void launchScreenTool(const char *name, QWidget *parent);
    void storageToDrawMode();
    bool isShownAndVisibleMagnifier() const;
    void relistAttachments();
    // tab: 0 pages, 1 resources, 2 attachments; a tab the side preview took out stays out.
    void showSideTab(int tab);
    // shown: the selected object's link to show first, or null.
    bool runHyperlinkDialog(struct tagHyperlink *link, const struct tagHyperlink *shown);
    void runPrintWidget(int mode);
    void exportPages(int kind);
    // Writes the HTML page and its picture folder beside their names and puts both in place;
    // an earlier export there stays whole until then, and whole when anything fails.
    bool exportHtmlWhole(const QString &htmlName, const QList<int> &pages);
    // The pictures of pages, one file a page, the progress told after each.
    bool exportPictures(const QString &fileName, const QList<int> &pages, QProgressDialog *progress);
    void handToGallery(bool currentPage);
    void createReplayBar();
    void enterReplayScreen();
    void armReplayGuard();
    bool replayExists() const;
    void endReplay();
    void endTitleEdit(unsigned int flag);
    bool saveCurrentFile();
    // The packaged save to path (empty: the document's own file) under its progress; its result.
    int saveWithProgress(const QString &path);
    // The parent of a progress: the window the teacher sees, when it is in view.
    QWidget *progressParent() const;
    // Marks the window busy with the lesson's file for its life: a close meanwhile waits for the
    // end, and commands from the port are kept and run after it.
    class FileWork
    {
    public:
        explicit FileWork(MainWindow *window);
        ~FileWork();
        FileWork(const FileWork &) = delete;
        FileWork &operator=(const FileWork &) = delete;

    private:
        MainWindow *m_window;
    };
    // The close asked for during file work, once the window is free again.
    void closeWhenFree();
    // What came from the port, in turn, once the window is free again.
    void runQueuedCommands();
    // A datagram of the port as it arrives: queued, or refused while the teacher answers a dialog.
    void takePortInput(const QString &text, bool isCommand);
    // The close is final: the port goes first, so a second start opens its lesson itself, and a
    // document the window took but has not opened is named before the window goes.
    void letGoOfCommandPort();
    // Shows why the save to path failed; true when the teacher then chose to save without the files
    // it could not carry and that save was made.
    bool reportSaveFailure(const QString &path, int result = -1);
    // Names a document that is not there as a file in a box; false (and no box) when it is there.
    bool refuseMissingDocument(const QString &path);
    // Tells why the open of path failed when the working folder was the cause (no room, or it cannot
    // be written): the lesson is not damaged. A crash copy that takes the room is offered first.
    // False when the failure was another one (a damaged file, told by the view already).
    bool tellOpenFailure(const QString &path);
    // The crash copies of this login below the working root that no window holds, largest first.
    QStringList crashCopiesTakingRoom();
    bool restoreCrashCopy(const QString &folder);
    QWidget *loadToolPlugin(QModuleLibrary &library, const QString &name);
    IAutoSaveOptions *autoSaveOptions();
    void pageChanged();
    void setViewHeights();
    void buildFullScreenView();
    void restoreSidePanel();
    void creatGalleryTab(QWidget *tab);
    const ToolRefresh::ElementIndex &refreshElements();
    void takeWindowState();
    void showFullScreenView();
    void moveTitleFrame(bool toFullScreen);
    void commitTitleInEdit();
    bool callFloatBar(const char *method);
    bool callFloatBar(const char *method, bool argument);
    void toolChosen(bool storageDrawMode);
    void penChosen(int index, const char *icon, const char *toolTip);
    void zoomTo(float factor, bool refitShade);
    void showPicker(int picker);
    void runPresetDialog(const char *className);

    // Plug-ins stay open for the life of the window.
    QModuleLibrary m_pelanorLibrary {QStringLiteral("Pelanor")};
    QModuleLibrary m_protractorLibrary {QStringLiteral("Protractor")};
    QModuleLibrary m_tallimerLibrary {QStringLiteral("Tallimer")};
    QModuleLibrary m_clockLibrary {QStringLiteral("Clock")};
    QString m_strError;

    QPointer<QWidget> m_pProtractor;
    QPointer<QWidget> m_pRuler;
    bool m_bProtractorShown = false;
    QPointer<QWidget> m_pClock;
    bool m_bClockShown = false;
    bool m_bProtractorHidden = false;
    bool m_bClockHidden = false;
    bool m_bRulerHidden = false;
    bool m_bRulerShown = false;
    bool m_bSidePreview = false;
    bool m_bOpeningDoc = false;
    QString m_strOpeningDoc;
    bool m_bFirstCreateToolBar = true;
    bool m_bBuilt = false;
    bool m_bRestored = false;
    // The teacher asked for the crash copy back and it could not be read: the window shows all
    // the same, as after a restore.
    bool m_bRestoreFailed = false;
    // Crash copies not restored in this run (one whose page list could not be read, or older ones
    // than that offered), newest first: kept and offered at later starts.
    QStringList m_keptCopies;
    // This window's entry of the restore records (the working folder it named), the only one it
    // takes out of them.
    QString m_strOwnRestorePath;
    IDrawFacade *m_pDrawFacade = nullptr;
    IUpdateFacade *m_pUpdateFacade = nullptr;
    QObject *m_pFloatToolBar = nullptr;
    QForm *m_pForm = nullptr;
    QFullScreen *m_pFullScreen = nullptr;
    QFullScreenScroll *m_pFullScreenScroll = nullptr;
    QPagePreviewWidget *m_pPagePreview = nullptr;
    QAttachmentWidget *m_pAttachment = nullptr;
    QResourcePreTreeWidget *m_pResTree = nullptr;
    QResourcePreToolBox *m_pResToolBox = nullptr;
    QSelectColor *m_pSelectColor = nullptr;
    QLineStyle *m_pLineStyle = nullptr;
    QOpacity *m_pOpacity = nullptr;
    QLineWidth *m_pLineWidth = nullptr;
    QPointer<QWidget> m_pReplayPage;
    QPageTopicEditFrame *m_pTopicFrame = nullptr;
    QPointer<QObject> m_pActionHolder;
    bool m_bPickBgColor = false;
    int m_nPopupX = 0;
    int m_nPopupY = 0;
    QToolButton *m_pPenButton = nullptr;
    QToolButton *m_pEraserButton = nullptr;
    QToolButton *m_pBeelineButton = nullptr;
    QToolButton *m_pGeometricsButton = nullptr;
    QToolButton *m_pTextButton = nullptr;
    QByteArray m_baWindowState;
    int m_nRefreshDepth = 0;
    std::unique_ptr<ToolRefresh::ElementIndex> m_pRefreshIndex;
    bool m_bCameraUsed = false;
    bool m_bCameraOn = false;
    bool m_bFloatBarHidden = false;
    bool m_bCameraHidden = false;
    bool m_bSpotlightHidden = false;
    bool m_bKeyboardHidden = false;
    bool m_bShadeHidden = false;
    int m_nFlareWidth = 100;
    int m_nFlareHeight = 100;
    float m_fFlareOpacity = 0.5f;
    int m_nFlareShape = 0;
    int m_nExtToolCount = 0;
    QVector<QAction *> m_vecExtToolActions;
    IExToolStorage *m_pExToolStorage = nullptr;
    IGalleryTarget *m_pGalleryTarget = nullptr;
    bool m_bReplayBusy = false;
    QTimer *m_pReplayTimer = nullptr;
    QList<int> m_listReplayPages;
    int m_nReplayDelay = 32;
    IScreenToolOptions *m_pScreenToolOptions = nullptr;
    IExtToolOptions *m_pExtToolOptions = nullptr;
    bool m_bShadeOn = false;
    bool m_bSpotlightOn = false;
    bool m_bKeyboardShown = false;
    bool m_bKeyboardClosedByUser = false;
    QToolBar *m_pToolBar = nullptr;
    QToolBar *m_pMenuBar = nullptr;
    QSplitter *m_pSplitter = nullptr;
    QScrollArea *m_pScrollArea = nullptr;
    QWidget *m_pSideWidget = nullptr;
    QWidget *m_pCentralWidget = nullptr;
    QHBoxLayout *m_pCentralLayout = nullptr;
    QVBoxLayout *m_pSideLayout = nullptr;
    QCustTabWidget *m_pTabWidget = nullptr;
    // The side panel's page, resource and attachment tabs, in their order.
    QList<QPointer<QWidget>> m_sideTabs;
    QCheckBox *m_pAutoHideBox = nullptr;
    int m_nWorkMode = 0;
    int m_nPreviewIndex = -1;
    int m_nSplitterMoves = 0;
    bool m_bSideEast = false;
    int m_nSideWidth = 205;
    QAboutWindow *m_pAboutWindow = nullptr;
    QTimer *m_pAutoSaveTimer = nullptr;
    QTimer *m_pAutoSaveRetry = nullptr;
    bool m_bAutoSaveWarned = false;
    // A failed auto-save has been told (or is about to be); reset by one that writes.
    bool m_bAutoSaveFailureTold = false;
    QString m_strAutoSaveFailure;
    QLoadWindow *m_pLoadWindow = nullptr;
    bool m_bToolBarTop = false;
    int m_nToolBarSide = 0;
    bool m_bSideAutoHide = false;
    QUdpSocket *m_pUdpSocket = nullptr;
    QUdpSocket *m_pUdpSocket6 = nullptr;
    // What the teacher is told of documents handed over and not opened; made with the port.
    HandOverNotice *m_pHandOverNotice = nullptr;
    bool m_bLockHardToolBar = true;
    // File work running (nested ones counted), a close waiting for its end, and what came on the
    // port to be run in turn (commands, and a document handed over), oldest first.
    int m_nFileWork = 0;
    bool m_bCloseWaiting = false;
    QStringList m_queuedCommands;
    // One of them is running now; the document being handed over, whose repeats are no refusals.
    bool m_bPortInputRunning = false;
    QString m_strHandOverInHand;
    // Holds back the teacher's input during file work.
    QObject *m_pInputHold = nullptr;
};

#endif // MAINWINDOW_H
