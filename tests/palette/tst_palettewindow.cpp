// The palette on the main window under a real X server: its place after the login, the
// per-mode lists, folding, the restore question, the work modes and closing.
#include "hostlink.h"
#include "palettefixture.h"
#include "privateappfolder.h"
#include "qfullscreenscroll.h"
#include "qmyapplication.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace PaletteFixture;

// Each test opens its own guest window, so tests may change modes, lists and pages freely without
// putting them back. Many of them set private fields of the palette directly to reach a state
// without the window's part in it.
class PaletteWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void namesOnHost();
    void colourSample();
    void startState();
    void lists_data();
    void lists();
    void windowModeBuildsNothing();
    void rebuildsLeaveOnlyCurrentButtons();
    void folding();
    void foldKeepsOnScreen_data();
    void foldKeepsOnScreen();
    void restore_data();
    void restore();
    void restoreInFullScreenClearsDrawList();
    void modes_data();
    void modes();
    void annotationStart();
    void annotationFromTheView_data();
    void annotationFromTheView();
    void secondAnnotationStartIgnored();
    void exitClosesEverything();
    void exitCancelledCompletesThePress();
    void closedPaletteDoesNothing();
};

void PaletteWindowTest::init()
{
    bChangeFlag = false;
}

// Every slot and flag the palette and the measuring tools reach by name exists on the real main
// window and its palette: a rename there fails here, not silently for the teacher.
void PaletteWindowTest::namesOnHost()
{
    auto window = guestWindow();
    QVERIFY(window);
    const QMetaObject *meta = window->metaObject();
    for (const QByteArray &signature : QFloatToolBar::hostSlotSignatures()) {
        // indexOfMethod compares text with the normalised signature, so a stray space or a const
        // reference in the palette's list would make an existing slot look absent. This check
        // tells the two cases apart.
        QCOMPARE(QMetaObject::normalizedSignature(signature), signature);
        QVERIFY2(meta->indexOfMethod(signature) >= 0, signature.constData());
    }
    for (const QByteArray &flag : QFloatToolBar::hostFlagNames()) {
        const int index = meta->indexOfProperty(flag);
        QVERIFY2(index >= 0, flag.constData());
        // The type is checked too, because a property of the right name that is not a plain bool
        // would still be found by name.
        QCOMPARE(meta->property(index).metaType(), QMetaType::fromType<bool>());
    }
    QVERIFY(meta->indexOfMethod(HostLink::kToolClosedSignature) >= 0);
    // The bare name and the full signature are separate constants. They must describe the same
    // method, a single QString argument here and none for the refresh below.
    QCOMPARE(QMetaObject::normalizedSignature(HostLink::kToolClosedSignature),
        QByteArray(HostLink::kToolClosed) + "(QString)");
    // The measuring tools find the palette through this property, so it must hold the same object
    // that floatBar() returns, stored as a QObject pointer.
    QObject *palette = window->property(HostLink::kPaletteProperty).value<QObject *>();
    QCOMPARE(palette, static_cast<QObject *>(window->floatBar()));
    QVERIFY(palette->metaObject()->indexOfMethod(HostLink::kPaletteRefreshSignature) >= 0);
    QCOMPARE(QByteArray(HostLink::kPaletteRefreshSignature), QByteArray(HostLink::kPaletteRefresh) + "()");
    // The host hands out the window itself and what it shows.
    IPaletteHost *host = window.get();
    QCOMPARE(host->hostWindow(), static_cast<QWidget *>(window.get()));
    QCOMPARE(window->floatBar()->m_pMainWindow, host);
}

