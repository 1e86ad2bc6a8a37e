// The insert, format and tool panels and their sub-panels under a real X server, on the main
// window after a Guest login with the real plug-ins: row order, sub-panels opened from the
// release, the order of command and closing, the background colour picker, the grid, and the
// tool panel's rows of stored external programs.
#include "fakeupdatefacade.h"
#include "popupfixture.h"
#include "privateappfolder.h"
#include "qmyapplication.h"
#include "qresourcepretreewidget.h"
#include "qselectcolor.h"

#include <QPainter>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace PaletteFixture;
using namespace PopupFixture;

namespace {

// Puts an open panel at a known place.
void place(QWidget *panel, QPoint at)
{
    // The window system may carry out a move late, so the helper spins the event loop until pos()
    // agrees. A timeout only warns, and the geometry checks in the calling test then fail.
    panel->move(at);
    if (!QTest::qWaitFor([panel, at]() { return panel->pos() == at; }))
        qWarning("the panel did not move");
}

// A press and release at a point given in global coordinates, as the pointer makes them.
void releaseAtGlobal(QWidget *panel, QPoint local, QPoint global, Qt::MouseButton button = Qt::LeftButton)
{
    // The events go straight to the panel with sendEvent, so each one is fully handled before the
    // next line runs. The local and global points are passed separately and need not agree, which
    // lets a test tell whether a panel works from the event's global position or from its own. The
    // first move carries no button, so it counts as hovering rather than dragging.
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &move);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), button, button, Qt::NoModifier);
    QApplication::sendEvent(panel, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, QPointF(local), QPointF(global), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &release);
}

// Clicks a row 40 pixels right of its centre, with the global point worked out from the panel's
// real position, so local and global agree here.
void clickRow(QSubPopu *panel, const QString &key)
{
    const QPoint point = panel->rowBand(rowOf(panel, key)).center() + QPoint(40, 0);
    releaseAtGlobal(panel, point, panel->mapToGlobal(point));
}

// Returns the names in the order of the parent's child list, which is creation order as long as no
// button has been raised or lowered. Only direct children count, so buttons inside nested widgets
// stay out.
QStringList rowButtonNames(QWidget *panel)
{
    QStringList names;
    for (QDrapButton *button : panel->findChildren<QDrapButton *>(QString(), Qt::FindDirectChildrenOnly))
        names.append(button->objectName());
    return names;
}

// A script that appends a line to the marker each time it runs.
bool writeCountingScript(const QString &path, const QString &marker)
{
    // Returns false if the file cannot be opened or its permissions cannot be set, so callers wrap
    // the call in QVERIFY. The marker path stands between single quotes in the script and so must
    // not contain one itself.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("#!/bin/sh\necho started >> '%1'\n").arg(marker).toUtf8());
    file.close();
    // The owner's execute bit is added to the existing permissions, since the script is stored as
    // a program and started by its path.
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

} // namespace

// Each test asks guestWindow() for a window of its own and reaches the panels through the float
// bar's menu panel. The functions ending in _data supply the rows that QFETCH reads in the test of
// the same name, which runs once per row.
class InsertPanelsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void insertRowsInCreationOrder();
    void subPanelsOpenFromTheRelease_data();
    void subPanelsOpenFromTheRelease();
    void commandOrder_data();
    void commandOrder();
    void twinsDifferInKeysAndPicture();
    void libraryRowRunsBeforeTheChainHides_data();
    void libraryRowRunsBeforeTheChainHides();
    void backgroundPickerAtTheLastMove();
    void showGridHidesTheChainThenTheGrid();
    void formatPassUpClicksNothing();
    void toolRows_data();
    void toolRows();
    void toolNamedLikeACommand();
    void twoOpeningsLeaveOneSetOfRows();
    void toolDrags_data();
    void toolDrags();
};

// Qt Test calls this before every test function and again for every data row. The global
// bChangeFlag has to be reset because subPanelsOpenFromTheRelease sets it and does not put it
// back.
void InsertPanelsTest::init()
{
    bChangeFlag = false;
    // Time stands still from here unless a test advances it, as toolDrags does through fakeNow().
    useFakeClock(100000);
}

// This also runs after a failed check, which leaves the test function early and may leave panels
// open.
void InsertPanelsTest::cleanup()
{
    restoreClock();
    // Hiding one popup can make the one below it the active one, so the loop goes on until the
    // whole chain is gone.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->hide();
}

