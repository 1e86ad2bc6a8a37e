// Crash and restore at process level: a child process builds the main window, works, and is
// killed; the next child is offered the working folder back.
#include "guestwindow.h"
#include "iautosaveoptions.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "ioptionsmgr.h"
#include "mainwindow.h"
#include "ownermark.h"
#include "qform.h"
#include "rowshard.h"
#include "shelltesthelpers.h"
#include "temproot.h"

#include <QCryptographicHash>
#include <QHash>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/stat.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Every child is a whole sanitized program start: the rows and the two single checks are spread
// over the shards in one sequence, so each shard starts a like share of the children. A table
// spread by rows has at least as many rows as there are shards (a shard with an empty table would
// fail); a shorter one is taken whole by one shard (wholeTableIsOurs).
RowShard &shard()
{
    static RowShard rows;
    return rows;
}

// Whether this shard runs every row of the current test function's table: decided at its first
// row, at the same place of the sequence in every shard.
bool wholeTableIsOurs()
{
    static QHash<QByteArray, bool> decided;
    const QByteArray function = QTest::currentTestFunction();
    auto it = decided.find(function);
    if (it == decided.end())
        it = decided.insert(function, shard().take());
    return it.value();
}

void report(const QString &key, const QString &value)
{
    printf("%s=%s\n", qPrintable(key), qPrintable(value));
    fflush(stdout);
}

// Answers the restore offer with the button of that text, and every save question with answer.
class StartAnswers : public QObject
{
public:
    StartAnswers(QString restoreButton, QMessageBox::StandardButton save)
        : m_restore(std::move(restoreButton)), m_save(save)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (box->objectName() == QLatin1String("restoreQuestion")) {
                offered = true;
                const QList<QAbstractButton *> buttons = box->buttons();
                for (QAbstractButton *button : buttons)
                    if (button->text() == m_restore)
                        button->click();
            } else if (box->button(m_save)) {
                ++saveQuestions;
                box->button(m_save)->click();
            }
        });
        m_timer.start();
    }
    bool offered = false;
    int saveQuestions = 0;

private:
    QString m_restore;
    QMessageBox::StandardButton m_save;
    QTimer m_timer;
};

int objectsOnPage(MainWindow &window)
{
    IDrawPage *page = window.drawFacade()->getCurPage();
    return page ? page->getGraphicsCount() : -1;
}

void stroke(MainWindow &window, int n)
{
    window.slotNormalPen1();
    drawStroke(window.form(), QPoint(40, 40 + 60 * n), QPoint(200, 60 + 60 * n));
}

const QString kTeacher = QStringLiteral("Administrator");

// The child: scenario "work:<steps>" works and waits to be killed; "start:<answer>[:document]"
// starts, answers the offer and reports. It logs in as login (the teacher with a password,
// "Guest" without); a non-empty stale path is stored as the restore path before the start.
int runChild(const QString &scenario, const QString &folder, const QString &login, const QString &stale)
{
    MainWindow window;
    if (!window.init())
        return 2;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_ignore_object(window.drawFacade());
#endif
    const QString digest = login == kTeacher
        ? QString::fromLatin1(QCryptographicHash::hash("chalk", QCryptographicHash::Md5).toHex())
        : QString();
    if (window.drawFacade()->load(login, digest) != 0)
        return 3;
    IAutoSaveOptions *autoSave = window.drawFacade()->getOptionsMgr()->getAutoSaveOptions();
    if (!stale.isEmpty()) {
        autoSave->setRestorePath(stale);
        autoSave->save();
    }
    const QStringList parts = scenario.split(':');
    if (parts.value(0) == QLatin1String("work")) {
        autoSave->setAutoSaveMode(2);
        autoSave->setAutoSaveInterval(5);
        autoSave->save();
        window.userLoaded();
        window.slotToWindowMode();
        QTest::qWait(200);
        int n = 0;
        for (const QString &step : parts.mid(1).join(':').split(',')) {
            if (step == QLatin1String("stroke")) {
                stroke(window, n++);
            } else if (step == QLatin1String("timer")) {
                // The page is written by a worker: the crash comes once it is in the folder.
                const QString page = window.drawFacade()->getDocPath()
                    + QStringLiteral("/page%1.svg").arg(window.drawFacade()->getCurPage()->getPageId());
                const QByteArray before = fileBytes(page);
                QMetaObject::invokeMethod(window.autoSaveTimer(), "timeout");
                if (!QTest::qWaitFor([&] { return fileBytes(page) != before; }, 20000))
                    qWarning("The timer wrote nothing.");
            } else if (step == QLatin1String("save")) {
                const QString lesson = folder + QStringLiteral("/lesson.kvd");
                window.drawFacade()->saveFile(lesson, true, nullptr);
                report(QStringLiteral("saved"), QString::fromLatin1(fileBytes(lesson).toHex()));
            } else if (step == QLatin1String("failedopen")) {
                window.drawFacade()->setFileModified(false);
                NamedBoxAnswer told(QStringLiteral("damagedFileBox"));
                window.acceptDropFile(folder + QStringLiteral("/damaged.kvd"));
                if (told.texts.size() != 1)
                    qWarning("The damaged file was not told.");
            }
        }
        report(QStringLiteral("ready"), autoSave->getRestorePath());
        QEventLoop loop;
        loop.exec();
        return 0;
    }
    StartAnswers answers(parts.value(1), QMessageBox::Cancel);
    window.userLoaded();
    if (parts.size() > 2)
        window.openStartDocument(folder + QLatin1Char('/') + parts.value(2));
    report(QStringLiteral("offered"), answers.offered ? "1" : "0");
    report(QStringLiteral("saveQuestions"), QString::number(answers.saveQuestions));
    report(QStringLiteral("modified"), window.drawFacade()->isFileModified() ? "1" : "0");
    report(QStringLiteral("untitled"), window.drawFacade()->isFileUntitle() ? "1" : "0");
    report(QStringLiteral("mode"), QString::number(window.workMode()));
    report(QStringLiteral("objects"), QString::number(objectsOnPage(window)));
    report(QStringLiteral("restorePath"), autoSave->getRestorePath());
    window.drawFacade()->setFileModified(false);
    window.close();
    return 0;
}

} // namespace

