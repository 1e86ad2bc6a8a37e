// The spotlight: the flare's geometry, and the overlay on a real X server over a known desktop.
#include "flaregeometry.h"
#include "qextoolstorage.h"
#include "qsearchlight.h"
#include "recordinghost.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWindow>
#include <QtTest>

#include "screentesthelpers.h"

using namespace FlareGeometry;

namespace {

// The backdrop's green differs from the overlay's black and the rim's blue, so the colour of one
// grabbed pixel tells hole, dark area and rim apart.
const QColor kDesktop(0, 200, 0);

// Both corners are inclusive, as in QRect itself: coords(100, 100, 199, 199) is 100 pixels wide
// and high, not 99.
QRect coords(int x1, int y1, int x2, int y2)
{
    QRect rect;
    rect.setCoords(x1, y1, x2, y2);
    return rect;
}

// The search is recursive, so entries of submenus are found as well as those of the menu itself.
// The text must match exactly; without a match the result is null, and the callers trigger the
// result without checking it.
QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->findChildren<QAction *>())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

// The geometry tests call the FlareGeometry functions on fixed rectangles. The overlay tests set
// the host's flare first, then launch the tool and judge it by grabbed pixels, by the flare it
// reports and by what the host recorded. QtTest runs init() and cleanup() around every data row,
// so no row sees another's settings.
class SearchlightTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void moveStops_data();
    void moveStops();
    void resizeStops_data();
    void resizeStops();
    void cornerOfPress_data();
    void cornerOfPress();
    void outlineShapes_data();
    void outlineShapes();
    void overlayPixels_data();
    void overlayPixels();
    void clicksThroughTheHole();
    void dragsMoveAndResize();
    void transparencyMenu_data();
    void transparencyMenu();
    void sizeSurvivesQuit();

private:
    QSearchlight *launch();
    // Members are destroyed in reverse order, so this declaration order gives the same teardown as
    // cleanup(): storage, host, backdrop.
    std::unique_ptr<Backdrop> m_backdrop;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<QExToolStorage> m_storage;
};

// The backdrop has to be on screen before a test grabs pixels or clicks through the hole. The
// storage is built on the host, so the host comes first and gets its pointer to the storage
// afterwards.
void SearchlightTest::init()
{
    m_backdrop = std::make_unique<Backdrop>(kDesktop);
    m_backdrop->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_backdrop.get()));
    m_host = std::make_unique<RecordingHost>();
    m_storage = std::make_unique<QExToolStorage>(m_host.get());
    m_host->storage = m_storage.get();
}

void SearchlightTest::cleanup()
{
    // The storage was given the host's address, so it goes while the host still exists.
    m_storage.reset();
    m_host.reset();
    m_backdrop.reset();
}

// Starts the tool through the host and picks the widget up from the storage. The result is null if
// there is no spotlight of this class or if its window is not exposed in time, so callers check it
// before use. Settings in m_host->flare must be in place before this call.
QSearchlight *SearchlightTest::launch()
{
    m_host->slotSearchlight();
    auto *spotlight = qobject_cast<QSearchlight *>(m_storage->spotlight());
    if (spotlight && !QTest::qWaitForWindowExposed(spotlight))
        return nullptr;
    return spotlight;
}

void SearchlightTest::moveStops_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");
    // A 100 x 100 flare at (590, 462) on a 1280 x 1024 screen.
    QTest::newRow("small move") << QPoint(10, -20) << coords(600, 442, 699, 541);
    // Thirty pixels stay in sight at each edge: here columns 0 to 29 remain, so the left side
    // stops at 29 - 99 = -70. On the far right the left side stops at 1280 - 30 = 1250, and at the
    // bottom the top stops at 1024 - 30 = 994.
    QTest::newRow("far left") << QPoint(-5000, 0) << coords(-70, 462, 29, 561);
    QTest::newRow("far right") << QPoint(5000, 0) << coords(1250, 462, 1349, 561);
    QTest::newRow("far up") << QPoint(0, -5000) << coords(590, -70, 689, 29);
    QTest::newRow("far down") << QPoint(0, 5000) << coords(590, 994, 689, 1093);
    QTest::newRow("past a corner") << QPoint(-5000, 5000) << coords(-70, 994, 29, 1093);
}

void SearchlightTest::moveStops()
{
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    QCOMPARE(moved(coords(590, 462, 689, 561), delta, QSize(1280, 1024)), expected);
}