// Buttons are made page, media, template, clone, hyperlink; on screen Clone Page is second.
void InsertPanelsTest::insertRowsInCreationOrder()
{
    auto window = guestWindow();
    QVERIFY(window);
    QInsertPopu *insert = window->floatBar()->m_pMenuPopu->m_pInsertPopu;
    QCOMPARE(rowButtonNames(insert),
        QStringList({"insertPageAfter", "insertRes", "insertTempl", "clonePage", "insertHyperlink"}));
    QStringList onScreen;
    // Rows are 30 pixels high, so y takes the values 15, 45, 75, 105 and 135, the middle of each
    // of the five rows. rowAt() turns the point into a row index and rowButton() gives that row's
    // button.
    for (int y = 15; y < 150; y += 30)
        onScreen.append(insert->rowButton(insert->rowAt(QPoint(60, y)))->objectName());
    QCOMPARE(onScreen, QStringList({"insertPageAfter", "clonePage", "insertRes", "insertTempl", "insertHyperlink"}));
}

void InsertPanelsTest::subPanelsOpenFromTheRelease_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<bool>("changeFlag");
    QTest::addColumn<int>("anchorY");
    // The expected rectangle is 180 by 60 with its lower edge at the anchor: for anchorY 600 the
    // top is 600 - 60 = 540. With the flag false it stands left of the panel, at 700 - 180 = 520;
    // with the flag true it stands right of it, at 700 + 180 = 880.
    QTest::addColumn<QRect>("geometry");
    // The insert and format panels stand at (700, 100).
    QTest::newRow("media, left") << "insertRes" << false << 600 << QRect(520, 540, 180, 60);
    QTest::newRow("template, right") << "insertTempl" << true << 600 << QRect(880, 540, 180, 60);
    // Above the anchor there is no room, as 40 - 60 = -20 lies off the screen. The expected top is
    // then 50, ten pixels below the anchor.
    QTest::newRow("template near the top") << "insertTempl" << false << 40 << QRect(520, 50, 180, 60);
    QTest::newRow("page grid, left") << "pageGrid" << false << 600 << QRect(520, 540, 180, 60);
    QTest::newRow("page grid, right") << "pageGrid" << true << 600 << QRect(880, 540, 180, 60);
}

void InsertPanelsTest::subPanelsOpenFromTheRelease()
{
    QFETCH(QString, opener);
    QFETCH(bool, changeFlag);
    QFETCH(int, anchorY);
    QFETCH(QRect, geometry);
    auto window = guestWindow();
    QVERIFY(window);
    QMenuPopu *menu = openMenu(window->floatBar());
    QSubPopu *panel = nullptr;
    QWidget *sub = nullptr;
    if (opener == QLatin1String("pageGrid")) {
        menu->showFormatPopu();
        panel = menu->m_pFormatPopu;
        sub = menu->m_pFormatPopu->m_pPageGridPopu;
    } else {
        menu->showInsertPopu();
        panel = menu->m_pInsertPopu;
        // The cast gives the conditional a common type, since the two sub-panels are of different
        // classes.
        sub = opener == QLatin1String("insertRes") ? static_cast<QWidget *>(menu->m_pInsertPopu->m_pInsertResPopu)
                                                   : menu->m_pInsertPopu->m_pInsertTemplPopu;
    }
    // The expected rectangles are absolute, so the panel has to stand at its known place before
    // the first release.
    place(panel, QPoint(700, 100));
    bChangeFlag = changeFlag;
    int clicks = 0;
    // The counter is connected before any event is sent, so that it catches a click on either pass
    // of the loop.
    connect(panel->rowButton(opener), &QPushButton::clicked, this, [&clicks]() { ++clicks; });
    const QPoint local = panel->rowBand(rowOf(panel, opener)).center();
    // Twice: the second opening reads the height the first one set.
    for (int i = 0; i < 2; ++i) {
        // The x is the row's true global position but the y is replaced by anchorY. The row itself
        // lies far from y = 600, so a sub-panel with its top at 540 can only have taken its height
        // from the event.
        releaseAtGlobal(panel, local, QPoint(panel->mapToGlobal(local).x(), anchorY));
        QVERIFY(sub->isVisible());
        QCOMPARE(sub->geometry(), geometry);
        QVERIFY(panel->isVisible());
    }
    // The insert panel opens its sub-panels from the release itself, without a click.
    QCOMPARE(clicks, opener == QLatin1String("pageGrid") ? 2 : 0);
}

