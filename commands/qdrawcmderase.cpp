#include "qdrawcmderase.h"

#include "idrawpage.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "qbasefunctions.h"
#include "qcmdparam.h"
#include "qpagelookup.h"
#include "safenumbers.h"
#include "tagtoolrecords.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QSet>
#include <QtDebug>

#include <cmath>
#include <limits>

QRectF QDrawCmdErase::m_rectEraser(0, 0, 0, 0);
QPointF QDrawCmdErase::m_pointPrev(0, 0);
bool QDrawCmdErase::m_bErasing = false;

namespace {

constexpr unsigned int RequestCopyStrokes = 86;
constexpr unsigned int RequestReplaceStrokes = 87;

int toWhole(double v)
{
    return SafeNumbers::toInt(v);
}

QRect truncatedRect(const QRectF &r)
{
    return QRect(toWhole(r.x()), toWhole(r.y()), toWhole(r.width()), toWhole(r.height()));
}

bool isBrushPen(IGraphicBase *graphic)
{
    return graphic->isGraphicSubType(QStringLiteral("brushpen"));
}

// Gives `to` the strokes of `from`. The stroke list's type follows the object's kind, so an
// object whose kind differs from the recorded one (ids collide only through damage) is left
// alone rather than handed a list of the wrong type.
bool copyStrokes(IGraphicBase *from, IGraphicBase *to)
{
    if (from->getGraphicSubType() != to->getGraphicSubType()) {
        qWarning("erase: object %d is no longer of the kind it was erased as; skipped", to->getGraphicID());
        return false;
    }
    if (isBrushPen(from)) {
        QList<QList<QBrushPointF>> strokes;
        from->invoke(RequestCopyStrokes, &strokes, 0);
        to->invoke(RequestReplaceStrokes, &strokes, 0);
    } else {
        QList<QList<QPointF>> strokes;
        from->invoke(RequestCopyStrokes, &strokes, 0);
        to->invoke(RequestReplaceStrokes, &strokes, 0);
    }
    return true;
}

// Whether the object is drawn scaled, turned or mirrored about the centre of its bound, which an
// erase moves.
bool drawnAboutCentre(IGraphicBase *graphic)
{
    const QSizeF scale = graphic->getScaleRate();
    return scale.width() != 1.0 || scale.height() != 1.0 || graphic->getRotateAngle() != 0.0f || graphic->isHFlip()
        || graphic->isVFlip();
}

// Puts `graphic` into the state of `state`: its strokes and its translation. A plain pen that
// stays where it is changes its pixels only where its strokes differ; others over both bounds.
void restoreFrom(IGraphicBase *state, IGraphicBase *graphic, QRectF &dirty, QRepaintAreas &changed, float zoom)
{
    const QRectF boundBefore = graphic->getRotateBound();
    dirty = dirty.united(boundBefore);
    const QPointF from = graphic->getTranslate();
    const QPointF to = state->getTranslate();
    const bool plain = QDrawCmdErase::isPlainPen(graphic) && QDrawCmdErase::isPlainPen(state) && from.x() == to.x()
        && from.y() == to.y();
    QList<QList<QPointF>> before;
    if (plain)
        graphic->invoke(RequestCopyStrokes, &before, 0);
    if (!copyStrokes(state, graphic)) {
        changed.add(boundBefore);
        return;
    }
    graphic->translate(to - from);
    graphic->calcBound();
    dirty = dirty.united(graphic->getRotateBound());
    QList<QRectF> areas;
    if (plain) {
        QList<QList<QPointF>> after;
        graphic->invoke(RequestCopyStrokes, &after, 0);
        if (QDrawCmdErase::pixelsChanged(graphic, before, after, zoom, areas)) {
            for (const QRectF &area : std::as_const(areas))
                changed.add(area);
            return;
        }
    }
    changed.add(boundBefore);
    changed.add(graphic->getRotateBound());
}

} // namespace

QDrawCmdErase::~QDrawCmdErase()
{
    m_listGraphicsId.clear();
    m_listOrder.clear();
    endDrag();
    releaseAll(m_listOldGraphics);
    releaseAll(m_listNewGraphics);
}

bool QDrawCmdErase::putBack(IDrawPage *page, int index, IGraphicBase *graphic)
{
    // The page answers false also when it put the object at an end of its list; it keeps it
    // unless it has no content at all.
    page->insertGraphicAfter(index - 1, graphic, false);
    if (page->getGraphic(graphic->getGraphicID()) == graphic)
        return true;
    graphic->release();
    return false;
}

