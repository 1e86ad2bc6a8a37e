// The document: pages by position and id, the document-wide history, lazy loading through the
// working package, working and packaged saves, and what a failed save leaves behind.

#include "drawingfixture.h"
#include "failinggraphic.h"
#include "privateappfolder.h"
#include "shardrows.h"

#include "ifolvaneument.h"
#include "iwbfrontpage.h"
#include "qdrawdoc.h"
#include "qpagepreview.h"
#include "qpagewritejob.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <mutex>

// Drives a real QDrawDoc through editing, saving and opening, with FakeCommand objects standing
// for user commands. Each test or data row starts from a fresh 640x480 document made in init(),
// and cleanup() releases it and then checks that no command is left alive. Tests that need a
// stored document save a package into the shared temporary folder and open it again, some through
// reopen(), which replaces m_pDoc, so page pointers taken earlier must not be used after it.
// Saving and unloading come before the checks on stored content, so that what is compared was read
// from files and not left in memory.
class TestDrawDoc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void newDocument();
    void positions();
    void adjust_data();
    void adjust();
    void historyAcrossPages();
    void historyCap();
    void lazyLoading();
    void templateChain();
    void failedSaves_data();
    void failedSaves();
    void writeHeldAcrossTheEndOfOpening();

private:
    // Passing false looks the page up without attaching it, so checks made through this helper do
    // not change load state or attach counts.
    QDrawPage *page(int index) { return static_cast<QDrawPage *>(m_pDoc->getPageByIndex(index, false)); }
    void reopen(const QString &kvd, int pages);
    QString writeImage(const QString &path, QColor color) const;

    DrawingFixture m_fixture;
    // Owned by the test and given up with release(). Tests may swap in another document, and
    // cleanup() releases whichever one is current.
    QDrawDoc *m_pDoc = nullptr;
    // Lives as long as the test object, so files of all tests share it and need distinct names.
    QTemporaryDir m_files;
};

void TestDrawDoc::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
    QVERIFY(m_files.isValid());
}

void TestDrawDoc::cleanupTestCase()
{
    m_fixture.unload();
}

void TestDrawDoc::init()
{
    m_pDoc = DrawingFixture::newDocument(QSize(640, 480));
    QVERIFY(m_pDoc);
}

void TestDrawDoc::cleanup()
{
    if (m_pDoc)
        m_pDoc->release();
    m_pDoc = nullptr;
    // Counted only after the document is released, since the document holds the commands it
    // accepted. A nonzero count means a command was leaked by the document or by a test.
    QCOMPARE(FakeCommand::s_nAlive, 0);
}

// Answers the path, or an empty string if the image could not be written. The parent folder is
// created first, which lets callers name files in subfolders that do not exist yet.
QString TestDrawDoc::writeImage(const QString &path, QColor color) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(QSize(40, 30), QImage::Format_RGB32);
    image.fill(color);
    return image.save(path, "PNG") ? path : QString();
}

// Opens a packaged file as the engine does: every page read, thumbnail drawn, unloaded.
void TestDrawDoc::reopen(const QString &kvd, int pages)
{
    if (m_pDoc)
        m_pDoc->release();
    m_pDoc = new QDrawDoc;
    QVERIFY(m_pDoc->init());
    QCOMPARE(m_pDoc->openFile(kvd), pages);
    // This path is a static shared by all pages, so it has to follow the switch to the new
    // document before its pages are opened.
    QDrawPage::m_strCurDocPath = m_pDoc->getDocPath();
    for (int i = 0; i < pages; ++i) {
        IDrawPage *p = m_pDoc->openPage(i);
        QVERIFY(p);
        p->updatePreview(QSize(100, 75));
        // A page from openPage() counts as attached. Detaching the same parts (7 includes content
        // and record) brings the count to 0, so every page ends up unloaded, which lazyLoading()
        // and templateChain() build on.
        QVERIFY(m_pDoc->detachPage(p, 7));
    }
    m_pDoc->openFileFinish();
}

