/*
 * Declares a dialog that holds a picked replay delay until OK hands it to the drawing core; init
 * builds the controls, so it is called before the dialog is shown.
 */
#ifndef QREPLAYCONFIG_H
#define QREPLAYCONFIG_H

#include <QDialog>

class MainWindow;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The speed of the running replay; nothing is stored.
class QReplayConfig : public QDialog
{
    Q_OBJECT
public:
    explicit QReplayConfig(QWidget *parent);
    void init(MainWindow *mainWindow);
    // Still the picked value after a cancel.
    int delay() const { return m_nDelay; }

public slots:
    void slotOk();
    void slotChangeSpeed(int index);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    MainWindow *m_pMainWindow = nullptr;
    QGroupBox *m_pGroupBox = nullptr;
    QComboBox *m_pComboBox = nullptr;
    QLabel *m_pLabel = nullptr;
    QPushButton *m_pButton = nullptr;
    int m_nDelay = 32;
};

#endif // QREPLAYCONFIG_H
