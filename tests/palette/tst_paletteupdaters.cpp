// The popup updaters over a scripted update facade on the real main window: each query moves
// exactly its own row, and the popups opened from palette buttons show the current state.
#include "fakeupdatefacade.h"
#include "palettefixture.h"
#include "privateappfolder.h"
#include "qmyapplication.h"
#include "qpagepreviewwidget.h"
#include "qpopupfamily.h"

using namespace PaletteFixture;

namespace {

using Run = void (QFloatToolBar::*)();

// An unknown name gives a null member pointer, because QHash::value falls back to a
// value-initialised one. The caller checks for that before calling through it.
Run updaterNamed(const QString &name)
{
    static const QHash<QString, Run> table {{"file", &QFloatToolBar::updateFileMenu},
        {"edit", &QFloatToolBar::updateEditMenu}, {"view", &QFloatToolBar::updateViewMenu},
        {"zoom", &QFloatToolBar::updateZoom}, {"format", &QFloatToolBar::updateFormatMenu},
        {"tool", &QFloatToolBar::updateToolMenu}, {"draw", &QFloatToolBar::updateDrawMenu},
        {"beeline", &QFloatToolBar::updateBeeline}, {"geometrics", &QFloatToolBar::updateGeometrics},
        {"eraser", &QFloatToolBar::updateEraser}};
    return table.value(name);
}

// Every row button of every popup, by popup and key, with its checked and enabled state.
QMap<QString, QPair<bool, bool>> rowStates(QMenuPopu *menu)
{
    // Keys read like "QEditPopu/undo". QMap keeps them sorted, so a list of changes gathered by
    // walking the map comes out in alphabetical order and can be compared with a fixed list.
    QMap<QString, QPair<bool, bool>> states;
    // Popups are searched at any depth, but buttons only among direct children, so a row of a
    // nested popup is filed under its own popup and not under the outer one as well.
    for (QSubPopu *popup : menu->findChildren<QSubPopu *>())
        for (QAbstractButton *button : popup->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            states.insert(QLatin1String(popup->metaObject()->className()) + "/" + button->objectName(),
                {button->isChecked(), button->isEnabled()});
    return states;
}

} // namespace

class PaletteUpdatersTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void oneQueryOneRow_data();
    void oneQueryOneRow();
    void pageCount();
    void usedPanelLeftAlone();
    void popupOpensWithState_data();
    void popupOpensWithState();
};

// QTest calls this before each test function and each data row, so the flag starts from the same
// value whatever the previous row left in it.
void PaletteUpdatersTest::init()
{
    bChangeFlag = false;
}

