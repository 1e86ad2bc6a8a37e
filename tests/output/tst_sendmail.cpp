// The e-mail dialogs and the mail account dialog on a real document with the real options
// manager, sending to a real SMTP server on 127.0.0.1: the page choice, the stored account,
// the attachment's name and place, the recipients, failures that keep what was typed, the
// desktop's mail program and texts outside ASCII.
#include "imailoptions.h"
#include "ioptionsmgr.h"
#include "modalanswer.h"
#include "printdocument.h"
#include "privateappfolder.h"
#include "qconfigsendmail.h"
#include "qcustsendmailwidget.h"
#include "qmodulelibrary.h"
#include "qsecretfile.h"
#include "qsendmailwidget.h"
#include "shardrows.h"
#include "slowsmtpserver.h"
#include "smtptestserver.h"
#include "stubfacadebase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDirIterator>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUrlQuery>

#include <memory>
#include <optional>

namespace {
// Filled by catchMessages while setupStoresAccountPrivately has it installed. It is global because
// a Qt message handler is a plain function pointer and can carry no object along.
QStringList g_messages;

void catchMessages(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages << text;
}

// The drawing core with its own pages, file name, working folder and options manager. The
// export of pages as one package is not in the core yet, so this facade writes a stand-in file
// naming the pages it was asked for.
class MailFacade final : public StubDrawFacadeBase
{
public:
    // The real facade is borrowed, not owned, so this object must go before the document that
    // holds it is closed; cleanupTestCase keeps that order.
    explicit MailFacade(IDrawFacade *real) : m_pReal(real) { }

    // Zero-based, while the combo boxes of the Email dialog show page numbers from 1. init() sets
    // 2, which is page 3; noCurrentPage sets -1 for no page at all.
    int curPageIndex = 0;
    bool exportWorks = true;
    // One entry per export call, path and zero-based pages, in call order. Tests use its size to
    // prove that an export happened once or not at all.
    QList<QPair<QString, QList<int>>> exported;

    IOptionsMgr *getOptionsMgr() override { return m_pReal->getOptionsMgr(); }
    QString getFilePathName() const override { return m_pReal->getFilePathName(); }
    QString getDocPath() const override { return m_pReal->getDocPath(); }
    int getPagesCount() override { return m_pReal->getPagesCount(); }
    int getCurPageIndex() override { return curPageIndex; }
    bool exportPagesAsResitem(const QString &path, const QList<int> &pages) override
    {
        // Recorded before exportWorks is looked at, so a refused export counts as a call too, and
        // nothing is left on disk for it.
        exported.append({path, pages});
        if (!exportWorks)
            return false;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(contentFor(pages));
        return true;
    }
    // Static, so that a test can work out the expected bytes without a facade: pages {1, 2, 3}
    // give "package of pages 1 2 3". The numbers differ per choice of pages, which lets the mail's
    // attachment show which pages were exported.
    static QByteArray contentFor(const QList<int> &pages)
    {
        QByteArray out("package of pages");
        for (int p : pages)
            out += ' ' + QByteArray::number(p);
        return out;
    }

private:
    IDrawFacade *m_pReal;
};

// Takes the place of the desktop's mail program. It has to be a QObject with a real slot because
// QDesktopServices::setUrlHandler calls its receiver by method name.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void record(const QUrl &url) { urls << url; }
};

// A text distinctive enough that finding it in a file or a message means that the password itself
// was written there. The usual "secret" of storeAccount would be a poor search key.
QString accountPassword()
{
    return QStringLiteral("pw-7Zq!unique-4711");
}
} // namespace

// Each test builds its own Email dialog on one shared document. init() and cleanup() run around
// every test function and every data row, so pages, file name, facade switches and the stored
// account start alike; a test changes only what it needs.
class TestSendMail : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void emailForm();
    void composerForm();
    void setupForm();
    void pageChoice_data();
    void pageChoice();
    void noCurrentPage();
    void setupChecks_data();
    void setupChecks();
    void setupEnabling();
    void setupStoresAccountPrivately();
    void setupCannotStore();
    void sendsWithStoredAccount_data();
    void sendsWithStoredAccount();
    void recipients_data();
    void recipients();
    void failedRecipientKeepsTexts();
    void cancelStopsTheRest();
    void defaultMailbox_data();
    void defaultMailbox();
    void textsOutsideAscii();
    void refusedExport();
    void everyWayOutEndsTheRun_data();
    void everyWayOutEndsTheRun();

private:
    void storeAccount(const QString &server, bool useDefault);
    void startServer(SmtpTestServer *server, const QStringList &refuse = {});
    // Runs OK with the composer answered by these texts; warnings shown are collected.
    void okWithComposer(QSendMailWidget &dialog, const QString &to, const QString &subject, const QString &body,
        QStringList *warnings, QStringList *composerHeld = nullptr);

    PrintDocument m_doc;
    // Made once the document is open and deleted before it closes, since it forwards to the
    // document's facade.
    MailFacade *m_pFacade = nullptr;
    // Handed to setUp() as the main window and never shown here.
    QWidget m_mainWindow;
    QTemporaryDir m_dir;
    // Counts the servers started, to give each one a record path of its own. It is not reset
    // between tests, so a later server can't pick up the sessions of an earlier one.
    int m_records = 0;
    UrlRecorder m_urls;
};

void TestSendMail::initTestCase()
{
    QString error;
    QVERIFY2(m_doc.open(&error), qPrintable(error));
    m_pFacade = new MailFacade(m_doc.facade);
    QVERIFY(m_dir.isValid());
    // The handler is registered for the whole process, so from here on a mailto address ends in
    // m_urls and starts no mail program. It must be unset before m_urls is destroyed.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &m_urls, "record");
}

void TestSendMail::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    // The facade holds a bare pointer into the document, hence its deletion before close().
    delete m_pFacade;
    m_doc.close();
}

// Ten blank pages, an untitled document and page 3 as the current one. The numbers expected in the
// page tests (3 in From, 8 entries in To, index 2) all come from here.
void TestSendMail::init()
{
    QVERIFY(m_doc.makePages(QList<QColor>(10, Qt::white)));
    m_doc.doc()->setFilePathName(QString());
    m_pFacade->curPageIndex = 2;
    m_pFacade->exportWorks = true;
    m_pFacade->exported.clear();
    m_urls.urls.clear();
}

