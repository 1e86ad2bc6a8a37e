/*
 * Lays out the autosave choices at fixed positions and converts between the radio buttons and a
 * mode number. The constructor starts at "never"; setDrawFacade then loads the stored mode and
 * interval. The dialog writes nothing back: after it is accepted, the caller reads the choice
 * through the two getters.
 */
#include "qautosavedialog.h"

#include "iautosaveoptions.h"
#include "idrawfacade.h"
#include "ioptionsmgr.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {
// Looks the text up in the translation context "this", not the class name, so a translation has to
// be filed under that context to be found.
QString autosaveText(const char *source)
{
    return QCoreApplication::translate("this", source);
}
} // namespace

QAutoSaveDialog::QAutoSaveDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QAutoSaveDialog"));
    setWindowTitle(autosaveText("Autosave"));
    setFixedSize(340, 208);

    m_pGroupBox = new QGroupBox(autosaveText("Autosave Time"), this);
    m_pGroupBox->setObjectName(QStringLiteral("groupBox"));
    m_pGroupBox->setGeometry(10, 5, 321, 161);
    m_pIntervalLabel = new QLabel(autosaveText("Interval"), m_pGroupBox);
    m_pIntervalLabel->setGeometry(31, 121, 66, 28);
    m_pMinutesLabel = new QLabel(autosaveText("Minutes"), m_pGroupBox);
    m_pMinutesLabel->setGeometry(190, 121, 66, 28);
    // The three radio buttons share the group box as parent, so Qt unchecks the others when one is
    // checked.
    m_pNeverButton = new QRadioButton(autosaveText("Never Autosave"), m_pGroupBox);
    m_pNeverButton->setObjectName(QStringLiteral("neverButton"));
    m_pNeverButton->setGeometry(21, 24, 279, 21);
    m_pPageButton = new QRadioButton(autosaveText("Autosave upon Page Switching"), m_pGroupBox);
    m_pPageButton->setObjectName(QStringLiteral("pageButton"));
    m_pPageButton->setGeometry(21, 54, 279, 21);
    m_pTimingButton = new QRadioButton(autosaveText("Autosave upon Timing"), m_pGroupBox);
    m_pTimingButton->setObjectName(QStringLiteral("timingButton"));
    m_pTimingButton->setGeometry(21, 84, 279, 21);
    m_pIntervalBox = new QSpinBox(m_pGroupBox);
    m_pIntervalBox->setObjectName(QStringLiteral("intervalBox"));
    m_pIntervalBox->setRange(1, 25);
    m_pIntervalBox->setGeometry(103, 121, 65, 28);

    m_pCancelButton = new QPushButton(autosaveText("Cancel"), this);
    m_pCancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_pCancelButton->setGeometry(160, 175, 80, 25);
    m_pOkButton = new QPushButton(autosaveText("Ok"), this);
    m_pOkButton->setObjectName(QStringLiteral("okButton"));
    m_pOkButton->setGeometry(250, 175, 80, 25);
    m_pOkButton->setFocus();
    connect(m_pCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pOkButton, &QPushButton::clicked, this, &QDialog::accept);
    // clicked comes from the user, not from setChecked, so code that checks a button must also set
    // the interval box's enabled state itself.
    for (QRadioButton *button : {m_pNeverButton, m_pPageButton, m_pTimingButton})
        connect(button, &QRadioButton::clicked, this, &QAutoSaveDialog::slotSetIntervalTime);

    m_pNeverButton->setChecked(true);
    m_pIntervalBox->setEnabled(false);
}

void QAutoSaveDialog::setDrawFacade(IDrawFacade *facade)
{
    m_pDrawFacade = facade;
    if (!facade)
        return;
    IOptionsMgr *options = facade->getOptionsMgr();
    IAutoSaveOptions *autoSave = options ? options->getAutoSaveOptions() : nullptr;
    // Without stored options the dialog keeps what it showed before.
    if (!autoSave)
        return;
    const int mode = autoSave->getAutoSaveMode();
    // Any mode but 1 and 2 is shown as "never".
    if (mode == 1)
        m_pPageButton->setChecked(true);
    else if (mode == 2)
        m_pTimingButton->setChecked(true);
    else
        m_pNeverButton->setChecked(true);
    // The spin box limits the value to its range: a stored 60 shows as 25, a 0 as 1.
    m_pIntervalBox->setValue(autoSave->getAutoSaveInterval());
    m_pIntervalBox->setEnabled(mode == 2);
}

// Gives the numbers setDrawFacade reads: 1 for page switching, 2 for timing, 0 for never.
int QAutoSaveDialog::getAutoSaveType() const
{
    if (m_pPageButton->isChecked())
        return 1;
    if (m_pTimingButton->isChecked())
        return 2;
    return 0;
}

// Returns the number even while the box is disabled; it matters only with type 2.
int QAutoSaveDialog::getAutoSaveTime() const
{
    return m_pIntervalBox->value();
}

void QAutoSaveDialog::slotSetIntervalTime()
{
    m_pIntervalBox->setEnabled(m_pTimingButton->isChecked());
}