bool QDrawCmdErase::init(QCmdParam &param)
{
    QDrawCommand::init(param);
    if (!m_pPelanor)
        return false;
    tagEraser eraser;
    eraser.nSize = 0;
    m_pPelanor->getCurEraserProp(eraser);
    m_nEraserSize = qMax(10, eraser.nSize);
    m_nEraseMode = param.m_strSubType == QLatin1String("erase-point") ? 0 : 1;
    return true;
}

ICommandBase *QDrawCmdErase::clone()
{
    auto *copy = new QDrawCmdErase;
    copy->m_nEraseMode = m_nEraseMode;
    copy->m_nEraserSize = m_nEraserSize;
    copy->m_listGraphicsId = m_listGraphicsId;
    copy->m_listOrder = m_listOrder;
    for (IGraphicBase *graphic : std::as_const(m_listOldGraphics))
        copy->m_listOldGraphics.append(graphic->clone());
    for (IGraphicBase *graphic : std::as_const(m_listNewGraphics))
        copy->m_listNewGraphics.append(graphic->clone());
    return copy;
}

QRectF QDrawCmdErase::eraserSquare(QPointF point) const
{
    const int h = m_nEraserSize / 2;
    return QRectF(point.x() - h, point.y() - h, m_nEraserSize, m_nEraserSize);
}

void QDrawCmdErase::drawEraserFocus(QPixmap &pixmap, QRectF rect, float zoom)
{
    if (rect.isEmpty() || pixmap.isNull())
        return;
    QPainter painter(&pixmap);
    painter.scale(zoom, zoom);
    painter.fillRect(rect, QColor(255, 0, 0, 20));
    painter.setPen(QPen(Qt::red, 2));
    painter.drawRect(rect);
}

QRect QDrawCmdErase::erase(QList<IGraphicBase *> &graphics, QRectF eraser)
{
    if (graphics.isEmpty())
        return QRect(0, 0, -1, -1);
    QRect area = truncatedRect(eraser);
    for (IGraphicBase *g : std::as_const(graphics)) {
        const bool brush = isBrushPen(g);
        // The square in the pen's own coordinates, so a turned pen is cut by a turned square.
        const QPointF c = g->LP2GP(eraser.center());
        const QSizeF scale = g->getScaleRate();
        float w = float(eraser.width());
        float h = float(eraser.height());
        if (scale.width() != 1.0)
            w = float(w / scale.width());
        if (scale.height() != 1.0)
            h = float(h / scale.height());
        if (!brush) {
            w += g->getPenWidth();
            h += g->getPenWidth();
        }
        const QRect square(toWhole(w / -2.0 + c.x()), toWhole(h / -2.0 + c.y()), toWhole(w), toWhole(h));
        if (!mayChange(g, brush, square))
            continue;
        QList<QList<QBrushPointF>> brushStrokes;
        QList<QList<QPointF>> strokes;
        const int count
            = brush ? g->invoke(RequestCopyStrokes, &brushStrokes, 0) : g->invoke(RequestCopyStrokes, &strokes, 0);
        if (count <= 0)
            continue;
        // The strokes before the cut, sharing their lists with the pen until the cut changes one.
        const bool plain = !brush && isPlainPen(g);
        const QList<QList<QPointF>> before = plain ? strokes : QList<QList<QPointF>>();
        QRect changed = brush ? erase(brushStrokes, square) : erase(strokes, square);
        if (changed.isEmpty())
            continue;
        const QPointF centre(changed.center());
        const int pw = toWhole(g->getPenWidth());
        changed.adjust(-pw, -pw, pw, pw);
        const double width = scale.width() > 1.0 ? scale.width() * changed.width() : changed.width();
        const double height = scale.height() > 1.0 ? scale.height() * changed.height() : changed.height();
        const QPointF q = GP2LP(centre, g, true);
        const QRect cut(toWhole(width / -2.0 + q.x()), toWhole(height / -2.0 + q.y()), toWhole(width), toWhole(height));
        area = area.united(cut);
        // Where the pixels changed: for a plain pen only where its strokes did; for others as much
        // around the cut as the eraser is wide.
        if (!plain || !pixelsChanged(g, before, strokes, m_fViewZoom, m_cutAreas)) {
            const int size = m_nEraserSize;
            m_cutAreas.append(QRectF(cut).adjusted(-size, -size, size, size));
        }
        keepBefore(g);
        if (brush)
            g->invoke(RequestReplaceStrokes, &brushStrokes, 0);
        else
            g->invoke(RequestReplaceStrokes, &strokes, 0);
        if (m_bDragging)
            m_reach.insert(g, {g->getGraphicID(), brush ? reachOf(brushStrokes) : reachOf(strokes)});
        listChanged(g->getGraphicID());
    }
    return area;
}

