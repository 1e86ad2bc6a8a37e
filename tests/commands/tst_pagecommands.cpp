// The page commands over a real five-page document: each executed, undone and redone, checking
// page order, ids, the page made current and what the page observer is told.

#include "commandfixture.h"
#include "idrawdoc.h"
#include "privateappfolder.h"
#include "qcmdparam.h"
#include "qdrawdoc.h"
#include "qpagecommands.h"
#include "qpageobserverevent.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// The page list widget as the commands see it: it records each page event it receives.
class RecordingObserver : public QWidget
{
public:
    QList<QPair<int, int>> events; // sub type, value
    // Page events are noted and reported as handled; other events go on to QWidget so that the
    // widget still behaves as one.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::Type(PageObserverEventType)) {
            auto *pe = static_cast<QPageObserverEvent *>(e);
            events.append({int(pe->m_subType), pe->m_nValue});
            return true;
        }
        return QWidget::event(e);
    }
    // Hands out events oldest first. With none left it gives (-1, -1), so a missing event shows up
    // as a failed comparison and not as a crash on an empty list.
    QPair<int, int> take() { return events.isEmpty() ? QPair<int, int>(-1, -1) : events.takeFirst(); }
};

// The real document with one operation that can be made to fail.
class FlakyDoc : public IDrawDoc
{
public:
    // Passes calls on to the document it wraps, which it does not own. With failInsert set, both
    // forms of insertPage() fail before they reach the document, so its pages stay untouched.
    explicit FlakyDoc(IDrawDoc *doc) : d(doc) { }
    void setPageDefaultSize(QSize s) override { d->setPageDefaultSize(s); }
    QSize getPageDefaultSize() override { return d->getPageDefaultSize(); }
    IDrawPage *insertPage(int i, QSize s) override { return failInsert ? nullptr : d->insertPage(i, s); }
    bool insertPage(int i, IDrawPage *p, bool n) override { return !failInsert && d->insertPage(i, p, n); }
    bool deletePageByIndex(int i) override { return d->deletePageByIndex(i); }
    bool deletePageById(int id) override { return d->deletePageById(id); }
    IDrawPage *removePageByIndex(int i) override { return d->removePageByIndex(i); }
    IDrawPage *removePageById(int id) override { return d->removePageById(id); }
    int getPagesCount() override { return d->getPagesCount(); }
    bool adjustPageIndex(int f, int t) override { return d->adjustPageIndex(f, t); }
    IDrawPage *getPageByIndex(int i, bool a) override { return d->getPageByIndex(i, a); }
    IDrawPage *getPageById(int id, bool a) override { return d->getPageById(id, a); }
    int getPageIndexById(int id) override { return d->getPageIndexById(id); }
    bool attachPage(IDrawPage *p, unsigned int m) override { return d->attachPage(p, m); }
    bool detachPage(IDrawPage *p, unsigned int m) override { return d->detachPage(p, m); }
    bool pushCmd(ICommandBase *c, IDrawPage *p, bool r) override { return d->pushCmd(c, p, r); }
    ResType queryResource(const QString &f, QString &s, ResType t) override { return d->queryResource(f, s, t); }

    IDrawDoc *d;
    bool failInsert = false;
};

struct DocDeleter
{
    // The document is cleared before it is released; plain deletion by unique_ptr would skip both
    // calls.
    void operator()(QDrawDoc *doc) const
    {
        doc->clearDoc();
        doc->release();
    }
};

} // namespace

// The commands work on m_flaky through the engine, while the checks read m_doc directly and so see
// what really happened to the pages. A typical test runs execute with mode 0, unexecute, then
// execute with mode 2 as the redo, and compares ids, selections and events after the steps.
class TestPageCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newPageAtTheStart();
    void newPageAtTheEnd();
    void newPageTakesThePreviousBackground();
    void deleteTheLastPage();
    void clonePage();
    void movePage();
    void moveClampsItsDestination_data();
    void moveClampsItsDestination();
    void renamePage();
    void failedInsertKeepsThePage();

