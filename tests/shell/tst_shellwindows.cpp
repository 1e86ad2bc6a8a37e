// Two windows of one user, each a process of its own sharing the settings and the working root:
// one's close or start never takes the other's crash copy, nor a temporary the other uses.
#include "guestwindow.h"
#include "iautosaveoptions.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "ioptionsmgr.h"
#include "mainwindow.h"
#include "markedtemporary.h"
#include "qform.h"
#include "rowshard.h"
#include "shelltesthelpers.h"
#include "temproot.h"

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUdpSocket>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Every child is a whole sanitized program start: the rows are spread over the shards.
RowShard &shard()
{
    static RowShard rows;
    return rows;
}

void tell(const QString &key, const QString &value)
{
    printf("%s=%s\n", qPrintable(key), qPrintable(value));
    fflush(stdout);
}

// A temporary as the program's exports make one in the working root, held while in use.
struct HeldTemporary
{
    QString path;
    std::unique_ptr<MarkedTemporary::FolderHold> folder;
    std::unique_ptr<QTemporaryFile> file;
};

// The child: starts as the guest with auto-save on, answers the restore offer with the button
// named answer, tells what it was offered and its working folder, then does what stdin says.
int runChild(const QString &answer)
{
    // The test starts one window after the other is ready: when the port is held, this window
    // tells so in a box of its own, which would take a stroke sent meanwhile.
    bool portHeld = false;
    {
        QUdpSocket probe;
        portHeld = !probe.bind(QHostAddress::LocalHost, 4444);
    }
    MainWindow window;
    if (!window.init())
        return 2;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_ignore_object(window.drawFacade());
#endif
    if (window.drawFacade()->load(QStringLiteral("Guest"), QString()) != 0)
        return 3;
    IAutoSaveOptions *autoSave = window.drawFacade()->getOptionsMgr()->getAutoSaveOptions();
    autoSave->setAutoSaveMode(2);
    autoSave->setAutoSaveInterval(5);
    autoSave->save();
    bool offered = false;
    bool portTold = false;
    QTimer answers;
    answers.setInterval(20);
    QObject::connect(&answers, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // The second window is told that the first holds the command port: taken note of.
        if (box->objectName() != QLatin1String("restoreQuestion")) {
            portTold = true;
            box->accept();
            return;
        }
        offered = true;
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *button : buttons)
            if (button->text() == answer)
                button->click();
    });
    answers.start();
    window.userLoaded();
    window.slotToWindowMode();
    // Strokes reach a page that is shown.
    if (!QTest::qWaitFor([&window] { return window.form()->isVisible(); }, 20000)
        || !QTest::qWaitForWindowExposed(window.form()->window()))
        qWarning("The page is not shown.");
    if (portHeld && !QTest::qWaitFor([&portTold] { return portTold; }, 20000))
        qWarning("The held port was not told.");
    IDrawPage *page = window.drawFacade()->getCurPage();
    tell(QStringLiteral("offered"), offered ? QStringLiteral("1") : QStringLiteral("0"));
    tell(QStringLiteral("objects"), QString::number(page ? page->getGraphicsCount() : -1));
    tell(QStringLiteral("ready"), window.drawFacade()->getDocPath());

    int strokes = 0;
    std::vector<HeldTemporary> held;
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[256];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(bytes, int(got));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QStringList words = QString::fromUtf8(pending.left(end)).split(QLatin1Char(' '));
            pending.remove(0, end + 1);
            const QString command = words.value(0);
            if (command == QLatin1String("stroke")) {
                window.slotNormalPen1();
                drawStroke(window.form(), QPoint(40, 40 + 60 * strokes), QPoint(200, 60 + 60 * strokes));
                ++strokes;
            } else if (command == QLatin1String("timer")) {
                // The page is written by a worker: done once it is in the folder.
                const QString file = window.drawFacade()->getDocPath()
                    + QStringLiteral("/page%1.svg").arg(window.drawFacade()->getCurPage()->getPageId());
                const QByteArray before = fileBytes(file);
                QMetaObject::invokeMethod(window.autoSaveTimer(), "timeout");
                if (!QTest::qWaitFor([&] { return fileBytes(file) != before; }, 20000))
                    qWarning("The timer wrote nothing.");
            } else if (command == QLatin1String("hold")) {
                // words: hold PREFIX [file]: a folder PREFIX-XXXXXX, or a file PREFIX-XXXXXX.pdf.
                HeldTemporary temporary;
                if (words.value(2) == QLatin1String("file")) {
                    temporary.file = std::make_unique<QTemporaryFile>(
                        karveloTempRoot() + words.value(1) + QStringLiteral("XXXXXX.pdf"));
                    temporary.file->setAutoRemove(false);
                    if (temporary.file->open() && MarkedTemporary::holdOwn(temporary.file->handle()))
                        temporary.path = temporary.file->fileName();
                    temporary.file->write("%PDF-1.4\n");
                    temporary.file->flush();
                } else {
                    QTemporaryDir folder(karveloTempRoot() + words.value(1) + QStringLiteral("XXXXXX"));
                    folder.setAutoRemove(false);
                    temporary.folder = std::make_unique<MarkedTemporary::FolderHold>(folder.path());
                    QFile part(folder.filePath(QStringLiteral("part")));
                    if (temporary.folder->isHeld() && part.open(QIODevice::WriteOnly) && part.write("x") == 1)
                        temporary.path = folder.path();
                }
                tell(QStringLiteral("held"), temporary.path);
                held.push_back(std::move(temporary));
            } else if (command == QLatin1String("release")) {
                held.clear();
            } else if (command == QLatin1String("close")) {
                held.clear();
                window.drawFacade()->setFileModified(false);
                window.close();
                tell(QStringLiteral("done"), command);
                QCoreApplication::exit(0);
                return;
            }
            tell(QStringLiteral("done"), command);
        }
    });
    return QApplication::exec();
}

