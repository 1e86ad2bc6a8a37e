// The restore offered at the start, with the real drawing core, when the crash copy cannot be
// read at that moment: the read of its page list fails once, through a stand-in for the C
// library's open that this program puts in front of the real one.
#include "failingopen.h"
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

// Answers the restore offer with Restore.
class RestoreAnswer : public QObject
{
public:
    RestoreAnswer()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->objectName() != QLatin1String("restoreQuestion"))
                return;
            for (QAbstractButton *button : box->buttons())
                if (button->text() == QLatin1String("Restore")) {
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

private:
    // A window for the guest whose start offers folder back; nothing offered with an empty one.
    static MainWindow *startOffering(const QString &folder);
};

MainWindow *ShellRestoreTest::startOffering(const QString &folder)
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
        QCOMPARE(facade->getOptionsMgr()->getAutoSaveOptions()->getRestorePath(), copy);
        QVERIFY(closeGuestWindow(failed));
    }
    QVERIFY(QFileInfo::exists(copy + QStringLiteral("/manifest.xml")));

    RestoreAnswer restore;
    MainWindow *restored = startOffering(copy);
    QVERIFY(restored);
    QCOMPARE(restore.count, 1);
    QCOMPARE(QDir::cleanPath(restored->drawFacade()->getDocPath()), QDir::cleanPath(copy));
    QCOMPARE(restored->drawFacade()->getCurPage()->getGraphicsCount(), 1);
    QVERIFY(closeGuestWindow(restored));
    // Restored and closed: nothing is kept or offered any more.
    QVERIFY(!QFileInfo::exists(copy));
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellRestoreTest>(argc, argv);
}

#include "tst_shellrestore.moc"
