// The screen tools, the measuring tools, the clock, external programs and the calculator as the
// main window toggles and starts them, with the real plug-ins and a recording screen-tool storage.
#include "guestwindow.h"
#include "iclockwidget.h"
#include "idrawfacade.h"
#include "iexttooloptions.h"
#include "ioptionsmgr.h"
#include "iscreentooloptions.h"
#include "mainwindow.h"
#include "qautosavedialog.h"
#include "qfloattoolbar.h"
#include "qform.h"
#include "qfullscreen.h"
#include "qfullscreenscroll.h"
#include "recordingstorage.h"
#include "shelltesthelpers.h"

#include <QAction>
#include <QScrollArea>
#include <QTemporaryDir>

#include <X11/Xlib.h>

namespace {

// Mode 0 is control, 1 is window and any other number is full screen; the data tables below use 0,
// 1 and 2. The result is the slot's own, so a refused change of mode stops the case at its
// QVERIFY.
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

// Owns the compositing manager's selection of screen 0 while it lives.
class FakeCompositor
{
public:
    // A connection of its own keeps the selection apart from the one Qt uses, as a real
    // compositing manager in another process would. The 1 x 1 window is never mapped; it exists
    // because X gives a selection to a window.
    FakeCompositor() : m_display(XOpenDisplay(nullptr))
    {
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        // On screen 0 a compositing manager announces itself by owning the selection
        // _NET_WM_CM_S0. Nothing is composited here: the ownership alone is what a client can ask
        // the server about.
        XSetSelectionOwner(m_display, XInternAtom(m_display, "_NET_WM_CM_S0", False), m_window, CurrentTime);
        // XSetSelectionOwner only queues a request. Without the round trip the window could ask
        // over its own connection before the server has seen the new owner.
        XSync(m_display, False);
    }
    // The server clears a selection when its owner window is destroyed, so the next row without a
    // manager finds no owner.
    ~FakeCompositor()
    {
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }

private:
    Display *m_display;
    Window m_window;
};

// The body goes to /bin/sh, so callers put paths in single quotes to keep blanks whole. A QVERIFY
// that fails here leaves only this helper: the case is marked as failed, but its caller runs on.
void writeScript(const QString &path, const QString &body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body.toUtf8() + "\n");
    // Closed before it is used: this flushes the text, and Linux refuses to execute a file that is
    // still open for writing.
    file.close();
    // Set outright, so the umask has no say: only the owner may write or run the script. The
    // calculator rows build on this, the group-writable one by adding a single bit.
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

} // namespace

// One guest window serves all the cases, which run in the order declared. What a case changes in
// the window, its options or the environment has to be put back for the next one.
class ShellToolsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void toggles_data();
    void toggles();
    void magnifierInControlModeHidesThePalette();
    void shadeFollowsTheZoom();
    void spotlightSizeAndCamera();
    void toolsStepAsideForDialogs_data();
    void toolsStepAsideForDialogs();
    void clockFollowsTheModes();
    void rulerOpensCentred();
    void compositingTest_data();
    void compositingTest();
    void externalTools_data();
    void externalTools();
    void calculator_data();
    void calculator();

private:
    RecordingStorage *freshStorage();
    MainWindow *m_window = nullptr;
};

void ShellToolsTest::initTestCase()
{
    m_window = newGuestWindow();
    QVERIFY(m_window);
}

void ShellToolsTest::cleanupTestCase()
{
    QVERIFY(closeGuestWindow(m_window));
}

// Runs before each case and each data row. The flags are cleared through their properties because
// the slots toggle: after a case that stopped halfway, a flag still true would turn the next first
// press into a switching off.
void ShellToolsTest::init()
{
    m_window->slotToWindowMode();
    for (const char *flag : {"m_bShadeOn", "m_bSpotlightOn", "m_bCameraOn", "m_bKeyboardShown", "m_bFloatBarHidden"})
        m_window->setProperty(flag, false);
}

