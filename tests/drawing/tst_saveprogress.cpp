// The progress dialog of a packaged save through the loaded drawing plug-in with the real
// package and zip plug-ins: it stays up until the save returns, whatever the page count, only
// grows, moves while the attachments are carried and while the archive is written, and reaches
// its end with the save, on a fast build as on a slow one. What the dialog lets in meanwhile
// finds the engine busy. The open's dialog moves while a lesson's many files are unpacked.
#include "filesfixture.h"
#include "temproot.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace FilesFixture;

namespace {

// One value the dialog showed, with what the save had done by then.
struct Shown
{
    int value = 0;
    bool visible = false;
    // Files in the attachments folder of the package the save builds.
    int carried = 0;
    // Bytes of the archive being written beside the target; -1 while there is none.
    qint64 archiveBytes = -1;
};

int fileCount(const QString &folder)
{
    int count = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

// The archive is written into a file of the target's folder that this process holds open.
qint64 openArchiveBytes(const QString &folder)
{
    QDirIterator it(QStringLiteral("/proc/self/fd"), QDir::Files | QDir::System);
    while (it.hasNext()) {
        const QString link = it.next();
        if (!it.fileInfo().symLinkTarget().startsWith(folder + '/'))
            continue;
        struct stat st;
        if (::fstat(it.fileName().toInt(), &st) == 0 && S_ISREG(st.st_mode))
            return qint64(st.st_size);
    }
    return -1;
}

} // namespace

class TestSaveProgress : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dialogFollowsTheWholeSave_data();
    void dialogFollowsTheWholeSave();
    void openMovesWhileFilesAreUnpacked_data();
    void openMovesWhileFilesAreUnpacked();

private:
    EngineFixture *m_fixture = nullptr;
};

void TestSaveProgress::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestSaveProgress::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

void TestSaveProgress::dialogFollowsTheWholeSave_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("attachments");
    // More pages than the dialog's first range of ten.
    QTest::newRow("12 pages") << 12 << 1000;
    QTest::newRow("one page") << 1 << 1000;
}

void TestSaveProgress::dialogFollowsTheWholeSave()
{
    QFETCH(int, pages);
    QFETCH(int, attachments);
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, pages);
    // Small files in a few sub-folders: the carry and the archive's write take their time per file.
    const QString attached = facade->getDocPath() + "/attachments";
    for (int i = 0; i < attachments; ++i) {
        const QString folder = attached + QString("/part%1").arg(i % 8);
        QVERIFY(i >= 8 || QDir().mkpath(folder));
        QVERIFY(writeBytes(folder + QString("/note%1.txt").arg(i), QByteArray::number(i)));
    }
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString lesson = tmp.filePath("lesson.kvd");
    const QString other = tmp.filePath("other.kvd");
    const QString savePackage = facade->getDocPath() + "/temp/kvd/attachments";

    // As the program makes it for a save.
    QProgressDialog dialog(QStringLiteral("Save files..."), QString(), 0, 10, nullptr, Qt::FramelessWindowHint);
    dialog.setCancelButton(nullptr);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    auto *bar = dialog.findChild<QProgressBar *>();
    QVERIFY(bar);
    QList<Shown> shown;
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        if (value >= 0)
            shown.append({value, dialog.isVisible(), fileCount(savePackage), openArchiveBytes(tmp.path())});
    });
    // What the dialog lets in while the attachments are carried: a second save and an open.
    int nestedSave = 1;
    bool nestedOpen = true;
    bool nestedTried = false;
    QTimer intruder;
    intruder.setInterval(0);
    connect(&intruder, &QTimer::timeout, this, [&] {
        if (nestedTried)
            return;
        const int carried = fileCount(savePackage);
        if (carried == 0 || carried == attachments)
            return;
        nestedTried = true;
        nestedSave = facade->saveFile(other, true, nullptr);
        nestedOpen = facade->openFile(lesson, true, nullptr);
    });
    intruder.start();

    QTest::ignoreMessage(QtWarningMsg, "Another document is being opened or saved; the document is not saved now.");
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^Another document is being opened or saved; .* is not opened\\.$"));
    QCOMPARE(facade->saveFile(lesson, true, &dialog), 0);
    const bool visibleAfter = dialog.isVisible();
    intruder.stop();

    QVERIFY(!shown.isEmpty());
    // Shown until the save had ended; its end came with the save's.
    for (int i = 0; i + 1 < shown.size(); ++i) {
        QVERIFY2(shown.at(i).visible, qPrintable(QString("hidden at value %1").arg(shown.at(i).value)));
        QVERIFY2(shown.at(i).value < shown.at(i + 1).value,
            qPrintable(QString("%1 after %2").arg(shown.at(i + 1).value).arg(shown.at(i).value)));
        QVERIFY(shown.at(i).value < dialog.maximum());
    }
    QCOMPARE(shown.last().value, dialog.maximum());
    QVERIFY(!visibleAfter);
    // It moved while the attachments were being carried and while the archive grew.
    QVERIFY(std::any_of(
        shown.cbegin(), shown.cend(), [&](const Shown &s) { return s.carried > 0 && s.carried < attachments; }));
    QSet<qint64> archiveSizes;
    for (const Shown &s : std::as_const(shown))
        if (s.archiveBytes > 0 && s.value < dialog.maximum())
            archiveSizes.insert(s.archiveBytes);
    QVERIFY2(archiveSizes.size() >= 2, qPrintable(QString("archive sizes seen: %1").arg(archiveSizes.size())));

    // The engine was busy: neither the second save nor the open began.
    QVERIFY(nestedTried);
    QVERIFY(nestedSave != 0);
    QVERIFY(!nestedOpen);
    QVERIFY(!QFileInfo::exists(other));
    QCOMPARE(facade->getFilePathName(), lesson);
    QVERIFY(!facade->isFileModified());
}

