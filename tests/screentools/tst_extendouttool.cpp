// The External Tool Manager and its add dialog, run from the real main window on the real
// options manager: what Close stores, what the close box and Escape drop, and the rules that the
// add dialog's OK and Browse apply to a program path.
#include "guestwindow.h"
#include "idrawfacade.h"
#include "iexttooloptions.h"
#include "ioptionsmgr.h"
#include "mainwindow.h"
#include "qaddtoolwidget.h"
#include "qextendouttool.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// A plain value copy of one stored tool, so that whole lists can be compared with QCOMPARE. The
// tests fill it by position as {shown, name, path}, so the order of the fields matters.
struct Tool
{
    bool shown;
    QString name;
    QString path;
    bool operator==(const Tool &other) const
    {
        return shown == other.shown && name == other.name && path == other.path;
    }
};

// QCOMPARE finds this by the argument's type and prints the tool when a check fails. QTest frees
// the result with delete[], which is why it comes from qstrdup. The name and path go in by one
// arg() call, so a name holding "%3" is not replaced by the path.
char *toString(const Tool &tool)
{
    return qstrdup(qPrintable(QStringLiteral("(%1 %2 %3)").arg(tool.shown).arg(tool.name, tool.path)));
}

// Runs the action once a visible top-level widget of that class and object name exists.
template<class T> void whenShown(const QString &name, std::function<void(T *)> action)
{
    // The dialogs block their caller in an event loop of their own, so the watcher is set before
    // the call that opens one and polls from inside that loop. It has no parent and goes away only
    // after a match.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, action] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *found = qobject_cast<T *>(widget);
            // An empty name matches only a widget without an object name, which is how the add
            // dialog is found. Dialogs that exist but are not shown yet are passed over.
            if (found && found->isVisible() && found->objectName() == name) {
                // Stopped before the action, which may open another dialog whose event loop would
                // fire this timer again. The deletion is deferred because this code still runs
                // inside the timer's own signal and uses the captured action.
                timer->stop();
                timer->deleteLater();
                action(found);
                // The widget list was taken before the action, which may have closed or deleted
                // widgets in it, so the walk must not go on.
                return;
            }
        }
    });
    timer->start();
}

// Writes a small shell script, replacing a file already there, as browse() does for each of its
// rows. A failed check returns from this helper only: the test is marked failed but its caller
// goes on.
void writeFile(const QString &path, bool executable)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    // setPermissions replaces the whole set, so the umask has no say: 0600 for a plain file, 0700
    // for an executable one.
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable)
        permissions |= QFileDevice::ExeOwner;
    QVERIFY(file.setPermissions(permissions));
}

// In this table the tests find the Visible check box as the cell widget of column 0 and the tool's
// name as the item of column 1.
QTableWidget *tableOf(QExtendOutTool *manager)
{
    return manager->findChild<QTableWidget *>(QStringLiteral("tabExToolList"));
}

// Serves the manager and the add dialog alike. The lookup gives null when no push button has that
// object name, so a renamed button has to be renamed here too.
QPushButton *buttonOf(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1String(name));
}

// The key goes straight to the dialog, so the result does not depend on which window has the
// focus.
void pressEscape(QWidget *dialog)
{
    QTest::keyClick(dialog, Qt::Key_Escape);
}

} // namespace

// All tests share one main window and one temporary folder. The stored list is written anew before
// each row, so no test depends on what an earlier one saved.
class ExtendOutToolTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void opensWithTheStoredTools();
    void endings_data();
    void endings();
    void visibleBoxSharedByName();
    void deleteAnswers_data();
    void deleteAnswers();
    void okRule_data();
    void okRule();
    void launchTakesTheFirstToolAtAnAbsolutePath_data();
    void launchTakesTheFirstToolAtAnAbsolutePath();
    void duplicateNameRefused_data();
    void duplicateNameRefused();
    void browse_data();
    void browse();

