// Opening a package through the loaded drawing plug-in with the real object, command, package and
// zip plug-ins: the first page is shown before the others are read, the others arrive from the
// event loop, and neither the open nor leaving a page writes a file that did not change.
#include "enginefixture.h"
#include "filesfixture.h"
#include "idrawdoc.h"
#include "privateappfolder.h"
#include "qdrawpage.h"
#include "shardrows.h"
#include "temproot.h"
#include "zipfolder.h"

#include <QApplication>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <functional>

#include <csignal>

#include <sys/stat.h>

using namespace FilesFixture;

namespace {

// Every file below a folder: relative path -> inode number. A file written again through a
// temporary file and a rename gets a new inode even when its bytes stay the same.
QMap<QString, quint64> inodes(const QString &folder)
{
    QMap<QString, quint64> map;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            map.insert(QDir(folder).relativeFilePath(path), quint64(st.st_ino));
    }
    return map;
}

QMap<QString, QByteArray> filesOnly(const QMap<QString, QByteArray> &entries)
{
    QMap<QString, QByteArray> files;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        if (it.value() != "dir")
            files.insert(it.key(), it.value());
    return files;
}

// A package's files, unpacked with the zip tool: name -> bytes.
QMap<QString, QByteArray> packageFiles(const QString &path)
{
    QTemporaryDir dir;
    if (QProcess::execute("unzip", {"-q", path, "-d", dir.path()}) != 0)
        return {};
    return filesOnly(snapshot(dir.path()));
}

// Garbles the packed bytes of one entry of a package: its directory still lists it, but it can no
// longer be unpacked.
bool damageEntry(const QString &archive, const QByteArray &name)
{
    QByteArray bytes = fileBytes(archive);
    // The first occurrence of the name is the entry's local header; its packed data follows the
    // header's extra field, whose length is stored just before the name.
    const int at = bytes.indexOf(name);
    if (at <= 30)
        return false;
    const int extra = quint8(bytes.at(at - 2)) | quint8(bytes.at(at - 1)) << 8;
    const int packed = quint8(bytes.at(at - 12)) | quint8(bytes.at(at - 11)) << 8;
    if (packed <= 20)
        return false;
    const int data = at + name.size() + extra;
    for (int i = data + packed / 2; i < data + packed / 2 + 8; ++i)
        bytes[i] = char(bytes.at(i) ^ 0x5a);
    return writeBytes(archive, bytes);
}

} // namespace

class TestOpenRead : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstPageBeforeTheOthers();
    void openWritesNothing();
    void leavingAPage_data();
    void leavingAPage();
    void pageSizesWithoutLoading();
    void unreadPageSelected_data();
    void unreadPageSelected();
    void pagingOntoAnUnreadDamagedPage_data();
    void pagingOntoAnUnreadDamagedPage();
    void damagedPageEntry();
    void damagedPageEntryAfterACrash();
    void damagedPageKeptBySaves_data();
    void damagedPageKeptBySaves();
    void unreadablePageThatCannotBeCarried();
    void crashDuringOpenThenRestore_data();
    void crashDuringOpenThenRestore();

private:
    // A document of `pages` pages saved as lesson.kvd in the folder and a new document made, so
    // that the next open starts from the package alone.
    QString savedLesson(const QString &folder, int pages);
    bool pagesRead() const;
    EngineFixture *m_fixture = nullptr;
};

void TestOpenRead::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestOpenRead::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

QString TestOpenRead::savedLesson(const QString &folder, int pages)
{
    makePages(*m_fixture, pages);
    const QString path = folder + "/lesson.kvd";
    if (m_fixture->facade->saveFile(path, true, nullptr) != 0 || m_fixture->facade->newFile(QSize(800, 600)) != 0)
        return QString();
    m_fixture->observer->records.clear();
    m_fixture->view->records.clear();
    m_fixture->view->plainEvents.clear();
    return path;
}

bool TestOpenRead::pagesRead() const
{
    for (const EventRecorder::Record &r : std::as_const(m_fixture->observer->records))
        if (r.subType == QPageObserverEvent::PagesRead)
            return true;
    return false;
}

