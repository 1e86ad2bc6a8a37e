// Lessons whose package or working folder holds something odd where a page's file should be,
// through the loaded drawing plug-in with the real object, command, package and zip plug-ins: the
// lesson still saves, with what the program holds, and whatever cannot be carried is named.
#include "enginefixture.h"
#include "filesfixture.h"
#include "ownermark.h"
#include "pythonprogram.h"
#include "savedlesson.h"
#include "tagresourceitem.h"
#include "temproot.h"
#include "zipfolder.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace FilesFixture;

namespace {

// A package's files, unpacked with the zip tool: name -> bytes.
QMap<QString, QByteArray> packageFiles(const QString &path)
{
    QTemporaryDir dir;
    QMap<QString, QByteArray> files;
    if (QProcess::execute("unzip", {"-q", path, "-d", dir.path()}) != 0)
        return files;
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files.insert(QDir(dir.path()).relativeFilePath(file), fileBytes(file));
    }
    return files;
}

// Puts something odd at path in place of the file there: a FIFO, or a link to a file of the test's own.
bool plant(const QString &path, const QString &kind, const QString &elsewhere)
{
    QFile::remove(path);
    if (kind == "fifo")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    return writeBytes(elsewhere, "<record") && QFile::link(elsewhere, path);
}

// The package copied entry by entry into target, the entry called name typed as a folder in the
// copy's directory, its bytes kept (or dropped, without bytes).
bool retypedAsFolder(const QString &path, const QString &name, bool bytes, const QString &target)
{
    return QProcess::execute(pythonProgram(),
               {"-c",
                   "import sys, zipfile\n"
                   "src, name, keep, dst = sys.argv[1], sys.argv[2], sys.argv[3] == '1', sys.argv[4]\n"
                   "with zipfile.ZipFile(src) as z, zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED) as out:\n"
                   "    for info in z.infolist():\n"
                   "        data = z.read(info)\n"
                   "        if info.filename == name:\n"
                   "            info = zipfile.ZipInfo(name, info.date_time)\n"
                   "            info.create_system = 3\n"
                   "            info.external_attr = (0o40755 << 16) | 0x10\n"
                   "            data = data if keep else b''\n"
                   "        out.writestr(info, data, zipfile.ZIP_DEFLATED)\n",
                   path, name, bytes ? "1" : "0", target})
        == 0;
}

// Puts something in place of a file that no byte can be read from: a FIFO, a device (as the
// null device, harmless if read), a folder, or a link to a file of the test's own.
bool plantUnreadable(const QString &path, const QString &kind, const QString &elsewhere)
{
    if (!QFile::remove(path))
        return false;
    const QByteArray name = QFile::encodeName(path);
    if (kind == "fifo")
        return ::mkfifo(name.constData(), 0600) == 0;
    if (kind == "device")
        return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    if (kind == "folder")
        return QDir().mkdir(path);
    return writeBytes(elsewhere, "<svg") && QFile::link(elsewhere, path);
}

// Quiet while it lives: the odd files make the plug-ins warn.
class Quiet
{
public:
    Quiet() : m_previous(qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {})) { }
    ~Quiet() { qInstallMessageHandler(m_previous); }
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;

private:
    QtMessageHandler m_previous;
};

} // namespace

class TestOddFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unreadableRecordOfADrawnPage_data();
    void unreadableRecordOfADrawnPage();
    void pageEntryTypedAsAFolder_data();
    void pageEntryTypedAsAFolder();
    void restoredPageFileNotAFile_data();
    void restoredPageFileNotAFile();
    void pageFileReplacedAfterItWasRead();
    void entryUnderTheFolderOwnNames_data();
    void entryUnderTheFolderOwnNames();
    void restoredFolderWithOddTemp_data();
    void restoredFolderWithOddTemp();
    void oddPictureWhenItsPageIsRead_data();
    void oddPictureWhenItsPageIsRead();
    void unlistedLinkedAttachment_data();
    void unlistedLinkedAttachment();

