// What the boxes say when a lesson cannot be opened, a picture cannot be inserted or a save
// fails wherever it goes, with the real drawing core: each names the file and what is wrong.
#include "failingfilecalls.h"
#include "guestwindow.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "igraphicbase.h"
#include "mainwindow.h"
#include "qform.h"
#include "shelltesthelpers.h"
#include "smalldisk.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Lead of the open failure text, ending in a colon and a space because each row's cause starts in
// lower case. The "missing" row thus expects "The document could not be opened: there is no such
// file.", then " | " and the native path.
const QString kOpenFailed = QStringLiteral("The document could not be opened: ");

} // namespace

// Each test provokes a failure in one shared guest window and compares the complete text of the
// box it raises. The object that answers a box or dialog is built before the action that opens it,
// and its recorded texts are read afterwards. Rows share the window, so a test takes its page
// counts, folder paths and file lists afresh and, where it needs an empty document, begins with
// slotNew. Qt Test runs each _data slot first to fill the table for the test of the same name.
class ShellWordsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void notALessonFileIsNamed_data();
    void notALessonFileIsNamed();
    void pictureWithNoRoomIsTold_data();
    void pictureWithNoRoomIsTold();
    void pastedPicture_data();
    void pastedPicture();
    void copyFailureNamesWhatTheCopyMet_data();
    void copyFailureNamesWhatTheCopyMet();
    void saveWhereEveryPlaceFailsNamesTheCause();
    void refusedLinkIsTold_data();
    void refusedLinkIsTold();

private:
    // Made once in initTestCase and used by all rows; closeGuestWindow ends it in cleanupTestCase.
    MainWindow *m_window = nullptr;
};

void ShellWordsTest::initTestCase()
{
    m_window = newGuestWindow();
    QVERIFY(m_window);
    m_window->slotToWindowMode();
}

void ShellWordsTest::cleanupTestCase()
{
    QVERIFY(closeGuestWindow(m_window));
}

// A row that failed midway leaves no change behind that would hold the next row at the question
// before a new document.
void ShellWordsTest::cleanup()
{
    // Qt Test calls this after each row, also a failed or skipped one. The pointers are checked
    // because the window may not have been made.
    if (m_window && m_window->drawFacade())
        m_window->drawFacade()->setFileModified(false);
}

// The kind must match a branch in the test word for word: a kind without a branch creates nothing
// at the path and so acts like "missing". The told column is only the cause; the lead and the path
// are added when comparing.
void ShellWordsTest::notALessonFileIsNamed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");
    QTest::newRow("missing") << "missing"
                             << "there is no such file.";
    QTest::newRow("folder") << "folder"
                            << "it is a folder, not a lesson file.";
    QTest::newRow("FIFO") << "fifo"
                          << "it is a pipe (FIFO), not a lesson file.";
    QTest::newRow("device") << "device"
                            << "it is a device, not a lesson file.";
    QTest::newRow("link to /dev/zero") << "link to /dev/zero"
                                       << "it is a link to a device, not a lesson file.";
    QTest::newRow("link to a folder") << "link to a folder"
                                      << "it is a link to a folder, not a lesson file.";
    QTest::newRow("link to nothing") << "link to nothing"
                                     << "it is a link to a file that is not there.";
}

// Refused at once, the lesson open stays, and the box says what is at the name.
void ShellWordsTest::notALessonFileIsNamed()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    QTemporaryDir dir;
    // The folder is new for each row, so nothing is at this name until a branch below puts it
    // there; "missing" has no branch on purpose.
    const QString path = dir.filePath(QStringLiteral("lesson.kvd"));
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("fifo")) {
        // A blocking open of a FIFO without a writer waits for one, so code that simply opened the
        // name to look inside would hang this row instead of failing it.
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        // The null device's own numbers.
        if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("no device can be made here (it needs root and a file system that allows devices)");
    } else if (kind == QLatin1String("link to /dev/zero")) {
        // /dev/zero has no end: reading the link's target until end of file would not return.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("link to a folder")) {
        // The link leads to the very folder it lies in, which is enough for a target that is a
        // folder.
        QVERIFY(QFile::link(dir.path(), path));
    } else if (kind == QLatin1String("link to nothing")) {
        // gone.kvd is not created, so the link dangles: the name itself is there, and the expected
        // text differs from that of "missing".
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.kvd")), path));
    }
    NamedBoxAnswer box(QStringLiteral("missingDocumentBox"));
    // The working folder's path stands for the lesson that is open: if it is the same after the
    // refusal, the open lesson was not replaced.
    const QString before = m_window->drawFacade()->getDocPath();
    QVERIFY(!m_window->openDocument(path, m_window));
    // Comparing the whole list also checks the number of boxes: a second one, or none, fails the
    // row.
    QCOMPARE(box.texts, QStringList {kOpenFailed + told + " | " + QDir::toNativeSeparators(path)});
    QCOMPARE(m_window->drawFacade()->getDocPath(), before);
}

