// The screen tools through the real main window, its plug-ins and its storage: the shade's parent
// and size per work mode, the window's calls into the shade, and quitting with tools running.
#include "capturefixtures.h"
#include "guestwindow.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "iextoolstorage.h"
#include "iscreentooloptions.h"
#include "mainwindow.h"
#include "qcamera.h"
#include "qcamerascreen.h"
#include "qcustlabel.h"
#include "qextoolstorage.h"
#include "qfloattoolbar.h"
#include "qform.h"
#include "qfullscreen.h"
#include "qfullscreenscroll.h"
#include "qmagnifier.h"
#include "qmagnifierscreen.h"
#include "qscreenshade.h"
#include "qsearchlight.h"
#include "shelltesthelpers.h"
#include "smalldisk.h"
#include "temproot.h"
#include "warninglog.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

// Last: the X11 headers define names the Qt headers use.
#include "xstacking.h"

namespace {

bool switchTo(MainWindow &window, int mode)
{
    switch (mode) {
    case 0:
        return window.slotToControlMode();
    case 1:
        return window.slotToWindowMode();
    default:
        return window.slotToFullscreenMode();
    }
}

// The place of a top-level window in the X server's stacking order, bottom first; -1 when the
// root does not hold it.
int stackingPlace(const QWidget *window)
{
    return int(stackingOrder().indexOf(::Window(window->winId())));
}

} // namespace

class ScreenToolsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void shadePerWorkMode_data();
    void shadePerWorkMode();
    void windowCallsReachTheShade();
    void quitWithToolsRunning_data();
    void quitWithToolsRunning();
    void magnifierPerWorkMode_data();
    void magnifierPerWorkMode();
    void windowCallsReachTheMagnifier();
    void captureIntoTheDocument();
    void captureWithNoRoomIsTold_data();
    void captureWithNoRoomIsTold();
    void handOverWaitsForTheSaveDialog();
};

void ScreenToolsWindowTest::shadePerWorkMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("parent");
    QTest::newRow("control") << 0 << QString();
    QTest::newRow("window") << 1 << "scroll";
    QTest::newRow("full screen") << 2 << "full";
}

void ScreenToolsWindowTest::shadePerWorkMode()
{
    QFETCH(int, mode);
    QFETCH(QString, parent);
    std::unique_ptr<MainWindow> window(newGuestWindow());
    QVERIFY(window);
    QVERIFY(dynamic_cast<QExToolStorage *>(window->exToolStorage()));
    QVERIFY(switchTo(*window, mode));
    const QSize windowSize = window->size();
    const int sideWidth = window->sideWidget()->width();
    window->slotScreenShade();
    auto *shade = qobject_cast<QScreenShade *>(window->exToolStorage()->screenShade());
    QVERIFY(shade);
    QVERIFY(shade->isVisible());
    QVERIFY(window->property("m_bShadeOn").toBool());
    QWidget *expectedParent = parent == QLatin1String("scroll") ? static_cast<QWidget *>(window->scrollArea())
        : parent == QLatin1String("full")                       ? window->fullScreenScroll()
                                                                : nullptr;
    QCOMPARE(shade->parentWidget(), expectedParent);
    if (mode == 0)
        QCOMPARE(shade->size(), QGuiApplication::primaryScreen()->virtualGeometry().size());
    else if (mode == 1)
        QCOMPARE(shade->size(), window->form()->visibleRegion().boundingRect().size());
    else
        QCOMPARE(shade->size(), window->fullScreen()->visibleRegion().boundingRect().size());
    QCOMPARE(shade->pos(), QPoint(1, 0));
    QCOMPARE(window->size(), windowSize);
    QCOMPARE(window->sideWidget()->width(), sideWidth);
    // The second toggle ends it.
    window->slotScreenShade();
    QVERIFY(shade->isHidden());
    QVERIFY(closeGuestWindow(window));
}

