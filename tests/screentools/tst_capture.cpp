// The screen capture over a patterned desktop: sections, free-form outlines, the whole screen,
// saving, and the tool or its storage going away while a capture waits.
#include "capturefixtures.h"
#include "capturegeometry.h"
#include "qcamera.h"
#include "qcamerascreen.h"
#include "qextoolstorage.h"
#include "recordinghost.h"
#include "rowshard.h" // each row waits for the X server and dialogs: the tables are spread over shards
#include "temproot.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Last: the X11 headers define macros that Qt's headers must not see.
#include "screentesthelpers.h"

namespace {

// Gives at most the first four bytes. A file that cannot be opened gives an empty array, so a
// missing file fails a comparison with one of the signatures below instead of stopping the test.
QByteArray headOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
}

// The signature is as long as what headOf() reads, so it can be compared for equality, as
// replacing() does. The JPEG and BMP ones are shorter and need startsWith().
const QByteArray kPngMagic("\x89PNG", 4);
const QByteArray kJpegMagic("\xff\xd8\xff", 3);
const QByteArray kBmpMagic("BM", 2);

} // namespace

// Each data row runs between init() and cleanup(), which build and tear down a fresh desktop,
// host, facade and storage. A test then goes through launch(), beginSection() and drag(), and
// reads the outcome from the calls that the host and facade recorded, from the screen's result and
// from the working file.
class CaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveTarget_data();
    void saveTarget();
    void sectionArithmetic_data();
    void sectionArithmetic();
    void rectangleSection_data();
    void rectangleSection();
    void rectangleThroughThePointer();
    void freeFormSection();
    void fullScreen_data();
    void fullScreen();
    void unwritableWorkingFile();
    void saving_data();
    void replacing_data();
    void replacing();
    void saving();
    void keyboardDuringSave_data();
    void keyboardDuringSave();
    void shutDownRemovesTheWorkingFile();
    void goneInsideAWait_data();
    void goneInsideAWait();
    void placement_data();
    void placement();
    void cameraWindowDragAndClose_data();
    void cameraWindowDragAndClose();

private:
    QCameraScreen *launch();
    // Starts a section of the given kind and waits until the overlay shows the frozen desktop.
    void beginSection(QCameraScreen *screen, bool freeForm);
    void drag(QWidget *overlay, const QList<QPoint> &points, Qt::MouseButton button = Qt::LeftButton);

    // Shows the known pattern that patternAt() computes, so a captured pixel can be checked
    // against its desktop position.
    std::unique_ptr<PatternBackdrop> m_backdrop;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<CaptureFacade> m_facade;
    // A plain pointer because goneInsideAWait() deletes the storage in mid-test. Whoever deletes
    // it must also set it to null, or cleanup() would delete it a second time.
    QExToolStorage *m_storage = nullptr;
};

// Qt Test calls this before each row, so no row sees the calls, options or files of an earlier
// one.
void CaptureTest::init()
{
    m_backdrop = std::make_unique<PatternBackdrop>();
    m_backdrop->show();
    // show() merely asks for the window. A grab made before it is exposed could read whatever was
    // on the desktop before the pattern.
    QVERIFY(QTest::qWaitForWindowExposed(m_backdrop.get()));
    m_host = std::make_unique<RecordingHost>();
    m_facade = std::make_unique<CaptureFacade>();
    // The host gets a bare pointer and the facade stays owned here, so the facade has to outlive
    // the host.
    m_host->facadeOverride = m_facade.get();
    m_storage = new QExToolStorage(m_host.get());
    m_host->storage = m_storage;
    // The working path may hold a file from a capture, or a folder if unwritableWorkingFile()
    // stopped before its own clean-up. The first call removes a file, the second a folder, and
    // each does nothing when there is none.
    QFile::remove(QCameraScreen::pixmapPath());
    QDir(QCameraScreen::pixmapPath()).removeRecursively();
}

void CaptureTest::cleanup()
{
    // A dialog answer a failed test left waiting must not answer the next test's dialog.
    qDeleteAll(findChildren<QTimer *>());
    // Torn down in reverse order of use: the storage while its host still exists, then the host
    // while the facade it points to still exists. The delete does nothing when a test has already
    // cleared the pointer.
    delete m_storage;
    m_storage = nullptr;
    m_host.reset();
    m_facade.reset();
    m_backdrop.reset();
}

// Goes by the tool's name through the storage, as the main window's toggle would, and returns null
// when no camera control came up. It toggles: a second call while the tool is running shuts it
// down, which shutDownRemovesTheWorkingFile() relies on.
QCameraScreen *CaptureTest::launch()
{
    m_storage->launchExtendTool(QStringLiteral("Camera"), nullptr, m_host.get());
    auto *camera = qobject_cast<QCamera *>(m_storage->cameraControl());
    return camera ? camera->cameraScreen() : nullptr;
}

