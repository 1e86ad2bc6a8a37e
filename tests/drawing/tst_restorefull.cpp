// Restores of working folders left by a crash, into a cache that is full, through the loaded
// drawing plug-in with the real object, command, package and zip plug-ins. The working folders
// live on a small file system of their own, mounted by the test in a mount namespace of its own
// (which needs root), and filled up to leave a chosen number of blocks free. A restored folder
// may hold the only copy of the teacher's work: whatever cannot be shown, it is never deleted.
#include "filesfixture.h"
#include "fulldiskfixture.h"
#include "pathguard.h"
#include "temproot.h"

#include <QApplication>
#include <QStandardPaths>
#include <QtTest>

using namespace FilesFixture;
using namespace FullDisk;

namespace {

QList<int> oneTo(int count)
{
    QList<int> numbers;
    for (int i = 1; i <= count; ++i)
        numbers << i;
    return numbers;
}

} // namespace

class TestRestoreFull : public FullDiskFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restoreOnAFullDiskThenSave_data();
    void restoreOnAFullDiskThenSave();
    void noPageToShowKeepsTheFolder_data();
    void noPageToShowKeepsTheFolder();
    void saveWithoutRoomAfterARestore_data();
    void saveWithoutRoomAfterARestore();
    void lessonFileChangedWhilePagesAreHeldBack_data();
    void lessonFileChangedWhilePagesAreHeldBack();

private:
    // A lesson of `pages` pages saved at lesson, the titles of its pages in *titles, and the
    // working folder a crash during its open leaves: the open's mark, every file unpacked.
    QString leftByACrash(const QString &lesson, int pages, QStringList *titles);
};

void TestRestoreFull::initTestCase()
{
    mountSmallDisk();
}

void TestRestoreFull::init()
{
    startEngine();
}

void TestRestoreFull::cleanup()
{
    stopEngine();
    PathGuard::removeTreeInside(karveloTempRoot(), karveloTempRoot() + "left");
}

QString TestRestoreFull::leftByACrash(const QString &lesson, int pages, QStringList *titles)
{
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, pages);
    if (facade->saveFile(lesson, true, nullptr) != 0 || !m_fixture->openAllRead(lesson)) {
        qWarning("The lesson cannot be saved and opened.");
        return QString();
    }
    *titles = pageTitles(*m_fixture);
    if (facade->newFile(QSize(800, 600)) != 0 || !facade->openFile(lesson, true, nullptr)) {
        qWarning("The lesson does not open again.");
        return QString();
    }
    const QString opened = facade->getDocPath();
    const QByteArray mark = fileBytes(opened + "/.unpacking");
    m_fixture->doc()->finishOpening();
    const QString left = karveloTempRoot() + "left";
    if (mark.isEmpty() || !copyTree(opened, left) || facade->newFile(QSize(800, 600)) != 0
        || !writeBytes(left + "/.unpacking", mark)) {
        qWarning("No folder left as a crash during the open leaves it.");
        return QString();
    }
    return left;
}

void TestRestoreFull::restoreOnAFullDiskThenSave_data()
{
    // Room at the restore for this share of what the pages the folder lacks take.
    QTest::addColumn<int>("percent");
    QTest::newRow("no room") << 0;
    QTest::newRow("room for a third") << 30;
    // -1: the disk is not filled.
    QTest::newRow("room to spare") << -1;
}