// The options manager lives as long as the document, so an account stored by one test would still
// be there in the next. An empty server and no default mailbox is the state every test starts
// from, the first one aside.
void TestSendMail::cleanup()
{
    storeAccount(QString(), false);
}

// Writes the account through the same options the dialogs read. A failing QVERIFY leaves only this
// helper: the test is marked as failed, but the calling function goes on with its next line.
void TestSendMail::storeAccount(const QString &server, bool useDefault)
{
    IMailOptions *mail = m_doc.facade->getOptionsMgr()->getMailOptions();
    tagMailAccount account;
    account.strSmtpServer = server;
    account.bNeedUserId = true;
    account.strUser = QStringLiteral("teacher");
    account.strPassword = QStringLiteral("secret");
    account.strSenderEmail = QStringLiteral("teacher@x.org");
    account.strSenderName = QStringLiteral("Ms Teacher");
    QVERIFY(mail->setMailAccount(&account, true));
    QVERIFY(mail->setUseDefaultMailbox(useDefault, true));
}

// Starts the server and then points the stored account at it. User and password must match those
// in storeAccount, or the login of the sending tests would be turned down. Addresses in refuse are
// rejected as recipients; the others go through.
void TestSendMail::startServer(SmtpTestServer *server, const QStringList &refuse)
{
    SmtpTestServer::Options options;
    options.user = QStringLiteral("teacher");
    options.password = QStringLiteral("secret");
    options.cleartextAuth = true;
    options.refuseRcpt = refuse;
    QString error;
    // The first server writes to records-1, the next to records-2 and so on, all below m_dir,
    // which removes them when the test object goes.
    QVERIFY2(server->start(m_dir.filePath(QStringLiteral("records-%1").arg(++m_records)), options, &error),
        qPrintable(error));
    // Stored last, because the address is taken from the server once it is running. The default
    // mailbox is off, so that OK goes by SMTP.
    storeAccount(server->address(), false);
}

void TestSendMail::okWithComposer(QSendMailWidget &dialog, const QString &to, const QString &subject,
    const QString &body, QStringList *warnings, QStringList *composerHeld)
{
    // The lambda copies what it captures, so the shared pointer is what lets it report back. The
    // optional tells "no composer came up" (as after a failed export) from "a composer came up
    // with an empty label".
    auto attachment = std::make_shared<std::optional<QString>>(); // set when a composer comes up
    // Both answers are armed before slotOk(), which comes back only after the dialogs it opens
    // have been dealt with. Nothing could be armed in between.
    QPointer<QTimer> composer = answerModal<QCustSendMailWidget>([=](QCustSendMailWidget *c) {
        if (composerHeld)
            *composerHeld = {c->ledRecipient->text(), c->ledSubject->text(), c->txtBody->toPlainText()};
        *attachment = c->lblAttachment->text();
        // The recipient goes in before the click because Send is off while that field is empty,
        // and click() on a disabled button does nothing. What the composer held is read earlier,
        // before these lines overwrite it.
        c->ledRecipient->setText(to);
        c->ledSubject->setText(subject);
        c->txtBody->setPlainText(body);
        c->btnSend->click();
    });
    QPointer<QTimer> warning = answerModal<QMessageBox>([=](QMessageBox *box) {
        *warnings << box->text();
        box->accept();
    });
    dialog.slotOk();
    // An answer that was not needed would otherwise wait on and take a dialog of a later step. The
    // QPointers are null if a timer has already gone, and deleting null is harmless.
    delete warning;
    delete composer;
    // A composer that came up named the document that goes with the mail.
    if (attachment->has_value())
        QVERIFY2(attachment->value().contains(QStringLiteral(".kvd (")), qPrintable(attachment->value()));
}

void TestSendMail::emailForm()
{
    // A test without a data table asks for its shard itself, before it builds anything. init() and
    // cleanup() run even when it is skipped.
    if (!shard().take())
        QSKIP("another shard's");
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    QCOMPARE(dialog.size(), QSize(337, 283));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Email"));
    QCOMPARE(dialog.radCurrentPage->parentWidget(), dialog.groupBox);
    QCOMPARE(dialog.cboTo->parentWidget(), dialog.groupBox);
    QCOMPARE(dialog.label_2->parentWidget(), dialog.groupBox);
    QCOMPARE(dialog.cboSendFormat->parentWidget(), dialog.groupBox_2);
    QCOMPARE(dialog.btnOk->parentWidget(), &dialog);
    QCOMPARE(dialog.cboSendFormat->itemText(0), QStringLiteral("kvd File (*.kvd)"));
    QCOMPARE(dialog.cboSendFormat->count(), 1);
    QVERIFY(dialog.radCurrentPage->isChecked());
    // From and To are off while "current page" is chosen, yet they are already filled, as the
    // checks further down show.
    QVERIFY(!dialog.cboFrom->isEnabled() && !dialog.cboTo->isEnabled());
    QCOMPARE(dialog.cboFrom->geometry(), QRect(80, 105, 61, 22));
    QCOMPARE(dialog.btnOk->geometry(), QRect(250, 250, 80, 28));
    QCOMPARE(dialog.btnConfigure->text(), QStringLiteral("Setup"));
    QCOMPARE(dialog.findChild<QRadioButton *>("radSelectPage"), dialog.radSelectPage);
    QCOMPARE(dialog.cboFrom->count(), 10);
    QCOMPARE(dialog.cboFrom->currentText(), QStringLiteral("3"));
    QCOMPARE(dialog.cboTo->itemText(0), QStringLiteral("3"));
    // To starts at the page chosen in From: with ten pages and From at 3 it offers 3 to 10, which
    // is 8 entries.
    QCOMPARE(dialog.cboTo->count(), 8);
    // The combo boxes count from 1, pages() counts from 0: page 3 is index 2.
    QCOMPARE(dialog.pages(), QList<int> {2});
}