private:
    QList<int> ids() const;
    ICommandBase *make(const QString &name, int value);
    void select(int index) { m_engine->selectPageByIndex(index, true); }

    CommandFixture m_fixture;
    std::unique_ptr<QDrawDoc, DocDeleter> m_doc;
    std::unique_ptr<FlakyDoc> m_flaky;
    std::unique_ptr<TestEngine> m_engine;
    std::unique_ptr<RecordingObserver> m_observer;
    // Page ids in order before the test's command runs; an undo has to bring back exactly this
    // list.
    QList<int> m_start;
};

void TestPageCommands::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
}

void TestPageCommands::init()
{
    m_doc.reset(new QDrawDoc);
    QVERIFY(m_doc->init());
    QVERIFY(m_doc->newFile(QSize(640, 480)));
    // newFile() supplies the first page and the loop adds indexes 1 to 4, which makes five.
    for (int i = 1; i < 5; ++i)
        QVERIFY(m_doc->insertPage(i, QSize()));
    m_flaky.reset(new FlakyDoc(m_doc.get()));
    m_engine.reset(new TestEngine);
    // The engine gets the wrapper and not the document, otherwise failInsert would have no effect
    // on the commands.
    m_engine->m_pDoc = m_flaky.get();
    m_observer.reset(new RecordingObserver);
    m_engine->m_pObserver = m_observer.get();
    m_start = ids();
    QCOMPARE(m_start.size(), 5);
    select(0);
    // select() leaves an entry of its own in this list. It is cleared so that the first entry a
    // test takes is the command's.
    m_engine->m_listSelected.clear();
}

void TestPageCommands::cleanup()
{
    // The engine holds bare pointers to the wrapper and the observer, and the wrapper one to the
    // document, so users go before what they use.
    m_engine.reset();
    m_flaky.reset();
    m_doc.reset();
    m_observer.reset();
}

QList<int> TestPageCommands::ids() const
{
    QList<int> out;
    for (int i = 0; i < m_doc->getPagesCount(); ++i)
        out.append(m_doc->getPageByIndex(i, false)->getPageId());
    return out;
}

// The plug-in creates the command by name and the value goes in as its integer parameter: an index
// for a new page, the destination for a move. The caller has to release the result.
ICommandBase *TestPageCommands::make(const QString &name, int value)
{
    ICommandBase *cmd = m_fixture.verrick()->newPageCommand(name);
    QCmdParam param(m_engine.get());
    param.setIntValue(value);
    cmd->init(param);
    return cmd;
}

void TestPageCommands::newPageAtTheStart()
{
    ICommandBase *cmd = make("new-page", 0);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    const QList<int> after = ids();
    // The new page took index 0 and the five old ones moved up by one, their order unchanged.
    QCOMPARE(after.mid(1), m_start);
    const int id = after.first();
    QVERIFY(!m_start.contains(id));
    QCOMPARE(static_cast<IPageCommand *>(cmd)->getPageId(), id);
    // Events are pairs of sub type and page index. The tests see 2 for a page put in, 3 for one
    // taken out, 4 for a move and 7 for a new title.
    QCOMPARE(m_observer->take(), qMakePair(2, 0));
    QCOMPARE(m_engine->m_listSelected.takeFirst(), 0);
    // At index 0 there is no page before it to take a background from, so the page is white.
    QCOMPARE(m_doc->getPageByIndex(0, false)->getBgColor(), QColor(Qt::white));

    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(ids(), m_start);
    QCOMPARE(m_observer->take(), qMakePair(3, 0));
    QCOMPARE(m_engine->m_listSelected.takeFirst(), 0);

    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    // Redo must bring back the page with the same id and not make a new one, or later commands
    // that look it up by id would miss it.
    QCOMPARE(ids(), after);
    QCOMPARE(m_observer->take(), qMakePair(2, 0));
    cmd->release();
}