private:
    QList<Tool> stored();
    void store(const QList<Tool> &tools);
    // Runs the manager from the main window; the steps end it.
    void runManager(std::function<void(QExtendOutTool *)> steps);

    MainWindow *m_window = nullptr;
    // Belongs to the main window's options manager: it is not deleted here and is used only while
    // m_window exists.
    IExtToolOptions *m_options = nullptr;
    // Removed with its files when the test object is destroyed.
    QTemporaryDir m_dir;
    // Path of tool.sh, which has the owner's execute bit.
    QString m_script;
    // Path of notes.txt, which exists but has no execute bit.
    QString m_plain;
};

// A check that fails here makes QTest skip the test functions, so they may rely on the window, the
// options and both files.
void ExtendOutToolTest::initTestCase()
{
    m_window = newGuestWindow();
    QVERIFY(m_window);
    m_options = m_window->drawFacade()->getOptionsMgr()->getExtToolOptions();
    QVERIFY(m_options);
    QVERIFY(m_dir.isValid());
    m_script = m_dir.filePath(QStringLiteral("tool.sh"));
    m_plain = m_dir.filePath(QStringLiteral("notes.txt"));
    writeFile(m_script, true);
    writeFile(m_plain, false);
}

void ExtendOutToolTest::cleanupTestCase()
{
    closeGuestWindow(m_window);
}

// Runs before each data row. The hidden tool stands in the middle, so a mix-up of rows or flags
// shows up: row 1 is the only unchecked one.
void ExtendOutToolTest::init()
{
    store({{true, QStringLiteral("Calc"), QStringLiteral("/usr/bin/calc")},
        {false, QStringLiteral("Hidden"), QStringLiteral("/usr/bin/hidden")},
        {true, QStringLiteral("Notes"), QStringLiteral("/usr/bin/notes")}});
    // Comes after the store: endings() expects the window to hold the actions Calc and Notes when
    // the manager saved nothing.
    m_window->addExtendTool();
}

// Reads the list through the options, not from the manager's table, so it shows what was really
// saved. The records that readTools puts in the list are copied into values and then deleted here.
QList<Tool> ExtendOutToolTest::stored()
{
    QList<tagLaunchToolInfo *> records;
    m_options->readTools(records);
    QList<Tool> tools;
    for (const tagLaunchToolInfo *record : std::as_const(records))
        tools.append({record->bShown, record->strName, record->strPath});
    qDeleteAll(records);
    return tools;
}

void ExtendOutToolTest::store(const QList<Tool> &tools)
{
    QList<tagLaunchToolInfo> records;
    for (const Tool &tool : tools)
        records.append({tool.shown, tool.name, tool.path});
    // The pointers are taken in a second loop, once all records are in: an append can move the
    // list's storage and would leave earlier pointers dangling. They point into a local list and
    // end with this function.
    QList<tagLaunchToolInfo *> pointers;
    for (tagLaunchToolInfo &record : records)
        pointers.append(&record);
    QVERIFY(m_options->writeTools(pointers, true));
}

// The watcher is set first, because slotExterTool() is expected to return only after the manager
// has ended. That also keeps the reference to the local flag valid while the steps run.
void ExtendOutToolTest::runManager(std::function<void(QExtendOutTool *)> steps)
{
    bool ran = false;
    whenShown<QExtendOutTool>(QStringLiteral("extendOutTool"), [&ran, steps](QExtendOutTool *manager) {
        ran = true;
        steps(manager);
        // A failed check leaves the steps early: the manager must not stay open.
        if (manager->isVisible())
            manager->reject();
    });
    m_window->slotExterTool();
    // Fails when the slot came back without a visible manager having been found, as otherwise the
    // checks in the steps would be skipped in silence.
    QVERIFY(ran);
}

