// Saving a document again after changes, through the loaded drawing plug-in with the real
// object, command, package and zip plug-ins. A second save writes only what changed since the
// first; what it makes must be the very package a save from scratch makes of the same document.
#include "enginefixture.h"
#include "filesfixture.h"
#include "savedlesson.h"
#include "shardrows.h"

#include <QApplication>
#include <QtTest>

using namespace FilesFixture;
using namespace SavedLesson;

namespace {

enum class Change {
    None,
    StrokeShown,
    StrokeOther,
    VisitOther,
    Delete,
    DeletePicture,
    Move,
    MoveFirst,
    Insert,
    Rename,
    ClearPicture,
    ClearShared,
    TwoSaves
};

} // namespace

class TestSaveChanges : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sameAsSavedFromScratch_data();
    void sameAsSavedFromScratch();

private:
    void change(Change what);
    EngineFixture *m_fixture = nullptr;
};

void TestSaveChanges::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestSaveChanges::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

void TestSaveChanges::change(Change what)
{
    IDrawFacade *facade = m_fixture->facade;
    const auto strokeOn = [&](int index) {
        QCOMPARE(facade->selectPageByIndex(index), index);
        m_fixture->stroke(line(QPointF(60, 420), QPointF(500, 480), 7));
        QCOMPARE(facade->selectPageByIndex(0), 0);
    };
    switch (what) {
    case Change::None:
        break;
    case Change::StrokeShown:
        m_fixture->stroke(line(QPointF(60, 420), QPointF(500, 480), 7));
        break;
    case Change::StrokeOther:
        strokeOn(2);
        break;
    case Change::VisitOther:
        QCOMPARE(facade->selectPageByIndex(2), 2);
        QCOMPARE(facade->selectPageByIndex(0), 0);
        break;
    case Change::Delete:
        QVERIFY(facade->deletePage(2));
        break;
    case Change::DeletePicture:
        QVERIFY(facade->deletePage(4));
        break;
    case Change::Move:
        QVERIFY(facade->adjustPageIndex(3, 1));
        break;
    case Change::MoveFirst:
        QVERIFY(facade->adjustPageIndex(0, 2));
        break;
    case Change::Insert:
        QVERIFY(facade->insertPage(1));
        break;
    case Change::Rename:
        QVERIFY(facade->renamePage(3, QStringLiteral("Renamed")));
        break;
    case Change::ClearPicture:
    case Change::ClearShared: {
        const int index = what == Change::ClearPicture ? 4 : 1;
        QCOMPARE(facade->selectPageByIndex(index), index);
        facade->clearPage();
        QCOMPARE(facade->selectPageByIndex(0), 0);
        break;
    }
    case Change::TwoSaves:
        strokeOn(3);
        break;
    }
}

void TestSaveChanges::sameAsSavedFromScratch_data()
{
    QTest::addColumn<Change>("what");
    newRow("nothing changed") << Change::None;
    newRow("stroke on the shown page") << Change::StrokeShown;
    newRow("stroke on another page") << Change::StrokeOther;
    newRow("another page visited") << Change::VisitOther;
    newRow("page deleted") << Change::Delete;
    newRow("page with its own picture deleted") << Change::DeletePicture;
    newRow("page moved") << Change::Move;
    newRow("first page moved") << Change::MoveFirst;
    newRow("page inserted") << Change::Insert;
    newRow("page renamed") << Change::Rename;
    newRow("page with its own picture cleared") << Change::ClearPicture;
    newRow("page with a shared picture cleared") << Change::ClearShared;
    newRow("changes over two saves") << Change::TwoSaves;
}

// Save, change, save again; then the same document saved into a package of its own from
// scratch (another kind of file name makes another package) must hold the same entries.
void TestSaveChanges::sameAsSavedFromScratch()
{
    QFETCH(Change, what);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    makeLesson(*m_fixture, tmp.path());
    if (QTest::currentTestFailed())
        return;
    const QString lesson = tmp.filePath("lesson.kvd");
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    if (what == Change::TwoSaves) {
        change(Change::ClearShared);
        QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    }

    change(what);
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY(!facade->isFileModified());
    const QString again = entries(lesson);
    const QString scratch = tmp.filePath("scratch.copy");
    QCOMPARE(facade->saveFile(scratch, true, nullptr), 0);
    QCOMPARE(again, entries(scratch));
    QVERIFY(again.contains("images/"));

    // And it opens as the document it was saved from.
    const int pages = facade->getPagesCount();
    QVERIFY(facade->openFile(lesson, true, nullptr));
    QCOMPARE(facade->getPagesCount(), pages);
}

QTEST_MAIN(TestSaveChanges)
#include "tst_savechanges.moc"
