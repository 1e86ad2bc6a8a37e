// Saves on a full disk through the loaded drawing plug-in with the real object, command, package
// and zip plug-ins. The working folders live on a small file system of their own, mounted by the
// test in a mount namespace of its own (which needs root), and filled up to leave a chosen
// number of blocks free: a save either writes a package that opens with every page, or fails
// and leaves the old package and its folder as they were; once space is back the next save works.
#include "filesfixture.h"
#include "fulldiskfixture.h"
#include "rowshard.h"
#include "smalldisk.h"
#include "temproot.h"
#include "zipfolder.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <poppler-qt6.h>

using namespace FilesFixture;
using namespace FullDisk;

namespace {

// As quiet, on a busy machine: each file found lost in the package takes longer than the page
// reader's slice of the event loop.
void quietAndBusy(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("cannot be unpacked from the document"))) {
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 20)
            QThread::yieldCurrentThread();
    }
    quiet(type, context, message);
}

} // namespace

class TestSaveFull : public FullDiskFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyLevelOfAFullDisk_data();
    void everyLevelOfAFullDisk();
    void failedWriteBackOfALeftPage_data();
    void failedWriteBackOfALeftPage();
    void openOnAFullDiskThenSave_data();
    void openOnAFullDiskThenSave();
    void heldBackPagesOfAPackageOverwritten_data();
    void heldBackPagesOfAPackageOverwritten();
    void damagedPageHeldBackThenSaved_data();
    void damagedPageHeldBackThenSaved();
    void exportsWithPagesHeldBack_data();
    void exportsWithPagesHeldBack();
    void roomKeptForEditsAtTheOpen_data();
    void roomKeptForEditsAtTheOpen();
    void readerKeepsTheRoom_data();
    void readerKeepsTheRoom();
    void pagesReadAheadKeepTheRoom_data();
    void pagesReadAheadKeepTheRoom();

private:
    void saveWithFree(qint64 blocks, const QString &target, const QStringList &titles, bool &saved);
    bool measureOpen(const QString &lesson, qint64 *needed, QStringList *titles = nullptr);
    bool saveAndMeasure(const QString &lesson, int pages, qint64 *needed, QStringList *titles = nullptr);
};

void TestSaveFull::initTestCase()
{
    mountSmallDisk();
}

void TestSaveFull::init()
{
    startEngine();
}

void TestSaveFull::cleanup()
{
    stopEngine();
}

// The blocks of the small file system that opening lesson takes: it is opened in place of a new
// document, then let go for another. The titles of its pages in *titles. False, with a warning,
// when a step fails.
bool TestSaveFull::measureOpen(const QString &lesson, qint64 *needed, QStringList *titles)
{
    IDrawFacade *facade = m_fixture->facade;
    if (facade->newFile(QSize(800, 600)) != 0) {
        qWarning("No new document before the open.");
        return false;
    }
    const qint64 before = m_disk->freeBlocks();
    if (!m_fixture->openAllRead(lesson)) {
        qWarning("The lesson does not open.");
        return false;
    }
    if (titles)
        *titles = pageTitles(*m_fixture);
    *needed = before - m_disk->freeBlocks();
    if (facade->newFile(QSize(800, 600)) != 0) {
        qWarning("No new document after the open.");
        return false;
    }
    return true;
}

// A lesson of `pages` pages saved at lesson, and what opening it takes, as measureOpen tells.
bool TestSaveFull::saveAndMeasure(const QString &lesson, int pages, qint64 *needed, QStringList *titles)
{
    makePages(*m_fixture, pages);
    const int saved = m_fixture->facade->saveFile(lesson, true, nullptr);
    if (saved != 0) {
        qWarning("Saving the lesson returned %d.", saved);
        return false;
    }
    return measureOpen(lesson, needed, titles);
}

