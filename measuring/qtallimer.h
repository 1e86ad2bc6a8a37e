#ifndef QTALLIMER_H
#define QTALLIMER_H

#include <QLinearGradient>
#include <QPainterPath>
#include <QPoint>
#include <QWidget>

class QAction;
class QActionGroup;
class QMenu;

// The on-screen ruler: a desktop-sized window shaped to a graduated bar that the user moves,
// turns about its pivot and stretches by its edges. The main window places it through the
// properties "pivotX", "pivotY" and "angle" before it shows it.
class QTallimer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int pivotX MEMBER m_nPivotX)
    Q_PROPERTY(int pivotY MEMBER m_nPivotY)
    Q_PROPERTY(double angle MEMBER m_dAngle)

public:
    explicit QTallimer(QWidget *parent, Qt::WindowFlags flags = {});

    // The whole ruler, painted in window coordinates; the window and its mask share it.
    void paintRuler(QPainter &painter);

    float rulerLength() const { return m_fLength; }
    float rulerWidth() const { return m_fWidth; }
    float pixelsPerMM() const { return m_fPixelsPerMM; }
    int unit() const { return m_nUnit; }
    float opacity() const { return m_fOpacity; }

    double getAngle(QMouseEvent *event);
    void contextLeftMenu(QMouseEvent *event);

    int m_nPivotX = 300;
    int m_nPivotY = 400;
    double m_dAngle = 0;

public slots:
    void rulerQuit();
    void pixel();
    void inch();
    void cm();
    void mm();
    void point();
    void none();
    void ten();
    void twentyfive();
    void fifty();
    void seventyfive();
    void ninty();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

public:
    // Rebuilds the window mask; the argument is not used, the main window sends it after showing.
    void resizeEvent(QResizeEvent *event) override;

private:
    void createActions();
    void contextMenu();
    void readSettings();
    void writeSettings();
    void setUnit(int unit);
    void setOpacityLevel(float opacity);
    QPoint pivot() const { return QPoint(m_nPivotX, m_nPivotY); }
    QPoint toFrame(const QPoint &pos) const;
    QPolygonF bodyOutline() const;
    QRegion bodyRegion() const;
    void updateBody();

    QWidget *m_pParent = nullptr;
    float m_fOpacity = 1.0f;
    QLinearGradient m_gradient;
    QPoint m_ptPressGlobal;
    QPoint m_ptPivotAtPress;
    bool m_bMoving = false;
    bool m_bRotating = false;
    bool m_bPressed = false;
    bool m_bResizing = false;
    bool m_bLeftEdge = false;
    bool m_bRightEdge = false;
    bool m_bTopEdge = false;
    bool m_bBottomEdge = false;
    float m_fLength = 505;
    float m_fWidth = 100;
    float m_fPixelsPerMM = 0;
    int m_nUnit = 3;
    float m_fLengthAtPress = 505;
    float m_fWidthAtPress = 100;
    QPainterPath m_pathOutline;
    QPainterPath m_pathEdges;
    double m_dPressAngle = 0;
    QMenu *m_pMenu = nullptr;
    QRect m_rectPainted; // where the body was last drawn

    QActionGroup *m_pUnitGroup = nullptr;
    QActionGroup *m_pTransparencyGroup = nullptr;
    QAction *m_pPixelAct = nullptr;
    QAction *m_pCmAct = nullptr;
    QAction *m_pMmAct = nullptr;
    QAction *m_pPointAct = nullptr;
    QAction *m_pInchAct = nullptr;
    QAction *m_pNoneAct = nullptr;
    QAction *m_pTenAct = nullptr;
    QAction *m_pTwentyfiveAct = nullptr;
    QAction *m_pFiftyAct = nullptr;
    QAction *m_pSeventyfiveAct = nullptr;
    QAction *m_pNintyAct = nullptr;
    QAction *m_pQuitAct = nullptr;
};

#endif // QTALLIMER_H
