#include "hangwatch.h"
#include "pathguard.h"
#include "printabletext.h"
#include "qmodulelibrary.h"
#include "replacingsave.h"
#include "runnablefile.h"
#include "smalldisk.h"
#include "storedimage.h"
#include "temproot.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestFoundation : public QObject
{
    Q_OBJECT

private slots:
    void loadsEntryPointAndUnloads();
    void reportsLoadFailures_data();
    void reportsLoadFailures();
    void tempRootIsPrivate();
    void plainNames_data();
    void plainNames();
    void insideChecks();
    void removeTreeStaysInsideAndKeepsLinkTargets();
    void storedPictures_data();
    void storedPictures();
    void printableText_data();
    void printableText();
    void runnableFiles_data();
    void runnableFiles();
    void replacingSaveOnAFullDisk_data();
    void replacingSaveOnAFullDisk();
    void whatAppearedMeanwhileIsKeptOrReplaced_data();
    void whatAppearedMeanwhileIsKeptOrReplaced();
};

void TestFoundation::loadsEntryPointAndUnloads()
{
    const QByteArray path = QModuleLibrary::pathOf("karvelo_testmodule").toLocal8Bit();
    {
        QModuleLibrary lib("karvelo_testmodule");
        QVERIFY2(lib.load(), qPrintable(lib.errorString()));
        auto entry = lib.entryPoint<int *(*)()>();
        QVERIFY(entry);
        QCOMPARE(*entry(), 42);
        void *probe = dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD);
        QVERIFY(probe != nullptr);
        dlclose(probe); // a successful probe holds a reference of its own
    }
    QVERIFY(dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD) == nullptr);
}

void TestFoundation::reportsLoadFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("loads");
    QTest::newRow("missing file") << "no_such_module" << false;
    QTest::newRow("no entry point") << "karvelo_testmodule_noentry" << true;
}

void TestFoundation::reportsLoadFailures()
{
    QFETCH(QString, name);
    QFETCH(bool, loads);
    QModuleLibrary lib(name);
    QCOMPARE(lib.load(), loads);
    if (!loads) {
        QVERIFY(lib.errorString().contains(name));
        QVERIFY(lib.entryPoint<int *(*)()>() == nullptr);
        return;
    }
    QVERIFY(lib.entryPoint<int *(*)()>() == nullptr);
    QVERIFY(lib.errorString().contains("get_interface"));
}

void TestFoundation::tempRootIsPrivate()
{
    const QString root = karveloTempRoot();
    QVERIFY(root.endsWith("/Temp/"));
    QVERIFY(root.startsWith(qEnvironmentVariable("XDG_CACHE_HOME")));
    QVERIFY(QFileInfo(root).isDir());
    const auto perms = QFileInfo(root).permissions();
    QVERIFY(!(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)));
}

void TestFoundation::plainNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("simple") << "photo.png" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dotdot") << ".." << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("nul") << QString("a") + QChar(0) + "b" << false;
    QTest::newRow("dots inside") << "a..b" << true;
}

void TestFoundation::plainNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(PathGuard::isPlainName(name), plain);
}

void TestFoundation::insideChecks()
{
    QTemporaryDir tmp;
    const QString base = tmp.path() + "/root";
    QVERIFY(QDir().mkpath(base + "/sub"));
    QVERIFY(QDir().mkpath(tmp.path() + "/outside"));
    QVERIFY(QFile::link(tmp.path() + "/outside", base + "/escape"));

    QVERIFY(PathGuard::isInside(base, base + "/sub/new/file.txt"));
    QVERIFY(PathGuard::isInside(base, base + "/sub"));
    QVERIFY(!PathGuard::isInside(base, base));
    QVERIFY(PathGuard::isInside(base, base, true));
    QVERIFY(!PathGuard::isInside(base, base + "/../outside/x"));
    QVERIFY(!PathGuard::isInside(base, base + "/escape/x"));
    QVERIFY(!PathGuard::isInside(base, tmp.path() + "/rootother"));
}

