// The palette's button strip under a real X server: commands dropped on it go into the mode's
// saved list, its own buttons dragged off leave it, and the more arrow opens the more panel.
#include "popupfixture.h"
#include "privateappfolder.h"
#include "qmyapplication.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace PaletteFixture;
using namespace PopupFixture;

namespace {

// An id with no entry in the button map becomes "#" and its number, so a saved list that keeps
// such an id can still be compared in full. The default list row relies on this for "#3314".
QStringList keysOf(QFloatToolBar *bar, const QList<unsigned int> &ids)
{
    QStringList keys;
    for (unsigned int id : ids)
        keys.append(
            bar->m_mapButtonInfo.contains(id) ? bar->m_mapButtonInfo.value(id).name : QStringLiteral("#%1").arg(id));
    return keys;
}

// Runs a drag from inside the program during which the action drives the strip.
void dragFromProgram(QWidget *source, std::function<void()> action)
{
    DragProbe probe(source, std::move(action));
    DragPayload::exec(source, QStringLiteral("unused"), QPixmap(), QPoint());
    // QVERIFY leaves only this helper when it fails. The test is marked as failed, but the caller
    // carries on with its next statement.
    QVERIFY(probe.seen.started);
}

Display *xDisplay()
{
    // nativeInterface() gives null on any platform but X11, so the helper needs the xcb plugin to
    // be running.
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

// Pointer steps through the X server, one every 40 ms, so that each is handled before the next:
// a position to move to, or 1 and 0 for pressing and releasing the left button.
void xtestSteps(const QList<QPoint> &steps)
{
    // All timers are set at once and the function returns before the first step has run. The
    // caller must then keep an event loop turning: eleven steps end 440 ms later.
    for (int i = 0; i < steps.size(); ++i) {
        const QPoint step = steps.at(i);
        // The step is captured by value because the list is gone by the time the timer fires.
        QTimer::singleShot(40 * (i + 1), qApp, [step]() {
            Display *display = xDisplay();
            // A negative y marks a button step: (1, -1) presses and (0, -1) releases. Positions
            // must therefore have a y of 0 or more, or they would be sent as button events.
            if (step.y() < 0)
                XTestFakeButtonEvent(display, 1, step.x() == 1 ? True : False, CurrentTime);
            else
                XTestFakeMotionEvent(display, -1, step.x(), step.y(), CurrentTime);
            // Xlib holds requests in its own buffer. Without the flush a step could reach the
            // server late, together with the following one, and the spacing would be lost.
            XFlush(display);
        });
    }
}

} // namespace

// A slot ending in _data supplies the rows for the test it is named after. init() and cleanup()
// run around each row, not just each test, so no row may count on what the one before it left
// behind.
class PopupStripTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void drop_data();
    void drop();
    void enterFromOutside();
    void dropPositions_data();
    void dropPositions();
    void moreArrow_data();
    void moreArrow();
    void stripButtonDraggedOff();
    void rowDragCrossingLeavesList();
    void longListOpensMorePanel_data();
    void longListOpensMorePanel();
    void realDragMovesFirstButton();
};

void PopupStripTest::init()
{
    // The flag is a global that outlives the windows, and two of the tests set it to true. It
    // decides on which side the arrow and the panel are expected.
    bChangeFlag = false;
    useFakeClock(0);
}

void PopupStripTest::cleanup()
{
    // This also runs after a failed check, which returns early from the test. So the clock and any
    // open popups are put back here and not at the end of each test.
    restoreClock();
    // Hiding the active popup makes the one beneath it active, so the loop closes nested popups
    // from the top down and ends at null.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->hide();
}

