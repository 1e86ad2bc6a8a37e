// The first save after opening a lesson, through the loaded drawing plug-in with the real object,
// command, package and zip plug-ins. Pages nobody touched since the open are copied as the opened
// package had them; that is trusted only while the package file and the unpacked page files are
// exactly what was opened, and the saved package is the one a save from scratch makes.
#include "enginefixture.h"
#include "filesfixture.h"
#include "pythonprogram.h"
#include "rowshard.h"
#include "savedlesson.h"

#include <QApplication>
#include <QtTest>

using namespace FilesFixture;
using namespace SavedLesson;

namespace {

// Appended to a packed page file: still a page, but no page the program writes ends so.
const QByteArray Marker = "<!-- as packed -->\n";

// What the teacher does after opening.
enum class Edit { StrokePlain, StrokePictured, PageMoved };

// What happens between the open and the save.
enum class Change {
    None,
    ForeignFile,
    PackageTouched,
    PackageReplaced,
    PackageDeleted,
    WorkingPageTouched,
    SavedElsewhere
};

// Three plain pages after makeLesson's five: indexes 5, 6 and 7, each with a stroke.
void addPlainPages(EngineFixture &fixture)
{
    IDrawDoc *doc = fixture.engine()->getDrawDoc();
    for (int i = 5; i < 8; ++i) {
        IDrawPage *page = doc->insertPage(i, QSize());
        page->setPageTitle(QStringLiteral("Plain %1").arg(i));
        page->addGraphic(
            makeStroke(fixture.engine()->getSombrix(), line(QPointF(30 * i, 200), QPointF(30 * i + 150, 320), 6), 3.0f),
            true, true);
        doc->detachPage(page, 7);
    }
}

int pageId(EngineFixture &fixture, int index)
{
    IDrawPage *page = fixture.engine()->getDrawDoc()->getPageByIndex(index, false);
    return page ? page->getPageId() : -1;
}

QList<int> pageOrder(EngineFixture &fixture)
{
    QList<int> ids;
    for (int i = 0; i < fixture.facade->getPagesCount(); ++i)
        ids.append(pageId(fixture, i));
    return ids;
}

// Runs Python on the archive with the given script; its standard output, or empty on failure.
QByteArray python(const QString &script, const QStringList &arguments)
{
    QProcess process;
    process.start(pythonProgram(), QStringList {"-c", script} + arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning("python failed: %s", process.readAllStandardError().constData());
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

// Rewrites the archive in place: "mark:NAME" gets the marker appended, "cut:NAME" loses its
// second half, "add:NAME" is a new entry.
bool rewriteArchive(const QString &archive, const QStringList &changes)
{
    const char *script = "import sys, zipfile, os\n"
                         "src, marker = sys.argv[1], sys.argv[2].encode()\n"
                         "todo = dict(c.split(':', 1)[::-1] for c in sys.argv[3:])\n"
                         "with zipfile.ZipFile(src) as zin, zipfile.ZipFile(src + '.new', 'w') as zout:\n"
                         "    for info in zin.infolist():\n"
                         "        data = zin.read(info.filename)\n"
                         "        how = todo.get(info.filename)\n"
                         "        if how == 'mark': data += marker\n"
                         "        if how == 'cut': data = data[:len(data) // 2]\n"
                         "        zout.writestr(info, data)\n"
                         "    for name in [n for n, how in todo.items() if how == 'add']:\n"
                         "        zout.writestr(name, b'not a page')\n"
                         "os.replace(src + '.new', src)\n"
                         "print('ok')\n";
    return python(QString::fromLatin1(script), QStringList {archive, QString::fromLatin1(Marker)} + changes)
        .startsWith("ok");
}

QByteArray entryBytes(const QString &archive, const QString &name)
{
    return QByteArray::fromHex(python("import sys, zipfile\n"
                                      "print(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).hex())",
        {archive, name})
                                   .trimmed());
}

// The picture files among the entries listed by entries().
int pictures(const QString &listed)
{
    static const QRegularExpression picture(QStringLiteral("^images/\\S+\\.png "), QRegularExpression::MultilineOption);
    return int(listed.count(picture));
}

} // namespace

class TestFirstSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sameAsFromScratch_data();
    void sameAsFromScratch();
    void carriedOnlyAsOpened_data();
    void carriedOnlyAsOpened();

private:
    // makeLesson plus the plain pages, saved from scratch as tmp/lesson.kvd.
    QString makeSavedLesson(const QTemporaryDir &tmp);

    EngineFixture *m_fixture = nullptr;
};

void TestFirstSave::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestFirstSave::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

QString TestFirstSave::makeSavedLesson(const QTemporaryDir &tmp)
{
    makeLesson(*m_fixture, tmp.path());
    addPlainPages(*m_fixture);
    const QString lesson = tmp.filePath("lesson.kvd");
    if (m_fixture->facade->saveFile(lesson, true, nullptr) != 0)
        return QString();
    return lesson;
}

void TestFirstSave::sameAsFromScratch_data()
{
    QTest::addColumn<Edit>("edit");
    RowShard shard;
    if (shard.take())
        QTest::newRow("stroke on a plain page") << Edit::StrokePlain;
    if (shard.take())
        QTest::newRow("stroke on a page with a picture") << Edit::StrokePictured;
    if (shard.take())
        QTest::newRow("plain page moved to the front") << Edit::PageMoved;
}

// Open, one change, save: the package holds what a save of the same document from scratch holds.
void TestFirstSave::sameAsFromScratch()
{
    QFETCH(Edit, edit);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString lesson = makeSavedLesson(tmp);
    QVERIFY(!lesson.isEmpty());
    QVERIFY(facade->openFile(lesson, true, nullptr));
    switch (edit) {
    case Edit::StrokePlain:
    case Edit::StrokePictured: {
        const int index = edit == Edit::StrokePlain ? 5 : 4;
        QCOMPARE(facade->selectPageByIndex(index), index);
        facade->selectPen(QStringLiteral("normalpen"));
        m_fixture->stroke(line(QPointF(100, 100), QPointF(400, 150), 8));
        break;
    }
    case Edit::PageMoved:
        QVERIFY(facade->adjustPageIndex(6, 1));
        break;
    }
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY(!facade->isFileModified());
    const QString saved = entries(lesson);
    const QList<int> order = pageOrder(*m_fixture);

    // The package kept for the next save is spoilt and the opened file is gone: the next save
    // starts from nothing and writes every page again.
    QVERIFY(writeBytes(facade->getDocPath() + "/temp/kvd/preview.png", QByteArray()));
    const QString scratch = tmp.filePath("scratch.kvd");
    QCOMPARE(facade->saveFile(scratch, true, nullptr), 0);
    QCOMPARE(saved, entries(scratch));
    QCOMPARE(pictures(saved), 2);

    // And it opens as the document it was saved from.
    QVERIFY(facade->openFile(lesson, true, nullptr));
    QCOMPARE(pageOrder(*m_fixture), order);
}

void TestFirstSave::carriedOnlyAsOpened_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("carried");
    // Begun on the next run, to even out the runs' rows.
    RowShard shard(1);
    if (shard.take())
        QTest::newRow("untouched") << Change::None << true;
    if (shard.take())
        QTest::newRow("saved elsewhere") << Change::SavedElsewhere << true;
    if (shard.take())
        QTest::newRow("package holds a file of no page") << Change::ForeignFile << false;
    if (shard.take())
        QTest::newRow("package touched") << Change::PackageTouched << false;
    if (shard.take())
        QTest::newRow("package replaced by a copy") << Change::PackageReplaced << false;
    if (shard.take())
        QTest::newRow("package deleted") << Change::PackageDeleted << false;
    if (shard.take())
        QTest::newRow("unpacked page file touched") << Change::WorkingPageTouched << false;
}

