// Every writer of the program goes through the replacing save: a link at the target is never
// written through, and a failed write (a full disk, a failing disk, a folder refusing new files, a
// failed rename) is reported and leaves the earlier file whole, with nothing left beside it.
// Failures come from stand-ins for the C library's calls (failingfilecalls.h) and from a real
// small file system (smalldisk.h).
#include "failingfilecalls.h"
#include "fillblockfile.h"
#include "plainfile.h"
#include "qoptionsxml.h"
#include "qpdfengine.h"
#include "qsecretfile.h"
#include "replacingsave.h"
#include "smalldisk.h"
#include "xmlstream/qxmlstream.h"
#include "xmlstream/qxmlwritebatch.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>

namespace {

const QByteArray kEarlier = "the teacher's earlier file";
// rw-r-----: no writer gives it of its own.
const QFileDevice::Permissions kEarlierMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
// Owner, group and others; the "user" bits only repeat them for whoever runs the test.
const QFileDevice::Permissions kModeBits = QFileDevice::Permissions(0x7077);

// One writer of the program: what it writes at a path, and whether it replaces what is there or
// makes only a new file (a copy, a new page) and leaves a name that is taken alone.
struct Writer
{
    std::function<bool(const QString &path)> write;
    std::function<QByteArray()> expected;
    bool replaces;
    // Whether a file it replaces keeps its mode (others give a mode of their own: a new file's, or
    // the owner's only for a secret).
    bool keepsMode = true;
    // The name it writes in the folder, for a writer that chooses the name itself.
    QString fileName = QStringLiteral("entry.png");
};

// Outside the folders the failures hit.
QString g_source;
QString g_pdf;

// A PDF of one page of 300 x 225 points holding a dark square: written by hand, so that the
// test needs no painting of its own.
QByteArray onePagePdf()
{
    const QList<QByteArray> objects {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 225] /Contents 4 0 R >>",
        "<< /Length 25 >>\nstream\n0 0 0 rg 20 20 40 40 re f\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : std::as_const(offsets))
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The PDF import writes the picture of page 1 as NAME1.png, NAME its image folder's prefix.
bool importFirstPage(const QString &path)
{
    QPdfEngine engine;
    if (!engine.openPdf(g_pdf))
        return false;
    engine.setImageFolder(path.left(path.size() - int(qstrlen("1.png"))));
    const bool rendered = engine.renderPage(1);
    engine.closePdf();
    return rendered;
}

QByteArray pictureBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList entries(const QString &folder)
{
    QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral("filler"));
    return names;
}

bool stageInBatch(const QString &path, QXmlWriteBatch::Target target)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QXmlWriteBatch::begin(folder))
        return false;
    const bool staged = QXmlWriteBatch::stage(
        path, [](QIODevice &device) { return device.write("batched") == 7; }, target);
    const bool committed = QXmlWriteBatch::commit(folder);
    return staged && committed;
}

QByteArray newXmlBytes()
{
    return "<?xml version='1.0'?>\n<manifest/>\n";
}

const QMap<QString, Writer> &allWriters()
{
    static const QMap<QString, Writer> all {
        {"replacing save",
            {[](const QString &path) { return ReplacingSave::writeReplacing(path, "replaced"); },
                [] { return QByteArray("replaced"); }, true, false}},
        {"PDF import", {importFirstPage, nullptr, true, true, QStringLiteral("page1.png")}},
        {"picture through a device (camera, previews)",
            {[](const QString &path) {
                 QImage image(4, 3, QImage::Format_RGB32);
                 image.fill(Qt::darkGreen);
                 return ReplacingSave::writeThrough(
                     path, [&image](QIODevice &device) { return image.save(&device, "PNG"); });
             },
                pictureBytes, true}},
        {"XML document",
            {[](const QString &path) {
                 QXmlStream xml;
                 return xml.setXmlFileName(path) && xml.loadFromXmlStream(QStringLiteral("<root><page/></root>"))
                     && xml.saveFile();
             },
                nullptr, true}},
        {"new XML file",
            {[](const QString &path) {
                 QXmlStream xml;
                 return xml.createXmlFile(path, QStringLiteral("manifest"));
             },
                newXmlBytes, false}},
        {"write batch",
            {[](const QString &path) { return stageInBatch(path, QXmlWriteBatch::Target::Replace); },
                [] { return QByteArray("batched"); }, true, false}},
        {"write batch, new file",
            {[](const QString &path) { return stageInBatch(path, QXmlWriteBatch::Target::New); },
                [] { return QByteArray("batched"); }, false}},
        {"copy (gallery, pictures of the options)",
            {[](const QString &path) { return ReplacingSave::copyNew(g_source, path); },
                [] { return QByteArray("copied"); }, false}},
        {"plain file copy (working folder)",
            {[](const QString &path) {
                 return PlainFile::copy(g_source, path, PlainFile::Links::Followed) == PlainFile::Result::Ok;
             },
                [] { return QByteArray("copied"); }, false}},
        {"fill blocks",
            {[](const QString &path) { return FillBlockFile::write(path, {QLine(1, 2, 30, 2)}); },
                [] { return FillBlockFile::encode({QLine(1, 2, 30, 2)}); }, true}},
        {"options file",
            {[](const QString &path) { return OptionsXml::writeBytes(path, "<options/>", "Options file"); },
                [] { return QByteArray("<options/>"); }, true}},
        {"mail password",
            {[](const QString &path) { return QSecretFile::write(path, QStringLiteral("secret")); },
                [] { return QByteArray("secret"); }, true, false}},
    };
    return all;
}

