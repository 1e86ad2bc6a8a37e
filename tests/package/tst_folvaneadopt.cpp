// A working folder adopted in place, by a restore or by an open of the folder, is not one the
// package made: it may hold the only copy of someone's work, and the package deletes the folder
// it works in only when it moves on from it.
#include "folvanefixture.h"
#include "ifolvaneument.h"
#include "pathguard.h"
#include "qmodulelibrary.h"
#include "temproot.h"
#include "testdrawpage.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace TestFiles;

namespace {

// Every file of the folder, hidden ones and those of sub-folders too, by its relative path.
QMap<QString, QByteArray> folderFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : tree(folder))
        if (QFileInfo(folder + "/" + name).isFile())
            files.insert(name, readFile(folder + "/" + name));
    return files;
}

} // namespace

class TestFolvaneAdopt : public FolvaneFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void openingItsOwnFolderKeepsIt_data();
    void openingItsOwnFolderKeepsIt();
    void adoptingAFolderWhileAnotherUnpacks();
    void oddPageFileTakenFromTheLesson_data();
    void oddPageFileTakenFromTheLesson();
};

void TestFolvaneAdopt::initTestCase()
{
    loadFolvane();
}

void TestFolvaneAdopt::init()
{
    clearRoot();
}

void TestFolvaneAdopt::openingItsOwnFolderKeepsIt_data()
{
    QTest::addColumn<QString>("opened"); // below the working folder
    QTest::addColumn<bool>("adopted");
    QTest::newRow("the working folder") << QString() << true;
    // Holds no page list: not adopted.
    QTest::newRow("a folder in it") << QStringLiteral("/temp") << false;
}

// The folder the document works in, or one inside it, opened as a folder: moving on from the
// working folder would delete what is about to be opened.
void TestFolvaneAdopt::openingItsOwnFolderKeepsIt()
{
    QFETCH(QString, opened);
    QFETCH(bool, adopted);
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    QVERIFY(makePackage(kvd, {1, 2}));
    FolvaneDoc doc(newDoc());
    QVERIFY(doc->openFile(kvd));
    const QString folder = doc->getDocPath();
    // The auto-save wrote page 2 after the open: the folder holds the only copy of that.
    QVERIFY(writeFile(folder + "/page2.svg", readFile(folder + "/page2.svg").replace("Page", "Edit")));
    const QMap<QString, QByteArray> before = folderFiles(folder);

    QCOMPARE(doc->openFile(folder + opened), adopted);
    QCOMPARE(folderFiles(folder), before);
    if (adopted) {
        QCOMPARE(doc->getDocPath(), folder);
        QCOMPARE(doc->getPagesCount(), 2);
    }
}

// A folder left by a crash during its open is adopted while the document is still unpacking the
// package it opened before: the adopted folder takes up its own unpacking, not the other one's,
// so the pages it lacks come from its own package, and its mark of an unfinished unpacking stays
// until they have.
void TestFolvaneAdopt::adoptingAFolderWhileAnotherUnpacks()
{
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    const QString other = tmp.filePath("other.kvd");
    QVERIFY(makePackage(kvd, {1, 2, 3}));
    QVERIFY(makePackage(other, {1, 2, 3, 4, 5}));
    const QString left = m_strRoot + "left";
    const QStringList lacking {"page2.svg", "page2.osrec", "page3.svg", "page3.osrec"};
    {
        FolvaneDoc opened(newDoc());
        opened->setUnpackPagesLater(true);
        QVERIFY(opened->openFile(kvd));
        // The pages are read ahead on another thread, each through a file of its own: the copy is
        // taken once they are all in place, so that no file comes or goes under it.
        for (const QString &name : lacking)
            QTRY_VERIFY(QFileInfo::exists(opened->getDocPath() + "/" + name));
        QVERIFY(QFileInfo::exists(opened->getDocPath() + "/.unpacking"));
        QVERIFY(copyTree(opened->getDocPath(), left));
    }
    for (const QString &name : lacking)
        QVERIFY(QFile::remove(left + "/" + name));

    FolvaneDoc doc(newDoc());
    doc->setUnpackPagesLater(true);
    QVERIFY(doc->openFile(other));
    QVERIFY(doc->openDocument(left));
    QCOMPARE(doc->getPagesCount(), 3);
    doc->setUnpackPagesLater(false);
    for (const QString &name : lacking)
        QVERIFY2(QFileInfo::exists(left + "/" + name), qPrintable(name));
    QVERIFY(!QFileInfo::exists(left + "/page4.svg"));
    QVERIFY(!QFileInfo::exists(left + "/.unpacking"));
}

