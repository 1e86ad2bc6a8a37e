// The palette's own pointer handling on the main window under a real X server: the title
// gesture, the side it docks at, the menu with its last-used buttons, and its painting.
#include "palettefixture.h"
#include "privateappfolder.h"
#include "qlinestyle.h"
#include "qlinewidth.h"
#include "qmyapplication.h"
#include "qopacity.h"
#include "qselectcolor.h"

#include <QColorDialog>
#include <QPainter>
#include <QScreen>

using namespace PaletteFixture;

namespace {

// The left button is the default, so a move sent without naming a button counts as a drag with the
// left one held.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)),
        type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A move to a screen point, given relative to the palette's top-left corner at the press.
void sendMoveTo(QWidget *widget, QPoint global)
{
    // The local position is worked out from the screen point at the time of sending, so it stays
    // right after an earlier move has shifted the palette.
    QMouseEvent event(QEvent::MouseMove, QPointF(widget->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A float-bar group whose used list and count the test sets, as a hand-edited options file
// may leave them.
class FakeFloatBarOptions : public IFloatBarOptions
{
public:
    // The ids that readUsedList() turns into records, in this order. Unknown and repeated ids are
    // allowed.
    QList<unsigned int> used;
    // Reported by getUsedCount() on its own. It is not derived from the list, so a test has to set
    // both.
    int count = 0;
    // The control and draw groups report nothing and accept any write; only the used group carries
    // test data.
    int getControlCount() override { return 0; }
    int readControlList(QList<tagFLOATBTNINFO *> &) override { return 0; }
    bool writeControlList(const QList<tagFLOATBTNINFO *> &, bool) override { return true; }
    int getDrawCount() override { return 0; }
    int readDrawList(QList<tagFLOATBTNINFO *> &) override { return 0; }
    bool writeDrawList(const QList<tagFLOATBTNINFO *> &, bool) override { return true; }
    int getUsedCount() override { return count; }
    int readUsedList(QList<tagFLOATBTNINFO *> &list, bool) override
    {
        // Appends to the caller's list without clearing it, and returns the number of ids, not the
        // separate count.
        list.append(records(used));
        return int(used.size());
    }
    bool addUsedButton(tagFLOATBTNINFO *button, bool) override
    {
        // The fake keeps no records, so it deletes the one it is handed and reports success.
        delete button;
        return true;
    }
    bool setUserLevel(int, bool) override { return true; }
    bool resetControlList() override { return true; }
    bool resetDrawList() override { return true; }
};

} // namespace

class PaletteMouseTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void titleGesture_data();
    void titleGesture();
    void foldHeights_data();
    void foldHeights();
    void closeArea();
    void side_data();
    void side();
    void changeSideClick();
    void menuAndLastButtons_data();
    void menuAndLastButtons();
    void menuTwiceLeavesOneSet();
    void releaseCarriesUserLevel();
    void hoverAcrossRebuild();
    void painting_data();
    void painting();
    void pickerPlacement_data();
    void pickerPlacement();
    void backgroundEndsOnEsc();
    void paletteAboveFullScreenView();
    void pickersApplyToSelection_data();
    void pickersApplyToSelection();
    void colourMoreDialog_data();
    void colourMoreDialog();
};

// Qt Test calls this before each test function and again before each data row. bChangeFlag is
// global and outlives the window, so a row that left it set would otherwise decide the next one's
// side.
void PaletteMouseTest::init()
{
    bChangeFlag = false;
}

void PaletteMouseTest::titleGesture_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("moveBy");
    QTest::addColumn<QPoint>("expectedPos");
    QTest::addColumn<bool>("folded");
    // The palette starts at (600, 300), 73 x 255, on a 1280 x 1024 screen.
    QTest::newRow("click folds") << QPoint(10, 10) << int(Qt::LeftButton) << QPoint(0, 0) << QPoint(600, 300) << true;
    // The offsets add up to 10 + 9 = 19, one short of a drag, so the palette stays put and the
    // release still counts as a click. The next row adds up to 20 and moves it.
    QTest::newRow("19 stays and folds") << QPoint(10, 10) << int(Qt::LeftButton) << QPoint(10, 9) << QPoint(600, 300)
                                        << true;
    QTest::newRow("20 drags") << QPoint(10, 10) << int(Qt::LeftButton) << QPoint(10, 10) << QPoint(610, 310) << false;
    QTest::newRow("right press arms nothing")
        << QPoint(10, 10) << int(Qt::RightButton) << QPoint(50, 50) << QPoint(600, 300) << false;
    // The title is the 25 pixels that remain when folded, so a press at y 40 starts neither a drag
    // nor a fold.
    QTest::newRow("press below the title")
        << QPoint(10, 40) << int(Qt::LeftButton) << QPoint(50, 50) << QPoint(600, 300) << false;
    // The palette must stay wholly on the screen, so its largest x is 1280 - 73 = 1207. The bottom
    // row follows the same rule with 1024 - 255 = 769.
    QTest::newRow("clamped right") << QPoint(10, 10) << int(Qt::LeftButton) << QPoint(2000, 0) << QPoint(1207, 300)
                                   << false;
    QTest::newRow("clamped left") << QPoint(10, 10) << int(Qt::LeftButton) << QPoint(-2000, 0) << QPoint(0, 300)
                                  << false;
    QTest::newRow("clamped top") << QPoint(10, 10) << int(Qt::LeftButton) << QPoint(0, -2000) << QPoint(600, 0)
                                 << false;
    QTest::newRow("clamped bottom") << QPoint(10, 10) << int(Qt::LeftButton) << QPoint(0, 2000)
                                    << QPoint(600, 1024 - 255) << false;
}

void PaletteMouseTest::titleGesture()
{
    QFETCH(QPoint, press);
    QFETCH(int, button);
    QFETCH(QPoint, moveBy);
    QFETCH(QPoint, expectedPos);
    QFETCH(bool, folded);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->move(600, 300);
    // The X server carries out the move in its own time, so the test waits for the position before
    // deriving screen points from it.
    QTRY_COMPARE(bar->pos(), QPoint(600, 300));
    // Taken before the press, because a drag shifts the palette and the same local point would
    // then map elsewhere on the screen.
    const QPoint global = bar->mapToGlobal(press);
    sendMouse(bar, QEvent::MouseButtonPress, press, Qt::MouseButton(button));
    // The click row sends this move too, with a distance of zero, so a move event alone must not
    // cancel the click.
    sendMoveTo(bar, global + moveBy);
    QCOMPARE(bar->pos(), expectedPos);
    // The release lands where the pointer is, in palette coordinates.
    sendMouse(bar, QEvent::MouseButtonRelease, bar->mapFromGlobal(global + moveBy), Qt::MouseButton(button));
    QCOMPARE(bar->m_bFolded, folded);
    QCOMPARE(bar->height(), folded ? 25 : 255);
    // Both gesture flags must be down after any release, whichever button it was and whether the
    // gesture became a drag, a fold or nothing. A flag left up would let the next move carry on
    // the old gesture.
    QVERIFY(!bar->m_bTitlePressed);
    QVERIFY(!bar->m_bTitleClick);
}

void PaletteMouseTest::foldHeights_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<int>("height");
    QTest::newRow("control") << false << 255;
    QTest::newRow("full screen") << true << 385;
}

