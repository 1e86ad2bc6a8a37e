#ifndef UNIT_H
#define UNIT_H

#include <QString>

class QPainter;

// The measured angle as text just above the centre, upright on screen.
class Unit
{
public:
    virtual ~Unit() = default;
    virtual void ShowScaleTexts(QPainter *painter, double angle, double rotation, int size) = 0;
    // The read-out as it is drawn.
    virtual QString text(double angle) const = 0;

    QString m_strName;

protected:
    static void drawUpright(QPainter *painter, const QString &text, double rotation, int size, int width);
};

class AngleUnit : public Unit
{
public:
    explicit AngleUnit(Unit *parent);
    void ShowScaleTexts(QPainter *painter, double angle, double rotation, int size) override;
    QString text(double angle) const override;
};

class RadianUnit : public Unit
{
public:
    explicit RadianUnit(Unit *parent);
    void ShowScaleTexts(QPainter *painter, double angle, double rotation, int size) override;
    QString text(double angle) const override;
};

#endif // UNIT_H