void TestSaveFull::everyLevelOfAFullDisk_data()
{
    QTest::addColumn<bool>("packageOnSmallDisk");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPagePoints");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("parts");
    // The lessons of 80 pages take longest: each shares its levels out between two parts, and
    // each part has a run nearly to itself, as the other tables begin on the fifth run.
    RowShard shard;
    for (int part = 0; part < 2; ++part) {
        // Only the working folders fill up: pages and manifest run out of room, the archive never.
        if (shard.take())
            QTest::addRow("working folders full, part %d", part + 1) << false << 80 << 0 << part << 2;
    }
    for (int part = 0; part < 2; ++part) {
        // The archive shares the room with them.
        if (shard.take())
            QTest::addRow("package on the full disk too, part %d", part + 1) << true << 80 << 0 << part << 2;
    }
    // The last page written takes many blocks, what is written after it few: some levels have
    // room for everything but that page.
    if (shard.take())
        QTest::newRow("a large last page") << false << 8 << 4000 << 0 << 1;
}

// One stroke and one save with `blocks` blocks free, and the package it leaves opened again.
void TestSaveFull::saveWithFree(qint64 blocks, const QString &target, const QStringList &titles, bool &saved)
{
    IDrawFacade *facade = m_fixture->facade;
    const QString folder = QFileInfo(target).path();
    m_fixture->stroke(line(QPointF(30, 30 + blocks % 400), QPointF(300, 60 + blocks % 400), 6));
    QVERIFY(facade->isFileModified());
    const int graphics = m_fixture->graphics();
    const QList<PageSummary> pages = summaries(*m_fixture);
    const QByteArray oldBytes = fileBytes(target);
    const QMap<QString, QByteArray> folderBefore = snapshot(folder);

    QVERIFY(m_disk->leaveFree(blocks));
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    const int result = facade->saveFile(target, true, nullptr);
    qInstallMessageHandler(previous);
    m_disk->dropFiller();
    const QString level = QString("with %1 blocks free").arg(blocks);

    saved = result == 0;
    if (saved) {
        QVERIFY2(!facade->isFileModified(), qPrintable(level));
    } else {
        // Told as a want of room in the working folder, where the package is built; an archive
        // that finds no room beside the package on the same disk may be told as a failure there.
        const bool archiveOnTheDisk = target.startsWith(m_strSmall);
        QVERIFY2(result == IDrawFacade::SaveWorkingFolderFull
                || (archiveOnTheDisk && (result == -1 || result == IDrawFacade::SaveTargetFailed)),
            qPrintable(QString("%1 %2").arg(result).arg(level)));
        QVERIFY2(facade->isFileModified(), qPrintable(level));
        QVERIFY2(fileBytes(target) == oldBytes, qPrintable("the old package changed " + level));
        QVERIFY2(snapshot(folder) == folderBefore, qPrintable("files were left beside the package " + level));
        // With room again the next save works.
        QVERIFY2(facade->saveFile(target, true, nullptr) == 0, qPrintable("no save after one failed " + level));
    }
    // What was saved opens with every page.
    QVERIFY2(m_fixture->openAllRead(target), qPrintable("the package does not open " + level));
    QCOMPARE(pageTitles(*m_fixture), titles);
    QCOMPARE(m_fixture->graphics(), graphics);
    // Every page as it was saved: a page that could not be written fails the save.
    QCOMPARE(summaries(*m_fixture), pages);
}