void PaletteMouseTest::foldHeights()
{
    QFETCH(bool, fullScreen);
    QFETCH(int, height);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    // Switching the mode changes the strip and with it the height the palette has to return to
    // after a fold.
    if (fullScreen)
        bar->m_pBtnFullScreenMode->click();
    QTRY_COMPARE(bar->height(), height);
    // The first click folds to 25 and the second must bring back the height of the current mode,
    // 385 in full screen and not the 255 of the control mode.
    for (int i = 0; i < 2; ++i) {
        sendMouse(bar, QEvent::MouseButtonPress, QPoint(10, 10));
        sendMouse(bar, QEvent::MouseButtonRelease, QPoint(10, 10));
        QCOMPARE(bar->height(), i == 0 ? 25 : height);
    }
    // Folded, the menu area opens nothing and leaves the shown flag alone.
    sendMouse(bar, QEvent::MouseButtonPress, QPoint(10, 10));
    // After two toggles the palette is open, so this third click folds it again.
    sendMouse(bar, QEvent::MouseButtonRelease, QPoint(10, 10));
    QVERIFY(bar->m_bFolded);
    // Raised by hand, so that a handler which wrongly clears it would show.
    bar->m_bPopuShown = true;
    // The menu area is placed from the height, at height - 32. Folded, that is 25 - 32 = -7, so y
    // -2 lies inside it although it is above the palette.
    sendMouse(bar, QEvent::MouseButtonRelease, QPoint(10, 25 - 32 + 5));
    QVERIFY(!bar->m_pMenuPopu->isVisible());
    QVERIFY(bar->m_bPopuShown);
}

