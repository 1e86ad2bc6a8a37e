// The hyperlink commands of the main window with the real drawing core: an accepted link is
// applied, a rejected one is not.
#include "idrawfacade.h"
#include "idrawpage.h"
#include "mainwindow.h"
#include "privateappfolder.h"
#include "qattachmentwidget.h"
#include "qhyperlinkwidget.h"
#include "sharedtypes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Fills in the address of the next hyperlink dialog and presses OK or Cancel.
void answerDialog(const QString &address, const char *button, bool *seen)
{
    QTimer::singleShot(0, [address, button, seen] {
        auto *dialog = qobject_cast<QHyperLinkWidget *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerDialog(address, button, seen);
            return;
        }
        *seen = true;
        dialog->findChild<QLineEdit *>("ledAddress")->setText(address);
        dialog->findChild<QPushButton *>(button)->click();
    });
}

// The window's release() frees what the facade holds, but the interface offers no way to end the
// object itself: it stays reachable here until the process ends.
IDrawFacade *s_releasedFacade = nullptr;

} // namespace

class TestHyperlinkShell : public QObject
{
    Q_OBJECT

private slots:
    void insertAppliesOnlyAccepted();
    void attachmentsFollowTheDocument();
};

namespace {

QStringList listedNames(QAttachmentWidget *list)
{
    const QAbstractItemModel *model = list->findChild<QTableView *>("tableView")->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

bool touch(const QString &folder, const QString &name)
{
    QFile f(folder + "/attachments/" + name);
    return QDir().mkpath(folder + "/attachments") && f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

} // namespace

void TestHyperlinkShell::insertAppliesOnlyAccepted()
{
    auto *window = new MainWindow;
    QVERIFY(window->init());
    IDrawFacade *facade = window->drawFacade();
    QCOMPARE(facade->load(QStringLiteral("Guest"), QString()), 0);
    window->userLoaded();
    QVERIFY(facade->getCurPage());
    const int before = facade->getCurPage()->getGraphicsCount();

    bool seen = false;
    answerDialog("example.org", "btnCancel", &seen);
    window->slotInsertHyperlink();
    QVERIFY(seen);
    QCOMPARE(facade->getCurPage()->getGraphicsCount(), before);

    seen = false;
    answerDialog("example.org", "btnOk", &seen);
    window->slotInsertHyperlink();
    QVERIFY(seen);
    QCOMPARE(facade->getCurPage()->getGraphicsCount(), before + 1);

    // The new object carries the link: the edit command shows it in the dialog.
    tagHyperlink link;
    QVERIFY(facade->getGraphicHyperlink(&link));
    QCOMPARE(link.nKind, 1);
    QCOMPARE(link.strTarget, QString("http://example.org"));

    facade->setFileModified(false);
    window->close();
    s_releasedFacade = facade;
    delete window;
}

// The side panel's attachment tab lists the working folder of whatever document is open, again
// after Open and after New.
void TestHyperlinkShell::attachmentsFollowTheDocument()
{
    auto *window = new MainWindow;
    QVERIFY(window->init());
    IDrawFacade *facade = window->drawFacade();
#if defined(__SANITIZE_ADDRESS__)
    // As above, the facade outlives its release().
    __lsan_ignore_object(facade);
#endif
    QCOMPARE(facade->load(QStringLiteral("Guest"), QString()), 0);
    window->userLoaded();
    auto *list = window->findChild<QAttachmentWidget *>();
    QVERIFY(list);
    QCOMPARE(list->parentWidget()->objectName(), QString("attachment"));
    QCOMPARE(listedNames(list), QStringList());

    // The view menu's three commands open the side panel at their tab.
    auto *tabs = list->parentWidget()->parentWidget()->parentWidget();
    QVERIFY(qobject_cast<QTabWidget *>(tabs));
    const QList<QPair<const char *, const char *>> entries
        = {{"slotAttachPreview", "attachment"}, {"slotResPreview", "Resousece"}, {"slotPagePreview", "tab"}};
    for (const auto &entry : entries) {
        QVERIFY2(QMetaObject::invokeMethod(window, entry.first), entry.first);
        QCOMPARE(qobject_cast<QTabWidget *>(tabs)->currentWidget()->objectName(), QString(entry.second));
    }

    // Each time the list shows a file of the folder being left, then the command must list anew.
    QTemporaryDir dir;
    const QString file = dir.filePath("lesson.final.kvd");
    QCOMPARE(facade->saveFile(file, true, nullptr), 0);
    const QString untitledFolder = facade->getDocPath();
    QVERIFY(touch(untitledFolder, "untitled.txt"));
    list->setIndex();
    QCOMPARE(listedNames(list), QStringList({"untitled.txt"}));

    window->acceptDropFile(file);
    QCOMPARE(facade->getFilePathName(), file);
    QVERIFY(facade->getDocPath() != untitledFolder);
    QVERIFY(touch(facade->getDocPath(), "opened.txt"));
    QCOMPARE(listedNames(list), QStringList());
    const QString openedFolder = facade->getDocPath();
    list->setIndex();
    QCOMPARE(listedNames(list), QStringList({"opened.txt"}));

    window->slotNew();
    QVERIFY(facade->isFileUntitle());
    QVERIFY(facade->getDocPath() != openedFolder);
    QVERIFY(!listedNames(list).contains("opened.txt"));

    facade->setFileModified(false);
    window->close();
    delete window;
}

int main(int argc, char **argv)
{
    int rc = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc,
            {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options", "Morvish", "Lettrova", "Protractor",
                "Tallimer", "Clock"}))
        return rc;
    QApplication app(argc, argv);
    TestHyperlinkShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hyperlinkshell.moc"