// As addGraphicIDTolist, without a search of the list for each of the thousands of pens an area
// may cut.
void QDrawCmdErase::listChanged(int id)
{
    if (m_listedIds.size() != m_listGraphicsId.size())
        m_listedIds = QSet<int>(m_listGraphicsId.cbegin(), m_listGraphicsId.cend());
    if (id < 0 || m_listedIds.contains(id))
        return;
    m_listedIds.insert(id);
    m_listGraphicsId.append(id);
}

// Whether the square may cut the pen. What a pen reaches is found once a drag: erasing only
// shortens strokes and gives new points widths the pen had, so it never reaches further.
bool QDrawCmdErase::mayChange(IGraphicBase *g, bool brush, QRect square)
{
    if (!m_bSkipFarPens)
        return true;
    const int id = g->getGraphicID();
    auto known = m_reach.constFind(g);
    if (known != m_reach.constEnd() && known->first == id)
        return mayReach(known->second, square);
    Reach reach;
    if (brush) {
        QList<QList<QBrushPointF>> strokes;
        g->invoke(RequestCopyStrokes, &strokes, 0);
        reach = reachOf(strokes);
    } else {
        QList<QList<QPointF>> strokes;
        g->invoke(RequestCopyStrokes, &strokes, 0);
        reach = reachOf(strokes);
    }
    if (m_bDragging)
        m_reach.insert(g, {id, reach});
    return mayReach(reach, square);
}

// A pen is cloned when the drag first cuts it, not every pen at the press: only cut pens are
// kept, in the order the page had at the press.
void QDrawCmdErase::keepBefore(IGraphicBase *g)
{
    if (!m_bDragging)
        return;
    const auto index = m_pressIndex.constFind(g->getGraphicID());
    if (index == m_pressIndex.constEnd() || m_pressStates.contains(*index))
        return;
    m_pressStates.insert(*index, g->clone());
}

void QDrawCmdErase::endDrag()
{
    m_bDragging = false;
    m_pressIndex.clear();
    m_reach.clear();
    for (IGraphicBase *state : std::as_const(m_pressStates))
        state->release();
    m_pressStates.clear();
}

void QDrawCmdErase::mousePress(QPointF point)
{
    IDrawPage *page = m_pPelanor ? m_pPelanor->getCurPage() : nullptr;
    if (!page || !m_pMemImageEx || !m_pMemImage)
        return;
    pressOn(page);
    endDrag();
    m_cutAreas.clear();
    // Shown whole once in each drag: the page image may have changed since the last.
    m_bWholeImageShown = false;
    QList<IGraphicBase *> graphics;
    page->getAllErasableGraphics(graphics, true);
    m_pressIndex.reserve(graphics.size());
    for (qsizetype i = 0; i < graphics.size(); ++i)
        m_pressIndex.insert(graphics.at(i)->getGraphicID(), i);
    m_bDragging = true;
    if (m_nEraseMode == 0) {
        m_rectEraser = eraserSquare(point);
        const QRect erased = erase(graphics, m_rectEraser);
        m_rectUpdate = QRectF(0, 0, 0, 0);
        if (!erased.isEmpty()) {
            m_rectUpdate = erased;
            repaintBack(page, m_cutAreas);
        }
        *m_pMemImage = m_pMemImageEx->copy();
        m_bWholeImageShown = true;
        drawEraserFocus(*m_pMemImage, m_rectEraser, m_fViewZoom);
        m_rectUpdate = m_rectUpdate.united(QRectF(truncatedRect(m_rectEraser)));
        m_rectUpdate.adjust(-m_nEraserSize, -m_nEraserSize, m_nEraserSize, m_nEraserSize);
    } else {
        m_rectEraser = QRectF(point.x(), point.y(), 1.0, 1.0);
        m_rectUpdate = QRectF(0, 0, 0, 0);
    }
    m_pointPrev = point;
}