void TestFolvaneAdopt::oddPageFileTakenFromTheLesson_data()
{
    QTest::addColumn<QString>("odd"); // what a kill left at page2.svg
    QTest::addColumn<QString>("left"); // how the folder was left, and what became of the lesson file
    QTest::addColumn<bool>("taken"); // the page comes back from the lesson file
    QTest::newRow("FIFO, opened whole") << "fifo"
                                        << "whole" << true;
    QTest::newRow("device, opened whole") << "device"
                                          << "whole" << true;
    QTest::newRow("link, opened whole") << "link"
                                        << "whole" << true;
    QTest::newRow("FIFO, open unfinished") << "fifo"
                                           << "unfinished" << true;
    QTest::newRow("FIFO, lesson file changed since") << "fifo"
                                                     << "changed" << false;
    // A plain file is work, however it reads: never replaced.
    QTest::newRow("plain file written since") << "plain"
                                              << "whole" << false;
}

// A page file made a FIFO, a device or a link by a kill holds none of the page's bytes, while the
// lesson file, unchanged since the open, holds them all: the restore takes the page from there, as
// for a page still held back, and the page is neither lost nor unsavable. A lesson file changed
// since gives nothing, and a plain file in the page's place is never replaced.
void TestFolvaneAdopt::oddPageFileTakenFromTheLesson()
{
    QFETCH(QString, odd);
    QFETCH(QString, left);
    QFETCH(bool, taken);
    QTemporaryDir tmp;
    const QString kvd = tmp.filePath("lesson.kvd");
    QVERIFY(makePackage(kvd, {1, 2, 3}));
    const QString copy = m_strRoot + "left";
    QByteArray packaged;
    {
        FolvaneDoc opened(newDoc());
        opened->setUnpackPagesLater(left == "unfinished");
        QVERIFY(opened->openFile(kvd));
        for (const char *name : {"page2.svg", "page2.osrec", "page3.svg", "page3.osrec"})
            QTRY_VERIFY(QFileInfo::exists(opened->getDocPath() + "/" + name));
        QCOMPARE(QFileInfo::exists(opened->getDocPath() + "/.unpacking"), left == "unfinished");
        packaged = readFile(opened->getDocPath() + "/page2.svg");
        QVERIFY(copyTree(opened->getDocPath(), copy));
    }
    QVERIFY(packaged.startsWith("<?xml"));
    const QString page = copy + "/page2.svg";
    const QByteArray encoded = QFile::encodeName(page);
    QVERIFY(QFile::remove(page));
    const QString elsewhere = tmp.filePath("elsewhere.svg");
    QVERIFY(writeFile(elsewhere, "<svg/>"));
    if (odd == "fifo")
        QCOMPARE(::mkfifo(encoded.constData(), 0600), 0);
    else if (odd == "device")
        QCOMPARE(::mknod(encoded.constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
    else if (odd == "link")
        QVERIFY(QFile::link(elsewhere, page));
    else
        QVERIFY(writeFile(page, "<svg>the teacher's work</svg>"));
    if (left == "changed")
        QVERIFY(makePackage(kvd, {1, 2, 3, 4}));

    FolvaneDoc doc(newDoc());
    QVERIFY(doc->openDocument(copy));
    doc->setUnpackPagesLater(false);
    QCOMPARE(doc->getPagesCount(), 3);
    struct stat st;
    QCOMPARE(::lstat(encoded.constData(), &st), 0);
    QCOMPARE(S_ISREG(st.st_mode), taken || odd == "plain");
    QCOMPARE(doc->isPageLostInPackage(2), !taken && odd != "plain");
    if (taken)
        QCOMPARE(readFile(page), packaged);
    else if (odd == "plain")
        QCOMPARE(readFile(page), QByteArray("<svg>the teacher's work</svg>"));
    QCOMPARE(readFile(elsewhere), QByteArray("<svg/>"));
}

QTEST_MAIN(TestFolvaneAdopt)
#include "tst_folvaneadopt.moc"
