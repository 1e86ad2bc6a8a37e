// The palette's menu popup and its file, edit, view and zoom panels under a real X server:
// layout, hover, the user-level row, the order of command and closing, the rows' states from
// the drawing core, releases passed up the chain, the more panel's rows and the pictures.
#include "fakeupdatefacade.h"
#include "popupfixture.h"
#include "privateappfolder.h"
#include "qmyapplication.h"

#include "iuseroptions.h"

using namespace PaletteFixture;
using namespace PopupFixture;

namespace {

// Returns null for an unknown name, and the tests use the result unchecked, so a new panel name in
// a data table needs a branch here. The zoom panel belongs to the view panel, not to the menu.
QSubPopu *panelNamed(QMenuPopu *menu, const QString &name)
{
    if (name == QLatin1String("file"))
        return menu->m_pFilePopu;
    if (name == QLatin1String("edit"))
        return menu->m_pEditPopu;
    if (name == QLatin1String("view"))
        return menu->m_pViewPopu;
    if (name == QLatin1String("zoom"))
        return menu->m_pViewPopu->m_pZoomPopu;
    return nullptr;
}

// Whether the command was the last one recorded as used.
bool usedFirst(UsedListOptions *options, unsigned int id)
{
    // The list is kept newest first. It has to be tested for emptiness because first() needs at
    // least one element.
    return !options->used.isEmpty() && options->used.first() == id;
}

// How many pixels of the area have this colour.
int countColour(const QImage &image, QRect area, QColor colour)
{
    int count = 0;
    // QRect's bottom() and right() are the last pixels inside, hence the <=: QRect(159, 15, 5, 5)
    // covers x 159 to 163. Only exact matches count, so the blended edge pixels of smoothed text
    // are left out.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

} // namespace

class PopupMenuTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void firstOpeningHasControlLayout();
    void usedPanelHoverFlattensRows();
    void usedRowHidesMenuFirst();
    void userLevelRow_data();
    void userLevelRow();
    void commandOrder_data();
    void commandOrder();
    void zoomStepChecksOnlyItself();
    void rowStates_data();
    void rowStates();
    void passUp_data();
    void passUp();
    void morePanelRows_data();
    void morePanelRows();
    void pictures_data();
    void pictures();
};

void PopupMenuTest::init()
{
    bChangeFlag = false;
    // These tests run on the real clock; none of them depends on an exact hold time.
    restoreClock();
}

void PopupMenuTest::cleanup()
{
    // A check that fails returns from its test at once, so popups may still be open here and would
    // receive the next test's input.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->hide();
}

void PopupMenuTest::layout_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("used");
    QTest::addColumn<bool>("changeFlag");
    QTest::addColumn<int>("anchorY");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("fileTop");
    QTest::addColumn<QRect>("filePanel");
    // The popup stands at (600, 100); the file panel opens beside it, bottom edge at the anchor.
    QTest::newRow("control, two used") << 0 << 2 << false << 700 << QSize(200, 270) << 90 << QRect(420, 370, 180, 330);
    // With the flag set the panel opens on the other side of the menu, at 600 + 200 = 800.
    QTest::newRow("control, none used, left side")
        << 0 << 0 << true << 700 << QSize(200, 210) << 30 << QRect(800, 370, 180, 330);
    QTest::newRow("draw, three used") << 2 << 3 << false << 700 << QSize(200, 390) << 120 << QRect(420, 370, 180, 330);
    // A bottom edge at 200 would put the top at 200 - 330 = -130, off the screen, so the panel is
    // expected at y 50 instead.
    QTest::newRow("no room above") << 0 << 0 << false << 200 << QSize(200, 210) << 30 << QRect(420, 50, 180, 330);
}

