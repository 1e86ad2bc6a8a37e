// The temporaries a save makes beside the teacher's file, where the file system has no unnamed
// files or refuses locks, and the clean-ups of other saves meanwhile: the calls are made to
// refuse, and another program's clean-up is run in the moment between the making of a temporary
// and its lock, through stand-ins for the C library's calls that this program puts in front of
// the real ones.
#include "markedtemporary.h"
#include "qarchivewriter.h"
#include "refusedcalls.h"
#include "replacingsave.h"
#include "testfiles.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/time.h>

using namespace TestFiles;

using namespace RefusedCalls;

namespace {

// Sets the file's modification time `seconds` back.
bool ageFile(const QString &path, qint64 seconds)
{
    const struct timeval then = {time_t(QDateTime::currentSecsSinceEpoch() - seconds), 0};
    const struct timeval times[2] = {then, then};
    return ::utimes(QFile::encodeName(path).constData(), times) == 0;
}

QStringList beside(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Saves page1.svg of folder/doc as target the way the named writer does; false when it fails.
bool save(const QString &writer, const QString &folder, const QString &target)
{
    if (writer == QLatin1String("archive")) {
        QArchiveWriter archive;
        return archive.begin(target) && archive.addFolderAndFinish(folder + "/doc", target);
    }
    return ReplacingSave::writeReplacing(target, "replaced");
}

QByteArray savedBytes(const QString &writer, const QString &target)
{
    return writer == QLatin1String("archive") ? listing(target).toUtf8() : readFile(target);
}

} // namespace

class TestSaveTemporaries : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void leftOversOfOtherSaves_data();
    void leftOversOfOtherSaves();
    void cleanUpInTheMomentBeforeTheLock_data();
    void cleanUpInTheMomentBeforeTheLock();
};

void TestSaveTemporaries::cleanup()
{
    RefusedCalls::reset();
}

void TestSaveTemporaries::leftOversOfOtherSaves_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("old"); // older than any running save
    QTest::addColumn<bool>("refuseLocks");
    QTest::addColumn<bool>("gone");
    QTest::newRow("written, just left") << QByteArray("partial") << false << false << true;
    QTest::newRow("empty, just made") << QByteArray() << false << false << false;
    QTest::newRow("empty, old") << QByteArray() << true << false << true;
    QTest::newRow("locks refused, written, new") << QByteArray("partial") << false << true << false;
    QTest::newRow("locks refused, written, old") << QByteArray("partial") << true << true << true;
}

// What the next save of a name removes of those a killed save left, where nobody holds them: a
// written one at once; an empty one, which a running save may have made a moment ago and not yet
// held, and any one where the file system refuses locks, once it is older than a running save
// could be. The save itself works either way.
void TestSaveTemporaries::leftOversOfOtherSaves()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, old);
    QFETCH(bool, refuseLocks);
    QFETCH(bool, gone);
    QTemporaryDir tmp;
    QVERIFY(writeFile(tmp.filePath("doc/page1.svg"), "1"));
    const QString left = tmp.filePath(".a.kvd.karvelo-save-Left01");
    QVERIFY(writeFile(left, bytes));
    if (old)
        QVERIFY(ageFile(left, 2 * MarkedTemporary::StaleSeconds));
    g_refuseLocks = refuseLocks;
    g_refuseUnnamed = refuseLocks;
    QVERIFY(save("archive", tmp.path(), tmp.filePath("a.kvd")));
    QCOMPARE(listing(tmp.filePath("a.kvd")), QString("page1.svg"));
    QCOMPARE(QFileInfo::exists(left), !gone);
    QStringList expected {"a.kvd", "doc"};
    if (!gone)
        expected << QFileInfo(left).fileName();
    expected.sort();
    QCOMPARE(beside(tmp.path()), expected);
}

void TestSaveTemporaries::cleanUpInTheMomentBeforeTheLock_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("stillHeld"); // the clean-up still holds the file when the save asks
    for (const QString writer : {"archive", "file"}) {
        QTest::addRow("%s, clean-up done", qPrintable(writer)) << writer << false;
        QTest::addRow("%s, clean-up looking", qPrintable(writer)) << writer << true;
    }
}

// Where a save's temporary must be named before it is held, another program's clean-up of the
// same name may run in the moment between: it neither takes the file nor makes the save fail.
void TestSaveTemporaries::cleanUpInTheMomentBeforeTheLock()
{
    QFETCH(QString, writer);
    QFETCH(bool, stillHeld);
    QTemporaryDir tmp;
    QVERIFY(writeFile(tmp.filePath("doc/page1.svg"), "1"));
    const QString target = tmp.filePath("a.kvd");
    const QString prefix = MarkedTemporary::filePrefix(QStringLiteral("a.kvd"), QStringLiteral("save"));
    g_refuseUnnamed = true;
    int looking = -1;
    bool ran = false;
    g_beforeNextLock = [&] {
        ran = true;
        const QStringList made = beside(tmp.path()).filter(prefix);
        if (made.size() != 1)
            return;
        if (stillHeld) {
            // The clean-up has taken the lock to look at it.
            looking = ::open(QFile::encodeName(tmp.filePath(made.first())).constData(), O_RDONLY | O_CLOEXEC);
            ::flock(looking, LOCK_EX | LOCK_NB);
        } else {
            MarkedTemporary::removeStaleFiles(tmp.path(), prefix);
        }
    };
    const bool saved = save(writer, tmp.path(), target);
    if (looking >= 0)
        ::close(looking);
    QVERIFY(ran);
    QVERIFY(saved);
    QCOMPARE(savedBytes(writer, target), writer == "archive" ? QByteArray("page1.svg") : QByteArray("replaced"));
    QCOMPARE(beside(tmp.path()), QStringList({"a.kvd", "doc"}));
}

QTEST_GUILESS_MAIN(TestSaveTemporaries)
#include "tst_savetemporaries.moc"