// The road picks how the picture reaches the page: "media" and "template" go through a file
// dialog, "drop" through drag and drop events sent to the page.
void ShellWordsTest::pictureWithNoRoomIsTold_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("Insert Media from a file") << "media";
    QTest::newRow("dropped on the page") << "drop";
    QTest::newRow("Insert Template from a file") << "template";
}

// A picture the working folder has no room for is not inserted, and the box says so, naming the
// picture and the folder, whichever way the teacher put it on the page.
void ShellWordsTest::pictureWithNoRoomIsTold()
{
    QFETCH(QString, road);
    if (!SmallDisk::ownMounts())
        QSKIP("A small file system of the test's own needs root (a mount namespace and tmpfs).");
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("photo.png"));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(picture));
    // The new document comes first because the images path and the object count below must belong
    // to the document that receives the picture.
    m_window->slotNew();
    IDrawFacade *facade = m_window->drawFacade();
    const QString images = facade->getDocPath() + QStringLiteral("/images");
    QVERIFY(QDir().mkpath(images));
    // Only the images folder is covered by the small tmpfs; the rest of the working folder keeps
    // its room. The box is still expected to name the working folder, not images.
    const SmallDisk disk(images, "size=1m,nr_inodes=100,mode=0700");
    QVERIFY(disk.isMounted());
    QVERIFY(disk.fill());
    const int before = facade->getCurPage()->getGraphicsCount();

    NamedBoxAnswer box(QStringLiteral("copyFailedBox"));
    if (road != QLatin1String("drop")) {
        // The answer must be in place before the slot runs, as the slot opens the dialog itself.
        // The accept is queued, so it runs from the event loop after this handler has returned and
        // not in the middle of it.
        ModalAnswer<QFileDialog> choose([&](QFileDialog *dialog) {
            selectFileName(dialog, picture);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        if (road == QLatin1String("template"))
            m_window->slotTemplFromFile();
        else
            m_window->slotMediaFromFile();
        // Exactly one dialog was answered, which shows that the slot really took the way through
        // the file dialog.
        QCOMPARE(choose.count, 1);
    } else {
        // Both events hold only a pointer to the mime data, so it has to outlive the two sendEvent
        // calls.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(picture)});
        // The toolkit hands a drop only to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(80, 80), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window->form(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(80, 80), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window->form(), &drop);
    }
    // Waits, since the box may come after the event has been handled. The three texts are given to
    // one arg() call, which fills the markers in a single pass: a percent sign in a path is not
    // taken for a marker.
    QTRY_COMPARE(box.texts,
        QStringList {
            QStringLiteral("%1: there is not enough space in the working folder %2. | %3")
                .arg(road == QLatin1String("template") ? QStringLiteral("The template could not be put on the page")
                                                       : QStringLiteral("The picture could not be inserted"),
                    QDir::toNativeSeparators(facade->getDocPath()), QDir::toNativeSeparators(picture))});
    QCOMPARE(facade->getCurPage()->getGraphicsCount(), before);
    // A template that failed must not leave the page marked as having one; for the other two roads
    // this simply stays false.
    QVERIFY(!facade->getCurPage()->isHadTemplate());
}

void ShellWordsTest::pastedPicture_data()
{
    QTest::addColumn<bool>("full");
    QTest::newRow("no room among the working folder's pictures") << true;
    QTest::newRow("a link at image.png in the working folder") << false;
}

// A picture pasted from the clipboard is written under a name of its own: a link planted in the
// working folder is left as it is, and a picture the working folder has no room for is named in
// a box with the cause.
void ShellWordsTest::pastedPicture()
{
    // With full set, the paste must fail for lack of room; without it, the paste must succeed. The
    // planted link is there in both rows.
    QFETCH(bool, full);
    if (full && !SmallDisk::ownMounts())
        QSKIP("A small file system of the test's own needs root (a mount namespace and tmpfs).");
    QTemporaryDir dir;
    // The link's target lies outside the working folder and has known content, so a write that
    // went through the link would show in the comparison at the end.
    const QString kept = dir.filePath(QStringLiteral("kept.png"));
    QFile keptFile(kept);
    QVERIFY(keptFile.open(QIODevice::WriteOnly));
    keptFile.write("the teacher's own file");
    keptFile.close();
    m_window->slotNew();
    IDrawFacade *facade = m_window->drawFacade();
    const QString folder = facade->getDocPath();
    const QString images = folder + QStringLiteral("/images");
    QVERIFY(QDir().mkpath(images));
    // QFile::link fails when the name is taken, so whatever has this name goes first.
    QFile::remove(folder + QStringLiteral("/image.png"));
    QVERIFY(QFile::link(kept, folder + QStringLiteral("/image.png")));
    // Held by pointer because only the full row mounts anything, while the mount has to last
    // beyond this block, through the paste and the checks.
    std::unique_ptr<SmallDisk> disk;
    if (full) {
        // The mount covers images alone. The folder above it, where the paste makes its pasted-*
        // file, still has room, so the step that fails is the one among the pictures.
        disk = std::make_unique<SmallDisk>(images, "size=1m,nr_inodes=100,mode=0700");
        QVERIFY(disk->isMounted());
        QVERIFY(disk->fill());
    }
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    QGuiApplication::clipboard()->setImage(image);
    // The clipboard may take the image over only after some event handling; pasting earlier could
    // find nothing to paste.
    QTRY_VERIFY(QGuiApplication::clipboard()->mimeData() && QGuiApplication::clipboard()->mimeData()->hasImage());
    const int before = facade->getCurPage()->getGraphicsCount();

    NamedBoxAnswer box(QStringLiteral("copyFailedBox"));
    m_window->slotPaste();
    if (full) {
        // Nothing follows the bar: a pasted picture has no file of its own to name.
        QTRY_COMPARE(box.texts,
            QStringList {QStringLiteral("The pasted picture could not be inserted: there is not enough space in the "
                                        "working folder %1. | ")
                             .arg(QDir::toNativeSeparators(folder))});
        QCOMPARE(facade->getCurPage()->getGraphicsCount(), before);
    } else {
        // Compared without waiting, so the object must be on the page by the time slotPaste
        // returns.
        QCOMPARE(facade->getCurPage()->getGraphicsCount(), before + 1);
        // Gives a box that was only queued the chance to appear before the test claims that there
        // was none.
        QCoreApplication::processEvents();
        QVERIFY(box.texts.isEmpty());
    }
    // The link still leads to the same file, so it was neither replaced nor removed; the content
    // read next shows that nothing was written through it.
    QCOMPARE(QFileInfo(folder + QStringLiteral("/image.png")).symLinkTarget(), kept);
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    QCOMPARE(keptFile.readAll(), QByteArray("the teacher's own file"));
    // The picture's passage through the working folder leaves nothing behind.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("pasted-*")}, QDir::Files), QStringList());
    QFile::remove(folder + QStringLiteral("/image.png"));
    facade->setFileModified(false);
}

// The call and the error travel as plain ints and the call is cast back when it is armed. Rows
// with Call::None and 0 arm nothing: there the source itself is at fault, and the where column has
// no effect.
void ShellWordsTest::copyFailureNamesWhatTheCopyMet_data()
{
    using Call = FailingFileCalls::Call;
    QTest::addColumn<QString>("road"); // media, template, drop, paste
    QTest::addColumn<QString>("source"); // picture, gone, fifo
    QTest::addColumn<QString>("where"); // whose call fails: "images" its pictures, "" the whole working folder
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("told"); // %1 the working folder
    // The disk has all the room it had: only what the copy met tells that it had none.
    QTest::newRow("Insert Media: no room at the copy's write")
        << "media"
        << "picture"
        << "images" << int(Call::Write) << ENOSPC << "there is not enough space in the working folder %1.";
    QTest::newRow("Insert Media: a failing disk at the copy's write")
        << "media"
        << "picture"
        << "images" << int(Call::Write) << EIO << "the working folder %1 cannot be written (Input/output error).";
    QTest::newRow("Insert Template: a read-only file system at the copy's making")
        << "template"
        << "picture"
        << "images" << int(Call::Make) << EROFS << "the working folder %1 is on a file system that cannot be written.";
    QTest::newRow("Insert Template: a failing disk at the copy's sync")
        << "template"
        << "picture"
        << "images" << int(Call::Sync) << EIO << "the working folder %1 cannot be written (Input/output error).";
    QTest::newRow("dropped: the picture gone") << "drop"
                                               << "gone"
                                               << "" << int(Call::None) << 0 << "the file is not there any more.";
    QTest::newRow("dropped: a pipe at the picture's name") << "drop"
                                                           << "fifo"
                                                           << "" << int(Call::None) << 0 << "it is not a plain file.";
    // With an empty where the failure is armed for the working folder itself, so it meets the
    // paste's own file; the next row arms it for images and meets the later copy.
    QTest::newRow("pasted: no room for the paste's own file")
        << "paste"
        << "picture"
        << "" << int(Call::Write) << ENOSPC << "there is not enough space in the working folder %1.";
    QTest::newRow("pasted: a failing disk at the copy among the pictures")
        << "paste"
        << "picture"
        << "images" << int(Call::Write) << EIO << "the working folder %1 cannot be written (Input/output error).";
}

// The box names what the copy into the working folder met, injected at that very call: its
// source's side or the copy's, with the error. Nothing is put on the page.
void ShellWordsTest::copyFailureNamesWhatTheCopyMet()
{
    QFETCH(QString, road);
    QFETCH(QString, source);
    QFETCH(QString, where);
    QFETCH(int, call);
    QFETCH(int, error);
    QFETCH(QString, told);
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("photo.png"));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // "gone" creates nothing, so the drop carries the address of a file that does not exist.
    if (source == QLatin1String("picture"))
        QVERIFY(image.save(picture));
    else if (source == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
    m_window->slotNew();
    IDrawFacade *facade = m_window->drawFacade();
    const QString folder = facade->getDocPath();
    const QString images = folder + QStringLiteral("/images");
    QVERIFY(QDir().mkpath(images));
    // Hidden and system entries are listed too, so a leftover under a dot name or a dangling link
    // would show in the comparison at the end. Pictures already there are allowed for.
    const QStringList picturesBefore = QDir(images).entryList(QDir::Files | QDir::Hidden | QDir::System);
    const int before = facade->getCurPage()->getGraphicsCount();
    if (road == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setImage(image);
        QTRY_VERIFY(QGuiApplication::clipboard()->mimeData() && QGuiApplication::clipboard()->mimeData()->hasImage());
    }

    NamedBoxAnswer box(QStringLiteral("copyFailedBox"));
    // The encoded path is a local of the test, not of the lambda, so the pointer given to failNext
    // stays valid while the action runs.
    const QByteArray failing = QFile::encodeName(where.isEmpty() ? folder : images);
    // Arms one failure for the next call of the given kind in that folder. It therefore has to run
    // right before the action: an earlier file call of that kind there would use it up.
    const auto inject = [&] {
        if (call != int(FailingFileCalls::Call::None))
            FailingFileCalls::failNext(failing.constData(), FailingFileCalls::Call(call), error);
    };
    if (road == QLatin1String("media") || road == QLatin1String("template")) {
        // Armed once the file is chosen: the dialog itself writes nothing there.
        ModalAnswer<QFileDialog> choose([&](QFileDialog *dialog) {
            selectFileName(dialog, picture);
            inject();
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        if (road == QLatin1String("template"))
            m_window->slotTemplFromFile();
        else
            m_window->slotMediaFromFile();
        QCOMPARE(choose.count, 1);
    } else if (road == QLatin1String("drop")) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(picture)});
        QDragEnterEvent enter(QPoint(80, 80), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window->form(), &enter);
        QVERIFY(enter.isAccepted());
        // Armed only after the drag's entry was accepted, so that the drop's own copy is what
        // meets the failure.
        inject();
        QDropEvent drop(QPointF(80, 80), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window->form(), &drop);
    } else {
        inject();
        m_window->slotPaste();
    }
    // The number of boxes is checked first because constFirst() below needs a list that is not
    // empty.
    QTRY_COMPARE(box.texts.size(), 1);
    // Disarmed before the checks go on, so that no file call of this row's end or of a later row
    // meets the failure.
    FailingFileCalls::reset();
    const QString begins = road == QLatin1String("template")
        ? QStringLiteral("The template could not be put on the page: ")
        : road == QLatin1String("paste") ? QStringLiteral("The pasted picture could not be inserted: ")
                                         : QStringLiteral("The picture could not be inserted: ");
    // A pasted picture is no file of the teacher's: none is named below.
    const QString named = road == QLatin1String("paste") ? QString() : QDir::toNativeSeparators(picture);
    // arg() is called only where the text has a %1, since Qt warns about an argument without a
    // marker. With the working folder /w, the row "pasted: no room for the paste's own file" gives
    // "The pasted picture could not be inserted: there is not enough space in the working folder
    // /w. | ", with nothing after the bar.
    QCOMPARE(box.texts.constFirst(),
        begins + (told.contains(QLatin1String("%1")) ? told.arg(QDir::toNativeSeparators(folder)) : told) + " | "
            + named);
    QCOMPARE(facade->getCurPage()->getGraphicsCount(), before);
    QVERIFY(!facade->getCurPage()->isHadTemplate());
    // Nothing of the failed copy is left among the pictures.
    QCOMPARE(QDir(images).entryList(QDir::Files | QDir::Hidden | QDir::System), picturesBefore);
    facade->setFileModified(false);
}