void TestDrawDoc::newDocument()
{
    if (!shard().take())
        QSKIP("another shard's");
    // An invalid size makes the document fall back to the primary screen's size.
    QVERIFY(m_pDoc->newFile(QSize(-1, -1)));
    QCOMPARE(m_pDoc->getPageDefaultSize(), QGuiApplication::primaryScreen()->size());
    QCOMPARE(m_pDoc->getPagesCount(), 1);
    IDrawPage *first = page(0);
    QCOMPARE(first->getPageId(), 0);
    // Two digits, then one or two, then one or two, and a time: "24-3-7 09:05:00" matches, while a
    // four-digit year does not.
    QVERIFY(
        QRegularExpression("^\\d\\d-\\d{1,2}-\\d{1,2} \\d\\d:\\d\\d:\\d\\d$").match(first->getPageTitle()).hasMatch());
    QVERIFY(m_pDoc->isFileUntitle());
    QVERIFY(!m_pDoc->isFileModified());
    // The page already has its file in the working folder, although nothing has been saved yet.
    QVERIFY(QFileInfo(m_pDoc->getDocPath() + "/page0.svg").isFile());
    // Whether a document is untitled follows from its path alone: neither of these files is
    // created, and the "~TempDocFile" name turns the document untitled again.
    m_pDoc->setFilePathName("/home/u/lesson.kvd");
    QVERIFY(!m_pDoc->isFileUntitle());
    m_pDoc->setFilePathName("/tmp/x~TempDocFile.kvd");
    QVERIFY(m_pDoc->isFileUntitle());
}

void TestDrawDoc::positions()
{
    if (!shard().take())
        QSKIP("another shard's");
    // Positions out of range are clamped: 1000 appends and -5 puts the page in front. Ids follow
    // creation, not position, so with the initial page 0 the order of ids is now 2, 0, 1.
    IDrawPage *last = m_pDoc->insertPage(1000, QSize());
    IDrawPage *first = m_pDoc->insertPage(-5, QSize(300, 200));
    QCOMPARE(first->getPageId(), 2);
    QCOMPARE(page(0), first);
    QCOMPARE(page(2), last);
    QCOMPARE(first->getPageSize(), QSize(300, 200));
    // An empty size takes the document's default page size.
    QCOMPARE(last->getPageSize(), QSize(640, 480));
    // Deleting only flags the page. Page 0 loses its index but is still found by id and still
    // counted, so the count stays 3 while the reachable pages are 2 and 1, at indexes 0 and 1, and
    // index 2 answers null.
    QVERIFY(m_pDoc->deletePageByIndex(1));
    QCOMPARE(m_pDoc->getPageIndexById(0), -1);
    QVERIFY(m_pDoc->getPageById(0, false));
    QCOMPARE(m_pDoc->getPagesCount(), 3);
    QCOMPARE(m_pDoc->getPageIndexById(1), 1);
    QCOMPARE(m_pDoc->getPageByIndex(2, false), nullptr);
    // Removing, unlike deleting, takes the page out and hands it to the caller, who can insert it
    // again.
    IDrawPage *removed = m_pDoc->removePageById(1);
    QCOMPARE(removed, last);
    QCOMPARE(m_pDoc->getPageIndexById(1), -1);
    // With true the page gets a new id, 3, because 0 to 2 have been used. Position 5 is clamped to
    // the end, which is index 1 as the flagged page has no index.
    QVERIFY(m_pDoc->insertPage(5, removed, true));
    QCOMPARE(removed->getPageId(), 3);
    QCOMPARE(m_pDoc->getPageIndexById(3), 1);

    // A page taken out while unloaded comes back with what its files hold, as undo of its
    // removal brings it back.
    removed->addGraphic(m_fixture.stroke({QPointF(5, 5), QPointF(60, 60)}), true, true);
    QVERIFY(m_pDoc->detachPage(removed, 7));
    QCOMPARE(m_pDoc->removePageByIndex(1), removed);
    QCOMPARE(m_pDoc->getFolvane()->getPagesCount(), 1); // page 0 is flagged deleted
    // With the page out, the package counts page 2 alone; putting it back makes the count 2 again.
    QVERIFY(m_pDoc->insertPage(1, removed, false));
    QCOMPARE(m_pDoc->getFolvane()->getPagesCount(), 2);
    // Passing true loads the unloaded page, so the one graphic found here was read from the page's
    // files.
    QCOMPARE(m_pDoc->getPageByIndex(1, true)->getGraphicsCount(), 1);
}

void TestDrawDoc::adjust_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QList<int>>("ids");
    newRow("first to last") << 0 << 2 << true << QList<int>({1, 2, 0});
    newRow("last to first") << 2 << 0 << true << QList<int>({2, 0, 1});
    newRow("no such page") << 5 << 0 << false << QList<int>({0, 1, 2});
}