void PopupMenuTest::layout()
{
    QFETCH(int, mode);
    QFETCH(int, used);
    QFETCH(bool, changeFlag);
    QFETCH(int, anchorY);
    QFETCH(QSize, size);
    QFETCH(int, fileTop);
    QFETCH(QRect, filePanel);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    if (mode == 2)
        QVERIFY(bar->toFullscreenMode());
    UsedListOptions options(bar->m_pFloatBarOptions);
    // mid(0, used) keeps the first entries, so 0 gives an empty list and 3 gives all of them.
    options.used = idsOf(bar, {"undo", "redo", "clone"}).mid(0, used);
    bar->m_pFloatBarOptions = &options;
    // Has to be set before the menu opens a panel, as it decides the side. init() clears it again
    // for the next test.
    bChangeFlag = changeFlag;
    QMenuPopu *menu = openMenu(bar, QPoint(600, 100), anchorY);
    // The real options go back before the first check. A failing QCOMPARE returns immediately, and
    // the window, declared earlier, is destroyed after the local options, so the bar would be left
    // with a dangling pointer.
    bar->m_pFloatBarOptions = floatBarOptions(window.get());
    QCOMPARE(menu->size(), size);
    QCOMPARE(menu->layoutMode(), mode);
    QCOMPARE(menu->rowBand(QMenuPopu::FileRow), QRect(0, fileTop, 200, 30));
    // Exit is the last row but one: the bottom 30 px belong to the user-level row.
    QCOMPARE(menu->rowBand(QMenuPopu::ExitRow), QRect(0, size.height() - 60, 200, 30));
    // A null band means the row is not part of the current layout. Control mode has the HotKey row
    // and no Edit row; drawing mode is the reverse.
    QCOMPARE(menu->rowBand(QMenuPopu::HotKeyRow).isNull(), mode != 0);
    QCOMPARE(menu->rowBand(QMenuPopu::EditRow).isNull(), mode == 0);
    // A release on the File label opens the file panel.
    sendMouse(menu, QEvent::MouseButtonPress, QPoint(60, fileTop + 12));
    sendMouse(menu, QEvent::MouseButtonRelease, QPoint(60, fileTop + 12));
    QVERIFY(menu->m_pFilePopu->isVisible());
    QCOMPARE(menu->m_pFilePopu->geometry(), filePanel);
    // Opening a panel must not close the menu it hangs on.
    QVERIFY(menu->isVisible());
}

void PopupMenuTest::firstOpeningHasControlLayout()
{
    auto window = guestWindow();
    QVERIFY(window);
    QMenuPopu *menu = window->floatBar()->m_pMenuPopu;
    // Nothing has been shown yet, so these values come from construction alone and not from an
    // opening that lays the rows out again.
    QCOMPARE(menu->layoutMode(), 0);
    QCOMPARE(menu->m_menuWidget->height(), 150);
    QCOMPARE(menu->m_fileWidget->height(), 27);
    QCOMPARE(menu->rowButton(QMenuPopu::HotKeyRow)->geometry(), QRect(5, 63, 24, 24));
    // Entering a drawing mode twice changes the layout once.
    menu->changeDrawMode();
    QCOMPARE(menu->layoutMode(), 2);
    // Exit moves into the place HotKey held in the control layout, which is why both checks name
    // the same rectangle.
    QCOMPARE(menu->rowButton(QMenuPopu::ExitRow)->geometry(), QRect(5, 63, 24, 24));
    menu->changeDrawMode();
    // Read after the second call, so a layout change that was applied again on top of the first
    // would show up in this size.
    QCOMPARE(menu->m_primaryWidget->size(), QSize(180, 114));
}

