// The ruler window under a real X server: dragging, turning, stretching, its mask and settings.
#include "qtallimer.h"
#include "rulergeometry.h"
#include "testhost.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QtMath>

#include <memory>

using namespace MeasuringTest;

// Tests that need a visible window go through shown() or, in quit(), fill m_ruler themselves. The
// helpers toWindow(), drag() and verifyMaskIsBody() all read m_ruler, so they may only be called
// once it is set.
class TestTallimer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void construction();
    void drags_data();
    void drags();
    void turning();
    void placedByProperties();
    void settings_data();
    void settings();
    void quit();
    void scaleOnThisScreen();
    void borrowedPictures();

private:
    QTallimer *shown(double angle);
    QPoint toWindow(double x, double y) const;
    void drag(const QPoint &from, const QPoint &to);
    void verifyMaskIsBody();

    std::unique_ptr<QTallimer> m_ruler;
};

void TestTallimer::init()
{
    // QSettings outlive a test. The unit and opacity that settings() or quit() store would
    // otherwise turn up in construction(), which expects "0%" and "Centimetre".
    clearSettings();
}

void TestTallimer::cleanup()
{
    // Runs after a failed test too, so no full-desktop window is left lying over the next one. In
    // quit() the host is a local and is gone before this line destroys the ruler.
    m_ruler.reset();
}

// Placed and shown as the main window does it: pivot and angle, then a resize event for the mask.
QTallimer *TestTallimer::shown(double angle)
{
    m_ruler = std::make_unique<QTallimer>(nullptr);
    // The pivot (400, 300) is counted on elsewhere as a literal: scaleOnThisScreen() reads pixels
    // at 400 + x and 300 + 15, and placedByProperties() probes the body's old place from it.
    m_ruler->setProperty("pivotX", 400);
    m_ruler->setProperty("pivotY", 300);
    m_ruler->setProperty("angle", angle);
    m_ruler->setVisible(true);
    // QVERIFY cannot be used in a function that returns a pointer, so a timeout is reported as
    // nullptr and callers write QVERIFY(shown(...)).
    if (!QTest::qWaitForWindowExposed(m_ruler.get()))
        return nullptr;
    // Old and new size are equal because the event only serves to have the mask built for the
    // pivot and angle just set. sendEvent() delivers at once, so the event can live on the stack
    // and the mask is ready on return.
    QResizeEvent resize(m_ruler->size(), m_ruler->size());
    QCoreApplication::sendEvent(m_ruler.get(), &resize);
    return m_ruler.get();
}

// A point of the ruler's own frame in window coordinates.
QPoint TestTallimer::toWindow(double x, double y) const
{
    // A plain rotation about the pivot; as y points down, a positive angle turns clockwise on the
    // screen. At 30 degrees (200, 60) becomes (143.2, 152.0), so with the pivot at (400, 300) the
    // result is (543, 452). Rounding to whole pixels is why the tests allow a small tolerance.
    const double a = qDegreesToRadians(m_ruler->m_dAngle);
    return QPoint(m_ruler->m_nPivotX, m_ruler->m_nPivotY)
        + QPointF(x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)).toPoint();
}

void TestTallimer::drag(const QPoint &from, const QPoint &to)
{
    QWindow *handle = m_ruler->windowHandle();
    // A move without a button comes first, so the ruler has seen the pointer at the grab point
    // before the press.
    QTest::mouseMove(handle, from);
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    // The drag arrives in two steps. For a drag of 40 the ruler sees offsets of 20 and then 40
    // from the press; code that added them up would end at 60.
    QTest::mouseMove(handle, (from + to) / 2);
    QTest::mouseMove(handle, to);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
}

// The mask holds the body and nothing a few pixels outside it, wherever it now lies.
void TestTallimer::verifyMaskIsBody()
{
    // A failing QVERIFY returns from this helper only; the failure is recorded, but the calling
    // test runs on.
    const QRegion mask = m_ruler->mask();
    const double L = m_ruler->rulerLength();
    // A rectangle of L by B turned by any angle fits a box no wider than L + B, which the last
    // check uses. At 30 degrees 505 by 100 needs about 437 + 50 = 487, well below the bound of
    // 609.
    const double B = m_ruler->rulerWidth();
    QVERIFY(mask.contains(toWindow(L / 2 - 10, B / 2)));
    // The body starts a little left of x = 0 and ends short of x = L. At the default length of 505
    // the probes pin its right edge between 490 and 500, which is why the drags grab it at 494.
    QVERIFY(mask.contains(toWindow(-6, 5)));
    QVERIFY(mask.contains(toWindow(L - 15, B - 5)));
    QVERIFY(!mask.contains(toWindow(-15, B / 2)));
    QVERIFY(!mask.contains(toWindow(L - 5, B / 2)));
    QVERIFY(!mask.contains(toWindow(L / 2, -5)));
    QVERIFY(!mask.contains(toWindow(L / 2, B + 5)));
    QVERIFY(!mask.contains(toWindow(L + 40, B + 40)));
    // Nothing else on the desktop belongs to the ruler.
    QVERIFY(mask.boundingRect().width() <= qCeil(L + B) + 4);
}

