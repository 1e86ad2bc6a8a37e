// Saves on file systems that refuse what a save takes beyond plain POSIX, through the loaded
// drawing plug-in with the real object, command, package and zip plug-ins: a user-space file system
// (bindfs, mounted in the test's own mount namespace where the machine allows it) under the
// working folders or the lesson, and locks or unnamed files refused, through stand-ins for the C
// library's calls that this program puts in front of the real ones.
#include "enginefixture.h"
#include "filesfixture.h"
#include "fusemount.h"
#include "refusedcalls.h"
#include "savedlesson.h"
#include "temproot.h"

#include <QApplication>
#include <QStandardPaths>
#include <QtTest>


using namespace FilesFixture;
using namespace RefusedCalls;

namespace {

// No temporary of a save is left beside the lesson.
QStringList strays(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*karvelo-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

} // namespace

class TestOddFileSystems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void savesAndOpensAgain_data();
    void savesAndOpensAgain();

private:
    QString m_strCache;
    QTemporaryDir m_fuseSource;
    QTemporaryDir m_fusePoint;
    std::unique_ptr<FuseMount> m_mount;
};

void TestOddFileSystems::initTestCase()
{
    m_strCache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (FuseMount::unavailable().isEmpty())
        m_mount = std::make_unique<FuseMount>(m_fuseSource.path(), m_fusePoint.path());
}

void TestOddFileSystems::cleanup()
{
    g_refuseLocks = false;
    g_refuseUnnamed = false;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_strCache));
}

void TestOddFileSystems::savesAndOpensAgain_data()
{
    QTest::addColumn<bool>("fuseWorking");
    QTest::addColumn<bool>("fuseLesson");
    QTest::addColumn<bool>("refuseLocks");
    QTest::addColumn<bool>("refuseUnnamed");
    QTest::newRow("working folders on a user-space file system") << true << false << false << false;
    QTest::newRow("lesson on a user-space file system") << false << true << false << false;
    QTest::newRow("both on a user-space file system") << true << true << false << false;
    QTest::newRow("locks refused") << false << false << true << false;
    QTest::newRow("no unnamed files") << false << false << false << true;
    QTest::newRow("locks refused, no unnamed files") << false << false << true << true;
    QTest::newRow("user-space file system, locks refused") << true << true << true << false;
}

// A new lesson saved under a name, changed, saved again in place and as a copy, and changed once
// more: every save works, each package opens with every page, and nothing of a save stays behind.
void TestOddFileSystems::savesAndOpensAgain()
{
    QFETCH(bool, fuseWorking);
    QFETCH(bool, fuseLesson);
    QFETCH(bool, refuseLocks);
    QFETCH(bool, refuseUnnamed);
    if ((fuseWorking || fuseLesson) && !(m_mount && m_mount->isMounted()))
        QSKIP(qPrintable(QStringLiteral("no user-space file system: ") + FuseMount::unavailable()));
    QTemporaryDir plain;
    const QString lessons = fuseLesson ? m_fusePoint.filePath(QStringLiteral("lessons")) : plain.path();
    QVERIFY(QDir().mkpath(lessons));
    if (fuseWorking) {
        const QString cache = m_fusePoint.filePath(QStringLiteral("cache"));
        QVERIFY(QDir().mkpath(cache));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    }

    EngineFixture fixture;
    QString error;
    QVERIFY2(fixture.open(&error), qPrintable(error));
    IDrawFacade *facade = fixture.facade;
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    if (fuseWorking)
        QVERIFY(facade->getDocPath().startsWith(m_fusePoint.path()));
    g_refuseLocks = refuseLocks;
    g_refuseUnnamed = refuseUnnamed;

    // Pages with pictures, copied into the working folder as the program inserts them.
    SavedLesson::makeLesson(fixture, lessons);
    const QString lesson = lessons + QStringLiteral("/lesson.kvd");
    const QString copy = lessons + QStringLiteral("/copy.kvd");
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    fixture.stroke(line(QPointF(60, 300), QPointF(200, 350), 6));
    QVERIFY(facade->saveDocFile());
    QCOMPARE(facade->saveFile(QString(), true, nullptr), 0);
    QCOMPARE(facade->saveFile(copy, true, nullptr), 0);
    const QList<PageSummary> saved = summaries(fixture);
    QCOMPARE(saved.size(), 5);
    QCOMPARE(saved.first().graphics, 2);
    // Saved as the copy: the copy is the lesson now.
    fixture.stroke(line(QPointF(60, 400), QPointF(200, 450), 6));
    QCOMPARE(facade->saveFile(QString(), true, nullptr), 0);
    QList<PageSummary> last = saved;
    last.first().graphics = 3;
    QCOMPARE(strays(lessons), QStringList());

    for (const auto &[path, expected] : {std::pair(lesson, saved), std::pair(copy, last)}) {
        QVERIFY(fixture.openAllRead(path));
        QCOMPARE(summaries(fixture), expected);
        // A save of the opened lesson takes the road of a first save after an open.
        fixture.stroke(line(QPointF(300, 60), QPointF(400, 90), 6));
        QCOMPARE(facade->saveFile(QString(), true, nullptr), 0);
    }
    QCOMPARE(strays(lessons), QStringList());
    const QString pictures = SavedLesson::entries(copy);
    QCOMPARE(
        pictures.count(QRegularExpression(QStringLiteral("^images/\\S+\\.png "), QRegularExpression::MultilineOption)),
        2);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
}

QTEST_MAIN(TestOddFileSystems)
#include "tst_oddfilesystems.moc"
