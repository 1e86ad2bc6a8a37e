// Saves from the main window with the real drawing core and pdf plug-in: a document opened from a
// PDF is saved as a package under the PDF's name and never over the PDF, a PDF written by Save As
// is a copy that leaves the document as it was, and a timed auto-save that fails is told once.
#include "failingopen.h"
#include "guestwindow.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "mainwindow.h"
#include "qform.h"
#include "shardrows.h"
#include "shelltesthelpers.h"
#include "smalldisk.h"
#include "tagresourceitem.h"

#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A one-page worksheet with a line of text, as a teacher gets it.
bool makeTextPdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QSizeF(300, 225), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.drawText(QPointF(40, 200), QStringLiteral("Fractions, sheet 3"));
    return painter.end();
}

// Answers the file dialog with a name and a filter.
std::function<void(QFileDialog *)> chooseFile(const QString &path, const QString &filter)
{
    return [path, filter](QFileDialog *dialog) {
        dialog->selectNameFilter(filter);
        selectFileName(dialog, path);
        static_cast<QDialog *>(dialog)->accept();
    };
}

int g_failedWrites = 0;
QtMessageHandler g_previousHandler = nullptr;
void countFailedWrites(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("could not be written to the working folder")))
        ++g_failedWrites;
    g_previousHandler(type, context, text);
}

// Acknowledges every notice of a failed auto-save and keeps its text.
class FailureNotices : public QObject
{
public:
    FailureNotices()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->objectName() != QLatin1String("autoSaveFailedBox"))
                return;
            texts << box->text();
            titles << box->windowTitle();
            box->buttons().constFirst()->click();
        });
        m_timer.start();
    }
    QStringList texts;
    QStringList titles;

private:
    QTimer m_timer;
};

// Acknowledges every report of a failed save, so that a save that goes wrong fails the test
// instead of holding it.
class SaveFailures : public QObject
{
public:
    SaveFailures()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->objectName() != QLatin1String("saveFailedBox"))
                return;
            ++count;
            box->buttons().constFirst()->click();
        });
        m_timer.start();
    }
    int count = 0;

private:
    QTimer m_timer;
};

// An answer by no button: Enter, which takes the box's default. No box asked here has Help, which
// stands for it.
constexpr QMessageBox::StandardButton PressEnter = QMessageBox::Help;

// Answers each message box of a named kind with its button (or Enter), in the order they come, and
// keeps the names and texts asked.
class Questions : public QObject
{
public:
    explicit Questions(QMap<QString, QMessageBox::StandardButton> answers) : m_answers(std::move(answers))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !m_answers.contains(box->objectName()))
                return;
            const QMessageBox::StandardButton answer = m_answers.value(box->objectName());
            QAbstractButton *button = box->button(answer);
            if (!button && answer != PressEnter)
                return;
            asked << box->objectName();
            texts << box->text();
            if (button)
                button->click();
            else
                QTest::keyClick(box, Qt::Key_Return);
        });
        m_timer.start();
    }
    QStringList asked;
    QStringList texts;

private:
    QMap<QString, QMessageBox::StandardButton> m_answers;
    QTimer m_timer;
};

// One EIO on the flush of a folder whose path ends in the chosen tail, as a hand-in folder on a
// failing disk gives it; every other flush is the C library's.
char g_failFolderFlushTail[256] = {};

