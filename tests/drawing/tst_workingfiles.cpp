// The working folder serves only its own plain files: something in the teacher's cache that is not
// one (a FIFO in the place of a record, a link to a file elsewhere in the place of a picture) is
// left out and named, through the loaded drawing plug-in with the real package and zip plug-ins;
// never waited on, and its bytes never carried into a saved lesson.
#include "enginefixture.h"
#include "filesfixture.h"
#include "hangwatch.h"
#include "pathguard.h"
#include "privateappfolder.h"
#include "savedlesson.h"
#include "temproot.h"

#include <QApplication>
#include <QtTest>

#include <sys/stat.h>

using namespace FilesFixture;

namespace {

constexpr std::chrono::seconds StepDeadline(20);

bool makeFifo(const QString &path)
{
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

} // namespace

class TestWorkingFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fifoInPlace_data();
    void fifoInPlace();
    void linkInPlace_data();
    void linkInPlace();
    void fifoBehindAShownTemplate();
    void thumbnailReplaced_data();
    void thumbnailReplaced();

private:
    // The five-page lesson with pictures, a fill on its first page, saved in folder and opened
    // from there with every page read.
    QString openedLesson(const QString &folder);
    EngineFixture *m_fixture = nullptr;
};

void TestWorkingFiles::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestWorkingFiles::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

QString TestWorkingFiles::openedLesson(const QString &folder)
{
    IDrawFacade *facade = m_fixture->facade;
    SavedLesson::makeLesson(*m_fixture, folder);
    facade->setCurCmdType("shape", "rectangle");
    m_fixture->stroke({QPointF(400, 400), QPointF(450, 440), QPointF(500, 480), QPointF(500, 480)});
    const int beforeFill = m_fixture->graphics();
    facade->selectSpray();
    facade->mousePressEvent(0, QPointF(450, 440), 0);
    facade->mouseReleaseEvent(0, QPointF(450, 440), 0);
    if (m_fixture->graphics() != beforeFill + 1)
        return QString();
    const QString path = folder + "/lesson.kvd";
    if (facade->saveFile(path, true, nullptr) != 0 || !m_fixture->openAllRead(path))
        return QString();
    return path;
}

void TestWorkingFiles::fifoInPlace_data()
{
    QTest::addColumn<QString>("name"); // in the crash copy; "RECORD" is the second page's record
    // The lesson file's record and the mark of an unfinished unpacking are only the restore's
    // hints, and a page's history that cannot be read is left out: the lesson is restored and
    // saved without them.
    QTest::newRow("lesson file's record") << ".lesson";
    QTest::newRow("unfinished unpacking's mark") << ".unpacking";
    QTest::newRow("page record") << "RECORD";
}

// A crash copy with a FIFO in the place of one of its files is restored and saved elsewhere
// without waiting on it; the FIFO is named.
void TestWorkingFiles::fifoInPlace()
{
    QFETCH(QString, name);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    QVERIFY(!openedLesson(tmp.path()).isEmpty());
    if (name == "RECORD")
        name = QStringLiteral("page%1.osrec").arg(facade->getPageByIndex(1, false)->getPageId());
    const QString folder = karveloTempRoot() + "fifo-" + QFileInfo(tmp.path()).fileName();
    QVERIFY(copyTree(facade->getDocPath(), folder));
    QVERIFY(makeFifo(folder + "/" + name));
    // A page's record no file: the lesson file, unchanged, gives it again; anything else is named.
    const bool record = name.endsWith(QLatin1String(".osrec"));
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QRegularExpression::escape(name)
            + (record ? QStringLiteral(".* taken from the lesson file") : QStringLiteral(".* not a plain file"))));
    {
        const HangWatch watch("the restore of a folder with a FIFO as " + name.toStdString(), StepDeadline);
        QCOMPARE(facade->openDoc(folder, true, nullptr), 0);
    }
    QCOMPARE(facade->getDocPath(), folder);
    QCOMPARE(facade->getPagesCount(), 5);

    m_fixture->stroke(line(QPointF(500, 400), QPointF(700, 500), 5));
    const QString saved = tmp.filePath("saved.kvd");
    {
        const HangWatch watch("the save of a folder with a FIFO as " + name.toStdString(), StepDeadline);
        QCOMPARE(facade->saveFile(saved, true, nullptr), 0);
    }
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    PathGuard::removeTreeInside(karveloTempRoot(), folder);
    QVERIFY(m_fixture->openAllRead(saved));
    QCOMPARE(facade->getPagesCount(), 5);
}

