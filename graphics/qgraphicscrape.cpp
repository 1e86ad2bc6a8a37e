/*
 * Paints a textured cover with scraped outlines cut out of it, and lets clicks through where it
 * has been scraped. Outlines arrive through invoke() or read(), relative to the cover's corner, so
 * moving the cover needs no change to them. draw() keeps the result in an image that updateImage()
 * extends by the outlines added since, while replay() paints from the outlines directly. Appending
 * an outline needs no further step, but code that replaces the list must also set m_nImageOutlines
 * to -1, or the old holes stay visible.
 */
#include "qgraphicscrape.h"

#include "ipelanor.h"
#include "iwbobject.h"
#include "qreplayparam.h"
#include "safenumbers.h"
#include "tagioparam.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QtDebug>

#include <cmath>

// The tile lives in this library's own resource file: register it before the first look-up.
static void initFillsResources()
{
    // The macro declares an external function, so it has to be expanded outside any namespace;
    // inside the anonymous one below it would not link.
    Q_INIT_RESOURCE(fills);
}

namespace {

// The cover image is made at the cover's size, but no larger than this on either side: a cover
// from a damaged page may claim any size, and the image is stretched into the rectangle anyway.
constexpr int MaxImageSide = 4096;

IWBObject *scrapeElementOf(tagIoParam *io)
{
    return io ? static_cast<IWBObject *>(io->pNode) : nullptr;
}

// The closed outline through the points, odd-even filled.
QPainterPath outlinePath(const QList<QPointF> &points, QPointF offset)
{
    // The list must not be empty, because first() is read unchecked. With the odd-even rule, a
    // part that one outline encloses twice is not cut out.
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.moveTo(points.first() + offset);
    for (const QPointF &p : points)
        path.lineTo(p + offset);
    path.closeSubpath();
    return path;
}

// Position and size are rounded separately, so the far edge can be off by a unit: left 0.4 and
// width 10.4 give 0 to 10, although the edge lies at 10.8. replay() adds a margin afterwards.
QRect wholePixels(const QRectF &r)
{
    return QRect(SafeNumbers::roundToInt(r.left()), SafeNumbers::roundToInt(r.top()),
        SafeNumbers::roundToInt(r.width()), SafeNumbers::roundToInt(r.height()));
}

} // namespace

QGraphicScrape::QGraphicScrape()
{
    m_nCanModifyItems = 128;
}

QGraphicScrape::~QGraphicScrape()
{
    delete m_pImage;
}

// The creating command hands over the engine's scratch-off brush (grey and light grey). The
// cover paints with its own texture, not with those colours, and the brush holds no size; the
// cover keeps its own width of 2 and its opaque colour, which replay needs to cut the scraped
// outlines out.
bool QGraphicScrape::init(QGParam &)
{
    m_fWidth = 2.0f;
    m_color = QColor(Qt::yellow);
    return true;
}

void QGraphicScrape::release()
{
    m_listOutlines.clear();
    delete m_pImage;
    // The destructor deletes the image again, so the pointer must be null by then. The object is
    // gone after this call and must have been created with new.
    m_pImage = nullptr;
    delete this;
}

QString QGraphicScrape::getGraphicType() const
{
    return QStringLiteral("scrape-area");
}

QString QGraphicScrape::getGraphicSubType() const
{
    return QStringLiteral("scrape-area");
}

IGraphicBase *QGraphicScrape::clone()
{
    // The image is not handed to the copy, since both destructors would delete it. The copy starts
    // with m_nImageOutlines at -1 and builds its own at its first draw.
    auto *copy = new QGraphicScrape;
    cloneBase(copy);
    copy->m_fWidth = m_fWidth;
    copy->m_color = m_color;
    copy->m_listOutlines = m_listOutlines;
    return copy;
}

void QGraphicScrape::mousePress(QPointF point)
{
    m_pointPrev[0] = point;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    m_rectGraphic = QRectF(0, 0, 0, 0);
}

void QGraphicScrape::mouseMove(QPointF point)
{
    // The update area takes in the rectangle before and after the move, so a shrinking drag also
    // repaints what it uncovers: going from 100 x 50 back to 20 x 20 still leaves 100 x 50 here.
    m_rectUpdate = m_rectUpdate.united(m_rectGraphic);
    m_rectGraphic = QRectF(m_pointPrev[0], point).normalized();
    m_rectUpdate = m_rectUpdate.united(m_rectGraphic);
}