void ExtendOutToolTest::opensWithTheStoredTools()
{
    runManager([](QExtendOutTool *manager) {
        QCOMPARE(manager->windowTitle(), QStringLiteral("External Tool Manager"));
        QCOMPARE(manager->size(), QSize(476, 311));
        QTableWidget *table = tableOf(manager);
        QCOMPARE(table->rowCount(), 3);
        const QStringList names {"Calc", "Hidden", "Notes"};
        for (int row = 0; row < 3; ++row) {
            auto *check = qobject_cast<QCheckBox *>(table->cellWidget(row, 0));
            QVERIFY(check);
            // The box carries its tool's name as object name, so tools of one name have boxes that
            // this name cannot tell apart; visibleBoxSharedByName() covers that case.
            QCOMPARE(check->objectName(), names.at(row));
            QCOMPARE(check->isChecked(), row != 1);
            QCOMPARE(table->item(row, 1)->text(), names.at(row));
            // The exact flags: without Qt::ItemIsEditable a name cannot be typed over in the
            // table, and changes go through the Edit dialog.
            QCOMPARE(table->item(row, 1)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        }
        pressEscape(manager);
    });
}

void ExtendOutToolTest::endings_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("stores");
    QTest::newRow("close") << "close" << true;
    QTest::newRow("close box") << "close box" << false;
    QTest::newRow("escape") << "escape" << false;
}

// Add, Edit, Visible and Delete, then the manager ends.
void ExtendOutToolTest::endings()
{
    QFETCH(QString, ending);
    QFETCH(bool, stores);
    // Taken before the manager opens: the two endings that drop the changes must leave exactly
    // this list.
    const QList<Tool> before = stored();
    const QString script = m_script;
    runManager([ending, script](QExtendOutTool *manager) {
        QTableWidget *table = tableOf(manager);
        whenShown<QAddToolWidget>(QString(), [script](QAddToolWidget *add) {
            QCOMPARE(add->windowTitle(), QStringLiteral("Add tool"));
            add->findChild<QLineEdit *>(QStringLiteral("ledToolName"))->setText(QStringLiteral("Script"));
            add->findChild<QLineEdit *>(QStringLiteral("ledToolPath"))->setText(script);
            buttonOf(add, "btnOK")->click();
        });
        // The click returns only once the add dialog has closed, so the new row can be checked on
        // the next line. It is appended: rows 0 to 2 keep their tools and Script becomes row 3.
        buttonOf(manager, "btnAddTool")->click();
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(table->item(3, 1)->text(), QStringLiteral("Script"));
        // Edit the first tool: a new name and path.
        table->setCurrentCell(0, 1);
        QVERIFY(buttonOf(manager, "btnEditTool")->isEnabled());
        whenShown<QAddToolWidget>(QString(), [script](QAddToolWidget *edit) {
            QCOMPARE(edit->windowTitle(), QStringLiteral("Edit tool"));
            QCOMPARE(edit->findChild<QLineEdit *>(QStringLiteral("ledToolName"))->text(), QStringLiteral("Calc"));
            edit->findChild<QLineEdit *>(QStringLiteral("ledToolName"))->setText(QStringLiteral("Calc2"));
            // A folder passes the OK rule, as the "folder" row of okRule_data() also expects, so
            // the root path serves as a valid path that exists everywhere.
            edit->findChild<QLineEdit *>(QStringLiteral("ledToolPath"))->setText(QDir::rootPath());
            buttonOf(edit, "btnOK")->click();
        });
        buttonOf(manager, "btnEditTool")->click();
        // The renamed tool's box still reaches its record.
        qobject_cast<QCheckBox *>(table->cellWidget(0, 0))->setChecked(false);
        // The opposite switch to the one above: Calc2 goes from shown to hidden and Hidden from
        // hidden to shown, so both directions are tested.
        qobject_cast<QCheckBox *>(table->cellWidget(1, 0))->setChecked(true);
        // Delete "Notes".
        table->setCurrentCell(2, 1);
        whenShown<QMessageBox>(QStringLiteral("deleteQuestion"), [](QMessageBox *box) {
            for (QAbstractButton *button : box->buttons())
                if (button->text() == QLatin1String("OK"))
                    button->click();
        });
        // With Notes gone, the four rows become three and Script moves up from row 3 to row 2.
        buttonOf(manager, "btnDeleteTool")->click();
        QCOMPARE(table->rowCount(), 3);
        // The three ways out. Only the Close button is expected to store; close() stands for the
        // close box in the title bar.
        if (ending == QLatin1String("close"))
            buttonOf(manager, "btnClose")->click();
        else if (ending == QLatin1String("escape"))
            pressEscape(manager);
        else
            manager->close();
    });
    // The stored list after all steps: Calc renamed and switched off, Hidden switched on, Notes
    // deleted, Script added at the end.
    const QList<Tool> edited {
        {false, "Calc2", QDir::rootPath()}, {true, "Hidden", "/usr/bin/hidden"}, {true, "Script", m_script}};
    QCOMPARE(stored(), stores ? edited : before);
    QStringList menu;
    // The actions hold only shown tools. After Close that is Hidden and Script, since Calc2 was
    // switched off, and the test makes no addExtendTool() call of its own to bring them up to
    // date.
    for (const QAction *action : m_window->extToolActions())
        menu.append(action->objectName());
    QCOMPARE(menu, (stores ? QStringList {"Hidden", "Script"} : QStringList {"Calc", "Notes"}));
}