// The main window's sample: opaque pen square over the fill square, outlined, the window's
// colour masked out; the palette's colour button shows it.
void PaletteWindowTest::colourSample()
{
    auto window = guestWindow();
    QVERIFY(window);
    window->drawFacade()->selectPen(QStringLiteral("normalpen"));
    // The pen colour is given an alpha of 100, yet the sample must show it fully opaque: the
    // comparison at (6, 6) includes alpha, and QColor(0, 0, 255) has 255.
    window->drawFacade()->setPenColor(QColor(0, 0, 255, 100));
    // The conversion gives a known format with an alpha channel, so the masked corners can be read
    // as alpha 0.
    const QImage sample = window->getColorPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(sample.size(), QSize(24, 24));
    QCOMPARE(sample.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(sample.pixelColor(23, 23).alpha(), 0);
    QCOMPARE(sample.pixelColor(6, 6), QColor(0, 0, 255));
    // The outline darkens the square's edge.
    QVERIFY(sample.pixelColor(8, 2).blue() < 200);
    // The button does not read the sample by itself in this test. This call hands the window's
    // current sample to the palette.
    window->setGeometriceImage();
    const QImage button = window->floatBar()->m_pBtnColor->icon().pixmap(24, 24).toImage();
    QCOMPARE(button.pixelColor(6, 6), QColor(0, 0, 255));
}

void PaletteWindowTest::startState()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QVERIFY(bar);
    QCOMPARE(window->workMode(), 0);
    QCOMPARE(bar->m_nMode, 0);
    QTRY_VERIFY(bar->isVisible());
    // The mask drops the hint flags, such as frameless or stay on top, and leaves only the window
    // type to compare.
    QCOMPARE(bar->windowFlags() & Qt::WindowType_Mask, Qt::ToolTip);
    QCOMPARE(bar->objectName(), QStringLiteral("floatToolBar"));
    QCOMPARE(bar->windowTitle(), QStringLiteral("FloatBar"));
    // The palette sits against the right edge of the 1280 wide screen: 1207 + 73 = 1280. The wait
    // is needed because the window system applies moves with a delay.
    QTRY_COMPARE(bar->geometry(), QRect(1207, 412, 73, 255));
    QVERIFY(bar->m_pBtnChangeSide->isVisible());
    QCOMPARE(bar->m_pBtnChangeSide->windowFlags() & Qt::WindowType_Mask, Qt::ToolTip);
    // The side button stands at the opposite, left edge, at half of the 1024 screen height.
    QTRY_COMPARE(bar->m_pBtnChangeSide->geometry(), QRect(0, 512, 21, 21));
    QCOMPARE(bar->m_pLabelClose->geometry(), QRect(50, 4, 20, 15));

    QCOMPARE(buttonNames(bar), QStringList({"normalPen1", "pageUp", "transPen1", "pageDown", "clone"}));
    // Buttons fill two columns, at x 10 and 40, row by row with a step of 30. Five buttons
    // therefore need three rows.
    const QList<QPoint> places {{10, 5}, {40, 5}, {10, 35}, {40, 35}, {10, 65}};
    for (int i = 0; i < places.size(); ++i) {
        QCOMPARE(bar->m_vecBtn.at(i)->geometry(), QRect(places.at(i), QSize(24, 24)));
        QCOMPARE(bar->m_vecBtn.at(i)->parentWidget(), bar->m_pEditWidget);
    }
    // The strip is 30 for each row plus 5, so three rows give 3 * 30 + 5 = 95.
    QCOMPARE(bar->m_pEditWidget->height(), 95);
    QCOMPARE(stripButton(bar, "normalPen1")->iconSize(), QSize(21, 21));
    // Only keys with large pictures get 21 by 21. The others keep the default size of a plain push
    // button, which depends on the style and so is asked for here and not written as a number.
    QCOMPARE(stripButton(bar, "pageUp")->iconSize(), QPushButton().iconSize());
    QVERIFY(stripButton(bar, "normalPen1")->isCheckable());
    QVERIFY(!stripButton(bar, "pageUp")->isCheckable());

    QVERIFY(bar->m_pBtnControlMode->isChecked());
    QVERIFY(!bar->m_pBtnWindowMode->isChecked());
    QVERIFY(!bar->m_pBtnFullScreenMode->isChecked());
    QVERIFY(!bar->m_pBtnAnnotationMode->isChecked());
    // The drawing settings have no use in the control mode and start disabled.
    for (QPushButton *button : {bar->m_pBtnPenWidth, bar->m_pBtnLineStyle, bar->m_pBtnColor, bar->m_pBtnOpacity})
        QVERIFY(!button->isEnabled());
    QVERIFY(bar->m_bControlLayout);
    QVERIFY(!bar->m_pDrawConfigWidget->isVisible());
}