// The open answers with the first page shown and every page listed; the titles of the others
// come from the event loop, each with its notice, and a last notice says all are read.
void TestOpenRead::firstPageBeforeTheOthers()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString path = savedLesson(tmp.path(), 3);
    QVERIFY(!path.isEmpty());

    QVERIFY(facade->openFile(path, true, nullptr));
    QCOMPARE(m_fixture->observer->subTypes(), QList<int>({1, 2, 2, 2, 5}));
    QCOMPARE(facade->getPagesCount(), 3);
    QCOMPARE(facade->getCurPageIndex(), 0);
    QCOMPARE(facade->getCurPage()->getGraphicsCount(), 1);
    QVERIFY(facade->getPageByIndex(2, false)->getPageTitle().isEmpty());

    QTRY_VERIFY(pagesRead());
    QList<int> titled;
    for (const EventRecorder::Record &r : std::as_const(m_fixture->observer->records))
        if (r.subType == QPageObserverEvent::TitleChanged)
            titled.append(r.value);
    QCOMPARE(titled, QList<int>({1, 2}));
    QCOMPARE(m_fixture->observer->records.last().value, 3);
    QCOMPARE(facade->getPageByIndex(1, false)->getPageTitle(), QStringLiteral("Title 1"));
    QCOMPARE(facade->getPageByIndex(2, false)->getPageTitle(), QStringLiteral("Title 2"));
    QVERIFY(m_fixture->view->plainEvents.isEmpty());
    QVERIFY(!facade->isFileModified());
}

// The working folder holds what the package holds, once every page is read, and beside it only
// its records of the lesson file it came from: which file, and what it held.
void TestOpenRead::openWritesNothing()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString path = savedLesson(tmp.path(), 3);
    QVERIFY(!path.isEmpty());
    const QString unpacked = tmp.filePath("unpacked");
    QVERIFY(QDir().mkpath(unpacked));
    QCOMPARE(QProcess::execute("unzip", {"-q", path, "-d", unpacked}), 0);

    QVERIFY(facade->openFile(path, true, nullptr));
    QTRY_VERIFY(pagesRead());
    auto files = filesOnly(snapshot(facade->getDocPath()));
    QCOMPARE(files.remove(QStringLiteral(".lesson")), 1);
    QCOMPARE(files.remove(QStringLiteral(".lessoncontent")), 1);
    QCOMPARE(files, filesOnly(snapshot(unpacked)));
}

void TestOpenRead::leavingAPage_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("written");
    newRow("nothing done") << QString() << false;
    newRow("a stroke") << "stroke" << true;
    // Set on the page directly, as the annotation's plain colour is: no command, no mark.
    newRow("background set on the page") << "background" << true;
    newRow("renamed") << "rename" << true;
    // Written when left; the next visit reads it afresh and leaves it as unchanged as any other.
    newRow("a stroke, then visited again") << "revisit" << true;
}

// Leaving a page writes it back only when something on it changed; visiting pages rewrites
// no file.
void TestOpenRead::leavingAPage()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, edit);
    QFETCH(bool, written);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString path = savedLesson(tmp.path(), 3);
    QVERIFY(!path.isEmpty());
    QVERIFY(facade->openFile(path, true, nullptr));
    QTRY_VERIFY(pagesRead());
    const QString folder = facade->getDocPath();
    const QMap<QString, quint64> before = inodes(folder);
    QVERIFY(!before.isEmpty());
    // Pages read for their first visit are as unchanged as pages never visited.
    for (int i : {1, 2, 0})
        QCOMPARE(facade->selectPageByIndex(i), i);

    const QString pageFile = QString("page%1.svg").arg(facade->getCurPage()->getPageId());
    if (edit == "stroke" || edit == "revisit")
        m_fixture->stroke(line(QPointF(400, 100), QPointF(600, 300), 6));
    else if (edit == "background")
        facade->getCurPage()->setBgColor(QColor("#fefeff"));
    else if (edit == "rename")
        QVERIFY(facade->renamePage(0, QStringLiteral("Fractions")));
    QCOMPARE(facade->selectPageByIndex(1), 1);
    QCOMPARE(facade->selectPageByIndex(2), 2);

    QMap<QString, quint64> after = inodes(folder);
    QCOMPARE(after.value(pageFile) != before.value(pageFile), written);
    if (edit == "revisit") {
        QCOMPARE(facade->selectPageByIndex(0), 0);
        QCOMPARE(facade->selectPageByIndex(1), 1);
        QCOMPARE(inodes(folder), after);
    }
    // Whatever else changed, no other page or record file was written again.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.key() != pageFile && !it.key().endsWith(".osrec") && it.key().startsWith("page"))
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    if (!written)
        QCOMPARE(after, before);
    QVERIFY(QDir(folder + "/previews").entryList(QDir::Files).isEmpty() || written);
    QCOMPARE(facade->selectPageByIndex(0), 0);
    if (edit == "background")
        QCOMPARE(facade->getCurPage()->getBgColor(), QColor("#fefeff"));
    if (edit == "rename")
        QCOMPARE(facade->getCurPage()->getPageTitle(), QStringLiteral("Fractions"));
}

