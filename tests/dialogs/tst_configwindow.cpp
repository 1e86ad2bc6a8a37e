// The Options dialog over the real options plug-in: opening, loading, checks, saving read back
// by a second manager, the password change, the mail account's secret and failing stores.
#include "configfixture.h"
#include "modalanswerer.h"
#include "qconfigwindow.h"
#include "shardrows.h"

#include <QApplication>
#include <QDirIterator>
#include <QGroupBox>
#include <QScreen>

#include <functional>

using namespace ConfigUi;

using DialogStep = std::function<void(QWidget *)>;
// Lets a DialogStep travel as a column of test data, through addColumn() and QFETCH.
Q_DECLARE_METATYPE(DialogStep)

static const char *const kEmptyDelay = "The value can't be empty!Please enter the integral number between 0 and 3000!";
// The bounds themselves are allowed: pageSwitching() sees 49 refused, 50 and 500 stored.
static const char *const kFlareRange = "Please enter the integral number between 50 and 500!";

// Drives the Options dialog as a user would, with row presses, typed text and buttons, and
// compares what it shows and what it stores. The steps are handed to a ModalAnswerer and run
// inside exec(), while the same answerer presses the buttons of the message boxes they cause and
// keeps their texts. Storing happens on Apply, on OK and on leaving an edited page, so tests often
// cancel the dialog and still expect a stored value. Most tests put manager and dialog in an inner
// block, so that both are gone before a second manager logs in and reads the values back. Row
// numbers of the page list are also the page indexes of the stack.
class TestConfigWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void opening();
    void loading_data();
    void loading();
    void saving_data();
    void saving();
    void pageSwitching_data();
    void pageSwitching();
    void cancelAfterApplyKeepsWhatApplyStored();
    void mailChecks_data();
    void mailChecks();
    void smtpPasswordStaysSecret();
    void security_data();
    void security();
    void guestHasNoPasswordGroup();
    void failingSettingsStore();

private:
    ConfigFixture m_fixture;
};

void TestConfigWindow::initTestCase()
{
    // The library stays loaded in the fixture for all tests; the managers are made from its entry
    // point one by one.
    QVERIFY(m_fixture.loadPlugin());
}

void TestConfigWindow::init()
{
    // Removes the users and the mail secret, so each data row logs in to fresh defaults such as a
    // delay of 500 and a flare size of 100.
    m_fixture.resetPrograms();
}

