#ifndef QRECOPEN_H
#define QRECOPEN_H

#include "segmentgrid.h"
#include "sharedtypes.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class IMorvish;
class IPointsList;
class QModuleLibrary;
class QPelanor;
class QTimer;
class QWidget;

// The recognition pen: collects freehand strokes with their ink on the page image, waits for
// the user to stop and then lets the engine replace the ink by clean shapes.
class QRecoPen : public QObject
{
    Q_OBJECT

public:
    QRecoPen();
    ~QRecoPen() override;

    // The loader of the recogniser; the engine keeps it open, the pen only uses it.
    void setLibrary(QModuleLibrary *library) { m_hMorvishLib = library; }
    void setPelanor(QPelanor *engine) { m_pEngine = engine; }
    void setParentWidget(QWidget *widget) { m_pParentWidget = widget; }
    void setShapeProp(const tagShap &prop) { m_shapeProp = prop; }
    tagShap getShapeProp() const { return m_shapeProp; }
    void setDelay(int ms) { m_nDelay = ms < 0 ? 0 : ms; }
    int getDelay() const { return m_nDelay; }
    void setPressed(bool pressed) { m_bPressed = pressed; }
    QString getGraphicSubType() const { return QStringLiteral("recognize"); }
    bool hasRecogniser() const { return m_pMorvish != nullptr; }
    bool isWaiting() const;

    bool initRecoPen();
    void mousePress(QPointF point);
    void mouseMove(QPointF point);
    void mouseRelease(QPointF point);

    void recognise();
    int getRecoShapeType() const;
    int getRecoShapePointCount() const;
    int getRecoPolyonCount() const;
    void getShapePoint(QPoint *points, int &count, float &angle, bool unrotated, QRect *bound) const;
    void getRecoPolyonData(int index, QList<QPoint> &points, bool &closed) const;
    void restoreRecognise();

    static QRect unitPointToRect(QRect rect, QPoint point);
    static float calcAngle(QPoint a, QPoint b, QPoint c);

    // Ends the recogniser and the pen; the pen is deleted once control is back in the event loop.
    void release();

private slots:
    void slotDesignShape();

private:
    bool m_bPressed = false;
    QModuleLibrary *m_hMorvishLib = nullptr;
    QWidget *m_pParentWidget = nullptr;
    QPoint m_lastPoint;
    int m_nDelay = 300;
    IMorvish *m_pMorvish = nullptr;
    IPointsList *m_pPointsList = nullptr;
    QTimer *m_pTimer = nullptr;
    QPelanor *m_pEngine = nullptr;
    QPixmap m_pixSaved;
    tagShap m_shapeProp;
    // The stroke's points as handed to the recogniser, and their segments by place, so that a
    // move paints only what its new segment changes.
    QList<QPoint> m_points;
    SegmentGrid<QPoint> m_grid;
};

#endif // QRECOPEN_H
