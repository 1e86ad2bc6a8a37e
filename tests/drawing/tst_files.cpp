// Documents through the loaded drawing plug-in with the real object, command, package, zip and
// options plug-ins: saving as a package and opening it again, the events of an open, failed
// saves that must lose nothing, damaged packages, restoring working folders, the auto-save and
// files registered for the flood fill.
#include "enginefixture.h"
#include "filesfixture.h"
#include "fillblockfile.h"
#include "pathguard.h"
#include "privateappfolder.h"
#include "shardrows.h"
#include "tagresourceitem.h"
#include "temproot.h"
#include "zipfolder.h"

#include <QApplication>
#include <QProgressDialog>
#include <QtTest>

#include <sys/stat.h>

using namespace FilesFixture;

namespace {

// Stored coordinates are rounded, so an edge pixel of a stroke may come back a shade lighter or
// darker; a lost or moved stroke changes far more.
bool nearlySame(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > 16 || qAbs(qGreen(p) - qGreen(q)) > 16 || qAbs(qBlue(p) - qBlue(q)) > 16)
                return false;
        }
    return true;
}

} // namespace

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveAndOpenRoundTrip();
    void openWithoutShowing();
    void openFailures_data();
    void openFailures();
    void openDamagedPage_data();
    void openDamagedPage();
    void saveFailures_data();
    void saveFailures();
    void saveThroughALink_data();
    void saveThroughALink();
    void restoreFolder_data();
    void restoreFolder();
    void restoreUnreadableManifest();
    void autoSave_data();
    void autoSave();
    void registerFillBlock_data();
    void registerFillBlock();
    void floodFillKeepsItsLineFile();

private:
    // A document of `pages` pages saved as lesson.kvd in `folder` and opened from there, so that
    // its working folder holds every page; answers once every page is read.
    QString openedLesson(const QString &folder, int pages);
    EngineFixture *m_fixture = nullptr;
};

void TestFiles::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestFiles::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

QString TestFiles::openedLesson(const QString &folder, int pages)
{
    makePages(*m_fixture, pages);
    const QString path = folder + "/lesson.kvd";
    if (m_fixture->facade->saveFile(path, true, nullptr) != 0 || !m_fixture->facade->openFile(path, true, nullptr))
        return QString();
    // The working folder is complete once every page is read.
    const auto pagesRead = [this] {
        for (const EventRecorder::Record &r : std::as_const(m_fixture->observer->records))
            if (r.subType == QPageObserverEvent::PagesRead)
                return true;
        return false;
    };
    return QTest::qWaitFor(pagesRead) ? path : QString();
}

void TestFiles::saveAndOpenRoundTrip()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, 3);
    QVERIFY(facade->isFileModified());
    QVERIFY(facade->isFileUntitle());
    const QList<PageState> before = pageStates(*m_fixture);
    QCOMPARE(before.size(), 3);
    QCOMPARE(before.at(0).graphics, 1);

    const QString path = tmp.filePath("lesson.kvd");
    QCOMPARE(facade->saveFile(path, true, nullptr), 0);
    QVERIFY(!facade->isFileModified());
    QCOMPARE(facade->getFilePathName(), path);
    QVERIFY(!facade->isFileUntitle());

    // A new document in between, so that nothing of the saved one is still in memory.
    QCOMPARE(facade->newFile(QSize(640, 480)), 0);
    QCOMPARE(facade->getPagesCount(), 1);
    m_fixture->observer->records.clear();
    m_fixture->view->records.clear();

    QVERIFY(facade->openFile(path, true, nullptr));
    QCOMPARE(m_fixture->observer->subTypes(), QList<int>({1, 2, 2, 2, 5}));
    QList<int> values;
    for (const EventRecorder::Record &r : std::as_const(m_fixture->observer->records))
        values.append(r.value);
    QCOMPARE(values, QList<int>({0, 0, 1, 2, 0}));
    QCOMPARE(m_fixture->view->subTypes(), QList<int>({6}));
    QCOMPARE(m_fixture->view->records.first().color, QColor(Qt::white));
    QVERIFY(m_fixture->view->plainEvents.isEmpty());

    QCOMPARE(facade->getCurPageIndex(), 0);
    QVERIFY(facade->getCurPage());
    QCOMPARE(facade->getFilePathName(), path);
    QVERIFY(!facade->isFileModified());
    QCOMPARE(m_fixture->view->size(), QSize(800, 600));
    const QList<PageState> after = pageStates(*m_fixture);
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        QCOMPARE(after.at(i).title, before.at(i).title);
        QCOMPARE(after.at(i).graphics, before.at(i).graphics);
        QVERIFY2(
            nearlySame(after.at(i).image, before.at(i).image), qPrintable(QString("page %1 draws differently").arg(i)));
    }
    QVERIFY(nearlySame(m_fixture->backImage(), before.at(0).image));
}

