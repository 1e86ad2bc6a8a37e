#ifndef QSEARCHLIGHT_H
#define QSEARCHLIGHT_H

#include "qextendtool.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;

// The spotlight: a dark overlay over the whole desktop with one hole, the flare, through which
// the desktop shows and takes the pointer. Dragging the dark area moves the flare, dragging its
// rim resizes it; its menu picks the shape and the overlay's transparency.
class QSearchlight : public QWidget, public QExtendTool
{
    Q_OBJECT

public:
    explicit QSearchlight(QWidget *parent = nullptr);
    ~QSearchlight() override;

    int initialize(QWidget *parent, QWidget *mainWindow) override;
    void shutDown() override;
    int run() override;
    void release() override { }
    QString getClassCLSID() override { return QString(); }
    bool canUnLoadExtendTool() override { return false; }

    QRect flare() const { return m_rcFlare; }
    int flareShape() const { return m_nFlareShape; }
    QMenu *menu() const { return m_pMenu.get(); }

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void slotTen();
    void slotNone();
    void slotTwentyfive();
    void slotFifty();
    void slotSeventyfive();
    void slotNinty();
    void slotRect();
    void slotEllipse();
    void slotTriangle();
    void slotPentagon();
    void slotExit();

private:
    void creatMenu();
    void loadConfig();
    void updateMask();
    void setShape(int shape);
    void setOpacity(float opacity);
    bool onMenuSpot(QPoint point) const;
    QRect screenRect() const;

    int m_nFlareWidth = 0;
    int m_nFlareHeight = 0;
    QPainterPathStroker m_stroker;
    QPainterPath m_pathRim;
    QLabel *m_pMenuSpot = nullptr;
    QPointer<QWidget> m_pMainWindow;
    // Parentless, so that it is a window of its own; freed with the tool.
    std::unique_ptr<QMenu> m_pMenu;
    QActionGroup *m_pShapeGroup = nullptr;
    QActionGroup *m_pOpacityGroup = nullptr;
    QRect m_rcFlare;
    int m_nFlareShape = 0;
    bool m_bMoving = false;
    bool m_bResizing = false;
    bool m_bDragging = false;
    int m_nCorner = 0;
    QRect m_rcPressFlare;
    float m_fOpacity = 1.0f;
    QPoint m_ptPress;
    QPixmap m_icon;
};

#endif // QSEARCHLIGHT_H