void QGraphicScrape::mouseRelease(QPointF point)
{
    mouseMove(point);
    // Too small to be meant: the creating command drops an empty cover.
    if (m_rectGraphic.width() < 10 && m_rectGraphic.height() < 10)
        m_rectGraphic = QRectF(0, 0, 0, 0);
}

// Returns the previous width as a whole number, or -1 for a property the cover does not have.
int QGraphicScrape::modifyGraphicProp(const QString &name, int value)
{
    if (name == QLatin1String("stroke-width")) {
        const int old = SafeNumbers::toInt(m_fWidth);
        m_fWidth = float(value);
        return old;
    }
    return -1;
}

void QGraphicScrape::setPenWidth(float width)
{
    m_fWidth = width;
}

float QGraphicScrape::getPenWidth()
{
    return m_fWidth;
}

QColor QGraphicScrape::getPenColor()
{
    return QColor(Qt::black);
}

QRectF QGraphicScrape::getRotateBound()
{
    // clipArea() and replay() take their area from here, so both include this rim of 2 units.
    return QGraphicBase::getRotateBound().adjusted(-2, -2, 2, 2);
}

void QGraphicScrape::drawLastModify(QPixmap &page, QPixmap &back, QRectF *, float zoom)
{
    // Written as a negated comparison so that a NaN size also returns here.
    if (!(m_rectGraphic.width() > 0 && m_rectGraphic.height() > 0))
        return;
    QPainter painter(&page);
    // Source mode replaces the page pixels outright, transparent ones included, so nothing of the
    // previous preview shows through. The background is pasted before scale(), as it must not be
    // zoomed.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, back);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.scale(zoom, zoom);
    painter.setOpacity(0.5);
    painter.fillRect(m_rectGraphic, QBrush(texture()));
}

QRectF QGraphicScrape::clipArea(const QRectF &clip)
{
    // The clip grows by s to the left and top and by 2s to the right and bottom. At scale 2, a
    // clip from 10 to 30 becomes 8 to 34.
    const qreal s = qMax<qreal>(1, qMax(m_sizeScale.width(), m_sizeScale.height()));
    const QRectF grown(clip.left() - s, clip.top() - s, clip.width() + 3 * s, clip.height() + 3 * s);
    return grown & getRotateBound();
}

void QGraphicScrape::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const bool clipped = clip && !m_bReplayMode;
    QRectF area;
    if (clipped) {
        area = clipArea(*clip);
        uniteClipRect(painter, area);
    }
    setGraphicsTransform(painter);

    // The image is made once, from the first usable size: 6000 x 300 gives 4096 x 300. After a
    // resize it is kept, and drawImage() stretches it into the new rectangle.
    if (!m_pImage) {
        const int w = SafeNumbers::roundToInt(m_rectGraphic.width());
        const int h = SafeNumbers::roundToInt(m_rectGraphic.height());
        if (w > 0 && h > 0)
            m_pImage = new QImage(qMin(w, MaxImageSide), qMin(h, MaxImageSide), QImage::Format_ARGB32_Premultiplied);
    }
    if (m_pImage && !m_pImage->isNull() && m_rectGraphic.width() > 0 && m_rectGraphic.height() > 0) {
        updateImage(antialias);
        painter->drawImage(m_rectGraphic, *m_pImage);
    }
    painter->restore();
    // restore() has dropped the clip, so it is set again for what the base class draws.
    if (clipped)
        uniteClipRect(painter, area);
    QGraphicBase::draw(painter, clip, antialias);
}

