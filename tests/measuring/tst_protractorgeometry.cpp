// The protractor's hit tests and angle steps, as the window uses them.
#include "protractorgeometry.h"

#include <QTest>
#include <QtMath>

using namespace ProtractorGeometry;

// Tests the protractor's geometry with plain points and numbers, without opening a window. The
// functions ending in _data fill tables, and Qt Test calls the function of the same name once for
// each row, so a new case is normally a new row. The turning test has no table: it drags a pointer
// round the centre and feeds each rotation into the next step. The tables share one convention:
// rotation grows clockwise on the screen, while the measured angle grows counter-clockwise.
class TestProtractorGeometry : public QObject
{
    Q_OBJECT

private slots:
    void regions_data();
    void regions();
    void buttonCentres_data();
    void buttonCentres();
    void measuring_data();
    void measuring();
    void turning();
    void spinSteps_data();
    void spinSteps();
    void snapping_data();
    void snapping();
};

namespace {

// A point at distance d from the centre in the given screen direction (0 = right, 90 = down).
QPoint at(const QPoint &centre, double degrees, int d)
{
    // Screen y grows downwards, so a positive sine leads down and the degrees run clockwise; -90
    // is straight up. Rounding can put the point up to half a pixel off on each axis.
    const double a = qDegreesToRadians(degrees);
    return centre + QPoint(qRound(std::cos(a) * d), qRound(std::sin(a) * d));
}

// Half the size plus 50 pixels of margin: size 300 gives (200, 200), 350 gives (225, 225) and 400
// gives (250, 250).
QPoint centreFor(int size)
{
    return QPoint(size / 2 + 50, size / 2 + 50);
}

} // namespace

void TestProtractorGeometry::regions_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<QPoint>("point");
    // Regions are stored as int because QFETCH must name exactly the type the column was added
    // with.
    QTest::addColumn<int>("region");

    // Three sizes with three rotations give nine sets of twelve rows. At 217 degrees the buttons
    // lie off both axes, so a mistake that cancels out at 0 or 90 still shows.
    for (int size : {300, 350, 400}) {
        const QPoint c = centreFor(size);
        for (double rotation : {0.0, 90.0, 217.0}) {
            const QByteArray tag = QByteArray::number(size) + "/" + QByteArray::number(rotation);
            // Straight down the distance is exact; nothing is drawn there but the disc.
            QTest::newRow(tag + " centre") << size << rotation << c << int(RegionMove);
            // The limit is the truncated quotient: 128 for size 300, 150 for 350, 171 for 400. A
            // point exactly on it belongs to neither side. With an unrounded limit of 128.57 the
            // point at 128 would count as inside and this row would fail.
            QTest::newRow(tag + " inner edge") << size << rotation << c + QPoint(0, 3 * size / 7) << int(RegionNone);
            QTest::newRow(tag + " just inside")
                << size << rotation << c + QPoint(0, 3 * size / 7 - 1) << int(RegionMove);
            QTest::newRow(tag + " ring") << size << rotation << c + QPoint(0, 3 * size / 7 + 1) << int(RegionTurn);
            QTest::newRow(tag + " ring outer") << size << rotation << c + QPoint(0, size / 2 - 1) << int(RegionTurn);
            // From the rim outwards there is a dead gap before measuring starts. For size 400,
            // distance 199 turns, 200 and 203 do nothing, and 204 measures.
            QTest::newRow(tag + " rim") << size << rotation << c + QPoint(0, size / 2) << int(RegionNone);
            QTest::newRow(tag + " rim + 3") << size << rotation << c + QPoint(0, size / 2 + 3) << int(RegionNone);
            QTest::newRow(tag + " rim + 4") << size << rotation << c + QPoint(0, size / 2 + 4) << int(RegionMeasure);
            QTest::newRow(tag + " rim + 3 left") << size << rotation << c - QPoint(size / 2 + 3, 0) << int(RegionNone);
            // All three buttons lie closer to the centre than 3 * size / 7 (137 against 171 for
            // size 400), so they must win over RegionMove. For size 350 the point is 120 pixels
            // above the centre, while the exact button centre is 121 above, so a near hit has to
            // count too.
            QTest::newRow(tag + " menu") << size << rotation << at(c, rotation - 90, 11 * size / 32) << int(RegionMenu);
            // The spin buttons sit about ten degrees above the zero line, left and right.
            QTest::newRow(tag + " plus") << size << rotation << at(c, rotation + 190, 3 * size / 32)
                                         << int(RegionSpinPlus);
            QTest::newRow(tag + " minus")
                << size << rotation << at(c, rotation - 10, 3 * size / 32) << int(RegionSpinMinus);
        }
    }
}

