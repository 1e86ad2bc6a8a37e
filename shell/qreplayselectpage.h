/*
 * Declares the page replay dialog: init sets it up, slotOk passes the choice on, and delay() tells
 * the delay picked.
 */
#ifndef QREPLAYSELECTPAGE_H
#define QREPLAYSELECTPAGE_H

#include <QDialog>

class MainWindow;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// Chooses the pages and the speed of a replay of chosen pages.
class QReplaySelectPage : public QDialog
{
    Q_OBJECT
public:
    QReplaySelectPage(QWidget *parent, Qt::WindowFlags flags);
    // Call it before the page lists or their slots are used: until then the widget pointers below
    // are null.
    void init(MainWindow *mainWindow);
    void changeFromAndToPageRanges();
    int delay() const { return m_nDelay; }

public slots:
    void slotOk();
    void slotChangeFrom(int index);
    void slotChangeTo(int index);
    void slotChangeSpeed(int index);
    void slotRabSelect(bool on);

private:
    MainWindow *m_pMainWindow = nullptr;
    QGroupBox *m_pGroupBox = nullptr;
    QRadioButton *m_pRabCurPage = nullptr;
    QRadioButton *m_pRabAllPage = nullptr;
    QRadioButton *m_pRabSelPage = nullptr;
    QComboBox *m_pCboFrom = nullptr;
    QComboBox *m_pCboTo = nullptr;
    QLabel *m_pLabel = nullptr;
    QLabel *m_pLabel2 = nullptr;
    QGroupBox *m_pGroupBox2 = nullptr;
    QLabel *m_pLabel3 = nullptr;
    QComboBox *m_pCboSpeed = nullptr;
    QPushButton *m_pBtnCancel = nullptr;
    QPushButton *m_pBtnOk = nullptr;
    // Delay between replay steps in milliseconds: the stored one until a speed is picked, 0 when
    // no options could be reached.
    int m_nDelay = 0;
};

#endif // QREPLAYSELECTPAGE_H
