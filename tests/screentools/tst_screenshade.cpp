// The screen shade on the desktop and inside a scroll area: drags by handle and by first move,
// the strips a release leaves, the handles' room, the buttons and the picture.
#include "qextoolstorage.h"
#include "qscreenshade.h"
#include "recordinghost.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include "screentesthelpers.h"

namespace {

// The size across all screens, which is what a shade without a parent covers.
QSize desktopSize()
{
    return QGuiApplication::primaryScreen()->virtualGeometry().size();
}

} // namespace

class ScreenShadeTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test and each data row, so every drag starts with a new host,
    // storage and shade.
    void init();
    void cleanup();
    void drags_data();
    void drags();
    void releaseStrips_data();
    void releaseStrips();
    void handlesNeedRoom();
    void restoreAndButtons();
    void freeMoveFollowsBoth();
    void closeButtonTogglesOff();
    void followsTheScrollArea();
    void picture_data();
    void picture();

private:
    QScreenShade *launch(bool inArea);
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<QExToolStorage> m_storage;
};

void ScreenShadeTest::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_host->resize(900, 700);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    m_storage = std::make_unique<QExToolStorage>(m_host.get());
    m_host->storage = m_storage.get();
}

// The storage goes first, because it works on the host and still has desktop tools to delete. This
// also runs after a failed test.
void ScreenShadeTest::cleanup()
{
    m_storage.reset();
    m_host.reset();
}

QScreenShade *ScreenShadeTest::launch(bool inArea)
{
    // The host's slot launches with this parent, so it has to be set before the slot is called.
    m_host->shadeParent = inArea ? m_host->formScrollArea() : nullptr;
    m_host->slotScreenShade();
    auto *shade = qobject_cast<QScreenShade *>(m_storage->screenShade());
    // Waits until the shade is really on the screen, because its visible region is empty before
    // that. Null means no shade or none in time, which the callers check.
    if (shade && !QTest::qWaitForWindowExposed(shade))
        return nullptr;
    return shade;
}

// Presses are in the shade's own coordinates; the shade starts at (1, 0).
void ScreenShadeTest::drags_data()
{
    QTest::addColumn<bool>("inArea");
    QTest::addColumn<QString>("pressAt");
    // Offsets from the press point, not from the previous move, so the last one alone decides how
    // far the shade goes.
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<QPoint>("expected");
    for (bool inArea : {false, true}) {
        const char *where = inArea ? "area" : "desktop";
        QTest::addRow("%s: top handle binds the vertical axis", where)
            << inArea << "top" << QList<QPoint> {{80, 10}, {90, 120}} << QPoint(1, 120);
        QTest::addRow("%s: left handle binds the horizontal axis", where)
            << inArea << "left" << QList<QPoint> {{10, 80}, {130, 90}} << QPoint(131, 0);
        // The larger part of the first move chooses the axis for the whole drag. After (30, 10)
        // the 200 down in the second move is ignored, and x ends at 1 + 100 = 101.
        QTest::addRow("%s: first move (30, 10) is horizontal", where)
            << inArea << "middle" << QList<QPoint> {{30, 10}, {100, 200}} << QPoint(101, 0);
        QTest::addRow("%s: first move (10, 30) is vertical", where)
            << inArea << "middle" << QList<QPoint> {{10, 30}, {100, 200}} << QPoint(1, 200);
        // Equal parts choose the horizontal axis, so x ends at 1 - 100 = -99 and y stays 0.
        QTest::addRow("%s: a tie is horizontal", where)
            << inArea << "middle" << QList<QPoint> {{10, 10}, {-100, 200}} << QPoint(-99, 0);
    }
}

void ScreenShadeTest::drags()
{
    QFETCH(bool, inArea);
    QFETCH(QString, pressAt);
    QFETCH(QList<QPoint>, moves);
    QFETCH(QPoint, expected);
    QScreenShade *shade = launch(inArea);
    QVERIFY(shade);
    QCOMPARE(shade->pos(), QPoint(1, 0));
    // A point clear of the handles, so that the first move chooses the axis. Handle 0 is the top
    // one and handle 2 the left one.
    QPoint press(300, 150);
    if (pressAt == QLatin1String("top"))
        press = shade->handleRect(0).center();
    else if (pressAt == QLatin1String("left"))
        press = shade->handleRect(2).center();
    dragBy(shade, press, moves);
    QCOMPARE(shade->pos(), expected);
    QVERIFY(shade->closeButton()->isVisible());
}