// Hands the window a new storage with an empty call list, so a case can compare the calls from its
// first press. The cases that take one set nullptr again at their end.
RecordingStorage *ShellToolsTest::freshStorage()
{
    auto *storage = new RecordingStorage;
    m_window->setExToolStorage(storage);
    return storage;
}

// Slots and flags are given by name, because the case reaches them through the meta-object. An
// empty flag, as in both magnifier rows, skips the flag checks. "magnifier, window" reads: in mode
// 1 slotMagnifier must ask once for "Magnifier" with the parent named "frame".
void ShellToolsTest::toggles_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("parent"); // object name, empty for the desktop
    QTest::addColumn<QString>("flag");
    const QString scroll = QStringLiteral("scrollArea");
    QTest::newRow("shade, control") << "slotScreenShade" << 0 << "ScreenShade"
                                    << ""
                                    << "m_bShadeOn";
    QTest::newRow("shade, window") << "slotScreenShade" << 1 << "ScreenShade" << scroll << "m_bShadeOn";
    QTest::newRow("shade, full screen") << "slotScreenShade" << 2 << "ScreenShade"
                                        << "fullScreenScroll"
                                        << "m_bShadeOn";
    QTest::newRow("magnifier, window") << "slotMagnifier" << 1 << "Magnifier"
                                       << "frame"
                                       << "";
    QTest::newRow("magnifier, full screen") << "slotMagnifier" << 2 << "Magnifier"
                                            << "fullScreen"
                                            << "";
    QTest::newRow("spotlight") << "slotSearchlight" << 2 << "SpotLight"
                               << ""
                               << "m_bSpotlightOn";
    QTest::newRow("camera") << "slotCamera" << 1 << "Camera"
                            << ""
                            << "m_bCameraOn";
    QTest::newRow("keyboard") << "slotToKeyboard" << 0 << "SoftKeyboard"
                              << ""
                              << "m_bKeyboardShown";
}

void ShellToolsTest::toggles()
{
    QFETCH(QString, slot);
    QFETCH(int, mode);
    QFETCH(QString, tool);
    QFETCH(QString, parent);
    QFETCH(QString, flag);
    MainWindow &window = *m_window;
    QVERIFY(switchTo(window, mode));
    // The expected parents are compared by object name, so both scroll areas get the names that
    // the table uses.
    window.scrollArea()->setObjectName(QStringLiteral("scrollArea"));
    window.fullScreenScroll()->setObjectName(QStringLiteral("fullScreenScroll"));
    RecordingStorage *storage = freshStorage();
    // A direct connection runs the slot before invokeMethod returns, so the storage's list can be
    // read at once. A name that is no invokable method gives false.
    QVERIFY(QMetaObject::invokeMethod(&window, slot.toLatin1().constData(), Qt::DirectConnection));
    QCOMPARE(storage->calls, QStringList {tool});
    // A null parent, the desktop, turns into an empty string and matches the rows with "".
    QCOMPARE(storage->parents.constFirst() ? storage->parents.constFirst()->objectName() : QString(), parent);
    if (!flag.isEmpty())
        QVERIFY(window.property(flag.toLatin1().constData()).toBool());
    // The second press toggles back.
    QVERIFY(QMetaObject::invokeMethod(&window, slot.toLatin1().constData(), Qt::DirectConnection));
    // Switching off goes through the storage as well: the second press adds a second call instead
    // of hiding the tool behind its back.
    QCOMPARE(storage->calls.size(), 2);
    if (!flag.isEmpty())
        QVERIFY(!window.property(flag.toLatin1().constData()).toBool());
    window.setExToolStorage(nullptr);
}

