#ifndef IPOINTSLIST_H
#define IPOINTSLIST_H

#include <QPoint>

// One freehand stroke handed to the shape recogniser, in drawing order.
// Two consecutive points are never equal. Made by IMorvish::newPointsList(); it is the
// caller's until IMorvish::addPointsList() takes it, and ends through its own release().
class IPointsList
{
public:
    // Copies the point at index; point is left as it was for an index out of range.
    virtual void getAt(int index, QPoint &point) const = 0;
    // The first point, or (-1, -1) for an empty stroke.
    virtual QPoint getHead() const = 0;
    virtual int getCount() const = 0;
    // Appends the point unless it equals the last one; the number of points afterwards.
    virtual int pushPoints(QPoint point) = 0;
    virtual void release() = 0;

protected:
    // Only release() ends a stroke.
    ~IPointsList() = default;
};

#endif // IPOINTSLIST_H
