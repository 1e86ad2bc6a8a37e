// File references read from pages: which ones may be opened, and what a packaged save stores.
#include "fakes/folvanepackage.h"
#include "qfilereference.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// initTestCase builds the files, link and FIFO that resolve refers to; it also loads the plugin
// that both save tests need before they can construct a package. resolve follows a reference from
// setStored to openPath, and the save tests follow it on to packageEntry.
class TestFileReference : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void resolve_data();
    void resolve();
    void packagedSaveKeepsTwoSameNamedFiles();
    void refusedReferenceIsWrittenBackUnchanged();

private:
    // Makes the missing parent folders first, because QFile::open does not create them. An
    // existing file is truncated, and a failed open or a short write gives false.
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    QTemporaryDir m_working;
    QTemporaryDir m_outside;
    // Lies under QFileReference::usersRoot(), not in a temporary folder, so nothing removes it by
    // itself and cleanupTestCase has to.
    QString m_users;
    FolvanePlugin m_folvane;
};

void TestFileReference::initTestCase()
{
    QVERIFY(m_working.isValid() && m_outside.isValid());
    QVERIFY(writeFile(m_working.path() + "/images/cat.png", "cat"));
    QVERIFY(writeFile(m_outside.path() + "/secret.png", "secret"));
    // The link lies inside the working folder and only its target is outside, so a check of the
    // path text alone would accept it.
    QVERIFY(QFile::link(m_outside.path() + "/secret.png", m_working.path() + "/images/link.png"));
    // Has the name of a picture but no writer: a plain blocking open for reading would wait on it
    // forever.
    QVERIFY(::mkfifo(QFile::encodeName(m_working.path() + "/images/fifo.png").constData(), 0600) == 0);
    m_users = QFileReference::usersRoot() + "/filereference-test";
    QVERIFY(writeFile(m_users + "/stamps/star.png", "star"));
    QVERIFY2(m_folvane.load(), qPrintable(m_folvane.errorString()));
}

void TestFileReference::cleanupTestCase()
{
    QDir(m_users).removeRecursively();
}

void TestFileReference::resolve_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("opened"); // relative to the working folder, "users:" for the users' root, or empty

    QTest::newRow("relative inside") << "images/cat.png"
                                     << "images/cat.png";
    // The @ is replaced in resolve by the working folder, whose name changes from run to run.
    QTest::newRow("absolute inside") << "@/images/cat.png"
                                     << "images/cat.png";
    QTest::newRow("user's stamp") << "users:/stamps/star.png"
                                  << "users:/stamps/star.png";
    QTest::newRow("climbs out") << "../../../../../../etc/passwd" << QString();
    QTest::newRow("absolute outside") << "/etc/passwd" << QString();
    QTest::newRow("device") << "/dev/zero" << QString();
    QTest::newRow("fifo inside") << "images/fifo.png" << QString();
    QTest::newRow("link leading out") << "images/link.png" << QString();
    QTest::newRow("missing") << "images/none.png" << QString();
    QTest::newRow("folder") << "images" << QString();
}

void TestFileReference::resolve()
{
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    // Turns "@/images/cat.png" into the working folder plus "/images/cat.png", and
    // "users:/stamps/star.png" into m_users plus "/stamps/star.png". Other text passes unchanged.
    const auto expand = [&](QString s) {
        if (s.startsWith('@'))
            return m_working.path() + s.mid(1);
        if (s.startsWith("users:"))
            return m_users + s.mid(6);
        return s;
    };
    tagIoParam io;
    io.strTempPath = m_working.path();
    QFileReference ref;
    // Has to come before setStored, which logs the warning. It is also a check: QtTest fails the
    // row if the announced message never arrives.
    if (opened.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QFileReference: .*not opened"));
    ref.setStored(expand(stored), &io);
    if (opened.isEmpty()) {
        QVERIFY(!ref.isUsable());
        QVERIFY(ref.openPath().isEmpty());
        // A refused reference still keeps its text, which a later save needs.
        QCOMPARE(ref.path(), expand(stored));
        return;
    }
    const QString expected = opened.startsWith("users:") ? expand(opened) : m_working.path() + "/" + opened;
    // The canonical path is compared because the temporary folder may itself be reached through a
    // link. It is empty for a file that does not exist, so a row that opens something needs its
    // file from initTestCase.
    QCOMPARE(ref.openPath(), QFileInfo(expected).canonicalFilePath());
}

void TestFileReference::packagedSaveKeepsTwoSameNamedFiles()
{
    FolvanePackage package(m_folvane.entry());
    QVERIFY(package.isReady());
    // Both files want the name images/cat.png but differ in content, so the second must get a
    // number instead of replacing the first.
    QVERIFY(writeFile(m_outside.path() + "/a/cat.png", "first"));
    QVERIFY(writeFile(m_outside.path() + "/b/cat.png", "second"));
    QFileReference first;
    QFileReference second;
    QFileReference again;
    first.setPath(m_outside.path() + "/a/cat.png");
    second.setPath(m_outside.path() + "/b/cat.png");
    again.setPath(m_outside.path() + "/a/cat.png");

    QString e1, e2, e3;
    QVERIFY(first.packageEntry(package->getWBResMgr(), QFileReference::Folder::Images, e1));
    QVERIFY(second.packageEntry(package->getWBResMgr(), QFileReference::Folder::Images, e2));
    QVERIFY(again.packageEntry(package->getWBResMgr(), QFileReference::Folder::Images, e3));
    QCOMPARE(e1, QStringLiteral("images/cat.png"));
    QCOMPARE(e2, QStringLiteral("images/cat1.png"));
    QCOMPARE(e3, e1); // the same bytes are stored once
    // An entry that cannot be opened gives an empty array, which then fails the comparison with
    // "first" or "second".
    const auto bytes = [&](const QString &entry) {
        QFile f(package->getDocPath() + "/" + entry);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QCOMPARE(bytes(e1), QByteArray("first"));
    QCOMPARE(bytes(e2), QByteArray("second"));

    // A file that cannot be copied fails the save instead of leaving a reference to nothing.
    QFileReference gone;
    // This path is never written, so the copy has no source.
    gone.setPath(m_outside.path() + "/vanished.png");
    QString e4;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not copy"));
    QVERIFY(!gone.packageEntry(package->getWBResMgr(), QFileReference::Folder::Images, e4));
}

void TestFileReference::refusedReferenceIsWrittenBackUnchanged()
{
    FolvanePackage package(m_folvane.entry());
    QVERIFY(package.isReady());
    tagIoParam io;
    io.strTempPath = m_working.path();
    QFileReference ref;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not opened"));
    ref.setStored(QStringLiteral("/etc/passwd"), &io);
    QString entry;
    // Succeeds although nothing was opened: for a refused reference the entry is the stored text
    // itself. That differs from a path given with setPath whose copy fails, where packageEntry
    // returns false.
    QVERIFY(ref.packageEntry(package->getWBResMgr(), QFileReference::Folder::Images, entry));
    QCOMPARE(entry, QStringLiteral("/etc/passwd"));
    QVERIFY(!QFileInfo::exists(package->getDocPath() + "/images/passwd"));
}

QTEST_GUILESS_MAIN(TestFileReference)
#include "tst_filereference.moc"