void CaptureTest::beginSection(QCameraScreen *screen, bool freeForm)
{
    QCamera *camera = screen->camera();
    if (freeForm)
        camera->slotsAnomaly();
    else
        camera->slotsRect();
    // Checked straight after the slot with no waiting here, so the slot itself must not return
    // before the overlay is up. A failed QVERIFY leaves just this helper: the calling test is
    // marked as failed but runs on.
    QVERIFY(screen->isVisible());
    QVERIFY(camera->isShotTaken());
}

// The points are global and there must be at least one. Events go directly to the overlay and are
// handled before sendEvent() returns, so whatever the release sets off, a message box included,
// has run by the time this returns.
void CaptureTest::drag(QWidget *overlay, const QList<QPoint> &points, Qt::MouseButton button)
{
    // Qt's convention for mouse events: a press names its button and also lists it as held, a move
    // names none but lists the held one, and a release names the button with none held any more.
    auto send = [overlay](QEvent::Type type, QPoint at, Qt::MouseButton pressed, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(overlay->mapFromGlobal(at)), QPointF(at), pressed, held, Qt::NoModifier);
        QCoreApplication::sendEvent(overlay, &event);
    };
    send(QEvent::MouseButtonPress, points.first(), button, button);
    // The first point was the press, so moves start at the second. The release then repeats the
    // last point.
    for (const QPoint &point : points.mid(1))
        send(QEvent::MouseMove, point, Qt::NoButton, button);
    send(QEvent::MouseButtonRelease, points.last(), button, Qt::NoButton);
}

void CaptureTest::saveTarget_data()
{
    RowShard shard;
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("format");
    // The name has no extension, so both the suffix and the format come from the pattern in the
    // filter.
    if (shard.take())
        QTest::newRow("bmp filter") << "shot"
                                    << "The BMP image format(*.bmp)"
                                    << "shot.bmp"
                                    << "bmp";
    // A known extension that was typed wins over the chosen filter. Its case is kept in the format
    // too, so the format comes back as "JPG", not "jpg".
    if (shard.take())
        QTest::newRow("extension kept in its case") << "shot.JPG"
                                                    << "The PNG image format(*.png)"
                                                    << "shot.JPG"
                                                    << "JPG";
    // The only dot belongs to the folder. Looking for the last dot of the whole path would take
    // "b/shot" for an extension and add nothing.
    if (shard.take())
        QTest::newRow("dot in a folder") << "a.b/shot"
                                         << "The PNG image format(*.png)"
                                         << "a.b/shot.png"
                                         << "png";
    if (shard.take())
        QTest::newRow("jpeg filter") << "x"
                                     << "The JPEG image format(*.jpeg)"
                                     << "x.jpeg"
                                     << "jpeg";
    if (shard.take())
        QTest::newRow("jpeg typed") << "x.jpeg"
                                    << "The PNG image format(*.png)"
                                    << "x.jpeg"
                                    << "jpeg";
    // Together with the "jpeg filter" row this keeps two similar filters apart: each must give its
    // own spelling.
    if (shard.take())
        QTest::newRow("jpg before jpeg") << "x"
                                         << "The JPG image format(*.jpg)"
                                         << "x.jpg"
                                         << "jpg";
    // An empty filter falls back to png.
    if (shard.take())
        QTest::newRow("no filter") << "x"
                                   << ""
                                   << "x.png"
                                   << "png";
    // An extension that is not one of the known formats counts as part of the name, so the
    // filter's suffix is added after it: "x.gif" becomes "x.gif.png".
    if (shard.take())
        QTest::newRow("unknown extension") << "x.gif"
                                           << "The PNG image format(*.png)"
                                           << "x.gif.png"
                                           << "png";
}

void CaptureTest::saveTarget()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, target);
    QFETCH(QString, format);
    QString got;
    // The target is returned and the format comes back through the pointer, so one call yields
    // both values to compare.
    QCOMPARE(CaptureGeometry::saveTarget(name, filter, &got), target);
    QCOMPARE(got, format);
}

void CaptureTest::sectionArithmetic_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<QRect>("section");
    QTest::addColumn<bool>("tooSmall");
    // The width is the plain difference, 110 - 10 = 100. A QRect built from these two corner
    // points would count both ends and be 101 wide.
    QTest::newRow("down right") << QPoint(10, 20) << QPoint(110, 70) << QRect(10, 20, 100, 50) << false;
    QTest::newRow("up left") << QPoint(110, 70) << QPoint(10, 20) << QRect(10, 20, 100, 50) << false;
    // Four pixels both ways still counts as a click. The next two rows show that one side of 5 is
    // enough to make a section, whichever side it is.
    QTest::newRow("4 x 4") << QPoint(10, 10) << QPoint(14, 14) << QRect(10, 10, 4, 4) << true;
    QTest::newRow("5 x 3") << QPoint(10, 10) << QPoint(15, 13) << QRect(10, 10, 5, 3) << false;
    // A backwards drag is measured without its sign: 13 - 10 = 3 wide and 15 - 10 = 5 high, so it
    // is large enough.
    QTest::newRow("3 x 5 backwards") << QPoint(13, 15) << QPoint(10, 10) << QRect(10, 10, 3, 5) << false;
}

