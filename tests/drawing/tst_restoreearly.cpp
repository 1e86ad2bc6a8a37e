// A restore of the working folder an open left when it died early, before or just after its first
// page file was unpacked: the pages still come from the lesson file as long as it holds the bytes
// the open read, whatever became of its mode, links or place, so the restore gives the lesson's
// own pages, no more and no fewer, and a save over the lesson writes just those.
#include "enginefixture.h"
#include "filesfixture.h"
#include "pathguard.h"
#include "privateappfolder.h"
#include "temproot.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

using namespace FilesFixture;

namespace {

// In the child: the open dies as it is about to put its n-th page or record file in place (1: the
// first); 0 while nothing is to die.
std::atomic<int> g_dieAtPageFile {0};

bool isPageFileName(const char *path)
{
    static const QRegularExpression pattern(QStringLiteral("(^|/)page\\d+\\.(svg|osrec)$"));
    return path && pattern.match(QString::fromUtf8(path)).hasMatch();
}

// The folder a file is put into (to, in the folder open as toFd when it is relative), written
// out for the parent.
void tellFolderOf(int toFd, const char *to)
{
    QString path = QFile::decodeName(to);
    if (!path.startsWith(QLatin1Char('/')) && toFd != AT_FDCWD)
        path = QStringLiteral("/proc/self/fd/%1/").arg(toFd) + path;
    const QByteArray folder = QFileInfo(path).dir().canonicalPath().toUtf8() + '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, folder.constData(), size_t(folder.size()));
}

// Dies before the chosen page file is put in place at to.
void dieBeforePageFile(int toFd, const char *to)
{
    if (g_dieAtPageFile.load() > 0 && isPageFileName(to) && g_dieAtPageFile.fetch_sub(1) == 1) {
        tellFolderOf(toFd, to);
        ::raise(SIGKILL);
    }
}

} // namespace

// The C library's rename, renameat and linkat, put in front of the real ones by this program:
// each unpacked file is put in place by one of them (a rename over its name, or a link of a file
// that has none yet), and the child dies before the chosen page file is there.
extern "C" __attribute__((visibility("default"))) int rename(const char *from, const char *to)
{
    static const auto real = reinterpret_cast<int (*)(const char *, const char *)>(dlsym(RTLD_NEXT, "rename"));
    dieBeforePageFile(AT_FDCWD, to);
    return real(from, to);
}

extern "C" __attribute__((visibility("default"))) int renameat(int fromFd, const char *from, int toFd, const char *to)
{
    static const auto real
        = reinterpret_cast<int (*)(int, const char *, int, const char *)>(dlsym(RTLD_NEXT, "renameat"));
    dieBeforePageFile(toFd, to);
    return real(fromFd, from, toFd, to);
}

extern "C" __attribute__((visibility("default"))) int linkat(
    int fromFd, const char *from, int toFd, const char *to, int flags)
{
    static const auto real
        = reinterpret_cast<int (*)(int, const char *, int, const char *, int)>(dlsym(RTLD_NEXT, "linkat"));
    dieBeforePageFile(toFd, to);
    return real(fromFd, from, toFd, to, flags);
}

class TestRestoreEarly : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void restoreGivesTheLessonsPages_data();
    void restoreGivesTheLessonsPages();

private:
    EngineFixture *m_fixture = nullptr;
};

void TestRestoreEarly::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestRestoreEarly::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

void TestRestoreEarly::restoreGivesTheLessonsPages_data()
{
    // The open dies as it is about to put this page or record file in place (1: the first).
    QTest::addColumn<int>("dieAt");
    // What becomes of the lesson file before the restart: "kept"; its "mode changed"; "moved back"
    // after a move away; "copied back" (the same bytes in a new file); "another version" in its
    // place, whose pages are never taken.
    QTest::addColumn<QString>("lesson");
    // The restore shows the first page, as the program's does, or only reads the pages.
    QTest::addColumn<bool>("show");
    QTest::newRow("before any page file") << 1 << "kept" << true;
    QTest::newRow("before any page file, mode changed") << 1 << "mode changed" << true;
    QTest::newRow("before any page file, mode changed, read") << 1 << "mode changed" << false;
    QTest::newRow("before any page file, moved back") << 1 << "moved back" << true;
    QTest::newRow("before any page file, copied back") << 1 << "copied back" << true;
    QTest::newRow("before any page file, another version") << 1 << "another version" << true;
    QTest::newRow("after the first page file, mode changed") << 2 << "mode changed" << true;
}