// Two tools of one name with different flags. Opening and closing must not level the flags, and
// checking the second box must leave both Twins shown and Other as it was.
void ExtendOutToolTest::visibleBoxSharedByName()
{
    store({{true, "Twin", "/usr/bin/a"}, {false, "Twin", "/usr/bin/b"}, {true, "Other", "/usr/bin/c"}});
    // Opened and closed without a toggle: each keeps its flag.
    runManager([](QExtendOutTool *manager) { buttonOf(manager, "btnClose")->click(); });
    QCOMPARE(stored(),
        (QList<Tool> {{true, "Twin", "/usr/bin/a"}, {false, "Twin", "/usr/bin/b"}, {true, "Other", "/usr/bin/c"}}));
    // Starts from the list that the first run saved. Row 1 is the second Twin, the only tool still
    // hidden.
    runManager([](QExtendOutTool *manager) {
        qobject_cast<QCheckBox *>(tableOf(manager)->cellWidget(1, 0))->setChecked(true);
        buttonOf(manager, "btnClose")->click();
    });
    QCOMPARE(stored(),
        (QList<Tool> {{true, "Twin", "/usr/bin/a"}, {true, "Twin", "/usr/bin/b"}, {true, "Other", "/usr/bin/c"}}));
}

void ExtendOutToolTest::deleteAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("cancel") << "Cancel" << 1 << QStringList {"Only"};
    QTest::newRow("escape") << "escape" << 1 << QStringList {"Only"};
    QTest::newRow("ok on the last row") << "OK" << 0 << QStringList {};
}

// A single stored tool, so that OK also tests the step to an empty table.
void ExtendOutToolTest::deleteAnswers()
{
    QFETCH(QString, answer);
    QFETCH(int, rows);
    QFETCH(QStringList, left);
    store({{true, "Only", "/usr/bin/only"}});
    runManager([answer, rows](QExtendOutTool *manager) {
        QTableWidget *table = tableOf(manager);
        table->setCurrentCell(0, 1);
        QString text;
        QStringList roles;
        // The text and roles are filled by reference and read right after the Delete click, which
        // returns only when the box has closed.
        whenShown<QMessageBox>(QStringLiteral("deleteQuestion"), [answer, &text, &roles](QMessageBox *box) {
            text = box->text();
            for (QAbstractButton *button : box->buttons())
                roles.append(button->text() + QLatin1Char(' ') + QString::number(box->buttonRole(button)));
            if (answer == QLatin1String("escape")) {
                pressEscape(box);
                return;
            }
            for (QAbstractButton *button : box->buttons())
                if (button->text() == answer)
                    button->click();
        });
        buttonOf(manager, "btnDeleteTool")->click();
        QCOMPARE(text, QStringLiteral("Are you sure you want to delete the tool:\nOnly"));
        // The order of buttons in a message box depends on the platform's style, so the list is
        // sorted before it is compared.
        roles.sort();
        QCOMPARE(roles,
            (QStringList {QStringLiteral("Cancel %1").arg(QMessageBox::RejectRole),
                QStringLiteral("OK %1").arg(QMessageBox::AcceptRole)}));
        QCOMPARE(table->rowCount(), rows);
        // Both buttons need a tool to work on: after the last one is deleted they must be
        // disabled, and after Cancel or Escape they stay enabled.
        QCOMPARE(buttonOf(manager, "btnDeleteTool")->isEnabled(), rows > 0);
        QCOMPARE(buttonOf(manager, "btnEditTool")->isEnabled(), rows > 0);
        // Ends with Close, the ending that stores, so the list read below shows whether the
        // deletion was saved.
        buttonOf(manager, "btnClose")->click();
    });
    QStringList names;
    for (const Tool &tool : stored())
        names.append(tool.name);
    QCOMPARE(names, left);
}

