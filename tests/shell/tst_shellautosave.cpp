// Auto-save with the real drawing core and options: the Autosave dialog, the arming after every
// way a document is opened, and the timer slot that writes into the working folder only.
#include "guestwindow.h"
#include "iautosaveoptions.h"
#include "idrawfacade.h"
#include "ioptionsmgr.h"
#include "mainwindow.h"
#include "ownermark.h"
#include "pathguard.h"
#include "qautosavedialog.h"
#include "qcustsendmailwidget.h"
#include "qform.h"
#include "qsendmailwidget.h"
#include "shelltesthelpers.h"
#include "temproot.h"

#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUdpSocket>

namespace {
// Must match the login under which the test window runs, as the marks it writes are compared with
// this name.
const QString kLogin = QStringLiteral("Guest");
} // namespace

// All tests share one main window, made in initTestCase() and closed in cleanupTestCase(). The
// open document and the stored options therefore carry over from row to row, and a test has to set
// the state it relies on, mostly through setStored() followed by dropOpenFile() or an open.
class ShellAutoSaveTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void dialogShowsTheStoredSettings_data();
    void dialogShowsTheStoredSettings();
    void dialogCommandStoresTheChoice_data();
    void dialogCommandStoresTheChoice();
    void armingFollowsTheOpenDocument_data();
    void armingFollowsTheOpenDocument();
    void timerWritesTheWorkingFolderOnly();
    void timerWaitsForARunningCommand();
    void unsavedRestorePathWarnsOnce();
    void newEmptiesTheUntitledAttachments_data();
    void newEmptiesTheUntitledAttachments();
    void ownerMarkHoldsTheLoginAsData_data();
    void ownerMarkHoldsTheLoginAsData();
    void ownerMarkStaysInTheWorkingFolder();
    void leftoverUntitledFolder_data();
    void leftoverUntitledFolder();
    void cancelledMailLeavesTheWindowFree();

private:
    // Fetched anew through the facade on each call; initTestCase() checks once that it is not
    // null.
    IAutoSaveOptions *autoSave() const { return m_window->drawFacade()->getOptionsMgr()->getAutoSaveOptions(); }
    void setStored(int mode, int interval);
    QString savePackage(const QString &path);
    void drawOneStroke();

    MainWindow *m_window = nullptr;
    QTemporaryDir m_dir;
};

void ShellAutoSaveTest::initTestCase()
{
    // If a check fails here, Qt Test skips the test functions, so they can use the window without
    // testing the pointer.
    m_window = newGuestWindow();
    QVERIFY(m_window);
    QVERIFY(autoSave());
}

void ShellAutoSaveTest::cleanupTestCase()
{
    QVERIFY(closeGuestWindow(m_window));
}

// Runs before each row. The modified flag is cleared because opening another document over a
// modified one brings up a question, which would block a test that has no answer ready.
void ShellAutoSaveTest::init()
{
    m_window->slotToWindowMode();
    m_window->drawFacade()->setFileModified(false);
}

// Stores the mode, 0 for never, 1 for page switching and 2 for timing, and the interval in
// minutes. This only sets the options; the tests then arm the window by dropOpenFile(), a new
// document or an open.
void ShellAutoSaveTest::setStored(int mode, int interval)
{
    autoSave()->setAutoSaveMode(mode);
    autoSave()->setAutoSaveInterval(interval);
    autoSave()->save();
}

// Saves whatever document is open at the moment. The path comes back only when saveFile() returns
// 0, otherwise an empty string, so that the result can be checked or passed straight to an open.
// The save also gives the open document this file name.
QString ShellAutoSaveTest::savePackage(const QString &path)
{
    return m_window->drawFacade()->saveFile(path, true, nullptr) == 0 ? path : QString();
}

