// Saves of a lesson whose pages the open held back for want of room in the working folder, killed
// at each step, and what killed saves leave beside the lesson. Through the loaded drawing plug-in
// with the real object, command, package and zip plug-ins; the working folders live on a small
// file system of the test's own (a mount namespace, which needs root), filled to leave the room
// chosen, and the lesson file lies on the ordinary disk. A child opens the lesson, draws and saves
// over it, and dies at the step of the row; the restore of the working folder it leaves must give
// every page the lesson file holds, and a save then writes them all.
#include "filesfixture.h"
#include "fulldiskfixture.h"
#include "pathguard.h"
#include "privateappfolder.h"
#include "smalldisk.h"
#include "tagresourceitem.h"
#include "temproot.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace FilesFixture;
using namespace FullDisk;

namespace {

constexpr int Pages = 10;

// The child dies as its save is about to put the lesson file in place ("before"), the moment it
// has ("after"), or once the save has returned ("saved").
std::atomic<int> g_dies {0};
enum Dies { Never, BeforeRename, AfterRename };
const char kLessonName[] = "/lesson.kvd";

bool namesTheLesson(const char *path)
{
    const size_t length = path ? std::strlen(path) : 0;
    const size_t tail = sizeof(kLessonName) - 1;
    return length >= tail && std::memcmp(path + length - tail, kLessonName, tail) == 0;
}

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

int pageFilesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("page*.svg")}, QDir::Files).size();
}

} // namespace

// The C library's rename, put in front of the real one by this program: the save's archive
// becomes the lesson file by it.
extern "C" __attribute__((visibility("default"))) int rename(const char *from, const char *to)
{
    static const auto real = reinterpret_cast<int (*)(const char *, const char *)>(dlsym(RTLD_NEXT, "rename"));
    if (g_dies.load() == BeforeRename && namesTheLesson(to))
        ::raise(SIGKILL);
    const int result = real(from, to);
    if (result == 0 && g_dies.load() == AfterRename && namesTheLesson(to))
        ::raise(SIGKILL);
    return result;
}

class TestSaveKill : public FullDiskFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void killedSaveKeepsEveryPage_data();
    void killedSaveKeepsEveryPage();
    void leftOversOfKilledSavesGo_data();
    void leftOversOfKilledSavesGo();

private:
    // The lesson of Pages heavy pages, each with a picture of its own, saved at path; the blocks
    // its open takes in *needed.
    bool makeLesson(const QString &path, const QString &pictures, qint64 *needed);
};

void TestSaveKill::initTestCase()
{
    m_strSmall = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QVERIFY(QDir().mkpath(m_strSmall));
    if (!SmallDisk::ownMounts())
        QSKIP("A small file system of the test's own needs root (a mount namespace and tmpfs).");
    m_disk = std::make_unique<SmallDisk>(m_strSmall, "size=16m,nr_inodes=20000,mode=0700");
    QVERIFY(m_disk->isMounted());
}

void TestSaveKill::init()
{
    startEngine();
}

void TestSaveKill::cleanup()
{
    stopEngine();
}

bool TestSaveKill::makeLesson(const QString &path, const QString &pictures, qint64 *needed)
{
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, Pages, 18000);
    for (int i = 0; i < Pages; ++i) {
        if (facade->selectPageByIndex(i) != i)
            return false;
        tagResourceItem item;
        item.strSourcePath = writeNoise(pictures + QString("/noise%1.png").arg(i), quint32(i + 1));
        item.pos = QPoint(500, 100);
        facade->insertResourceFile(&item, false);
    }
    if (facade->saveFile(path, true, nullptr) != 0 || facade->newFile(QSize(800, 600)) != 0)
        return false;
    const qint64 empty = m_disk->freeBlocks();
    if (!m_fixture->openAllRead(path))
        return false;
    *needed = empty - m_disk->freeBlocks();
    return facade->newFile(QSize(800, 600)) == 0;
}

void TestSaveKill::killedSaveKeepsEveryPage_data()
{
    QTest::addColumn<QString>("dies");
    QTest::newRow("killed before the rename") << "before";
    QTest::newRow("killed just after the rename") << "after";
    QTest::newRow("killed after the save") << "saved";
}