// The menu's rows and the used panel inside it each keep their own hover state, so moving from one
// to the other has to clear the first. Otherwise two rows would look selected at once.
void PopupMenuTest::usedPanelHoverFlattensRows()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    UsedListOptions options(bar->m_pFloatBarOptions);
    options.used = idsOf(bar, {"pageUp"});
    bar->m_pFloatBarOptions = &options;
    QMenuPopu *menu = openMenu(bar, QPoint(600, 100), 700);
    bar->m_pFloatBarOptions = floatBarOptions(window.get());
    const QRect tool = menu->rowBand(QMenuPopu::ToolRow);
    hover(menu, tool.center());
    QCOMPARE(menu->m_rectHover, tool);
    QVERIFY(!menu->rowButton(QMenuPopu::ToolRow)->isFlat());
    hover(menu->m_usedWidget, QPoint(60, 45));
    // The menu marks "no row" with this one-pixel rectangle. It is not empty, so isEmpty() can't
    // be used here as it is for the panels.
    QCOMPARE(menu->m_rectHover, QRect(0, 0, 1, 1));
    for (int i = 0; i < menu->rowCount(); ++i)
        QVERIFY(menu->rowButton(i)->isFlat());
    // The used rows start below a 30 px strip: y 45 falls into the first one, which spans 30 to
    // 59.
    QCOMPARE(menu->m_usedWidget->m_rectHover, QRect(0, 30, 200, 30));
}

void PopupMenuTest::usedRowHidesMenuFirst()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QVERIFY(bar->toFullscreenMode());
    // Inserting a page and stepping back leaves a page to go to, so the next-page command has an
    // effect that the last check can see.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "slotInsertPageAfter"));
    QVERIFY(QMetaObject::invokeMethod(window.get(), "slotPrevPage"));
    UsedListOptions options(bar->m_pFloatBarOptions);
    // nextPage stands second on purpose. With pageUp first, usedFirst is false until the command
    // has run and been recorded at the front of the list.
    options.used = idsOf(bar, {"pageUp", "nextPage"});
    bar->m_pFloatBarOptions = &options;
    QMenuPopu *menu = openMenu(bar, QPoint(600, 100), 700);
    const unsigned int next = idsOf(bar, {"nextPage"}).first();
    // The condition is evaluated when the menu hides, so the watch must exist before the release.
    // ranBeforeHide then tells whether the command was already recorded at that moment.
    HideWatch watch(menu, [&]() { return usedFirst(&options, next); });
    // The second used row, on its label.
    sendMouse(menu->m_usedWidget, QEvent::MouseButtonRelease, QPoint(120, 75));
    bar->m_pFloatBarOptions = floatBarOptions(window.get());
    QVERIFY(watch.hid);
    // Used rows close the menu first and run the command afterwards, unlike several panel rows in
    // commandOrder.
    QVERIFY(!watch.ranBeforeHide);
    QVERIFY(usedFirst(&options, next));
    QVERIFY(window->updateFacade()->isLastPage());
}

void PopupMenuTest::userLevelRow_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("switched");
    // The two positions lie just either side of the left edge of the area that reacts.
    QTest::newRow("x 8 switches") << 8 << true;
    QTest::newRow("x 6 does nothing") << 6 << false;
}

void PopupMenuTest::userLevelRow()
{
    QFETCH(int, x);
    QFETCH(bool, switched);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    IUserOptions *user = window->drawFacade()->getOptionsMgr()->getUserOptions();
    const int before = user->getUserLevel();
    QMenuPopu *menu = openMenu(bar, QPoint(600, 100), 700);
    // The menu keeps its own copy of the level. It is aligned with the stored one so that the
    // click starts from a known state.
    menu->m_nUserLevel = before;
    // 15 px above the bottom edge is the middle of the last 30 px row.
    const QPoint point(x, menu->height() - 15);
    sendMouse(menu, QEvent::MouseButtonPress, point);
    // The press is taken at both positions; only the release decides whether the level changes.
    QVERIFY(menu->m_bPressed);
    sendMouse(menu, QEvent::MouseButtonRelease, point);
    QCOMPARE(user->getUserLevel() != before, switched);
    // The menu closes when the level was switched and stays open when the click did nothing.
    QCOMPARE(menu->isVisible(), !switched);
    // Puts the level back, so that this test does not change the setting it found.
    floatBarOptions(window.get())->setUserLevel(before, true);
}

