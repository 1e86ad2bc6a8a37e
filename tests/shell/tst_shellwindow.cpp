// The main window in process on a real X server, against a small test drawing core loaded as
// Pelanor.so from a private application folder, and the program itself as a second process.
#include "iautosaveoptions.h"
#include "idrawfacade.h"
#include "ioptionsmgr.h"
#include "mainwindow.h"
#include "md5.h"
#include "privateappfolder.h"
#include "qcustbutton.h"
#include "qform.h"
#include "qfullscreenscroll.h"
#include "qloadwindow.h"
#include "qmyapplication.h"
#include "qpageobserverevent.h"
#include "qpagepreviewwidget.h"
#include "qselectcolor.h"
#include "shellboxes.h"
#include "temproot.h"
#include "warninglog.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QNetworkInterface>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <functional>

namespace {

// The test drawing core takes a file with these bytes for a lesson and begins the lessons it saves
// with them; other contents, as in damagedDocumentIsReported, are refused.
const QByteArray kMarker = "KVD-TEST-DOCUMENT\n";

QString appDir()
{
    return QCoreApplication::applicationDirPath();
}

// The test drawing core writes its calls here, one to a line. The file is read afresh each time,
// so a stored list does not grow with later calls. No file yet gives an empty list.
QStringList facadeLog()
{
    QFile log(appDir() + "/facade.log");
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

// May be called while a window lives: what the core is asked afterwards is still logged, so a case
// can look at the calls of a single step.
void clearLog()
{
    QFile::remove(appDir() + "/facade.log");
}

// A short write counts as a failure. The file is closed on return, so the window can read it
// straight away.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Answers the next modal widget of the given kind: records a message box's text and presses
// the button that answer() picks, or lets act() drive another dialog. A dialog that is still up
// after its answer (a file dialog still loading its folder can refuse it) is answered again
// until it goes; it is counted once.
class ModalAnswer : public QObject
{
public:
    // Has to be made before the call that opens the dialog. That call blocks in the dialog's own
    // event loop, and the timer, running since construction, fires from inside that loop.
    explicit ModalAnswer(std::function<bool(QWidget *)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            // m_answered is a QPointer and turns null when its dialog is deleted, so a new dialog
            // at the same address is not taken for the old one.
            const bool again = modal == m_answered;
            // Without setRepeat, every dialog after the first answered one is left alone, for
            // another ModalAnswer or for the case to notice.
            if (!again && m_count > 0 && !m_repeat)
                return;
            // The act runs first, also for a dialog that is still up from before, and only then is
            // it decided whether to count. An act that returns false has declined the dialog,
            // which stays open and uncounted.
            if (m_act(modal) && !again) {
                ++m_count;
                m_answered = modal;
            }
        });
        m_timer.start();
    }
    // For cases in which several dialogs come one after the other; each is then answered and
    // counted.
    void setRepeat(bool repeat) { m_repeat = repeat; }
    int count() const { return m_count; }

private:
    std::function<bool(QWidget *)> m_act;
    QTimer m_timer;
    QPointer<QWidget> m_answered;
    int m_count = 0;
    bool m_repeat = false;
};

// A message box answered with the button of the given role or standard button.
std::function<bool(QWidget *)> pressInBox(QString *text, QMessageBox::StandardButton button = QMessageBox::NoButton)
{
    // The returned function keeps the pointer, not the string, so the caller's QString has to
    // outlive the ModalAnswer. A null pointer means that the text is not wanted.
    return [text, button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return false;
        if (text)
            *text = box->text();
        // The first button is the fallback for a report that has no refusing button, such as a box
        // with OK alone.
        QAbstractButton *target = box->buttons().value(0);
        for (QAbstractButton *candidate : box->buttons())
            if (box->buttonRole(candidate) == QMessageBox::RejectRole)
                target = candidate; // a question is refused, a report acknowledged
        // A box without the wanted button gives null here and so false below: it is left to others
        // instead of being closed with a wrong answer.
        if (button != QMessageBox::NoButton)
            target = box->button(button);
        if (!target)
            return false;
        target->click();
        return true;
    };
}

// Declines anything but a file dialog, so it can wait beside a pressInBox without touching its
// boxes. An empty filter leaves the dialog's own one chosen.
std::function<bool(QWidget *)> chooseFile(const QString &path, const QString &filter = QString())
{
    return [path, filter](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return false;
        if (!filter.isEmpty())
            dialog->selectNameFilter(filter);
        // The dialog leaves its name field alone while that field has the keyboard.
        if (QWidget *focus = dialog->focusWidget())
            focus->clearFocus();
        dialog->selectFile(path);
        // QFileDialog::accept is protected while QDialog::accept is public. The call is virtual,
        // so the file dialog's own checks still run and may keep it open, in which case
        // ModalAnswer tries again.
        static_cast<QDialog *>(dialog)->accept();
        return true;
    };
}

} // namespace

class ShellWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void loginAsAdministrator();
    void wrongPasswordKeepsLoginOpen();
    void escapeIsIgnoredAtLogin();
    void cancelledLoginEndsCleanly();
    void documentArgumentLogsInAsGuest();
    void damagedDocumentIsReported();
    void unreadablePagesAreTold_data();
    void unreadablePagesAreTold();
    void saveAndSaveAs_data();
    void saveAndSaveAs();
    void newAndOpen();
    void failedSaveKeepsEverything();
    void viewForwardsPointerInput();
    void droppedDocumentsOpenTheFirst();
    void commandPortOpensCheckedDocuments();
    void commandPortListensOnLoopbackOnly();
    void commandPortWaitsForEveryLoop_data();
    void commandPortWaitsForEveryLoop();
    void oversizeDatagramIsIgnoredWhole_data();
    void oversizeDatagramIsIgnoredWhole();
    void toolsAreLoaded();
    void restoreOnlyFromWorkingFolders_data();
    void restoreOnlyFromWorkingFolders();
    void pickedColours_data();
    void pickedColours();

private:
    // A window built for the guest, as a document argument builds it.
    void buildGuestWindow(MainWindow &window);
    // Shared by the cases that write into it, so each uses a file name of its own; cases that need
    // a clean folder make one themselves.
    QTemporaryDir m_dir;
};

