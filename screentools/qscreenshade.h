#ifndef QSCREENSHADE_H
#define QSCREENSHADE_H

#include "qextendtool.h"

#include <QDateTime>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
class QPushButton;

// The screen shade: a gray curtain, or the user's chosen picture, over the drawing view or the
// desktop, slid away by its edge handles (one axis) or freely. Its three buttons sit at the lower
// right of the part still in view.
class QScreenShade : public QWidget, public QExtendTool
{
    Q_OBJECT

public:
    explicit QScreenShade(QWidget *parent = nullptr);

    void shutDown() override;
    int run() override;
    int initialize(QWidget *parent, QWidget *mainWindow) override;
    void release() override { }
    QString getClassCLSID() override { return QStringLiteral("ScreenShade"); }
    bool canUnLoadExtendTool() override { return true; }

    // Inside a scroll area: follows the area's move and takes the given size.
    void movePosition(int width, int height);

    bool isFreeMove() const { return m_bFreeMove; }
    QPoint handleSpan() const { return QPoint(m_nHandleSpanX, m_nHandleSpanY); }
    QPushButton *closeButton() const { return m_pBtnClose; }
    QPushButton *resetButton() const { return m_pBtnReset; }
    QPushButton *moveModeButton() const { return m_pBtnMoveMode; }
    // The handles' inclusive rectangles in shade coordinates: top, bottom, left, right.
    QRect handleRect(int index) const;

public slots:
    void slotMove();
    void slotReset();
    void slotClose();
    void moveBtn();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void resetHandleSpan();
    void keepStripInReach();
    QPixmap picture();

    int m_nHandleSpanX = 0;
    int m_nHandleSpanY = 0;
    QRect m_rcVisible;
    QPointer<QWidget> m_pMainWindow;
    QPointer<QAbstractScrollArea> m_pArea;
    QPushButton *m_pBtnClose = nullptr;
    QPushButton *m_pBtnReset = nullptr;
    QPushButton *m_pBtnMoveMode = nullptr;
    QPoint m_ptFirstMove;
    QPoint m_ptPressGlobal;
    QPoint m_ptPressPos;
    QPoint m_ptTarget;
    bool m_bShadePressed = false;
    bool m_bFirstMove = false;
    int m_nVisibleWidth = 0;
    int m_nVisibleHeight = 0;
    QPoint m_ptAreaPos;
    bool m_bFreeMove = false;
    bool m_bHorizontal = false;
    bool m_bVertical = false;
    // The picture scaled to the shade, kept while its file and the shade's size stay the same.
    QString m_strPicturePath;
    QDateTime m_timePicture;
    qint64 m_nPictureBytes = -1;
    QPixmap m_pixPicture;
};

#endif // QSCREENSHADE_H