private:
    // A document of `pages` pages saved as lesson.kvd in the folder and a new document made, so
    // that the next open starts from the package alone.
    QString savedLesson(const QString &folder, int pages);
    bool openAllRead(const QString &path);
    // The lesson of three pages opened, its second page no longer there; saves fail and name
    // it until it is deleted, and then save the rest. namedAtOpen: the open's notice named it.
    void savesNameTheLostPage(const QString &path, const QString &copy, bool namedAtOpen = true);
    EngineFixture *m_fixture = nullptr;
};

void TestOddFiles::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestOddFiles::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

QString TestOddFiles::savedLesson(const QString &folder, int pages)
{
    makePages(*m_fixture, pages);
    const QString path = folder + "/lesson.kvd";
    if (m_fixture->facade->saveFile(path, true, nullptr) != 0 || m_fixture->facade->newFile(QSize(800, 600)) != 0)
        return QString();
    m_fixture->view->plainEvents.clear();
    return path;
}

bool TestOddFiles::openAllRead(const QString &path)
{
    m_fixture->view->plainEvents.clear();
    const Quiet quiet;
    return m_fixture->openAllRead(path);
}

void TestOddFiles::unreadableRecordOfADrawnPage_data()
{
    QTest::addColumn<QString>("kind");
    // In the package: the record's bytes as the lesson file holds them.
    QTest::newRow("cut short") << "cut";
    QTest::newRow("not XML") << "garbage";
    QTest::newRow("empty") << "empty";
    // In the working folder, after the open.
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link") << "link";
}

// The first page's record cannot be read; the teacher draws on that very page and saves, as a
// copy and over the lesson file. What the program holds of the page replaces the record: both
// saves succeed, and the lesson opens again with the stroke, every page readable.
void TestOddFiles::unreadableRecordOfADrawnPage()
{
    QFETCH(QString, kind);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    QString path = savedLesson(tmp.path(), 3);
    QVERIFY(!path.isEmpty());
    QString record;
    const bool inPackage = kind != "fifo" && kind != "link";
    if (inPackage) {
        path = repacked(path, [&](const QString &folder) {
            const QStringList records = QDir(folder).entryList({"page*.osrec"}, QDir::Files, QDir::Name);
            if (records.size() != 3)
                return false;
            record = records.constFirst();
            QByteArray bytes = fileBytes(folder + "/" + record);
            if (kind == "cut")
                bytes.truncate(20);
            else if (kind == "garbage")
                bytes = QByteArray(300, '\x97');
            else
                bytes.clear();
            return writeBytes(folder + "/" + record, bytes);
        });
        QVERIFY(!path.isEmpty());
    }
    QVERIFY(openAllRead(path));
    QCOMPARE(facade->getCurPageIndex(), 0);
    if (!inPackage) {
        record = QString("page%1.osrec").arg(facade->getCurPage()->getPageId());
        QVERIFY(plant(facade->getDocPath() + "/" + record, kind, tmp.filePath("elsewhere.osrec")));
    }
    const int before = m_fixture->graphics();
    facade->selectPen(QStringLiteral("normalpen"));
    m_fixture->stroke(line(QPointF(100, 300), QPointF(300, 400), 6));
    QCOMPARE(m_fixture->graphics(), before + 1);

    const QString copy = tmp.filePath("copy.kvd");
    for (const QString &target : {copy, path}) {
        const Quiet quiet;
        QCOMPARE(facade->saveFile(target, true, nullptr), 0);
    }
    QVERIFY(!facade->isFileModified());
    for (const QString &target : {copy, path}) {
        QVERIFY(packageFiles(target).value(record).startsWith("<?xml"));
        QCOMPARE(facade->newFile(QSize(800, 600)), 0);
        QVERIFY(openAllRead(target));
        QCOMPARE(facade->getPagesCount(), 3);
        QCOMPARE(m_fixture->graphics(), before + 1);
        QCOMPARE(m_fixture->view->plainEvents, QList<int>());
    }
}