void ShellToolsTest::magnifierInControlModeHidesThePalette()
{
    MainWindow &window = *m_window;
    QVERIFY(window.slotToControlMode());
    QFloatToolBar *bar = window.floatBar();
    QVERIFY(bar);
    // The bar has to be seen first, or finding it hidden after the magnifier starts would prove
    // nothing.
    QTRY_VERIFY(bar->isVisible());
    RecordingStorage *storage = freshStorage();
    // The shade is shown and flagged by hand, not through slotScreenShade, so that the call list
    // stays empty and can be compared with the magnifier's call alone.
    storage->screenShade()->show();
    window.setProperty("m_bShadeOn", true);
    window.slotMagnifier();
    QVERIFY(bar->isHidden());
    QVERIFY(window.property("m_bFloatBarHidden").toBool());
    // The storage shuts the shade when the magnifier starts, and the flag follows.
    QVERIFY(!window.property("m_bShadeOn").toBool());
    QCOMPARE(storage->calls, QStringList {"Magnifier"});
    // In control mode the magnifier gets no parent, unlike the "frame" and "fullScreen" of the
    // other two modes in toggles_data.
    QVERIFY(!storage->parents.constFirst());
    // A page change turns the showing magnifier off through the same toggle.
    window.changeToCanDrawMode();
    QCOMPARE(storage->calls, (QStringList {"Magnifier", "Magnifier"}));
    window.setExToolStorage(nullptr);
    // Later cases share the window, so the palette hidden by the magnifier is brought back.
    bar->show();
}

void ShellToolsTest::shadeFollowsTheZoom()
{
    MainWindow &window = *m_window;
    RecordingStorage *storage = freshStorage();
    // A size far from any fitted one, so the comparison below can only hold if the zoom itself
    // resized the shade.
    storage->screenShade()->resize(10, 10);
    window.slotZoom200();
    QScrollArea *area = window.scrollArea();
    // Copied before the zoom goes back to 100. A scroll area of 1000 x 700, for example, has to
    // give a shade of 985 x 685.
    const QSize fitted = storage->screenShade()->size();
    // At twice the size both scroll bars show, and each takes its 15 pixels.
    QCOMPARE(fitted, QSize(area->width() - 15, area->height() - 15));
    window.slotZoom100();
    window.setExToolStorage(nullptr);
}

// A stored flare size of 0 is loaded as it is, 0 x 0, and replaced only when the spotlight is
// switched on: slotSearchlight then makes it 100 x 100. A stored 180 gives 180 x 180 without any
// press.
void ShellToolsTest::spotlightSizeAndCamera()
{
    MainWindow &window = *m_window;
    IScreenToolOptions *options = window.drawFacade()->getOptionsMgr()->getScreenToolOptions();
    options->setFlareSize(0, false);
    window.loadSearchlightConfig();
    QCOMPARE(window.flareSize(), QSize(0, 0));
    options->setFlareSize(180, false);
    window.loadSearchlightConfig();
    // The hole's height follows its width.
    QCOMPARE(window.flareSize(), QSize(180, 180));
    options->setFlareSize(0, false);
    window.loadSearchlightConfig();
    freshStorage();
    window.slotSearchlight();
    QCOMPARE(window.flareSize(), QSize(100, 100));
    window.slotSearchlight();
    window.slotCamera();
    QVERIFY(window.isCameraUsed());
    window.slotCamera();
    // Still true after the second press, although toggles shows m_bCameraOn going back to false by
    // then: this tells that the camera was used, not that it is showing.
    QVERIFY(window.isCameraUsed());
    window.setExToolStorage(nullptr);
}

void ShellToolsTest::toolsStepAsideForDialogs_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("shadeHidden");
    QTest::newRow("control") << 0 << true;
    // In full screen the shade sits inside the view and stays.
    QTest::newRow("full screen") << 2 << false;
}