void TestSaveProgress::openMovesWhileFilesAreUnpacked_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("shown at once") << true;
    QTest::newRow("every page read first") << false;
}

// A lesson of many attachments spends most of its open writing them into the working folder,
// before any page is counted: the dialog moves meanwhile, and only grows while it does.
void TestSaveProgress::openMovesWhileFilesAreUnpacked()
{
    QFETCH(bool, shown);
    constexpr int Attachments = 2000;
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, 2);
    const QString attached = facade->getDocPath() + "/attachments";
    QVERIFY(QDir().mkpath(attached));
    for (int i = 0; i < Attachments; ++i)
        QVERIFY(writeBytes(attached + QString("/note%1.txt").arg(i), QByteArray::number(i)));
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString lesson = tmp.filePath("lesson.kvd");
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);

    QProgressDialog dialog(QStringLiteral("Open files..."), QString(), 0, 10, nullptr, Qt::FramelessWindowHint);
    dialog.setCancelButton(nullptr);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.show();
    auto *bar = dialog.findChild<QProgressBar *>();
    QVERIFY(bar);
    // The attachments the working folders hold each time the bar moves before the pages come.
    QList<int> unpacked;
    QList<int> values;
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        if (value < 0 || bar->maximum() != 1000)
            return;
        int count = 0;
        QDirIterator it(karveloTempRoot(), {QStringLiteral("note*.txt")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++count;
        }
        unpacked << count;
        values << value;
    });
    QVERIFY(facade->openFile(lesson, shown, &dialog));
    QCOMPARE(facade->getPagesCount(), 2);

    QStringList seen;
    for (const int n : std::as_const(unpacked))
        seen << QString::number(n);
    QVERIFY2(std::any_of(unpacked.cbegin(), unpacked.cend(), [](int n) { return n > 0 && n < Attachments; }),
        qPrintable("files unpacked each time the bar moved: " + seen.join(' ')));
    QVERIFY(values.size() >= 10);
    for (int i = 0; i + 1 < values.size(); ++i)
        QVERIFY(values.at(i) < values.at(i + 1));
}

QTEST_MAIN(TestSaveProgress)
#include "tst_saveprogress.moc"