void TestOddFiles::savesNameTheLostPage(const QString &path, const QString &copy, bool namedAtOpen)
{
    IDrawFacade *facade = m_fixture->facade;
    if (namedAtOpen) {
        QCOMPARE(m_fixture->view->unreadablePages, QList<int>({2}));
        QCOMPARE(m_fixture->view->unsavablePages, QList<int>({2}));
    }
    const QByteArray before = fileBytes(path);
    for (const QString &target : {copy, path}) {
        const Quiet quiet;
        QCOMPARE(facade->saveFile(target, true, nullptr), int(IDrawFacade::SaveUnsavablePages));
        QCOMPARE(facade->unsavablePages(), QList<int>({2}));
    }
    QCOMPARE(fileBytes(path), before);
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(facade->deletePage(1));
    QCOMPARE(facade->unsavablePages(), QList<int>());
    QCOMPARE(facade->saveFile(copy, true, nullptr), 0);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    QVERIFY(openAllRead(copy));
    QCOMPARE(facade->getPagesCount(), 2);
    QCOMPARE(facade->getPageByIndex(1, false)->getPageTitle(), QStringLiteral("Title 2"));
    QCOMPARE(m_fixture->view->plainEvents, QList<int>());
}

void TestOddFiles::pageEntryTypedAsAFolder_data()
{
    QTest::addColumn<bool>("bytes");
    QTest::newRow("with its bytes") << true;
    QTest::newRow("without bytes") << false;
}

// A package made elsewhere types the second page's entry as a folder. Its bytes are the page's,
// kept as they are: the page opens and saves. Without bytes there is no page to keep: the open
// names it as one that no save can carry, and saves name it until it is deleted.
void TestOddFiles::pageEntryTypedAsAFolder()
{
    QFETCH(bool, bytes);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString saved = savedLesson(tmp.path(), 3);
    QVERIFY(!saved.isEmpty());
    QStringList pages = packageFiles(saved).keys().filter(QRegularExpression("^page\\d+\\.svg$"));
    std::sort(pages.begin(), pages.end());
    QCOMPARE(pages.size(), 3);
    const QString path = tmp.filePath("retyped.kvd");
    QVERIFY(retypedAsFolder(saved, pages.at(1), bytes, path));
    m_fixture->view->unsavablePages.clear();
    QVERIFY(openAllRead(path));
    QCOMPARE(facade->getPagesCount(), 3);
    const QString copy = tmp.filePath("copy.kvd");
    if (!bytes) {
        savesNameTheLostPage(path, copy);
        return;
    }
    QCOMPARE(m_fixture->view->plainEvents, QList<int>());
    QCOMPARE(facade->getPageByIndex(1, false)->getPageTitle(), QStringLiteral("Title 1"));
    m_fixture->stroke(line(QPointF(100, 300), QPointF(300, 400), 6));
    QCOMPARE(facade->saveFile(copy, true, nullptr), 0);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    QVERIFY(openAllRead(copy));
    QCOMPARE(facade->getPagesCount(), 3);
    QCOMPARE(facade->getPageByIndex(1, false)->getPageTitle(), QStringLiteral("Title 1"));
    QCOMPARE(m_fixture->view->plainEvents, QList<int>());
}

void TestOddFiles::restoredPageFileNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("device") << "device";
    QTest::newRow("folder") << "folder";
    QTest::newRow("link") << "link";
}