// The strip asks every page for its size: each answers without being loaded.
void TestOpenRead::pageSizesWithoutLoading()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, 1);
    IDrawDoc *doc = m_fixture->engine()->getDrawDoc();
    const QList<QSize> sizes {QSize(800, 600), QSize(1920, 1080), QSize(1024, 2000)};
    for (int i = 1; i < sizes.size(); ++i)
        doc->detachPage(doc->insertPage(i, sizes.at(i)), 7);
    const QString path = tmp.filePath("sizes.kvd");
    QCOMPARE(facade->saveFile(path, true, nullptr), 0);
    QVERIFY(facade->openFile(path, true, nullptr));
    QTRY_VERIFY(pagesRead());
    const QMap<QString, quint64> before = inodes(facade->getDocPath());
    for (int i = 0; i < sizes.size(); ++i)
        QCOMPARE(facade->getPageSize(i), sizes.at(i));
    for (int i = 1; i < sizes.size(); ++i)
        QVERIFY(!static_cast<QDrawPage *>(facade->getPageByIndex(i, false))->isContentLoaded());
    QCOMPARE(inodes(facade->getDocPath()), before);
}

void TestOpenRead::unreadPageSelected_data()
{
    QTest::addColumn<bool>("damaged");
    newRow("readable") << false;
    newRow("cannot be read") << true;
}

// A page chosen before the event loop reached it is read on the spot; one that cannot be read
// is not shown and the current page stays, but it keeps its place.
void TestOpenRead::unreadPageSelected()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(bool, damaged);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    QString path = savedLesson(tmp.path(), 3);
    QVERIFY(!path.isEmpty());
    if (damaged) {
        // The package unpacked, its last page spoiled, and packed again with the zip tool.
        const QString unpacked = tmp.filePath("unpacked");
        QVERIFY(QDir().mkpath(unpacked));
        QCOMPARE(QProcess::execute("unzip", {"-q", path, "-d", unpacked}), 0);
        const QStringList pages = QDir(unpacked).entryList({"page*.svg"}, QDir::Files, QDir::Name);
        QCOMPARE(pages.size(), 3);
        QVERIFY(writeBytes(unpacked + "/" + pages.last(), "<svg this is not"));
        path = tmp.filePath("damaged.kvd");
        QVERIFY(zipFolder(unpacked, path));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Page 3 of .* cannot be read"));
    }
    QVERIFY(facade->openFile(path, true, nullptr));
    QCOMPARE(facade->selectPageByIndex(2), damaged ? -1 : 2);
    QCOMPARE(facade->getPagesCount(), 3);
    QCOMPARE(facade->getCurPageIndex(), damaged ? 0 : 2);
    QCOMPARE(facade->getCurPage()->getGraphicsCount(), 1);
    QCOMPARE(facade->getCurPage()->getPageTitle().isEmpty(), false);
    QTRY_VERIFY(pagesRead());
    QCOMPARE(facade->getPagesCount(), 3);
    QCOMPARE(m_fixture->view->plainEvents, damaged ? QList<int>({UnreadablePagesEventType}) : QList<int>());
}

void TestOpenRead::pagingOntoAnUnreadDamagedPage_data()
{
    QTest::addColumn<int>("damaged"); // the page spoiled, from 0
    QTest::addColumn<int>("from"); // the page shown before the step
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("landed");
    newRow("next over page 2") << 1 << 0 << "next" << 2;
    newRow("previous over page 2") << 1 << 2 << "previous" << 0;
    newRow("last, which is damaged") << 2 << 0 << "last" << 1;
    newRow("next onto the damaged last page") << 2 << 1 << "next" << 1;
}