void TestConfigWindow::opening()
{
    if (!shard().take())
        QSKIP("another shard's");
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    QConfigWindow dialog(m.get(), nullptr);
    ModalAnswerer answerer;
    // Rejected alone proves little, as the answerer also rejects a dialog whose step failed or
    // returned early. The flag shows that the step got as far as Cancel.
    bool checked = false;
    answerer.onDialog = [&](QWidget *shown) {
        QCOMPARE(shown, &dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
        QCOMPARE(shownPage(&dialog), QStringLiteral("drawOptionPage"));
        QVERIFY(!applyEnabled(&dialog));
        QListWidget *list = pageList(&dialog);
        QCOMPARE(list->count(), 8);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Draw Option"));
        QCOMPARE(list->item(5)->toolTip(), QStringLiteral("Netword Video"));
        // The hidden rows 2 and 5 still count, which keeps row numbers equal to page indexes: the
        // mail page is row 6 and the Security page row 7.
        for (int row = 0; row < 8; ++row)
            QCOMPARE(list->isRowHidden(row), row == 2 || row == 5);
        QCOMPARE(dialog.size(), QSize(500, 400));
        // Equal minimum and maximum mean that the user cannot resize the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        const QSize desktop = QGuiApplication::primaryScreen()->geometry().size();
        // Centred on the whole primary screen with integer division: on 1920 x 1080 the corner is
        // at (710, 340).
        QCOMPARE(dialog.pos(), QPoint((desktop.width() - 500) / 2, (desktop.height() - 400) / 2));
        // The first press on row 0 runs the check of the page shown.
        typeInto(find<QLineEdit>(&dialog, "leRecogntionDelay"), QString());
        pressRow(&dialog, 0);
        QTRY_COMPARE(answerer.messages, QStringList {kEmptyDelay});
        // The refused text is replaced by the value in force, 500 for a new Guest.
        QCOMPARE(find<QLineEdit>(&dialog, "leRecogntionDelay")->text(), QStringLiteral("500"));
        checked = true;
        // Cancel is looked up by its text among the direct children, which leaves out the buttons
        // inside the pages.
        const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
        for (QPushButton *button : buttons) {
            if (button->text() == QLatin1String("Cancel"))
                button->click();
        }
    };
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(checked);
}

// Stored values as a damaged or hand-edited options file hands them over, and what is shown.
void TestConfigWindow::loading_data()
{
    // The first six columns are put into the manager, the last five are what the controls must
    // show. The delay has no second column because it is shown unchanged.
    QTest::addColumn<int>("replayDelay");
    QTest::addColumn<float>("opacity");
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("diameter");
    QTest::addColumn<float>("rotation");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("replayIndex");
    QTest::addColumn<int>("opacityIndex");
    QTest::addColumn<int>("shapeIndex");
    QTest::addColumn<int>("flareShown");
    QTest::addColumn<int>("rotationShown");

    // 7.9 is shown as 7: the fraction is cut off, not rounded.
    newRow("listed values") << 16 << 0.1f << 2 << 250 << 7.9f << 1200 << 3 << 5 << 2 << 250 << 7;
    newRow("slowest, most opaque") << 64 << 0.9f << 0 << 50 << 0.0f << 0 << 0 << 1 << 0 << 50 << 0;
    newRow("fully opaque") << 4 << 1.0f << 3 << 100 << 20.0f << 3000 << 5 << 0 << 3 << 100 << 20;
    // Values off the lists still need a defined display: 33 lands on entry 2, 0.3 on entry 0,
    // which is also the entry for 1.0, and the unknown shape 5 selects nothing. 600 and 25 are
    // held to the spin boxes' upper ends, 500 and 20.
    newRow("outside every range") << 33 << 0.3f << 5 << 600 << 25.0f << 500 << 2 << 0 << -1 << 500 << 20;
    // The diameter shows as 10 although leaving the page demands at least 50. The spin box itself
    // reaches lower than the check, which is why the check is needed.
    newRow("below the check") << 40 << 0.25f << -1 << 10 << -3.0f << 7 << 1 << 4 << -1 << 10 << 0;
}

void TestConfigWindow::loading()
{
    QFETCH(int, replayDelay);
    QFETCH(float, opacity);
    QFETCH(int, shape);
    QFETCH(int, diameter);
    QFETCH(float, rotation);
    QFETCH(int, delay);
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    // Held by the manager without storing: the plug-in hands out what it read, unchecked.
    m->getReplayOptions()->setReplayDelay(replayDelay, false);
    m->getScreenToolOptions()->setFlareTransparency(opacity, false);
    m->getScreenToolOptions()->setFlareShape(shape, false);
    m->getScreenToolOptions()->setFlareSize(diameter, false);
    m->getDrawOptions()->setRotationMinimum(rotation, false);
    // One column feeds both the rotation and the line minimum, so both spin boxes are compared
    // with rotationShown.
    m->getDrawOptions()->setMinimumLine(rotation, false);
    m->getDrawOptions()->setRecognitionDelay(delay, false);

    QConfigWindow dialog(m.get(), nullptr);
    // show() is enough, as nothing here opens a box that would need the answerer.
    dialog.show();
    QTEST(find<QComboBox>(&dialog, "comboboxReplay")->currentIndex(), "replayIndex");
    QTEST(find<QComboBox>(&dialog, "comboBox")->currentIndex(), "opacityIndex");
    QTEST(find<QComboBox>(&dialog, "comboBoxFlareShare")->currentIndex(), "shapeIndex");
    QTEST(find<QSpinBox>(&dialog, "sbFlareWidth")->value(), "flareShown");
    QTEST(find<QSpinBox>(&dialog, "spRotation")->value(), "rotationShown");
    QTEST(find<QSpinBox>(&dialog, "spLine")->value(), "rotationShown");
    QCOMPARE(find<QLineEdit>(&dialog, "leRecogntionDelay")->text(), QString::number(delay));
    // A corrected display is not an edit: even with 600 stored and 500 shown, Apply stays off
    // until the user changes something.
    QVERIFY(!applyEnabled(&dialog));
}

// Control values set on their page, OK pressed, and what a second manager reads back.
void TestConfigWindow::saving_data()
{
    // "value" is what the control is given, an index for a combo box; "expected" is what the
    // manager returns later. The two differ wherever the page converts.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("expected");

    // The stored delay is 32 divided by the speed: x2 gives 16, x0.5 gives 64 and x8 gives 4.
    newRow("replay x2") << 1 << "comboboxReplay" << QVariant(3) << "replay" << QVariant(16);
    newRow("replay x0.5") << 1 << "comboboxReplay" << QVariant(0) << "replay" << QVariant(64);
    newRow("replay x8") << 1 << "comboboxReplay" << QVariant(5) << "replay" << QVariant(4);
    // The page speaks of transparency but the stored value is opacity: 90% is stored as 0.1 and
    // 25% as 0.75.
    newRow("transparency 90%") << 3 << "comboBox" << QVariant(5) << "opacity" << QVariant(0.1f);
    newRow("transparency 25%") << 3 << "comboBox" << QVariant(2) << "opacity" << QVariant(0.75f);
    newRow("transparency 50%") << 3 << "comboBox" << QVariant(3) << "opacity" << QVariant(0.5f);
    // The expected value has to differ from a new Guest's default, so boxes that start ticked are
    // switched off here.
    newRow("split by distance off") << 0 << "cbSplitDistance" << QVariant(false) << "distance" << QVariant(false);
    newRow("split by time off") << 0 << "cbSplitTime" << QVariant(false) << "time" << QVariant(false);
    newRow("rotation") << 0 << "spRotation" << QVariant(12) << "rotation" << QVariant(12.0f);
    newRow("line") << 0 << "spLine" << QVariant(3) << "line" << QVariant(3.0f);
    newRow("delay") << 0 << "leRecogntionDelay" << QVariant("1500") << "delay" << QVariant(1500);
    newRow("flare diameter") << 3 << "sbFlareWidth" << QVariant(250) << "flare" << QVariant(250);
    newRow("flare shape") << 3 << "comboBoxFlareShare" << QVariant(3) << "shape" << QVariant(3);
    newRow("keyboard off") << 3 << "cbPopSoftKeyboard" << QVariant(false) << "keyboard" << QVariant(false);
    // Not connected to the modified state, yet OK stores the page shown.
    newRow("capture on") << 3 << "cbScreenCapture" << QVariant(true) << "capture" << QVariant(true);
    // Row 6 is the mail page. With the default mailbox ticked, OK accepts it although the account
    // is empty.
    newRow("default mailbox") << 6 << "cbSendType" << QVariant(true) << "mailbox" << QVariant(true);
}

// Maps the keys of the "stored" and "sender" style columns to the manager's getters, so one test
// body can serve settings of different types.
static QVariant storedValue(IOptionsMgr *m, const QString &key)
{
    if (key == "replay")
        return m->getReplayOptions()->getReplayDelay();
    if (key == "opacity")
        return m->getScreenToolOptions()->getFlareTransparency();
    if (key == "distance")
        return m->getDrawOptions()->isSplitByDistance();
    if (key == "time")
        return m->getDrawOptions()->isSplitByTime();
    if (key == "rotation")
        return m->getDrawOptions()->getRotationMinimum();
    if (key == "line")
        return m->getDrawOptions()->getMinimumLine();
    if (key == "delay")
        return m->getDrawOptions()->getRecognitionDelay();
    if (key == "flare")
        return m->getScreenToolOptions()->getFlareSize();
    if (key == "shape")
        return m->getScreenToolOptions()->getFlareShape();
    if (key == "keyboard")
        return m->getScreenToolOptions()->isPopKeyboardOnSave();
    if (key == "capture")
        return m->getScreenToolOptions()->isScreenCapture();
    if (key == "mailbox")
        return m->getMailOptions()->isUseDefaultMailbox();
    if (key == "sender")
        return m->getMailOptions()->getMailAccount()->strSenderName;
    // An unknown key gives an invalid QVariant, so a mistyped key in a row fails the final
    // comparison with the expected value.
    return QVariant();
}

void TestConfigWindow::saving()
{
    QFETCH(int, row);
    QFETCH(QString, control);
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    QFETCH(QVariant, expected);
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        // Guards the row itself: if the default already equalled the expected value, the test
        // would pass without anything being stored.
        QVERIFY(storedValue(m.get(), stored) != expected);
        QConfigWindow dialog(m.get(), nullptr);
        ModalAnswerer answerer;
        answerer.onDialog = [&](QWidget *) {
            pressRow(&dialog, row);
            // Also proves that the list row and the stack index belong together.
            QCOMPARE(shownPage(&dialog), dialog.findChild<QStackedWidget *>()->widget(row)->objectName());
            setControl(&dialog, control, value);
            find<QPushButton>(&dialog, "btOK")->click();
        };
        // A refused OK leaves the dialog open, and the answerer then rejects it, so a refusal
        // shows here as Rejected.
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(answerer.messages, QStringList());
    }
    // A manager of its own, so the value must have reached the files and not just the first
    // manager's memory.
    OptionsSession again(m_fixture.entry());
    QCOMPARE(again->load("Guest", ""), 0);
    QCOMPARE(storedValue(again.get(), stored), expected);
}