// After a kill the second page's file in the working folder is no file that can be read. A FIFO,
// a device or a link holds none of the page's bytes, and the unchanged lesson file holds them all:
// the restore takes the page from there and the lesson saves whole. A folder there is left alone:
// the restore names the page as one no save can carry, and saves say so until it is deleted.
void TestOddFiles::restoredPageFileNotAFile()
{
    QFETCH(QString, kind);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString path = savedLesson(tmp.path(), 3);
    QVERIFY(!path.isEmpty());
    QVERIFY(openAllRead(path));
    const int id = facade->getPageByIndex(1, false)->getPageId();
    const QString left = karveloTempRoot() + "left";
    QVERIFY(copyTree(facade->getDocPath(), left));
    QFile::remove(left + "/.unpacking");
    if (!plantUnreadable(left + QString("/page%1.svg").arg(id), kind, tmp.filePath("elsewhere.svg"))) {
        if (kind == "device")
            QSKIP("no device can be made here");
        QFAIL("nothing planted");
    }
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    m_fixture->observer->records.clear();
    m_fixture->view->plainEvents.clear();
    const bool taken = kind != "folder";
    {
        const Quiet quiet;
        facade->openDoc(left, true, nullptr);
        QCOMPARE(QDir::cleanPath(facade->getDocPath()), QDir::cleanPath(left));
        if (!taken)
            QTRY_VERIFY(m_fixture->view->plainEvents.contains(UnreadablePagesEventType));
    }
    QCOMPARE(facade->getPagesCount(), 3);
    if (!taken) {
        savesNameTheLostPage(path, tmp.filePath("copy.kvd"));
        return;
    }
    const QFileInfo page(left + QString("/page%1.svg").arg(id));
    QVERIFY(page.isFile() && !page.isSymLink());
    QVERIFY(!m_fixture->view->plainEvents.contains(UnreadablePagesEventType));
    QCOMPARE(facade->selectPageByIndex(1), 1);
    QCOMPARE(facade->saveFile(tmp.filePath("copy.kvd"), true, nullptr), 0);
}

// The second page was drawn on and left, so that only the working folder holds it as it is; then
// its file there is replaced by a FIFO. The save cannot read it and names it, as the open would.
void TestOddFiles::pageFileReplacedAfterItWasRead()
{
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString path = savedLesson(tmp.path(), 3);
    QVERIFY(!path.isEmpty());
    QVERIFY(openAllRead(path));
    facade->selectPen(QStringLiteral("normalpen"));
    QCOMPARE(facade->selectPageByIndex(1), 1);
    m_fixture->stroke(line(QPointF(100, 300), QPointF(300, 400), 6));
    QCOMPARE(facade->selectPageByIndex(0), 0);
    const int id = facade->getPageByIndex(1, false)->getPageId();
    QVERIFY(plantUnreadable(facade->getDocPath() + QString("/page%1.svg").arg(id), "fifo", QString()));
    m_fixture->view->unsavablePages.clear();
    savesNameTheLostPage(path, tmp.filePath("copy.kvd"), false);
    QCOMPARE(m_fixture->view->unsavablePages, QList<int>({2}));
}

void TestOddFiles::entryUnderTheFolderOwnNames_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("bytes");
    // Where the save builds its package.
    QTest::newRow("temp") << "temp" << QByteArray("a file");
    QTest::newRow("temp/kvd") << "temp/kvd" << QByteArray("a file");
    // The folder's own records: its owner, the lesson file it holds, the content of that file.
    QTest::newRow(".owner/") << ".owner/" << QByteArray();
    QTest::newRow(".lesson/") << ".lesson/" << QByteArray();
    QTest::newRow(".lessoncontent/") << ".lessoncontent/x" << QByteArray("x");
}

