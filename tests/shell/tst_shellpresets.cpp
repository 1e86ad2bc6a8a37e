// The preset editors as the main window runs them, with the real drawing core: what the window
// makes the current tool once an editor is answered.
#include "guestwindow.h"
#include "idrawfacade.h"
#include "iupdatefacade.h"
#include "mainwindow.h"
#include "qcuststamp.h"
#include "recordingstorage.h"
#include "shelltesthelpers.h"

#include <QTemporaryDir>

class ShellPresetsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void stampEditorLeavesAStampTool_data();
    void stampEditorLeavesAStampTool();

private:
    MainWindow *m_window = nullptr;
    QTemporaryDir m_home;
};

void ShellPresetsTest::initTestCase()
{
    // The stamp editor keeps a setting of its own: in this test's home, not the user's.
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
    m_window = newGuestWindow();
    QVERIFY(m_window);
}

void ShellPresetsTest::cleanupTestCase()
{
    if (m_window)
        m_window->setExToolStorage(nullptr);
    QVERIFY(closeGuestWindow(m_window));
}

void ShellPresetsTest::stampEditorLeavesAStampTool_data()
{
    QTest::addColumn<int>("stampBefore"); // -1: the pen is the tool
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("stampAfter"); // -1: no stamp is the tool
    QTest::newRow("pen, Ok") << -1 << true << 0;
    QTest::newRow("stamp 2, Ok") << 2 << true << 2;
    QTest::newRow("stamp 1, Ok") << 1 << true << 1;
    QTest::newRow("pen, Cancel") << -1 << false << -1;
}

// Ok leaves the stamp tool on, the one in use or else the first, with the screen tools put back
// to drawing; Cancel leaves the tool as it was.
void ShellPresetsTest::stampEditorLeavesAStampTool()
{
    QFETCH(int, stampBefore);
    QFETCH(bool, ok);
    QFETCH(int, stampAfter);
    IDrawFacade *facade = m_window->drawFacade();
    IUpdateFacade *update = m_window->updateFacade();
    QVERIFY(m_window->slotToWindowMode());
    if (stampBefore < 0)
        facade->selectPen(QStringLiteral("normalpen"));
    else
        facade->selectStamp(stampBefore);
    QCOMPARE(update->isSelectSigil(), stampBefore >= 0);
    auto *storage = new RecordingStorage;
    m_window->setExToolStorage(storage);
    QString title;
    ModalAnswer<QCustStamp> answer([ok, &title](QCustStamp *dialog) {
        title = dialog->windowTitle();
        if (ok)
            dialog->slotOk();
        else
            dialog->slotCancel();
    });
    m_window->slotSigileCust();
    QCOMPARE(answer.count, 1);
    QCOMPARE(title, QStringLiteral("Customize Stamp"));
    QCOMPARE(update->isSelectSigil(), stampAfter >= 0);
    if (stampAfter >= 0)
        QCOMPARE(update->getSelectSigilIndex(), stampAfter);
    else
        QVERIFY(update->isSelectNormalPen());
    QCOMPARE(storage->calls.contains(QStringLiteral("changeToCanDrawMode")), ok);
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellPresetsTest>(argc, argv);
}

#include "tst_shellpresets.moc"