void PopupMenuTest::commandOrder_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("key");
    // True means the command was already recorded when its panel hid; false means the panel hid
    // first.
    QTest::addColumn<bool>("ranBeforeHide");
    // The previews close the chain before the side panel changes.
    QTest::newRow("pagePreview") << "view"
                                 << "pagePreview" << false;
    QTest::newRow("resPreview") << "view"
                                << "resPreview" << false;
    QTest::newRow("undo") << "edit"
                          << "undo" << true;
    QTest::newRow("nextPage") << "view"
                              << "nextPage" << true;
    QTest::newRow("firstPage") << "view"
                               << "firstPage" << true;
    QTest::newRow("zoom150") << "zoom"
                             << "zoom150" << false;
    // A queued command: its dialog shows after the chain has closed, and the test closes it.
    QTest::newRow("print") << "file"
                           << "print" << false;
}

// Clicks one row of a panel and checks two things: whether the command ran before or after the
// panel hid, and that it had its effect. Each key needs a starting state in which its row is
// enabled and its effect can be told apart from no effect.
void PopupMenuTest::commandOrder()
{
    QFETCH(QString, panel);
    QFETCH(QString, key);
    QFETCH(bool, ranBeforeHide);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    const bool preview = key.endsWith(QLatin1String("Preview"));
    if (preview && !bar->mainHas("sideWidgetPreview(int)"))
        QSKIP("the main window has no side preview yet");
    QVERIFY(bar->toFullscreenMode());
    IDrawFacade *facade = window->drawFacade();
    IUpdateFacade *update = window->updateFacade();
    facade->selectPen(QStringLiteral("normalpen"));
    // One stroke gives undo something to take back. Since it is the only step, a single undo must
    // empty the history, which the end of the test relies on.
    stroke(facade);
    // Two inserts and one step back leave the window on the middle one of three pages, so both
    // next page and first page have somewhere to go. The undo case skips this to keep its history
    // to the one stroke.
    if (key != QLatin1String("undo")) {
        QVERIFY(QMetaObject::invokeMethod(window.get(), "slotInsertPageAfter"));
        QVERIFY(QMetaObject::invokeMethod(window.get(), "slotInsertPageAfter"));
        QVERIFY(QMetaObject::invokeMethod(window.get(), "slotPrevPage"));
    }
    QMenuPopu *menu = openMenu(bar, QPoint(600, 100), 700);
    if (panel == QLatin1String("edit")) {
        menu->showEditPopu();
    } else if (panel == QLatin1String("file")) {
        menu->showFilePopu();
    } else {
        menu->showViewPopu();
        if (panel == QLatin1String("zoom"))
            menu->m_pViewPopu->showZoomPopu();
    }
    QSubPopu *target = panelNamed(menu, panel);
    const int row = rowOf(target, key);
    QVERIFY(row >= 0);
    // A disabled row ignores the click, and the wait further down would then fail without showing
    // the cause.
    QVERIFY(target->rowButton(row)->isEnabled());
    const unsigned int id = bar->findButtonIds(key).value(0);
    UsedListOptions options(bar->m_pFloatBarOptions);
    // Starts with a command that is not under test, so usedFirst can only become true through the
    // clicked row.
    options.used = idsOf(bar, {"clone"});
    bar->m_pFloatBarOptions = &options;
    // The command has started once it is recorded as used or, for one that opens a dialog (and so
    // closes every popup itself), once the dispatcher has flattened the row the hover raised.
    QDrapButton *button = target->rowButton(row);
    // The watch sits on the clicked panel itself, not on the menu, and has to be installed before
    // the release that may hide it.
    HideWatch watch(target, [&]() { return usedFirst(&options, id) || button->isFlat(); });
    bool dialogSeen = false;
    QTimer closer;
    closer.setInterval(20);
    // A modal dialog runs its own event loop and would hold the test until someone closes it.
    // Timers still fire in that loop, so this one finds the dialog and dismisses it.
    connect(&closer, &QTimer::timeout, this, [&dialogSeen]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        dialogSeen = true;
        // reject() ends a QDialog as a cancel would, so the print case never goes on to print.
        // Other modal windows are just closed.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    closer.start();
    const QPoint point = target->rowBand(row).center() + QPoint(40, 0);
    hover(target, point);
    // The hover must really have raised the button: the watch takes a flat button as a sign that
    // the command has started, and one that was flat all along would make it true too early.
    QVERIFY(!button->isFlat());
    sendMouse(target, QEvent::MouseButtonPress, point);
    sendMouse(target, QEvent::MouseButtonRelease, point);
    // Waits instead of checking once, because a queued command runs only when events are processed
    // after the release.
    QTRY_VERIFY(usedFirst(&options, id));
    bar->m_pFloatBarOptions = floatBarOptions(window.get());
    QVERIFY(watch.hid);
    QCOMPARE(watch.ranBeforeHide, ranBeforeHide);
    QVERIFY(!target->isVisible());
    // Each key has its own proof that the command took effect. The final branch stands for
    // zoom150, so a key added to the table without a branch of its own would be checked against a
    // zoom of 1.5.
    if (key == QLatin1String("undo"))
        QVERIFY(!update->isCanUndo());
    else if (key == QLatin1String("nextPage"))
        QVERIFY(update->isLastPage());
    else if (key == QLatin1String("firstPage"))
        QVERIFY(update->isFirstPage());
    else if (key == QLatin1String("print"))
        QVERIFY(dialogSeen);
    else if (preview)
        QVERIFY(bar->sidePreview());
    else
        QCOMPARE(update->getViewZoom(), 1.5f);
}

void PopupMenuTest::zoomStepChecksOnlyItself()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    // The zoom is set through the window before the panel opens, so the panel has to take the
    // checked step from the window and not from a click on its own row.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "slotZoom150"));
    QMenuPopu *menu = openMenu(bar, QPoint(600, 100), 700);
    menu->showViewPopu();
    menu->m_pViewPopu->showZoomPopu();
    QZoomPopu *zoom = menu->m_pViewPopu->m_pZoomPopu;
    QStringList checked;
    for (int i = 0; i < zoom->rowCount(); ++i)
        if (zoom->rowButton(i)->isChecked())
            checked.append(zoom->rowButton(i)->objectName());
    // Comparing the whole list catches a missing check mark as well as an extra one.
    QCOMPARE(checked, QStringList({"zoom150"}));
}