// Makes a real change in the open document. A check that fails in here leaves just this helper:
// the row is marked as failed, but the calling test goes on.
void ShellAutoSaveTest::drawOneStroke()
{
    m_window->slotNormalPen1();
    QForm *view = m_window->form();
    // The stroke is sent to the view, so it has to be on screen first.
    QTRY_VERIFY(view->isVisible());
    drawStroke(view, QPoint(60, 60), QPoint(160, 120));
    QVERIFY(m_window->drawFacade()->isFileModified());
}

void ShellAutoSaveTest::dialogShowsTheStoredSettings_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("checked");
    QTest::newRow("never") << 0 << "neverButton";
    QTest::newRow("page switching") << 1 << "pageButton";
    QTest::newRow("timing") << 2 << "timingButton";
}

void ShellAutoSaveTest::dialogShowsTheStoredSettings()
{
    QFETCH(int, mode);
    QFETCH(QString, checked);
    // An interval of 7 can be told from the lower limit of 1, so seeing it in the box shows that
    // the stored value was read.
    setStored(mode, 7);
    QAutoSaveDialog dialog(nullptr);
    QCOMPARE(dialog.size(), QSize(340, 208));
    // Equal limits mean that the dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Autosave"));
    auto *box = dialog.findChild<QSpinBox *>(QStringLiteral("intervalBox"));
    QCOMPARE(box->minimum(), 1);
    QCOMPARE(box->maximum(), 25);
    // Before the facade: never, and no interval.
    QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("neverButton"))->isChecked());
    QVERIFY(!box->isEnabled());
    // Handing over the facade is what loads the stored settings; until then the dialog shows its
    // own start values.
    dialog.setDrawFacade(m_window->drawFacade());
    QVERIFY(dialog.findChild<QRadioButton *>(checked)->isChecked());
    QCOMPARE(dialog.getAutoSaveType(), mode);
    QCOMPARE(box->value(), 7);
    QCOMPARE(box->isEnabled(), mode == 2);
    // Only timing enables the interval.
    dialog.findChild<QRadioButton *>(QStringLiteral("timingButton"))->click();
    QVERIFY(box->isEnabled());
    dialog.findChild<QRadioButton *>(QStringLiteral("pageButton"))->click();
    QVERIFY(!box->isEnabled());
    QCOMPARE(dialog.getAutoSaveType(), 1);
    dialog.findChild<QRadioButton *>(QStringLiteral("neverButton"))->click();
    QVERIFY(!box->isEnabled());
    QCOMPARE(dialog.getAutoSaveType(), 0);
}

void ShellAutoSaveTest::dialogCommandStoresTheChoice_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("storedMode");
    QTest::addColumn<int>("storedInterval");
    QTest::addColumn<bool>("restorePathSet");
    QTest::addColumn<int>("timerMs"); // 0: no timer
    // The interval stays 9 although the box is set to 1, and the restore path is emptied, as
    // nothing is kept for a later start.
    QTest::newRow("never") << 0 << true << 0 << 9 << false << 0;
    // Page switching leaves the stored interval alone whatever the box shows.
    QTest::newRow("page switching") << 1 << true << 1 << 9 << true << 0;
    QTest::newRow("timing 1") << 2 << true << 2 << 1 << true << 60000;
    // Cancel leaves the stored mode 2 and interval 9 alone, so the timer keeps running at 9 *
    // 60000 = 540000 ms.
    QTest::newRow("cancelled") << 0 << false << 2 << 9 << true << 9 * 60000;
}