void ShellToolsTest::toolsStepAsideForDialogs()
{
    QFETCH(int, mode);
    QFETCH(bool, shadeHidden);
    MainWindow &window = *m_window;
    QVERIFY(switchTo(window, mode));
    RecordingStorage *storage = freshStorage();
    // The storage's tools are shown directly and no toggle is pressed, so the window has to go by
    // what is visible and not by its flags, which init cleared.
    for (QWidget *tool : {storage->screenShade(), storage->spotlight(), storage->softKeyboard()})
        tool->show();
    window.slotDigitalClock();
    QVERIFY(window.clock() && window.clock()->isVisible());
    // The starting values carry no result. The check that answer.count is 1 shows that the
    // callback ran and replaced all four.
    bool shadeDuring = false, spotlightDuring = true, keyboardDuring = true, clockDuring = true;
    // slotAutoSave does not return before its dialog is closed, so the tools' state during the
    // dialog can only be read from inside this callback. Rejecting the dialog lets the slot go on
    // and bring the tools back.
    ModalAnswer<QAutoSaveDialog> answer([&](QAutoSaveDialog *dialog) {
        shadeDuring = storage->screenShade()->isHidden();
        spotlightDuring = storage->spotlight()->isHidden();
        keyboardDuring = storage->softKeyboard()->isHidden();
        clockDuring = window.clock()->isHidden();
        dialog->reject();
    });
    window.slotAutoSave();
    QCOMPARE(answer.count, 1);
    QCOMPARE(shadeDuring, shadeHidden);
    QVERIFY(spotlightDuring && keyboardDuring && clockDuring);
    for (QWidget *tool : {storage->screenShade(), storage->spotlight(), storage->softKeyboard(), window.clock()})
        QVERIFY(tool->isVisible());
    // Each press toggles the clock. It must end hidden, because clockFollowsTheModes expects its
    // own first press to show it.
    window.slotDigitalClock();
    QVERIFY(window.clock()->isHidden());
    window.setExToolStorage(nullptr);
}

// Qt hides a widget when it gets a new parent. The clock moves into the full-screen view and out
// again to be a top-level window, so its visibility is checked after each move as well as its
// parent.
void ShellToolsTest::clockFollowsTheModes()
{
    MainWindow &window = *m_window;
    QWidget *clock = window.clock();
    QVERIFY2(clock, "Clock.so did not load");
    window.slotDigitalClock();
    QVERIFY(clock->isVisible());
    QVERIFY(window.slotToFullscreenMode());
    QCOMPARE(clock->parentWidget(), static_cast<QWidget *>(window.fullScreenScroll()));
    QVERIFY(clock->isVisible());
    QVERIFY(window.slotToWindowMode());
    QCOMPARE(clock->parentWidget(), nullptr);
    QVERIFY(clock->isVisible());
    window.slotDigitalClock();
    QVERIFY(clock->isHidden());
}

void ShellToolsTest::rulerOpensCentred()
{
    // Both results lie 253 left of the middle and 50 above it: 1024 / 2 - 253 = 259 and 768 / 2 -
    // 50 = 334, then 1280 / 2 - 253 = 387 and 1024 / 2 - 50 = 462.
    QCOMPARE(MainWindow::rulerPivot(QSize(1024, 768)), QPoint(259, 334));
    QCOMPARE(MainWindow::rulerPivot(QSize(1280, 1024)), QPoint(387, 462));
    MainWindow &window = *m_window;
    QWidget *ruler = window.ruler();
    QVERIFY2(ruler, "Tallimer.so did not load");
    // A turned ruler beforehand: the 0.0 expected below shows that opening it sets the angle back.
    ruler->setProperty("angle", 30.0);
    window.slotRuler();
    QVERIFY(ruler->isVisible());
    // This is the pivot computed above for 1280 x 1024, so the case needs a screen on which the
    // window centres the ruler for that size.
    QCOMPARE(ruler->property("pivotX").toInt(), 387);
    QCOMPARE(ruler->property("pivotY").toInt(), 462);
    QCOMPARE(ruler->property("angle").toDouble(), 0.0);
    window.slotRuler();
    QVERIFY(ruler->isHidden());
    // The ruler's own Quit clears the flag through the window.
    window.slotRuler();
    QVERIFY(QMetaObject::invokeMethod(&window, "measuringToolClosed", Q_ARG(QString, QStringLiteral("Ruler"))));
    QVERIFY(!window.property("m_bRulerShown").toBool());
    // Only the flag is checked after the ruler's Quit, so the widget is hidden here by hand.
    ruler->hide();
}

