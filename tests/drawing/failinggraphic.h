/*
 * Implements the whole graphic interface with constant answers, so that a page can hold an object
 * whose save() reports failure. Changes to look, position or flags are accepted and dropped, and
 * the getters return the same values whatever was set before. The id is the only state, kept
 * between setGraphicID() and getGraphicID() and copied by clone(). Objects must come from new,
 * because release() deletes them.
 */
#ifndef FAILINGGRAPHIC_H
#define FAILINGGRAPHIC_H

// An object whose file cannot be copied into a new package: its save always fails. Everything
// else is the least an object does.

#include "igraphicbase.h"

class FailingGraphic : public IGraphicBase
{
public:
    virtual ~FailingGraphic() = default;

    bool init(QGParam &) override { return true; }
    // The pointer is dead after this call; an object on the stack must not be released.
    void release() override { delete this; }
    void setGraphicID(int id) override { m_nId = id; }
    int getGraphicID() override { return m_nId; }
    QString getGraphicType() const override { return QStringLiteral("image"); }
    bool isGraphicType(const QString &type) override { return type == getGraphicType(); }
    QString getGraphicSubType() const override { return QStringLiteral("image"); }
    bool isGraphicSubType(const QString &type) override { return type == getGraphicSubType(); }
    // The flag is not kept: isDelete() stays false even after setDelete(true).
    void setDelete(bool) override { }
    bool isDelete() override { return false; }
    void setLock(bool) override { }
    bool isLock() override { return false; }
    void setScaleRegular(bool) override { }
    bool isScaleRegular() override { return false; }
    // Reports success, yet isHFlip() stays false; the vertical flip behaves alike.
    bool setHFlip(bool) override { return true; }
    bool isHFlip() override { return false; }
    bool setVFlip(bool) override { return true; }
    bool isVFlip() override { return false; }
    bool setHyperlink(tagHyperlink *) override { return false; }
    bool getHyperlink(tagHyperlink *) override { return false; }
    // The copy carries the same id until it is given another, and its receiver has to release it.
    IGraphicBase *clone() override { return new FailingGraphic(*this); }
    void mousePress(QPointF) override { }
    void mouseMove(QPointF) override { }
    void mouseRelease(QPointF) override { }
    void calcBound() override { }
    void translate(QPointF) override { }
    void scale(QSizeF) override { }
    void scaleAt(QPointF, QSizeF) override { }
    void scaleByRate(QSizeF) override { }
    void rotate(float) override { }
    void rotateAt(QPointF, float) override { }
    // Answers with itself for any point, without testing the bound.
    IGraphicBase *getSubGraphicWithPoint(QPointF) override { return this; }
    int modifyGraphicProp(const QString &, int) override { return NotSupported; }
    void setPenWidth(float) override { }
    float getPenWidth() override { return 0; }
    void setPenColor(QColor) override { }
    QColor getPenColor() override { return Qt::black; }
    void setPenStyle(Qt::PenStyle) override { }
    Qt::PenStyle getPenStyle() override { return Qt::SolidLine; }
    void setStartCapStyle(LineCapStyle) override { }
    LineCapStyle getStartCapStyle() override { return CAP_NONE; }
    void setEndCapStyle(LineCapStyle) override { }
    LineCapStyle getEndCapStyle() override { return CAP_NONE; }
    void setFillColor(QColor) override { }
    QColor getFillColor() override { return Qt::transparent; }
    void setOpacity(float) override { }
    float getOpacity() override { return 1; }
    QPointF getTranslate() override { return QPointF(); }
    QSizeF getScaleRate() override { return QSizeF(1, 1); }
    float getRotateAngle() override { return 0; }
    int getCanModifyItems() override { return 0; }
    // A non-empty area from (10, 10) to (30, 30), which translate(), scale() and rotate() do not
    // move.
    QRectF getGraphicBound() override { return QRectF(10, 10, 20, 20); }
    QRectF getRotateBound() override { return getGraphicBound(); }
    void drawLastModify(QPixmap &, QPixmap &, QRectF *, float) override { }
    void draw(QPainter *, QRectF *, bool) override { }
    void editPointF(int, QPointF) override { }
    QRectF getUpdateRect() override { return QRectF(); }
    int hittest(QPointF) override { return 0; }
    int hitTestHyperlink(QPointF) override { return 0; }
    int invoke(unsigned int, void *, unsigned int) override { return 0; }
    void replay(QPainter *, QReplayParam *) override { }
    // Fails at once without touching the parameter, so it also fails for null and leaves nothing
    // half written.
    bool save(tagIoParam *) override { return false; }
    bool read(tagIoParam *) override { return false; }
    QPointF LP2GP(QPointF point) override { return point; }
    void setInReplayMode(bool) override { }

private:
    // Stays -1 until setGraphicID() is called.
    int m_nId = -1;
};

#endif // FAILINGGRAPHIC_H
