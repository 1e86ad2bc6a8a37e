#ifndef QGRAPHICBASE_H
#define QGRAPHICBASE_H

#include "igraphicbase.h"
#include "qbasefunctions.h"
#include "qreplayparam.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>

#include <initializer_list>

class QReplayParam;

// Common base of every object drawn on a page: identity, flags, the transform (translation,
// scale and mirror about the centre, rotation about the centre), the link and the common part
// of save and read.
//
// An object keeps its geometry in its own frame; with c the centre of m_rectGraphic a point p
// lies on the page at  t + c + R(angle) * (S * (p - c)),  S = diag(hflip * sx, vflip * sy),
// R turning clockwise on the screen.
class QGraphicBase : public IGraphicBase
{
public:
    QGraphicBase();

    bool init(QGParam &param) override;
    void release() override;
    void setGraphicID(int id) override;
    int getGraphicID() override;
    QString getGraphicType() const override;
    bool isGraphicType(const QString &type) override;
    QString getGraphicSubType() const override;
    bool isGraphicSubType(const QString &subType) override;
    void setDelete(bool deleted) override;
    bool isDelete() override;
    void setLock(bool lock) override;
    bool isLock() override;
    void setScaleRegular(bool regular) override;
    bool isScaleRegular() override;
    bool setHFlip(bool flip) override;
    bool isHFlip() override;
    bool setVFlip(bool flip) override;
    bool isVFlip() override;
    bool setHyperlink(tagHyperlink *link) override;
    bool getHyperlink(tagHyperlink *link) override;
    IGraphicBase *clone() override;
    void mousePress(QPointF point) override;
    void mouseMove(QPointF point) override;
    void mouseRelease(QPointF point) override;
    void calcBound() override;
    void translate(QPointF delta) override;
    void scale(QSizeF delta) override;
    void scaleAt(QPointF fixedPoint, QSizeF factors) override;
    void scaleByRate(QSizeF factors) override;
    void rotate(float degrees) override;
    void rotateAt(QPointF pivot, float degrees) override;
    IGraphicBase *getSubGraphicWithPoint(QPointF point) override;
    int modifyGraphicProp(const QString &name, int value) override;
    void setPenWidth(float width) override;
    float getPenWidth() override;
    void setPenColor(QColor color) override;
    QColor getPenColor() override;
    void setPenStyle(Qt::PenStyle style) override;
    Qt::PenStyle getPenStyle() override;
    void setStartCapStyle(LineCapStyle cap) override;
    LineCapStyle getStartCapStyle() override;
    void setEndCapStyle(LineCapStyle cap) override;
    LineCapStyle getEndCapStyle() override;
    void setFillColor(QColor color) override;
    QColor getFillColor() override;
    void setOpacity(float opacity) override;
    float getOpacity() override;
    QPointF getTranslate() override;
    QSizeF getScaleRate() override;
    float getRotateAngle() override;
    int getCanModifyItems() override;
    QRectF getGraphicBound() override;
    QRectF getRotateBound() override;
    void drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom) override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    void editPointF(int index, QPointF point) override;
    QRectF getUpdateRect() override;
    int hittest(QPointF point) override;
    int hitTestHyperlink(QPointF point) override;
    int invoke(unsigned int id, void *data, unsigned int param) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;
    QPointF LP2GP(QPointF point) override;
    void setInReplayMode(bool replayMode) override;

    virtual ~QGraphicBase();

    // Sets the object's page mapping on the painter, combined with what it already holds.
    virtual void setGraphicsTransform(QPainter *painter);

    // Copies the common state into a freshly made clone (not the replay-mode flag).
    void cloneBase(QGraphicBase *target);
    void drawHyperlinkFlag(QPainter *painter);

    // Whether a click on the link may follow it, as far as the record tells (a page or a file can
    // still be gone at the click): a web address of http or https, a page, an absolute file path,
    // an attachment. Only such a link shows its flag and answers a hit test as a link; any other
    // record is kept and saved, but is no link on the page.
    static bool isFollowableLink(const tagHyperlink &link);

    // The colour packing of modifyGraphicProp, shared with the engine (qbasefunctions.h).
    static int packColor(const QColor &color) { return QBaseFunctions::packColor(color); }
    static QColor colorWithRgb(const QColor &current, int packed)
    {
        return QBaseFunctions::colorWithRgb(current, packed);
    }

    // Adds the rectangle to the painter's clip; without a clip it becomes the clip. (Qt 6 has
    // no uniting clip operation of its own.)
    static void uniteClipRect(QPainter *painter, const QRectF &rect);
    // The area of a page repaint joins the painter's clip (a replay's replaces it), then the
    // object's own transform applies.
    void clipAndTransform(QPainter *painter, const QRectF *clip);

    // An image of this plug-in's resources (":/HyperICON.png", ":/GraphicMenu.png"). Safe on
    // the replay thread, unlike a pixmap.
    static QImage resourceImage(const QString &path);

    // Nearest integer, halves going up.
    static int roundHalfUp(qreal value);

    // The replay helpers of the replay context (qreplayparam.h), shared with the commands.
    static void replayStep(QReplayParam *replay, const QRect &pageRect) { QReplayParam::replayStep(replay, pageRect); }
    static void requestReplayRepaint(QReplayParam *replay, const QRect &viewRect)
    {
        QReplayParam::requestReplayRepaint(replay, viewRect);
    }

    // The repaint rectangle of the last creation step and the pending pointer points of the
    // object being created. Only one object is created by pointer at a time.
    static QRectF m_rectUpdate;
    static QPointF m_pointPrev[3];

protected:
    // The one check of numbers read from a stored object, for every object class. A point list
    // (vertices, centres, coordinates that place the figure) with a number that is not finite
    // or lies beyond any page makes the object damaged: false, with a warning; the caller's
    // read then fails and the page skips the object.
    bool isReadPointListSane(const QList<QPointF> &points) const;
    bool isReadPointListSane(std::initializer_list<qreal> numbers) const;
    // A width or size read from a stored object: a value that is not finite, negative or beyond
    // any page is replaced by `fallback`, with a warning naming `what`.
    float repairedReadValue(float value, float fallback, const char *what) const;
    // After the geometry was read: a bound that was damaged (read as empty) or missing is computed
    // from the geometry, as it was when the object was saved.
    void completeReadBound();

    // Hit code of a hit on the object's body: 6 when a link covers the whole object.
    int bodyHitCode() const;
    // A page point turned back by the object's angle about `centre`.
    QPointF unrotate(QPointF point, QPointF centre) const;

    int m_nGraphicID = -1;
    QRectF m_rectGraphic;
    bool m_bLock = false;
    bool m_bDelete = false;
    qint16 m_nHFlip = 1;
    qint16 m_nVFlip = 1;
    bool m_bScaleRegular = true;
    QPointF m_pointTranslate;
    QSizeF m_sizeScale = QSizeF(1, 1);
    float m_fRotateAngle = 0.0f;
    int m_nCanModifyItems = 0;
    bool m_bReplayMode = false;
    tagHyperlink *m_pHyperlink = nullptr;
};

#endif // QGRAPHICBASE_H
