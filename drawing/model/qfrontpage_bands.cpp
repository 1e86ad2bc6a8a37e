// The page image painted on several threads, in bands.
#include "qbandpainter.h"
#include "qfrontpage.h"

#include "igraphicbase.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Fewer objects than this paint faster on one thread than the threads take to start.
constexpr int MinBandObjects = 8;

// Kinds whose draw() only reads the object (no caches built while drawing, no fonts or text
// layouts, no pixmaps), so that several bands may draw one object at once. Any other kind in
// the area paints the page on one thread.
bool drawsFromAnyThread(IGraphicBase *graphic)
{
    static const QStringList kinds {QStringLiteral("normalpen"), QStringLiteral("flatpen"), QStringLiteral("brushpen"),
        QStringLiteral("transpen"), QStringLiteral("Flood")};
    return kinds.contains(graphic->getGraphicSubType());
}

struct ShownObject
{
    IGraphicBase *graphic;
    QRectF bound;
};

} // namespace

bool QFrontPage::paintInBands(QPixmap &pixmap, float zoom, QRectF *rect, bool bgRefresh)
{
    const int threads = QBandPainter::threadCount();
    // A title area draws text and may widen the clip for the objects after it.
    if (threads < 2 || m_pTopic || pixmap.devicePixelRatio() != 1.0 || !(zoom > 0))
        return false;
    QRectF area = paintArea(rect);
    const QRectF scaled(area.x() * zoom, area.y() * zoom, area.width() * zoom, area.height() * zoom);
    const QList<QRect> bands
        = QBandPainter::bands(scaled.toAlignedRect() & QRect(QPoint(0, 0), pixmap.size()), threads);
    if (bands.size() < 2)
        return false;
    QList<ShownObject> shown;
    for (IGraphicBase *g : std::as_const(m_listGraphics)) {
        if (!isShownIn(g, area))
            continue;
        if (!drawsFromAnyThread(g))
            return false;
        shown.append({g, g->getRotateBound()});
    }
    if (shown.size() < MinBandObjects)
        return false;

    QImage image = QBandPainter::takeImage(pixmap);
    {
        // The background keeps a pixmap of its own: on this thread, before the bands.
        QPainter painter(&image);
        painter.setClipRect(scaled);
        m_bg.drawPageBg(&painter, &area, zoom, bgRefresh);
    }
    // What antialiasing and the whole-unit rounding of the bounds may add around an object.
    const qreal margin = 3.0 + 2.0 / zoom;
    QBandPainter::paint(image, bands, threads, [&](QPainter *painter, const QRect &band) {
        // The clip and the area the objects get are the ones a paint on one thread gives them,
        // so that the clips they build are the same; the device holds the pixels to the band,
        // and the pens leave out the pieces that cannot reach it.
        painter->setClipRect(scaled);
        painter->scale(zoom, zoom);
        const qreal top = band.top() / zoom - margin;
        const qreal bottom = (band.bottom() + 1) / zoom + margin;
        for (const ShownObject &object : std::as_const(shown)) {
            if (object.bound.bottom() + margin < top || object.bound.top() - margin > bottom)
                continue;
            QRectF clip = area;
            object.graphic->draw(painter, &clip, true);
        }
    });
    QBandPainter::giveBack(pixmap, std::move(image));
    return true;
}
