/*
 * Lets the user pick pages of the open document, exports them to one .kvd file and passes that on
 * to the desktop's mail program or to an SMTP transfer per recipient. setUp(), directly or through
 * init(), has to come before the dialog is run, as it creates the widgets and loads the stored
 * account. The radio buttons' slots keep m_pages current, except for a From/To range, which is
 * read at OK. slotOk() hides the dialog and then does the export and the sending while still
 * inside the dialog's run. Failures go through showAgain(), which makes exec() run the dialog once
 * more with the entered texts kept.
 */
#include "qsendmailwidget.h"

#include "dialoglock.h"
#include "idrawfacade.h"
#include "idrawfacadehost.h"
#include "imailoptions.h"
#include "ioptionsmgr.h"
#include "outsidetext.h"
#include "pagerange.h"
#include "qconfigsendmail.h"
#include "qcustsendmailwidget.h"
#include "qemaillib.h"
#include "qmailmessagewriter.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QUrl>
#include <QUrlQuery>

namespace {
// On a 1920 x 1080 screen a 337 x 283 window gets its corner at (791, 398). With no screen the
// desk is taken to be as large as the window, which gives (0, 0).
QRect centred(int width, int height)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->geometry() : QRect(0, 0, width, height);
    return QRect((desk.width() - width) / 2, (desk.height() - height) / 2, width, height);
}
} // namespace

QSendMailWidget::QSendMailWidget(QWidget *parent) : QDialog(parent)
{
    // The size is fixed because buildWidgets() places everything at absolute coordinates made for
    // it.
    setFixedSize(337, 283);
    move(centred(337, 283).topLeft());
}

void QSendMailWidget::init(QWidget *mainWindow)
{
    // A cross-cast from the widget to the host interface. It yields null for a window that does
    // not implement it, and the dialog is then set up without a facade: OK does nothing.
    const IDrawFacadeHost *host = dynamic_cast<const IDrawFacadeHost *>(mainWindow);
    setUp(mainWindow, host ? host->drawFacade() : nullptr);
}

void QSendMailWidget::setUp(QWidget *mainWindow, IDrawFacade *facade)
{
    m_pMainWindow = mainWindow;
    m_pFacade = facade;
    // The order matters: the combos must exist before they are filled, and the widgets before
    // their signals are connected.
    buildWidgets();
    changeFromAndToPageRanges();

    connect(btnConfigure, &QPushButton::clicked, this, &QSendMailWidget::slotConfigure);
    connect(btnCancel, &QPushButton::clicked, this, &QSendMailWidget::slotCancel);
    connect(btnOk, &QPushButton::clicked, this, &QSendMailWidget::slotOk);
    // activated only: the program's own refills of the combos call no slot.
    connect(cboTo, &QComboBox::activated, this, &QSendMailWidget::slotChangeTo);
    connect(cboFrom, &QComboBox::activated, this, &QSendMailWidget::slotChangeFrom);
    connect(radSelectPage, &QRadioButton::toggled, this, &QSendMailWidget::slotRabSelect);
    connect(radCurrentPage, &QRadioButton::toggled, this, &QSendMailWidget::slotRabCurrent);
    connect(radAllPage, &QRadioButton::toggled, this, &QSendMailWidget::slotRadAllPage);

    IOptionsMgr *options = m_pFacade ? m_pFacade->getOptionsMgr() : nullptr;
    m_pMailOptions = options ? options->getMailOptions() : nullptr;
    // These are starting values only; the setters can replace them while the dialog is open, and
    // sendBySmtp() uses whatever the members hold then.
    if (m_pMailOptions) {
        m_bUseDefaultMailbox = m_pMailOptions->isUseDefaultMailbox();
        // The stored account, so that a send works without opening Setup first.
        if (const tagMailAccount *account = m_pMailOptions->getMailAccount()) {
            setAccount(account->strPassword, account->strSmtpServer, account->strUser, account->strSenderName,
                account->strSenderEmail, account->bNeedUserId);
        }
    }
    // "Current Pages" was checked in buildWidgets(), before its signal was connected, so the slot
    // is called by hand. Without this m_pages would be empty and an immediate OK would fail.
    slotRabCurrent(true);
}

