/*
 * Keeps the current selection and passes moves, scaling, turning, locking and frame drawing on to
 * it. Adding an object asks the ISombrix factory for a cap around it, and later calls loop over
 * the cap list. List order carries meaning: hit tests walk from the end, and the edit-point
 * queries read the first cap. The isCan... queries combine the list's size with anyMask() and
 * anyActive().
 */
#ifndef QFOCUSGRAPHICSMGR_H
#define QFOCUSGRAPHICSMGR_H

#include "ifocusgraphicsmgr.h"

class IGraphicFocusCap;
class ISombrix;

// The engine's selection: one focus cap per selected object, in the order added (or in the
// page's drawing order after a page-aware add). Owns the caps, never the objects.
class QFocusGraphicsMgr : public IFocusGraphicsMgr
{
public:
    explicit QFocusGraphicsMgr(ISombrix *factory) : m_pSombrix(factory) { }
    virtual ~QFocusGraphicsMgr() = default;
    QFocusGraphicsMgr(const QFocusGraphicsMgr &) = delete;
    QFocusGraphicsMgr &operator=(const QFocusGraphicsMgr &) = delete;

    // Objects narrower or lower than this are not shrunk any further.
    static constexpr double MinimumSize = 5.0;

    // Deletes the manager itself after its caps, so it must live on the heap and the pointer is
    // dead afterwards.
    void release() override;
    int addFocusGraphic(IGraphicBase *graphic) override;
    int addFocusGraphics(const QList<IGraphicBase *> &graphics) override;
    int addFocusGraphic(IGraphicBase *graphic, IDrawPage *page) override;
    int removeFocusGraphic(int id) override;
    void clear() override;
    bool isEmpty() override { return m_listCaps.isEmpty(); }
    int getFocusCount() override { return m_listCaps.size(); }
    int getFocusGraphics(QList<IGraphicBase *> &graphics, bool withLocked) override;
    // Despite the name, gives the object of the last cap, or null when nothing is selected.
    IGraphicBase *getFirstFocusGraphic() override;
    int getFocusGraphicsID(QList<int> &ids, bool withLocked) override;
    // A group gives its members' ids followed by its own; a group that reports no members adds
    // nothing.
    int getFocusGraphicsIDSpecialInterFace(QList<int> &ids, bool withLocked) override;
    int cloneGraphics(QList<IGraphicBase *> &graphics, bool withLocked) override;
    int getScaleRates(QList<QSizeF> &rates, bool withLocked) override;
    void translate(QPointF delta) override;
    void scale(QSizeF delta) override;
    void rotate(float degrees) override;
    void lock(bool locked) override;
    void setScaleRegular(bool regular) override;
    QRectF getGraphicsBound(bool withHandles) override;
    int hittest(QPointF point, IGraphicBase **graphic) override;
    void drawFocus(QPainter *painter, float zoom, QRectF *clip, QRectF *unused) override;
    int getEditPointIndex() override;
    QPointF getEditPoint() override;
    bool isScaleRegular() override;
    bool isLocked() override;
    void drawFocusOn(QPixmap *image, float zoom, QRectF *clip) override;

    bool isCanModifyPenWidth() { return anyMask(1); }
    bool isCanModifyColor() { return anyMask(2); }
    bool isCanModifyFill() { return anyMask(4); }
    bool isCanModifyOpacity() { return anyMask(8); }
    bool isCanModifyDashStyle() { return anyMask(16); }
    bool isCanModifyLineCap() { return anyMask(32); }
    bool isCanMirror() { return !isEmpty() && !anyActive(); }
    bool isCanFlip() { return !isEmpty() && !anyActive(); }
    bool isCanRotate() { return !isEmpty() && !anyActive(); }
    bool isCanLayerModify() { return !isEmpty() && !anyActive(); }
    bool isCanGroup() { return m_listCaps.size() >= 2 && !anyActive(); }
    bool isCanUngroup();

private:
    // One cap with the bit is enough, so a mixed selection still passes; an empty one gives false.
    bool anyMask(int bit);
    bool anyActive();

    QList<IGraphicFocusCap *> m_listCaps;
    // Borrowed. When null, adding objects leaves the list as it is.
    ISombrix *m_pSombrix;
};

#endif // QFOCUSGRAPHICSMGR_H