// From no free block up to enough for the whole save: coarse steps first, then every level
// below the first one that saved. The manifest of 80 pages takes two blocks, more than the last
// page needs beyond its own, so one level has room for every page but not for the manifest.
// The parts of a row share the levels out, each taking every parts-th step and level from its
// own; each finds the first step that saves for itself, so together they try every level one
// part alone would.
void TestSaveFull::everyLevelOfAFullDisk()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(bool, packageOnSmallDisk);
    QFETCH(int, pages);
    QFETCH(int, lastPagePoints);
    QFETCH(int, part);
    QFETCH(int, parts);
    QTemporaryDir outside;
    const QString folder = packageOnSmallDisk ? m_strSmall + "/packages" : outside.path();
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + "/lesson.kvd";
    makePages(*m_fixture, pages);
    if (lastPagePoints > 0) {
        QCOMPARE(m_fixture->facade->selectPageByIndex(pages - 1), pages - 1);
        m_fixture->facade->getCurPage()->addGraphic(
            makeStroke(
                m_fixture->engine()->getSombrix(), line(QPointF(20, 500), QPointF(780, 520), lastPagePoints), 3.0f),
            true, true);
    }
    QCOMPARE(m_fixture->facade->saveFile(target, true, nullptr), 0);
    QVERIFY(m_fixture->openAllRead(target));
    const QStringList titles = pageTitles(*m_fixture);
    QCOMPARE(titles.size(), pages);

    constexpr qint64 Step = 16;
    bool saved = false;
    qint64 step = part;
    for (;; step += parts) {
        QVERIFY2(step * Step < 4000, "the save never found room");
        saveWithFree(step * Step, target, titles, saved);
        if (QTest::currentTestFailed())
            return;
        if (saved)
            break;
    }
    // The steps of the other parts just below this part's first save: the first of them that
    // saves bounds the levels below.
    qint64 first = step;
    for (qint64 other = qMax<qint64>(0, step - parts + 1); other < step; ++other) {
        saveWithFree(other * Step, target, titles, saved);
        if (QTest::currentTestFailed())
            return;
        if (saved) {
            first = other;
            break;
        }
    }
    saved = false;
    for (qint64 blocks = qMax<qint64>(0, (first - 1) * Step + 1); blocks < first * Step && !saved; ++blocks) {
        if (blocks % parts != part)
            continue;
        saveWithFree(blocks, target, titles, saved);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestSaveFull::failedWriteBackOfALeftPage_data()
{
    QTest::addColumn<QString>("meanwhile");
    RowShard shard(4);
    if (shard.take())
        QTest::newRow("saved next") << QString();
    // Printing loads and unloads every page without writing it.
    if (shard.take())
        QTest::newRow("printed first") << "print";
    if (shard.take())
        QTest::newRow("visited again first") << "visit";
}

// A page left while the disk is full cannot be written back; once there is room it is saved
// with what was drawn on it.
void TestSaveFull::failedWriteBackOfALeftPage()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, meanwhile);
    QTemporaryDir outside;
    const QString target = outside.filePath("lesson.kvd");
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, 3);
    QCOMPARE(facade->saveFile(target, true, nullptr), 0);
    QVERIFY(m_fixture->openAllRead(target));
    const int before = m_fixture->graphics();
    m_fixture->stroke(line(QPointF(30, 30), QPointF(300, 60), 6));
    const QList<PageSummary> expected = summaries(*m_fixture);
    QCOMPARE(expected.first().graphics, before + 1);

    QVERIFY(m_disk->leaveFree(0));
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    QCOMPARE(facade->selectPageByIndex(1), 1);
    qInstallMessageHandler(previous);
    m_disk->dropFiller();
    if (meanwhile == "print") {
        QVERIFY(facade->beginPrint());
        QVERIFY(facade->endPrint());
    } else if (meanwhile == "visit") {
        QCOMPARE(facade->selectPageByIndex(0), 0);
        QCOMPARE(m_fixture->graphics(), before + 1);
        QCOMPARE(facade->selectPageByIndex(2), 2);
    }

    QCOMPARE(facade->saveFile(target, true, nullptr), 0);
    QCOMPARE(facade->selectPageByIndex(0), 0);
    QCOMPARE(m_fixture->graphics(), before + 1);
    QVERIFY(m_fixture->openAllRead(target));
    QCOMPARE(summaries(*m_fixture), expected);
}

void TestSaveFull::openOnAFullDiskThenSave_data()
{
    QTest::addColumn<int>("percent");
    // Without room for the first page the open is refused.
    QTest::addColumn<bool>("opens");
    RowShard shard(4);
    if (shard.take())
        QTest::newRow("no room") << 0 << false;
    if (shard.take())
        QTest::newRow("room for a third") << 30 << true;
    if (shard.take())
        QTest::newRow("room for most") << 90 << true;
}