void PopupMenuTest::rowStates_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("answer");
    // Written out for each row because the queries differ in sense: a true isCanUndo enables its
    // row, while a true isPageEmpty or isFirstPage disables it.
    QTest::addColumn<bool>("enabled");
    QTest::newRow("cut without selection") << "edit"
                                           << "cut"
                                           << "isGraphicsInFocus" << false << false;
    QTest::newRow("cut with selection") << "edit"
                                        << "cut"
                                        << "isGraphicsInFocus" << true << true;
    QTest::newRow("undo without history") << "edit"
                                          << "undo"
                                          << "isCanUndo" << false << false;
    QTest::newRow("undo with history") << "edit"
                                       << "undo"
                                       << "isCanUndo" << true << true;
    QTest::newRow("paste, empty clipboard") << "edit"
                                            << "paste"
                                            << "isCanPaste" << false << false;
    QTest::newRow("select all, empty page") << "edit"
                                            << "seleteAll"
                                            << "isPageEmpty" << true << false;
    QTest::newRow("previous page on the first") << "view"
                                                << "prevPage"
                                                << "isFirstPage" << true << false;
    QTest::newRow("next page before the last") << "view"
                                               << "nextPage"
                                               << "isLastPage" << false << true;
    QTest::newRow("last page on the last") << "view"
                                           << "lastPage"
                                           << "isLastPage" << true << false;
}

