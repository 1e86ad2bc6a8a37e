// A lesson shared through a group, saved by another member of the group: the saved file keeps
// the group and the mode, so that its owner keeps reading and writing it. The members are made up
// numbers that the test's children take on (which needs root).
#include "qarchivewriter.h"
#include "replacingsave.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TestFiles;

namespace {

constexpr uid_t Owner = 4321;
constexpr uid_t Colleague = 4322;
constexpr gid_t Shared = 4330;
// Each member's own group, which a new file of theirs gets.
constexpr gid_t OwnersOwn = 4331;
constexpr gid_t ColleaguesOwn = 4332;

// Runs work in a child that is user uid with the primary group gid and the shared group; true
// when it returned true.
bool runAs(uid_t uid, gid_t gid, const std::function<bool()> &work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const gid_t groups[] = {Shared};
        const bool became = ::setgroups(1, groups) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
        ::_exit(became && work() ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool saveAs(const QString &writer, const QString &folder, const QString &target)
{
    if (writer == QLatin1String("archive")) {
        QArchiveWriter archive;
        return archive.begin(target) && archive.addFolderAndFinish(folder, target);
    }
    ReplacingSave::File file(target);
    return file.open() && file.device()->write("saved") == 5 && file.commit();
}

bool canReadAndWrite(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

class TestSharedLesson : public QObject
{
    Q_OBJECT

private slots:
    void ownerKeepsAccess_data();
    void ownerKeepsAccess();
};

void TestSharedLesson::ownerKeepsAccess_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("byRoot");
    for (const QString writer : {"archive", "file"}) {
        QTest::addRow("%s, saved by a member of the group", qPrintable(writer)) << writer << false;
        QTest::addRow("%s, saved by root", qPrintable(writer)) << writer << true;
    }
}

void TestSharedLesson::ownerKeepsAccess()
{
    QFETCH(QString, writer);
    QFETCH(bool, byRoot);
    if (::geteuid() != 0)
        QSKIP("taking on other users needs root");
    QTemporaryDir tmp;
    QVERIFY(QFile::setPermissions(tmp.path(), QFileDevice::Permissions(0x7777)));
    QVERIFY(writeFile(tmp.filePath("doc/page1.svg"), "1"));
    const QString lesson = tmp.filePath("lesson.kvd");
    QVERIFY(writeFile(lesson, "the owner's"));
    const QByteArray path = QFile::encodeName(lesson);
    QCOMPARE(::chown(path.constData(), Owner, Shared), 0);
    QCOMPARE(::chmod(path.constData(), 0660), 0);

    const auto save = [&] { return saveAs(writer, tmp.filePath("doc"), lesson); };
    QVERIFY(byRoot ? save() : runAs(Colleague, ColleaguesOwn, save));
    struct stat saved;
    QCOMPARE(::stat(path.constData(), &saved), 0);
    QCOMPARE(saved.st_gid, Shared);
    QCOMPARE(saved.st_mode & 07777, mode_t(0660));
    QCOMPARE(saved.st_uid, byRoot ? Owner : Colleague);
    QVERIFY(runAs(Owner, OwnersOwn, [&] { return canReadAndWrite(lesson); }));
    QVERIFY(runAs(Colleague, ColleaguesOwn, [&] { return canReadAndWrite(lesson); }));
}

QTEST_GUILESS_MAIN(TestSharedLesson)
#include "tst_sharedlesson.moc"