// ranBeforeHide says whether the command's effect must already be visible at the moment the panel
// hides. Both insert commands run first and close afterwards; the grid and ruler commands close
// first.
void InsertPanelsTest::commandOrder_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("ranBeforeHide");
    QTest::newRow("insert page") << "insert"
                                 << "insertPageAfter" << true;
    QTest::newRow("clone page") << "insert"
                                << "clonePage" << true;
    QTest::newRow("show grid") << "pageGrid"
                               << "showGrid" << false;
    QTest::newRow("ruler") << "tool"
                           << "ruler" << false;
}

void InsertPanelsTest::commandOrder()
{
    QFETCH(QString, panel);
    QFETCH(QString, key);
    QFETCH(bool, ranBeforeHide);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QVERIFY(bar->toFullscreenMode());
    IDrawFacade *facade = window->drawFacade();
    QMenuPopu *menu = openMenu(bar);
    QSubPopu *target = nullptr;
    if (panel == QLatin1String("insert")) {
        menu->showInsertPopu();
        target = menu->m_pInsertPopu;
    } else if (panel == QLatin1String("tool")) {
        menu->showToolPopu();
        target = menu->m_pToolPopu;
    } else {
        // The page-grid panel is a sub-panel of the format panel, so its parent is opened first.
        menu->showFormatPopu();
        menu->m_pFormatPopu->showPageGridPopu();
        target = menu->m_pFormatPopu->m_pPageGridPopu;
    }
    std::function<bool()> ran;
    // The page count and grid state are taken before the click and captured by value, so each
    // predicate compares against the old state. Exactly pages + 1 is required, so a command that
    // ran twice would not pass.
    const int pages = facade->getPagesCount();
    const bool grid = window->updateFacade()->isShowGrid();
    if (key == QLatin1String("insertPageAfter") || key == QLatin1String("clonePage"))
        ran = [facade, pages]() { return facade->getPagesCount() == pages + 1; };
    else if (key == QLatin1String("showGrid"))
        ran = [&window, grid]() { return window->updateFacade()->isShowGrid() != grid; };
    else
        ran = [&window]() { return window->ruler() && window->ruler()->isVisible(); };
    // The effect must be absent beforehand, or the checks below would pass without the command
    // having run.
    QVERIFY(!ran());
    // The watch has to exist before the click, because the panel may hide while the release is
    // still being handled.
    HideWatch watch(target, ran);
    clickRow(target, key);
    // A command that runs after the hide may need the event loop to turn, so the result is awaited
    // rather than read once.
    QTRY_VERIFY(ran());
    QVERIFY(watch.hid);
    QCOMPARE(watch.ranBeforeHide, ranBeforeHide);
    // The whole chain must close, not just the panel that was clicked.
    QVERIFY(!menu->isVisible());
}

// The two insertion panels: the same rows under their own keys and one picture of their own.
void InsertPanelsTest::twinsDifferInKeysAndPicture()
{
    auto window = guestWindow();
    QVERIFY(window);
    QInsertPopu *insert = window->floatBar()->m_pMenuPopu->m_pInsertPopu;
    QCOMPARE(rowButtonNames(insert->m_pInsertTemplPopu), QStringList({"templFromRes", "templFromFile"}));
    QCOMPARE(rowButtonNames(insert->m_pInsertResPopu), QStringList({"mediaFromRes", "mediaFromFile"}));
    QCOMPARE(QLatin1String(insert->m_pInsertTemplPopu->row(1).icon), QLatin1String(":/mediaFromFile.png"));
    QCOMPARE(QLatin1String(insert->m_pInsertResPopu->row(1).icon), QLatin1String(":/mediaFromImage.png"));
    QCOMPARE(QLatin1String(insert->m_pInsertTemplPopu->row(0).icon), QLatin1String(":/mediaFromRes.png"));
    QCOMPARE(insert->m_pInsertResPopu->row(0).textRect, QRect(35, 10, 145, 24));
    // metaObject() reports the derived name only if the class has its own Q_OBJECT macro; without
    // it the name of a base class would appear here.
    QCOMPARE(QLatin1String(insert->m_pInsertTemplPopu->metaObject()->className()), QLatin1String("QInsertTemplPopu"));
    QCOMPARE(QLatin1String(insert->m_pInsertResPopu->metaObject()->className()), QLatin1String("QInsertResPopu"));
}