// Replaces the bar's update facade with a fake that gives the chosen answer, then follows one row
// through opening, painting, hover, press and release. An enabled row must react at each step; a
// disabled one must stay inert and keep its panel open.
void PopupMenuTest::rowStates()
{
    QFETCH(QString, panel);
    QFETCH(QString, key);
    QFETCH(QString, query);
    QFETCH(bool, answer);
    QFETCH(bool, enabled);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    FakeUpdateFacade fake;
    fake.answers.insert(query, answer);
    IUpdateFacade *real = bar->m_pUpdateFacade;
    // Must happen before the panel is opened, since the check right after the opening expects the
    // row to reflect the answer already.
    bar->m_pUpdateFacade = &fake;
    bar->m_bPopuShown = false;
    QMenuPopu *menu = openMenu(bar, QPoint(600, 100), 700);
    if (panel == QLatin1String("edit"))
        menu->showEditPopu();
    else
        menu->showViewPopu();
    QSubPopu *target = panelNamed(menu, panel);
    const int row = rowOf(target, key);
    QCOMPARE(target->rowButton(row)->isEnabled(), enabled);
    // The label is grey while the row is disabled, black otherwise.
    const QImage image = target->grab().toImage();
    const QRect label = target->row(row).textRect;
    // Works both ways: a disabled label must not contain a single pure black pixel.
    QCOMPARE(countColour(image, label, QColor(Qt::black)) > 0, enabled);
    if (!enabled)
        QVERIFY(countColour(image, label, QColor(150, 150, 150)) > 0);
    // Hover, press and release on the label.
    const QPoint point = label.center();
    hover(target, point);
    // A disabled row is not highlighted, so the hover rectangle stays empty.
    QCOMPARE(target->m_rectHover.isEmpty(), !enabled);
    sendMouse(target, QEvent::MouseButtonPress, point);
    // The press notes which key a drag would carry. It stays empty on a disabled row, so a later
    // move has nothing to drag.
    QCOMPARE(target->m_strDragKey, enabled ? key : QString());
    int clicks = 0;
    connect(target->rowButton(row), &QPushButton::clicked, this, [&clicks]() { ++clicks; });
    sendMouse(target, QEvent::MouseButtonRelease, point);
    // The fake is a local object, so the bar gets its real facade back once the last event is sent
    // and before the closing checks.
    bar->m_pUpdateFacade = real;
    QCOMPARE(clicks, enabled ? 1 : 0);
    QCOMPARE(target->isVisible(), !enabled);
}

void PopupMenuTest::passUp_data()
{
    QTest::addColumn<QString>("chain");
    // Target of the release: "menu:draw", "view:" followed by a row key, or "outside".
    QTest::addColumn<QString>("over");
    // True stands for a zoom panel opened from the palette instead of through the view panel; it
    // is passed on as m_bPopuShown.
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QString>("outcome");
    // Where the release lands: a row of the parent panel, or outside every panel.
    QTest::newRow("file over Draw") << "file"
                                    << "menu:draw" << false << "draw open, file closed";
    QTest::newRow("file outside") << "file"
                                  << "outside" << false << "all closed";
    QTest::newRow("zoom over Next Page") << "zoom"
                                         << "view:nextPage" << false << "view points at next page";
    QTest::newRow("zoom over Zoom") << "zoom"
                                    << "view:zoom" << false << "zoom open";
    QTest::newRow("zoom below the view panel") << "zoom"
                                               << "outside" << false << "all closed";
    QTest::newRow("zoom opened from the palette") << "zoom"
                                                  << "view:nextPage" << true << "ignored";
}