void ScreenShadeTest::releaseStrips_data()
{
    QTest::addColumn<bool>("inArea");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("stripFromEdge");
    // How far the kept strip's near edge lies from the far side: x or y of W - n, n - W, ...
    QTest::newRow("desktop right") << false << QPoint(5000, 0) << QPoint(30, 0);
    QTest::newRow("desktop up") << false << QPoint(0, -5000) << QPoint(0, -30);
    QTest::newRow("area right") << true << QPoint(5000, 0) << QPoint(35, 0);
    QTest::newRow("area down") << true << QPoint(0, 5000) << QPoint(0, 35);
}

void ScreenShadeTest::releaseStrips()
{
    QFETCH(bool, inArea);
    QFETCH(QPoint, offset);
    QFETCH(QPoint, stripFromEdge);
    QScreenShade *shade = launch(inArea);
    QVERIFY(shade);
    const QSize size = shade->size();
    // The first move is a hundredth of the way, for example (50, 0), enough to choose the axis.
    // The second goes far past the edge, so the release has to pull the shade back.
    dragBy(shade, QPoint(300, 150), {offset / 100, offset});
    if (stripFromEdge.x() > 0)
        QCOMPARE(shade->x(), size.width() - stripFromEdge.x());
    if (stripFromEdge.y() > 0)
        QCOMPARE(shade->y(), size.height() - stripFromEdge.y());
    // Upwards the shade's lower strip remains: for -30 and a height H, y is 30 - H.
    if (stripFromEdge.y() < 0)
        QCOMPARE(shade->y(), -stripFromEdge.y() - size.height());
}

void ScreenShadeTest::handlesNeedRoom()
{
    QScreenShade *shade = launch(false);
    QVERIFY(shade);
    const int width = desktopSize().width();
    // 150 pixels left in view: no top and bottom handles; 250: they are back.
    dragBy(shade, QPoint(300, 150), {{10, 0}, {width - 151, 0}});
    // From x = 1 the drag of width - 151 ends at width - 150. The next line's -1000 puts the top
    // and bottom handles outside the shade.
    QCOMPARE(shade->x(), width - 150);
    QCOMPARE(shade->handleSpan().x(), -1000);
    const QPoint hiddenHandle = shade->handleRect(0).center();
    QVERIFY(hiddenHandle.x() < 0);
    // Pressed at x = 20, because only the shade's left 150 pixels are still on the screen. Moving
    // back by 100 leaves 250 in view, which is then the handles' span.
    dragBy(shade, QPoint(20, 150), {{-10, 0}, {-100, 0}});
    QCOMPARE(shade->x(), width - 250);
    QCOMPARE(shade->handleSpan().x(), 250);
}

void ScreenShadeTest::restoreAndButtons()
{
    QScreenShade *shade = launch(true);
    QVERIFY(shade);
    dragBy(shade, QPoint(300, 150), {{0, 10}, {0, 200}});
    QCOMPARE(shade->pos(), QPoint(1, 200));
    // The buttons sit at the lower right of the visible part.
    const QRect visible = shade->visibleRegion().boundingRect();
    // The button's corner lies 2 pixels inside the right edge of the visible part and 2 + 13 = 15
    // above its bottom.
    QCOMPARE(shade->closeButton()->geometry().bottomRight(), visible.bottomRight() - QPoint(2, 2) - QPoint(0, 13));
    shade->resetButton()->click();
    QCOMPARE(shade->pos(), QPoint(1, 0));
    // With the shade back at its start, the three buttons stand in a row 21 pixels apart, counted
    // from the shade's full size.
    QCOMPARE(shade->closeButton()->pos(), QPoint(shade->width() - 22, shade->height() - 22));
    QCOMPARE(shade->moveModeButton()->pos(), QPoint(shade->width() - 43, shade->height() - 22));
    QCOMPARE(shade->resetButton()->pos(), QPoint(shade->width() - 64, shade->height() - 22));
}