void TestFiles::openWithoutShowing()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    makePages(*m_fixture, 2);
    const QString path = tmp.filePath("lesson.kvd");
    QCOMPARE(m_fixture->facade->saveFile(path, true, nullptr), 0);
    m_fixture->observer->records.clear();
    m_fixture->view->records.clear();
    QVERIFY(m_fixture->facade->openFile(path, false, nullptr));
    QCOMPARE(m_fixture->observer->subTypes(), QList<int>({1}));
    QVERIFY(m_fixture->view->records.isEmpty());
    QVERIFY(!m_fixture->facade->getCurPage());
    QCOMPARE(m_fixture->facade->getCurPageIndex(), -1);
    QCOMPARE(m_fixture->facade->getPagesCount(), 2);
}

void TestFiles::openFailures_data()
{
    QTest::addColumn<QString>("name");
    // The package's entries, name then contents; "" alone stands for a file of no bytes, and no
    // entry at all for no file.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("contents"); // the file's bytes when it is no zip
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("keepsDocument");
    QTest::addColumn<bool>("damaged"); // the view hears that the file is there but unreadable
    const QStringList none;
    const QStringList noManifest {"page0.svg", "<svg/>", "previews/readme.txt", "no page list"};
    newRow("empty path") << QString() << none << QByteArray() << true << true << false;
    newRow("missing file") << "missing.kvd" << none << QByteArray() << true << false << false;
    newRow("not a zip") << "broken.kvd" << none << QByteArray("not a zip\n") << true << false << true;
    newRow("empty file") << "empty.kvd" << QStringList {""} << QByteArray() << true << false << true;
    newRow("zip without a page list") << "nolist.kvd" << noManifest << QByteArray() << true << false << true;
    newRow("zip without a page list, read unshown")
        << "nolist.kvd" << noManifest << QByteArray() << false << false << true;
}

