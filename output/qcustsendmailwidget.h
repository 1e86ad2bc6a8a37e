#ifndef QCUSTSENDMAILWIDGET_H
#define QCUSTSENDMAILWIDGET_H

#include <QDialog>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSendMailWidget;
class QTextEdit;

// The "Send a mail" composer: recipients, subject and body, written into the Email dialog
// that is its parent as they change.
class QCustSendMailWidget : public QDialog
{
    Q_OBJECT
public:
    explicit QCustSendMailWidget(QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());
    // Shows the file that goes with the mail: its name and size.
    void setAttachment(const QString &path);

    QGridLayout *gridLayout_2 = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *label = nullptr;
    QLineEdit *ledRecipient = nullptr;
    QPushButton *btnSend = nullptr;
    QPushButton *btnCancel = nullptr;
    QLabel *lblAttachment = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *ledSubject = nullptr;
    QTextEdit *txtBody = nullptr;

public slots:
    void changeText(const QString &text);
    void changeBodyText();
    void slotOk();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QSendMailWidget *m_pSendMail = nullptr;
};

#endif // QCUSTSENDMAILWIDGET_H
