// Page operations and page switching through the built plug-in, with the program's own object,
// command, package and options plug-ins.
#include "enginefixture.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "iwbfrontpage.h"
#include "privateappfolder.h"
#include "qdrawpage.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Keeps, in the order they arrive, the page events of the view ("v") and the observer ("o").
class OrderLog : public QObject
{
public:
    // Watches both objects through one filter, so their events land in a single list and the order
    // between the view and the observer can be compared.
    OrderLog(QObject *view, QObject *observer) : m_view(view)
    {
        view->installEventFilter(this);
        observer->installEventFilter(this);
    }
    QStringList entries;

protected:
    // Each entry is the target's letter plus the event's sub-type: a sub-type 6 sent to the view
    // becomes "v6". Inserted-page events carry no such number here and are written as a fixed
    // 2226. The cast to QPageObserverEvent is valid only because the event type was compared
    // first.
    bool eventFilter(QObject *target, QEvent *event) override
    {
        // Whatever is not the view counts as the observer, which holds as long as the filter is
        // installed on just these two objects.
        const QString who = target == m_view ? "v" : "o";
        if (event->type() == QEvent::Type(PageObserverEventType))
            entries.append(who + QString::number(static_cast<QPageObserverEvent *>(event)->m_subType));
        else if (event->type() == QEvent::Type(PageInsertedEventType))
            entries.append(who + "2226");
        // False passes the event on, so the view and the observer still receive it and the
        // fixture's own records are filled as without the log.
        return false;
    }

private:
    QObject *m_view;
};

// What a page operation changes, read through the facade.
struct DocState
{
    // Kept in page order, so a moved page shows as a difference even though the set of ids is the
    // same.
    QList<int> ids;
    // An index into ids, not an id. The same page can have another index once pages are inserted,
    // moved or deleted.
    int current;
    QString title;
    QColor background;
    bool hasTemplate;
    int graphics;
    // Has to cover every field: the undo and redo checks see only what is compared here.
    bool operator==(const DocState &o) const
    {
        return ids == o.ids && current == o.current && title == o.title && background == o.background
            && hasTemplate == o.hasTemplate && graphics == o.graphics;
    }
};

// The text is allocated with qstrdup because QtTest frees what toString returns with delete[]. The
// colour is printed without its alpha, so two states that differ only there compare unequal but
// print alike.
char *describe(const DocState &s)
{
    QStringList ids;
    for (int id : s.ids)
        ids.append(QString::number(id));
    return qstrdup(qPrintable(QString("ids [%1] current %2 title \"%3\" bg %4 template %5 graphics %6")
                                  .arg(ids.join(' '))
                                  .arg(s.current)
                                  .arg(s.title, s.background.name())
                                  .arg(s.hasTemplate)
                                  .arg(s.graphics)));
}

} // namespace

namespace QTest {
// QCOMPARE finds this specialisation by its type and prints both states when they differ. It has
// to stand before the first comparison of two DocState values.
template<> char *toString(const DocState &state)
{
    return describe(state);
}
} // namespace QTest

// QtTest calls init and cleanup around each test function and around each data row, so no
// document, history or selection carries over from one to the next. The temporary folder does
// carry over, as it belongs to the test object.
class TestPageOps : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void operationsUndoRedo_data();
    void operationsUndoRedo();
    void switchSendsColourThenSelection();
    void switchUnloadsAndWritesThePageLeft();
    void pageSizeLeavesPagesUnloaded();
    void navigation();
    void lastPageIsClearedNotDeleted();
    void clearEmptyPageAddsNothing();
    void refusedTemplates();
    void renameActsOnCurrentPage();
    void extendPage();
    void gridIsNotHistory();
    void pageQueries();

