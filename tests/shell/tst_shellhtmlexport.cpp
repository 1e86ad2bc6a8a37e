// The HTML export from the main window with the real drawing core: what is already at the page's
// name and at its picture folder's name, the question, and failures on the way.
#include "exportscript.h"
#include "guestwindow.h"
#include "htmlexportsteps.h"
#include "idrawfacade.h"
#include "mainwindow.h"
#include "markedtemporary.h"
#include "pathguard.h"
#include "shelltesthelpers.h"
#include "smalldisk.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace {

const QString kFailed = QStringLiteral("The pages could not be exported!");

QString replaceQuestion(const QString &name)
{
    return name + QStringLiteral(" already exists.\nDo you want to replace it?");
}

QString foreignFolder(const QString &name)
{
    return QStringLiteral("The folder %1 holds other files than the pictures of an earlier export, and these must not "
                          "be lost.\nPlease choose another name to export your html files!")
        .arg(name);
}

QString inTheWay(const QString &name)
{
    return QStringLiteral(
        "%1 is already there and cannot be replaced by the export.\nPlease choose another name to export your html "
        "files!")
        .arg(name);
}

// Every entry below folder, links not followed: a file by its bytes, a link by where it points.
QMap<QString, QByteArray> treeState(const QString &folder)
{
    QMap<QString, QByteArray> state;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString name = path.mid(folder.size() + 1);
        if (info.isSymLink())
            state.insert(name, "link to " + QFile::encodeName(info.symLinkTarget()));
        else if (info.isDir())
            state.insert(name, "folder");
        else
            state.insert(name, fileBytes(path));
    }
    return state;
}

// Makes what a row lists below folder: "name=bytes" a file, "name/" a folder, "name->target" a link.
bool makeEntries(const QString &folder, const QStringList &entries)
{
    for (const QString &entry : entries) {
        const QString path = folder + QLatin1Char('/') + entry.section(QRegularExpression("->|="), 0, 0);
        if (entry.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(path))
                return false;
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        if (entry.contains(QLatin1String("->"))) {
            if (!QFile::link(entry.section(QLatin1String("->"), 1), path))
                return false;
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(entry.section(QLatin1Char('='), 1).toUtf8()) < 0)
            return false;
    }
    return true;
}

QStringList stagingLeft(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".karvelo-export-*")}, QDir::AllEntries | QDir::Hidden);
}

// Whether folder holds a whole one-page export named base, and nothing else of that name.
bool isNewExport(const QString &folder, const QString &base, QString *why)
{
    const QFileInfo page(folder + QLatin1Char('/') + base + QStringLiteral(".html"));
    const QString text = QString::fromUtf8(fileBytes(page.filePath()));
    if (!page.isFile() || page.isSymLink() || !text.startsWith(QLatin1String("<html>"))
        || !text.contains(base + QStringLiteral(".files/image0.png"))) {
        *why = QStringLiteral("no new page: ") + text.left(40);
        return false;
    }
    const QString pictures = folder + QLatin1Char('/') + base + QStringLiteral(".files");
    const QStringList entries = QDir(pictures).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (entries != QStringList {QStringLiteral("image0.png")} || QFileInfo(pictures).isSymLink()
        || !fileBytes(pictures + QStringLiteral("/image0.png")).startsWith("\x89PNG")) {
        *why = QStringLiteral("pictures: ") + entries.join(QLatin1Char(' '));
        return false;
    }
    return true;
}

// Copies folder with everything below it to copy, as a kill would leave it.
bool copyTree(const QString &folder, const QString &copy)
{
    if (!QDir().mkpath(copy))
        return false;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString to = copy + path.mid(folder.size());
        if (QFileInfo(path).isDir() ? !QDir().mkpath(to) : !QFile::copy(path, to))
            return false;
    }
    return true;
}

// Dates folder and everything below it back by two hours, past the age of any running export.
bool backdate(const QString &folder)
{
    const struct timespec times[2] = {{std::time(nullptr) - 2 * 60 * 60, 0}, {std::time(nullptr) - 2 * 60 * 60, 0}};
    bool ok = ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::utimensat(AT_FDCWD, QFile::encodeName(it.next()).constData(), times, AT_SYMLINK_NOFOLLOW) == 0 && ok;
    return ok;
}

// The entries of an export named base below folder's state.
QMap<QString, QByteArray> exportState(const QMap<QString, QByteArray> &state, const QString &base)
{
    QMap<QString, QByteArray> entries;
    for (auto it = state.begin(); it != state.end(); ++it)
        if (it.key().startsWith(base + QLatin1Char('.')))
            entries.insert(it.key(), it.value());
    return entries;
}

} // namespace

class ShellHtmlExportTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void whatIsThere_data();
    void whatIsThere();
    void fullDisk();
    void killedOnTheWay_data();
    void killedOnTheWay();

private:
    MainWindow *m_window = nullptr;
};

void ShellHtmlExportTest::initTestCase()
{
    m_window = newGuestWindow();
    QVERIFY(m_window);
    m_window->slotToWindowMode();
}

void ShellHtmlExportTest::cleanupTestCase()
{
    QVERIFY(closeGuestWindow(m_window));
}

void ShellHtmlExportTest::whatIsThere_data()
{
    QTest::addColumn<QStringList>("before"); // in the folder out/, beside outside/keep.txt
    QTest::addColumn<QString>("name"); // typed in the save dialog, in out/
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("meanwhile"); // made in out/ while the question is up
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("replaced"); // else everything stays as it was
    const QStringList earlier {"x.html=old page", "x.files/image0.png=old 0", "x.files/image1.png=old 1"};
    const QStringList pictures {"x.files/image0.png=old 0", "x.files/image1.png=old 1"};
    const QStringList teachers {"photos.files/image1.png=mine 1", "photos.files/image2.png=mine 2"};
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    const QString none;

    // What is not an earlier export's is never replaced, with or without a question.
    QTest::newRow("the teacher's pictures and notes, no page")
        << teachers + QStringList {"photos.files/notes.txt=my notes"} << "photos" << yes << none
        << QStringList {foreignFolder("photos.files")} << false;
    QTest::newRow("the teacher's pictures numbered from 1")
        << teachers << "photos" << yes << none << QStringList {foreignFolder("photos.files")} << false;
    QTest::newRow("an earlier export with a file of the teacher's added")
        << earlier + QStringList {"x.files/notes.txt=my notes"} << "x.html" << yes << none
        << QStringList {replaceQuestion("x.html"), foreignFolder("x.files")} << false;
    QTest::newRow("an earlier export with a folder added") << earlier + QStringList {"x.files/more/"} << "x" << yes
                                                           << none << QStringList {foreignFolder("x.files")} << false;
    QTest::newRow("an earlier export with a hidden file added")
        << earlier + QStringList {"x.files/.notes=my notes"} << "x" << yes << none
        << QStringList {foreignFolder("x.files")} << false;
    QTest::newRow("a file under the picture folder's name")
        << QStringList {"x.files=my file"} << "x" << yes << none << QStringList {inTheWay("x.files")} << false;
    QTest::newRow("a link under the picture folder's name")
        << QStringList {"x.files->../outside"} << "x" << yes << none << QStringList {inTheWay("x.files")} << false;
    QTest::newRow("a folder under the page's name")
        << QStringList {"x.html/keep.txt=mine"} << "x" << yes << none << QStringList {inTheWay("x.html")} << false;

    // An earlier export: one question, No keeps it, Yes replaces it whole.
    QTest::newRow("earlier export, No") << earlier << "x" << no << none << QStringList {replaceQuestion("x.html")}
                                        << false;
    QTest::newRow("earlier export, Yes") << earlier << "x" << yes << none << QStringList {replaceQuestion("x.html")}
                                         << true;
    QTest::newRow("earlier export named with its extension, Yes")
        << earlier << "x.html" << yes << none << QStringList {replaceQuestion("x.html")} << true;
    QTest::newRow("earlier pictures without their page, No")
        << pictures << "x" << no << none << QStringList {replaceQuestion("x.files")} << false;
    QTest::newRow("earlier pictures without their page, Yes")
        << pictures << "x" << yes << none << QStringList {replaceQuestion("x.files")} << true;
    QTest::newRow("an empty picture folder, Yes")
        << QStringList {"x.files/"} << "x" << yes << none << QStringList {replaceQuestion("x.files")} << true;
    QTest::newRow("a page without pictures, Yes")
        << QStringList {"x.html=old page"} << "x" << yes << none << QStringList {replaceQuestion("x.html")} << true;
    // A link under the page's name is replaced, never written through.
    QTest::newRow("a link under the page's name, Yes") << QStringList {"x.html->../outside/keep.txt"} << "x" << yes
                                                       << none << QStringList {replaceQuestion("x.html")} << true;
    QTest::newRow("nothing there") << QStringList {} << "x" << yes << none << QStringList {} << true;

    // A failure on the way leaves the earlier export whole.
    QTest::newRow("target folder is a file")
        << QStringList {"afile=mine"} << "afile/x.html" << yes << none << QStringList {kFailed} << false;
    QTest::newRow("a folder takes the page's name meanwhile")
        << pictures << "x" << yes << "x.html/" << QStringList {replaceQuestion("x.files"), kFailed} << false;
    QTest::newRow("a file of the teacher's arrives meanwhile")
        << earlier << "x" << yes << "x.files/notes.txt=my notes" << QStringList {replaceQuestion("x.html"), kFailed}
        << false;
}