// The working folder, where every save is prepared, on a file system that cannot be written: the
// box names that, not another place to choose.
void ShellWordsTest::saveWhereEveryPlaceFailsNamesTheCause()
{
    if (!SmallDisk::ownMounts())
        QSKIP("A file system of the test's own needs root (a mount namespace and tmpfs).");
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    IDrawFacade *facade = m_window->drawFacade();
    m_window->slotNew();
    // The lesson is first written to a file and opened from there, so that slotSave below has a
    // place to save to and the box can name it.
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY(m_window->openDocument(lesson, m_window));
    m_window->slotNormalPen1();
    QTRY_VERIFY(m_window->form()->isVisible());
    // The stroke makes the document differ from its file; without a change there would be nothing
    // that has to be saved.
    drawStroke(m_window->form(), QPoint(60, 60), QPoint(160, 120));
    QVERIFY(facade->isFileModified());
    const QByteArray saved = fileBytes(lesson);
    // Read after the lesson was opened, so that it is the working folder of this lesson and not
    // that of the new document before it.
    const QString folder = facade->getDocPath();
    {
        // Mounted read-only rather than protected by permission bits, as the test runs as root
        // here and root passes over those; a read-only file system refuses root too. The braces
        // end the mount object's life before the last checks.
        const SmallDisk readOnly(folder, "size=1m,mode=0700,ro");
        QVERIFY(readOnly.isMounted());
        NamedBoxAnswer box(QStringLiteral("saveFailedBox"));
        m_window->slotSave();
        // Compared without waiting: the box must have been shown and answered before slotSave
        // returns.
        QCOMPARE(box.texts,
            QStringList {QStringLiteral("The document could not be saved to %1: the working folder %2, where the "
                                        "pages the save writes are prepared, cannot be written (Read-only file "
                                        "system).\nIt is still open; another place would fail alike. | ")
                             .arg(QDir::toNativeSeparators(lesson), QDir::toNativeSeparators(folder))});
    }
    // The failed save must leave the old file byte for byte as it was and the document still
    // marked as changed, so that the new stroke does not pass for saved.
    QCOMPARE(fileBytes(lesson), saved);
    QVERIFY(facade->isFileModified());
    facade->setFileModified(false);
}

