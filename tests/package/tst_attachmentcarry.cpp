// A save package given the attachments of a working folder through the real Folvane module, once
// and again after the working folder's attachments changed: it holds each under its own name with
// the working folder's bytes, listed in the working folder's order, and nothing else; one that
// cannot be copied fails the carry and is named.
#include "failingopen.h"
#include "folvanefixture.h"
#include "iwbresmgr.h"
#include "qmanifest.h"
#include "smalldisk.h"

#include <QMap>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry of the attachments folder: name -> bytes, "dir" for a folder, "link" for a link.
QMap<QString, QByteArray> folderFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : entries) {
        QFile file(info.filePath());
        files.insert(info.fileName(),
            info.isSymLink()                     ? QByteArray("link")
                : info.isDir()                   ? QByteArray("dir")
                : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                 : QByteArray("unreadable"));
    }
    return files;
}

// A file under a name given as bytes, which need not read as UTF-8.
bool writeRawName(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

QStringList listedAttachments(const QString &folder)
{
    QManifest manifest;
    if (!manifest.loadManifestFile(folder + "/manifest.xml"))
        return {"no manifest"};
    return manifest.getAttachmentsList();
}

} // namespace

class TestAttachmentCarry : public FolvaneFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { loadFolvane(); }
    void init() { clearRoot(); }

    void carriedUnderTheirNames_data();
    void carriedUnderTheirNames();
    void failedCopyIsNamed();
    void refusedAttachmentsAreNamed_data();
    void refusedAttachmentsAreNamed();
    void listedBehindALinkedFolderIsNamed();
    void copyShortOfRoomSaysSo();
};

void TestAttachmentCarry::carriedUnderTheirNames_data()
{
    // What happens to the working folder's attachments between the first carry and the second.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("names");
    const QStringList all {"attachments/zeta.txt", "attachments/a b.pdf", "attachments/plain.dat"};
    QTest::newRow("nothing") << "" << all << QStringList {"a b.pdf", "plain.dat", "zeta.txt"};
    QTest::newRow("one back under its name with other bytes")
        << "rewrite zeta.txt" << all << QStringList {"a b.pdf", "plain.dat", "zeta.txt"};
    QTest::newRow("one gone") << "remove a b.pdf" << QStringList {"attachments/zeta.txt", "attachments/plain.dat"}
                              << QStringList {"plain.dat", "zeta.txt"};
    QTest::newRow("all gone") << "remove all" << QStringList() << QStringList();
    QTest::newRow("one only in the folder") << "add unlisted.txt" << all + QStringList {"attachments/unlisted.txt"}
                                            << QStringList {"a b.pdf", "plain.dat", "unlisted.txt", "zeta.txt"};
    QTest::newRow("a link to a file outside")
        << "link outside.txt" << all << QStringList {"a b.pdf", "plain.dat", "zeta.txt"};
    QTest::newRow("a sub-folder") << "folder sub" << all + QStringList {"attachments/sub/inner.txt"}
                                  << QStringList {"a b.pdf", "plain.dat", "sub", "zeta.txt"};
}