void TestTallimer::construction()
{
    QTallimer ruler(nullptr);
    QVERIFY(!ruler.isVisible());
    // No mask exists until a resize event has been handled, which is why shown() sends one.
    QVERIFY(ruler.mask().isEmpty());
    QVERIFY(ruler.windowFlags() & Qt::X11BypassWindowManagerHint);
    QVERIFY(ruler.testAttribute(Qt::WA_NoSystemBackground));
    QVERIFY(ruler.hasMouseTracking());
    QCOMPARE(ruler.size(), QGuiApplication::primaryScreen()->virtualGeometry().size());
    QCOMPARE(ruler.minimumSize(), ruler.maximumSize());
    // The drag table is worked out from these defaults of 505 by 100; changing them means
    // recalculating its rows.
    QCOMPARE(ruler.rulerLength(), 505.0f);
    QCOMPARE(ruler.rulerWidth(), 100.0f);
    QCOMPARE(ruler.m_nPivotX, 300);
    QCOMPARE(ruler.m_nPivotY, 400);
    QCOMPARE(ruler.unit(), 3);
    QCOMPARE(checkedItems(&ruler), QStringList({"0%", "Centimetre"}));
}

void TestTallimer::drags_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("from"); // in the ruler's frame
    QTest::addColumn<QPointF>("by"); // along and across the ruler
    QTest::addColumn<float>("length");
    QTest::addColumn<float>("width");
    // Left and top edges carry the pivot along, right and bottom edges leave it. At a limit the
    // pivot moves only as far as the size shrank: 505 - 150 = 355 for the left end and 100 - 80 =
    // 20 for the top, not the 450 and 60 the pointer travelled.
    QTest::addColumn<QPointF>("pivotBy"); // along and across the ruler

    // All offsets are given in the ruler's own frame, so the same numbers hold for the level ruler
    // and for the one turned by 30 degrees.
    for (double angle : {0.0, 30.0}) {
        const QByteArray tag = angle == 0 ? "unturned " : "turned ";
        QTest::newRow(tag + "move") << angle << QPointF(200, 60) << QPointF(40, 25) << 505.0f << 100.0f
                                    << QPointF(40, 25);
        // Pulling the left edge 40 outwards lengthens the ruler to 505 + 40 = 545 and takes the
        // pivot with it, so the right end stays where it was.
        QTest::newRow(tag + "left edge") << angle << QPointF(-10, 50) << QPointF(-40, 0) << 545.0f << 100.0f
                                         << QPointF(-40, 0);
        QTest::newRow(tag + "right edge")
            << angle << QPointF(494, 50) << QPointF(60, 0) << 565.0f << 100.0f << QPointF(0, 0);
        QTest::newRow(tag + "top edge") << angle << QPointF(200, 0) << QPointF(0, -30) << 505.0f << 130.0f
                                        << QPointF(0, -30);
        QTest::newRow(tag + "bottom edge")
            << angle << QPointF(200, 100) << QPointF(0, 30) << 505.0f << 130.0f << QPointF(0, 0);
        // A corner changes both sizes at once: 505 + 30 = 535 and 100 + 20 = 120.
        QTest::newRow(tag + "top-left corner")
            << angle << QPointF(-8, 2) << QPointF(-30, -20) << 535.0f << 120.0f << QPointF(-30, -20);
        QTest::newRow(tag + "bottom-right corner")
            << angle << QPointF(493, 98) << QPointF(30, 20) << 535.0f << 120.0f << QPointF(0, 0);
        // The left end past the right one stops at 150, the right end staying put.
        QTest::newRow(tag + "left past right")
            << angle << QPointF(-10, 50) << QPointF(450, 0) << 150.0f << 100.0f << QPointF(355, 0);
        // The top edge pulled down stops at 80, the bottom edge staying put.
        QTest::newRow(tag + "top down") << angle << QPointF(200, 0) << QPointF(0, 60) << 505.0f << 80.0f
                                        << QPointF(0, 20);
    }
    // 505 + 1200 = 1705 is cut to 1280, so this row needs a desktop that gives that limit.
    QTest::newRow("no longer than the desktop")
        << 0.0 << QPointF(494, 50) << QPointF(1200, 0) << 1280.0f << 100.0f << QPointF(0, 0);
}

