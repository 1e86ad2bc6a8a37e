// The screen tools through the real main window, its plug-ins and its storage: the shade's parent
// and size per work mode, the window's calls into the shade, and quitting with tools running.
#include "idrawfacade.h"
#include "iextoolstorage.h"
#include "mainwindow.h"
#include "privateappfolder.h"
#include "qextoolstorage.h"
#include "qform.h"
#include "qfullscreen.h"
#include "qfullscreenscroll.h"
#include "qscreenshade.h"
#include "qsearchlight.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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

std::unique_ptr<MainWindow> builtWindow()
{
    auto window = std::make_unique<MainWindow>();
    if (!window->init())
        return nullptr;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_ignore_object(window->drawFacade());
#endif
    if (window->drawFacade()->load(QStringLiteral("Guest"), QString()) != 0)
        return nullptr;
    window->userLoaded();
    return window->isBuilt() ? std::move(window) : nullptr;
}

void closeWindow(std::unique_ptr<MainWindow> &window)
{
    window->drawFacade()->setFileModified(false);
    QVERIFY(window->close());
    window.reset();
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
    std::unique_ptr<MainWindow> window = builtWindow();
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
    closeWindow(window);
}

void ScreenToolsWindowTest::windowCallsReachTheShade()
{
    std::unique_ptr<MainWindow> window = builtWindow();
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
    closeWindow(window);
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
    std::unique_ptr<MainWindow> window = builtWindow();
    QVERIFY(window);
    QVERIFY(switchTo(*window, mode));
    window->slotScreenShade();
    window->slotSearchlight();
    QPointer<QWidget> shade = window->exToolStorage()->screenShade();
    QPointer<QWidget> spotlight = window->exToolStorage()->spotlight();
    QVERIFY(shade && spotlight);
    closeWindow(window);
    QVERIFY(!shade);
    QVERIFY(!spotlight);
}

int main(int argc, char **argv)
{
    int rc = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc,
            {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options", "Protractor", "Tallimer", "Clock"}))
        return rc;
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(shell);
    ScreenToolsWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screentoolswindow.moc"
