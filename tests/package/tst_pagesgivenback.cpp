// A page file unpacked for a save leaves the working folder again and is held back as before, so
// that a lesson larger than the folder's room passes through it one page at a time: only the
// package's own bytes as unpacked go, never a file written since or one the unpacking never
// took one by one, and what went comes back whole when it is asked for.
#include "fileidentity.h"
#include "folvanefixture.h"
#include "qpackageunpack.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPagesGivenBack : public FolvaneFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { loadFolvane(); }
    void init() { clearRoot(); }

    void givenBackOnlyAsUnpacked_data();
    void givenBackOnlyAsUnpacked();
};

void TestPagesGivenBack::givenBackOnlyAsUnpacked_data()
{
    QTest::addColumn<QString>("name");
    // What happens to the file between its unpacking and the give-back.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("givenBack");
    QTest::newRow("page as unpacked") << "page2.svg"
                                      << "" << true;
    QTest::newRow("record as unpacked") << "page2.osrec"
                                        << "" << true;
    QTest::newRow("page written since") << "page2.svg"
                                        << "write" << false;
    QTest::newRow("page replaced by a link") << "page2.svg"
                                             << "link" << false;
    QTest::newRow("page not unpacked yet") << "page2.svg"
                                           << "not asked" << false;
    // Another file put at the lesson's name: the page's file here is the only copy of its bytes.
    QTest::newRow("lesson file replaced since") << "page2.svg"
                                                << "lesson replaced" << false;
    // Unpacked with the others at the start, never one by one.
    QTest::newRow("the manifest") << "manifest.xml"
                                  << "" << false;
}

void TestPagesGivenBack::givenBackOnlyAsUnpacked()
{
    QFETCH(QString, name);
    QFETCH(QString, meanwhile);
    QFETCH(bool, givenBack);
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    QVERIFY(makePackage(kvd, {1, 2}));
    const QString folder = m_strRoot + "lesson";
    QVERIFY(QDir().mkpath(folder));
    // No thread: the files come only when they are asked for.
    const QString opened = QFileInfo(kvd).canonicalFilePath();
    const std::unique_ptr<QPackageUnpack> unpack(QPackageUnpack::start(kvd, folder, opened, fileIdentity(opened)));
    QVERIFY(unpack);
    const QString path = folder + "/" + name;
    if (meanwhile != "not asked")
        unpack->ensure(name);
    const QByteArray packaged = readFile(path);
    if (meanwhile != "not asked")
        QVERIFY(!packaged.isEmpty());
    if (meanwhile == "write") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write("<svg>the teacher's work</svg>") > 0);
    } else if (meanwhile == "link") {
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(tmp.filePath("elsewhere.svg"), path));
    } else if (meanwhile == "lesson replaced") {
        const QString other = tmp.filePath("other.kvd");
        QVERIFY(makePackage(other, {1, 2}));
        QVERIFY(QFile::remove(kvd));
        QVERIFY(QFile::rename(other, kvd));
    }
    const QByteArray before = readFile(path);
    const bool wasThere = QFileInfo(path).exists() || QFileInfo(path).isSymLink();

    QCOMPARE(unpack->holdBackAgain(name), givenBack);
    if (!givenBack) {
        // Nothing changed: what was there stays, and nothing is held back.
        QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), wasThere);
        QCOMPARE(readFile(path), before);
        QVERIFY(!unpack->isHeldBack(name));
        return;
    }
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(unpack->isHeldBack(name));
    QVERIFY(unpack->isPacked(name));
    QVERIFY(!unpack->isComplete());
    // Asked for again, it comes back as the package holds it, and the folder is whole once more.
    unpack->ensure(name);
    QCOMPARE(readFile(path), packaged);
    QVERIFY(!unpack->isHeldBack(name));
    QVERIFY(!unpack->unpackedIdentity(name).isEmpty());
    QVERIFY(unpack->finish());
    QVERIFY(unpack->isComplete());
}

QTEST_MAIN(TestPagesGivenBack)
#include "tst_pagesgivenback.moc"
