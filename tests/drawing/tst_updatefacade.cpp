// The update facade's answers, as one table against the state a scripted sequence leaves, through
// the built plug-in with the program's own object, command, package and options plug-ins.
#include "enginefixture.h"
#include "iwbfrontpage.h"
#include "privateappfolder.h"

#include <QApplication>
#include <QtTest>

#include <functional>
#include <map>

namespace {

using Query = std::function<QVariant(IUpdateFacade *)>;

// Every query of the facade by name, its answer as a variant.
const std::map<QString, Query> &queries()
{
    // The map is built once, on the first call. Each answer is brought to a type that a row can
    // state: page pointers become "is there one", the list becomes its length and enums become
    // int, so an expected value has to be written in that same type. A query added here also needs
    // a row in answers_data(), or everyQueryHasARow() fails.
    static const std::map<QString, Query> all {
        {"getPagesList", [](IUpdateFacade *u) { return QVariant(int(u->getPagesList().size())); }},
        {"getPageByIndex", [](IUpdateFacade *u) { return QVariant(u->getPageByIndex(1, false) != nullptr); }},
        {"getPageByID", [](IUpdateFacade *u) { return QVariant(u->getPageByID(999, false) != nullptr); }},
        {"getCurPageSize", [](IUpdateFacade *u) { return QVariant(u->getCurPageSize()); }},
        {"getViewPageSize", [](IUpdateFacade *u) { return QVariant(u->getViewPageSize()); }},
        {"getViewZoom", [](IUpdateFacade *u) { return QVariant(u->getViewZoom()); }},
        {"getCurCmdType", [](IUpdateFacade *u) { return QVariant(u->getCurCmdType()); }},
        {"getCurCmdSubType", [](IUpdateFacade *u) { return QVariant(u->getCurCmdSubType()); }},
        {"getCurWorkMode", [](IUpdateFacade *u) { return QVariant(u->getCurWorkMode()); }},
        {"isControlMode", [](IUpdateFacade *u) { return QVariant(u->isControlMode()); }},
        {"isWindowMode", [](IUpdateFacade *u) { return QVariant(u->isWindowMode()); }},
        {"isFullScreenMode", [](IUpdateFacade *u) { return QVariant(u->isFullScreenMode()); }},
        {"isAnnotationMode", [](IUpdateFacade *u) { return QVariant(u->isAnnotationMode()); }},
        {"isDrawDirectMode", [](IUpdateFacade *u) { return QVariant(u->isDrawDirectMode()); }},
        {"isFirstPage", [](IUpdateFacade *u) { return QVariant(u->isFirstPage()); }},
        {"isLastPage", [](IUpdateFacade *u) { return QVariant(u->isLastPage()); }},
        {"isCanAdjustPage", [](IUpdateFacade *u) { return QVariant(u->isCanAdjustPage()); }},
        {"isCanModifyPageBg", [](IUpdateFacade *u) { return QVariant(u->isCanModifyPageBg()); }},
        {"isSelectArrow", [](IUpdateFacade *u) { return QVariant(u->isSelectArrow()); }},
        {"isSelectMultiArrow", [](IUpdateFacade *u) { return QVariant(u->isSelectMultiArrow()); }},
        {"isSelectPen", [](IUpdateFacade *u) { return QVariant(u->isSelectPen()); }},
        {"isSelectNormalPen", [](IUpdateFacade *u) { return QVariant(u->isSelectNormalPen()); }},
        {"isSelectShape", [](IUpdateFacade *u) { return QVariant(u->isSelectShape()); }},
        {"isSelectRectangle", [](IUpdateFacade *u) { return QVariant(u->isSelectRectangle()); }},
        {"isSelectEraser", [](IUpdateFacade *u) { return QVariant(u->isSelectEraser()); }},
        {"isSelectEraserNormal", [](IUpdateFacade *u) { return QVariant(u->isSelectEraserNormal()); }},
        {"getSelectPenIndex", [](IUpdateFacade *u) { return QVariant(u->getSelectPenIndex()); }},
        {"getSelectBeelineIndex", [](IUpdateFacade *u) { return QVariant(u->getSelectBeelineIndex()); }},
        {"getSelectTextIndex", [](IUpdateFacade *u) { return QVariant(u->getSelectTextIndex()); }},
        {"getSelectTexturePenIndex", [](IUpdateFacade *u) { return QVariant(u->getSelectTexturePenIndex()); }},
        {"getSelectSigilIndex", [](IUpdateFacade *u) { return QVariant(u->getSelectSigilIndex()); }},
        {"isPenWidthEnable", [](IUpdateFacade *u) { return QVariant(u->isPenWidthEnable()); }},
        {"isDashStyleEnable", [](IUpdateFacade *u) { return QVariant(u->isDashStyleEnable()); }},
        {"isLineCapEnable", [](IUpdateFacade *u) { return QVariant(u->isLineCapEnable()); }},
        {"isColorEnable", [](IUpdateFacade *u) { return QVariant(u->isColorEnable()); }},
        {"isFillColorEnable", [](IUpdateFacade *u) { return QVariant(u->isFillColorEnable()); }},
        {"isOpacityEnable", [](IUpdateFacade *u) { return QVariant(u->isOpacityEnable()); }},
        {"getCurPenWidth", [](IUpdateFacade *u) { return QVariant(u->getCurPenWidth()); }},
        {"getCurDashStyle", [](IUpdateFacade *u) { return QVariant(int(u->getCurDashStyle())); }},
        {"getCurLineStartCap", [](IUpdateFacade *u) { return QVariant(int(u->getCurLineStartCap())); }},
        {"getCurLineEndCap", [](IUpdateFacade *u) { return QVariant(int(u->getCurLineEndCap())); }},
        {"getCurPenColor", [](IUpdateFacade *u) { return QVariant(u->getCurPenColor()); }},
        {"getTransPenColor", [](IUpdateFacade *u) { return QVariant(u->getTransPenColor()); }},
        {"isGraphicFill", [](IUpdateFacade *u) { return QVariant(u->isGraphicFill()); }},
        {"getCurFillColor", [](IUpdateFacade *u) { return QVariant(u->getCurFillColor()); }},
        {"getCurOpacity", [](IUpdateFacade *u) { return QVariant(u->getCurOpacity()); }},
        {"isCanUndo", [](IUpdateFacade *u) { return QVariant(u->isCanUndo()); }},
        {"isCanRedo", [](IUpdateFacade *u) { return QVariant(u->isCanRedo()); }},
        {"isPageEmpty", [](IUpdateFacade *u) { return QVariant(u->isPageEmpty()); }},
        {"isLocked", [](IUpdateFacade *u) { return QVariant(u->isLocked()); }},
        {"isGraphicsInFocus", [](IUpdateFacade *u) { return QVariant(u->isGraphicsInFocus()); }},
        {"isScaleRegular", [](IUpdateFacade *u) { return QVariant(u->isScaleRegular()); }},
        {"isCanPaste", [](IUpdateFacade *u) { return QVariant(u->isCanPaste()); }},
        {"isCanGroup", [](IUpdateFacade *u) { return QVariant(u->isCanGroup()); }},
        {"isCanUngroup", [](IUpdateFacade *u) { return QVariant(u->isCanUngroup()); }},
        {"isCanTopLayer", [](IUpdateFacade *u) { return QVariant(u->isCanTopLayer()); }},
        {"isCanBottomLayer", [](IUpdateFacade *u) { return QVariant(u->isCanBottomLayer()); }},
        {"isCanUpLayer", [](IUpdateFacade *u) { return QVariant(u->isCanUpLayer()); }},
        {"isCanDownLayer", [](IUpdateFacade *u) { return QVariant(u->isCanDownLayer()); }},
        {"isCanRotate", [](IUpdateFacade *u) { return QVariant(u->isCanRotate()); }},
        {"isCanFlip", [](IUpdateFacade *u) { return QVariant(u->isCanFlip()); }},
        {"isCanMirror", [](IUpdateFacade *u) { return QVariant(u->isCanMirror()); }},
        {"isCanEditHyperLinker", [](IUpdateFacade *u) { return QVariant(u->isCanEditHyperLinker()); }},
        {"isSelectGraphicType", [](IUpdateFacade *u) { return QVariant(u->isSelectGraphicType("shape")); }},
        {"isShowGrid", [](IUpdateFacade *u) { return QVariant(u->isShowGrid()); }},
        {"isCanExtendPage", [](IUpdateFacade *u) { return QVariant(u->isCanExtendPage()); }},
        {"isRunScreenShade", [](IUpdateFacade *u) { return QVariant(u->isRunScreenShade()); }},
        {"isRunMagnifier", [](IUpdateFacade *u) { return QVariant(u->isRunMagnifier()); }},
        {"isRunSpotLight", [](IUpdateFacade *u) { return QVariant(u->isRunSpotLight()); }},
        {"isRunSoftKeyboard", [](IUpdateFacade *u) { return QVariant(u->isRunSoftKeyboard()); }},
        {"isRunCamera", [](IUpdateFacade *u) { return QVariant(u->isRunCamera()); }},
        {"isRunCompasses", [](IUpdateFacade *u) { return QVariant(u->isRunCompasses()); }},
        {"isRunMovePage", [](IUpdateFacade *u) { return QVariant(u->isRunMovePage()); }},
        {"isCanBeDragged", [](IUpdateFacade *u) { return QVariant(u->isCanBeDragged()); }},
        {"isReplaying", [](IUpdateFacade *u) { return QVariant(u->isReplaying()); }},
        {"isReplayPause", [](IUpdateFacade *u) { return QVariant(u->isReplayPause()); }},
        {"isReplayState", [](IUpdateFacade *u) { return QVariant(u->isReplayState()); }},
    };
    // Handed out by reference because answers() calls queries() twice, once for find() and once
    // for end(); the two iterators can be compared only if both come from the same map.
    return all;
}

} // namespace