void TestTallimer::drags()
{
    QFETCH(double, angle);
    QFETCH(QPointF, from);
    QFETCH(QPointF, by);
    QFETCH(float, length);
    QFETCH(float, width);
    QFETCH(QPointF, pivotBy);
    QVERIFY(shown(angle));
    if (from.x() > 400) {
        // Room to stretch the right end: start from the left of the desktop.
        m_ruler->m_nPivotX = 10;
        // Writing the member leaves the mask at the old place; the event has it rebuilt around the
        // new pivot before the drag starts.
        QResizeEvent resize(m_ruler->size(), m_ruler->size());
        QCoreApplication::sendEvent(m_ruler.get(), &resize);
    }
    // Taken after the possible move to x = 10, since the expected pivot is counted from where the
    // drag begins.
    const QPoint pivot(m_ruler->m_nPivotX, m_ruler->m_nPivotY);
    const double a = qDegreesToRadians(angle);
    // Unit vectors along and across the ruler turn the table's offsets into window pixels. At 30
    // degrees a move of (40, 25) becomes (22.1, 41.7), rounded to (22, 42).
    const QPointF u(std::cos(a), std::sin(a));
    const QPointF v(-std::sin(a), std::cos(a));
    const QPoint start = toWindow(from.x(), from.y());
    drag(start, start + (u * by.x() + v * by.y()).toPoint());

    // The grab point and the offset are each rounded to whole pixels, so a turned ruler can miss
    // the exact size by a fraction of a pixel or a little more.
    QVERIFY2(qAbs(m_ruler->rulerLength() - length) <= 1.5f, qPrintable(QString::number(m_ruler->rulerLength())));
    QVERIFY2(qAbs(m_ruler->rulerWidth() - width) <= 1.5f, qPrintable(QString::number(m_ruler->rulerWidth())));
    const QPointF expected = QPointF(pivot) + u * pivotBy.x() + v * pivotBy.y();
    const QPointF got(m_ruler->m_nPivotX, m_ruler->m_nPivotY);
    QVERIFY2((got - expected).manhattanLength() <= 3,
        qPrintable(QString("(%1, %2) for (%3, %4)").arg(got.x()).arg(got.y()).arg(expected.x()).arg(expected.y())));
    // Moving and stretching must leave the angle exactly as it was.
    QCOMPARE(m_ruler->m_dAngle, angle);
    verifyMaskIsBody();
}

// The handle turns the ruler about its pivot by the pointer's turn about the pivot.
void TestTallimer::turning()
{
    QVERIFY(shown(30));
    // The point (450, 75) lies on the turn handle. At 30 degrees it is about 30 + 9.5 = 39.5
    // degrees clockwise from the x axis, and the target straight below the pivot is at 90, a turn
    // of about 50.5 degrees.
    const QPoint handle = toWindow(505 - 55, 100 - 25);
    const QPoint pivot(m_ruler->m_nPivotX, m_ruler->m_nPivotY);
    const QPoint to = pivot + QPoint(0, 300);
    const QPoint global = m_ruler->mapToGlobal(QPoint(0, 0));
    const double turn
        = RulerGeometry::pointerAngle(to + global, pivot) - RulerGeometry::pointerAngle(handle + global, pivot);
    drag(handle, to);
    // The turn is subtracted because pointerAngle() counts against the direction of m_dAngle. The
    // tight bound also shows that the halfway move of drag() adds no error of its own.
    QVERIFY2(qAbs(m_ruler->m_dAngle - (30 - turn)) < 1e-6, qPrintable(QString::number(m_ruler->m_dAngle)));
    QCOMPARE(QPoint(m_ruler->m_nPivotX, m_ruler->m_nPivotY), pivot);
    QCOMPARE(m_ruler->rulerLength(), 505.0f);
    verifyMaskIsBody();
}

