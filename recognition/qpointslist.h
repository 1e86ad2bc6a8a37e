/*
 * Keeps the points of one stroke in arrival order behind the IPointsList interface. Since
 * release() deletes the object, it has to be created with new.
 */
#ifndef QPOINTSLIST_H
#define QPOINTSLIST_H

#include "ipointslist.h"

#include <QList>

// One stroke of the recognition pen.
class QPointsList final : public IPointsList
{
public:
    QPointsList() = default;
    ~QPointsList() = default;

    void getAt(int index, QPoint &point) const override;
    QPoint getHead() const override;
    int getCount() const override;
    int pushPoints(QPoint point) override;
    void release() override;

    const QList<QPoint> &points() const { return m_points; }

private:
    QList<QPoint> m_points;
};

#endif // QPOINTSLIST_H
