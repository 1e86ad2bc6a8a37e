// Filling the pages of the Options dialog from the options manager.
#include "qconfigwindow.h"

#include "ioptionsmgr.h"
#include "safenumbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace ConfigLoad {

// Replay delays in ms, in the order of the speed list; a delay not listed shows "x1".
int replayIndex(int delay)
{
    static const int delays[] = {64, 40, 32, 16, 8, 4};
    for (int i = 0; i < 6; ++i) {
        if (delays[i] == delay)
            return i;
    }
    return 2;
}

// Spotlight opacities, compared as single-precision values; anything else (1.0 among them) is "0%".
int opacityIndex(float opacity)
{
    static const float opacities[] = {0.9f, 0.75f, 0.5f, 0.25f, 0.1f};
    for (int i = 0; i < 5; ++i) {
        if (opacities[i] == opacity)
            return i + 1;
    }
    return 0;
}

} // namespace ConfigLoad

void QConfigWindow::initConfigWidget()
{
    IDrawOptions *draw = m_pOptionsMgr->getDrawOptions();
    cbSplitDistance->setChecked(draw->isSplitByDistance());
    cbSplitTime->setChecked(draw->isSplitByTime());
    // A damaged options file may hold any float: truncate without overflow, let the spin box clamp.
    spRotation->setValue(SafeNumbers::toInt(draw->getRotationMinimum()));
    spLine->setValue(SafeNumbers::toInt(draw->getMinimumLine()));
    m_nRecognitionDelay = draw->getRecognitionDelay();
    leRecogntionDelay->setText(QString::number(m_nRecognitionDelay));

    comboboxReplay->setCurrentIndex(ConfigLoad::replayIndex(m_pOptionsMgr->getReplayOptions()->getReplayDelay()));

    IScreenToolOptions *tools = m_pOptionsMgr->getScreenToolOptions();
    sbFlareWidth->setValue(tools->getFlareSize());
    m_nFlareSize = sbFlareWidth->value();
    comboBoxFlareShare->setCurrentIndex(tools->getFlareShape());
    comboBox->setCurrentIndex(ConfigLoad::opacityIndex(tools->getFlareTransparency()));
    cbScreenCapture->setChecked(tools->isScreenCapture());
    cbPopSoftKeyboard->setChecked(tools->isPopKeyboardOnSave());

    loadShadePictures();

    cbSendType->setChecked(m_pMailOptions->isUseDefaultMailbox());
    slotSetOther(cbSendType->isChecked());

    leOldPassword->clear();
    leNewPassword->clear();
    leVerify->clear();
    setModified(false);
}