void CaptureTest::sectionArithmetic()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, end);
    QFETCH(QRect, section);
    QFETCH(bool, tooSmall);
    QCOMPARE(CaptureGeometry::sectionRect(start, end), section);
    QCOMPARE(CaptureGeometry::isTooSmall(start, end), tooSmall);
}

// A section is the frozen desktop's copy of the rectangle between the press and the release; a
// selection too small, empty or cancelled inserts nothing and keeps the last good picture.
void CaptureTest::rectangleSection_data()
{
    RowShard shard;
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<int>("button");
    // The button is carried as an int and turned back into a Qt::MouseButton in the test.
    QTest::addColumn<QRect>("taken");
    if (shard.take())
        QTest::newRow("down right") << QList<QPoint> {{200, 150}, {260, 190}, {320, 230}} << int(Qt::LeftButton)
                                    << QRect(200, 150, 120, 80);
    if (shard.take())
        QTest::newRow("up left") << QList<QPoint> {{320, 230}, {250, 180}, {200, 150}} << int(Qt::LeftButton)
                                 << QRect(200, 150, 120, 80);
    // A null rectangle in the last column stands for "nothing taken" and selects the test's other
    // set of checks.
    if (shard.take())
        QTest::newRow("4 x 4 is a click") << QList<QPoint> {{200, 150}, {204, 154}} << int(Qt::LeftButton) << QRect();
    if (shard.take())
        QTest::newRow("5 x 3 is taken") << QList<QPoint> {{200, 150}, {205, 153}} << int(Qt::LeftButton)
                                        << QRect(200, 150, 5, 3);
    // A side of 5 is long enough by the click rule, but the height is 0, so there are no pixels to
    // copy. This has to be caught separately from the size rule.
    if (shard.take())
        QTest::newRow("5 x 0 is empty") << QList<QPoint> {{200, 150}, {205, 150}} << int(Qt::LeftButton) << QRect();
    if (shard.take())
        QTest::newRow("right button cancels")
            << QList<QPoint> {{200, 150}, {320, 230}} << int(Qt::RightButton) << QRect();
}

void CaptureTest::rectangleSection()
{
    QFETCH(QList<QPoint>, points);
    QFETCH(int, button);
    QFETCH(QRect, taken);
    QCameraScreen *screen = launch();
    QVERIFY(screen);
    // A first good picture, which a failed section must not replace.
    beginSection(screen, false);
    // From (10,10) to (40,30) gives 30 x 20. No row takes a section of that size, so the size
    // alone later tells whether this picture was kept.
    drag(screen, {{10, 10}, {40, 30}});
    QCOMPARE(screen->result().size(), QSize(30, 20));
    // Drops the insertion of the first picture, so that the list compared below holds just what
    // the second section did.
    m_facade->calls.clear();
    QVERIFY(!screen->isVisible());
    QVERIFY(screen->camera()->isVisible());

    beginSection(screen, false);
    const QImage frozen = screen->frozenPixmap().toImage();
    // The frozen copy must show the desktop at its own coordinates, and neither the overlay nor
    // the control window.
    QCOMPARE(frozen.pixelColor(333, 222), patternAt(333, 222));
    drag(screen, points, Qt::MouseButton(button));
    QVERIFY(!screen->isVisible());
    QVERIFY(screen->camera()->isVisible());
    if (taken.isNull()) {
        QCOMPARE(m_facade->calls, QStringList());
        QCOMPARE(screen->result().size(), QSize(30, 20));
        return;
    }
    // Both sides are brought to one pixel format, since QImage comparison could otherwise fail on
    // a difference of format or alpha between equal pictures.
    QCOMPARE(screen->result().toImage().convertToFormat(QImage::Format_RGB32),
        frozen.copy(taken).convertToFormat(QImage::Format_RGB32));
    // Checks against the pattern itself, not just against the frozen copy: for the first row,
    // pixel (0,0) must be desktop pixel (200,150).
    QCOMPARE(screen->result().toImage().pixelColor(0, 0), patternAt(taken.x(), taken.y()));
    const QString path = QCameraScreen::pixmapPath();
    // Comparing the whole list proves that there was exactly one insertion and no other facade
    // call, and that it names the working file.
    QCOMPARE(m_facade->calls, QStringList {QStringLiteral("insertResourceFile 1 -1,-1 -1x-1 %1 0").arg(path)});
    QCOMPARE(QImage(path).size(), taken.size());
    QVERIFY(screen->camera()->saveButton()->isEnabled());
}