void TestDrawDoc::adjust()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, moved);
    QFETCH(QList<int>, ids);
    // The new pages get ids 1 and 2, so every row starts from the order 0, 1, 2. Moving index 0 to
    // 2 shifts the other two forward and gives 1, 2, 0; a source index that does not exist changes
    // nothing.
    m_pDoc->insertPage(1, QSize());
    m_pDoc->insertPage(2, QSize());
    QCOMPARE(m_pDoc->adjustPageIndex(from, to), moved);
    QList<int> order;
    for (int i = 0; i < 3; ++i)
        order.append(page(i)->getPageId());
    QCOMPARE(order, ids);
}

// Strokes on two pages, undone and redone across them, saved, and opened again.
void TestDrawDoc::historyAcrossPages()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawPage *a = page(0);
    IDrawPage *b = m_pDoc->insertPage(1, QSize());
    // This command belongs to the document and not to a page, so it is accepted with a null page.
    // A "pen" command without a page is refused below.
    auto *newPage = new FakeCommand("new-page", 0);
    QVERIFY(m_pDoc->pushCmd(newPage, nullptr, true));
    auto *strokeA = new FakeCommand("pen");
    auto *strokeB = new FakeCommand("pen");
    QVERIFY(m_pDoc->pushCmd(strokeA, a, true));
    QVERIFY(m_pDoc->pushCmd(strokeB, b, true));
    auto *lost = new FakeCommand("pen");
    QVERIFY(!m_pDoc->pushCmd(lost, nullptr, true));
    // A refused command stays with the caller and must be released here. An accepted one belongs
    // to the document.
    lost->release();
    QVERIFY(m_pDoc->isFileModified());

    // Page B's stroke is undone with B shown; then page A is named before its stroke is undone.
    IDrawPage *shown = b;
    // Undo goes one page at a time. If the next entry belongs to a page other than the one shown,
    // popCmd() undoes nothing, answers null and puts that page into shown; the caller shows it and
    // asks again. Here that gives strokeB, null with page a, strokeA, newPage.
    QCOMPARE(m_pDoc->popCmd(&shown, true), strokeB);
    QCOMPARE(m_pDoc->popCmd(&shown, true), nullptr);
    QCOMPARE(shown, a);
    QCOMPARE(m_pDoc->popCmd(&shown, true), strokeA);
    QCOMPARE(m_pDoc->popCmd(&shown, true), newPage);
    QVERIFY(!m_pDoc->isCanUndo());

    // Redo in the same order back, naming each page first.
    shown = nullptr;
    QCOMPARE(m_pDoc->popUndoCmd(&shown), newPage);
    // Pushing with false puts a redone command back without dropping what is still to be redone:
    // strokeA and strokeB remain available afterwards.
    QVERIFY(m_pDoc->pushCmd(newPage, shown, false));
    QCOMPARE(m_pDoc->popUndoCmd(&shown), nullptr);
    QCOMPARE(shown, a);
    QCOMPARE(m_pDoc->popUndoCmd(&shown), strokeA);
    QVERIFY(m_pDoc->pushCmd(strokeA, shown, false));
    QCOMPARE(m_pDoc->popUndoCmd(&shown), nullptr);
    QCOMPARE(shown, b);
    QCOMPARE(m_pDoc->popUndoCmd(&shown), strokeB);
    QVERIFY(m_pDoc->pushCmd(strokeB, shown, false));
    QVERIFY(!m_pDoc->isCanRedo());
    QVERIFY(m_pDoc->pushCmd(new FakeCommand("pen"), b, true));

    // Something undone, then saved: saving ends redo.
    QCOMPARE(m_pDoc->popCmd(&shown, true)->getCommandType(), QStringLiteral("pen"));
    QVERIFY(m_pDoc->isCanRedo());
    const QString kvd = m_files.filePath("history.kvd");
    QVERIFY(m_pDoc->saveFile(kvd, true));
    QVERIFY(!m_pDoc->isCanRedo());
    QVERIFY(!m_pDoc->isFileModified());
    // Copied now, because newFile() below replaces the document's pages and a and b must not be
    // used after it.
    const QString titleA = a->getPageTitle();
    const QString titleB = b->getPageTitle();

    QVERIFY(m_pDoc->newFile(QSize(640, 480)));
    QCOMPARE(m_pDoc->openFile(kvd), 2);
    QCOMPARE(m_pDoc->getFilePathName(), kvd);
    auto *readA = static_cast<QDrawPage *>(m_pDoc->openPage(0));
    auto *readB = static_cast<QDrawPage *>(m_pDoc->openPage(1));
    QVERIFY(readA && readB);
    QCOMPARE(readA->getPageId(), 0);
    QCOMPARE(readB->getPageId(), 1);
    QCOMPARE(readA->getPageTitle(), titleA);
    QCOMPARE(readB->getPageTitle(), titleB);
    QVERIFY(m_pDoc->attachPage(readA, 7));
    QVERIFY(m_pDoc->attachPage(readB, 7));
    // Page b also received a second stroke, but it was undone before the save, so each page comes
    // back with one record. The records are stored with the pages; the undo history is not.
    QCOMPARE(readA->getRecordCount(), 1);
    QCOMPARE(readB->getRecordCount(), 1);
    QVERIFY(!m_pDoc->isCanUndo());
    QVERIFY(!m_pDoc->isCanRedo());
    // Numbering goes on after the highest id read from the file.
    QCOMPARE(m_pDoc->insertPage(2, QSize())->getPageId(), 2);
}