void QDrawCmdErase::mouseMove(QPointF point)
{
    if (!m_pPelanor || !m_pMemImageEx || !m_pMemImage)
        return;
    if (point.x() == m_pointPrev.x() && point.y() == m_pointPrev.y())
        return;
    m_rectUpdate = QRectF(truncatedRect(m_rectEraser));
    // A drag whose page is no longer the current one touches no page.
    IDrawPage *page = dragPage();
    if (!page)
        return;
    if (m_nEraseMode == 0) {
        QRectF shown = m_rectEraser;
        m_rectEraser = eraserSquare(point);
        QList<IGraphicBase *> graphics;
        page->getAllErasableGraphics(graphics, true);
        const qsizetype earlier = m_cutAreas.size();
        const QRect erased = erase(graphics, m_rectEraser);
        if (!erased.isEmpty())
            m_rectUpdate = m_rectUpdate.united(QRectF(erased));
        // The back image changed only where this step cut; the page image takes it over there.
        shown = shown.united(repaintBack(page, m_cutAreas.mid(earlier)));
        showBackImage(shown);
        drawEraserFocus(*m_pMemImage, m_rectEraser, m_fViewZoom);
        m_rectUpdate = m_rectUpdate.united(QRectF(truncatedRect(m_rectEraser)));
    } else {
        const QRectF band = QRectF(m_pointPrev, point).normalized();
        if (band.width() < 5.0 && band.height() < 5.0)
            return;
        showBackImage(m_rectEraser);
        m_rectEraser = band;
        drawEraserFocus(*m_pMemImage, band, m_fViewZoom);
        // The band and as much again to its left and above.
        const double x = band.x();
        const double y = band.y();
        const double w = band.width();
        const double h = band.height();
        const QRect covered(
            toWhole(toWhole(x) - w), toWhole(toWhole(y) - h), toWhole(w + toWhole(w)), toWhole(h + toWhole(h)));
        m_rectUpdate = m_rectUpdate.united(QRectF(covered));
    }
    m_rectUpdate.adjust(-m_nEraserSize, -m_nEraserSize, m_nEraserSize, m_nEraserSize);
}

// Copies the back image into the page image: the whole image the first time in a drag, then
// only over the page area of the frame drawn last and what was repainted, since elsewhere the
// page image is the back image already. A whole copy of a large page at every step costs more
// than a frame.
void QDrawCmdErase::showBackImage(const QRectF &pageArea)
{
    if (!m_bWholeImageShown) {
        *m_pMemImage = m_pMemImageEx->copy();
        m_bWholeImageShown = true;
        return;
    }
    if (pageArea.isEmpty())
        return;
    // The frame's outline reaches a unit beyond its rectangle; a little more for the rounding.
    const QRectF grown = pageArea.adjusted(-3, -3, 3, 3);
    const QRectF zoomed(grown.topLeft() * m_fViewZoom, grown.size() * m_fViewZoom);
    const QRect area = zoomed.toAlignedRect() & m_pMemImage->rect();
    if (area.isEmpty())
        return;
    QPainter painter(m_pMemImage);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(area, *m_pMemImageEx, area);
}

// Repaints the back image where cuts changed the pixels, and nowhere else.
QRectF QDrawCmdErase::repaintBack(IDrawPage *page, const QList<QRectF> &areas)
{
    QRepaintAreas cut;
    for (const QRectF &area : areas)
        cut.add(area);
    cut.redraw(page, *m_pMemImageEx, m_fViewZoom);
    return cut.bounds();
}

void QDrawCmdErase::repaintChanged(IDrawPage *page)
{
    refreshImages(m_pPelanor);
    if (!m_pMemImage || !m_pMemImageEx || m_pMemImage->isNull())
        return;
    // The two images are the same here: the back image takes only the repainted pixels over,
    // not a copy of the whole image.
    const QList<QRect> pixels = m_changed.redraw(page, *m_pMemImage, m_fViewZoom);
    if (m_pMemImageEx->size() != m_pMemImage->size()) {
        *m_pMemImageEx = m_pMemImage->copy();
        return;
    }
    QPainter painter(m_pMemImageEx);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &r : pixels)
        painter.drawPixmap(r, *m_pMemImage, r);
}

void QDrawCmdErase::dropDrag()
{
    releaseAll(m_listOldGraphics);
    releaseAll(m_listNewGraphics);
    m_listGraphicsId.clear();
    m_listOrder.clear();
}