void ExtendOutToolTest::okRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    // Used twice in okRule(): for the state of the OK button and for whether slotOK() accepts.
    QTest::addColumn<bool>("enabled");
    QTest::newRow("program") << "Tool"
                             << "tool.sh" << true;
    QTest::newRow("empty name") << ""
                                << "tool.sh" << false;
    QTest::newRow("empty path") << "Tool"
                                << "" << false;
    QTest::newRow("missing") << "Tool"
                             << "missing.sh" << false;
    // For a typed path it is enough that the file exists. Browse is stricter and refuses the same
    // file with a warning.
    QTest::newRow("not executable") << "Tool"
                                    << "notes.txt" << true;
    QTest::newRow("folder") << "Tool"
                            << "." << true;
    // An existing file named relative to the current folder: a launch elsewhere would start
    // another program.
    QTest::newRow("relative") << "Tool"
                              << "./tool.sh" << false;
}

void ExtendOutToolTest::okRule()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(bool, enabled);
    const QString current = QDir::currentPath();
    // Makes "./tool.sh" name a file that really exists, so that row can be refused only for being
    // relative and not for being missing.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QExtendOutTool manager(nullptr, Qt::WindowFlags());
    manager.init(m_window);
    QAddToolWidget add(&manager);
    add.init(&manager);
    // Only "./tool.sh" and the empty path are typed as they stand. The others become absolute:
    // "missing.sh" turns into a path in the test folder, and "." into the test folder itself.
    const QString typed = path.startsWith(QLatin1String("./")) || path.isEmpty() ? path : m_dir.filePath(path);
    add.findChild<QLineEdit *>(QStringLiteral("ledToolName"))->setText(name);
    add.findChild<QLineEdit *>(QStringLiteral("ledToolPath"))->setText(typed);
    QPushButton *ok = buttonOf(&add, "btnOK");
    QCOMPARE(ok->isEnabled(), enabled);
    QSignalSpy accepted(&add, &QDialog::accepted);
    // Called directly because a click on a disabled button does nothing: the slot must refuse a
    // bad entry by itself, without relying on the button's state.
    add.slotOK();
    QCOMPARE(accepted.size(), enabled ? 1 : 0);
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QVERIFY(QDir::setCurrent(current));
}

void ExtendOutToolTest::launchTakesTheFirstToolAtAnAbsolutePath_data()
{
    QTest::addColumn<QString>("path"); // @DIR@: the test folder
    QTest::addColumn<QString>("twin"); // a second tool of the same name, when not empty
    QTest::addColumn<bool>("started");
    QTest::newRow("absolute") << "@DIR@/tool.sh" << QString() << true;
    QTest::newRow("relative") << "tool.sh" << QString() << false;
    QTest::newRow("relative document") << "notes.pdf" << QString() << false;
    // An older or hand-edited list may hold two tools of one name: the first in list order starts
    // and a warning names the other; the second never stands in for a first that cannot start.
    QTest::newRow("two of one name") << "@DIR@/tool.sh"
                                     << "/usr/bin/other" << true;
    QTest::newRow("two of one name, the first relative") << "tool.sh"
                                                         << "@DIR@/tool.sh" << false;
}