// Escape on the overlay cancels too; the real pointer drives a section through the X server.
void CaptureTest::rectangleThroughThePointer()
{
    QCameraScreen *screen = launch();
    beginSection(screen, false);
    QTest::keyClick(screen, Qt::Key_Escape);
    QVERIFY(!screen->isVisible());
    QCOMPARE(m_facade->calls, QStringList());

    beginSection(screen, false);
    // The X server delivers the click to the window that is on top at that spot, so the overlay
    // has to be really mapped first. drag() does not need this because it bypasses the server.
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    Display *display = x11Display();
    // The -1 leaves the pointer on its current X screen, and the final 0 asks for no delay before
    // the event.
    XTestFakeMotionEvent(display, -1, 300, 300, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeMotionEvent(display, -1, 350, 330, 0);
    XTestFakeMotionEvent(display, -1, 400, 360, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    // Xlib buffers requests, and without a flush the events might not leave the process. They come
    // back through Qt's event loop, hence the retrying comparison that follows.
    XFlush(display);
    QTRY_COMPARE(m_facade->calls.size(), 1);
    // From (300,300) to (400,360) is 100 x 60, so picture pixel (5,5) must be desktop pixel
    // (305,305).
    QCOMPARE(screen->result().size(), QSize(100, 60));
    QCOMPARE(screen->result().toImage().pixelColor(5, 5), patternAt(305, 305));
}

// A free-form picture spans the outline's box less a pixel on each side, from one pixel left of
// and above it; outside the outline it is transparent.
void CaptureTest::freeFormSection()
{
    QCameraScreen *screen = launch();
    beginSection(screen, true);
    // A triangle with its right angle at (100,100). Its box is 200 x 150, which less a pixel on
    // each side gives the 198 x 148 expected below.
    drag(screen, {{100, 100}, {300, 100}, {100, 250}});
    const QImage picture = screen->result().toImage();
    QCOMPARE(picture.size(), QSize(198, 148));
    // The picture starts at desktop (99,99), so 99 is subtracted to turn desktop points into
    // picture points. (110,110) lies well inside the triangle.
    QCOMPARE(picture.pixelColor(110 - 99, 110 - 99), patternAt(110, 110));
    // (290,240) is inside the box but beyond the slanted edge, so it shows that the outline, not
    // the box, decides what is kept.
    QCOMPARE(picture.pixelColor(290 - 99, 240 - 99).alpha(), 0);
    QCOMPARE(m_facade->calls.size(), 1);
    // Nothing but the inserted picture is left in the working folder.
    QVERIFY(!QFile::exists(karveloTempRoot() + QStringLiteral("anomalyPath.png")));
}

void CaptureTest::fullScreen_data()
{
    RowShard shard;
    QTest::addColumn<bool>("pageEmpty");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("hostCalls");
    const QString path = QCameraScreen::pixmapPath();
    // With a page that is still empty the picture goes straight onto it. The next row adds a
    // stroke, and there a new page must be inserted before the picture.
    if (shard.take())
        QTest::newRow("empty page") << true << 1 << QStringList {"insertTemplate " + path}
                                    << QStringList {"changeToCanDrawMode"};
    if (shard.take())
        QTest::newRow("page with a stroke") << false << 1 << QStringList {"insertPage 5", "insertTemplate " + path}
                                            << QStringList {"changeToCanDrawMode"};
    // The picture needs drawing mode while it is inserted. Starting from mode 0, the host must be
    // switched to window mode afterwards, in that order.
    if (shard.take())
        QTest::newRow("control mode ends in window mode") << true << 0 << QStringList {"insertTemplate " + path}
                                                          << QStringList {"changeToCanDrawMode", "slotToWindowMode"};
}

void CaptureTest::fullScreen()
{
    QFETCH(bool, pageEmpty);
    QFETCH(int, mode);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, hostCalls);
    m_facade->pageEmpty = pageEmpty;
    m_host->mode = mode;
    QCameraScreen *screen = launch();
    // Launching makes host calls of its own, which would otherwise be in the list compared below.
    m_host->calls.clear();
    // Runs the whole capture, waits included, before it returns, so everything after it can be
    // checked at once.
    screen->camera()->slotsScreen();
    QCOMPARE(m_facade->calls, calls);
    QCOMPARE(m_host->calls, hostCalls);
    const QImage written(QCameraScreen::pixmapPath());
    QCOMPARE(written.size(), QGuiApplication::primaryScreen()->virtualGeometry().size());
    // Samples near the top left, in the middle and at the far corner. (1279,1023) is the last
    // pixel of a 1280 x 1024 desktop, so the test needs a screen at least that large.
    for (const QPoint &point : {QPoint(7, 9), QPoint(640, 512), QPoint(1279, 1023)})
        QCOMPARE(written.pixelColor(point), patternAt(point.x(), point.y()));
    QVERIFY(screen->camera()->isVisible());
    QVERIFY(!screen->isVisible());
}

// A working file that cannot be written: nothing inserted, a warning, the picture kept for Save.
void CaptureTest::unwritableWorkingFile()
{
    // A folder at the working path makes writing a file there fail whatever the user's permissions
    // are, so this also works when the tests run as root.
    QVERIFY(QDir().mkpath(QCameraScreen::pixmapPath()));
    QCameraScreen *screen = launch();
    QString warning;
    bool locked = false;
    // Has to be armed before the drag: the box opens while the release is being handled, and
    // drag() does not return until it is answered.
    answerDialog<QMessageBox>(this, [&](QMessageBox *box) {
        warning = box->windowTitle() + QLatin1Char('|') + box->text();
        locked = m_host->isHardToolBarLocked();
        box->accept();
    });
    beginSection(screen, false);
    drag(screen, {{50, 60}, {150, 120}});
    // The working file is named, and why it could not be written.
    QVERIFY2(warning.startsWith(QStringLiteral("KARVELO|The captured picture could not be inserted: it could not be "
                                               "written to %1 (")
                                    .arg(QDir::toNativeSeparators(QCameraScreen::pixmapPath()))),
        qPrintable(warning));
    // The window's dialog lock is held while the box waits, and given back after it.
    QVERIFY(locked);
    QVERIFY(!m_host->isHardToolBarLocked());
    QCOMPARE(m_facade->calls, QStringList());
    // The failed write costs just the insertion. The 100 x 60 picture stays in memory, so Save
    // remains enabled.
    QCOMPARE(screen->result().size(), QSize(100, 60));
    QVERIFY(screen->camera()->saveButton()->isEnabled());
    QDir(QCameraScreen::pixmapPath()).removeRecursively();
}

void CaptureTest::saving_data()
{
    // The rows encode three outcomes. A written name means success, an empty name means the dialog
    // is rejected, and a name with nothing written means the save must fail with a message.
    RowShard shard;
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("magic");
    if (shard.take())
        QTest::newRow("bmp") << "shot"
                             << "The BMP image format(*.bmp)"
                             << "shot.bmp" << kBmpMagic;
    // The content must follow the typed extension and not the PNG filter, so the file has to start
    // with the JPEG signature.
    if (shard.take())
        QTest::newRow("upper-case jpg") << "shot.JPG"
                                        << "The PNG image format(*.png)"
                                        << "shot.JPG" << kJpegMagic;
    if (shard.take())
        QTest::newRow("dot in a folder") << "a.b/shot"
                                         << "The PNG image format(*.png)"
                                         << "a.b/shot.png" << kPngMagic;
    if (shard.take())
        QTest::newRow("jpeg") << "x"
                              << "The JPEG image format(*.jpeg)"
                              << "x.jpeg" << kJpegMagic;
    // Cancelled under a lock the window already held: it is left to its holder.
    if (shard.take())
        QTest::newRow("rejected during a command") << ""
                                                   << ""
                                                   << "" << QByteArray();
    // A missing folder is an error: it must not be created on the way, which the test checks at
    // its end.
    if (shard.take())
        QTest::newRow("folder missing") << "missing/shot"
                                        << "The PNG image format(*.png)"
                                        << "" << QByteArray();
    if (shard.take())
        QTest::newRow("folder is a file") << "plain/shot"
                                          << "The PNG image format(*.png)"
                                          << "" << QByteArray();
}

void CaptureTest::saving()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, magic);
    QTemporaryDir dir;
    // The folder for the "a.b/shot" row; saving is not expected to create it.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a.b")));
    // A file where a folder of the target would be: it stays, and the failure is told.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("kept");
    plain.close();
    // For "missing/shot" with nothing written this is true. For the rejected row both strings are
    // empty, so it is false and no failure box is expected.
    const bool fails = written.isEmpty() && !name.isEmpty();
    const QString failure = fails ? QStringLiteral("x") : QString();
    QCameraScreen *screen = launch();
    beginSection(screen, false);
    drag(screen, {{10, 10}, {90, 50}});
    // A click afterwards: Save still writes the last good picture.
    beginSection(screen, false);
    drag(screen, {{10, 10}, {11, 11}});
    m_host->calls.clear();
    // The row with an empty name takes the lock before saving. The save must then give back no
    // more than it took, so the lock has to be still held at the end.
    const bool outerLock = name.isEmpty();
    if (outerLock)
        m_host->slotLockHardToolBar();
    QString warning;
    // The window's dialog lock, while the dialog and the failure box wait.
    QList<bool> locked;
    // slotsSave() blocks inside the dialog, so the answer is armed first and runs from within that
    // call. The checks after it see the finished save.
    answerDialog<QFileDialog>(this, [&](QFileDialog *dialog) {
        locked.append(m_host->isHardToolBarLocked());
        // The dialog's size is capped at 555 x 385, and this is the one place where that is
        // checked.
        QVERIFY(dialog->maximumSize() == QSize(555, 385));
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        if (!failure.isEmpty())
            answerDialog<QMessageBox>(this, [&](QMessageBox *box) {
                // This second answer is armed before the dialog is accepted, because the failure
                // box opens before slotsSave() returns.
                warning = box->text();
                locked.append(m_host->isHardToolBarLocked());
                box->accept();
            });
        dialog->selectNameFilter(filter);
        // Typed relative to the folder shown, as a user types it.
        dialog->setDirectory(dir.path());
        // The object name that Qt gives the name field of its own file dialog. A native platform
        // dialog has no such child, so the lookup also shows that Qt's dialog is in use.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(name);
        // What the folder view selected while it loaded would win over the typed name.
        for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>())
            if (view->selectionModel())
                view->selectionModel()->clearSelection();
        // Straight to the result: the dialog's own checks are not what is tested.
        QMetaObject::invokeMethod(dialog, "done", Q_ARG(int, QDialog::Accepted));
    });
    screen->camera()->slotsSave();
    QVERIFY(!screen->camera()->isSaving());
    // The floating tools are hidden before anything else and the float bar is released as the last
    // step, whether the save worked, failed or was cancelled.
    QCOMPARE(m_host->calls.first(), QStringLiteral("hideTheExtool"));
    QCOMPARE(m_host->calls.last(), QStringLiteral("setFloatBarParentNull"));
    if (!written.isEmpty()) {
        QVERIFY(headOf(dir.filePath(written)).startsWith(magic));
        // 80 x 40 is the first section, from (10,10) to (90,50). The one-pixel click after it must
        // not have replaced the picture.
        QCOMPARE(QImage(dir.filePath(written)).size(), QSize(80, 40));
    }
    QCOMPARE(warning, fails ? QStringLiteral("The picture could not be saved!") : QString());
    // One entry from the file dialog and, when the save fails, a second from the message box, each
    // of them true. A shorter list would mean that a dialog never appeared.
    QCOMPARE(locked, QList<bool>(fails ? 2 : 1, true));
    QCOMPARE(m_host->isHardToolBarLocked(), outerLock);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    // "kept" is four bytes long, just what headOf() reads, so this compares the whole text that
    // was written.
    QCOMPARE(headOf(dir.filePath(QStringLiteral("plain"))), QByteArray("kept"));
}