// "From Resource Library" brings the side preview forward on the resource tab with the user's own
// library chosen, and does so before the chain of panels hides.
void InsertPanelsTest::libraryRowRunsBeforeTheChainHides_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("template") << "templFromRes";
    QTest::newRow("media") << "mediaFromRes";
}

void InsertPanelsTest::libraryRowRunsBeforeTheChainHides()
{
    QFETCH(QString, key);
    // A public gallery to start from, so that choosing the user's library is a visible change.
    QDir gallery(QCoreApplication::applicationDirPath() + QStringLiteral("/Gallerys"));
    // The guard set up next deletes this folder with all its contents, so the test refuses to
    // start if one is already there.
    QVERIFY(!gallery.exists());
    const auto removeGallery = qScopeGuard([&gallery]() { gallery.removeRecursively(); });
    // mkpath() makes the missing parent too, so this one call creates both the gallery folder and
    // its G1 subfolder.
    QVERIFY(gallery.mkpath(QStringLiteral("G1")));
    QFile index(gallery.filePath(QStringLiteral("GalleryIndex.xml")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("<?xml version='1.0'?>\n<content><Catalog name=\"Maps\" file=\"G1\" type=\"0\"/></content>\n");
    index.close();
    // The gallery is on disk before the window is made, and the tree is then required to have a
    // public root.
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QVERIFY(bar->toFullscreenMode());
    QResourcePreTreeWidget *tree = window->resourceTree();
    QVERIFY(tree);
    QVERIFY(tree->publicRoot());
    tree->setCurrentCustomItem(tree->publicRoot());
    // The widget is looked up by name alone and cast afterwards. If it is missing or is not a
    // QTabWidget the result is null, which the next check reports.
    auto *tabs = qobject_cast<QTabWidget *>(window->findChild<QWidget *>(QStringLiteral("tabWidget")));
    QVERIFY(tabs);
    QMenuPopu *menu = openMenu(bar);
    menu->showInsertPopu();
    QInsertPopu *insert = menu->m_pInsertPopu;
    QSubPopu *target = nullptr;
    if (key == QLatin1String("templFromRes")) {
        insert->insertTemplPopuShow();
        target = insert->m_pInsertTemplPopu;
    } else {
        insert->insertResPopuShow();
        target = insert->m_pInsertResPopu;
    }
    QVERIFY(target->isVisible());
    // The order of the conditions matters: currentWidget() is dereferenced only once the count is
    // known to be 1, since an empty tab widget returns null there.
    auto ran = [&window, tree, tabs]() {
        return window->isSidePreview() && tabs->count() == 1
            && tabs->currentWidget()->objectName() == QLatin1String("Resousece")
            && QResourcePreTreeWidget::displayPath(tree->currentItem()) == QLatin1String("Guest/My Library");
    };
    // Selecting the public root above makes sure that the path condition cannot hold already.
    QVERIFY(!ran());
    HideWatch watch(target, ran);
    clickRow(target, key);
    QTRY_VERIFY(ran());
    QVERIFY(watch.hid);
    QVERIFY(watch.ranBeforeHide);
    QVERIFY(!insert->isVisible());
    QVERIFY(!menu->isVisible());
}

void InsertPanelsTest::backgroundPickerAtTheLastMove()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QVERIFY(bar->toFullscreenMode());
    QMenuPopu *menu = openMenu(bar);
    menu->showFormatPopu();
    QFormatPopu *format = menu->m_pFormatPopu;
    place(format, QPoint(700, 100));
    const QPoint local = format->rowBand(rowOf(format, QStringLiteral("background"))).center();
    // The point lies left of the panel, whose left edge is at 700. A picker that opened at the row
    // or at the press would therefore appear somewhere else.
    const QPoint lastMove(640, 333);
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(lastMove), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(format, &move);
    // Neither a press nor the release moves the anchor.
    sendMouse(format, QEvent::MouseButtonPress, local);
    sendMouse(format, QEvent::MouseButtonRelease, local);
    QWidget *picker = window->selectColor();
    QVERIFY(picker);
    QTRY_VERIFY(picker->isVisible());
    QCOMPARE(picker->pos(), lastMove);
    // The flag must be down again once the picker has opened.
    QVERIFY(!format->m_bBackgroundPos);
    QVERIFY(!format->isVisible());
    picker->hide();
}

void InsertPanelsTest::showGridHidesTheChainThenTheGrid()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QVERIFY(bar->toFullscreenMode());
    // The slot is called by name through the meta-object. invokeMethod returns false if no such
    // slot is found, so a renamed slot shows up here. The call switches the grid on, which gives
    // the row a state to show.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "slotShowGrid"));
    QVERIFY(window->updateFacade()->isShowGrid());
    // Checked by the format panel's opening, not by the page-grid panel's.
    QMenuPopu *menu = openMenu(bar);
    QPageGridPopu *grid = menu->m_pFormatPopu->m_pPageGridPopu;
    // The button is unchecked by hand so that it disagrees with the real grid state. Opening the
    // page-grid panel must leave it wrong, and opening the format panel must correct it.
    grid->rowButton(0)->setChecked(false);
    menu->m_pFormatPopu->showPageGridPopu();
    QVERIFY(!grid->rowButton(0)->isChecked());
    menu->showFormatPopu();
    QVERIFY(grid->rowButton(0)->isChecked());
    menu->m_pFormatPopu->showPageGridPopu();
    // The grid is on at this point, so the command has taken effect when isShowGrid() turns false.
    HideWatch watch(grid, [&window]() { return !window->updateFacade()->isShowGrid(); });
    clickRow(grid, QStringLiteral("showGrid"));
    QTRY_VERIFY(!window->updateFacade()->isShowGrid());
    QVERIFY(watch.hid);
    QVERIFY(!watch.ranBeforeHide);
    QVERIFY(!menu->m_pFormatPopu->isVisible());
}

