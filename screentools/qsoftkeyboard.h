#ifndef QSOFTKEYBOARD_H
#define QSOFTKEYBOARD_H

#include "qextendtool.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>

class QLabel;
class QTimer;
struct _XDisplay;

// The on-screen keyboard: a floating picture of a PC keyboard that types into whichever window
// holds the keyboard focus, through synthetic key events of the X server. It never takes the
// focus and the window manager never sees it.
class QSoftKeyboard : public QDialog, public QExtendTool
{
    Q_OBJECT
public:
    // The window is the dialog this keyboard serves (null for the desktop); it is not the Qt
    // parent, so the keyboard stays usable beside a window-modal dialog.
    QSoftKeyboard(QWidget *window, Qt::WindowFlags flags);
    ~QSoftKeyboard() override;

    int initialize(QWidget *parent, QWidget *mainWindow) override;
    void shutDown() override;
    int run() override;
    void release() override { }
    QString getClassCLSID() override { return QString(); }
    bool canUnLoadExtendTool() override { return false; }

    // Types one key with the latched modifiers.
    void sendKey(unsigned int keysym);
    void setKeyboardStat(int layout, int width, int height);
    void closeSoftKeyboard();

    int layout() const { return m_nLayout; }
    int shiftLatch() const { return m_nShiftLatch; }
    int ctrlLatch() const { return m_nCtrlLatch; }
    int altLatch() const { return m_nAltLatch; }
    // The display's Caps Lock as last read (or as toggled here when the display cannot tell).
    bool isCapsOn() const { return m_bCapsOn; }
    QWidget *launchParent() const { return m_pLaunchParent; }
    // False without an X display with the XTEST extension: the keyboard then types nothing.
    bool canType() const { return m_bCanType; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class Busy;
    void press(QPoint window, QPoint global, bool held);
    void release(QPoint window);
    void pressKeys(QPoint window);
    void pressPadKey(int index);
    void repeatWhileHeld(unsigned int keysym);
    // Waits while events are handled; false when the keyboard is going away meanwhile.
    bool waitFor(int ms);
    bool isGoingAway() const;
    void clearStates();
    // The display's lock states: read them, toggle one through its key, and switch off on the
    // way out those that this keyboard switched on.
    bool readLocks(unsigned int *locked) const;
    void refreshLocks();
    void pressLockKey(unsigned int mask, unsigned int keysym);
    void takeBackLocks();
    void moveQuitTip();
    QSize desktopSize() const;

    QPointer<QWidget> m_pMainWindow;
    QPointer<QWidget> m_pLaunchParent;
    _XDisplay *m_pDisplay = nullptr;
    bool m_bCanType = false;
    bool m_bWarned = false;
    bool m_bDragging = false;
    bool m_bButtonHeld = false;
    int m_nLayout = 0;
    QPoint m_ptPressGlobal;
    QPoint m_ptWindowAtPress;
    QLabel *m_pQuitTip = nullptr;
    int m_nMainDown = -1;
    int m_nPadDown = -1;
    int m_nShiftLatch = -1;
    int m_nCtrlLatch = -1;
    int m_nAltLatch = -1;
    bool m_bCapsOn = false;
    // The locked modifiers as last read or toggled, and those of them this keyboard switched on
    // and nobody has switched off since.
    unsigned int m_nLocked = 0;
    unsigned int m_nOwnLocks = 0;
    unsigned int m_nNumLockMask = 0;
    // The lock of the key sent last, and when: the server has not carried it out at once.
    unsigned int m_nSettlingLocks = 0;
    QElapsedTimer m_lockSent;
    QTimer *m_pLockPoll = nullptr;
    bool m_bRightSystemDown = false;
    bool m_bLeftSystemDown = false;
    // Deletion asked for inside one of the keyboard's own waits is carried out after it.
    int m_nWaitDepth = 0;
    bool m_bDeletePending = false;
    // Clicks that came during a key's waits, handled in order once it is done.
    struct QueuedPress
    {
        QPoint window;
        QPoint global;
        bool released;
        QPoint releasedAt;
    };
    QList<QueuedPress> m_listQueuedPresses;
    int m_nPressDepth = 0;
};

#endif // QSOFTKEYBOARD_H