// A working folder left by a crash during the open of a lesson lacks pages the lesson file still
// holds. A restore that finds no room for them holds them back, as the open does: they are not
// called damaged, a save that cannot have them fails rather than write the lesson without them,
// one with room for a page at a time saves them all, and once there is room they come from the
// lesson file, every save holds them and the folder loses its mark of an unfinished unpacking.
void TestRestoreFull::restoreOnAFullDiskThenSave()
{
    QFETCH(int, percent);
    constexpr int pages = 12;
    QTemporaryDir outside;
    const QString copy = outside.filePath("copy.kvd");
    IDrawFacade *facade = m_fixture->facade;
    QStringList titles;
    const QString left = leftByACrash(outside.filePath("lesson.kvd"), pages, &titles);
    QVERIFY(!left.isEmpty());
    QCOMPARE(titles.size(), pages);
    QDrawDoc *doc = m_fixture->doc();
    // Page 1 is there, the rest still packed.
    const qint64 before = m_disk->freeBlocks();
    for (int id = 1; id < pages; ++id)
        for (const char *suffix : {".svg", ".osrec"})
            QVERIFY(QFile::remove(left + "/page" + QString::number(id) + suffix));
    const qint64 lacking = m_disk->freeBlocks() - before;
    QVERIFY(lacking > 0);

    if (percent >= 0) {
        // Less than the room kept for the edits of light pages (1 MiB): no page read ahead may take it.
        QVERIFY(lacking * percent / 100 * m_disk->blockSize() < (qint64(1) << 20));
        QVERIFY(m_disk->leaveFree(lacking * percent / 100));
    }
    m_fixture->view->unreadablePages.clear();
    m_fixture->view->heldBackPages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    facade->openDoc(left, true, nullptr);
    QCOMPARE(QDir::cleanPath(facade->getDocPath()), QDir::cleanPath(left));
    QCOMPARE(facade->getPagesCount(), pages);
    // Held back, not damaged: every page is still in the lesson file.
    QCOMPARE(m_fixture->view->unreadablePages, QList<int>());
    QList<int> heldBack;
    for (int i = 0; i < pages; ++i)
        if (doc->isPageHeldBack(doc->getPageByIndex(i, false)))
            heldBack << i + 1;
    QCOMPARE(m_fixture->view->heldBackPages, heldBack);
    if (percent >= 0)
        QCOMPARE(heldBack.size(), pages - 1);
    if (percent < 0)
        QCOMPARE(heldBack, QList<int>());
    // Without any room, a save fails rather than write the lesson without them: what it writes into
    // the working folder finds none; with some room the pages held back are carried from the
    // lesson file into the package made beside the file.
    const int savedWithoutRoom = heldBack.isEmpty() ? 0 : facade->saveFile(copy, true, nullptr);
    m_disk->dropFiller();
    const QString savedShort = outside.filePath("short.kvd");
    if (!heldBack.isEmpty() && percent == 0) {
        // Told as a want of room in the working folder for what the save writes there: the pages
        // held back take none.
        QCOMPARE(savedWithoutRoom, int(IDrawFacade::SaveWorkingFolderFull));
        QVERIFY(!QFileInfo::exists(copy));
    } else if (!heldBack.isEmpty()) {
        QCOMPARE(savedWithoutRoom, 0);
        QVERIFY(QFile::rename(copy, savedShort));
    }
    // With room, every save holds every page, and the folder is complete.
    const int saved = facade->saveFile(copy, true, nullptr);
    qInstallMessageHandler(previous);
    QCOMPARE(saved, 0);
    // Pages still held back stay in the lesson file, which a save elsewhere left as it was: the
    // folder's mark still names it.
    const QString mark = left + "/.unpacking";
    const QString lesson = QFileInfo(outside.filePath("lesson.kvd")).canonicalFilePath();
    QVERIFY(!QFileInfo::exists(mark) || fileBytes(mark).endsWith(QFile::encodeName(lesson)));
    QVERIFY(m_fixture->openAllRead(copy));
    QCOMPARE(pageTitles(*m_fixture), titles);
    QCOMPARE(m_fixture->view->unreadablePages, QList<int>());
    if (QFileInfo::exists(savedShort)) {
        QVERIFY(m_fixture->openAllRead(savedShort));
        QCOMPARE(pageTitles(*m_fixture), titles);
        QCOMPARE(m_fixture->view->unreadablePages, QList<int>());
    }
}

void TestRestoreFull::noPageToShowKeepsTheFolder_data()
{
    QTest::addColumn<bool>("damaged"); // the folder's pages are damaged; otherwise they are still packed
    QTest::addColumn<bool>("full"); // the cache has no room left
    QTest::addColumn<bool>("restore"); // restored after a crash; otherwise opened as a folder
    QTest::newRow("restored, every page held back") << false << true << true;
    QTest::newRow("restored, every page damaged, no room") << true << true << true;
    QTest::newRow("opened as a folder, every page damaged") << true << false << false;
}