// The row column is "Popup/key", or empty when no row may move. The checked column picks which
// half of the state is compared: true looks at the checked state, false at the enabled state. The
// value column is what that half must be afterwards.
void PaletteUpdatersTest::oneQueryOneRow_data()
{
    QTest::addColumn<QString>("updater");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVariantHash>("answers");
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("value");
    // The values are streamed in the order of the addColumn calls above. QTest matches them to
    // columns by position and checks the types at run time, so a new column needs its value at the
    // same place here.
    auto add = [](const char *name, const char *updater, int mode, QVariantHash answers, const char *row, bool checked,
                   bool value) {
        QTest::newRow(name) << QString::fromLatin1(updater) << mode << answers << QString::fromLatin1(row) << checked
                            << value;
    };
    add("cut copy clone delete", "edit", 0, {{"isGraphicsInFocus", true}}, "QEditPopu/cut", false, true);
    add("paste", "edit", 0, {{"isCanPaste", true}}, "QEditPopu/paste", false, true);
    add("undo", "edit", 0, {{"isCanUndo", true}}, "QEditPopu/undo", false, true);
    add("redo", "edit", 0, {{"isCanRedo", true}}, "QEditPopu/redo", false, true);
    // A true answer here switches rows off: clearPage is enabled under the unanswered fake and
    // must end up disabled, hence the expected value false.
    add("empty page", "edit", 0, {{"isPageEmpty", true}}, "QEditPopu/clearPage", false, false);
    add("first page", "view", 0, {{"isFirstPage", true}}, "QViewPopu/prevPage", false, false);
    add("last page", "view", 0, {{"isLastPage", true}}, "QViewPopu/nextPage", false, false);
    add("zoom 1.0", "zoom", 0, {{"getViewZoom", 1.0f}}, "QZoomPopu/zoom100", true, true);
    add("zoom 0.75", "zoom", 0, {{"getViewZoom", 0.75f}}, "QZoomPopu/zoom75", true, true);
    // Neither 1.25 nor 0.6 belongs to a zoom row, so nothing may become checked. With an empty row
    // the last two arguments are not looked at.
    add("zoom 1.25", "zoom", 0, {{"getViewZoom", 1.25f}}, "", true, false);
    add("zoom 0.6", "zoom", 0, {{"getViewZoom", 0.6f}}, "", true, false);
    // The next float above 0.75 is about 0.75000006. It must not check zoom75, so the zoom is
    // matched exactly and not within a tolerance.
    add("zoom next to 0.75", "zoom", 0, {{"getViewZoom", std::nextafter(0.75f, 1.0f)}}, "", true, false);
    add("grid", "format", 0, {{"isShowGrid", true}}, "QPageGridPopu/showGrid", true, true);
    add("compasses", "tool", 0, {{"isRunCompasses", true}}, "QToolPopu/compass", true, true);
    add("magnifier", "tool", 0, {{"isRunMagnifier", true}}, "QToolPopu/magnifier", true, true);
    add("arrow", "draw", 2, {{"isSelectArrow", true}}, "QDrawPopu/arrow", true, true);
    add("flood fill", "draw", 2, {{"isSelectFloodFill", true}}, "QDrawPopu/spray", true, true);
    // The pen index chooses the row: 9 checks texturePen2, while 7 below is a selected pen for
    // which no row in any popup may change.
    add("texture pen 9", "draw", 2, {{"isSelectPen", true}, {"getSelectPenIndex", 9}}, "QTexturePopu/texturePen2", true,
        true);
    add("pen 7", "draw", 2, {{"isSelectPen", true}, {"getSelectPenIndex", 7}}, "", true, false);
    // The index counts from zero and the row names from one, so index 2 checks sigile3. The line
    // presets work alike: index 3 checks beeline4.
    add("stamp 2", "draw", 2, {{"isSelectSigil", true}, {"getSelectSigilIndex", 2}}, "QStampPopu/sigile3", true, true);
    add("scrape area", "draw", 2, {{"isSelectScrapeArea", true}}, "QAwardPopu/awardCover", true, true);
    add("line preset 3", "beeline", 2, {{"isSelectBeeline", true}, {"getSelectBeelineIndex", 3}},
        "QBeelinePopu/beeline4", true, true);
    // The index alone is not enough. Without a true isSelectBeeline the preset row stays as it
    // was.
    add("line preset without line", "beeline", 2, {{"getSelectBeelineIndex", 3}}, "", true, false);
    add("hexagon", "geometrics", 2, {{"isSelectHexagon", true}}, "QGeometricsPopu/geometrice8", true, true);
    add("rect eraser", "eraser", 2, {{"isSelectEraserRect", true}}, "QEraserPopu/eraser4", true, true);
}