// Right after the open, before the event loop has read the others, a step onto a page that
// cannot be read goes on to the next page that can; with none left, the page stays.
void TestOpenRead::pagingOntoAnUnreadDamagedPage()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(int, damaged);
    QFETCH(int, from);
    QFETCH(QString, step);
    QFETCH(int, landed);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString saved = savedLesson(tmp.path(), 3);
    QVERIFY(!saved.isEmpty());
    const QString path = repacked(saved, [damaged](const QString &folder) {
        const QStringList pages = QDir(folder).entryList({"page*.svg"}, QDir::Files, QDir::Name);
        return pages.size() == 3 && writeBytes(folder + "/" + pages.at(damaged), "<svg this is not");
    });
    QVERIFY(!path.isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QString("Page %1 of .* cannot be read").arg(damaged + 1)));
    QVERIFY(facade->openFile(path, true, nullptr));
    if (from != 0)
        QCOMPARE(facade->selectPageByIndex(from), from);
    // Not read yet: only the step finds out that it cannot be.
    QVERIFY(static_cast<QDrawPage *>(facade->getPageByIndex(damaged, false))->isUnread());
    int answer = -1;
    if (step == "next")
        answer = facade->selectNextPage();
    else if (step == "previous")
        answer = facade->selectPrevPage();
    else if (step == "first")
        answer = facade->selectFirstPage();
    else
        answer = facade->selectLastPage();
    QCOMPARE(answer, landed);
    QCOMPARE(facade->getCurPageIndex(), landed);
    QCOMPARE(facade->getCurPage(), facade->getPageByIndex(landed, false));
    QCOMPARE(facade->getCurPage()->getGraphicsCount(), 1);
    QVERIFY(!pagesRead());
    // It keeps its place, and the view hears of it once.
    QTRY_VERIFY(pagesRead());
    QCOMPARE(facade->getPagesCount(), 3);
    QCOMPARE(facade->getCurPageIndex(), landed);
    QCOMPARE(m_fixture->view->plainEvents, QList<int>({UnreadablePagesEventType}));
}

// The page files of the package being shown are unpacked one by one: a page whose packed bytes
// are damaged cannot be read but keeps its place, where unpacking the whole package at once
// would refuse it all. No save can carry its bytes, so none is made while it is there: the
// teacher is told so, by page, and once it is deleted the rest saves.
void TestOpenRead::damagedPageEntry()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString path = savedLesson(tmp.path(), 3);
    QVERIFY(!path.isEmpty());
    QVERIFY(damageEntry(path, "page2.svg"));
    const QByteArray bytes = fileBytes(path);

    QTest::ignoreMessage(QtWarningMsg, "page2.svg cannot be unpacked from the document.");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Page 3 of .* cannot be read"));
    QVERIFY(facade->openFile(path, true, nullptr));
    QTRY_VERIFY(pagesRead());
    QCOMPARE(facade->getPagesCount(), 3);
    QCOMPARE(facade->getPageByIndex(1, false)->getPageTitle(), QStringLiteral("Title 1"));
    QCOMPARE(facade->selectPageByIndex(2), -1);
    QCOMPARE(m_fixture->view->plainEvents, QList<int>({UnreadablePagesEventType}));
    QCOMPARE(m_fixture->view->unreadablePages, QList<int>({3}));
    QCOMPARE(m_fixture->view->unsavablePages, QList<int>({3}));

    const QString copy = tmp.filePath("copy.kvd");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Page \\d+ cannot be saved"));
    QCOMPARE(facade->saveFile(copy, true, nullptr), int(IDrawFacade::SaveUnsavablePages));
    QCOMPARE(facade->unsavablePages(), QList<int>({3}));
    QVERIFY(!QFileInfo::exists(copy));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Page \\d+ cannot be saved"));
    QCOMPARE(facade->saveFile(path, true, nullptr), int(IDrawFacade::SaveUnsavablePages));
    QCOMPARE(fileBytes(path), bytes);
    QVERIFY(facade->deletePage(2));
    QCOMPARE(facade->unsavablePages(), QList<int>());
    QCOMPARE(facade->saveFile(copy, true, nullptr), 0);
    QVERIFY(m_fixture->openAllRead(copy));
    QCOMPARE(facade->getPagesCount(), 2);
    QCOMPARE(facade->getPageByIndex(1, false)->getPageTitle(), QStringLiteral("Title 1"));
}

