/*
 * Holds the state that painting, mouse handling and the menu share. The mouse and menu code change
 * the angle, rotation, size or current drawing objects and then call repaintWidget(), so that
 * picture and mask stay together. Angles are kept in degrees whatever unit is shown. Region tests
 * depend on the size, rotation and centre of the last painting, because painting updates the
 * centre and snaps the rotation.
 */
#ifndef PROTRACTOR_H
#define PROTRACTOR_H

#include <QCursor>
#include <QPoint>
#include <QString>
#include <QWidget>

class MoveSmallCircular;
class QAction;
class QActionGroup;
class QMenu;
class Scale;
class Shape;
class Unit;

// The on-screen protractor: a shaped tool-tip window over the desktop that the user moves by
// its middle, turns by its ring and reads by dragging the marker round its rim.
class Protractor : public QWidget
{
    Q_OBJECT

public:
    // The parent is only the host to report to, not the Qt parent.
    explicit Protractor(QWidget *parent);
    ~Protractor() override;

    void release();
    void setShowAngle(double angle);
    void setRotation(double rotation);

    // The whole picture, painted about the protractor's centre; the window and its mask share it.
    void paintProtractor(QPainter &painter);

    double showAngle() const { return m_dShowAngle; }
    double rotation() const { return m_dRotation; }
    int protractorSize() const { return m_nSize; }
    QPoint centre() const { return m_ptCentre; }
    int region() const { return m_nRegion; }
    QString sizeName() const { return m_strSize; }
    QString transparencyName() const { return m_strTransparency; }
    QString shapeName() const;
    QString scaleName() const;
    QString unitName() const;
    QString readOut() const;

    bool isLeftButtonOnMenuCircle(QPoint pos);
    bool isLeftButtonOnSpinPlus(QPoint pos);
    bool isLeftButtonOnSpinSub(QPoint pos);
    // Also stores the result in m_nRegion, which later moves act on; hovering has to put the old
    // value back.
    int judgeLeftButtonOnRegion(QPoint pos);
    double getAngle(QMouseEvent *event);
    void repaintWidget();
    // Takes the size in pixels and the name under which it is saved; the two have to match the
    // pairs in readSettings().
    void changeShape(int size, QString name);
    void contextMenu(QPoint pos);

public slots:
    void setStatus();
    void protractorQuit();

    void changeTosemiCircular();
    void changeToCircular();
    void changeToAngleUnit();
    void changeToRadianUnit();
    void changeToLargeShape();
    void changeToMediumShape();
    void changeToSmallShape();
    void changeToOneScale();
    void changeToTwoScale();
    void changeToFiveScale();
    void changeToNoneTransparency();
    void changeToTenTransparency();
    void changeToTwentyfiveTransparency();
    void changeToFiftyTransparency();
    void changeToSeventyfiveTransparency();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createActions();
    void createMenus();
    void readSettings();
    void writeSettings();
    void centreOnDesktop();
    void applyTransparency(double opacity, QAction *item);
    // Blocks in a loop that handles events, so other handlers of this window can run before it
    // returns.
    void spin(bool plus);
    bool isHalfCircle() const;

    QWidget *m_pParent = nullptr;
    // The current shape, one of the two below; the scale and the unit work the same way. Only the
    // specific pointers own their objects.
    Shape *m_pShape = nullptr;
    Shape *m_pSemiCircular = nullptr;
    Shape *m_pCircular = nullptr;
    Scale *m_pScale = nullptr;
    Scale *m_pOneScale = nullptr;
    Scale *m_pTwoScale = nullptr;
    Scale *m_pFiveScale = nullptr;
    Unit *m_pUnit = nullptr;
    Unit *m_pAngleUnit = nullptr;
    Unit *m_pRadianUnit = nullptr;
    MoveSmallCircular *m_pMoveSmallCircular = nullptr;
    // From the frame's top left corner to the pointer at the press; subtracted from the pointer's
    // position while moving, so the window does not jump.
    QPoint m_ptPressOffset;
    double m_dShowAngle = 0;
    // The angle set aside when the half circle cuts it to 180; -1 means that none is saved.
    double m_dSavedAngle = -1;
    double m_dRotation = 0;
    // The pointer's angle at the press, renewed with each turning move, so that a move adds only
    // the difference since the last one.
    double m_dPressAngle = 0;
    int m_nSize = 350;
    QPoint m_ptCentre;
    int m_nRegion = 7;
    bool m_bPressed = false;
    // Keeps spin() looping; a release handled inside the loop clears it.
    bool m_bSpinHeld = false;
    QCursor m_cursor;
    QString m_strSize;
    // The text of the chosen menu item, such as "25%", not the opacity.
    QString m_strTransparency;

    QMenu *m_pShapeMenu = nullptr;
    QMenu *m_pUnitMenu = nullptr;
    QMenu *m_pSizeMenu = nullptr;
    QMenu *m_pScaleMenu = nullptr;
    QMenu *m_pTransparencyMenu = nullptr;
    // The groups make their items exclusive: checking one clears the one checked before.
    QActionGroup *m_pShapeGroup = nullptr;
    QActionGroup *m_pUnitGroup = nullptr;
    QActionGroup *m_pSizeGroup = nullptr;
    QActionGroup *m_pScaleGroup = nullptr;
    QActionGroup *m_pTransparencyGroup = nullptr;
    QAction *m_pSemicircleAct = nullptr;
    QAction *m_pCircleAct = nullptr;
    QAction *m_pAngleAct = nullptr;
    QAction *m_pRadianAct = nullptr;
    QAction *m_pLargeAct = nullptr;
    QAction *m_pMediumAct = nullptr;
    QAction *m_pSmallAct = nullptr;
    QAction *m_pOneScaleAct = nullptr;
    QAction *m_pTwoScaleAct = nullptr;
    QAction *m_pFiveScaleAct = nullptr;
    QAction *m_pNoneTransAct = nullptr;
    QAction *m_pTenTransAct = nullptr;
    QAction *m_pTwentyfiveTransAct = nullptr;
    QAction *m_pFiftyTransAct = nullptr;
    QAction *m_pSeventyfiveTransAct = nullptr;
    QAction *m_pQuitAct = nullptr;
};

#endif // PROTRACTOR_H
