// Saves of a lesson larger than the room of its working folder's file system, through the loaded
// drawing plug-in with the real object, command, package and zip plug-ins. The working folders
// live on a small file system of the test's own (mounted in a mount namespace of its own, which
// needs root), filled up to leave the room chosen; the lesson file and its copies lie on the
// ordinary disk, which has room. Each save must write the whole lesson, every page with its
// picture, and leave nothing of its own beside the file.
#include "filesfixture.h"
#include "fulldiskfixture.h"
#include "savedlesson.h"
#include "smalldisk.h"
#include "tagresourceitem.h"

#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

using namespace FilesFixture;
using namespace FullDisk;

namespace {

constexpr int Pages = 10;

// A picture of noise, which no packing makes smaller: each page's own.
QString writeNoise(const QString &path, quint32 seed)
{
    QImage image(96, 96, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    }
    return image.save(path, "PNG") ? path : QString();
}

// The picture entries of a saved lesson.
int pictureEntries(const QString &lesson)
{
    static const QRegularExpression picture(QStringLiteral("^images/\\S+\\.png "), QRegularExpression::MultilineOption);
    return SavedLesson::entries(lesson).count(picture);
}

} // namespace

class TestSaveLarge : public FullDiskFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void savedWhereTheFileHasRoom_data();
    void savedWhereTheFileHasRoom();
    void linkTakesNoRoomInTheWorkingFolder();
};

void TestSaveLarge::initTestCase()
{
    m_strSmall = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QVERIFY(QDir().mkpath(m_strSmall));
    if (!SmallDisk::ownMounts())
        QSKIP("A small file system of the test's own needs root (a mount namespace and tmpfs).");
    // Room to make the lesson and save it the usual way; each row then leaves less.
    m_disk = std::make_unique<SmallDisk>(m_strSmall, "size=16m,nr_inodes=20000,mode=0700");
    QVERIFY(m_disk->isMounted());
    QVERIFY(m_disk->blockSize() > 0);
}

void TestSaveLarge::init()
{
    startEngine();
}

void TestSaveLarge::cleanup()
{
    stopEngine();
}

void TestSaveLarge::savedWhereTheFileHasRoom_data()
{
    // The room left for the open, in hundredths of what the whole lesson takes unpacked; the room
    // the open keeps for edited pages is added on top.
    QTest::addColumn<int>("percent");
    // Pages are held back at the open: the save reads them one by one.
    QTest::newRow("pages held back at the open") << 60;
    // Every page is unpacked, but there is no room for a second copy of the lesson.
    QTest::newRow("room for one copy, not two") << 115;
}