void ShellWindowTest::init()
{
    clearLog();
}

// The order matters: init gives the window its drawing core, load logs the guest in on that core,
// and userLoaded then builds the window for that user. A QVERIFY that fails here returns only from
// this helper, so the case goes on with the window as it is.
void ShellWindowTest::buildGuestWindow(MainWindow &window)
{
    QVERIFY2(window.init(), qPrintable(window.errorString()));
    window.drawFacade()->load(QStringLiteral("Guest"), QString());
    window.userLoaded();
    window.slotToWindowMode();
    QVERIFY(window.isBuilt());
    QTRY_VERIFY(window.isVisible());
}

void ShellWindowTest::loginAsAdministrator()
{
    MainWindow window;
    QVERIFY2(window.init(), qPrintable(window.errorString()));
    window.load();
    QLoadWindow *login = window.loadWindow();
    QVERIFY(login);
    QTRY_VERIFY(login->isVisible());
    // Name and password are tidied before they reach the core: the name typed in mixed case
    // arrives as "Administrator", and the password without its blanks, so the hash is that of
    // "pw".
    login->leUser->setText(QStringLiteral("ADMINistrator"));
    login->lePassword->setText(QStringLiteral(" pw "));
    QTest::mouseClick(login->btLoad, Qt::LeftButton);
    QVERIFY(facadeLog().contains(QStringLiteral("load Administrator ") + MD5(QStringLiteral("pw")).toString()));
    QVERIFY(window.isBuilt());
    QCOMPARE(window.windowTitle(), QStringLiteral("Untitle - KARVELO"));
    QVERIFY(!window.isHardToolBarLocked());
    QVERIFY(window.close());
    const QStringList log = facadeLog();
    QVERIFY(log.contains(QStringLiteral("clearTempDir")));
    // The working folder is emptied through the core, so this has to happen before the core is
    // released. A missing release gives -1 and fails here too.
    QVERIFY(log.indexOf(QStringLiteral("release")) > log.indexOf(QStringLiteral("clearTempDir")));
    QVERIFY(!window.drawFacade());
}

void ShellWindowTest::wrongPasswordKeepsLoginOpen()
{
    // The first login of the previous case gave the administrator the password "pw".
    MainWindow window;
    // Works only after loginAsAdministrator in the same run; started alone, this case would find
    // no password to contradict.
    QVERIFY(window.init());
    window.load();
    QLoadWindow *login = window.loadWindow();
    login->leUser->setText(QStringLiteral("administrator"));
    login->lePassword->setText(QStringLiteral("other"));
    QString text;
    ModalAnswer answer(pressInBox(&text));
    QTest::mouseClick(login->btLoad, Qt::LeftButton);
    // The click returns only after the box was answered, so the count is final here and the login
    // can be looked at straight away.
    QCOMPARE(answer.count(), 1);
    QCOMPARE(text, QStringLiteral("Wrong password, please key-in the correct password!"));
    QVERIFY(login->isVisible());
    QVERIFY(!window.isBuilt());
    // What was typed stays in the field, so the teacher can correct it instead of starting again.
    QCOMPARE(login->lePassword->text(), QStringLiteral("other"));
}

void ShellWindowTest::escapeIsIgnoredAtLogin()
{
    MainWindow window;
    QVERIFY(window.init());
    window.load();
    QLoadWindow *login = window.loadWindow();
    QTRY_VERIFY(login->isVisible());
    // A QDialog rejects itself on Escape by default, which would end the login with no user
    // chosen.
    QTest::keyClick(login, Qt::Key_Escape);
    QVERIFY(login->isVisible());
    QCOMPARE(login->result(), 0);
}

void ShellWindowTest::cancelledLoginEndsCleanly()
{
    MainWindow window;
    QVERIFY(window.init());
    window.load();
    QLoadWindow *login = window.loadWindow();
    QTRY_VERIFY(login->isVisible());
    // The click alone runs the whole ending: the core is already released and its pointer null at
    // the checks that follow.
    QTest::mouseClick(login->btCancel, Qt::LeftButton);
    // Nothing of the window was built; the close still empties the working folder.
    QVERIFY(!window.isBuilt());
    QVERIFY(!window.drawFacade());
    QVERIFY(facadeLog().contains(QStringLiteral("clearTempDir")));
    QVERIFY(facadeLog().contains(QStringLiteral("release")));
}

void ShellWindowTest::documentArgumentLogsInAsGuest()
{
    const QString path = m_dir.filePath(QStringLiteral("lesson.kvd"));
    QVERIFY(writeFile(path, kMarker));
    MainWindow window;
    buildGuestWindow(window);
    QVERIFY(facadeLog().contains(QStringLiteral("load Guest ")));
    // One form of the title, in the window and in its full-screen view, following the document.
    QVERIFY(window.fullScreenScroll());
    // Checked before and after the open, so a view that took its title only once, when it was
    // built, would be noticed.
    QCOMPARE(window.fullScreenScroll()->windowTitle(), QStringLiteral("Untitle - KARVELO"));
    QVERIFY(window.openDocument(path, &window));
    // The title carries the file's name without its folder.
    QCOMPARE(window.windowTitle(), QStringLiteral("lesson.kvd - KARVELO"));
    QCOMPARE(window.fullScreenScroll()->windowTitle(), QStringLiteral("lesson.kvd - KARVELO"));
    // Opening a lesson leaves the window mode that buildGuestWindow chose.
    QCOMPARE(window.workMode(), 1);
    QVERIFY(window.close());
}

