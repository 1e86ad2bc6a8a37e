// Construction, binding of the plug-ins, building after the login and the close sequence.
#include "mainwindow.h"

#include "handovernotice.h"
#include "iautosaveoptions.h"
#include "idrawfacade.h"
#include "iextoolstorage.h"
#include "ilayoutoptions.h"
#include "ioptionsmgr.h"
#include "iupdatefacade.h"
#include "iuseroptions.h"
#include "modalkeeper.h"
#include "pathguard.h"
#include "qaboutwindow.h"
#include "qcusttabwidget.h"
#include "qextoolstorage.h"
#include "qform.h"
#include "qfullscreen.h"
#include "qfullscreenscroll.h"
#include "qlinestyle.h"
#include "qlinewidth.h"
#include "qloadwindow.h"
#include "qmenutoolbar.h"
#include "qopacity.h"
#include "qpageobserverevent.h"
#include "qpagepreviewwidget.h"
#include "qpagetopiceditframe.h"
#include "qreplaypage.h"
#include "qselectcolor.h"
#include "shellboxes.h"
#include "temproot.h"
#include "toolrefresh.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUdpSocket>

#include <cstdio>

namespace {
constexpr int kSideWidth = 205;
}

MainWindow::MainWindow() : QMainWindow(nullptr)
{
    qApp->installEventFilter(new ModalKeeper(this));
    ShellBoxes::keepBoxesPlain(this);
    ShellBoxes::keepBoxesOverTools(this);
}

MainWindow::~MainWindow()
{
    delete m_pLineWidth;
    delete m_pSelectColor;
    delete m_pLineStyle;
    delete m_pOpacity;
    deleteFloatBar();
    delete m_pLoadWindow;
    // The full-screen scroll area owns the full-screen view.
    delete m_pFullScreenScroll;
    delete m_pForm;
    // The tool windows' code lives in their libraries, which close with this window's members.
    delete m_pProtractor.data();
    delete m_pRuler.data();
    delete m_pClock.data();
    delete m_pExToolStorage;
    delete m_pReplayPage.data();
    if (m_pDrawFacade) {
        m_pDrawFacade->release();
        m_pDrawFacade = nullptr;
    }
}

bool MainWindow::init()
{
    if (!m_pelanorLibrary.load()) {
        m_strError = m_pelanorLibrary.errorString();
        qWarning("createPelanor: dlopen(): %s", qPrintable(m_strError));
        return false;
    }
    auto entry = m_pelanorLibrary.entryPoint<DrawFacadeGetInterface>();
    if (!entry) {
        m_strError = m_pelanorLibrary.errorString();
        qWarning("createPelanor: dlsym(): %s", qPrintable(m_strError));
        return false;
    }
    m_pDrawFacade = entry();
    if (!m_pDrawFacade) {
        m_strError = tr("The drawing core gave no interface.");
        return false;
    }
    m_pDrawFacade->initialize();
    return true;
}

void MainWindow::load()
{
    m_bLockHardToolBar = true;
    m_pLoadWindow = new QLoadWindow(nullptr);
    m_pLoadWindow->setDrawFacade(m_pDrawFacade);
    connect(m_pLoadWindow, &QDialog::accepted, this, &MainWindow::userLoaded);
    connect(m_pLoadWindow, &QDialog::rejected, this, &MainWindow::slotLoginRejected);
    m_pLoadWindow->show();
}

void MainWindow::slotLoginRejected()
{
    // The login is a tool window and the main window was never shown: closing them does not end
    // the event loop by itself.
    if (close())
        QCoreApplication::quit();
}

