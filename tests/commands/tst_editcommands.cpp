// Clear, page background and delete on a real page and selection.

#include "commandfixture.h"
#include "ifocusgraphicsmgr.h"
#include "pagedeleter.h"
#include "privateappfolder.h"
#include "qcmdparam.h"
#include "qeditcommand.h"
#include "qfocusgraphicsmgr.h"
#include "qpageobserverevent.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// The view as the background command sees it: it records each background event.
class RecordingView : public QWidget
{
public:
    // Colours in the order the events arrive. The tests compare the whole list, so a missing,
    // doubled or misplaced event makes them fail.
    QList<QColor> colours;
    bool event(QEvent *e) override
    {
        // The cast below is only valid for this event type, so the type is checked before anything
        // is read from the event.
        if (e->type() == QEvent::Type(PageObserverEventType)) {
            auto *pe = static_cast<QPageObserverEvent *>(e);
            // Other page events, and background events with a value other than 0, leave no entry
            // in the list.
            if (pe->m_subType == QPageObserverEvent::BackgroundChanged && pe->m_nValue == 0)
                colours.append(pe->m_bgColor);
            // Page events count as handled whether or not they were recorded; QWidget gets only
            // the remaining types.
            return true;
        }
        return QWidget::event(e);
    }
};
} // namespace

// Q_OBJECT in a .cpp file needs the .moc include at the end of that file, or the private slots
// that QtTest runs as tests would not link.
class TestEditCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void deleteRestoresStackingPlaces();
    void deleteWithNothingFound();
    void clearAndUndo();
    void clearRunsWithoutInit();
    void colourReplacesTemplate();
    void templateSendsNoEvent();
    void backgroundKeepsTheEditState();
    void noPageNoChange();

private:
    QList<IGraphicBase *> fill(int count);
    ICommandBase *edit(const QString &name, const QString &subType = QString(), void *data = nullptr);

    // Loaded once for the whole run, while the four pointers below are built anew for each test.
    CommandFixture m_fixture;
    std::unique_ptr<QDrawPage, PageDeleter> m_page;
    std::unique_ptr<TestEngine> m_engine;
    std::unique_ptr<QFocusGraphicsMgr> m_focus;
    std::unique_ptr<RecordingView> m_view;
};

void TestEditCommands::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
}

void TestEditCommands::init()
{
    m_page.reset(newPage());
    m_focus.reset(new QFocusGraphicsMgr(m_fixture.sombrix()));
    m_view.reset(new RecordingView);
    // The engine is built with plain pointers to the page and the focus manager, so both have to
    // exist before it.
    m_engine.reset(m_fixture.newEngine(m_page.get(), m_focus.get()));
    m_engine->m_pView = m_view.get();
}

void TestEditCommands::cleanup()
{
    // The selection was filled with pointers to the page's objects, so it is emptied while the
    // page still exists. The engine then goes before the focus manager, page and view it points
    // to.
    m_focus->clear();
    m_engine.reset();
    m_focus.reset();
    m_page.reset();
    m_view.reset();
}

QList<IGraphicBase *> TestEditCommands::fill(int count)
{
    QList<IGraphicBase *> out;
    for (int i = 0; i < count; ++i) {
        // Each object is 20 wide with a gap of 10: x runs from 10 to 30, then 40 to 60, then 70 to
        // 90, so none overlap.
        IGraphicBase *g = m_fixture.rectangle(QPointF(10 + 30 * i, 10), QPointF(30 + 30 * i, 40));
        m_page->addGraphic(g, true, false);
        // Objects are added bottom to top, so an index in the returned list is also the stacking
        // place the tests speak of.
        out.append(g);
    }
    return out;
}

// Makes a command by name and initialises it from the current engine state, so the selection must
// be set up before this call. The caller has to release the result.
ICommandBase *TestEditCommands::edit(const QString &name, const QString &subType, void *data)
{
    ICommandBase *cmd = m_fixture.verrick()->newEditCommand(name);
    QCmdParam param(m_engine.get());
    param.m_strType = name;
    // Without a subtype the name serves as both: edit("delete") sets type and subtype to "delete".
    param.m_strSubType = subType.isEmpty() ? name : subType;
    param.setData(data);
    cmd->init(param);
    return cmd;
}

void TestEditCommands::deleteRestoresStackingPlaces()
{
    const QList<IGraphicBase *> g = fill(6);
    // The lock does not protect the object here: place 4 is deleted with the others, and undo
    // brings it back.
    g.at(4)->setLock(true);
    // Selected in this order: stacking places 1, 4 (locked) and 2.
    m_focus->addFocusGraphic(g.at(1));
    m_focus->addFocusGraphic(g.at(4));
    m_focus->addFocusGraphic(g.at(2));
    // The order before the delete. The selection order 1, 4, 2 differs from the stacking order, so
    // undo must put each object back by its place and not simply in the order of selection.
    const QList<int> all = idsOf(m_page.get());
    ICommandBase *cmd = edit("delete");
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    QCOMPARE(idsOf(m_page.get()), (QList<int> {all[0], all[3], all[5]}));
    QVERIFY(m_focus->isEmpty());
    QVERIFY(!cmd->getUpdateRect().isEmpty());
    // Each round ends with the objects deleted again, which is why one more undo follows the loop
    // before the page is compared for the last time.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
        QCOMPARE(idsOf(m_page.get()), all);
        QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
        QCOMPARE(idsOf(m_page.get()), (QList<int> {all[0], all[3], all[5]}));
    }
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(idsOf(m_page.get()), all);
    cmd->release();
}