void ShellWindowTest::damagedDocumentIsReported()
{
    const QString path = m_dir.filePath(QStringLiteral("damaged.kvd"));
    // Any content that does not begin like a lesson would do; these bytes begin like a ZIP
    // archive, so the first bytes look plausible and the rest does not.
    QVERIFY(writeFile(path, "PK\x03\x04 not a document"));
    MainWindow window;
    buildGuestWindow(window);
    QString text;
    QString name;
    // pressInBox records only the main text, so the informative text is read here before it
    // presses the button and the box closes.
    ModalAnswer answer([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box)
            name = box->informativeText();
        return pressInBox(&text)(modal);
    });
    QVERIFY(!window.openDocument(path, &window));
    QCOMPARE(text, QStringLiteral("Saved file is corrupted, please choose other files!"));
    // The title no longer names the file: the box does.
    QCOMPARE(name, path);
    QCOMPARE(window.windowTitle(), QStringLiteral("Untitle - KARVELO"));
    // A failed open must not leave the window tied to the damaged file, or the next Save would
    // write over it.
    QVERIFY(window.drawFacade()->isFileUntitle());
    QVERIFY(window.close());
}

void ShellWindowTest::unreadablePagesAreTold_data()
{
    // changedSinceOpen is the part of unreadable that is lost through a changed lesson file; what
    // remains counts as missing or damaged. Page numbers appear in the text just as they are
    // given, and neighbours are joined: 7, 8, 9, 10, 11, 12 becomes "Pages 7-12".
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QList<int>>("unreadable");
    QTest::addColumn<QList<int>>("changedSinceOpen");
    // The restore's lesson file changed since the open.
    QTest::addColumn<bool>("lessonFileChanged");
    QTest::addColumn<QString>("text");
    const QString changed = QStringLiteral(
        "Pages 7-12 could not be restored: they were still to be taken from the lesson file, which was changed or "
        "removed since it was opened. They keep their place, but what they held is not in this lesson and no save "
        "brings it back; paging skips them.");
    QTest::newRow("restored from a lesson file changed since")
        << true << QList<int>({7, 8, 9, 10, 11, 12}) << QList<int>({7, 8, 9, 10, 11, 12}) << true << changed;
    // Both causes at once: 2 and 7 to 12 are unreadable and 7 to 12 changed since, so page 2 alone
    // counts as damaged. Its paragraph comes first, and the wording for the changed pages follows
    // after an empty line.
    QTest::newRow("restored, one page damaged as well")
        << true << QList<int>({2, 7, 8, 9, 10, 11, 12}) << QList<int>({7, 8, 9, 10, 11, 12}) << true
        << "Page 2 could not be restored: its file is missing or damaged. It keeps its place and is saved as it is; "
           "paging skips it.\n\n"
            + changed;
    QTest::newRow("restored, one page changed since")
        << true << QList<int>({4}) << QList<int>({4}) << true
        << "Page 4 could not be restored: it was still to be taken from the lesson file, which was changed or "
           "removed since it was opened. It keeps its place, but what it held is not in this lesson and no save "
           "brings it back; paging skips it.";
    QTest::newRow("restored, damaged") << true << QList<int>({3}) << QList<int>() << false
                                       << "Page 3 could not be restored: its file is missing or damaged. It keeps its "
                                          "place and is saved as it is; paging skips it.";
    // After an open no cause is named, only that the pages cannot be read and are saved as they
    // are in the file.
    QTest::newRow("opened") << false << QList<int>({3, 4}) << QList<int>() << false
                            << "Pages 3-4 of this lesson cannot be read. They keep their place and are saved as they "
                               "are in the file; paging skips them.";
    // No page is missing, but the flag alone still brings a box: the warning is about saving over
    // a newer file.
    QTest::newRow("restored whole from a lesson file changed since")
        << true << QList<int>() << QList<int>() << true
        << "The lesson file this lesson was last opened from or saved to was changed or removed since. The "
           "restored pages are those of the version worked on then; saving over that file replaces what it holds "
           "now.";
}

// The box after an open or a restore names why pages are missing: damage, or a lesson file that
// was changed since it was opened.
void ShellWindowTest::unreadablePagesAreTold()
{
    QFETCH(bool, restored);
    QFETCH(QList<int>, unreadable);
    QFETCH(QList<int>, changedSinceOpen);
    QFETCH(bool, lessonFileChanged);
    QFETCH(QString, text);
    MainWindow window;
    buildGuestWindow(window);
    QString told;
    ModalAnswer answer(pressInBox(&told));
    // The event is made by hand and sent to the view, so the wording is tested without having to
    // damage a real lesson. sendEvent does not take ownership, so the event may live on the stack.
    QUnreadablePagesEvent event;
    event.restored = restored;
    event.unreadable = unreadable;
    event.changedSinceOpen = changedSinceOpen;
    event.lessonFileChanged = lessonFileChanged;
    QCoreApplication::sendEvent(window.form(), &event);
    // Waits, so it makes no difference whether the box opens within sendEvent or later from the
    // event loop.
    QTRY_COMPARE(told, text);
    QVERIFY(window.close());
}

void ShellWindowTest::saveAndSaveAs_data()
{
    // A suffix that was typed wins over the filter: "two.PDF" under the KVD filter is written as
    // PDF and keeps its capitals. A name without one takes the filter's: "three" becomes three.pdf
    // and "four" becomes four.kvd.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("kvd") << "one.kvd"
                         << "KVD Files (*.kvd)"
                         << "one.kvd" << kMarker;
    QTest::newRow("pdf by name") << "two.PDF"
                                 << "KVD Files (*.kvd)"
                                 << "two.PDF" << QByteArray("%PDF");
    QTest::newRow("pdf by filter") << "three"
                                   << "PDF Files (*.pdf)"
                                   << "three.pdf" << QByteArray("%PDF");
    QTest::newRow("kvd by filter") << "four"
                                   << "KVD Files (*.kvd)"
                                   << "four.kvd" << kMarker;
}

void ShellWindowTest::saveAndSaveAs()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, header);
    QTemporaryDir dir;
    MainWindow window;
    buildGuestWindow(window);
    {
        // Save of an untitled document is Save As.
        ModalAnswer answer(chooseFile(dir.filePath(typed), filter));
        window.slotSave();
        QCOMPARE(answer.count(), 1);
    }
    QFile file(dir.filePath(written));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QVERIFY(file.readAll().startsWith(header));
    // Only for a lesson is it checked that the window now belongs to the written file; the PDF
    // rows end with the look at the file's first bytes.
    if (header == kMarker) {
        QCOMPARE(window.windowTitle(), written + " - KARVELO");
        // Save goes to the same file without a dialog.
        QFile::remove(dir.filePath(written));
        // The file was removed above, so finding it again proves a new write, and the modified
        // flag is set so that its clearing can be seen. No ModalAnswer is alive here: a dialog
        // would have nobody to answer it.
        window.drawFacade()->setFileModified(true);
        window.slotSave();
        QVERIFY(QFile::exists(dir.filePath(written)));
        QVERIFY(!window.drawFacade()->isFileModified());
    }
    QVERIFY(window.close());
}