void TestSendMail::composerForm()
{
    if (!shard().take())
        QSKIP("another shard's");
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    QCustSendMailWidget composer(&dialog);
    composer.show();
    QCOMPARE(composer.windowTitle(), QStringLiteral("Send a mail"));
    QCOMPARE(composer.size(), QSize(518, 347));
    // Send and Cancel say what they do, and the attachment is shown with its size.
    QCOMPARE(composer.btnSend->text(), QStringLiteral("Send"));
    QCOMPARE(composer.btnCancel->text(), QStringLiteral("Cancel"));
    QVERIFY(composer.btnSend->isVisible() && composer.btnCancel->isVisible());
    QVERIFY(!composer.btnSend->isFlat());
    QVERIFY(!composer.btnSend->icon().isNull());
    // No recipient has been typed yet, and that is what keeps Send off.
    QVERIFY(!composer.btnSend->isEnabled());
    QVERIFY(composer.btnSend->isDefault());
    QTemporaryDir files;
    const QString attached = files.filePath(QStringLiteral("lesson.kvd"));
    QFile file(attached);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(2048, 'k')) == 2048);
    file.close();
    composer.setAttachment(attached);
    // The size is formatted by the same QLocale call as the expected text, so the test holds under
    // any locale of the machine.
    QCOMPARE(composer.lblAttachment->text(), "lesson.kvd (" + QLocale().formattedDataSize(2048) + ")");
    // Focus comes through the event loop some time after show(), so it is waited for and not read
    // at once.
    QTRY_COMPARE(QApplication::focusWidget(), composer.ledRecipient);

    // Texts reach the Email dialog as they change; an empty recipient keeps Send off.
    composer.ledSubject->setText(QStringLiteral("Week 3"));
    // A subject typed while there is no recipient is held back. Setting the recipient then hands
    // over both, which is why the subject is expected in the dialog only after the next line.
    QVERIFY(dialog.subject().isEmpty());
    composer.ledRecipient->setText(QStringLiteral("a@x.org"));
    QVERIFY(composer.btnSend->isEnabled());
    QCOMPARE(dialog.recipients(), QStringLiteral("a@x.org"));
    QCOMPARE(dialog.subject(), QStringLiteral("Week 3"));
    composer.txtBody->setPlainText(QStringLiteral("Hello"));
    QCOMPARE(dialog.body(), QStringLiteral("Hello"));
    composer.ledRecipient->clear();
    QVERIFY(!composer.btnSend->isEnabled());
    // The window's close button must count as a refusal, just as Cancel does.
    QVERIFY(composer.close());
    QCOMPARE(composer.result(), int(QDialog::Rejected));
    composer.show();
    composer.btnCancel->click();
    // Rejected is also the result a new QDialog starts with, so it is the vanished window that
    // proves that the click closed it.
    QVERIFY(!composer.isVisible());
    QCOMPARE(composer.result(), int(QDialog::Rejected));
}

