/*
 * Gives callers one interface for drawing minor ticks, with the spacing in degrees fixed by the
 * subclass they create.
 */
#ifndef SCALE_H
#define SCALE_H

#include <QString>

class QPainter;

// The protractor's minor ticks along the rim, starting on the zero line.
class Scale
{
public:
    virtual ~Scale() = default;
    virtual void drawScale(QPainter *painter, QString shapeName, int size) = 0;

    QString m_strName;

protected:
    // Expects the painter's origin at the protractor's centre, with size as the diameter. Pen and
    // transform come from the caller, and the transform is restored afterwards.
    static void drawTicks(QPainter *painter, int size, int step, int count);
};

class OneScale : public Scale
{
public:
    explicit OneScale(Scale *parent);
    void drawScale(QPainter *painter, QString shapeName, int size) override;
};

class TwoScale : public Scale
{
public:
    explicit TwoScale(Scale *parent);
    void drawScale(QPainter *painter, QString shapeName, int size) override;
};

class FiveScale : public Scale
{
public:
    explicit FiveScale(Scale *parent);
    void drawScale(QPainter *painter, QString shapeName, int size) override;
};

#endif // SCALE_H
