// The two geometric primitives whose degenerate input once divided by zero.
#include "qartifiintelligence.h"
#include "qrecobeeline.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Each slot ending in _data fills a table, and Qt Test runs the slot of the same name without that
// ending once per row. QFETCH finds a column by its name and type, so a change to either has to be
// made in both functions.
class TestRecognitionCore : public QObject
{
    Q_OBJECT

private slots:
    void directions_data();
    void directions();
    void crossingPoints_data();
    void crossingPoints();
    void squaredDistancesKeepSixtyFourBits();
    void roundingStaysInRange_data();
    void roundingStaysInRange();
};

void TestRecognitionCore::directions_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("angle");
    QTest::addColumn<double>("slope");
    // From (100, 100); y grows downwards, angles run counterclockwise on the screen.
    QTest::newRow("same point") << QPoint(100, 100) << 0 << 0.0;
    // The expected slope is dy/dx with y growing downwards, so a line rising at 45 degrees has
    // slope -1. A vertical has no finite slope, and 0.0 is expected in its place; the angle is
    // what tells it from a horizontal.
    QTest::newRow("up") << QPoint(100, 50) << 90 << 0.0;
    QTest::newRow("down") << QPoint(100, 150) << 270 << 0.0;
    QTest::newRow("left") << QPoint(40, 100) << 180 << 0.0;
    QTest::newRow("right and up") << QPoint(150, 50) << 45 << -1.0;
    QTest::newRow("left and up") << QPoint(50, 50) << 135 << 1.0;
    QTest::newRow("left and down") << QPoint(50, 150) << 225 << -1.0;
    // The offset is (200, 1): the slope is 1/200 = 0.005 and the angle about 359.7 degrees, which
    // rounds to 360 and is not wrapped to 0. Rightward directions can therefore carry either
    // number.
    QTest::newRow("right and slightly down") << QPoint(300, 101) << 360 << 0.005;
}

void TestRecognitionCore::directions()
{
    QFETCH(QPoint, to);
    QFETCH(int, angle);
    QFETCH(double, slope);
    // No row expects 99, so a call that leaves k unwritten fails the comparison below.
    double k = 99.0;
    QCOMPARE(QArtifiIntelligence::getLineAngle(QPoint(100, 100), to, k), angle);
    QVERIFY(std::isfinite(k));
    QCOMPARE(k, slope);
}

void TestRecognitionCore::crossingPoints_data()
{
    QTest::addColumn<QPoint>("aHead");
    QTest::addColumn<QPoint>("aTrail");
    QTest::addColumn<int>("aAngle");
    QTest::addColumn<QPoint>("bHead");
    QTest::addColumn<QPoint>("bTrail");
    QTest::addColumn<int>("bAngle");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPoint>("cross");

    // The first line is x = 100 and the second x + y = 300, so they meet at y = 200. The next row
    // swaps the two, because either argument may be the vertical one.
    QTest::newRow("vertical and sloped") << QPoint(100, 100) << QPoint(100, 300) << 270 << QPoint(50, 250)
                                         << QPoint(250, 50) << 45 << true << QPoint(100, 200);
    QTest::newRow("sloped and vertical") << QPoint(50, 250) << QPoint(250, 50) << 45 << QPoint(100, 100)
                                         << QPoint(100, 300) << 270 << true << QPoint(100, 200);
    // These lines do meet, near x = 235 (20 * 200 / 17), yet the answer wanted is that there is no
    // crossing.
    QTest::newRow("too nearly parallel") << QPoint(0, 100) << QPoint(200, 100) << 0 << QPoint(0, 120)
                                         << QPoint(200, 103) << 10 << false << QPoint();
    // Joins move ends without turning the stored direction: a segment still marked at
    // 45 degrees can have ends one above the other. That is no crossing, not a division by 0.
    QTest::newRow("vertical and stale vertical") << QPoint(100, 100) << QPoint(100, 300) << 270 << QPoint(180, 150)
                                                 << QPoint(180, 250) << 45 << false << QPoint();
    QTest::newRow("stale vertical and vertical") << QPoint(180, 150) << QPoint(180, 250) << 45 << QPoint(100, 100)
                                                 << QPoint(100, 300) << 270 << false << QPoint();
    const int far = QArtifiIntelligence::LargestCoordinate;
    // The second line is y = x + far - 200, which at x = 100 gives far - 100, still within the
    // reach. In the next row y = x + far - 10 gives far + 90, which is past it.
    QTest::newRow("crossing just inside the reach")
        << QPoint(100, 100) << QPoint(100, 300) << 270 << QPoint(0, far - 200) << QPoint(50, far - 150) << 315 << true
        << QPoint(100, far - 100);
    QTest::newRow("crossing beyond the reach") << QPoint(100, 100) << QPoint(100, 300) << 270 << QPoint(0, far - 10)
                                               << QPoint(50, far + 40) << 315 << false << QPoint();
    // The second line is y = x - 30, so at x = 10 it would cross at y = -20; a negative coordinate
    // counts as not found.
    QTest::newRow("crossing above the page")
        << QPoint(10, 100) << QPoint(10, 300) << 270 << QPoint(50, 20) << QPoint(100, 70) << 315 << false << QPoint();
}