void ScreenShadeTest::freeMoveFollowsBoth()
{
    QScreenShade *shade = launch(false);
    QVERIFY(shade);
    // Read before the click: the tip names the mode that a click will switch to, not the current
    // one.
    const QString restricted = shade->moveModeButton()->toolTip();
    shade->moveModeButton()->click();
    QVERIFY(shade->isFreeMove());
    QCOMPARE(shade->moveModeButton()->toolTip(), QStringLiteral("Move-restricted Mode"));
    QCOMPARE(restricted, QStringLiteral("Move-free Mode"));
    // Dragged by the top handle, which otherwise binds the shade to the vertical axis. In free
    // mode both parts count: (1 + 70, 90).
    dragBy(shade, shade->handleRect(0).center(), {{30, 10}, {70, 90}});
    QCOMPARE(shade->pos(), QPoint(71, 90));
}

void ScreenShadeTest::closeButtonTogglesOff()
{
    QScreenShade *shade = launch(false);
    QVERIFY(shade);
    QCOMPARE(m_storage->runningTools(), QStringList {"ScreenShade"});
    shade->closeButton()->click();
    // Closing hides the shade and does not delete it, so the pointer is still valid here.
    QVERIFY(shade->isHidden());
    QVERIFY(m_storage->runningTools().isEmpty());
}

void ScreenShadeTest::followsTheScrollArea()
{
    QScreenShade *shade = launch(true);
    QVERIFY(shade);
    dragBy(shade, QPoint(300, 150), {{0, 10}, {0, 100}});
    QCOMPARE(shade->pos(), QPoint(1, 100));
    // The area moves 40 pixels right: the shade moves back by as much and takes the new size.
    QScrollArea *area = m_host->formScrollArea();
    area->move(area->pos() + QPoint(40, 0));
    // Makes up for the area's move: x goes from 1 to 1 - 40 = -39, while y stays because the area
    // did not move vertically.
    shade->movePosition(300, 200);
    QCOMPARE(shade->pos(), QPoint(-39, 100));
    QCOMPARE(shade->size(), QSize(300, 200));
    // Scrolling re-places the buttons without moving the shade.
    area->verticalScrollBar()->setValue(30);
    QCOMPARE(shade->pos(), QPoint(-39, 100));
}

void ScreenShadeTest::picture_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("shown");
    QTest::newRow("the user's shade picture") << "Image/Shade/red.png" << true;
    QTest::newRow("none chosen") << "" << false;
    QTest::newRow("missing file") << "Image/Shade/gone.png" << false;
    // From Users/teacher this path leads to Users/outside.png, and so does the one in the next row
    // after its three steps up. The test puts a real picture there, so a gray shade shows that the
    // path was refused and not that the file was missing.
    QTest::newRow("escaping the user's folder") << "../outside.png" << false;
    QTest::newRow("escaping deeper") << "Image/Shade/../../../outside.png" << false;
    QTest::newRow("a link out of the folder") << "Image/Shade/link.png" << false;
    // The name ends in .png but the content is plain text, so loading it has to fail.
    QTest::newRow("not a picture") << "Image/Shade/text.png" << false;
}

void ScreenShadeTest::picture()
{
    QFETCH(QString, entry);
    QFETCH(bool, shown);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QStringLiteral("Users/teacher"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/Image/Shade")));
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(folder + QStringLiteral("/Image/Shade/red.png")));
    QVERIFY(red.save(root.filePath(QStringLiteral("Users/outside.png"))));
    QVERIFY(red.save(root.filePath(QStringLiteral("outside.png"))));
    // The link lies inside the user's folder and points to a readable picture outside it, so the
    // entry's text alone does not show where it leads.
    QVERIFY(
        QFile::link(root.filePath(QStringLiteral("outside.png")), folder + QStringLiteral("/Image/Shade/link.png")));
    QFile text(folder + QStringLiteral("/Image/Shade/text.png"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    // Closed before the launch, so that the text is on disk when the shade tries to load it.
    text.close();
    // The folder and the entry have to be in place before the launch, where the shade picks up its
    // picture.
    m_host->folder = folder;
    m_host->options.shadePicture = entry;

    QScreenShade *shade = launch(true);
    QVERIFY(shade);
    const QImage shot = shade->grab().toImage();
    // The point lies beyond the 64 x 64 that the picture would cover if drawn once at the corner,
    // so red here also shows that the picture fills the shade. Without a usable picture the shade
    // is plain gray.
    QCOMPARE(shot.pixelColor(100, 100), shown ? QColor(Qt::red) : QColor(Qt::gray));
}

QTEST_MAIN(ScreenShadeTest)
#include "tst_screenshade.moc"