void TestEditCommands::deleteWithNothingFound()
{
    const QList<IGraphicBase *> g = fill(2);
    m_focus->addFocusGraphic(g.at(0));
    ICommandBase *cmd = edit("delete");
    // The command was initialised with this object selected. The focus lets go of it before it is
    // released, and the command then has to cope with an object that is gone from the page.
    m_focus->clear();
    m_page->removeGraphic(g.at(0)->getGraphicID())->release();
    // Finding nothing still counts as success, for the undo as well, and the one object left on
    // the page is not touched.
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    QCOMPARE(m_page->getGraphicsCount(), 1);
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(m_page->getGraphicsCount(), 1);
    QCOMPARE(cmd->getUpdateRect(), QRectF(0, 0, 0, 0));
    QCOMPARE(cmd->invoke(7, nullptr, 0), 0);
    cmd->release();
}

void TestEditCommands::clearAndUndo()
{
    fill(4);
    const QList<int> all = idsOf(m_page.get());
    ICommandBase *cmd = edit("clear");
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 1));
    QCOMPARE(m_page->getGraphicsCount(), 0);
    QVERIFY(!cmd->getUpdateRect().isEmpty());
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(idsOf(m_page.get()), all);
    // Every redo takes what is on the page then.
    m_page->removeGraphic(all.first())->release();
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    QCOMPARE(m_page->getGraphicsCount(), 0);
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    // The undo returns three objects, not four: the first was removed between the undo and the
    // redo, so the redo never took it.
    QCOMPARE(idsOf(m_page.get()), all.mid(1));
    ICommandBase *copy = cmd->clone();
    QVERIFY(copy && copy->isCommandType("clear"));
    copy->release();
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    // Released while it holds the objects: they go with it.
    cmd->release();
}

void TestEditCommands::clearRunsWithoutInit()
{
    fill(2);
    // Made directly and not through edit(), so that init is never called and the page can only
    // come from the engine passed to execute.
    ICommandBase *cmd = m_fixture.verrick()->newEditCommand("clear");
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 1));
    QCOMPARE(m_page->getGraphicsCount(), 0);
    cmd->release();
    ICommandBase *empty = m_fixture.verrick()->newEditCommand("clear");
    // The page is already empty after the first command; clearing it again succeeds with an empty
    // update rectangle.
    QVERIFY(empty->execute(m_engine.get(), nullptr, 1));
    QCOMPARE(empty->getUpdateRect(), QRectF(0, 0, 0, 0));
    empty->release();
}

void TestEditCommands::colourReplacesTemplate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("board.png");
    QImage(20, 20, QImage::Format_RGB32).save(path);
    m_page->setBgColor(Qt::white);
    m_page->setBgTemplate(path, QSize());
    QColor yellow(Qt::yellow);
    ICommandBase *cmd = edit("modify-pagebg", "modify-pagebg-color", &yellow);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    QCOMPARE(m_page->getBgColor(), yellow);
    QVERIFY(m_page->getBgTemplate().isEmpty());
    // The update rectangle starts at the origin and is 800 by 600, although no object on the page
    // was changed.
    QCOMPARE(cmd->getUpdateRect(), QRectF(0, 0, 800, 600));
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(m_page->getBgTemplate(), path);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    // One event for each run: yellow from execute, white from undo, yellow from redo.
    QCOMPARE(m_view->colours, (QList<QColor> {yellow, QColor(Qt::white), yellow}));
    cmd->release();
}

void TestEditCommands::templateSendsNoEvent()
{
    QTemporaryDir dir;
    QString path = dir.filePath("board.png");
    QImage(20, 20, QImage::Format_RGB32).save(path);
    m_page->setBgColor(Qt::cyan);
    ICommandBase *cmd = edit("modify-pagebg", "modify-template", &path);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    QCOMPARE(m_page->getBgTemplate(), path);
    QCOMPARE(m_page->getBgColor(), QColor(Qt::cyan));
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QVERIFY(m_page->getBgTemplate().isEmpty());
    QCOMPARE(m_page->getBgColor(), QColor(Qt::cyan));
    // Neither the change nor its undo reports a colour to the view, which fits the page colour
    // staying cyan throughout.
    QVERIFY(m_view->colours.isEmpty());
    cmd->release();
}

void TestEditCommands::backgroundKeepsTheEditState()
{
    TestEngine other;
    QCmdParam first(&other);
    ICommandBase *clear = m_fixture.verrick()->newEditCommand("clear");
    // Initialising this command points the shared static at the other engine. That makes it
    // visible below which later init calls change the static and which leave it alone.
    clear->init(first);
    QCOMPARE(QEditCommand::m_pPelanor, static_cast<IPelanor *>(&other));
    QColor red(Qt::red);
    ICommandBase *bg = edit("modify-pagebg", "modify-pagebg-color", &red);
    QCOMPARE(QEditCommand::m_pPelanor, static_cast<IPelanor *>(&other));
    // Unlike the background command, delete moves the shared pointer to the engine it is
    // initialised with.
    ICommandBase *del = edit("delete");
    QCOMPARE(QEditCommand::m_pPelanor, static_cast<IPelanor *>(m_engine.get()));
    for (ICommandBase *c : {clear, bg, del})
        c->release();
}

void TestEditCommands::noPageNoChange()
{
    // Set before the commands are made, so init runs without a page as well, not only execute and
    // unexecute.
    m_engine->m_pPage = nullptr;
    QColor red(Qt::red);
    for (ICommandBase *cmd : {edit("clear"), edit("delete"), edit("modify-pagebg", "modify-pagebg-color", &red)}) {
        QVERIFY(!cmd->execute(m_engine.get(), nullptr, 0));
        QVERIFY(!cmd->unexecute(m_engine.get(), nullptr, 0));
        cmd->release();
    }
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // When this returns true the outcome is already in exitCode, and main ends before a
    // QApplication is created.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix"}))
        return exitCode;
    QApplication app(argc, argv);
    TestEditCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editcommands.moc"