// An open that cannot start leaves the document as it was; one that fails later leaves a new
// untitled document that can be drawn on. A file that is there but gives no page is reported to
// the view as damaged, once; a missing one is the caller's to tell.
void TestFiles::openFailures()
{
    QFETCH(QString, name);
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, contents);
    QFETCH(bool, show);
    QFETCH(bool, keepsDocument);
    QFETCH(bool, damaged);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, 2);
    const QString saved = tmp.filePath("lesson.kvd");
    QCOMPARE(facade->saveFile(saved, true, nullptr), 0);
    IDrawPage *page = facade->getCurPage();

    const QString path = name.isEmpty() ? QString() : tmp.filePath(name);
    if (!contents.isEmpty() || entries == QStringList {""}) {
        QVERIFY(writeBytes(path, contents));
    } else if (!entries.isEmpty()) {
        // Packed with the zip tool, as a package from elsewhere would be.
        const QString folder = tmp.filePath("entries");
        for (int i = 0; i + 1 < entries.size(); i += 2) {
            QVERIFY(QDir().mkpath(QFileInfo(folder + '/' + entries.at(i)).absolutePath()));
            QVERIFY(writeBytes(folder + '/' + entries.at(i), entries.at(i + 1).toUtf8()));
        }
        QVERIFY(zipFolder(folder, path));
    }
    const QByteArray bytes = fileBytes(path);
    m_fixture->view->plainEvents.clear();
    QVERIFY(!facade->openFile(path, show, nullptr));
    QCOMPARE(m_fixture->view->plainEvents, damaged ? QList<int>({DamagedFileEventType}) : QList<int>());
    QCOMPARE(fileBytes(path), bytes);
    if (keepsDocument) {
        QCOMPARE(facade->getCurPage(), page);
        QCOMPARE(facade->getFilePathName(), saved);
        QCOMPARE(facade->getPagesCount(), 2);
        return;
    }
    QVERIFY(facade->isFileUntitle());
    QVERIFY(!facade->isFileModified());
    QCOMPARE(facade->getPagesCount(), 1);
    QVERIFY(facade->getCurPage());
    QCOMPARE(m_fixture->graphics(), 0);
    m_fixture->stroke(line(QPointF(20, 20), QPointF(120, 90), 5));
    QCOMPARE(m_fixture->graphics(), 1);
}

void TestFiles::openDamagedPage_data()
{
    QTest::addColumn<QList<int>>("damaged");
    QTest::addColumn<bool>("opens"); // false: the package is refused as a whole
    newRow("second page") << QList<int>({1}) << true;
    newRow("first page") << QList<int>({0}) << true;
    newRow("every page") << QList<int>({0, 1, 2}) << false;
}

// A page that cannot be read keeps its place, untitled, and the view is told once; the first page
// that reads is shown. A package none of whose pages reads is refused and replaced by a new
// document. The file itself is never touched.
void TestFiles::openDamagedPage()
{
    QFETCH(QList<int>, damaged);
    QFETCH(bool, opens);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString lesson = openedLesson(tmp.path(), 3);
    QVERIFY(!lesson.isEmpty());
    IDrawDoc *doc = m_fixture->engine()->getDrawDoc();
    QStringList titles;
    for (int i = 0; i < 3; ++i)
        titles.append(doc->getPageByIndex(i, false)->getPageTitle());

    // The package unpacked, pages spoiled, and packed again with the zip tool.
    const QString unpacked = tmp.filePath("unpacked");
    QVERIFY(copyTree(facade->getDocPath(), unpacked));
    for (int index : damaged) {
        const int id = doc->getPageByIndex(index, false)->getPageId();
        QVERIFY(writeBytes(unpacked + QString("/page%1.svg").arg(id), "<svg this is not"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QString("Page %1 of .* cannot be read").arg(index + 1)));
    }
    const QString damagedPath = tmp.filePath("damaged.kvd");
    QVERIFY(zipFolder(unpacked, damagedPath));
    const QByteArray damagedBytes = fileBytes(damagedPath);

    m_fixture->view->plainEvents.clear();
    const bool opened = facade->openFile(damagedPath, true, nullptr);
    QCOMPARE(opened, opens);
    QTRY_COMPARE(
        m_fixture->view->plainEvents, QList<int>({opened ? int(UnreadablePagesEventType) : int(DamagedFileEventType)}));
    if (opened) {
        QCOMPARE(facade->getPagesCount(), 3);
        for (int index : damaged)
            titles[index].clear();
        for (int i = 0; i < 3; ++i)
            QTRY_COMPARE(doc->getPageByIndex(i, false)->getPageTitle(), titles.at(i));
        QCOMPARE(facade->getFilePathName(), damagedPath);
        // The document saves and opens again with every page in its place.
        QCOMPARE(facade->saveFile(tmp.filePath("rescued.kvd"), true, nullptr), 0);
        for (int index : damaged)
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QString("Page %1 of .* cannot be read").arg(index + 1)));
        QVERIFY(m_fixture->openAllRead(tmp.filePath("rescued.kvd")));
        QCOMPARE(facade->getPagesCount(), 3);
    } else {
        QVERIFY(facade->isFileUntitle());
        QCOMPARE(facade->getPagesCount(), 1);
    }
    QVERIFY(facade->getCurPage());
    m_fixture->stroke(line(QPointF(20, 20), QPointF(120, 90), 5));
    QCOMPARE(m_fixture->graphics(), opened ? 2 : 1);
    QCOMPARE(fileBytes(damagedPath), damagedBytes);
}