void PaletteMouseTest::closeArea()
{
    auto window = guestWindow();
    QVERIFY(window);
    // Guarded pointers turn null when their object is deleted, so the test can watch the popup go
    // without touching freed memory.
    QPointer<QFloatToolBar> bar = window->floatBar();
    QPointer<QMenuPopu> menu = bar->m_pMenuPopu;
    // x 55 is in the title strip too, but there the press itself closes the palette; it does not
    // wait for a release as the fold does.
    sendMouse(bar, QEvent::MouseButtonPress, QPoint(55, 10));
    QVERIFY(bar->isClosed());
    // The release of the same click must leave the dropped menu popup alone.
    sendMouse(bar, QEvent::MouseButtonRelease, QPoint(55, 10));
    // A move on the closed palette has to be harmless as well, since pointer events can still
    // arrive before the objects are gone.
    sendMoveTo(bar, QPoint(700, 700));
    QTRY_VERIFY(menu.isNull());
}

void PaletteMouseTest::side_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<QRect>("button");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("hotX");
    // M = (1280 - 73) / 2 = 603.
    QTest::newRow("0") << 0 << QRect(1262, 512, 18, 18) << true << 24;
    QTest::newRow("602") << 602 << QRect(1262, 512, 18, 18) << true << 24;
    // Exactly at M neither side wins, so the button keeps its starting geometry of 21 x 21 and the
    // flag stays as init() left it. One pixel less, 602, already counts as left.
    QTest::newRow("603 keeps") << 603 << QRect(0, 512, 21, 21) << false << 0;
    QTest::newRow("620") << 620 << QRect(0, 512, 18, 18) << false << 0;
    QTest::newRow("640") << 640 << QRect(0, 512, 18, 18) << false << 0;
    QTest::newRow("1207") << 1207 << QRect(0, 512, 18, 18) << false << 0;
}

void PaletteMouseTest::side()
{
    QFETCH(int, x);
    QFETCH(QRect, button);
    QFETCH(bool, flag);
    QFETCH(int, hotX);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->move(x, 300);
    QTRY_COMPARE(bar->pos(), QPoint(x, 300));
    // A move over the palette's body, clear of the title, lets it work out its side for the new
    // place before the checks.
    sendMoveTo(bar, bar->mapToGlobal(QPoint(30, 150)));
    QCOMPARE(bar->m_pBtnChangeSide->geometry(), button);
    QCOMPARE(bChangeFlag, flag);
    // The menu area moves with the side but keeps its size, and it hangs 32 above the palette's
    // foot, so it follows the height of the mode.
    QCOMPARE(bar->menuHotArea(), QRect(hotX, bar->height() - 32, 44, 15));
    // The menu opens towards the screen's middle, its column on the palette's.
    sendMouse(bar, QEvent::MouseButtonRelease, bar->menuHotArea().center());
    QTRY_VERIFY(bar->m_pMenuPopu->isVisible());
    // Menu and palette share one column. On the left at x 0 the menu starts at 0 + 73 - 1 = 72; on
    // the right at 1207 a menu 200 wide starts at 1207 - 200 + 1 = 1008.
    const int menuX = flag ? x + 73 - 1 : x - bar->m_pMenuPopu->width() + 1;
    QCOMPARE(bar->m_pMenuPopu->x(), menuX);
    bar->m_pMenuPopu->hide();
}

void PaletteMouseTest::changeSideClick()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    // Waits for the starting place at the right edge, which the second click has to restore.
    QTRY_COMPARE(bar->pos(), QPoint(1207, 412));
    QSignalSpy clicked(bar->m_pBtnChangeSide, &QPushButton::clicked);
    bar->m_pBtnChangeSide->click();
    // The palette jumps to the opposite edge at the same height, while the button goes to the edge
    // the palette has left.
    QCOMPARE(bar->pos(), QPoint(0, 412));
    QCOMPARE(bar->m_pBtnChangeSide->geometry(), QRect(1262, 512, 18, 18));
    QVERIFY(bChangeFlag);
    // The pointer is carried along to (5, 412 + 110), that is (5, 522) on the screen. The test
    // polls, as the new position is reported by the X server.
    QTRY_COMPARE(QCursor::pos(), bar->mapToGlobal(QPoint(5, 110)));
    QCOMPARE(bar->size(), QSize(73, 255));
    bar->m_pBtnChangeSide->click();
    QCOMPARE(bar->pos(), QPoint(1207, 412));
    QCOMPARE(bar->m_pBtnChangeSide->geometry(), QRect(0, 512, 18, 18));
    QVERIFY(!bChangeFlag);
    // One signal for each click() call; a slot that clicked the button again would raise the
    // count.
    QCOMPARE(clicked.count(), 2);
}

