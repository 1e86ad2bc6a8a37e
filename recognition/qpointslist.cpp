#include "qpointslist.h"

void QPointsList::getAt(int index, QPoint &point) const
{
    if (index >= 0 && index < m_points.size())
        point = m_points.at(index);
}

QPoint QPointsList::getHead() const
{
    return m_points.isEmpty() ? QPoint(-1, -1) : m_points.first();
}

int QPointsList::getCount() const
{
    return int(m_points.size());
}

int QPointsList::pushPoints(QPoint point)
{
    // A pen that rests on one spot reports the same position again; one copy is enough.
    if (m_points.isEmpty() || m_points.last() != point)
        m_points.append(point);
    return int(m_points.size());
}

void QPointsList::release()
{
    delete this;
}