void TestAttachmentCarry::carriedUnderTheirNames()
{
    QFETCH(QString, change);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, names);
    QTemporaryDir outside;
    FolvaneDoc working(newDoc());
    QVERIFY(working->newFile(m_strRoot + "lesson", true));
    const QString attachments = working->getDocPath() + "/attachments";
    const QList<std::pair<QString, QByteArray>> files
        = {{"zeta.txt", "last by name, first added"}, {"a b.pdf", "%PDF-1.4"}, {"plain.dat", QByteArray(5000, 'x')}};
    for (const auto &[name, bytes] : files) {
        QVERIFY(writeFile(outside.filePath(name), bytes));
        QString stored;
        QVERIFY(working->getWBResMgr()->addAttachmentFile(outside.filePath(name), stored));
        QCOMPARE(stored, attachments + "/" + name);
    }
    FolvaneDoc save(newDoc());
    QVERIFY(save->newFile(working->getDocPath() + "/temp/save", false));
    const QString carried = save->getDocPath() + "/attachments";
    QVERIFY(save->startSaveFile(QString()));
    QVERIFY(save->carryAttachmentsFrom(working.get()));
    QVERIFY(save->saveFile(QString(), false));
    QCOMPARE(folderFiles(carried), folderFiles(attachments));

    const QString argument = change.section(' ', 1);
    if (change.startsWith("rewrite")) {
        // The same size: only the bytes tell the two apart.
        QVERIFY(QFile::remove(attachments + "/" + argument));
        QVERIFY(writeFile(attachments + "/" + argument, "LAST BY NAME, FIRST ADDED"));
    } else if (change.startsWith("remove")) {
        for (const QString &name :
            argument == "all" ? QStringList {"zeta.txt", "a b.pdf", "plain.dat"} : QStringList {argument}) {
            QVERIFY(QFile::remove(attachments + "/" + name));
            // Still listed by the working folder.
            QTest::ignoreMessage(QtWarningMsg,
                qPrintable("The attachment attachments/" + name + " is listed but not there: not carried."));
        }
    } else if (change.startsWith("add")) {
        QVERIFY(writeFile(attachments + "/" + argument, "put there by hand"));
    } else if (change.startsWith("link")) {
        QVERIFY(writeFile(outside.filePath(argument), "not the lesson's"));
        QVERIFY(QFile::link(outside.filePath(argument), attachments + "/" + argument));
        QTest::ignoreMessage(QtWarningMsg, qPrintable("The attachment " + argument + " is a link: not carried."));
    } else if (change.startsWith("folder")) {
        QVERIFY(QDir().mkpath(attachments + "/" + argument));
        QVERIFY(writeFile(attachments + "/" + argument + "/inner.txt", "kept in a folder of its own"));
    }

    QVERIFY(save->startSaveFile(QString()));
    QVERIFY(save->carryAttachmentsFrom(working.get()));
    QVERIFY(save->saveFile(QString(), false));
    QMap<QString, QByteArray> expected = folderFiles(attachments);
    expected.remove("outside.txt");
    QCOMPARE(folderFiles(carried), expected);
    if (change.startsWith("folder"))
        QCOMPARE(folderFiles(carried + "/" + argument), folderFiles(attachments + "/" + argument));
    QCOMPARE(folderFiles(carried).keys(), names);
    QCOMPARE(listedAttachments(save->getDocPath()), listed);
    QCOMPARE(QFileInfo::exists(carried), !names.isEmpty());
}

// A file that cannot be read fails the carry, and the save names it until the next save starts.
void TestAttachmentCarry::failedCopyIsNamed()
{
    QTemporaryDir outside;
    FolvaneDoc working(newDoc());
    QVERIFY(working->newFile(m_strRoot + "lesson", true));
    for (const char *name : {"notes.txt", "plan.dat"}) {
        QVERIFY(writeFile(outside.filePath(name), name));
        QString stored;
        QVERIFY(working->getWBResMgr()->addAttachmentFile(outside.filePath(name), stored));
    }
    FolvaneDoc save(newDoc());
    QVERIFY(save->newFile(working->getDocPath() + "/temp/save", false));
    QVERIFY(save->startSaveFile(QString()));
    FailingOpen::failNext("/lesson/attachments/plan.dat", EIO);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot carry the attachment plan\\.dat into "));
    QVERIFY(!save->carryAttachmentsFrom(working.get()));
    QVERIFY(FailingOpen::failed());
    QCOMPARE(save->notCarried(), QStringList {"attachments/plan.dat"});

    QVERIFY(save->startSaveFile(QString()));
    QCOMPARE(save->notCarried(), QStringList());
    QVERIFY(save->carryAttachmentsFrom(working.get()));
    QCOMPARE(save->notCarried(), QStringList());
    QCOMPARE(folderFiles(save->getDocPath() + "/attachments").keys(), QStringList({"notes.txt", "plan.dat"}));
}

void TestAttachmentCarry::refusedAttachmentsAreNamed_data()
{
    // What stands in the working folder's attachments folder, the entries the carry names, and the
    // attachments a save without them still carries.
    QTest::addColumn<QString>("planted");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("the folder itself a link to a folder")
        << "folder link" << QStringList {"attachments/notes.txt", "attachments/plan.dat"} << QStringList();
    QTest::newRow("a listed attachment a link to a file")
        << "file link" << QStringList {"attachments/notes.txt"} << QStringList {"attachments/plan.dat"};
    QTest::newRow("a name no package can hold") << "backslash" << QStringList {"attachments/a\\b.txt"}
                                                << QStringList {"attachments/notes.txt", "attachments/plan.dat"};
    // Qt's listing passes over a name that is no UTF-8, and over a folder so named with all it holds.
    const QString stand = QString(QChar::ReplacementCharacter);
    QTest::newRow("a name of no UTF-8") << "latin1 file" << QStringList {"attachments/caf" + stand + ".txt"}
                                        << QStringList {"attachments/notes.txt", "attachments/plan.dat"};
    QTest::newRow("a sub-folder named in no UTF-8")
        << "latin1 folder"
        << QStringList {"attachments/d" + stand + "p/inner.txt", "attachments/d" + stand + "p/more.txt"}
        << QStringList {"attachments/notes.txt", "attachments/plan.dat"};
}