void SearchlightTest::resizeStops_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");
    // Only the dragged corner moves, the opposite one stays: 199 + 20 = 219 and 199 + 10 = 209.
    QTest::newRow("bottom-right grows") << int(BottomRight) << QPoint(20, 10) << coords(100, 100, 219, 209);
    // A corner cannot cross the one opposite. The flare keeps at least 30 pixels each way, so the
    // left side stops at 199 - 29 = 170.
    QTest::newRow("top-left past the opposite corner")
        << int(TopLeft) << QPoint(500, 500) << coords(170, 170, 199, 199);
    QTest::newRow("bottom-left past") << int(BottomLeft) << QPoint(500, -500) << coords(170, 100, 199, 129);
    QTest::newRow("top-right past") << int(TopRight) << QPoint(-500, 500) << coords(100, 170, 129, 199);
    // The size is capped at that of the screen, not the position: 1280 wide from 100 ends at 1379,
    // beyond the right edge of the screen.
    QTest::newRow("wider than the screen") << int(BottomRight) << QPoint(5000, 5000) << coords(100, 100, 1379, 1123);
    // The result is 400 x 400, below the size cap, so the corner may go to 100 - 300 = -200. The
    // 30-pixel rule for moves does not apply to resizing.
    QTest::newRow("no on-screen clamp") << int(TopLeft) << QPoint(-300, -300) << coords(-200, -200, 199, 199);
}

void SearchlightTest::resizeStops()
{
    QFETCH(int, corner);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    QCOMPARE(resized(coords(100, 100, 199, 199), delta, Corner(corner), QSize(1280, 1024)), expected);
}

void SearchlightTest::cornerOfPress_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("corner");
    QTest::newRow("upper left") << QPoint(101, 101) << int(TopLeft);
    QTest::newRow("lower left") << QPoint(101, 190) << int(BottomLeft);
    QTest::newRow("upper right") << QPoint(190, 101) << int(TopRight);
    // The flare spans 100 to 199, so 150 is the first pixel of the right and lower halves, and a
    // press there counts as bottom right.
    QTest::newRow("the centre lines") << QPoint(150, 150) << int(BottomRight);
}

void SearchlightTest::cornerOfPress()
{
    QFETCH(QPoint, point);
    QFETCH(int, corner);
    QCOMPARE(int(cornerAt(coords(100, 100, 199, 199), point)), corner);
}

void SearchlightTest::outlineShapes_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QRect>("flare");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    const QRect big = coords(0, 0, 199, 199);
    QTest::newRow("triangle lower left") << int(Triangle) << big << QPoint(40, 160) << true;
    QTest::newRow("triangle upper right") << int(Triangle) << big << QPoint(160, 40) << false;
    QTest::newRow("star centre") << int(Pentagon) << big << QPoint(100, 100) << true;
    QTest::newRow("star tip") << int(Pentagon) << big << QPoint(100, 40) << true;
    QTest::newRow("star notch") << int(Pentagon) << big << QPoint(150, 40) << false;
    QTest::newRow("star between the feet") << int(Pentagon) << big << QPoint(100, 190) << false;
    // The pixel centre (10.5, 10.5) is 89.5 from the middle on both axes. With a radius of 100, 2
    // * 0.895 * 0.895 is about 1.6, more than 1, so it lies outside the ellipse though inside its
    // rectangle.
    QTest::newRow("ellipse corner") << int(Ellipse) << big << QPoint(10, 10) << false;
    // A 30 x 30 star: w/3 = 10 and 14h/24 = 17, integer quotients.
    const QRect small = coords(0, 0, 29, 29);
    QTest::newRow("small star shoulder") << int(Pentagon) << small << QPoint(10, 11) << true;
    QTest::newRow("small star left of the shoulder") << int(Pentagon) << small << QPoint(9, 9) << false;
    QTest::newRow("small star inner foot") << int(Pentagon) << small << QPoint(8, 17) << true;
}

void SearchlightTest::outlineShapes()
{
    QFETCH(int, shape);
    QFETCH(QRect, flare);
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    // Adding half a pixel samples the pixel's centre, which keeps the point off outline edges that
    // run along whole coordinates.
    QCOMPARE(outline(flare, shape).contains(QPointF(point) + QPointF(0.5, 0.5)), inside);
}