int modeOf(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int fsync(int fd)
{
    struct stat st = {};
    if (g_failFolderFlushTail[0] && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        char link[64];
        char path[4096] = {};
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = ::readlink(link, path, sizeof path - 1);
        const size_t tail = std::strlen(g_failFolderFlushTail);
        if (length >= ssize_t(tail) && std::memcmp(path + length - tail, g_failFolderFlushTail, tail) == 0) {
            g_failFolderFlushTail[0] = 0;
            errno = EIO;
            return -1;
        }
    }
    using Fn = int (*)(int);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

class ShellSavesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveOfAnOpenedPdfAsksForAPackage_data();
    void saveOfAnOpenedPdfAsksForAPackage();
    void pdfCopyLeavesTheDocument_data();
    void pdfCopyLeavesTheDocument();
    void failedAutoSaveIsToldOnce();
    void unsavablePagesAreNamed();
    void saveWithoutRoomSaysSo_data();
    void saveWithoutRoomSaysSo();
    void missingFilesAreNamed_data();
    void missingFilesAreNamed();
    void ownLessonFileIsWrittenAsItIs_data();
    void ownLessonFileIsWrittenAsItIs();
    void savedFileIsToldAsSavedWhenItsFolderCannotBeFlushed();
    void savedWithoutWhatCannotBeCarried();

private:
    void newWindow();
    void drawOneStroke(QPoint from, QPoint to);
    int objectsOnPage() const
    {
        IDrawPage *page = m_window->drawFacade()->getCurPage();
        return page ? page->getGraphicsCount() : -1;
    }
    void pressCtrlS();

    MainWindow *m_window = nullptr;
};

void ShellSavesTest::newWindow()
{
    delete m_window;
    m_window = newGuestWindow();
    QVERIFY(m_window);
    m_window->slotToWindowMode();
}

void ShellSavesTest::init()
{
    newWindow();
}

void ShellSavesTest::cleanup()
{
    closeGuestWindow(m_window);
}

void ShellSavesTest::drawOneStroke(QPoint from, QPoint to)
{
    m_window->slotNormalPen1();
    QForm *view = m_window->form();
    QTRY_VERIFY(view->isVisible());
    const int before = objectsOnPage();
    drawStroke(view, from, to);
    QCOMPARE(objectsOnPage(), before + 1);
    QVERIFY(m_window->drawFacade()->isFileModified());
}

void ShellSavesTest::pressCtrlS()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_window->form()->setFocus();
    QTest::keySequence(m_window->form(), QKeySequence(QStringLiteral("Ctrl+S")));
}

void ShellSavesTest::saveOfAnOpenedPdfAsksForAPackage_data()
{
    QTest::addColumn<QString>("way");
    newRow("Ctrl+S") << "Ctrl+S";
    newRow("the question at New") << "New";
    newRow("the question at exit") << "exit";
}

void ShellSavesTest::saveOfAnOpenedPdfAsksForAPackage()
{
    QFETCH(QString, way);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QVERIFY(makeTextPdf(pdf));
    const QByteArray original = fileBytes(pdf);
    QVERIFY(m_window->openDocument(pdf, m_window));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("sheet.pdf - KARVELO"));
    drawOneStroke(QPoint(60, 60), QPoint(160, 120));
    const auto save = [&] {
        if (way == QLatin1String("Ctrl+S"))
            pressCtrlS();
        else if (way == QLatin1String("New"))
            m_window->slotNew();
        else
            m_window->close();
    };

    // The teacher is asked for a package, proposed beside the PDF under its name, and cancels.
    QString proposed;
    QString filter;
    SaveFailures failures;
    {
        BoxAnswer question(QMessageBox::Save);
        ModalAnswer<QFileDialog> dialog([&](QFileDialog *d) {
            proposed = d->selectedFiles().value(0);
            filter = d->selectedNameFilter();
            d->reject();
        });
        save();
        QCOMPARE(dialog.count, 1);
        QCOMPARE(question.count, way == QLatin1String("Ctrl+S") ? 0 : 1);
    }
    QCOMPARE(proposed, dir.filePath(QStringLiteral("sheet.kvd")));
    QCOMPARE(filter, QStringLiteral("KVD Files (*.kvd)"));
    QCOMPARE(fileBytes(pdf), original);
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->drawFacade()->isFileModified());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("sheet.pdf - KARVELO"));

    // Taking the proposal writes the package; the PDF stays as it came.
    {
        BoxAnswer question(QMessageBox::Save);
        ModalAnswer<QFileDialog> dialog([](QFileDialog *d) { static_cast<QDialog *>(d)->accept(); });
        save();
        QCOMPARE(dialog.count, 1);
    }
    QCOMPARE(fileBytes(pdf), original);
    QCOMPARE(failures.count, 0);
    const QString package = dir.filePath(QStringLiteral("sheet.kvd"));
    QVERIFY(QFileInfo(package).isFile());
    if (way == QLatin1String("exit")) {
        QVERIFY(!m_window->isVisible());
        newWindow();
    } else if (way == QLatin1String("New")) {
        QVERIFY(m_window->drawFacade()->isFileUntitle());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Untitle - KARVELO"));
    } else {
        QVERIFY(!m_window->drawFacade()->isFileModified());
        QCOMPARE(m_window->drawFacade()->getFilePathName(), package);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("sheet.kvd - KARVELO"));
    }
    // The stroke is in the package as a stroke of its own.
    QVERIFY(m_window->openDocument(package, m_window));
    QCOMPARE(objectsOnPage(), 1);
}