// An edit on a page, then a press on a row: the page shown, Apply and what was stored.
void TestConfigWindow::pageSwitching_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<DialogStep>("edit");
    QTest::addColumn<int>("pressedRow");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("apply");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("expected");

    // The text is captured by value because the step runs long after this function has returned.
    auto typeDelay = [](const QString &text) {
        return DialogStep([text](QWidget *d) { typeInto(find<QLineEdit>(d, "leRecogntionDelay"), text); });
    };
    auto flare = [](int value) {
        return DialogStep([value](QWidget *d) { find<QSpinBox>(d, "sbFlareWidth")->setValue(value); });
    };
    newRow("empty delay") << 0 << typeDelay("") << 1 << "drawOptionPage" << QStringList {kEmptyDelay} << true << "delay"
                          << QVariant(500);
    // "05" is read as the number 5. Leaving the page stores it, although the dialog is cancelled
    // afterwards, and Apply stays enabled.
    newRow("0 then 5") << 0 << typeDelay("05") << 1 << "page" << QStringList() << true << "delay" << QVariant(5);
    // Too large a number gets the same message as an empty field. Nothing is stored, so the delay
    // remains 500.
    newRow("4000") << 0 << typeDelay("4000") << 6 << "drawOptionPage" << QStringList {kEmptyDelay} << true << "delay"
                   << QVariant(500);
    // One below the lower bound: the page stays in front and the old size, 100, is kept.
    newRow("flare 49") << 3 << flare(49) << 1 << "toolPage" << QStringList {kFlareRange} << true << "flare"
                       << QVariant(100);
    newRow("flare 50") << 3 << flare(50) << 1 << "page" << QStringList() << true << "flare" << QVariant(50);
    newRow("flare 500") << 3 << flare(500) << 7 << "securityPage" << QStringList() << true << "flare" << QVariant(500);
    // The press on the row already current neither checks nor stores, so 49 raises no message. In
    // opening() row 0 had not been pressed before, and there the first press does run the check.
    newRow("same row twice") << 3 << flare(49) << 3 << "toolPage" << QStringList() << true << "flare" << QVariant(100);
    // The mail checks ask for a whole account only once the page holds part of one.
    newRow("mail page only looked at") << 6 << DialogStep([](QWidget *) {}) << 1 << "page" << QStringList() << false
                                       << "mailbox" << QVariant(false);
    // The sender name alone makes the account a partial one. The check for the server is the first
    // to complain, and the name is not stored.
    newRow("mail page with a sender name only")
        << 6 << DialogStep([](QWidget *d) { typeInto(find<QLineEdit>(d, "leSenderName"), QStringLiteral("Ms T")); })
        << 1 << "setupPage" << QStringList {"Please enter SMTP server information !"} << true << "sender"
        << QVariant(QString());
    // The capture box does not mark the page as edited, so leaving the page does not store it. OK
    // does, as the "capture on" row of saving_data() shows.
    newRow("capture alone is no change") << 3 << DialogStep([](QWidget *d) {
        find<QCheckBox>(d, "cbScreenCapture")->setChecked(true);
    }) << 1 << "page" << QStringList() << false
                                         << "capture" << QVariant(false);
}