// What the lesson lists or holds but no package may carry (a link, followed nowhere; a name the
// package's reader refuses) fails the carry and is named; nothing behind a link is packed. Saved
// without the named files, as the teacher may choose, the lesson carries everything else and no
// longer lists them.
void TestAttachmentCarry::refusedAttachmentsAreNamed()
{
    QFETCH(QString, planted);
    QFETCH(QStringList, named);
    QFETCH(QStringList, kept);
    QTemporaryDir outside;
    FolvaneDoc working(newDoc());
    QVERIFY(working->newFile(m_strRoot + "lesson", true));
    const QString attachments = working->getDocPath() + "/attachments";
    for (const char *name : {"notes.txt", "plan.dat"}) {
        QVERIFY(writeFile(outside.filePath(name), name));
        QString stored;
        QVERIFY(working->getWBResMgr()->addAttachmentFile(outside.filePath(name), stored));
    }
    const QString elsewhere = outside.filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(writeFile(elsewhere + "/notes.txt", "not the lesson's"));
    QVERIFY(writeFile(elsewhere + "/secret.txt", "not the lesson's either"));
    if (planted == "folder link") {
        QVERIFY(QFile::rename(attachments, outside.filePath("moved")));
        QVERIFY(QFile::link(elsewhere, attachments));
    } else if (planted == "file link") {
        QVERIFY(QFile::remove(attachments + "/notes.txt"));
        QVERIFY(QFile::link(elsewhere + "/notes.txt", attachments + "/notes.txt"));
    } else if (planted == "backslash") {
        QVERIFY(writeFile(attachments + "/a\\b.txt", "a name of this file system only"));
    }
    // Stays in the working folder whatever the save does with it. Qt's removal passes over such
    // names as its listing does: the row takes its own away.
    QByteArray rawFile;
    const QByteArray rawFolder = QFile::encodeName(attachments) + "/d\xe9p";
    const auto removeRaw = qScopeGuard([&] {
        for (const QByteArray &file :
            {QFile::encodeName(attachments) + "/caf\xe9.txt", rawFolder + "/inner.txt", rawFolder + "/more.txt"})
            ::unlink(file.constData());
        ::rmdir(rawFolder.constData());
    });
    if (planted == "latin1 file") {
        rawFile = QFile::encodeName(attachments) + "/caf\xe9.txt";
        QVERIFY(writeRawName(rawFile, "a name of no UTF-8"));
    } else if (planted == "latin1 folder") {
        QCOMPARE(::mkdir(rawFolder.constData(), 0700), 0);
        rawFile = rawFolder + "/more.txt";
        QVERIFY(writeRawName(rawFolder + "/inner.txt", "in a folder of no UTF-8"));
        QVERIFY(writeRawName(rawFile, "also"));
    }

    FolvaneDoc save(newDoc());
    QVERIFY(save->newFile(working->getDocPath() + "/temp/save", false));
    const QString carried = save->getDocPath() + "/attachments";
    QVERIFY(save->startSaveFile(QString()));
    QVERIFY(!save->carryAttachmentsFrom(working.get()));
    QCOMPARE(save->notCarried(), named);
    QVERIFY(!QFileInfo::exists(carried + "/secret.txt"));
    QVERIFY(!QFileInfo::exists(carried + "/notes.txt") || !planted.endsWith("link"));
    QVERIFY(!QFileInfo::exists(carried + "/a\\b.txt"));

    // The way forward: saved without them.
    QVERIFY(save->startSaveFile(QString()));
    save->leaveOut(named);
    QVERIFY(save->carryAttachmentsFrom(working.get()));
    QCOMPARE(save->notCarried(), QStringList());
    const QString kvd = outside.filePath("lesson.kvd");
    QVERIFY(save->saveFile(kvd, true));
    QStringList packed = TestFiles::listing(kvd).split('\n');
    packed = packed.filter(QRegularExpression("^attachments/."));
    QCOMPARE(packed, kept);
    QCOMPARE(listedAttachments(save->getDocPath()), kept);
    QVERIFY(rawFile.isEmpty() || ::access(rawFile.constData(), F_OK) == 0);
}