void TestProtractorGeometry::regions()
{
    QFETCH(int, size);
    QFETCH(double, rotation);
    QFETCH(QPoint, point);
    QFETCH(int, region);
    QCOMPARE(regionAt(point, size, rotation, centreFor(size)), region);
}

void TestProtractorGeometry::buttonCentres_data()
{
    QTest::addColumn<double>("rotation");
    QTest::addColumn<QPoint>("menu");
    QTest::addColumn<QPoint>("plus");
    QTest::addColumn<QPoint>("minus");
    // Each product of a sine or cosine is truncated before it is added to the centre.
    QTest::newRow("unturned") << 0.0 << QPoint(225, 104) << QPoint(194, 220) << QPoint(256, 220);
    // Truncation goes toward zero, so a half turn mirrors the offsets exactly: plus goes from
    // (-31, -5) to (31, 5), and the menu from 121 above the centre to 121 below.
    QTest::newRow("half turn") << 180.0 << QPoint(225, 346) << QPoint(256, 230) << QPoint(194, 230);
}

void TestProtractorGeometry::buttonCentres()
{
    QFETCH(double, rotation);
    QFETCH(QPoint, menu);
    QFETCH(QPoint, plus);
    QFETCH(QPoint, minus);
    const QPoint c(225, 225);
    QCOMPARE(menuButtonCentre(350, rotation, c), menu);
    QCOMPARE(spinPlusCentre(350, rotation, c), plus);
    QCOMPARE(spinMinusCentre(350, rotation, c), minus);
    // The computed centres go back into the hit test, so position and hit area cannot drift apart
    // unnoticed.
    QCOMPARE(regionAt(menu, 350, rotation, c), int(RegionMenu));
    QCOMPARE(regionAt(plus, 350, rotation, c), int(RegionSpinPlus));
    QCOMPARE(regionAt(minus, 350, rotation, c), int(RegionSpinMinus));
}

void TestProtractorGeometry::measuring_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<bool>("half");
    QTest::addColumn<double>("angle");

    QTest::newRow("right") << QPoint(100, 0) << 0.0 << false << 0.0;
    QTest::newRow("above") << QPoint(0, -100) << 0.0 << false << 90.0;
    QTest::newRow("left") << QPoint(-100, 0) << 0.0 << false << 180.0;
    QTest::newRow("below") << QPoint(0, 100) << 0.0 << false << 270.0;
    QTest::newRow("turned down") << QPoint(0, 100) << 90.0 << false << 0.0;
    // The rotation is added to the counter-clockwise screen angle and the sum brought into range:
    // 180 - 300 = -120, which becomes 240.
    QTest::newRow("turned -300") << QPoint(-100, 0) << -300.0 << false << 240.0;
    QTest::newRow("turned 350") << QPoint(100, 0) << 350.0 << false << 350.0;
    // Below the base line a half protractor reads its nearer end: 225 becomes 180, and 315 in the
    // next row becomes 0. Straight down has no nearer end and stays 270.
    QTest::newRow("half below-left") << QPoint(-100, 100) << 0.0 << true << 180.0;
    QTest::newRow("half below-right") << QPoint(100, 100) << 0.0 << true << 0.0;
    QTest::newRow("half straight down") << QPoint(0, 100) << 0.0 << true << 270.0;
    QTest::newRow("half above-left") << QPoint(-100, -100) << 0.0 << true << 135.0;
}

void TestProtractorGeometry::measuring()
{
    QFETCH(QPoint, offset);
    QFETCH(double, rotation);
    QFETCH(bool, half);
    QFETCH(double, angle);
    const QPoint c(250, 250);
    const double m = measured(pointerAngle(c + offset, c), rotation, half);
    // With the protractor's pi a point straight right may read a hair below 360.
    const double off = std::fmod(qAbs(m - angle), 360.0);
    // The difference is taken round the circle: 359.9999999 against an expected 0 is off by
    // 0.0000001, not by almost 360.
    QVERIFY2(qMin(off, 360 - off) < 1e-6, qPrintable(QString::number(m)));
    QVERIFY(m >= 0 && m < 360);
}