void PaletteMouseTest::menuAndLastButtons_data()
{
    QTest::addColumn<QList<unsigned int>>("used");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QSize>("menuSize");
    // Catalogue ids 3320 "new", 3321 "open", 3322 "save"; 9999 has no entry.
    QTest::newRow("three") << QList<unsigned int> {3320, 3321, 3322} << 3 << false
                           << QStringList {"new", "open", "save"} << QSize(200, 300);
    QTest::newRow("three full screen") << QList<unsigned int> {3320, 3321, 3322} << 3 << true
                                       << QStringList {"new", "open", "save"} << QSize(200, 390);
    // The unknown id leaves no gap between the buttons, but the height still allows for three
    // entries and stays at 300.
    QTest::newRow("unknown closes up") << QList<unsigned int> {3320, 9999, 3322} << 3 << false
                                       << QStringList {"new", "save"} << QSize(200, 300);
    // A repeated id gets one button, at its first place, and again the height counts all three
    // entries.
    QTest::newRow("twice shows once") << QList<unsigned int> {3320, 3320, 3322} << 3 << false
                                      << QStringList {"new", "save"} << QSize(200, 300);
    QTest::newRow("empty") << QList<unsigned int> {} << 0 << false << QStringList {} << QSize(200, 210);
}

void PaletteMouseTest::menuAndLastButtons()
{
    QFETCH(QList<unsigned int>, used);
    QFETCH(int, count);
    QFETCH(bool, fullScreen);
    QFETCH(QStringList, names);
    QFETCH(QSize, menuSize);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    if (fullScreen)
        bar->m_pBtnFullScreenMode->click();
    FakeFloatBarOptions fake;
    fake.used = used;
    fake.count = count;
    // The real options are kept aside because the fake lives on this function's stack and is
    // destroyed before the window.
    IFloatBarOptions *real = bar->m_pFloatBarOptions;
    bar->m_pFloatBarOptions = &fake;
    // Low enough on the screen for the menu, up to 390 high, to open upwards from the pointer
    // without reaching the top.
    bar->move(1207, 600);
    QTRY_COMPARE(bar->pos(), QPoint(1207, 600));
    sendMouse(bar, QEvent::MouseButtonRelease, bar->menuHotArea().center());
    // Put back straight after the release, as the menu has read the list by then. A failed check
    // further down returns at once and would otherwise leave the palette pointing at the destroyed
    // fake.
    bar->m_pFloatBarOptions = real;
    QTRY_VERIFY(bar->m_pMenuPopu->isVisible());
    QStringList shown;
    QList<int> tops;
    for (const QPushButton *button : bar->m_vecLastBtn) {
        shown.append(button->objectName());
        tops.append(button->y());
        // The buttons must be children of the menu's used widget, because their y positions are
        // relative to it.
        QCOMPARE(button->parentWidget(), bar->m_pMenuPopu->m_usedWidget);
        QVERIFY(button->isCheckable());
    }
    QCOMPARE(shown, names);
    QList<int> expectedTops;
    // The tops are 33, 63 and 93 for three buttons. With the unknown id dropped, "save" has to sit
    // at 63 and not at 93.
    for (int k = 0; k < names.size(); ++k)
        expectedTops.append(33 + 30 * k);
    QCOMPARE(tops, expectedTops);
    // Tips and buttons are parallel lists, so a skipped entry must be missing from both.
    QCOMPARE(bar->m_listLastTip.size(), names.size());
    QCOMPARE(bar->m_pMenuPopu->size(), menuSize);
    // The records are needed only while the buttons are built; none may stay behind for the next
    // opening.
    QVERIFY(bar->m_listLastBtnInfo.isEmpty());
    // The menu's foot at the pointer.
    QCOMPARE(bar->m_pMenuPopu->y(), bar->m_nMouseY - menuSize.height());
}

