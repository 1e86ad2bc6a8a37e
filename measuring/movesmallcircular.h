#ifndef MOVESMALLCIRCULAR_H
#define MOVESMALLCIRCULAR_H

class QBrush;
class QPainter;

// The measuring marker: a yellow dot just outside the rim, the line to it and the small arc
// at the centre that sweeps the measured angle.
class MoveSmallCircular
{
public:
    void paintMoveSmallCircular(QPainter *painter, QBrush *brush, int size, double angle);

    double m_dX = 0;
    double m_dY = 0;
    double m_dWidth = 20.0;
    double m_dHeight = 20.0;
    double m_dRadius = 0;
};

#endif // MOVESMALLCIRCULAR_H
