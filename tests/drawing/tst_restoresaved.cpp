// A restore of the working folder a crash left after the lesson was opened or saved: it brings
// back at least what the lesson file holds, and the teacher is told that the lesson file changed
// when its content did, never for its mode, a new hard link, a move away and back, or the save's
// own file put in place just before the crash.
#include "enginefixture.h"
#include "filesfixture.h"
#include "pathguard.h"
#include "privateappfolder.h"
#include "temproot.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FilesFixture;

namespace {

// Set in the child that is to die the moment its save has put the lesson file in place, or the
// moment before.
std::atomic<bool> g_dieAfterLessonRename {false};
std::atomic<bool> g_dieBeforeLessonRename {false};
const char kLessonName[] = "/lesson.kvd";

bool endsWithLessonName(const char *path)
{
    const size_t length = path ? std::strlen(path) : 0;
    const size_t tail = sizeof(kLessonName) - 1;
    return length >= tail && std::memcmp(path + length - tail, kLessonName, tail) == 0;
}

} // namespace

// The C library's rename, put in front of the real one by this program: the archive of a save
// becomes the lesson file, and the child ends there (or just before it), before anything else of
// the save is done.
extern "C" __attribute__((visibility("default"))) int rename(const char *from, const char *to)
{
    static const auto real = reinterpret_cast<int (*)(const char *, const char *)>(dlsym(RTLD_NEXT, "rename"));
    if (g_dieBeforeLessonRename.load() && endsWithLessonName(to))
        ::raise(SIGKILL);
    const int result = real(from, to);
    if (result == 0 && g_dieAfterLessonRename.load() && endsWithLessonName(to))
        ::raise(SIGKILL);
    return result;
}

class TestRestoreSaved : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void restoreAfterOpenOrSave_data();
    void restoreAfterOpenOrSave();
    void killBetweenRenameAndRecord_data();
    void killBetweenRenameAndRecord();
    void deletedPageStaysOutOfTheCopy();
    void failedCopyFailsTheSave();

private:
    // Restores the working folder as a crash left it: notice and objects as the teacher sees them.
    bool restore(const QString &folder, bool *changed, int *objects);
    void drawStroke(int n);

    EngineFixture *m_fixture = nullptr;
    QString m_copy;
};

void TestRestoreSaved::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
    m_copy = karveloTempRoot() + QStringLiteral("crashcopy");
    PathGuard::removeTreeInside(karveloTempRoot(), m_copy);
}

void TestRestoreSaved::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
    PathGuard::removeTreeInside(karveloTempRoot(), m_copy);
}

void TestRestoreSaved::drawStroke(int n)
{
    m_fixture->facade->selectPen(QStringLiteral("normalpen"));
    m_fixture->stroke(line(QPointF(100, 100 + 60 * n), QPointF(400, 130 + 60 * n), 6));
}

bool TestRestoreSaved::restore(const QString &folder, bool *changed, int *objects)
{
    IDrawFacade *facade = m_fixture->facade;
    if (facade->newFile(QSize(800, 600)) != 0)
        return false;
    m_fixture->view->lessonFileChanged = false;
    facade->openDoc(folder, true, nullptr);
    if (QDir::cleanPath(facade->getDocPath()) != QDir::cleanPath(folder))
        return false;
    *changed = m_fixture->view->lessonFileChanged;
    *objects = m_fixture->graphics();
    return true;
}

void TestRestoreSaved::restoreAfterOpenOrSave_data()
{
    QTest::addColumn<bool>("saved"); // the stroke saved into the lesson file, else only auto-saved
    QTest::addColumn<QString>("change"); // what happens to the lesson file before the restore
    QTest::addColumn<bool>("told");
    for (const bool saved : {true, false}) {
        const char *origin = saved ? "saved" : "opened";
        QTest::addRow("%s, nothing else", origin) << saved << "none" << false;
        QTest::addRow("%s, chmod", origin) << saved << "chmod" << false;
        QTest::addRow("%s, hard link", origin) << saved << "hard link" << false;
        QTest::addRow("%s, moved away and back", origin) << saved << "moved back" << false;
        QTest::addRow("%s, the same bytes as a new file", origin) << saved << "copied back" << false;
        QTest::addRow("%s, another version", origin) << saved << "other version" << true;
        QTest::addRow("%s, a byte changed, times put back", origin) << saved << "byte changed" << true;
        QTest::addRow("%s, removed", origin) << saved << "removed" << true;
    }
}