// A child window under the test's control.
class Window
{
public:
    explicit Window(const QString &answer)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), answer});
    }
    ~Window()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(20000);
        }
    }
    // Waits for the line key=...; false when the child ended or took too long.
    bool waitFor(const QString &key, const QString &value = QString())
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                const int eq = line.indexOf(QLatin1Char('='));
                if (eq <= 0)
                    continue;
                const QString k = line.left(eq);
                const QString v = line.mid(eq + 1);
                values.insert(k, v);
                if (k == QLatin1String("held"))
                    held.append(v);
                if (k == key && (value.isEmpty() || v == value))
                    return true;
            }
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(100);
        }
        return false;
    }
    bool command(const QString &line)
    {
        m_process.write(line.toUtf8() + '\n');
        const bool done = waitFor(QStringLiteral("done"), line.section(QLatin1Char(' '), 0, 0));
        if (line == QLatin1String("close"))
            m_process.waitForFinished(20000);
        return done;
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(20000);
    }
    QMap<QString, QString> values;
    QStringList held;

private:
    QProcess m_process;
};

// What a later start is offered: Restore taken, the window closed cleanly. -1: nothing offered.
int nextStartRestores()
{
    Window next(QStringLiteral("Restore"));
    if (!next.waitFor(QStringLiteral("ready")))
        return -2;
    const int objects = next.values.value(QStringLiteral("offered")) == QLatin1String("1")
        ? next.values.value(QStringLiteral("objects")).toInt()
        : -1;
    next.command(QStringLiteral("close"));
    return objects;
}

} // namespace

class ShellWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void crashCopyOutlivesTheOtherWindow_data();
    void crashCopyOutlivesTheOtherWindow();
    void heldTemporariesOutliveTheOtherClose();
};

// Each row starts from an empty working root; records naming what is gone are dropped at the start.
void ShellWindowsTest::init()
{
    const QString root = karveloTempRoot();
    const QStringList entries = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        PathGuard::removeTreeInside(root, root + entry);
}

