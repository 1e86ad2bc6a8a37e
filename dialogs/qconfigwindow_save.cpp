// The checks of the page shown, what each page stores, and the text rules that mark the dialog
// modified and arm a password change.
#include "qconfigwindow.h"

#include "dialogboxes.h"
#include "ioptionsmgr.h"
#include "md5.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include <memory>

using DialogBoxes::thisText;

namespace ConfigSave {

int replayDelay(int index)
{
    static const int delays[] = {64, 40, 32, 16, 8, 4};
    return index >= 0 && index < 6 ? delays[index] : 32;
}

float opacity(int index)
{
    static const float opacities[] = {1.0f, 0.9f, 0.75f, 0.5f, 0.25f, 0.1f};
    return index >= 0 && index < 6 ? opacities[index] : 1.0f;
}

// The login hashes the same way, so a digest made here matches the one it sends.
QString digestOf(const QString &text)
{
    return MD5(text.trimmed()).toString();
}

} // namespace ConfigSave

bool QConfigWindow::isInputLegal()
{
    const QString page = currentPageName();
    if (page == QLatin1String("drawOptionPage"))
        return isDelayLegal();
    if (page == QLatin1String("toolPage"))
        return isFlareLegal();
    if (page == QLatin1String("setupPage"))
        return isMailLegal();
    if (page == QLatin1String("securityPage"))
        return isPasswordLegal();
    return true;
}

bool QConfigWindow::isDelayLegal()
{
    QString text = leRecogntionDelay->text();
    int pos = 0;
    // The validator lets "4000" be typed on the way to a valid number; such a text is refused too.
    if (text.isEmpty() || m_pDelayValidator->validate(text, pos) != QValidator::Acceptable) {
        showWarning(thisText("The value can't be empty!Please enter the integral number between 0 and 3000!"));
        leRecogntionDelay->setFocus();
        leRecogntionDelay->setText(QString::number(m_nRecognitionDelay));
        return false;
    }
    m_nRecognitionDelay = leRecogntionDelay->text().toInt();
    return true;
}

bool QConfigWindow::isFlareLegal()
{
    const int size = sbFlareWidth->value();
    if (size < 50 || size > 500) {
        showWarning(thisText("Please enter the integral number between 50 and 500!"));
        sbFlareWidth->setFocus();
        sbFlareWidth->setValue(m_nFlareSize);
        return false;
    }
    m_nFlareSize = size;
    return true;
}

bool QConfigWindow::isMailLegal()
{
    if (cbSendType->isChecked())
        return true;
    // A page that holds no account at all is not half filled in: a teacher who only looked at it
    // may leave it, and one who never sends mail never has to invent a server.
    bool holdsEntry = false;
    for (const QLineEdit *field : {leSMTPSever, leSenderEmail, leUsername, lePassword, leSenderName})
        holdsEntry = holdsEntry || !field->text().isEmpty();
    if (!holdsEntry)
        return true;
    if (leSMTPSever->text().isEmpty()) {
        showWarning(tr("Please enter SMTP server information !"));
        return false;
    }
    if (leSenderEmail->text().isEmpty()) {
        showWarning(tr("Please enter sender email!"));
        return false;
    }
    if (!cbSMTPServer->isChecked())
        return true;
    if (leUsername->text().isEmpty()) {
        showWarning(tr("Please enter user name!"));
        return false;
    }
    if (lePassword->text().isEmpty()) {
        showWarning(tr("Please enter password!"));
        return false;
    }
    return true;
}

bool QConfigWindow::isPasswordLegal()
{
    if (m_strUserName.toLower() == QLatin1String("guest") || !m_bPasswordEdited)
        return true;
    if (leOldPassword->text().isEmpty() && leNewPassword->text().isEmpty() && leVerify->text().isEmpty()) {
        m_bPasswordEdited = false;
        return true;
    }
    if (!m_pOptionsMgr->getUserOptions()->checkPassword(ConfigSave::digestOf(leOldPassword->text()))) {
        showWarning(tr("Wrong password, please key-in again!"));
        leOldPassword->setFocus();
        return false;
    }
    const QString fresh = leNewPassword->text().trimmed();
    if (fresh.isEmpty()) {
        showWarning(tr("The password can't be empty! Please input New password!"));
        leNewPassword->setFocus();
        return false;
    }
    if (fresh != leVerify->text().trimmed()) {
        showWarning(tr("New password verification error!"));
        leVerify->setFocus();
        return false;
    }
    return true;
}

bool QConfigWindow::saveConfigures()
{
    const QString page = currentPageName();
    if (page == QLatin1String("drawOptionPage"))
        return saveDrawPage();
    if (page == QLatin1String("page"))
        return saveReplayPage();
    if (page == QLatin1String("toolPage"))
        return saveToolPage();
    if (page == QLatin1String("screenShadePage"))
        return saveShadePage();
    if (page == QLatin1String("setupPage"))
        return saveMailPage();
    if (page == QLatin1String("securityPage"))
        return savePasswordPage();
    return true;
}