void ScreenToolsWindowTest::windowCallsReachTheShade()
{
    std::unique_ptr<MainWindow> window(newGuestWindow());
    QVERIFY(window);
    QVERIFY(switchTo(*window, 1));
    window->slotScreenShade();
    auto *shade = qobject_cast<QScreenShade *>(window->exToolStorage()->screenShade());
    QVERIFY(shade);
    shade->move(1, 300);
    // A resize of the window refits and restores the shade.
    window->resize(window->size() - QSize(40, 30));
    QTRY_COMPARE(shade->pos(), QPoint(1, 0));
    QCOMPARE(shade->size(), window->form()->visibleRegion().boundingRect().size());

    // The full-screen view's move makes the shade follow its scroll area.
    window->slotScreenShade();
    QVERIFY(switchTo(*window, 2));
    window->slotScreenShade();
    shade = qobject_cast<QScreenShade *>(window->exToolStorage()->screenShade());
    QVERIFY(shade);
    QCOMPARE(shade->parentWidget(), window->fullScreenScroll());
    QFullScreenScroll *scroll = window->fullScreenScroll();
    shade->resize(100, 100);
    QMoveEvent move(QPoint(5, 5), QPoint(0, 0));
    QCoreApplication::sendEvent(window->fullScreen(), &move);
    QCOMPARE(shade->width(),
        scroll->width()
            - (scroll->verticalScrollBar()->visibleRegion().isEmpty() ? 0 : scroll->verticalScrollBar()->width()));
    QCOMPARE(shade->height(), scroll->height());
    // A resize of the full-screen view refits the shade to the part of the view in sight.
    shade->resize(100, 100);
    window->fullScreen()->setFixedSize(window->fullScreen()->size() + QSize(1, 1));
    QCOMPARE(shade->size(), window->fullScreen()->visibleRegion().boundingRect().size());
    QVERIFY(closeGuestWindow(window));
}

void ScreenToolsWindowTest::quitWithToolsRunning_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("full screen") << 2;
    QTest::newRow("window") << 1;
    QTest::newRow("control") << 0;
}

// The full-screen scroll area goes before the storage and takes its shade with it: the storage
// must not delete it again.
void ScreenToolsWindowTest::quitWithToolsRunning()
{
    QFETCH(int, mode);
    std::unique_ptr<MainWindow> window(newGuestWindow());
    QVERIFY(window);
    QVERIFY(switchTo(*window, mode));
    window->slotScreenShade();
    window->slotSearchlight();
    window->slotCamera();
    QPointer<QWidget> shade = window->exToolStorage()->screenShade();
    QPointer<QWidget> spotlight = window->exToolStorage()->spotlight();
    QPointer<QWidget> camera = window->exToolStorage()->cameraControl();
    QVERIFY(shade && spotlight && camera);
    QVERIFY(closeGuestWindow(window));
    QVERIFY(!shade);
    QVERIFY(!spotlight);
    QVERIFY(!camera);
}

void ScreenToolsWindowTest::magnifierPerWorkMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("control") << 0;
    QTest::newRow("window") << 1;
    QTest::newRow("full screen") << 2;
}

// The magnifier covers the drawing view of the mode, or the desktop in control mode, where the
// palette leaves the screen while it runs; quitting with it running leaves nothing behind.
void ScreenToolsWindowTest::magnifierPerWorkMode()
{
    QFETCH(int, mode);
    std::unique_ptr<MainWindow> window(newGuestWindow());
    QVERIFY(window);
    QVERIFY(switchTo(*window, mode));
    window->slotMagnifier();
    const QPointer<QMagnifierScreen> screen
        = qobject_cast<QMagnifierScreen *>(window->exToolStorage()->magnifierScreen());
    QVERIFY(screen);
    QVERIFY(screen->isVisible());
    QWidget *view = mode == 1 ? static_cast<QWidget *>(window->form())
        : mode == 2           ? static_cast<QWidget *>(window->fullScreen())
                              : nullptr;
    QCOMPARE(screen->parentWidget(), view);
    QCOMPARE(screen->size(), view ? view->size() : QGuiApplication::primaryScreen()->virtualGeometry().size());
    QWidget *bar = window->floatBarWindow();
    QCOMPARE(window->property("m_bFloatBarHidden").toBool(), mode == 0);
    if (mode == 0)
        QVERIFY(!bar->isVisible());
    window->slotMagnifier();
    QVERIFY(!screen->isVisible());
    QVERIFY(!window->property("m_bFloatBarHidden").toBool());
    if (mode == 0)
        QVERIFY(bar->isVisible());
    window->slotMagnifier();
    QVERIFY(screen->isVisible());
    QVERIFY(closeGuestWindow(window));
    QVERIFY(!screen);
}

