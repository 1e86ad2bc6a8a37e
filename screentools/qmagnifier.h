#ifndef QMAGNIFIER_H
#define QMAGNIFIER_H

#include <QDialog>
#include <QPixmap>
#include <QPointer>

class QLabel;
class QMagnifierScreen;

// The lens: a frameless child of the magnifier screen that shows the chosen zone enlarged, can
// be dragged over the part in view and zoomed in and out by whole steps.
class QMagnifier : public QDialog
{
    Q_OBJECT

public:
    explicit QMagnifier(QWidget *overlay);

    void init(QWidget *overlay, QWidget *mainWindow);
    // Takes the zone from p1 to p2; a zone under 70 x 25 leaves the lens inactive.
    void resizeMagnifier(QPoint p1, QPoint p2);
    void updateBtn();
    void moveBtn();
    void drawAndCopyPoint();
    void run();
    // The picture of the overlay the lens reads from.
    void setOverlayPixmap(const QPixmap &picture) { m_pixOverlay = picture; }

    int zoom() const { return m_nZoom; }
    bool isActive() const { return m_bActive; }
    bool isZoomInEnabled() const { return m_bZoomIn; }
    bool isZoomOutEnabled() const { return m_bZoomOut; }
    QSize zone() const { return QSize(m_nZoneWidth, m_nZoneHeight); }
    QPoint sourcePoint() const { return m_ptSource; }
    QPoint targetPosition() const { return m_ptTarget; }
    QLabel *zoomInLabel() const { return m_pZoomIn; }
    QLabel *zoomOutLabel() const { return m_pZoomOut; }
    QLabel *closeLabel() const { return m_pClose; }

public slots:
    void slotClose();
    void slotZoomIn();
    void slotZoomOut();
    void getPixmap();
    void getCopyPixmap();
    void movePosition();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect overlayVisible() const;
    void getVisiblePart();
    QPoint overlayOffset() const;
    void zoomBy(int step);

    QPointer<QWidget> m_pMainWindow;
    QPointer<QMagnifierScreen> m_pOverlay;
    QPoint m_ptPress;
    QPoint m_ptTarget;
    QPoint m_ptOrigin;
    bool m_bDragging = false;
    bool m_bActive = false;
    QPixmap m_pixOverlay;
    QPixmap m_pixVisible;
    QPixmap m_pixMagnified;
    QLabel *m_pZoomIn = nullptr;
    QLabel *m_pZoomOut = nullptr;
    QLabel *m_pClose = nullptr;
    QRect m_rcVisible;
    QRect m_rcGeometry;
    QRect m_rcOwnVisible;
    QPoint m_ptSource;
    int m_nZoneWidth = 0;
    int m_nZoneHeight = 0;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    bool m_bZoomIn = false;
    bool m_bZoomOut = false;
    int m_nZoom = 2;
};

#endif // QMAGNIFIER_H