void SearchlightTest::overlayPixels_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QPoint>("outside");
    // Points relative to a 200 x 200 flare's top-left corner.
    QTest::newRow("rectangle") << int(Rectangle) << QPoint(100, 100) << QPoint(-20, 100);
    QTest::newRow("triangle") << int(Triangle) << QPoint(40, 160) << QPoint(160, 40);
    QTest::newRow("star tip") << int(Pentagon) << QPoint(100, 40) << QPoint(150, 40);
}

void SearchlightTest::overlayPixels()
{
    QFETCH(int, shape);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, outside);
    // Width, height, opacity, shape. Full opacity is needed for the exact black and blue compared
    // below; a translucent overlay would mix in the green.
    m_host->flare = {200, 200, 1.0f, shape};
    QSearchlight *spotlight = launch();
    QVERIFY(spotlight);
    const QRect flare = spotlight->flare();
    // The flare starts centred, which ties these numbers to a 1280 x 1024 screen: (1280 - 200) / 2
    // = 540 and (1024 - 200) / 2 = 412.
    QCOMPARE(flare, coords(540, 412, 739, 611));
    QImage shot;
    // Each retry grabs the desktop anew, and the shot that passes is the one the checks below
    // read.
    QTRY_VERIFY((shot = grabDesktop()).pixelColor(flare.topLeft() + inside) == kDesktop);
    // For the triangle and the star this point lies within the flare's rectangle, so black here
    // shows that the hole follows the shape and not its bounding box.
    QCOMPARE(shot.pixelColor(flare.topLeft() + outside), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(shot.width() - 1, shot.height() - 1), QColor(Qt::black));
    if (shape == Rectangle) {
        // Half of the rim lies outside the hole.
        QCOMPARE(shot.pixelColor(flare.left() - 3, flare.center().y()), QColor(Qt::blue));
        // With the left side at 540, column 537 is still rim and column 533 is already dark.
        QCOMPARE(shot.pixelColor(flare.left() - 7, flare.center().y()), QColor(Qt::black));
    }
}

void SearchlightTest::clicksThroughTheHole()
{
    m_host->flare = {200, 200, 1.0f, int(Rectangle)};
    QSearchlight *spotlight = launch();
    QVERIFY(spotlight);
    QTRY_COMPARE(grabDesktop().pixelColor(spotlight->flare().center()), kDesktop);
    // The overlay starts at the desktop's origin, so flare coordinates serve as screen coordinates
    // for the click.
    const QPoint hole = spotlight->flare().center();
    xtestClick(hole);
    QTRY_COMPARE(m_backdrop->pressedAt.size(), 1);
    // The dark area takes the press itself; the next click through the hole shows it came first.
    xtestClick(QPoint(50, 50));
    xtestClick(hole);
    // Waiting for at least two also ends if the press on the dark area got through; the comparison
    // of the whole list then fails and shows the stray point.
    QTRY_VERIFY(m_backdrop->pressedAt.size() >= 2);
    QCOMPARE(m_backdrop->pressedAt, (QList<QPoint> {hole, hole}));
}

void SearchlightTest::dragsMoveAndResize()
{
    m_host->flare = {100, 100, 1.0f, int(Rectangle)};
    QSearchlight *spotlight = launch();
    QVERIFY(spotlight);
    const QRect start = spotlight->flare();
    // The press lands in the dark area, far from the flare at (590, 462): dragging there moves the
    // flare as a whole.
    sendMouse(spotlight, QEvent::MouseButtonPress, QPoint(20, 20));
    sendMouse(spotlight, QEvent::MouseMove, QPoint(-4000, 20));
    QCOMPARE(spotlight->flare(), coords(-70, start.top(), 29, start.bottom()));
    sendMouse(spotlight, QEvent::MouseButtonRelease, QPoint(-4000, 20));
    // Now resize it by its right rim far to the left: 30 pixels stay.
    const QRect moved = spotlight->flare();
    spotlight->repaint();
    // Two pixels outside the right edge is on the rim, and the lower half makes it the
    // bottom-right corner that is dragged.
    sendMouse(spotlight, QEvent::MouseButtonPress, QPoint(moved.right() + 2, moved.bottom() - 2));
    sendMouse(spotlight, QEvent::MouseMove, QPoint(-3000, moved.bottom() + 40));
    // The pointer went from (31, 559) to (-3000, 601). The bottom follows by 42, while the right
    // side stops at -70 + 29 = -41 to keep 30 pixels of width. The flare now lies wholly off the
    // screen, which resizing allows.
    QCOMPARE(spotlight->flare(), coords(-70, moved.top(), -41, moved.bottom() + 42));
    sendMouse(spotlight, QEvent::MouseButtonRelease, QPoint(0, 0));
    // The mask follows the flare.
    QVERIFY(!spotlight->mask().contains(QPoint(-50, moved.top() + 10)));
}

