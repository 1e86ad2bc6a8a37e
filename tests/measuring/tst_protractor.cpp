// The protractor window under a real X server: hover, drags, spin buttons, outline, sizes, menus.
// The mouse goes through the window's handle, as from the window system, so that the
// application sees which buttons are held.
#include "alphamask.h"
#include "protractor.h"
#include "protractorgeometry.h"
#include "testhost.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QtMath>

#include <memory>

using namespace MeasuringTest;

class TestProtractor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hover_data();
    void hover();
    void drags_data();
    void drags();
    void turnPastFullTurn();
    void quickSpin_data();
    void quickSpin();
    void spinEndsWhenHidden();
    void spinEndsWhenButtonUpElsewhere();
    void outlineSwitch();
    void outlinePinned();
    void sizes_data();
    void sizes();
    void menus_data();
    void menus();

private:
    Protractor *shown();
    void press(const QPoint &pos, Qt::MouseButton button = Qt::LeftButton);
    void moveTo(const QPoint &pos);
    void release(const QPoint &pos, Qt::MouseButton button = Qt::LeftButton);
    QPoint around(double screenDegrees, int distance) const;
    void verifyMaskMatchesPaint();

    std::unique_ptr<Protractor> m_window;
};

void TestProtractor::init()
{
    clearSettings();
}

void TestProtractor::cleanup()
{
    m_window.reset();
}

Protractor *TestProtractor::shown()
{
    m_window = std::make_unique<Protractor>(nullptr);
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return m_window.get();
}

void TestProtractor::press(const QPoint &pos, Qt::MouseButton button)
{
    QTest::mousePress(m_window->windowHandle(), button, {}, pos);
}

void TestProtractor::moveTo(const QPoint &pos)
{
    QTest::mouseMove(m_window->windowHandle(), pos);
}

void TestProtractor::release(const QPoint &pos, Qt::MouseButton button)
{
    QTest::mouseRelease(m_window->windowHandle(), button, {}, pos);
}

// A window point at the given distance from the centre; 0 degrees is right, 90 down.
QPoint TestProtractor::around(double screenDegrees, int distance) const
{
    const double a = qDegreesToRadians(screenDegrees);
    return m_window->centre() + QPoint(qRound(std::cos(a) * distance), qRound(std::sin(a) * distance));
}

// The window's mask is the picture as it stands now, not as an earlier step left it.
void TestProtractor::verifyMaskMatchesPaint()
{
    QImage picture = AlphaMask::canvas(m_window->size());
    {
        QPainter painter(&picture);
        m_window->paintProtractor(painter);
    }
    QCOMPARE(m_window->mask(), QRegion(AlphaMask::fromAlpha(picture)));
}

void TestProtractor::hover_data()
{
    QTest::addColumn<double>("direction");
    QTest::addColumn<int>("distance"); // -1 menu, -2 plus, -3 minus
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("cursor");
    QTest::newRow("move") << 90.0 << 40 << 1 << ":/MoveCur.png";
    QTest::newRow("turn") << 90.0 << 185 << 2 << ":/SemiRotateCur.png";
    QTest::newRow("measure") << 90.0 << 220 << 3 << ":/RotateCur.png";
    QTest::newRow("rim") << 90.0 << 202 << 7 << "arrow";
    QTest::newRow("inner edge") << 90.0 << 171 << 7 << "arrow";
    QTest::newRow("menu") << 0.0 << -1 << 4 << "hand";
    QTest::newRow("plus") << 0.0 << -2 << 5 << "hand";
    QTest::newRow("minus") << 0.0 << -3 << 6 << "hand";
}

