/*
 * Shows the stored mail account for editing and, on OK, writes it to two places. The constructor
 * takes the options and the account from the parent, builds the widgets, connects them and then
 * fills them. slotOk checks the fields, hands the values to the parent dialog for the current
 * mail, then stores them through the options. Cancel writes nothing, because the fields are read
 * back in slotOk alone. The account pointer is shared state: fill reads from it and slotOk changes
 * it in place.
 */
#include "qconfigsendmail.h"

#include "dialoglock.h"
#include "imailoptions.h"
#include "outsidetext.h"
#include "qsendmailwidget.h"
#include "tagmailaccount.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {
// The English text is the lookup key in the "Dialog" translation context, so rewording a literal
// loses its translation until the catalogue is changed too.
QString dialogText(const char *text)
{
    return QCoreApplication::translate("Dialog", text);
}

// Gives an empty rectangle when there is no primary screen, so callers need no null check.
QRect desktop()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}
} // namespace

// With a parent of another type the cast gives null, and the options and account are null too. The
// dialog then still opens, with empty fields, and OK reports that nothing was stored.
QConfigSendMail::QConfigSendMail(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_pSendMail(qobject_cast<QSendMailWidget *>(parent))
{
    m_pMailOptions = m_pSendMail ? m_pSendMail->mailOptions() : nullptr;
    m_pAccount = m_pMailOptions ? m_pMailOptions->getMailAccount() : nullptr;
    setFixedSize(380, 367);
    // Centres the fixed size: a 1920 by 1080 screen gives (770, 356).
    move((desktop().width() - 380) / 2, (desktop().height() - 367) / 2);
    buildWidgets();

    connect(btnCancel, &QPushButton::clicked, this, &QConfigSendMail::slotCancel);
    connect(btnOk, &QPushButton::clicked, this, &QConfigSendMail::slotOk);
    connect(chkIsUserId, &QCheckBox::toggled, this, &QConfigSendMail::slotSMTPServer);
    connect(chkIsUseOther, &QCheckBox::toggled, this, &QConfigSendMail::slotSetOther);
    connect(ledSMTPServer, &QLineEdit::textChanged, this, &QConfigSendMail::changeText);
    connect(ledUserName, &QLineEdit::textChanged, this, &QConfigSendMail::changeUserText);
    connect(ledPassword, &QLineEdit::textChanged, this, &QConfigSendMail::changePasswordText);
    connect(ledSenderEmail, &QLineEdit::textChanged, this, &QConfigSendMail::changeEmailText);
    // Must come after buildWidgets, which creates the widgets that fill writes to.
    fill();
    btnOk->setFocus();
}

// Lays the widgets out at fixed positions; those inside a group box are relative to that box. Each
// widget gets a parent, which deletes it, so the raw member pointers need no clean-up. Placing the
// fields in the group boxes also lets slotSetOther switch a whole group at once.
void QConfigSendMail::buildWidgets()
{
    setWindowTitle(dialogText("Setup"));
    groupBox = new QGroupBox(dialogText("Send type"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(20, 10, 341, 51);
    chkIsUseOther = new QCheckBox(dialogText("Use default mailbox for sending the email"), groupBox);
    chkIsUseOther->setObjectName(QStringLiteral("chkIsUseOther"));
    chkIsUseOther->setGeometry(20, 20, 311, 24);

    groupBox_2 = new QGroupBox(dialogText("SMTP server info"), this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    groupBox_2->setGeometry(20, 70, 341, 151);
    label = new QLabel(dialogText("SMTP server:"), groupBox_2);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(20, 35, 100, 20);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    ledSMTPServer = new QLineEdit(groupBox_2);
    ledSMTPServer->setObjectName(QStringLiteral("ledSMTPServer"));
    ledSMTPServer->setGeometry(120, 30, 220, 25);
    chkIsUserId = new QCheckBox(dialogText("SMTP server needs user id"), groupBox_2);
    chkIsUserId->setObjectName(QStringLiteral("chkIsUserId"));
    chkIsUserId->setGeometry(20, 60, 251, 24);
    label_2 = new QLabel(dialogText("User name:"), groupBox_2);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setGeometry(40, 95, 81, 18);
    label_3 = new QLabel(dialogText("Password:"), groupBox_2);
    label_3->setObjectName(QStringLiteral("label_3"));
    label_3->setGeometry(40, 125, 81, 18);
    ledUserName = new QLineEdit(groupBox_2);
    ledUserName->setObjectName(QStringLiteral("ledUserName"));
    ledUserName->setGeometry(120, 90, 210, 25);
    ledPassword = new QLineEdit(groupBox_2);
    ledPassword->setObjectName(QStringLiteral("ledPassword"));
    ledPassword->setGeometry(120, 120, 210, 25);
    ledPassword->setEchoMode(QLineEdit::Password);

    groupBox_3 = new QGroupBox(dialogText("User info"), this);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    groupBox_3->setGeometry(20, 230, 341, 91);
    label_4 = new QLabel(dialogText("Sender email:"), groupBox_3);
    label_4->setObjectName(QStringLiteral("label_4"));
    label_4->setGeometry(20, 25, 100, 20);
    label_5 = new QLabel(dialogText("Sender name:"), groupBox_3);
    label_5->setObjectName(QStringLiteral("label_5"));
    label_5->setGeometry(20, 55, 100, 20);
    ledSenderEmail = new QLineEdit(groupBox_3);
    ledSenderEmail->setObjectName(QStringLiteral("ledSenderEmail"));
    ledSenderEmail->setGeometry(120, 20, 210, 28);
    ledSenderName = new QLineEdit(groupBox_3);
    ledSenderName->setObjectName(QStringLiteral("ledSenderName"));
    ledSenderName->setGeometry(120, 50, 210, 28);

    btnCancel = new QPushButton(dialogText("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(190, 330, 80, 28);
    btnOk = new QPushButton(dialogText("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(280, 330, 80, 28);
}

void QConfigSendMail::fill()
{
    const bool useDefault = m_pMailOptions && m_pMailOptions->isUseDefaultMailbox();
    chkIsUseOther->setChecked(useDefault);
    chkIsUserId->setChecked(m_pAccount && m_pAccount->bNeedUserId);
    // A new check box is unticked, and setting it to false emits no toggled signal. The enabled
    // states are therefore set here directly instead of being left to the connected slots.
    ledUserName->setEnabled(chkIsUserId->isChecked());
    ledPassword->setEnabled(chkIsUserId->isChecked());
    slotSetOther(useDefault);
    // The fields are filled even while their groups are disabled, so unticking the default mailbox
    // shows the stored account at once.
    if (m_pAccount) {
        ledUserName->setText(m_pAccount->strUser);
        ledPassword->setText(m_pAccount->strPassword);
        ledSMTPServer->setText(m_pAccount->strSmtpServer);
        ledSenderEmail->setText(m_pAccount->strSenderEmail);
        ledSenderName->setText(m_pAccount->strSenderName);
    }
}

// Blocks until the user closes the box. The lock is a local object, so it is held for the whole of
// exec and released on return.
void QConfigSendMail::warn(const QString &message)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KARVELO"), message, QMessageBox::NoButton, this);
    box.addButton(tr("OK"), QMessageBox::AcceptRole);
    // A server's reply or an account's field may be in the message.
    OutsideText::makePlain(&box);
    box.adjustSize();
    const QRect desk = desktop();
    box.move((desk.width() - box.width() / 2) / 2, (desk.height() - box.height() / 2) / 2);
    const DialogLock lock(this);
    box.exec();
}

void QConfigSendMail::slotOk()
{
    const bool useDefault = chkIsUseOther->isChecked();
    // The default mailbox needs no account, so its fields may stay empty. Otherwise the first gap
    // found is reported and the dialog stays open; user name and password count only when the
    // server asks for a user id.
    if (!useDefault) {
        QString missing;
        if (ledSMTPServer->text().isEmpty())
            missing = dialogText("Please enter SMTP server information !");
        else if (ledSenderEmail->text().isEmpty())
            missing = dialogText("Please enter sender email!");
        else if (chkIsUserId->isChecked() && ledUserName->text().isEmpty())
            missing = dialogText("Please enter user name!");
        else if (chkIsUserId->isChecked() && ledPassword->text().isEmpty())
            missing = dialogText("Please enter password!");
        if (!missing.isEmpty()) {
            warn(missing);
            return;
        }
    }
    if (m_pSendMail) {
        m_pSendMail->setUseDefaultMailbox(useDefault);
        // The order is password, server, user name, sender name, sender email. The five are plain
        // strings, so the compiler would not notice two of them swapped.
        m_pSendMail->setAccount(ledPassword->text(), ledSMTPServer->text(), ledUserName->text(), ledSenderName->text(),
            ledSenderEmail->text(), chkIsUserId->isChecked());
    }
    // Stays false when there are no options or no account to write to, which leads to the same
    // warning as a failed store.
    bool stored = false;
    if (m_pMailOptions && m_pAccount) {
        m_pAccount->strUser = ledUserName->text();
        m_pAccount->strSmtpServer = ledSMTPServer->text();
        m_pAccount->strPassword = ledPassword->text();
        m_pAccount->bNeedUserId = chkIsUserId->isChecked();
        m_pAccount->strSenderEmail = ledSenderEmail->text();
        m_pAccount->strSenderName = ledSenderName->text();
        stored = m_pMailOptions->setMailAccount(m_pAccount, true);
        // The call stands before the && so that the mailbox choice is written even if storing the
        // account failed; both must succeed for stored to be true.
        stored = m_pMailOptions->setUseDefaultMailbox(useDefault, true) && stored;
    }
    // The Email dialog has the texts for this run either way; the user must know they were not kept.
    if (!stored)
        warn(tr("The mail account could not be stored; it is used for this mail only."));
    // Closes with success even after the warning, because the parent dialog already has the
    // values.
    accept();
}

void QConfigSendMail::slotCancel()
{
    reject();
}

// Also sets the fields' own state while their group is disabled; Qt applies it once the group is
// enabled again.
void QConfigSendMail::slotSMTPServer(bool checked)
{
    ledUserName->setEnabled(checked);
    ledPassword->setEnabled(checked);
}

// Re-enabling a group leaves alone the children that were disabled on their own, so user name and
// password stay off while the user id box is unticked.
void QConfigSendMail::slotSetOther(bool checked)
{
    groupBox_2->setEnabled(!checked);
    groupBox_3->setEnabled(!checked);
}

void QConfigSendMail::changeText(const QString &) { }

void QConfigSendMail::changeUserText(const QString &) { }

void QConfigSendMail::changePasswordText(const QString &) { }

void QConfigSendMail::changeEmailText(const QString &) { }

void QConfigSendMail::setBtnOk() { }