void QSendMailWidget::buildWidgets()
{
    setWindowTitle(tr("Email"));
    groupBox = new QGroupBox(tr("Select Pages"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(10, 10, 321, 135);
    // The three radio buttons share groupBox as parent, which makes them exclusive: checking one
    // unchecks the others and fires toggled for both.
    radCurrentPage = new QRadioButton(tr("Current Pages"), groupBox);
    radCurrentPage->setObjectName(QStringLiteral("radCurrentPage"));
    radCurrentPage->setGeometry(20, 20, 121, 24);
    radCurrentPage->setChecked(true);
    radAllPage = new QRadioButton(tr("All Pages"), groupBox);
    radAllPage->setObjectName(QStringLiteral("radAllPage"));
    radAllPage->setGeometry(20, 50, 131, 24);
    radSelectPage = new QRadioButton(tr("Select Page(s)"), groupBox);
    radSelectPage->setObjectName(QStringLiteral("radSelectPage"));
    radSelectPage->setGeometry(20, 80, 121, 24);
    cboFrom = new QComboBox(groupBox);
    cboFrom->setObjectName(QStringLiteral("cboFrom"));
    cboFrom->setGeometry(80, 105, 61, 22);
    // Both combos start disabled to match "Select Page(s)" being unchecked; slotRabSelect()
    // enables them.
    cboFrom->setEnabled(false);
    cboTo = new QComboBox(groupBox);
    cboTo->setObjectName(QStringLiteral("cboTo"));
    cboTo->setGeometry(200, 105, 61, 22);
    cboTo->setEnabled(false);
    label = new QLabel(tr("From"), groupBox);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(30, 110, 41, 18);
    label_2 = new QLabel(tr("To"), groupBox);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setGeometry(160, 110, 41, 18);

    groupBox_2 = new QGroupBox(tr("Send in this Format"), this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    groupBox_2->setGeometry(10, 150, 321, 81);
    label_3 = new QLabel(tr("Attachment Format"), groupBox_2);
    label_3->setObjectName(QStringLiteral("label_3"));
    label_3->setGeometry(10, 20, 191, 21);
    cboSendFormat = new QComboBox(groupBox_2);
    cboSendFormat->setObjectName(QStringLiteral("cboSendFormat"));
    cboSendFormat->setGeometry(10, 50, 301, 25);
    cboSendFormat->addItem(QCoreApplication::translate("this", "kvd File (*.kvd)"));

    btnConfigure = new QPushButton(tr("Setup"), this);
    btnConfigure->setObjectName(QStringLiteral("btnConfigure"));
    btnConfigure->setGeometry(10, 250, 80, 28);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(160, 250, 80, 28);
    btnOk = new QPushButton(tr("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(250, 250, 80, 28);
}

// Five of the arguments are strings, so a swapped pair still compiles. The password comes first
// here, before the server and the user name.
void QSendMailWidget::setAccount(const QString &password, const QString &smtpServer, const QString &userName,
    const QString &senderName, const QString &senderEmail, bool needUserId)
{
    m_strPassword = password;
    m_strSmtpServer = smtpServer;
    m_strUserName = userName;
    m_strSenderName = senderName;
    m_strSenderEmail = senderEmail;
    m_bNeedUserId = needUserId;
}

void QSendMailWidget::changeFromAndToPageRanges()
{
    if (!m_pFacade)
        return;
    PageRange::fill(cboFrom, cboTo, m_pFacade->getPagesCount(), m_pFacade->getCurPageIndex());
}

void QSendMailWidget::slotConfigure()
{
    // The dialog's result is not needed: what it changes arrives through setAccount() and
    // setUseDefaultMailbox().
    QConfigSendMail dialog(this);
    const DialogLock lock(this);
    dialog.exec();
}

void QSendMailWidget::slotCancel()
{
    reject();
}

// Nothing to do on a change of the end page, as slotOk() reads both combos itself.
void QSendMailWidget::slotChangeTo(int) { }

// A new start page changes which end pages can be offered, so the To combo is refilled. The list
// is emptied because it no longer matches the combos; slotOk() builds it anew.
void QSendMailWidget::slotChangeFrom(int)
{
    m_pages.clear();
    if (m_pFacade)
        PageRange::refillTo(cboFrom, cboTo, m_pFacade->getPagesCount());
}

// toggled also fires when the button is unchecked, so this one slot both enables and disables the
// range combos.
void QSendMailWidget::slotRabSelect(bool checked)
{
    cboFrom->setEnabled(checked);
    cboTo->setEnabled(checked);
}

// The unchecking call is ignored, since the newly checked button sets the pages. The current page
// is taken at this moment, not at OK.
void QSendMailWidget::slotRabCurrent(bool checked)
{
    if (checked && m_pFacade)
        m_pages = PageRange::currentPage(m_pFacade->getCurPageIndex());
}

void QSendMailWidget::slotRadAllPage(bool checked)
{
    if (checked && m_pFacade)
        m_pages = PageRange::allPages(m_pFacade->getPagesCount());
}

QString QSendMailWidget::attachmentName(const QString &filePathName)
{
    // Only the last extension is replaced: "/docs/lesson.old.txt" becomes "lesson.old.kvd". A path
    // that is empty or ends in "/" leaves no name and takes the fallback.
    const QString name = filePathName.section(QLatin1Char('/'), -1);
    if (name.isEmpty())
        return QStringLiteral("Untitle.kvd");
    return QFileInfo(name).completeBaseName() + QStringLiteral(".kvd");
}

// For example "a, ,b," gives "a" and "b".
QStringList QSendMailWidget::splitRecipients(const QString &text)
{
    QStringList out;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            out << address;
    }
    return out;
}

int QSendMailWidget::exec()
{
    // OK hides the dialog, which ends a run; a failed send asks for one more run on the same texts.
    const DialogLock lock(this);
    // Tells showAgain() that a loop is waiting here, so that it sets m_bRunAgain instead of
    // showing the dialog itself.
    m_bRunning = true;
    int result = QDialog::Rejected;
    do {
        m_bRunAgain = false;
        // slotOk() runs inside this call, which returns only after the slot has finished. The flag
        // set by showAgain() is therefore in place when the loop tests it, and an accept() that
        // follows hide() still determines the result.
        result = QDialog::exec();
    } while (m_bRunAgain);
    m_bRunning = false;
    return result;
}

void QSendMailWidget::showAgain(const QString &message)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KARVELO"), message, QMessageBox::Ok, this);
    // Addresses and the server's replies are in the message.
    OutsideText::makePlain(&box);
    {
        const DialogLock lock(this);
        box.exec();
    }
    // Within a run the flag is enough, because exec() shows the dialog again once slotOk() has
    // returned. A dialog opened without exec() has no such loop and must be shown directly.
    if (m_bRunning)
        m_bRunAgain = true;
    else
        show();
}

void QSendMailWidget::slotOk()
{
    if (!m_pFacade)
        return;
    // The other two choices already have their pages in m_pages from their slots.
    if (radSelectPage->isChecked())
        m_pages = PageRange::chosenPages(cboFrom, cboTo);
    // Hidden the dialog's own way, so that its run ends whichever way the send ends; a failed
    // send runs it again (exec).
    hide();

    const QString path = m_pFacade->getDocPath() + QLatin1Char('/') + attachmentName(m_pFacade->getFilePathName());
    // An empty page list counts as a failure and never reaches the export.
    if (m_pages.isEmpty() || !m_pFacade->exportPagesAsResitem(path, m_pages)) {
        showAgain(tr("The pages could not be exported for sending."));
        return;
    }

    if (m_bUseDefaultMailbox) {
        // Built from its items, so a path holding "&", "#", "?" or blanks stays one item.
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("subject"), QString());
        query.addQueryItem(QStringLiteral("Attach"), path);
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        url.setQuery(query);
        QDesktopServices::openUrl(url);
        // The run ends as soon as the desktop has been asked to open the message; what the mail
        // program does with it is not known here.
        accept();
        return;
    }
    sendBySmtp(path);
}

void QSendMailWidget::sendBySmtp(const QString &path)
{
    {
        // The inner block closes the composer and releases its lock before any transfer begins.
        // Leaving the composer without accepting it ends the whole dialog quietly, with no warning
        // and no second run.
        QCustSendMailWidget composer(this);
        composer.setAttachment(path);
        const DialogLock lock(this);
        if (composer.exec() != QDialog::Accepted) {
            accept();
            return;
        }
    }
    // A list of its own, as m_strRecipients is rewritten below with the addresses that failed.
    const QStringList recipients = splitRecipients(m_strRecipients);
    // Every address is checked before the first transfer: a bad one sends nothing.
    for (const QString &address : recipients) {
        if (!QMailMessageWriter::isPlainAddress(address)) {
            showAgain(tr("\"%1\" is not a mail address; nothing was sent.").arg(OutsideText::shown(address)));
            return;
        }
    }

    QStringList failed;
    QStringList reasons;
    for (qsizetype i = 0; i < recipients.size(); ++i) {
        const QString &address = recipients.at(i);
        // A new object for each recipient, so an error or a cancel belongs to that transfer alone.
        // One failure does not keep the next recipient from being tried.
        QEmailLib lib;
        lib.setNeedLogin(m_bNeedUserId);
        lib.set_image_filename(path);
        // Zero means sent. The password is passed before the user name.
        if (lib.send_mail_to_user(m_strSmtpServer, m_strPassword, m_strUserName, address, m_strBody, m_strSubject,
                m_strSenderName, m_strSenderEmail)
            != 0) {
            failed << address;
            reasons << QStringLiteral("%1: %2").arg(OutsideText::shown(address), OutsideText::shown(lib.lastError()));
        }
        // Cancel stops the whole send: the recipients not yet tried stay listed for another try.
        if (lib.wasCancelled()) {
            // With a, b and c and a cancel during b, c is added here; b is listed only if its own
            // transfer reported an error.
            for (const QString &rest : recipients.mid(i + 1)) {
                failed << rest;
                reasons << QStringLiteral("%1: %2").arg(
                    OutsideText::shown(rest), tr("not sent, sending was cancelled"));
            }
            break;
        }
    }
    if (failed.isEmpty()) {
        accept();
        return;
    }
    // Only the failed addresses stay, joined in a form splitRecipients() can cut again. If b alone
    // fails among a, b and c, the next OK sends to b and the others get no second copy. The raw
    // addresses are kept here, while the message uses the versions prepared for display.
    m_strRecipients = failed.join(QStringLiteral(", "));
    showAgain(tr("The mail could not be sent to:\n%1").arg(reasons.join(QLatin1Char('\n'))));
}
