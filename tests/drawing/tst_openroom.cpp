// Opens and page turns of lessons larger than the room of their working folder's file system,
// through the loaded drawing plug-in with the real object, command, package and zip plug-ins.
// The working folders live on a small file system of the test's own (mounted in a mount
// namespace of its own, which needs root), filled up to leave the room chosen; the lesson files
// lie on the ordinary disk. An open that lacks the room says so and never calls the lesson
// damaged; paging through a lesson held back never fills the folder; a page whose file was
// replaced by something no page can be read from is written all the same.
#include "filesfixture.h"
#include "fulldiskfixture.h"
#include "smalldisk.h"
#include "tagresourceitem.h"
#include "temproot.h"

#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace FilesFixture;
using namespace FullDisk;

namespace {

// A picture of noise, which no packing makes smaller.
QString writeNoise(const QString &path, quint32 seed, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    }
    return image.save(path, "PNG") ? path : QString();
}

} // namespace

class TestOpenRoom : public FullDiskFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openWithoutRoomIsNotDamage_data();
    void openWithoutRoomIsNotDamage();
    void pagingGivesTheRoomBack();
    void oddThingAtAPageIsWrittenOver_data();
    void oddThingAtAPageIsWrittenOver();

private:
    // The free blocks of the small disk once an open of lesson has read every page, less than
    // before it; the open is closed again.
    qint64 blocksOfOpen(const QString &lesson);
};

void TestOpenRoom::initTestCase()
{
    m_strSmall = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QVERIFY(QDir().mkpath(m_strSmall));
    if (!SmallDisk::ownMounts())
        QSKIP("A small file system of the test's own needs root (a mount namespace and tmpfs).");
    m_disk = std::make_unique<SmallDisk>(m_strSmall, "size=16m,nr_inodes=20000,mode=0700");
    QVERIFY(m_disk->isMounted());
    QVERIFY(m_disk->blockSize() > 0);
}

void TestOpenRoom::init()
{
    startEngine();
}

void TestOpenRoom::cleanup()
{
    stopEngine();
}

qint64 TestOpenRoom::blocksOfOpen(const QString &lesson)
{
    IDrawFacade *facade = m_fixture->facade;
    if (facade->newFile(QSize(800, 600)) != 0)
        return -1;
    const qint64 empty = m_disk->freeBlocks();
    if (!m_fixture->openAllRead(lesson))
        return -1;
    const qint64 needed = empty - m_disk->freeBlocks();
    return facade->newFile(QSize(800, 600)) == 0 ? needed : -1;
}

void TestOpenRoom::openWithoutRoomIsNotDamage_data()
{
    // The lesson's pictures, unpacked at once at the open, take about this many hundredths of the
    // room left; 0 for a lesson file that is no lesson at all.
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("room for half the pictures") << 50 << false;
    QTest::newRow("no room at all") << 0 << false;
    QTest::newRow("room, but a damaged file") << 400 << true;
    // Room, but no folder can be made there: the file system is read-only.
    QTest::newRow("read-only working folders") << -1 << false;
}