void TestPageCommands::newPageAtTheEnd()
{
    // Index 5 equals the page count, the highest place to insert at: the page goes behind the last
    // one.
    ICommandBase *cmd = make("new-page", 5);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    const QList<int> after = ids();
    QCOMPARE(after.size(), 6);
    QCOMPARE(after.mid(0, 5), m_start);
    QCOMPARE(m_engine->m_listSelected.takeFirst(), 5);
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(ids(), m_start);
    // The page before it becomes current.
    QCOMPARE(m_engine->m_listSelected.takeFirst(), 4);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    QCOMPARE(ids(), after);
    QCOMPARE(m_engine->m_listSelected.takeFirst(), 5);
    QCOMPARE(m_observer->events, (QList<QPair<int, int>> {{2, 5}, {3, 5}, {2, 5}}));
    // Released while undone, it takes its page with it.
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    cmd->release();
    QCOMPARE(ids(), m_start);
}

void TestPageCommands::newPageTakesThePreviousBackground()
{
    // Only the page at index 1 is yellow, so a new page at index 2 can have the colour only from
    // the page before it.
    m_doc->getPageByIndex(1, true)->setBgColor(QColor(Qt::yellow));
    ICommandBase *cmd = make("new-page", 2);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    QCOMPARE(m_doc->getPageByIndex(2, true)->getBgColor(), QColor(Qt::yellow));
    cmd->release();
}

void TestPageCommands::deleteTheLastPage()
{
    select(4);
    m_engine->m_listSelected.clear();
    ICommandBase *cmd = make("delete-page", 4);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    QCOMPARE(ids(), m_start.mid(0, 4));
    QCOMPARE(static_cast<IPageCommand *>(cmd)->getPageId(), m_start.last());
    // Index 4 no longer exists once the last page is gone, so the page now last, at index 3,
    // becomes current.
    QCOMPARE(m_engine->m_listSelected.takeFirst(), 3);
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(ids(), m_start);
    QCOMPARE(m_engine->m_listSelected.takeFirst(), 4);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    QCOMPARE(ids(), m_start.mid(0, 4));
    QCOMPARE(m_observer->events, (QList<QPair<int, int>> {{3, 4}, {2, 4}, {3, 4}}));
    // Released while it holds the page: the page goes with it.
    cmd->release();
    QCOMPARE(ids(), m_start.mid(0, 4));
}

void TestPageCommands::clonePage()
{
    select(2);
    // The current page is set by hand to the one selected, so that the command finds its source
    // there.
    m_engine->m_pPage = m_doc->getPageByIndex(2, true);
    m_engine->m_listSelected.clear();
    m_engine->m_pPage->setPageTitle("source");
    ICommandBase *cmd = make("clone-page", 2);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    const QList<int> after = ids();
    QCOMPARE(after.size(), 6);
    // The copy of page 2 goes in right behind it: indexes 0 to 2 keep their pages, 3 holds a new
    // id, and the old pages 3 and 4 are now at 4 and 5.
    QCOMPARE(after.mid(0, 3), m_start.mid(0, 3));
    QCOMPARE(after.mid(4), m_start.mid(3));
    QVERIFY(!m_start.contains(after.at(3)));
    QCOMPARE(m_doc->getPageByIndex(3, true)->getPageTitle(), QStringLiteral("source"));
    QCOMPARE(m_engine->m_listSelected.takeFirst(), 3);
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(ids(), m_start);
    // Undo makes the source page current again, not the one that moved up into the copy's place.
    QCOMPARE(m_engine->m_listSelected.takeFirst(), 2);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    QCOMPARE(ids(), after);
    QCOMPARE(m_observer->events, (QList<QPair<int, int>> {{2, 3}, {3, 3}, {2, 3}}));
    cmd->release();
}

void TestPageCommands::movePage()
{
    // The value is only the destination; the page that moves is the current one, index 0 since
    // init(). Taking it out and putting it in at 3 turns the order 0 1 2 3 4 into 1 2 3 0 4.
    ICommandBase *cmd = make("adjust-page", 3);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    QCOMPARE(ids(), (QList<int> {m_start[1], m_start[2], m_start[3], m_start[0], m_start[4]}));
    QCOMPARE(static_cast<IPageCommand *>(cmd)->getPageId(), m_start[0]);
    QCOMPARE(m_engine->m_listSelected.takeFirst(), 3);
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(ids(), m_start);
    QCOMPARE(m_engine->m_listSelected.takeFirst(), 0);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    QCOMPARE(ids().at(3), m_start[0]);
    // The value is the index where the page landed: 3 after the move, 0 after the undo, 3 after
    // the redo.
    QCOMPARE(m_observer->events, (QList<QPair<int, int>> {{4, 3}, {4, 0}, {4, 3}}));
    cmd->release();
}

