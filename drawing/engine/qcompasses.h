#ifndef QCOMPASSES_H
#define QCOMPASSES_H

#include "sharedtypes.h"

#include <QPointF>
#include <QPolygonF>
#include <QWidget>

class IDrawCommand;
class IPelanor;
class QAction;
class QActionGroup;
class QMenu;

// The compasses: an instrument over the view, moved, turned, opened and lengthened with the
// mouse, that draws arcs and sectors through the "new" command. The engine hands it every
// mouse event with page coordinates and draws it at the end of each paint of the view; the
// widget itself paints nothing and takes no input of its own.
class QCompasses : public QWidget
{
    Q_OBJECT

public:
    QCompasses(IPelanor *pelanor, QWidget *parent);
    ~QCompasses() override;

    void setCompassInNormalMode(bool on);
    void setCenterPoint(QPointF centre);
    void SetViewZoom(float zoom) { m_fZoom = zoom; }
    void SetProp(tagShap *prop);
    QColor getPenColor() const;
    Qt::PenStyle getPenStyle() const;
    float getPenWidth() const;
    float getOpacity() const;
    QColor getBrushColor() const;
    int getDrawType() const { return m_nDrawType; }
    void Draw(QPainter *painter, float zoom);
    void MoveTest(QWidget *view, QPoint point);
    int HitTest(QPoint point, bool unused = false);
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void translate(QPointF offset) { m_pointOffset += offset; }
    void SetShowRadius(bool show, int unit);
    void contextMenu(QPoint globalPos);

    // Read-outs of the geometry, in page units.
    float radius() const { return m_fRadius; }
    float legLength() const { return m_fLegLength; }
    float angle() const { return m_fAngle; }
    QPointF offset() const { return m_pointOffset; }
    QPointF hinge() const { return m_pointHinge; }
    int dragMode() const { return m_nDragMode; }
    int showRadius() const { return m_nShowRadius; }
    bool isTransparent() const { return m_bTransparent; }
    // The needle and the pencil tip where they stand on the page.
    QPointF needleOnPage() const { return m_pointNeedle + m_pointOffset; }
    QPointF pencilOnPage() const;
    // The own-frame corners of a drawn part (1 to 6), turned about the hinge as drawn.
    QPolygonF partPolygon(int part) const;
    // What Draw() paints, in page units: every part and the radius line and label, to the middle
    // of their outlines (a view marks a few pixels around what it is given).
    QRectF coveredArea() const;
    // What the arc or sector being drawn has changed on the page image, in page units (empty
    // when none is being drawn).
    QRectF drawingArea() const;

    // The radius label: unit 1 pixels, 4 centimetres (with the screen's height in millimetres
    // and in pixels), anything else no text.
    static QString radiusLabel(float radius, int unit, int heightMM, int heightPixels);

private slots:
    void compassesQuit();
    void slotsShowRadiusPixel();
    void slotsShowRadiusCm();
    void slotsNoneShowRadius();
    void slotSetOpacity();
    void changeToArc();
    void changeToPie();

private:
    QTransform graphicsTransform() const;
    void SetGraphicsTransform(QPainter *painter);
    QString radiusText() const;
    QPoint LP2GP(QPoint point);
    bool SolidShapeHitTest(const QPointF *points, int count, QPointF point);
    int PointPosToLine(QPointF point, QPointF a, QPointF b);
    void createActions();
    void createMenus();

    float halfOpening() const;
    QPointF deriveNeedle() const;
    // A page point brought into the unturned frame about the on-page needle, unrounded.
    QPointF turnBack(QPointF point) const;
    void keepNeedle();
    void sendToView(int type);
    void drawRadius(QPainter *painter);

    float m_fRadius = 100.0f;
    float m_fLegLength = 240.0f;
    QPointF m_pointNeedle;
    float m_fAngle = 0.0f;
    QPointF m_pointOffset;
    tagShap m_shapProp;
    bool m_bTransparent = true;
    int m_nShowRadius = 0;
    int m_nDrawType = 0;
    QPointF m_pointLast;
    int m_nDragMode = 0;
    float m_fZoom = 1.0f;
    float m_fGrabAngle = 0.0f;
    IPelanor *m_pPelanor = nullptr;
    IDrawCommand *m_pDrawCommand = nullptr;
    QMenu *m_pTypeMenu = nullptr;
    QMenu *m_pRadiusMenu = nullptr;
    QAction *m_pArcAct = nullptr;
    QAction *m_pSectorAct = nullptr;
    QActionGroup *m_pTypeGroup = nullptr;
    QAction *m_pPixelAct = nullptr;
    QAction *m_pCentimetreAct = nullptr;
    QAction *m_pHideAct = nullptr;
    QActionGroup *m_pRadiusGroup = nullptr;
    QAction *m_pTransparencyAct = nullptr;
    QAction *m_pQuitAct = nullptr;
    QPointF m_pointHinge {200.0, 200.0};
    bool m_bNormalMode = false;
};

#endif // QCOMPASSES_H