// A release passed up from the page-grid panel only points at the format row under it, even
// while the palette's direct-open flag is set.
void InsertPanelsTest::formatPassUpClicksNothing()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QMenuPopu *menu = openMenu(bar);
    menu->showFormatPopu();
    QFormatPopu *format = menu->m_pFormatPopu;
    place(format, QPoint(700, 100));
    format->showPageGridPopu();
    QPageGridPopu *grid = format->m_pPageGridPopu;
    bar->m_bPopuShown = true;
    int clicks = 0;
    connect(format->rowButton(QStringLiteral("pageTopic")), &QPushButton::clicked, this, [&clicks]() { ++clicks; });
    // This is the centre of the format panel's first row, the pageTopic row, in global
    // coordinates. Mapped into the grid panel below, it lets the grid panel receive the release
    // while the pointer is over the format row.
    const QPoint overTopic = format->mapToGlobal(format->rowBand(0).center());
    sendMouse(grid, QEvent::MouseButtonRelease, grid->mapFromGlobal(overTopic));
    // The flag is lowered before the checks, because a failing check returns from the function at
    // once.
    bar->m_bPopuShown = false;
    QCOMPARE(clicks, 0);
    QVERIFY(!grid->isVisible());
    QCOMPARE(format->m_strDragKey, QStringLiteral("pageTopic"));
    QCOMPARE(format->m_rectHover, format->rowBand(0));
    QVERIFY(format->isVisible());
}

void InsertPanelsTest::toolRows_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<bool>>("shown");
    // The height is 360 with no programs and grows by 30 for each one shown: three give 450 and
    // two give 420. Hidden programs add nothing.
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("none") << QStringList() << QList<bool>() << 360 << QStringList();
    QTest::newRow("three shown, one hidden")
        << QStringList({"hidden", "first", "second", "third"}) << QList<bool>({false, true, true, true}) << 450
        << QStringList({"first", "second", "third"});
    // The 18-character name is cut to its first 13 characters plus three dots, while a name of
    // exactly 13 characters stays whole.
    QTest::newRow("long names") << QStringList({"abcdefghijklmnopqr", "abcdefghijklm"}) << QList<bool>({true, true})
                                << 420 << QStringList({"abcdefghijklm...", "abcdefghijklm"});
}