// The same damaged page after the open had finished, an auto-save and a crash: the restore still
// knows that no copy of the page is left, tells the teacher so, and no save is made without it.
void TestOpenRead::damagedPageEntryAfterACrash()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString path = savedLesson(tmp.path(), 3);
    QVERIFY(!path.isEmpty());
    QVERIFY(damageEntry(path, "page2.svg"));
    const QByteArray bytes = fileBytes(path);
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QVERIFY(facade->openFile(path, true, nullptr));
    QTRY_VERIFY(pagesRead());
    const QString page = facade->getDocPath() + QString("/page%1.svg").arg(facade->getCurPage()->getPageId());
    const QByteArray before = fileBytes(page);
    facade->selectPen(QStringLiteral("normalpen"));
    m_fixture->stroke(line(QPointF(100, 400), QPointF(300, 500), 6));
    m_fixture->view->autoSaves.clear();
    facade->autoSaveDocFile();
    // Written by a worker thread, which may still be writing the page's other files when the
    // page itself has changed: the crash comes once the whole write has been told.
    QTRY_COMPARE(m_fixture->view->autoSaves.size(), 1);
    QVERIFY(m_fixture->view->autoSaves.constFirst().first);
    QVERIFY(fileBytes(page) != before);
    const QString left = karveloTempRoot() + "left";
    QVERIFY(copyTree(facade->getDocPath(), left));
    // The open had finished: nothing is left to take from the lesson file.
    QFile::remove(left + "/.unpacking");
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);

    m_fixture->view->unreadablePages.clear();
    m_fixture->view->unsavablePages.clear();
    facade->openDoc(left, true, nullptr);
    QCOMPARE(QDir::cleanPath(facade->getDocPath()), QDir::cleanPath(left));
    QTRY_VERIFY(pagesRead());
    QCOMPARE(m_fixture->view->unreadablePages, QList<int>({3}));
    QCOMPARE(m_fixture->view->unsavablePages, QList<int>({3}));
    const int saved = facade->saveFile(path, true, nullptr);
    qInstallMessageHandler(previous);
    QCOMPARE(saved, int(IDrawFacade::SaveUnsavablePages));
    QCOMPARE(fileBytes(path), bytes);
}

void TestOpenRead::damagedPageKeptBySaves_data()
{
    QTest::addColumn<QString>("kind");
    newRow("not XML") << "not XML";
    newRow("not a page") << "not a page";
    newRow("cut short") << "cut short";
    newRow("no title") << "no title";
    newRow("bad number") << "bad number";
    newRow("missing file") << "missing file";
    newRow("no size") << "no size";
    newRow("empty file") << "empty file";
    newRow("not XML, no record kept for it") << "no record";
}

