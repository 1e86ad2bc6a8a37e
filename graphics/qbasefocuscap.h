#ifndef QBASEFOCUSCAP_H
#define QBASEFOCUSCAP_H

#include "igraphicbase.h"
#include "igraphicfocuscap.h"

#include <QPixmap>
#include <QRect>

// The selection frame of an object that is not a shape: a dashed frame with a rotate knob,
// a resize handle and the object-menu button. It wraps the object without owning it; the
// object must outlive its frame.
class QBaseFocusCap : public IGraphicFocusCap
{
public:
    explicit QBaseFocusCap(IGraphicBase *graphic);

    int getGraphicID() override;
    bool isGraphicType(const QString &type) override;
    QSizeF getScaleRate() override;
    void translate(QPointF delta) override;
    void scale(QSizeF delta) override;
    QRectF getGraphicBound() override;
    void rotate(float degrees) override;
    void setLock(bool lock) override;
    bool isLock() override;
    void setScaleRegular(bool regular) override;
    bool isScaleRegular() override;
    bool setHFlip(bool flip) override;
    bool isHFlip() override;
    bool setVFlip(bool flip) override;
    bool isVFlip() override;
    int getCanModifyItems() override;
    int getEditPointIndex() override;
    QPointF getEditPoint() override;
    int hittest(QPointF point) override;
    void release() override;
    IGraphicBase *getGraphic() override;
    QRectF getFocusBound() override;
    void drawFocus(QPainter *painter, QRectF *clip, QRectF *unused) override;

    virtual ~QBaseFocusCap();

protected:
    // The object's bound; a text's frame border widens it by half the pen width.
    QRectF frameBound();
    // `point` turned by the object's angle about `centre` (`sign` -1 turns it back), the
    // offset taken in single precision.
    QPointF turn(QPointF point, QPointF centre, int sign);
    // 6 when a link covers the whole object, else 1.
    int bodyHitCode();
    // The object-menu button's picture, read from the resources once: a selection of thousands
    // of objects paints a frame for each.
    static QPixmap menuButton();

    IGraphicBase *m_pGraphic;
};

#endif // QBASEFOCUSCAP_H