// Runs the updater twice on one palette, first with a fake that has no answers and then with the
// answers of the data row, and compares the state of all popup rows between the two runs.
// Comparing everything also catches a query that moves a row of another popup.
void PaletteUpdatersTest::oneQueryOneRow()
{
    QFETCH(QString, updater);
    QFETCH(int, mode);
    QFETCH(QVariantHash, answers);
    QFETCH(QString, row);
    QFETCH(bool, checked);
    QFETCH(bool, value);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    FakeUpdateFacade fake;
    IUpdateFacade *real = bar->m_pUpdateFacade;
    bar->m_pUpdateFacade = &fake;
    bar->m_nMode = mode;
    const Run run = updaterNamed(updater);
    QVERIFY(run);
    (bar->*run)();
    // The baseline is taken after a run with the empty fake, so differences between the real
    // facade and the fake do not count as changes.
    const auto before = rowStates(bar->m_pMenuPopu);
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        fake.answers.insert(it.key(), it.value());
    (bar->*run)();
    const auto after = rowStates(bar->m_pMenuPopu);
    // The real facade goes back before the comparisons below, since a failing QCOMPARE leaves the
    // function at once and the fake, declared after the window, is destroyed before it.
    bar->m_pUpdateFacade = real;
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            changed.append(it.key());
    // "isGraphicsInFocus" moves its four rows together.
    if (answers.contains(QStringLiteral("isGraphicsInFocus")))
        QCOMPARE(changed, QStringList({"QEditPopu/clone", "QEditPopu/copy", "QEditPopu/cut", "QEditPopu/delete"}));
    else if (answers.contains(QStringLiteral("isPageEmpty")))
        QCOMPARE(changed, QStringList({"QEditPopu/clearPage", "QEditPopu/seleteAll"}));
    else if (answers.contains(QStringLiteral("isFirstPage")))
        QCOMPARE(changed, QStringList({"QViewPopu/firstPage", "QViewPopu/prevPage"}));
    else if (answers.contains(QStringLiteral("isLastPage")))
        QCOMPARE(changed, QStringList({"QViewPopu/lastPage", "QViewPopu/nextPage"}));
    else
        QCOMPARE(changed, row.isEmpty() ? QStringList() : QStringList {row});
    // The list of changes shows only that the row moved. This part shows that it ended in the
    // expected state.
    if (!row.isEmpty()) {
        const auto state = after.value(row);
        QCOMPARE(checked ? state.first : state.second, value);
    }
}

// Uses the real facade and takes the strip and the engine out of step in both directions, calling
// the updater after each step because the row is only read after an explicit update.
void PaletteUpdatersTest::pageCount()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    auto *deletePage = bar->m_pMenuPopu->m_pEditPopu->rowButton(QStringLiteral("deletePage"));
    QVERIFY(deletePage);
    QCOMPARE(window->drawFacade()->getPagesCount(), 1);
    bar->updateEditMenu();
    QVERIFY(!deletePage->isEnabled());
    window->drawFacade()->insertPage(1);
    bar->updateEditMenu();
    QVERIFY(deletePage->isEnabled());
    // The window's page strip decides, not the engine: a strip holding one item of two pages
    // offers no delete, and one holding two items for one page does.
    QPagePreviewWidget *strip = window->pagePreview();
    QVERIFY(strip);
    QCOMPARE(strip->itemCount(), 2);
    // takeItem only detaches the item and leaves it to the caller, so it is deleted here. The
    // engine still has two pages at this point.
    delete strip->takeItem(1);
    bar->updateEditMenu();
    QVERIFY(!deletePage->isEnabled());
    window->drawFacade()->deletePage(1);
    QCOMPARE(window->drawFacade()->getPagesCount(), 1);
    QCOMPARE(strip->itemCount(), 1);
    // Now the strip shows two items while the engine has one page.
    strip->addItem(QStringLiteral("stale"));
    QCOMPARE(strip->itemCount(), 2);
    bar->updateEditMenu();
    QVERIFY(deletePage->isEnabled());
    // "save" follows the document's modified flag.
    auto *save = bar->m_pMenuPopu->m_pFilePopu->rowButton(QStringLiteral("save"));
    window->drawFacade()->setFileModified(false);
    bar->updateFileMenu();
    QVERIFY(!save->isEnabled());
    window->drawFacade()->setFileModified(true);
    bar->updateFileMenu();
    QVERIFY(save->isEnabled());
}

