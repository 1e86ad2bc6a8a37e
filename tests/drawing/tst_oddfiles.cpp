// Lessons whose package or working folder holds something odd where a page's file should be,
// through the loaded drawing plug-in with the real object, command, package and zip plug-ins: the
// lesson still saves, with what the program holds, and whatever cannot be carried is named.
#include "enginefixture.h"
#include "filesfixture.h"
#include "zipfolder.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

using namespace FilesFixture;

namespace {

// The package unpacked with the zip tool, changed in its folder and packed again into
// repacked.kvd beside it.
QString repacked(const QString &path, const std::function<bool(const QString &folder)> &change)
{
    const QString dir = QFileInfo(path).path();
    const QString unpacked = dir + "/unpacked";
    if (!QDir().mkpath(unpacked) || QProcess::execute("unzip", {"-q", "-o", path, "-d", unpacked}) != 0
        || !change(unpacked))
        return QString();
    const QString target = dir + "/repacked.kvd";
    QFile::remove(target);
    if (!zipFolder(unpacked, target))
        return QString();
    QDir(unpacked).removeRecursively();
    return target;
}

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

private:
    // A document of `pages` pages saved as lesson.kvd in the folder and a new document made, so
    // that the next open starts from the package alone.
    QString savedLesson(const QString &folder, int pages);
    bool openAllRead(const QString &path);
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

QTEST_MAIN(TestOddFiles)
#include "tst_oddfiles.moc"
