// What a working folder keeps of the content of its lesson file. The digest of a large file is
// read aside, never by the open or the save themselves; until it is known, the file as written
// stands for it: a save killed just after its rename is still not taken for a change of the
// lesson file at the restore, while another file, or one written since, is.
#include "fileidentity.h"
#include "folvanefixture.h"
#include "ifolvaneument.h"
#include "temproot.h"
#include "testdrawpage.h"
#include "testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestFiles;

namespace {

// Set in the child that is to die the moment its save has put the lesson file in place.
std::atomic<bool> g_dieAfterLessonRename {false};
const char kLessonName[] = "/large.kvd";

bool endsWithLessonName(const char *path)
{
    const size_t length = path ? std::strlen(path) : 0;
    const size_t tail = sizeof(kLessonName) - 1;
    return length >= tail && std::memcmp(path + length - tail, kLessonName, tail) == 0;
}

// Well above what is read at once.
constexpr qsizetype FilmBytes = 24 << 20;
// Far longer than the digest of such a lesson takes on a loaded machine with the sanitizers.
constexpr int DigestWaitMs = 30000;

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// The lines of the folder's content record.
QByteArrayList contentLines(const QString &folder)
{
    const QByteArray bytes = readFile(folder + "/.lessoncontent");
    const qsizetype end = bytes.indexOf("\n\n");
    return end < 0 ? QByteArrayList() : bytes.left(end).split('\n');
}

QByteArray writtenIdentity(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArray();
    return writtenIdentityOf(st);
}

// Whether this process holds a file of folder that was deleted.
bool holdsDeletedFileIn(const QString &folder)
{
    const QStringList fds
        = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &fd : fds) {
        const QString target = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/") + fd);
        if (target.startsWith(folder + "/") && target.endsWith(QLatin1String(" (deleted)")))
            return true;
    }
    return false;
}

} // namespace

// The C library's rename, put in front of the real one by this program: the archive of a save
// becomes the lesson file, and the child ends there, before anything else of the save is done.
extern "C" __attribute__((visibility("default"))) int rename(const char *from, const char *to)
{
    static const auto real = reinterpret_cast<int (*)(const char *, const char *)>(dlsym(RTLD_NEXT, "rename"));
    const int result = real(from, to);
    if (result == 0 && g_dieAfterLessonRename.load() && endsWithLessonName(to))
        ::raise(SIGKILL);
    return result;
}

class TestLessonContent : public FolvaneFixture
{
    Q_OBJECT

public:
    // The child of killBetweenRenameAndRecord.
    int saveAndDie(const QString &lesson);

private slots:
    void initTestCase() { loadFolvane(); }
    void init() { clearRoot(); }
    void digestOfALargeFileArrives_data();
    void digestOfALargeFileArrives();
    void writtenLineStandsForItsFile_data();
    void writtenLineStandsForItsFile();
    void killBetweenRenameAndRecord();
    void failedSaveLetsGoOfItsArchive();

private:
    // Saves a lesson of one page and a film of random bytes into path from a save package in
    // folder, for lesson (when given) as the drawing core's save does.
    bool saveLarge(const QString &path, const QString &folder, IFolvaneument *lesson = nullptr);
    // Whether the lesson of the working folder, copied as a crash leaves it, is told changed.
    bool restoredAsChanged(const QString &folder);
};

bool TestLessonContent::saveLarge(const QString &path, const QString &folder, IFolvaneument *lesson)
{
    FolvaneDoc save(newDoc());
    TestDrawPage page(1, "One", Qt::green);
    if (!save->newFile(folder, true) || !save->startSaveFile(path) || !save->savePage(&page, 0, 0x1001, true)
        || !writeFile(folder + "/attachments/film.mp4", randomBytes(FilmBytes)))
        return false;
    save->setSavedLesson(lesson);
    const bool saved = save->saveFile(path, true);
    save->setSavedLesson(nullptr);
    return saved;
}