// The history keeps 100 entries once a marker is added; page commands alone do not trim it.
void TestDrawDoc::historyCap()
{
    if (!shard().take())
        QSKIP("another shard's");
    QDrawPage *p = page(0);
    for (int i = 0; i < 101; ++i)
        QVERIFY(m_pDoc->pushCmd(new FakeCommand("pen"), p, true));
    // The cap trims the undo history, not the page's record, which keeps all 101 strokes. Undoing
    // the 100 that are left takes the record down to 1.
    QCOMPARE(m_pDoc->getHistoryCount(), QDrawDoc::MaxHistory);
    QCOMPARE(p->getRecordCount(), 101);
    IDrawPage *shown = p;
    int undone = 0;
    // With false the undone command is not kept for redo and passes to the caller, who releases
    // it. All entries are on one page, so a null answer means the end of the history and not a
    // change of page.
    while (ICommandBase *cmd = m_pDoc->popCmd(&shown, false)) {
        cmd->release();
        ++undone;
    }
    QCOMPARE(undone, 100);
    QCOMPARE(p->getRecordCount(), 1);

    m_pDoc->clearDocCmd();
    for (int i = 0; i < 150; ++i)
        QVERIFY(m_pDoc->pushCmd(new FakeCommand("new-page", 0), nullptr, true));
    QVERIFY(m_pDoc->pushCmd(new FakeCommand("pen"), p, true));
    // The 150 page commands stay although they are beyond the cap, and the stroke added after them
    // leaves the count at 150, neither 151 nor 100.
    QCOMPARE(m_pDoc->getHistoryCount(), 150);
}

// Paging through a large document keeps one page loaded; leaving a changed page writes it.
void TestDrawDoc::lazyLoading()
{
    if (!shard().take())
        QSKIP("another shard's");
    const int count = 200;
    for (int i = 1; i < count; ++i)
        m_pDoc->insertPage(i, QSize());
    for (int i = 0; i < count; ++i) {
        QDrawPage *p = page(i);
        p->addGraphic(m_fixture.stroke({QPointF(10 + i, 10), QPointF(100, 100 + i)}), true, true);
        QVERIFY(m_pDoc->pushCmd(new FakeCommand("pen"), p, true));
    }
    const QString kvd = m_files.filePath("large.kvd");
    QVERIFY(m_pDoc->saveFile(kvd, true));
    reopen(kvd, count);

    IDrawPage *current = nullptr;
    for (int i = 0; i < count; ++i) {
        IDrawPage *next = m_pDoc->getPageByIndex(i, true);
        QCOMPARE(next->getGraphicsCount(), 1);
        if (i == 7) {
            next->addGraphic(m_fixture.stroke({QPointF(1, 1), QPointF(50, 50)}), true, true);
            QVERIFY(m_pDoc->pushCmd(new FakeCommand("pen"), next, true));
        }
        // The next page is attached before the previous one is let go, so two pages are loaded for
        // a moment and only one between steps.
        if (current)
            QVERIFY(m_pDoc->detachPage(current, 7));
        current = next;
    }
    // The loop above never detached the last page, 199, so it alone must still be loaded, with a
    // count of 1.
    for (int i = 0; i < count; ++i) {
        QDrawPage *p = page(i);
        const bool shown = p == current;
        QCOMPARE(p->isContentLoaded(), shown);
        QCOMPARE(p->isRecordLoaded(), shown);
        QCOMPARE(p->getAttachCount(), shown ? 1 : 0);
    }
    QDrawPage *changed = page(7);
    QVERIFY(m_pDoc->attachPage(changed, 7));
    // One stroke from the package and one added while paging. The page was unloaded in between, so
    // both the graphic and its record were written on leaving it.
    QCOMPARE(changed->getGraphicsCount(), 2);
    QCOMPARE(changed->getRecordCount(), 2);
}