// A listed attachment whose sub-folder has become a link is there only through the link: it is
// named as one the save cannot carry, never passed over as gone.
void TestAttachmentCarry::listedBehindALinkedFolderIsNamed()
{
    QTemporaryDir outside;
    FolvaneDoc working(newDoc());
    QVERIFY(working->newFile(m_strRoot + "lesson", true));
    QVERIFY(writeFile(outside.filePath("notes.txt"), "notes"));
    QString stored;
    QVERIFY(working->getWBResMgr()->addAttachmentFile(outside.filePath("notes.txt"), stored));
    QVERIFY(QDir().mkpath(working->getDocPath() + "/attachments/sub"));
    QVERIFY(writeFile(working->getDocPath() + "/attachments/sub/inner.txt", "the lesson's"));
    // A first save lists the file of the sub-folder; its package is the source of the next.
    FolvaneDoc first(newDoc());
    QVERIFY(first->newFile(working->getDocPath() + "/temp/first", false));
    QVERIFY(first->startSaveFile(QString()));
    QVERIFY(first->carryAttachmentsFrom(working.get()));
    QVERIFY(first->saveFile(QString(), false));
    QCOMPARE(
        listedAttachments(first->getDocPath()), QStringList({"attachments/notes.txt", "attachments/sub/inner.txt"}));
    const QString elsewhere = outside.filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(writeFile(elsewhere + "/inner.txt", "not the lesson's"));
    const QString sub = first->getDocPath() + "/attachments/sub";
    QVERIFY(QDir(sub).removeRecursively());
    QVERIFY(QFile::link(elsewhere, sub));

    FolvaneDoc second(newDoc());
    QVERIFY(second->newFile(working->getDocPath() + "/temp/second", false));
    QVERIFY(second->startSaveFile(QString()));
    QTest::ignoreMessage(
        QtWarningMsg, "The attachment attachments/sub/inner.txt is a link or no plain file: not carried.");
    QVERIFY(!second->carryAttachmentsFrom(first.get()));
    QCOMPARE(second->notCarried(), QStringList {"attachments/sub/inner.txt"});
    QVERIFY(!QFileInfo::exists(second->getDocPath() + "/attachments/sub/inner.txt"));
    QVERIFY(QFileInfo::exists(second->getDocPath() + "/attachments/notes.txt"));
}

// A copy that finds no room where the save package is made says so, though the room it had taken
// is free again once the copy is gone: the failure is told as a full working folder.
void TestAttachmentCarry::copyShortOfRoomSaysSo()
{
    QTemporaryDir outside;
    FolvaneDoc working(newDoc());
    QVERIFY(working->newFile(m_strRoot + "lesson", true));
    QVERIFY(writeFile(outside.filePath("teach.bin"), QByteArray(3 << 20, 'x')));
    QString stored;
    QVERIFY(working->getWBResMgr()->addAttachmentFile(outside.filePath("teach.bin"), stored));
    const QString small = m_strRoot + "small";
    QVERIFY(QDir().mkpath(small));
    SmallDisk disk(small, "size=2m,mode=0700");
    if (!disk.isMounted())
        QSKIP("no file system of its own can be mounted here");
    FolvaneDoc save(newDoc());
    QVERIFY(save->newFile(small + "/save", false));
    QVERIFY(save->startSaveFile(QString()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot carry the attachment teach\\.bin into "));
    QVERIFY(!save->carryAttachmentsFrom(working.get()));
    QVERIFY(save->lackedRoom());
    QCOMPARE(save->notCarried(), QStringList {"attachments/teach.bin"});
    QVERIFY(!QFileInfo::exists(save->getDocPath() + "/attachments/teach.bin"));
    // Looked at now, the folder has room again: only the copy itself can tell.
    QVERIFY(QStorageInfo(small).bytesAvailable() > (1 << 20));
}

QTEST_MAIN(TestAttachmentCarry)
#include "tst_attachmentcarry.moc"