private:
    // Usable only between init and cleanup, as is history(), because both go through m_fixture.
    IDrawFacade *f() const { return m_fixture->facade; }
    // The tests compare this with a count taken after their own set-up, so steps made while
    // preparing do not matter.
    int history() const { return m_fixture->doc()->getHistoryCount(); }
    DocState state() const;
    void penStroke(QPointF from, QPointF to);
    int storedGraphics(int pageId);

    EngineFixture *m_fixture = nullptr;
    // Shared by all tests and rows. A file written again under the same name, such as board.png,
    // replaces the earlier one.
    QTemporaryDir m_dir;
};

// Leaves one empty 800 x 600 page in a visible window. A failed check returns from here at once,
// and QtTest then does not run the test function.
void TestPageOps::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    m_fixture->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
}

void TestPageOps::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

// Reads without changing anything. With no current page the title is empty, the colour is invalid
// and there is no template, so the call is still valid then.
DocState TestPageOps::state() const
{
    DocState s;
    for (IDrawPage *page : f()->getPagesList())
        s.ids.append(page->getPageId());
    s.current = f()->getCurPageIndex();
    IDrawPage *page = f()->getCurPage();
    s.title = page ? page->getPageTitle() : QString();
    s.background = page ? page->getBgColor() : QColor();
    s.hasTemplate = page && !page->getBgTemplate().isEmpty();
    s.graphics = m_fixture->graphics();
    return s;
}

// Draws through the pen tool as a user would, by way of the midpoint: from (100, 100) to (300,
// 200) the middle point is (200, 150). The arrow tool is set again afterwards so that what follows
// does not run with the pen selected.
void TestPageOps::penStroke(QPointF from, QPointF to)
{
    f()->selectPen("normalpen");
    m_fixture->stroke({from, (from + to) / 2, to});
    f()->setCurCmdType("arrow", "arrow");
}

// The page as it is stored in the working folder, read afresh.
int TestPageOps::storedGraphics(int pageId)
{
    // A second page object with the same id loads the stored content, so the live page in memory
    // cannot hide a missing write. The result is -1 if loading fails, which keeps that apart from
    // 0 for a stored page without objects.
    QDrawPage::m_pSombrix = m_fixture->engine()->getSombrix();
    auto *stored = new QDrawPage(false);
    stored->setPageId(pageId);
    const int count = stored->attach(m_fixture->doc()->getFolvane(), 1) ? stored->getGraphicsCount() : -1;
    // The count is taken before this call, since the page must not be used after it is released.
    stored->release();
    return count;
}

// Three pages, the first with a stroke and shown; each row runs one operation, then undo and redo.
void TestPageOps::operationsUndoRedo_data()
{
    // The events use the notation of OrderLog and must match in number and order. An empty list
    // demands that the operation sends no page event at all.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("pagesAfter");
    QTest::newRow("insert") << "insert" << QStringList {"o2", "v6", "o5", "v2226"} << 4;
    QTest::newRow("delete") << "delete" << QStringList {"o3", "v6", "o5"} << 2;
    QTest::newRow("clone") << "clone" << QStringList {"o2", "v6", "o5"} << 4;
    QTest::newRow("move") << "move" << QStringList {"o4", "v6", "o5"} << 3;
    QTest::newRow("rename") << "rename" << QStringList {"o7"} << 3;
    QTest::newRow("clear") << "clear" << QStringList {} << 3;
    QTest::newRow("background colour") << "colour" << QStringList {"v6"} << 3;
    QTest::newRow("template") << "template" << QStringList {} << 3;
}

