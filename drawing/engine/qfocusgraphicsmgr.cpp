#include "qfocusgraphicsmgr.h"

#include "idrawpage.h"
#include "igraphicbase.h"
#include "igraphicfocuscap.h"
#include "isombrix.h"
#include "qbandpainter.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>
#include <vector>

void QFocusGraphicsMgr::release()
{
    clear();
    delete this;
}

int QFocusGraphicsMgr::addFocusGraphic(IGraphicBase *graphic)
{
    if (m_pSombrix && graphic)
        if (IGraphicFocusCap *cap = m_pSombrix->newGraphicFocusCap(graphic))
            m_listCaps.append(cap);
    return m_listCaps.size();
}

int QFocusGraphicsMgr::addFocusGraphics(const QList<IGraphicBase *> &graphics)
{
    for (IGraphicBase *g : graphics)
        addFocusGraphic(g);
    return m_listCaps.size();
}

int QFocusGraphicsMgr::addFocusGraphic(IGraphicBase *graphic, IDrawPage *page)
{
    if (!page)
        return m_listCaps.size();
    addFocusGraphic(graphic);
    // A stable sort into the page's drawing order, bottom first. Each place is looked up once, in
    // one pass over the page, so that a click into a large selection stays quick; an object the
    // page does not list among its own gets the place the page answers for it.
    QList<IGraphicBase *> drawn;
    page->getAllGraphics(drawn, false);
    QHash<int, int> places;
    places.reserve(drawn.size());
    // From the top down, so that of two objects with one id the lower one's place is kept, as
    // the page's own search finds it first.
    for (int i = int(drawn.size()) - 1; i >= 0; --i)
        if (drawn.at(i))
            places.insert(drawn.at(i)->getGraphicID(), i);
    std::vector<std::pair<int, IGraphicFocusCap *>> keyed;
    keyed.reserve(m_listCaps.size());
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps)) {
        const int id = cap->getGraphicID();
        const auto place = places.constFind(id);
        keyed.emplace_back(place != places.cend() ? place.value() : page->getGraphicIndex(id), cap);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int i = 0; i < int(keyed.size()); ++i)
        m_listCaps[i] = keyed[i].second;
    return m_listCaps.size();
}

int QFocusGraphicsMgr::removeFocusGraphic(int id)
{
    for (int i = 0; i < m_listCaps.size(); ++i)
        if (m_listCaps.at(i)->getGraphicID() == id) {
            m_listCaps.takeAt(i)->release();
            break;
        }
    return m_listCaps.size();
}

void QFocusGraphicsMgr::clear()
{
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        cap->release();
    m_listCaps.clear();
}

int QFocusGraphicsMgr::getFocusGraphics(QList<IGraphicBase *> &graphics, bool withLocked)
{
    if (m_listCaps.isEmpty())
        return 0;
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        if (withLocked || !cap->isLock())
            graphics.append(cap->getGraphic());
    return graphics.size();
}

IGraphicBase *QFocusGraphicsMgr::getFirstFocusGraphic()
{
    return m_listCaps.isEmpty() ? nullptr : m_listCaps.last()->getGraphic();
}

int QFocusGraphicsMgr::getFocusGraphicsID(QList<int> &ids, bool withLocked)
{
    if (m_listCaps.isEmpty())
        return 0;
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        if (withLocked || !cap->isLock())
            ids.append(cap->getGraphicID());
    return ids.size();
}

int QFocusGraphicsMgr::getFocusGraphicsIDSpecialInterFace(QList<int> &ids, bool withLocked)
{
    if (m_listCaps.isEmpty())
        return 0;
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps)) {
        if (!withLocked && cap->isLock())
            continue;
        IGraphicBase *g = cap->getGraphic();
        if (g && g->getGraphicSubType() == QLatin1String("group")) {
            QList<int> members;
            g->invoke(0x70, &members, 0);
            if (!members.isEmpty()) {
                ids.append(members);
                ids.append(cap->getGraphicID());
            }
        } else {
            ids.append(cap->getGraphicID());
        }
    }
    return ids.size();
}

int QFocusGraphicsMgr::cloneGraphics(QList<IGraphicBase *> &graphics, bool withLocked)
{
    if (m_listCaps.isEmpty())
        return 0;
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        if (withLocked || !cap->isLock())
            if (IGraphicBase *g = cap->getGraphic())
                if (IGraphicBase *c = g->clone())
                    graphics.append(c);
    return graphics.size();
}

int QFocusGraphicsMgr::getScaleRates(QList<QSizeF> &rates, bool withLocked)
{
    if (m_listCaps.isEmpty())
        return 0;
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        if (withLocked || !cap->isLock())
            rates.append(cap->getScaleRate());
    return rates.size();
}

void QFocusGraphicsMgr::translate(QPointF delta)
{
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        if (!cap->isLock())
            cap->translate(delta);
}

void QFocusGraphicsMgr::scale(QSizeF delta)
{
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps)) {
        const QRectF bound = cap->getGraphicBound();
        if (delta.width() < 0) {
            if (bound.width() < MinimumSize)
                return;
        } else if (delta.height() < 0 && bound.height() < MinimumSize) {
            return;
        }
    }
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        cap->scale(delta);
}

