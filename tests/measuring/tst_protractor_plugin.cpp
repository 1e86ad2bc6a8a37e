// The built Protractor.so, opened and driven as the main window does it.
#include "testhost.h"

#include <QAction>
#include <QScreen>
#include <QSettings>
#include <QTest>

using namespace MeasuringTest;

// A host that also emits the signal the main window connects to the protractor.
class SignallingHost : public TestHost
{
    Q_OBJECT

signals:
    void showExtToolProtrator();
};

class TestProtractorPlugin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loading();
    void statusBeforeShowing();
    void quitOrder();
    void quitWithoutHost_data();
    void quitWithoutHost();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void unknownNamesFallBack();
    void damagedAngle();

private:
    QWidget *open(QWidget *host) { return m_module.open(host); }
    void close() { m_module.close(); }

    ToolModule m_module {QStringLiteral("Protractor")};
};

void TestProtractorPlugin::init()
{
    clearSettings();
}

void TestProtractorPlugin::cleanup()
{
    close();
}

void TestProtractorPlugin::loading()
{
    TestHost host;
    QWidget *window = open(&host);
    QVERIFY(window);
    QVERIFY(!window->parent());
    QVERIFY(!window->isVisible());
    QCOMPARE(window->windowType(), Qt::ToolTip);
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(window->hasMouseTracking());
    QCOMPARE(window->size(), QSize(500, 500));
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QCOMPARE(window->pos(), QPoint((desktop.width() - 500) / 2, (desktop.height() - 500) / 2));
    QVERIFY(!window->mask().contains(QPoint(3, 3)));
    QVERIFY(!window->mask().contains(QPoint(496, 496)));
    QVERIFY(window->mask().contains(QPoint(250, 250)));
}

// The main window's signal, connected by signature, centres it at 90 degrees, unturned.
void TestProtractorPlugin::statusBeforeShowing()
{
    SignallingHost host;
    QWidget *window = open(&host);
    QVERIFY(window);
    QVERIFY(connect(&host, SIGNAL(showExtToolProtrator()), window, SLOT(setStatus())));
    // Freshly read, the marker stands on the zero line, right of the centre.
    QVERIFY(window->mask().contains(QPoint(250 + 212, 250)));
    window->move(7, 9);
    emit host.showExtToolProtrator();
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QCOMPARE(window->pos(), QPoint((desktop.width() - 500) / 2, (desktop.height() - 500) / 2));
    QVERIFY(window->mask().contains(QPoint(250, 250 - 212)));
    QVERIFY(!window->mask().contains(QPoint(250 + 212, 250)));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->setVisible(false);
    window->setVisible(true);
    QVERIFY(window->mask().contains(QPoint(250, 250 - 212)));
}

// Settings first, then hidden, then the main window's flag, then the palette.
void TestProtractorPlugin::quitOrder()
{
    TestHost host;
    QWidget *window = open(&host);
    QVERIFY(window);
    host.watch(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    item(window, "Quit")->trigger();
    QCOMPARE(host.log, QStringList({"closed Protractor visible=0 stored=1", "updateFloatBarBtn"}));
    QVERIFY(!window->isVisible());
    QSettings settings(QStringLiteral("OSTRAV"), QStringLiteral("KARVELO For Linux"));
    QCOMPARE(settings.value("Protractor/showangle").toString(), QStringLiteral("90"));
}

void TestProtractorPlugin::quitWithoutHost_data()
{
    QTest::addColumn<bool>("bare");
    QTest::newRow("host without the calls") << true;
    QTest::newRow("no host") << false;
}

void TestProtractorPlugin::quitWithoutHost()
{
    QFETCH(bool, bare);
    BareHost host;
    QWidget *window = open(bare ? &host : nullptr);
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    item(window, "Quit")->trigger();
    QVERIFY(!window->isVisible());
}

void TestProtractorPlugin::settingsRoundTrip_data()
{
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<double>("opacity");
    QTest::newRow("0%") << QStringList({"Circle", "Angle", "Large", "1°", "0%"}) << 1.0;
    QTest::newRow("10%") << QStringList({"Semicircle", "Radian", "Medium", "2°", "10%"}) << 0.9;
    QTest::newRow("25%") << QStringList({"Circle", "Radian", "Small", "5°", "25%"}) << 0.75;
    QTest::newRow("50%") << QStringList({"Semicircle", "Angle", "Large", "5°", "50%"}) << 0.5;
    QTest::newRow("75%") << QStringList({"Circle", "Angle", "Medium", "1°", "75%"}) << 0.25;
}

// Chosen, quit, unloaded, loaded again: the new window comes back as it was left.
void TestProtractorPlugin::settingsRoundTrip()
{
    QFETCH(QStringList, choices);
    QFETCH(double, opacity);
    TestHost host;
    QWidget *window = open(&host);
    QVERIFY(window);
    for (const QString &choice : choices)
        item(window, choice)->trigger();
    item(window, "Quit")->trigger();
    close();

    window = open(&host);
    QVERIFY(window);
    QStringList expected = choices;
    expected.sort();
    QCOMPARE(checkedItems(window), expected);
    // No compositor shows it under Xvfb, but the window keeps what it was given.
    QVERIFY2(qAbs(window->windowOpacity() - opacity) < 1.0 / 255 + 1e-9,
        qPrintable(QString::number(window->windowOpacity())));
    // Reading a size does not resize the window until a size is chosen.
    QCOMPARE(window->size(), QSize(500, 500));
}

// Names that were never written fall back to the defaults read.
void TestProtractorPlugin::unknownNamesFallBack()
{
    {
        QSettings settings(QStringLiteral("OSTRAV"), QStringLiteral("KARVELO For Linux"));
        settings.setValue("Protractor/size", "huge");
        settings.setValue("Protractor/scale", "x");
        settings.setValue("Protractor/shape", "square");
        settings.setValue("Protractor/transparency", "33%");
    }
    QWidget *window = open(nullptr);
    QVERIFY(window);
    // An unknown transparency applies nothing: the level checked at creation stays.
    QCOMPARE(checkedItems(window), QStringList({"0%", "2°", "Angle", "Circle", "Large"}));
    // Large: the rim lies 200 pixels from the centre at (250, 250).
    QVERIFY(window->mask().contains(QPoint(250, 250 + 195)));
    item(window, "Quit")->trigger();
    QSettings settings(QStringLiteral("OSTRAV"), QStringLiteral("KARVELO For Linux"));
    QCOMPARE(settings.value("Protractor/size").toString(), QStringLiteral("large"));
    QCOMPARE(settings.value("Protractor/scale").toString(), QStringLiteral("twoScale"));
}

// A stored angle that is no number within reach draws as 0, and nothing breaks.
void TestProtractorPlugin::damagedAngle()
{
    QSettings(QStringLiteral("OSTRAV"), QStringLiteral("KARVELO For Linux")).setValue("Protractor/showangle", "1e300");
    QWidget *window = open(nullptr);
    QVERIFY(window);
    QVERIFY(window->mask().contains(QPoint(250 + 212, 250)));
}

QTEST_MAIN(TestProtractorPlugin)
#include "tst_protractor_plugin.moc"