void ShellWindowTest::newAndOpen()
{
    QTemporaryDir dir;
    // In capitals, so the suffix has to be recognised whatever its case.
    const QString path = dir.filePath(QStringLiteral("LESSON.KVD"));
    QVERIFY(writeFile(path, kMarker));
    MainWindow window;
    buildGuestWindow(window);
    {
        ModalAnswer answer(chooseFile(path));
        window.slotOpen();
        QCOMPARE(answer.count(), 1);
    }
    QCOMPARE(window.windowTitle(), QStringLiteral("LESSON.KVD - KARVELO"));
    // New on a modified document asks first; Discard drops the changes.
    window.drawFacade()->setFileModified(true);
    {
        // The question is answered by its Discard button; a box without one would be declined and
        // not counted.
        ModalAnswer answer(pressInBox(nullptr, QMessageBox::Discard));
        window.slotNew();
        QCOMPARE(answer.count(), 1);
    }
    QCOMPARE(window.windowTitle(), QStringLiteral("Untitle - KARVELO"));
    QVERIFY(window.drawFacade()->isFileUntitle());
    // A file that is neither "kvd" nor "pdf" is not opened.
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    // The contents are those of a good lesson, so only the suffix can be the reason for the
    // refusal.
    QVERIFY(writeFile(text, kMarker));
    // The open of LESSON.KVD is in the log already and would hide whether the text file reached
    // the core.
    clearLog();
    {
        ModalAnswer answer(chooseFile(text));
        window.slotOpen();
    }
    QVERIFY(!facadeLog().join('\n').contains(QStringLiteral("openFile")));
    QVERIFY(window.close());
}

void ShellWindowTest::failedSaveKeepsEverything()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    // A path that leads through a plain file cannot be created by any user, so the save fails even
    // when the tests run as root, which mere permissions would not ensure.
    QVERIFY(writeFile(blocker, "a file, not a folder"));
    const QString good = dir.filePath(QStringLiteral("good.kvd"));
    QVERIFY(writeFile(good, kMarker));
    MainWindow window;
    buildGuestWindow(window);
    QVERIFY(window.openDocument(good, &window));
    window.drawFacade()->setFileModified(true);
    QString text;
    {
        // Two answers wait at once. Each declines the other's kind of dialog, so the file chooser
        // and the report that follows it both find their own.
        ModalAnswer chooser(chooseFile(blocker + "/lesson.kvd"));
        ModalAnswer report(pressInBox(&text));
        window.slotSaveAs();
        QCOMPARE(report.count(), 1);
    }
    QVERIFY(text.startsWith(QStringLiteral("The document could not be saved")));
    // The failed Save As changes neither the modified flag nor the title: the window still belongs
    // to good.kvd.
    QVERIFY(window.drawFacade()->isFileModified());
    QCOMPARE(window.windowTitle(), QStringLiteral("good.kvd - KARVELO"));

    // A save that fails in the close's question keeps the window open and asks again next time.
    QVERIFY(QFile::remove(good));
    QVERIFY(QDir().mkdir(good)); // the document's own file can no longer be replaced
    {
        // Made before the report's answer so that its timer gets to the question first: without a
        // given button, pressInBox would refuse the question instead of choosing Save.
        ModalAnswer question(pressInBox(nullptr, QMessageBox::Save));
        ModalAnswer report(pressInBox(&text));
        QVERIFY(!window.close());
    }
    QVERIFY(window.isVisible());
    QVERIFY(window.drawFacade());
    // The working folder holds what could not be saved, so a refused close must not have begun to
    // empty it.
    QVERIFY(!facadeLog().contains(QStringLiteral("clearTempDir")));
    {
        // The earlier Save must not count as an answer for good: with the document still modified,
        // the next close asks again, and Cancel keeps the window.
        ModalAnswer question(pressInBox(nullptr, QMessageBox::Cancel));
        QVERIFY(!window.close());
        QCOMPARE(question.count(), 1);
    }
    QVERIFY(window.drawFacade()->isFileModified());
    QVERIFY(QDir().rmdir(good));
    // No answer waits any more, so the flag is cleared to let the last close go through without a
    // question.
    window.drawFacade()->setFileModified(false);
    QVERIFY(window.close());
}

void ShellWindowTest::viewForwardsPointerInput()
{
    MainWindow window;
    buildGuestWindow(window);
    QForm *view = window.form();
    QVERIFY(view);
    // The positions sent below, up to 150, 160, lie well inside this size and are expected in the
    // log as they are.
    QCOMPARE(view->size(), QSize(800, 600));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 120));
    QTest::mouseMove(view, QPoint(150, 160));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(150, 160));
    const QStringList log = facadeLog();
    QVERIFY(log.contains(QStringLiteral("press 0 100 120 0")));
    QVERIFY(log.contains(QStringLiteral("release 0 150 160 0")));
    // The release has to end the press in the view as well as in the core, or later moves would go
    // on as a drag.
    QVERIFY(!view->isLeftDown());
    QTest::keyClick(view, Qt::Key_Left);
    QVERIFY(facadeLog().contains(QStringLiteral("keyPress")));
    window.drawFacade()->setFileModified(false);
    QVERIFY(window.close());
}

