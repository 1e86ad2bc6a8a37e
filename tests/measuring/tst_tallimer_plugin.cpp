// The built Tallimer.so, opened and driven as the main window does it.
#include "testhost.h"

#include <QAction>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QTest>

using namespace MeasuringTest;

// Works through QWidget alone: properties by name, menu items by their text and the events a host
// would send. No class of the plug-in is used directly.
class TestTallimerPlugin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loading();
    void showingAndQuit();
    void quitWithoutHost();
    void settingsRoundTrip();

private:
    QWidget *open(QWidget *host) { return m_module.open(host); }
    void close() { m_module.close(); }

    ToolModule m_module {QStringLiteral("Tallimer")};
};

void TestTallimerPlugin::init()
{
    clearSettings();
}

void TestTallimerPlugin::cleanup()
{
    // Closes the module after a failed test as well, so the next open() starts afresh.
    close();
}

void TestTallimerPlugin::loading()
{
    TestHost host;
    QWidget *window = open(&host);
    QVERIFY(window);
    // The host is handed over for messages only; the ruler stays a top-level window without a
    // parent.
    QVERIFY(!window->parent());
    QVERIFY(!window->isVisible());
    QVERIFY(window->windowFlags() & Qt::X11BypassWindowManagerHint);
    QCOMPARE(window->size(), QGuiApplication::primaryScreen()->virtualGeometry().size());
    QVERIFY(window->mask().isEmpty());
    QCOMPARE(window->property("pivotX").toInt(), 300);
    QCOMPARE(window->property("pivotY").toInt(), 400);
    QCOMPARE(window->property("angle").toDouble(), 0.0);
}

// Placed by its properties, shown, sent a resize event: the mask lies where the body is drawn.
// Quit tells the main window while still shown, then hides, then the palette refreshes.
void TestTallimerPlugin::showingAndQuit()
{
    TestHost host;
    QWidget *window = open(&host);
    QVERIFY(window);
    host.watch(window);
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    // Centres the default body of 505 by 100; on a desktop 1280 wide the pivot's x is (1280 - 505)
    // / 2 = 387.
    const QPoint pivot((desktop.width() - 505) / 2, (desktop.height() - 100) / 2);
    QVERIFY(window->setProperty("pivotX", pivot.x()));
    QVERIFY(window->setProperty("pivotY", pivot.y()));
    QVERIFY(window->setProperty("angle", 0.0));
    window->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QResizeEvent resize(window->size(), window->size());
    QCoreApplication::sendEvent(window, &resize);
    const QRegion mask = window->mask();
    QVERIFY(mask.contains(pivot + QPoint(240, 50)));
    // The pairs of probes enclose the edges: the left one lies between -14 and -8, the right one
    // between 492 and 499.
    QVERIFY(mask.contains(pivot + QPoint(-8, 2)));
    QVERIFY(mask.contains(pivot + QPoint(492, 97)));
    QVERIFY(!mask.contains(pivot + QPoint(-14, 50)));
    QVERIFY(!mask.contains(pivot + QPoint(499, 50)));
    QVERIFY(!mask.contains(pivot + QPoint(240, -4)));
    QVERIFY(!mask.contains(pivot + QPoint(240, 104)));

    item(window, "Quit")->trigger();
    QCOMPARE(host.log, QStringList({"closed Ruler visible=1 stored=1", "updateFloatBarBtn"}));
    QVERIFY(!window->isVisible());
}

void TestTallimerPlugin::quitWithoutHost()
{
    BareHost host;
    QWidget *window = open(&host);
    QVERIFY(window);
    window->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Nothing is logged here; Quit only has to hide the ruler with this host too.
    item(window, "Quit")->trigger();
    QVERIFY(!window->isVisible());
}

// What Quit stored is what the next loaded ruler starts with.
void TestTallimerPlugin::settingsRoundTrip()
{
    QWidget *window = open(nullptr);
    QVERIFY(window);
    item(window, "Inch")->trigger();
    item(window, "75%")->trigger();
    // The window was never shown, yet Quit still has to store the unit and the opacity.
    item(window, "Quit")->trigger();
    // Closing before the second open() makes sure the values come from the stored settings and not
    // from the first window.
    close();

    window = open(nullptr);
    QVERIFY(window);
    QCOMPARE(checkedItems(window), QStringList({"75%", "Inch"}));
    // "75%" transparent is an opacity of 0.25, kept by QWidget as 63 / 255, about 0.247.
    QVERIFY(qAbs(window->windowOpacity() - 0.25) < 1.0 / 255 + 1e-6);
}

QTEST_MAIN(TestTallimerPlugin)
#include "tst_tallimer_plugin.moc"