void TestConfigWindow::pageSwitching()
{
    QFETCH(int, startRow);
    QFETCH(DialogStep, edit);
    QFETCH(int, pressedRow);
    QFETCH(QString, stored);
    QFETCH(QVariant, expected);
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    {
        QConfigWindow dialog(m.get(), nullptr);
        ModalAnswerer answerer;
        answerer.onDialog = [&](QWidget *) {
            // Done before the edit, so that the later press leaves a page that was entered the
            // usual way.
            pressRow(&dialog, startRow);
            edit(&dialog);
            pressRow(&dialog, pressedRow);
            QTEST(answerer.messages, "messages");
            QTEST(shownPage(&dialog), "page");
            // After a refused switch the list has to return to the row of the page still shown;
            // otherwise selection and page would disagree.
            QCOMPARE(pageList(&dialog)->currentRow(), dialog.findChild<QStackedWidget *>()->currentIndex());
            QTEST(applyEnabled(&dialog), "apply");
            // Cancelling keeps OK out of the result: whatever the second manager finds was stored
            // by the row press.
            dialog.reject();
        };
        dialog.exec();
    }
    // Opened once the first manager is released at the end of the block.
    OptionsSession again(m_fixture.entry());
    QCOMPARE(again->load("Guest", ""), 0);
    QCOMPARE(storedValue(again.get(), stored), expected);
}