void ShellHtmlExportTest::whatIsThere()
{
    QFETCH(QStringList, before);
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, boxes);
    QFETCH(bool, replaced);
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    QVERIFY(makeEntries(tmp.path(), {"outside/keep.txt=the teacher's"}));
    // Another export beside it is never touched.
    QVERIFY(makeEntries(out, before + QStringList {"y.html=other page", "y.files/image0.png=other 0"}));
    QMap<QString, QByteArray> was = treeState(tmp.path());

    ExportScript script(out + QLatin1Char('/') + name, QString(), QMessageBox::StandardButton(answer));
    // Only at the question: the state it leaves is what a failure must keep.
    if (!meanwhile.isEmpty())
        script.beforeAnswer = [&] {
            if (script.boxes.size() == 1 && makeEntries(out, {meanwhile}))
                was = treeState(tmp.path());
        };
    m_window->slotExportHtml();
    QCOMPARE(script.boxes, boxes);
    QVERIFY(!m_window->isHardToolBarLocked());
    QCOMPARE(stagingLeft(out), QStringList());
    QCOMPARE(fileBytes(tmp.filePath(QStringLiteral("outside/keep.txt"))), QByteArray("the teacher's"));
    QMap<QString, QByteArray> now = treeState(tmp.path());
    if (!replaced) {
        QCOMPARE(now, was);
        return;
    }
    QString why;
    QVERIFY2(isNewExport(out, QStringLiteral("x"), &why), qPrintable(why));
    // Nothing else changed.
    QMap<QString, QByteArray> others = was;
    for (QMap<QString, QByteArray> *state : {&now, &others})
        for (auto it = state->begin(); it != state->end();)
            it = it.key().startsWith(QLatin1String("out/x.")) ? state->erase(it) : std::next(it);
    QCOMPARE(now, others);
}

// At every level of a full disk the export is either whole in place of the earlier one, or
// reported as failed with the earlier one as it was.
void ShellHtmlExportTest::fullDisk()
{
    QTemporaryDir tmp;
    const QString small = tmp.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(small));
    if (!SmallDisk::ownMounts())
        QSKIP("A small file system of the test's own needs root (a mount namespace and tmpfs).");
    const SmallDisk disk(small, "size=2m,nr_inodes=2000,mode=0700");
    QVERIFY(disk.isMounted());
    const QString out = small + QStringLiteral("/out");
    bool wasReplaced = false;
    int failures = 0;
    for (qint64 blocks = 0; blocks <= 12 && !wasReplaced; ++blocks) {
        disk.dropFiller();
        PathGuard::removeTreeInside(small, out);
        QVERIFY(makeEntries(small, {"out/x.html=old page", "out/x.files/image0.png=old 0"}));
        const QMap<QString, QByteArray> was = treeState(out);
        QVERIFY(disk.leaveFree(blocks));
        ExportScript script(out + QStringLiteral("/x"), QString(), QMessageBox::Yes);
        m_window->slotExportHtml();
        QCOMPARE(stagingLeft(out), QStringList());
        const QString level = QStringLiteral("%1 blocks free: ").arg(blocks);
        if (script.boxes.contains(kFailed)) {
            QVERIFY2(treeState(out) == was, qPrintable(level + "the earlier export changed"));
            ++failures;
        } else {
            QString why;
            QVERIFY2(isNewExport(out, QStringLiteral("x"), &why), qPrintable(level + why));
            wasReplaced = true;
        }
        QCOMPARE(script.boxes.constFirst(), replaceQuestion("x.html"));
    }
    QVERIFY2(failures > 0, "no level was too small for the export");
    QVERIFY2(wasReplaced, "no level left room for the export");
}