void TestFoundation::removeTreeStaysInsideAndKeepsLinkTargets()
{
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/root";
    const QString doc = root + "/doc";
    const QString outside = tmp.path() + "/outside";
    QVERIFY(QDir().mkpath(doc + "/images"));
    QVERIFY(QDir().mkpath(outside));
    QFile f(outside + "/keep.txt");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QVERIFY(QFile::link(outside, doc + "/images/linkdir"));
    QVERIFY(QFile::link(outside + "/keep.txt", doc + "/linkfile"));

    QVERIFY(!PathGuard::removeTreeInside(root, outside));
    QVERIFY(QFileInfo::exists(outside + "/keep.txt"));

    QVERIFY(PathGuard::removeTreeInside(root, doc));
    QVERIFY(!QFileInfo::exists(doc));
    QVERIFY(QFileInfo::exists(outside + "/keep.txt"));
}

// A user folder with one good stamp, a folder named like a picture, a link out of it and,
// beside it, a picture that presets must not reach.
void TestFoundation::storedPictures_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("shown");
    QTest::newRow("typed form") << "Image/Sigil/sigil1.png" << true;
    QTest::newRow("browsed form") << "/Image/Sigil/sigil1.png" << true;
    QTest::newRow("climbs out") << "../outside.png" << false;
    QTest::newRow("climbs out and back") << "Image/../../outside.png" << false;
    QTest::newRow("link out") << "Image/Sigil/escape.png" << false;
    // Anything in the teacher's folder may have been put there by a program running as the teacher.
    QTest::newRow("link inside") << "Image/Sigil/alias.png" << false;
    QTest::newRow("FIFO") << "Image/Sigil/pipe.png" << false;
    QTest::newRow("folder") << "Image/Sigil/dir.png" << false;
    QTest::newRow("missing") << "Image/Sigil/none.png" << false;
    QTest::newRow("too big to decode") << "Image/Sigil/huge.png" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFoundation::storedPictures()
{
    QFETCH(QString, stored);
    QFETCH(bool, shown);
    QTemporaryDir tmp;
    const QString user = tmp.path() + "/user";
    QVERIFY(QDir().mkpath(user + "/Image/Sigil/dir.png"));
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::red);
    QVERIFY(small.save(user + "/Image/Sigil/sigil1.png"));
    QVERIFY(small.save(tmp.path() + "/outside.png"));
    QVERIFY(QFile::link(tmp.path() + "/outside.png", user + "/Image/Sigil/escape.png"));
    QVERIFY(QFile::link(user + "/Image/Sigil/sigil1.png", user + "/Image/Sigil/alias.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(user + "/Image/Sigil/pipe.png").constData(), 0600), 0);
    if (stored.contains("huge")) {
        // About 77 MB decoded: above the limit, below Qt's own default one.
        QImage huge(4500, 4500, QImage::Format_RGB32);
        huge.fill(Qt::white);
        QVERIFY(huge.save(user + "/Image/Sigil/huge.png"));
    }

    if (!shown)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Stored picture"));
    QImage img;
    {
        const HangWatch watch("the read of a stored picture", std::chrono::seconds(20));
        img = StoredImage::load(user, stored);
    }
    QCOMPARE(!img.isNull(), shown);
    QCOMPARE(!StoredImage::resolve(user, stored).isEmpty(), shown || stored.contains("huge"));
    if (shown)
        QCOMPARE(img.pixel(3, 3), QColor(Qt::red).rgb());
}

void TestFoundation::printableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("printed");
    QTest::newRow("plain") << "/home/t/Stunde 3.kvd" << QByteArray("/home/t/Stunde 3.kvd");
    QTest::newRow("non-ASCII kept") << QString::fromUtf8("/tmp/Übung.txt")
                                    << QString::fromUtf8("/tmp/Übung.txt").toUtf8();
    QTest::newRow("terminal title") << "\x1b]0;owned\x07"
                                       "a.txt"
                                    << QByteArray("\\x1b]0;owned\\x07a.txt");
    QTest::newRow("forged line") << "a.txt\nA document handed over" << QByteArray("a.txt\\x0aA document handed over");
    QTest::newRow("carriage return and DEL") << "a\r\x7f" << QByteArray("a\\x0d\\x7f");
    QTest::newRow("C1 control") << QString(QChar(0x9b)) + "2J" << QByteArray("\\x9b2J");
    QTest::newRow("backslash doubled") << "a\\x1b" << QByteArray("a\\\\x1b");
    QTest::newRow("line separator") << QString(QChar(0x2028)) << QByteArray("\\u2028");
    QTest::newRow("direction override") << QString(QChar(0x202e)) + "txt.exe" << QByteArray("\\u202etxt.exe");
}

