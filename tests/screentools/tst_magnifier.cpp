// The magnifier: its arithmetic as tables, then the lens over a patterned view in a scroll area
// and over the desktop.
#include "capturefixtures.h"
#include "magnifiergeometry.h"
#include "qcustlabel.h"
#include "qextoolstorage.h"
#include "qmagnifier.h"
#include "qmagnifierscreen.h"
#include "recordinghost.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace MagnifierGeometry;

namespace {

// A view whose every pixel tells where it is in the view.
class PatternView : public QWidget
{
protected:
    // Draws the whole view on each paint, not just the exposed part, so image coordinates equal
    // view coordinates and the tests can compare any pixel with patternAt().
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QImage image(size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, patternAt(x, y));
        painter.drawImage(0, 0, image);
    }
};

// Delivers one mouse event directly, so the widget has handled it when this returns. The held
// buttons are those down after the event: the left one for a press or a drag, none for a release.
// A move carries no button of its own.
void sendTo(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Press, a move to the halfway point, a move to the end and a release, all in the overlay's
// coordinates. From (200, 150) to (300, 200) the halfway point is (250, 175).
void dragZone(QWidget *overlay, QPoint from, QPoint to)
{
    sendTo(overlay, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendTo(overlay, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    sendTo(overlay, QEvent::MouseMove, to, Qt::LeftButton);
    sendTo(overlay, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

class MagnifierTest : public QObject
{
    Q_OBJECT

private slots:
    void lensForZone_data();
    void lensForZone();
    void dragStops_data();
    void dragStops();
    void sourcePoint_data();
    void sourcePoint();
    void lensShowsTheZoneDoubled();
    void zoomInAndOut();
    void closeButtonsOfLensAndOverlay();
    void closeButtonWithinTheScreen();
    void controlModeBringsThePaletteBack();
    void desktopMagnifierDeletedWithTheStorage();

private:
    struct Fixture
    {
        // Declared before the storage, so that it is destroyed after it.
        RecordingHost host;
        // Not owned here: the host's form view is its parent and deletes it.
        PatternView *view = nullptr;
        std::unique_ptr<QExToolStorage> storage;
    };
    std::unique_ptr<Fixture> makeFixture();
    QMagnifierScreen *launch(Fixture &fixture, QWidget *parent);
};

void MagnifierTest::lensForZone_data()
{
    QTest::addColumn<QPoint>("p1");
    QTest::addColumn<QPoint>("p2");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QRect>("lens");
    const QRect none;
    // The smallest zone taken, 70 x 25; the next two rows miss one limit by a single pixel each.
    // Doubled it is 140 x 50, centred on (135, 112.5), so the lens starts at x = 135 - 70 = 65 and
    // y = 87.5, rounded to 88.
    QTest::newRow("70 x 25 taken") << QPoint(100, 100) << QPoint(170, 125) << true << 2 << QRect(65, 88, 140, 50);
    QTest::newRow("69 x 300 refused") << QPoint(100, 0) << QPoint(169, 300) << false << 2 << none;
    QTest::newRow("300 x 24 refused") << QPoint(0, 100) << QPoint(300, 124) << false << 2 << none;
    // The zone's centre is (150, 125), and a 200 x 100 lens around it starts at (50, 75). Dragging
    // the same zone backwards must give the same lens.
    QTest::newRow("100 x 50 doubled and centred")
        << QPoint(100, 100) << QPoint(200, 150) << true << 2 << QRect(50, 75, 200, 100);
    QTest::newRow("dragged backwards") << QPoint(200, 150) << QPoint(100, 100) << true << 2 << QRect(50, 75, 200, 100);
    // Doubled, this zone would be 600 wide in a visible part of 400, so the lens stays at zoom 1
    // and lies exactly over the zone.
    QTest::newRow("too big to double") << QPoint(50, 50) << QPoint(350, 150) << true << 1 << QRect(50, 50, 300, 100);
}

void MagnifierTest::lensForZone()
{
    QFETCH(QPoint, p1);
    QFETCH(QPoint, p2);
    QFETCH(bool, accepted);
    QFETCH(int, zoom);
    QFETCH(QRect, lens);
    const Lens got = MagnifierGeometry::lensForZone(p1, p2, QRect(0, 0, 400, 300));
    QCOMPARE(got.accepted, accepted);
    // A refused zone has no lens to compare, so its zoom and rectangle columns do not matter.
    if (!accepted)
        return;
    QCOMPARE(got.zoom, zoom);
    QCOMPARE(QRect(got.pos, got.size), lens);
    // In these rows a zone that could be doubled also has room for the next step: 100 x 50 grows
    // to 300 x 150 within 400 x 300. The 300 x 100 zone at zoom 1 has none.
    QCOMPARE(canZoomIn(got.size, got.zone, QRect(0, 0, 400, 300)), zoom == 2);
}

void MagnifierTest::dragStops_data()
{
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<QPoint>("stopped");
    // A 200 x 100 lens over a visible part at (0, 0) of 400 x 300.
    QTest::newRow("inside") << QPoint(50, 60) << QPoint(50, 60);
    // The lens may leave the visible part only until its centre reaches the edge. With half sizes
    // of 100 and 50, x stays within -100 to 300 and y within -50 to 250.
    QTest::newRow("far left: centre on the left edge") << QPoint(-900, 60) << QPoint(-100, 60);
    QTest::newRow("far right: centre past the right edge") << QPoint(900, 60) << QPoint(300, 60);
    QTest::newRow("far up") << QPoint(50, -900) << QPoint(50, -50);
    QTest::newRow("far down") << QPoint(50, 900) << QPoint(50, 250);
}

void MagnifierTest::dragStops()
{
    QFETCH(QPoint, target);
    QFETCH(QPoint, stopped);
    QCOMPARE(clampedTarget(target, QSize(200, 100), QRect(0, 0, 400, 300), QPoint()), stopped);
}

void MagnifierTest::sourcePoint_data()
{
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<QRect>("visible");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("source");
    // 200 x 100 lens: at zoom 2 it shows the 100 x 50 under its centre.
    QTest::newRow("zoom 2") << QPoint(50, 75) << QRect(0, 0, 400, 300) << 2 << QPoint(100, 100);
    QTest::newRow("zoom 1 shows what is under it") << QPoint(50, 75) << QRect(0, 0, 400, 300) << 1 << QPoint(50, 75);
    // The source counts from the visible part's corner: (250 - 200 + 50, 175 - 100 + 25) = (100,
    // 100).
    QTest::newRow("scrolled view") << QPoint(250, 175) << QRect(200, 100, 400, 300) << 2 << QPoint(100, 100);
    // The exact offsets are 66.67 and 33.33; the fraction is dropped, so x is 66 and not 67.
    QTest::newRow("zoom 3 truncates") << QPoint(0, 0) << QRect(0, 0, 400, 300) << 3 << QPoint(66, 33);
}

void MagnifierTest::sourcePoint()
{
    QFETCH(QPoint, target);
    QFETCH(QRect, visible);
    QFETCH(int, zoom);
    QFETCH(QPoint, source);
    QCOMPARE(MagnifierGeometry::sourcePoint(target, QSize(200, 100), visible, QPoint(), zoom), source);
}

std::unique_ptr<MagnifierTest::Fixture> MagnifierTest::makeFixture()
{
    auto fixture = std::make_unique<Fixture>();
    // The pattern fills the host's view inside its scroll area.
    fixture->host.formView()->resize(1200, 900);
    // Added before the host is shown, so it appears together with the host. A child added to a
    // window already on the screen would need its own show().
    fixture->view = new PatternView;
    fixture->view->setParent(fixture->host.formView());
    fixture->view->resize(1200, 900);
    // Smaller than the 1200 x 900 view, which leaves something to scroll.
    fixture->host.resize(800, 600);
    fixture->host.show();
    fixture->storage = std::make_unique<QExToolStorage>(&fixture->host);
    // The host only borrows the storage; the fixture keeps ownership.
    fixture->host.storage = fixture->storage.get();
    return fixture;
}

QMagnifierScreen *MagnifierTest::launch(Fixture &fixture, QWidget *parent)
{
    fixture.host.magnifierParent = parent;
    fixture.storage->launchExtendTool(QStringLiteral("Magnifier"), parent, &fixture.host);
    // Gives null when there is no magnifier screen or it is of another class, so tests can check
    // the result.
    return qobject_cast<QMagnifierScreen *>(fixture.storage->magnifierScreen());
}

// The lens equals the zone scaled 2 x pixel for pixel, and follows the view's scrolling.
void MagnifierTest::lensShowsTheZoneDoubled()
{
    auto fixture = makeFixture();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture->host));
    QMagnifierScreen *screen = launch(*fixture, fixture->view);
    QVERIFY(screen);
    QCOMPARE(screen->size(), fixture->view->size());
    QVERIFY(screen->closeButton()->isVisible());
    // The frozen picture uses the view's own coordinates: its pixel (300, 200) is the view's pixel
    // (300, 200).
    QCOMPARE(screen->frozenPixmap().toImage().pixelColor(300, 200), patternAt(300, 200));
    dragZone(screen, QPoint(200, 150), QPoint(300, 200));
    QMagnifier *lens = screen->magnifier();
    QVERIFY(lens->isVisible());
    // The 100 x 50 zone is centred on (250, 175), so the doubled lens starts at (150, 125).
    QCOMPARE(lens->geometry(), QRect(150, 125, 200, 100));
    // Takes the view point expected at the lens's corner. Halving with integer division pairs two
    // lens pixels with one source pixel: from (200, 150), lens pixel (101, 51) must match the
    // view's (250, 175).
    auto checkLens = [lens](QPoint source) {
        const QImage shown = lens->grab().toImage();
        for (const QPoint &at : {QPoint(10, 10), QPoint(101, 51), QPoint(120, 30)})
            if (shown.pixelColor(at) != patternAt(source.x() + at.x() / 2, source.y() + at.y() / 2))
                return false;
        return true;
    };
    QCOMPARE(lens->sourcePoint(), QPoint(200, 150));
    QVERIFY(checkLens(QPoint(200, 150)));

    // Scrolled by 100 x 50: the lens keeps its place in the view and shows the view's picture there.
    fixture->host.formScrollArea()->horizontalScrollBar()->setValue(100);
    fixture->host.formScrollArea()->verticalScrollBar()->setValue(50);
    // sourcePoint() counts from the visible part, so scrolling by (100, 50) lowers it from (200,
    // 150) to (100, 100). The view's picture under the lens is unchanged, so the pixel check below
    // keeps its old argument.
    QCOMPARE(lens->sourcePoint(), QPoint(100, 100));
    QVERIFY(checkLens(QPoint(200, 150)));
}

void MagnifierTest::zoomInAndOut()
{
    auto fixture = makeFixture();
    QMagnifierScreen *screen = launch(*fixture, fixture->view);
    dragZone(screen, QPoint(200, 150), QPoint(300, 200));
    QMagnifier *lens = screen->magnifier();
    QVERIFY(lens->isZoomInEnabled());
    QVERIFY(lens->isZoomOutEnabled());
    const QRect before = lens->geometry();
    lens->slotZoomIn();
    QCOMPARE(lens->zoom(), 3);
    // Each step adds one zone size, 100 x 50, around the same centre, so the corner moves by half
    // of that: from (150, 125) to (100, 100). Zooming out must undo this exactly.
    QCOMPARE(lens->geometry(), QRect(before.topLeft() - QPoint(50, 25), QSize(300, 150)));
    lens->slotZoomOut();
    QCOMPARE(lens->zoom(), 2);
    QCOMPARE(lens->geometry(), before);
    lens->slotZoomOut();
    QCOMPARE(lens->zoom(), 1);
    // Zoom 1 is the lowest step, so zooming out is disabled there.
    QVERIFY(!lens->isZoomOutEnabled());
}

// The lens's close picture only hides the lens; the overlay's close button ends the tool.
void MagnifierTest::closeButtonsOfLensAndOverlay()
{
    auto fixture = makeFixture();
    QMagnifierScreen *screen = launch(*fixture, fixture->view);
    dragZone(screen, QPoint(200, 150), QPoint(300, 200));
    QMagnifier *lens = screen->magnifier();
    // In the lens's own coordinates, as both buttonInVisible() and the event position need them.
    const QRect own = lens->visibleRegion().boundingRect();
    sendTo(lens, QEvent::MouseButtonPress, buttonInVisible(2, own).center(), Qt::LeftButton);
    QVERIFY(!lens->isVisible());
    // Closing the lens does not reset its zoom.
    QCOMPARE(lens->zoom(), 2);
    QVERIFY(screen->isVisible());

    sendTo(screen->closeButton(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    // The overlay may disappear only after more events have run, so the check is repeated for a
    // while.
    QTRY_VERIFY(!screen->isVisible());
    // The button goes through the host's slot exactly once, and the host ends the tool in the
    // storage, which takes it off the list.
    QCOMPARE(fixture->host.calls, QStringList {QStringLiteral("slotMagnifier")});
    QVERIFY(!fixture->storage->runningTools().contains(QStringLiteral("Magnifier")));
}

// A window reaching past the screen's corner keeps the overlay's close button whole on the screen,
// at the corner of what the screen shows of the view.
void MagnifierTest::closeButtonWithinTheScreen()
{
    auto fixture = makeFixture();
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // The 800 x 600 window starts about 500 x 400 before the desktop's corner, so some 300 x 200
    // of it lies beyond the desktop.
    fixture->host.move(desktop.bottomRight() - QPoint(500, 400));
    // The window system may move the window later; launching before that would place the button
    // for the old position.
    QTRY_COMPARE(fixture->host.geometry().topLeft(), desktop.bottomRight() - QPoint(500, 400));
    QMagnifierScreen *screen = launch(*fixture, fixture->view);
    QVERIFY(screen);
    QLabel *close = screen->closeButton();
    QVERIFY(close->isVisible());
    // Screen coordinates, because the button's own position is relative to the overlay, which
    // extends past the desktop.
    const QRect global(close->mapToGlobal(QPoint(0, 0)), close->size());
    QVERIFY2(desktop.contains(global), qPrintable(QStringLiteral("button at %1,%2").arg(global.x()).arg(global.y())));
    // At the corner of the part shown, not anywhere on it.
    QVERIFY((desktop.bottomRight() - global.bottomRight()).manhattanLength() <= 40);
}

// In control mode the magnifier covers the desktop; ending it brings the hidden palette back.
void MagnifierTest::controlModeBringsThePaletteBack()
{
    PatternBackdrop backdrop;
    backdrop.show();
    // The backdrop has to be on the screen before the launch, or the frozen picture of the desktop
    // would not contain its pattern.
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
    auto fixture = makeFixture();
    fixture->host.mode = 0;
    // Set by hand as the state in which the palette is hidden, so that the checks below can see it
    // being undone.
    fixture->host.floatBarHidden = true;
    QMagnifierScreen *screen = launch(*fixture, nullptr);
    QCOMPARE(screen->size(), QGuiApplication::primaryScreen()->virtualGeometry().size());
    QVERIFY(screen->isWindow());
    QCOMPARE(screen->closeButton()->geometry(), QRect(screen->width() - 20, screen->height() - 20, 20, 20));
    // Needs a desktop larger than 1000 x 700 with the backdrop visible at this point.
    QCOMPARE(screen->frozenPixmap().toImage().pixelColor(1000, 700), patternAt(1000, 700));
    // The second launch toggles the magnifier off; it is hidden, so the pointer may still be used
    // below.
    fixture->storage->launchExtendTool(QStringLiteral("Magnifier"), nullptr, &fixture->host);
    QVERIFY(!screen->isVisible());
    QVERIFY(!fixture->host.floatBarHidden);
    QVERIFY(fixture->host.floatBar->isVisible());
    QVERIFY(fixture->host.changeSide->isVisible());
}

// A magnifier over the desktop has no parent to take it along: the storage deletes it.
void MagnifierTest::desktopMagnifierDeletedWithTheStorage()
{
    auto fixture = makeFixture();
    fixture->host.mode = 0;
    const QPointer<QMagnifierScreen> screen = launch(*fixture, nullptr);
    QVERIFY(screen);
    // Ends the storage while the host is still alive, so the deletion can only come from the
    // storage.
    fixture->storage.reset();
    QVERIFY(!screen);
}

QTEST_MAIN(MagnifierTest)
#include "tst_magnifier.moc"