void ShellHtmlExportTest::killedOnTheWay_data()
{
    QTest::addColumn<int>("step"); // moves into place done when it is killed
    QTest::addColumn<bool>("earlier"); // an earlier export of the same name is there
    QTest::addColumn<bool>("hourLater"); // the next export comes when what the kill left is old
    QTest::addColumn<bool>("newOne"); // the new export is whole after the next export, else the earlier one
    // Before the next export: "" nothing, "running" the export is not killed but still runs (it holds
    // its staging folder), "teacher's folder" the teacher has made a folder at the pictures' name.
    QTest::addColumn<QString>("meanwhile");
    for (const bool later : {false, true}) {
        const char *const when = later ? ", next export hours later" : "";
        QTest::addRow("killed with the export staged%s", when) << 0 << true << later << false << "";
        QTest::addRow("killed with the earlier pictures aside%s", when) << 1 << true << later << false << "";
        QTest::addRow("killed with the new pictures in%s", when) << 2 << true << later << true << "";
        QTest::addRow("killed with the new page in%s", when) << 3 << true << later << true << "";
        QTest::addRow("first export, killed with the export staged%s", when) << 0 << false << later << false << "";
        QTest::addRow("first export, killed with the new pictures in%s", when) << 2 << false << later << true << "";
    }
    QTest::newRow("killed with the earlier pictures aside, a folder of the teacher's at their name")
        << 1 << true << false << false << "teacher's folder";
    QTest::newRow("still running with the earlier pictures aside") << 1 << true << false << false << "running";
    QTest::newRow("still running for hours with the export staged") << 0 << false << true << false << "running";
}

// Whatever a kill leaves between the moves into place, the next export to that folder leaves the
// earlier export or the new one whole, and no staging folder behind. A staging folder that holds
// the only copy of the earlier pictures, or that an export still running holds, stays as it is.
void ShellHtmlExportTest::killedOnTheWay()
{
    QFETCH(int, step);
    QFETCH(bool, earlier);
    QFETCH(bool, hourLater);
    QFETCH(bool, newOne);
    QFETCH(QString, meanwhile);
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("out"));
    const QString killed = tmp.filePath(QStringLiteral("killed"));
    QVERIFY(QDir().mkpath(out));
    if (earlier)
        QVERIFY(makeEntries(out, {"x.html=old page", "x.files/image0.png=old 0", "x.files/image1.png=old 1"}));
    const QMap<QString, QByteArray> was = exportState(treeState(out), QStringLiteral("x"));
    bool copied = false;
    HtmlExportSteps::afterMove = [&](int done) {
        if (done == step)
            copied = copyTree(out, killed);
    };
    {
        ExportScript script(out + QStringLiteral("/x"), QString(), QMessageBox::Yes);
        m_window->slotExportHtml();
        QVERIFY(!script.boxes.contains(kFailed));
    }
    HtmlExportSteps::afterMove = nullptr;
    QVERIFY(copied);
    QCOMPARE(stagingLeft(out), QStringList());
    QCOMPARE(stagingLeft(killed).size(), 1);
    if (meanwhile == QLatin1String("teacher's folder"))
        QVERIFY(makeEntries(killed, {"x.files/notes.txt=my notes"}));
    if (hourLater)
        QVERIFY(backdate(killed));
    std::optional<MarkedTemporary::FolderHold> running;
    if (meanwhile == QLatin1String("running")) {
        running.emplace(killed + QLatin1Char('/') + stagingLeft(killed).constFirst());
        QVERIFY(running->isHeld());
    }
    const auto besidesY = [&killed] {
        QMap<QString, QByteArray> state = treeState(killed);
        for (auto it = state.begin(); it != state.end();)
            it = it.key().startsWith(QLatin1String("y.")) ? state.erase(it) : std::next(it);
        return state;
    };
    const QMap<QString, QByteArray> left = besidesY();

    ExportScript script(killed + QStringLiteral("/y"), QString(), QMessageBox::Yes);
    m_window->slotExportHtml();
    QCOMPARE(script.boxes, QStringList());
    QString why;
    QVERIFY2(isNewExport(killed, QStringLiteral("y"), &why), qPrintable(why));
    if (!meanwhile.isEmpty()) {
        QCOMPARE(besidesY(), left);
        return;
    }
    if (newOne)
        QVERIFY2(isNewExport(killed, QStringLiteral("x"), &why), qPrintable(why));
    else
        QCOMPARE(exportState(treeState(killed), QStringLiteral("x")), was);
    QCOMPARE(stagingLeft(killed), QStringList());
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellHtmlExportTest>(argc, argv);
}

#include "tst_shellhtmlexport.moc"