// The saved column holds the stored ids, and an empty list means nothing is stored and the
// defaults apply. The last column is the geometry of the final button relative to its parent, and
// moreTips lists the tips of the buttons that went to the extra panel.
void PaletteWindowTest::lists_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<unsigned int>>("saved");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QRect>("last");
    QTest::addColumn<int>("strip");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QStringList>("moreTips");

    const QSize none(0, 0);
    // The total height is the strip plus a fixed part: 160 in the control mode, so 95 + 160 = 255,
    // and 230 in the drawing modes, where the configuration area adds 70, so 155 + 230 = 385 in
    // the next row.
    QTest::newRow("control, nothing saved")
        << 0 << QList<unsigned int> {} << QStringList {"normalPen1", "pageUp", "transPen1", "pageDown", "clone"}
        << QRect(10, 65, 24, 24) << 95 << 255 << none << QStringList {};
    QTest::newRow("full screen, nothing saved") << 2 << QList<unsigned int> {}
                                                << QStringList {"arrow", "insertPageAfter", "normalPen1", "prevPage",
                                                       "brushPen", "nextPage", "eraser2", "undo", "transPen1", "redo"}
                                                << QRect(40, 125, 24, 24) << 155 << 385 << none << QStringList {};
    QTest::newRow("one") << 0 << QList<unsigned int> {3320} << QStringList {"new"} << QRect(10, 5, 24, 24) << 35 << 195
                         << none << QStringList {};
    QTest::newRow("three") << 2 << QList<unsigned int> {3320, 3321, 3322} << QStringList {"new", "open", "save"}
                           << QRect(10, 35, 24, 24) << 65 << 295 << none << QStringList {};
    // Ten buttons are the most the strip takes, in five rows: the tenth lies at y 5 + 4 * 30 =
    // 125.
    QList<unsigned int> ten;
    QStringList tenNames;
    for (unsigned int id = 3355; id < 3365; ++id)
        ten.append(id);
    tenNames << "zoom50"
             << "zoom75"
             << "zoom100"
             << "zoom150"
             << "zoom200"
             << "fullscreen"
             << "insertPageBefor"
             << "insertPageAfter"
             << "insertPageLast"
             << "clonePage";
    QTest::newRow("ten") << 0 << ten << tenNames << QRect(40, 125, 24, 24) << 155 << 315 << none << QStringList {};
    // The eleventh button moves to the extra panel, where places start at (10, 3) and each button
    // adds 30 to the height. The strip itself grows only from 155 to 165, however many buttons
    // follow.
    QTest::newRow("eleven") << 0 << (QList<unsigned int>(ten) << 3397) << (QStringList(tenNames) << "beeline1")
                            << QRect(10, 3, 24, 24) << 165 << 325 << QSize(180, 30) << QStringList {"Beeline"};
    QList<unsigned int> twenty = ten;
    QStringList twentyNames = tenNames;
    QStringList twentyTips;
    const QStringList erasers {"eraser1", "eraser2", "eraser3", "eraser4"};
    for (unsigned int id = 3392; id < 3402; ++id)
        twenty.append(id);
    twentyNames << erasers << "geometricesRecog"
                << "beeline1"
                << "beeline2"
                << "beeline3"
                << "beeline4"
                << "beeline5";
    twentyTips << "Small Eraser"
               << "Medium Eraser"
               << "Big Eraser"
               << "Section Eraser"
               << "Geometrices Recognition"
               << "Beeline"
               << "Beeline"
               << "Beeline"
               << "Beeline"
               << "Beeline";
    // Ten buttons in the panel put the last one at y 3 + 9 * 30 = 273 and make the panel 300 high.
    QTest::newRow("twenty, draw") << 3 << twenty << twentyNames << QRect(10, 273, 24, 24) << 165 << 395
                                  << QSize(180, 300) << twentyTips;
    // Ids 3314 and 3470 give no button and leave no gap: "open", the fourth id, takes the second
    // place at x 40.
    QTest::newRow("no entry and removed tool")
        << 0 << QList<unsigned int> {3314, 3320, 3470, 3321} << QStringList {"new", "open"} << QRect(40, 5, 24, 24)
        << 35 << 195 << none << QStringList {};
    // A repeated id is not merged. Both buttons are built and take a place each.
    QTest::newRow("one id twice") << 2 << QList<unsigned int> {3337, 3337} << QStringList {"undo", "undo"}
                                  << QRect(40, 5, 24, 24) << 35 << 265 << none << QStringList {};
}