// Every rotation and pointer angle measures within [0, 360); every turn stays within +-360.
void TestProtractorGeometry::turning()
{
    const QPoint c(250, 250);
    double rotation = 0;
    // Straight down is step 0 of the path below, since sin 0 = 0 and cos 0 = 1.
    double press = pointerAngle(c + QPoint(0, 180), c);
    // Forty steps of 25 degrees make 1000 degrees in one direction, so the rotation has to wrap
    // more than once.
    for (int step = 1; step <= 40; ++step) {
        const double a = qDegreesToRadians(step * 25.0);
        const QPoint p = c + QPoint(qRound(std::sin(a) * 180), qRound(std::cos(a) * 180));
        const double angle = pointerAngle(p, c);
        rotation = turned(rotation, angle, press);
        // Each step turns by the difference from the previous point. Keeping the first press would
        // add the whole sweep again at every step.
        press = angle;
        QVERIFY2(rotation >= -360 && rotation <= 360, qPrintable(QString::number(rotation)));
        for (int q = -180; q < 180; q += 15) {
            const double m = measured(q, rotation, false);
            QVERIFY2(m >= 0 && m < 360, qPrintable(QString::number(m)));
        }
    }
    // The pointer's change is subtracted: 359 + 10 = 369 wraps to 9, and -359 - 10 = -369 wraps to
    // -9. The sign survives, so a rotation may be negative.
    QCOMPARE(turned(359.0, -10.0, 0.0), 9.0);
    QCOMPARE(turned(-359.0, 10.0, 0.0), -9.0);
}

void TestProtractorGeometry::spinSteps_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<bool>("half");
    QTest::addColumn<double>("result");

    QTest::newRow("plus") << 90.0 << true << false << 90.1;
    QTest::newRow("minus") << 90.0 << false << false << 89.9;
    // A full circle wraps: 359.95 + 0.1 = 360.05 becomes 0.05. A half one stops at its ends, so
    // 180.05 is held at 180 and -0.05 at 0.
    QTest::newRow("plus wraps") << 359.95 << true << false << 0.05;
    QTest::newRow("minus wraps") << 0.05 << false << false << 359.95;
    QTest::newRow("half plus at 180") << 180.0 << true << true << 180.0;
    QTest::newRow("half plus past 180") << 179.95 << true << true << 180.0;
    QTest::newRow("half minus below 0") << 0.05 << false << true << 0.0;
    // 270 is what a half protractor measures straight down. It steps freely from there instead of
    // jumping to an end.
    QTest::newRow("half plus from 270") << 270.0 << true << true << 270.1;
    QTest::newRow("half minus from 270") << 270.0 << false << true << 269.9;
}

void TestProtractorGeometry::spinSteps()
{
    QFETCH(double, angle);
    QFETCH(bool, plus);
    QFETCH(bool, half);
    QFETCH(double, result);
    const double stepped = spinStep(angle, plus, half);
    // 0.1 has no exact binary form, so results are compared with a tolerance. Seventeen digits
    // show a failing double in full.
    QVERIFY2(qAbs(stepped - result) < 1e-9, qPrintable(QString::number(stepped, 'g', 17)));
}

void TestProtractorGeometry::snapping_data()
{
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("snapped");
    QTest::newRow("1.9") << 1.9 << 0.0;
    QTest::newRow("-1.9") << -1.9 << 0.0;
    QTest::newRow("2.0") << 2.0 << 2.0;
    QTest::newRow("-2.0") << -2.0 << -2.0;
    QTest::newRow("177.5") << 177.5 << 180.0;
    QTest::newRow("182.9") << 182.9 << 180.0;
    // Both snapping ranges exclude their bounds: less than 2 degrees from 0, less than 3 from 180.
    // So 177.5 and 182.9 snap, while 177 and 183 stay.
    QTest::newRow("177.0") << 177.0 << 177.0;
    QTest::newRow("183.0") << 183.0 << 183.0;
    QTest::newRow("-180") << -180.0 << -180.0;
}

void TestProtractorGeometry::snapping()
{
    QFETCH(double, rotation);
    QFETCH(double, snapped);
    // QCOMPARE is relative for doubles, so an expected 0 accepts nothing but exactly 0.
    QCOMPARE(snappedRotation(rotation), snapped);
}

QTEST_GUILESS_MAIN(TestProtractorGeometry)
#include "tst_protractorgeometry.moc"