void PaletteMouseTest::menuTwiceLeavesOneSet()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    FakeFloatBarOptions fake;
    fake.used = {3320};
    fake.count = 1;
    IFloatBarOptions *real = bar->m_pFloatBarOptions;
    bar->m_pFloatBarOptions = &fake;
    // A release near the top of the screen opens the menu at y 50.
    bar->move(1207, 0);
    // From here the menu area's centre is at y 255 - 32 + 7 = 230. One entry makes the menu 240
    // high, so with its foot at the pointer it would start at -10, above the screen.
    QTRY_COMPARE(bar->pos(), QPoint(1207, 0));
    // Hiding the menu in between makes the second release open it anew and build its buttons a
    // second time.
    for (int i = 0; i < 2; ++i) {
        sendMouse(bar, QEvent::MouseButtonRelease, bar->menuHotArea().center());
        bar->m_pMenuPopu->hide();
    }
    bar->m_pFloatBarOptions = real;
    // Counts the real children and not just the palette's list, since an old button could have
    // left the list and still be shown. The test runs no event loop first, so the old one must
    // already be gone.
    QCOMPARE(bar->m_pMenuPopu->m_usedWidget->findChildren<QPushButton *>().size(), 1);
    QCOMPARE(bar->m_vecLastBtn.size(), 1);
    QCOMPARE(bar->m_pMenuPopu->y(), 50);
}

void PaletteMouseTest::releaseCarriesUserLevel()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    // Hover rectangles are planted in both popups, so that the reset to an empty rectangle can be
    // seen.
    bar->m_pMenuPopu->m_rectHover = QRect(0, 30, 180, 30);
    bar->m_pMenuPopu->m_usedWidget->m_rectHover = QRect(0, 30, 180, 30);
    QVERIFY(floatBarOptions(window.get())->setUserLevel(1, true));
    // This point is neither in the title nor in the menu area, so an ordinary release on the body
    // is enough to pass the level on.
    sendMouse(bar, QEvent::MouseButtonRelease, QPoint(30, 150));
    QCOMPARE(bar->m_pMenuPopu->m_nUserLevel, 1);
    QCOMPARE(bar->m_pMenuPopu->m_rectHover, QRect(0, 0, 0, 0));
    QCOMPARE(bar->m_pMenuPopu->m_usedWidget->m_rectHover, QRect(0, 0, 0, 0));
    // Sets the level back to 0, so that this test does not leave its own value in the options.
    QVERIFY(floatBarOptions(window.get())->setUserLevel(0, true));
}

void PaletteMouseTest::hoverAcrossRebuild()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QPushButton *restore = bar->m_pBtnRestore;
    // Translates a point inside the button into palette coordinates, because the move is sent to
    // the palette and not to the button.
    const QPoint over = restore->mapTo(bar, QPoint(5, 5));
    // Only a button under the pointer of the palette itself is raised; the strip buttons take
    // their own events.
    sendMoveTo(bar, bar->mapToGlobal(over));
    QVERIFY(!restore->isFlat());
    QCOMPARE(bar->m_pBtnHover.data(), restore);
    // The title holds no such button, so moving there must lower the one raised before.
    sendMoveTo(bar, bar->mapToGlobal(QPoint(30, 10)));
    QVERIFY(restore->isFlat());
    // A hovered strip button that a mode switch drops leaves no dangling hover.
    QDrapButton *strip = bar->m_vecBtn.value(0);
    QVERIFY(strip);
    // Set by hand, because the palette's own moves do not raise a strip button.
    bar->m_pBtnHover = strip;
    bar->m_pBtnFullScreenMode->click();
    // The hover pointer clears itself when its button is deleted. The wait gives the event loop
    // time for a deletion that is put off.
    QTRY_VERIFY(bar->m_pBtnHover.isNull());
    // The next move has to cope with a hover that has become null, where it would normally lower
    // the old button.
    sendMoveTo(bar, bar->mapToGlobal(QPoint(30, 10)));
}

