#ifndef SHAPE_H
#define SHAPE_H

#include <QString>

class QBrush;
class QPainter;

// The protractor's outline: the disc or half disc with its 10-degree ticks, the two label rings,
// the zero line and the three buttons, all drawn about the painter's origin.
class Shape
{
public:
    virtual ~Shape() = default;
    virtual void drawProtractor(QPainter *painter, QBrush *brush, int size) = 0;

    QString m_strName;

protected:
    // Everything but the outline itself; the half circle stops its ticks and labels at 180.
    static void drawMarkings(QPainter *painter, int size, bool half);
};

class Circular : public Shape
{
public:
    explicit Circular(Shape *parent);
    void drawProtractor(QPainter *painter, QBrush *brush, int size) override;
};

class SemiCircular : public Shape
{
public:
    explicit SemiCircular(Shape *parent);
    void drawProtractor(QPainter *painter, QBrush *brush, int size) override;
};

#endif // SHAPE_H
