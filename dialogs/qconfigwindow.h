/*
 * Shows the settings in a fixed-size window with a list of rows beside a stack of pages, where a
 * row's number is also its page's number. The constructor builds list, pages and buttons, connects
 * the controls and only then loads the values, clearing the modified flag after that. Edits set
 * the flag through the change slots, and it decides whether Apply is enabled and whether leaving a
 * page saves it. A press on another row, Apply and OK first check the input, then save, and a
 * failed save keeps the dialog on its page.
 */
#ifndef QCONFIGWINDOW_H
#define QCONFIGWINDOW_H

#include <QDialog>
#include <QStringList>

class IOptionsMgr;
class IMailOptions;
struct tagMailAccount;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QIntValidator;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QStackedWidget;

// The Options dialog: one page per group of settings, each checked and stored by itself when
// the teacher leaves it, presses Apply or OK. Built on the caller's stack and run with exec().
class QConfigWindow : public QDialog
{
    Q_OBJECT

public:
    // The manager must not be null, nor its mail and user options: the constructor uses them
    // unchecked.
    QConfigWindow(IOptionsMgr *optionsMgr, QWidget *parent);
    ~QConfigWindow() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void slotsOptionModified();
    void slotcbStateChanged(int state);
    void slotletextChanged(const QString &text);
    void slotspvalueChanged(const QString &text);
    void slotcboIndexChanged(int index);
    void slotOk();
    void slotApplication();
    void slotBrowse();
    void slotDelete();
    // Ignores its argument and reads cbSMTPServer itself.
    void slotSMTPServer(bool checked);
    void getItemName(QListWidgetItem *item);
    void setItemState();
    void slotSetOther(bool useDefaultMailbox);
    void slotItemPressed(QListWidgetItem *item);

private:
    // Frame (qconfigwindow.cpp)
    void buildPageList();
    void buildButtons();
    void setModified(bool modified);
    void showWarning(const QString &text);
    void reportStoreFailure();

    // Pages (qconfigwindow_pages.cpp)
    QWidget *buildDrawOptionPage();
    QWidget *buildReplayPage();
    QWidget *buildHandWritePage();
    QWidget *buildToolPage();
    QWidget *buildScreenShadePage();
    QWidget *buildNetworkPage();
    QWidget *buildEmailPage();
    QWidget *buildSecurityPage();
    void connectPageControls();

    // Loading (qconfigwindow_load.cpp)
    void initConfigWidget();

    // Checks and saving (qconfigwindow_save.cpp)
    bool isInputLegal();
    bool saveConfigures();
    bool isDelayLegal();
    bool isFlareLegal();
    bool isMailLegal();
    bool isPasswordLegal();
    bool saveDrawPage();
    bool saveReplayPage();
    bool saveToolPage();
    bool saveShadePage();
    bool saveMailPage();
    bool savePasswordPage();
    QString currentPageName() const;

    // Shade pictures (qconfigwindow_shade.cpp)
    QString shadeFolder() const;
    void loadShadePictures();
    void setCurrenShadePixmap();

    bool m_bModified = false;
    int m_nCurrentPage = 0;
    QString m_strUserName;
    QStringList m_listPictureName;
    bool m_bPasswordEdited = false;
    IOptionsMgr *m_pOptionsMgr = nullptr;
    QIntValidator *m_pDelayValidator = nullptr;
    IMailOptions *m_pMailOptions = nullptr;
    // May be null; the Email page then shows a default-made account. The destructor leaves it
    // alone.
    tagMailAccount *m_pMailAccount = nullptr;
    int m_nRecognitionDelay = 500;
    // Read back from sbFlareWidth after loading, so it is within 0 to 500: a stored 900 becomes
    // 500.
    int m_nFlareSize = 100;
    // The row last accepted by slotItemPressed(); null until then.
    QListWidgetItem *previou = nullptr;

    QListWidget *listWidget = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btApplication = nullptr;
    QPushButton *btCancel = nullptr;

    // Draw Option
    QCheckBox *cbSplitDistance = nullptr;
    QCheckBox *cbSplitTime = nullptr;
    QSpinBox *spRotation = nullptr;
    QSpinBox *spLine = nullptr;
    QLineEdit *leRecogntionDelay = nullptr;
    // Replay
    QComboBox *comboboxReplay = nullptr;
    // Tool
    QSpinBox *sbFlareWidth = nullptr;
    QComboBox *comboBoxFlareShare = nullptr;
    // The transparency of the spotlight, 0% to 90%; a stored opacity of 0.9 shows as "10%".
    QComboBox *comboBox = nullptr;
    QCheckBox *cbPopSoftKeyboard = nullptr;
    QGroupBox *gbCameraSetting = nullptr; // never shown, without a parent: deleted by the destructor
    // A child of gbCameraSetting, so it is loaded like the others but is deleted with that group.
    QCheckBox *cbScreenCapture = nullptr;
    // Screenshade
    QLabel *lbShadeFrame = nullptr;
    QLabel *lbPreview = nullptr;
    QListWidget *listWidgetPicture = nullptr;
    QPushButton *btBrowse = nullptr;
    QPushButton *btDelete = nullptr;
    // Email
    QCheckBox *cbSendType = nullptr;
    QGroupBox *gbSMTP = nullptr;
    QGroupBox *gbUserInfo = nullptr;
    QLineEdit *leSMTPSever = nullptr;
    QCheckBox *cbSMTPServer = nullptr;
    QLineEdit *leUsername = nullptr;
    QLineEdit *lePassword = nullptr;
    QLineEdit *leSenderEmail = nullptr;
    QLineEdit *leSenderName = nullptr;
    // Security
    QGroupBox *gbChangePassword = nullptr;
    QLineEdit *leOldPassword = nullptr;
    QLineEdit *leNewPassword = nullptr;
    QLineEdit *leVerify = nullptr;
};

#endif // QCONFIGWINDOW_H