void CaptureTest::keyboardDuringSave_data()
{
    QTest::addColumn<bool>("closedByUser");
    QTest::newRow("left open") << false;
    QTest::newRow("closed by the user during the dialog") << true;
}

// With the keyboard popped up for the save dialog, the camera asks for it once: it goes with the
// dialog (the storage's part), so nothing toggles it afterwards, whether the user closed it
// meanwhile or not; the flag of a keyboard closed by the user is cleared.
void CaptureTest::keyboardDuringSave()
{
    QFETCH(bool, closedByUser);
    m_host->options.popKeyboardOnSave = true;
    QCameraScreen *screen = launch();
    beginSection(screen, false);
    drag(screen, {{10, 10}, {90, 50}});
    m_host->calls.clear();
    // Stays at -1 if the dialog never came up, which differs from a dialog that opened without the
    // keyboard.
    int popped = -1;
    answerDialog<QFileDialog>(this, [&](QFileDialog *dialog) {
        // Counted while the dialog is open, so the keyboard must have been asked for before it.
        // The same count after the save then proves that no second toggle followed.
        popped = int(m_host->calls.count(QStringLiteral("slotKeyboard")));
        // What the keyboard's own close button tells the main window.
        if (closedByUser)
            m_host->setKeyboardClosedByUser(true);
        dialog->reject();
    });
    screen->camera()->slotsSave();
    QCOMPARE(popped, 1);
    QCOMPARE(int(m_host->calls.count(QStringLiteral("slotKeyboard"))), 1);
    QVERIFY(!m_host->isKeyboardClosedByUser());
}