void ShellAutoSaveTest::dialogCommandStoresTheChoice()
{
    QFETCH(int, type);
    QFETCH(bool, accept);
    QFETCH(int, storedMode);
    QFETCH(int, storedInterval);
    QFETCH(bool, restorePathSet);
    QFETCH(int, timerMs);
    // Each row starts from timing with 9 minutes, armed by the next line, so that a change and the
    // lack of one can both be seen.
    setStored(2, 9);
    m_window->dropOpenFile();
    // The order follows the mode numbers, as the type is used as index.
    static const char *const buttons[] = {"neverButton", "pageButton", "timingButton"};
    // Has to be in place before the command is called: slotAutoSave() returns only after the modal
    // dialog has closed, so the answer must come from inside.
    ModalAnswer<QAutoSaveDialog> answer([&](QAutoSaveDialog *dialog) {
        dialog->findChild<QRadioButton *>(QLatin1String(buttons[type]))->click();
        // Set to 1 in all rows; only an accepted timing choice may store it.
        dialog->findChild<QSpinBox *>(QStringLiteral("intervalBox"))->setValue(1);
        (accept ? dialog->accept() : dialog->reject());
    });
    m_window->slotAutoSave();
    QCOMPARE(answer.count, 1);
    // The command locks the tool bar while its dialog is up and has to release it on accept and on
    // cancel alike.
    QVERIFY(!m_window->isHardToolBarLocked());
    QCOMPARE(autoSave()->getAutoSaveMode(), storedMode);
    QCOMPARE(autoSave()->getAutoSaveInterval(), storedInterval);
    QCOMPARE(autoSave()->getRestorePath(), restorePathSet ? m_window->drawFacade()->getDocPath() : QString());
    // Only a folder that would be offered back carries this login's mark.
    QCOMPARE(OwnerMark::ownerOf(m_window->drawFacade()->getDocPath(), kLogin),
        restorePathSet ? OwnerMark::Owner::Same : OwnerMark::Owner::None);
    // Without timing there is no timer object at all, not merely a stopped one.
    QCOMPARE(m_window->autoSaveTimer() != nullptr, timerMs != 0);
    if (timerMs) {
        QVERIFY(m_window->autoSaveTimer()->isActive());
        QCOMPARE(m_window->autoSaveTimer()->interval(), timerMs);
    }
}

void ShellAutoSaveTest::armingFollowsTheOpenDocument_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("event");
    const QStringList events {QStringLiteral("new"), QStringLiteral("open"), QStringLiteral("failed open"),
        QStringLiteral("drop"), QStringLiteral("received path"), QStringLiteral("command line")};
    // Three modes times six ways to open give 18 rows, and the two rows with odd intervals are
    // added to these.
    for (int mode = 0; mode < 3; ++mode)
        for (const QString &event : events)
            QTest::addRow("mode %d, %s", mode, qPrintable(event)) << mode << 5 << event;
    // A stored interval outside the dialog's range is bounded for the timer only.
    QTest::newRow("mode 2, interval 0") << 2 << 0 << "drop";
    QTest::newRow("mode 2, interval 90") << 2 << 90 << "drop";
}

