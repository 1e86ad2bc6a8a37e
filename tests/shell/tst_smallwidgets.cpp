// The About box and the side panel's tab bar.
#include "qaboutwindow.h"
#include "qcusttabwidget.h"

#include <QSignalSpy>
#include <QtTest>

// Sends simulated mouse events to the two widgets and checks what the user would see or what a
// listener would receive. The placement test instead calls a static helper with plain sizes, so it
// needs no window and does not depend on the real screen.
class SmallWidgetsTest : public QObject
{
    Q_OBJECT
private slots:
    void aboutBoxStaysOnTheDesktop_data();
    void aboutBoxStaysOnTheDesktop();
    void okClosesTheAboutBox();
    void pressOnTheCurrentTabReportsIt();
};

void SmallWidgetsTest::aboutBoxStaysOnTheDesktop_data()
{
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QPoint>("placed");
    QTest::newRow("inside") << QPoint(100, 100) << QPoint(100, 100);
    QTest::newRow("left and top") << QPoint(-50, -20) << QPoint(0, 0);
    // The largest corner that keeps the box whole is 1280 - 480 = 800 across and 1024 - 310 = 714
    // down.
    QTest::newRow("right and bottom") << QPoint(1000, 900) << QPoint(800, 714);
}

void SmallWidgetsTest::aboutBoxStaysOnTheDesktop()
{
    QFETCH(QPoint, wanted);
    QFETCH(QPoint, placed);
    QCOMPARE(QAboutWindow::clampedPosition(wanted, QSize(480, 310), QSize(1280, 1024)), placed);
}

void SmallWidgetsTest::okClosesTheAboutBox()
{
    QAboutWindow about(nullptr);
    about.show();
    QVERIFY(about.isVisible());
    // A press elsewhere released on "OK" closes too; the same window comes back later.
    QTest::mousePress(&about, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseRelease(&about, Qt::LeftButton, Qt::NoModifier, QPoint(400, 270));
    QVERIFY(!about.isVisible());
    about.show();
    // This point lies inside the 480 by 310 box but off "OK", so a full click there must leave it
    // open.
    QTest::mouseClick(&about, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QVERIFY(about.isVisible());
}

void SmallWidgetsTest::pressOnTheCurrentTabReportsIt()
{
    QCustTabWidget tabs(nullptr);
    tabs.addTab(new QWidget, QStringLiteral("Page(s)"));
    tabs.addTab(new QWidget, QStringLiteral("Resource"));
    tabs.show();
    // Made after the tabs are added, because adding the first page already emits currentChanged.
    QSignalSpy spy(&tabs, &QTabWidget::currentChanged);
    QTabBar *bar = tabs.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    spy.clear();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    // A press on another tab reports twice: once for the change of page and once for the press
    // itself.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(tabs.currentIndex(), 1);
}

QTEST_MAIN(SmallWidgetsTest)
#include "tst_smallwidgets.moc"