void CaptureTest::replacing_data()
{
    RowShard shard;
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    // Stands for "no question expected". It cannot be mistaken for an answer, as Yes and No are
    // both non-zero.
    const int none = 0;
    if (shard.take())
        QTest::newRow("extension added, kept") << false << "notes" << int(QMessageBox::No) << false;
    if (shard.take())
        QTest::newRow("extension added, replaced") << false << "notes" << int(QMessageBox::Yes) << true;
    if (shard.take())
        QTest::newRow("link, extension added") << true << "notes" << int(QMessageBox::Yes) << true;
    // The typed name is already complete, so no extension is added and the tool asks nothing.
    if (shard.take())
        QTest::newRow("link, typed in full") << true << "notes.png" << none << true;
}

// A name that becomes an existing file once its extension is added is replaced only when the
// user says so; a link at that name is replaced itself, and the file it points to stays.
void CaptureTest::replacing()
{
    QFETCH(bool, link);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString notes = dir.filePath(QStringLiteral("notes.png"));
    const QString outside = elsewhere.filePath(QStringLiteral("kept.png"));
    // In the link rows the real file lives in the other folder and notes.png just points to it.
    // This way a write that followed the link would show up as a change outside.
    QFile old(link ? outside : notes);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("kept");
    old.close();
    if (link)
        QVERIFY(QFile::link(outside, notes));
    QCameraScreen *screen = launch();
    beginSection(screen, false);
    drag(screen, {{10, 10}, {90, 50}});
    QString question;
    bool lockedAtQuestion = false;
    answerDialog<QFileDialog>(this, [&](QFileDialog *dialog) {
        // Armed only for rows that expect the question. The text and the lock are noted before the
        // box closes, as both are gone afterwards.
        if (answer != 0)
            answerDialog<QMessageBox>(this, [&](QMessageBox *box) {
                question = box->text();
                lockedAtQuestion = m_host->isHardToolBarLocked();
                box->done(answer);
            });
        dialog->selectNameFilter(QStringLiteral("The PNG image format(*.png)"));
        dialog->setDirectory(dir.path());
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(typed);
        for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>())
            if (view->selectionModel())
                view->selectionModel()->clearSelection();
        // QFileDialog makes done() protected, so it is called by name through the meta-object
        // system.
        QMetaObject::invokeMethod(dialog, "done", Q_ARG(int, QDialog::Accepted));
    });
    screen->camera()->slotsSave();
    // The question gives the final name with its extension and without the folder, although the
    // user typed just "notes".
    QCOMPARE(
        question, answer != 0 ? QStringLiteral("notes.png already exists.\nDo you want to replace it?") : QString());
    QCOMPARE(lockedAtQuestion, answer != 0);
    QVERIFY(!m_host->isHardToolBarLocked());
    QCOMPARE(headOf(notes), replaced ? kPngMagic : QByteArray("kept"));
    // A replaced link is an ordinary file afterwards. If this still reported a link, the picture
    // would have been written through it.
    QCOMPARE(QFileInfo(notes).isSymLink(), link && !replaced);
    if (link)
        QCOMPARE(headOf(outside), QByteArray("kept"));
    // No stray working file is left beside the picture.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("notes.png")});
}