void ShellSavesTest::pdfCopyLeavesTheDocument_data()
{
    QTest::addColumn<bool>("packaged");
    newRow("a lesson with a package") << true;
    newRow("an untitled lesson") << false;
}

// Save As "PDF Files" writes a copy: the lesson keeps its package name (or stays untitled) and
// its changes; Ctrl+S then writes the package, with the new ink still editable.
void ShellSavesTest::pdfCopyLeavesTheDocument()
{
    QFETCH(bool, packaged);
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    if (packaged) {
        drawOneStroke(QPoint(60, 60), QPoint(160, 120));
        ModalAnswer<QFileDialog> dialog(chooseFile(lesson, QStringLiteral("KVD Files (*.kvd)")));
        m_window->slotSaveAs();
        QCOMPARE(dialog.count, 1);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("lesson.kvd - KARVELO"));
    }
    const QByteArray saved = fileBytes(lesson);
    drawOneStroke(QPoint(200, 300), QPoint(320, 360));
    const int strokes = objectsOnPage();
    const QString title = m_window->windowTitle();
    {
        ModalAnswer<QFileDialog> dialog(
            chooseFile(dir.filePath(QStringLiteral("copy")), QStringLiteral("PDF Files (*.pdf)")));
        m_window->slotSaveAs();
        QCOMPARE(dialog.count, 1);
    }
    QVERIFY(fileBytes(dir.filePath(QStringLiteral("copy.pdf"))).startsWith("%PDF"));
    QCOMPARE(m_window->windowTitle(), title);
    QCOMPARE(m_window->windowTitle(),
        packaged ? QStringLiteral("lesson.kvd - KARVELO") : QStringLiteral("Untitle - KARVELO"));
    QVERIFY(m_window->drawFacade()->isFileModified());
    QCOMPARE(m_window->drawFacade()->isFileUntitle(), !packaged);
    QCOMPARE(fileBytes(lesson), saved);

    // A PDF chosen for an untitled lesson in the question at exit is a copy too: the lesson is
    // still unsaved and stays open.
    if (!packaged) {
        BoxAnswer question(QMessageBox::Save);
        ModalAnswer<QFileDialog> dialog(
            chooseFile(dir.filePath(QStringLiteral("other")), QStringLiteral("PDF Files (*.pdf)")));
        QVERIFY(!m_window->close());
        QCOMPARE(question.count, 1);
        QCOMPARE(dialog.count, 1);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("other.pdf"))).isFile());
        QVERIFY(m_window->isVisible());
        QVERIFY(m_window->drawFacade()->isFileModified());
        QCOMPARE(m_window->windowTitle(), title);
    }

    {
        ModalAnswer<QFileDialog> dialog(chooseFile(lesson, QStringLiteral("KVD Files (*.kvd)")));
        pressCtrlS();
        // A lesson with a package is saved in place; an untitled one is asked for a name.
        QCOMPARE(dialog.count, packaged ? 0 : 1);
    }
    QVERIFY(!m_window->drawFacade()->isFileModified());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("lesson.kvd - KARVELO"));
    QVERIFY(fileBytes(lesson) != saved);
    m_window->slotNew();
    QVERIFY(m_window->openDocument(lesson, m_window));
    QCOMPARE(objectsOnPage(), strokes);
}