void TestSendMail::setupForm()
{
    if (!shard().take())
        QSKIP("another shard's");
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    QConfigSendMail setup(&dialog);
    setup.show();
    QCOMPARE(setup.size(), QSize(380, 367));
    QCOMPARE(setup.windowTitle(), QStringLiteral("Setup"));
    QCOMPARE(setup.ledPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(setup.label->alignment(), Qt::AlignLeft | Qt::AlignBottom);
    QCOMPARE(setup.ledSMTPServer->parentWidget(), setup.groupBox_2);
    QCOMPARE(setup.ledSenderName->parentWidget(), setup.groupBox_3);
    QCOMPARE(setup.chkIsUseOther->parentWidget(), setup.groupBox);
    QCOMPARE(setup.chkIsUseOther->text(), QStringLiteral("Use default mailbox for sending the email"));
    QCOMPARE(setup.btnOk->geometry(), QRect(280, 330, 80, 28));
    // Polled, since the focus settles only after the window has been activated.
    QTRY_COMPARE(QApplication::focusWidget(), setup.btnOk);
}

// An action is "all", "select", "current", or "from:" or "to:" with a page number as the user sees
// it, from 1. The expected list holds zero-based indexes: from 4 to 7 becomes {3, 4, 5, 6}.
void TestSendMail::pageChoice_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QList<int>>("expected");
    newRow("OK at once") << QStringList() << QList<int> {2};
    newRow("all pages") << QStringList {"all"} << QList<int> {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    newRow("from 4 to 7") << QStringList {"select", "from:4", "to:7"} << QList<int> {3, 4, 5, 6};
    newRow("from 2 to 4") << QStringList {"select", "from:2", "to:4"} << QList<int> {1, 2, 3};
    // Choosing From rebuilds To, which falls back to the same page. To was 7, From becomes 4, so
    // only page 4 is left, as index 3. The order of the two actions is the point of this row.
    newRow("a new From resets To") << QStringList {"select", "to:7", "from:4"} << QList<int> {3};
    // A range picked earlier must have no effect once "current page" is chosen again.
    newRow("select, then current") << QStringList {"select", "from:4", "to:7", "current"} << QList<int> {2};
}

void TestSendMail::pageChoice()
{
    QFETCH(QStringList, actions);
    QFETCH(QList<int>, expected);
    // With the default mailbox OK exports and hands over a mailto address without a composer or a
    // server, so the exported pages can be checked by a plain click.
    storeAccount(QString(), true);
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    for (const QString &action : actions) {
        if (action == "all")
            dialog.radAllPage->click();
        else if (action == "select")
            dialog.radSelectPage->click();
        else if (action == "current")
            dialog.radCurrentPage->click();
        else {
            QComboBox *combo = action.startsWith("from") ? dialog.cboFrom : dialog.cboTo;
            // The entry is looked up by its text, not by position, because To shifts with From:
            // after "from:4" the entry "7" stands at index 3.
            const int index = combo->findText(action.section(':', 1));
            QVERIFY(index >= 0);
            combo->setCurrentIndex(index);
            // QComboBox emits activated only when a user picks an entry. A change made from code
            // has to emit it by hand, or To would not follow From.
            emit combo->activated(index);
        }
    }
    QCOMPARE(dialog.cboFrom->isEnabled(), dialog.radSelectPage->isChecked());
    QCOMPARE(dialog.cboTo->isEnabled(), dialog.radSelectPage->isChecked());
    dialog.btnOk->click();
    QCOMPARE(m_pFacade->exported.size(), 1);
    QCOMPARE(m_pFacade->exported.first().second, expected);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QSendMailWidget cancelled(nullptr);
    cancelled.setUp(&m_mainWindow, m_pFacade);
    cancelled.btnCancel->click();
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
    // Still the one export from the first dialog: Cancel writes no package.
    QCOMPARE(m_pFacade->exported.size(), 1);
}

void TestSendMail::noCurrentPage()
{
    if (!shard().take())
        QSKIP("another shard's");
    // With no current page the lists begin at page 1 and To offers all ten, but the choice
    // "current page" gives no pages. OK must then warn, export nothing and leave the dialog
    // unaccepted.
    m_pFacade->curPageIndex = -1;
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    QCOMPARE(dialog.cboFrom->currentText(), QStringLiteral("1"));
    QCOMPARE(dialog.cboTo->itemText(0), QStringLiteral("1"));
    QCOMPARE(dialog.cboTo->count(), 10);
    QVERIFY(dialog.pages().isEmpty());
    QStringList warnings;
    QPointer<QTimer> warning = answerModal<QMessageBox>([&](QMessageBox *box) {
        warnings << box->text();
        box->accept();
    });
    dialog.slotOk();
    delete warning;
    QCOMPARE(warnings.size(), 1);
    QVERIFY(m_pFacade->exported.isEmpty());
    QVERIFY(dialog.result() != QDialog::Accepted);
}

// An empty message means that the entries are accepted and stored; any other text is the one
// warning expected, with nothing stored.
void TestSendMail::setupChecks_data()
{
    QTest::addColumn<bool>("useDefault");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("needUser");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    newRow("no server") << false << ""
                        << "t@x.org" << true << "u"
                        << "p"
                        << "Please enter SMTP server information !";
    newRow("no sender") << false << "mail"
                        << "" << true << "u"
                        << "p"
                        << "Please enter sender email!";
    // Two entries are missing here besides the login, yet just one message is expected. This fixes
    // the order of the checks: the server comes before the sender.
    newRow("no server, no sender") << false << ""
                                   << "" << true << ""
                                   << ""
                                   << "Please enter SMTP server information !";
    newRow("no user") << false << "mail"
                      << "t@x.org" << true << ""
                      << "p"
                      << "Please enter user name!";
    newRow("no password") << false << "mail"
                          << "t@x.org" << true << "u"
                          << ""
                          << "Please enter password!";
    // Without the login box ticked, an empty user name and password are no obstacle.
    newRow("no login needed") << false << "mail"
                              << "t@x.org" << false << ""
                              << ""
                              << "";
    // Entries are tested for being empty, not for being blank: a single space passes and is stored
    // as typed, without trimming.
    newRow("blanks pass") << false << "  "
                          << " " << true << " "
                          << " "
                          << "";
    // The account is not used with the default mailbox, so none of its fields is required and all
    // may be stored empty.
    newRow("default mailbox, all empty") << true << ""
                                         << "" << true << ""
                                         << ""
                                         << "";
}

void TestSendMail::setupChecks()
{
    QFETCH(bool, useDefault);
    QFETCH(QString, server);
    QFETCH(QString, email);
    QFETCH(bool, needUser);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    // Starts from a known server and from the opposite of the mailbox choice under test. An
    // accepted dialog has to change both, a refused one has to leave both, so neither outcome can
    // pass by chance.
    storeAccount(QStringLiteral("before"), !useDefault);
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    QConfigSendMail setup(&dialog);
    setup.chkIsUseOther->setChecked(useDefault);
    setup.ledSMTPServer->setText(server);
    setup.ledSenderEmail->setText(email);
    setup.chkIsUserId->setChecked(needUser);
    setup.ledUserName->setText(user);
    setup.ledPassword->setText(password);
    QStringList shown;
    QString title;
    QString button;
    QPointer<QTimer> answer = answerModal<QMessageBox>([&](QMessageBox *box) {
        shown << box->text();
        title = box->windowTitle();
        // Left empty unless the box has exactly one button, so that the comparison with "OK" below
        // also fails when a second button appears.
        button = box->buttons().size() == 1 ? box->buttons().first()->text() : QString();
        box->buttons().first()->click();
    });
    setup.slotOk();
    delete answer;
    // Copied as a value after slotOk(), so that the comparisons read one fixed state of the
    // account.
    const tagMailAccount stored = *dialog.mailOptions()->getMailAccount();
    if (message.isEmpty()) {
        QVERIFY(shown.isEmpty());
        QCOMPARE(setup.result(), int(QDialog::Accepted));
        QCOMPARE(stored.strSmtpServer, server);
        QCOMPARE(stored.strUser, user);
        QCOMPARE(dialog.mailOptions()->isUseDefaultMailbox(), useDefault);
        // The Email dialog keeps its own copy of the account for the next send. It has to follow
        // along with the stored options, or OK would still use the old server.
        QCOMPARE(dialog.smtpServer(), server);
        QCOMPARE(dialog.senderEmail(), email);
        QCOMPARE(dialog.useDefaultMailbox(), useDefault);
    } else {
        QCOMPARE(shown, QStringList {message});
        QCOMPARE(title, QStringLiteral("KARVELO"));
        QCOMPARE(button, QStringLiteral("OK"));
        QVERIFY(setup.result() != QDialog::Accepted);
        QCOMPARE(stored.strSmtpServer, QStringLiteral("before"));
        // After a refusal the Email dialog must go on with the account it had when it was set up.
        QCOMPARE(dialog.smtpServer(), QStringLiteral("before"));
        QCOMPARE(dialog.mailOptions()->isUseDefaultMailbox(), !useDefault);
    }
}

void TestSendMail::setupEnabling()
{
    if (!shard().take())
        QSKIP("another shard's");
    storeAccount(QStringLiteral("mail"), true);
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    QConfigSendMail setup(&dialog);
    setup.show();
    QVERIFY(setup.chkIsUseOther->isChecked());
    // Under the default mailbox both groups are off, but the stored account stays visible in the
    // fields, so switching back loses nothing.
    QVERIFY(!setup.groupBox_2->isEnabled() && !setup.groupBox_3->isEnabled());
    QCOMPARE(setup.ledSMTPServer->text(), QStringLiteral("mail"));
    QCOMPARE(setup.ledPassword->text(), QStringLiteral("secret"));
    setup.chkIsUseOther->click();
    QVERIFY(setup.groupBox_2->isEnabled() && setup.groupBox_3->isEnabled());
    QVERIFY(setup.ledUserName->isEnabled() && setup.ledPassword->isEnabled());
    // storeAccount sets the login flag, so the box starts ticked and this click clears it.
    setup.chkIsUserId->click();
    QVERIFY(!setup.ledUserName->isEnabled() && !setup.ledPassword->isEnabled());
    setup.chkIsUseOther->click();
    QVERIFY(!setup.groupBox_2->isEnabled());
    setup.chkIsUseOther->click();
    // Turning the group on again must not turn on the user fields: the login box is still clear
    // from before. The server field comes back, the user name stays off.
    QVERIFY(setup.ledSMTPServer->isEnabled() && !setup.ledUserName->isEnabled());
}

void TestSendMail::setupStoresAccountPrivately()
{
    if (!shard().take())
        QSKIP("another shard's");
    g_messages.clear();
    // Catches what is logged while the account is typed and stored. The inner block ends before
    // the handler is put back, so messages from the dialogs' destructors are caught as well.
    const QtMessageHandler previous = qInstallMessageHandler(catchMessages);
    {
        QSendMailWidget dialog(nullptr);
        dialog.setUp(&m_mainWindow, m_pFacade);
        QConfigSendMail setup(&dialog);
        setup.chkIsUseOther->setChecked(false);
        setup.ledSMTPServer->setText(QStringLiteral("mail.x.org:587"));
        setup.chkIsUserId->setChecked(true);
        setup.ledUserName->setText(QStringLiteral("teacher"));
        setup.ledPassword->setText(accountPassword());
        setup.ledSenderEmail->setText(QStringLiteral("teacher@x.org"));
        setup.ledSenderName->setText(QStringLiteral("Ms Teacher"));
        setup.btnOk->click();
        QCOMPARE(setup.result(), int(QDialog::Accepted));
    }
    qInstallMessageHandler(previous);

    // A new manager for the same user reads the account back.
    QModuleLibrary library(QStringLiteral("Options"));
    QVERIFY(library.load());
    // The first pair of brackets fetches the function from the library, the second calls it. The
    // manager made here reads from disk and so shows what was really stored, not what the first
    // one holds in memory.
    IOptionsMgr *fresh = library.entryPoint<OptionsGetInterface>()();
    QVERIFY(fresh);
    QCOMPARE(fresh->load(QStringLiteral("Guest"), QString()), 0);
    // Copied before release(), because the account belongs to the manager, and the pointer is not
    // to be used after that.
    const tagMailAccount account = *fresh->getMailOptions()->getMailAccount();
    fresh->release(false);
    QCOMPARE(account.strSmtpServer, QStringLiteral("mail.x.org:587"));
    QCOMPARE(account.strPassword, accountPassword());
    QVERIFY(account.bNeedUserId);

    const QString secret = QSecretFile::smtpPasswordPath(QStringLiteral("Guest"));
    QVERIFY(QFileInfo::exists(secret));
    const QFileDevice::Permissions mode = QFileInfo(secret).permissions();
    // The owner must be able to read and write the file, and neither the group nor others may do
    // either.
    QVERIFY(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(!(
        mode & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)));
    const QByteArray bytes = accountPassword().toUtf8();
    // Looks through both trees for the password's bytes. The password file is the one place where
    // they may stand, so any other file holding them fails the test and is named.
    for (const QString &root : {PrivateAppFolder::folder(), QDir::homePath()}) {
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The two folders may overlap, and the same file can be reached by differently spelled
            // paths or through a link. Canonical paths make sure that the password file is
            // recognised each time.
            if (QFileInfo(path).canonicalFilePath() == QFileInfo(secret).canonicalFilePath())
                continue;
            QFile f(path);
            // A file that can't be read fails the test, as nothing could be said about its
            // contents.
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains(bytes), qPrintable(path));
        }
    }
    for (const QString &m : std::as_const(g_messages))
        QVERIFY2(!m.contains(accountPassword()), qPrintable(m));
}