void ShellWordsTest::refusedLinkIsTold_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target"); // @ATT@: the lesson's attachments folder
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("named");
    const QString notFollowed = QStringLiteral("This link is not followed: ");
    QTest::newRow("file, missing") << 3 << "file:///nowhere/notes.txt" << notFollowed + "there is no such file."
                                   << "file:///nowhere/notes.txt";
    // The name ends in .txt, but the test writes a shell script into it: the refusal has to come
    // from the content, not from the ending.
    QTest::newRow("file, a program") << 3 << "@ATT@/run.txt"
                                     << notFollowed
            + "opening the file could run or install a program, or what it is cannot be judged (a pipe, a device, a "
              "file that cannot be read)."
                                     << "@ATT@/run.txt";
    QTest::newRow("attachment, gone") << 4 << "attachment://@ATT@/gone.txt"
                                      << notFollowed + "the file is not among this lesson's attachments any more."
                                      << "gone.txt";
    QTest::newRow("attachment, a link") << 4 << "attachment://@ATT@/alias.txt"
                                        << notFollowed
            + "among this lesson's attachments it is a link, a folder, a pipe or a device, not a plain file."
                                        << "alias.txt";
    // With attachments at /w/attachments the target resolves to /w/notes.txt, one level above. A
    // notes.txt does exist inside attachments, so a check by file name alone would wrongly find
    // it.
    QTest::newRow("attachment, outside") << 4 << "attachment://@ATT@/../notes.txt"
                                         << notFollowed + "it leads out of this lesson's attachments."
                                         << "notes.txt";
    QTest::newRow("page, gone") << 2 << "page://4711"
                                << notFollowed + "the page it leads to is not in this lesson any more."
                                << "page://4711";
}