void ShellAutoSaveTest::armingFollowsTheOpenDocument()
{
    QFETCH(int, mode);
    QFETCH(int, interval);
    QFETCH(QString, event);
    QTemporaryDir dir;
    const QString lesson = savePackage(dir.filePath(QStringLiteral("lesson.kvd")));
    QVERIFY(!lesson.isEmpty());
    const QString damaged = dir.filePath(QStringLiteral("damaged.kvd"));
    {
        // The inner block closes the file, so its content is on disk before the window tries to
        // open it.
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a package");
    }
    // Another window's entry of the records: the arming writes this window's own beside it.
    setStored(0, interval);
    // The foreign entry and the empty list are set between two saves: the second setStored()
    // writes them out with the row's mode, and the window finds them when it arms.
    autoSave()->setRestorePath(QStringLiteral("other"));
    autoSave()->setKeptPaths({});
    setStored(mode, interval);
    // Marks the document as modified so that opening another one asks first; the Discard answer
    // below lets it go on, and its count serves as a sign that the open has begun.
    m_window->drawFacade()->setFileModified(true);
    BoxAnswer discard(QMessageBox::Discard);
    BoxAnswer ok(QMessageBox::Ok);
    if (event == QLatin1String("new")) {
        m_window->slotNew();
    } else if (event == QLatin1String("open")) {
        ModalAnswer<QFileDialog> choose([&](QFileDialog *dialog) {
            selectFileName(dialog, lesson);
            static_cast<QDialog *>(dialog)->accept();
        });
        m_window->slotOpen();
        QCOMPARE(choose.count, 1);
    } else if (event == QLatin1String("failed open")) {
        // The box must appear once for the damaged file. The checks after the branches are the
        // same as for an open that succeeds, so a failed one has to end armed as well.
        NamedBoxAnswer told(QStringLiteral("damagedFileBox"));
        m_window->acceptDropFile(damaged);
        QCOMPARE(told.texts.size(), 1);
    } else if (event == QLatin1String("drop")) {
        m_window->acceptDropFile(lesson);
    } else if (event == QLatin1String("received path")) {
        QUdpSocket socket;
        // The path is handed over as the bytes of the file name in one datagram to the local port,
        // which the running window listens on.
        socket.writeDatagram(QFile::encodeName(lesson), QHostAddress::LocalHost, 4444);
        // The save above named the lesson already, and with auto-save off the records stay as they
        // were: only the question of the modified document shows that the hand-over is being
        // opened. A hand-over left in the port would be refused in the next row's open.
        QTRY_COMPARE_WITH_TIMEOUT(discard.count, 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->drawFacade()->getFilePathName(), lesson, 10000);
        // The arming follows the open's end; with auto-save off it leaves the records as they were.
        QTRY_VERIFY(!m_window->isFileWorkRunning() && !m_window->isHardToolBarLocked());
    } else {
        QVERIFY(m_window->openStartDocument(lesson));
    }
    // This window's folder before it left the records with it; the other window's entry stays.
    const auto records = [this] { return QStringList {autoSave()->getRestorePath()} + autoSave()->getKeptPaths(); };
    // With auto-save off the foreign entry stays alone; otherwise the window's folder comes first
    // and the foreign one moves to the kept paths.
    const auto expected = [this, mode] {
        return mode == 0 ? QStringList {"other"} : QStringList({m_window->drawFacade()->getDocPath(), "other"});
    };
    QTRY_COMPARE(records(), expected());
    const QString docPath = m_window->drawFacade()->getDocPath();
    QVERIFY(QFileInfo(docPath).isDir());
    QCOMPARE(OwnerMark::ownerOf(docPath, kLogin), mode == 0 ? OwnerMark::Owner::None : OwnerMark::Owner::Same);
    // The stored value stays as it was, 0 or 90 included; only the timer is bounded.
    QCOMPARE(autoSave()->getAutoSaveInterval(), interval);
    QCOMPARE(m_window->autoSaveTimer() != nullptr, mode == 2);
    if (mode == 2) {
        QVERIFY(m_window->autoSaveTimer()->isActive());
        // An interval of 0 counts as 1 minute, 60000 ms, and 90 as 25 minutes, 1500000 ms.
        QCOMPARE(m_window->autoSaveTimer()->interval(), qBound(1, interval, 25) * 60000);
    }
    QVERIFY(!m_window->isHardToolBarLocked());
    m_window->drawFacade()->setFileModified(false);
}