// The state is scripted once in initTestCase() and then only read, one query per row, so the rows
// do not depend on each other's order. A query that changed the state would break that for the
// rows after it.
class TestUpdateFacade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // QtTest pairs this with answers() by the _data suffix and runs it first; the table is filled
    // here and m_rows along with it.
    void answers_data();
    void answers();
    // Has to stay declared after answers(): QtTest runs the slots in the order of declaration, and
    // m_rows is empty until answers_data() has run. Picked alone on the command line it finds no
    // rows and fails on the first query.
    void everyQueryHasARow();

private:
    // Owned by the test object: created in initTestCase(), deleted in cleanupTestCase(), and
    // shared by all rows in between.
    EngineFixture *m_fixture = nullptr;
    // The query names in the order answers_data() added them, kept because everyQueryHasARow()
    // compares them with queries().
    QStringList m_rows;
};

// Two pages; on the first, two rectangles of which the second was undone; a visible grid; pen
// preset 2 chosen, then the multi-select arrow selecting everything; zoom 2.
void TestUpdateFacade::initTestCase()
{
    m_fixture = new EngineFixture;
    QString error;
    // A failed check returns from initTestCase() at once, and QtTest then runs none of the table,
    // so no row is ever judged against a half-made state.
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    IDrawFacade *f = m_fixture->facade;
    QCOMPARE(f->newFile(QSize(800, 600)), 0);
    m_fixture->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
    QVERIFY(f->insertPage(1));
    // The rest of the script works on index 0 of two pages, which is why isFirstPage is expected
    // true and isLastPage false.
    QCOMPARE(f->selectPageByIndex(0), 0);
    f->setCurCmdType("shape", "rectangle");
    m_fixture->stroke({QPointF(100, 100), QPointF(150, 150), QPointF(200, 160), QPointF(200, 160)});
    m_fixture->stroke({QPointF(300, 100), QPointF(350, 150), QPointF(400, 160), QPointF(400, 160)});
    // One stroke is taken back and one stays, so there is something to undo and something to redo
    // at the same time, and the page is not empty. No stroke may follow, since the isCanRedo row
    // counts on the undone rectangle.
    f->doUndo();
    tagPageGrid grid;
    grid.bVisible = true;
    QVERIFY(f->setPageGrid(&grid));
    // The pen comes before the arrow on purpose: the rows expect its index, 2, to be remembered
    // although isSelectPen is false by then.
    f->selectPen(2);
    f->selectArrow("mulitarrow");
    // Only the first rectangle is left to select, so the property rows describe a single graphic.
    f->doSelectAll();
    // The zoom is set last, after the strokes have been made, and shows up in two rows:
    // getViewZoom and getCurPageSize.
    f->setViewZoom(2.0f);
}