void ShellWindowTest::droppedDocumentsOpenTheFirst()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.kvd"));
    const QString second = dir.filePath(QStringLiteral("second.kvd"));
    QVERIFY(writeFile(first, kMarker));
    QVERIFY(writeFile(second, kMarker));
    MainWindow window;
    buildGuestWindow(window);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    // The toolkit hands a drop only to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.form(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.form(), &drop);
    QCOMPARE(window.windowTitle(), QStringLiteral("first.kvd - KARVELO"));
    // Compared with the whole list, so an open of the second file would fail here even if the
    // first were opened again after it.
    QCOMPARE(facadeLog().filter(QStringLiteral("openFile")), QStringList {QStringLiteral("openFile ") + first});
    QVERIFY(window.close());
}

void ShellWindowTest::commandPortOpensCheckedDocuments()
{
    QTemporaryDir dir;
    // A letter outside ASCII, so the path has to survive the trip through encodeName and back.
    const QString name = QStringLiteral("\u00dcbung.kvd");
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, kMarker));
    // A folder with a lesson's suffix, so the name alone cannot tell that it is no lesson.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.kvd")));
    MainWindow window;
    buildGuestWindow(window);
    QUdpSocket sender;
    auto send = [&sender](const QByteArray &payload) {
        QVERIFY(sender.writeDatagram(payload, QHostAddress::LocalHost, 4444) == payload.size());
    };
    QUdpSocket *port = nullptr;
    // The window may own several sockets, so the command port is picked by its loopback address;
    // the QCOMPARE below then checks its number.
    for (QUdpSocket *socket : window.findChildren<QUdpSocket *>())
        if (socket->localAddress() == QHostAddress(QHostAddress::LocalHost))
            port = socket;
    QVERIFY(port);
    QCOMPARE(port->localPort(), quint16(4444));
    // Refused before anything happens: a folder and a missing file. The teacher is told which,
    // and nothing else is said or asked.
    QStringList told;
    int markup = 0;
    ModalAnswer refusals([&told, &markup](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return false;
        told << box->objectName() + " | " + box->text() + " | " + box->informativeText();
        // Labels whose format is left to Qt count too, because Qt would guess rich text from a
        // name with tags in it. Zero therefore means that every filled label is set to plain text.
        for (const QLabel *label : box->findChildren<QLabel *>())
            markup += !label->text().isEmpty() && label->textFormat() != Qt::PlainText ? 1 : 0;
        box->buttons().constFirst()->click();
        return true;
    });
    // The boxes of this case come one by one over its whole length, and all of them are read and
    // closed by this one answer.
    refusals.setRepeat(true);
    const QString refused
        = QStringLiteral("missingDocumentBox | The document could not be opened: there is no such file. | ");
    send(QFile::encodeName(dir.filePath(QStringLiteral("folder.kvd"))));
    QTRY_COMPARE(told.size(), 1);
    // Each a hand-over of its own, not the burst of a flood that one box answers.
    QTRY_VERIFY(!window.isHandOverBurst());
    send(QFile::encodeName(dir.filePath(QStringLiteral("missing.kvd"))));
    QTRY_COMPARE(told.size(), 2);
    QTRY_VERIFY(!window.isHandOverBurst());
    // A refused name is printed and shown escaped: it can neither retitle the terminal nor forge
    // a line, and a name is never taken for markup.
    QTest::ignoreMessage(QtWarningMsg,
        qPrintable("A document handed over was refused: there is no file " + dir.path()
            + "/x\\x1b]0;owned\\x07\\x0aforged.kvd."));
    // ignoreMessage, set just before, fails the case if that exact warning is not printed. The
    // escape byte has to come out as the four characters \x1b, the bell as \x07 and the line end
    // as \x0a, which keeps the warning on one line.
    send(QFile::encodeName(dir.path()) + "/x\x1b]0;owned\x07\nforged.kvd");
    QTRY_COMPARE(told.size(), 3);
    QTRY_VERIFY(!window.isHandOverBurst());
    send(QFile::encodeName(dir.path()) + "/<b>bold</b>.kvd");
    QTRY_COMPARE(told.size(), 4);
    QTRY_VERIFY(!port->hasPendingDatagrams());
    QCOMPARE(told,
        QStringList({QStringLiteral("missingDocumentBox | The document could not be opened: it is a folder, not a "
                                    "lesson file. | ")
                + dir.filePath(QStringLiteral("folder.kvd")),
            refused + dir.filePath(QStringLiteral("missing.kvd")),
            refused + dir.path() + "/x\\x1b]0;owned\\x07\\x0aforged.kvd", refused + dir.path() + "/<b>bold</b>.kvd"}));
    QCOMPARE(markup, 0);
    QCOMPARE(refusals.count(), 4);
    QCOMPARE(window.windowTitle(), QStringLiteral("Untitle - KARVELO"));
    // Not opened while a dialog holds the window; the teacher is told once it is free, naming it.
    QTRY_VERIFY(!window.isHandOverBurst());
    // Takes the lock that the program's own dialogs hold, without opening one, so the case can go
    // on running its checks in between.
    window.slotLockHardToolBar();
    send(QFile::encodeName(path));
    QTRY_VERIFY(!port->hasPendingDatagrams());
    QCOMPARE(window.windowTitle(), QStringLiteral("Untitle - KARVELO"));
    // The datagram has been read, but no notice may appear while the lock is held.
    QCOMPARE(told.size(), 4);
    window.slotUnLockHardToolBar();
    QTRY_COMPARE(told.size(), 5);
    // The new box is told from the refusals by its object name, and its informative text, last in
    // the recorded line, is the path.
    QVERIFY2(told.constLast().startsWith(QLatin1String("handOverNotice | ")) && told.constLast().endsWith(path),
        qPrintable(told.constLast()));
    QCOMPARE(markup, 0);
    QCOMPARE(window.windowTitle(), QStringLiteral("Untitle - KARVELO"));
    QTRY_VERIFY(!window.isHandOverBurst());
    send(QFile::encodeName(path));
    QTRY_COMPARE(window.windowTitle(), name + " - KARVELO");
    QVERIFY(!facadeLog().join('\n').contains(QStringLiteral("folder.kvd")));
    QVERIFY(!facadeLog().join('\n').contains(QStringLiteral("missing.kvd")));
    // One open so far: neither the refused names nor the hand-over made under the lock reached the
    // core.
    QCOMPARE(facadeLog().filter(QStringLiteral("openFile")).size(), 1);

    // What queued while a document opened is not opened, and the teacher is told; the port stays
    // bound and hears the next one.
    const QString queued = dir.filePath(QStringLiteral("queued.kvd"));
    const QString later = dir.filePath(QStringLiteral("later.kvd"));
    QVERIFY(writeFile(queued, kMarker));
    QVERIFY(writeFile(later, kMarker));
    // Both are sent before the event loop runs again, so the second already waits at the port when
    // the first is opened.
    send(QFile::encodeName(path));
    send(QFile::encodeName(queued));
    // Two in all, the earlier open of this lesson and this one; the queued file would make a
    // third.
    QTRY_COMPARE(facadeLog().filter(QStringLiteral("openFile")).size(), 2);
    QTRY_VERIFY(!port->hasPendingDatagrams());
    QTRY_COMPARE(told.size(), 6);
    QVERIFY2(told.constLast().startsWith(QLatin1String("handOverNotice | ")) && told.constLast().endsWith(queued),
        qPrintable(told.constLast()));
    QTRY_VERIFY(!window.isHandOverBurst());
    send(QFile::encodeName(later));
    QTRY_COMPARE(window.windowTitle(), QStringLiteral("later.kvd - KARVELO"));
    QVERIFY(facadeLog().filter(QStringLiteral("queued.kvd")).isEmpty());

    // A second start from another folder with a relative path hands the document over.
    QTemporaryDir other;
    // The copy that main put beside the tests, so it starts from the same private folder as this
    // process.
    const QString program = appDir() + "/karvelo";
    QVERIFY(QFile::exists(program));
    const QString second = QStringLiteral("Zw\u00f6lf.kvd");
    QVERIFY(writeFile(other.filePath(second), kMarker));
    QProcess start;
    // The name passed on is relative. This process has another working folder, so the second start
    // has to complete the path before it hands it over.
    start.setWorkingDirectory(other.path());
    start.start(program, {second});
    // The start waits for the window's answer: the window answers from its event loop.
    QVERIFY(start.waitForStarted());
    // QTRY keeps this process's event loop turning while it waits. waitForFinished would block it:
    // the window could not answer, and the second start would wait in vain.
    QTRY_VERIFY_WITH_TIMEOUT(start.state() == QProcess::NotRunning, 20000);
    QCOMPARE(start.exitStatus(), QProcess::NormalExit);
    QCOMPARE(start.exitCode(), 0);
    QTRY_COMPARE(window.windowTitle(), second + " - KARVELO");
    window.drawFacade()->setFileModified(false);
    QVERIFY(window.close());
}