// An empty "saved" list means that nothing is stored before the mode is entered. An empty
// "expected" list means that the stored count must stay as it was. The strip has two cells to a
// row, so a drop position is twice the row plus the column: the second row's left cell is position
// 2, between pageUp and transPen1.
void PopupStripTest::drop_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QStringList>("expected");
    const QString own = QStringLiteral("application/karvelo");
    const QStringList four {"normalPen1", "pageUp", "transPen1", "pageDown"};
    const QStringList none;
    QTest::newRow("x 40 is the left cell") << 0 << four << own << "undo" << QPoint(40, 10)
                                           << QStringList {"undo", "normalPen1", "pageUp", "transPen1", "pageDown"};
    QTest::newRow("x 41 is the right cell") << 0 << four << own << "undo" << QPoint(41, 10)
                                            << QStringList {"normalPen1", "undo", "pageUp", "transPen1", "pageDown"};
    QTest::newRow("y 44 is the second row") << 0 << four << own << "undo" << QPoint(20, 44)
                                            << QStringList {"normalPen1", "pageUp", "undo", "transPen1", "pageDown"};
    QTest::newRow("y 46 is still the second row")
        << 0 << four << own << "undo" << QPoint(41, 46)
        << QStringList {"normalPen1", "pageUp", "transPen1", "undo", "pageDown"};
    QTest::newRow("below the last cell appends")
        << 0 << four << own << "undo" << QPoint(20, 150)
        << QStringList {"normalPen1", "pageUp", "transPen1", "pageDown", "undo"};
    // The old entry comes out before the position is applied. pageUp, transPen1, pageDown with
    // normalPen1 put in at 1 gives the expected order; inserting first and removing the old entry
    // afterwards would leave the list unchanged.
    QTest::newRow("a listed key moves") << 0 << four << own << "normalPen1" << QPoint(41, 10)
                                        << QStringList {"pageUp", "normalPen1", "transPen1", "pageDown"};
    // Both copies of undo are taken out, which leaves clone alone, and position 1 is then the
    // place after it.
    QTest::newRow("an id twice stays once") << 0 << QStringList {"undo", "clone", "undo"} << own << "undo"
                                            << QPoint(41, 10) << QStringList {"clone", "undo"};
    // Nothing saved: the built-in list, whose 3314 has no button but keeps its place.
    QTest::newRow("control default list")
        << 0 << none << own << "undo" << QPoint(41, 70)
        << QStringList {"normalPen1", "pageUp", "transPen1", "pageDown", "#3314", "undo", "clone"};
    // The stored count has to stay at 0, so writing out even the unchanged default list would fail
    // this row.
    QTest::newRow("a key without id") << 0 << none << own << "noSuchCommand" << QPoint(20, 10) << none;
    QTest::newRow("foreign data") << 0 << none << "text/plain"
                                  << "undo" << QPoint(20, 10) << none;
    QTest::newRow("draw mode") << 2 << QStringList {"arrow", "undo"} << own << "redo" << QPoint(20, 10)
                               << QStringList {"redo", "arrow", "undo"};
    // Window mode is checked against the control list, since only mode 2 selects the draw list.
    QTest::newRow("window mode writes nothing") << 1 << none << own << "undo" << QPoint(20, 10) << none;
}

void PopupStripTest::drop()
{
    QFETCH(int, mode);
    QFETCH(QStringList, saved);
    QFETCH(QString, format);
    QFETCH(QString, key);
    QFETCH(QPoint, point);
    QFETCH(QStringList, expected);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    const bool control = mode != 2;
    // The list is stored before the mode is entered, because that step fills the strip from it.
    // With nothing saved, the mode falls back on its built-in list.
    if (!saved.isEmpty())
        storeList(window.get(), control, idsOf(bar, saved));
    if (mode == 2)
        QVERIFY(bar->toFullscreenMode());
    else if (mode == 1)
        bar->m_pBtnWindowMode->click();
    else
        bar->loadControlModeBtns();
    QEditWidget *strip = bar->m_pEditWidget;
    QMimeData data;
    data.setData(format, DragPayload::write(key));
    // The palette keeps its buttons while the drag still runs: the rebuild waits for its end.
    const QStringList before = buttonNames(bar);
    // Filled right after the drop, inside the drag, so it records the buttons before the drag has
    // returned.
    QStringList during;
    dragFromProgram(bar, [&]() {
        dropOn(strip, point, &data);
        during = buttonNames(bar);
    });
    QCOMPARE(during, before);
    // Lets the postponed rebuild run. Checked any earlier, the strip would still show the old
    // buttons.
    QApplication::processEvents();
    IFloatBarOptions *options = floatBarOptions(window.get());
    const int count = control ? options->getControlCount() : options->getDrawCount();
    if (expected.isEmpty()) {
        QCOMPARE(count, saved.size());
        return;
    }
    QCOMPARE(keysOf(bar, savedList(window.get(), control)), expected);
    // Ids without a button stay in the saved list but are not shown. In the default list row seven
    // entries are saved and six buttons appear.
    QStringList shown;
    for (const QString &name : expected)
        if (!name.startsWith(QLatin1Char('#')))
            shown.append(name);
    QCOMPARE(buttonNames(bar), shown);
}