// Shut-down removes the working picture; a second launch shows the same control window again.
void CaptureTest::shutDownRemovesTheWorkingFile()
{
    QCameraScreen *screen = launch();
    beginSection(screen, false);
    drag(screen, {{10, 10}, {90, 50}});
    QVERIFY(QFile::exists(QCameraScreen::pixmapPath()));
    // The tool is running, so launching it again shuts it down instead of opening a second one.
    m_storage->launchExtendTool(QStringLiteral("Camera"), nullptr, m_host.get());
    QVERIFY(!screen->camera()->isVisible());
    QVERIFY(!QFile::exists(QCameraScreen::pixmapPath()));
    // Getting the same pointer back shows that shut-down hid the tool and did not delete it.
    QCOMPARE(launch(), screen);
    QVERIFY(screen->camera()->isVisible());
}

// The storage deleted from a timer inside each wait and inside the save dialog: the capture stops
// where it is, and the sanitizers see no use of what was freed.
void CaptureTest::goneInsideAWait_data()
{
    RowShard shard;
    QTest::addColumn<QString>("step");
    if (shard.take())
        QTest::newRow("freezing for a section") << "section";
    if (shard.take())
        QTest::newRow("whole-screen wait") << "screen";
    if (shard.take())
        QTest::newRow("flash after a section") << "flash";
    if (shard.take())
        QTest::newRow("save dialog") << "save";
}

void CaptureTest::goneInsideAWait()
{
    QFETCH(QString, step);
    QCameraScreen *screen = launch();
    // These pointers turn null when their objects are destroyed. After the deletion the test looks
    // at them alone, since the raw screen pointer would dangle.
    const QPointer<QCameraScreen> alive(screen);
    const QPointer<QCamera> camera(screen->camera());
    // Clears both the test's pointer and the host's, so that neither cleanup() nor the host
    // reaches the deleted storage.
    auto deleteStorage = [this] {
        delete m_storage;
        m_storage = nullptr;
        m_host->storage = nullptr;
    };
    if (step == QLatin1String("section")) {
        // Fires 100 ms later, inside the event loop that the slot runs while it waits. It must be
        // started first, because the slot does not return until its wait is over.
        QTimer::singleShot(100, this, deleteStorage);
        camera->slotsRect();
    } else if (step == QLatin1String("screen")) {
        QTimer::singleShot(100, this, deleteStorage);
        camera->slotsScreen();
    } else if (step == QLatin1String("flash")) {
        // The section is begun before the timer starts, or the timer could fire during the freeze
        // and test the "section" step again instead of the flash.
        beginSection(screen, false);
        QTimer::singleShot(100, this, deleteStorage);
        drag(screen, {{10, 10}, {90, 50}});
    } else {
        beginSection(screen, false);
        drag(screen, {{10, 10}, {90, 50}});
        // Deletes the storage while the dialog is still open and rejects the dialog afterwards, so
        // slotsSave() resumes with its own object gone. The row relies on the dialog outliving the
        // storage.
        answerDialog<QFileDialog>(this, [deleteStorage](QFileDialog *dialog) {
            deleteStorage();
            dialog->reject();
        });
        camera->slotsSave();
    }
    // Retried through the event loop, so a deletion that is put off until control returns there is
    // accepted too.
    QTRY_VERIFY(!alive);
    QVERIFY(!camera);
    // The flash and save rows have completed a section, which may have been inserted. A second
    // call would mean that the capture went on after its objects were gone.
    QVERIFY(m_facade->calls.size() <= 1);
}

