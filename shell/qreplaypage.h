#ifndef QREPLAYPAGE_H
#define QREPLAYPAGE_H

#include <QDialog>

class MainWindow;
class QPushButton;

// The replay bar: a small frameless window at the right edge of the desktop that pauses,
// stops and sets the speed of a running replay, and brings the work mode back at its end.
class QReplayPage : public QDialog
{
    Q_OBJECT
    // The full-screen view reads the work mode to return to.
    Q_PROPERTY(int workMode READ storedWorkMode)
public:
    explicit QReplayPage(QWidget *parent);

    void init(MainWindow *mainWindow);
    void workMode(int mode, int sideWidth);
    int storedWorkMode() const { return m_nWorkMode; }
    bool isFinished() const { return m_bFinished; }
    void setFinished(bool finished) { m_bFinished = finished; }
    Q_INVOKABLE void replayFinished();
    Q_INVOKABLE void changeBtnPixmap();
    QPushButton *playButton() const { return m_pBtnPlay; }
    QPushButton *stopButton() const { return m_pBtnStop; }
    QPushButton *optionButton() const { return m_pBtnOption; }
    QPushButton *raisedButton() const { return m_pRaisedBtn; }
    // Where a drag puts the bar's corner: the pointer less the press offset, on the desktop.
    static QPoint clampedPosition(QPoint wanted, QSize size, QSize desktop);

public slots:
    void slotReplayConfig();
    void slotPlay();
    void slotStopToPlay();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void moveToEdge();

    QPushButton *m_pBtnPlay = nullptr;
    int m_nWorkMode = 1;
    int m_nSideWidth = 0;
    bool m_bFinished = true;
    MainWindow *m_pMainWindow = nullptr;
    QPushButton *m_pBtnStop = nullptr;
    QPushButton *m_pBtnOption = nullptr;
    bool m_bDragging = false;
    QPoint m_ptNewPos;
    QPoint m_ptPressGlobal;
    QPoint m_ptOffset;
    QPushButton *m_pHoverBtn = nullptr;
    QPushButton *m_pRaisedBtn = nullptr;
};

#endif // QREPLAYPAGE_H