// A lesson whose pictures find no room in the working folder: the open fails and says why (the
// folder, the room it needs, the room there is), no notice of damage reaches the view, and the
// lesson file is as it was. A damaged file with all the room it wants is still called damaged.
void TestOpenRoom::openWithoutRoomIsNotDamage()
{
    QFETCH(int, percent);
    QFETCH(bool, damaged);
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString lesson = outside.filePath("lesson.kvd");
    IDrawFacade *facade = m_fixture->facade;
    constexpr int Pictures = 4;
    for (int i = 0; i < Pictures; ++i) {
        tagResourceItem item;
        item.strSourcePath = writeNoise(outside.filePath(QString("noise%1.png").arg(i)), quint32(i + 1), 256);
        QVERIFY(!item.strSourcePath.isEmpty());
        item.pos = QPoint(100 + 40 * i, 100);
        facade->insertResourceFile(&item, false);
        QVERIFY(QFile::remove(item.strSourcePath));
    }
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    if (damaged) {
        QFile file(lesson);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write("this is no lesson\n") > 0);
    }
    const QByteArray bytes = fileBytes(lesson);
    const qint64 needed = damaged ? 0 : blocksOfOpen(lesson);
    QVERIFY(needed >= 0);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    const bool readOnly = percent < 0;
    const QByteArray small = QFile::encodeName(m_strSmall);
    if (readOnly)
        QCOMPARE(::mount(nullptr, small.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    else
        QVERIFY(m_disk->leaveFree(needed * percent / 100));

    m_fixture->view->plainEvents.clear();
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    const bool opened = facade->openFile(lesson, true, nullptr);
    qInstallMessageHandler(previous);
    if (readOnly)
        QCOMPARE(::mount(nullptr, small.constData(), nullptr, MS_REMOUNT, nullptr), 0);
    QVERIFY(!opened);
    const tagOpenFailure failure = facade->openFailure();
    QCOMPARE(fileBytes(lesson), bytes);
    // A new untitled document takes the old one's place either way.
    QVERIFY(facade->isFileUntitle());
    if (damaged) {
        QCOMPARE(int(failure.cause), int(tagOpenFailure::Cause::Damaged));
        QCOMPARE(m_fixture->view->plainEvents, QList<int>({DamagedFileEventType}));
        return;
    }
    QCOMPARE(m_fixture->view->plainEvents, QList<int>());
    if (readOnly) {
        QCOMPARE(int(failure.cause), int(tagOpenFailure::Cause::WorkingFolder));
        QCOMPARE(QDir::cleanPath(failure.folder), QDir::cleanPath(karveloTempRoot()));
        QCOMPARE(failure.reason, QString::fromLocal8Bit(std::strerror(EROFS)));
        return;
    }
    QCOMPARE(int(failure.cause), int(tagOpenFailure::Cause::NoRoom));
    QCOMPARE(QDir::cleanPath(failure.folder), QDir::cleanPath(karveloTempRoot()));
    // What it needs is more than there is, and no less than the pictures it failed on.
    QVERIFY2(failure.needed > failure.available,
        qPrintable(QString("needs %1 bytes, %2 free").arg(failure.needed).arg(failure.available)));
    QVERIFY(failure.needed >= needed / 2 * m_disk->blockSize());
    QVERIFY(failure.available <= (needed * percent / 100 + 1) * m_disk->blockSize());
    // Nothing of the failed open takes the room.
    QCOMPARE(m_disk->freeBlocks(), needed * percent / 100);
    // With room again the same file opens whole.
    m_disk->dropFiller();
    QVERIFY(m_fixture->openAllRead(lesson));
    QCOMPARE(facade->openFailure().cause, tagOpenFailure::Cause::None);
}

// Paged through from the first page to the last and back, a lesson most of whose pages are held
// back at the open shows every page in turn: each page only looked at gives its room back as it
// is left. A stroke on the first page then saves, and the lesson saved holds every page.
void TestOpenRoom::pagingGivesTheRoomBack()
{
    constexpr int Pages = 12;
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString lesson = outside.filePath("lesson.kvd");
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, Pages, 1500);
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    const qint64 needed = blocksOfOpen(lesson);
    QVERIFY(needed > 0);
    QVERIFY(m_fixture->openAllRead(lesson));
    const QList<PageSummary> pages = summaries(*m_fixture);
    QCOMPARE(pages.size(), Pages);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);

    // Room for all but eight of the pages: less than the room kept for edits, so that the pages
    // nobody asked for yet are all held back, and each page turned to takes what is left.
    const qint64 perPage = needed / Pages;
    QVERIFY(perPage > 1);
    QVERIFY(m_disk->leaveFree(needed - (Pages - 4) * perPage));
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    QVERIFY(m_fixture->openAllRead(lesson));
    QVERIFY(!m_fixture->view->heldBackPages.isEmpty());
    const qint64 afterOpen = m_disk->freeBlocks();

    QList<int> shown;
    for (int i = 1; i < Pages; ++i)
        shown << facade->selectNextPage();
    for (int i = Pages - 2; i >= 0; --i)
        shown << facade->selectPrevPage();
    QList<int> expected;
    for (int i = 1; i < Pages; ++i)
        expected << i;
    for (int i = Pages - 2; i >= 0; --i)
        expected << i;
    QCOMPARE(shown, expected);
    // Only the pages still shown or kept take room beyond what the open left.
    QVERIFY2(m_disk->freeBlocks() + 2 * perPage >= afterOpen,
        qPrintable(QString("%1 blocks free after the open, %2 after paging").arg(afterOpen).arg(m_disk->freeBlocks())));

    // With no room at all the next page cannot be shown: the page stays, and the teacher is told
    // which pages and why.
    const qint64 freeNow = m_disk->freeBlocks();
    QVERIFY(m_disk->fill());
    m_fixture->view->heldBackPages.clear();
    QCOMPARE(facade->selectNextPage(), 0);
    QVERIFY(!m_fixture->view->heldBackPages.isEmpty());
    QCOMPARE(m_fixture->view->heldBackPages.constFirst(), 2);
    QVERIFY(m_disk->leaveFree(freeNow));

    m_fixture->stroke(line(QPointF(60, 420), QPointF(400, 480), 8));
    const int saved = facade->saveFile(lesson, true, nullptr);
    qInstallMessageHandler(previous);
    QCOMPARE(saved, 0);
    m_disk->dropFiller();
    QList<PageSummary> after = pages;
    after[0].graphics += 1;
    QVERIFY(m_fixture->openAllRead(lesson));
    QCOMPARE(summaries(*m_fixture), after);
}