// Pages held back at the open stay in the lesson file through the save, which takes them from it
// as they are; the records a restore trusts follow the file the save wrote in the step that puts
// it in place. So wherever the save is killed, the restore has every page, calls none unreadable
// or the lesson file changed, and a save from it writes the whole lesson.
void TestSaveKill::killedSaveKeepsEveryPage()
{
    QFETCH(QString, dies);
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString lesson = outside.filePath("lesson.kvd");
    qint64 needed = 0;
    QVERIFY(makeLesson(lesson, outside.path(), &needed));
    QVERIFY(m_fixture->openAllRead(lesson));
    QList<PageSummary> expected = summaries(*m_fixture);
    QCOMPARE(expected.size(), Pages);
    expected[0].graphics += 1;
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
    const qint64 reserve = ((qint64(1) << 20) + m_disk->blockSize() - 1) / m_disk->blockSize();
    QVERIFY(m_disk->leaveFree(needed * 60 / 100 + reserve));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SAVEKILL_CHILD_LESSON"), lesson);
    env.insert(QStringLiteral("SAVEKILL_CHILD_DIES"), dies);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QString folder = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
    // The open held pages back, and the save took them from the lesson file without unpacking them.
    QVERIFY2(pageFilesIn(folder) < Pages, qPrintable(QString::number(pageFilesIn(folder))));

    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    m_fixture->view->unreadablePages.clear();
    m_fixture->view->lessonFileChanged = false;
    m_fixture->facade->openDoc(folder, true, nullptr);
    qInstallMessageHandler(previous);
    QCOMPARE(QDir::cleanPath(m_fixture->facade->getDocPath()), QDir::cleanPath(folder));
    QCOMPARE(m_fixture->facade->getPagesCount(), Pages);
    QCOMPARE(m_fixture->view->unreadablePages, QList<int>());
    QVERIFY(!m_fixture->view->lessonFileChanged);
    m_disk->dropFiller();
    QCOMPARE(summaries(*m_fixture), expected);
    QCOMPARE(m_fixture->facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY(m_fixture->openAllRead(lesson));
    QCOMPARE(m_fixture->view->unreadablePages, QList<int>());
    QCOMPARE(summaries(*m_fixture), expected);
    PathGuard::removeTreeInside(karveloTempRoot(), folder);
}

void TestSaveKill::leftOversOfKilledSavesGo_data()
{
    // What comes next: "open", "restore" or "save" of the lesson.
    QTest::addColumn<QString>("next");
    // The leftovers are held by a running process (this one): they stay.
    QTest::addColumn<bool>("held");
    QTest::newRow("the next open") << "open" << false;
    QTest::newRow("the next restore") << "restore" << false;
    QTest::newRow("the next save") << "save" << false;
    QTest::newRow("the next open, held by a running save") << "open" << true;
}

// A killed save leaves its archive beside the lesson, and a save of an older build its staging
// folder, a copy of the whole lesson: the next open, restore or save of that lesson removes what
// no running process holds, however new it is; the teacher's own files stay.
void TestSaveKill::leftOversOfKilledSavesGo()
{
    QFETCH(QString, next);
    QFETCH(bool, held);
    m_disk->dropFiller();
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString lesson = outside.filePath("lesson.kvd");
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, 2);
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY(m_fixture->openAllRead(lesson));
    const QString working = facade->getDocPath();
    // The working folder as a crash leaves it, for the restore.
    const QString left = karveloTempRoot() + "killedsave";
    if (next == "restore") {
        QVERIFY(copyTree(working, left));
        QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    }

    const QString stage = outside.filePath(".karvelo-stage-Ab3dE9");
    QVERIFY(QDir().mkpath(stage + "/images"));
    QVERIFY(writeBytes(stage + "/page1.svg", "<svg/>"));
    QVERIFY(writeBytes(stage + "/images/a.png", "png"));
    const QString archive = outside.filePath(".lesson.kvd.karvelo-save-Zx81Qa");
    QVERIFY(writeBytes(archive, "PK half an archive"));
    const QString own = outside.filePath(".karvelo-notes");
    QVERIFY(writeBytes(own, "the teacher's"));
    int stageHold = -1;
    int archiveHold = -1;
    if (held) {
        stageHold = ::open(QFile::encodeName(stage).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        archiveHold = ::open(QFile::encodeName(archive).constData(), O_RDONLY | O_CLOEXEC);
        QCOMPARE(::flock(stageHold, LOCK_EX | LOCK_NB), 0);
        QCOMPARE(::flock(archiveHold, LOCK_EX | LOCK_NB), 0);
    }

    if (next == "open") {
        QCOMPARE(facade->newFile(QSize(800, 600)), 0);
        QVERIFY(m_fixture->openAllRead(lesson));
    } else if (next == "restore") {
        facade->openDoc(left, true, nullptr);
        QCOMPARE(QDir::cleanPath(facade->getDocPath()), QDir::cleanPath(left));
    } else {
        facade->selectPen(QStringLiteral("normalpen"));
        m_fixture->stroke(line(QPointF(60, 420), QPointF(400, 480), 8));
        QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    }
    QCOMPARE(QFileInfo::exists(stage), held);
    QCOMPARE(QFileInfo::exists(archive), held);
    QVERIFY(QFileInfo::exists(own));
    QVERIFY(QFileInfo::exists(lesson));
    if (stageHold >= 0)
        ::close(stageHold);
    if (archiveHold >= 0)
        ::close(archiveHold);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    PathGuard::removeTreeInside(karveloTempRoot(), left);
}

namespace {

// The child: opens the lesson as the program does, draws a stroke on the first page, saves over
// the lesson and dies at the step named.
int saveAndDie(const QString &lesson, const QString &dies)
{
    EngineFixture fixture;
    QString error;
    if (!fixture.open(&error) || fixture.facade->newFile(QSize(800, 600)) != 0)
        return 1;
    qInstallMessageHandler(quiet);
    if (!fixture.openAllRead(lesson))
        return 2;
    const QByteArray folder = QFile::encodeName(fixture.facade->getDocPath()) + '\n';
    if (::write(STDOUT_FILENO, folder.constData(), size_t(folder.size())) != ssize_t(folder.size()))
        return 3;
    fixture.facade->selectPen(QStringLiteral("normalpen"));
    fixture.stroke(line(QPointF(60, 420), QPointF(400, 480), 8));
    if (!fixture.facade->isFileModified())
        return 6;
    g_dies = dies == "before" ? BeforeRename : dies == "after" ? AfterRename : Never;
    if (fixture.facade->saveFile(lesson, true, nullptr) != 0)
        return 4;
    ::raise(SIGKILL);
    return 5;
}

} // namespace

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("SAVEKILL_CHILD_LESSON"))
        return saveAndDie(qEnvironmentVariable("SAVEKILL_CHILD_LESSON"), qEnvironmentVariable("SAVEKILL_CHILD_DIES"));
    TestSaveKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savekill.moc"