// The data and format are the ones a valid drop carries, but no drag of the program is running.
// The strip must refuse the event for that reason alone.
void PopupStripTest::enterFromOutside()
{
    auto window = guestWindow();
    QVERIFY(window);
    QMimeData data;
    data.setData(DragPayload::format(), DragPayload::write(QStringLiteral("undo")));
    QDragEnterEvent enter(QPoint(20, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->floatBar()->m_pEditWidget, &enter);
    QVERIFY(!enter.isAccepted());
}

// The position and the line change rows at different heights. At y 45 the line is at 30, and at y
// 46 it is already at 60, while the position still belongs to the second row.
void PopupStripTest::dropPositions_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("line");
    QTest::newRow("40, 10") << QPoint(40, 10) << 0 << QPoint(0, 0);
    QTest::newRow("41, 10") << QPoint(41, 10) << 1 << QPoint(30, 0);
    QTest::newRow("y 44") << QPoint(20, 44) << 2 << QPoint(0, 30);
    QTest::newRow("y 45") << QPoint(20, 45) << 2 << QPoint(0, 30);
    QTest::newRow("y 46") << QPoint(41, 46) << 3 << QPoint(30, 60);
}

// Both functions are static and work from the point alone, so this test needs no window.
void PopupStripTest::dropPositions()
{
    QFETCH(QPoint, point);
    QFETCH(int, position);
    QFETCH(QPoint, line);
    QCOMPARE(QEditWidget::dropPosition(point), position);
    QCOMPARE(QEditWidget::linePosition(point), line);
}

// Ten buttons fit on the strip, so eleven is the smallest count for which the arrow has to open
// the panel.
void PopupStripTest::moreArrow_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("changeFlag");
    QTest::addColumn<bool>("opens");
    QTest::newRow("ten") << 10 << false << false;
    QTest::newRow("eleven, right edge") << 11 << false << true;
    QTest::newRow("eleven, left edge") << 11 << true << true;
}

void PopupStripTest::moreArrow()
{
    QFETCH(int, count);
    QFETCH(bool, changeFlag);
    QFETCH(bool, opens);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    const QStringList keys {
        "undo", "redo", "cut", "copy", "paste", "clone", "delete", "nextPage", "prevPage", "firstPage", "lastPage"};
    storeList(window.get(), true, idsOf(bar, keys.mid(0, count)));
    bar->loadControlModeBtns();
    bChangeFlag = changeFlag;
    QEditWidget *strip = bar->m_pEditWidget;
    // grab() paints the strip at once instead of at the next paint event, so anything that is set
    // while painting is in place before the count is read and the arrow is clicked.
    strip->grab();
    QCOMPARE(strip->m_nSavedCount, count);
    // The arrow sits at the bottom of the strip, in the right half when the flag is set and in the
    // left half otherwise.
    const QPoint arrow(changeFlag ? 55 : 15, strip->height() - 5);
    sendMouse(strip, QEvent::MouseButtonPress, arrow);
    sendMouse(strip, QEvent::MouseButtonRelease, arrow);
    QMoreButtonWidget *more = bar->m_pMoreButtonWidget;
    QCOMPARE(more->isVisible(), opens);
    if (!opens)
        return;
    QVERIFY(bar->m_bPopuShown);
    // The panel's lower edge lines up with the click, unless its top would then be above 1. For
    // example, a click at global y 200 under a panel 330 high gives -130, so the panel opens at 50
    // instead.
    const int top = strip->mapToGlobal(arrow).y() - more->height();
    QCOMPARE(more->pos(), QPoint(changeFlag ? bar->x() + 72 : bar->x() - 180, top < 1 ? 50 : top));
    // Hiding the panel must also clear the palette's flag, or it would go on reporting an open
    // popup.
    more->hide();
    QVERIFY(!bar->m_bPopuShown);
}

// A button that belongs to the strip is removed from the list once its drag has left the strip and
// ended elsewhere. The row drag test sends the strip the same events from another source and
// expects the opposite.
void PopupStripTest::stripButtonDraggedOff()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    storeList(window.get(), true, idsOf(bar, {"undo", "pageUp", "redo"}));
    bar->loadControlModeBtns();
    QEditWidget *strip = bar->m_pEditWidget;
    QDrapButton *button = stripButton(bar, QStringLiteral("pageUp"));
    QVERIFY(button);
    // Over the strip, then away from it; the drag then ends elsewhere.
    DragProbe probe(button, [&]() {
        QMimeData data;
        data.setData(DragPayload::format(), DragPayload::write(QStringLiteral("pageUp")));
        dragOver(strip, QPoint(50, 10), &data);
        leave(strip);
    });
    // The move goes 12 pixels to the right of the press, which is past Qt's default drag distance
    // of 10.
    sendMouse(button, QEvent::MouseButtonPress, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(17, 5), QPointF(button->mapToGlobal(QPoint(17, 5))), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    // sendEvent() comes back only after the whole drag has run inside it, so the probe can be read
    // on the next line.
    QApplication::sendEvent(button, &move);
    QVERIFY(probe.seen.started);
    QApplication::processEvents();
    QCOMPARE(keysOf(bar, savedList(window.get(), true)), QStringList({"undo", "redo"}));
    QCOMPARE(buttonNames(bar), QStringList({"undo", "redo"}));
}