// A lesson made elsewhere carries one more entry, under a name the working folder keeps for
// itself. It opens as if the entry were not there: the folder can be marked as this login's,
// and the lesson saves, as a copy and over itself.
void TestOddFiles::entryUnderTheFolderOwnNames()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, bytes);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString path = savedLesson(tmp.path(), 3);
    QVERIFY(!path.isEmpty());
    QCOMPARE(QProcess::execute(pythonProgram(),
                 {"-c",
                     "import sys, zipfile\n"
                     "with zipfile.ZipFile(sys.argv[1], 'a') as z:\n"
                     "    z.writestr(sys.argv[2], sys.argv[3])\n",
                     path, entry, QString::fromUtf8(bytes)}),
        0);
    QVERIFY(openAllRead(path));
    QCOMPARE(m_fixture->view->plainEvents, QList<int>());
    const QString folder = facade->getDocPath();
    QVERIFY(OwnerMark::write(karveloTempRoot(), folder, "teacher"));
    QCOMPARE(OwnerMark::ownerOf(folder, "teacher"), OwnerMark::Owner::Same);
    // What stands under the name is the folder's own: its record, or the save's folder.
    const QString own = entry.section('/', 0, 0);
    const QFileInfo there(folder + "/" + own);
    QVERIFY2(!there.exists() || (own == "temp" ? there.isDir() : there.isFile()), qPrintable(own));
    facade->selectPen(QStringLiteral("normalpen"));
    const int before = m_fixture->graphics();
    m_fixture->stroke(line(QPointF(100, 300), QPointF(300, 400), 6));
    const QString copy = tmp.filePath("copy.kvd");
    for (const QString &target : {copy, path}) {
        const Quiet quiet;
        QCOMPARE(facade->saveFile(target, true, nullptr), 0);
    }
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    QVERIFY(openAllRead(copy));
    QCOMPARE(facade->getPagesCount(), 3);
    QCOMPARE(m_fixture->graphics(), before + 1);
}

void TestOddFiles::restoredFolderWithOddTemp_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("file") << "file";
    QTest::newRow("link to a folder") << "link";
}

// A working folder left by a kill (of an older build, or changed by hand) has something other
// than a folder where the save builds its package: the restored lesson saves, and the link's
// folder is left as it was.
void TestOddFiles::restoredFolderWithOddTemp()
{
    QFETCH(QString, kind);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString path = savedLesson(tmp.path(), 3);
    QVERIFY(!path.isEmpty());
    QVERIFY(openAllRead(path));
    const QString left = karveloTempRoot() + "left";
    QVERIFY(copyTree(facade->getDocPath(), left));
    QFile::remove(left + "/.unpacking");
    QVERIFY(QDir(left + "/temp").removeRecursively());
    const QString elsewhere = tmp.filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere + "/kvd"));
    QVERIFY(writeBytes(elsewhere + "/kvd/keep", "keep"));
    QVERIFY(kind == "file" ? writeBytes(left + "/temp", "a file") : QFile::link(elsewhere, left + "/temp"));
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    {
        const Quiet quiet;
        facade->openDoc(left, true, nullptr);
    }
    QCOMPARE(QDir::cleanPath(facade->getDocPath()), QDir::cleanPath(left));
    QCOMPARE(facade->getPagesCount(), 3);
    const QString copy = tmp.filePath("copy.kvd");
    {
        const Quiet quiet;
        QCOMPARE(facade->saveFile(copy, true, nullptr), 0);
    }
    QCOMPARE(snapshot(elsewhere).keys(), QStringList({"kvd", "kvd/keep"}));
    QCOMPARE(fileBytes(elsewhere + "/kvd/keep"), QByteArray("keep"));
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    QVERIFY(openAllRead(copy));
    QCOMPARE(facade->getPagesCount(), 3);
    QCOMPARE(m_fixture->view->plainEvents, QList<int>());
}

void TestOddFiles::oddPictureWhenItsPageIsRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("pagesNaming");
    for (const char *file : {"picture", "template"}) {
        const int naming = QString(file) == "picture" ? 2 : 1;
        QTest::addRow("%s, link to a file elsewhere", file) << file << "link" << naming;
        QTest::addRow("%s, FIFO", file) << file << "fifo" << naming;
        QTest::addRow("%s, images folder a link", file) << file << "folder link" << naming;
        // Nothing to carry: the save is made, the pages keep naming it as a file of the lesson.
        QTest::addRow("%s, gone", file) << file << "gone" << naming;
    }
}