// Templates with a name outside Latin-1 and two of one name from different folders survive a
// working save, an unload, and packaged saves of the reopened document, each its own picture.
void TestDrawDoc::templateChain()
{
    if (!shard().take())
        QSKIP("another shard's");
    const QList<QColor> colours {Qt::green, Qt::blue, Qt::yellow};
    const QStringList sources {writeImage(m_files.filePath("Vorlage-\u6a21\u677f-\u0151.png"), colours.at(0)),
        writeImage(m_files.filePath("one/same.png"), colours.at(1)),
        writeImage(m_files.filePath("two/same.png"), colours.at(2))};
    for (int i = 0; i < 3; ++i) {
        IDrawPage *p = i == 0 ? page(0) : m_pDoc->insertPage(i, QSize());
        QString stored;
        // Hands back in stored the path the page must use from now on, in place of the source
        // path.
        QCOMPARE(m_pDoc->queryResource(sources.at(i), stored, RES_TEMPLATE), RES_TEMPLATE);
        QVERIFY(p->setBgTemplate(stored, QSize()));
        // No command is pushed in this test, so the page is marked as changed by hand.
        p->setModify(true);
    }
    const auto check = [&](const char *when) {
        for (int i = 0; i < 3; ++i) {
            IDrawPage *p = m_pDoc->getPageByIndex(i, true);
            QVERIFY2(p->isHadTemplate(), when);
            // At zoom 0.5 the 640x480 page is drawn as 320x240, so this pixel is page point (200,
            // 200), well outside the picture's own 40x30 size: the template has to cover the page.
            QVERIFY2(pageImage(p, 0.5f).pixelColor(100, 100) == colours.at(i), when);
            p->updatePreview(QSize(100, 75));
            QImage strip(100, 75, QImage::Format_RGB32);
            QPainter painter(&strip);
            p->drawPreview(&painter, QRectF(0, 0, 100, 75), true);
            painter.end();
            QVERIFY2(strip.pixelColor(50, 40) == colours.at(i), when);
            QVERIFY(m_pDoc->detachPage(p, 7));
        }
    };
    // A save into the working folder, not a package, and so without a target path.
    QVERIFY(m_pDoc->saveFile(QString(), false));
    // Unloading makes the check below read the templates back from the working folder.
    for (int i = 0; i < 3; ++i)
        QVERIFY(m_pDoc->detachPage(page(i), 7));
    check("after a working save and reload");
    const QString first = m_files.filePath("chain1.kvd");
    const QString second = m_files.filePath("chain2.kvd");
    QVERIFY(m_pDoc->saveFile(first, true));
    reopen(first, 3);
    check("after the first packaged save");
    // Saves the document that was itself opened from the first package, so the stored template
    // names go through packing and unpacking twice.
    QVERIFY(m_pDoc->saveFile(second, true));
    reopen(second, 3);
    check("after the second packaged save");
}

void TestDrawDoc::failedSaves_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("inSteps");
    newRow("parent is a file") << "parent" << false;
    newRow("parent is a file, in steps") << "parent" << true;
    newRow("damaged page") << "page" << false;
    newRow("damaged page, in steps") << "page" << true;
    newRow("object cannot copy its file") << "object" << false;
    newRow("object cannot copy its file, in steps") << "object" << true;
}

