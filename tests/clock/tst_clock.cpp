// The clock plug-in as the program loads it, and the hands it draws.
#include "iclockwidget.h"
#include "privateappfolder.h"
#include "qclockwidget.h"
#include "qmodulelibrary.h"

#include <QApplication>
#include <QtTest>

// Checks the clock from both sides: the angle arithmetic and painting through QClockWidget
// directly, and the plug-in through its loaded library, where only the entry point, meta-object
// and interface id are used. QtTest runs the private slots in order, calling handAngles once per
// row of handAngles_data.
class ClockTest : public QObject
{
    Q_OBJECT
private slots:
    void handAngles_data();
    void handAngles();
    void pluginAsTheProgramSeesIt();
    void paintsTheDate();
};

void ClockTest::handAngles_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<qreal>("hour");
    QTest::addColumn<qreal>("minute");
    QTest::addColumn<qreal>("second");
    QTest::newRow("midnight") << QTime(0, 0, 0) << 0.0 << 0.0 << 0.0;
    // The dial has twelve hours, so 15 counts as 3, and 3 x 30 = 90 degrees.
    QTest::newRow("three") << QTime(15, 0, 0) << 90.0 << 0.0 << 0.0;
    QTest::newRow("half past six") << QTime(6, 30, 0) << 195.0 << 180.0 << 0.0;
    // Minute hand: 10 x 6 + 30 x 0.1 = 63. The hour hand follows whole minutes only: 10 x 30 + 10
    // x 0.5 = 305, not 305.25.
    QTest::newRow("seconds move the minute hand") << QTime(10, 10, 30) << 305.0 << 63.0 << 180.0;
}

void ClockTest::handAngles()
{
    QFETCH(QTime, time);
    QFETCH(qreal, hour);
    QFETCH(qreal, minute);
    QFETCH(qreal, second);
    // No expected angle is negative, so an output left unwritten fails the comparison.
    qreal h = -1, m = -1, s = -1;
    QClockWidget::handAngles(time, &h, &m, &s);
    QCOMPARE(h, hour);
    QCOMPARE(m, minute);
    QCOMPARE(s, second);
}

void ClockTest::pluginAsTheProgramSeesIt()
{
    QModuleLibrary library(QStringLiteral("Clock"));
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    auto entry = library.entryPoint<QWidget *(*)(QWidget *)>();
    QVERIFY(entry);
    QWidget host;
    QWidget *clock = entry(&host);
    QVERIFY(clock);
    QVERIFY(!clock->isVisible());
    // Holds although a parent is passed in.
    QVERIFY(clock->isWindow());
    const QMetaObject *meta = clock->metaObject();
    QVERIFY(meta->indexOfSignal("signalHideTheExtool()") >= 0);
    QVERIFY(meta->indexOfSignal("signalShowTheExtool()") >= 0);
    QVERIFY(meta->indexOfSlot("setStatus()") >= 0);
    // No type information is shared with the module: the interface is found by its id.
    IClockWidget *face = qobject_cast<IClockWidget *>(clock);
    QVERIFY(face);
    QWidget view;
    face->setFullScreenView(&view);
    QVERIFY(QMetaObject::invokeMethod(clock, "setStatus"));
    // Deleted while the view, host and library still exist; locals are destroyed in reverse order,
    // the view first.
    delete clock;
}

void ClockTest::paintsTheDate()
{
    QClockWidget clock(nullptr);
    clock.setNowForTest(QDateTime(QDate(2026, 3, 9), QTime(15, 0, 0)));
    QImage image(clock.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    clock.render(&image);
    // The hour hand points at three: dark pixels right of the centre, none left of it.
    const int centre = (clock.width()) / 2;
    QVERIFY(qGray(image.pixel(centre + 30, centre)) < 100);
    // An unpainted transparent pixel has grey 0, so this also proves that a light face was drawn.
    QVERIFY(qGray(image.pixel(centre - 30, centre)) > 150);
}

int main(int argc, char **argv)
{
    int rc = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, {"Clock"}))
        return rc;
    QApplication app(argc, argv);
    ClockTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clock.moc"
