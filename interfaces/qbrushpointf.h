#ifndef QBRUSHPOINTF_H
#define QBRUSHPOINTF_H

#include <QPointF>

// A point of a brush stroke with the stroke width at that point.
class QBrushPointF : public QPointF
{
public:
    QBrushPointF() = default;
    QBrushPointF(const QPointF &point, float width) : QPointF(point), m_fWidth(width) {}

    QPointF pointF() const { return *this; }
    float width() const { return m_fWidth; }

private:
    float m_fWidth = 0.0f;
};

#endif // QBRUSHPOINTF_H