// A lesson opened while its working folder has room for part of its pages loses none of them:
// once there is room, a save over the same file holds every page; or the open is refused and the
// file stays as it was.
void TestSaveFull::openOnAFullDiskThenSave()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(int, percent);
    QFETCH(bool, opens);
    QTemporaryDir outside;
    const QString target = outside.filePath("lesson.kvd");
    IDrawFacade *facade = m_fixture->facade;
    qint64 needed = 0;
    QStringList titles;
    QVERIFY(saveAndMeasure(target, 12, &needed, &titles));
    QCOMPARE(titles.size(), 12);
    QVERIFY(needed > 12);
    const QByteArray packageBytes = fileBytes(target);

    QVERIFY(m_disk->leaveFree(needed * percent / 100));
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    const bool opened = m_fixture->openAllRead(target);
    // Pages asked for while there is no room for them cannot be shown yet.
    int shown = 0;
    for (int i = 0; opened && i < 12; ++i)
        shown += facade->selectPageByIndex(i) == i ? 1 : 0;
    qInstallMessageHandler(previous);
    m_disk->dropFiller();
    QCOMPARE(opened, opens);
    if (!opened) {
        QCOMPARE(fileBytes(target), packageBytes);
        return;
    }
    QCOMPARE(facade->getPagesCount(), 12);
    // However little the room, every page shows in turn: a page only looked at gives its room
    // back as it is left.
    QCOMPARE(shown, 12);
    // Held back is not damaged: none was named unreadable, and with room every page shows.
    QCOMPARE(m_fixture->view->unreadablePages, QList<int>());
    for (int i = 0; i < 12; ++i)
        QCOMPARE(facade->selectPageByIndex(i), i);
    QCOMPARE(facade->saveFile(target, true, nullptr), 0);
    QVERIFY(m_fixture->openAllRead(target));
    QCOMPARE(pageTitles(*m_fixture), titles);
    QCOMPARE(summaries(*m_fixture).size(), 12);
    for (const PageSummary &page : summaries(*m_fixture))
        QVERIFY2(page.graphics >= 0, qPrintable(page.title));
}

// Pages held back by a full disk whose package is then overwritten in place by another version
// can no longer be had: once there is room, they are named as unreadable and keep their place,
// and the rest of the lesson saves, over the file and under another name, again and again.
void TestSaveFull::heldBackPagesOfAPackageOverwritten_data()
{
    QTest::addColumn<bool>("paged");
    QTest::addColumn<bool>("copyFirst");
    // The pages are read from the event loop before the package changes; or not yet, so that the
    // save has to read what is left itself.
    QTest::addColumn<bool>("readFirst");
    // The last row wraps round to the first run.
    RowShard shard(4);
    if (shard.take())
        QTest::newRow("saved before the pages are read") << false << false << false;
    if (shard.take())
        QTest::newRow("saved at once") << false << false << true;
    if (shard.take())
        QTest::newRow("saved under another name first") << false << true << true;
    if (shard.take())
        QTest::newRow("paged through first") << true << false << true;
}

