// The folding section header and close button of the gallery's panels.
#include "qcustlabel.h"

#include <QSignalSpy>
#include <QtTest>

class TestCustLabel : public QObject
{
    Q_OBJECT

private slots:
    void pressFolds_data();
    void pressFolds();
    void paints_data();
    void paints();
};

void TestCustLabel::pressFolds_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("folded");

    QTest::newRow("left") << Qt::LeftButton << false;
    QTest::newRow("right") << Qt::RightButton << true;
}

// The signal comes before the flag changes, so a listener still reads the old state.
void TestCustLabel::pressFolds()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, folded);

    QCustLabel label("Image");
    label.resize(200, 25);
    QVERIFY(label.isFolded());
    QList<bool> seen;
    connect(&label, &QLabel::linkActivated, this, [&](const QString &text) {
        QVERIFY(text.isEmpty());
        seen << label.isFolded();
    });
    QTest::mousePress(&label, button, {}, QPoint(50, 10));
    QCOMPARE(label.isFolded(), folded);
    QCOMPARE(seen, folded ? QList<bool>() : QList<bool>({true}));
    QTest::mousePress(&label, button, {}, QPoint(50, 10));
    QCOMPARE(label.isFolded(), true);
}

void TestCustLabel::paints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QPoint>("dark"); // a point the picture covers
    QTest::addColumn<QPoint>("clear"); // a point it leaves to the background

    // The arrow's top-left corner sits at (0, 1): down while folded, up after a press.
    QTest::newRow("folded") << QString() << 0 << QPoint(9, 9) << QPoint(9, 16);
    QTest::newRow("unfolded") << QString() << 1 << QPoint(9, 16) << QPoint(9, 9);
    QTest::newRow("close button") << QString("btnClose") << 0 << QPoint(5, 5) << QPoint(0, 0);
}

void TestCustLabel::paints()
{
    QFETCH(QString, name);
    QFETCH(int, presses);
    QFETCH(QPoint, dark);
    QFETCH(QPoint, clear);

    QCustLabel label;
    label.setObjectName(name);
    label.resize(name.isEmpty() ? QSize(200, 25) : QSize(24, 24));
    for (int i = 0; i < presses; ++i)
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(50, 10));
    const QImage image = label.grab().toImage();
    const QColor covered = image.pixelColor(dark);
    const QColor open = image.pixelColor(clear);
    if (name.isEmpty()) {
        QVERIFY2(covered.lightness() < 100, qPrintable(covered.name()));
        // The header's own background, light, never the arrow.
        QVERIFY2(open.lightness() > 180, qPrintable(open.name()));
    } else {
        QVERIFY2(covered.red() > 150 && covered.green() < 100, qPrintable(covered.name()));
        QVERIFY2(open.red() < 150 || open.green() > 100, qPrintable(open.name()));
    }
}

QTEST_MAIN(TestCustLabel)
#include "tst_custlabel.moc"