// Hovering shows the region's cursor but leaves the region of the last press alone.
void TestProtractor::hover()
{
    QFETCH(double, direction);
    QFETCH(int, distance);
    QFETCH(int, region);
    QFETCH(QString, cursor);
    QVERIFY(shown());
    QCOMPARE(m_window->protractorSize(), 400);
    const QPoint c = m_window->centre();
    QPoint pos = around(direction, distance);
    if (distance == -1)
        pos = ProtractorGeometry::menuButtonCentre(400, 0, c);
    else if (distance == -2)
        pos = ProtractorGeometry::spinPlusCentre(400, 0, c);
    else if (distance == -3)
        pos = ProtractorGeometry::spinMinusCentre(400, 0, c);
    QCOMPARE(ProtractorGeometry::regionAt(pos, 400, 0, c), region);

    // A press and release in the middle leaves region 1 as the last press's.
    press(c);
    release(c);
    QCOMPARE(m_window->region(), 1);
    m_window->setCursor(Qt::WaitCursor);
    moveTo(pos);
    QCOMPARE(m_window->region(), 1);

    const QCursor shape = m_window->cursor();
    if (cursor == "arrow") {
        QCOMPARE(shape.shape(), Qt::ArrowCursor);
    } else if (cursor == "hand") {
        QCOMPARE(shape.shape(), Qt::PointingHandCursor);
    } else {
        QCOMPARE(shape.shape(), Qt::BitmapCursor);
        QCOMPARE(shape.pixmap().toImage(), QPixmap(cursor).toImage());
        QCOMPARE(shape.hotSpot(), QPoint(16, 16));
    }
    release(pos);
}

void TestProtractor::drags_data()
{
    QTest::addColumn<bool>("half");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("from"); // screen direction of the press, 0 right, 90 down
    QTest::addColumn<int>("distance");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("angle"); // the measured angle expected, or -1 for none

    QTest::newRow("measure above") << false << 0.0 << 0.0 << 220 << -90.0 << 90.0;
    QTest::newRow("measure turned 217") << false << 217.0 << 0.0 << 220 << 50.0 << 167.0;
    QTest::newRow("measure turned -300") << false << -300.0 << 0.0 << 220 << 180.0 << 240.0;
    QTest::newRow("half below-left") << true << 0.0 << 0.0 << 220 << 135.0 << 180.0;
    QTest::newRow("half below-right") << true << 0.0 << 180.0 << 220 << 45.0 << 0.0;
    QTest::newRow("half straight down") << true << 0.0 << 0.0 << 220 << 90.0 << 270.0;
}

// Dragging the marker measures counter-clockwise from the (turned) zero line.
void TestProtractor::drags()
{
    QFETCH(bool, half);
    QFETCH(double, rotation);
    QFETCH(double, from);
    QFETCH(int, distance);
    QFETCH(double, to);
    QFETCH(double, angle);
    QVERIFY(shown());
    if (half)
        item(m_window.get(), "Semicircle")->trigger();
    m_window->setRotation(rotation);
    m_window->setShowAngle(45);
    m_window->repaintWidget();

    const QPoint start = around(from, distance);
    moveTo(start);
    press(start);
    QCOMPARE(m_window->region(), 3);
    moveTo(around(to, distance));
    QVERIFY2(qAbs(m_window->showAngle() - angle) < 0.5, qPrintable(QString::number(m_window->showAngle())));
    QVERIFY(m_window->showAngle() >= 0 && m_window->showAngle() < 360);
    verifyMaskMatchesPaint();
    release(around(to, distance));
}

// Moving by the middle: the window follows the pointer minus the press offset.
// Turning by the ring, round and round: the rotation stays within a full turn either way.
void TestProtractor::turnPastFullTurn()
{
    QVERIFY(shown());
    const QPoint topLeft = m_window->pos();
    const QPoint c = m_window->centre();
    press(c);
    moveTo(c + QPoint(30, 20));
    QTRY_COMPARE(m_window->pos(), topLeft + QPoint(30, 20));
    release(c + QPoint(30, 20));
    verifyMaskMatchesPaint();

    QPoint pos = around(90, 185);
    moveTo(pos);
    press(pos);
    QCOMPARE(m_window->region(), 2);
    double expected = 0;
    for (int step = 1; step <= 30; ++step) {
        const QPoint next = around(90 - 25.0 * step, 185);
        const double before = ProtractorGeometry::pointerAngle(pos, c);
        const double after = ProtractorGeometry::pointerAngle(next, c);
        expected = ProtractorGeometry::snappedRotation(ProtractorGeometry::turned(expected, after, before));
        moveTo(next);
        pos = next;
        QVERIFY2(qAbs(m_window->rotation() - expected) < 1e-6, qPrintable(QString::number(m_window->rotation())));
        QVERIFY(m_window->rotation() >= -360 && m_window->rotation() <= 360);
    }
    verifyMaskMatchesPaint();
    release(pos);
}