void MainWindow::userLoaded()
{
    if (m_bBuilt)
        return;
    if (m_pLoadWindow) {
        m_pLoadWindow->close();
        m_pLoadWindow->deleteLater();
        m_pLoadWindow = nullptr;
    }
    setMouseTracking(true);
    setMinimumSize(0, 0);
    m_nPopupX = m_nPopupY = 0;
    m_pLineWidth = new QLineWidth(this);
    m_pSelectColor = new QSelectColor(this);
    m_pLineStyle = new QLineStyle();
    m_pOpacity = new QOpacity();
    m_bSideEast = false;

    m_pCentralWidget = new QWidget(this);
    m_pCentralWidget->setObjectName(QStringLiteral("centralwidget"));
    m_pCentralLayout = new QHBoxLayout(m_pCentralWidget);
    m_pCentralLayout->setObjectName(QStringLiteral("hboxLayout"));
    m_pCentralLayout->setContentsMargins(0, 0, 0, 0);
    m_pCentralLayout->setSizeConstraint(QLayout::SetNoConstraint);
    m_pSplitter = new QSplitter(Qt::Horizontal, m_pCentralWidget);
    m_pSplitter->setObjectName(QStringLiteral("splitter"));

    m_pScrollArea = new QScrollArea;
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setBackgroundRole(QPalette::Dark);
    m_pScrollArea->viewport()->setCursor(Qt::ForbiddenCursor);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pForm = new QForm(this);
    m_pForm->setObjectName(QStringLiteral("frame"));
    m_pScrollArea->setWidget(m_pForm);
    setCentralWidget(m_pCentralWidget);
    buildFullScreenView();
    setExToolStorage(new QExToolStorage(this));

    creatToolBar();
    creatSideWidget();
    m_pSplitter->addWidget(m_pSideWidget);
    m_pSplitter->addWidget(m_pScrollArea);
    m_pCentralLayout->addWidget(m_pSplitter);

    IOptionsMgr *options = m_pDrawFacade ? m_pDrawFacade->getOptionsMgr() : nullptr;
    if (options && options->getLayoutOptions()) {
        // Read with 1 as top and stored below with 0 as top: the layout files teachers already have
        // were written that way, so neither side may be "corrected" alone.
        m_nToolBarSide = options->getLayoutOptions()->getToolBarSide();
        if (m_nToolBarSide == 1)
            m_bToolBarTop = true;
        else if (m_nToolBarSide == 0)
            m_bToolBarTop = false;
    }
    m_pForm->creatMenu();
    m_pFullScreen->creatMenu();
    if (m_pDrawFacade)
        m_pUpdateFacade = m_pDrawFacade->getUpdateFacade();
    moveToolBar();

    m_pAboutWindow = new QAboutWindow(this);
    setUntitledTitle();
    setWindowIcon(QIcon(QStringLiteral(":/logo.png")));

    connect(m_pOpacity, &QOpacity::accepted, this, &MainWindow::setOpacity);
    connect(m_pSelectColor, &QSelectColor::accepted, this, &MainWindow::setColor);
    connect(m_pLineWidth, &QLineWidth::accepted, this, &MainWindow::setPenWidth);
    connect(m_pLineStyle, &QLineStyle::accepted, this, &MainWindow::setPenStyle);
    connect(m_pAutoHideBox, &QCheckBox::pressed, this, &MainWindow::hideSideForm);
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &MainWindow::showTabWidget);
    connect(m_pPenButton, &QToolButton::clicked, this, &MainWindow::slotPen);
    connect(m_pBeelineButton, &QToolButton::clicked, this, &MainWindow::slotLine);
    connect(m_pEraserButton, &QToolButton::clicked, this, &MainWindow::slotEraser);
    connect(m_pTextButton, &QToolButton::clicked, this, &MainWindow::slotText);
    connect(m_pGeometricsButton, &QToolButton::clicked, this, &MainWindow::slotGeometrics);
    connectActions();
    connect(m_pSplitter, &QSplitter::splitterMoved, this, &MainWindow::moveSplitter);

    if (m_pDrawFacade) {
        m_pForm->setDrawFacade(m_pDrawFacade);
        m_pDrawFacade->setViewWidget(m_pForm);
        restoreOrStartDocument();
        relistAttachments();
        armAutoSave();
        m_pForm->setFixedSize(m_pDrawFacade->getPageSize(-1));
    }
    updateToolBar();
    createFloatBar();
    createReplayBar();
    // Without the floating palette the control mode would leave nothing on screen: start in
    // the window mode then; a restored crash copy is shown in the window too, and so is the new
    // document of a restore that failed, where the teacher looks for the lesson.
    if (m_bRestored || m_bRestoreFailed || !m_pFloatToolBar)
        slotToWindowMode();
    else
        slotToControlMode();
    bindCommandPort();
    initProtractor();
    initRuler();
    initClock();
    if (options) {
        m_pScreenToolOptions = options->getScreenToolOptions();
        m_pExtToolOptions = options->getExtToolOptions();
    }
    loadSearchlightConfig();
    addExtendTool();
    setSideWidgetWidht(kSideWidth);
    m_bBuilt = true;
    m_bLockHardToolBar = false;
}

