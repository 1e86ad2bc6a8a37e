// The hyperlink commands of the main window with the real drawing core: an accepted link is
// applied, a rejected one is not.
#include "idrawfacade.h"
#include "idrawpage.h"
#include "mainwindow.h"
#include "privateappfolder.h"
#include "qhyperlinkwidget.h"
#include "sharedtypes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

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
};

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