// "open" is in the saved list and is also the key being dragged, but the drag starts at a menu
// row. The strip must tell the two sources apart and not go by the key alone.
void PopupStripTest::rowDragCrossingLeavesList()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    storeList(window.get(), true, idsOf(bar, {"undo", "open", "redo"}));
    bar->loadControlModeBtns();
    QEditWidget *strip = bar->m_pEditWidget;
    QMenuPopu *menu = bar->m_pMenuPopu;
    bar->readLastButton();
    menu->show();
    menu->m_nMouseY = 700;
    menu->showFilePopu();
    QFilePopu *file = menu->m_pFilePopu;
    // The "open" row crosses the strip and is dropped elsewhere.
    DragProbe probe(file, [&]() {
        QMimeData data;
        data.setData(DragPayload::format(), DragPayload::write(QStringLiteral("open")));
        dragOver(strip, QPoint(50, 10), &data);
        leave(strip);
    });
    sendMouse(file, QEvent::MouseButtonPress, QPoint(60, 45));
    // Moves the fake clock, which init() set to 0, one second past the press. The drag then counts
    // as a long hold without the test having to wait.
    fakeNow() = 1000;
    QMouseEvent move(QEvent::MouseMove, QPointF(72, 45), QPointF(file->mapToGlobal(QPoint(72, 45))), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(file, &move);
    QVERIFY(probe.seen.started);
    // A plain click on the strip's free area afterwards.
    const QPoint free(65, strip->height() - 2);
    // If the crossing had left a pending removal behind, this click could set it off, so the list
    // is compared only after it.
    sendMouse(strip, QEvent::MouseButtonPress, free);
    sendMouse(strip, QEvent::MouseButtonRelease, free);
    QApplication::processEvents();
    QCOMPARE(keysOf(bar, savedList(window.get(), true)), QStringList({"undo", "open", "redo"}));
}

void PopupStripTest::longListOpensMorePanel_data()
{
    QTest::addColumn<bool>("byHand");
    QTest::addColumn<int>("written");
    QTest::newRow("through the options") << false << 256;
    // The options file as a person may have edited it, read at the login.
    QTest::newRow("hand-written file") << true << 256;
    QTest::newRow("hand-written file past the limit") << true << 300;
}