void QDrawCmdErase::mouseRelease(QPointF point)
{
    if (!m_pPelanor || !m_pMemImageEx || !m_pMemImage)
        return;
    IDrawPage *page = dragPage();
    m_rectUpdate = QRectF(truncatedRect(m_rectEraser));
    const int size = m_nEraserSize;
    if (m_nEraseMode == 1) {
        const QRectF band = QRectF(m_pointPrev, point).normalized();
        if (band.width() < 5.0 && band.height() < 5.0) {
            m_rectUpdate.adjust(-size, -size, size, size);
            *m_pMemImage = m_pMemImageEx->copy();
            endDrag();
            return;
        }
        if (page) {
            QList<IGraphicBase *> graphics;
            page->getAllErasableGraphics(graphics, true);
            // The page images are repainted below, within the bounds of the pens this cut.
            QRectF erased = QRectF(erase(graphics, m_rectEraser));
            if (!erased.isEmpty()) {
                erased.adjust(-size, -size, size, size);
                m_rectUpdate = m_rectUpdate.united(erased);
            }
        }
    }
    // The press states of the cut pens, in the page's order at the press.
    const bool hadErasable = !m_pressIndex.isEmpty();
    for (IGraphicBase *state : std::as_const(m_pressStates))
        m_listOldGraphics.append(state);
    m_pressStates.clear();
    endDrag();
    m_rectUpdate.adjust(-size, -size, size, size);
    // The page image is the back image but for the frame, once it was shown whole in this drag.
    if (m_bWholeImageShown)
        showBackImage(m_rectEraser);
    else
        *m_pMemImage = m_pMemImageEx->copy();
    if (!page) {
        // The current page changed during the drag: what was erased on the press page stays,
        // but nothing is recorded against another page.
        dropDrag();
        return;
    }
    if (!hadErasable || m_listGraphicsId.isEmpty()) {
        releaseAll(m_listOldGraphics);
        return;
    }
    finishRelease(page);
    m_bErasing = true;
    // Only the cut pens changed: their bounds before the cut, and after it where the pen moved.
    // The view still updates the rectangle around everything the drag touched.
    if (!m_rectUpdate.isEmpty())
        repaintChanged(page);
}

void QDrawCmdErase::finishRelease(IDrawPage *page)
{
    m_changed.clear();
    // One look at the page for the thousands of pens a drag may cut, instead of three searches
    // of the whole page per pen. Emptied pens leave the page together at the end; until then an
    // index counts as the page would count it with those above taken off already.
    const QSet<int> changedIds(m_listGraphicsId.cbegin(), m_listGraphicsId.cend());
    PageLookup lookup(page);
    QList<int> emptied;
    QList<int> emptiedPlaces;
    int lowestEmptied = std::numeric_limits<int>::max();
    bool cutOnly = false;
    const auto indexOf = [&](int id, IGraphicBase *g) {
        const int place = lookup.indexOf(id);
        if (place < 0 || place >= lookup.graphics().size() || lookup.graphics().at(place) != g)
            return place;
        if (place < lowestEmptied)
            return place;
        int below = 0;
        for (int p : std::as_const(emptiedPlaces))
            below += p < place ? 1 : 0;
        return place - below;
    };
    // Backwards, so that the indexes pushed to the front end in z-order.
    for (qsizetype i = m_listOldGraphics.size() - 1; i >= 0; --i) {
        IGraphicBase *old = m_listOldGraphics.at(i);
        const int id = old->getGraphicID();
        IGraphicBase *g = changedIds.contains(id) ? lookup.graphicOf(id) : nullptr;
        if (!g) {
            // Unchanged, or gone from the page: its before state has no use.
            old->release();
            m_listOldGraphics.removeAt(i);
            continue;
        }
        const int index = indexOf(id, g);
        m_listOrder.prepend(index);
        const QPointF oldCentre = g->getGraphicBound().center();
        const QRectF oldBound = g->getRotateBound();
        const QPointF oldTranslate = g->getTranslate();
        m_rectUpdate = m_rectUpdate.united(oldBound);
        g->calcBound();
        const QRectF bound = g->getGraphicBound();
        if (bound.isEmpty()) {
            m_changed.add(oldBound);
            emptied.append(id);
            const int place = lookup.indexOf(id);
            if (place >= 0 && place < lookup.graphics().size() && lookup.graphics().at(place) == g) {
                emptiedPlaces.append(place);
                lowestEmptied = qMin(lowestEmptied, place);
            }
            continue;
        }
        const QPointF newCentre = bound.center();
        // A pen drawn in its own frame stays put without a shift; one computed would only move it
        // by the rounding of its float translation.
        if (drawnAboutCentre(g) && (newCentre.x() != oldCentre.x() || newCentre.y() != oldCentre.y())) {
            keepInPlace(g, oldCentre, newCentre);
            m_rectUpdate = m_rectUpdate.united(g->getRotateBound());
        }
        const QPointF translate = g->getTranslate();
        if (translate.x() == oldTranslate.x() && translate.y() == oldTranslate.y() && !drawnAboutCentre(g)) {
            // Drawn where it was, in the same frame: its pixels changed only around the cuts.
            cutOnly = true;
        } else {
            m_changed.add(oldBound);
            m_changed.add(g->getRotateBound());
        }
        m_listNewGraphics.append(g->clone());
    }
    for (IGraphicBase *removed : lookup.takeAll(emptied))
        if (removed)
            removed->release();
    // The point eraser repainted the page images around each cut as it went; the area eraser
    // cuts only now.
    if (cutOnly && m_nEraseMode == 1)
        for (const QRectF &area : std::as_const(m_cutAreas))
            m_changed.add(area);
}