// A timed auto-save whose write fails (a folder where the page file goes stands for a full disk)
// is told once in a box; the page stays unsaved, and once a write succeeds the next failure is
// told again.
void ShellSavesTest::failedAutoSaveIsToldOnce()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *facade = m_window->drawFacade();
    drawOneStroke(QPoint(60, 60), QPoint(160, 120));
    const QString pageFile
        = facade->getDocPath() + QStringLiteral("/page%1.svg").arg(facade->getCurPage()->getPageId());
    const auto blockPageFile = [&] {
        QFile::remove(pageFile);
        QVERIFY(QDir().mkdir(pageFile));
    };
    // Writing the page on this thread waits for the worker's write, whose end the window then takes up.
    const auto writesEnded = [&] {
        facade->saveDocFile();
        QCoreApplication::processEvents();
    };
    g_failedWrites = 0;
    g_previousHandler = qInstallMessageHandler(countFailedWrites);
    const auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(g_previousHandler); });
    FailureNotices notices;

    blockPageFile();
    m_window->slotSaveFileFirer();
    QTRY_COMPARE(notices.texts.size(), 1);
    QCOMPARE(g_failedWrites, 1);
    QCOMPARE(notices.titles.constFirst(), QStringLiteral("KARVELO"));
    QVERIFY2(notices.texts.constFirst().contains(QLatin1String("page 1")), qPrintable(notices.texts.constFirst()));
    QVERIFY(facade->getCurPage()->isModify());
    QVERIFY(facade->isFileModified());

    // The next tick fails the same way: nothing more is shown.
    m_window->slotSaveFileFirer();
    QTRY_COMPARE(g_failedWrites, 2);
    writesEnded();
    QCOMPARE(notices.texts.size(), 1);

    // Room again: the next tick writes the page.
    QVERIFY(QDir().rmdir(pageFile));
    m_window->slotSaveFileFirer();
    QTRY_VERIFY(QFileInfo(pageFile).isFile());
    writesEnded();
    QCOMPARE(g_failedWrites, 2);
    QCOMPARE(notices.texts.size(), 1);

    // A failure after a success is told again.
    drawOneStroke(QPoint(60, 160), QPoint(160, 220));
    blockPageFile();
    m_window->slotSaveFileFirer();
    QTRY_COMPARE(notices.texts.size(), 2);
    QVERIFY(QDir().rmdir(pageFile));
}

// A page whose packed bytes are damaged cannot be carried by any save: the notice after the open
// says so instead of promising it is saved as it is, and a Save As names the page and fails
// without sending the teacher to another place, which would fail the same way.
void ShellSavesTest::unsavablePagesAreNamed()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    const QString copy = dir.filePath(QStringLiteral("copy.kvd"));
    IDrawFacade *facade = m_window->drawFacade();
    QVERIFY(facade->insertPage(1));
    QVERIFY(facade->insertPage(2));
    QVERIFY(facade->renamePage(2, QStringLiteral("A page long enough to be packed in more than a few bytes")));
    const QByteArray name = QStringLiteral("page%1.svg").arg(facade->getPageByIndex(2, false)->getPageId()).toUtf8();
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    // The first occurrence of the name is the entry's local header; its packed data follows the
    // header's extra field, whose length is stored just before the name.
    QByteArray bytes = fileBytes(lesson);
    const int at = bytes.indexOf(name);
    QVERIFY(at > 30);
    const int extra = quint8(bytes.at(at - 2)) | quint8(bytes.at(at - 1)) << 8;
    const int packed = quint8(bytes.at(at - 12)) | quint8(bytes.at(at - 11)) << 8;
    QVERIFY(packed > 20);
    const int data = at + name.size() + extra;
    for (int i = data + packed / 2; i < data + packed / 2 + 8; ++i)
        bytes[i] = char(bytes.at(i) ^ 0x5a);
    QFile damaged(lesson);
    QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(bytes) == bytes.size());
    damaged.close();

    QStringList notices;
    ModalAnswer<QMessageBox> notice([&](QMessageBox *box) {
        notices << box->text();
        box->buttons().constFirst()->click();
    });
    QVERIFY(m_window->openDocument(lesson, m_window));
    QTRY_COMPARE(notices.size(), 1);
    QCOMPARE(notices.constFirst(),
        QStringLiteral("Page 3 of this lesson cannot be read, neither here nor from the lesson file. It keeps its "
                       "place, but the lesson cannot be saved with it: delete it to save the others."));

    NamedBoxAnswer failures(QStringLiteral("saveFailedBox"));
    {
        ModalAnswer<QFileDialog> dialog(chooseFile(copy, QStringLiteral("KVD Files (*.kvd)")));
        m_window->slotSaveAs();
        QCOMPARE(dialog.count, 1);
    }
    QTRY_COMPARE(failures.texts.size(), 1);
    QCOMPARE(failures.texts.constFirst(),
        QStringLiteral("The document could not be saved to %1: page 3 cannot be read, neither here nor from the "
                       "lesson file, and the lesson is not saved without it.\nIt is still open; delete that page to "
                       "save the others. | ")
            .arg(QDir::toNativeSeparators(copy)));
    QVERIFY(!QFileInfo::exists(copy));
    QCOMPARE(fileBytes(lesson), bytes);
}