// A draw list as long as the options manager keeps: known ids repeated and unknown ones among them.
void PopupStripTest::longListOpensMorePanel()
{
    QFETCH(bool, byHand);
    QFETCH(int, written);
    QList<unsigned int> ids;
    // The ids run from 3300 to 3469 and then start again, as 3470 maps back to 3300. Of 256 ids,
    // the last 86 are repeats.
    for (unsigned int id = 3300; ids.size() < written; ++id)
        ids.append(3300 + (id - 3300) % 170);
    WindowPtr window;
    if (byHand) {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Users/Guest");
        QVERIFY(QDir().mkpath(folder));
        QByteArray buttons;
        for (unsigned int id : std::as_const(ids))
            buttons += "<button id=\"" + QByteArray::number(id) + "\"/>";
        QFile file(folder + QStringLiteral("/Options.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(
                    "<?xml version='1.0'?>\n<options><floatBar><draw0>" + buttons + "</draw0></floatBar></options>\n")
            > 0);
        // Closing flushes QFile's buffer, so the login further down reads the complete file.
        file.close();
        // The expected warning must be registered before the load that prints it. QtTest also
        // fails the test if the message never comes, so it is registered only for the row that
        // exceeds the limit.
        if (written > 256)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Options file .* impossible values")));
        // Logged in without the fixture's reset, which would store the default lists over the file's.
        window.reset(new MainWindow);
        QVERIFY(window->init());
        QCOMPARE(window->drawFacade()->load(QStringLiteral("Guest"), QString()), 0);
        bChangeFlag = false;
        window->userLoaded();
        // Only the first 256 ids survive the reading: a file with 300 loses its last 44, and one
        // with 256 is unchanged.
        ids = ids.mid(0, 256);
        QCOMPARE(savedList(window.get(), false), ids);
    } else {
        window = guestWindow();
        QVERIFY(window);
        storeList(window.get(), false, ids);
    }
    QFloatToolBar *bar = window->floatBar();
    QVERIFY(bar->toFullscreenMode());
    // Repeated ids are counted each time they occur, because every occurrence of a known id gets a
    // button of its own. Unknown ids get none.
    int known = 0;
    for (unsigned int id : ids)
        known += bar->m_mapButtonInfo.contains(id) ? 1 : 0;
    QCOMPARE(bar->m_vecBtn.size(), known);
    // The first ten buttons stay on the strip and the panel lists the rest.
    QCOMPARE(bar->m_listMoreTip.size(), known - 10);
    // Set before the strip is painted, so that the arrow is on the right, at x 55.
    bChangeFlag = true;
    QEditWidget *strip = bar->m_pEditWidget;
    strip->grab();
    const QPoint arrow(55, strip->height() - 5);
    sendMouse(strip, QEvent::MouseButtonPress, arrow);
    sendMouse(strip, QEvent::MouseButtonRelease, arrow);
    QMoreButtonWidget *more = bar->m_pMoreButtonWidget;
    QVERIFY(more->isVisible());
    // Taller than the room above the arrow: it opens at 50 on this side too.
    QCOMPARE(more->y(), 50);
    more->grab();
    // Points 10 pixels into the last row of the panel. With 100 known ids there are 90 rows, so
    // the last has index 89, starts at 2670 and is hovered at 2680.
    hover(more, QPoint(60, 30 * (known - 11) + 10));
    QCOMPARE(more->m_rectHover, QRect(0, 30 * (known - 11), 180, 30));
    more->hide();
}

void PopupStripTest::realDragMovesFirstButton()
{
    // The pointer events come from the X server in real time, so the fake clock from init() must
    // not be in force.
    restoreClock();
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    storeList(window.get(), true, idsOf(bar, {"pageUp", "pageDown", "undo", "redo"}));
    bar->loadControlModeBtns();
    bar->move(600, 300);
    // The server handles the move later. The points below are taken in global coordinates, so the
    // palette must have arrived before they are computed.
    QTRY_COMPARE(bar->pos(), QPoint(600, 300));
    bar->raise();
    QEditWidget *strip = bar->m_pEditWidget;
    QDrapButton *first = stripButton(bar, QStringLiteral("pageUp"));
    QVERIFY(first);
    const QPoint from = first->mapToGlobal(QPoint(12, 12));
    // The fourth cell: second row, right column.
    const QPoint to = strip->mapToGlobal(QPoint(55, 45));
    const QPoint press(1, -1);
    const QPoint release(0, -1);
    // Short moves after the press start the drag near the button, and the longer ones then carry
    // it to the target. The target is sent twice so that the pointer rests there before the
    // release.
    xtestSteps({from, press, from + QPoint(5, 0), from + QPoint(10, 0), from + QPoint(15, 0), from + QPoint(20, 10),
        (from + to) / 2, to - QPoint(2, 2), to, to, release});
    // Dropped on the strip: the list is rebuilt once the drag has returned, and the button that
    // was dragged is gone by then.
    QTRY_COMPARE_WITH_TIMEOUT(
        keysOf(bar, savedList(window.get(), true)), QStringList({"pageDown", "undo", "redo", "pageUp"}), 5000);
    // The saved list can be right before the buttons have been rebuilt, so they get a wait of
    // their own.
    QTRY_COMPARE(buttonNames(bar), QStringList({"pageDown", "undo", "redo", "pageUp"}));
    // Index 3 is the second row's right cell.
    QCOMPARE(bar->m_vecBtn.at(3)->geometry(), QRect(40, 35, 24, 24));
}

int main(int argc, char **argv)
{
    int rc = 0;
    // When this returns true the run is already over and rc holds its result, so no application
    // object is created here.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, plugins()))
        return rc;
    QMyApplication app(argc, argv);
    // Registers the resources by hand, which is needed when they are linked in from a static
    // library.
    Q_INIT_RESOURCE(shell);
    app.init(QStringLiteral("KARVELO-Linux-KARVELO"));
    app.initialize(true);
    PopupStripTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_popupstrip.moc"