// A page that cannot be read keeps its place: the count and the numbers stay, paging steps over
// it, the view hears of it once, and Save As as well as a save over the original carry its
// bytes into the package as they were; a page whose file the lesson file lacks has none to carry,
// and both fail and name it.
void TestOpenRead::damagedPageKeptBySaves()
{
    QFETCH(QString, kind);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString saved = savedLesson(tmp.path(), 3);
    QVERIFY(!saved.isEmpty());
    QString name;
    QByteArray damagedBytes;
    const QString path = repacked(saved, [&](const QString &folder) {
        const QStringList pages = QDir(folder).entryList({"page*.svg"}, QDir::Files, QDir::Name);
        if (pages.size() != 3)
            return false;
        name = pages.at(1);
        const QString file = folder + "/" + name;
        QByteArray bytes = fileBytes(file);
        if (kind == "missing file")
            return QFile::remove(file);
        // The lesson keeps no record for the page: neither a file nor a line in its list.
        if (kind == "no record") {
            const QString record = QString(name).replace(".svg", ".osrec");
            QString manifest = QString::fromUtf8(fileBytes(folder + "/manifest.xml"));
            const QRegularExpression listed(
                "<file\\s+href=\"" + QRegularExpression::escape(record) + "\"\\s*(/>|>\\s*</file>)");
            if (!manifest.contains(listed) || !QFile::remove(folder + "/" + record)
                || !writeBytes(folder + "/manifest.xml", manifest.remove(listed).toUtf8()))
                return false;
        }
        if (kind == "not XML" || kind == "no record")
            bytes = "<svg this is not";
        else if (kind == "not a page")
            bytes = "<?xml version=\"1.0\"?><html><body/></html>";
        else if (kind == "cut short")
            bytes.truncate(bytes.size() / 2);
        else if (kind == "no title")
            bytes = QString::fromUtf8(bytes).remove(QRegularExpression("<title>[^<]*</title>")).toUtf8();
        else if (kind == "bad number")
            bytes = QString::fromUtf8(bytes).replace(QRegularExpression("width=\"\\d+\""), "width=\"8x0\"").toUtf8();
        else if (kind == "empty file")
            bytes.clear();
        else if (kind == "no size")
            bytes = QString::fromUtf8(bytes).replace(QRegularExpression("width=\"\\d+\""), "width=\"0\"").toUtf8();
        if (bytes == fileBytes(file))
            return false;
        damagedBytes = bytes;
        return writeBytes(file, bytes);
    });
    QVERIFY(!path.isEmpty());
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const bool opened = facade->openFile(path, true, nullptr);
    qInstallMessageHandler(previous);
    QVERIFY(opened);
    QTRY_VERIFY(pagesRead());
    QCOMPARE(facade->getPagesCount(), 3);
    QCOMPARE(facade->selectPageByIndex(1), -1);
    QCOMPARE(facade->selectPageByIndex(2), 2);
    QCOMPARE(facade->selectPrevPage(), 0);
    QCOMPARE(facade->selectNextPage(), 2);
    QCOMPARE(facade->getPagesCount(), 3);
    QCOMPARE(m_fixture->view->plainEvents, QList<int>({UnreadablePagesEventType}));
    const QStringList titles {facade->getPageByIndex(0, false)->getPageTitle(), QStringLiteral("Title 2")};
    // Drawn on, so that the saves have something of their own to write.
    m_fixture->stroke(line(QPointF(100, 100), QPointF(300, 200), 6));

    const QByteArray damagedHash = QCryptographicHash::hash(damagedBytes, QCryptographicHash::Sha1);
    const QMap<QString, QByteArray> original = packageFiles(path);
    const QString copy = tmp.filePath("copy.kvd");
    for (const QString &target : {copy, path}) {
        // A page whose file the lesson file lacks has no bytes to carry: no save is made without it.
        if (kind == "missing file") {
            const QByteArray before = fileBytes(target);
            QCOMPARE(facade->saveFile(target, true, nullptr), int(IDrawFacade::SaveUnsavablePages));
            QCOMPARE(facade->unsavablePages(), QList<int>({2}));
            QCOMPARE(fileBytes(target), before);
            continue;
        }
        QCOMPARE(facade->saveFile(target, true, nullptr), 0);
        const QMap<QString, QByteArray> files = packageFiles(target);
        QCOMPARE(files.contains(name), kind != "missing file");
        if (kind != "missing file")
            QCOMPARE(files.value(name), damagedHash);
        // The record of the page goes along as it was.
        const QString record = QString(name).replace(".svg", ".osrec");
        QCOMPARE(files.value(record), original.value(record));
        QVERIFY(fileBytes(target).size() > 0);
    }
    // Opened again, the saved package has the three pages in their order, the damaged one second.
    QVERIFY(facade->newFile(QSize(800, 600)) == 0);
    m_fixture->view->plainEvents.clear();
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const bool reopened = m_fixture->openAllRead(path);
    qInstallMessageHandler(previous);
    QVERIFY(reopened);
    QCOMPARE(facade->getPagesCount(), 3);
    QCOMPARE(facade->getPageByIndex(0, false)->getPageTitle(), titles.at(0));
    QCOMPARE(facade->getPageByIndex(2, false)->getPageTitle(), titles.at(1));
    QCOMPARE(m_fixture->view->plainEvents, QList<int>({UnreadablePagesEventType}));
}

// An unreadable page goes into a save as its bytes; when they cannot be read either (a link stands
// where its file was, which fails even for root), the save changes nothing and names the page as
// one no save can carry.
void TestOpenRead::unreadablePageThatCannotBeCarried()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString saved = savedLesson(tmp.path(), 3);
    QVERIFY(!saved.isEmpty());
    QString name;
    const QString path = repacked(saved, [&](const QString &folder) {
        const QStringList pages = QDir(folder).entryList({"page*.svg"}, QDir::Files, QDir::Name);
        name = pages.value(1);
        return pages.size() == 3 && writeBytes(folder + "/" + name, "<svg this is not");
    });
    QVERIFY(!path.isEmpty());
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const bool opened = m_fixture->openAllRead(path);
    QVERIFY(opened);
    m_fixture->stroke(line(QPointF(100, 100), QPointF(300, 200), 6));
    const QString file = facade->getDocPath() + "/" + name;
    const QString elsewhere = tmp.filePath("elsewhere.svg");
    QVERIFY(QFile::rename(file, elsewhere));
    QVERIFY(QFile::link(elsewhere, file));
    const QByteArray before = fileBytes(path);
    const QString copy = tmp.filePath("copy.kvd");
    const int overOriginal = facade->saveFile(path, true, nullptr);
    const int underAnotherName = facade->saveFile(copy, true, nullptr);
    qInstallMessageHandler(previous);
    QCOMPARE(overOriginal, int(IDrawFacade::SaveUnsavablePages));
    QCOMPARE(underAnotherName, int(IDrawFacade::SaveUnsavablePages));
    QCOMPARE(facade->unsavablePages(), QList<int>({2}));
    QCOMPARE(fileBytes(path), before);
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(facade->isFileModified());
}