// A working folder none of whose pages can be shown, every one held back for want of room or
// damaged, is adopted as it is: an empty page is added after the others (kept in memory while it
// finds no room) and shown, the others keep their place and their files, and the teacher is told
// which they are. Once there is room the lesson saves with every page. A new document in its
// place would delete the folder, and with it the only copy of the work.
void TestRestoreFull::noPageToShowKeepsTheFolder()
{
    QFETCH(bool, damaged);
    QFETCH(bool, full);
    QFETCH(bool, restore);
    constexpr int pages = 4;
    QTemporaryDir outside;
    IDrawFacade *facade = m_fixture->facade;
    QStringList titles;
    const QString left = leftByACrash(outside.filePath("lesson.kvd"), pages, &titles);
    QVERIFY(!left.isEmpty());
    for (int id = 0; id < pages; ++id) {
        const QString page = left + "/page" + QString::number(id);
        if (damaged)
            QVERIFY(writeBytes(page + ".svg", "<svg this is not"));
        else
            QVERIFY(QFile::remove(page + ".svg") && QFile::remove(page + ".osrec"));
    }
    const QMap<QString, QByteArray> before = snapshot(left);
    if (full)
        QVERIFY(m_disk->fill());
    m_fixture->view->unreadablePages.clear();
    m_fixture->view->heldBackPages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    const bool opened = restore ? facade->openDoc(left, true, nullptr) == 0 : facade->openFile(left, true, nullptr);

    QVERIFY(QFileInfo(left).isDir());
    const QMap<QString, QByteArray> after = snapshot(left);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.key().startsWith(QLatin1String("page")))
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    QVERIFY(opened);
    QCOMPARE(QDir::cleanPath(facade->getDocPath()), QDir::cleanPath(left));
    QCOMPARE(facade->getPagesCount(), pages + 1);
    QVERIFY(facade->getCurPage());
    QCOMPARE(facade->getCurPageIndex(), pages);
    QCOMPARE(m_fixture->view->unreadablePages, damaged ? oneTo(pages) : QList<int>());
    QCOMPARE(m_fixture->view->heldBackPages, damaged ? QList<int>() : oneTo(pages));

    // With room the lesson saves whole: held-back pages come from the lesson file, damaged ones
    // keep their bytes, and the empty page follows them.
    m_disk->dropFiller();
    m_fixture->stroke(line(QPointF(40, 40), QPointF(200, 120), 5));
    const QString copy = outside.filePath("copy.kvd");
    QCOMPARE(facade->saveFile(copy, true, nullptr), 0);
    m_fixture->view->unreadablePages.clear();
    const bool reopened = m_fixture->openAllRead(copy);
    qInstallMessageHandler(previous);
    QVERIFY(reopened);
    QCOMPARE(facade->getPagesCount(), pages + 1);
    if (damaged)
        QCOMPARE(m_fixture->view->unreadablePages, oneTo(pages));
    else
        QCOMPARE(pageTitles(*m_fixture).mid(0, pages), titles);
    QCOMPARE(facade->selectPageByIndex(pages), pages);
    QCOMPARE(facade->getCurPage()->getGraphicsCount(), 1);
}

void TestRestoreFull::saveWithoutRoomAfterARestore_data()
{
    // What became of the lesson file before the restore.
    QTest::addColumn<bool>("removed"); // otherwise another file is in its place
    QTest::newRow("lesson file removed") << true;
    QTest::newRow("lesson file replaced") << false;
}