void TestOpenRoom::oddThingAtAPageIsWrittenOver_data()
{
    QTest::addColumn<QString>("odd");
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a link to another lesson's page") << "link";
    QTest::newRow("a device") << "device";
}

// Something no page can be read from stands at the name of the page shown (a kill, a stray
// program): the stroke drawn on the page and the save that follows write the page over it, and
// the lesson saved holds the page as the teacher sees it. Nothing is written through a link.
void TestOpenRoom::oddThingAtAPageIsWrittenOver()
{
    QFETCH(QString, odd);
    m_disk->dropFiller();
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString lesson = outside.filePath("lesson.kvd");
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, 2);
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY(m_fixture->openAllRead(lesson));
    QList<PageSummary> expected = summaries(*m_fixture);
    QCOMPARE(facade->getCurPageIndex(), 0);
    const QString page = facade->getDocPath() + QString("/page%1.svg").arg(facade->getCurPage()->getPageId());
    const QString elsewhere = outside.filePath("elsewhere.svg");
    QVERIFY(writeBytes(elsewhere, "<svg><title>another lesson</title></svg>"));
    QVERIFY(QFile::remove(page));
    const QByteArray encoded = QFile::encodeName(page);
    if (odd == "fifo")
        QCOMPARE(::mkfifo(encoded.constData(), 0600), 0);
    else if (odd == "link")
        QVERIFY(QFile::link(elsewhere, page));
    else
        QCOMPARE(::mknod(encoded.constData(), S_IFCHR | 0600, makedev(1, 3)), 0);

    m_fixture->stroke(line(QPointF(60, 420), QPointF(400, 480), 8));
    expected[0].graphics += 1;
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    const int saved = facade->saveFile(lesson, true, nullptr);
    qInstallMessageHandler(previous);
    QCOMPARE(saved, 0);
    QCOMPARE(fileBytes(elsewhere), QByteArray("<svg><title>another lesson</title></svg>"));
    QVERIFY(m_fixture->openAllRead(lesson));
    QCOMPARE(summaries(*m_fixture), expected);
}

QTEST_MAIN(TestOpenRoom)
#include "tst_openroom.moc"