// Opened into a working folder with less room than the lesson needs twice (or once), changed by
// a stroke, then saved over its file, under another name, and over that again: each save writes
// every page with its picture, opens whole, leaves no folder of its own beside the file, and the
// working folder's room is as the open left it.
void TestSaveLarge::savedWhereTheFileHasRoom()
{
    QFETCH(int, percent);
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString lesson = outside.filePath("lesson.kvd");
    const QString copy = outside.filePath("copy.kvd");
    IDrawFacade *facade = m_fixture->facade;

    // Heavy pages of handwriting, each with a picture of its own.
    makePages(*m_fixture, Pages, 18000);
    for (int i = 0; i < Pages; ++i) {
        QCOMPARE(facade->selectPageByIndex(i), i);
        const int before = m_fixture->graphics();
        tagResourceItem item;
        item.strSourcePath = writeNoise(outside.filePath(QString("noise%1.png").arg(i)), quint32(i + 1));
        QVERIFY(!item.strSourcePath.isEmpty());
        item.pos = QPoint(500, 100);
        facade->insertResourceFile(&item, false);
        QCOMPARE(m_fixture->graphics(), before + 1);
        QVERIFY(QFile::remove(item.strSourcePath));
    }
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QCOMPARE(pictureEntries(lesson), Pages);

    // What the open takes with room to spare, and the room it keeps for edits besides.
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    const qint64 empty = m_disk->freeBlocks();
    QVERIFY(m_fixture->openAllRead(lesson));
    const qint64 needed = empty - m_disk->freeBlocks();
    const QList<PageSummary> pages = summaries(*m_fixture);
    QCOMPARE(pages.size(), Pages);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    const qint64 reserve = ((qint64(1) << 20) + m_disk->blockSize() - 1) / m_disk->blockSize();
    // Each page is larger than a hundredth of the lesson: a row of 60 surely holds pages back.
    QVERIFY2(needed > 4 * reserve / 3, qPrintable(QString("the lesson takes only %1 blocks").arg(needed)));

    QVERIFY(m_disk->leaveFree(needed * percent / 100 + reserve));
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    QVERIFY(m_fixture->openAllRead(lesson));
    const qint64 afterOpen = m_disk->freeBlocks();
    m_fixture->stroke(line(QPointF(60, 420), QPointF(400, 480), 8));
    QVERIFY(facade->isFileModified());
    QList<PageSummary> expected = pages;
    expected[0].graphics += 1;

    QList<int> results;
    // The pages the stroke did not touch, as the lesson file holds them.
    const auto untouched = [](const QString &saved) {
        QStringList pages = SavedLesson::entries(saved).split('\n').filter(QRegularExpression("^page[1-9]\\."));
        pages.sort();
        return pages;
    };
    const QStringList opened = untouched(lesson);
    QCOMPARE(opened.size(), 2 * (Pages - 1));
    for (const QString &target : {lesson, copy, copy})
        results << facade->saveFile(target, true, nullptr);
    const qint64 afterSaves = m_disk->freeBlocks();
    qInstallMessageHandler(previous);
    QCOMPARE(results, QList<int>({0, 0, 0}));
    QVERIFY(!facade->isFileModified());
    // Nothing of the saves' own is left beside the files.
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList({"copy.kvd", "lesson.kvd"}));
    // The pages the saves read for themselves gave their room back: a lesson held back stays
    // savable however often it is saved.
    QVERIFY2(afterSaves + 2 * reserve / 4 >= afterOpen,
        qPrintable(QString("%1 blocks free after the open, %2 after the saves").arg(afterOpen).arg(afterSaves)));
    m_disk->dropFiller();

    for (const QString &saved : {lesson, copy}) {
        QCOMPARE(pictureEntries(saved), Pages);
        // Taken from the lesson file as it holds them, held back or not: never read and written again.
        QCOMPARE(untouched(saved), opened);
        QVERIFY(m_fixture->openAllRead(saved));
        QCOMPARE(m_fixture->view->unreadablePages, QList<int>());
        QCOMPARE(summaries(*m_fixture), expected);
    }
}

// A link in the working folder to a file larger than its whole file system holds none of its
// room: the save still makes its package there, and keeps it for the next save.
void TestSaveLarge::linkTakesNoRoomInTheWorkingFolder()
{
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString lesson = outside.filePath("lesson.kvd");
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, 2, 200);
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY(m_fixture->openAllRead(lesson));

    // Sparse: it takes no room on the outside disk either.
    const qint64 size = qint64(64) * m_disk->blockSize() * m_disk->freeBlocks();
    QFile large(outside.filePath("large.bin"));
    QVERIFY(large.open(QIODevice::WriteOnly));
    QVERIFY(large.resize(size));
    large.close();
    const QString working = facade->getDocPath();
    QVERIFY(QFile::link(large.fileName(), working + "/large.bin"));
    m_fixture->stroke(line(QPointF(60, 420), QPointF(400, 480), 8));

    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY2(QFileInfo(working + "/temp/kvd").isDir(), "the save's package was made beside the file");
    QCOMPARE(QFileInfo(large.fileName()).size(), size);
    QVERIFY(m_fixture->openAllRead(lesson));
    QCOMPARE(summaries(*m_fixture).size(), 2);
}

QTEST_MAIN(TestSaveLarge)
#include "tst_savelarge.moc"
