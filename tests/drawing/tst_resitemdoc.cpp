// Pages items inserted into the document with an engine of the tests whose command factory may
// refuse "new-page": a page that cannot be recorded does not stay, and the item's folder goes.

#include "../graphics/fakes/fakepelanor.h"
#include "drawingfixture.h"
#include "privateappfolder.h"

#include "ifolvaneument.h"
#include "qcmdparam.h"
#include "qdrawdoc.h"
#include "temproot.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Makes every command but the page commands.
class NoPageCommands : public FakeVerrick
{
public:
    // The null pointer is the refusal itself; commands for anything else still come from the
    // inherited fake factory.
    IPageCommand *newPageCommand(const QString &) override { return nullptr; }
};

// Hands the insert its command factory and reports page 0 as current. The factory pointer is
// borrowed: it points at a local of the test.
class ItemEngine : public FakePelanor
{
public:
    IVerrick *getVerrick() override { return m_pVerrick; }
    int getCurPageIndex() override { return 0; }
    IVerrick *m_pVerrick = nullptr;
};

// Sorted names, hidden ones included, so that comparing two lists shows an entry left behind or
// removed, though not a change inside one.
QStringList tempEntries()
{
    QStringList entries = QDir(karveloTempRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    entries.sort();
    return entries;
}

} // namespace

// The fixture is loaded once for all rows, while each row builds a document of its own.
class TestResitemDoc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newPageCommand_data();
    void newPageCommand();

private:
    DrawingFixture m_fixture;
};

void TestResitemDoc::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
}

void TestResitemDoc::cleanupTestCase()
{
    m_fixture.unload();
}

void TestResitemDoc::newPageCommand_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("history");
    // Two pages of the document and two from the item make 4. The refused row ends with a history
    // of 0 after the same setup, so both entries here come from the insert.
    QTest::newRow("made and executed") << false << true << 4 << 2;
    QTest::newRow("refused") << true << false << 2 << 0;
}

void TestResitemDoc::newPageCommand()
{
    QFETCH(bool, refused);
    QFETCH(bool, result);
    QFETCH(int, pages);
    QFETCH(int, history);
    QTemporaryDir tmp;
    auto *doc = new QDrawDoc;
    QVERIFY(doc->init());
    QVERIFY(doc->newFile(QSize(400, 300)));
    IDrawPage *first = doc->getPageByIndex(0, false);
    first->addGraphic(m_fixture.rectangle(QPointF(20, 20), QPointF(120, 90)), true, true);
    IDrawPage *second = doc->insertPage(1, QSize());
    second->addGraphic(m_fixture.stroke({QPointF(10, 10), QPointF(200, 150)}), true, true);
    doc->detachPage(second, 7);
    doc->setCurPage(first);
    const QString item = tmp.filePath("two.resitem");
    QVERIFY(doc->exportPagesAsResitem(item, {0, 1}));

    NoPageCommands noPages;
    FakeVerrick commands;
    ItemEngine engine;
    engine.m_pVerrick = refused ? static_cast<IVerrick *>(&noPages) : &commands;
    // Taken after the export, so that only what the inserts leave behind can differ.
    const QStringList before = tempEntries();
    // Without an engine the insert fails, and the counts below also prove that it added no page.
    QVERIFY(!doc->insertResitem(item, QPointF(), QCmdParam(nullptr)));
    QCOMPARE(doc->insertResitem(item, QPointF(), QCmdParam(&engine)), result);
    QCOMPARE(doc->getPagesCount(), pages);
    // The package must agree with the document, or a refused page would linger in one of them.
    QCOMPARE(doc->getFolvane()->getPagesCount(), pages);
    QCOMPARE(doc->getHistoryCount(), history);
    QCOMPARE(tempEntries(), before);
    // The history can hold executed commands until the document goes, so living ones are counted
    // only afterwards.
    doc->release();
    QCOMPARE(FakeCommand::s_nAlive, 0);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // On true the exit code is already set and no test runs in this process.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix", "Folvane", "Packrell"}))
        return exitCode;
    QGuiApplication app(argc, argv);
    TestResitemDoc test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resitemdoc.moc"