// Loads one stored list in one mode and checks the names, the places, the heights and the extra
// panel. The mode is set on the palette alone, so the main window does not switch and the result
// comes from the load call only.
void PaletteWindowTest::lists()
{
    QFETCH(int, mode);
    QFETCH(QList<unsigned int>, saved);
    QFETCH(QStringList, names);
    QFETCH(QRect, last);
    QFETCH(int, strip);
    QFETCH(int, height);
    QFETCH(QSize, panel);
    QFETCH(QStringList, moreTips);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    // Modes 2 and 3 share one stored list, while the control mode has its own. The flag chooses
    // between them.
    if (!saved.isEmpty())
        storeList(window.get(), mode == 0, saved);
    // Clears the panel's size, so that the size compared below can only come from this build.
    bar->m_pMoreButtonWidget->resize(0, 0);
    bar->m_nMode = mode;
    if (mode == 0)
        bar->loadControlModeBtns();
    else
        bar->loadDrawModeBtns();

    QCOMPARE(buttonNames(bar), names);
    QCOMPARE(bar->m_vecBtn.first()->geometry().topLeft(), QPoint(10, 5));
    QCOMPARE(bar->m_vecBtn.last()->geometry(), last);
    QCOMPARE(bar->m_pEditWidget->height(), strip);
    QCOMPARE(bar->m_nHeight, height);
    QCOMPARE(bar->height(), height);
    QCOMPARE(bar->m_listMoreTip, moreTips);
    // An empty size in the data means the panel is not expected to be used, and its size is then
    // left unchecked.
    if (!panel.isEmpty()) {
        QCOMPARE(bar->m_pMoreButtonWidget->size(), panel);
        QCOMPARE(bar->m_vecBtn.last()->parentWidget(), bar->m_pMoreButtonWidget);
    }
    // Large pictures follow the key wherever the button stands.
    for (QDrapButton *button : std::as_const(bar->m_vecBtn))
        QCOMPARE(button->iconSize() == QSize(21, 21), bar->m_listLargeIcon.contains(button->objectName()));
    // isVisibleTo answers for the area itself and does not depend on whether the palette is on the
    // screen.
    QCOMPARE(bar->m_pDrawConfigWidget->isVisibleTo(bar), mode != 0);
}

// Mode 1 has no default buttons. With none built the strip still keeps the height of one row, 35,
// and the total becomes 35 + 230 = 265.
void PaletteWindowTest::windowModeBuildsNothing()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->m_nMode = 1;
    bar->deleteButton();
    bar->readDefaultButton();
    QVERIFY(bar->m_vecBtn.isEmpty());
    QCOMPARE(bar->m_pEditWidget->height(), 35);
    QCOMPARE(bar->m_nHeight, 265);
}

// A build hides the old buttons and leaves their deletion to the event loop, so repeated builds
// must not pile up children of the strip.
void PaletteWindowTest::rebuildsLeaveOnlyCurrentButtons()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    for (int i = 0; i < 5; ++i)
        bar->loadControlModeBtns();
    // The hidden buttons of earlier builds go once the event loop runs.
    QTRY_COMPARE(bar->m_pEditWidget->findChildren<QDrapButton *>().size(), 5);
    // findChildren lists children in the order they were added, so this also checks that the strip
    // and the palette's own list agree on the order.
    QCOMPARE(bar->m_pEditWidget->findChildren<QDrapButton *>(),
        QList<QDrapButton *>(bar->m_vecBtn.begin(), bar->m_vecBtn.end()));
}

// Walks through fold and unfold in the drawing layout, a rebuild in the folded state, and then the
// same in the control layout. resizeFloatToolBar is a toggle: each call goes to the other state,
// decided by the folded flag.
void PaletteWindowTest::folding()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->m_nMode = 2;
    bar->loadDrawModeBtns();
    QCOMPARE(bar->height(), 385);
    bar->m_bTitleClick = true;
    bar->resizeFloatToolBar();
    QVERIFY(bar->m_bFolded);
    // Folded, the palette keeps its width and only 25 of its height, and the four areas below are
    // hidden.
    QCOMPARE(bar->size(), QSize(73, 25));
    for (QWidget *area :
        {bar->m_pModelWidget, static_cast<QWidget *>(bar->m_pEditWidget), bar->m_pToolWidget, bar->m_pDrawConfigWidget})
        QVERIFY(!area->isVisibleTo(bar));
    // A build while folded gives the full height at once.
    bar->loadDrawModeBtns();
    QCOMPARE(bar->height(), 385);
    // The rebuild has already restored the full height, so the flag is set by hand here to make
    // the next call an unfolding one.
    bar->m_bFolded = true;
    bar->resizeFloatToolBar();
    QVERIFY(!bar->m_bFolded);
    QCOMPARE(bar->height(), 385);
    QVERIFY(bar->m_pDrawConfigWidget->isVisibleTo(bar));
    QVERIFY(bar->m_pEditWidget->isVisibleTo(bar));

    // In the control layout unfolding leaves the configuration area out.
    bar->m_nMode = 0;
    bar->loadControlModeBtns();
    // The first call folds and the second unfolds, coming back to 255 with the mode and the five
    // buttons unchanged.
    bar->resizeFloatToolBar();
    QCOMPARE(bar->size(), QSize(73, 25));
    bar->resizeFloatToolBar();
    QCOMPARE(bar->height(), 255);
    QVERIFY(!bar->m_pDrawConfigWidget->isVisibleTo(bar));
    QCOMPARE(bar->m_nMode, 0);
    QCOMPARE(bar->m_vecBtn.size(), 5);
}

