#include "qcustsendmailwidget.h"

#include "qsendmailwidget.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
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
    gridLayout_2->setContentsMargins(0, 7, 0, 0);
    gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);

    label = new QLabel(tr("Recipient:"), this);
    label->setObjectName(QStringLiteral("label"));
    ledRecipient = new QLineEdit(this);
    ledRecipient->setObjectName(QStringLiteral("ledRecipient"));
    btnSend = new QPushButton(this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setFlat(true);
    btnSend->setIcon(QIcon(QStringLiteral(":/custEmail")));
    btnSend->setIconSize(QSize(48, 48));
    btnSend->setToolTip(tr("Send"));
    btnSend->setMaximumSize(100, 100);
    label_2 = new QLabel(tr("Subject:"), this);
    label_2->setObjectName(QStringLiteral("label_2"));
    ledSubject = new QLineEdit(this);
    ledSubject->setObjectName(QStringLiteral("ledSubject"));
    txtBody = new QTextEdit(this);
    txtBody->setObjectName(QStringLiteral("txtBody"));

    gridLayout->addWidget(label, 0, 0);
    gridLayout->addWidget(ledRecipient, 0, 1);
    gridLayout->addWidget(btnSend, 0, 2, 2, 1);
    gridLayout->addWidget(label_2, 1, 0);
    gridLayout->addWidget(ledSubject, 1, 1);
    gridLayout->addWidget(txtBody, 2, 0, 1, 3);
    gridLayout_2->addLayout(gridLayout, 0, 0);

    setTabOrder(ledRecipient, ledSubject);
    setTabOrder(ledSubject, btnSend);
    setTabOrder(btnSend, txtBody);
    setTabOrder(txtBody, ledRecipient);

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
    ledRecipient->setFocus();
    changeText(QString());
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