// A failed save says so, keeps the document modified and leaves the old file byte for byte.
void TestDrawDoc::failedSaves()
{
    QFETCH(QString, fault);
    QFETCH(bool, inSteps);
    QTemporaryDir dir;
    QString kvd = dir.filePath("lesson.kvd");
    m_pDoc->insertPage(1, QSize());
    QVERIFY(m_pDoc->saveFile(kvd, true));
    QFile old(kvd);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    // The good save above cleared the modified state; this command sets it again, so that the
    // check after the failed save means something.
    QVERIFY(m_pDoc->pushCmd(new FakeCommand("pen"), page(0), true));

    if (fault == "parent") {
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The parent of the new target is a plain file, so nothing can be created below it. The
        // earlier package, still named by old, must stay as it was.
        kvd = dir.filePath("file/lesson.kvd");
    } else if (fault == "object") {
        page(0)->addGraphic(new FailingGraphic, true, true);
    } else {
        QDrawPage *second = page(1);
        // The page is unloaded first, so its content rests in the file that is damaged here and
        // not in memory.
        QVERIFY(m_pDoc->detachPage(second, 7));
        const QString svg = m_pDoc->getDocPath() + "/page" + QString::number(second->getPageId()) + ".svg";
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        text.replace("format=\"kvd\"", "format=\"damaged\"");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
    }
    bool ok = true;
    if (inSteps) {
        ok = m_pDoc->saveFileStart(kvd);
        for (int i = 0; ok && i < m_pDoc->getPagesCount(); ++i)
            ok = m_pDoc->savePage(i);
        // The loop stops at the first page that fails, but the finishing call is still made: it
        // stands before "&& ok", so an earlier failure cannot skip it.
        ok = m_pDoc->saveFileFinish(kvd, true) && ok;
    } else {
        ok = m_pDoc->saveFile(kvd, true);
    }
    QVERIFY(!ok);
    QVERIFY(m_pDoc->isFileModified());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), before);
}

// A working-folder write that asks the package for a page file while the opened package is still
// being unpacked: the end of the opening waits for that write instead of taking the unpacking
// away under it. The write holds on for a bounded time, watching whether the opening ended.
void TestDrawDoc::writeHeldAcrossTheEndOfOpening()
{
    if (!shard().take())
        QSKIP("another shard's");
    for (int i = 1; i < 3; ++i)
        m_pDoc->insertPage(i, QSize());
    const QString kvd = m_files.filePath("held.kvd");
    QVERIFY(m_pDoc->saveFile(kvd, true));
    m_pDoc->release();
    m_pDoc = new QDrawDoc;
    QVERIFY(m_pDoc->init());
    QCOMPARE(m_pDoc->openFileInStages(kvd), 3);
    m_pDoc->addUnreadPages();
    IFolvaneument *package = m_pDoc->getFolvane();
    const int lastId = package->getPageIdByIndex(2);

    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool openingEnded = false;
    // Starts at the failing value, as fileThere does, so a job that never ran cannot pass the
    // test.
    bool endedDuringWrite = true;
    bool fileThere = false;
    QPageWriteJob::start(
        [&] {
            std::unique_lock<std::mutex> lock(mutex);
            entered = true;
            changed.notify_all();
            // Gives up the mutex while waiting and answers the predicate's last value: false when
            // 300 ms pass without the opening ending, which is the result wanted.
            endedDuringWrite = changed.wait_for(lock, std::chrono::milliseconds(300), [&] { return openingEnded; });
            lock.unlock();
            IWBFrontPage *node = package->getPageById(lastId);
            fileThere = node && QFileInfo::exists(m_pDoc->getDocPath() + QString("/page%1.svg").arg(lastId));
            if (node)
                node->release();
            return true;
        },
        [](bool) {});
    {
        // Waits until the write is under way. Otherwise the opening could end before the job had
        // started, and there would be nothing to wait for.
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return entered; });
    }
    m_pDoc->finishOpening();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set only once finishOpening() has returned. If that call did not wait for the write, the
        // flag would be seen within the 300 ms.
        openingEnded = true;
        changed.notify_all();
    }
    // The job uses this function's locals by reference, so it has to be over before they are read
    // or go out of scope. The checks come after this, as a failing one returns at once.
    QPageWriteJob::wait();
    QVERIFY(!endedDuringWrite);
    QVERIFY(fileThere);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // A true answer means the run is already dealt with and exitCode holds its result, so no
    // application object is created here.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix", "Folvane", "Packrell"}))
        return exitCode;
    QGuiApplication app(argc, argv);
    TestDrawDoc test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_drawdoc.moc"