void InsertPanelsTest::toolRows()
{
    QFETCH(QStringList, names);
    QFETCH(QList<bool>, shown);
    QFETCH(int, height);
    QFETCH(QStringList, labels);
    auto window = guestWindow();
    QVERIFY(window);
    QList<tagLaunchToolInfo *> list;
    for (int i = 0; i < names.size(); ++i) {
        auto *record = new tagLaunchToolInfo;
        record->strName = names.at(i);
        record->strPath = QStringLiteral("/bin/true");
        record->bShown = shown.at(i);
        list.append(record);
    }
    // The programs are stored before the panel opens, so that its rows can be made from them. The
    // records still belong to the test, which deletes them straight after the call.
    extToolOptions(window.get())->writeTools(list, true);
    qDeleteAll(list);
    QMenuPopu *menu = openMenu(window->floatBar());
    menu->showToolPopu();
    QToolPopu *tool = menu->m_pToolPopu;
    QCOMPARE(tool->size(), QSize(180, height));
    const int n = int(labels.size());
    QCOMPARE(tool->outToolCount(), n);
    QStringList shownNames;
    for (int k = 0; k < n; ++k) {
        QDrapButton *button = tool->m_vecOutToolBtn.at(k);
        QVERIFY(button->isVisible());
        // The first external row starts at y = 330 and its 24-pixel button sits 3 pixels lower: k
        // = 0 gives 333, k = 1 gives 363 and k = 2 gives 393.
        QCOMPARE(button->geometry(), QRect(5, 30 * (k + 1) + 303, 24, 24));
        shownNames.append(button->objectName());
    }
    // Object names keep the full stored name even where the label is shortened, so they are
    // compared with names and not with labels.
    QStringList expectedNames;
    for (int i = 0; i < names.size(); ++i)
        if (shown.at(i))
            expectedNames.append(names.at(i));
    QCOMPARE(shownNames, expectedNames);
    // The exterTool row follows the last program. With three programs its button is at 30 * 3 +
    // 333 = 423, inside the band that starts at 450 - 30 = 420.
    QCOMPARE(tool->rowButton(QStringLiteral("exterTool"))->geometry(), QRect(5, 30 * n + 333, 24, 24));
    QCOMPARE(tool->rowBand(rowOf(tool, QStringLiteral("exterTool"))), QRect(0, height - 30, 180, 30));
    // The label of each row, as the panel shows it: drawn again with the panel's font and pen.
    const QImage image = tool->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The background is sampled near the right end of the top row and fills the reference, so that
    // antialiased text edges blend with the same colour in both images.
    const QColor background = image.pixelColor(170, 15);
    for (int k = 0; k < n; ++k) {
        // The text area starts 2 pixels below the button's top and runs from x = 45 to the panel's
        // right edge at 180. The comparison is pixel by pixel, so font, pen, render hint and
        // alignment must all match the panel's own drawing.
        const QRect rect(45, 30 * (k + 1) + 305, 135, 24);
        QImage reference(rect.size(), QImage::Format_RGB32);
        reference.fill(background);
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(tool->font());
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        painter.drawText(QRect(QPoint(), rect.size()), Qt::AlignLeft, labels.at(k));
        // Painting is ended before the image is compared, so that no painter is still active on
        // it.
        painter.end();
        QCOMPARE(image.copy(rect), reference);
    }
}

// A stored program named like a built-in command is still that program: the panel starts it
// and the command does not run.
void InsertPanelsTest::toolNamedLikeACommand()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString marker = dir.filePath(QStringLiteral("marker"));
    QVERIFY(writeCountingScript(dir.filePath(QStringLiteral("undo.sh")), marker));
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QVERIFY(bar->toFullscreenMode());
    storeTools(window.get(), {{QStringLiteral("undo"), dir.filePath(QStringLiteral("undo.sh"))}});
    // One stroke gives the drawing something to undo. If the built-in command ran by mistake,
    // isCanUndo() would no longer be true at the end.
    window->drawFacade()->selectPen(QStringLiteral("normalpen"));
    stroke(window->drawFacade());
    QVERIFY(window->updateFacade()->isCanUndo());
    QMenuPopu *menu = openMenu(bar);
    menu->showToolPopu();
    QToolPopu *tool = menu->m_pToolPopu;
    QCOMPARE(tool->outToolCount(), 1);
    // With one program stored, its row covers y from 330 to 359, so 345 is the middle of it.
    const QPoint row(60, 345);
    sendMouse(tool, QEvent::MouseButtonPress, row);
    // The press must leave no drag key, although the program's name is also a command key.
    QVERIFY(tool->m_strDragKey.isEmpty());
    sendMouse(tool, QEvent::MouseButtonRelease, row);
    QTRY_VERIFY(QFile::exists(marker));
    QVERIFY(!tool->isVisible());
    QVERIFY(window->updateFacade()->isCanUndo());
    // Each start appends one line, so the number of newlines is the number of starts. An
    // unreadable file counts as 0.
    auto runs = [&marker]() {
        QFile file(marker);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    };
    // The marker may exist a moment before the line is written into it, so the count is awaited as
    // well.
    QTRY_COMPARE(runs(), 1);
}

