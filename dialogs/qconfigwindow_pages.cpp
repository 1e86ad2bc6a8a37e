// The eight pages of the Options dialog and their controls, as built before anything is loaded.
#include "qconfigwindow.h"

#include "dialogboxes.h"
#include "ioptionsmgr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using DialogBoxes::thisText;

namespace ConfigPages {

// The page starts without a parent; addWidget() in the constructor hands it to the stack, which
// then owns it. The object name is what currentPageName() returns, so it tells the pages apart
// later.
QWidget *newPage(const char *name)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    return page;
}

QGroupBox *group(QWidget *parent, const char *name, const char *title, const QRect &rect)
{
    auto *box = new QGroupBox(thisText(title), parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(rect);
    return box;
}

QLabel *label(QWidget *parent, const char *name, const char *text, const QRect &rect)
{
    auto *l = new QLabel(thisText(text), parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(rect);
    return l;
}

// Makes any widget whose constructor can take just a parent. The position is relative to that
// parent, so a control in a group moves along with it.
template<typename W> W *control(QWidget *parent, const char *name, const QRect &rect)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(rect);
    return w;
}

// The state is set while nothing is connected yet, since connectPageControls() runs after the
// pages are built, so it marks nothing as modified.
QCheckBox *check(QWidget *parent, const char *name, const char *text, const QRect &rect, bool checked)
{
    auto *c = control<QCheckBox>(parent, name, rect);
    c->setText(thisText(text));
    c->setChecked(checked);
    return c;
}

QComboBox *combo(
    QWidget *parent, const char *name, const QRect &rect, std::initializer_list<const char *> items, int index)
{
    auto *c = control<QComboBox>(parent, name, rect);
    // The entries are translated for display, so initConfigWidget() picks the stored choice by
    // index and not by text.
    for (const char *item : items)
        c->addItem(thisText(item));
    c->setCurrentIndex(index);
    return c;
}

QSpinBox *spin(QWidget *parent, const char *name, const QRect &rect, int maximum, int value)
{
    auto *s = control<QSpinBox>(parent, name, rect);
    // The range comes first because setValue() clamps to the range in force: a new spin box ends
    // at 99, so the flare width of 100 would otherwise become 99.
    s->setRange(0, maximum);
    s->setValue(value);
    return s;
}

QLineEdit *edit(QWidget *parent, const char *name, const QRect &rect, const QString &text, bool secret)
{
    auto *e = control<QLineEdit>(parent, name, rect);
    e->setText(text);
    if (secret)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace ConfigPages

using namespace ConfigPages;

QWidget *QConfigWindow::buildDrawOptionPage()
{
    QWidget *page = newPage("drawOptionPage");
    QGroupBox *split = group(page, "gbSplitSeting", "Split Settings", QRect(10, 20, 361, 101));
    cbSplitDistance = check(split, "cbSplitDistance", "Enable split by distance", QRect(20, 28, 320, 24), true);
    cbSplitTime = check(split, "cbSplitTime", "Enable split by time difference", QRect(20, 62, 320, 24), true);

    QGroupBox *angle = group(page, "gbAngleSetting", "Angle-rectifying Settings", QRect(10, 145, 361, 101));
    label(angle, "lbRotation", "Rotation minimum", QRect(20, 28, 140, 24));
    // The maximum of 20 matches the range in the label beside it and also clamps what is loaded: a
    // stored 35.7 is cut to 35 and shown as 20.
    spRotation = spin(angle, "spRotation", QRect(170, 28, 70, 24), 20, 5);
    label(angle, "lbRotationNum", "(0°~20°)", QRect(250, 28, 90, 24));
    label(angle, "lbLine", "Minimum line", QRect(20, 62, 140, 24));
    spLine = spin(angle, "spLine", QRect(170, 62, 70, 24), 20, 5);
    label(angle, "lbLineNum", "(0°~20°)", QRect(250, 62, 90, 24));

    QGroupBox *recogn = group(page, "gbRecognSetting", "Recogntion Settings", QRect(10, 270, 361, 71));
    label(recogn, "lbRecongtionDelay", "Recongntion Delay", QRect(20, 30, 140, 24));
    leRecogntionDelay = edit(recogn, "leRecogntionDelay", QRect(170, 30, 70, 24), QStringLiteral("500"), false);
    // setValidator() does not take ownership, so the destructor deletes it. It restricts typing
    // only: setText() is not held to 0 to 3000 and an empty field can stand, so the text may still
    // lie outside the range.
    m_pDelayValidator = new QIntValidator(0, 3000, nullptr);
    leRecogntionDelay->setValidator(m_pDelayValidator);
    label(recogn, "lbRecongMS", "ms", QRect(250, 30, 40, 24));
    return page;
}

QWidget *QConfigWindow::buildReplayPage()
{
    QWidget *page = newPage("page");
    QGroupBox *replay = group(page, "gbReplaySetting", "Replay Setting", QRect(10, 20, 361, 101));
    label(replay, "lbReplay", "Replay", QRect(20, 40, 80, 24))->setAlignment(Qt::AlignCenter);
    // The order has to match the delays in ConfigLoad::replayIndex(). Against 32 ms for "x1", 64
    // ms is 32 / 64 = x0.5, 40 ms is x0.8 and 4 ms is x8; index 2 is "x1" in both places.
    comboboxReplay
        = combo(replay, "comboboxReplay", QRect(110, 40, 120, 24), {"x0.5", "x0.8", "x1", "x2", "x4", "x8"}, 2);
    label(replay, "lbReplayTimes", "Times", QRect(240, 40, 80, 24))->setAlignment(Qt::AlignCenter);
    return page;
}

// This page keeps index 2 filled: without it the Tool page would move to 2 and no longer answer to
// its row, 3. Its controls are kept in no member and are reached only as children of the page.
QWidget *QConfigWindow::buildHandWritePage()
{
    QWidget *page = newPage("handWritePage");
    QGroupBox *basic = group(page, "gbBasicSetting", "Basic Settings", QRect(20, 20, 341, 131));
    label(basic, "lbDelay", "Delay", QRect(15, 25, 70, 22));
    edit(basic, "leDelayTime", QRect(90, 25, 70, 22), QStringLiteral("500"), false);
    label(basic, "lbDelayMS", "ms", QRect(165, 25, 30, 22));
    label(basic, "lbPenType", "Pen Type", QRect(15, 55, 70, 22));
    combo(basic, "comboxPenTyoe", QRect(90, 55, 100, 22), {"Normal Pen", "Brush Pen", "Flat Pen"}, 0);
    label(basic, "lbPenColor", "Pen Color", QRect(200, 55, 60, 22));
    label(basic, "lbPenColorSet", "", QRect(265, 55, 60, 22));
    label(basic, "lbTextFont", "Text Font", QRect(15, 90, 70, 22));
    control<QComboBox>(basic, "comboBoxTextFont", QRect(90, 90, 100, 22));
    label(basic, "lbFontSize", "Font Size", QRect(200, 90, 60, 22));
    combo(basic, "comboBoxFontSize", QRect(265, 90, 60, 22), {"16", "18", "20", "24", "28", "36", "42", "52"}, 3);

    QGroupBox *recognize = group(page, "gbDefaultRecognize", "Default Recognition Settings", QRect(20, 160, 341, 191));
    // The layout installs itself on the group and places the boxes in a column, so they get no
    // geometry of their own.
    auto *layout = new QVBoxLayout(recognize);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first entry spells out std::pair so that the type of the list can be deduced; the bare
    // braces after it are converted to the same pair.
    for (auto [name, text] : {std::pair {"cbRecognize", "Recognize"}, {"cbRecogizeEnglish", "Recognize English Letter"},
             {"cbRecognizeNumber", "Recongize Number"}, {"cbRecognizePunctuation", "Recognize Punctuation"},
             {"cbRecogLinkEnglish", "Recognize Linked English Letters"}}) {
        auto *box = new QCheckBox(thisText(text), recognize);
        box->setObjectName(QLatin1String(name));
        layout->addWidget(box);
    }
    return page;
}

QWidget *QConfigWindow::buildToolPage()
{
    QWidget *page = newPage("toolPage");
    QGroupBox *light = group(page, "gbSearchlightSetting", "Searchlight Settings", QRect(10, 20, 361, 91));
    label(light, "lbFlareWidth", "Flare diameter", QRect(15, 22, 100, 24));
    sbFlareWidth = spin(light, "sbFlareWidth", QRect(120, 22, 70, 24), 500, 100);
    label(light, "lbFlareShare", "Flare shape", QRect(15, 55, 100, 24));
    // The index is the stored shape number itself, as initConfigWidget() passes getFlareShape()
    // straight on: 2 shows "Rectangle". Reordering the entries would change what stored options
    // mean.
    comboBoxFlareShare = combo(
        light, "comboBoxFlareShare", QRect(120, 55, 90, 24), {"Ellipse", "Triangle", "Rectangle", "Pentagon"}, 0);
    label(light, "lbTransparency", "Transparency", QRect(215, 22, 90, 24));
    // Entries go by transparency while the options hold opacity. ConfigLoad::opacityIndex() turns
    // 0.75 into index 2, "25%", and an opacity it does not list into 0, "0%".
    comboBox = combo(light, "comboBox", QRect(215, 55, 90, 24), {"0%", "10%", "25%", "50%", "75%", "90%"}, 0);

    QGroupBox *keyboard = group(page, "gbSoftKeyboard", "Soft Keyboard Settings", QRect(10, 140, 361, 91));
    cbPopSoftKeyboard = check(keyboard, "cbPopSoftKeyboard", "Pop-up when Save", QRect(20, 35, 320, 24), true);
    cbPopSoftKeyboard->setTristate(false);

    // Without a parent the group is on no page, but cbScreenCapture exists in it, so
    // initConfigWidget() can set it like the rest.
    gbCameraSetting = group(nullptr, "gbCameraSetting", "Camera Settings", QRect(10, 260, 361, 71));
    cbScreenCapture = check(gbCameraSetting, "cbScreenCapture", "Enable screen capture when playing the media stream",
        QRect(20, 30, 330, 24), false);
    return page;
}

QWidget *QConfigWindow::buildScreenShadePage()
{
    QWidget *page = newPage("screenShadePage");
    lbShadeFrame = label(page, "lbPenColorSet", "", QRect(50, 20, 186, 169));
    lbShadeFrame->setPixmap(QPixmap(QStringLiteral(":/window.png")).scaled(186, 169, Qt::IgnoreAspectRatio));
    // A child of the frame, so it is drawn over the window picture and positioned relative to it;
    // it gets no geometry here and starts hidden.
    lbPreview = new QLabel(lbShadeFrame);
    lbPreview->hide();
    listWidgetPicture = control<QListWidget>(page, "listWidgetPicture", QRect(20, 220, 241, 100));
    listWidgetPicture->setMouseTracking(true);
    listWidgetPicture->setSelectionMode(QAbstractItemView::SingleSelection);
    btBrowse = control<QPushButton>(page, "btBrowse", QRect(280, 250, 75, 28));
    btBrowse->setText(thisText("Browse"));
    btDelete = control<QPushButton>(page, "btDelete", QRect(280, 285, 75, 28));
    btDelete->setText(thisText("Delete"));
    return page;
}

// Holds index 5, so that Email and Security stay at 6 and 7 like their rows. No member points to
// its controls, and initConfigWidget() loads none of them.
QWidget *QConfigWindow::buildNetworkPage()
{
    QWidget *page = newPage("networkVidaoPage");
    QGroupBox *capture = group(page, "gbCaptureFromatSetting", "Capture Fromat Settings", QRect(10, 20, 331, 101));
    label(capture, "lbVideo", "Video:", QRect(15, 25, 120, 24));
    combo(capture, "comboBoxVideo", QRect(140, 25, 100, 24), {"176*144", "320*240", "640*480"}, 0);
    label(capture, "lbCaptureFrameRate", "Capture Frame Rate:", QRect(15, 60, 120, 24));
    combo(capture, "comboBoxCaptureRate", QRect(140, 60, 100, 24), {"10", "15", "25", "30"}, 0);
    label(capture, "lbCaptureFPS", "fps", QRect(245, 60, 40, 24));

    QGroupBox *video = group(page, "gbVideaSetting", "Video compressed Settings", QRect(10, 170, 331, 101));
    check(video, "cbVidaoCompressSet", "Compress while transmitting video", QRect(15, 25, 300, 24), true);
    label(video, "lbQuality", "Quality of", QRect(15, 60, 120, 24));
    combo(video, "comboBoxQuality", QRect(140, 60, 100, 24), {"0", "1", "2", "3", "4", "5"}, 3);
    return page;
}

QWidget *QConfigWindow::buildEmailPage()
{
    const tagMailAccount empty;
    // Without an account the fields start from a default-made record. It is a local of this
    // function, which is enough because the widgets copy the texts.
    const tagMailAccount &account = m_pMailAccount ? *m_pMailAccount : empty;
    QWidget *page = newPage("setupPage");
    QGroupBox *sendType = group(page, "gbSendType", "Send type", QRect(10, 20, 361, 61));
    cbSendType
        = check(sendType, "cbSendType", "Use default mailbox for sending the email", QRect(15, 25, 330, 24), false);

    gbSMTP = group(page, "gbSMTP", "SMTP server info", QRect(10, 95, 361, 151));
    label(gbSMTP, "lbSMTP", "SMTP server:", QRect(15, 25, 100, 24));
    leSMTPSever = edit(gbSMTP, "leSMTPSever", QRect(120, 25, 225, 24), QString(), false);
    cbSMTPServer
        = check(gbSMTP, "cbSMTPServer", "SMTP sever needs user id", QRect(15, 55, 330, 24), account.bNeedUserId);
    label(gbSMTP, "lbUserName", "User name:", QRect(15, 85, 100, 24));
    leUsername = edit(gbSMTP, "leUsername", QRect(120, 85, 225, 24), QString(), false);
    label(gbSMTP, "lbPassword", "Password:", QRect(15, 115, 100, 24));
    lePassword = edit(gbSMTP, "lePassword", QRect(120, 115, 225, 24), QString(), true);

    gbUserInfo = group(page, "gbUserInfo", "User info", QRect(10, 260, 361, 80));
    label(gbUserInfo, "lbSenderEmail", "Sender email:", QRect(15, 20, 100, 24));
    leSenderEmail = edit(gbUserInfo, "leSenderEmail", QRect(120, 20, 225, 24), account.strSenderEmail, false);
    label(gbUserInfo, "lbSendername", "Sender name:", QRect(15, 50, 100, 24));
    leSenderName = edit(gbUserInfo, "leSenderName", QRect(120, 50, 225, 24), account.strSenderName, false);

    // No signal is connected yet, so the enabled states are set by direct calls. They have to come
    // last: the slots use the groups, the check box and the fields made above.
    slotSetOther(m_pMailOptions->isUseDefaultMailbox());
    slotSMTPServer(cbSMTPServer->isChecked());
    return page;
}

QWidget *QConfigWindow::buildSecurityPage()
{
    QWidget *page = newPage("securityPage");
    gbChangePassword = group(page, "gbChangePassword", "Change Password", QRect(10, 20, 361, 130));
    label(gbChangePassword, "lbOldPassword", "Old Password", QRect(15, 25, 120, 24));
    leOldPassword = edit(gbChangePassword, "leOldPassword", QRect(140, 25, 200, 24), QString(), true);
    label(gbChangePassword, "lbNewPassword", "New Password", QRect(15, 60, 120, 24));
    leNewPassword = edit(gbChangePassword, "leNewPassword", QRect(140, 60, 200, 24), QString(), true);
    label(gbChangePassword, "lbVerity", "Verify Password", QRect(15, 95, 120, 24));
    leVerify = edit(gbChangePassword, "leVerify", QRect(140, 95, 200, 24), QString(), true);
    // The name is compared in lower case, so "Guest" and "GUEST" count too, while an empty name
    // does not. Disabling the group disables the three fields in it.
    if (m_strUserName.toLower() == QLatin1String("guest"))
        gbChangePassword->setEnabled(false);
    return page;
}

// Spin boxes pass their value as decimal text, as the slot expects.
void QConfigWindow::connectPageControls()
{
    auto spinText = [this](int value) { slotspvalueChanged(QString::number(value)); };
    // cbSendType and cbSMTPServer are left out because their own slots, connected below, already
    // mark the dialog as modified.
    for (QCheckBox *box : {cbSplitDistance, cbSplitTime, cbPopSoftKeyboard})
        connect(box, &QCheckBox::stateChanged, this, &QConfigWindow::slotcbStateChanged);
    for (QSpinBox *box : {spRotation, spLine, sbFlareWidth})
        connect(box, &QSpinBox::valueChanged, this, spinText);
    for (QComboBox *box : {comboboxReplay, comboBoxFlareShare, comboBox})
        connect(box, &QComboBox::currentIndexChanged, this, &QConfigWindow::slotcboIndexChanged);

    connect(listWidgetPicture, &QListWidget::itemClicked, this, &QConfigWindow::getItemName);
    connect(listWidgetPicture, &QListWidget::itemSelectionChanged, this, &QConfigWindow::setItemState);
    connect(btBrowse, &QPushButton::clicked, this, &QConfigWindow::slotBrowse);
    connect(btDelete, &QPushButton::clicked, this, &QConfigWindow::slotDelete);

    // toggled fires only when the state really changes, so initConfigWidget() also calls
    // slotSetOther() itself for a box already in the loaded state.
    connect(cbSendType, &QCheckBox::toggled, this, &QConfigWindow::slotSetOther);
    connect(cbSMTPServer, &QCheckBox::toggled, this, &QConfigWindow::slotSMTPServer);
    for (QLineEdit *field : {leRecogntionDelay, leSMTPSever, leUsername, lePassword, leSenderEmail, leSenderName,
             leOldPassword, leNewPassword, leVerify})
        connect(field, &QLineEdit::textChanged, this, &QConfigWindow::slotletextChanged);
}

void QConfigWindow::slotSetOther(bool useDefaultMailbox)
{
    // Disabling a group disables everything in it. Qt remembers a field disabled on its own, so
    // the user name and password fields keep the choice of slotSMTPServer() when the group is
    // enabled again.
    gbSMTP->setEnabled(!useDefaultMailbox);
    gbUserInfo->setEnabled(!useDefaultMailbox);
    slotsOptionModified();
}

void QConfigWindow::slotSMTPServer(bool)
{
    // Read from the check box, not the argument, so a direct call cannot bring the fields out of
    // step with it.
    const bool needsUser = cbSMTPServer->isChecked();
    leUsername->setEnabled(needsUser);
    lePassword->setEnabled(needsUser);
    slotsOptionModified();
}