void TestSendMail::setupCannotStore()
{
    if (!shard().take())
        QSKIP("another shard's");
    const QString secret = QSecretFile::smtpPasswordPath(QStringLiteral("Guest"));
    const QString folder = QFileInfo(secret).absolutePath();
    const QString aside = folder + QStringLiteral(".aside");
    // The real folder is moved aside so that a plain file can take its name. Where no folder
    // exists yet, there is nothing to move.
    QVERIFY(!QFileInfo::exists(folder) || QDir().rename(folder, aside));
    {
        // Opening for writing creates the file, and the end of the block closes it. With a file
        // where the folder should be, no password file can be made below it.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    QConfigSendMail setup(&dialog);
    setup.chkIsUseOther->setChecked(false);
    setup.ledSMTPServer->setText(QStringLiteral("mail"));
    setup.ledSenderEmail->setText(QStringLiteral("t@x.org"));
    setup.chkIsUserId->setChecked(true);
    setup.ledUserName->setText(QStringLiteral("u"));
    setup.ledPassword->setText(QStringLiteral("p"));
    QStringList shown;
    QPointer<QTimer> answer = answerModal<QMessageBox>([&](QMessageBox *box) {
        shown << box->text();
        box->buttons().first()->click();
    });
    setup.slotOk();
    delete answer;
    // Put back before the first check: a failing check returns at once and would leave the
    // blocking file in the way of the tests that follow.
    QFile::remove(folder);
    if (QFileInfo::exists(aside))
        QDir().rename(aside, folder);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains("could not be stored"), qPrintable(shown.first()));
    // Failing to store costs only a warning. The dialog still closes as accepted, and the Email
    // dialog takes over the typed account, so a mail can be sent with it.
    QCOMPARE(setup.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.smtpServer(), QStringLiteral("mail"));
}

