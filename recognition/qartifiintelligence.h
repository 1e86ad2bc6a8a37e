#ifndef QARTIFIINTELLIGENCE_H
#define QARTIFIINTELLIGENCE_H

#include <QPoint>
#include <QRect>

class QRecoBeeline;

// The line tracker of the recogniser and the geometry it works with.
//
// Directions are whole degrees counterclockwise as seen on the screen: 0 right, 90 up, 180 left,
// 270 down; a nearly flat step to the right and slightly down gives 360, which is kept apart
// from 0. The slope that goes with a direction is dy/dx in page coordinates (y grows downwards).
class QArtifiIntelligence
{
public:
    // No page reaches coordinates beyond this. The recogniser refuses strokes that do, so that
    // every difference, sum and square of two or three coordinates it forms stays in range.
    static constexpr int LargestCoordinate = 1 << 28;
    static bool isWithinReach(QPoint point);

    QArtifiIntelligence() = default;
    virtual ~QArtifiIntelligence() = default;

    // Angles and distances (qartifiintelligence.cpp).
    static int getTwoPointsAngle(QPoint p1, QPoint p2, int &dx, int &dy, double &slope);
    static int getLineAngle(QPoint p1, QPoint p2, double &slope);
    static int measureTransAngle(int a, int b);
    static int measureCloseTransAngle(int a, int b);
    static int measureRotationAngle(int a, int b, bool forward);
    static bool confirmAngleRotationPos(int a1, int a2, bool &clockwise);
    static int rightaboutAngle(int a);
    static qint64 twoPointDistance(QPoint p1, QPoint p2);
    static bool lineLengthIsEquality(qint64 a, qint64 b);
    static QRect unitPointToRect(QRect rect, QPoint point);
    static bool isRecoLineAdvisable(const QRecoBeeline *line);
    // Adds 0.5 and truncates towards zero, as every rounding of the recogniser does; held
    // inside the int range, NaN read as 0.
    static int roundHalfUp(double value);

    // Tracing one segment along a stroke.
    int setNewLineStartPoint(QPoint p1, QPoint p2, double &slope);
    bool isInNewLine(QPoint point, int &angle, double &slope);
    static bool canUnitLine(const QRecoBeeline *a, const QRecoBeeline *b);

    // Corner joining (qartifiintelligence_cross.cpp).
    static bool calcCross(QRecoBeeline *const *lines, int count);
    static bool calcCrossPoint(const QRecoBeeline *a, const QRecoBeeline *b, QPoint &cross);
    static bool isNearToLineHead(QPoint head, QPoint trail, int angle, QPoint point, int &diff);

    // Shape tests (qartifiintelligence_shapes.cpp). They join corners as they go.
    static bool calcToTriangle(QRecoBeeline *a, QRecoBeeline *b, QRecoBeeline *c);
    static bool calcToParallelogram(QRecoBeeline *s0, QRecoBeeline *s1, QRecoBeeline *s2, QRecoBeeline *s3, QRect &box);
    static bool getLineCrossAngle(const QRecoBeeline *line, bool atHead, int &angle);
    static bool lineCrossAngleIsSquare(const QRecoBeeline *line, bool atHead);
    static bool lineCrossAngleIsSquare(const QRecoBeeline *line);
    static bool calcToCountertype(QRecoBeeline *const *lines, int count, QRect &box);
    static bool calcToRound(QRecoBeeline *const *lines, int count, QRect &box);

    // Points of the clean shapes (qartifiintelligence_offsets.cpp).
    static int getZeroRotateToLineAngle(int angle);
    static void getOffsetPoint(QPoint base, int angle, double slope, qint64 distance2, QPoint &out);
    static void getSquareOffsetPoint(QPoint base, int angle, double slope, QPoint far, QPoint &out);
    static void getSquareOffsetPoint(
        QPoint base, int angle, double slope, bool clockwise, qint64 distance2, QPoint &out);

private:
    QPoint m_lastPoint;
    int m_nStartAngle = 0;
    int m_nCurAngle = 0;
    bool m_bStarted = false;
};

#endif // QARTIFIINTELLIGENCE_H