class ShellCrashTest : public QObject
{
    Q_OBJECT
private slots:
    void crashAndRestore_data();
    void crashAndRestore();
    void cleanCloseOffersNothing();
    void restoreBeforeTheNamedDocument();
    void anotherLoginsCrashCopySurvives_data();
    void anotherLoginsCrashCopySurvives();
    void markOfAnotherNameIsNotOurs_data();
    void markOfAnotherNameIsNotOurs();
    void offeredOnlyForALesson_data();
    void offeredOnlyForALesson();

private:
    QMap<QString, QString> child(
        const QString &scenario, bool kill, const QString &login = QStringLiteral("Guest"), const QString &stale = {});
    QTemporaryDir m_dir;
};

QMap<QString, QString> ShellCrashTest::child(
    const QString &scenario, bool kill, const QString &login, const QString &stale)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QCoreApplication::applicationFilePath(), {"--child", scenario, m_dir.path(), login, stale});
    QMap<QString, QString> values;
    if (!process.waitForStarted(20000))
        return values;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        process.waitForReadyRead(200);
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            const int eq = line.indexOf('=');
            if (eq > 0)
                values.insert(line.left(eq), line.mid(eq + 1));
        }
        if (kill && values.contains(QStringLiteral("ready"))) {
            process.kill();
            break;
        }
        if (process.state() == QProcess::NotRunning && !process.canReadLine())
            break;
    }
    process.waitForFinished(20000);
    return values;
}

void ShellCrashTest::crashAndRestore_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("objects");
    if (shard().take())
        QTest::newRow("stroke before any auto-save") << "stroke"
                                                     << "Restore" << 0;
    if (shard().take())
        QTest::newRow("after the timer wrote") << "stroke,timer"
                                               << "Restore" << 1;
    if (shard().take())
        QTest::newRow("after a save, strokes and the timer") << "stroke,save,stroke,timer"
                                                             << "Restore" << 2;
    // Killed before the timer wrote again: the crash copy still holds what the save wrote.
    if (shard().take())
        QTest::newRow("right after a save") << "stroke,stroke,save"
                                            << "Restore" << 2;
    if (shard().take())
        QTest::newRow("after a failed open") << "failedopen,stroke,timer"
                                             << "Restore" << 1;
    if (shard().take())
        QTest::newRow("declined") << "stroke,timer"
                                  << "Cancel" << 0;
}