void InsertPanelsTest::twoOpeningsLeaveOneSetOfRows()
{
    auto window = guestWindow();
    QVERIFY(window);
    storeTools(window.get(), {{"one", "/bin/true"}, {"two", "/bin/true"}});
    QFloatToolBar *bar = window->floatBar();
    QMenuPopu *menu = openMenu(bar);
    menu->showToolPopu();
    // A QPointer turns null when its object is destroyed, which lets the test see that the button
    // of the first opening is really gone.
    QPointer<QDrapButton> earlier = menu->m_pToolPopu->m_vecOutToolBtn.value(0);
    menu->m_pToolPopu->hideWindow();
    menu = openMenu(bar);
    menu->showToolPopu();
    QToolPopu *tool = menu->m_pToolPopu;
    // The old button may be deleted only when control returns to the event loop, so the check
    // waits for it.
    QTRY_VERIFY(!earlier);
    QCOMPARE(tool->outToolCount(), 2);
    // The panel's children are counted rather than its vector, because leftover buttons could
    // survive as children after being dropped from the vector.
    int external = 0;
    for (QDrapButton *button : tool->findChildren<QDrapButton *>(QString(), Qt::FindDirectChildrenOnly))
        external += button->objectName() == QLatin1String("one") || button->objectName() == QLatin1String("two");
    QCOMPARE(external, 2);
    // Hovering the second external row raises that row's visible button.
    hover(tool, QPoint(60, 375));
    QVERIFY(!tool->m_vecOutToolBtn.at(1)->isFlat());
    QVERIFY(tool->m_vecOutToolBtn.at(0)->isFlat());
}

void InsertPanelsTest::toolDrags_data()
{
    // With the one stored program, its row is centred at 345 and the exterTool row moves down to
    // 375. An empty key means that no drag may start from that row.
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("key");
    QTest::newRow("external tool row") << 345 << QString();
    QTest::newRow("External Tool...") << 375 << "exterTool";
    QTest::newRow("ruler") << 285 << "ruler";
}

void InsertPanelsTest::toolDrags()
{
    QFETCH(int, y);
    QFETCH(QString, key);
    auto window = guestWindow();
    QVERIFY(window);
    storeTools(window.get(), {{"mytool", "/bin/true"}});
    QMenuPopu *menu = openMenu(window->floatBar());
    menu->showToolPopu();
    QToolPopu *tool = menu->m_pToolPopu;
    sendMouse(tool, QEvent::MouseButtonPress, QPoint(60, y));
    // The fake clock is moved on between press and move, so the move counts as coming after a long
    // hold without any real waiting.
    fakeNow() += 1000;
    // The probe is in place before the move, since a drag would start while that event is being
    // handled.
    DragProbe probe(tool);
    sendMouse(tool, QEvent::MouseMove, QPoint(90, y), Qt::NoButton);
    QCOMPARE(probe.seen.started, !key.isEmpty());
    if (!key.isEmpty())
        QCOMPARE(probe.seen.bytes, DragPayload::write(key));
}

int main(int argc, char **argv)
{
    int rc = 0;
    // A true result means the run has already been dealt with and rc holds its exit code. This
    // comes before the application object is made, so nothing is set up in a process that only
    // passes on a result.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, plugins()))
        return rc;
    QMyApplication app(argc, argv);
    Q_INIT_RESOURCE(shell);
    app.init(QStringLiteral("KARVELO-Linux-KARVELO"));
    app.initialize(true);
    // The test object is made after the application is initialized, because its tests create
    // widgets, which need a running QApplication.
    InsertPanelsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_insertpanels.moc"