void TestRecognitionCore::crossingPoints()
{
    QFETCH(QPoint, aHead);
    QFETCH(QPoint, aTrail);
    QFETCH(int, aAngle);
    QFETCH(QPoint, bHead);
    QFETCH(QPoint, bTrail);
    QFETCH(int, bAngle);
    QFETCH(bool, found);
    QFETCH(QPoint, cross);

    // Slopes as the directions give them, whatever the ends say now.
    auto slopeOf
        = [](int angle) { return angle == 90 || angle == 270 ? 0.0 : -std::tan(qDegreesToRadians(double(angle))); };
    // Angle and slope go in with the head, and the trail is a bare point. This is how the stale
    // rows pair 45 degrees with ends that lie one above the other.
    QRecoBeeline a;
    a.lineHead(aHead, aAngle, slopeOf(aAngle));
    a.lineTrail(aTrail);
    QRecoBeeline b;
    b.lineHead(bHead, bAngle, slopeOf(bAngle));
    b.lineTrail(bTrail);
    QPoint point(-1, -1);
    QCOMPARE(QArtifiIntelligence::calcCrossPoint(&a, &b, point), found);
    // After a false answer the value of point is left unchecked.
    if (found)
        QCOMPARE(point, cross);
}

// Ends at opposite corners of the reach are 2^29 apart on each axis: the square of that needs
// 64 bits.
void TestRecognitionCore::squaredDistancesKeepSixtyFourBits()
{
    const int far = QArtifiIntelligence::LargestCoordinate;
    // Each axis contributes (2^29)^2 = 2^58, and the two together give 2^59. The result is the
    // squared distance, as the 3-4-5 case below shows with 25.
    QCOMPARE(QArtifiIntelligence::twoPointDistance(QPoint(-far, -far), QPoint(far, far)), qint64(1) << 59);
    QCOMPARE(QArtifiIntelligence::twoPointDistance(QPoint(3, 4), QPoint(0, 0)), qint64(25));
    // The second value is 7/8 of the first, and the two must still pass as equal at this size.
    QVERIFY(QArtifiIntelligence::lineLengthIsEquality(qint64(1) << 59, (qint64(1) << 59) - (qint64(1) << 56)));
}

void TestRecognitionCore::roundingStaysInRange_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("half up") << 2.5 << 3;
    QTest::newRow("below half") << 2.49 << 2;
    QTest::newRow("negative half towards zero") << -2.5 << -2;
    // Adding 0.5 gives -2.2, and cutting towards zero gives -2; rounding down would give -3.
    QTest::newRow("negative") << -2.7 << -2;
    // Converting a double outside the int range is undefined in C++, so the ends of the range are
    // expected here, and 0 for a value that is no number.
    QTest::newRow("far above the int range") << 1e20 << std::numeric_limits<int>::max();
    QTest::newRow("far below the int range") << -1e20 << std::numeric_limits<int>::min();
    QTest::newRow("not a number") << std::nan("") << 0;
}

void TestRecognitionCore::roundingStaysInRange()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(QArtifiIntelligence::roundHalfUp(value), rounded);
}

QTEST_GUILESS_MAIN(TestRecognitionCore)
#include "tst_recognitioncore.moc"