// After a kill, a picture two pages show (or the template of one) is something the program
// cannot carry by the time the restore reads its pages. The save names it and offers to go
// without it; saved without it, no page names a path into the working folder.
void TestOddFiles::oddPictureWhenItsPageIsRead()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(int, pagesNaming);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    SavedLesson::makeLesson(*m_fixture, tmp.path());
    const QString path = tmp.filePath("lesson.kvd");
    QCOMPARE(facade->saveFile(path, true, nullptr), 0);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    QVERIFY(openAllRead(path));
    QCOMPARE(facade->selectPageByIndex(3), 3);
    QVERIFY(facade->insertTemplate(SavedLesson::writePicture(tmp.filePath("yellow.png"), Qt::yellow)));
    // Drawn on and left: the working folder holds the page as the program writes it there.
    facade->selectPen(QStringLiteral("normalpen"));
    for (int index : {1, 3}) {
        QCOMPARE(facade->selectPageByIndex(index), index);
        m_fixture->stroke(line(QPointF(60, 500), QPointF(300, 560), 5));
    }
    QCOMPARE(facade->selectPageByIndex(0), 0);
    // A kill: the working folder stays where it was, and is restored in place.
    const QString left = facade->getDocPath();
    QVERIFY(QDir().rename(left, left + "-kept"));
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    QVERIFY(QDir().rename(left + "-kept", left));
    const QStringList pictures = QDir(left + "/images").entryList(QDir::Files);
    QCOMPARE(pictures.size(), 3);
    // The picture of pages 2 and 3, or the template of page 4.
    const QString picture = "images/" + pictures.filter(file == "picture" ? "red" : "yellow").value(0);
    QVERIFY(picture != "images/");
    const QString elsewhere = tmp.filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    for (const QString &name : pictures)
        QVERIFY(!SavedLesson::writePicture(elsewhere + "/" + name, Qt::green).isEmpty());
    if (kind == "folder link") {
        QVERIFY(QDir(left + "/images").removeRecursively());
        QVERIFY(QFile::link(elsewhere, left + "/images"));
    } else if (kind == "gone") {
        QVERIFY(QFile::remove(left + "/" + picture));
    } else if (kind == "fifo") {
        QVERIFY(QFile::remove(left + "/" + picture));
        QCOMPARE(::mkfifo(QFile::encodeName(left + "/" + picture).constData(), 0600), 0);
    } else {
        QVERIFY(QFile::remove(left + "/" + picture));
        QVERIFY(QFile::link(elsewhere + "/" + picture.mid(7), left + "/" + picture));
    }
    {
        const Quiet quiet;
        facade->openDoc(left, true, nullptr);
        QCOMPARE(QDir::cleanPath(facade->getDocPath()), QDir::cleanPath(left));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(facade->selectPageByIndex(i), i);
    }
    const QString copy = tmp.filePath("copy.kvd");
    if (kind == "gone") {
        {
            const Quiet quiet;
            QCOMPARE(facade->saveFile(copy, true, nullptr), 0);
        }
        const QMap<QString, QByteArray> files = packageFiles(copy);
        QVERIFY(!files.contains(picture));
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY2(!it.value().contains(QFile::encodeName(karveloTempRoot())), qPrintable(it.key()));
        const QStringList named = files.keys().filter(QRegularExpression("^page\\d+\\.svg$"));
        int naming = 0;
        for (const QString &page : named)
            naming += files.value(page).contains(picture.toUtf8()) ? 1 : 0;
        QCOMPARE(naming, pagesNaming);
        return;
    }
    {
        const Quiet quiet;
        QCOMPARE(facade->saveFile(copy, true, nullptr), int(IDrawFacade::SaveIncomplete));
    }
    QVERIFY(!QFileInfo::exists(copy));
    const QStringList named = facade->notCarriedFiles();
    // Every file that cannot be carried, at once: with the folder, all of them.
    QStringList expected {picture};
    if (kind == "folder link") {
        expected.clear();
        for (const QString &name : pictures)
            expected.append("images/" + name);
    }
    QStringList sorted = named;
    sorted.sort();
    expected.sort();
    QCOMPARE(sorted, expected);
    facade->leaveOutOfNextSave(named);
    {
        const Quiet quiet;
        QCOMPARE(facade->saveFile(copy, true, nullptr), 0);
    }
    const QMap<QString, QByteArray> files = packageFiles(copy);
    QVERIFY(!files.contains(picture));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QVERIFY2(!it.value().contains(QFile::encodeName(karveloTempRoot())), qPrintable(it.key()));
        QVERIFY2(!it.value().contains(QFile::encodeName(elsewhere)), qPrintable(it.key()));
    }
}