enum class Fault { Link, FullDisk, MakeRefused, WriteFails, SyncFails, RenameFails };

} // namespace

class TestOneWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void writers_data();
    void writers();
    void linkInsideWorkingFolder();
    void copyTakesOnlyAPlainFile_data();
    void copyTakesOnlyAPlainFile();

private:
    QTemporaryDir m_sourceDir;
};

void TestOneWriter::initTestCase()
{
    QVERIFY(m_sourceDir.isValid());
    g_source = m_sourceDir.filePath("source.png");
    QFile source(g_source);
    QVERIFY(source.open(QIODevice::WriteOnly));
    QCOMPARE(source.write("copied"), 6);
    g_pdf = m_sourceDir.filePath("lesson.pdf");
    QVERIFY(ReplacingSave::writeReplacing(g_pdf, onePagePdf()));
}

void TestOneWriter::cleanup()
{
    FailingFileCalls::reset();
}

void TestOneWriter::writers_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("error");
    const QList<std::tuple<const char *, Fault, int>> faults {
        {"a link at the target", Fault::Link, 0},
        {"a full disk", Fault::FullDisk, ENOSPC},
        {"a folder refusing new files", Fault::MakeRefused, EACCES},
        {"a failing write", Fault::WriteFails, EIO},
        {"a failing sync", Fault::SyncFails, EIO},
        {"a failing rename", Fault::RenameFails, EIO},
    };
    for (auto it = allWriters().cbegin(); it != allWriters().cend(); ++it) {
        for (const auto &[name, fault, error] : faults)
            QTest::addRow("%s, %s", qPrintable(it.key()), name) << it.key() << int(fault) << error;
    }
}

void TestOneWriter::writers()
{
    QFETCH(QString, writer);
    QFETCH(int, fault);
    QFETCH(int, error);
    const Writer w = allWriters().value(writer);
    const Fault kind = Fault(fault);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::unique_ptr<SmallDisk> disk;
    QString folder = dir.path();
    if (kind == Fault::FullDisk) {
        disk = std::make_unique<SmallDisk>(dir.path(), "size=1m,mode=0700");
        if (!disk->isMounted())
            QSKIP("A small file system of the test's own needs root (a mount namespace and tmpfs).");
    }
    const QString target = folder + "/" + w.fileName;
    const QString elsewhere = m_sourceDir.filePath("linked-" + QString::number(fault));
    QFile::remove(elsewhere);
    const bool earlier = w.replaces || kind == Fault::Link;
    if (kind == Fault::Link) {
        QVERIFY(ReplacingSave::writeReplacing(elsewhere, kEarlier));
        QVERIFY(QFile::link(elsewhere, target));
    } else if (earlier) {
        QVERIFY(ReplacingSave::writeReplacing(target, kEarlier));
        QVERIFY(QFile::setPermissions(target, kEarlierMode));
    }
    const QStringList before = entries(folder);
    const QByteArray folderName = QFile::encodeName(folder);

    switch (kind) {
    case Fault::Link:
        break;
    case Fault::FullDisk:
        QVERIFY(disk->fill());
        break;
    case Fault::MakeRefused:
        FailingFileCalls::failNext(folderName.constData(), FailingFileCalls::Call::Make, error);
        break;
    case Fault::WriteFails:
        FailingFileCalls::failNext(folderName.constData(), FailingFileCalls::Call::Write, error);
        break;
    case Fault::SyncFails:
        FailingFileCalls::failNext(folderName.constData(), FailingFileCalls::Call::Sync, error);
        break;
    case Fault::RenameFails:
        FailingFileCalls::failNext(folderName.constData(), FailingFileCalls::Call::Name, error);
        break;
    }
    const bool written = w.write(target);
    FailingFileCalls::reset();

    if (kind == Fault::Link) {
        // What the link leads to is never written.
        QCOMPARE(fileBytes(elsewhere), kEarlier);
        QFileInfo info(target);
        if (w.replaces) {
            // The link itself is replaced by the file.
            QVERIFY(written);
            QVERIFY(!info.isSymLink());
            QVERIFY(info.isFile());
            if (w.expected)
                QCOMPARE(fileBytes(target), w.expected());
        } else {
            // A name that is taken, by a link too, is left as it was.
            QVERIFY(!written);
            QVERIFY(info.isSymLink());
        }
        QCOMPARE(entries(folder), QStringList({w.fileName}));
        return;
    }
    // The failure is told, the earlier file is whole and nothing is left beside it.
    QVERIFY(!written);
    if (earlier) {
        QCOMPARE(fileBytes(target), kEarlier);
        QCOMPARE(QFileInfo(target).permissions() & kModeBits, kEarlierMode);
    } else {
        QVERIFY(!QFileInfo::exists(target));
    }
    QCOMPARE(entries(folder), before);

    // Once the disk answers again the same writer goes through, keeping the mode of the file it replaces.
    if (disk)
        disk->dropFiller();
    QVERIFY(w.write(target));
    if (w.expected)
        QCOMPARE(fileBytes(target), w.expected());
    if (earlier && w.keepsMode)
        QCOMPARE(QFileInfo(target).permissions() & kModeBits, kEarlierMode);
    QCOMPARE(entries(folder), QStringList({w.fileName}));
}