bool TestLessonContent::restoredAsChanged(const QString &folder)
{
    const QString copy = m_strRoot + "crashcopy";
    PathGuard::removeTreeInside(m_strRoot, copy);
    if (!copyTree(folder, copy))
        return false;
    FolvaneDoc restored(newDoc());
    if (!restored->openDocument(copy))
        return false;
    return restored->isLeftByChangedPackage();
}

void TestLessonContent::digestOfALargeFileArrives_data()
{
    QTest::addColumn<bool>("saved"); // the record of a save, else that of the open
    QTest::newRow("opened") << false;
    QTest::newRow("saved") << true;
}

// Once read, the digest is the record's one content: a copy of the file is known by it.
void TestLessonContent::digestOfALargeFileArrives()
{
    QFETCH(bool, saved);
    QTemporaryDir tmp;
    const QString lesson = tmp.filePath("large.kvd");
    QVERIFY(saveLarge(lesson, m_strRoot + "first"));
    FolvaneDoc doc(newDoc());
    QVERIFY(doc->openFile(lesson));
    const QString folder = doc->getDocPath();
    QString file = lesson;
    if (saved) {
        file = tmp.filePath("saved.kvd");
        QVERIFY(saveLarge(file, folder + "/temp/kvd", doc.get()));
        doc->setLessonFile(file);
    }
    // Read once: the file is large, and a wait that read it again at every step would last as many
    // reads as steps, not the time it names. Waited for by the clock, and only once: QTRY waits
    // twice as long again after a failure to tell what would have been enough.
    const QByteArrayList digest {fileContentIdentity(file)};
    (void)QTest::qWaitFor([&] { return contentLines(folder) == digest; }, DigestWaitMs);
    QCOMPARE(contentLines(folder), digest);
    // The same bytes in a file of their own.
    QVERIFY(QFile::rename(file, file + ".away"));
    QVERIFY(QFile::copy(file + ".away", file));
    QVERIFY(!restoredAsChanged(folder));
}

void TestLessonContent::writtenLineStandsForItsFile_data()
{
    QTest::addColumn<qint64>("age"); // seconds since the line of the file as written
    QTest::addColumn<QString>("change"); // what happens to the lesson file after it was recorded
    QTest::addColumn<bool>("told");
    QTest::newRow("just written, chmod") << qint64(0) << "chmod" << false;
    QTest::newRow("just written, moved away and back") << qint64(0) << "moved back" << false;
    QTest::newRow("just written, the same bytes as a new file") << qint64(0) << "copied back" << true;
    QTest::newRow("just written, a byte longer") << qint64(0) << "appended" << true;
    QTest::newRow("just written, another file") << qint64(0) << "other" << true;
    QTest::newRow("long ago, chmod") << qint64(3600) << "chmod" << true;
    QTest::newRow("long ago, a byte changed, times put back") << qint64(3600) << "byte changed" << true;
}

