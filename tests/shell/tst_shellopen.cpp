// Files that cannot be opened, from the main window with the real drawing core: through File >
// Open, a hand-over on the command port and a document named at start-up, each failure names
// the file and says why, and the teacher never faces an empty page that passes for the lesson.
#include "guestwindow.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "mainwindow.h"
#include "qform.h"
#include "rowshard.h"
#include "shelltesthelpers.h"
#include "zipfolder.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kDamaged = QStringLiteral("Saved file is corrupted, please choose other files!");
const QString kMissing = QStringLiteral("The document could not be opened: there is no such file.");
const QString kUnreadable
    = QStringLiteral("The document could not be opened: its name, or the name of a folder on its way, holds bytes "
                     "that are not UTF-8 text and cannot be read.\nRename it, then open it again.");

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bytes of the file at the name bytes, which the system takes as they are.
QByteArray rawFileBytes(const QByteArray &name)
{
    FILE *stream = std::fopen(name.constData(), "rb");
    if (!stream)
        return QByteArray();
    QFile file;
    const QByteArray bytes = file.open(stream, QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    std::fclose(stream);
    return bytes;
}

bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(path, target))
            return false;
    }
    return true;
}

// What a teacher answers: the save question with "Open without Saving", the open dialog with a
// typed name and Return, and any other box with OK, its words kept.
class Teacher : public QObject
{
public:
    explicit Teacher(const QString &typed) : m_typed(typed)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start();
    }
    int questions = 0;
    int dialogs = 0;
    QStringList boxes; // object name, text and the line below it, one entry a box
    QStringList boxObjects; // their object names

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_answered)
            return;
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            ++dialogs;
            m_answered = dialog;
            QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setFocus();
            name->setText(m_typed);
            QTest::keyClick(name, Qt::Key_Return);
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        m_answered = box;
        if (box->objectName() == QLatin1String("modifiedQuestion")) {
            ++questions;
            box->button(QMessageBox::Discard)->click();
            return;
        }
        boxObjects << box->objectName();
        boxes << box->windowTitle() + " | " + box->text() + " | " + box->informativeText();
        box->buttons().constFirst()->click();
    }

    QString m_typed;
    QTimer m_timer;
    QPointer<QWidget> m_answered;
};

} // namespace

class ShellOpenTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void failedOpenIsNamed_data();
    void failedOpenIsNamed();

private:
    void newWindow();
    int objectsOnPage() const
    {
        IDrawPage *page = m_window->drawFacade()->getCurPage();
        return page ? page->getGraphicsCount() : -1;
    }
    // The named file, made as the row says; the lesson the window shows is dir/lesson.kvd.
    bool makeFile(const QString &kind, const QString &path);
    // The name of a good lesson's copy whose name is not UTF-8.
    QByteArray unreadableName() const { return QFile::encodeName(m_dir.path()) + "/lesson \xff\xfe.kvd"; }
    // A folder whose name is not UTF-8 (a stick written elsewhere), and a good lesson in it by a good name.
    QByteArray unreadableFolder() const { return QFile::encodeName(m_dir.path()) + "/stick \xff\xfe"; }
    QByteArray lessonInUnreadableFolder() const { return unreadableFolder() + "/lesson.kvd"; }
    // The bytes of the lesson whose name (or folder) the row makes unreadable.
    QByteArray unreadableLesson(const QString &kind) const
    {
        return kind == QLatin1String("folder not UTF-8") ? lessonInUnreadableFolder() : unreadableName();
    }
    // Waits until the teacher has answered count boxes. A box that never comes fails in a second
    // or two once the window is idle (no datagram waiting, no dialog up, the lock free), not at
    // the end of a long time-out that would leave the later rows unrun.
    bool waitForBoxes(const Teacher &teacher, int count);

    MainWindow *m_window = nullptr;
    QTemporaryDir m_dir;
};

void ShellOpenTest::newWindow()
{
    delete m_window;
    m_window = newGuestWindow();
    QVERIFY(m_window);
    m_window->slotToWindowMode();
    QTRY_VERIFY(m_window->form()->isVisible());
}

void ShellOpenTest::init()
{
    newWindow();
}

void ShellOpenTest::cleanup()
{
    closeGuestWindow(m_window);
    // The temporary folder cannot remove what it cannot name.
    std::remove(unreadableName().constData());
    std::remove(lessonInUnreadableFolder().constData());
    ::rmdir(unreadableFolder().constData());
}