void TestProtractor::quickSpin_data()
{
    QTest::addColumn<bool>("plus");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("result");
    QTest::newRow("plus") << true << 90.0 << 90.1;
    QTest::newRow("minus") << false << 90.0 << 89.9;
    QTest::newRow("minus wraps") << false << 0.05 << 359.95;
}

// A quick click steps exactly once.
void TestProtractor::quickSpin()
{
    QFETCH(bool, plus);
    QFETCH(double, start);
    QFETCH(double, result);
    QVERIFY(shown());
    m_window->setShowAngle(start);
    const QPoint c = m_window->centre();
    const QPoint button
        = plus ? ProtractorGeometry::spinPlusCentre(400, 0, c) : ProtractorGeometry::spinMinusCentre(400, 0, c);
    moveTo(button);
    QWindow *handle = m_window->windowHandle();
    QTimer::singleShot(0, this, [handle, button] { QTest::mouseRelease(handle, Qt::LeftButton, {}, button); });
    press(button);
    QVERIFY2(qAbs(m_window->showAngle() - result) < 1e-9, qPrintable(QString::number(m_window->showAngle(), 'g', 17)));
    QCOMPARE(m_window->region(), 7);
    verifyMaskMatchesPaint();
}

// The main window hides the tools around its dialogs; a spin button held then gets no release.
// The spin must stop with the window hidden, not step on until the button comes up elsewhere.
void TestProtractor::spinEndsWhenHidden()
{
    QVERIFY(shown());
    m_window->setShowAngle(90);
    const QPoint button = ProtractorGeometry::spinPlusCentre(400, 0, m_window->centre());
    moveTo(button);
    Protractor *window = m_window.get();
    QTimer::singleShot(0, this, [window] { window->setVisible(false); });
    // Without the check the loop would step until this lets the button go, 1.5 s later. The
    // window system would not deliver that release to a hidden window: it goes to the widget.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [window, button] {
        QMouseEvent up(QEvent::MouseButtonRelease, button, window->mapToGlobal(button), Qt::LeftButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(window, &up);
    });
    guard.start(1500);
    QElapsedTimer elapsed;
    elapsed.start();
    press(button);
    const bool guardFired = !guard.isActive();
    guard.stop();
    const double angle = m_window->showAngle();
    QVERIFY(!m_window->isVisible());
    QVERIFY2(!guardFired, qPrintable(QString("spin ran %1 ms").arg(elapsed.elapsed())));
    QVERIFY2(angle > 90.05 && angle < 90.25, qPrintable(QString::number(angle)));

    m_window->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    release(button);
    QCOMPARE(m_window->showAngle(), angle);
}

// A release that another window took still ends the spin: the button is no longer held.
void TestProtractor::spinEndsWhenButtonUpElsewhere()
{
    QVERIFY(shown());
    // A plain window of the process: no widget of ours sees what it receives.
    QRasterWindow other;
    other.setGeometry(20, 20, 60, 60);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    m_window->setShowAngle(90);
    const QPoint button = ProtractorGeometry::spinMinusCentre(400, 0, m_window->centre());
    moveTo(button);
    QWindow *elsewhere = &other;
    QTimer::singleShot(0, this, [elsewhere] { QTest::mouseRelease(elsewhere, Qt::LeftButton, {}, QPoint(5, 5)); });
    Protractor *window = m_window.get();
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [window, button] {
        QMouseEvent up(QEvent::MouseButtonRelease, button, window->mapToGlobal(button), Qt::LeftButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(window, &up);
    });
    guard.start(1500);
    press(button);
    const bool guardFired = !guard.isActive();
    guard.stop();
    QVERIFY(!guardFired);
    QVERIFY2(qAbs(m_window->showAngle() - 89.9) < 1e-9, qPrintable(QString::number(m_window->showAngle())));
    QVERIFY(m_window->isVisible());
}