// A record as a crash leaves it while the digest of its lesson file was still being read: the
// file's identity from before, and only its line as written.
void TestLessonContent::writtenLineStandsForItsFile()
{
    QFETCH(qint64, age);
    QFETCH(QString, change);
    QFETCH(bool, told);
    QTemporaryDir tmp;
    const QString lesson = tmp.filePath("lesson.kvd");
    const QString other = tmp.filePath("other.kvd");
    QVERIFY(makePackage(lesson, {1}));
    QVERIFY(makePackage(other, {1, 2}));
    FolvaneDoc doc(newDoc());
    QVERIFY(doc->newFile(m_strRoot + "work", true));
    const QString folder = doc->getDocPath();
    const QByteArray line
        = writtenIdentity(lesson) + ':' + QByteArray::number(QDateTime::currentSecsSinceEpoch() - age);
    QVERIFY(writeIdentityRecord(folder + "/.lesson", lesson, fileIdentity(lesson)));
    QVERIFY(writeFile(folder + "/.lessoncontent", line + "\n\n" + lesson.toUtf8()));

    const QByteArray path = QFile::encodeName(lesson);
    struct stat before;
    QCOMPARE(::stat(path.constData(), &before), 0);
    if (change == "chmod") {
        QCOMPARE(::chmod(path.constData(), 0640), 0);
    } else if (change == "moved back") {
        QVERIFY(QFile::rename(lesson, lesson + ".away"));
        QVERIFY(QFile::rename(lesson + ".away", lesson));
    } else if (change == "copied back") {
        QVERIFY(QFile::rename(lesson, lesson + ".away"));
        QVERIFY(QFile::copy(lesson + ".away", lesson));
    } else if (change == "appended") {
        QFile file(lesson);
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write("x"), qint64(1));
    } else if (change == "other") {
        QVERIFY(QFile::remove(lesson));
        QVERIFY(QFile::copy(other, lesson));
    } else if (change == "byte changed") {
        const int fd = ::open(path.constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        QCOMPARE(::pwrite(fd, "x", 1, 100), ssize_t(1));
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::futimens(fd, times), 0);
        ::close(fd);
    }
    QVERIFY(fileIdentity(lesson) != readFile(folder + "/.lesson").split('\n').first());
    QCOMPARE(restoredAsChanged(folder), told);
}

// A save killed once its large archive took the lesson file's place, before it recorded that and
// long before the archive's digest could be read: the restore does not take the teacher's own
// save for a change.
void TestLessonContent::killBetweenRenameAndRecord()
{
    QTemporaryDir tmp;
    const QString lesson = tmp.filePath("large.kvd");
    QVERIFY(saveLarge(lesson, m_strRoot + "first"));
    const QByteArray older = writtenIdentity(lesson);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LESSONCONTENT_CHILD_LESSON"), lesson);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QString folder = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
    // The new file is in place.
    QVERIFY(writtenIdentity(lesson) != older);
    QVERIFY(!restoredAsChanged(folder));
    // Nor is the same file once it was written to.
    QFile file(lesson);
    QVERIFY(file.open(QIODevice::Append));
    QCOMPARE(file.write("x"), qint64(1));
    file.close();
    QVERIFY(restoredAsChanged(folder));
}

// A save whose archive could not take the file's place: the room of the archive is free again
// once its digest was read, however long the lesson stays open.
void TestLessonContent::failedSaveLetsGoOfItsArchive()
{
    QTemporaryDir tmp;
    const QString lesson = tmp.filePath("large.kvd");
    QVERIFY(saveLarge(lesson, m_strRoot + "first"));
    FolvaneDoc doc(newDoc());
    QVERIFY(doc->openFile(lesson));
    // A folder in the way: nothing can be renamed over it.
    const QString target = tmp.filePath("taken");
    QVERIFY(writeFile(target + "/inside.txt", "kept"));
    QVERIFY(!saveLarge(target, doc->getDocPath() + "/temp/kvd", doc.get()));
    QCOMPARE(readFile(target + "/inside.txt"), QByteArray("kept"));
    (void)QTest::qWaitFor([&] { return !holdsDeletedFileIn(tmp.path()); }, DigestWaitMs);
    QVERIFY(!holdsDeletedFileIn(tmp.path()));
}

int TestLessonContent::saveAndDie(const QString &lesson)
{
    loadFolvane();
    FolvaneDoc doc(newDoc());
    if (!m_entry || !doc->openFile(lesson))
        return 1;
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    out.write(doc->getDocPath().toUtf8() + "\n");
    out.flush();
    g_dieAfterLessonRename = true;
    saveLarge(lesson, doc->getDocPath() + "/temp/kvd", doc.get());
    return 3;
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestLessonContent test;
    if (qEnvironmentVariableIsSet("LESSONCONTENT_CHILD_LESSON"))
        return test.saveAndDie(qEnvironmentVariable("LESSONCONTENT_CHILD_LESSON"));
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lessoncontent.moc"
