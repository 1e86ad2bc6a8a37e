// Every way out of the straight-line, stamp, font and page-grid dialogs, after edits: the result
// each gives, with the sanitizers watching that every record is freed once.
#include "modalanswerer.h"
#include "presetfixture.h"
#include "qcustbeeline.h"
#include "qcuststamp.h"
#include "qpagegridstyledialog.h"
#include "qtextcust.h"

#include <memory>

using namespace PresetUi;

namespace {

// Ends the open dialog in the way that how names. A word other than the first four takes the last
// branch, which is how the "default" rows get there. Buttons are found by their label, so a
// renamed button has to be renamed here too.
void finish(QDialog *dialog, const QString &how)
{
    if (how == "ok") {
        buttonWithText(dialog, "Ok")->click();
    } else if (how == "cancel") {
        buttonWithText(dialog, "Cancel")->click();
    } else if (how == "escape") {
        QTest::keyClick(dialog, Qt::Key_Escape);
    } else if (how == "close") {
        dialog->close();
    } else {
        // Default is clicked after the edit, and Cancel then has to give Rejected, whatever
        // Default did to the presets.
        buttonWithText(dialog, "Default")->click();
        buttonWithText(dialog, "Cancel")->click();
    }
}

} // namespace

class TestPresetEndings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void endings_data();
    void endings();

private:
    ConfigFixture m_fixture;
};

void TestPresetEndings::initTestCase()
{
    QVERIFY(m_fixture.loadPlugin());
}

void TestPresetEndings::init()
{
    m_fixture.resetPrograms();
}

void TestPresetEndings::endings_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    const int accepted = QDialog::Accepted;
    const int rejected = QDialog::Rejected;
    // Four dialogs by five ways out give twenty rows. Only the close button's result depends on
    // the dialog.
    for (const char *dialog : {"beeline", "stamp", "text", "grid"}) {
        // The font dialog's close by the window manager counts as accepted.
        const int closed = QByteArray(dialog) == "text" ? accepted : rejected;
        QTest::addRow("%s Ok", dialog) << dialog << "ok" << accepted;
        QTest::addRow("%s Cancel", dialog) << dialog << "cancel" << rejected;
        QTest::addRow("%s Escape", dialog) << dialog << "escape" << rejected;
        QTest::addRow("%s close button", dialog) << dialog << "close" << closed;
        QTest::addRow("%s Default then Cancel", dialog) << dialog << "default" << rejected;
    }
}

void TestPresetEndings::endings()
{
    QFETCH(QString, dialog);
    QFETCH(QString, how);
    QFETCH(int, result);
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    // Declared after m, so the dialog is destroyed before the options session whose presets it was
    // given. edit captures the raw pointer d and runs only while shown still owns it.
    std::unique_ptr<QDialog> shown;
    std::function<void()> edit;
    if (dialog == "beeline") {
        auto *d = new QCustBeeline(nullptr);
        d->init(nullptr);
        d->getBeelineList(m.get());
        d->listWidget()->setCurrentRow(0);
        edit = [d] {
            selectRow(d->listWidget(), 6);
            pick(d, cellCentre(3));
        };
        shown.reset(d);
    } else if (dialog == "stamp") {
        auto *d = new QCustStamp(nullptr);
        // The stamp dialog takes its list before init(), while the line and font dialogs call
        // init() first.
        d->getStampList(m.get());
        d->init();
        d->listWidget()->setCurrentRow(0);
        edit = [d] {
            selectRow(d->listWidget(), 2);
            d->findChild<QSpinBox *>()->stepUp();
        };
        shown.reset(d);
    } else if (dialog == "text") {
        auto *d = new QTextCust(nullptr, {});
        d->init();
        d->getTextList(m.get());
        d->listWidget()->setCurrentRow(0);
        edit = [d] {
            selectRow(d->listWidget(), 4);
            pick(d, cellCentre(8));
        };
        shown.reset(d);
    } else {
        auto *d = new QPageGridStyleDialog(nullptr, nullptr);
        // Cells lie 22 pixels apart from (30, 35), and 9 leads into the cell: this presses (39,
        // 66), first column, second row.
        edit = [d] { press(d, QPoint(30 + 9, 35 + 22 + 9)); };
        shown.reset(d);
    }
    ModalAnswerer answerer;
    // Has to be set before exec(), which blocks until the dialog ends. The edit and the way out
    // run inside that call.
    answerer.onDialog = [&](QWidget *) {
        edit();
        finish(shown.get(), how);
    };
    QCOMPARE(shown->exec(), result);
    // None of these endings may bring up a message.
    QVERIFY(answerer.messages.isEmpty());
}

int main(int argc, char **argv)
{
    int rc = 0;
    // Runs before QApplication exists. When it returns true, rc already holds the exit code and no
    // test runs in this process.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, {"Options"}))
        return rc;
    QApplication app(argc, argv);
    TestPresetEndings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_presetendings.moc"