void TestConfigWindow::cancelAfterApplyKeepsWhatApplyStored()
{
    if (!shard().take())
        QSKIP("another shard's");
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        QConfigWindow dialog(m.get(), nullptr);
        ModalAnswerer answerer;
        answerer.onDialog = [&](QWidget *) {
            pressRow(&dialog, 1);
            // Entry 3 is speed x2, stored by Apply as the delay 16.
            setControl(&dialog, "comboboxReplay", 3);
            QVERIFY(applyEnabled(&dialog));
            applyButton(&dialog)->click();
            // A successful store clears the edited state, while the dialog stays open.
            QVERIFY(!applyEnabled(&dialog));
            QVERIFY(dialog.isVisible());
            // Entry 5 would be stored as 4. It is set after Apply, so Cancel has to drop it.
            setControl(&dialog, "comboboxReplay", 5);
            const QList<QPushButton *> buttons
                = dialog.findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
            for (QPushButton *button : buttons) {
                if (button->text() == QLatin1String("Cancel"))
                    button->click();
            }
        };
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
    OptionsSession again(m_fixture.entry());
    QCOMPARE(again->load("Guest", ""), 0);
    // 16 shows both halves: Apply's value survived Cancel, and the later 4 did not get through.
    QCOMPARE(again->getReplayOptions()->getReplayDelay(), 16);
}

// The mail page's checks when OK is pressed on it.
void TestConfigWindow::mailChecks_data()
{
    QTest::addColumn<bool>("defaultMailbox");
    QTest::addColumn<bool>("needsUserId");
    // Names the field left empty, or "all", "none" or "account", which means user name and
    // password together.
    QTest::addColumn<QString>("emptyField");
    QTest::addColumn<QString>("message");

    // With the default mailbox ticked the account is not needed, so its empty fields raise no
    // message.
    newRow("default mailbox, all empty") << true << true << "all" << QString();
    // An account with nothing in it is accepted as well; the checks start once part of it is
    // filled in.
    newRow("own server, nothing typed") << false << true << "all" << QString();
    newRow("no server") << false << false << "leSMTPSever"
                        << "Please enter SMTP server information !";
    newRow("no sender") << false << false << "leSenderEmail"
                        << "Please enter sender email!";
    // Without the user id option the user name and password may stay empty.
    newRow("no user id needed, no account") << false << false << "account" << QString();
    newRow("no user name") << false << true << "leUsername"
                           << "Please enter user name!";
    newRow("no password") << false << true << "lePassword"
                          << "Please enter password!";
    // The server field holds a single blank in this row, and the check takes that as filled.
    newRow("blank server is there") << false << true << "none" << QString();
}

void TestConfigWindow::mailChecks()
{
    QFETCH(bool, defaultMailbox);
    QFETCH(bool, needsUserId);
    QFETCH(QString, emptyField);
    QFETCH(QString, message);
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    QConfigWindow dialog(m.get(), nullptr);
    ModalAnswerer answerer;
    // -1 is no QDialog result, so it can stand for "OK was refused and the dialog stayed open".
    int result = -1;
    answerer.onDialog = [&](QWidget *) {
        pressRow(&dialog, 6);
        find<QCheckBox>(&dialog, "cbSMTPServer")->setChecked(needsUserId);
        const QList<std::pair<const char *, QString>> fields = {{"leSMTPSever", " "},
            {"leSenderEmail", "teacher@school.example"}, {"leUsername", "teacher"}, {"lePassword", "chalk"}};
        for (const auto &[name, text] : fields) {
            // The names are plain char pointers, so == would compare addresses; qstrcmp compares
            // the text.
            const bool account = qstrcmp(name, "leUsername") == 0 || qstrcmp(name, "lePassword") == 0;
            const bool empty = emptyField == "all" || emptyField == name || (emptyField == "account" && account);
            typeInto(find<QLineEdit>(&dialog, name), empty ? QString() : text);
        }
        find<QCheckBox>(&dialog, "cbSendType")->setChecked(defaultMailbox);
        find<QPushButton>(&dialog, "btOK")->click();
        // Read before the reject() below, which would turn a refusal into an ordinary Rejected.
        result = dialog.isVisible() ? -1 : dialog.result();
        if (dialog.isVisible())
            dialog.reject();
    };
    dialog.exec();
    // At most one message: the first check that fails ends the round, and the later ones are not
    // reported.
    QCOMPARE(answerer.messages, message.isEmpty() ? QStringList() : QStringList {message});
    QCOMPARE(result, message.isEmpty() ? int(QDialog::Accepted) : -1);
}