// Takes a snapshot before and after the operation, then steps through undo, redo and undo again,
// comparing with the matching snapshot each time. A new operation needs a data row, a branch that
// runs it and, where useful, a branch that checks its result.
void TestPageOps::operationsUndoRedo()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, events);
    QFETCH(int, pagesAfter);
    // Inserting a page also shows it, so the first page has to be selected again before the stroke
    // is drawn.
    QVERIFY(f()->insertPage(1));
    QVERIFY(f()->insertPage(2));
    QCOMPARE(f()->selectPageByIndex(0), 0);
    // The stroke gives clearing something to remove and tells a clone, with one object, from an
    // inserted page, with none.
    penStroke(QPointF(100, 100), QPointF(300, 200));
    QCOMPARE(m_fixture->graphics(), 1);
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString templateFile = m_dir.filePath("board.png");
    QVERIFY(picture.save(templateFile));

    const DocState before = state();
    const int start = history();
    // Installed after the set-up, so the inserts and the selection above are not in the list.
    OrderLog log(m_fixture->view, m_fixture->observer);
    // Stays false if a row names an operation that no branch knows, so a misspelt row fails
    // instead of testing nothing.
    bool done = false;
    if (operation == "insert")
        done = f()->insertPage(1);
    else if (operation == "delete")
        done = f()->deletePage(-1);
    else if (operation == "clone")
        done = f()->clonePage(7) != nullptr;
    else if (operation == "move")
        done = f()->adjustPageIndex(0, 2);
    else if (operation == "rename")
        done = f()->renamePage(0, "Fractions");
    else if (operation == "clear") {
        // Its result is not used here, so success is judged by the state further down.
        f()->clearPage();
        done = true;
    } else if (operation == "colour")
        done = f()->modifyPageBgColor(QColor(Qt::yellow));
    else if (operation == "template")
        done = f()->insertTemplate(templateFile);
    QVERIFY(done);
    // Joined into one string so that a failure shows both whole sequences and not just the first
    // differing entry.
    QCOMPARE(log.entries.join(' '), events.join(' '));
    // Exactly one step, because the single doUndo below has to take back the whole operation.
    QCOMPARE(history(), start + 1);
    QCOMPARE(f()->getPagesCount(), pagesAfter);
    const DocState after = state();
    // Without a visible change the undo and redo comparisons would hold even if nothing had
    // happened.
    QVERIFY(!(after == before));

    if (operation == "insert") {
        QCOMPARE(after.current, 1);
        QCOMPARE(m_fixture->graphics(), 0);
    } else if (operation == "clone") {
        // The clone stands directly behind its source, page 0, is shown at once and brings the
        // stroke with it.
        QCOMPARE(after.current, 1);
        QCOMPARE(after.graphics, 1);
    } else if (operation == "move") {
        // Moving index 0 to 2 turns ids a, b, c into b, c, a. The moved page stays the one shown,
        // so the current index follows it to 2.
        QCOMPARE(after.ids, (QList<int> {before.ids.at(1), before.ids.at(2), before.ids.at(0)}));
        QCOMPARE(after.current, 2);
    } else if (operation == "rename") {
        QCOMPARE(after.title, QString("Fractions"));
    } else if (operation == "clear") {
        QCOMPARE(after.graphics, 0);
    } else if (operation == "colour") {
        QCOMPARE(after.background, QColor(Qt::yellow));
        QCOMPARE(m_fixture->view->records.last().color, QColor(Qt::yellow));
    } else if (operation == "template") {
        QVERIFY(after.hasTemplate);
    }
    // Renaming does not redraw the page, whose pen ink is drawn live and not afresh.
    const bool redrawn = operation != "rename";
    // The picture built up by the operation must equal one painted anew, which exposes areas that
    // were not refreshed.
    if (redrawn)
        QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());

    // Undo and redo show the page they changed; the page shown before is then selected again.
    const int beforeId = before.ids.at(before.current);
    // Ids are used because indices shift with the operation. This also requires that undoing a
    // delete or redoing an insert brings the page back under its former id.
    const int afterId = after.ids.at(after.current);
    f()->doUndo();
    if (redrawn)
        QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
    // The state includes the current index and the object count, so the page shown before has to
    // be selected before comparing.
    f()->selectPageByID(beforeId);
    QCOMPARE(state(), before);
    f()->doRedo();
    if (redrawn)
        QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
    f()->selectPageByID(afterId);
    QCOMPARE(state(), after);
    // A second undo shows that the redone step can itself be taken back.
    f()->doUndo();
    f()->selectPageByID(beforeId);
    QCOMPARE(state(), before);
}