void ShellAutoSaveTest::timerWritesTheWorkingFolderOnly()
{
    QTemporaryDir dir;
    const QString lesson = savePackage(dir.filePath(QStringLiteral("lesson.kvd")));
    QVERIFY(!lesson.isEmpty());
    // The saved package is kept byte for byte to show at the end that the timer did not write to
    // it.
    const QByteArray saved = fileBytes(lesson);
    setStored(2, 5);
    m_window->dropOpenFile();
    QCOMPARE(m_window->autoSaveTimer()->interval(), 300000);
    const QString folder = m_window->drawFacade()->getDocPath();
    const QString mark = QLatin1Char('/') + OwnerMark::fileName();
    auto before = folderDigest(folder);
    // The mark is taken out of both digests, because removing and rewriting it would look like a
    // written page.
    before.remove(mark);
    // A mark gone missing comes back with the next write.
    QVERIFY(QFile::remove(folder + mark));
    drawOneStroke();
    QVERIFY(!m_window->isHardToolBarLocked());
    // Fires the timer's signal by name, so the connected slot runs now and not after five minutes.
    QVERIFY(QMetaObject::invokeMethod(m_window->autoSaveTimer(), "timeout"));
    // The mark is back as soon as the slot returns, whereas the page needs the wait below.
    QCOMPARE(OwnerMark::ownerOf(folder, kLogin), OwnerMark::Owner::Same);
    // The page is written by a worker thread.
    QTRY_VERIFY([&] {
        auto after = folderDigest(folder);
        after.remove(mark);
        return after != before;
    }());
    QCOMPARE(fileBytes(lesson), saved);
    // The mark belongs to this machine's logins: a package saved from the folder leaves it out.
    const QString copy = savePackage(dir.filePath(QStringLiteral("copy.kvd")));
    QVERIFY(!copy.isEmpty());
    QVERIFY(!fileBytes(copy).contains(OwnerMark::fileName().toUtf8()));
    // Shows that entry names can be found in the bytes of a package; without this the missing mark
    // on the line before would prove nothing.
    QVERIFY(fileBytes(copy).contains("manifest.xml"));
}

void ShellAutoSaveTest::timerWaitsForARunningCommand()
{
    setStored(2, 1);
    m_window->dropOpenFile();
    const QString folder = m_window->drawFacade()->getDocPath();
    drawOneStroke();
    // Taken after the stroke, so that a later difference comes from the auto-save and not from
    // drawing.
    const auto before = folderDigest(folder);
    // A modal dialog holds the lock: nothing is written, a retry waits.
    m_window->slotLockHardToolBar();
    m_window->slotSaveFileFirer();
    QCOMPARE(folderDigest(folder), before);
    QTimer *retry = m_window->autoSaveRetryTimer();
    QVERIFY(retry && retry->isActive() && retry->isSingleShot());
    QCOMPARE(retry->interval(), 1000);
    // Still held when the retry fires: it waits again.
    QSignalSpy fired(retry, &QTimer::timeout);
    // The retry comes after 1000 ms, so 3000 leaves room for a slow machine.
    QVERIFY(fired.wait(3000));
    QVERIFY(retry->isActive());
    QCOMPARE(folderDigest(folder), before);
    m_window->slotUnLockHardToolBar();
    // Nothing calls the slot again after the lock is released: the waiting retry has to write by
    // itself. The regular timer cannot be the cause, as it is set to one minute and the wait ends
    // after 5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(folderDigest(folder) != before, 5000);
    QVERIFY(!retry->isActive());
}

namespace {
// Counter and previous handler are globals because Qt takes a plain function as message handler,
// which cannot carry state.
int g_recoveryWarnings = 0;
QtMessageHandler g_previousHandler = nullptr;
void countRecoveryWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("crash recovery is off")))
        ++g_recoveryWarnings;
    // Each message is passed on, so the test log stays complete while the counter is installed.
    g_previousHandler(type, context, text);
}
} // namespace

void ShellAutoSaveTest::unsavedRestorePathWarnsOnce()
{
    // The settings file replaced by a link: the options refuse every write.
    const QString options = QCoreApplication::applicationDirPath() + QStringLiteral("/Users/Guest/Options.xml");
    QVERIFY(QFile::exists(options));
    const QString kept = options + QStringLiteral(".kept");
    QVERIFY(QFile::rename(options, kept));
    QVERIFY(QFile::link(kept, options));
    g_recoveryWarnings = 0;
    g_previousHandler = qInstallMessageHandler(countRecoveryWarnings);
    // Page switching needs a restore path but no timer, so the failing write is the only thing
    // that can be noticed.
    setStored(1, 5);
    // Arms twice, and each time the restore path cannot be stored; the second failure must stay
    // silent.
    m_window->dropOpenFile();
    m_window->dropOpenFile();
    // Handler and file are put back before the count is compared, as a failed comparison leaves
    // the test at once and would hand the link on to the next one.
    qInstallMessageHandler(g_previousHandler);
    QVERIFY(QFile::remove(options));
    QVERIFY(QFile::rename(kept, options));
    QCOMPARE(g_recoveryWarnings, 1);
    // A save that works again shows that the options recovered with the real file in place.
    QVERIFY(autoSave()->save());
}