void TestWorkingFiles::linkInPlace_data()
{
    QTest::addColumn<int>("page"); // the page that shows the file, written afresh
    QTest::addColumn<QString>("replaced"); // in the working folder; every file of a folder
    QTest::addColumn<bool>("folder"); // the folder itself made the link, not its files
    QTest::addColumn<QString>("named"); // the start of what the failed save names
    QTest::newRow("picture") << 1 << "images/red.png" << false << "images/red.png";
    QTest::newRow("folder of the pictures") << 1 << "images" << true << "images/red.png";
    QTest::newRow("fill block") << 0 << "fillblocks" << false << "fillblocks/";
}

// A file of the working folder replaced by a link to a file elsewhere while its page is open is
// not carried: the save fails, names it, and no lesson holding the other file's bytes is written.
void TestWorkingFiles::linkInPlace()
{
    QFETCH(int, page);
    QFETCH(QString, replaced);
    QFETCH(bool, folder);
    QFETCH(QString, named);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    QVERIFY(!openedLesson(tmp.path()).isEmpty());
    QCOMPARE(facade->selectPageByIndex(page), page);
    const QString working = facade->getDocPath();
    // Elsewhere: the same names holding other bytes, which must never reach a lesson.
    QTemporaryDir elsewhere;
    QStringList files = {replaced};
    if (QFileInfo(working + "/" + replaced).isDir()) {
        files.clear();
        for (const QString &name : QDir(working + "/" + replaced).entryList(QDir::Files))
            files.append(replaced + "/" + name);
    }
    QVERIFY(!files.isEmpty());
    QVERIFY(QDir().mkpath(elsewhere.filePath(replaced.section('/', 0, 0))));
    for (const QString &file : std::as_const(files)) {
        const QString foreign = elsewhere.filePath(file);
        QVERIFY(file.endsWith(".png") ? !SavedLesson::writePicture(foreign, Qt::green).isEmpty()
                                      : writeBytes(foreign, QByteArray(1000, '\x55')));
        if (!folder) {
            QVERIFY(QFile::remove(working + "/" + file));
            QVERIFY(QFile::link(foreign, working + "/" + file));
        }
    }
    if (folder) {
        QVERIFY(PathGuard::removeTreeInside(karveloTempRoot(), working + "/" + replaced));
        QVERIFY(QFile::link(elsewhere.filePath(replaced), working + "/" + replaced));
    }

    facade->selectPen(QStringLiteral("normalpen"));
    m_fixture->stroke(line(QPointF(60, 500), QPointF(300, 560), 5));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + QRegularExpression::escape(named) + ".*not copied"));
    const QString saved = tmp.filePath("saved.kvd");
    QVERIFY(facade->saveFile(saved, true, nullptr) != 0);
    QVERIFY(!QFileInfo::exists(saved));
    const QStringList notCarried = facade->notCarriedFiles();
    QVERIFY2(!notCarried.filter(QRegularExpression("^" + QRegularExpression::escape(named))).isEmpty(),
        qPrintable(notCarried.join(", ")));
    QVERIFY(facade->isFileModified());

    // The way forward the failure box offers: saved without what was named, and with all the rest.
    facade->leaveOutOfNextSave(notCarried);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + QRegularExpression::escape(named) + ".*not copied"));
    QCOMPARE(facade->saveFile(saved, true, nullptr), 0);
    QVERIFY(!facade->isFileModified());
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    QVERIFY(m_fixture->openAllRead(saved));
    QCOMPARE(facade->getPagesCount(), 5);
    // What was left out is not there; a picture of a page the save took unchanged from the lesson
    // file comes with the lesson file's bytes, never with those of the file elsewhere.
    for (const QString &file : std::as_const(files)) {
        const QString there = facade->getDocPath() + "/" + file;
        if (notCarried.contains(file)) {
            QVERIFY2(!QFileInfo::exists(there), qPrintable(file));
            continue;
        }
        QFile kept(there);
        QFile foreign(elsewhere.filePath(file));
        QVERIFY(foreign.open(QIODevice::ReadOnly));
        QVERIFY2(!kept.open(QIODevice::ReadOnly) || kept.readAll() != foreign.readAll(), qPrintable(file));
    }
}