// A link in a working folder at a page's name: the write batch of a save replaces the link, and
// what it leads to (another lesson's page, say) is left as it was.
void TestOneWriter::linkInsideWorkingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString outside = m_sourceDir.filePath("other-page.svg");
    QVERIFY(ReplacingSave::writeReplacing(outside, kEarlier));
    QVERIFY(QFile::link(outside, dir.filePath("page1.svg")));
    QVERIFY(QXmlWriteBatch::begin(dir.path()));
    QVERIFY(QXmlWriteBatch::stage(
        dir.filePath("page1.svg"), [](QIODevice &device) { return device.write("<svg/>") == 6; }));
    // Read back from where it waits, before the batch is put in place.
    QCOMPARE(fileBytes(QXmlWriteBatch::pendingFile(dir.filePath("page1.svg"))), QByteArray("<svg/>"));
    QVERIFY(QXmlWriteBatch::commit(dir.path()));
    QVERIFY(!QFileInfo(dir.filePath("page1.svg")).isSymLink());
    QCOMPARE(fileBytes(dir.filePath("page1.svg")), QByteArray("<svg/>"));
    QCOMPARE(fileBytes(outside), kEarlier);
    QCOMPARE(entries(dir.path()), QStringList({"page1.svg"}));
}

void TestOneWriter::copyTakesOnlyAPlainFile_data()
{
    QTest::addColumn<QString>("copier");
    QTest::addColumn<QString>("source");
    for (const char *copier : {"copy (gallery, pictures of the options)", "plain file copy (working folder)"}) {
        QTest::addRow("%s, a FIFO nobody writes to", copier) << copier << "fifo";
        QTest::addRow("%s, a device", copier) << copier << "device";
        QTest::addRow("%s, a folder", copier) << copier << "folder";
    }
}

// A source that is no plain file is refused at once: a FIFO nobody writes to would otherwise hold
// the copy, and the window with it, until something does. Nothing is made at the target.
void TestOneWriter::copyTakesOnlyAPlainFile()
{
    QFETCH(QString, copier);
    QFETCH(QString, source);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString from = dir.filePath("source");
    if (source == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(from).constData(), 0600), 0);
    else if (source == QLatin1String("device"))
        from = QStringLiteral("/dev/zero");
    else
        QVERIFY(QDir().mkdir(from));
    const QString target = dir.filePath("copy.png");
    auto copy = std::async(std::launch::async, [&] {
        return copier.startsWith(QLatin1String("copy ("))
            ? ReplacingSave::copyNew(from, target)
            : PlainFile::copy(from, target, PlainFile::Links::Followed) == PlainFile::Result::Ok;
    });
    const bool answered = copy.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!answered) {
        // Lets a copy that waits on the FIFO go on, so that the test can end.
        const int fd = ::open(QFile::encodeName(from).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    QVERIFY2(answered, "the copy waited on its source");
    QVERIFY(!copy.get());
    QCOMPARE(entries(dir.path()), source == QLatin1String("device") ? QStringList() : QStringList({"source"}));
}

QTEST_GUILESS_MAIN(TestOneWriter)
#include "tst_onewriter.moc"