void PaletteWindowTest::foldKeepsOnScreen_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("folded");
    QTest::addColumn<QPoint>("unfolded");
    // The right edge is corrected at once to 1280 - 73 = 1207. The folded height of 25 still fits
    // at y 900, but the unfolded 255 does not, so y becomes 1024 - 255 = 769.
    QTest::newRow("beyond right and bottom") << QPoint(1250, 900) << QPoint(1207, 900) << QPoint(1207, 769);
    // Positions beyond the left and top edges are kept as they are. Only the right and bottom
    // edges are corrected.
    QTest::newRow("beyond left and top") << QPoint(-20, -20) << QPoint(-20, -20) << QPoint(-20, -20);
}

void PaletteWindowTest::foldKeepsOnScreen()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, folded);
    QFETCH(QPoint, unfolded);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->move(start);
    bar->m_bTitleClick = true;
    bar->resizeFloatToolBar();
    // The position is polled because the window system reports a move later than the call that
    // asked for it.
    QTRY_COMPARE(bar->pos(), folded);
    bar->resizeFloatToolBar();
    QTRY_COMPARE(bar->pos(), unfolded);
}

void PaletteWindowTest::restore_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("restored");
    QTest::newRow("ok") << "Ok" << true;
    QTest::newRow("cancel") << "Cancel" << false;
    QTest::newRow("escape") << "Esc" << false;
}

// Stores a control list, asks for the defaults and answers the question in one of three ways.
// Escape must count as Cancel. Both the buttons shown and the stored list are checked, since
// either could change without the other.
void PaletteWindowTest::restore()
{
    QFETCH(QString, answer);
    QFETCH(bool, restored);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    storeList(window.get(), true, {3320, 3321, 3322});
    bar->loadControlModeBtns();
    QCOMPARE(buttonNames(bar), QStringList({"new", "open", "save"}));

    QString title, text;
    QStringList buttons;
    QList<QMessageBox::ButtonRole> roles;
    // The answer has to be arranged before the click, because the click returns only after the box
    // is closed. Everything the later checks need is copied out of the box here, before it is
    // answered.
    answerNextBox([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons.append(button->text());
        roles = {box->buttonRole(boxButton(box, "Cancel")), box->buttonRole(boxButton(box, "Ok"))};
        if (answer == QLatin1String("Esc"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            boxButton(box, answer)->click();
    });
    bar->m_pBtnRestore->click();
    QCOMPARE(title, QStringLiteral("Restore the toolbar under this mode"));
    QCOMPARE(text, QStringLiteral("Are you sure you want to restore the toolbar under this mode?"));
    // The order of buttons in a box follows the platform's habits, so the texts are sorted before
    // they are compared.
    buttons.sort();
    QCOMPARE(buttons, QStringList({"Cancel", "Ok"}));
    QCOMPARE(roles, QList<QMessageBox::ButtonRole>({QMessageBox::RejectRole, QMessageBox::AcceptRole}));
    QList<tagFLOATBTNINFO *> list;
    // The reader fills the list with entries the caller owns, so they are deleted here and only
    // the count is kept.
    const int count = floatBarOptions(window.get())->readControlList(list);
    qDeleteAll(list);
    if (restored) {
        QCOMPARE(buttonNames(bar), QStringList({"normalPen1", "pageUp", "transPen1", "pageDown", "clone"}));
        // Restoring empties the stored list and does not write the defaults into it, so the count
        // is 0 although five buttons are shown.
        QCOMPARE(count, 0);
    } else {
        QCOMPARE(buttonNames(bar), QStringList({"new", "open", "save"}));
        QCOMPARE(count, 3);
    }
}

// The question concerns the list of the current mode. In full screen that is the drawing list,
// which must be empty afterwards, while the palette shows its ten defaults.
void PaletteWindowTest::restoreInFullScreenClearsDrawList()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    storeList(window.get(), false, {3320});
    bar->m_pBtnFullScreenMode->click();
    QCOMPARE(bar->m_nMode, 2);
    QCOMPARE(buttonNames(bar), QStringList({"new"}));
    answerNextBox([](QMessageBox *box) { boxButton(box, "Ok")->click(); });
    bar->m_pBtnRestore->click();
    QCOMPARE(bar->m_vecBtn.size(), 10);
    QList<tagFLOATBTNINFO *> list;
    QCOMPARE(floatBarOptions(window.get())->readDrawList(list), 0);
    qDeleteAll(list);
}

// The start column is the mode to begin in and the mode column the one after the action. The
// rebuilt column tells whether the action must replace the buttons, and menuLayout is the layout
// the popups end in.
void PaletteWindowTest::modes_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("menuLayout");
    QTest::addColumn<bool>("rebuilt");
    // Window mode only hides the palette. Height, popup layout and buttons stay those of the mode
    // it came from.
    QTest::newRow("control, window mode") << 0 << "Window Mode" << 1 << false << 255 << 0 << false;
    // Minimising the main window in window mode leads back to the control mode and brings the
    // palette back.
    QTest::newRow("window, minimised") << 1 << "minimise" << 0 << true << 255 << 0 << true;
    QTest::newRow("control, full screen") << 0 << "Full Screen" << 2 << true << 385 << 2 << true;
    QTest::newRow("full screen, annotation") << 2 << "Annotation" << 3 << true << 385 << 2 << true;
    QTest::newRow("annotation, control mode") << 3 << "Control Mode" << 0 << true << 255 << 0 << true;
    // Pressing the button of the current mode must not rebuild anything.
    QTest::newRow("full screen, full screen") << 2 << "Full Screen" << 2 << true << 385 << 2 << false;
}