// An open popup receives the release even when the pointer has left it, so the panel has to hand
// it to its parent. The test presses inside the lowest panel and releases over a parent's row or
// outside all panels, then checks which panels remain open.
void PopupMenuTest::passUp()
{
    QFETCH(QString, chain);
    QFETCH(QString, over);
    QFETCH(bool, direct);
    QFETCH(QString, outcome);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QVERIFY(bar->toFullscreenMode());
    bar->m_bPopuShown = false;
    QMenuPopu *menu = openMenu(bar, QPoint(900, 300), 700);
    QViewPopu *view = menu->m_pViewPopu;
    QSubPopu *bottom = nullptr;
    if (chain == QLatin1String("file")) {
        menu->showFilePopu();
        bottom = menu->m_pFilePopu;
    } else {
        menu->showViewPopu();
        // Set before the zoom panel is shown, as the anchor decides where that panel is placed.
        view->m_ptAnchor = QPoint(700, 600);
        view->showZoomPopu();
        bottom = view->m_pZoomPopu;
    }
    // Changed only after the chain is open, so that all cases open alike and just the handling of
    // the release differs.
    bar->m_bPopuShown = direct;
    const QString page = QString::number(window->updateFacade()->isLastPage());
    // The point for "outside"; the branches below replace it when the release is meant for a row.
    QPoint global(10, 1000);
    if (over == QLatin1String("menu:draw"))
        global = menu->mapToGlobal(menu->rowBand(QMenuPopu::DrawRow).center());
    else if (over.startsWith(QLatin1String("view:")))
        global = view->mapToGlobal(view->rowBand(rowOf(view, over.mid(5))).center());
    sendMouse(bottom, QEvent::MouseButtonPress, QPoint(60, 10));
    // The release is given in the lowest panel's own coordinates although the point lies outside
    // it, just as Qt delivers it to the popup that holds the mouse.
    sendMouse(bottom, QEvent::MouseButtonRelease, bottom->mapFromGlobal(global));
    if (outcome == QLatin1String("draw open, file closed")) {
        QVERIFY(menu->m_pDrawPopu->isVisible());
        QVERIFY(!menu->m_pFilePopu->isVisible());
        QVERIFY(menu->isVisible());
    } else if (outcome == QLatin1String("all closed")) {
        QVERIFY(!bottom->isVisible());
        QVERIFY(!menu->isVisible());
    } else if (outcome == QLatin1String("view points at next page")) {
        QVERIFY(!bottom->isVisible());
        QVERIFY(view->isVisible());
        // Rows are 30 px high, so row 3, next page, starts at 3 * 30 = 90. The release only
        // highlights it.
        QCOMPARE(view->m_rectHover, QRect(0, 90, view->width(), 30));
        QVERIFY(!view->rowButton(3)->isFlat());
        QCOMPARE(QString::number(window->updateFacade()->isLastPage()), page);
    } else if (outcome == QLatin1String("zoom open")) {
        // Shown again by the view panel, then hidden by its own handler.
        QCOMPARE(view->m_rectHover, QRect(0, 240, view->width(), 30));
        QVERIFY(view->isVisible());
    } else {
        // With the flag set nothing is passed up, so the view panel has no highlight and the
        // panels above stay open.
        QVERIFY(view->m_rectHover.isEmpty());
        QVERIFY(view->isVisible());
        QVERIFY(menu->isVisible());
    }
    bar->m_bPopuShown = false;
}

void PopupMenuTest::morePanelRows_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("eraser opens a panel") << "eraser" << true;
    QTest::newRow("award opens a panel") << "award" << true;
    QTest::newRow("insert template opens a panel") << "insertTempl" << true;
    QTest::newRow("zoom opens a panel") << "zoom" << true;
    QTest::newRow("undo closes") << "undo" << false;
}