void TestProtractor::outlineSwitch()
{
    QVERIFY(shown());
    m_window->setShowAngle(250);
    item(m_window.get(), "Semicircle")->trigger();
    QCOMPARE(m_window->shapeName(), QStringLiteral("semiCircular"));
    QCOMPARE(m_window->showAngle(), 180.0);
    verifyMaskMatchesPaint();
    item(m_window.get(), "Circle")->trigger();
    QCOMPARE(m_window->shapeName(), QStringLiteral("circular"));
    QCOMPARE(m_window->showAngle(), 250.0);
    verifyMaskMatchesPaint();
}

// Pinned at 180 by dragging on the half circle, nothing was put aside: the circle keeps 180.
void TestProtractor::outlinePinned()
{
    QVERIFY(shown());
    m_window->setShowAngle(90);
    item(m_window.get(), "Semicircle")->trigger();
    const QPoint start = around(-90, 220);
    moveTo(start);
    press(start);
    moveTo(around(150, 220));
    release(around(150, 220));
    QCOMPARE(m_window->showAngle(), 180.0);
    item(m_window.get(), "Circle")->trigger();
    QCOMPARE(m_window->showAngle(), 180.0);
}

void TestProtractor::sizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("name");
    QTest::newRow("small") << "Small" << 300 << "small";
    QTest::newRow("medium") << "Medium" << 350 << "medium";
    QTest::newRow("large") << "Large" << 400 << "large";
}

// A size grows or shrinks the window about its top-left corner, re-centring nothing.
void TestProtractor::sizes()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(QString, name);
    QVERIFY(shown());
    m_window->move(100, 60);
    QTRY_COMPARE(m_window->pos(), QPoint(100, 60));
    item(m_window.get(), text)->trigger();
    QCOMPARE(m_window->protractorSize(), size);
    QCOMPARE(m_window->sizeName(), name);
    QCOMPARE(m_window->size(), QSize(size + 80, size + 80));
    QCOMPARE(m_window->pos(), QPoint(100, 60));
    QCOMPARE(m_window->centre(), QPoint(size / 2 + 50, size / 2 + 50));
    // The closing press at the new centre chose the move cursor.
    QCOMPARE(m_window->region(), 1);
    verifyMaskMatchesPaint();
    QVERIFY(m_window->mask().contains(m_window->centre()));
    QVERIFY(!m_window->mask().contains(QPoint(size + 75, size + 75)));
}

void TestProtractor::menus_data()
{
    QTest::addColumn<bool>("rightButton");
    QTest::newRow("right button") << true;
    QTest::newRow("menu button") << false;
}

void TestProtractor::menus()
{
    QFETCH(bool, rightButton);
    QVERIFY(shown());
    const QPoint c = m_window->centre();
    const QPoint pos = rightButton ? c : ProtractorGeometry::menuButtonCentre(400, 0, c);
    QStringList texts;
    moveTo(pos);
    closeMenuSoon(&texts);
    press(pos, rightButton ? Qt::RightButton : Qt::LeftButton);
    QCOMPARE(texts,
        QStringList({"Shape: Semicircle|Circle", "Unit: Angle|Radian", "Size: Large|Medium|Small", "Scale: 1°|2°|5°",
            "Transparency: 0%|10%|25%|50%|75%", "Quit"}));
    QCOMPARE(m_window->region(), 7);
    QCOMPARE(m_window->cursor().shape(), rightButton ? Qt::ArrowCursor : Qt::PointingHandCursor);
    release(pos, rightButton ? Qt::RightButton : Qt::LeftButton);
    // Each group is exclusive, and the defaults read are checked.
    QCOMPARE(checkedItems(m_window.get()), QStringList({"0%", "2°", "Angle", "Circle", "Large"}));
}

QTEST_MAIN(TestProtractor)
#include "tst_protractor.moc"