// Reaches the start mode through the real buttons, performs one action, and checks that the
// palette, its side button, its popups and the main window agree on the new mode. Annotation is
// entered by way of full screen.
void PaletteWindowTest::modes()
{
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, mode);
    QFETCH(bool, shown);
    QFETCH(int, height);
    QFETCH(int, menuLayout);
    QFETCH(bool, rebuilt);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    if (start == 1)
        bar->m_pBtnWindowMode->click();
    else if (start == 2)
        bar->m_pBtnFullScreenMode->click();
    else if (start == 3) {
        bar->m_pBtnFullScreenMode->click();
        bar->m_pBtnAnnotationMode->click();
    }
    QCOMPARE(bar->m_nMode, start);
    const int mainBefore = window->workMode();
    // A guarded pointer, because a rebuild deletes the old button and the pointer is read again
    // after that.
    QPointer<QDrapButton> before = bar->m_vecBtn.isEmpty() ? nullptr : bar->m_vecBtn.first();

    if (action == QLatin1String("Window Mode"))
        bar->m_pBtnWindowMode->click();
    else if (action == QLatin1String("minimise"))
        window->showMinimized();
    else if (action == QLatin1String("Full Screen"))
        bar->m_pBtnFullScreenMode->click();
    else if (action == QLatin1String("Annotation"))
        bar->m_pBtnAnnotationMode->click();
    else if (action == QLatin1String("Control Mode"))
        bar->m_pBtnControlMode->click();

    QCOMPARE(bar->m_nMode, mode);
    QCOMPARE(bar->isVisible(), shown);
    QCOMPARE(bar->m_pBtnChangeSide->isVisible(), shown);
    QCOMPARE(bar->height(), height);
    QCOMPARE(bar->m_pMenuPopu->layoutMode(), menuLayout);
    const QList<QPushButton *> modeButtons {
        bar->m_pBtnControlMode, bar->m_pBtnWindowMode, bar->m_pBtnFullScreenMode, bar->m_pBtnAnnotationMode};
    const QList<int> modeOf {0, 1, 2, 3};
    for (int i = 0; i < modeButtons.size(); ++i)
        QCOMPARE(modeButtons.at(i)->isChecked(), modeOf.at(i) == mode);
    // A button that is hidden or already deleted shows that a rebuild took place. Both count,
    // because the deletion itself comes later from the event loop.
    QTRY_COMPARE(before.isNull() || before->isHidden(), rebuilt);
    QCOMPARE(window->workMode(), mode);
    if (start == 2 && mode == 2)
        QCOMPARE(window->workMode(), mainBefore);
}