void TestSaveFull::heldBackPagesOfAPackageOverwritten()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(bool, paged);
    QFETCH(bool, copyFirst);
    QFETCH(bool, readFirst);
    QTemporaryDir outside;
    const QString target = outside.filePath("lesson.kvd");
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, 12);
    QCOMPARE(facade->saveFile(target, true, nullptr), 0);
    // Another version: a long stroke on the first page moves every later entry.
    m_fixture->stroke(line(QPointF(20, 500), QPointF(780, 520), 3000));
    const QString other = outside.filePath("other.kvd");
    QCOMPARE(facade->saveFile(other, true, nullptr), 0);
    qint64 needed = 0;
    QStringList titles;
    QVERIFY(measureOpen(target, &needed, &titles));

    QVERIFY(m_disk->leaveFree(needed * 30 / 100));
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    if (readFirst) {
        QVERIFY(m_fixture->openAllRead(target));
    } else {
        // The event loop does not run till the save: the reader has not begun. The unpacking runs
        // on its own; its end is awaited, the last page being held back by then.
        QVERIFY(facade->openFile(target, true, nullptr));
        IDrawPage *last = m_fixture->doc()->getPageByIndex(facade->getPagesCount() - 1, false);
        const QDeadlineTimer deadline(30000);
        while (!m_fixture->doc()->isPageHeldBack(last) && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        QVERIFY(m_fixture->doc()->isPageHeldBack(last));
    }
    qInstallMessageHandler(previous);
    IDrawDoc *doc = m_fixture->engine()->getDrawDoc();
    // Held back: not in the working folder.
    int heldBack = 0;
    for (int i = 0; IDrawPage *page = doc->getPageByIndex(i, false); ++i)
        heldBack += QFileInfo::exists(facade->getDocPath() + QString("/page%1.svg").arg(page->getPageId())) ? 0 : 1;
    QVERIFY(heldBack > 0);
    {
        // Truncated and written again where it is, as an editor or a copy tool does.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray bytes = fileBytes(other);
        QCOMPARE(file.write(bytes), bytes.size());
    }
    m_disk->dropFiller();
    const int graphics = m_fixture->graphics();
    m_fixture->stroke(line(QPointF(30, 30), QPointF(300, 60), 6));
    m_fixture->view->plainEvents.clear();
    m_fixture->view->unreadablePages.clear();

    const QString copy = outside.filePath("copy.kvd");
    qInstallMessageHandler(readFirst ? quiet : quietAndBusy);
    if (paged) {
        // Paging meets a lost page: one notice names them all once the reader went over the rest.
        for (int i = 1; i < 12; ++i)
            facade->selectPageByIndex(i);
        QTRY_COMPARE(m_fixture->view->plainEvents, QList<int>({UnreadablePagesEventType}));
        QCOMPARE(facade->selectPageByIndex(0), 0);
    }
    // The pages still to come from the lesson file can be had from nowhere now: no save is made
    // without them, each names them, and the files stay as they were.
    const QByteArray written = fileBytes(target);
    for (const QString &saved : copyFirst ? QStringList {copy, target} : QStringList {target, copy})
        QCOMPARE(facade->saveFile(saved, true, nullptr), int(IDrawFacade::SaveUnsavablePages));
    qInstallMessageHandler(previous);
    const QList<int> unreadable = m_fixture->view->unreadablePages;
    QVERIFY(!unreadable.isEmpty());
    QVERIFY(unreadable.size() <= heldBack);
    QCOMPARE(facade->unsavablePages(), unreadable);
    QCOMPARE(facade->getPagesCount(), 12);
    for (int index : unreadable)
        QCOMPARE(facade->selectPageByIndex(index - 1), -1);
    QCOMPARE(fileBytes(target), written);
    QVERIFY(!QFileInfo::exists(copy));
    Q_UNUSED(graphics);
    Q_UNUSED(titles);
}

void TestSaveFull::damagedPageHeldBackThenSaved_data()
{
    // The position of the page whose file is not XML.
    QTest::addColumn<int>("damaged");
    RowShard shard(5);
    if (shard.take())
        QTest::newRow("second page") << 1;
    if (shard.take())
        QTest::newRow("one of the last") << 10;
}

// A lesson with a damaged page is opened while its working folder has room for a third of it:
// the damaged page is among those held back, or not. Once there is room, saves over the file and
// under another name hold every page, the damaged one as its bytes were.
void TestSaveFull::damagedPageHeldBackThenSaved()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(int, damaged);
    QTemporaryDir outside;
    const QString saved = outside.filePath("saved.kvd");
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, 12);
    QCOMPARE(facade->saveFile(saved, true, nullptr), 0);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    // The page's file replaced by bytes that are no XML, and the lesson packed again.
    const QString unpacked = outside.filePath("unpacked");
    QVERIFY(QDir().mkpath(unpacked));
    QCOMPARE(QProcess::execute("unzip", {"-q", saved, "-d", unpacked}), 0);
    QStringList pages = QDir(unpacked).entryList({"page*.svg"}, QDir::Files);
    std::sort(pages.begin(), pages.end(), [](const QString &a, const QString &b) {
        return a.mid(4).section('.', 0, 0).toInt() < b.mid(4).section('.', 0, 0).toInt();
    });
    QCOMPARE(pages.size(), 12);
    const QString name = pages.at(damaged);
    QVERIFY(writeBytes(unpacked + "/" + name, "<svg this is not"));
    const QString target = outside.filePath("lesson.kvd");
    QVERIFY(zipFolder(unpacked, target));
    qint64 needed = 0;
    QStringList titles;
    {
        const QtMessageHandler previous = qInstallMessageHandler(quiet);
        const bool measured = measureOpen(target, &needed, &titles);
        qInstallMessageHandler(previous);
        QVERIFY(measured);
    }

    QVERIFY(m_disk->leaveFree(needed * 30 / 100));
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    const bool opened = m_fixture->openAllRead(target);
    m_disk->dropFiller();
    m_fixture->stroke(line(QPointF(30, 30), QPointF(300, 60), 6));
    const QString copy = outside.filePath("copy.kvd");
    const int overFile = facade->saveFile(target, true, nullptr);
    const int underAnotherName = facade->saveFile(copy, true, nullptr);
    qInstallMessageHandler(previous);
    QVERIFY(opened);
    QCOMPARE(overFile, 0);
    QCOMPARE(underAnotherName, 0);
    for (const QString &lesson : {target, copy}) {
        QCOMPARE(facade->newFile(QSize(800, 600)), 0);
        m_fixture->view->unreadablePages.clear();
        qInstallMessageHandler(quiet);
        const bool reopened = m_fixture->openAllRead(lesson);
        qInstallMessageHandler(previous);
        QVERIFY(reopened);
        QCOMPARE(facade->getPagesCount(), 12);
        QCOMPARE(m_fixture->view->unreadablePages, QList<int>({damaged + 1}));
        QCOMPARE(pageTitles(*m_fixture), titles);
    }
}