// The used panel may hold a button with the same key as a popup row. The updater must switch off
// the "undo" row of the edit popup and leave the panel's button enabled.
void PaletteUpdatersTest::usedPanelLeftAlone()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    KeyButton used(bar, QStringLiteral("undo"), bar->m_pMenuPopu->m_usedWidget);
    used.setEnabled(true);
    FakeUpdateFacade fake;
    IUpdateFacade *real = bar->m_pUpdateFacade;
    bar->m_pUpdateFacade = &fake;
    bar->updateEditMenu();
    bar->m_pUpdateFacade = real;
    QVERIFY(used.isEnabled());
    QVERIFY(!bar->m_pMenuPopu->m_pEditPopu->rowButton(QStringLiteral("undo"))->isEnabled());
}

void PaletteUpdatersTest::popupOpensWithState_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariantHash>("answers");
    QTest::addColumn<QString>("popup");
    QTest::addColumn<QString>("row");
    QTest::newRow("zoom") << "zoom" << QVariantHash {{"getViewZoom", 2.0f}} << "QZoomPopu"
                          << "zoom200";
    QTest::newRow("page grid") << "pageGrid" << QVariantHash {{"isShowGrid", true}} << "QPageGridPopu"
                               << "showGrid";
    QTest::newRow("texture pen") << "texturePen" << QVariantHash {{"isSelectPen", true}, {"getSelectPenIndex", 8}}
                                 << "QTexturePopu"
                                 << "texturePen1";
    QTest::newRow("tool") << "tool" << QVariantHash {{"isRunMovePage", true}} << "QToolPopu"
                          << "movePage";
}

// No updater is called here: the press on the palette button itself has to bring the popup up to
// date before it is shown.
void PaletteUpdatersTest::popupOpensWithState()
{
    QFETCH(QString, key);
    QFETCH(QVariantHash, answers);
    QFETCH(QString, popup);
    QFETCH(QString, row);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    // Two stored programs give the tool popup two extra rows of 30, so its height is 360 + 60 =
    // 420. The other popups do not depend on them.
    storeTools(window.get(), {{"Editor", "/bin/true"}, {"Viewer", "/bin/true"}});
    FakeUpdateFacade fake;
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        fake.answers.insert(it.key(), it.value());
    IUpdateFacade *real = bar->m_pUpdateFacade;
    bar->m_pUpdateFacade = &fake;
    KeyButton button(bar, key);
    button.click();
    // The facade can go back right after the click, because the rows were set while the popup was
    // being opened.
    bar->m_pUpdateFacade = real;
    QSubPopu *shown = nullptr;
    for (QSubPopu *candidate : bar->m_pMenuPopu->findChildren<QSubPopu *>())
        if (QLatin1String(candidate->metaObject()->className()) == popup)
            shown = candidate;
    QVERIFY(shown);
    QTRY_VERIFY(shown->isVisible());
    QVERIFY(shown->rowButton(row)->isChecked());
    if (key == QLatin1String("tool")) {
        // Its program rows follow the fixed rows and lengthen it.
        QCOMPARE(shown->height(), 360 + 2 * 30);
        QVERIFY(shown->findChild<QDrapButton *>(QStringLiteral("Viewer"), Qt::FindDirectChildrenOnly));
    }
    shown->hide();
}

int main(int argc, char **argv)
{
    int rc = 0;
    // A true result means the run has already taken place and rc holds its exit code. Otherwise
    // this process carries on and creates the application itself.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, plugins()))
        return rc;
    QMyApplication app(argc, argv);
    // Registers the resource collection by hand, which Qt requires when the resources are linked
    // in from a static library.
    Q_INIT_RESOURCE(shell);
    app.init(QStringLiteral("KARVELO-Linux-KARVELO"));
    app.initialize(true);
    PaletteUpdatersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_paletteupdaters.moc"
