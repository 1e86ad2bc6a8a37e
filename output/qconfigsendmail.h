/*
 * Declares a dialog whose widgets are plain public pointers, null until the constructor has run
 * buildWidgets. Its slots keep the enabled states in step with the two check boxes and act on OK
 * and Cancel.
 */
#ifndef QCONFIGSENDMAIL_H
#define QCONFIGSENDMAIL_H

#include <QDialog>

class IMailOptions;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSendMailWidget;
struct tagMailAccount;

// The "Setup" dialog: edits the stored mail account and hands it to the Email dialog that
// opened it.
class QConfigSendMail : public QDialog
{
    Q_OBJECT
public:
    explicit QConfigSendMail(QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    void setBtnOk();

    QGroupBox *groupBox = nullptr;
    // Ticked means the default mailbox is used; the server and user groups are then disabled.
    QCheckBox *chkIsUseOther = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QLabel *label = nullptr;
    QLineEdit *ledSMTPServer = nullptr;
    QCheckBox *chkIsUserId = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *ledUserName = nullptr;
    QLineEdit *ledPassword = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QLabel *label_4 = nullptr;
    QLabel *label_5 = nullptr;
    QLineEdit *ledSenderEmail = nullptr;
    QLineEdit *ledSenderName = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnOk = nullptr;

public slots:
    void slotOk();
    void slotCancel();
    void slotSMTPServer(bool checked);
    void slotSetOther(bool checked);
    void changeText(const QString &text);
    void changeUserText(const QString &text);
    void changePasswordText(const QString &text);
    void changeEmailText(const QString &text);

private:
    void buildWidgets();
    void fill();
    void warn(const QString &message);

    // Null when the parent is not a QSendMailWidget; the two pointers below are then null as well.
    QSendMailWidget *m_pSendMail = nullptr;
    IMailOptions *m_pMailOptions = nullptr;
    // slotOk writes into this record before passing the same pointer to setMailAccount; the dialog
    // does not delete it.
    tagMailAccount *m_pAccount = nullptr;
};

#endif // QCONFIGSENDMAIL_H
