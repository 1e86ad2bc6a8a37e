// What the protractor paints, through the one routine that both its window and its mask use.
#include "protractor.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTest>

#include <memory>

class TestProtractorDrawing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void markerPosition_data();
    void markerPosition();
    void rotationSnaps_data();
    void rotationSnaps();
    void readOut_data();
    void readOut();
    void halfCircleMask();
    void maskFollowsPaint();
};

namespace {

QImage paintedOnWhite(Protractor &protractor)
{
    QImage image(protractor.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    protractor.paintProtractor(painter);
    return image;
}

QAction *item(QWidget *window, const QString &text)
{
    const QList<QAction *> actions = window->findChildren<QAction *>();
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

void TestProtractorDrawing::init()
{
    QSettings(QStringLiteral("OSTRAV"), QStringLiteral("KARVELO For Linux")).clear();
}

void TestProtractorDrawing::markerPosition_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("dx");
    QTest::newRow("large at 0") << "Large" << 0.0 << 212;
    QTest::newRow("large at 180") << "Large" << 180.0 << -212;
    QTest::newRow("small at 0") << "Small" << 0.0 << 162;
    QTest::newRow("small at 180") << "Small" << 180.0 << -162;
}

// The marker's centre lies 12 pixels outside the rim in the direction of the angle.
void TestProtractorDrawing::markerPosition()
{
    QFETCH(QString, size);
    QFETCH(double, angle);
    QFETCH(int, dx);
    Protractor protractor(nullptr);
    item(&protractor, size)->trigger();
    protractor.setShowAngle(angle);
    const QImage image = paintedOnWhite(protractor);
    const QPoint c = protractor.centre();
    QCOMPARE(image.pixelColor(c + QPoint(dx, 0)), QColor(Qt::yellow));
    // Nothing yellow on the other side of the centre.
    QVERIFY(image.pixelColor(c - QPoint(dx, 0)) != QColor(Qt::yellow));
}

void TestProtractorDrawing::rotationSnaps_data()
{
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("stored");
    QTest::newRow("1.9") << 1.9 << 0.0;
    QTest::newRow("-1.9") << -1.9 << 0.0;
    QTest::newRow("2.0") << 2.0 << 2.0;
    QTest::newRow("177.5") << 177.5 << 180.0;
    QTest::newRow("182.9") << 182.9 << 180.0;
    QTest::newRow("-180") << -180.0 << -180.0;
}

// The snapped rotation is painted and kept: the marker at 0 lies on the straight zero line.
void TestProtractorDrawing::rotationSnaps()
{
    QFETCH(double, rotation);
    QFETCH(double, stored);
    Protractor protractor(nullptr);
    protractor.setShowAngle(0);
    protractor.setRotation(rotation);
    const QImage image = paintedOnWhite(protractor);
    QCOMPARE(protractor.rotation(), stored);
    if (stored == 0 || stored == 180) {
        const int dx = stored == 0 ? 212 : -212;
        QCOMPARE(image.pixelColor(protractor.centre() + QPoint(dx, 0)), QColor(Qt::yellow));
    }
}

void TestProtractorDrawing::readOut_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("degrees");
    QTest::addColumn<QString>("radians");
    QTest::newRow("33.36") << 33.36 << QStringLiteral("33.4°") << QStringLiteral("0.185π");
    QTest::newRow("90") << 90.0 << QStringLiteral("90.0°") << QStringLiteral("0.500π");
    QTest::newRow("0") << 0.0 << QStringLiteral("0.0°") << QStringLiteral("0.000π");
}

void TestProtractorDrawing::readOut()
{
    QFETCH(double, angle);
    QFETCH(QString, degrees);
    QFETCH(QString, radians);
    Protractor protractor(nullptr);
    protractor.setShowAngle(angle);
    item(&protractor, "Angle")->trigger();
    QCOMPARE(protractor.readOut(), degrees);
    item(&protractor, "Radian")->trigger();
    QCOMPARE(protractor.readOut(), radians);
}

// The half disc stands on a band 20 pixels deep, and the mask is what was painted.
void TestProtractorDrawing::halfCircleMask()
{
    Protractor protractor(nullptr);
    protractor.setShowAngle(45);
    item(&protractor, "Semicircle")->trigger();
    const QPoint c = protractor.centre();
    QVERIFY(protractor.mask().contains(c + QPoint(0, 15)));
    QVERIFY(protractor.mask().contains(c + QPoint(-150, 15)));
    QVERIFY(!protractor.mask().contains(c + QPoint(0, 25)));
    QVERIFY(!protractor.mask().contains(c + QPoint(0, 100)));
    QVERIFY(protractor.mask().contains(c + QPoint(0, -150)));
}

// Whatever was painted opaque belongs to the window, the fill colour of the picture nowhere.
void TestProtractorDrawing::maskFollowsPaint()
{
    Protractor protractor(nullptr);
    protractor.setShowAngle(120);
    item(&protractor, "Circle")->trigger();
    const QRegion mask = protractor.mask();
    const QPoint c = protractor.centre();
    QVERIFY(!mask.contains(QPoint(2, 2)));
    QVERIFY(mask.contains(c));
    QVERIFY(mask.contains(c + QPoint(0, 190)));
    QVERIFY(!mask.contains(c + QPoint(0, 205)));
    // The marker outside the rim, at 120 degrees counter-clockwise of the zero line.
    const QPoint marker
        = c + QPoint(qRound(212 * std::cos(M_PI * 120 / 180)), -qRound(212 * std::sin(M_PI * 120 / 180)));
    QVERIFY(mask.contains(marker));
    QVERIFY(!mask.contains(c + QPoint(212, 0)));
}

QTEST_MAIN(TestProtractorDrawing)
#include "tst_protractordrawing.moc"