void MainWindow::creatToolBar()
{
    if (!m_bFirstCreateToolBar)
        return;
    m_bFirstCreateToolBar = false;

    m_pMenuBar = new QToolBar(this);
    m_pMenuBar->setObjectName(QStringLiteral("menuBar"));
    m_pMenuBar->setMouseTracking(true);
    m_pMenuBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_pMenuBar->setFloatable(false);
    m_pMenuBar->setMovable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);

    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("toolBar"));
    const int deskWidth = ShellBoxes::desktopSize().width();
    if (deskWidth <= 1023)
        m_pToolBar->setIconSize(QSize(9, 9));
    else if (deskWidth <= 1279)
        m_pToolBar->setIconSize(QSize(17, 17));
    m_pToolBar->setMouseTracking(true);
    m_pToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_pToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_pToolBar->setFloatable(false);
    m_pToolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);

    // The holder keeps its own menu bar and becomes a child of the "menuBar" tool bar.
    IOptionsMgr *options = m_pDrawFacade ? m_pDrawFacade->getOptionsMgr() : nullptr;
    auto *holder = new QMenuToolBar(options, nullptr);
    setActionHolder(holder);
    m_pMenuBar->addWidget(holder);

    auto makeButton = [this](const char *name, const QString &toolTip, const char *icon, QMenu *menu) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setCheckable(true);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setToolTip(toolTip);
        button->setIcon(QIcon(QLatin1String(icon)));
        button->setMenu(menu);
        return button;
    };
    m_pEraserButton = makeButton("eraserButton", tr("Eraser"), ":/ereaser.png", holder->actEraser);
    m_pPenButton = makeButton("penButton", tr("Normal Pen"), ":/pen.png", holder->menuPen);
    m_pBeelineButton = makeButton("beelineButton", tr("Beeline"), ":/line.png", holder->actBeeline);
    m_pGeometricsButton = makeButton("geometricsButton", tr("Geometrics"), ":/geometrics.png", holder->menuGeometrics);
    m_pTextButton = makeButton("textButton", tr("Text"), ":/text.png", holder->menuText);

    m_pToolBar->addActions({holder->actNew, holder->actOpen, holder->actSave});
    m_pToolBar->addSeparator();
    m_pToolBar->addActions({holder->actCopy, holder->actPaste, holder->actDelete, holder->actUndo, holder->actRedo});
    m_pToolBar->addSeparator();
    m_pToolBar->addActions(
        {holder->actInsertPageAfter, holder->actPrevPage, holder->actNextPage, holder->actReplayCurPage});
    m_pToolBar->addSeparator();
    m_pToolBar->addActions({holder->actMagnifier, holder->actMovePage, holder->actScreenShade, holder->actCamera});
    m_pToolBar->addSeparator();
    m_pToolBar->addAction(holder->actArrow);
    m_pToolBar->addWidget(m_pEraserButton);
    m_pToolBar->addWidget(m_pPenButton);
    m_pToolBar->addAction(holder->actGeometricesRecog);
    m_pToolBar->addSeparator();
    m_pToolBar->addAction(holder->actSpray);
    m_pToolBar->addSeparator();
    m_pToolBar->addWidget(m_pBeelineButton);
    m_pToolBar->addWidget(m_pGeometricsButton);
    m_pToolBar->addWidget(m_pTextButton);
    m_pToolBar->addSeparator();
    m_pToolBar->addActions({holder->act, holder->actLineStyle, holder->actColor, holder->actOpacity,
        holder->actControlMode, holder->actDockPos});
}

QWidget *MainWindow::loadToolPlugin(QModuleLibrary &library, const QString &name)
{
    Q_UNUSED(name)
    if (!library.load()) {
        printf("in dlopen(): %s\n", qPrintable(library.errorString()));
        fflush(stdout);
        return nullptr;
    }
    auto entry = library.entryPoint<QWidget *(*)(QWidget *)>();
    if (!entry) {
        printf("in dlsym(): %s\n", qPrintable(library.errorString()));
        fflush(stdout);
        return nullptr;
    }
    return entry(this);
}