// A stored relative path would start whatever lies under that name in the current folder: it is
// not started.
void ExtendOutToolTest::launchTakesTheFirstToolAtAnAbsolutePath()
{
    QFETCH(QString, path);
    QFETCH(QString, twin);
    QFETCH(bool, started);
    path.replace("@DIR@", m_dir.path());
    twin.replace("@DIR@", m_dir.path());
    QList<Tool> tools {{true, QStringLiteral("Run"), path}};
    if (!twin.isEmpty())
        tools.append({true, QStringLiteral("Run"), twin});
    store(tools);
    // The copy fails without harm when an earlier row has already made it, so the result is not
    // checked.
    QFile::copy(m_plain, m_dir.filePath(QStringLiteral("notes.pdf")));
    const QString current = QDir::currentPath();
    // With this folder current, the relative names tool.sh and notes.pdf both lead to existing
    // files, so a refusal comes from the path's form alone.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    if (!twin.isEmpty()) {
        // Must be set before the launch. QTest fails the row if the announced message does not
        // come, so this also checks the warning and the order of the two paths in it. The last row
        // expects this message and the next one.
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(
                QStringLiteral("Two tools are named Run; only the first (%1) is started, not %2.").arg(path, twin)));
    }
    if (!started)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no absolute path"));
    QCOMPARE(m_window->launchExtendToolNamed(QStringLiteral("Run")), started);
    QVERIFY(QDir::setCurrent(current));
}

void ExtendOutToolTest::duplicateNameRefused_data()
{
    QTest::addColumn<bool>("editing"); // the dialog edits the tool "Calc" rather than adding one
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("new name") << false << "Run" << true;
    QTest::newRow("name of another tool") << false << "Calc" << false;
    QTest::newRow("edited tool keeps its name") << true << "Calc" << true;
    QTest::newRow("edited tool takes another's name") << true << "Notes" << false;
}

// A launch finds a tool by its name: the dialog lets no second tool take a name already listed.
void ExtendOutToolTest::duplicateNameRefused()
{
    QFETCH(bool, editing);
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QExtendOutTool manager(nullptr, Qt::WindowFlags());
    manager.init(m_window);
    QAddToolWidget add(&manager);
    add.init(&manager);
    // Tells the dialog which tool is being edited. That lets the name Calc pass in the editing row
    // while the same name is refused when a tool is added.
    if (editing)
        add.setToolName(QStringLiteral("Calc"));
    add.findChild<QLineEdit *>(QStringLiteral("ledToolName"))->setText(name);
    add.findChild<QLineEdit *>(QStringLiteral("ledToolPath"))->setText(m_script);
    QString warning;
    // Set only for the rows that are refused. Rejecting the box lets slotOK() return, so the text
    // is filled in by the time it is compared.
    if (!accepted)
        whenShown<QMessageBox>(QStringLiteral("toolWarning"), [&warning](QMessageBox *box) {
            warning = box->text();
            box->reject();
        });
    QSignalSpy done(&add, &QDialog::accepted);
    add.slotOK();
    QCOMPARE(done.size(), accepted ? 1 : 0);
    QCOMPARE(warning, accepted ? QString() : QStringLiteral("A tool with this name already exists!"));
}