// The window's resize and splitter moves keep the close button in the corner of the view in
// sight and give the lens a new picture.
void ScreenToolsWindowTest::windowCallsReachTheMagnifier()
{
    std::unique_ptr<MainWindow> window(newGuestWindow());
    QVERIFY(window);
    QVERIFY(switchTo(*window, 1));
    window->slotMagnifier();
    auto *screen = qobject_cast<QMagnifierScreen *>(window->exToolStorage()->magnifierScreen());
    QVERIFY(screen);
    // The view's part inside the scroll area's viewport, whatever lies on top of it.
    auto corner = [&] {
        QWidget *viewport = window->scrollArea()->viewport();
        const QRect r
            = QRect(window->form()->mapFrom(viewport, QPoint(0, 0)), viewport->size()) & window->form()->rect();
        return QRect(QPoint(r.right() - 19, r.bottom() - 19), QPoint(r.right(), r.bottom()));
    };
    QCOMPARE(screen->closeButton()->geometry(), corner());
    // The overlay shows the view as it was: a white page.
    const QPoint middle = corner().center() / 2;
    const QColor page = window->form()->grab(QRect(middle, QSize(1, 1))).toImage().pixelColor(0, 0);
    const QPoint global = screen->mapToGlobal(middle);
    QTRY_COMPARE(
        QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixelColor(0, 0), page);
    window->resize(window->size() - QSize(60, 40));
    QTRY_COMPARE(screen->closeButton()->geometry(), corner());
    // As a drag of the splitter's handle does.
    auto *splitter = window->findChild<QSplitter *>();
    splitter->setSizes({300, 500});
    emit splitter->splitterMoved(300, 1);
    QTRY_COMPARE(screen->closeButton()->geometry(), corner());
    // A drawing-tool choice ends the magnifier for good.
    const QPointer<QMagnifierScreen> gone(screen);
    window->exToolStorage()->changeToCanDrawMode();
    QVERIFY(!gone);
    QVERIFY(closeGuestWindow(window));
}

