/*
 * Declares the object that carries a drawing from strokes to an answer and keeps its state between
 * calls. A caller adds strokes, runs recognise() and then asks for the type, the points or the
 * polylines. The getters are const and rely on what the last run stored. restoreRecognise()
 * empties the object for another drawing, and release() ends it.
 */
#ifndef QMORVISH_H
#define QMORVISH_H

#include "imorvish.h"
#include "qartifiintelligence.h"

#include <QList>
#include <QRect>

// Only pointers to these types appear below, so their full definitions are not needed here.
class QPointsList;
class QRecoBeeline;
struct QPolyon;

// The recogniser: strokes are cut into segments, the segments joined into corners and classified,
// and the clean shape's points computed on request.
class QMorvish final : public IMorvish
{
public:
    QMorvish() = default;
    ~QMorvish();
    // A copy would hold the same stroke pointers, and both objects would release them.
    QMorvish(const QMorvish &) = delete;
    QMorvish &operator=(const QMorvish &) = delete;

    // IMorvish (qmorvish.cpp)
    IPointsList *newPointsList() override;
    // Takes over the list. Null and a list already held are ignored; a stroke that is out of reach
    // is released at once.
    void addPointsList(IPointsList *points) override;
    int recognise() override;
    int getRecoShapePointCount() const override;
    int getRecoShapeType() const override;
    void getShapePoint(QPoint *points, int &count, float &angle, bool toAxis, QRect *bound) const override;
    int getRecoPolyonCount() const override;
    void getRecoPolyonData(int index, QList<QPoint> &points, bool &closed) const override;
    void restoreRecognise() override;
    // Deletes the object itself, so it must have come from new, and its pointer is dead
    // afterwards.
    void release() override;

    // Depends on the type alone and returns 0 for a type it does not list.
    static int pointCountOf(int type);

private:
    // Segment extraction (qmorvish_segments.cpp).
    void displitToLine();
    void displitStrokesToLines(const QPointsList *stroke);
    void takeOutInvalidateLine();
    void uniteNearLine();
    void uniteNearLine(QRecoBeeline *a, QRecoBeeline *b);
    // The pointer is passed by reference, so the call can change which segment the caller is
    // holding.
    void appendNewLine(QRecoBeeline *&line, QPoint head, QPoint trail);
    void removeLastLine();
    void deleteLines();

    // Classification and polylines (qmorvish_classify.cpp).
    int designShape();
    void rebuildShapeToPolyon();
    void restorePolygonList();
    QRecoBeeline *seekPolygonHead(QRecoBeeline *first) const;
    static void addLineToPolygon(
        QRecoBeeline *line, QRecoBeeline *previous, QPolyon *polyline, QList<QRecoBeeline *> *work);
    static bool removeBeelinFromRecoList(QRecoBeeline *line, QList<QRecoBeeline *> *list);

    // Output geometry (qmorvish_output.cpp).
    // The side a four-sided answer is built on, with the sides joined at its head and trail.
    struct QuadSides
    {
        // The struct only refers to these segments and deletes none of them, so it must not
        // outlive them.
        const QRecoBeeline *line = nullptr;
        const QRecoBeeline *headSide = nullptr;
        const QRecoBeeline *trailSide = nullptr;
    };
    bool getQuadSides(const QRecoBeeline *line, QuadSides &sides) const;
    void orientCorners(QPoint *points, const QuadSides &sides, float angle) const;
    bool getEllipseArrayPt(QPoint *points) const;
    bool getCircelArrayPt(QPoint *points) const;
    bool getTrialArrayPt(QPoint *points) const;
    bool getRectArrayPt(QPoint *points, float &angle, bool toAxis) const;
    bool getParalleArrayPt(QPoint *points, float &angle) const;
    bool getSquareArrayPt(QPoint *points, float &angle) const;
    bool getDiamondArrayPt(QPoint *points, float &angle, bool toAxis) const;
    bool getHexagonArrPt(QPoint *points, float &angle) const;
    static bool addToArrayPt(QPoint *points, int n, QPoint point);
    static void flipPointArrayPt(QPoint *points, int n);
    static void antiClockwise(QPoint *points, int n, QPoint centre, float angle);
    static void adjustDiamonArrayPt(QPoint *points);
    QRecoBeeline *getClosestToHorizontalLine() const;
    QRecoBeeline *getHorzSymmetricalLine() const;
    static QRect getPointBound(const QPoint *points, int n, float angle);
    QPoint shapeBoxCentre() const;
    static void storeQuadrilateral(QPoint *points, QPoint p0, QPoint second, QPoint p1);

    QList<QPointsList *> m_strokes;
    // Joined segments refer to one another as cross lines, so removing one affects its neighbours
    // too.
    QList<QRecoBeeline *> m_lines;
    // Holds the progress of one segment at a time; starting a new one overwrites it.
    QArtifiIntelligence m_tracker;
    // Set back to RECO_NONE at the start of each run that has strokes, and by restoreRecognise().
    int m_nType = RECO_NONE;
    QRect m_rectShape;
    QList<QPolyon *> m_polyons;
};

#endif // QMORVISH_H