// Looks at the palette twice: from a timer while the annotation start is still running, and after
// the press has returned. The start runs an event loop of its own, which is what lets the timer
// fire inside the click.
void PaletteWindowTest::annotationStart()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    IDrawFacade *facade = window->drawFacade();
    facade->selectPen(QStringLiteral("normalpen"));
    // The stroke gives the first page some content, so the empty page checked at the end is
    // clearly a new one.
    stroke(facade);
    const int pagesBefore = facade->getPagesCount();
    // The start position reaches beyond the screen on purpose, so that the place after the start
    // shows the correction to 1280 - 73 and 1024 - 385.
    bar->move(1250, 900);
    QTRY_COMPARE(bar->pos(), QPoint(1250, 900));

    // The first values are ones the checks below reject, so a timer that did not fire during the
    // press fails the test.
    int yDuring = 0, modeDuring = -1;
    bool sideShownDuring = true;
    QWidget *grabberDuring = nullptr;
    QTimer::singleShot(100, [&]() {
        yDuring = bar->y();
        sideShownDuring = bar->m_pBtnChangeSide->isVisible();
        grabberDuring = QWidget::mouseGrabber();
        modeDuring = bar->m_nMode;
    });
    bar->m_pBtnAnnotationMode->click();
    // At y -400 the palette lies wholly above the screen even at its full height of 385. It keeps
    // the mouse grabbed meanwhile and changes its mode only afterwards.
    QCOMPARE(yDuring, -400);
    QVERIFY(!sideShownDuring);
    QCOMPARE(grabberDuring, bar);
    QCOMPARE(modeDuring, 0);

    QCOMPARE(bar->m_nMode, 3);
    QTRY_COMPARE(bar->pos(), QPoint(1280 - 73, 1024 - 385));
    QCOMPARE(bar->m_ptSavedPos, QPoint(1207, 639));
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QVERIFY(bar->m_pBtnChangeSide->isVisible());
    QVERIFY(bar->m_pBtnAnnotationMode->isChecked());
    QCOMPARE(facade->getPagesCount(), pagesBefore + 1);
    // Page indexes count from zero, so an index equal to the old page count is the page just added
    // at the end.
    QCOMPARE(facade->getCurPageIndex(), pagesBefore);
    QVERIFY(window->updateFacade()->isPageEmpty());
}

void PaletteWindowTest::annotationFromTheView_data()
{
    QTest::addColumn<QString>("preview"); // the palette key that opens a side preview first, or none
    QTest::newRow("full-screen view") << QString();
    QTest::newRow("page preview") << "pagePreview";
}

// The annotation button pressed over the full-screen view or its side preview: every window of
// the program leaves the screen before the desktop is taken, and the preview is over.
void PaletteWindowTest::annotationFromTheView()
{
    QFETCH(QString, preview);
    const QColor colour(30, 160, 90);
    QWidget patch;
    // Without a frame the window's geometry is the coloured area itself, so its centre is sure to
    // show the colour.
    patch.setWindowFlags(Qt::FramelessWindowHint);
    QPalette palette = patch.palette();
    palette.setColor(QPalette::Window, colour);
    patch.setPalette(palette);
    patch.setAutoFillBackground(true);
    patch.setGeometry(100, 300, 200, 150);
    patch.show();
    QVERIFY(QTest::qWaitForWindowExposed(&patch));
    const QPoint spot = patch.geometry().center();
    // Grabs the whole primary screen and reads one pixel, which tells which window is on top at
    // that spot.
    auto desktopAtSpot = [spot] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(spot); };
    // Being exposed does not yet mean the colour has reached the screen, so the pixel is polled
    // before the program's own windows open over it.
    QTRY_COMPARE(desktopAtSpot(), colour);

    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->m_pBtnFullScreenMode->click();
    QCOMPARE(window->workMode(), 2);
    QWidget *view = window->fullScreenScroll();
    QTRY_VERIFY(view->isVisible());
    if (preview.isEmpty()) {
        // The program covers the patch now.
        QTRY_VERIFY(desktopAtSpot() != colour);
    } else {
        // Presses the preview key through a temporary button, which brings the main window back
        // over the full-screen view.
        KeyButton(bar, preview).click();
        QVERIFY(window->isSidePreview());
        QTRY_VERIFY(window->isVisible());
    }

    bool viewShownDuring = true;
    bool windowShownDuring = true;
    QTimer::singleShot(100, [&]() {
        viewShownDuring = view->isVisible();
        windowShownDuring = window->isVisible();
    });
    bar->m_pBtnAnnotationMode->click();
    QVERIFY(!viewShownDuring);
    QVERIFY(!windowShownDuring);
    QCOMPARE(window->workMode(), 3);
    QCOMPARE(bar->m_nMode, 3);
    QVERIFY(!window->isSidePreview());
    QVERIFY(view->isVisible());
    // The new page holds the patch colour at the same spot, so the desktop was taken without the
    // program's windows and placed on the page without a shift.
    QCOMPARE(window->drawFacade()->getImage()->toImage().pixelColor(spot), colour);
    // The preview's tool bars and tabs are back for the window mode.
    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 3);
}