// As the main window places it: properties by name, then the resize event builds the mask there.
void TestTallimer::placedByProperties()
{
    // Shown at (400, 300) first, so that there is an old mask which the new placement has to
    // replace.
    QVERIFY(shown(0));
    m_ruler->setProperty("pivotX", 150);
    m_ruler->setProperty("pivotY", 500);
    m_ruler->setProperty("angle", -45.0);
    QCOMPARE(m_ruler->m_nPivotX, 150);
    QCOMPARE(m_ruler->m_nPivotY, 500);
    QCOMPARE(m_ruler->m_dAngle, -45.0);
    QResizeEvent resize(m_ruler->size(), m_ruler->size());
    QCoreApplication::sendEvent(m_ruler.get(), &resize);
    verifyMaskIsBody();
    // This point was on the body before. Seen from the new pivot at -45 degrees it is near (424,
    // 212), beyond a width of 100.
    QVERIFY(!m_ruler->mask().contains(QPoint(400 + 200, 300 + 50)));
}

void TestTallimer::settings_data()
{
    QTest::addColumn<QVariant>("scale");
    // The key says transparency but holds the opacity: a stored 0.1 ticks the "90%" item.
    QTest::addColumn<QVariant>("transparency");
    QTest::addColumn<float>("opacity");
    QTest::addColumn<QStringList>("checked");

    QTest::newRow("nothing stored") << QVariant() << QVariant() << 1.0f << QStringList({"0%", "Centimetre"});
    // As a float this is close to 0.9f but not equal to it, so the menu item has to be found with
    // a tolerance.
    QTest::newRow("0.9000001") << QVariant(1) << QVariant(0.9000001) << 0.9f << QStringList({"10%", "Pixel"});
    QTest::newRow("0.1") << QVariant(2) << QVariant(0.1) << 0.1f << QStringList({"90%", "Inch"});
    QTest::newRow("0.3") << QVariant(4) << QVariant(0.3) << 0.3f << QStringList({"Millimeter"});
    QTest::newRow("0.75") << QVariant(5) << QVariant(0.75) << 0.75f << QStringList({"25%", "Pound"});
    // Units 0 and 6 lie outside the menu's range, so no unit is ticked while the opacity still
    // applies.
    QTest::newRow("0.5, unit 0") << QVariant(0) << QVariant(0.5) << 0.5f << QStringList({"50%"});
    QTest::newRow("0.25, unit 6") << QVariant(6) << QVariant(0.25) << 0.25f << QStringList({"75%"});
    QTest::newRow("as written") << QVariant("3") << QVariant(double(0.9f)) << 0.9f
                                << QStringList({"10%", "Centimetre"});
    // A damaged value must not leave an invisible ruler.
    QTest::newRow("not a number") << QVariant(3) << QVariant("nan") << 1.0f << QStringList({"0%", "Centimetre"});
    // Qt parses "nan" into a double that is not a number, while this text does not convert at all
    // and would read as 0.
    QTest::newRow("no number") << QVariant(3) << QVariant("half") << 1.0f << QStringList({"0%", "Centimetre"});
}

void TestTallimer::settings()
{
    QFETCH(QVariant, scale);
    QFETCH(QVariant, transparency);
    QFETCH(float, opacity);
    QFETCH(QStringList, checked);
    {
        // The block ends before the ruler is built, so the values are written out by the time its
        // constructor reads them. An invalid QVariant leaves its key absent.
        QSettings stored(QStringLiteral("OSTRAV"), QStringLiteral("KARVELO For Linux"));
        if (scale.isValid())
            stored.setValue("Ruler/scale", scale);
        if (transparency.isValid())
            stored.setValue("Ruler/transparency", transparency);
    }
    QTallimer ruler(nullptr);
    QCOMPARE(ruler.opacity(), opacity);
    // QWidget keeps the window opacity in 255 steps: 0.9 becomes 229 / 255, about 0.898, hence the
    // tolerance of one step.
    QVERIFY(qAbs(ruler.windowOpacity() - opacity) < 1.0 / 255 + 1e-6);
    QCOMPARE(checkedItems(&ruler), checked);
}