void TestRestoreEarly::restoreGivesTheLessonsPages()
{
    QFETCH(int, dieAt);
    QFETCH(QString, lesson);
    QFETCH(bool, show);
    constexpr int Pages = 12;
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, Pages);
    const QString path = tmp.filePath(QStringLiteral("lesson.kvd"));
    QCOMPARE(facade->saveFile(path, true, nullptr), 0);
    QStringList titles;
    for (int i = 0; i < Pages; ++i)
        titles << facade->getPageByIndex(i, false)->getPageTitle();
    // The other version: each page renamed.
    for (int i = 0; i < Pages; ++i)
        QVERIFY(facade->renamePage(i, QStringLiteral("Other %1").arg(i)));
    const QString other = tmp.filePath(QStringLiteral("other.kvd"));
    QCOMPARE(facade->saveFile(other, true, nullptr), 0);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RESTOREEARLY_CHILD_OPEN"), path);
    env.insert(QStringLiteral("RESTOREEARLY_CHILD_DIE_AT"), QString::number(dieAt));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QString folder = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/.unpacking")));
    // The unpacking puts one file in place at a time: those before the chosen one are there.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("page*")}, QDir::Files).size(), dieAt - 1);

    const QString away = tmp.filePath(QStringLiteral("away.kvd"));
    if (lesson == "mode changed") {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    } else if (lesson == "moved back") {
        QVERIFY(QFile::rename(path, away));
        QVERIFY(QFile::rename(away, path));
    } else if (lesson == "copied back") {
        QVERIFY(QFile::copy(path, away));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(away, path));
    } else if (lesson == "another version") {
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(other, path));
    }

    m_fixture->view->unreadablePages.clear();
    m_fixture->view->lessonFileChanged = false;
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    facade->openDoc(folder, show, nullptr);
    qInstallMessageHandler(previous);
    QCOMPARE(QDir::cleanPath(facade->getDocPath()), QDir::cleanPath(folder));
    if (lesson == "another version") {
        // Nothing comes from it, and the teacher is told.
        QVERIFY(m_fixture->view->lessonFileChanged);
        QCOMPARE(m_fixture->view->unreadablePages.size(), Pages);
        for (int i = 0; i < facade->getPagesCount(); ++i)
            QVERIFY(!facade->getPageByIndex(i, false)->getPageTitle().startsWith(QStringLiteral("Other")));
        PathGuard::removeTreeInside(karveloTempRoot(), folder);
        return;
    }
    QCOMPARE(facade->getPagesCount(), Pages);
    QVERIFY(!m_fixture->view->lessonFileChanged);
    QCOMPARE(m_fixture->view->unreadablePages, QList<int>());
    for (int i = 0; i < Pages; ++i)
        QCOMPARE(facade->getPageByIndex(i, false)->getPageTitle(), titles.at(i));
    if (show)
        QCOMPARE(facade->getCurPageIndex(), 0);
    // Every file of the lesson is there: the folder is no longer marked unfinished.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/.unpacking")));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/.unpackingcontent")));

    // The save over the lesson writes the lesson's pages and no other.
    QCOMPARE(facade->saveFile(path, true, nullptr), 0);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    QVERIFY(m_fixture->openAllRead(path));
    QCOMPARE(facade->getPagesCount(), Pages);
    for (int i = 0; i < Pages; ++i)
        QCOMPARE(facade->getPageByIndex(i, false)->getPageTitle(), titles.at(i));
    PathGuard::removeTreeInside(karveloTempRoot(), folder);
}

namespace {

// The child: opens the lesson as the program does, showing its first page, and dies at the chosen
// page file of the unpacking.
int openAndDie(const QString &path, int dieAt)
{
    EngineFixture fixture;
    QString error;
    if (!fixture.open(&error) || fixture.facade->newFile(QSize(800, 600)) != 0)
        return 1;
    g_dieAtPageFile = dieAt;
    fixture.facade->openFile(path, true, nullptr);
    // The other pages are unpacked in the background and read from the event loop.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("RESTOREEARLY_CHILD_OPEN"))
        return openAndDie(
            qEnvironmentVariable("RESTOREEARLY_CHILD_OPEN"), qEnvironmentVariableIntValue("RESTOREEARLY_CHILD_DIE_AT"));
    TestRestoreEarly test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_restoreearly.moc"