// A click on a link that opens nothing, in the window as the teacher makes it: one box names the
// link and why, and the lesson stays as it was. (A link of a kind never followed shows no mark
// to click.)
void ShellWordsTest::refusedLinkIsTold()
{
    QFETCH(int, kind);
    QFETCH(QString, target);
    QFETCH(QString, told);
    QFETCH(QString, named);
    m_window->slotNew();
    IDrawFacade *facade = m_window->drawFacade();
    const QString attachments = facade->getDocPath() + QStringLiteral("/attachments");
    QVERIFY(QDir().mkpath(attachments));
    // An existing plain file for alias.txt to lead to: that row is then refused for being a link,
    // not for a missing target.
    QFile notes(attachments + QStringLiteral("/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    QFile::remove(attachments + QStringLiteral("/alias.txt"));
    QVERIFY(QFile::link(notes.fileName(), attachments + QStringLiteral("/alias.txt")));
    QFile script(attachments + QStringLiteral("/run.txt"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho run\n");
    script.close();
    // Rows without the marker pass through unchanged.
    target.replace(QLatin1String("@ATT@"), attachments);
    named.replace(QLatin1String("@ATT@"), attachments);

    m_window->slotNormalPen1();
    QTRY_VERIFY(m_window->form()->isVisible());
    // The page is emptied so that the stroke is its only object; the size check and
    // objects.first() below rely on that.
    facade->clearPage();
    drawStroke(m_window->form(), QPoint(100, 100), QPoint(300, 260));
    QList<IGraphicBase *> objects;
    facade->getCurPage()->getAllGraphics(objects, false);
    QCOMPARE(objects.size(), 1);
    tagHyperlink link;
    link.nKind = kind;
    link.nArea = 0;
    link.strTarget = target;
    objects.first()->setHyperlink(&link);
    const int page = facade->getCurPageIndex();
    // Drawing the stroke has marked the document as changed. The mark is cleared here so that the
    // last check shows what the click alone did.
    facade->setFileModified(false);

    // The link's mark, at the bottom left corner of the stroke.
    const QRectF bound = objects.first()->getGraphicBound();
    // If the bound were exactly the stroke's corners, (100, 100) to (300, 260), the click would
    // land at (110, 254): 10 to the right of the left edge and 6 above the bottom one.
    const QPoint mark(int(bound.left()) + 10, int(bound.bottom()) - 6);
    // The pen is put away before the click, which should follow the link and not draw.
    m_window->slotArrow();
    NamedBoxAnswer box(QStringLiteral("linkRefusedBox"));
    QTest::mouseClick(m_window->form(), Qt::LeftButton, Qt::NoModifier, mark);
    QTRY_COMPARE(box.texts, QStringList {told + " | " + named});
    // The page index matters most to the page link: a refused jump must leave the same page in
    // front.
    QCOMPARE(facade->getCurPageIndex(), page);
    QVERIFY(!facade->isFileModified());
}

// The test class is declared in this source file, so its moc output has to be included below,
// after the class.
int main(int argc, char **argv)
{
    return runWindowTest<ShellWordsTest>(argc, argv);
}

#include "tst_shellwords.moc"
