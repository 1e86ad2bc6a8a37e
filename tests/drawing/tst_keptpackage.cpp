// The package a save keeps for the next one, changed from outside between two saves, through
// the loaded drawing plug-in with the real object, command, package and zip plug-ins. The next
// save writes again whatever is no longer what the last save left, and packs nothing else.
#include "enginefixture.h"
#include "filesfixture.h"
#include "savedlesson.h"
#include "textobject.h"

#include <QApplication>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace FilesFixture;
using namespace SavedLesson;

namespace {

// What happens to the kept save package between two saves.
enum class Damage {
    PageTruncated,
    PageEmptied,
    PageDeleted,
    PageFromAnotherPage,
    PageRewrittenTimesKept,
    RecordDeleted,
    Strays,
    PictureTruncated,
    PreviewEmptied
};

} // namespace

class TestKeptPackage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keptPackageChanged_data();
    void keptPackageChanged();
    void picturesNoPageShowsNeverStopASave();

private:
    EngineFixture *m_fixture = nullptr;
};

void TestKeptPackage::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestKeptPackage::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

void TestKeptPackage::keptPackageChanged_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::newRow("page file truncated") << Damage::PageTruncated;
    QTest::newRow("page file emptied") << Damage::PageEmptied;
    QTest::newRow("page file deleted") << Damage::PageDeleted;
    QTest::newRow("page file holds another page") << Damage::PageFromAnotherPage;
    // Only the status-change time tells this one from the file the save left.
    QTest::newRow("page file rewritten in place, size and times put back") << Damage::PageRewrittenTimesKept;
    QTest::newRow("record deleted") << Damage::RecordDeleted;
    QTest::newRow("stray files") << Damage::Strays;
    QTest::newRow("picture truncated") << Damage::PictureTruncated;
    QTest::newRow("preview emptied") << Damage::PreviewEmptied;
}

// The package kept from the last save is changed behind the program's back; the next save of
// the unchanged document still makes the very package the first save made from scratch.
void TestKeptPackage::keptPackageChanged()
{
    QFETCH(Damage, damage);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    makeLesson(*m_fixture, tmp.path());
    if (QTest::currentTestFailed())
        return;
    // Page 3 is shown: the first page and its preview are kept from one save to the next too.
    QCOMPARE(facade->selectPageByIndex(3), 3);
    const QString lesson = tmp.filePath("lesson.kvd");
    // The first save starts from an empty package: what it makes is the package from scratch.
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    const QString scratch = entries(lesson);
    QVERIFY(scratch.contains("images/"));
    const QString kept = facade->getDocPath() + "/temp/kvd/";
    IDrawDoc *doc = m_fixture->engine()->getDrawDoc();
    const auto pageFile = [&](int index, const char *suffix) {
        return kept + QString("page%1.%2").arg(doc->getPageByIndex(index, false)->getPageId()).arg(suffix);
    };
    // Page 2 is not in memory: its kept copy would be reused as it stands.
    const QString page = pageFile(2, "svg");
    QVERIFY(QFileInfo(page).size() > 100);
    const QStringList pictures = QDir(kept + "images").entryList(QDir::Files);
    QCOMPARE(pictures.size(), 2);
    switch (damage) {
    case Damage::PageTruncated: {
        QFile file(page);
        QVERIFY(file.resize(file.size() / 2));
        break;
    }
    case Damage::PageEmptied:
        QVERIFY(writeBytes(page, QByteArray()));
        break;
    case Damage::PageDeleted:
        QVERIFY(QFile::remove(page));
        break;
    case Damage::PageFromAnotherPage:
        QVERIFY(writeBytes(page, fileBytes(pageFile(3, "svg"))));
        break;
    case Damage::PageRewrittenTimesKept: {
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(page).constData(), &st), 0);
        QByteArray bytes = fileBytes(page);
        const int at = bytes.indexOf("svg");
        QVERIFY(at >= 0);
        bytes.replace(at, 3, "SVG");
        QVERIFY(writeBytes(page, bytes));
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(page).constData(), times, 0), 0);
        QCOMPARE(QFileInfo(page).size(), qint64(st.st_size));
        break;
    }
    case Damage::RecordDeleted:
        QVERIFY(QFile::remove(pageFile(2, "osrec")));
        break;
    case Damage::Strays:
        QVERIFY(writeBytes(kept + "notes.txt", "not the teacher's"));
        QVERIFY(writeBytes(kept + "images/stray.png", "no picture"));
        QVERIFY(QDir().mkpath(kept + "sounds/deep"));
        QVERIFY(writeBytes(kept + "sounds/deep/page9.svg", "<svg/>"));
        break;
    case Damage::PictureTruncated: {
        QFile file(kept + "images/" + pictures.first());
        QVERIFY(file.resize(10));
        break;
    }
    case Damage::PreviewEmptied:
        QVERIFY(writeBytes(kept + "preview.png", QByteArray()));
        break;
    }

    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QCOMPARE(entries(lesson), scratch);
}

// Pictures in the working folder that no page shows stay out of the package, whatever a page's
// words say: a text naming one by its path and as part of a web address, a page naming one by a
// path outside the lesson. Saves over the lesson and elsewhere carry the pictures the pages show.
void TestKeptPackage::picturesNoPageShowsNeverStopASave()
{
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    makeLesson(*m_fixture, tmp.path());
    QCOMPARE(facade->selectPageByIndex(3), 3);
    facade->getCurPage()->addGraphic(textObject(m_fixture->engine()->getSombrix(),
                                         QStringLiteral("see images/logo.png, http://example.org/images/logo.png, "
                                                        "/tmp/newDocument/images/annota.png"),
                                         12, QSizeF(700, 40), QPointF(20, 500)),
        true, true);
    const QString lesson = tmp.filePath("lesson.kvd");
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);

    QVERIFY(m_fixture->openAllRead(lesson));
    for (const char *stray : {"images/logo.png", "images/annota.png"})
        QVERIFY(writeBytes(facade->getDocPath() + "/" + stray, "no page shows it"));
    m_fixture->stroke(line(QPointF(100, 100), QPointF(300, 200), 6));
    const QString copy = tmp.filePath("copy.kvd");
    for (const QString &target : {lesson, copy}) {
        QCOMPARE(facade->saveFile(target, true, nullptr), 0);
        const QString saved = entries(target);
        QVERIFY2(!saved.contains("images/logo.png") && !saved.contains("images/annota.png"), qPrintable(saved));
        static const QRegularExpression picture(
            QStringLiteral("^images/\\S+\\.png "), QRegularExpression::MultilineOption);
        QCOMPARE(saved.count(picture), 2);
    }
}

QTEST_MAIN(TestKeptPackage)
#include "tst_keptpackage.moc"