void TestPageCommands::moveClampsItsDestination_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("landed");
    // Out-of-range destinations go to the nearest end: -2 becomes 0, and 99 becomes 4, the last
    // index of five pages.
    QTest::newRow("negative") << 3 << -2 << 0;
    QTest::newRow("past the end") << 1 << 99 << 4;
}

void TestPageCommands::moveClampsItsDestination()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, landed);
    select(from);
    ICommandBase *cmd = make("adjust-page", to);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    QCOMPARE(ids().at(landed), m_start.at(from));
    // The observer is told the index after clamping, not the one asked for.
    QCOMPARE(m_observer->take(), qMakePair(4, landed));
    // Undo puts exactly that page back, the others untouched.
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(ids(), m_start);
    cmd->release();
}

void TestPageCommands::renamePage()
{
    select(1);
    m_engine->m_pPage = m_doc->getPageByIndex(1, true);
    const QString old = m_engine->m_pPage->getPageTitle();
    QString title = QStringLiteral("Fractions");
    ICommandBase *cmd = m_fixture.verrick()->newPageCommand("rename-page");
    QCmdParam param(m_engine.get());
    // The parameter holds a pointer to the title, so the string has to outlive its use. It is used
    // again for the second command at the end.
    param.setData(&title);
    cmd->init(param);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    QCOMPARE(m_doc->getPageByIndex(1, false)->getPageTitle(), title);
    // Another page current in between: undo still finds its page by id.
    select(3);
    m_engine->m_pPage = m_doc->getPageByIndex(3, true);
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(m_doc->getPageByIndex(1, false)->getPageTitle(), old);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    QCOMPARE(m_doc->getPageByIndex(1, false)->getPageTitle(), title);
    // All three events name index 1, although page 3 was current during the undo and the redo.
    QCOMPARE(m_observer->events, (QList<QPair<int, int>> {{7, 1}, {7, 1}, {7, 1}}));
    QCOMPARE(ids(), m_start);
    cmd->release();

    // Without a current page there is nothing to rename.
    m_engine->m_pPage = nullptr;
    ICommandBase *none = m_fixture.verrick()->newPageCommand("rename-page");
    none->init(param);
    QVERIFY(!none->execute(m_engine.get(), nullptr, 0));
    none->release();
}

void TestPageCommands::failedInsertKeepsThePage()
{
    ICommandBase *cmd = make("delete-page", 2);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    // From here on the undo cannot put the deleted page back. It has to report failure and leave
    // the document at four pages.
    m_flaky->failInsert = true;
    QVERIFY(!cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(m_doc->getPagesCount(), 4);
    // The page is still the command's: a later undo puts it back.
    m_flaky->failInsert = false;
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(ids(), m_start);
    cmd->release();

    ICommandBase *added = make("new-page", 1);
    QVERIFY(added->execute(m_engine.get(), nullptr, 0));
    QVERIFY(added->unexecute(m_engine.get(), nullptr, 0));
    m_flaky->failInsert = true;
    // The same rule for redo: the undone page is held by the command, and a failed insert must not
    // lose it. The next redo succeeds and makes six pages.
    QVERIFY(!added->execute(m_engine.get(), nullptr, 2));
    m_flaky->failInsert = false;
    QVERIFY(added->execute(m_engine.get(), nullptr, 2));
    QCOMPARE(ids().size(), 6);
    added->release();

    m_flaky->failInsert = true;
    // Here the very first execution fails, so the command is released without ever having put a
    // page into the document.
    ICommandBase *fresh = make("new-page", 0);
    QVERIFY(!fresh->execute(m_engine.get(), nullptr, 0));
    fresh->release();
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix", "Folvane"}))
        return exitCode;
    // The observer is a widget, so this test needs a QApplication and not just a QGuiApplication.
    QApplication app(argc, argv);
    TestPageCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagecommands.moc"
