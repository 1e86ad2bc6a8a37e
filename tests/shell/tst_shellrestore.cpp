// The restore offered at the start, with the real drawing core, when the crash copy cannot be
// read at that moment: the read of its page list fails once, through a stand-in for the C
// library's open that this program puts in front of the real one.
#include "failingopen.h"
#include "failingstat.h"
#include "guestwindow.h"
#include "iautosaveoptions.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "ioptionsmgr.h"
#include "mainwindow.h"
#include "outsidetext.h"
#include "ownermark.h"
#include "pathguard.h"
#include "qform.h"
#include "shelltesthelpers.h"
#include "temproot.h"

#include <QTemporaryDir>

namespace {

// Answers the restore offer with Restore, or the button named.
class RestoreAnswer : public QObject
{
public:
    explicit RestoreAnswer(const QString &answer = QStringLiteral("Restore"))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->objectName() != QLatin1String("restoreQuestion"))
                return;
            for (QAbstractButton *button : box->buttons())
                if (button->text() == answer) {
                    ++count;
                    button->click();
                }
        });
        m_timer.start();
    }
    int count = 0;

private:
    QTimer m_timer;
};

bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return QDir().mkpath(to);
}

} // namespace

class ShellRestoreTest : public QObject
{
    Q_OBJECT
private slots:
    void unreadableCrashCopyIsKept_data();
    void unreadableCrashCopyIsKept();
    void workAfterAFailedRestoreIsOffered();
    void everyKeptCopySurvivesTheClose();
    void copyThatCannotBeLookedAtIsKept_data();
    void copyThatCannotBeLookedAtIsKept();
    void secondWindowLeavesTheFirstsWork_data();
    void secondWindowLeavesTheFirstsWork();

private:
    // A window for the guest whose start offers folder back, with the crash copies kept from
    // earlier runs; nothing offered with an empty one.
    static MainWindow *startOffering(const QString &folder, const QStringList &kept = {});
    // A working folder with a page drawn on, as the auto-save leaves it, at copy in the working
    // folders, marked as the guest's.
    static bool makeCrashCopy(const QString &copy, const QString &outside);
};

bool ShellRestoreTest::makeCrashCopy(const QString &copy, const QString &outside)
{
    MainWindow *working = newGuestWindow();
    if (!working)
        return false;
    working->slotToWindowMode();
    working->slotNormalPen1();
    if (!QTest::qWaitFor([&] { return working->form()->isVisible(); }))
        return false;
    drawStroke(working->form(), QPoint(60, 60), QPoint(160, 120));
    const bool written = working->drawFacade()->getCurPage()->getGraphicsCount() == 1
        && working->drawFacade()->saveDocFile() && copyFolder(working->drawFacade()->getDocPath(), outside);
    return closeGuestWindow(working) && written && copyFolder(outside, copy)
        && OwnerMark::write(karveloTempRoot(), copy, QStringLiteral("Guest"));
}

MainWindow *ShellRestoreTest::startOffering(const QString &folder, const QStringList &kept)
{
    auto *window = new MainWindow;
    if (!window->init() || window->drawFacade()->load(QStringLiteral("Guest"), QString()) != 0) {
        closeGuestWindow(window);
        return nullptr;
    }
#if defined(__SANITIZE_ADDRESS__)
    __lsan_ignore_object(window->drawFacade());
#endif
    IAutoSaveOptions *autoSave = window->drawFacade()->getOptionsMgr()->getAutoSaveOptions();
    autoSave->setAutoSaveMode(1);
    autoSave->setRestorePath(folder);
    autoSave->setKeptPaths(kept);
    autoSave->save();
    window->userLoaded();
    return window;
}

void ShellRestoreTest::unreadableCrashCopyIsKept_data()
{
    QTest::addColumn<int>("error");
    QTest::newRow("a read error") << EIO;
    QTest::newRow("no file handle left") << EMFILE;
}