void TestOpenRead::crashDuringOpenThenRestore_data()
{
    QTest::addColumn<int>("titled");
    // What becomes of the package before the restart: "kept", "gone", or "replaced" by another
    // version of the lesson; "link gone": it was opened through a link, which is gone.
    QTest::addColumn<QString>("package");
    // The pages from this position on were not unpacked yet when the process died; -1: all were.
    QTest::addColumn<int>("cutFrom");
    // Once every page was read, the lesson was saved over its file before the drawing.
    QTest::addColumn<bool>("savedOver");
    newRow("as the open returns") << 0 << "kept" << -1 << false;
    newRow("while pages are read") << 3 << "kept" << -1 << false;
    newRow("once all are read") << -1 << "kept" << -1 << false;
    // The pages before the cut were read, so that their files are certainly there.
    newRow("pages still packed") << 6 << "kept" << 7 << false;
    newRow("pages still packed, package gone") << 6 << "gone" << 7 << false;
    newRow("pages still packed, another version in its place") << 6 << "replaced" << 7 << false;
    newRow("pages still packed, opened through a link that is gone") << 6 << "link gone" << 7 << false;
    // Every page was visited, so every file is there, and the open's mark still is.
    newRow("every page unpacked, another version in its place") << 11 << "replaced" << -1 << false;
    newRow("every page unpacked, package gone") << 11 << "gone" << -1 << false;
    // The open had finished: its mark is gone, the folder's record of the lesson file stays.
    newRow("once all are read, another version in its place") << -1 << "replaced" << -1 << false;
    newRow("once all are read, package gone") << -1 << "gone" << -1 << false;
    // A save of the program's own is not a change: the file is compared with what it wrote.
    newRow("saved over once all are read") << -1 << "kept" << -1 << true;
    newRow("saved over once all are read, another version in its place") << -1 << "replaced" << -1 << true;
}

// A child process opens the lesson, draws on the first page, lets the auto-save write it and is
// killed at a point of the open; the restore of the working folder it leaves brings back every
// page, the auto-saved one as drawn, or names those it could not restore. Pages are only ever
// taken from the package the open read, never from another version in its place, and the teacher
// is told whenever the lesson file is no longer the one last opened or saved.
void TestOpenRead::crashDuringOpenThenRestore()
{
    QFETCH(int, titled);
    QFETCH(QString, package);
    QFETCH(int, cutFrom);
    QFETCH(bool, savedOver);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString path = savedLesson(tmp.path(), 12);
    QVERIFY(!path.isEmpty());
    QVERIFY(m_fixture->openAllRead(path));
    QStringList titles;
    for (int i = 0; i < facade->getPagesCount(); ++i)
        titles << facade->getPageByIndex(i, false)->getPageTitle();
    QCOMPARE(titles.size(), 12);
    const int graphics = m_fixture->graphics();
    // The other version: each page renamed.
    for (int i = 0; i < 12; ++i)
        QVERIFY(facade->renamePage(i, QStringLiteral("Other %1").arg(i)));
    const QString other = tmp.filePath("other.kvd");
    QCOMPARE(facade->saveFile(other, true, nullptr), 0);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);

    const QString link = tmp.filePath("link.kvd");
    if (package == "link gone")
        QVERIFY(QFile::link(path, link));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OPENREAD_CHILD_OPEN", package == "link gone" ? link : path);
    env.insert("OPENREAD_CHILD_TITLED", QString::number(titled));
    env.insert("OPENREAD_CHILD_SAVE", savedOver ? "1" : "0");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QString folder = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
    // The mark is the open's own, there until every page was read.
    QCOMPARE(QFileInfo::exists(folder + "/.unpacking"), titled >= 0);
    if (cutFrom > 0) {
        // The state of a folder whose unpacking was cut short, made certain: the later pages'
        // files are not there.
        for (int id = cutFrom - 1; id < 12; ++id)
            for (const char *suffix : {".svg", ".osrec"})
                QFile::remove(folder + "/page" + QString::number(id) + suffix);
    }
    if (package == "link gone")
        QVERIFY(QFile::remove(link));
    else if (package != "kept")
        QVERIFY(QFile::remove(path));
    if (package == "replaced")
        QVERIFY(QFile::rename(other, path));

    m_fixture->view->plainEvents.clear();
    m_fixture->view->unreadablePages.clear();
    m_fixture->view->changedSinceOpenPages.clear();
    m_fixture->view->lessonFileChanged = false;
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    facade->openDoc(folder, true, nullptr);
    qInstallMessageHandler(previous);
    QCOMPARE(QDir::cleanPath(facade->getDocPath()), QDir::cleanPath(folder));
    QCOMPARE(facade->getPagesCount(), 12);
    const QList<int> missing = m_fixture->view->unreadablePages;
    // The teacher is told whenever the lesson file is no longer the one opened, also when every
    // page came back.
    const bool changed = package == "gone" || package == "replaced";
    QCOMPARE(m_fixture->view->lessonFileChanged, changed);
    QCOMPARE(m_fixture->view->plainEvents.isEmpty(), missing.isEmpty() && !changed);
    // The mark goes once the folder holds every file of its lesson.
    QCOMPARE(QFileInfo::exists(folder + "/.unpacking"), !missing.isEmpty());
    if (package == "kept" || package == "link gone" || cutFrom < 0)
        QCOMPARE(missing, QList<int>());
    else
        QCOMPARE(missing, QList<int>({7, 8, 9, 10, 11, 12}));
    // Not damaged: still in the lesson file, which is gone or another version now.
    QCOMPARE(m_fixture->view->changedSinceOpenPages, missing);
    for (int i = 0; i < 12; ++i) {
        if (missing.contains(i + 1))
            continue;
        IDrawPage *page = facade->getPageByIndex(i, false);
        QCOMPARE(page->getPageTitle(), titles.at(i));
    }
    QCOMPARE(facade->getCurPageIndex(), 0);
    QCOMPARE(m_fixture->graphics(), graphics + 1);
}