void MainWindow::initProtractor()
{
    m_pProtractor = loadToolPlugin(m_protractorLibrary, QStringLiteral("Protractor"));
    if (m_pProtractor && m_pProtractor->metaObject()->indexOfSlot("setStatus()") >= 0)
        connect(this, SIGNAL(showExtToolProtrator()), m_pProtractor, SLOT(setStatus()));
}

void MainWindow::initRuler()
{
    m_pRuler = loadToolPlugin(m_tallimerLibrary, QStringLiteral("Tallimer"));
}

void MainWindow::initClock()
{
    m_pClock = loadToolPlugin(m_clockLibrary, QStringLiteral("Clock"));
    if (!m_pClock)
        return;
    // The clock shares no type information with the program: its signals are found by name.
    const QMetaObject *meta = m_pClock->metaObject();
    if (meta->indexOfSignal("signalHideTheExtool()") >= 0)
        connect(m_pClock, SIGNAL(signalHideTheExtool()), this, SLOT(slotHideTheExtool()));
    if (meta->indexOfSignal("signalShowTheExtool()") >= 0)
        connect(m_pClock, SIGNAL(signalShowTheExtool()), this, SLOT(slotShowTheExtool()));
    if (meta->indexOfSlot("setStatus()") >= 0)
        connect(this, SIGNAL(showExtToolClock()), m_pClock, SLOT(setStatus()));
}

void MainWindow::setViewHeights()
{
    if (!m_pDrawFacade)
        return;
    if (m_pForm)
        m_pForm->setFixedHeight(m_pDrawFacade->getPageSize(-1).height());
    if (m_pFullScreen)
        m_pFullScreen->setFixedHeight(m_pDrawFacade->getPageSize(-1).height());
}

void MainWindow::pageChanged()
{
    // The hand tool may have moved a view off its place; the scroll area then places it again
    // at the page's top, in the middle when the page is narrower than the area.
    for (QWidget *view : {static_cast<QWidget *>(m_pForm), static_cast<QWidget *>(m_pFullScreen)})
        if (view)
            view->move(0, 0);
    for (QScrollArea *area : {m_pScrollArea, static_cast<QScrollArea *>(m_pFullScreenScroll)}) {
        if (!area)
            continue;
        area->verticalScrollBar()->setValue(0);
        area->horizontalScrollBar()->setValue(0);
        area->setAlignment(Qt::AlignCenter);
    }
}

void MainWindow::slotFirstPage()
{
    commitTitleInEdit();
    if (m_pDrawFacade)
        m_pDrawFacade->selectFirstPage();
    updateToolBar();
}

void MainWindow::slotLastPage()
{
    commitTitleInEdit();
    if (m_pDrawFacade)
        m_pDrawFacade->selectLastPage();
    updateToolBar();
}

void MainWindow::slotNextPage()
{
    commitTitleInEdit();
    if (m_pDrawFacade)
        m_pDrawFacade->selectNextPage();
    setViewHeights();
    updateToolBar();
}

void MainWindow::slotPrevPage()
{
    commitTitleInEdit();
    if (m_pDrawFacade)
        m_pDrawFacade->selectPrevPage();
    setViewHeights();
    updateToolBar();
}

void MainWindow::slotExit()
{
    close();
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::Type(PageObserverEventType)) {
        auto *page = static_cast<QPageObserverEvent *>(event);
        if (page->m_subType == QPageObserverEvent::PageSelected) {
            changeToCanDrawMode();
            updateToolBar();
            pageChanged();
        }
    }
    return QMainWindow::event(event);
}