void ShellSavesTest::saveWithoutRoomSaysSo_data()
{
    // Pages are held back at the open for want of room; otherwise the open has room for every
    // page. Either way the working folder may fill up after the open.
    QTest::addColumn<bool>("heldBack");
    QTest::addColumn<bool>("fullAfterOpen");
    QTest::addColumn<QString>("copyName");
    QTest::addColumn<QString>("filter");
    // What the report says after naming the working folder; empty where the save is made beside
    // the file chosen, which has room.
    QTest::addColumn<QString>("why");
    // The save goes to a stick of its own: "read-only" or "full"; empty for the test's own folder.
    QTest::addColumn<QString>("stick");
    const QString pagesNotOpened = QStringLiteral(" for the pages not opened yet");
    newRow("pages held back, a package") << true << false << "copy.kvd"
                                         << "KVD Files (*.kvd)" << QString() << QString();
    newRow("pages held back, a PDF") << true << true << "copy.pdf"
                                     << "PDF Files (*.pdf)" << pagesNotOpened << QString();
    // The pages the save writes (here the first, with the stroke) are prepared in the working folder.
    newRow("no room for the changed pages")
        << false << true << "copy.kvd"
        << "KVD Files (*.kvd)" << QStringLiteral(", where the pages the save writes are prepared") << QString();
    // With pages held back the working folder has little room left, yet what failed is the target:
    // the box names the target's folder, not the working folder.
    const QString noFile = QStringLiteral("No file was written there.\nIt is still open; ");
    newRow("pages held back, a read-only stick")
        << true << false << "copy.kvd"
        << "KVD Files (*.kvd)"
        << QStringLiteral(": the folder %2 is on a disk that cannot be written. ") + noFile
            + QStringLiteral("save it in another place with \"Save As\".")
        << "read-only";
    newRow("pages held back, a full stick")
        << true << false << "copy.kvd"
        << "KVD Files (*.kvd)"
        << QStringLiteral(": there is not enough space on the disk of the folder %2 for the new file, which is "
                          "written there whole before it takes its name. ")
            + noFile + QStringLiteral("free some space there, or save it in another place with \"Save As\".")
        << "full";
}

