// The page image painted on several threads, in bands.
#include "qbandpainter.h"
#include "qfrontpage.h"
#include "qpagetopic.h"

#include "igraphicbase.h"

#include <QMutex>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// A group's members, not handed over.
constexpr unsigned int RequestGroupMembers = 103;

// Fewer objects than this paint faster on one thread than the threads take to start.
constexpr int MinBandObjects = 8;

enum class BandDrawing {
    // draw() only reads the object: several bands may draw it at once.
    AnyThread,
    // draw() sets up something of the object's own (a picture read on first use, a faint fill
    // raised), cheaply and no fonts or text layouts: one band at a time. The highlighter too,
    // whose drawing may keep state of its own for its see-through strokes.
    OneBandAtATime,
    // Text, whose layouts belong to the thread that made them, and texture strokes, which read
    // their texture file at every draw: drawn on the calling thread into one band after the
    // other, between the bands' parallel stages.
    CallingThread,
    // Turned filled rectangles, and the short lines of a turned fill: the raster engine draws
    // them as wide lines that it first cuts to the clip, so that their edge pixels depend on
    // where the clip ends. Drawn once, on the calling thread, by a painter over the whole image
    // whose clip is the one a paint on one thread has, between the bands' parallel stages.
    WholeImage,
    // Labels, covers that do not land on whole pixels, unknown kinds and groups holding any of
    // them: the page paints on one thread.
    OneThreadOnly
};

// Group members nested deeper than this keep the page on one thread (a page read from a file
// holds no deeper ones).
constexpr int MaxGroupDepth = 64;

// `objects` grows by the objects drawn: one, or a group's members. `turned`: a group around the
// object turns it.
BandDrawing bandDrawingOf(IGraphicBase *graphic, int &objects, int depth = 0, bool turned = false)
{
    static const QStringList anyThread {
        QStringLiteral("normalpen"), QStringLiteral("flatpen"), QStringLiteral("brushpen"), QStringLiteral("Flood")};
    static const QStringList oneAtATime {QStringLiteral("rectangle"), QStringLiteral("ellipse"),
        QStringLiteral("circle"), QStringLiteral("diamond"), QStringLiteral("hexagon"), QStringLiteral("parallelogram"),
        QStringLiteral("polygon"), QStringLiteral("trapezia"), QStringLiteral("triangle"), QStringLiteral("pie"),
        QStringLiteral("image"), QStringLiteral("sigil"), QStringLiteral("transpen")};
    const QString kind = graphic->getGraphicSubType();
    if (kind != QLatin1String("group"))
        ++objects;
    turned = turned || graphic->getRotateAngle() != 0.0f;
    // A turned picture's edge pixels come out of a rasterizer that steps from the top of the
    // clip, so that a band would give some of them other values than one paint does.
    if (turned && (kind == QLatin1String("image") || kind == QLatin1String("sigil")))
        return BandDrawing::OneThreadOnly;
    static const QStringList rectanglesWhenTurned {QStringLiteral("rectangle"), QStringLiteral("polygon"),
        QStringLiteral("parallelogram"), QStringLiteral("trapezia"), QStringLiteral("Flood"), QStringLiteral("text")};
    if (turned && rectanglesWhenTurned.contains(kind))
        return BandDrawing::WholeImage;
    if (anyThread.contains(kind))
        return BandDrawing::AnyThread;
    if (oneAtATime.contains(kind))
        return BandDrawing::OneBandAtATime;
    if (kind == QLatin1String("text") || kind == QLatin1String("Texturepen"))
        return BandDrawing::CallingThread;
    if (kind == QLatin1String("group") && depth < MaxGroupDepth) {
        // A group draws its members in its own frame, between a save and a restore of the
        // painter, and nothing of its own but a link flag: it draws as its most demanding member.
        QList<IGraphicBase *> members;
        graphic->invoke(RequestGroupMembers, &members, 0);
        BandDrawing drawing = BandDrawing::AnyThread;
        for (IGraphicBase *member : std::as_const(members)) {
            drawing = qMax(
                drawing, member ? bandDrawingOf(member, objects, depth + 1, turned) : BandDrawing::OneThreadOnly);
            if (drawing == BandDrawing::OneThreadOnly)
                break;
        }
        return drawing;
    }
    return BandDrawing::OneThreadOnly;
}

// Kinds that draw a picture, scaled to their bound, and keep the clip they widened for its
// edges after their draw: every band draws them, so that the clip of the objects after them is
// the same in every band.
bool isPicture(IGraphicBase *graphic)
{
    const QString kind = graphic->getGraphicSubType();
    return kind == QLatin1String("image") || kind == QLatin1String("sigil") || kind == QLatin1String("scrape-area");
}