// The working folder is copied as a crash leaves it, the lesson file is changed or not, and the
// copy is restored: every stroke is back, and the notice comes for another content alone.
void TestRestoreSaved::restoreAfterOpenOrSave()
{
    QFETCH(bool, saved);
    QFETCH(QString, change);
    QFETCH(bool, told);
    IDrawFacade *facade = m_fixture->facade;
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    const QString other = dir.filePath(QStringLiteral("other.kvd"));
    drawStroke(0);
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    drawStroke(3);
    QCOMPARE(facade->saveFile(other, true, nullptr), 0);
    QVERIFY(m_fixture->openAllRead(lesson));
    drawStroke(1);
    QCOMPARE(m_fixture->graphics(), 2);
    if (saved) {
        // Ctrl+S, and the crash before the next auto-save.
        QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    } else {
        QVERIFY(facade->saveDocFile());
    }
    QVERIFY(copyTree(facade->getDocPath(), m_copy));

    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(lesson).constData(), &before), 0);
    const QByteArray bytes = fileBytes(lesson);
    if (change == QLatin1String("chmod")) {
        QCOMPARE(::chmod(QFile::encodeName(lesson).constData(), 0640), 0);
    } else if (change == QLatin1String("hard link")) {
        QCOMPARE(
            ::link(QFile::encodeName(lesson).constData(), QFile::encodeName(dir.filePath("backup.kvd")).constData()),
            0);
    } else if (change == QLatin1String("moved back")) {
        QVERIFY(QFile::rename(lesson, dir.filePath(QStringLiteral("away.kvd"))));
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("away.kvd")), lesson));
    } else if (change == QLatin1String("copied back")) {
        QVERIFY(QFile::rename(lesson, dir.filePath(QStringLiteral("away.kvd"))));
        QVERIFY(QFile::copy(dir.filePath(QStringLiteral("away.kvd")), lesson));
    } else if (change == QLatin1String("other version")) {
        QVERIFY(QFile::remove(lesson));
        QVERIFY(QFile::copy(other, lesson));
    } else if (change == QLatin1String("byte changed")) {
        QByteArray edited = bytes;
        edited[edited.size() / 2] = char(edited.at(edited.size() / 2) ^ 0x5a);
        const int fd = ::open(QFile::encodeName(lesson).constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        QCOMPARE(::pwrite(fd, edited.constData(), size_t(edited.size()), 0), ssize_t(edited.size()));
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::futimens(fd, times), 0);
        ::close(fd);
    } else if (change == QLatin1String("removed")) {
        QVERIFY(QFile::remove(lesson));
    }

    bool changed = false;
    int objects = -1;
    QVERIFY(restore(m_copy, &changed, &objects));
    QCOMPARE(objects, 2);
    QCOMPARE(changed, told);
    // What the file holds is no more than what came back.
    if (saved && !told) {
        QVERIFY(m_fixture->openAllRead(lesson));
        QCOMPARE(m_fixture->graphics(), 2);
    }
}

void TestRestoreSaved::killBetweenRenameAndRecord_data()
{
    QTest::addColumn<bool>("renamed"); // the archive took the lesson file's place before the kill
    QTest::addColumn<bool>("chmod"); // the lesson file's mode changed after the kill
    QTest::addColumn<bool>("throughLink"); // the lesson was opened and saved through a folder link
    // After the kill the folder link leads elsewhere, to another lesson of the same name: the
    // records name the lesson by its folder's real path, not by the spelling that reached it.
    QTest::addColumn<bool>("relinked");
    QTest::newRow("after the rename") << true << false << false << false;
    QTest::newRow("after the rename, then chmod") << true << true << false << false;
    QTest::newRow("before the rename, then chmod") << false << true << false << false;
    QTest::newRow("after the rename, lesson reached through a folder link") << true << false << true << false;
    QTest::newRow("after the rename, the folder link then led elsewhere") << true << false << true << true;
}

// A save killed once its archive took the lesson file's place, before it recorded that, or just
// before the archive took it: the restore brings back what the file holds and does not take the
// teacher's own save, nor a new mode, for a change, however the path to the lesson is spelt.
void TestRestoreSaved::killBetweenRenameAndRecord()
{
    QFETCH(bool, renamed);
    QFETCH(bool, chmod);
    QFETCH(bool, throughLink);
    QFETCH(bool, relinked);
    IDrawFacade *facade = m_fixture->facade;
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("real"))));
    QVERIFY(QFile::link(QStringLiteral("real"), dir.filePath(QStringLiteral("linkdir"))));
    const QString lesson
        = dir.filePath(throughLink ? QStringLiteral("linkdir/lesson.kvd") : QStringLiteral("real/lesson.kvd"));
    drawStroke(0);
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    const QByteArray older = fileBytes(lesson);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RESTORESAVED_CHILD_LESSON"), lesson);
    env.insert(QStringLiteral("RESTORESAVED_CHILD_DIES"), renamed ? "after" : "before");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QString folder = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
    // The child saved once whole before the save it died in.
    QVERIFY(fileBytes(lesson) != older);
    QVERIFY(copyTree(folder, m_copy));
    PathGuard::removeTreeInside(karveloTempRoot(), folder);
    if (chmod)
        QCOMPARE(::chmod(QFile::encodeName(lesson).constData(), 0640), 0);
    if (relinked) {
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("other"))));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("other/lesson.kvd")), older));
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("linkdir"))));
        QVERIFY(QFile::link(QStringLiteral("other"), dir.filePath(QStringLiteral("linkdir"))));
    }

    bool changed = true;
    int objects = -1;
    QVERIFY(restore(m_copy, &changed, &objects));
    QCOMPARE(objects, 3);
    QVERIFY(!changed);
    QVERIFY(m_fixture->openAllRead(dir.filePath(QStringLiteral("real/lesson.kvd"))));
    QCOMPARE(m_fixture->graphics(), renamed ? 3 : 2);
}