// A page's template replaced by a FIFO while the page is shown: the page is painted without it,
// never waiting on the FIFO, and the FIFO is named.
void TestWorkingFiles::fifoBehindAShownTemplate()
{
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString picture = SavedLesson::writePicture(tmp.filePath("template.png"), Qt::yellow);
    QVERIFY(facade->insertTemplate(picture));
    const QString stored = facade->getDocPath() + "/images/template.png";
    QVERIFY(QFileInfo(stored).isFile());
    QVERIFY(makeFifo(stored));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("template.png: not a plain file"));
    const HangWatch watch("the paint of a page whose template is a FIFO", StepDeadline);
    QVERIFY(!m_fixture->freshPage().isNull());
}

void TestWorkingFiles::thumbnailReplaced_data()
{
    // In the thumbnail's place: "FIFO", "link" (to a picture elsewhere), or "folder" (the folder of
    // the thumbnails a link to a folder elsewhere holding a picture of that name).
    QTest::addColumn<QString>("planted");
    QTest::addColumn<bool>("written"); // put there before the page is written back, else before it is read
    QTest::addColumn<QString>("named"); // what the warning says of it
    QTest::newRow("FIFO, read") << "FIFO" << false << "not a plain file";
    QTest::newRow("link, read") << "link" << false << "not a plain file";
    QTest::newRow("folder, read") << "folder" << false << "reached outside its folder";
    QTest::newRow("FIFO, written") << "FIFO" << true << QString();
    QTest::newRow("link, written") << "link" << true << QString();
    QTest::newRow("folder, written") << "folder" << true << "lies outside its working folder";
}

// A page's thumbnail file in the working folder replaced by a FIFO or by a link to a picture
// elsewhere: reading the page back never waits on it and names it, and writing the page back puts
// a plain thumbnail in its place, never writing through the link or into the FIFO, nor into a
// folder elsewhere.
void TestWorkingFiles::thumbnailReplaced()
{
    QFETCH(QString, planted);
    QFETCH(bool, written);
    QFETCH(QString, named);
    IDrawFacade *facade = m_fixture->facade;
    facade->selectPen(QStringLiteral("normalpen"));
    m_fixture->stroke(line(QPointF(60, 60), QPointF(300, 200), 6));
    const int pageId = facade->getCurPage()->getPageId();
    QVERIFY(facade->insertPage(1));
    QCOMPARE(facade->selectPageByIndex(1), 1);
    const QString previews = facade->getDocPath() + "/previews";
    const QString name = "preview" + QString::number(pageId) + ".bmp";
    const QString thumbnail = previews + "/" + name;
    QVERIFY2(QFileInfo(thumbnail).isFile(), qPrintable(thumbnail));

    QTemporaryDir elsewhere;
    const QString foreign = SavedLesson::writePicture(elsewhere.filePath(name), Qt::green);
    QVERIFY(!foreign.isEmpty());
    const QByteArray foreignBytes = fileBytes(foreign);
    const auto plant = [&] {
        if (planted == "folder") {
            QVERIFY(QDir(previews).removeRecursively());
            QVERIFY(QFile::link(elsewhere.path(), previews));
            return;
        }
        QVERIFY(QFile::remove(thumbnail));
        QVERIFY(planted == "FIFO" ? makeFifo(thumbnail) : QFile::link(foreign, thumbnail));
    };
    if (!named.isEmpty())
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QRegularExpression::escape(written ? previews : name) + ".* " + named));
    if (written) {
        QCOMPARE(facade->selectPageByIndex(0), 0);
        plant();
        m_fixture->stroke(line(QPointF(60, 400), QPointF(300, 500), 6));
        {
            const HangWatch watch("the write of a page whose thumbnail is replaced", StepDeadline);
            QCOMPARE(facade->selectPageByIndex(1), 1);
        }
        if (planted != "folder") {
            const QFileInfo now(thumbnail);
            QVERIFY(now.isFile() && !now.isSymLink());
            QVERIFY(!QImage(thumbnail).isNull());
        }
    } else {
        plant();
        const HangWatch watch("the read of a page whose thumbnail is replaced", StepDeadline);
        QCOMPARE(facade->selectPageByIndex(0), 0);
    }
    QCOMPARE(fileBytes(foreign), foreignBytes);
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), {name});
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    TestWorkingFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_workingfiles.moc"