// Starts the annotation a second time while the first start is still waiting in its event loop.
// The second call must neither add another page nor disturb the position saved by the first.
void PaletteWindowTest::secondAnnotationStartIgnored()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    IDrawFacade *facade = window->drawFacade();
    facade->selectPen(QStringLiteral("normalpen"));
    stroke(facade);
    const int pagesBefore = facade->getPagesCount();
    const QPoint start = bar->pos();
    // Fires inside the direct call on the next line, not after it.
    QTimer::singleShot(100, bar, &QFloatToolBar::on_btnAnnotationModel_clicked);
    bar->on_btnAnnotationModel_clicked();
    QCOMPARE(bar->m_nMode, 3);
    // One start only: never two new pages.
    QVERIFY(facade->getPagesCount() <= pagesBefore + 1);
    // At y 412 the palette still fits with its height of 385, so it must return exactly to where
    // it was. Had the nested call saved the hidden position, it would stay above the screen.
    QTRY_COMPARE(bar->pos(), start);
    QVERIFY(bar->y() >= 0);
}

void PaletteWindowTest::exitClosesEverything()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    // Id 3336 gives the "exit" button, placed in the strip so that the button pressed belongs to
    // the widget being torn down.
    storeList(window.get(), true, {3336});
    bar->loadControlModeBtns();
    QPointer<QDrapButton> exit = stripButton(bar, "exit");
    QVERIFY(exit);
    QPointer<QWidget> strip = bar->m_pEditWidget;
    // An unmodified document closes without the question about saving, which would hold up the
    // click below.
    QVERIFY(!window->drawFacade()->isFileModified());
    exit->click();
    QVERIFY(bar->isClosed());
    QVERIFY(!bar->isVisible());
    QVERIFY(!window->isVisible());
    // The palette lets go of its strip and popups at once, but the strip object outlives the
    // press, because the button inside it is still running its click handler.
    QVERIFY(!bar->m_pEditWidget);
    QVERIFY(!bar->m_pMenuPopu);
    QVERIFY(bar->m_vecBtn.isEmpty());
    // The strip and its buttons go once the press has returned.
    QTRY_VERIFY(strip.isNull());
    // The button is a child of the strip and is deleted with it.
    QVERIFY(exit.isNull());
}

// The stroke makes the document modified, so exit asks first. Refusing must leave the palette open
// and still let the pressed button finish its press, ending flat again.
void PaletteWindowTest::exitCancelledCompletesThePress()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    window->drawFacade()->selectPen(QStringLiteral("normalpen"));
    stroke(window->drawFacade());
    QVERIFY(window->drawFacade()->isFileModified());
    KeyButton exit(bar, QStringLiteral("exit"));
    bool answered = false;
    answerNextBox([&](QMessageBox *box) {
        answered = true;
        for (QAbstractButton *button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::RejectRole)
                button->click();
    });
    exit.click();
    QVERIFY(answered);
    QVERIFY(!bar->isClosed());
    QVERIFY(bar->m_pEditWidget);
    QVERIFY(exit.isFlat());
}

// After closing, the palette object still exists and may be called by the main window or a late
// button press. The calls must do nothing: the mode switches report success yet leave the mode at
// 0 and the palette hidden, and a second close is accepted.
void PaletteWindowTest::closedPaletteDoesNothing()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->close();
    QVERIFY(bar->isClosed());
    bar->updateFloatBarBtn();
    QVERIFY(bar->toControlMode());
    QVERIFY(bar->toFullscreenMode());
    QCOMPARE(bar->m_nMode, 0);
    QVERIFY(!bar->isVisible());
    bar->close();
    // This button is created after the close, so its press meets a palette without strip or
    // popups.
    KeyButton undo(bar, QStringLiteral("undo"));
    undo.click();
    QVERIFY(undo.isCheckable());
    // The popups are deleted through the event loop, hence the wait.
    QTRY_VERIFY(bar->findChildren<QMenuPopu *>().isEmpty());
}

int main(int argc, char **argv)
{
    int rc = 0;
    // This has to come before the application object, since a true result ends the process here
    // with the exit code of the run already made.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, plugins()))
        return rc;
    QMyApplication app(argc, argv);
    Q_INIT_RESOURCE(shell);
    app.init(QStringLiteral("KARVELO-Linux-KARVELO"));
    app.initialize(true);
    PaletteWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_palettewindow.moc"