void TestUpdateFacade::cleanupTestCase()
{
    // Runs inside qExec(), so the fixture and its view go while the QApplication in main() still
    // exists.
    delete m_fixture;
}

// Rows marked stubbed give the "not done" answer of a feature that is not built yet.
void TestUpdateFacade::answers_data()
{
    // The column names and types must match the QFETCH lines in answers(), and their order the
    // values streamed in by row().
    QTest::addColumn<QString>("query");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("stubbed");
    // Adds one table row and notes its name. The query name serves as the row's tag too, so a
    // failure names the query. The stubbed flag changes only the failure text, not the comparison.
    const auto row = [this](const char *query, const QVariant &expected, bool stubbed = false) {
        m_rows.append(query);
        QTest::newRow(query) << QString(query) << expected << stubbed;
    };
    row("getPagesList", 2);
    row("getPageByIndex", true);
    row("getPageByID", false);
    // The page was made 800 by 600 and the zoom is 2, so the expected size is the zoomed one: 800
    // * 2 = 1600 by 600 * 2 = 1200.
    row("getCurPageSize", QSize(1600, 1200));
    row("getViewPageSize", QSize(0, 0));
    row("getViewZoom", 2.0f);
    row("getCurCmdType", QString("arrow"));
    // The subtype is expected to be plain "arrow", not the "mulitarrow" given to selectArrow();
    // the two rows isSelectArrow and isSelectMultiArrow tell the arrows apart.
    row("getCurCmdSubType", QString("arrow"));
    row("getCurWorkMode", 0);
    for (const char *mode :
        {"isControlMode", "isWindowMode", "isFullScreenMode", "isAnnotationMode", "isDrawDirectMode"})
        row(mode, false);
    row("isFirstPage", true);
    row("isLastPage", false);
    row("isCanAdjustPage", true);
    row("isCanModifyPageBg", true);
    row("isSelectArrow", false);
    row("isSelectMultiArrow", true);
    for (const char *tool : {"isSelectPen", "isSelectNormalPen", "isSelectShape", "isSelectRectangle", "isSelectEraser",
             "isSelectEraserNormal"})
        row(tool, false);
    row("getSelectPenIndex", 2);
    // The script picks none of the next four tools, and their expected answers are not uniform:
    // the texture pen gives 0, the others -1.
    row("getSelectBeelineIndex", -1);
    row("getSelectTextIndex", -1);
    row("getSelectTexturePenIndex", 0);
    row("getSelectSigilIndex", -1);
    // QColor compares the alpha as well, so the 125 is part of the expected answer.
    row("getTransPenColor", QColor(255, 255, 0, 125));
    row("isCanUndo", true);
    row("isCanRedo", true);
    row("isPageEmpty", false);
    row("isCanRotate", true);
    row("isShowGrid", true);
    row("isCanExtendPage", true);
    row("isRunMagnifier", false);
    row("isRunCompasses", false);
    row("isRunMovePage", false);
    row("isCanBeDragged", false);
    for (const char *tool : {"isRunScreenShade", "isRunSpotLight", "isRunSoftKeyboard", "isRunCamera"})
        row(tool, false);
    for (const char *replay : {"isReplaying", "isReplayPause", "isReplayState"})
        row(replay, false);

    // The selected rectangle (unfilled, width 2, black) answers the property rows.
    for (const char *query :
        {"isPenWidthEnable", "isDashStyleEnable", "isColorEnable", "isFillColorEnable", "isOpacityEnable",
            "isGraphicFill", "isGraphicsInFocus", "isScaleRegular", "isCanFlip", "isCanMirror", "isCanEditHyperLinker"})
        row(query, true);
    // With one graphic on the page there is no second one to group it with or to move it above or
    // below, and the script has copied nothing to paste.
    for (const char *query : {"isLineCapEnable", "isLocked", "isCanPaste", "isCanGroup", "isCanUngroup",
             "isCanTopLayer", "isCanBottomLayer", "isCanUpLayer", "isCanDownLayer", "isSelectGraphicType"})
        row(query, false);
    row("getCurPenWidth", 2.0f);
    row("getCurOpacity", 1.0f);
    // Cast to int like the matching entries in queries(), so that both sides of the comparison
    // hold the same type.
    row("getCurDashStyle", int(Qt::SolidLine));
    row("getCurLineStartCap", int(CAP_NONE));
    row("getCurLineEndCap", int(CAP_NONE));
    row("getCurPenColor", QColor(Qt::black));
    // Qt::transparent is black with alpha 0, so only the alpha sets this apart from the pen colour
    // expected above.
    row("getCurFillColor", QColor(Qt::transparent));
}