void PaletteMouseTest::painting_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("folded");
    QTest::addColumn<int>("x");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<int>("menuImageX");
    // The lines are the y positions that must show a separator. At height 255 these are 90 and
    // 190; 120, which is 255 - 135, is probed as well and must be empty.
    QTest::newRow("control") << false << false << 1207 << QList<int> {90, 255 - 65} << 0;
    QTest::newRow("full screen") << true << false << 1207 << QList<int> {90, 385 - 135, 385 - 65} << 0;
    // On the left half the menu picture moves to x 24, towards the middle of the screen, as the
    // menu area does.
    QTest::newRow("left half") << false << false << 10 << QList<int> {90, 255 - 65} << 24;
    // Folded there is nothing below the title: no separators, and -1 means that no menu picture is
    // looked for.
    QTest::newRow("folded") << false << true << 1207 << QList<int> {} << -1;
}

void PaletteMouseTest::painting()
{
    QFETCH(bool, fullScreen);
    QFETCH(bool, folded);
    QFETCH(int, x);
    QFETCH(QList<int>, lines);
    QFETCH(int, menuImageX);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    if (fullScreen)
        bar->m_pBtnFullScreenMode->click();
    bar->move(x, 100);
    QTRY_COMPARE(bar->pos(), QPoint(x, 100));
    if (folded) {
        sendMouse(bar, QEvent::MouseButtonPress, QPoint(10, 10));
        sendMouse(bar, QEvent::MouseButtonRelease, QPoint(10, 10));
    }
    // grab() has the widget paint itself into a pixmap, so another window lying over the palette
    // cannot disturb the probes.
    const QImage image = bar->grab().toImage();
    const QColor frame(197, 128, 39);
    // Each channel may be less than 40 off, so a red from 158 to 236 passes. This keeps the check
    // from depending on the exact blend at a line's edge.
    auto isFrame = [&image, &frame](int px, int py) {
        const QColor c = image.pixelColor(px, py);
        return qAbs(c.red() - frame.red()) < 40 && qAbs(c.green() - frame.green()) < 40
            && qAbs(c.blue() - frame.blue()) < 40;
    };
    const int h = bar->height();
    QCOMPARE(h, folded ? 25 : fullScreen ? 385 : 255);
    // Separators run from x 10 to 63; probe the middle, clear of the buttons.
    for (int y : {90, h - 135, h - 65}) {
        // Leaves out the title and rows outside the image. Folded, h is 25 and the three values
        // are 90, -110 and -40, so none is probed.
        if (y <= 25 || y >= h)
            continue;
        // Works in both directions: a separator that should be absent fails the test just like one
        // that is missing.
        QCOMPARE(isFrame(36, y), lines.contains(y));
    }
    // The title picture at the top, the menu picture's frame at the side facing the middle.
    if (!folded)
        QVERIFY(!isFrame(36, 40));
    if (menuImageX >= 0) {
        // At height 255 a picture at x 0 is probed at (10, 223) for the frame and at (26, 230) for
        // its absence. At x 24 the points are (34, 223) and (2, 230).
        QVERIFY(isFrame(menuImageX + 10, h - 32));
        QVERIFY(!isFrame((menuImageX == 0 ? 24 : 0) + 2, h - 32 + 7));
    }
}

void PaletteMouseTest::pickerPlacement_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<bool>("rightSide");
    QTest::addColumn<QPoint>("place");
    // The palette at (500, 100), 73 wide: opening left, the picker's right edge touches it;
    // opening right, its first column lies on the palette's last one.
    QTest::newRow("opacity left") << "opacity" << false << QPoint(385, 255);
    QTest::newRow("opacity right") << "opacity" << true << QPoint(572, 255);
    QTest::newRow("width left") << "width" << false << QPoint(350, 280);
    QTest::newRow("width right") << "width" << true << QPoint(572, 280);
    // An x of -1 marks a picker whose width depends on its state; the test fills in the value once
    // the dialog is shown.
    QTest::newRow("style left") << "style" << false << QPoint(-1, 255);
    QTest::newRow("style right") << "style" << true << QPoint(572, 255);
    QTest::newRow("colour left") << "colour" << false << QPoint(-1, 255);
    QTest::newRow("colour right") << "colour" << true << QPoint(572, 255);
}