// The attachment keeps the document's base name but gets the ending .kvd, so notes.pdf goes out as
// notes.kvd. A document without a path gets a fixed name.
void TestSendMail::sendsWithStoredAccount_data()
{
    QTest::addColumn<QString>("filePath");
    QTest::addColumn<QString>("attachment");
    newRow("saved lesson") << "/lessons/week 3/lesson.kvd"
                           << "lesson.kvd";
    newRow("untitled") << ""
                       << "Untitle.kvd";
    newRow("saved as PDF") << "/lessons/notes.pdf"
                           << "notes.kvd";
}

void TestSendMail::sendsWithStoredAccount()
{
    QFETCH(QString, filePath);
    QFETCH(QString, attachment);
    SmtpTestServer server;
    startServer(&server);
    // The path only supplies a name here. It need not exist, as the package is written to the
    // document's working folder.
    m_doc.doc()->setFilePathName(filePath);
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade); // Setup is never opened: the stored account is used
    dialog.radSelectPage->click();
    dialog.cboFrom->setCurrentIndex(1);
    // Index 1 is page 2. The signal makes To start at 2 as well, so it must come before "4" is
    // looked up; the pages are then 2 to 4, or {1, 2, 3} from zero.
    emit dialog.cboFrom->activated(1);
    dialog.cboTo->setCurrentIndex(dialog.cboTo->findText("4"));
    QStringList warnings;
    okWithComposer(dialog, "pupil@x.org", "Week 3", "Pages 2 to 4.", &warnings);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QCOMPARE(m_pFacade->exported.size(), 1);
    const QString path = m_pFacade->exported.first().first;
    QCOMPARE(m_pFacade->exported.first().second, (QList<int> {1, 2, 3}));
    QVERIFY(!m_doc.facade->getDocPath().isEmpty());
    QCOMPARE(path, m_doc.facade->getDocPath() + "/" + attachment);
    // The package must not land on the user's own document and overwrite it.
    QVERIFY(path != filePath);

    const QList<QJsonObject> sessions = server.sessions();
    QCOMPARE(sessions.size(), 1);
    // Proves that the stored user name was used for the login, although Setup was not opened in
    // this test.
    QCOMPARE(sessions.first().value("logins").toArray().first().toObject().value("login").toString(),
        QStringLiteral("teacher"));
    const QJsonArray attachments = sessions.first().value("parsed").toObject().value("attachments").toArray();
    QCOMPARE(attachments.size(), 1);
    QCOMPARE(attachments.first().toObject().value("filename").toString(), attachment);
    // The server recorded the attachment in base64. Decoded, it must equal the bytes the facade
    // wrote for the same pages, which covers the whole way from export to delivery.
    QCOMPARE(QByteArray::fromBase64(attachments.first().toObject().value("data").toString().toLatin1()),
        MailFacade::contentFor({1, 2, 3}));
}

void TestSendMail::recipients_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("transfers");
    QTest::addColumn<QString>("warningHolds");
    // Blanks around an address are dropped, and the empty piece after the last comma is no
    // recipient: two addresses, two transfers, no warning.
    newRow("blank and trailing comma") << "a@x.org, b@x.org," << QStringList {"a@x.org", "b@x.org"} << "";
    newRow("one refused address") << "a@x.org,bad>@x" << QStringList() << "bad>@x";
}

void TestSendMail::recipients()
{
    // Each row belongs to some shard, so this one may have none. The test has to leave before
    // QFETCH, which needs a current row.
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, typed);
    QFETCH(QStringList, transfers);
    QFETCH(QString, warningHolds);
    SmtpTestServer server;
    startServer(&server);
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    QStringList warnings;
    okWithComposer(dialog, typed, "s", "b", &warnings);
    const QList<QJsonObject> sessions = server.sessions();
    QStringList seen;
    for (const QJsonObject &s : sessions) {
        for (const QJsonValue &r : s.value("rcpt_tos").toArray())
            seen << r.toString();
    }
    QCOMPARE(seen, transfers);
    // One session per recipient, each with a single address, so no recipient sees another's
    // address in the transfer.
    QCOMPARE(sessions.size(), transfers.size());
    if (warningHolds.isEmpty()) {
        QVERIFY(warnings.isEmpty());
    } else {
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(warningHolds), qPrintable(warnings.first()));
    }
}

void TestSendMail::failedRecipientKeepsTexts()
{
    if (!shard().take())
        QSKIP("another shard's");
    SmtpTestServer server;
    startServer(&server, {"b@x.org"});
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    // slotOk() is called directly and not through exec(), so the dialog has to be shown first for
    // the visibility check below to mean anything.
    dialog.show();
    QStringList warnings;
    okWithComposer(dialog, "a@x.org, b@x.org", "Week 3", "The lesson.", &warnings);
    QCOMPARE(warnings.size(), 1);
    // The warning has to carry the server's own reply code, 550, next to the address it refused.
    // The address that went through must not be mentioned.
    QVERIFY2(warnings.first().contains("b@x.org") && warnings.first().contains("550"), qPrintable(warnings.first()));
    QVERIFY(!warnings.first().contains("a@x.org"));
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.result() != QDialog::Accepted);

    // The next OK offers the failed recipient with the texts; closing the composer sends nothing.
    QStringList held;
    QPointer<QTimer> composer = answerModal<QCustSendMailWidget>([&](QCustSendMailWidget *c) {
        held = {c->ledRecipient->text(), c->ledSubject->text(), c->txtBody->toPlainText()};
        c->close();
    });
    dialog.slotOk();
    delete composer;
    QCOMPARE(held, (QStringList {"b@x.org", "Week 3", "The lesson."}));
    // Closing the composer ends the Email dialog as accepted, although nothing was sent this time.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Both sessions date from the first OK, one for each address; the closed composer added none.
    QCOMPARE(server.sessions().size(), 2);
}