void TestFiles::saveFailures_data()
{
    QTest::addColumn<bool>("pdfDocument");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("withoutPdfPlugin");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("flaggedPage");
    newRow("package whose folder is a file") << false << "blocker/lesson.kvd" << false << false << false;
    newRow("package over a folder") << false << "folder.kvd" << false << false << false;
    // A page flagged deleted still counts, but has no position to be written from.
    newRow("package with a page flagged deleted") << false << "other.kvd" << false << false << true;
    newRow("PDF whose folder is a file") << false << "blocker/lesson.pdf" << false << false << false;
    newRow("PDF without the pdf plug-in") << false << "lesson.pdf" << true << false << false;
    // Opened from a PDF there is no package yet: a save with no name is refused, never an export.
    newRow("document named after a PDF, saved with no name") << true << "" << false << false << false;
}

// Every failed save answers -1, keeps the document modified under its old name and leaves the
// file it was last saved to byte for byte.
void TestFiles::saveFailures()
{
    QFETCH(bool, pdfDocument);
    QFETCH(QString, target);
    QFETCH(bool, withoutPdfPlugin);
    QFETCH(bool, cancel);
    QFETCH(bool, flaggedPage);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, flaggedPage ? 3 : 2);
    QString old = tmp.filePath("lesson.kvd");
    QCOMPARE(facade->saveFile(old, true, nullptr), 0);
    if (pdfDocument) {
        old = tmp.filePath("lesson.pdf");
        QCOMPARE(facade->saveFile(old, true, nullptr), 0);
        // As an open of that PDF leaves it: the document is named after the PDF.
        m_fixture->doc()->setFilePathName(old);
    }
    QCOMPARE(facade->getFilePathName(), old);
    m_fixture->stroke(line(QPointF(400, 100), QPointF(600, 300), 6));
    QVERIFY(facade->isFileModified());
    if (flaggedPage)
        QVERIFY(m_fixture->engine()->getDrawDoc()->deletePageByIndex(2));
    QVERIFY(writeBytes(tmp.filePath("blocker"), "a file, not a folder"));
    QVERIFY(QDir(tmp.path()).mkdir("folder.kvd"));
    const QByteArray oldBytes = fileBytes(old);
    QVERIFY(!oldBytes.isEmpty());
    const QMap<QString, QByteArray> folderBefore = snapshot(tmp.path());

    PdfPluginAway *away = withoutPdfPlugin ? new PdfPluginAway : nullptr;
    if (away)
        QVERIFY(away->moved());
    QProgressDialog progress;
    if (cancel)
        progress.cancel();
    const QString path = target.isEmpty() ? QString() : tmp.filePath(target);
    const int result = facade->saveFile(path, true, cancel ? &progress : nullptr);
    delete away;

    // A target whose folder cannot take the new file is named as such.
    QVERIFY2(result == -1 || result == IDrawFacade::SaveTargetFailed, qPrintable(QString::number(result)));
    QVERIFY(facade->isFileModified());
    QCOMPARE(facade->getFilePathName(), old);
    QCOMPARE(fileBytes(old), oldBytes);
    // Nothing was left behind: no half-written target, no temporary file.
    QCOMPARE(snapshot(tmp.path()), folderBefore);
    if (flaggedPage)
        return;
    // The document still saves where it can.
    QCOMPARE(facade->saveFile(tmp.filePath("rescued.kvd"), true, nullptr), 0);
    QVERIFY(!facade->isFileModified());
}