void TestSaveFull::exportsWithPagesHeldBack_data()
{
    QTest::addColumn<QString>("kind");
    // The three rows past the last run wrap round to the first three, the cheapest first.
    RowShard shard(5);
    for (const char *kind : {"pdf", "print", "resource", "pictures", "html"})
        if (shard.take())
            QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Pages held back at the open for want of room are unpacked for an export or a print, or it
// writes nothing, the file that was there stays as it was and the teacher is told which pages
// lack room; with room back the export holds every page.
void TestSaveFull::exportsWithPagesHeldBack()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, kind);
    QTemporaryDir outside;
    const QString lesson = outside.filePath("lesson.kvd");
    IDrawFacade *facade = m_fixture->facade;
    qint64 needed = 0;
    QVERIFY(saveAndMeasure(lesson, 12, &needed));

    QVERIFY(m_disk->leaveFree(needed * 30 / 100));
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    QVERIFY(m_fixture->openAllRead(lesson));
    qInstallMessageHandler(previous);
    QVERIFY(!m_fixture->view->heldBackPages.isEmpty());
    m_fixture->view->plainEvents.clear();
    m_fixture->view->heldBackPages.clear();

    QList<int> all;
    for (int i = 0; i < 12; ++i)
        all << i;
    const QString target = outside.filePath(kind == "pdf" ? "lesson.pdf"
            : kind == "html"                              ? "lesson.html"
            : kind == "resource"                          ? "lesson.resitem"
                                                          : "lesson.png");
    const QByteArray oldBytes("the teacher's earlier export");
    if (kind == "pdf" || kind == "resource")
        QVERIFY(writeBytes(target, oldBytes));
    const auto exported = [&] {
        if (kind == "pdf")
            return facade->saveFile(target, true, nullptr) == 0;
        if (kind == "pictures")
            return facade->exportAsImage(target, all);
        if (kind == "html")
            return facade->exportAsHtml(target, all, 0);
        if (kind == "resource")
            return facade->exportPagesAsResitem(target, all);
        const bool begun = facade->beginPrint();
        if (begun)
            facade->endPrint();
        return begun;
    };
    const QMap<QString, QByteArray> filesBefore = snapshot(outside.path());
    qInstallMessageHandler(quiet);
    const bool withoutRoom = exported();
    qInstallMessageHandler(previous);
    QVERIFY(!withoutRoom);
    QCOMPARE(snapshot(outside.path()), filesBefore);
    QCOMPARE(m_fixture->view->plainEvents, QList<int>({UnreadablePagesEventType}));
    QVERIFY(!m_fixture->view->heldBackPages.isEmpty());
    QVERIFY(m_fixture->view->unreadablePages.isEmpty());

    m_disk->dropFiller();
    QVERIFY(exported());
    if (kind == "pdf") {
        const std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(target));
        QVERIFY(pdf);
        QCOMPARE(pdf->numPages(), 12);
    } else if (kind == "pictures") {
        for (int i = 0; i < 12; ++i)
            QVERIFY(!QImage(outside.filePath(QString("lesson~%1.png").arg(i))).isNull());
    } else if (kind == "html") {
        QVERIFY(QFileInfo::exists(target));
        for (int i = 0; i < 12; ++i)
            QVERIFY(!QImage(outside.filePath(QString("lesson.files/image%1.png").arg(i))).isNull());
    } else if (kind == "resource") {
        QVERIFY(fileBytes(target) != oldBytes);
        QVERIFY(fileBytes(target).startsWith("PK"));
    }
}

