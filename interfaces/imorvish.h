#ifndef IMORVISH_H
#define IMORVISH_H

#include <QList>
#include <QPoint>
#include <QRect>

class IPointsList;

// The shape recogniser: turns the strokes of the recognition pen into one clean shape.
// Made by the plug-in's get_interface() (no argument), ended by release().
class IMorvish
{
public:
    // Result types of getRecoShapeType().
    enum RecoShapeType {
        RECO_NONE = 0,
        RECO_LINE = 1,
        RECO_ELLIPSE = 2,
        RECO_CIRCLE = 3,
        RECO_TRIANGLE = 4,
        RECO_RECTANGLE = 5,
        RECO_PARALLELOGRAM = 6,
        RECO_SQUARE = 7,
        RECO_DIAMOND = 8,
        RECO_TRAPEZIUM = 9, // defined, never produced
        RECO_HEXAGON = 0x10,
        RECO_POLYLINES = 0x20
    };

    // A new, empty stroke; the recogniser keeps no reference to it.
    virtual IPointsList *newPointsList() = 0;
    // Takes ownership of a stroke made by newPointsList() of the same plug-in.
    virtual void addPointsList(IPointsList *points) = 0;
    // Classifies every stroke added so far; nothing changes while no stroke was added.
    virtual int recognise() = 0;
    // 2 for lines, ellipses and circles, 3 for a triangle, 4 for types 5 to 9, 6 for a hexagon, else 0.
    virtual int getRecoShapePointCount() const = 0;
    virtual int getRecoShapeType() const = 0;
    // count: in, the capacity of points; out, the number written (0 when none). angle: the turn,
    // counterclockwise in degrees, applied to the corners (toAxis asks for it for a rectangle or a
    // diamond; a square is always turned). bound, when not null and points were written, receives
    // their box, holding the points turned back too when angle is not 0.
    virtual void getShapePoint(QPoint *points, int &count, float &angle, bool toAxis, QRect *bound) const = 0;
    // The polylines of the last polyline result.
    virtual int getRecoPolyonCount() const = 0;
    // Clears points; for a valid index copies that polyline and its closed flag.
    virtual void getRecoPolyonData(int index, QList<QPoint> &points, bool &closed) const = 0;
    // Forgets every stroke, segment, result and polyline.
    virtual void restoreRecognise() = 0;
    virtual void release() = 0;

protected:
    // Only release() ends a recogniser.
    ~IMorvish() = default;
};

#endif // IMORVISH_H