void TestUpdateFacade::answers()
{
    QFETCH(QString, query);
    QFETCH(QVariant, expected);
    QFETCH(bool, stubbed);
    const auto it = queries().find(query);
    // Catches a row whose name is not in queries(), such as a misspelt one, before the iterator is
    // used; everyQueryHasARow() checks the other direction.
    QVERIFY2(it != queries().end(), qPrintable(query));
    const QVariant answer = it->second(m_fixture->facade->getUpdateFacade());
    // A zoom answered as 1 would read "getViewZoom: 1 instead of 2". All four texts go into one
    // arg() call, so a percent sign inside an answer is not taken for a place marker.
    QVERIFY2(answer == expected,
        qPrintable(QString("%1%2: %3 instead of %4")
                       .arg(query, stubbed ? " (not built yet)" : "", answer.toString(), expected.toString())));
}

void TestUpdateFacade::everyQueryHasARow()
{
    // Goes through the names in the map's sorted order and stops at the first one without a row,
    // so several forgotten queries show up one run at a time.
    for (const auto &entry : queries())
        QVERIFY2(m_rows.contains(entry.first), qPrintable(entry.first));
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // Comes before the QApplication: when the call returns true, this process ends here with the
    // exit code it was given and runs no tests itself.
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    // Declared after app, so it is destroyed before it.
    TestUpdateFacade test;
    // The result is zero only when no test failed, which makes it usable as the exit status.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_updatefacade.moc"