// Text from outside printed to a terminal can neither drive it nor start a line of its own.
void TestFoundation::printableText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, printed);
    QCOMPARE(::printableText(text), printed);
}

// Files a link might point at, with and without an execute bit (USB sticks and shares set it on
// every file): what is a document or picture by name and by content may be opened; a program
// stays refused whatever its name says.
void TestFoundation::runnableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "ELF": the first kilobytes of this test program
    QTest::addColumn<bool>("executeBit");
    QTest::addColumn<bool>("runnable");
    const QByteArray pdf("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 29);
    const QByteArray jpeg("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
    QTest::newRow("PDF") << "sheet.pdf" << pdf << false << false;
    QTest::newRow("PDF with the bit") << "sheet.pdf" << pdf << true << false;
    QTest::newRow("PNG with the bit") << "map.png" << png << true << false;
    QTest::newRow("JPEG with the bit") << "photo.jpg" << jpeg << true << false;
    QTest::newRow("picture named as PDF, with the bit") << "odd.pdf" << png << true << false;
    QTest::newRow("text with the bit") << "notes.txt" << QByteArray("notes\n") << true << true;
    // The name alone makes no document: the content must be one too.
    QTest::newRow("text named as PDF") << "notes.pdf" << QByteArray("notes\n") << false << false;
    QTest::newRow("text named as PDF, with the bit") << "notes.pdf" << QByteArray("notes\n") << true << true;
    QTest::newRow("text named as picture, with the bit") << "map.png" << QByteArray("notes\n") << true << true;
    QTest::newRow("empty, named as PDF, with the bit") << "sheet.pdf" << QByteArray() << true << true;
    QTest::newRow("PDF named as text, with the bit") << "notes.txt" << pdf << true << true;
    QTest::newRow("PDF without a suffix, with the bit") << "sheet" << pdf << true << true;
    QTest::newRow("program named as PDF") << "sheet.pdf" << QByteArray("ELF") << false << true;
    QTest::newRow("program named as PDF, with the bit") << "sheet.pdf" << QByteArray("ELF") << true << true;
    // A PDF may start anywhere in its first kilobyte, so this is a PDF by content too.
    QTest::newRow("script holding a PDF, with the bit")
        << "sheet.pdf" << QByteArray("#!/bin/sh\necho run\nexit\n") + pdf << true << true;
    QTest::newRow("Windows program holding a PDF, with the bit")
        << "sheet.pdf" << QByteArray("MZ\x90\0", 4) + pdf << true << true;
}

void TestFoundation::runnableFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, executeBit);
    QFETCH(bool, runnable);
    if (content == "ELF") {
        QFile self(QCoreApplication::applicationFilePath());
        QVERIFY(self.open(QIODevice::ReadOnly));
        content = self.read(4096);
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();
    const QFileDevice::Permissions readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QVERIFY(file.setPermissions(executeBit ? readWrite | QFileDevice::ExeOwner : readWrite));
    QCOMPARE(isRunnableFile(file.fileName()), runnable);
}

void TestFoundation::replacingSaveOnAFullDisk_data()
{
    QTest::addColumn<int>("bytes");
    // A few bytes wait in the file's buffer until the commit; many are written at once.
    QTest::newRow("waiting in the buffer") << 100;
    QTest::newRow("written at once") << (1 << 20);
}

// A save that meets a full disk fails at its commit, also when its caller did not look at each
// write: the file that was there keeps its bytes and nothing is left beside it. Once there is
// room again the same save goes through.
void TestFoundation::replacingSaveOnAFullDisk()
{
    QFETCH(int, bytes);
    const QTemporaryDir dir;
    const SmallDisk disk(dir.path(), "size=2m,mode=0700");
    if (!disk.isMounted())
        QSKIP("A small file system of the test's own needs root (a mount namespace and tmpfs).");
    const QString target = disk.path() + "/lesson.kvd";
    QVERIFY(ReplacingSave::writeReplacing(target, "the teacher's"));
    QVERIFY(disk.fill());
    const QByteArray contents(bytes, 'k');
    {
        ReplacingSave::File file(target);
        QVERIFY(file.open());
        // Not checked, as a stream writing through the device would not.
        file.device()->write(contents);
        QVERIFY(!file.commit());
        QVERIFY(!file.errorString().isEmpty());
    }
    QCOMPARE(fileBytes(target), QByteArray("the teacher's"));
    QCOMPARE(entries(disk.path()), QStringList({"filler", "lesson.kvd"}));

    QVERIFY(QFile::remove(disk.fillerPath()));
    ReplacingSave::File file(target);
    QVERIFY(file.open());
    QCOMPARE(file.device()->write(contents), qint64(bytes));
    QVERIFY(file.commit());
    QCOMPARE(fileBytes(target), contents);
    QCOMPARE(entries(disk.path()), QStringList({"lesson.kvd"}));
}