void ShellCrashTest::crashAndRestore()
{
    QFETCH(QString, steps);
    QFETCH(QString, answer);
    QFETCH(int, objects);
    {
        QFile damaged(m_dir.filePath(QStringLiteral("damaged.kvd")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a package");
    }
    QFile::remove(m_dir.filePath(QStringLiteral("lesson.kvd")));
    const auto crashed = child(QStringLiteral("work:") + steps, true);
    const QString workingFolder = crashed.value(QStringLiteral("ready"));
    QVERIFY2(!workingFolder.isEmpty(), "the working child did not arm auto-save");
    QVERIFY(QFileInfo(workingFolder).isDir());
    const auto started = child(QStringLiteral("start:") + answer, false);
    QCOMPARE(started.value(QStringLiteral("offered")), QStringLiteral("1"));
    const bool restored = answer == QLatin1String("Restore");
    QCOMPARE(started.value(QStringLiteral("modified")), restored ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(started.value(QStringLiteral("untitled")), QStringLiteral("1"));
    QCOMPARE(started.value(QStringLiteral("mode")), restored ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(started.value(QStringLiteral("objects")).toInt(), objects);
    if (!restored)
        QVERIFY(!QFileInfo::exists(workingFolder) || workingFolder.endsWith(QLatin1String("newDocument")));
    if (crashed.contains(QStringLiteral("saved")))
        QCOMPARE(QString::fromLatin1(fileBytes(m_dir.filePath(QStringLiteral("lesson.kvd"))).toHex()),
            crashed.value(QStringLiteral("saved")));
    // That start closed cleanly: the next one offers nothing.
    const auto next = child(QStringLiteral("start:Restore"), false);
    QCOMPARE(next.value(QStringLiteral("offered")), QStringLiteral("0"));
}

void ShellCrashTest::cleanCloseOffersNothing()
{
    if (!shard().take())
        QSKIP("another shard's");
    const auto first = child(QStringLiteral("start:Restore"), false);
    QCOMPARE(first.value(QStringLiteral("offered")), QStringLiteral("0"));
    const auto second = child(QStringLiteral("start:Restore"), false);
    QCOMPARE(second.value(QStringLiteral("offered")), QStringLiteral("0"));
}

void ShellCrashTest::restoreBeforeTheNamedDocument()
{
    if (!shard().take())
        QSKIP("another shard's");
    // A package to name at start-up.
    const auto saving = child(QStringLiteral("work:stroke,save"), true);
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("lesson.kvd"))));
    child(QStringLiteral("start:Cancel"), false);
    const auto crashed = child(QStringLiteral("work:stroke,timer"), true);
    QVERIFY(!crashed.value(QStringLiteral("ready")).isEmpty());
    // Restored, then the save question comes before the named document; Cancel keeps the restored one.
    const auto started = child(QStringLiteral("start:Restore:lesson.kvd"), false);
    QCOMPARE(started.value(QStringLiteral("offered")), QStringLiteral("1"));
    QCOMPARE(started.value(QStringLiteral("saveQuestions")), QStringLiteral("1"));
    QCOMPARE(started.value(QStringLiteral("untitled")), QStringLiteral("1"));
    QCOMPARE(started.value(QStringLiteral("objects")), QStringLiteral("1"));
}

void ShellCrashTest::anotherLoginsCrashCopySurvives_data()
{
    QTest::addColumn<QString>("guestStart");
    QTest::addColumn<bool>("staleRestorePath");
    QTest::newRow("a start with a document") << "start:Cancel:lesson.kvd" << false;
    QTest::newRow("a restore path naming that folder") << "start:Cancel" << true;
}

void ShellCrashTest::anotherLoginsCrashCopySurvives()
{
    if (!wholeTableIsOurs())
        QSKIP("another shard's");
    QFETCH(QString, guestStart);
    QFETCH(bool, staleRestorePath);
    if (!QFile::exists(m_dir.filePath(QStringLiteral("lesson.kvd")))) {
        child(QStringLiteral("work:stroke,save"), true);
        child(QStringLiteral("start:Cancel"), false);
    }
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("lesson.kvd"))));
    const auto crashed = child(QStringLiteral("work:stroke,timer"), true, kTeacher);
    const QString workingFolder = crashed.value(QStringLiteral("ready"));
    QVERIFY2(QFileInfo(workingFolder).isDir(), "the teacher's child did not arm auto-save");
    // Guest starts, works in a document of its own and closes cleanly.
    const auto guest = child(guestStart, false, QStringLiteral("Guest"), staleRestorePath ? workingFolder : QString());
    QCOMPARE(guest.value(QStringLiteral("offered")), QStringLiteral("0"));
    QVERIFY(guest.value(QStringLiteral("restorePath")) != workingFolder);
    QVERIFY(QFileInfo(workingFolder).isDir());
    // The teacher is offered the work back.
    const auto teacher = child(QStringLiteral("start:Restore"), false, kTeacher);
    QCOMPARE(teacher.value(QStringLiteral("offered")), QStringLiteral("1"));
    QCOMPARE(teacher.value(QStringLiteral("modified")), QStringLiteral("1"));
    QCOMPARE(teacher.value(QStringLiteral("objects")), QStringLiteral("1"));
    // Restored and closed cleanly: that copy is gone now.
    QVERIFY(!QFileInfo::exists(workingFolder));
}