void PaletteMouseTest::pickerPlacement()
{
    QFETCH(QString, picker);
    QFETCH(bool, rightSide);
    QFETCH(QPoint, place);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->m_pBtnFullScreenMode->click();
    QTRY_VERIFY(bar->isVisible());
    bar->move(500, 100);
    QTRY_COMPARE(bar->pos(), QPoint(500, 100));
    // The side is set directly, because the palette stays at x 500 for both directions and no
    // pointer move is sent that would work it out again.
    bChangeFlag = rightSide;
    QWidget *dialog = nullptr;
    if (picker == QLatin1String("opacity")) {
        bar->showOpacity();
        dialog = window->opacityPicker();
    } else if (picker == QLatin1String("width")) {
        bar->showLineWidth();
        dialog = window->lineWidthPicker();
    } else if (picker == QLatin1String("style")) {
        bar->showLineStyle();
        dialog = window->lineStylePicker();
        // The style picker has two layouts, with and without caps, and its size has to match the
        // one in use.
        QCOMPARE(dialog->size(), window->lineStylePicker()->m_bCaps ? QSize(225, 155) : QSize(100, 155));
    } else {
        bar->showSelectColor();
        dialog = window->selectColor();
        QCOMPARE(dialog->size(), window->selectColor()->m_bFillEnable ? QSize(300, 155) : QSize(140, 140));
    }
    QVERIFY(dialog->isVisible());
    // Works out the left-opening x from the actual width: a style picker 225 wide goes to 275, one
    // 100 wide to 400.
    if (place.x() < 0)
        place.setX(500 - dialog->width());
    QCOMPARE(dialog->pos(), place);
    dialog->hide();
    // Clears the global flag. If a check above fails and returns early, init() does the same
    // before the next row.
    bChangeFlag = false;
}

void PaletteMouseTest::backgroundEndsOnEsc()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->m_pBtnFullScreenMode->click();
    QTRY_VERIFY(bar->isVisible());
    // Finds the command by its key, so the test does not depend on where the strip places it.
    KeyButton background(bar, QStringLiteral("background"));
    background.click();
    QSelectColor *picker = window->selectColor();
    QTRY_VERIFY(picker->isVisible());
    // One flag: the palette's command, the picker and the window's setColor() share it.
    QVERIFY(window->isPickBgColor());
    QVERIFY(bar->pickBgColor());
    // While the background is being picked, the picker must not offer its fill part, as there is a
    // single colour to choose.
    QVERIFY(!picker->m_bFillEnable);
    // Sent straight to the picker, so the result does not depend on which window holds the
    // keyboard focus.
    QTest::keyClick(picker, Qt::Key_Escape);
    QTRY_VERIFY(!picker->isVisible());
    // Cancelling must drop the flag too. Left set, it would outlive the picker and still mark the
    // next colour as one for the background.
    QVERIFY(!window->isPickBgColor());
}

// Without a window manager the screen shows the palette, not the view under it.
void PaletteMouseTest::paletteAboveFullScreenView()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->m_pBtnFullScreenMode->click();
    QTRY_VERIFY(window->fullScreenView() && window->fullScreenView()->isVisible());
    // Another entry shows the view again, as the restack of a compositing check does.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "slotToFullscreenMode", Qt::DirectConnection));
    QTRY_VERIFY(bar->isVisible());
    // What the palette paints by itself serves as the reference for what the screen should show at
    // the same points.
    const QImage own = bar->grab().toImage();
    QScreen *screen = QGuiApplication::primaryScreen();
    const QList<QPoint> probes {{20, 8}, {60, 10}, {1, 100}};
    QTRY_VERIFY_WITH_TIMEOUT(
        [&]() {
            // Window 0 is the whole screen, so the picture holds whatever lies on top. The lambda
            // takes a new one at each poll, because the server may still be restacking or
            // painting.
            const QImage root = screen->grabWindow(0).toImage();
            for (const QPoint &probe : probes)
                if (root.pixelColor(bar->mapToGlobal(probe)) != own.pixelColor(probe))
                    return false;
            return true;
        }(),
        5000);
}

void PaletteMouseTest::pickersApplyToSelection_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QPoint>("press");
    QTest::newRow("width 10") << "width" << QPoint(60, 80);
    // The point is a placeholder: the test asks the picker for the swatch's centre, which depends
    // on its layout.
    QTest::newRow("pen swatch red") << "colour" << QPoint(-1, -1);
}