void ShellToolsTest::compositingTest_data()
{
    QTest::addColumn<bool>("manager");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("dialogParent"); // in that mode
    // Eight rows, four modes or hints with and without a manager. Window mode without a hint gives
    // true even when no manager runs; with the hint "replay" the same mode follows the manager. In
    // control mode the dialog's parent changes too: the full-screen view with a manager, the
    // palette without.
    for (bool manager : {false, true}) {
        const char *m = manager ? "compositor" : "none";
        QTest::addRow("%s, control", m) << manager << 0 << "" << manager << (manager ? "fullScreen" : "QFloatToolBar");
        QTest::addRow("%s, window", m) << manager << 1 << "" << true << "MainWindow";
        QTest::addRow("%s, full screen", m) << manager << 2 << "" << manager << "fullScreen";
        QTest::addRow("%s, window, hint", m) << manager << 1 << "replay" << manager << "MainWindow";
    }
}

void ShellToolsTest::compositingTest()
{
    QFETCH(bool, manager);
    QFETCH(int, mode);
    QFETCH(QString, hint);
    QFETCH(bool, result);
    QFETCH(QString, dialogParent);
    // Held to the end of the row and freed on an early return as well, so a failed check cannot
    // leave a compositing manager behind for the next row.
    std::unique_ptr<FakeCompositor> compositor(manager ? new FakeCompositor : nullptr);
    MainWindow &window = *m_window;
    QVERIFY(switchTo(window, mode));
    QCOMPARE(window.getIsOpenCompiz(hint), result);
    QString parent;
    ModalAnswer<QAutoSaveDialog> answer([&](QAutoSaveDialog *dialog) {
        QWidget *p = dialog->parentWidget();
        // The full-screen view is told by its object name and any other parent by its class, which
        // is how the dialogParent column is written.
        parent = p
            ? (p->objectName() == QLatin1String("fullScreen") ? p->objectName()
                                                              : QString::fromLatin1(p->metaObject()->className()))
            : QString();
        dialog->reject();
    });
    window.slotAutoSave();
    QCOMPARE(answer.count, 1);
    QCOMPARE(parent, dialogParent);
}

void ShellToolsTest::externalTools_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file"); // made in the test folder
    QTest::addColumn<QString>("kind"); // script, document, none
    QTest::addColumn<QString>("effect"); // marker, desktop, nothing
    QTest::newRow("program with a blank") << "Geometry Workbench"
                                          << "my tools/geo sh"
                                          << "script"
                                          << "marker";
    QTest::newRow("document with #") << "Notes"
                                     << "a#1.pdf"
                                     << "document"
                                     << "desktop";
    // The suffix test is exact: an executable .PDF is a program.
    QTest::newRow("executable .PDF") << "Upper"
                                     << "a.PDF"
                                     << "script"
                                     << "marker";
    QTest::newRow("missing document") << "Gone"
                                      << "missing.pdf"
                                      << "none"
                                      << "nothing";
    QTest::newRow("not executable") << "Plain"
                                    << "notes.txt"
                                    << "document"
                                    << "nothing";
}