// Cancel in the first recipient's progress window sends to nobody else; every recipient is offered again.
void TestSendMail::cancelStopsTheRest()
{
    if (!shard().take())
        QSKIP("another shard's");
    SlowSmtpServer server;
    QString error;
    QVERIFY2(
        server.start(m_dir.filePath(QStringLiteral("events-%1").arg(++m_records)), {"greeting", 60, 8, 0.25}, &error),
        qPrintable(error));
    storeAccount(server.address(), false);
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    dialog.show();
    // Clicks the progress window's one button, which is Cancel. It is armed before the run because
    // that window appears while slotOk() is still working.
    const QPointer<QTimer> cancel = answerModal<QProgressDialog>([](QProgressDialog *progress) {
        if (QPushButton *button = progress->findChild<QPushButton *>())
            button->click();
    });
    QStringList warnings;
    okWithComposer(dialog, "a@x.org, b@x.org", "Week 3", "The lesson.", &warnings);
    delete cancel;
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(
        warnings.first().contains("a@x.org") && warnings.first().contains("b@x.org"), qPrintable(warnings.first()));
    QVERIFY2(warnings.first().contains("cancelled"), qPrintable(warnings.first()));
    // The server notices the dropped connection a little later than the client, so its record is
    // waited for.
    QTRY_VERIFY(server.events().contains("closed"));
    // A single connection proves that the second address was not tried after the cancel.
    QCOMPARE(server.events().count("connected"), 1);
    QVERIFY(dialog.isVisible());
}

void TestSendMail::defaultMailbox_data()
{
    QTest::addColumn<QString>("filePath");
    QTest::addColumn<QString>("attachment");
    newRow("plain name") << "/lessons/lesson.kvd"
                         << "lesson.kvd";
    // Characters that have a meaning inside a URL: unescaped, "&" would start another query item
    // and "#" would cut the rest off.
    newRow("ampersand, hash and blank") << "/lessons/a&b #c?.kvd"
                                        << "a&b #c?.kvd";
}

void TestSendMail::defaultMailbox()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, filePath);
    QFETCH(QString, attachment);
    storeAccount(QString(), true);
    m_doc.doc()->setFilePathName(filePath);
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    // Works as a tripwire: it would close a composer that comes up by mistake, and its timer would
    // then no longer be active.
    QPointer<QTimer> composer = answerModal<QCustSendMailWidget>([](QCustSendMailWidget *c) { c->reject(); });
    dialog.btnOk->click();
    QCOMPARE(m_urls.urls.size(), 1);
    QVERIFY(composer->isActive()); // no composer was shown
    delete composer;
    const QUrl url = m_urls.urls.first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    const QUrlQuery query(url);
    // Exactly subject and Attach. An "&" from the file name that had not been escaped would show
    // up here as a third item.
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
    QVERIFY(query.hasQueryItem("subject"));
    QVERIFY(query.queryItemValue("subject").isEmpty());
    QCOMPARE(query.queryItemValue("Attach", QUrl::FullyDecoded), m_doc.facade->getDocPath() + "/" + attachment);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestSendMail::textsOutsideAscii()
{
    if (!shard().take())
        QSKIP("another shard's");
    SmtpTestServer server;
    startServer(&server);
    IMailOptions *mail = m_doc.facade->getOptionsMgr()->getMailOptions();
    // Only the sender name is replaced in a copy, so server and login still match the running
    // server.
    tagMailAccount account = *mail->getMailAccount();
    account.strSenderName = QString::fromUtf8("Ren\xc3\xa9\r\nBcc: c@x.org");
    QVERIFY(mail->setMailAccount(&account, true));
    const QString greekName = QString::fromUtf8("\xce\xbc\xce\xac\xce\xb8\xce\xb7\xce\xbc\xce\xb1");
    m_doc.doc()->setFilePathName("/lessons/" + greekName + ".kvd");
    const QString subject
        = QString::fromUtf8("\xce\x93\xce\xb5\xcf\x89\xce\xbc\xce\xb5\xcf\x84\xcf\x81\xce\xaf\xce\xb1");
    // The middle line is a lone dot, which in SMTP marks the end of the message. It has to arrive
    // as text, with "End" still after it.
    const QString body = QString::fromUtf8("\xce\x9a\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1\n.\nEnd");
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    QStringList warnings;
    okWithComposer(dialog, "a@x.org", subject + "\r\nBcc: c@x.org", body, &warnings);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));

    const QList<QJsonObject> sessions = server.sessions();
    QCOMPARE(sessions.size(), 1);
    // Only the typed recipient is in the transfer; the address from the Bcc texts has not become
    // one.
    QCOMPARE(sessions.first().value("rcpt_tos").toArray().size(), 1);
    const QJsonObject parsed = sessions.first().value("parsed").toObject();
    const QJsonArray headers = parsed.value("headers").toArray();
    // The count shows that neither the sender name nor the subject added a header.
    QCOMPARE(headers.size(), 5);
    // The reader shows the display name quoted, as it holds a colon.
    QCOMPARE(headers.at(2).toArray().at(1).toString().remove('"'), QString::fromUtf8("Ren\xc3\xa9") + "Bcc: c@x.org");
    QCOMPARE(headers.at(4).toArray().at(1).toString(), subject + "Bcc: c@x.org");
    // The typed line ends, LF, travel as CRLF, and the body is otherwise unchanged.
    QCOMPARE(parsed.value("body").toString(), QString(body).replace("\n", "\r\n"));
    QCOMPARE(parsed.value("attachments").toArray().first().toObject().value("filename").toString(), greekName + ".kvd");
}

void TestSendMail::refusedExport()
{
    if (!shard().take())
        QSKIP("another shard's");
    SmtpTestServer server;
    startServer(&server);
    // The export runs before the composer is opened, so its failure ends the attempt with one
    // warning, and the server sees no session.
    m_pFacade->exportWorks = false;
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    dialog.show();
    QStringList warnings;
    okWithComposer(dialog, "a@x.org", "s", "b", &warnings);
    QCOMPARE(warnings.size(), 1);
    QVERIFY(dialog.isVisible());
    QVERIFY(server.sessions().isEmpty());
}