void ShellCrashTest::markOfAnotherNameIsNotOurs_data()
{
    QTest::addColumn<QString>("mark"); // the mark's contents
    QTest::addColumn<bool>("link"); // a link to a file of those contents stands in the mark's place
    QTest::addColumn<bool>("ours");
    if (shard().take())
        QTest::newRow("own mark") << "Guest" << false << true;
    if (shard().take())
        QTest::newRow("a longer name") << "Guests" << false << false;
    if (shard().take())
        QTest::newRow("a shorter name") << "Gues" << false << false;
    // No plain file: nobody's mark, so the copy is this login's to be offered; never read through.
    if (shard().take())
        QTest::newRow("link to this login's name") << "Guest" << true << true;
    if (shard().take())
        QTest::newRow("FIFO") << "<fifo>" << false << true;
}

// A folder marked as another login's is neither offered nor deleted; one whose mark is this
// login's, or is no plain file at all (nobody's mark: a kill or a stray program left it), is
// offered, and declined, deleted.
void ShellCrashTest::markOfAnotherNameIsNotOurs()
{
    QFETCH(QString, mark);
    QFETCH(bool, link);
    QFETCH(bool, ours);
    const QString root = karveloTempRoot();
    const QString folder = root + QStringLiteral("markedcopy");
    PathGuard::removeTreeInside(root, folder);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile(folder + QStringLiteral("/page0.svg")).open(QIODevice::WriteOnly));
    QVERIFY(QFile(folder + QStringLiteral("/manifest.xml")).open(QIODevice::WriteOnly));
    QFile contents(link ? m_dir.filePath(QStringLiteral("mark.txt")) : OwnerMark::pathIn(folder));
    if (mark == QLatin1String("<fifo>")) {
        QCOMPARE(::mkfifo(QFile::encodeName(contents.fileName()).constData(), 0600), 0);
    } else {
        QVERIFY(contents.open(QIODevice::WriteOnly));
        contents.write(mark.toUtf8());
        contents.close();
    }
    if (link)
        QVERIFY(QFile::link(contents.fileName(), OwnerMark::pathIn(folder)));
    // Guest starts with that folder as its restore path and declines whatever is offered.
    const auto guest = child(QStringLiteral("start:Cancel"), false, QStringLiteral("Guest"), folder);
    QCOMPARE(guest.value(QStringLiteral("offered")), ours ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(QFileInfo::exists(folder + QStringLiteral("/page0.svg")), !ours);
    PathGuard::removeTreeInside(root, folder);
}

void ShellCrashTest::offeredOnlyForALesson_data()
{
    QTest::addColumn<bool>("folder"); // the folder is there, with this login's mark and a page file
    QTest::newRow("folder gone") << false;
    QTest::newRow("folder without a lesson") << true;
}

// An open killed early leaves the restore path naming the start document's folder, which the open
// had deleted, or a folder with no lesson in it: nothing is offered, and the start is a plain new
// document.
void ShellCrashTest::offeredOnlyForALesson()
{
    if (!wholeTableIsOurs())
        QSKIP("another shard's");
    QFETCH(bool, folder);
    const QString root = karveloTempRoot();
    const QString path = root + QStringLiteral("newDocument7");
    PathGuard::removeTreeInside(root, path);
    if (folder) {
        QVERIFY(QDir().mkpath(path));
        QVERIFY(QFile(path + QStringLiteral("/page0.svg")).open(QIODevice::WriteOnly));
        QVERIFY(OwnerMark::write(root, path, QStringLiteral("Guest")));
    }
    const auto guest = child(QStringLiteral("start:Restore"), false, QStringLiteral("Guest"), path);
    QCOMPARE(guest.value(QStringLiteral("offered")), QStringLiteral("0"));
    QCOMPARE(guest.value(QStringLiteral("objects")), QStringLiteral("0"));
    QVERIFY(guest.value(QStringLiteral("restorePath")) != path);
    PathGuard::removeTreeInside(root, path);
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0) {
        QApplication app(argc, argv);
        Q_INIT_RESOURCE(shell);
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
            QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]));
    }
    return runWindowTest<ShellCrashTest>(argc, argv);
}

#include "tst_shellcrash.moc"