// A working folder without room for the pages held back at the open: a package is saved whole all
// the same, those pages taken from the lesson file as they are. What needs every page in the
// working folder at once (a PDF) fails, and so does a save whose changed pages find no room there;
// the report says that the working folder lacks room instead of asking for another place.
void ShellSavesTest::saveWithoutRoomSaysSo()
{
    QFETCH(bool, heldBack);
    QFETCH(bool, fullAfterOpen);
    QFETCH(QString, copyName);
    QFETCH(QString, filter);
    QFETCH(QString, why);
    QFETCH(QString, stick);
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    const QString copy = dir.filePath(copyName);
    if (!SmallDisk::ownMounts())
        QSKIP("A small file system of the test's own needs root (a mount namespace and tmpfs).");
    // The working folders on a small file system of their own, from a window started on it.
    QVERIFY(closeGuestWindow(m_window));
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QVERIFY(QDir().mkpath(cache));
    const SmallDisk disk(cache, "size=4m,nr_inodes=20000,mode=0700");
    QVERIFY(disk.isMounted());
    newWindow();
    IDrawFacade *facade = m_window->drawFacade();
    for (int i = 1; i < 12; ++i) {
        QVERIFY(facade->insertPage(i));
        QVERIFY(facade->renamePage(i, QStringLiteral("Page %1 of a lesson too long for the room left").arg(i)));
    }
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY(m_window->openDocument(lesson, m_window));
    QVERIFY(facade->newFile(QSize(800, 600)) == 0);

    // The notices of pages held back, at the open and again when a save finds them still held back.
    QStringList notices;
    QTimer noticeAnswer;
    noticeAnswer.setInterval(20);
    connect(&noticeAnswer, &QTimer::timeout, this, [&notices] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->objectName() == QLatin1String("saveFailedBox"))
            return;
        notices << box->text();
        box->buttons().constFirst()->click();
    });
    noticeAnswer.start();
    if (heldBack) {
        // Room for the page list and the first page, far less than what the open keeps for edits.
        QVERIFY(disk.leaveFree(40));
        QVERIFY(m_window->openDocument(lesson, m_window));
        QTRY_COMPARE(notices.size(), 1);
        // It says what holds: the pages are saved from the lesson file; only printing or export needs the room.
        static const QRegularExpression told(QStringLiteral(
            "Pages [0-9, -]+ could not be opened: there is not enough space in .+\\. They stay in the lesson "
            "file and are opened when needed once there is room\\. Saves take them from the lesson file as they "
            "are; printing or exporting them needs that room\\."));
        QVERIFY2(told.match(notices.constFirst()).hasMatch(), qPrintable(notices.first()));
    } else {
        QVERIFY(m_window->openDocument(lesson, m_window));
        QTRY_COMPARE(facade->selectPageByIndex(11), 11);
        QCOMPARE(facade->selectPageByIndex(0), 0);
        drawOneStroke(QPoint(60, 60), QPoint(200, 120));
        QCOMPARE(notices, QStringList());
    }
    if (fullAfterOpen)
        QVERIFY(disk.leaveFree(0));
    NamedBoxAnswer failures(QStringLiteral("saveFailedBox"));
    if (!stick.isEmpty()) {
        const QString folder = dir.filePath(QStringLiteral("stick"));
        QVERIFY(QDir().mkpath(folder));
        const QString onStick = folder + QStringLiteral("/") + copyName;
        {
            const SmallDisk target(folder, "size=1m,mode=0700");
            QVERIFY(target.isMounted());
            QVERIFY(stick == QLatin1String("read-only") ? target.makeReadOnly() : target.fill());
            ModalAnswer<QFileDialog> dialog(chooseFile(onStick, filter));
            m_window->slotSaveAs();
            QCOMPARE(dialog.count, 1);
            QTRY_COMPARE(failures.texts.size(), 1);
            QCOMPARE(failures.texts.constFirst(),
                QStringLiteral("The document could not be saved to %1").arg(QDir::toNativeSeparators(onStick))
                    + why.arg(QDir::toNativeSeparators(folder)) + QStringLiteral(" | "));
            QVERIFY(!QFileInfo::exists(onStick));
        }
    }
    // Then another place with room takes the whole lesson.
    const qsizetype failedBefore = failures.texts.size();
    {
        ModalAnswer<QFileDialog> dialog(chooseFile(copy, filter));
        m_window->slotSaveAs();
        QCOMPARE(dialog.count, 1);
    }
    if (why.isEmpty() || !stick.isEmpty()) {
        QVERIFY(QFileInfo::exists(copy));
        QCOMPARE(failures.texts.size(), failedBefore);
        disk.dropFiller();
        QVERIFY(m_window->openDocument(copy, m_window));
        QTRY_COMPARE(facade->getPagesCount(), 12);
        QCOMPARE(facade->unsavablePages(), QList<int>());
        QVERIFY(closeGuestWindow(m_window));
        return;
    }
    QTRY_COMPARE(failures.texts.size(), 1);
    QCOMPARE(failures.texts.constFirst(),
        QStringLiteral("The document could not be saved to %1: there is not enough space in the working folder %2")
                .arg(QDir::toNativeSeparators(copy), QDir::toNativeSeparators(facade->getDocPath()))
            + why + QStringLiteral(".\nIt is still open; free some space there and save again. | "));
    QVERIFY(!QFileInfo::exists(copy));
    disk.dropFiller();
    {
        ModalAnswer<QFileDialog> dialog(chooseFile(copy, filter));
        m_window->slotSaveAs();
        QCOMPARE(dialog.count, 1);
    }
    QVERIFY(QFileInfo::exists(copy));
    QCOMPARE(failures.texts.size(), 1);
    QVERIFY(closeGuestWindow(m_window));
}

void ShellSavesTest::missingFilesAreNamed_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QString>("afterwards");
    newRow("Ctrl+S over the lesson") << false << "The file there is as it was.";
    newRow("Save As where no file was") << true << "No file was written there.";
}

