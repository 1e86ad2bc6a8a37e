// The files a working folder is given outside a save's batch (its records of the lesson file and of
// its owner, the manifest, the preview, a page copied from another folder) take a link planted at
// their name away with them: the file the link led to stays as it was, and the folder holds its
// own file in the link's place.
#include "folvanefixture.h"
#include "ifolvaneument.h"
#include "ownermark.h"
#include "temproot.h"
#include "testdrawpage.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace TestFiles;

namespace {

bool isPlainFile(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

class TestWorkingRecords : public FolvaneFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { loadFolvane(); }
    void init() { clearRoot(); }
    void linkAtTheNameIsReplaced_data();
    void linkAtTheNameIsReplaced();
    void oddMarkIsReplaced_data();
    void oddMarkIsReplaced();
};

void TestWorkingRecords::linkAtTheNameIsReplaced_data()
{
    QTest::addColumn<QString>("name"); // the file of the working folder a link is planted at
    QTest::addColumn<QString>("write"); // what then writes it
    QTest::addColumn<QByteArray>("holds"); // a part of what the folder's own file then holds

    QTest::newRow("content record") << ".lessoncontent"
                                    << "lesson file" << QByteArray("lesson.kvd");
    QTest::newRow("identity record") << ".lesson"
                                     << "lesson file" << QByteArray("lesson.kvd");
    QTest::newRow("owner mark") << ".owner"
                                << "owner" << QByteArray("teacher");
    QTest::newRow("manifest") << "manifest.xml"
                              << "new page" << QByteArray("page4.svg");
    QTest::newRow("preview") << "preview.png"
                             << "preview" << QByteArray("PNG");
    QTest::newRow("page copied in") << "page9.svg"
                                    << "copy page" << QByteArray("<svg");
    QTest::newRow("record copied in") << "page9.osrec"
                                      << "copy page" << QByteArray("<");
}

void TestWorkingRecords::linkAtTheNameIsReplaced()
{
    QFETCH(QString, name);
    QFETCH(QString, write);
    QFETCH(QByteArray, holds);

    QTemporaryDir tmp;
    const QString outside = tmp.filePath("outside.txt");
    QVERIFY(writeFile(outside, "the teacher's own file"));
    const QString lesson = tmp.filePath("lesson.kvd");
    QVERIFY(makePackage(lesson, {9}));

    FolvaneDoc doc(newDoc());
    QVERIFY(doc->newFile(QString(), true));
    const QString folder = doc->getDocPath();
    const QString path = folder + "/" + name;
    QFile::remove(path);
    QVERIFY(QFile::link(outside, path));

    if (write == "lesson file") {
        doc->setLessonFile(lesson);
    } else if (write == "owner") {
        QVERIFY(OwnerMark::write(karveloTempRoot(), folder, QStringLiteral("teacher")));
    } else if (write == "new page" || write == "preview") {
        TestDrawPage page(4, "Four", Qt::yellow);
        QVERIFY(doc->savePage(&page, 0, 0x1001, write == "preview"));
    } else if (write == "copy page") {
        FolvaneDoc opened(newDoc());
        QVERIFY(opened->openFile(lesson));
        QVERIFY(doc->copyPageFrom(opened.get(), 9, 0));
    }

    QCOMPARE(readFile(outside), QByteArray("the teacher's own file"));
    QVERIFY2(isPlainFile(path), qPrintable(name));
    QVERIFY2(readFile(path).contains(holds), readFile(path).left(200).constData());
}

void TestWorkingRecords::oddMarkIsReplaced_data()
{
    QTest::addColumn<QString>("odd"); // what stands at the owner mark's name
    QTest::newRow("FIFO") << "fifo";
    // Read through, it would pass for this login's own mark.
    QTest::newRow("link to this login's name") << "link";
    QTest::newRow("device") << "device";
    QTest::newRow("empty folder") << "folder";
    QTest::newRow("folder holding a file") << "full folder";
}

// Something in the owner mark's place of this login's own working folder would have its work
// taken for another login's after a crash: marking the folder puts the mark in its place.
void TestWorkingRecords::oddMarkIsReplaced()
{
    QFETCH(QString, odd);
    FolvaneDoc doc(newDoc());
    QVERIFY(doc->newFile(QString(), true));
    const QString folder = doc->getDocPath();
    const QString path = OwnerMark::pathIn(folder);
    QFile::remove(path);
    QTemporaryDir outside;
    if (odd == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (odd == "link") {
        QVERIFY(writeFile(outside.filePath("name"), "teacher"));
        QVERIFY(QFile::link(outside.filePath("name"), path));
    } else if (odd == "device") {
        QCOMPARE(::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    if (odd == "full folder")
        QVERIFY(writeFile(path + "/inside.txt", "x"));
    // Nobody's mark, and never read: not another login's either.
    QCOMPARE(OwnerMark::ownerOf(folder, QStringLiteral("teacher")), OwnerMark::Owner::Damaged);

    QVERIFY(OwnerMark::write(karveloTempRoot(), folder, QStringLiteral("teacher")));
    QVERIFY(isPlainFile(path));
    QCOMPARE(OwnerMark::ownerOf(folder, QStringLiteral("teacher")), OwnerMark::Owner::Same);
}

QTEST_MAIN(TestWorkingRecords)
#include "tst_workingrecords.moc"