void ShellAutoSaveTest::newEmptiesTheUntitledAttachments_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("untitled");
    QTest::addColumn<QStringList>("left");
    // A name goes when the open document lists it too: a.pdf and b.png less a.pdf leaves b.png.
    QTest::newRow("listed name goes") << QStringList {"a.pdf"} << QStringList {"a.pdf", "b.png"}
                                      << QStringList {"b.png"};
    QTest::newRow("nothing listed") << QStringList {} << QStringList {"a.pdf"} << QStringList {"a.pdf"};
    QTest::newRow("listed but absent") << QStringList {"c.doc"} << QStringList {"a.pdf"} << QStringList {"a.pdf"};
}

void ShellAutoSaveTest::newEmptiesTheUntitledAttachments()
{
    QFETCH(QStringList, listed);
    QFETCH(QStringList, untitled);
    QFETCH(QStringList, left);
    QTemporaryDir dir;
    m_window->openStartDocument(savePackage(dir.filePath(QStringLiteral("named.kvd"))));
    const QString docPath = m_window->drawFacade()->getDocPath();
    // The open document must not be the untitled one, or both folders below would be the same.
    QVERIFY(!docPath.endsWith(QLatin1String("newDocument")));
    // A save carries the attachments of the row before: the document holds just this row's.
    QDir(docPath + "/attachments").removeRecursively();
    QDir().mkpath(docPath + "/attachments");
    for (const QString &name : listed)
        QVERIFY(QFile(docPath + "/attachments/" + name).open(QIODevice::WriteOnly));
    // The untitled document's folder lies beside that of the open document, under a fixed name.
    const QString untitledFolder = QFileInfo(docPath).absolutePath() + "/newDocument/attachments";
    QDir().mkpath(untitledFolder);
    for (const QString &name : untitled)
        QVERIFY(QFile(untitledFolder + "/" + name).open(QIODevice::WriteOnly));
    m_window->cleanAttachment();
    QCOMPARE(QDir(untitledFolder).entryList(QDir::Files, QDir::Name), left);
    // The open document's own attachments are not touched.
    QCOMPARE(QDir(docPath + "/attachments").entryList(QDir::Files, QDir::Name), listed);
    // The folder outlasts the row and would add its files to the next one.
    QDir(untitledFolder).removeRecursively();
}

void ShellAutoSaveTest::ownerMarkHoldsTheLoginAsData_data()
{
    QTest::addColumn<QString>("login");
    QTest::newRow("plain") << "Administrator";
    // Taken as a path, this name would end up beside the folder and not in it, which the listing
    // of the root below would show.
    QTest::newRow("parent folder") << "../x";
    QTest::newRow("slash") << "a/b";
    QTest::newRow("blank and umlaut") << QStringLiteral("Frau \u00dcnal");
}