void CaptureTest::placement_data()
{
    RowShard shard;
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRect>("palette");
    QTest::addColumn<QString>("expected");
    if (shard.take())
        QTest::newRow("window mode: the view's corner") << 1 << QRect(1100, 600, 60, 300) << "view";
    // The control window is 145 x 65. The palette's right edge is 1100 + 60 = 1160, so x is 1160 -
    // 145 = 1015, and y is 600 - 65 = 535, directly above it.
    if (shard.take())
        QTest::newRow("above the palette, right-aligned") << 0 << QRect(1100, 600, 60, 300) << "1015,535";
    // The same sum gives 80 - 145 = -65 and 30 - 65 = -35, both off the desktop, so both become 0.
    if (shard.take())
        QTest::newRow("full screen, palette at the top left") << 2 << QRect(20, 30, 60, 300) << "0,0";
    // Right-aligning would give 1310 - 145 = 1165, past the edge of a 1280-wide desktop, so x
    // stops at 1280 - 145 = 1135. The y of 1135 is 1200 - 65, before the test applies the limit of
    // the desktop's height.
    if (shard.take())
        QTest::newRow("palette at the lower right") << 0 << QRect(1250, 1200, 60, 300) << "1135,1135";
}

// Each launch places the control window by the view in window mode, else just above the palette,
// and never off the desktop.
void CaptureTest::placement()
{
    QFETCH(int, mode);
    QFETCH(QRect, palette);
    QFETCH(QString, expected);
    // Mode, palette and window position are all set before launch(), since the control window is
    // placed during the launch.
    m_host->mode = mode;
    m_host->floatBar->setGeometry(palette);
    m_host->move(150, 100);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    QCameraScreen *screen = launch();
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    QPoint want;
    if (expected == QLatin1String("view")) {
        want = m_host->formScrollArea()->mapToGlobal(QPoint(0, 0));
    } else {
        const QStringList xy = expected.split(QLatin1Char(','));
        // The height is taken from the real desktop: with 1024 rows, 1135 becomes 1024 - 65 = 959.
        // The x values are used as they stand in the table and so assume a width of 1280.
        want = QPoint(xy.at(0).toInt(), qMin(xy.at(1).toInt(), desktop.height() - 65));
    }
    QCOMPARE(screen->camera()->pos(), want);
}

void CaptureTest::cameraWindowDragAndClose_data()
{
    RowShard shard;
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QString>("stop");
    if (shard.take())
        QTest::newRow("far up and left") << QPoint(-5000, -5000) << "top left";
    if (shard.take())
        QTest::newRow("far down and right") << QPoint(5000, 5000) << "bottom right";
    if (shard.take())
        QTest::newRow("a little") << QPoint(-30, -20) << "moved";
}

// The control window is dragged by its title, never off the desktop, and its close glyph ends
// the tool through the main window's toggle; the glyph's tip label passes the click on.
void CaptureTest::cameraWindowDragAndClose()
{
    QFETCH(QPoint, by);
    QFETCH(QString, stop);
    QCameraScreen *screen = launch();
    QCamera *camera = screen->camera();
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    camera->move(600, 500);
    const QPoint origin = camera->pos();
    // Both offsets count from the press, not from the previous move: for (-30,-20) they are
    // (-15,-10) and then (-30,-20). The window moves in between, so dragBy() works out the local
    // position afresh for each event.
    dragBy(camera, QPoint(40, 10), {by / 2, by});
    // The far corners leave room for the whole 145 x 65 window. The small drag ends at (600,500) +
    // (-30,-20) = (570,480), provided the window manager put the window where it was asked to.
    const QPoint expected = stop == QLatin1String("top left") ? QPoint(0, 0)
        : stop == QLatin1String("bottom right")               ? QPoint(desktop.width() - 145, desktop.height() - 65)
                                                              : origin + by;
    QCOMPARE(camera->pos(), expected);

    // The click below is a real one from the X server and needs the window to be mapped at its new
    // place.
    QVERIFY(QTest::qWaitForWindowExposed(camera));
    m_host->calls.clear();
    // Aims 14 pixels in from the right edge and 12 down, on the close glyph. Going through the
    // server lets the click land on whatever widget lies on top there, the tip label included,
    // which an event sent to the window itself would skip.
    xtestClick(camera->mapToGlobal(QPoint(camera->width() - 14, 12)));
    QTRY_VERIFY(!camera->isVisible());
    // Closing must go through the main window's toggle once and make no other host call. The
    // storage must then no longer list the tool as running.
    QCOMPARE(m_host->calls, QStringList {QStringLiteral("slotCamera")});
    QVERIFY(!m_storage->runningTools().contains(QStringLiteral("Camera")));
}

// Supplies main() with an application object. The moc output is included after it because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(CaptureTest)
#include "tst_capture.moc"
