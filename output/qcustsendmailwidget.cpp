#include "qcustsendmailwidget.h"

#include "outsidetext.h"
#include "qsendmailwidget.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

// At file scope: the resource initialiser is declared where the macro stands.
static void initOutputResources()
{
    Q_INIT_RESOURCE(output);
}

QCustSendMailWidget::QCustSendMailWidget(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_pSendMail(qobject_cast<QSendMailWidget *>(parent))
{
    initOutputResources();
    setWindowTitle(tr("Send a mail"));
    resize(518, 347);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        move((desk.width() - 518) / 2, (desk.height() - 347) / 2);
    }

    gridLayout_2 = new QGridLayout(this);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setContentsMargins(9, 9, 9, 9);
    gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);

    label = new QLabel(tr("Recipient:"), this);
    label->setObjectName(QStringLiteral("label"));
    ledRecipient = new QLineEdit(this);
    ledRecipient->setObjectName(QStringLiteral("ledRecipient"));
    // A button that says what it does, beside Cancel: a bare picture of an envelope was not
    // taken for the way to send.
    btnSend = new QPushButton(QIcon(QStringLiteral(":/custEmail")), tr("Send"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setIconSize(QSize(24, 24));
    btnSend->setToolTip(tr("Send"));
    btnSend->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    label_2 = new QLabel(tr("Subject:"), this);
    label_2->setObjectName(QStringLiteral("label_2"));
    ledSubject = new QLineEdit(this);
    ledSubject->setObjectName(QStringLiteral("ledSubject"));
    // The teacher sees what goes with the mail.
    auto *attachmentLabel = new QLabel(tr("Attachment:"), this);
    lblAttachment = new QLabel(this);
    lblAttachment->setObjectName(QStringLiteral("lblAttachment"));
    lblAttachment->setTextInteractionFlags(Qt::TextSelectableByMouse);
    txtBody = new QTextEdit(this);
    txtBody->setObjectName(QStringLiteral("txtBody"));

    gridLayout->addWidget(label, 0, 0);
    gridLayout->addWidget(ledRecipient, 0, 1);
    gridLayout->addWidget(label_2, 1, 0);
    gridLayout->addWidget(ledSubject, 1, 1);
    gridLayout->addWidget(attachmentLabel, 2, 0);
    gridLayout->addWidget(lblAttachment, 2, 1);
    gridLayout->addWidget(txtBody, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnSend);
    gridLayout->addLayout(buttons, 4, 0, 1, 2);
    gridLayout_2->addLayout(gridLayout, 0, 0);

    setTabOrder(ledRecipient, ledSubject);
    setTabOrder(ledSubject, txtBody);
    setTabOrder(txtBody, btnSend);
    setTabOrder(btnSend, btnCancel);
    setTabOrder(btnCancel, ledRecipient);

    // What the Email dialog still holds (after a failed send) is offered again.
    if (m_pSendMail) {
        ledRecipient->setText(m_pSendMail->recipients());
        ledSubject->setText(m_pSendMail->subject());
        txtBody->setPlainText(m_pSendMail->body());
    }

    connect(ledRecipient, &QLineEdit::textChanged, this, &QCustSendMailWidget::changeText);
    connect(ledSubject, &QLineEdit::textChanged, this, &QCustSendMailWidget::changeText);
    connect(txtBody, &QTextEdit::textChanged, this, &QCustSendMailWidget::changeBodyText);
    connect(btnSend, &QPushButton::clicked, this, &QCustSendMailWidget::slotOk);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ledRecipient->setFocus();
    changeText(QString());
}

void QCustSendMailWidget::setAttachment(const QString &path)
{
    const QFileInfo file(path);
    const QString name = OutsideText::shown(file.fileName());
    OutsideText::setPlainText(lblAttachment,
        file.isFile() ? QStringLiteral("%1 (%2)").arg(name, QLocale().formattedDataSize(file.size())) : name);
    lblAttachment->setToolTip(OutsideText::toolTip(path));
}

void QCustSendMailWidget::changeText(const QString &)
{
    if (ledRecipient->text().isEmpty()) {
        btnSend->setEnabled(false);
        return;
    }
    if (m_pSendMail) {
        m_pSendMail->setRecipients(ledRecipient->text());
        m_pSendMail->setSubject(ledSubject->text());
    }
    btnSend->setEnabled(true);
}

void QCustSendMailWidget::changeBodyText()
{
    if (m_pSendMail)
        m_pSendMail->setBody(txtBody->toPlainText());
}

void QCustSendMailWidget::slotOk()
{
    accept();
}

void QCustSendMailWidget::closeEvent(QCloseEvent *event)
{
    reject();
    event->accept();
}