void TestPageOps::switchSendsColourThenSelection()
{
    QVERIFY(f()->insertPage(1));
    // Set on the page directly, giving the two pages different colours so that the colour sent on
    // each switch tells which page it came from.
    f()->getCurPage()->setBgColor(QColor(Qt::green));
    OrderLog log(m_fixture->view, m_fixture->observer);
    m_fixture->view->records.clear();
    m_fixture->observer->records.clear();
    QCOMPARE(f()->selectPageByIndex(0), 0);
    QCOMPARE(log.entries, (QStringList {"v6", "o5"}));
    QCOMPARE(m_fixture->view->records.last().color, QColor(Qt::white));
    QCOMPARE(m_fixture->observer->records.last().value, 0);
    QCOMPARE(f()->selectPageByIndex(1), 1);
    QCOMPARE(m_fixture->view->records.last().color, QColor(Qt::green));
    QCOMPARE(m_fixture->observer->records.last().value, 1);

    // Selecting the page already shown, or one out of range, changes and sends nothing.
    log.entries.clear();
    // The page already shown answers with its index, while an index outside 0 and 1 answers -1 and
    // leaves the current page alone.
    QCOMPARE(f()->selectPageByIndex(1), 1);
    QCOMPARE(f()->selectPageByIndex(2), -1);
    QCOMPARE(f()->selectPageByIndex(-1), -1);
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(f()->getCurPageIndex(), 1);
    // Selecting the shown page again must not unload it as leaving it would.
    QVERIFY(static_cast<QDrawPage *>(f()->getCurPage())->isContentLoaded());
}

void TestPageOps::switchUnloadsAndWritesThePageLeft()
{
    QVERIFY(f()->insertPage(1));
    penStroke(QPointF(100, 100), QPointF(300, 200));
    IDrawPage *second = f()->getCurPage();
    // Fills the selection, so the check after the switch shows that leaving a page empties it.
    // Otherwise it would still refer to objects of an unloaded page.
    f()->doSelectAll();
    QCOMPARE(f()->selectPageByIndex(0), 0);
    QVERIFY(m_fixture->engine()->getFocusGraphicsMgr()->isEmpty());
    auto *left = static_cast<QDrawPage *>(second);
    QVERIFY(!left->isContentLoaded());
    QCOMPARE(left->getAttachCount(), 0);
    QCOMPARE(storedGraphics(second->getPageId()), 1);
    QCOMPARE(f()->selectPageByIndex(1), 1);
    QCOMPARE(m_fixture->graphics(), 1);
    // The page has been loaded again and painted. The rectangle reaches from (90, 90) to (310,
    // 210), 10 beyond the stroke on each side.
    QVERIFY(m_fixture->inkIn(QRectF(90, 90, 220, 120)) > 50);
}

// Asking for another page's size loads it only for the question: when the page is shown and
// left later, it is written into the working folder as any other page.
void TestPageOps::pageSizeLeavesPagesUnloaded()
{
    QVERIFY(f()->insertPage(1));
    QCOMPARE(f()->selectPageByIndex(0), 0);
    auto *second = static_cast<QDrawPage *>(f()->getPageByIndex(1, false));
    QVERIFY(!second->isContentLoaded());
    QCOMPARE(f()->getPageSize(1), QSize(800, 600));
    // The load made for the question has to be given back. A count left above 0 would show here,
    // before the page is ever selected.
    QCOMPARE(second->getAttachCount(), 0);
    QVERIFY(!second->isContentLoaded());
    QCOMPARE(f()->getPageSize(0), QSize(800, 600));
    // An index beyond the last page falls back to the size of the current page.
    QCOMPARE(f()->getPageSize(5), f()->getUpdateFacade()->getCurPageSize());
    // For the current page, asked for as -1, the size follows the zoom: 800 x 600 at 0.5 gives 400
    // x 300. The zoom is reset so the stroke below is drawn at full scale.
    f()->setViewZoom(0.5f);
    QCOMPARE(f()->getPageSize(-1), QSize(400, 300));
    f()->setViewZoom(1.0f);

    QCOMPARE(f()->selectPageByIndex(1), 1);
    penStroke(QPointF(100, 100), QPointF(300, 200));
    QCOMPARE(f()->selectPageByIndex(0), 0);
    QVERIFY(!second->isContentLoaded());
    QCOMPARE(storedGraphics(second->getPageId()), 1);
}