void TestSaveFull::roomKeptForEditsAtTheOpen_data()
{
    // Room for this share of what the lesson's files take; -1: for all of them and for more than
    // the room kept for the edits besides.
    QTest::addColumn<int>("percent");
    RowShard shard(4);
    if (shard.take())
        QTest::newRow("room for most of the lesson") << 80;
    if (shard.take())
        QTest::newRow("room for the whole lesson") << 100;
    if (shard.take())
        QTest::newRow("room to spare") << -1;
}

// A lesson opened into a cache with room for most of it still leaves room for the working copy of
// the page the teacher writes on: the auto-save writes it, so a kill loses nothing. Pages that
// had to stay packed for that are named; with room to spare none is.
void TestSaveFull::roomKeptForEditsAtTheOpen()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(int, percent);
    QTemporaryDir outside;
    const QString lesson = outside.filePath("lesson.kvd");
    IDrawFacade *facade = m_fixture->facade;
    qint64 needed = 0;
    QVERIFY(saveAndMeasure(lesson, 12, &needed));

    // A lesson of light pages keeps 1 MiB for the edits.
    const qint64 spare = needed + (qint64(2) << 20) / m_disk->blockSize();
    QVERIFY(m_disk->leaveFree(percent < 0 ? spare : needed * percent / 100));
    m_fixture->view->plainEvents.clear();
    m_fixture->view->heldBackPages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    QVERIFY(m_fixture->openAllRead(lesson));
    qInstallMessageHandler(previous);
    QCOMPARE(facade->getPagesCount(), 12);
    if (percent < 0)
        QCOMPARE(m_fixture->view->plainEvents, QList<int>());
    else
        QVERIFY(!m_fixture->view->heldBackPages.isEmpty());

    m_fixture->stroke(line(QPointF(20, 500), QPointF(780, 520), 400));
    QVERIFY(facade->autoSaveDocFile());
    QTRY_COMPARE(m_fixture->view->autoSaves.size(), 1);
    QCOMPARE(m_fixture->view->autoSaves.first(), qMakePair(true, 1));
}

void TestSaveFull::readerKeepsTheRoom_data()
{
    // Room for this share of the lesson above the room kept for the edits: the open unpacks
    // about as much of it, and holds the other pages back.
    QTest::addColumn<int>("percent");
    RowShard shard(4);
    if (shard.take())
        QTest::newRow("a quarter of the lesson above it") << 25;
    if (shard.take())
        QTest::newRow("half the lesson above it") << 50;
    if (shard.take())
        QTest::newRow("three quarters of the lesson above it") << 75;
}