bool ShellOpenTest::makeFile(const QString &kind, const QString &path)
{
    if (kind == QLatin1String("missing"))
        return true;
    if (kind == QLatin1String("not a zip"))
        return writeBytes(path, "not a zip\n");
    if (kind == QLatin1String("empty"))
        return writeBytes(path, QByteArray());
    const QString folder = m_dir.filePath(QStringLiteral("entries-") + QFileInfo(path).completeBaseName());
    if (kind == QLatin1String("no page list")) {
        return QDir().mkpath(folder) && writeBytes(folder + "/page0.svg", "<svg/>")
            && writeBytes(folder + "/readme.txt", "a zip, but no lesson") && zipFolder(folder, path);
    }
    IDrawFacade *facade = m_window->drawFacade();
    if (kind == QLatin1String("name not UTF-8")) {
        const QString good = m_dir.filePath(QStringLiteral("good.kvd"));
        return facade->saveFile(good, true, nullptr) == 0
            && std::rename(QFile::encodeName(good).constData(), unreadableName().constData()) == 0
            && facade->newFile(QSize(-1, -1)) == 0;
    }
    if (kind == QLatin1String("folder not UTF-8")) {
        const QString good = m_dir.filePath(QStringLiteral("good.kvd"));
        return facade->saveFile(good, true, nullptr) == 0 && ::mkdir(unreadableFolder().constData(), 0755) == 0
            && std::rename(QFile::encodeName(good).constData(), lessonInUnreadableFolder().constData()) == 0
            && facade->newFile(QSize(-1, -1)) == 0;
    }
    // A lesson of two pages whose page files are spoiled, every one or the second.
    if (!facade->insertPage(1) || facade->getPagesCount() != 2
        || facade->saveFile(m_dir.filePath(QStringLiteral("two-pages.kvd")), true, nullptr) != 0
        || !copyFolder(facade->getDocPath(), folder))
        return false;
    QStringList pages = QDir(folder).entryList({QStringLiteral("page*.svg")}, QDir::Files);
    if (pages.size() != 2)
        return false;
    if (kind == QLatin1String("second page unreadable"))
        pages = {QStringLiteral("page%1.svg").arg(facade->getPageByIndex(1, false)->getPageId())};
    for (const QString &page : std::as_const(pages))
        if (!writeBytes(folder + '/' + page, "<svg this is not"))
            return false;
    return zipFolder(folder, path) && facade->newFile(QSize(-1, -1)) == 0;
}

bool ShellOpenTest::waitForBoxes(const Teacher &teacher, int count)
{
    // Long enough for what the open defers to the event loop (the notice of an open that has
    // returned) on a busy machine, short beside the time-out of a busy open.
    constexpr int kIdleMs = 1500;
    const QDeadlineTimer deadline(60000);
    QElapsedTimer idle;
    const QList<QUdpSocket *> ports = m_window->findChildren<QUdpSocket *>();
    while (teacher.boxes.size() < count && !deadline.hasExpired()) {
        bool busy = QApplication::activeModalWidget() || m_window->isHardToolBarLocked();
        for (QUdpSocket *port : ports)
            busy = busy || port->hasPendingDatagrams();
        if (busy)
            idle.invalidate();
        else if (!idle.isValid())
            idle.start();
        else if (idle.hasExpired(kIdleMs))
            break;
        QTest::qWait(20);
    }
    return teacher.boxes.size() >= count;
}

void ShellOpenTest::failedOpenIsNamed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("way");
    // Every row starts a window: the rows are spread over the shards.
    static RowShard shard;
    const QStringList ways {"File > Open", "hand-over", "command line"};
    const QStringList kinds {
        "not a zip", "empty", "no page list", "every page unreadable", "missing", "name not UTF-8", "folder not UTF-8"};
    for (const QString &kind : kinds)
        for (const QString &way : ways)
            if (shard.take())
                QTest::newRow(qPrintable(kind + ", " + way)) << kind << way;
    // Not a failure: a lesson that opens with a damaged page.
    for (const QString &way : {QStringLiteral("File > Open"), QStringLiteral("hand-over")})
        if (shard.take())
            QTest::newRow(qPrintable("second page unreadable, " + way)) << "second page unreadable" << way;
}