// A scratch-off cover whose image lands on whole device pixels: unscaled, unturned and
// unmirrored, on whole page units, at a whole zoom. A picture drawn scaled is sampled from where
// the clip starts, so that a band would pick other texture pixels than one paint does.
bool isWholePixelCover(IGraphicBase *graphic, float zoom)
{
    if (graphic->getGraphicSubType() != QLatin1String("scrape-area") || zoom != std::floor(zoom))
        return false;
    const QSizeF scale = graphic->getScaleRate();
    if (scale.width() != 1.0 || scale.height() != 1.0 || graphic->getRotateAngle() != 0.0f || graphic->isHFlip()
        || graphic->isVFlip())
        return false;
    const QRectF r = graphic->getGraphicBound();
    const auto whole = [](qreal v) { return v == std::round(v); };
    return whole(r.x()) && whole(r.y()) && whole(r.width()) && whole(r.height()) && r.width() <= 4096
        && r.height() <= 4096;
}

// Whether the object draws on another thread as on the GUI thread: the kinds that bands draw on
// their threads (a turned one too, which keeps a page on one thread only for where its edge
// pixels fall), and groups of them. Text and texture strokes stay on the GUI thread.
bool drawnOffThread(IGraphicBase *graphic, int depth = 0)
{
    static const QStringList kinds {QStringLiteral("normalpen"), QStringLiteral("flatpen"), QStringLiteral("brushpen"),
        QStringLiteral("Flood"), QStringLiteral("rectangle"), QStringLiteral("ellipse"), QStringLiteral("circle"),
        QStringLiteral("diamond"), QStringLiteral("hexagon"), QStringLiteral("parallelogram"),
        QStringLiteral("polygon"), QStringLiteral("trapezia"), QStringLiteral("triangle"), QStringLiteral("pie"),
        QStringLiteral("image"), QStringLiteral("sigil"), QStringLiteral("transpen"), QStringLiteral("scrape-area")};
    if (!graphic)
        return false;
    const QString kind = graphic->getGraphicSubType();
    if (kinds.contains(kind))
        return true;
    if (kind != QLatin1String("group") || depth >= MaxGroupDepth)
        return false;
    QList<IGraphicBase *> members;
    graphic->invoke(RequestGroupMembers, &members, 0);
    return std::all_of(
        members.cbegin(), members.cend(), [depth](IGraphicBase *member) { return drawnOffThread(member, depth + 1); });
}

struct ShownObject
{
    IGraphicBase *graphic;
    QRectF bound;
    BandDrawing drawing;
};

} // namespace

bool QFrontPage::drawsOffThread() const
{
    const auto offThread = [](IGraphicBase *g) { return drawnOffThread(g); };
    return std::all_of(m_listGraphics.cbegin(), m_listGraphics.cend(), offThread)
        && (!m_pTopic || std::all_of(m_pTopic->graphics().cbegin(), m_pTopic->graphics().cend(), offThread));
}

bool QFrontPage::drawTopGraphics(QPixmap &pixmap, float zoom, QRectF *rect, int count)
{
    const qsizetype first = m_listGraphics.size() - count;
    if (pixmap.isNull() || count <= 0 || first < 0 || !(zoom > 0))
        return false;
    // What the image already holds must have left the painter as it found it: pictures, covers
    // and texture strokes keep the clip they widened for their edges, and the objects after
    // them would be drawn within it.
    const QRectF area = paintArea(rect);
    QList<IGraphicBase *> below = m_listGraphics.mid(0, first);
    if (m_pTopic)
        below += m_pTopic->graphics();
    for (IGraphicBase *g : std::as_const(below))
        if (isShownIn(g, area) && (isPicture(g) || g->getGraphicSubType() == QLatin1String("Texturepen")))
            return false;
    if (!paintInBands(pixmap, zoom, rect, false, first)) {
        QPainter painter(&pixmap);
        paint(&painter, rect, false, zoom, false, first);
    }
    return true;
}

