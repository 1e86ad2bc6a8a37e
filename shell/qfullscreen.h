#ifndef QFULLSCREEN_H
#define QFULLSCREEN_H

#include "qdrawviewbase.h"

class QTimer;

// The drawing view of the full-screen and annotation modes and of replays, inside the
// top-level full-screen scroll area. Its own shortcuts stay on; a gesture cuts them off. While
// a replay exists it shows the replay frame and a press only toggles the pause.
class QFullScreen : public QDrawViewBase
{
    Q_OBJECT
public:
    explicit QFullScreen(MainWindow *mainWindow);

    void disconnectSlot() override;
    void reConnectSlot() override;
    void startPageTopicEdit(QPageTopicEditFrame *frame) override;
    void endPageTopicEdit() override;
    bool isInputEnabled() const { return m_bInputEnabled; }
    bool areShortcutsDisconnected() const { return m_bShortcutsDisconnected; }

signals:
    void closeMainWindow();
    void replayFinished();

public slots:
    void compassQuit() override;
    void slotReplayFinished();
    void slotReplayEndFirer();

protected:
    void closeEvent(QCloseEvent *event) override;
    QScrollArea *viewScrollArea() const override;
    int otherViewForCursor() const override { return 1; }
    bool showsReplayFrame(IUpdateFacade *update) const override;
    void updateLinkOffset() override;
    bool replayHoldsInput() const override;
    bool pressDropped() override { return !m_bInputEnabled; }
    bool replayTakesPress() override;
    ExtendResult extendByPress(const QPoint &point) override;
    void onLeftRelease(QMouseEvent *event) override;
    void afterCoreMove() override
    {
        // Activating asks the X server: only when the view lost the focus.
        if (!isActiveWindow())
            activateWindow();
    }
    void moveWithHandTool(QMouseEvent *event) override;
    bool ignoresKeysDuringGesture() const override { return false; }
    bool acceptsDroppedKind(const QString &kind) const override;
    bool insertsDroppedImages() const override { return false; }
    QWidget *damagedFileBoxParent() override { return this; }
    bool viewEvent(QEvent *event, bool *consumed) override;

private:
    void scrollToBottom();

    bool m_bShortcutsDisconnected = false;
    bool m_bExtendPressed = false;
    QTimer *m_pReplayGuardTimer = nullptr;
    bool m_bInputEnabled = true;
};

#endif // QFULLSCREEN_H