void ShellWindowTest::commandPortListensOnLoopbackOnly()
{
    MainWindow window;
    buildGuestWindow(window);
    QHostAddress outside;
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    // Takes the last IPv4 address that is not loopback; a machine without one skips the case, as
    // nothing can then be sent from outside loopback.
    for (const QHostAddress &address : addresses)
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
            outside = address;
    if (outside.isNull())
        QSKIP("This machine has no address but loopback.");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("far.kvd"));
    QVERIFY(writeFile(path, kMarker));
    QUdpSocket sender;
    QVERIFY(sender.bind(outside, 0));
    sender.writeDatagram(QFile::encodeName(path), outside, 4444);
    // A datagram that does not arrive gives no sign, so the window gets 300 ms in which it could
    // have opened the file.
    QTest::qWait(300);
    QCOMPARE(window.windowTitle(), QStringLiteral("Untitle - KARVELO"));
    QVERIFY(facadeLog().filter(QStringLiteral("openFile")).isEmpty());
    QVERIFY(window.close());
}

void ShellWindowTest::commandPortWaitsForEveryLoop_data()
{
    QTest::addColumn<QString>("loop");
    // Whether the window's dialog lock is held: the program's own loops hold it, the plug-ins'
    // boxes and menus cannot reach it and are waited for all the same.
    QTest::addColumn<bool>("locked");
    QTest::newRow("a plug-in's box") << "box" << false;
    QTest::newRow("a plug-in's menu") << "menu" << false;
    QTest::newRow("the page strip's menu") << "page menu" << true;
    QTest::newRow("a notice of the program") << "notice" << true;
    QTest::newRow("the failed auto-save notice") << "auto-save" << true;
    QTest::newRow("the replay's page choice") << "replay pages" << true;
}

