// Saving a document again after changes, through the loaded drawing plug-in with the real
// object, command, package and zip plug-ins. A second save writes only what changed since the
// first; what it makes must be the very package a save from scratch makes of the same document.
#include "enginefixture.h"
#include "filesfixture.h"
#include "tagresourceitem.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

using namespace FilesFixture;

namespace {

// The interpreter that "python3" on the path stands for, asked once: a wrapper script in front of
// it would otherwise start again for every listing, which on a busy machine takes seconds.
QString pythonProgram()
{
    static const QString program = [] {
        QProcess proc;
        proc.start("python3", {"-c", "import sys; print(sys.executable)"});
        if (proc.waitForFinished(60000) && proc.exitCode() == 0) {
            const QString path = QString::fromUtf8(proc.readAllStandardOutput()).trimmed();
            if (QFileInfo(path).isExecutable())
                return path;
        }
        return QStringLiteral("python3");
    }();
    return program;
}

// Every entry of a zip file with the hash of its contents, as Python's reader sees them.
QString entries(const QString &archive)
{
    QProcess python;
    python.start(pythonProgram(),
        {"-c",
            "import sys, zipfile, hashlib\n"
            "z = zipfile.ZipFile(sys.argv[1])\n"
            "for n in sorted(z.namelist()): print(n, hashlib.sha1(z.read(n)).hexdigest())",
            archive});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return "python failed: " + QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

QString writePicture(const QString &path, QColor color)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path, "PNG") ? path : QString();
}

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
    QTest::newRow("nothing changed") << Change::None;
    QTest::newRow("stroke on the shown page") << Change::StrokeShown;
    QTest::newRow("stroke on another page") << Change::StrokeOther;
    QTest::newRow("another page visited") << Change::VisitOther;
    QTest::newRow("page deleted") << Change::Delete;
    QTest::newRow("page with its own picture deleted") << Change::DeletePicture;
    QTest::newRow("page moved") << Change::Move;
    QTest::newRow("first page moved") << Change::MoveFirst;
    QTest::newRow("page inserted") << Change::Insert;
    QTest::newRow("page renamed") << Change::Rename;
    QTest::newRow("page with its own picture cleared") << Change::ClearPicture;
    QTest::newRow("page with a shared picture cleared") << Change::ClearShared;
    QTest::newRow("changes over two saves") << Change::TwoSaves;
}

// Save, change, save again; then the same document saved into a package of its own from
// scratch (another kind of file name makes another package) must hold the same entries.
void TestSaveChanges::sameAsSavedFromScratch()
{
    QFETCH(Change, what);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, 5);
    // Pages 1 and 2 show the same picture, page 4 another one.
    const QString red = writePicture(tmp.filePath("red.png"), Qt::red);
    const QString blue = writePicture(tmp.filePath("blue.png"), Qt::blue);
    for (const auto &[index, file] : {std::pair(1, red), std::pair(2, red), std::pair(4, blue)}) {
        QCOMPARE(facade->selectPageByIndex(index), index);
        const int before = m_fixture->graphics();
        // Copied into the document, as the program inserts pictures.
        tagResourceItem item;
        item.strSourcePath = file;
        item.pos = QPoint(500, 100);
        facade->insertResourceFile(&item, false);
        QCOMPARE(m_fixture->graphics(), before + 1);
    }
    QCOMPARE(facade->selectPageByIndex(0), 0);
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
