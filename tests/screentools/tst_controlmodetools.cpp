// In control mode only the palette is on the screen. Each screen tool, opened as the palette opens
// it and closed by its own close mark (a real click), shows the desktop and not the program's own
// window: the main window stays minimised, by Qt's word and by the window manager's record, and
// the palette stays, with no window manager and under openbox, which the test starts itself.
#include "desktopwindowstate.h"
#include "guestwindow.h"
#include "iextoolstorage.h"
#include "mainwindow.h"
#include "qcustlabel.h"
#include "qmagnifierscreen.h"
#include "qscreenshade.h"
#include "rowshard.h"

#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

// Last: the X11 headers define names the Qt headers use.
#include "screentesthelpers.h"
#include "xstacking.h"

class ControlModeToolsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void windowStaysDown_data();
    void windowStaysDown();

private:
    bool useWindowManager(bool wanted);

    QProcess m_windowManager;
    // One window for the rows of each desktop; each row leaves it in control mode.
    std::unique_ptr<MainWindow> m_window;
};

void ControlModeToolsTest::cleanupTestCase()
{
    if (m_window)
        closeGuestWindow(m_window);
    useWindowManager(false);
}

bool ControlModeToolsTest::useWindowManager(bool wanted)
{
    if (wanted == (m_windowManager.state() != QProcess::NotRunning))
        return true;
    if (!wanted) {
        m_windowManager.terminate();
        m_windowManager.waitForFinished();
        return QTest::qWaitFor([] { return !windowManagerRunning(); }, 20000);
    }
    if (windowManagerRunning())
        return false;
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) {
        qWarning("openbox is missing: scripts/install-deps installs it");
        return false;
    }
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.start(openbox, {QStringLiteral("--sm-disable")});
    return m_windowManager.waitForStarted() && QTest::qWaitFor(windowManagerRunning, 20000);
}

void ControlModeToolsTest::windowStaysDown_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::addColumn<QString>("tool");
    // Run side by side, one desktop each.
    const RowShard shard;
    for (const bool manager : {false, true}) {
        if (int(manager) % shard.count() != shard.index())
            continue;
        for (const char *tool : {"shade", "spotlight", "magnifier", "camera", "keyboard"})
            QTest::addRow("%s, %s", manager ? "openbox" : "no window manager", tool) << manager << QString(tool);
    }
}

void ControlModeToolsTest::windowStaysDown()
{
    QFETCH(bool, windowManager);
    QFETCH(QString, tool);
    if (windowManager != (m_windowManager.state() != QProcess::NotRunning) && m_window)
        closeGuestWindow(m_window);
    QVERIFY2(useWindowManager(windowManager), "the window manager cannot be started or ended");
    if (!m_window) {
        m_window.reset(newGuestWindow());
        QVERIFY(m_window);
        QVERIFY(m_window->slotToControlMode());
    }
    // A row that failed may have left the window up.
    if (m_window->workMode() != 0)
        QVERIFY(m_window->slotToControlMode());
    MainWindow *window = m_window.get();
    // Qt's word, and the window manager's own record where there is one.
    auto down = [window, windowManager] {
        return window->workMode() == 0 && window->isMinimized()
            && (!windowManager || DesktopWindowState::isIconic(window).value_or(false));
    };
    QTRY_VERIFY(down());
    QWidget *bar = window->floatBarWindow();
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    // The desktop carries out a request a moment later: the window has that long to come up, if
    // anything asked it to.
    auto staysDown = [&down] { return !QTest::qWaitFor([&down] { return !down(); }, 1000); };

    IExToolStorage *storage = window->exToolStorage();
    QPointer<QWidget> shown;
    QWidget *closeMark = nullptr;
    QPoint markAt;
    if (tool == QLatin1String("shade")) {
        window->slotScreenShade();
        auto *shade = qobject_cast<QScreenShade *>(storage->screenShade());
        QVERIFY(shade);
        shown = shade;
        closeMark = shade->closeButton();
    } else if (tool == QLatin1String("spotlight")) {
        window->slotSearchlight();
        shown = storage->spotlight();
    } else if (tool == QLatin1String("magnifier")) {
        window->slotMagnifier();
        auto *screen = qobject_cast<QMagnifierScreen *>(storage->magnifierScreen());
        QVERIFY(screen);
        shown = screen;
        closeMark = screen->closeButton();
    } else if (tool == QLatin1String("camera")) {
        window->slotCamera();
        shown = storage->cameraControl();
        QVERIFY(shown);
        markAt = QPoint(shown->width() - 14, 12);
    } else {
        window->slotToKeyboard();
        shown = storage->softKeyboard();
        QVERIFY(shown);
        markAt = QPoint(shown->width() - 15, 10);
    }
    QVERIFY(shown);
    QTRY_VERIFY(shown->isVisible());
    // Checked at once here, and once more after the close, when the desktop has had its moment.
    QVERIFY2(down(), "the main window came up behind the tool");
    // The magnifier keeps the palette out of its picture while it runs.
    if (tool != QLatin1String("magnifier"))
        QVERIFY(bar->isVisible());

    // On the screen where the window manager (if any) put it, before the click.
    QVERIFY(QTest::qWaitForWindowExposed(shown->window()));
    if (closeMark)
        QTRY_VERIFY(closeMark->isVisible());
    // The spotlight's close is a row of its menu: the palette's toggle stands in for it.
    if (tool == QLatin1String("spotlight"))
        window->slotSearchlight();
    else if (closeMark)
        xtestClick(closeMark->mapToGlobal(closeMark->rect().center()));
    else
        xtestClick(shown->mapToGlobal(markAt));
    QTRY_VERIFY(!shown || shown->isHidden());
    QVERIFY2(staysDown(), "the main window came up with the tool or once it closed");
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(window->workMode(), 0);
}

int main(int argc, char **argv)
{
    return runWindowTest<ControlModeToolsTest>(argc, argv);
}

#include "tst_controlmodetools.moc"