void TestOddFiles::unlistedLinkedAttachment_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link") << "link";
    QTest::newRow("FIFO") << "fifo";
}

// A lesson made elsewhere: a page links attachment://u.csv, the package holds the file but its
// list of attachments does not name it. Once something the program cannot carry stands in its
// place, the save names it as a file the lesson needs, and goes without it only when told to.
void TestOddFiles::unlistedLinkedAttachment()
{
    QFETCH(QString, kind);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    QVERIFY(writeBytes(tmp.filePath("u.csv"), "1,2,3\n"));
    tagResourceItem item;
    item.nType = RES_ATTACHMENT;
    item.strSourcePath = tmp.filePath("u.csv");
    facade->insertResourceFile(&item, false);
    const int before = m_fixture->graphics();
    facade->setCurCmdType("shape", "rectangle");
    m_fixture->engine()->setLastCmdExeTime(m_fixture->engine()->getLastCmdExeTime() - 60);
    m_fixture->stroke({QPointF(20, 80), QPointF(100, 100), QPointF(200, 120), QPointF(200, 120)});
    QCOMPARE(m_fixture->graphics(), before + 1);
    QList<IGraphicBase *> objects;
    m_fixture->page()->getAllGraphics(objects, false);
    m_fixture->engine()->setCurGraphic(objects.last());
    tagHyperlink link;
    link.nKind = 4;
    link.nArea = 1;
    link.strTarget = "attachment://" + item.strResolvedPath;
    QVERIFY(facade->setGraphicHyperlink(&link));
    const QString saved = tmp.filePath("saved.kvd");
    QCOMPARE(facade->saveFile(saved, true, nullptr), 0);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    const QString path = repacked(saved, [](const QString &folder) {
        QString manifest = QString::fromUtf8(fileBytes(folder + "/manifest.xml"));
        const QRegularExpression listed("<file\\s+href=\"attachments/u\\.csv\"\\s*(/>|>\\s*</file>)");
        return QFileInfo(folder + "/attachments/u.csv").isFile() && manifest.contains(listed)
            && writeBytes(folder + "/manifest.xml", manifest.remove(listed).toUtf8());
    });
    QVERIFY(!path.isEmpty());
    QVERIFY(openAllRead(path));
    const QString file = facade->getDocPath() + "/attachments/u.csv";
    QVERIFY(plant(file, kind, tmp.filePath("elsewhere.csv")));
    facade->selectPen(QStringLiteral("normalpen"));
    m_fixture->stroke(line(QPointF(100, 300), QPointF(300, 400), 6));
    const QString copy = tmp.filePath("copy.kvd");
    {
        const Quiet quiet;
        QCOMPARE(facade->saveFile(path, true, nullptr), int(IDrawFacade::SaveIncomplete));
    }
    QCOMPARE(facade->notCarriedFiles(), QStringList({"attachments/u.csv"}));
    facade->leaveOutOfNextSave(facade->notCarriedFiles());
    {
        const Quiet quiet;
        QCOMPARE(facade->saveFile(copy, true, nullptr), 0);
    }
    QVERIFY(!packageFiles(copy).contains("attachments/u.csv"));
}

QTEST_MAIN(TestOddFiles)
#include "tst_oddfiles.moc"
