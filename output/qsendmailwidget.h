#ifndef QSENDMAILWIDGET_H
#define QSENDMAILWIDGET_H

#include <QDialog>
#include <QList>
#include <QString>

class IDrawFacade;
class IMailOptions;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The "Email" dialog: chooses the pages, exports them as one package and sends it, through the
// desktop's mail program or the built-in SMTP client once per recipient.
class QSendMailWidget : public QDialog
{
    Q_OBJECT
public:
    explicit QSendMailWidget(QWidget *parent);

    // mainWindow is the program's main window; its drawing facade is read from it.
    void init(QWidget *mainWindow);
    // The same with the facade given: what init does once it has the main window's facade.
    void setUp(QWidget *mainWindow, IDrawFacade *facade);
    void changeFromAndToPageRanges();
    // Runs the dialog until it is accepted or rejected; a failed send shows it again within the run.
    int exec() override;

    IDrawFacade *drawFacade() const { return m_pFacade; }
    IMailOptions *mailOptions() const { return m_pMailOptions; }
    QList<int> pages() const { return m_pages; }

    // Written by the composer while its texts change.
    QString recipients() const { return m_strRecipients; }
    QString subject() const { return m_strSubject; }
    QString body() const { return m_strBody; }
    void setRecipients(const QString &text) { m_strRecipients = text; }
    void setSubject(const QString &text) { m_strSubject = text; }
    void setBody(const QString &text) { m_strBody = text; }

    // Written by the account dialog's OK for this run.
    void setUseDefaultMailbox(bool useDefault) { m_bUseDefaultMailbox = useDefault; }
    bool useDefaultMailbox() const { return m_bUseDefaultMailbox; }
    void setAccount(const QString &password, const QString &smtpServer, const QString &userName,
        const QString &senderName, const QString &senderEmail, bool needUserId);
    QString smtpServer() const { return m_strSmtpServer; }
    QString userName() const { return m_strUserName; }
    QString senderEmail() const { return m_strSenderEmail; }
    QString senderName() const { return m_strSenderName; }
    bool needUserId() const { return m_bNeedUserId; }

    // The package's name: the document file's complete base name + ".kvd", "Untitle.kvd" when
    // the document has no file yet.
    static QString attachmentName(const QString &filePathName);
    // Recipients as typed: cut at commas, trimmed, empty sections skipped.
    static QStringList splitRecipients(const QString &text);

    QGroupBox *groupBox = nullptr;
    QRadioButton *radCurrentPage = nullptr;
    QRadioButton *radAllPage = nullptr;
    QRadioButton *radSelectPage = nullptr;
    QComboBox *cboFrom = nullptr;
    QComboBox *cboTo = nullptr;
    QLabel *label = nullptr;
    QLabel *label_2 = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QLabel *label_3 = nullptr;
    QComboBox *cboSendFormat = nullptr;
    QPushButton *btnConfigure = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnOk = nullptr;

public slots:
    void slotConfigure();
    void slotOk();
    void slotCancel();
    void slotChangeTo(int index);
    void slotChangeFrom(int index);
    void slotRabSelect(bool checked);
    void slotRabCurrent(bool checked);
    void slotRadAllPage(bool checked);

private:
    void buildWidgets();
    // Shows the dialog again after a failure; its texts are kept for the next OK.
    void showAgain(const QString &message);
    void sendBySmtp(const QString &path);

    QWidget *m_pMainWindow = nullptr;
    bool m_bUseDefaultMailbox = false;
    QString m_strRecipients;
    QString m_strSubject;
    QString m_strBody;
    QList<int> m_pages;
    QString m_strPassword;
    QString m_strSmtpServer;
    QString m_strUserName;
    QString m_strSenderEmail;
    QString m_strSenderName;
    IMailOptions *m_pMailOptions = nullptr;
    IDrawFacade *m_pFacade = nullptr;
    bool m_bNeedUserId = false;
    bool m_bRunning = false;
    bool m_bRunAgain = false;
};

#endif // QSENDMAILWIDGET_H