void TestFiles::saveThroughALink_data()
{
    // An empty name saves to the document's own name, as Ctrl+S does.
    QTest::addColumn<bool>("ownName");
    newRow("to its own name") << true;
    newRow("under the link's name typed") << false;
}

// A lesson opened through a link (lessons/L.kvd -> ../shared/real.kvd): a save to its own name
// writes the file the link led to, which keeps its mode, and the link stays; the working folder's
// record of the lesson file follows the file written. A name typed for a save replaces whatever
// is there, a link included, and the file it led to keeps its bytes.
void TestFiles::saveThroughALink()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(bool, ownName);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    QVERIFY(QDir().mkpath(tmp.filePath("shared")) && QDir().mkpath(tmp.filePath("lessons")));
    const QString real = tmp.filePath("shared/real.kvd");
    const QString link = tmp.filePath("lessons/L.kvd");
    makePages(*m_fixture, 2);
    QCOMPARE(facade->saveFile(real, true, nullptr), 0);
    QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    QVERIFY(QFile::link(QStringLiteral("../shared/real.kvd"), link));
    const QByteArray oldBytes = fileBytes(real);

    QCOMPARE(facade->newFile(QSize(640, 480)), 0);
    QVERIFY(facade->openFile(link, true, nullptr));
    QCOMPARE(facade->getFilePathName(), link);
    const int strokes = facade->getCurPage()->getGraphicsCount();
    m_fixture->stroke(line(QPointF(400, 100), QPointF(600, 300), 6));
    const QString record = facade->getDocPath() + "/.lesson";
    QCOMPARE(facade->saveFile(ownName ? QString() : link, true, nullptr), 0);
    QVERIFY(!facade->isFileModified());
    QCOMPARE(facade->getFilePathName(), link);
    QCOMPARE(QFileInfo(link).isSymLink(), ownName);
    const QString written = ownName ? real : link;
    QCOMPARE(fileBytes(real) == oldBytes, !ownName);
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);
    QVERIFY2(fileBytes(record).endsWith(QFile::encodeName(written)), fileBytes(record).constData());
    if (ownName) {
        // And so does the next one.
        m_fixture->stroke(line(QPointF(100, 400), QPointF(300, 500), 6));
        QCOMPARE(facade->saveFile(QString(), true, nullptr), 0);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), real);
    }
    QCOMPARE(QDir(tmp.filePath("shared")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"real.kvd"}));
    QCOMPARE(QDir(tmp.filePath("lessons")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"L.kvd"}));

    // What was written is the lesson with the new ink.
    QCOMPARE(facade->newFile(QSize(640, 480)), 0);
    QVERIFY(facade->openFile(written, true, nullptr));
    QCOMPARE(facade->getCurPage()->getGraphicsCount(), strokes + (ownName ? 2 : 1));
}

void TestFiles::restoreFolder_data()
{
    QTest::addColumn<QList<int>>("damaged");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("shown");
    newRow("every page readable") << QList<int>() << 3 << 0;
    newRow("unreadable first page") << QList<int>({0}) << 3 << 1;
    newRow("one unreadable page") << QList<int>({1}) << 3 << 0;
    // An empty page is added after the three, which keep their places.
    newRow("no readable page") << QList<int>({0, 1, 2}) << 4 << 3;
}