void SearchlightTest::transparencyMenu_data()
{
    QTest::addColumn<float>("cached");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<float>("opacity");
    // The cached value is an opacity and the menu names transparencies, so 0.9 is marked as "10%"
    // and choosing "50%" gives 0.5.
    QTest::newRow("50%") << 0.9f << "10%"
                         << "50%" << 0.5f;
    QTest::newRow("10%") << 0.5f << "50%"
                         << "10%" << 0.9f;
    QTest::newRow("an odd cached value marks nothing") << 0.33f << QString() << "0%" << 1.0f;
}

void SearchlightTest::transparencyMenu()
{
    QFETCH(float, cached);
    QFETCH(QString, marked);
    QFETCH(QString, chosen);
    QFETCH(float, opacity);
    m_host->flare = {100, 100, cached, int(Ellipse)};
    QSearchlight *spotlight = launch();
    QVERIFY(spotlight);
    QString checked;
    // The percent sign separates the transparency entries from others in the same menu, such as
    // the shapes.
    for (QAction *action : spotlight->menu()->findChildren<QAction *>())
        if (action->isChecked() && action->text().endsWith(QLatin1Char('%')))
            checked = action->text();
    QCOMPARE(checked, marked);
    // The widget rounds opacity to steps of 1/255, an error of at most about 0.002, so an exact
    // comparison with the cached value could fail.
    QVERIFY(qAbs(spotlight->windowOpacity() - cached) < 0.01);

    actionNamed(spotlight->menu(), chosen)->trigger();
    // What the window system is handed; the widget keeps it in steps of 1/255.
    QCOMPARE(spotlight->windowHandle()->opacity(), qreal(opacity));
    // The whole list is compared, so launching with a cached value must not itself have written a
    // setting.
    QCOMPARE(m_host->options.calls, QStringList {QStringLiteral("setFlareTransparency %1 1").arg(opacity)});
    actionNamed(spotlight->menu(), QStringLiteral("Pentagon"))->trigger();
    QCOMPARE(spotlight->flareShape(), int(Pentagon));
    // value(1) gives an empty string if no second call was recorded, so the comparison fails
    // cleanly instead of reading past the end.
    QCOMPARE(m_host->options.calls.value(1), QStringLiteral("setFlareShape 3 1"));
}

void SearchlightTest::sizeSurvivesQuit()
{
    m_host->flare = {100, 100, 0.5f, int(Rectangle)};
    QSearchlight *spotlight = launch();
    QVERIFY(spotlight);
    const QRect start = spotlight->flare();
    // The press takes the rim at the bottom-right corner. The move by (50, 20) turns 100 x 100
    // into 150 x 120, and the release at (0, 0) must not change that size.
    sendMouse(spotlight, QEvent::MouseButtonPress, QPoint(start.right() + 2, start.bottom() + 2));
    sendMouse(spotlight, QEvent::MouseMove, QPoint(start.right() + 52, start.bottom() + 22));
    sendMouse(spotlight, QEvent::MouseButtonRelease, QPoint(0, 0));
    actionNamed(spotlight->menu(), QStringLiteral("Triangle"))->trigger();
    actionNamed(spotlight->menu(), QStringLiteral("Quit"))->trigger();
    // Quitting hides the widget without deleting it, so the pointer stays valid here and the next
    // launch returns the same object.
    QVERIFY(spotlight->isHidden());
    QVERIFY(m_storage->runningTools().isEmpty());
    QCOMPARE(m_host->flare.width, 150);
    QCOMPARE(m_host->flare.height, 120);
    QCOMPARE(m_host->flare.shape, int(Triangle));
    // The next run shows the flare centred with the kept size and shape.
    QCOMPARE(launch(), spotlight);
    QCOMPARE(spotlight->flare().size(), QSize(150, 120));
    QCOMPARE(spotlight->flareShape(), int(Triangle));
}

// The macro creates the QApplication that the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(SearchlightTest)
#include "tst_searchlight.moc"