// While any dialog, box or menu waits for the teacher, a document handed over is refused: it is
// neither opened under the dialog nor is the window raised over it, and the teacher is told after.
void ShellWindowTest::commandPortWaitsForEveryLoop()
{
    QFETCH(QString, loop);
    QFETCH(bool, locked);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handed.kvd"));
    QVERIFY(writeFile(path, kMarker));
    MainWindow window;
    buildGuestWindow(window);
    const QString title = window.windowTitle();
    QUdpSocket sender;
    bool answered = false;
    // Starts as the opposite of what is expected, so the comparison fails if the timer never got
    // to read the lock.
    bool lockedDuring = !locked;
    bool refused = false;
    QString titleDuring;
    WarningLog warnings;
    QTimer answer;
    answer.setInterval(20);
    // The call that opens the dialog blocks further down, so everything that has to happen while
    // it is up happens in this timer, driven by the dialog's own loop.
    connect(&answer, &QTimer::timeout, this, [&] {
        // A menu is a popup and not a modal widget, so both have to be asked for.
        QWidget *waiting = QApplication::activeModalWidget();
        if (!waiting)
            waiting = QApplication::activePopupWidget();
        if (!waiting || !waiting->isVisible() || answered)
            return;
        // Set before the wait below, which runs the event loop: the same timer fires again in
        // there and would otherwise send a second datagram.
        answered = true;
        lockedDuring = window.isHardToolBarLocked();
        warnings.clear();
        sender.writeDatagram(QFile::encodeName(path), QHostAddress::LocalHost, 4444);
        // The dialog must stay up until the refusal was seen; closed earlier, it would let the
        // lesson be opened in the normal way.
        refused = QTest::qWaitFor(
            [&warnings] { return warnings.contains(QStringLiteral("A document handed over was refused")); });
        titleDuring = window.windowTitle();
        waiting->close();
    });
    answer.start();
    // Each branch blocks in its loop until the timer closes what it opened. The box and the menu
    // are run directly and not through the window, as a plug-in would do it, so the window's lock
    // stays free.
    if (loop == QLatin1String("box")) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Clock"), QStringLiteral("A plug-in asks."));
        box.exec();
    } else if (loop == QLatin1String("menu")) {
        QMenu menu;
        menu.addAction(QStringLiteral("Quit"));
        menu.exec(QPoint(100, 100));
    } else if (loop == QLatin1String("page menu")) {
        window.pagePreview()->contextMenu(QPoint(100, 100));
    } else if (loop == QLatin1String("notice")) {
        ShellBoxes::showOk(&window, QMessageBox::Warning, QStringLiteral("Page 2 is damaged."), QStringLiteral("OK"));
    } else if (loop == QLatin1String("auto-save")) {
        window.autoSaveFinished(false, 1, dir.path());
    } else {
        window.slotReplaySpecialPage();
    }
    // The loop may also come up later from the event loop, after the call that asks for it has
    // returned, so its answer is waited for.
    QTRY_VERIFY(answered);
    answer.stop();
    QCOMPARE(lockedDuring, locked);
    QVERIFY(refused);
    QCOMPARE(titleDuring, title);
    // Once the loop is over the teacher is told, once, naming the document; then the lock is free
    // and the next hand-over opens it.
    QString notice;
    // Accepts the notice alone, by its object name, so a box of any other kind would not be
    // counted as the telling.
    ModalAnswer told([&notice](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box || box->objectName() != QLatin1String("handOverNotice"))
            return false;
        notice = box->informativeText();
        box->buttons().constFirst()->click();
        return true;
    });
    QTRY_COMPARE(told.count(), 1);
    QCOMPARE(notice, path);
    QTRY_VERIFY(!QApplication::activeModalWidget() && !QApplication::activePopupWidget());
    QVERIFY(!window.isHardToolBarLocked());
    QTRY_VERIFY(!window.isHandOverBurst());
    // The same path once more: the refusal belonged to the moment, and the document itself is not
    // barred.
    sender.writeDatagram(QFile::encodeName(path), QHostAddress::LocalHost, 4444);
    QTRY_COMPARE(window.windowTitle(), QStringLiteral("handed.kvd - KARVELO"));
    window.drawFacade()->setFileModified(false);
    QVERIFY(window.close());
}

void ShellWindowTest::oversizeDatagramIsIgnoredWhole_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("opened");
    // 4096 bytes are still taken and 4097 are not. 60000 stays below what a UDP datagram can
    // carry, so it does reach the port.
    QTest::newRow("at the limit") << 4096 << true;
    QTest::newRow("one byte over") << 4097 << false;
    QTest::newRow("far over") << 60000 << false;
}

void ShellWindowTest::oversizeDatagramIsIgnoredWhole()
{
    QFETCH(int, size);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sized.kvd"));
    QVERIFY(writeFile(path, kMarker));
    MainWindow window;
    buildGuestWindow(window);
    QUdpSocket *port = nullptr;
    for (QUdpSocket *socket : window.findChildren<QUdpSocket *>())
        if (socket->localAddress() == QHostAddress(QHostAddress::LocalHost))
            port = socket;
    QVERIFY(port);
    clearLog();
    // A whole path up to the zero byte: cut at the limit, the datagram would still name the file.
    QByteArray payload = QFile::encodeName(path) + '\0';
    // Fills up to the exact size: a path of 40 bytes and its zero byte make 41, so 4055 more
    // follow for 4096 and 4056 for 4097.
    payload.append(QByteArray(size - payload.size(), 'x'));
    QUdpSocket sender;
    QCOMPARE(sender.writeDatagram(payload, QHostAddress::LocalHost, 4444), qint64(size));
    // Shows that the datagram was read, so a missing open in the rows over the limit is a refusal
    // and not a delay at the port.
    QTRY_VERIFY(!port->hasPendingDatagrams());
    // The open runs from the event loop.
    if (opened)
        QTRY_COMPARE(facadeLog().filter(QStringLiteral("openFile")).size(), 1);
    QCOMPARE(facadeLog().filter(QStringLiteral("openFile")).size(), opened ? 1 : 0);
    QCOMPARE(
        window.windowTitle(), opened ? QStringLiteral("sized.kvd - KARVELO") : QStringLiteral("Untitle - KARVELO"));
    window.drawFacade()->setFileModified(false);
    QVERIFY(window.close());
}

void ShellWindowTest::toolsAreLoaded()
{
    MainWindow window;
    buildGuestWindow(window);
    QVERIFY(window.protractor());
    QVERIFY(window.ruler());
    QVERIFY(window.clock());
    QVERIFY(!window.clock()->isVisible());
    // The clock comes from a plug-in and is known here only as a widget, so its signal is looked
    // up by its text; a missing one gives -1.
    QVERIFY(window.clock()->metaObject()->indexOfSignal("signalHideTheExtool()") >= 0);
    QObject *palette = window.property("floatToolBar").value<QObject *>();
    QVERIFY(palette);
    QCOMPARE(palette->objectName(), QStringLiteral("floatToolBar"));
    // Called by name with a string, which fails if the method is gone or takes other arguments.
    QVERIFY(QMetaObject::invokeMethod(&window, "measuringToolClosed", Q_ARG(QString, QStringLiteral("Protractor"))));
    // A missing resource gives a null pixmap and no error, so both cursor images are asked for.
    QVERIFY(!QPixmap(QStringLiteral(":/MoveCur.png")).isNull());
    QVERIFY(!QPixmap(QStringLiteral(":/SemiRotateCur.png")).isNull());
    QVERIFY(window.close());
}

void ShellWindowTest::restoreOnlyFromWorkingFolders_data()
{
    QTest::addColumn<bool>("inside");
    QTest::newRow("a working folder") << true;
    QTest::newRow("any other folder") << false;
}