void ShellAutoSaveTest::ownerMarkHoldsTheLoginAsData()
{
    QFETCH(QString, login);
    const QString root = karveloTempRoot();
    // Made inside the temporary root, since write() refuses a folder outside it.
    QTemporaryDir folder(root + QStringLiteral("marked-XXXXXX"));
    QVERIFY(folder.isValid());
    // Listed after the folder was made, so that a difference later on can only be something the
    // write left behind.
    const QStringList rootBefore = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY(OwnerMark::write(root, folder.path(), login));
    // One file of fixed name, the name inside; nothing else anywhere.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList {OwnerMark::fileName()});
    // The file holds the bare name in UTF-8, with no line end or other addition.
    QCOMPARE(fileBytes(OwnerMark::pathIn(folder.path())), login.toUtf8());
    QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), rootBefore);
    QCOMPARE(OwnerMark::ownerOf(folder.path(), login), OwnerMark::Owner::Same);
    QCOMPARE(OwnerMark::ownerOf(folder.path(), kLogin), OwnerMark::Owner::Other);
    // An empty login does not count as the owner, nor does the folder count as unmarked.
    QCOMPARE(OwnerMark::ownerOf(folder.path(), QString()), OwnerMark::Owner::Other);
}

void ShellAutoSaveTest::ownerMarkStaysInTheWorkingFolder()
{
    const QString root = karveloTempRoot();
    // Outside the temporary root nothing is written.
    QVERIFY(!OwnerMark::write(root, m_dir.path(), kLogin));
    QVERIFY(!QFileInfo::exists(OwnerMark::pathIn(m_dir.path())));
    // A link in the mark's place is replaced, never written through.
    QTemporaryDir folder(root + QStringLiteral("linked-XXXXXX"));
    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    QVERIFY(QFile::link(target, OwnerMark::pathIn(folder.path())));
    // A link is not followed when the mark is read; it is reported as damaged, whatever its target
    // holds.
    QCOMPARE(OwnerMark::ownerOf(folder.path(), kLogin), OwnerMark::Owner::Damaged);
    QVERIFY(OwnerMark::write(root, folder.path(), kLogin));
    QVERIFY(!QFileInfo(OwnerMark::pathIn(folder.path())).isSymLink());
    // The target still has its old content, so the new mark went into a file of its own.
    QCOMPARE(fileBytes(target), QByteArray("keep"));
    QCOMPARE(OwnerMark::ownerOf(folder.path(), kLogin), OwnerMark::Owner::Same);
}

void ShellAutoSaveTest::leftoverUntitledFolder_data()
{
    QTest::addColumn<QString>("owner"); // empty: no mark
    QTest::addColumn<bool>("kept");
    QTest::newRow("own mark") << kLogin << false;
    QTest::newRow("another login's mark") << "Administrator" << true;
    // A folder without a mark is treated like one's own: attachments and folder are cleared away.
    QTest::newRow("no mark") << "" << false;
}

void ShellAutoSaveTest::leftoverUntitledFolder()
{
    QFETCH(QString, owner);
    QFETCH(bool, kept);
    IDrawFacade *facade = m_window->drawFacade();
    QTemporaryDir dir;
    m_window->openStartDocument(savePackage(dir.filePath(QStringLiteral("named.kvd"))));
    QDir().mkpath(facade->getDocPath() + "/attachments");
    QVERIFY(QFile(facade->getDocPath() + "/attachments/a.pdf").open(QIODevice::WriteOnly));
    // A left-over untitled document with an attachment of the same name and a page.
    const QString root = karveloTempRoot();
    const QString leftover = root + QStringLiteral("newDocument");
    // An earlier test may have left this folder; starting without it makes sure that its files and
    // its mark are just those of this row.
    PathGuard::removeTreeInside(root, leftover);
    // Runs on each way out, failed checks included, because the window is shared. The left-over
    // goes, a new document is made if clearTempDir() took the working folder away, and auto-save
    // is armed again.
    const auto restore = qScopeGuard([&] {
        PathGuard::removeTreeInside(root, leftover);
        if (!QFileInfo::exists(facade->getDocPath()))
            facade->newFile(QSize(-1, -1));
        m_window->dropOpenFile();
    });
    QVERIFY(QDir().mkpath(leftover + "/attachments"));
    for (const QString &name : {QStringLiteral("/attachments/a.pdf"), QStringLiteral("/page0.svg")})
        QVERIFY(QFile(leftover + name).open(QIODevice::WriteOnly));
    // The mark is written as the row's login and not by the window, so the window finds it as
    // something that was there before.
    if (!owner.isEmpty())
        QVERIFY(OwnerMark::write(root, leftover, owner));

    // A new document never takes a left-over folder; another login's keeps its attachments too.
    facade->setFileModified(false);
    m_window->slotNew();
    QVERIFY(facade->isFileUntitle());
    QVERIFY(facade->getDocPath() != leftover);
    // The page stays for both kinds of owner at this stage; a new document touches no more than
    // the attachments.
    QVERIFY(QFile::exists(leftover + "/page0.svg"));
    QCOMPARE(QFile::exists(leftover + "/attachments/a.pdf"), kept);

    // The close's clean-up leaves only another login's folder; the close first clears the restore
    // path, which names a folder the clean-up keeps for the next start.
    autoSave()->setRestorePath(QString());
    facade->clearTempDir();
    QCOMPARE(QFileInfo::exists(leftover), kept);
    // The open document's own folder goes with the clean-up, which is why the guard above may have
    // to make a new one.
    QVERIFY(!QFileInfo::exists(facade->getDocPath()));
}