void TestFoundation::whatAppearedMeanwhileIsKeptOrReplaced_data()
{
    // How the file is made: by its path and closed at its finish, by its path and held until
    // placed, or in a folder given by its descriptor and held until placed.
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("appeared"); // under the name while the file was written
    for (const char *road : {"closed at its finish", "held until placed", "in its folder's descriptor"}) {
        for (const bool replace : {false, true}) {
            for (const char *appeared : {"nothing", "a file", "a link", "a dangling link", "a FIFO", "a folder"})
                QTest::addRow("%s, %s, %s", road, replace ? "replacing" : "new", appeared)
                    << road << replace << appeared;
        }
    }
}

// A new file is put in place only while nothing stands at its name: what appeared there while it
// was written stays as it was. One that replaces takes the name whatever stands there, a link's
// target staying as it was. Either way nothing of the save is left beside it, and one held until
// placed has no name at all while it is written, where the file system allows.
void TestFoundation::whatAppearedMeanwhileIsKeptOrReplaced()
{
    QFETCH(QString, road);
    QFETCH(bool, replace);
    QFETCH(QString, appeared);
    const QTemporaryDir dir;
    const QString target = dir.filePath("new.txt");
    const QString elsewhere = dir.filePath("elsewhere.txt");
    const auto placement = replace ? ReplacingSave::File::Placement::Replace : ReplacingSave::File::Placement::New;
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folder >= 0);
    const auto closeFolder = qScopeGuard([folder] { ::close(folder); });
    std::unique_ptr<ReplacingSave::File> file;
    if (road == "in its folder's descriptor")
        file = std::make_unique<ReplacingSave::File>(
            folder, QStringLiteral("new.txt"), ReplacingSave::File::Permissions::New, DiskSync::Skip, placement);
    else
        file = std::make_unique<ReplacingSave::File>(
            target, ReplacingSave::File::Permissions::New, DiskSync::Skip, placement);
    file->setHeldUntilPlaced(road != "closed at its finish");
    QVERIFY(file->open());
    QCOMPARE(file->device()->write("mine"), qint64(4));
    const int probe = ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (probe >= 0) {
        ::close(probe);
        QCOMPARE(entries(dir.path()), QStringList());
    }
    QStringList expected {"new.txt"};
    if (appeared == "a file") {
        QVERIFY(ReplacingSave::writeReplacing(target, "theirs"));
    } else if (appeared == "a FIFO") {
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else if (appeared == "a folder") {
        QVERIFY(QDir().mkdir(target));
    } else if (appeared != "nothing") {
        if (appeared == "a link") {
            QVERIFY(ReplacingSave::writeReplacing(elsewhere, "theirs"));
            expected << "elsewhere.txt";
        }
        QVERIFY(QFile::link(elsewhere, target));
    }
    const bool placed = file->commit();
    // A folder is never replaced by a file.
    QCOMPARE(placed, (replace && appeared != "a folder") || appeared == "nothing");
    if (placed) {
        QVERIFY(!QFileInfo(target).isSymLink());
        QCOMPARE(fileBytes(target), QByteArray("mine"));
    } else {
        QCOMPARE(file->error(), replace ? EISDIR : EEXIST);
        if (appeared == "a folder")
            QVERIFY(QFileInfo(target).isDir() && !QFileInfo(target).isSymLink());
        else if (appeared == "a FIFO")
            QVERIFY(QFileInfo(target).exists() && !QFileInfo(target).isFile());
        else if (appeared == "a file")
            QCOMPARE(fileBytes(target), QByteArray("theirs"));
        else
            QCOMPARE(QFileInfo(target).symLinkTarget(), elsewhere);
    }
    if (appeared == "a link")
        QCOMPARE(fileBytes(elsewhere), QByteArray("theirs"));
    expected.sort();
    QCOMPARE(entries(dir.path()), expected);
}

QTEST_GUILESS_MAIN(TestFoundation)
#include "tst_foundation.moc"