// A crash copy whose page list cannot be read at the restore is neither restored nor lost: the
// teacher is told, the new document is not taken for the restored one, the close keeps the
// copy, and the next start offers it again and restores it.
void ShellRestoreTest::unreadableCrashCopyIsKept()
{
    QFETCH(int, error);
    QTemporaryDir outside;
    const QString kept = outside.filePath(QStringLiteral("kept"));
    const QString root = karveloTempRoot();
    const QString copy = root + QStringLiteral("crashcopy");
    PathGuard::removeTreeInside(root, copy);

    // A working folder with a page drawn on, as the auto-save leaves it.
    {
        MainWindow *working = newGuestWindow();
        QVERIFY(working);
        working->slotToWindowMode();
        working->slotNormalPen1();
        QTRY_VERIFY(working->form()->isVisible());
        drawStroke(working->form(), QPoint(60, 60), QPoint(160, 120));
        QCOMPARE(working->drawFacade()->getCurPage()->getGraphicsCount(), 1);
        QVERIFY(working->drawFacade()->saveDocFile());
        QVERIFY(copyFolder(working->drawFacade()->getDocPath(), kept));
        QVERIFY(closeGuestWindow(working));
    }
    QVERIFY(copyFolder(kept, copy));
    QVERIFY(OwnerMark::write(root, copy, QStringLiteral("Guest")));

    QRect failedGeometry;
    {
        RestoreAnswer restore;
        NamedBoxAnswer told(QStringLiteral("restoreFailedBox"));
        FailingOpen::failNext("/crashcopy/manifest.xml", error);
        MainWindow *failed = startOffering(copy);
        QVERIFY(failed);
        // The read did fail.
        QVERIFY(FailingOpen::failed());
        QCOMPARE(restore.count, 1);
        QCOMPARE(told.texts,
            QStringList {QStringLiteral("The lesson kept from the last exit could not be restored: its page list "
                                        "cannot be read now.\nIt is kept and offered again at the next start. | ")
                + OutsideText::shown(QDir::toNativeSeparators(copy))});
        // A new document, not the lesson: nothing to save, and the copy is still the one offered.
        IDrawFacade *facade = failed->drawFacade();
        QVERIFY(QDir::cleanPath(facade->getDocPath()) != QDir::cleanPath(copy));
        QVERIFY(!facade->isFileModified());
        QCOMPARE(facade->getOptionsMgr()->getAutoSaveOptions()->getKeptPaths(), QStringList {copy});
        // The window the teacher looks for the lesson in comes up as after a restore.
        QCOMPARE(failed->workMode(), 1);
        QTRY_VERIFY(failed->isVisible() && !failed->isMinimized());
        failedGeometry = failed->geometry();
        QVERIFY(closeGuestWindow(failed));
    }
    QVERIFY(QFileInfo::exists(copy + QStringLiteral("/manifest.xml")));

    RestoreAnswer restore;
    MainWindow *restored = startOffering(copy);
    QVERIFY(restored);
    QCOMPARE(restore.count, 1);
    QTRY_VERIFY(restored->isVisible() && !restored->isMinimized());
    QCOMPARE(failedGeometry, restored->geometry());
    QCOMPARE(QDir::cleanPath(restored->drawFacade()->getDocPath()), QDir::cleanPath(copy));
    QCOMPARE(restored->drawFacade()->getCurPage()->getGraphicsCount(), 1);
    QVERIFY(closeGuestWindow(restored));
    // Restored and closed: nothing is kept or offered any more.
    QVERIFY(!QFileInfo::exists(copy));
}