// The pen is drawn scaled, mirrored and turned about the centre of its bound, and that centre
// has moved: shift the pen so that what is left stays where it was on the page. The mirror
// belongs inside the turn, so the whole correction is one translation.
void QDrawCmdErase::keepInPlace(IGraphicBase *g, QPointF oldCentre, QPointF newCentre)
{
    const QSizeF scale = g->getScaleRate();
    const double theta = g->getRotateAngle() / QBaseFunctions::DegreesPerRadian;
    const double hx = g->isHFlip() ? -1.0 : 1.0;
    const double hy = g->isVFlip() ? -1.0 : 1.0;
    const double dx = hx * scale.width() * (newCentre.x() - oldCentre.x());
    const double dy = hy * scale.height() * (newCentre.y() - oldCentre.y());
    const float tx = float(oldCentre.x() + dx * std::cos(theta) - dy * std::sin(theta));
    const float ty = float(oldCentre.y() + dx * std::sin(theta) + dy * std::cos(theta));
    g->translate(QPointF(tx - newCentre.x(), ty - newCentre.y()));
}

bool QDrawCmdErase::execute(IPelanor *engine, void *, unsigned int)
{
    if (!engine || m_listGraphicsId.isEmpty())
        return false;
    if (m_bErasing) {
        // The drag has changed the page already.
        m_bErasing = false;
        return true;
    }
    m_pPelanor = engine;
    IDrawPage *page = engine->getCurPage();
    if (!page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    m_changed.clear();
    for (int id : std::as_const(m_listGraphicsId)) {
        IGraphicBase *after = nullptr;
        IGraphicBase *g = nullptr;
        for (IGraphicBase *candidate : std::as_const(m_listNewGraphics)) {
            if (candidate->getGraphicID() != id)
                continue;
            g = page->getGraphic(id);
            if (g) {
                after = candidate;
                break;
            }
        }
        if (after) {
            restoreFrom(after, g, m_rectUpdate, m_changed, engine->getViewZoom());
        } else if (IGraphicBase *removed = page->removeGraphic(id)) {
            m_rectUpdate = m_rectUpdate.united(removed->getRotateBound());
            m_changed.add(removed->getRotateBound());
            removed->release();
        }
    }
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine, m_changed);
    return true;
}

bool QDrawCmdErase::unexecute(IPelanor *engine, void *, unsigned int)
{
    if (!engine || m_listGraphicsId.isEmpty())
        return false;
    m_pPelanor = engine;
    IDrawPage *page = engine->getCurPage();
    if (m_listOldGraphics.isEmpty() || m_listOrder.isEmpty() || !page)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    m_changed.clear();
    // Bottom first, so every object put back finds those below it in place.
    const qsizetype count = qMin(m_listOldGraphics.size(), m_listOrder.size());
    for (qsizetype i = 0; i < count; ++i) {
        IGraphicBase *before = m_listOldGraphics.at(i);
        IGraphicBase *g = page->getGraphic(before->getGraphicID());
        if (g) {
            restoreFrom(before, g, m_rectUpdate, m_changed, engine->getViewZoom());
            continue;
        }
        IGraphicBase *copy = before->clone();
        if (!putBack(page, m_listOrder.at(i), copy))
            continue;
        m_rectUpdate = m_rectUpdate.united(copy->getRotateBound());
        m_changed.add(copy->getRotateBound());
    }
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine, m_changed);
    return true;
}
