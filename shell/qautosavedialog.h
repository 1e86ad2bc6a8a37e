#ifndef QAUTOSAVEDIALOG_H
#define QAUTOSAVEDIALOG_H

#include <QDialog>

class IDrawFacade;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The Autosave dialog: never, on page switching, or on timing with an interval in minutes.
class QAutoSaveDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QAutoSaveDialog(QWidget *parent);

    // A non-null facade also loads the stored settings into the dialog.
    void setDrawFacade(IDrawFacade *facade);
    int getAutoSaveType() const;
    int getAutoSaveTime() const;

public slots:
    void slotSetIntervalTime();

private:
    QGroupBox *m_pGroupBox = nullptr;
    QLabel *m_pIntervalLabel = nullptr;
    QLabel *m_pMinutesLabel = nullptr;
    QRadioButton *m_pNeverButton = nullptr;
    QRadioButton *m_pPageButton = nullptr;
    QRadioButton *m_pTimingButton = nullptr;
    QSpinBox *m_pIntervalBox = nullptr;
    QPushButton *m_pCancelButton = nullptr;
    QPushButton *m_pOkButton = nullptr;
    IDrawFacade *m_pDrawFacade = nullptr;
};

#endif // QAUTOSAVEDIALOG_H