// The whole screen becomes the empty page's template in control mode, ending in window mode; a
// section goes onto the page as a picture, and the next whole screen gets a page of its own.
void ScreenToolsWindowTest::captureIntoTheDocument()
{
    PatternBackdrop backdrop;
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
    std::unique_ptr<MainWindow> window(newGuestWindow());
    QVERIFY(window);
    QVERIFY(switchTo(*window, 0));
    window->slotCamera();
    auto *camera = qobject_cast<QCamera *>(window->exToolStorage()->cameraControl());
    QVERIFY(camera);
    QVERIFY(camera->isVisible());
    IDrawFacade *facade = window->drawFacade();
    const int pages = facade->getPagesCount();
    camera->slotsScreen();
    QCOMPARE(window->workMode(), 1);
    QCOMPARE(facade->getPagesCount(), pages);
    QVERIFY(facade->getCurPage()->isHadTemplate());
    const QImage written(QCameraScreen::pixmapPath());
    // Points away from the palette and from the minimised window, which stays in sight without a
    // window manager.
    for (const QPoint &point : {QPoint(100, 700), QPoint(500, 400), QPoint(30, 900)})
        QCOMPARE(written.pixelColor(point), patternAt(point.x(), point.y()));

    QCameraScreen *screen = camera->cameraScreen();
    camera->slotsRect();
    QVERIFY(screen->isVisible());
    for (auto [type, at] :
        {std::pair {QEvent::MouseButtonPress, QPoint(100, 100)}, std::pair {QEvent::MouseMove, QPoint(200, 150)},
            std::pair {QEvent::MouseButtonRelease, QPoint(200, 150)}}) {
        QMouseEvent event(type, QPointF(at), QPointF(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(screen, &event);
    }
    QVERIFY(!facade->getUpdateFacade()->isPageEmpty());
    camera->slotsScreen();
    QCOMPARE(facade->getPagesCount(), pages + 1);
    QVERIFY(facade->getCurPage()->isHadTemplate());
    QVERIFY(closeGuestWindow(window));
}

void ScreenToolsWindowTest::captureWithNoRoomIsTold_data()
{
    QTest::addColumn<bool>("wholeScreen");
    QTest::newRow("a section onto the page") << false;
    QTest::newRow("the whole screen as the page's template") << true;
}

// A capture the working folder has no room for is not put on the page, and a box says so and why.
void ScreenToolsWindowTest::captureWithNoRoomIsTold()
{
    QFETCH(bool, wholeScreen);
    if (!SmallDisk::ownMounts())
        QSKIP("A small file system of the test's own needs root (a mount namespace and tmpfs).");
    PatternBackdrop backdrop;
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
    std::unique_ptr<MainWindow> window(newGuestWindow());
    QVERIFY(window);
    QVERIFY(switchTo(*window, 0));
    IDrawFacade *facade = window->drawFacade();
    const QString folder = facade->getDocPath();
    const QString images = folder + QStringLiteral("/images");
    QVERIFY(QDir().mkpath(images));
    const SmallDisk disk(images, "size=1m,nr_inodes=100,mode=0700");
    QVERIFY(disk.isMounted());
    QVERIFY(disk.fill());
    window->slotCamera();
    auto *camera = qobject_cast<QCamera *>(window->exToolStorage()->cameraControl());
    QVERIFY(camera);
    NamedBoxAnswer box(QStringLiteral("copyFailedBox"));
    if (wholeScreen) {
        camera->slotsScreen();
        QVERIFY(!facade->getCurPage()->isHadTemplate());
    } else {
        QCameraScreen *screen = camera->cameraScreen();
        camera->slotsRect();
        QVERIFY(screen->isVisible());
        for (auto [type, at] :
            {std::pair {QEvent::MouseButtonPress, QPoint(100, 100)}, std::pair {QEvent::MouseMove, QPoint(200, 150)},
                std::pair {QEvent::MouseButtonRelease, QPoint(200, 150)}}) {
            QMouseEvent event(type, QPointF(at), QPointF(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(screen, &event);
        }
        QVERIFY(facade->getUpdateFacade()->isPageEmpty());
    }
    QCOMPARE(box.texts,
        QStringList {QStringLiteral("%1: there is not enough space in the working folder %2. | %3")
                         .arg(wholeScreen ? QStringLiteral("The captured screen could not be put on the page")
                                          : QStringLiteral("The captured picture could not be inserted"),
                             QDir::toNativeSeparators(folder), QDir::toNativeSeparators(QCameraScreen::pixmapPath()))});
    facade->setFileModified(false);
    QVERIFY(closeGuestWindow(window));
}

// Without a window manager nothing keeps a dialog above its window. A lesson handed over while
// the capture's Save As waits (with the keyboard beside it) is refused: the window is not raised
// over the dialog and the lesson is not swapped under it. Once the dialog is gone, it is opened.
void ScreenToolsWindowTest::handOverWaitsForTheSaveDialog()
{
    PatternBackdrop backdrop;
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
    std::unique_ptr<MainWindow> window(newGuestWindow());
    QVERIFY(window);
    QVERIFY(switchTo(*window, 1));
    IDrawFacade *facade = window->drawFacade();
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    window->slotNew();
    QVERIFY(facade->getFilePathName() != lesson);
    window->screenToolOptions()->setPopKeyboardOnSave(true, false);
    window->slotCamera();
    auto *camera = qobject_cast<QCamera *>(window->exToolStorage()->cameraControl());
    QVERIFY(camera);
    camera->slotsScreen();
    QVERIFY(camera->saveButton()->isEnabled());
    facade->setFileModified(false);

    WarningLog warnings;
    bool refused = false;
    bool keyboardShown = false;
    int dialogPlace = -1;
    int windowPlace = -1;
    QString openDuring;
    QUdpSocket sender;
    answerDialog<QFileDialog>(this, [&](QFileDialog *dialog) {
        keyboardShown = window->exToolStorage()->softKeyboard() && window->exToolStorage()->softKeyboard()->isVisible();
        sender.writeDatagram(QFile::encodeName(lesson), QHostAddress::LocalHost, 4444);
        refused = QTest::qWaitFor(
            [&warnings] { return warnings.contains(QStringLiteral("A document handed over was refused")); });
        openDuring = facade->getFilePathName();
        dialogPlace = stackingPlace(dialog);
        windowPlace = stackingPlace(window.get());
        dialog->reject();
    });
    camera->slotsSave();
    QVERIFY(keyboardShown);
    QVERIFY(refused);
    QVERIFY(openDuring != lesson);
    QVERIFY(windowPlace >= 0);
    QVERIFY2(dialogPlace > windowPlace,
        qPrintable(QStringLiteral("dialog %1, window %2").arg(dialogPlace).arg(windowPlace)));
    QVERIFY(!window->isHardToolBarLocked());
    // The teacher is told it was not opened; then the next hand-over goes through.
    QString notice;
    answerDialog<QMessageBox>(this, [&notice](QMessageBox *box) {
        notice = box->objectName();
        box->accept();
    });
    QTRY_COMPARE(notice, QStringLiteral("handOverNotice"));
    QTRY_VERIFY(!window->isHandOverBurst());
    sender.writeDatagram(QFile::encodeName(lesson), QHostAddress::LocalHost, 4444);
    QTRY_COMPARE_WITH_TIMEOUT(facade->getFilePathName(), lesson, 10000);
    QVERIFY(closeGuestWindow(window));
}

int main(int argc, char **argv)
{
    return runWindowTest<ScreenToolsWindowTest>(argc, argv);
}

#include "tst_screentoolswindow.moc"