// Page 3 of the package is marked, so a copy of it tells itself apart from a page written again.
// Page 4 is marked too and names a picture no other page has: it is carried as page 3 is, the
// picture taken from the lesson file along with it. Page 7 is cut short: its bytes are kept as they were whatever else
// happens.
void TestFirstSave::carriedOnlyAsOpened()
{
    QFETCH(Change, change);
    QFETCH(bool, carried);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString lesson = makeSavedLesson(tmp);
    QVERIFY(!lesson.isEmpty());
    const QString plain = QStringLiteral("page%1.svg").arg(pageId(*m_fixture, 3));
    const QString pictured = QStringLiteral("page%1.svg").arg(pageId(*m_fixture, 4));
    const QString damaged = QStringLiteral("page%1.svg").arg(pageId(*m_fixture, 7));
    QStringList rewrites {"mark:" + plain, "mark:" + pictured, "cut:" + damaged};
    // A file a page may name in a way no look into the page would find.
    if (change == Change::ForeignFile)
        rewrites.append("add:notes/board.png");
    QVERIFY(rewriteArchive(lesson, rewrites));
    const QByteArray packedPlain = entryBytes(lesson, plain);
    const QByteArray packedDamaged = entryBytes(lesson, damaged);
    QVERIFY(packedPlain.endsWith(Marker));

    QVERIFY(facade->openFile(lesson, true, nullptr));
    QCOMPARE(facade->getPagesCount(), 8);
    QCOMPARE(facade->selectPageByIndex(5), 5);
    facade->selectPen(QStringLiteral("normalpen"));
    m_fixture->stroke(line(QPointF(100, 100), QPointF(400, 150), 8));

    QString target = lesson;
    const QByteArray before = fileBytes(lesson);
    switch (change) {
    case Change::None:
    case Change::ForeignFile:
        break;
    case Change::SavedElsewhere:
        target = tmp.filePath("elsewhere.kvd");
        break;
    case Change::PackageTouched: {
        QFile file(lesson);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    } break;
    case Change::PackageReplaced:
        QVERIFY(QFile::copy(lesson, lesson + ".copy"));
        QVERIFY(QFile::remove(lesson));
        QVERIFY(QFile::rename(lesson + ".copy", lesson));
        break;
    case Change::PackageDeleted:
        QVERIFY(QFile::remove(lesson));
        break;
    case Change::WorkingPageTouched: {
        // Unpacked in the background: touched once it is there.
        QTRY_VERIFY(QFileInfo::exists(facade->getDocPath() + "/" + plain));
        QFile file(facade->getDocPath() + "/" + plain);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        break;
    }
    }

    QCOMPARE(facade->saveFile(target, true, nullptr), 0);
    QVERIFY(!facade->isFileModified());
    const QByteArray savedPlain = entryBytes(target, plain);
    QVERIFY(!savedPlain.isEmpty());
    QCOMPARE(savedPlain == packedPlain, carried);
    QCOMPARE(savedPlain.endsWith(Marker), carried);
    // Taken along with the picture it names, as the lesson file has both (its own file untouched).
    QCOMPARE(entryBytes(target, pictured).endsWith(Marker), carried || change == Change::WorkingPageTouched);
    QCOMPARE(pictures(entries(target)), 2);
    QCOMPARE(entryBytes(target, damaged), packedDamaged);
    if (change == Change::SavedElsewhere)
        QCOMPARE(fileBytes(lesson), before);
}

QTEST_MAIN(TestFirstSave)
#include "tst_firstsave.moc"