void ShellWindowTest::restoreOnlyFromWorkingFolders()
{
    // The offer to restore ends in a delete when refused: only a working folder is offered.
    QFETCH(bool, inside);
    // Lies under the program's own temporary root and holds a manifest, as a working folder left
    // by a crash would. Both rows create it, but the second stores the path of another folder.
    const QString working = karveloTempRoot() + "left-by-a-crash";
    QVERIFY(QDir().mkpath(working));
    QVERIFY(QFile(working + "/manifest.xml").open(QIODevice::WriteOnly));
    QTemporaryDir elsewhere;
    const QString stored = inside ? working : elsewhere.path();
    MainWindow window;
    QVERIFY(window.init());
    window.drawFacade()->load(QStringLiteral("Guest"), QString());
    IAutoSaveOptions *autoSave = window.drawFacade()->getOptionsMgr()->getAutoSaveOptions();
    // Stored after load and before userLoaded, which reads it and makes the offer. This is why the
    // case does not use buildGuestWindow.
    autoSave->setRestorePath(stored);
    autoSave->save();
    QString text;
    // NoButton lets pressInBox look for the refusing button, so the offer is turned down.
    ModalAnswer refuse(pressInBox(&text, QMessageBox::NoButton));
    window.userLoaded();
    QCOMPARE(refuse.count(), inside ? 1 : 0);
    // Turning the offer down deletes the stored folder through the core. For the other folder
    // there must be neither a question nor a removal, and the stored path has to be replaced.
    QCOMPARE(facadeLog().contains(QStringLiteral("removeDoc ") + stored), inside);
    if (inside)
        QVERIFY(text.startsWith(QStringLiteral("Restore file!")));
    if (!inside)
        QVERIFY(autoSave->getRestorePath() != stored);
    QVERIFY(window.close());
}

void ShellWindowTest::pickedColours_data()
{
    QTest::addColumn<QString>("opening"); // "colour", "background", or "background, then colour"
    QTest::addColumn<bool>("twoColumns");
    QTest::addColumn<bool>("penChosen");
    QTest::addColumn<bool>("fillChosen");
    QTest::addColumn<QStringList>("calls");
    // Pen is always red and fill blue, so each expected call shows which column it came from. A
    // column that was not chosen causes no call, as in "two columns, fill chosen", where the pen
    // is left out.
    QTest::newRow("pen column only") << "colour" << false << true << false << QStringList {"setPenColor #ff0000"};
    QTest::newRow("two columns, fill chosen")
        << "colour" << true << false << true << QStringList {"setFillColor #0000ff fill"};
    QTest::newRow("two columns, both chosen")
        << "colour" << true << true << true << QStringList {"setPenColor #ff0000", "setFillColor #0000ff fill"};
    QTest::newRow("background") << "background" << false << true << false << QStringList {"modifyPageBgColor #ff0000"};
    // A background picker closed without a choice leaves no trace on the next colour.
    QTest::newRow("background closed, then colour")
        << "background, then colour" << false << true << false << QStringList {"setPenColor #ff0000"};
}

void ShellWindowTest::pickedColours()
{
    QFETCH(QString, opening);
    QFETCH(bool, twoColumns);
    QFETCH(bool, penChosen);
    QFETCH(bool, fillChosen);
    QFETCH(QStringList, calls);
    MainWindow window;
    buildGuestWindow(window);
    QSelectColor *picker = window.selectColor();
    QVERIFY(picker);
    // "background, then colour" meets this condition and the one below, so it first opens the
    // background picker and closes it without a choice.
    if (opening.startsWith(QLatin1String("background"))) {
        window.slotBackground();
        // The page background takes one colour.
        QVERIFY(!picker->m_bFillEnable);
        QTRY_VERIFY(picker->isVisible());
        // Closing the picker does not by itself drop the request for a background: the plain
        // "background" row still expects modifyPageBgColor after it. It is the next
        // showSelectColor that has to replace the request.
        picker->hide();
    }
    if (opening.endsWith(QLatin1String("colour"))) {
        window.showSelectColor();
        QVERIFY(picker->m_bFillEnable);
        QTRY_VERIFY(picker->isVisible());
    }
    // The picker's fields are set as clicks in it would leave them, and the signal below then
    // reports them to the window.
    picker->m_bFillEnable = twoColumns;
    picker->m_bPenChosen = penChosen;
    picker->m_bFillChosen = fillChosen;
    picker->m_colorPen = QColor(Qt::red);
    picker->m_colorFill = QColor(Qt::blue);
    picker->hide();
    clearLog();
    // Emitted by hand in place of the picker's own button; the slots run before emit returns, so
    // the log can be read straight after.
    emit picker->accepted();
    QStringList colourCalls;
    // Other calls may be logged as well; only those that set a pen, a fill or a page background
    // are compared, in their order.
    for (const QString &line : facadeLog())
        if (line.startsWith(QLatin1String("set")) || line.startsWith(QLatin1String("modify")))
            colourCalls << line;
    QCOMPARE(colourCalls, calls);
    // Taking the colour also ends the background request, so the next choice would be for the pen
    // or the fill again.
    QVERIFY(!window.isPickBgColor());
    QVERIFY(window.close());
}

int main(int argc, char **argv)
{
    int rc = 0;
    // True means that the run is already over and rc holds its exit code; otherwise this process
    // goes on from the private folder.
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &rc, {"ShellTestPelanor", "Options", "Protractor", "Tallimer", "Clock"}))
        return rc;
    const QString folder = PrivateAppFolder::folder();
    // Both have to be in place before a window is made: the core under the name the window loads,
    // and the program beside it for commandPortOpensCheckedDocuments, which starts it as a second
    // process.
    if (!QFile::rename(folder + "/ShellTestPelanor.so", folder + "/Pelanor.so")
        || !QFile::copy(QStringLiteral(KARVELO_BIN_DIR) + "/karvelo", folder + "/karvelo")) {
        qWarning("Cannot prepare the test drawing core and the program.");
        return 1;
    }
    QMyApplication app(argc, argv);
    Q_INIT_RESOURCE(shell);
    app.init(QStringLiteral("KARVELO-Linux-KARVELO"));
    app.initialize(true);
    ShellWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shellwindow.moc"