bool QFrontPage::paintInBands(QPixmap &pixmap, float zoom, QRectF *rect, bool bgRefresh, qsizetype first)
{
    const int threads = QBandPainter::threadCount();
    if (threads < 2 || pixmap.devicePixelRatio() != 1.0 || !(zoom > 0))
        return false;
    // A title area is drawn first, on the calling thread, into every band; what it holds must
    // draw there as on one painter.
    if (m_pTopic && first == 0) {
        int ignored = 0;
        for (IGraphicBase *g : m_pTopic->graphics()) {
            const BandDrawing drawing = bandDrawingOf(g, ignored);
            if (drawing >= BandDrawing::WholeImage || isPicture(g))
                return false;
        }
    }
    QRectF area = paintArea(rect);
    const QRectF scaled(area.x() * zoom, area.y() * zoom, area.width() * zoom, area.height() * zoom);
    QList<ShownObject> shown;
    int objects = 0;
    // What a paint on one thread may reach: a texture stroke draws a little beyond the area, and
    // a cover keeps the clip it widened for its edges, so that the objects after it do too.
    QRectF reach = scaled;
    bool clipWidened = false;
    for (IGraphicBase *g : m_listGraphics.mid(first)) {
        if (!isShownIn(g, area))
            continue;
        const QRectF bound = g->getRotateBound();
        BandDrawing drawing;
        const bool cover = isWholePixelCover(g, zoom);
        if (cover) {
            // Its image is brought up to date by the first band to draw it.
            drawing = BandDrawing::OneBandAtATime;
            ++objects;
        } else {
            drawing = bandDrawingOf(g, objects);
        }
        // The whole-image painter starts from the clip of the area; a clip an object before it
        // widened would be lost.
        if (drawing == BandDrawing::WholeImage && clipWidened)
            return false;
        if (cover || isPicture(g) || g->getGraphicSubType() == QLatin1String("Texturepen")) {
            // All widen the clip by their larger scale factor (at least a unit) to the left and
            // above, twice that to the right and below, within their bound.
            const QSizeF s = g->getScaleRate();
            const qreal m = qMax<qreal>(1, qMax(s.width(), s.height()));
            const QRectF widened = area.adjusted(-m, -m, 2 * m, 2 * m) & bound;
            reach |= QRectF(widened.x() * zoom, widened.y() * zoom, widened.width() * zoom, widened.height() * zoom);
            clipWidened = true;
        }
        if (drawing == BandDrawing::OneThreadOnly)
            return false;
        shown.append({g, bound, drawing});
    }
    if (objects < MinBandObjects)
        return false;
    // A clip edge at a fraction of a pixel may take in the pixel beyond it.
    const QList<QRect> bands = QBandPainter::bands(
        reach.toAlignedRect().adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), pixmap.size()), threads);
    if (bands.size() < 2)
        return false;

    QImage image = QBandPainter::takeImage(pixmap);
    if (first == 0) {
        // The background keeps a pixmap of its own: on this thread, before the bands.
        QPainter painter(&image);
        painter.setClipRect(scaled);
        m_bg.drawPageBg(&painter, &area, zoom, bgRefresh);
    }
    // What antialiasing and the whole-unit rounding of the bounds may add around an object.
    const qreal margin = 3.0 + 2.0 / zoom;
    const auto reaches = [&](const ShownObject &object, const QRect &band) {
        return object.bound.bottom() + margin >= band.top() / zoom - margin
            && object.bound.top() - margin <= (band.bottom() + 1) / zoom + margin;
    };
    QMutex oneAtATime;
    {
        QBandPainter::Stages stages(image, bands, threads);
        // The clip and the area the objects get are the ones a paint on one thread gives them,
        // so that the clips they build are the same; the device holds the pixels to the band,
        // and the pens leave out the pieces that cannot reach it.
        stages.inTurn([&](QPainter *painter, const QRect &) {
            painter->setClipRect(scaled);
            painter->scale(zoom, zoom);
            if (m_pTopic && first == 0) {
                QRectF clip = area;
                m_pTopic->drawTopic(painter, &clip);
            }
        });
        for (qsizetype first = 0; first < shown.size();) {
            if (shown.at(first).drawing == BandDrawing::WholeImage) {
                QPainter painter(&image);
                painter.setClipRect(scaled);
                painter.scale(zoom, zoom);
                QRectF clip = area;
                shown.at(first++).graphic->draw(&painter, &clip, true);
                continue;
            }
            if (shown.at(first).drawing == BandDrawing::CallingThread) {
                const ShownObject &object = shown.at(first++);
                stages.inTurn([&](QPainter *painter, const QRect &band) {
                    QRectF clip = area;
                    if (reaches(object, band))
                        object.graphic->draw(painter, &clip, true);
                });
                continue;
            }
            qsizetype end = first;
            while (end < shown.size() && shown.at(end).drawing < BandDrawing::CallingThread)
                ++end;
            stages.inParallel([&](QPainter *painter, const QRect &band) {
                for (qsizetype i = first; i < end; ++i) {
                    const ShownObject &object = shown.at(i);
                    if (!isPicture(object.graphic) && !reaches(object, band))
                        continue;
                    QRectF clip = area;
                    if (object.drawing == BandDrawing::OneBandAtATime) {
                        const QMutexLocker locker(&oneAtATime);
                        object.graphic->draw(painter, &clip, true);
                    } else {
                        object.graphic->draw(painter, &clip, true);
                    }
                }
            });
            first = end;
        }
    }
    QBandPainter::giveBack(pixmap, std::move(image));
    return true;
}