namespace {

// The child of crashDuringOpenThenRestore: opens the lesson and reads `titled` pages after the
// first by going to each (-1: all are read from the event loop, which ends the unpacking), and
// with save saves the lesson over its file; then draws on the first page, has the auto-save write it, names its working
// folder and dies. Until it dies the event loop does not run again, so the pages not read yet stay as the open left
// them, and so does the folder's mark.
int openAndDie(const QString &path, int titled, bool save)
{
    EngineFixture fixture;
    QString error;
    if (!fixture.open(&error) || fixture.facade->newFile(QSize(800, 600)) != 0)
        return 1;
    fixture.observer->records.clear();
    if (!fixture.facade->openFile(path, true, nullptr))
        return 2;
    const auto allRead = [&] {
        for (const EventRecorder::Record &r : std::as_const(fixture.observer->records))
            if (r.subType == QPageObserverEvent::PagesRead)
                return true;
        return false;
    };
    const QDeadlineTimer deadline(30000);
    while (titled < 0 && !allRead() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (int i = 1; i <= titled; ++i)
        if (fixture.facade->selectPageByIndex(i) != i)
            return 4;
    if (fixture.facade->selectPageByIndex(0) != 0)
        return 4;
    if (save && fixture.facade->saveFile(QString(), true, nullptr) != 0)
        return 5;
    const QString page
        = fixture.facade->getDocPath() + QString("/page%1.svg").arg(fixture.facade->getCurPage()->getPageId());
    const QByteArray before = fileBytes(page);
    fixture.facade->selectPen(QStringLiteral("normalpen"));
    fixture.stroke(line(QPointF(100, 400), QPointF(300, 500), 6));
    fixture.facade->autoSaveDocFile();
    // Written by a worker thread: the crash comes once the page is in the folder.
    const QDeadlineTimer written(30000);
    while (fileBytes(page) == before && !written.hasExpired())
        QThread::msleep(2);
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    out.write(fixture.facade->getDocPath().toUtf8() + "\n");
    out.flush();
    ::raise(SIGKILL);
    return 3;
}

} // namespace

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("OPENREAD_CHILD_OPEN"))
        return openAndDie(qEnvironmentVariable("OPENREAD_CHILD_OPEN"),
            qEnvironmentVariableIntValue("OPENREAD_CHILD_TITLED"), qEnvironmentVariableIntValue("OPENREAD_CHILD_SAVE"));
    TestOpenRead test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_openread.moc"