void ShellWindowsTest::crashCopyOutlivesTheOtherWindow_data()
{
    // steps: WINDOW:what, in order; A and B each a process. "start" answers no offer.
    // offers: the objects each later start is offered back (Restore, clean close), in order;
    // then a start that is offered nothing.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("offers");
    const auto row = [](const char *name, const char *steps, QList<int> offers) {
        if (shard().take())
            QTest::newRow(name) << QString::fromLatin1(steps) << offers;
    };
    row("B, then A; A killed; B closed", "B:start A:start A:stroke A:timer A:kill B:close", {1});
    row("B, then A; B closed; A killed", "B:start A:start A:stroke A:timer B:close A:kill", {1});
    row("A, then B; A killed; B closed", "A:start B:start A:stroke A:timer A:kill B:close", {1});
    row("both killed", "A:start B:start A:stroke A:timer B:stroke B:stroke B:timer A:kill B:kill", {2, 1});
    row("both closed", "B:start A:start A:stroke A:timer A:close B:close", {});
}

void ShellWindowsTest::crashCopyOutlivesTheOtherWindow()
{
    QFETCH(QString, steps);
    QFETCH(QList<int>, offers);
    std::map<QString, std::unique_ptr<Window>> windows;
    QMap<QString, QString> folders;
    const QStringList list = steps.split(QLatin1Char(' '));
    for (const QString &step : list) {
        const QString name = step.section(QLatin1Char(':'), 0, 0);
        const QString what = step.section(QLatin1Char(':'), 1);
        if (what == QLatin1String("start")) {
            // Should it be offered something, it declines (and the row fails).
            windows[name] = std::make_unique<Window>(QStringLiteral("Cancel"));
            QVERIFY2(windows[name]->waitFor(QStringLiteral("ready")), qPrintable(step));
            QCOMPARE(windows[name]->values.value(QStringLiteral("offered")), QStringLiteral("0"));
            folders.insert(name, windows[name]->values.value(QStringLiteral("ready")));
        } else if (what == QLatin1String("kill")) {
            windows[name]->kill();
        } else {
            QVERIFY2(windows[name]->command(what), qPrintable(step));
        }
    }
    windows.clear();
    for (const int objects : std::as_const(offers))
        QCOMPARE(nextStartRestores(), objects);
    QCOMPARE(nextStartRestores(), -1);
}

void ShellWindowsTest::heldTemporariesOutliveTheOtherClose()
{
    if (!shard().take())
        QSKIP("another shard's");
    const QStringList commands {QStringLiteral("hold flood-"), QStringLiteral("hold resitem-"),
        QStringLiteral("hold gallery-preview-"), QStringLiteral("hold gallery-export-"),
        QStringLiteral("hold mkResitem-"), QStringLiteral("hold GalleryTemp-"), QStringLiteral("hold print- file")};
    Window a(QStringLiteral("Cancel"));
    QVERIFY(a.waitFor(QStringLiteral("ready")));
    Window b(QStringLiteral("Cancel"));
    QVERIFY(b.waitFor(QStringLiteral("ready")));
    for (const QString &command : std::as_const(commands))
        QVERIFY(a.command(command));
    QCOMPARE(a.held.size(), commands.size());
    for (const QString &path : std::as_const(a.held))
        QVERIFY2(!path.isEmpty(), "a temporary could not be made and held");
    QVERIFY(b.command(QStringLiteral("close")));
    for (const QString &path : std::as_const(a.held))
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    // Let go (as a killed export would): the next close takes them.
    QVERIFY(a.command(QStringLiteral("release")));
    Window c(QStringLiteral("Cancel"));
    QVERIFY(c.waitFor(QStringLiteral("ready")));
    QVERIFY(c.command(QStringLiteral("close")));
    for (const QString &path : std::as_const(a.held))
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    QVERIFY(a.command(QStringLiteral("close")));
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0) {
        QApplication app(argc, argv);
        Q_INIT_RESOURCE(shell);
        return runChild(QString::fromLocal8Bit(argv[2]));
    }
    return runWindowTest<ShellWindowsTest>(argc, argv);
}

#include "tst_shellwindows.moc"