void ShellToolsTest::externalTools()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, effect);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    // The file of the first row lies in a subfolder, "my tools", which has to exist before the
    // script can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString marker = dir.filePath(QStringLiteral("started"));
    const QString log = dir.filePath(QStringLiteral("opened"));
    if (kind == QLatin1String("script"))
        writeScript(path, QStringLiteral("echo started > '%1'").arg(marker));
    else if (kind == QLatin1String("document"))
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    // The desktop's opener, as the program finds it on PATH.
    QDir().mkpath(dir.filePath(QStringLiteral("bin")));
    // Records its first argument instead of opening anything, so the case can see exactly what the
    // desktop would have been handed.
    writeScript(dir.filePath(QStringLiteral("bin/xdg-open")), QStringLiteral("echo \"$1\" > '%1'").arg(log));
    const QByteArray oldPath = qgetenv("PATH");
    // Put in front of the old PATH, so this opener is found before an installed one while
    // everything else can still be found.
    qputenv("PATH", QFile::encodeName(dir.filePath(QStringLiteral("bin"))) + ":" + oldPath);

    IExtToolOptions *tools = m_window->drawFacade()->getOptionsMgr()->getExtToolOptions();
    // The hidden tool stands first on purpose. It counts among the three tools but gets no action,
    // so the first action belongs to the second tool, and the window must not mix up the two
    // positions.
    tagLaunchToolInfo hidden {false, QStringLiteral("Hidden"), path};
    tagLaunchToolInfo tool {true, name, path};
    tagLaunchToolInfo other {true, QStringLiteral("Other"), dir.filePath(QStringLiteral("other"))};
    QVERIFY(tools->writeTools({&hidden, &tool, &other}, false));
    m_window->addExtendTool();
    QCOMPARE(m_window->extToolCount(), 3);
    QCOMPARE(m_window->extToolActions().size(), 2);
    QAction *action = m_window->extToolActions().constFirst();
    QCOMPARE(action->objectName(), name);
    QCOMPARE(action->text(), MainWindow::extToolMenuText(name));
    action->trigger();
    // Both effects come from another process and are waited for. The opener must get an encoded
    // URL: a#1.pdf arrives as a%231.pdf, because a bare # would begin a fragment. trimmed() drops
    // the line end that echo adds.
    if (effect == QLatin1String("marker"))
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    else if (effect == QLatin1String("desktop"))
        QTRY_COMPARE_WITH_TIMEOUT(fileBytes(log).trimmed(), QUrl::fromLocalFile(path).toEncoded(), 10000);
    else
        QVERIFY(!m_window->launchExtendToolNamed(name));
    // That nothing starts cannot be waited for, so a wrongly started process gets 300 ms to leave
    // its trace.
    QTest::qWait(effect == QLatin1String("nothing") ? 300 : 0);
    if (effect != QLatin1String("marker"))
        QVERIFY(!QFile::exists(marker));
    if (effect != QLatin1String("desktop"))
        QVERIFY(!QFile::exists(log));
    // PATH belongs to the whole process and the tool list to the shared window, so both are put
    // back, and the rebuilt menu must then be empty.
    qputenv("PATH", oldPath);
    QVERIFY(tools->writeTools({}, false));
    m_window->addExtendTool();
    QVERIFY(m_window->extToolActions().isEmpty());
}

void ShellToolsTest::calculator_data()
{
    QTest::addColumn<QString>("own"); // proper, group-writable, none
    QTest::addColumn<bool>("ownChosen");
    QTest::newRow("proper") << "proper" << true;
    QTest::newRow("group-writable") << "group-writable" << false;
    QTest::newRow("none") << "none" << false;
}

void ShellToolsTest::calculator()
{
    QFETCH(QString, own);
    QFETCH(bool, ownChosen);
    QTemporaryDir dir;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/gcalctool");
    const QString marker = dir.filePath(QStringLiteral("calculator"));
    // The application folder outlives the row's temporary folder, so a calculator left there by an
    // earlier row or run would spoil the "none" row.
    QFile::remove(program);
    if (own != QLatin1String("none")) {
        writeScript(program, QStringLiteral("echo started > '%1'").arg(marker));
        if (own == QLatin1String("group-writable"))
            QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::WriteGroup));
    }
    // No desktop calculator on PATH: only the application folder's can start.
    const QByteArray oldPath = qgetenv("PATH");
    // Replaced outright, not extended as in externalTools: an installed calculator would otherwise
    // be chosen.
    qputenv("PATH", QFile::encodeName(dir.path()));
    // A calculator that its group may write to is passed over just like an absent one: the result
    // is empty, and the press below starts nothing.
    QCOMPARE(MainWindow::calculatorProgram(), ownChosen ? program : QString());
    m_window->slotCalculator();
    if (ownChosen)
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    else
        QTest::qWait(300);
    QCOMPARE(QFile::exists(marker), ownChosen);
    qputenv("PATH", oldPath);
    QFile::remove(program);
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellToolsTest>(argc, argv);
}

#include "tst_shelltools.moc"