// A file that cannot be opened counts as empty, so it never matches the text searched for.
static QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

static QStringList filesHolding(const QString &root, const QByteArray &needle)
{
    QStringList found;
    // Hidden and system files are included because settings often lie in dot files and dot
    // folders. Linked folders are not followed, so a link cannot lead the search in circles.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The canonical path gives one name to a file that is reached through several roots, so
        // duplicates can be dropped later.
        if (fileBytes(path).contains(needle))
            found << QFileInfo(path).canonicalFilePath();
    }
    return found;
}

static QStringList g_caught;
// qInstallMessageHandler() takes a plain function pointer, so the handler cannot capture anything
// and collects into a static list.
static void catchMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_caught << text;
}

// Editing only the password and leaving the page stores it; it comes back from a second manager,
// lies in the owner-only secret file and nowhere else.
void TestConfigWindow::smtpPasswordStaysSecret()
{
    if (!shard().take())
        QSKIP("another shard's");
    const QString secret = QStringLiteral("Kreide-Tafel-ßü€ 黑板");
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        // A complete account is stored first. With only the password edited later, the page passes
        // its checks when it is left.
        tagMailAccount account;
        account.strSmtpServer = "smtp.school.example";
        account.bNeedUserId = true;
        account.strUser = "teacher";
        account.strPassword = "old";
        account.strSenderEmail = "teacher@school.example";
        QVERIFY(m->getMailOptions()->setMailAccount(&account, true));
        // The default mailbox is switched off so that the page works with this account.
        QVERIFY(m->getMailOptions()->setUseDefaultMailbox(false, true));

        QConfigWindow dialog(m.get(), nullptr);
        ModalAnswerer answerer;
        // Catches what is logged while the dialog is in use. The previous handler is put back
        // right after exec().
        const QtMessageHandler previous = qInstallMessageHandler(catchMessage);
        answerer.onDialog = [&](QWidget *) {
            pressRow(&dialog, 6);
            QCOMPARE(find<QLineEdit>(&dialog, "lePassword")->echoMode(), QLineEdit::Password);
            typeInto(find<QLineEdit>(&dialog, "lePassword"), secret);
            // Leaving the page is what stores the password; the dialog itself is cancelled.
            pressRow(&dialog, 0);
            QCOMPARE(shownPage(&dialog), QStringLiteral("drawOptionPage"));
            dialog.reject();
        };
        dialog.exec();
        qInstallMessageHandler(previous);
        QCOMPARE(answerer.messages, QStringList());
    }
    OptionsSession again(m_fixture.entry());
    QCOMPARE(again->load("Guest", ""), 0);
    QCOMPARE(again->getMailOptions()->getMailAccount()->strPassword, secret);

    const QByteArray needle = secret.toUtf8();
    QStringList places;
    // The roots can lie inside one another, such as the configuration folder below the home
    // folder, so one file may be found more than once.
    for (const QString &root : {QCoreApplication::applicationDirPath(), QDir::homePath(),
             QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
             QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)})
        places += filesHolding(root, needle);
    places.removeDuplicates();
    QCOMPARE(places.size(), 1);
    // Both sides are canonical paths; a link in the configured path would otherwise spoil the
    // comparison.
    QVERIFY2(places.first().startsWith(QFileInfo(ConfigFixture::secretDir()).canonicalFilePath()),
        qPrintable(places.first()));
    // Qt keeps the group's rights in 0x0070 and those of others in 0x0007. A file that only its
    // owner reads and writes has 0x6600, which leaves nothing under the mask.
    QCOMPARE(QFile::permissions(places.first()) & 0x0077, QFileDevice::Permissions());
    for (const QString &text : std::as_const(g_caught))
        QVERIFY(!text.contains(secret));
}