// After a restore that could not read the crash copy, the new lesson's own folder is the crash
// copy of that run: a crash then offers its work first, the copy kept before stays kept and is
// offered at a later start, and no clean-up on the way deletes either.
void ShellRestoreTest::workAfterAFailedRestoreIsOffered()
{
    QTemporaryDir outside;
    const QString root = karveloTempRoot();
    const QString copy = root + QStringLiteral("crashcopy");
    const QString second = root + QStringLiteral("secondcopy");
    PathGuard::removeTreeInside(root, copy);
    PathGuard::removeTreeInside(root, second);
    QVERIFY(makeCrashCopy(copy, outside.filePath(QStringLiteral("kept"))));

    {
        RestoreAnswer restore;
        NamedBoxAnswer told(QStringLiteral("restoreFailedBox"));
        FailingOpen::failNext("/crashcopy/manifest.xml", EIO);
        MainWindow *failed = startOffering(copy);
        QVERIFY(failed);
        QVERIFY(FailingOpen::failed());
        QCOMPARE(told.texts.size(), 1);
        IDrawFacade *facade = failed->drawFacade();
        const QString folder = facade->getDocPath();
        IAutoSaveOptions *autoSave = facade->getOptionsMgr()->getAutoSaveOptions();
        // This run's work is offered after a crash; the copy stays kept beside it.
        QCOMPARE(QDir::cleanPath(autoSave->getRestorePath()), QDir::cleanPath(folder));
        QCOMPARE(autoSave->getKeptPaths(), QStringList {copy});
        failed->slotToWindowMode();
        failed->slotNormalPen1();
        QTRY_VERIFY(failed->form()->isVisible());
        drawStroke(failed->form(), QPoint(60, 200), QPoint(160, 260));
        QCOMPARE(facade->getCurPage()->getGraphicsCount(), 1);
        QVERIFY(facade->saveDocFile());
        // The crash: the folder as it is now, put back under a name of its own once this run is gone.
        QVERIFY(copyFolder(folder, outside.filePath(QStringLiteral("second"))));
        QVERIFY(closeGuestWindow(failed));
    }
    QVERIFY(copyFolder(outside.filePath(QStringLiteral("second")), second));
    // The close kept the copy no file holds.
    QVERIFY(QFileInfo::exists(copy + QStringLiteral("/manifest.xml")));

    {
        RestoreAnswer restore;
        MainWindow *restored = startOffering(second, {copy});
        QVERIFY(restored);
        QCOMPARE(restore.count, 1);
        QCOMPARE(QDir::cleanPath(restored->drawFacade()->getDocPath()), QDir::cleanPath(second));
        QCOMPARE(restored->drawFacade()->getCurPage()->getGraphicsCount(), 1);
        QCOMPARE(restored->drawFacade()->getOptionsMgr()->getAutoSaveOptions()->getKeptPaths(), QStringList {copy});
        QVERIFY(closeGuestWindow(restored));
    }
    QVERIFY(!QFileInfo::exists(second));
    QVERIFY(QFileInfo::exists(copy + QStringLiteral("/manifest.xml")));

    // The next start offers the older copy, as the close stored it.
    RestoreAnswer restore;
    auto *last = new MainWindow;
    QVERIFY(last->init());
#if defined(__SANITIZE_ADDRESS__)
    __lsan_ignore_object(last->drawFacade());
#endif
    QCOMPARE(last->drawFacade()->load(QStringLiteral("Guest"), QString()), 0);
    last->userLoaded();
    QCOMPARE(restore.count, 1);
    QCOMPARE(QDir::cleanPath(last->drawFacade()->getDocPath()), QDir::cleanPath(copy));
    QCOMPARE(last->drawFacade()->getCurPage()->getGraphicsCount(), 1);
    QVERIFY(closeGuestWindow(last));
    QVERIFY(!QFileInfo::exists(copy));
}

// A copy that cannot be read now joins those kept before it: the close deletes none of them, and
// the starts after it offer each in turn, the newest first.
void ShellRestoreTest::everyKeptCopySurvivesTheClose()
{
    QTemporaryDir outside;
    const QString root = karveloTempRoot();
    const QString newer = root + QStringLiteral("crashcopy");
    const QString older = root + QStringLiteral("oldercopy");
    PathGuard::removeTreeInside(root, newer);
    PathGuard::removeTreeInside(root, older);
    QVERIFY(makeCrashCopy(newer, outside.filePath(QStringLiteral("kept"))));
    QVERIFY(copyFolder(outside.filePath(QStringLiteral("kept")), older));
    QVERIFY(OwnerMark::write(root, older, QStringLiteral("Guest")));
    {
        RestoreAnswer restore;
        NamedBoxAnswer told(QStringLiteral("restoreFailedBox"));
        FailingOpen::failNext("/crashcopy/manifest.xml", EIO);
        MainWindow *failed = startOffering(newer, {older});
        QVERIFY(failed);
        QVERIFY(FailingOpen::failed());
        QCOMPARE(
            failed->drawFacade()->getOptionsMgr()->getAutoSaveOptions()->getKeptPaths(), QStringList({newer, older}));
        QVERIFY(closeGuestWindow(failed));
    }
    QVERIFY(QFileInfo::exists(newer + QStringLiteral("/manifest.xml")));
    QVERIFY(QFileInfo::exists(older + QStringLiteral("/manifest.xml")));
    for (const QString &offered : {newer, older}) {
        RestoreAnswer restore;
        auto *window = new MainWindow;
        QVERIFY(window->init());
#if defined(__SANITIZE_ADDRESS__)
        __lsan_ignore_object(window->drawFacade());
#endif
        QCOMPARE(window->drawFacade()->load(QStringLiteral("Guest"), QString()), 0);
        window->userLoaded();
        QCOMPARE(restore.count, 1);
        QCOMPARE(QDir::cleanPath(window->drawFacade()->getDocPath()), QDir::cleanPath(offered));
        QVERIFY(closeGuestWindow(window));
        QVERIFY(!QFileInfo::exists(offered));
    }
    QVERIFY(!QFileInfo::exists(older));
}