// Quit stores the unit and opacity and resets the size, tells the main window and only then hides.
void TestTallimer::quit()
{
    TestHost host;
    m_ruler = std::make_unique<QTallimer>(&host);
    host.watch(m_ruler.get());
    m_ruler->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(m_ruler.get()));
    item(m_ruler.get(), "Pound")->trigger();
    item(m_ruler.get(), "50%")->trigger();
    QCOMPARE(m_ruler->unit(), 5);
    // Shortens the ruler from 505 to about 405; without this the reset to 505 after Quit would
    // prove nothing.
    const QPoint start = toWindow(494, 50);
    drag(start, start - QPoint(100, 0));
    QVERIFY(m_ruler->rulerLength() < 500);

    item(m_ruler.get(), "Quit")->trigger();
    // The log pins the order: when the host hears of the closing, the ruler is still visible and
    // its settings are already stored.
    QCOMPARE(host.log, QStringList({"closed Ruler visible=1 stored=1", "updateFloatBarBtn"}));
    QVERIFY(!m_ruler->isVisible());
    QCOMPARE(m_ruler->rulerLength(), 505.0f);
    QCOMPARE(m_ruler->rulerWidth(), 100.0f);
    QSettings stored(QStringLiteral("OSTRAV"), QStringLiteral("KARVELO For Linux"));
    QCOMPARE(stored.value("Ruler/scale").toInt(), 5);
    QCOMPARE(stored.value("Ruler/transparency").toDouble(), 0.5);
}

// The factor this screen reports draws the centimetres where the table puts them.
void TestTallimer::scaleOnThisScreen()
{
    QVERIFY(shown(0));
    const float ppm = m_ruler->pixelsPerMM();
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(std::isfinite(ppm) && ppm > 0);
    QVERIFY(qAbs(ppm - screen->geometry().height() / screen->physicalSize().height()) < 0.05);

    const QVector<RulerGeometry::Tick> ticks = RulerGeometry::scaleTicks(3, ppm, 505);
    int next = 0;
    for (const RulerGeometry::Tick &tick : ticks) {
        if (tick.label.isEmpty())
            continue;
        QCOMPARE(tick.label, QString::number(next));
        ++next;
    }
    QVERIFY(next >= 2);
    // The last label must lie before 485 and the one after it must not fit. At 4 pixels per
    // millimetre the labels run from 0 to 12, as 480 < 485 and 520 does not fit.
    QVERIFY(10 * (next - 1) * ppm < 485);
    QVERIFY(10 * next * ppm >= 485 - 1);

    // The tick of 1 cm is drawn as a long black line on the body.
    QImage image(m_ruler->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        m_ruler->paintRuler(painter);
    }
    const int x = 400 + int(10 * ppm);
    // The line may fall across two pixel columns, so the darker of the two is taken.
    const int darkest = qMin(image.pixelColor(x, 300 + 15).red(), image.pixelColor(x + 1, 300 + 15).red());
    QVERIFY2(darkest < 100, qPrintable(QString::number(darkest)));
    QVERIFY(image.pixelColor(x + 3, 300 + 15).red() == 127);
}

// The pictures belong to the program: with them the ruler shows them, without them it paints
// no picture and keeps the arrow.
void TestTallimer::borrowedPictures()
{
    QVERIFY(shown(0));
    const QPoint middle = toWindow(200, 60);
    const QPoint handle = toWindow(505 - 55, 100 - 25);
    const auto paint = [this] {
        QImage image(m_ruler->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        m_ruler->paintRuler(painter);
        return image;
    };

    // The pictures are unregistered for the whole process and stay away until Q_INIT_RESOURCE
    // below.
    Q_CLEANUP_RESOURCE(cursors);
    QTest::mouseMove(m_ruler->windowHandle(), middle);
    QCOMPARE(m_ruler->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(m_ruler->windowHandle(), handle);
    QCOMPARE(m_ruler->cursor().shape(), Qt::ArrowCursor);
    const QImage plain = paint();

    Q_INIT_RESOURCE(cursors);
    QTest::mouseMove(m_ruler->windowHandle(), middle);
    QCOMPARE(m_ruler->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(m_ruler->cursor().pixmap().toImage(), QPixmap(":/MoveCur.png").toImage());
    QCOMPARE(m_ruler->cursor().hotSpot(), QPoint(16, 16));
    QTest::mouseMove(m_ruler->windowHandle(), handle);
    QCOMPARE(m_ruler->cursor().pixmap().toImage(), QPixmap(":/SemiRotateCur.png").toImage());
    const QImage pictured = paint();

    // The picture sits on the turn handle, and nowhere else does the ruler change.
    const QRect picture = QRect(toWindow(505 - 60, 100 - 50), QSize(32, 32));
    QVERIFY(plain.copy(picture) != pictured.copy(picture));
    // The plain pixels are pasted over the picture's square; after that the two images must agree
    // everywhere.
    QImage outside = pictured;
    QPainter blank(&outside);
    blank.drawImage(picture.topLeft(), plain.copy(picture));
    blank.end();
    QCOMPARE(outside, plain);
}

QTEST_MAIN(TestTallimer)
#include "tst_tallimer.moc"