void ExtendOutToolTest::browse_data()
{
    QTest::addColumn<QString>("pick"); // a file of the test folder, or "" to cancel
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("warning");
    // The name expected in the field after Browse. A pick that is taken replaces it with the
    // file's name; after a refusal or a cancel it stays as it was.
    QTest::addColumn<QString>("name");
    QTest::newRow("script") << "tool.sh" << false << ""
                            << "tool.sh";
    QTest::newRow("not executable") << "notes.txt" << false << "The file is not executable!"
                                    << "Kept";
    QTest::newRow("a listed tool's path") << "listed.sh" << false << "File is existed!"
                                          << "Kept";
    // The check for a listed path makes no exception for the tool being edited: picking its own
    // file again brings the warning, and the field keeps Listed.
    QTest::newRow("the edited tool's own path") << "listed.sh" << true << "File is existed!"
                                                << "Listed";
    QTest::newRow("cancelled") << "" << false << ""
                               << "Kept";
}

void ExtendOutToolTest::browse()
{
    QFETCH(QString, pick);
    QFETCH(bool, editing);
    QFETCH(QString, warning);
    QFETCH(QString, name);
    const QString listed = m_dir.filePath(QStringLiteral("listed.sh"));
    writeFile(listed, true);
    store({{true, "Listed", listed}});
    QExtendOutTool manager(nullptr, Qt::WindowFlags());
    manager.init(m_window);
    QString shownWarning;
    QString fieldName;
    QString fieldPath;
    const QString picked = pick.isEmpty() ? QString() : m_dir.filePath(pick);
    // The references to local variables stay valid because slotAdd() and slotEdit() return only
    // after this action has closed the add dialog.
    whenShown<QAddToolWidget>(QString(), [&, editing, picked, warning](QAddToolWidget *add) {
        auto *nameEdit = add->findChild<QLineEdit *>(QStringLiteral("ledToolName"));
        auto *pathEdit = add->findChild<QLineEdit *>(QStringLiteral("ledToolPath"));
        // Marker values that no picked file produces, so an untouched name field can be told from
        // a filled one. An edited tool brings its own name instead.
        if (!editing) {
            nameEdit->setText(QStringLiteral("Kept"));
            pathEdit->setText(QStringLiteral("/kept"));
        }
        whenShown<QFileDialog>(QStringLiteral("browseDialog"), [&, picked, warning](QFileDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Open File"));
            QCOMPARE(dialog->nameFilters(), QStringList {QStringLiteral("All File(*)")});
            // The rest of this step needs Qt's own dialog: a native one is not a widget that the
            // test could fill in and accept.
            QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
            QVERIFY(dialog->width() <= 555 && dialog->height() <= 385);
            if (picked.isEmpty()) {
                dialog->reject();
                return;
            }
            // Armed only when a box will come: a watcher left over would outlive this test.
            if (!warning.isEmpty())
                whenShown<QMessageBox>(QStringLiteral("toolWarning"), [&](QMessageBox *box) {
                    shownWarning = box->text();
                    QCOMPARE(box->windowTitle(), QStringLiteral("KARVELO"));
                    QCOMPARE(box->windowModality(), Qt::WindowModal);
                    box->button(QMessageBox::Close)->click();
                });
            dialog->selectFile(picked);
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual, so the file dialog's own handling of the selected file still runs.
            static_cast<QDialog *>(dialog)->accept();
        });
        // Returns after the file dialog and a possible warning have closed, so the fields read
        // next hold the final result. Cancel then ends the add dialog without adding or changing a
        // tool.
        buttonOf(add, "btnBrowse")->click();
        fieldName = nameEdit->text();
        fieldPath = pathEdit->text();
        buttonOf(add, "btnCancel")->click();
    });
    if (editing) {
        // slotEdit() works on the current row, and this manager is never shown, so the row is
        // chosen by hand.
        tableOf(&manager)->setCurrentCell(0, 1);
        manager.slotEdit();
    } else {
        manager.slotAdd();
    }
    QCOMPARE(shownWarning, warning);
    QCOMPARE(fieldName, name);
    // Only the row whose pick is taken has a new path to check.
    if (name == QLatin1String("tool.sh"))
        QCOMPARE(fieldPath, m_script);
}

int main(int argc, char **argv)
{
    return runWindowTest<ExtendOutToolTest>(argc, argv);
}

#include "tst_extendouttool.moc"