void QFocusGraphicsMgr::rotate(float degrees)
{
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        cap->rotate(degrees);
}

void QFocusGraphicsMgr::lock(bool locked)
{
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        cap->setLock(locked);
}

void QFocusGraphicsMgr::setScaleRegular(bool regular)
{
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        cap->setScaleRegular(regular);
}

QRectF QFocusGraphicsMgr::getGraphicsBound(bool withHandles)
{
    QRectF bound(0, 0, 0, 0);
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        bound = bound.united(withHandles ? cap->getFocusBound() : cap->getGraphicBound());
    return bound;
}

int QFocusGraphicsMgr::hittest(QPointF point, IGraphicBase **graphic)
{
    int result = 0;
    for (int i = m_listCaps.size() - 1; i >= 0; --i) {
        IGraphicFocusCap *cap = m_listCaps.at(i);
        const int code = cap->hittest(point);
        if (!code)
            continue;
        result = code;
        if (graphic)
            *graphic = cap->getGraphic();
        // Handles and the menu button win at once; among bodies the lowest one hit wins.
        if (code >= 2 && code <= 5)
            break;
    }
    return result;
}

void QFocusGraphicsMgr::drawFocus(QPainter *painter, float zoom, QRectF *clip, QRectF *unused)
{
    if (m_listCaps.isEmpty() || !painter)
        return;
    painter->scale(zoom, zoom);
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        cap->drawFocus(painter, clip, unused);
}

void QFocusGraphicsMgr::drawFocusOn(QPixmap *image, float zoom, QRectF *clip)
{
    if (!image || image->isNull() || m_listCaps.isEmpty())
        return;
    QRect area = image->rect();
    if (clip) {
        // The clip's pixels, and the one an antialiased edge inside a pixel touches.
        const QRectF c(clip->x() * zoom, clip->y() * zoom, clip->width() * zoom, clip->height() * zoom);
        area &= c.toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    if (area.isEmpty())
        return;
    // Where each frame can leave pixels: its focus bound, with room for the pens and their
    // antialiasing. Only the frames that reach a band are drawn in it; as every frame restores
    // the painter it was given, leaving one out changes nothing for the others.
    std::vector<QRectF> reach;
    reach.reserve(size_t(m_listCaps.size()));
    bool turned = false;
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps)) {
        const QRectF b = cap->getFocusBound().adjusted(-2, -2, 2, 2);
        reach.push_back(QRectF(b.x() * zoom, b.y() * zoom, b.width() * zoom, b.height() * zoom).adjusted(-2, -2, 2, 2));
        turned = turned || cap->getGraphic()->getRotateAngle() != 0.0f;
    }
    const auto drawReaching = [&](QPainter *painter, const QRect &band) {
        painter->scale(zoom, zoom);
        const QRectF bandF(band);
        for (int i = 0; i < m_listCaps.size(); ++i)
            if (reach[size_t(i)].intersects(bandF))
                m_listCaps.at(i)->drawFocus(painter, clip, nullptr);
    };
    // A turned frame's picture differs at its edges when it is cut into bands.
    const int threads = turned ? 1 : QBandPainter::threadCount();
    const QList<QRect> bands = QBandPainter::bands(area, threads);
    if (bands.size() < 2) {
        QPainter painter(image);
        drawReaching(&painter, area);
        return;
    }
    QImage pixels = QBandPainter::takeImage(*image);
    // The raster engine strokes the frames' one-unit pens in two ways. Up to one pixel wide they
    // take its thin-line stroker, whose pixels depend on the clip but not on the device: the
    // bands keep to their rows by the device. Wider, dashed lines leave out the dashes beyond the
    // device's edges: the bands keep to their rows by a clip on a device as large as the image.
    if (zoom > 1.0f)
        QBandPainter::paintWithinClip(pixels, bands, threads, drawReaching);
    else
        QBandPainter::paint(pixels, bands, threads, drawReaching);
    QBandPainter::giveBack(*image, std::move(pixels));
}

int QFocusGraphicsMgr::getEditPointIndex()
{
    return m_listCaps.isEmpty() ? -1 : m_listCaps.first()->getEditPointIndex();
}

QPointF QFocusGraphicsMgr::getEditPoint()
{
    return m_listCaps.isEmpty() ? QPointF(0, 0) : m_listCaps.first()->getEditPoint();
}

bool QFocusGraphicsMgr::isScaleRegular()
{
    if (m_listCaps.isEmpty())
        return false;
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        if (!cap->isScaleRegular())
            return false;
    return true;
}

bool QFocusGraphicsMgr::isLocked()
{
    if (m_listCaps.isEmpty())
        return false;
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        if (!cap->isLock())
            return false;
    return true;
}

bool QFocusGraphicsMgr::anyMask(int bit)
{
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        if (cap->getCanModifyItems() & bit)
            return true;
    return false;
}

bool QFocusGraphicsMgr::anyActive()
{
    for (IGraphicFocusCap *cap : std::as_const(m_listCaps))
        if (cap->isGraphicType(QStringLiteral("active")))
            return true;
    return false;
}

bool QFocusGraphicsMgr::isCanUngroup()
{
    return m_listCaps.size() == 1 && m_listCaps.first()->isGraphicType(QStringLiteral("group"));
}
