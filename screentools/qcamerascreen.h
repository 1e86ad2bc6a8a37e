#ifndef QCAMERASCREEN_H
#define QCAMERASCREEN_H

#include "qextendtool.h"

#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class IScreenToolHost;
class QCamera;

// The screen capture: a full-desktop pop-up that shows the frozen desktop while a rectangle or a
// free-form outline is drawn on it. Its control window (QCamera) starts the captures.
class QCameraScreen : public QWidget, public QExtendTool
{
    Q_OBJECT

public:
    explicit QCameraScreen(QWidget *parent = nullptr);
    ~QCameraScreen() override;

    int initialize(QWidget *parent, QWidget *mainWindow) override;
    void shutDown() override;
    int run() override;
    void release() override { }
    QString getClassCLSID() override { return QString(); }
    bool canUnLoadExtendTool() override { return false; }

    QCamera *camera() const { return m_pCamera; }
    IScreenToolHost *host() const;
    QWidget *mainWindow() const { return m_pMainWindow; }
    // The last picture taken: the one Save writes.
    QPixmap result() const { return m_pixResult; }
    QPixmap frozenPixmap() const { return m_pixFrozen; }
    bool isSelecting() const { return m_bSelecting; }
    void setSelecting(bool selecting) { m_bSelecting = selecting; }

    void getPixmap();
    void setRect();
    void setWindowPalette();
    void showExternTool();
    void exitCameraScreem();
    // Makes the whole desktop the page's background; false when the tool went away meanwhile.
    bool acceptFullScreen(const QPixmap &desktop);
    // Black over the desktop for a moment, like a flash; false when the tool went away meanwhile.
    bool flash();
    // The palette (and the full-screen view) back after a capture or a cancel.
    void restoreViews(bool toWindowMode);
    // The working file a capture is inserted from.
    static QString pixmapPath();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Writes the picture for the drawing core; warns and returns false when it cannot.
    bool writePixmapFile();
    QRect selectionBounds() const;
    void finishSection();

    QPointer<QWidget> m_pMainWindow;
    QCamera *m_pCamera = nullptr;
    QPixmap m_pixFrozen;
    QPixmap m_pixResult;
    QPainterPath m_path;
    bool m_bSelecting = false;
    QPoint m_ptStart;
    QPoint m_ptEnd;
};

#endif // QCAMERASCREEN_H