// Cancel in the composer ends the Email command: a document handed over afterwards opens and
// the timed auto-save writes again.
void ShellAutoSaveTest::cancelledMailLeavesTheWindowFree()
{
    QTemporaryDir dir;
    const QString lesson = savePackage(dir.filePath(QStringLiteral("lesson.kvd")));
    QVERIFY(!lesson.isEmpty());
    setStored(2, 5);
    // Moves to a new document, so that finding the lesson's path later can only come from the
    // hand-over.
    m_window->slotNew();
    int emailShown = 0;
    ModalAnswer<QSendMailWidget> email([&](QSendMailWidget *dialog) {
        // OK, and Cancel should a refused export show the dialog again.
        if (emailShown++ == 0)
            dialog->btnOk->click();
        else
            dialog->btnCancel->click();
    });
    ModalAnswer<QCustSendMailWidget> composer([](QCustSendMailWidget *dialog) { dialog->btnCancel->click(); });
    BoxAnswer warning(QMessageBox::Ok);
    // A command that never ends is ended by force, so that the test reports it.
    bool stuck = false;
    QTimer watchdog;
    // The command blocks this function in its own event loop, so the way out has to come from a
    // timer that fires inside that loop.
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [&] {
        stuck = true;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QSendMailWidget *>(widget)) {
                // Shown first so that the reject acts on a visible dialog, even if the command had
                // hidden it.
                dialog->show();
                dialog->reject();
            }
    });
    watchdog.start(20000);
    m_window->slotSendEmail();
    watchdog.stop();
    QVERIFY(!stuck);
    QCOMPARE(composer.count, 1);
    // A lock left behind would block both things tested below, the hand-over and the timed save.
    QVERIFY(!m_window->isHardToolBarLocked());

    QUdpSocket socket;
    socket.writeDatagram(QFile::encodeName(lesson), QHostAddress::LocalHost, 4444);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->drawFacade()->getFilePathName(), lesson, 10000);
    QVERIFY(m_window->autoSaveTimer() && m_window->autoSaveTimer()->isActive());
    const QString folder = m_window->drawFacade()->getDocPath();
    const auto before = folderDigest(folder);
    drawOneStroke();
    QVERIFY(QMetaObject::invokeMethod(m_window->autoSaveTimer(), "timeout"));
    QTRY_VERIFY(folderDigest(folder) != before);
    // An idle retry timer shows that the write happened on the timer's call and was not put off by
    // a lock still held.
    QVERIFY(m_window->autoSaveRetryTimer() == nullptr || !m_window->autoSaveRetryTimer()->isActive());
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellAutoSaveTest>(argc, argv);
}

#include "tst_shellautosave.moc"