void TestPageOps::navigation()
{
    QVERIFY(f()->insertPage(1));
    QVERIFY(f()->insertPage(2));
    const QList<IDrawPage *> pages = f()->getPagesList();
    IUpdateFacade *update = f()->getUpdateFacade();
    QCOMPARE(f()->getCurPageIndex(), 2);
    QVERIFY(update->isLastPage());
    OrderLog log(m_fixture->view, m_fixture->observer);
    // At either end the call returns the index of the page that stays, not -1, and sends no event.
    QCOMPARE(f()->selectNextPage(), 2);
    QCOMPARE(f()->selectLastPage(), 2);
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(f()->selectPrevPage(), 1);
    QVERIFY(!update->isFirstPage() && !update->isLastPage());
    QCOMPARE(f()->selectFirstPage(), 0);
    QVERIFY(update->isFirstPage());
    // The moves above did send events, so the list is emptied before the same check at the first
    // page.
    log.entries.clear();
    QCOMPARE(f()->selectPrevPage(), 0);
    QCOMPARE(f()->selectFirstPage(), 0);
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(f()->selectLastPage(), 2);
    QCOMPARE(f()->selectPageByID(pages.at(1)->getPageId()), 1);
    QCOMPARE(f()->selectPageByID(pages.at(1)->getPageId()), 1);
    // An unknown id gives -1, and the page shown stays as it was.
    QCOMPARE(f()->selectPageByID(999), -1);
    QCOMPARE(f()->getCurPageIndex(), 1);
}

void TestPageOps::lastPageIsClearedNotDeleted()
{
    penStroke(QPointF(100, 100), QPointF(300, 200));
    const int start = history();
    // Reports success although the page count stays 1: the content goes instead, as a single step
    // that undo brings back.
    QVERIFY(f()->deletePage(-1));
    QCOMPARE(f()->getPagesCount(), 1);
    QCOMPARE(m_fixture->graphics(), 0);
    QCOMPARE(history(), start + 1);
    f()->doUndo();
    QCOMPARE(m_fixture->graphics(), 1);
}

// Clearing a page without objects must not leave a history step, or the next undo would appear to
// do nothing.
void TestPageOps::clearEmptyPageAddsNothing()
{
    const int start = history();
    f()->clearPage();
    QCOMPARE(history(), start);
    QVERIFY(f()->getUpdateFacade()->isPageEmpty());
}

void TestPageOps::refusedTemplates()
{
    const QString item = m_dir.filePath("lesson.resitem");
    QFile file(item);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("PK");
    // Closed first so that the bytes are on disk when the file is offered as a template. The file
    // exists, so its refusal is not that of a missing one, which the next line tries.
    file.close();
    const int start = history();
    QVERIFY(!f()->insertTemplate(item));
    QVERIFY(!f()->insertTemplate(m_dir.filePath("missing.txt")));
    QVERIFY(!f()->deleteTemplate());
    QCOMPARE(history(), start);
    QVERIFY(f()->getCurPage()->getBgTemplate().isEmpty());
}

void TestPageOps::renameActsOnCurrentPage()
{
    QVERIFY(f()->insertPage(1));
    QCOMPARE(f()->selectPageByIndex(0), 0);
    const QString other = f()->getPageByIndex(1, false)->getPageTitle();
    // With two pages there is no index 5, yet the call succeeds: the index does not choose the
    // page, and the title goes to the one shown.
    QVERIFY(f()->renamePage(5, "Chapter two"));
    QCOMPARE(f()->getCurPage()->getPageTitle(), QString("Chapter two"));
    QCOMPARE(f()->getPageByIndex(1, false)->getPageTitle(), other);
}