// A page deleted before a save, with changes of its own and on the page after it not yet written
// into the working folder: the folder a crash then leaves restores the lesson's pages, in order.
void TestRestoreSaved::deletedPageStaysOutOfTheCopy()
{
    IDrawFacade *facade = m_fixture->facade;
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    makePages(*m_fixture, 3);
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY(m_fixture->openAllRead(lesson));
    // Deleted while it is shown, its change still in memory; then a change on the page after it.
    QCOMPARE(facade->selectPageByIndex(1), 1);
    drawStroke(1);
    QCOMPARE(m_fixture->graphics(), 2);
    QVERIFY(facade->deletePage(1));
    QCOMPARE(facade->selectPageByIndex(1), 1);
    drawStroke(2);
    QCOMPARE(m_fixture->graphics(), 2);
    QCOMPARE(facade->getPagesCount(), 2);
    const QList<std::pair<QString, int>> pages
        = {{facade->getPageByIndex(0, true)->getPageTitle(), 1}, {QStringLiteral("Title 2"), 2}};
    QCOMPARE(facade->getPageByIndex(1, true)->getPageTitle(), pages.at(1).first);
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY(copyTree(facade->getDocPath(), m_copy));

    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    QCOMPARE(facade->openDoc(m_copy, true, nullptr), 0);
    QCOMPARE(QDir::cleanPath(facade->getDocPath()), QDir::cleanPath(m_copy));
    QCOMPARE(facade->getPagesCount(), 2);
    for (int i = 0; i < pages.size(); ++i) {
        IDrawPage *page = facade->getPageByIndex(i, true);
        QVERIFY(page);
        QCOMPARE(page->getPageTitle(), pages.at(i).first);
        QCOMPARE(page->getGraphicsCount(), pages.at(i).second);
    }
}

// The working folder holds what the lesson file is to hold before the file takes it: a page that
// cannot be written there fails the save, and the lesson file stays as it was.
void TestRestoreSaved::failedCopyFailsTheSave()
{
    IDrawFacade *facade = m_fixture->facade;
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    drawStroke(0);
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY(m_fixture->openAllRead(lesson));
    const QByteArray before = fileBytes(lesson);
    drawStroke(1);
    // A folder that is not empty stands where the shown page's file is written.
    const int id = facade->getPageByIndex(0, false)->getPageId();
    const QString pageFile = facade->getDocPath() + QStringLiteral("/page%1.svg").arg(id);
    QVERIFY(QFile::remove(pageFile));
    QVERIFY(QDir().mkpath(pageFile + "/in the way"));
    QTest::ignoreMessage(
        QtWarningMsg, qPrintable(QStringLiteral("Cannot write page %1 into the working folder.").arg(id)));
    QVERIFY(facade->saveFile(lesson, true, nullptr) != 0);
    QCOMPARE(fileBytes(lesson), before);
    QVERIFY(facade->isFileModified());
    QVERIFY(QDir(pageFile).removeRecursively());
}

namespace {

// The child of killBetweenRenameAndRecord: opens the lesson, draws a second stroke and saves,
// draws a third, names its working folder and saves, dying as the save puts the file in place.
int saveAndDie(const QString &lesson)
{
    EngineFixture fixture;
    QString error;
    if (!fixture.open(&error) || !fixture.openAllRead(lesson))
        return 1;
    // Saved once whole first: what that save records is what the next one is compared with.
    fixture.facade->selectPen(QStringLiteral("normalpen"));
    fixture.stroke(line(QPointF(100, 160), QPointF(400, 190), 6));
    if (fixture.facade->saveFile(lesson, true, nullptr) != 0)
        return 4;
    fixture.facade->selectPen(QStringLiteral("normalpen"));
    fixture.stroke(line(QPointF(100, 220), QPointF(400, 250), 6));
    if (fixture.graphics() != 3)
        return 2;
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    out.write(fixture.facade->getDocPath().toUtf8() + "\n");
    out.flush();
    const bool after = qEnvironmentVariable("RESTORESAVED_CHILD_DIES") == QLatin1String("after");
    g_dieAfterLessonRename = after;
    g_dieBeforeLessonRename = !after;
    fixture.facade->saveFile(lesson, true, nullptr);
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
    if (qEnvironmentVariableIsSet("RESTORESAVED_CHILD_LESSON"))
        return saveAndDie(qEnvironmentVariable("RESTORESAVED_CHILD_LESSON"));
    TestRestoreSaved test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_restoresaved.moc"
