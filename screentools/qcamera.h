#ifndef QCAMERA_H
#define QCAMERA_H

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QCameraScreen;
class QLabel;
class QPushButton;

// The screen capture's control window: a small always-on-top window with a title strip to drag
// it by, a close glyph and four buttons (rectangle, free-form, whole screen, save).
class QCamera : public QWidget
{
    Q_OBJECT

public:
    explicit QCamera(QCameraScreen *cameraScreen);

    QCameraScreen *cameraScreen() const { return m_pCameraScreen; }
    // The desktop as last grabbed.
    QPixmap desktopPixmap() const { return m_pixDesktop; }
    // 1 rectangle, 2 free-form, 3 whole screen; 0 before the first capture.
    int captureMode() const { return m_nCaptureMode; }
    bool isShotTaken() const { return m_bShotTaken; }
    void setShotTaken(bool taken) { m_bShotTaken = taken; }
    void clearTitleDrag() { m_bTitleDrag = false; }
    bool isSaving() const { return m_bSaving; }
    QPushButton *rectButton() const { return m_pBtnRect; }
    QPushButton *anomalyButton() const { return m_pBtnAnomaly; }
    QPushButton *screenButton() const { return m_pBtnScreen; }
    QPushButton *saveButton() const { return m_pBtnSave; }

    // Freezes the desktop for a section; false when the tool went away meanwhile.
    bool shotFullScreen();
    void captureSave(const QString &unused);
    void updateSaveBtn(bool enabled);
    void hideExternTool() { }

public slots:
    void slotsRect();
    void slotsObject() { }
    void slotsScreen();
    void slotsAnomaly();
    void slotsSave();
    void getPixmap();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void beginSection(int mode, Qt::CursorShape cursor);
    QWidget *saveDialogParent();

    QPointer<QCameraScreen> m_pCameraScreen;
    QPixmap m_pixDesktop;
    int m_nCaptureMode = 0;
    bool m_bTitleDrag = false;
    QPoint m_ptTarget;
    QPoint m_ptPress;
    QPoint m_ptOrigin;
    bool m_bShotTaken = false;
    QPushButton *m_pBtnRect = nullptr;
    QPushButton *m_pBtnAnomaly = nullptr;
    QPushButton *m_pBtnScreen = nullptr;
    QPushButton *m_pBtnSave = nullptr;
    QLabel *m_pCloseLabel = nullptr;
    bool m_bSaving = false;
};

#endif // QCAMERA_H