// A 1024 x 768 page with that default size grows by 300 while shorter than three default widths.
void TestPageOps::extendPage()
{
    QCOMPARE(f()->newFile(QSize(1024, 768)), 0);
    IUpdateFacade *update = f()->getUpdateFacade();
    const int start = history();
    QList<int> heights;
    while (update->isCanExtendPage()) {
        QVERIFY(f()->extendPage(0));
        heights.append(f()->getPageSize(-1).height());
        // False means the image already has the page's new height, so extendPage leaves no
        // resizing pending.
        QVERIFY(!m_fixture->engine()->extendImage());
        // Ends the test if isCanExtendPage never turns false, which would otherwise loop without
        // end.
        QVERIFY(heights.size() < 20);
    }
    // Three default widths are 3 x 1024 = 3072. At 2868 the page is still shorter, so it grows
    // once more to 3168, and there it stops.
    QCOMPARE(heights, (QList<int> {1068, 1368, 1668, 1968, 2268, 2568, 2868, 3168}));
    QVERIFY(!f()->extendPage(0));
    QCOMPARE(f()->getCurPage()->getPageSize(), QSize(1024, 3168));
    QCOMPARE(f()->getImage()->size(), QSize(1024, 3168));
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
    // Lengthening marks the page as modified but adds no history step, so undo does not shorten
    // it.
    QVERIFY(f()->getCurPage()->isModify());
    QCOMPARE(history(), start);

    // A page whose size a command changed is redrawn at the new size once.
    f()->getCurPage()->setPageSize(QSize(1024, 900));
    // setPageSize alone leaves the image at its old size. The first call adapts it and returns
    // true, and the second finds nothing left to do.
    QVERIFY(m_fixture->engine()->extendImage());
    QCOMPARE(f()->getImage()->size(), QSize(1024, 900));
    QVERIFY(!m_fixture->engine()->extendImage());
}

void TestPageOps::gridIsNotHistory()
{
    IUpdateFacade *update = f()->getUpdateFacade();
    QVERIFY(!update->isShowGrid());
    const QImage plain = m_fixture->backImage();
    const int start = history();
    // Reset so that the modified flag checked below can only come from setting the grid.
    f()->setFileModified(false);
    tagPageGrid grid;
    grid.bVisible = true;
    grid.nHorizontal = 40;
    grid.color = Qt::red;
    QVERIFY(f()->setPageGrid(&grid));
    QVERIFY(update->isShowGrid());
    QCOMPARE(history(), start);
    QVERIFY(f()->isFileModified());
    QVERIFY(f()->getCurPage()->isModify());
    QVERIFY(m_fixture->backImage() != plain);
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
    tagPageGrid read;
    QVERIFY(f()->getPageGrid(&read));
    QCOMPARE(read.nHorizontal, 40);
    QCOMPARE(read.color, QColor(Qt::red));
    // Setting the grid added no step, so this undo must leave it visible.
    f()->doUndo();
    QVERIFY(update->isShowGrid());
}

void TestPageOps::pageQueries()
{
    IUpdateFacade *update = f()->getUpdateFacade();
    QVERIFY(update->isPageEmpty());
    QVERIFY(update->isCanAdjustPage());
    QVERIFY(update->isCanModifyPageBg());
    QVERIFY(update->isCanExtendPage());
    QVERIFY(update->isFirstPage() && update->isLastPage());
    penStroke(QPointF(100, 100), QPointF(300, 200));
    QVERIFY(!update->isPageEmpty());
    // The document format alone turns off adjusting, changing the background and extending, all of
    // which were allowed for the same page above.
    f()->getCurPage()->setPageFormate(PAGEFORMAT_DOC);
    QVERIFY(!update->isCanAdjustPage());
    QVERIFY(!update->isCanModifyPageBg());
    QVERIFY(!update->isCanExtendPage());
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // When this returns true, the exit code is already set and main ends before a QApplication is
    // created. Otherwise the tests run below in this process.
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    TestPageOps test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pageops.moc"