// A restore whose lesson file is gone or replaced, in a cache that is full: no page can be taken
// from the lesson file, so each is written into the save's package in the working folder; the save
// says that the working folder lacks room, and once there is room a save holds every page. (Pages
// that no file can give any more are named first: see lessonFileChangedWhilePagesAreHeldBack.)
void TestRestoreFull::saveWithoutRoomAfterARestore()
{
    QFETCH(bool, removed);
    constexpr int pages = 12;
    QTemporaryDir outside;
    const QString lesson = outside.filePath("lesson.kvd");
    IDrawFacade *facade = m_fixture->facade;
    QStringList titles;
    const QString left = leftByACrash(lesson, pages, &titles);
    QVERIFY(!left.isEmpty());
    QVERIFY(QFile::remove(lesson));
    if (!removed)
        QVERIFY(writeBytes(lesson, "another file"));
    QVERIFY(m_disk->fill());
    m_fixture->view->changedSinceOpenPages.clear();
    m_fixture->view->lessonFileChanged = false;
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    facade->openDoc(left, true, nullptr);
    const QString copy = outside.filePath("copy.kvd");
    const int savedWithoutRoom = facade->saveFile(copy, true, nullptr);
    m_disk->dropFiller();
    const int saved = facade->saveFile(copy, true, nullptr);
    qInstallMessageHandler(previous);
    QCOMPARE(QDir::cleanPath(facade->getDocPath()), QDir::cleanPath(left));
    QVERIFY(m_fixture->view->lessonFileChanged);
    QCOMPARE(savedWithoutRoom, int(IDrawFacade::SaveWorkingFolderFull));
    QCOMPARE(saved, 0);
    QVERIFY(m_fixture->openAllRead(copy));
    QCOMPARE(pageTitles(*m_fixture), titles);
    QCOMPARE(m_fixture->view->unreadablePages, QList<int>());
}

void TestRestoreFull::lessonFileChangedWhilePagesAreHeldBack_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("another version renamed over it") << "replaced";
    QTest::newRow("another version written into it") << "rewritten";
    QTest::newRow("removed") << "removed";
}

// A restore holds back the pages it finds no room for; then the lesson file changes, and room
// comes back. Those pages can be had from nowhere now: the teacher is told so rather than that
// they are saved as they are, a save over the lesson or elsewhere fails and names them, and the
// lesson file stays as it is.
void TestRestoreFull::lessonFileChangedWhilePagesAreHeldBack()
{
    QFETCH(QString, change);
    constexpr int pages = 6;
    QTemporaryDir outside;
    const QString lesson = outside.filePath("lesson.kvd");
    const QString copy = outside.filePath("copy.kvd");
    IDrawFacade *facade = m_fixture->facade;
    QStringList titles;
    const QString left = leftByACrash(lesson, pages, &titles);
    QVERIFY(!left.isEmpty());
    for (int id = 1; id < pages; ++id)
        for (const char *suffix : {".svg", ".osrec"})
            QVERIFY(QFile::remove(left + "/page" + QString::number(id) + suffix));
    QVERIFY(m_disk->leaveFree(0));
    m_fixture->view->heldBackPages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    facade->openDoc(left, true, nullptr);
    const QList<int> lacking = oneTo(pages).mid(1);
    QCOMPARE(m_fixture->view->heldBackPages, lacking);

    const QByteArray other = fileBytes(lesson) + "another version";
    if (change == "replaced")
        QVERIFY(writeBytes(outside.filePath("other.kvd"), other) && QFile::remove(lesson)
            && QFile::rename(outside.filePath("other.kvd"), lesson));
    else if (change == "rewritten")
        QVERIFY(writeBytes(lesson, other));
    else
        QVERIFY(QFile::remove(lesson));
    m_disk->dropFiller();
    m_fixture->view->unreadablePages.clear();
    m_fixture->view->unsavablePages.clear();
    const int saved = facade->saveFile(lesson, true, nullptr);
    const int savedElsewhere = facade->saveFile(copy, true, nullptr);
    qInstallMessageHandler(previous);
    QCOMPARE(saved, int(IDrawFacade::SaveUnsavablePages));
    QCOMPARE(savedElsewhere, int(IDrawFacade::SaveUnsavablePages));
    QCOMPARE(facade->unsavablePages(), lacking);
    QCOMPARE(m_fixture->view->unreadablePages, lacking);
    QCOMPARE(m_fixture->view->unsavablePages, lacking);
    QCOMPARE(fileBytes(lesson), change == "removed" ? QByteArray() : other);
    QCOMPARE(QFileInfo::exists(lesson), change != "removed");
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(QFileInfo::exists(left + "/.unpacking"));
}

QTEST_MAIN(TestRestoreFull)
#include "tst_restorefull.moc"