// A working folder left by an earlier run is reopened in place. Unreadable pages keep their place
// and their files, the view is told once which they are, and the first page that reads is shown
// (an empty page added when not one could be read); the folder stays as it was.
void TestFiles::restoreFolder()
{
    QFETCH(QList<int>, damaged);
    QFETCH(int, pages);
    QFETCH(int, shown);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    QVERIFY(!openedLesson(tmp.path(), 3).isEmpty());
    const QList<PageState> before = pageStates(*m_fixture);
    QList<int> ids;
    for (int i = 0; i < 3; ++i)
        ids.append(m_fixture->engine()->getDrawDoc()->getPageByIndex(i, false)->getPageId());

    const QString folder = karveloTempRoot() + "restore-" + QFileInfo(tmp.path()).fileName();
    QVERIFY(copyTree(facade->getDocPath(), folder));
    QList<int> numbers;
    for (int index : damaged) {
        QVERIFY(writeBytes(folder + QString("/page%1.svg").arg(ids.at(index)), "<svg this is not"));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QString("Page %1 of .*%2 cannot be read").arg(index + 1).arg(folder)));
        numbers << index + 1;
    }
    m_fixture->observer->records.clear();
    m_fixture->view->plainEvents.clear();

    QCOMPARE(facade->openDoc(folder, true, nullptr), 0);
    QCOMPARE(facade->getDocPath(), folder);
    QCOMPARE(facade->getPagesCount(), pages);
    QVERIFY(facade->getCurPage());
    QCOMPARE(facade->getCurPageIndex(), shown);
    QCOMPARE(m_fixture->view->plainEvents.isEmpty(), damaged.isEmpty());
    QCOMPARE(m_fixture->view->unreadablePages, numbers);
    QCOMPARE(m_fixture->observer->subTypes().first(), 1);
    QCOMPARE(m_fixture->observer->subTypes().last(), 5);
    QCOMPARE(m_fixture->observer->subTypes().count(2), pages);
    for (int index : damaged)
        QCOMPARE(fileBytes(folder + QString("/page%1.svg").arg(ids.at(index))), QByteArray("<svg this is not"));
    const QList<PageState> after = pageStates(*m_fixture);
    for (int i = 0; i < 3; ++i) {
        if (damaged.contains(i))
            continue;
        QCOMPARE(after.at(i).title, before.at(i).title);
        QCOMPARE(after.at(i).graphics, before.at(i).graphics);
    }
    if (pages > 3)
        QCOMPARE(after.last().graphics, 0);

    // The restored document is a normal one: it can be drawn on and saved.
    m_fixture->stroke(line(QPointF(500, 400), QPointF(700, 500), 5));
    QCOMPARE(facade->saveFile(tmp.filePath("restored.kvd"), true, nullptr), 0);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    PathGuard::removeTreeInside(karveloTempRoot(), folder);
    // The saved package lists every page, the unreadable ones too.
    m_fixture->view->unreadablePages.clear();
    QVERIFY(m_fixture->openAllRead(tmp.filePath("restored.kvd")));
    QCOMPARE(facade->getPagesCount(), pages);
    QCOMPARE(m_fixture->view->unreadablePages, numbers);
}

// A working folder whose page list cannot be read is left exactly as it is, even when it has
// the name new documents use; the new document the engine falls back to lives elsewhere.
void TestFiles::restoreUnreadableManifest()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    QVERIFY(!openedLesson(tmp.path(), 2).isEmpty());
    const QString folder = karveloTempRoot() + "newDocument";
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(copyTree(facade->getDocPath(), folder));
    QVERIFY(writeBytes(folder + "/manifest.xml", "<manifest broken"));
    const QMap<QString, QByteArray> before = snapshot(folder);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The working folder .* cannot be restored"));
    QCOMPARE(facade->openDoc(folder, true, nullptr), 0);
    QCOMPARE(snapshot(folder), before);
    QVERIFY(facade->getDocPath() != folder);
    QVERIFY(facade->getCurPage());
    QVERIFY(facade->isFileUntitle());
    QCOMPARE(facade->getPagesCount(), 1);
    m_fixture->stroke(line(QPointF(20, 20), QPointF(120, 90), 5));
    QCOMPARE(facade->saveFile(tmp.filePath("fresh.kvd"), true, nullptr), 0);
    // Moving on from the fallback document does not touch the kept folder either.
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    QCOMPARE(snapshot(folder), before);
    PathGuard::removeTreeInside(karveloTempRoot(), folder);
}