void QGraphicScrape::updateImage(bool antialias)
{
    const QSizeF size = m_rectGraphic.size();
    // Exact: a cover resized by a fraction of a unit scales its outlines differently.
    const bool sameCover = m_nImageOutlines >= 0 && m_nImageOutlines <= m_listOutlines.size()
        && size.width() == m_imageCoverSize.width() && size.height() == m_imageCoverSize.height()
        && antialias == m_bImageAntialias;
    // With 3 of 5 outlines already cut, only the last two are drawn. A new size, another antialias
    // setting or a replaced list starts from 0 on fresh texture, because a hole once cut cannot be
    // closed by drawing fewer outlines.
    const qsizetype from = sameCover ? m_nImageOutlines : 0;
    if (sameCover && from == m_listOutlines.size())
        return;
    QPainter cover(m_pImage);
    if (!sameCover)
        cover.fillRect(m_pImage->rect(), QBrush(texture()));
    // In this mode the source's opacity removes what is there, so red serves only as an opaque
    // colour and never shows.
    cover.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    cover.setPen(QPen(Qt::red, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    cover.setBrush(Qt::red);
    if (antialias)
        cover.setRenderHint(QPainter::Antialiasing, true);
    // Outlines are in cover units and the image may be smaller: for a cover 8192 wide in an image
    // of 4096, x 1000 lands at 500. The caller has made sure that neither side is zero.
    cover.scale(m_pImage->width() / size.width(), m_pImage->height() / size.height());
    for (qsizetype i = from; i < m_listOutlines.size(); ++i)
        if (m_listOutlines.at(i).size() >= 2)
            cover.drawPath(outlinePath(m_listOutlines.at(i), QPointF()));
    cover.end();
    // These three values describe the finished image, and the next call compares against them to
    // decide what is left to draw.
    m_nImageOutlines = m_listOutlines.size();
    m_imageCoverSize = size;
    m_bImageAntialias = antialias;
}

int QGraphicScrape::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    if (link != 0)
        return link;
    // An unlocked cover is still being placed: clicks go through it.
    if (!m_bLock)
        return 0;
    // The rectangle and the outlines are in the cover's own frame, so the click is converted
    // before either is tested.
    const QPointF q = LP2GP(point);
    if (!m_rectGraphic.contains(q))
        return 0;
    const QPointF offset = m_rectGraphic.topLeft();
    const qreal w = m_fWidth;
    for (const QList<QPointF> &outline : std::as_const(m_listOutlines)) {
        if (outline.isEmpty())
            continue;
        bool scraped;
        // A single point has no area, so a square of the cover's width stands for it. Point (10.4,
        // 5) on a cover at (100, 50) with width 2 is centred at x 110 and reaches from 109 to 111.
        if (outline.size() == 1) {
            const QPointF p = outline.first() + offset;
            const QPointF c(SafeNumbers::roundToInt(p.x()), SafeNumbers::roundToInt(p.y()));
            scraped = QRectF(c.x() - w / 2, c.y() - w / 2, w, w).contains(q);
        } else {
            const QPainterPath path = outlinePath(outline, offset);
            // The band makes a click within 1 unit of the outline's edge count as scraped too.
            QPainterPathStroker band;
            band.setWidth(2);
            scraped = path.contains(q) || band.createStroke(path).contains(q);
        }
        // A click on a scraped spot reaches what lies under the hole.
        if (scraped)
            return 0;
    }
    return bodyHitCode();
}

int QGraphicScrape::invoke(unsigned int id, void *data, unsigned int param)
{
    switch (id) {
    case 86: {
        auto *outlines = static_cast<QList<QList<QPointF>> *>(data);
        // An empty cover returns 0 and leaves the caller's list as it was, without clearing it.
        if (!outlines || m_listOutlines.isEmpty())
            return 0;
        *outlines = m_listOutlines;
        return int(outlines->size());
    }
    case 87:
        m_listOutlines.clear();
        // Without this, a new list of the same length would pass for already drawn. Null data just
        // clears the outlines, which restores the full cover.
        m_nImageOutlines = -1;
        if (const auto *outlines = static_cast<const QList<QList<QPointF>> *>(data))
            for (const QList<QPointF> &outline : *outlines)
                if (!outline.isEmpty())
                    m_listOutlines.append(outline);
        return int(m_listOutlines.size());
    case 112: {
        // Here data is an array of param page points forming one outline. The result is the new
        // number of outlines, or -1 if it was refused.
        const auto *points = static_cast<const QPointF *>(data);
        if (!points || param < 1)
            return -1;
        // A band is stored when one of its corners lies on the cover; a band that only crosses
        // it scrapes nothing.
        const QPointF offset = m_rectGraphic.topLeft();
        // Collected apart from the member list, so that a bad point halfway leaves the stored
        // outlines unchanged.
        QList<QPointF> outline;
        bool inside = false;
        for (unsigned int i = 0; i < param; ++i) {
            const QPointF q = LP2GP(points[i]);
            if (!SafeNumbers::isSane(q.x()) || !SafeNumbers::isSane(q.y()))
                return -1;
            inside = inside || m_rectGraphic.contains(q);
            // Point (130, 70) on a cover at (100, 50) is stored as (30, 20).
            outline.append(q - offset);
        }
        if (!inside)
            return -1;
        // m_nImageOutlines is left alone on purpose: updateImage() then cuts just this outline
        // into the existing image.
        m_listOutlines.append(outline);
        return int(m_listOutlines.size());
    }
    default:
        return QGraphicBase::invoke(id, data, param);
    }
}

void QGraphicScrape::replay(QPainter *painter, QReplayParam *replay)
{
    if (!painter || !replay || replay->isStop())
        return;
    // Straight onto the replay picture; the cover image belongs to the GUI thread's draws.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    setGraphicsTransform(painter);
    // Starts the tile at the cover's corner, as in the cover image; otherwise the pattern would
    // depend on where the cover lies.
    painter->setBrushOrigin(m_rectGraphic.topLeft());
    painter->fillRect(m_rectGraphic, QBrush(texture()));
    const QPen pen(m_color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(m_color);
    // Set after the texture is painted, since from here on drawing removes pixels. Only the
    // opacity of m_color matters.
    painter->setCompositionMode(QPainter::CompositionMode_DestinationOut);
    const QPointF offset = m_rectGraphic.topLeft();
    for (const QList<QPointF> &outline : std::as_const(m_listOutlines)) {
        if (outline.size() < 2)
            continue;
        const QPainterPath path = outlinePath(outline, offset);
        painter->fillPath(path, QBrush(m_color));
        QPainterPathStroker edge;
        edge.setWidth(2);
        painter->strokePath(edge.createStroke(path), pen);
    }
    painter->restore();

    // The cover shows at once and then stays for half a second, whatever the replay's pace.
    const QRect area = wholePixels(getRotateBound());
    IPelanor *engine = replay->getPelanor();
    // Without an engine the area stays in page coordinates. The repaint is requested before the
    // delay, so the cover is visible during the wait.
    QRect view = engine ? engine->rectFromDrawPageToView(area) : area;
    view.adjust(-5, -5, 5, 5);
    requestReplayRepaint(replay, view);
    replay->delay(500);
}

bool QGraphicScrape::save(tagIoParam *io)
{
    if (!QGraphicBase::save(io))
        return false;
    IWBObject *element = scrapeElementOf(io);
    element->setStrokeWidth(m_fWidth);
    // Outlines are written relative to the cover's corner, just as they are kept, and read() takes
    // them back without converting.
    for (QList<QPointF> &outline : m_listOutlines)
        element->setPoints(outline, true);
    return true;
}

bool QGraphicScrape::read(tagIoParam *io)
{
    if (!QGraphicBase::read(io))
        return false;
    IWBObject *element = scrapeElementOf(io);
    // Starts from the current width, which stays if the element has none. A damaged width is only
    // reset, while a damaged outline refuses the whole cover.
    float width = m_fWidth;
    if (element->getStrokeWidth(width)) {
        if (SafeNumbers::isSane(width) && width >= 0) {
            m_fWidth = width;
        } else {
            qWarning("QGraphicScrape::read: damaged width in cover %d, reset to 2", m_nGraphicID);
            m_fWidth = 2.0f;
        }
    }
    m_listOutlines.clear();
    // The list is being replaced, so an image drawn earlier no longer matches it.
    m_nImageOutlines = -1;
    const int count = element->getPolygonCount();
    for (int i = 0; i < count; ++i) {
        QList<QPointF> points;
        if (!element->getPolygonPoints(i, points) || points.isEmpty())
            continue;
        for (const QPointF &p : std::as_const(points)) {
            if (!SafeNumbers::isSane(p.x()) || !SafeNumbers::isSane(p.y())) {
                qWarning("QGraphicScrape::read: damaged outline in cover %d", m_nGraphicID);
                // Drops the outlines accepted so far, so a refused cover does not keep half of its
                // list.
                m_listOutlines.clear();
                return false;
            }
        }
        m_listOutlines.append(points);
    }
    return true;
}

QImage QGraphicScrape::texture()
{
    // A local static is initialized once even if the GUI and a replay thread arrive together.
    // Callers get a shallow copy that shares the pixels.
    static const QImage tile = [] {
        initFillsResources();
        return resourceImage(QStringLiteral(":/ScrapeArea.png"));
    }();
    return tile;
}