// The page reader of an open reads ahead through all it does: what is unpacked while it reads,
// also pages the unpacking has not reached yet, leaves the room kept for the edits. Pages asked
// for from within the reader's call of the page strip are unpacked while there is room above
// what is kept, and the first that finds none stays held back until it is needed.
void TestSaveFull::readerKeepsTheRoom()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(int, percent);
    constexpr int pages = 12;
    QTemporaryDir outside;
    const QString lesson = outside.filePath("lesson.kvd");
    IDrawFacade *facade = m_fixture->facade;
    // Pages of long strokes: their files, not the folder's own, take most of what the open needs,
    // so that the share of it left above the room kept holds fewer pages than the lesson has.
    makePages(*m_fixture, pages, 3000);
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    qint64 needed = 0;
    QVERIFY(measureOpen(lesson, &needed));

    // The room kept for light pages is 1 MiB.
    const qint64 reserve = (qint64(1) << 20) / m_disk->blockSize();
    QVERIFY(m_disk->leaveFree(reserve + needed * percent / 100));
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    m_fixture->observer->records.clear();
    QVERIFY(facade->openFile(lesson, true, nullptr));
    QDrawDoc *doc = m_fixture->doc();
    bool asked = false;
    IDrawPage *refused = nullptr;
    bool refusedHeldBack = false;
    qint64 leastFree = m_disk->freeBlocks();
    m_fixture->observer->onPageEvent = [&](int subType, int) {
        // The reader tells the strip of each page it has read. Asked from the last page down, the
        // room above what is kept runs out whatever the unpacking has done by then: the lesson
        // does not fit above it.
        if (subType != QPageObserverEvent::TitleChanged || asked)
            return;
        asked = true;
        for (int i = pages - 1; i > 1 && !refused; --i) {
            IDrawPage *page = doc->getPageByIndex(i, false);
            if (doc->readUnreadPage(page)) {
                doc->unloadRead(page);
            } else {
                refused = page;
                refusedHeldBack = doc->isPageHeldBack(page);
            }
            leastFree = qMin(leastFree, m_disk->freeBlocks());
        }
    };
    const auto allRead = [this] {
        for (const EventRecorder::Record &r : std::as_const(m_fixture->observer->records))
            if (r.subType == QPageObserverEvent::PagesRead)
                return true;
        return false;
    };
    const bool ended = QTest::qWaitFor(allRead, 60000);
    m_fixture->observer->onPageEvent = nullptr;
    qInstallMessageHandler(previous);
    QVERIFY(ended);
    QVERIFY2(asked, "the reader read no page");
    QVERIFY2(leastFree >= reserve, qPrintable(QString("%1 blocks free of %2 kept").arg(leastFree).arg(reserve)));
    QVERIFY2(refused, "every page asked for was unpacked");
    QVERIFY(refusedHeldBack);
    QVERIFY(m_disk->freeBlocks() >= reserve);
    QVERIFY(!m_fixture->view->heldBackPages.isEmpty());
    // Needed now, it takes the room.
    QVERIFY(doc->readUnreadPage(refused));
    doc->unloadRead(refused);
}

void TestSaveFull::pagesReadAheadKeepTheRoom_data()
{
    // Room for this share of what the lesson's files take, all of it less than what is kept.
    QTest::addColumn<int>("percent");
    RowShard shard(4);
    if (shard.take())
        QTest::newRow("room for half the lesson") << 50;
    if (shard.take())
        QTest::newRow("room for the lesson") << 100;
    if (shard.take())
        QTest::newRow("room for it twice") << 200;
}

// The pages read for the page strip while the teacher is on the first are read ahead: whether
// or not the unpacking reached them first, they do not take the room kept for the edits. A page
// the teacher goes to is needed now and takes it.
void TestSaveFull::pagesReadAheadKeepTheRoom()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(int, percent);
    constexpr int pages = 12;
    QTemporaryDir outside;
    const QString lesson = outside.filePath("lesson.kvd");
    IDrawFacade *facade = m_fixture->facade;
    qint64 needed = 0;
    QVERIFY(saveAndMeasure(lesson, pages, &needed));

    // Less than the room kept for light pages (1 MiB).
    QVERIFY(needed * percent / 100 * m_disk->blockSize() < (qint64(1) << 20));
    QVERIFY(m_disk->leaveFree(needed * percent / 100));
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    // The event loop does not run: the reader of the open has not begun.
    QVERIFY(facade->openFile(lesson, true, nullptr));
    QDrawDoc *doc = m_fixture->doc();
    IDrawPage *last = doc->getPageByIndex(pages - 1, false);
    {
        const QDrawDoc::ReadingAhead ahead(doc);
        QVERIFY(!doc->readUnreadPage(last));
    }
    QVERIFY(doc->isPageHeldBack(last));
    QVERIFY(!QFileInfo::exists(facade->getDocPath() + QString("/page%1.svg").arg(last->getPageId())));
    QVERIFY(doc->readUnreadPage(last));
    doc->unloadRead(last);
    qInstallMessageHandler(previous);
    QVERIFY(!doc->isPageHeldBack(last));
}

QTEST_MAIN(TestSaveFull)
#include "tst_savefull.moc"
