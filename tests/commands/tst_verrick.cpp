// The plug-in as the engine loads it: its factory answers every name of its tables, by exact
// name, with a command of the right kind and type, or null for commands it does not carry.

#include "icommandbase.h"
#include "iverrick.h"
#include "privateappfolder.h"
#include "qcmdparam.h"
#include "qmodulelibrary.h"
#include "tagioparam.h"

#include <QCoreApplication>
#include <QtTest>

// One factory, made in initTestCase(), serves all the tests; the commands it makes are released by
// the test that asked for them.
class TestVerrick : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void names_data();
    void names();
    void wrongNames_data();
    void wrongNames();
    void pageCommandDefaults();
    void everyCallMakesANewFactory();

private:
    // Held as a member so that the plug-in stays loaded while m_pVerrick and its commands are in
    // use.
    QModuleLibrary m_library {QStringLiteral("Verrick")};
    IVerrick *m_pVerrick = nullptr;
};

void TestVerrick::initTestCase()
{
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    // The entry point is a function without arguments that returns a new factory. It is checked
    // before the call, since a symbol that was not found would give null.
    const auto entry = m_library.entryPoint<IVerrick *(*)()>();
    QVERIFY(entry);
    m_pVerrick = entry();
    QVERIFY(m_pVerrick);
}

// Qt Test calls this even when initTestCase() failed, so the pointer may still be null.
void TestVerrick::cleanupTestCase()
{
    if (m_pVerrick)
        m_pVerrick->release();
}

void TestVerrick::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("table"); // draw, edit, page; empty: a later command, null
    QTest::addColumn<QString>("type");

    // These five names share the type "new"; in the other rows the type equals the name.
    const QStringList news {"new", "pen", "shape", "flood", "sigil"};
    for (const QString &n : news)
        QTest::newRow(qPrintable(n)) << n << "draw"
                                     << "new";
    for (const char *n : {"translate", "scale", "rotate", "edit-point", "erase", "scrape-brush"})
        QTest::newRow(n) << n << "draw" << n;
    for (const char *n : {"clear", "modify-pagebg", "delete"})
        QTest::newRow(n) << n << "edit" << n;
    for (const char *n : {"modify-prop", "copy", "paste", "cut", "clone", "lock", "filp", "mirror", "toporder",
             "bottomorer", "prevorder", "nextorder", "modify-text", "hyperlink", "new-hyperlink", "group", "ungroup"})
        QTest::newRow(n) << n << "edit" << n;
    for (const char *n : {"new-page", "delete-page", "rename-page", "clone-page", "adjust-page"})
        QTest::newRow(n) << n << "page" << n;
}

// Asks all four factory methods for the same name. Only the method of the name's own table may
// answer, along with newCommand(), which covers all three tables.
void TestVerrick::names()
{
    QFETCH(QString, name);
    QFETCH(QString, table);
    QFETCH(QString, type);

    IDrawCommand *draw = m_pVerrick->newDrawCommand(name);
    ICommandBase *edit = m_pVerrick->newEditCommand(name);
    IPageCommand *page = m_pVerrick->newPageCommand(name);
    ICommandBase *any = m_pVerrick->newCommand(name);
    QCOMPARE(draw != nullptr, table == "draw");
    QCOMPARE(edit != nullptr, table == "edit");
    QCOMPARE(page != nullptr, table == "page");
    QCOMPARE(any != nullptr, !table.isEmpty());
    if (any) {
        QCOMPARE(any->getCommandType(), type);
        QVERIFY(any->isCommandType(type));
        // The level separates the kinds: 0 for page commands, 1 for drawing and edit commands.
        QCOMPARE(any->getCommandLever(), table == "page" ? 0 : 1);
        // A record names the command by its type; reading it makes the same kind again.
        ICommandBase *again = m_pVerrick->newCommand(any->getCommandType());
        QVERIFY(again);
        QCOMPARE(again->getCommandType(), type);
        QCOMPARE(again->getCommandLever(), any->getCommandLever());
        again->release();
        any->release();
    }
    // The casts give the list one element type, and a null pointer stays null through them, so the
    // check inside still works.
    for (ICommandBase *c : {static_cast<ICommandBase *>(draw), edit, static_cast<ICommandBase *>(page)})
        if (c)
            c->release();
}

// Near misses: wrong case, a trailing space, an empty name and a table's name. "flip" and
// "bottomorder" fail too, because the tables hold "filp" and "bottomorer"; correcting the spelling
// there would change the accepted names.
void TestVerrick::wrongNames_data()
{
    QTest::addColumn<QString>("name");
    for (const char *n :
        {"", "New", "PEN", "Flood", "Translate", "Clear", "Delete", "New-Page", "filp ", "flip", "bottomorder", "page"})
        QTest::newRow(n) << n;
}

void TestVerrick::wrongNames()
{
    QFETCH(QString, name);
    QVERIFY(!m_pVerrick->newCommand(name));
    QVERIFY(!m_pVerrick->newDrawCommand(name));
    QVERIFY(!m_pVerrick->newEditCommand(name));
    QVERIFY(!m_pVerrick->newPageCommand(name));
}

// Checks page commands that have not been run: no area to redraw, page id -1, no clone and nothing
// to push.
void TestVerrick::pageCommandDefaults()
{
    for (const char *name : {"new-page", "delete-page", "rename-page", "clone-page", "adjust-page"}) {
        IPageCommand *cmd = m_pVerrick->newPageCommand(name);
        QVERIFY(cmd);
        QCOMPARE(cmd->getUpdateRect(), QRectF(0, 0, 0, 0));
        QCOMPARE(cmd->getPageId(), -1);
        QVERIFY(!cmd->clone());
        QCOMPARE(cmd->invoke(0, nullptr, 0), 0);
        // Page commands are never written into a page record, and touch nothing they are given.
        tagIoParam io;
        // Stands in for a node, so a write through pNode during save() or read() would show up as
        // a value other than 0.
        int marker = 0;
        io.pNode = &marker;
        QVERIFY(!cmd->save(&io));
        QVERIFY(!cmd->read(&io));
        QCOMPARE(marker, 0);
        cmd->release();
    }
    // The drawing commands' lists stay apart from the edit and page commands'.
    QVERIFY(!m_pVerrick->newDrawCommand("clear"));
    QVERIFY(!m_pVerrick->newEditCommand("new-page"));
}

// The entry point must not hand out a shared object: each caller releases its own factory, and
// here a and b go while m_pVerrick stays in use.
void TestVerrick::everyCallMakesANewFactory()
{
    const auto entry = m_library.entryPoint<IVerrick *(*)()>();
    IVerrick *a = entry();
    IVerrick *b = entry();
    QVERIFY(a && b && a != b && a != m_pVerrick);
    a->release();
    b->release();
}

// The private folder step runs before the application object, and a true result ends the program
// with the code it filled in. QCoreApplication is enough because the commands are only created and
// queried, with no window or pixmap.
int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Verrick"}))
        return exitCode;
    QCoreApplication app(argc, argv);
    TestVerrick test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_verrick.moc"