void MainWindow::changeEvent(QEvent *event)
{
    // The desktop minimising or restoring the window changes the mode as the switches do; Qt
    // delivers this inside showMaximized() and showMinimized() of the switches too. A late report
    // of a minimise the desktop never carried out changes nothing, nor does one the desktop made
    // under a question, which the keeper undoes.
    if (event->type() == QEvent::WindowStateChange && !m_bSidePreview && m_bBuilt
        && !ModalKeeper::isRefusedMinimise(this, event) && !dropStaleMinimise(event)) {
        if (isVisible()) {
            if (m_pToolBar)
                m_pToolBar->show();
            if (m_pMenuBar)
                m_pMenuBar->show();
            callFloatBar("toWindowMode");
            if (m_pDrawFacade && m_pForm)
                m_pDrawFacade->setViewWidget(m_pForm);
            updateToolBar();
            m_nWorkMode = 1;
        }
        if (isMinimized() && !isHidden()) {
            floatBarToControlMode();
            cleanAllIndependenceTool();
            if (m_pDrawFacade)
                m_pDrawFacade->selectArrow(QStringLiteral("arrow"));
            updateToolBar();
            setGeometriceImage();
            updateFloatBarBtn();
            m_nWorkMode = 0;
        }
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The lesson is being read or written, perhaps by the very save this close would ask for:
    // the close comes once that is done, and asks then what it asks.
    if (m_nFileWork > 0) {
        event->ignore();
        m_bCloseWaiting = true;
        return;
    }
    const bool ownLock = !m_bLockHardToolBar;
    m_bLockHardToolBar = true;
    hideTheExtool();
    m_bOpeningDoc = false;
    if (m_bBuilt && !maybeFileSave()) {
        event->ignore();
        getIsOpenCompiz(QString());
        showTheExtool();
        if (ownLock)
            m_bLockHardToolBar = false;
        return;
    }
    // A lesson handed over while the close's save ran would end with the program unnamed: the
    // teacher is told before the window goes. One handed over during a login that is cancelled
    // goes with it.
    // A close asked for during the save is this one.
    m_bCloseWaiting = false;
    letGoOfCommandPort();
    while (m_bBuilt && m_pHandOverNotice && m_pHandOverNotice->hasWaiting()) {
        tellRefusedHandOvers(m_pHandOverNotice->takeWaiting());
        m_bLockHardToolBar = true;
    }
    closeFloatBar();
    m_nToolBarSide = m_bToolBarTop ? 0 : 1; // inverted against the read above, as stored files have it
    IOptionsMgr *options = m_pDrawFacade ? m_pDrawFacade->getOptionsMgr() : nullptr;
    if (m_bBuilt) {
        // This window's entry leaves the records; copies kept for later starts, and other
        // windows' entries, stay, and the clean-up keeps their folders.
        if (IAutoSaveOptions *autoSave = autoSaveOptions())
            storeRestorePaths(autoSave, QString());
        // Layout settings belong to a user; a cancelled login has none to store.
        IUserOptions *user = options ? options->getUserOptions() : nullptr;
        ILayoutOptions *layout = options ? options->getLayoutOptions() : nullptr;
        if (user && layout && !user->getUserName().isEmpty()) {
            layout->setToolBarSide(m_nToolBarSide, true);
            layout->setSideAutoHide(m_bSideAutoHide, true);
        }
    }
    stopAutoSaveTimer();
    for (QWidget *picker : std::initializer_list<QWidget *> {m_pLineWidth, m_pLineStyle, m_pOpacity, m_pSelectColor})
        if (picker)
            picker->close();
    if (QWidget *bar = qobject_cast<QWidget *>(m_pFloatToolBar))
        bar->close();
    if (m_pFullScreenScroll) {
        m_pFullScreenScroll->setMainWindow(nullptr);
        m_pFullScreenScroll->close();
    }
    if (m_pFullScreen)
        m_pFullScreen->setMainWindow(nullptr);
    if (m_pTopicFrame) {
        // Closing ends the edit without the core: the document is going away.
        if (m_pForm)
            m_pForm->endPageTopicEdit();
        if (m_pFullScreen)
            m_pFullScreen->endPageTopicEdit();
        delete m_pTopicFrame;
        m_pTopicFrame = nullptr;
    }
    if (m_pForm)
        m_pForm->close();
    for (QWidget *tool : {m_pProtractor.data(), m_pClock.data(), m_pRuler.data()})
        if (tool)
            tool->close();
    if (m_pLoadWindow)
        m_pLoadWindow->hide();
    if (m_pDrawFacade) {
        m_pDrawFacade->setViewWidget(nullptr);
        m_pDrawFacade->clearTempDir();
        m_pDrawFacade->release();
        m_pDrawFacade = nullptr;
        m_pUpdateFacade = nullptr;
        if (m_pForm)
            m_pForm->setDrawFacade(nullptr);
        if (m_pFullScreen)
            m_pFullScreen->setDrawFacade(nullptr);
        if (m_pPagePreview)
            m_pPagePreview->setDrawFacade(nullptr);
    }
    QMainWindow::closeEvent(event);
}