namespace {
// Answers the dialogs of one run as they come up, each answer queued so that no answer waits
// inside another; records what it met as "class:answer".
class RunScript : public QObject
{
public:
    // Starts polling at once. The dialogs run event loops of their own inside exec(), and the
    // timer keeps firing there, so the script goes on while the test function is blocked.
    explicit RunScript(QStringList answers) : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, &RunScript::tick);
        m_timer.start(10);
    }
    QStringList met;

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // The dialog answered last is still in front, so its answer has not taken effect yet.
        // Without this wait the next poll would spend the following answer on the same dialog.
        if (m_pending && m_pending->isVisible() && m_pending == modal)
            return;
        // Another window is in front or the old one is gone. Forgetting it lets the Email dialog
        // be answered a second time when it comes back after the composer or a warning.
        m_pending = nullptr;
        // The client's progress window goes by itself.
        if (!modal || !modal->isVisible() || m_answers.isEmpty() || qobject_cast<QProgressDialog *>(modal))
            return;
        // Answers are used up in the order in which dialogs appear, whatever their kind, so a row
        // has to list one for each warning box too.
        const QString answer = m_answers.takeFirst();
        met << QString::fromLatin1(modal->metaObject()->className()) + ':' + answer;
        m_pending = modal;
        // The call runs later, and the dialog may be destroyed by then; the guarded pointer turns
        // that into a no-op.
        QPointer<QWidget> target = modal;
        QMetaObject::invokeMethod(
            this,
            [target, answer] {
                if (!target)
                    return;
                auto *email = qobject_cast<QSendMailWidget *>(target);
                auto *composer = qobject_cast<QCustSendMailWidget *>(target);
                // "close" works on any window. For the Email dialog and the composer, anything but
                // their own "ok" or "send" means Cancel, and a message box is accepted whatever
                // the answer says.
                if (answer == QLatin1String("close"))
                    target->close();
                else if (email && answer == QLatin1String("ok"))
                    email->btnOk->click();
                else if (email)
                    email->btnCancel->click();
                else if (composer && answer == QLatin1String("send")) {
                    composer->ledRecipient->setText(QStringLiteral("a@x.org"));
                    composer->btnSend->click();
                } else if (composer)
                    composer->btnCancel->click();
                else if (auto *box = qobject_cast<QMessageBox *>(target))
                    box->accept();
            },
            Qt::QueuedConnection);
    }

    QStringList m_answers;
    QPointer<QWidget> m_pending;
    QTimer m_timer;
};
} // namespace

// Whichever way the dialogs are left, the Email dialog's run ends: its caller holds the main
// window's commands until then.
void TestSendMail::everyWayOutEndsTheRun_data()
{
    QTest::addColumn<QString>("server"); // "", "up", "refusing"
    QTest::addColumn<bool>("defaultMailbox");
    QTest::addColumn<bool>("exportWorks");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("result");
    const int accepted = QDialog::Accepted;
    const int rejected = QDialog::Rejected;
    newRow("Cancel") << "" << false << true << QStringList {"cancel"} << rejected;
    newRow("window closed") << "" << false << true << QStringList {"close"} << rejected;
    // Leaving the composer ends the run as accepted: the Email dialog is not offered again, as it
    // is after a failure.
    newRow("composer cancelled") << "up" << false << true << QStringList {"ok", "cancel"} << accepted;
    newRow("composer closed") << "up" << false << true << QStringList {"ok", "close"} << accepted;
    newRow("sent") << "up" << false << true << QStringList {"ok", "send"} << accepted;
    // OK in the Email dialog, Send in the composer, OK in the warning, then Cancel in the Email
    // dialog, which has stayed open because of the failure.
    newRow("send refused, then Cancel") << "refusing" << false << true << QStringList {"ok", "send", "ok", "cancel"}
                                        << rejected;
    // No composer comes up here: the second "ok" goes to the warning about the export, and
    // "cancel" to the Email dialog.
    newRow("export failed, then Cancel") << "up" << false << false << QStringList {"ok", "ok", "cancel"} << rejected;
    newRow("default mailbox") << "" << true << true << QStringList {"ok"} << accepted;
}

void TestSendMail::everyWayOutEndsTheRun()
{
    QFETCH(QString, server);
    QFETCH(bool, defaultMailbox);
    QFETCH(bool, exportWorks);
    QFETCH(QStringList, answers);
    QFETCH(int, result);
    SmtpTestServer smtp;
    // Rows without a server keep the empty account from cleanup(). The refusing server turns down
    // the very address that RunScript types.
    if (!server.isEmpty())
        startServer(&smtp, server == QLatin1String("refusing") ? QStringList {"a@x.org"} : QStringList {});
    if (defaultMailbox)
        storeAccount(QString(), true);
    m_pFacade->exportWorks = exportWorks;
    QSendMailWidget dialog(nullptr);
    dialog.setUp(&m_mainWindow, m_pFacade);
    RunScript script(answers);
    // A run that does not end is ended by force, so that the test reports it.
    bool stuck = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // exec() returns when the dialog is hidden. One that is hidden already would give reject()
    // nothing to hide, so it is shown first.
    connect(&watchdog, &QTimer::timeout, &dialog, [&] {
        stuck = true;
        dialog.show();
        dialog.reject();
    });
    watchdog.start(20000);
    const int answer = dialog.exec();
    QVERIFY2(!stuck, qPrintable("the run did not end after " + script.met.join(", ")));
    // Equal counts mean that every answer met a dialog. Fewer would mean that an expected dialog
    // did not come up.
    QCOMPARE(script.met.size(), answers.size());
    QCOMPARE(answer, result);
    QVERIFY(!dialog.isVisible());
    // A modal window left behind would go on blocking the main window after the run.
    QVERIFY(!QApplication::activeModalWidget());
    // A refused send counts too: the session was opened before the recipient was turned down. Rows
    // without "send" must not reach the server at all.
    QCOMPARE(smtp.sessions().size(), answers.contains(QLatin1String("send")) ? 1 : 0);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // Comes before the application object is made. When it returns true, the run is already done
    // and its exit code is all that is left to pass on.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, PrintDocument::plugins()))
        return exitCode;
    // Has to stand before the test object, which holds a QWidget member; Qt allows no widget to be
    // built before QApplication.
    QApplication app(argc, argv);
    TestSendMail test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sendmail.moc"