// The lesson is saved and then drawn on, and the teacher opens another file without saving it
// (at start-up the window holds a new document). A file that is not there is named and the lesson
// stays, changes and all; a damaged one is named with the program's words and a plain new
// untitled document follows, titled so; a lesson with one damaged page opens and names the page.
// A lesson whose name, or the name of a folder on its way, the program cannot read is there: the
// box says so, and what to do. The file itself is never touched.
void ShellOpenTest::failedOpenIsNamed()
{
    QFETCH(QString, kind);
    QFETCH(QString, way);
    IDrawFacade *facade = m_window->drawFacade();
    const bool atStart = way == QLatin1String("command line");
    const bool unreadable = kind == QLatin1String("name not UTF-8") || kind == QLatin1String("folder not UTF-8");
    const QByteArray rawName = unreadableLesson(kind);
    // Not there by the name the program has: the name it reads has the bytes it cannot read replaced.
    const bool missing = kind == QLatin1String("missing") || unreadable;
    const bool opens = kind == QLatin1String("second page unreadable");
    // A mistyped name, as "lessn.kvd" for "lesson.kvd".
    const QString path = unreadable ? QFile::decodeName(rawName)
                                    : m_dir.filePath(QStringLiteral("lessn %1.kvd").arg(QTest::currentDataTag()));
    QVERIFY(makeFile(kind, path));
    const QByteArray lessonThere = rawFileBytes(rawName);
    QVERIFY(!unreadable || lessonThere.startsWith("PK"));
    QCOMPARE(QFileInfo::exists(path), !missing);
    const QByteArray bytes = fileBytes(path);

    const QString lesson = m_dir.filePath(QStringLiteral("lesson.kvd"));
    if (!atStart) {
        m_window->slotNormalPen1();
        drawStroke(m_window->form(), QPoint(60, 60), QPoint(160, 120));
        QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
        QVERIFY(m_window->openDocument(lesson, m_window));
        m_window->slotNormalPen1();
        drawStroke(m_window->form(), QPoint(200, 200), QPoint(300, 260));
        QVERIFY(facade->isFileModified());
        QCOMPARE(objectsOnPage(), 2);
    }
    const QString titleBefore = m_window->windowTitle();
    QCOMPARE(titleBefore, atStart ? QStringLiteral("Untitle - KARVELO") : QStringLiteral("lesson.kvd - KARVELO"));

    Teacher teacher(path);
    if (way == QLatin1String("File > Open")) {
        m_window->slotOpen();
    } else if (way == QLatin1String("hand-over")) {
        QUdpSocket socket;
        // The bytes of the name, as a second start sends them.
        const QByteArray payload = unreadable ? rawName : QFile::encodeName(path);
        QCOMPARE(socket.writeDatagram(payload, QHostAddress::LocalHost, 4444), qint64(payload.size()));
    } else {
        m_window->openStartDocument(path);
    }
    QVERIFY2(waitForBoxes(teacher, 1), "no box named the file");
    QCOMPARE(teacher.boxes.size(), 1);
    QTRY_VERIFY(!m_window->isHardToolBarLocked());

    QCOMPARE(teacher.dialogs, way == QLatin1String("File > Open") ? 1 : 0);
    // The save question guards the lesson before anything is opened; a handed-over name that is
    // not there is refused before it is asked.
    const bool asked = !atStart && !(missing && way == QLatin1String("hand-over"));
    QCOMPARE(teacher.questions, asked ? 1 : 0);
    const QString shown = QDir::toNativeSeparators(path);
    if (opens) {
        QCOMPARE(teacher.boxObjects, QStringList {QString()});
        QVERIFY2(teacher.boxes.constFirst().startsWith("KARVELO | Page 2 of this lesson cannot be read."),
            qPrintable(teacher.boxes.constFirst()));
        QCOMPARE(facade->getFilePathName(), path);
        QCOMPARE(facade->getPagesCount(), 2);
        QCOMPARE(m_window->windowTitle(), QFileInfo(path).fileName() + " - KARVELO");
    } else if (missing) {
        QCOMPARE(teacher.boxObjects, QStringList {unreadable ? "unreadableNameBox" : "missingDocumentBox"});
        QCOMPARE(teacher.boxes, QStringList {"KARVELO | " + (unreadable ? kUnreadable : kMissing) + " | " + shown});
        // Nothing was let go: the lesson, its changes and its name.
        QCOMPARE(m_window->windowTitle(), titleBefore);
        QCOMPARE(facade->isFileModified(), !atStart);
        QCOMPARE(facade->getFilePathName(), atStart ? QString() : lesson);
        QCOMPARE(objectsOnPage(), atStart ? 0 : 2);
    } else {
        QCOMPARE(teacher.boxObjects, QStringList {"damagedFileBox"});
        QCOMPARE(teacher.boxes, QStringList {"KARVELO | " + kDamaged + " | " + shown});
        // A new document, plainly so: no name, no change, one empty page.
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Untitle - KARVELO"));
        QVERIFY(facade->isFileUntitle());
        QVERIFY(!facade->isFileModified());
        QCOMPARE(facade->getPagesCount(), 1);
        QCOMPARE(objectsOnPage(), 0);
    }
    QCOMPARE(QFileInfo::exists(path), !missing);
    QCOMPARE(fileBytes(path), bytes);
    QCOMPARE(rawFileBytes(rawName), lessonThere);
    // The window goes on: the page takes a stroke.
    m_window->slotNormalPen1();
    const int before = objectsOnPage();
    drawStroke(m_window->form(), QPoint(80, 300), QPoint(180, 340));
    QCOMPARE(objectsOnPage(), before + 1);
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellOpenTest>(argc, argv);
}

#include "tst_shellopen.moc"