// Changing the administrator's password on the Security page, left by a press on row 0.
void TestConfigWindow::security_data()
{
    QTest::addColumn<bool>("mailFirst");
    QTest::addColumn<QStringList>("typed"); // old, new, verify
    QTest::addColumn<bool>("blockStore");
    QTest::addColumn<QString>("message");
    // The password that must open the account afterwards: "chalk" if the change was refused,
    // otherwise the new one.
    QTest::addColumn<QString>("loginWith");

    newRow("wrong old password") << false << QStringList {"board", "sponge", "sponge"} << false
                                 << "Wrong password, please key-in again!"
                                 << "chalk";
    // Blanks at the ends do not count, so two blanks are an empty password.
    newRow("empty new") << false << QStringList {"chalk", "  ", "  "} << false
                        << "The password can't be empty! Please input New password!"
                        << "chalk";
    newRow("mismatch") << false << QStringList {"chalk", "sponge", "spong"} << false
                       << "New password verification error!"
                       << "chalk";
    // The old password is accepted with blanks around it, and the two new entries match because
    // they differ only in outer blanks. digest() trims in the same way at the login.
    newRow("right one with blanks") << false << QStringList {" chalk ", " sponge", "sponge  "} << false << QString()
                                    << "sponge";
    newRow("non-ASCII") << false << QStringList {"chalk", "Tafelschwamm-ü€", "Tafelschwamm-ü€"} << false << QString()
                        << "Tafelschwamm-ü€";
    // Three empty fields mean that no change is wanted: the page is left without a message and the
    // old password stays.
    newRow("all three cleared") << false << QStringList {"", "", ""} << false << QString() << "chalk";
    // The mail page has to be left before the Security page is reached, so both pages are stored
    // in one run of the dialog.
    newRow("mail fields first") << true << QStringList {"chalk", "sponge", "sponge"} << false << QString() << "sponge";
    newRow("failing store") << false << QStringList {"chalk", "sponge", "sponge"} << true
                            << "The password could not be changed!"
                            << "chalk";
}