void TestFiles::autoSave_data()
{
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<bool>("mouseHeld");
    QTest::addColumn<bool>("written");
    newRow("page not modified") << false << false << false;
    newRow("mouse held") << true << true << false;
    newRow("page modified") << true << false << true;
}

// The auto-save writes the current page into the working folder only when it changed and no
// stroke is in progress; it always answers true.
void TestFiles::autoSave()
{
    QFETCH(bool, drawn);
    QFETCH(bool, mouseHeld);
    QFETCH(bool, written);
    IDrawFacade *facade = m_fixture->facade;
    const QString pageFile = facade->getDocPath() + QString("/page%1.svg").arg(facade->getCurPage()->getPageId());
    const QByteArray before = fileBytes(pageFile);
    QVERIFY(!before.isEmpty());
    facade->selectPen(QStringLiteral("normalpen"));
    if (drawn)
        m_fixture->stroke(line(QPointF(50, 50), QPointF(300, 200), 8));
    if (mouseHeld) {
        facade->mousePressEvent(0, QPointF(400, 400), 0);
        facade->mouseMoveEvent(0, QPointF(450, 420), 0);
    }
    QVERIFY(facade->saveDocFile());
    QCOMPARE(fileBytes(pageFile) != before, written);
    if (mouseHeld)
        facade->mouseReleaseEvent(0, QPointF(460, 430), 0);
}

void TestFiles::registerFillBlock_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("registered");
    QTest::addColumn<QString>("folder");
    newRow("fill block") << int(RES_FILLBLOCK) << "flood.fil" << int(RES_FILLBLOCK) << "fillblocks";
    newRow("kind from the suffix") << int(RES_NONE) << "lines.fil" << int(RES_FILLBLOCK) << "fillblocks";
    // Kept as a picture, though it cannot be placed: its bytes are no picture.
    newRow("image") << int(RES_IMAGE) << "picture.png" << int(RES_IMAGE) << "images";
}

// The document keeps its own copy of a fill-block file registered through the engine (as the
// flood-fill command does), in its "fillblocks" folder.
void TestFiles::registerFillBlock()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(int, registered);
    QFETCH(QString, folder);
    QTemporaryDir tmp;
    const QString source = tmp.filePath(name);
    QVERIFY(FillBlockFile::write(source, {QLine(1, 2, 30, 2), QLine(1, 3, 30, 3)}));
    tagResourceItem item;
    item.nType = type;
    item.strSourcePath = source;
    if (registered == RES_IMAGE)
        QTest::ignoreMessage(QtWarningMsg, "image load failed");
    QVERIFY(!m_fixture->engine()->insertResourceFile(&item, false));
    QCOMPARE(item.nType, registered);
    QVERIFY2(item.strResolvedPath.startsWith(m_fixture->facade->getDocPath() + "/" + folder + "/"),
        qPrintable(item.strResolvedPath));
    QCOMPARE(fileBytes(item.strResolvedPath), fileBytes(source));
}

// The flood fill registers its line file through the engine; the fill object then reads it
// from the document, which keeps it with the page.
void TestFiles::floodFillKeepsItsLineFile()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *facade = m_fixture->facade;
    const QString fillblocks = facade->getDocPath() + "/fillblocks";
    QVERIFY(QDir(fillblocks).entryList(QDir::Files).isEmpty());
    facade->selectSpray();
    facade->mousePressEvent(0, QPointF(200, 200), 0);
    facade->mouseReleaseEvent(0, QPointF(200, 200), 0);
    QCOMPARE(m_fixture->graphics(), 1);
    const QStringList files = QDir(fillblocks).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVector<QLine> lines;
    QCOMPARE(FillBlockFile::read(fillblocks + "/" + files.first(), lines), FillBlockFile::Status::Ok);
    QVERIFY(!lines.isEmpty());
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options", "pdf"}))
        return exitCode;
    QApplication app(argc, argv);
    TestFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_files.moc"