// A save whose package would lack a file the lesson holds (here an attachment added since the
// lesson was opened, which cannot be read at that moment) leaves the file at the name as it was,
// or writes none where none was, and says which; it names the file it lacked; the next save
// carries it.
void ShellSavesTest::missingFilesAreNamed()
{
    QFETCH(bool, saveAs);
    QFETCH(QString, afterwards);
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    const QString notes = dir.filePath(QStringLiteral("notes <week 3> & more.txt"));
    IDrawFacade *facade = m_window->drawFacade();
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    const QByteArray saved = fileBytes(lesson);

    QVERIFY(m_window->openDocument(lesson, m_window));
    facade = m_window->drawFacade();
    // Only the working folder holds it: the save must read it there.
    QVERIFY(attachNewFile(facade, notes, "notes for the lesson"));
    drawOneStroke(QPoint(60, 60), QPoint(200, 120));
    NamedBoxAnswer failures(QStringLiteral("saveFailedBox"));
    const QString copy = dir.filePath(QStringLiteral("copy.kvd"));
    FailingOpen::failNext("/attachments/notes <week 3> & more.txt", EIO);
    if (saveAs) {
        ModalAnswer<QFileDialog> dialog(chooseFile(copy, QStringLiteral("KVD Files (*.kvd)")));
        m_window->slotSaveAs();
        QCOMPARE(dialog.count, 1);
    } else {
        pressCtrlS();
    }
    QTRY_COMPARE(failures.texts.size(), 1);
    QCOMPARE(failures.texts.constFirst(),
        QStringLiteral("The document could not be saved to %1: it would have lacked attachments/notes <week 3> & "
                       "more.txt. %2\nIt is still open. \"Save without them\" saves everything else and leaves "
                       "them out of this save only: the open lesson still names them, and a later save asks again. | ")
            .arg(QDir::toNativeSeparators(saveAs ? copy : lesson), afterwards));
    QVERIFY(FailingOpen::failed());
    QCOMPARE(fileBytes(lesson), saved);
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(facade->isFileModified());

    pressCtrlS();
    QTRY_VERIFY(!facade->isFileModified());
    QCOMPARE(failures.texts.size(), 1);
    // Zip entries name themselves as they are.
    QVERIFY(fileBytes(lesson).contains("attachments/notes <week 3> & more.txt"));
}

void ShellSavesTest::ownLessonFileIsWrittenAsItIs_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("way"); // "Ctrl+S", or "New" for the question that guards changes
    // The answer to the question before a read-only lesson is replaced; No: none is asked.
    QTest::addColumn<int>("answer");
    newRow("through a link") << true << 0640 << "Ctrl+S" << int(QMessageBox::NoButton);
    newRow("read-only, replaced on the teacher's word") << false << 0444 << "Ctrl+S" << int(QMessageBox::Yes);
    newRow("read-only, kept") << false << 0444 << "Ctrl+S" << int(QMessageBox::No);
    // No is the default: Enter keeps the file.
    newRow("read-only, kept at Enter") << false << 0444 << "Ctrl+S" << int(PressEnter);
    newRow("read-only through a link, kept") << true << 0440 << "Ctrl+S" << int(QMessageBox::No);
    newRow("read-only, kept at New") << false << 0444 << "New" << int(QMessageBox::No);
}