void TestConfigWindow::security()
{
    QFETCH(bool, mailFirst);
    QFETCH(QStringList, typed);
    QFETCH(bool, blockStore);
    QFETCH(QString, message);
    QFETCH(QString, loginWith);
    {
        OptionsSession m(m_fixture.entry());
        // init() has removed the users, so this first login decides the old password that the rows
        // refer to.
        QCOMPARE(m->load("Administrator", ConfigFixture::digest("chalk")), 0); // sets the password
        QVERIFY(m->getMailOptions()->setUseDefaultMailbox(false, true));
        // The users folder turns into a plain file: the users file cannot be written.
        const QString users = ConfigFixture::usersDir();
        if (blockStore) {
            // The folder is moved, not deleted, because the step later puts it back and retries
            // the store.
            QVERIFY(QDir().rename(users, users + ".moved"));
            // Opening for writing creates the file; it is closed at the end of this block, while
            // its name goes on blocking the folder.
            QFile blocker(users);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QConfigWindow dialog(m.get(), nullptr);
        ModalAnswerer answerer;
        answerer.onDialog = [&](QWidget *) {
            if (mailFirst) {
                pressRow(&dialog, 6);
                typeInto(find<QLineEdit>(&dialog, "leSMTPSever"), "smtp.school.example");
                typeInto(find<QLineEdit>(&dialog, "leSenderEmail"), "head@school.example");
            }
            pressRow(&dialog, 7);
            const char *names[] = {"leOldPassword", "leNewPassword", "leVerify"};
            for (int i = 0; i < 3; ++i) {
                QLineEdit *field = find<QLineEdit>(&dialog, names[i]);
                QCOMPARE(field->echoMode(), QLineEdit::Password);
                // "Cleared" types first, so the fields count as edited.
                typeInto(field, typed[i].isEmpty() ? QStringLiteral("x") : typed[i]);
                if (typed[i].isEmpty())
                    typeInto(field, QString());
            }
            // This press triggers the check and the store of the Security page.
            pressRow(&dialog, 0);
            const bool refused = !message.isEmpty();
            QCOMPARE(shownPage(&dialog), refused ? QStringLiteral("securityPage") : QStringLiteral("drawOptionPage"));
            // A refused change has to put the selection back on row 7, though row 0 was pressed.
            QCOMPARE(pageList(&dialog)->currentRow(), refused ? 7 : 0);
            // A stored change leaves no password text behind; a refused one keeps what was typed.
            QCOMPARE(find<QLineEdit>(&dialog, "leNewPassword")->text().isEmpty(),
                !refused && (loginWith != "chalk" || typed[1].isEmpty()));
            if (blockStore) {
                QVERIFY(applyEnabled(&dialog));
                // After a failed store the cursor waits in the first of the three fields.
                QCOMPARE(dialog.focusWidget(), find<QLineEdit>(&dialog, "leOldPassword"));
                // The change stays armed: once the store works again, the same press stores it.
                QVERIFY(QFile::remove(users));
                // The plain file has to be gone first, since rename() does not replace an existing
                // target.
                QVERIFY(QDir().rename(users + ".moved", users));
                pressRow(&dialog, 0);
                QCOMPARE(shownPage(&dialog), QStringLiteral("drawOptionPage"));
                // Captured by reference, so the login at the end of the test uses the new password
                // for this row.
                loginWith = "sponge";
            }
            dialog.reject();
        };
        dialog.exec();
        // For the failing store this also proves that the second press, which succeeded, raised no
        // further box.
        QCOMPARE(answerer.messages, message.isEmpty() ? QStringList() : QStringList {message});
    }
    OptionsSession again(m_fixture.entry());
    QCOMPARE(again->load("Administrator", ConfigFixture::digest(loginWith)), 0);
}

void TestConfigWindow::guestHasNoPasswordGroup()
{
    if (!shard().take())
        QSKIP("another shard's");
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    QConfigWindow dialog(m.get(), nullptr);
    // No answerer runs in this test, so the Security page has to be left without a message box.
    dialog.show();
    // Guest has no password to change, so the whole group is disabled rather than each field being
    // refused.
    QVERIFY(!find<QGroupBox>(&dialog, "gbChangePassword")->isEnabled());
    pressRow(&dialog, 7);
    QCOMPARE(shownPage(&dialog), QStringLiteral("securityPage"));
    pressRow(&dialog, 0);
    QCOMPARE(shownPage(&dialog), QStringLiteral("drawOptionPage"));
}

// The options folder turns into a plain file after the login: nothing can be stored.
void TestConfigWindow::failingSettingsStore()
{
    if (!shard().take())
        QSKIP("another shard's");
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    // Renamed after the login, so loading succeeds and only later stores run into the plain file.
    QVERIFY(QDir().rename(ConfigFixture::userDir("Guest"), ConfigFixture::userDir("Guest.moved")));
    {
        QFile blocker(ConfigFixture::userDir("Guest"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const QString failure = QStringLiteral("The settings of this page could not be stored!");
    QConfigWindow dialog(m.get(), nullptr);
    ModalAnswerer answerer;
    answerer.onDialog = [&](QWidget *) {
        pressRow(&dialog, 1);
        setControl(&dialog, "comboboxReplay", 3);
        pressRow(&dialog, 0);
        QCOMPARE(answerer.messages, QStringList {failure});
        // Leaving the page fails along with the store: page and row stay, and the edit is not
        // lost.
        QCOMPARE(shownPage(&dialog), QStringLiteral("page"));
        QCOMPARE(pageList(&dialog)->currentRow(), 1);
        QVERIFY(applyEnabled(&dialog));
        applyButton(&dialog)->click();
        QCOMPARE(answerer.messages.size(), 2);
        // Apply stays enabled after a failure, so the user can try again.
        QVERIFY(applyEnabled(&dialog));
        find<QPushButton>(&dialog, "btOK")->click();
        QCOMPARE(answerer.messages, QStringList(3, failure));
        // OK must not close the dialog on a failed store, or the edit would vanish with it.
        QVERIFY(dialog.isVisible());
        // The row pressed before is not dead: once the store works, the same press leaves the page.
        QVERIFY(QFile::remove(ConfigFixture::userDir("Guest")));
        QVERIFY(QDir().rename(ConfigFixture::userDir("Guest.moved"), ConfigFixture::userDir("Guest")));
        pressRow(&dialog, 0);
        QCOMPARE(shownPage(&dialog), QStringLiteral("drawOptionPage"));
        dialog.reject();
    };
    dialog.exec();
    // Still three, one each for the row press, Apply and OK: the last press stored without a
    // message.
    QCOMPARE(answerer.messages.size(), 3);
    // Entry 3 of the combo box, as the delay now held by the same manager.
    QCOMPARE(m->getReplayOptions()->getReplayDelay(), 16);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // Comes before the QApplication, and returns at once when the run has already taken place. The
    // tests rename and delete folders beside the program, so they need a folder of their own.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {QStringLiteral("Options")}))
        return exitCode;
    QApplication app(argc, argv);
    TestConfigWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_configwindow.moc"
