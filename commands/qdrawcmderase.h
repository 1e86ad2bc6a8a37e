#ifndef QDRAWCMDERASE_H
#define QDRAWCMDERASE_H

#include "qbrushpointf.h"
#include "qdrawcmdpagedrag.h"
#include "qrepaintareas.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSet>

class IDrawPage;
class IGraphicBase;
class QPixmap;

// The eraser: cuts pen strokes under a square that follows the pointer (point eraser) or inside
// a rubber band at the release (area eraser). Cut strokes stay pieces of the same object; a pen
// without strokes leaves the page. Keeps the changed objects before and after the drag.
class QDrawCmdErase : public QDrawCmdPageDrag
{
public:
    QDrawCmdErase() = default;
    ~QDrawCmdErase() override;

    bool init(QCmdParam &param) override;
    QString getCommandType() const override { return QStringLiteral("erase"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;
    void mousePress(QPointF point) override;
    void mouseMove(QPointF point) override;
    void mouseRelease(QPointF point) override;

    // Applies the eraser rectangle (page coordinates) to the objects; answers the page area to
    // repaint.
    QRect erase(QList<IGraphicBase *> &graphics, QRectF eraser);
    static void drawEraserFocus(QPixmap &pixmap, QRectF rect, float zoom);

    // The stroke clipping. Pure functions of their arguments; the rectangles are integer
    // rectangles whose containment runs from left to left + width (one beyond right()).
    static bool isPointInFrame(QPoint point, QRect rect);
    static bool isPointOnFrame(QPoint point, QRect rect);
    static bool isEmptyCrossRec(QRect rect);
    static QRect unitPointInRect(QPoint point, QRect rect);
    static int getIntersectPointFs(QPointF a, QPointF b, QRect &rect, QPointF &out1, QPointF &out2);
    static bool splicePointList(
        QList<QPointF> &list, QList<QPointF>::iterator from, QList<QPointF>::iterator to, QList<QPointF> &out);
    static bool splicePointList(QList<QBrushPointF> &list, QList<QBrushPointF>::iterator from,
        QList<QBrushPointF>::iterator to, QList<QBrushPointF> &out);
    static QRect erase(QList<QList<QPointF>> &strokes, QRect rect);
    static QRect erase(QList<QList<QBrushPointF>> &strokes, QRect rect);
    static QPointF GP2LP(QPointF point, IGraphicBase *graphic, bool rotate);
    static void addGraphicIDTolist(int id, QList<int> &list);

    // What the strokes of a pen can reach, in its own coordinates: the box of their points and
    // the widest brush point. `sane` is false when a point or width lies beyond any page.
    struct Reach
    {
        QRectF box;
        float widest = 0.0f;
        bool sane = true;
        bool empty = true;
    };
    static Reach reachOf(const QList<QList<QPointF>> &strokes);
    static Reach reachOf(const QList<QList<QBrushPointF>> &strokes);
    // False only when clipping strokes of this reach by the square can change nothing: the
    // square grows by the brush widths and the truncations of the clipping, so far pens are
    // skipped without walking their points.
    static bool mayReach(const Reach &reach, QRect square);
    // A pen whose pixels change only where its strokes do: a plain pen drawn unscaled, unturned and
    // unmirrored, without a link flag (which sits at its bound).
    static bool isPlainPen(IGraphicBase *graphic);
    // The areas, in a plain pen's own coordinates and grown by `reach`, where its drawing of
    // `before` and of `after` may differ. Strokes holding the very list of the other side count as
    // unchanged. False, and nothing added, when a changed point lies beyond any page.
    static bool strokeChanges(
        const QList<QList<QPointF>> &before, const QList<QList<QPointF>> &after, qreal reach, QList<QRectF> &out);
    // The page areas where the plain pen's pixels differ between the two stroke lists at the
    // zoom; false, and nothing added, when they cannot be told apart from the whole bounds.
    static bool pixelsChanged(IGraphicBase *graphic, const QList<QList<QPointF>> &before,
        const QList<QList<QPointF>> &after, float zoom, QList<QRectF> &out);
    // Off: every pen is walked point by point, as a check of the skipping.
    void setSkipFarPens(bool skip) { m_bSkipFarPens = skip; }

    // The state of the drag in progress (one at a time).
    static QRectF m_rectEraser;
    static QPointF m_pointPrev;
    static bool m_bErasing;

    int eraseMode() const { return m_nEraseMode; }
    int eraserSize() const { return m_nEraserSize; }
    const QList<int> &orders() const { return m_listOrder; }
    const QList<IGraphicBase *> &newGraphics() const { return m_listNewGraphics; }
    // What the latest release, undo or redo repainted in the page images.
    const QRepaintAreas &changedAreas() const { return m_changed; }

private:
    QRectF eraserSquare(QPointF point) const;
    void finishRelease(IDrawPage *page);
    void dropDrag();
    void showBackImage(const QRectF &pageArea);
    // Repaints the back image within the areas; answers the rectangle around them.
    QRectF repaintBack(IDrawPage *page, const QList<QRectF> &areas);
    // Repaints the page image within the changed areas and gives the back image the same pixels.
    void repaintChanged(IDrawPage *page);
    void keepInPlace(IGraphicBase *graphic, QPointF oldCentre, QPointF newCentre);
    // Adds the id to the changed objects once.
    void listChanged(int id);
    bool mayChange(IGraphicBase *graphic, bool brush, QRect square);
    // Keeps the state at the press of a pen erased for the first time in this drag.
    void keepBefore(IGraphicBase *graphic);
    void endDrag();
    // Puts the object at the z-order index; false when the page could not take it (released).
    static bool putBack(IDrawPage *page, int index, IGraphicBase *graphic);

    int m_nEraseMode = 0;
    int m_nEraserSize = 10;
    QList<int> m_listOrder;
    QList<IGraphicBase *> m_listNewGraphics;
    // The ids of m_listGraphicsId, for the look-ups of a drag.
    QSet<int> m_listedIds;

    bool m_bWholeImageShown = false;
    // What the latest release, undo or redo changed on the page, for the page images.
    QRepaintAreas m_changed;

    // During a drag: the press index of each erasable object by id, the press states of the
    // pens erased so far by press index, and what each pen can reach.
    bool m_bDragging = false;
    QHash<int, qsizetype> m_pressIndex;
    QMap<qsizetype, IGraphicBase *> m_pressStates;
    QHash<IGraphicBase *, QPair<int, Reach>> m_reach;
    // The page areas around the cuts of this drag: where a pen that neither moved nor is drawn
    // about its centre changed its pixels (only where its strokes did, for a plain pen).
    QList<QRectF> m_cutAreas;
    bool m_bSkipFarPens = true;
};

#endif // QDRAWCMDERASE_H