// Ctrl+S writes the lesson file that was opened: through a link (lessons/L.kvd ->
// ../shared/real.kvd) the file it leads to, which keeps its mode, and the link stays. A lesson its
// mode makes read-only is replaced only on the teacher's word; without it nothing is written, the
// lesson stays open and unsaved, and nothing that guards changes lets it go.
void ShellSavesTest::ownLessonFileIsWrittenAsItIs()
{
    QFETCH(bool, throughLink);
    QFETCH(int, mode);
    QFETCH(QString, way);
    QFETCH(int, answer);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("shared"))));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("lessons"))));
    const QString real = dir.filePath(QStringLiteral("shared/real.kvd"));
    const QString opened = throughLink ? dir.filePath(QStringLiteral("lessons/L.kvd")) : real;
    IDrawFacade *facade = m_window->drawFacade();
    QCOMPARE(facade->saveFile(real, true, nullptr), 0);
    QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode_t(mode)), 0);
    if (throughLink)
        QVERIFY(QFile::link(QStringLiteral("../shared/real.kvd"), opened));
    const QByteArray saved = fileBytes(real);

    QVERIFY(m_window->openDocument(opened, m_window));
    drawOneStroke(QPoint(60, 60), QPoint(200, 120));
    Questions questions({{QStringLiteral("readOnlyQuestion"), QMessageBox::StandardButton(answer)},
        {QStringLiteral("modifiedQuestion"), QMessageBox::Save}});
    SaveFailures failures;
    if (way == QLatin1String("New"))
        m_window->slotNew();
    else
        pressCtrlS();
    const bool asked = answer != QMessageBox::NoButton;
    const bool written = answer != QMessageBox::No && answer != PressEnter;
    QStringList expected;
    if (way == QLatin1String("New"))
        expected << QStringLiteral("modifiedQuestion");
    if (asked)
        expected << QStringLiteral("readOnlyQuestion");
    QTRY_COMPARE(questions.asked, expected);
    if (asked)
        QCOMPARE(
            questions.texts.constLast(), QFileInfo(opened).fileName() + " is read-only.\nDo you want to replace it?");
    QTRY_COMPARE(facade->isFileModified(), !written);
    QCOMPARE(failures.count, 0);
    QCOMPARE(fileBytes(real) == saved, !written);
    QCOMPARE(modeOf(real), mode);
    QCOMPARE(QFileInfo(opened).isSymLink(), throughLink);
    QCOMPARE(facade->getFilePathName(), opened);
    QCOMPARE(m_window->windowTitle(), QFileInfo(opened).fileName() + " - KARVELO");
    QCOMPARE(
        QDir(dir.filePath(QStringLiteral("shared"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({QStringLiteral("real.kvd")}));
    if (!written)
        return;
    m_window->slotNew();
    QVERIFY(m_window->openDocument(real, m_window));
    QCOMPARE(objectsOnPage(), 1);
}

// Save As into a hand-in folder whose flush fails once after the rename: the lesson is whole in
// place, so the save is told as saved (a warning is all), the lesson takes its new name, and the
// working folder's record names the new file, so that a restore does not take the teacher's own
// save for a change.
void ShellSavesTest::savedFileIsToldAsSavedWhenItsFolderCannotBeFlushed()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("hand-in"))));
    const QString lesson = dir.filePath(QStringLiteral("hand-in/lesson.kvd"));
    drawOneStroke(QPoint(60, 60), QPoint(200, 120));
    SaveFailures failures;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot flush the folder .*hand-in: .*")));
    {
        ModalAnswer<QFileDialog> dialog([&](QFileDialog *d) {
            std::strcpy(g_failFolderFlushTail, "/hand-in");
            chooseFile(lesson, QStringLiteral("KVD Files (*.kvd)"))(d);
        });
        m_window->slotSaveAs();
        QCOMPARE(dialog.count, 1);
    }
    QCOMPARE(g_failFolderFlushTail[0], '\0');
    QCOMPARE(failures.count, 0);
    QVERIFY(!m_window->drawFacade()->isFileModified());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("lesson.kvd - KARVELO"));
    QVERIFY(fileBytes(m_window->drawFacade()->getDocPath() + QStringLiteral("/.lesson"))
                .endsWith(QFile::encodeName(lesson)));
    m_window->slotNew();
    QVERIFY(m_window->openDocument(lesson, m_window));
    QCOMPARE(objectsOnPage(), 1);
}

// A file the save cannot carry does not keep the lesson from being saved: the box that names it
// offers to save without it, and that save keeps everything else and no longer lists it.
void ShellSavesTest::savedWithoutWhatCannotBeCarried()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.kvd"));
    IDrawFacade *facade = m_window->drawFacade();
    for (const char *name : {"notes.txt", "plan.txt"})
        QVERIFY(attachNewFile(facade, dir.filePath(QString::fromLatin1(name)), name));
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY(m_window->openDocument(lesson, m_window));
    drawOneStroke(QPoint(60, 60), QPoint(200, 120));
    // Something planted a link where the lesson's attachment was.
    const QString attachment = facade->getDocPath() + QStringLiteral("/attachments/notes.txt");
    QVERIFY(QFile::remove(attachment));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("plan.txt")), attachment));

    QStringList texts;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, &answer, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->objectName() != QLatin1String("saveFailedBox"))
            return;
        texts << box->text();
        auto *without = box->findChild<QAbstractButton *>(QStringLiteral("saveWithoutButton"));
        (without ? without : box->buttons().constFirst())->click();
    });
    answer.start();
    pressCtrlS();
    QTRY_VERIFY(!facade->isFileModified());
    QCOMPARE(texts.size(), 1);
    QVERIFY(texts.constFirst().contains(QStringLiteral("it would have lacked attachments/notes.txt.")));
    QVERIFY(!fileBytes(lesson).contains("attachments/notes.txt"));
    QVERIFY(fileBytes(lesson).contains("attachments/plan.txt"));
    // The open lesson still names the file: a later save asks again, as the box said.
    drawOneStroke(QPoint(80, 80), QPoint(220, 140));
    pressCtrlS();
    QTRY_VERIFY(!facade->isFileModified());
    QCOMPARE(texts.size(), 2);
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellSavesTest>(argc, argv, {"pdf"});
}

#include "tst_shellsaves.moc"