// A choice reaches the engine through the main window's applying slot.
void PaletteMouseTest::pickersApplyToSelection()
{
    QFETCH(QString, picker);
    QFETCH(QPoint, press);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->m_pBtnFullScreenMode->click();
    QTRY_VERIFY(bar->isVisible());
    IDrawFacade *facade = window->drawFacade();
    IUpdateFacade *state = window->updateFacade();
    // Two strokes are drawn and then selected, because the pickers' choice has to act on existing
    // graphics and not just on the next stroke.
    facade->selectPen(QStringLiteral("normalpen"));
    stroke(facade, QPointF(100, 100));
    stroke(facade, QPointF(300, 200));
    facade->doSelectAll();
    QVERIFY(state->isGraphicsInFocus());
    QWidget *dialog = nullptr;
    if (picker == QLatin1String("width")) {
        bar->showLineWidth();
        dialog = window->lineWidthPicker();
    } else {
        bar->showSelectColor();
        dialog = window->selectColor();
        // The first argument asks for the pen's swatches, and index 12 is the red that the last
        // comparison expects.
        press = window->selectColor()->swatchCentre(false, 12);
    }
    QTRY_VERIFY(dialog->isVisible());
    // The press alone makes the choice and closes the picker; no release is sent.
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(press), QPointF(dialog->mapToGlobal(press)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog, &event);
    QVERIFY(!dialog->isVisible());
    if (picker == QLatin1String("width"))
        QCOMPARE(state->getCurPenWidth(), 10.0f);
    else
        QCOMPARE(state->getCurPenColor(), QColor(Qt::red));
    // The choice is an undoable step.
    QVERIFY(state->isCanUndo());
}

void PaletteMouseTest::colourMoreDialog_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
}

// "More..." opens the colour dialog on the pen's colour over the full-screen view; a cancel
// applies nothing.
void PaletteMouseTest::colourMoreDialog()
{
    QFETCH(bool, choose);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->m_pBtnFullScreenMode->click();
    QTRY_VERIFY(bar->isVisible());
    window->drawFacade()->selectPen(QStringLiteral("normalpen"));
    // A colour unlike the usual defaults, so that the dialog can be shown to start from the pen's
    // colour.
    window->drawFacade()->setPenColor(QColor(0xc0, 0x20, 0x30));
    const QColor before = window->updateFacade()->getCurPenColor();
    QCOMPARE(before, QColor(0xc0, 0x20, 0x30));
    bar->showSelectColor();
    QSelectColor *picker = window->selectColor();
    QTRY_VERIFY(picker->isVisible());
    QColor initial;
    QWidget *parent = nullptr;
    // The colour dialog is modal and runs its own event loop inside the sendEvent() below, so
    // nothing after that call runs until it closes. This timer, started beforehand, fires in that
    // inner loop and answers the dialog.
    auto *timer = new QTimer;
    timer->setInterval(10);
    // Locals are captured by reference, which holds because the handler runs while this function
    // is still waiting in sendEvent().
    QObject::connect(timer, &QTimer::timeout, [&, timer]() {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        // The dialog may not be up at the first ticks; the handler then leaves the timer running
        // and looks again 10 ms later.
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        // Deleted later and not at once, because this code runs inside the timer's own signal.
        timer->deleteLater();
        // Read before setCurrentColor() changes it, since the starting colour is what gets
        // compared.
        initial = dialog->currentColor();
        parent = dialog->parentWidget();
        if (choose) {
            dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    timer->start();
    // The entry sits elsewhere in each layout: (100, 139) when the fill part is shown, (110, 127)
    // in the small one.
    const QPoint more = picker->m_bFillEnable ? QPoint(100, 139) : QPoint(110, 127);
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(more), QPointF(picker->mapToGlobal(more)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picker, &event);
    QCOMPARE(initial, before);
    // With the full-screen view as its parent the dialog stays above that view instead of opening
    // behind it.
    QCOMPARE(parent, window->fullScreenView());
    QVERIFY(!picker->isVisible());
    QVERIFY(!window->isPickBgColor());
    // After a cancel the pen must still have the colour it had before the picker opened.
    QCOMPARE(window->updateFacade()->getCurPenColor(), choose ? QColor(0x12, 0x34, 0x56) : before);
}

int main(int argc, char **argv)
{
    int rc = 0;
    // Comes before any application object is made. When it returns true the run is already done
    // and rc holds its exit code, so nothing below may start.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, plugins()))
        return rc;
    QMyApplication app(argc, argv);
    // Registers the compiled-in resources by hand, before the application is initialised. Qt needs
    // this call when they sit in a static library, where the linker may drop their registration.
    Q_INIT_RESOURCE(shell);
    app.init(QStringLiteral("KARVELO-Linux-KARVELO"));
    app.initialize(true);
    PaletteMouseTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_palettemouse.moc"