// Fills the palette strip until one button spills over into the more panel, then clicks that row.
// A row that opens a panel of its own must leave the more panel open; a plain command must close
// it.
void PopupMenuTest::morePanelRows()
{
    QFETCH(QString, key);
    QFETCH(bool, staysOpen);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QVERIFY(bar->toFullscreenMode());
    // The first ten keys fill the strip, so the key under test, as the eleventh, is the one that
    // ends up in the more panel.
    const QStringList keys {"arrow", "insertPageAfter", "normalPen1", "prevPage", "brushPen", "nextPage", "eraser2",
        "redo", "transPen1", "clone", key};
    // The list has to be stored before loadDrawModeBtns(), which builds the buttons from it.
    storeList(window.get(), false, idsOf(bar, keys));
    bar->loadDrawModeBtns();
    QMoreButtonWidget *more = bar->m_pMoreButtonWidget;
    // Makes sure exactly one button spilled over; otherwise the click on the first row could hit a
    // different command.
    QCOMPARE(bar->m_listMoreTip.size(), 1);
    more->move(500, 500);
    more->show();
    bar->m_bPopuShown = true;
    // The row's label has an arrow exactly when it opens a panel.
    const QImage image = more->grab().toImage();
    // Samples a 5 x 5 px spot at the right end of the first row, where the arrow is drawn. No
    // black there means no arrow.
    QCOMPARE(countColour(image, QRect(159, 15, 5, 5), QColor(Qt::black)) > 0, staysOpen);
    sendMouse(more, QEvent::MouseButtonPress, QPoint(100, 15));
    sendMouse(more, QEvent::MouseButtonRelease, QPoint(100, 15));
    QCOMPARE(more->isVisible(), staysOpen);
    if (key == QLatin1String("zoom")) {
        // The zoom panel opened beside the more panel passes nothing up while the more panel is open.
        QZoomPopu *zoom = bar->m_pMenuPopu->m_pViewPopu->m_pZoomPopu;
        QVERIFY(zoom->isVisible());
        QVERIFY(bar->m_bPopuShown);
        sendMouse(zoom, QEvent::MouseButtonRelease, QPoint(60, 400));
        // The zoom panel was opened without its usual parents, so a release on it must neither
        // show them nor close the more panel.
        QVERIFY(!bar->m_pMenuPopu->m_pViewPopu->isVisible());
        QVERIFY(!bar->m_pMenuPopu->isVisible());
        QVERIFY(more->isVisible());
    }
    more->hide();
}

void PopupMenuTest::pictures_data()
{
    QTest::addColumn<QString>("path");
    const char *const paths[] = {":/file.png", ":/edit.png", ":/view.png", ":/format.png", ":/insert.png", ":/draw.png",
        ":/tool.png", ":/shortcutKey.png", ":/exit.png", ":/changeUserNor.png", ":/changeUserOn.png",
        ":/changeUserPre.png", ":/morer", ":/morel", ":/morer.png", ":/morel.png"};
    for (const char *path : paths)
        QTest::newRow(path) << QString::fromLatin1(path);
    // Takes the icons straight from the panels' row tables, so a row added there is checked
    // without a change here.
    for (const QVector<PopupRow> &rows : {QFilePopu::rows(), QEditPopu::rows(), QViewPopu::rows(), QZoomPopu::rows()})
        for (const PopupRow &row : rows)
            QTest::newRow(row.icon) << QString::fromLatin1(row.icon);
}

void PopupMenuTest::pictures()
{
    QFETCH(QString, path);
    // QImage is null when the path does not exist or can't be decoded. On screen that would just
    // be an empty spot, without an error.
    QVERIFY(!QImage(path).isNull());
}

int main(int argc, char **argv)
{
    int rc = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, plugins()))
        return rc;
    QMyApplication app(argc, argv);
    // Registers the resource collection by hand; this has to happen before anything looks up a
    // picture in it.
    Q_INIT_RESOURCE(shell);
    app.init(QStringLiteral("KARVELO-Linux-KARVELO"));
    app.initialize(true);
    PopupMenuTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_popupmenu.moc"