void ShellRestoreTest::copyThatCannotBeLookedAtIsKept_data()
{
    QTest::addColumn<int>("error");
    QTest::newRow("a read error") << EIO;
    QTest::newRow("a stale network handle") << ESTALE;
}

// A crash copy whose page list cannot even be looked at once at the start is not taken for a
// folder without a lesson: it is offered and restored, and no close on the way deletes it.
void ShellRestoreTest::copyThatCannotBeLookedAtIsKept()
{
    QFETCH(int, error);
    QTemporaryDir outside;
    const QString root = karveloTempRoot();
    const QString copy = root + QStringLiteral("crashcopy");
    PathGuard::removeTreeInside(root, copy);
    QVERIFY(makeCrashCopy(copy, outside.filePath(QStringLiteral("kept"))));

    RestoreAnswer restore;
    FailingStat::failNext("/crashcopy/manifest.xml", error);
    MainWindow *window = startOffering(copy);
    QVERIFY(window);
    QVERIFY(FailingStat::failed());
    QCOMPARE(restore.count, 1);
    IDrawFacade *facade = window->drawFacade();
    QCOMPARE(QDir::cleanPath(facade->getDocPath()), QDir::cleanPath(copy));
    QCOMPARE(facade->getCurPage()->getGraphicsCount(), 1);
    QVERIFY(facade->isFileModified());
    QVERIFY(closeGuestWindow(window));
}

void ShellRestoreTest::secondWindowLeavesTheFirstsWork_data()
{
    QTest::addColumn<bool>("stored"); // the settings name the first's folder as the restore path
    QTest::addColumn<QString>("answer");
    QTest::newRow("stored, an offer would be cancelled") << true << QStringLiteral("Cancel");
    QTest::newRow("stored, an offer would be taken") << true << QStringLiteral("Restore");
    QTest::newRow("not stored") << false << QStringLiteral("Cancel");
}

// Two windows of one user share the working root and the stored restore path: the second is not
// offered the folder the first works in, takes a folder of its own, and its close leaves the
// first's work, which the first still saves whole.
void ShellRestoreTest::secondWindowLeavesTheFirstsWork()
{
    QFETCH(bool, stored);
    QFETCH(QString, answer);
    QTemporaryDir outside;
    MainWindow *first = startOffering(QString());
    QVERIFY(first);
    first->slotToWindowMode();
    first->slotNormalPen1();
    QTRY_VERIFY(first->form()->isVisible());
    drawStroke(first->form(), QPoint(60, 60), QPoint(160, 120));
    IDrawFacade *facade = first->drawFacade();
    QCOMPARE(facade->getCurPage()->getGraphicsCount(), 1);
    QVERIFY(facade->saveDocFile());
    const QString folder = facade->getDocPath();
    QCOMPARE(QDir::cleanPath(facade->getOptionsMgr()->getAutoSaveOptions()->getRestorePath()), QDir::cleanPath(folder));

    {
        RestoreAnswer offer(answer);
        NamedBoxAnswer told(QStringLiteral("restoreFailedBox"));
        MainWindow *second = startOffering(stored ? folder : QString());
        QVERIFY(second);
        QCOMPARE(offer.count, 0);
        QCOMPARE(told.texts, QStringList());
        QVERIFY(QDir::cleanPath(second->drawFacade()->getDocPath()) != QDir::cleanPath(folder));
        // Nor is it taken when the second window is asked to open it.
        second->drawFacade()->openDoc(folder, true, nullptr);
        QVERIFY(QDir::cleanPath(second->drawFacade()->getDocPath()) != QDir::cleanPath(folder));
        // Kept for a later start, should the first window die.
        QCOMPARE(second->drawFacade()->getOptionsMgr()->getAutoSaveOptions()->getKeptPaths(),
            stored ? QStringList {folder} : QStringList());
        QVERIFY(closeGuestWindow(second));
    }
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/manifest.xml")));
    const QString lesson = outside.filePath(QStringLiteral("lesson.kvd"));
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QVERIFY(closeGuestWindow(first));

    MainWindow *reader = startOffering(QString());
    QVERIFY(reader);
    QVERIFY(reader->drawFacade()->openFile(lesson, true, nullptr));
    QCOMPARE(reader->drawFacade()->getCurPage()->getGraphicsCount(), 1);
    QVERIFY(closeGuestWindow(reader));
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellRestoreTest>(argc, argv);
}

#include "tst_shellrestore.moc"
