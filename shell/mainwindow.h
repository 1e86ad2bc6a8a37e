#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "qmodulelibrary.h"

#include <QMainWindow>
#include <QPointer>

class IAutoSaveOptions;
class IDrawFacade;
class IUpdateFacade;
class QAboutWindow;
class QAction;
class QCheckBox;
class QCustTabWidget;
class QFloatToolBar;
class QForm;
class QHBoxLayout;
class QLoadWindow;
class QScrollArea;
class QSplitter;
class QTimer;
class QToolBar;
class QUdpSocket;
class QVBoxLayout;

// The application shell: binds the drawing core, logs the user in, builds the window around
// the drawing view and owns the document commands and the local command port.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    // The measuring tools reach the palette by name; null until a palette exists.
    Q_PROPERTY(QObject *floatToolBar READ floatToolBar)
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

    IDrawFacade *drawFacade() const { return m_pDrawFacade; }
    IUpdateFacade *updateFacade() const { return m_pUpdateFacade; }
    QForm *form() const { return m_pForm; }
    QScrollArea *scrollArea() const { return m_pScrollArea; }
    QWidget *protractor() const { return m_pProtractor; }
    QWidget *ruler() const { return m_pRuler; }
    QWidget *clock() const { return m_pClock; }
    int workMode() const { return m_nWorkMode; }
    bool isBuilt() const { return m_bBuilt; }
    bool isSidePreview() const { return m_bSidePreview; }
    bool isHardToolBarLocked() const { return m_bLockHardToolBar; }
    bool isToolBarTop() const { return m_bToolBarTop; }
    QLoadWindow *loadWindow() const { return m_pLoadWindow; }

    // Documents named from outside (command line, command port): an existing regular file
    // ending in "kvd" or "pdf". Gives the absolute path.
    static bool isOpenableDocument(const QString &path, QString *absolute);
    // Opens a document as the command line does: window title and auto-save follow it.
    bool openDocument(const QString &path, QWidget *progressParent);
    // The command port's payload: the text up to the first zero byte.
    static QString datagramText(const QByteArray &payload, bool *isCommand);

    // Document commands.
    bool maybeFileSave();
    bool saveFileAs();
    void acceptDropFile(QString path);

    // Callees of the tool-state refresh and the work modes in their present, minimal form.
    void updateToolBar();
    void dropOpenFile();
    void changeToCanDrawMode() { }
    void setGeometriceImage() { }
    void hideTheExtool();
    void showTheExtool();
    bool getIsOpenCompiz(const QString &reason);
    void setSideWidgetWidht(int width);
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
    bool slotToWindowMode();
    bool slotToControlMode();
    void moveToolBar();
    void hideSideForm();
    void showAboutWindow();
    void showTabWidget(int index);
    void moveSplitter(int pos, int index);
    void slotLockHardToolBar() { m_bLockHardToolBar = true; }
    void slotUnLockHardToolBar() { m_bLockHardToolBar = false; }
    void slotHideTheExtool() { hideTheExtool(); }
    void slotShowTheExtool() { showTheExtool(); }
    void slotSaveFileFirer();
    void slotFirstPage();
    void slotPrevPage();
    void slotNextPage();
    void slotLastPage();

private slots:
    void processPendingDatagrams();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createFloatBar();
    void floatBarFollowWindowState();
    void floatBarToControlMode();
    void floatBarToWindowMode();
    void closeFloatBar();
    void deleteFloatBar();
    void creatSideWidget();
    void restoreOrStartDocument();
    void armAutoSave();
    void bindCommandPort();
    void handleToolCommand(int command);
    // False when the path was refused before anything happened.
    bool handleDocumentPath(const QString &path);
    void drainPendingDatagrams();
    void setTitleFromDocument();
    void setUntitledTitle();
    QWidget *dialogParent();
    bool saveCurrentFile(QWidget *progressParent);
    void reportSaveFailure(const QString &path);
    QWidget *loadToolPlugin(QModuleLibrary &library, const QString &name);
    IAutoSaveOptions *autoSaveOptions();
    void pageChanged();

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
    bool m_bFirstCreateToolBar = true;
    bool m_bBuilt = false;
    IDrawFacade *m_pDrawFacade = nullptr;
    IUpdateFacade *m_pUpdateFacade = nullptr;
    QObject *m_pFloatToolBar = nullptr;
    QForm *m_pForm = nullptr;
    QToolBar *m_pToolBar = nullptr;
    QToolBar *m_pMenuBar = nullptr;
    QSplitter *m_pSplitter = nullptr;
    QScrollArea *m_pScrollArea = nullptr;
    QWidget *m_pSideWidget = nullptr;
    QWidget *m_pCentralWidget = nullptr;
    QHBoxLayout *m_pCentralLayout = nullptr;
    QVBoxLayout *m_pSideLayout = nullptr;
    QCustTabWidget *m_pTabWidget = nullptr;
    QCheckBox *m_pAutoHideBox = nullptr;
    int m_nWorkMode = 0;
    int m_nPreviewIndex = -1;
    int m_nSplitterMoves = 0;
    bool m_bSideEast = false;
    int m_nSideWidth = 205;
    QAboutWindow *m_pAboutWindow = nullptr;
    QTimer *m_pAutoSaveTimer = nullptr;
    QLoadWindow *m_pLoadWindow = nullptr;
    QAction *m_pActNew = nullptr;
    QAction *m_pActOpen = nullptr;
    QAction *m_pActSave = nullptr;
    QAction *m_pActSaveAs = nullptr;
    QAction *m_pActDockPos = nullptr;
    QAction *m_pActAbout = nullptr;
    QAction *m_pActExit = nullptr;
    bool m_bToolBarTop = false;
    int m_nToolBarSide = 0;
    bool m_bSideAutoHide = false;
    QUdpSocket *m_pUdpSocket = nullptr;
    QUdpSocket *m_pUdpSocket6 = nullptr;
    bool m_bLockHardToolBar = true;
};

#endif // MAINWINDOW_H