// Every setter is called even after one failed, so that as much as possible is kept.
bool QConfigWindow::saveDrawPage()
{
    IDrawOptions *draw = m_pOptionsMgr->getDrawOptions();
    auto split = std::make_unique<tagSplitOptions>();
    split->bByDistance = cbSplitDistance->isChecked();
    split->nReserved1 = 0;
    split->bByTime = cbSplitTime->isChecked();
    split->nReserved2 = 0;
    bool stored = draw->setSplitOptions(split.get(), true);
    split.reset();
    stored = draw->setRotationMinimum(float(spRotation->value()), true) && stored;
    stored = draw->setMinimumLine(float(spLine->value()), true) && stored;
    stored = draw->setRecognitionDelay(leRecogntionDelay->text().toInt(nullptr, 10), true) && stored;
    return stored;
}

bool QConfigWindow::saveReplayPage()
{
    return m_pOptionsMgr->getReplayOptions()->setReplayDelay(
        ConfigSave::replayDelay(comboboxReplay->currentIndex()), true);
}

bool QConfigWindow::saveToolPage()
{
    IScreenToolOptions *tools = m_pOptionsMgr->getScreenToolOptions();
    bool stored = tools->setFlareSize(sbFlareWidth->value(), true);
    stored = tools->setFlareShape(comboBoxFlareShare->currentIndex(), true) && stored;
    stored = tools->setFlareTransparency(ConfigSave::opacity(comboBox->currentIndex()), true) && stored;
    stored = tools->setScreenCapture(cbScreenCapture->isChecked(), true) && stored;
    stored = tools->setPopKeyboardOnSave(cbPopSoftKeyboard->isChecked(), true) && stored;
    return stored;
}

bool QConfigWindow::saveShadePage()
{
    QListWidgetItem *current = listWidgetPicture->currentItem();
    const bool chosen = current && !listWidgetPicture->selectedItems().isEmpty();
    const QString picture = chosen ? QStringLiteral("Image/Shade/") + current->text() : QString();
    return m_pOptionsMgr->getScreenToolOptions()->setShadePicture(QStringList {picture}, true);
}

// The SMTP password goes to the manager in a record of our own, freed as soon as it is copied;
// the manager keeps it in its owner-only secret file.
bool QConfigWindow::saveMailPage()
{
    bool stored = m_pMailOptions->setUseDefaultMailbox(cbSendType->isChecked(), true);
    auto account = std::make_unique<tagMailAccount>();
    account->strSmtpServer = leSMTPSever->text();
    account->bNeedUserId = cbSMTPServer->isChecked();
    account->strUser = leUsername->text();
    account->strPassword = lePassword->text();
    account->strSenderEmail = leSenderEmail->text();
    account->strSenderName = leSenderName->text();
    stored = m_pMailOptions->setMailAccount(account.get(), true) && stored;
    account.reset();
    stored = m_pMailOptions->setSenderName(leSenderName->text()) && stored;
    stored = m_pMailOptions->setSenderEmail(leSenderEmail->text(), true) && stored;
    return stored;
}

// Only digests leave the dialog; the typed texts are cleared once the change is stored.
bool QConfigWindow::savePasswordPage()
{
    if (!m_bPasswordEdited)
        return true;
    const bool stored = m_pOptionsMgr->getUserOptions()->setPassword(
        ConfigSave::digestOf(leOldPassword->text()), ConfigSave::digestOf(leNewPassword->text()), true);
    if (!stored)
        return false;
    m_bPasswordEdited = false;
    const QSignalBlocker blockOld(leOldPassword);
    const QSignalBlocker blockNew(leNewPassword);
    const QSignalBlocker blockVerify(leVerify);
    leOldPassword->clear();
    leNewPassword->clear();
    leVerify->clear();
    return true;
}

void QConfigWindow::slotletextChanged(const QString &)
{
    if (leRecogntionDelay->isModified()) {
        const QString text = leRecogntionDelay->text();
        if (text.size() == 2 && text.at(0) == QLatin1Char('0') && text.at(1).isDigit())
            leRecogntionDelay->setText(text.mid(1));
        slotsOptionModified();
    }
    // Any edit of the account marks the dialog, so leaving the page stores it.
    for (const QLineEdit *field : {leSMTPSever, leSenderEmail, leUsername, lePassword, leSenderName}) {
        if (field->isModified()) {
            slotsOptionModified();
            break;
        }
    }
    // Checked whatever the account fields say: a password typed after them is still checked and stored.
    if (leOldPassword->isModified() || leNewPassword->isModified() || leVerify->isModified()) {
        slotsOptionModified();
        m_bPasswordEdited = true;
    }
}
