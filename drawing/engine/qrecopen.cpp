/*
 * Draws freehand strokes onto the engine's page image and feeds their points to a recogniser
 * obtained from a library. A press saves the image and opens a points list, moves extend the list
 * and the ink, and the release hands the list over and starts the timer. A new press stops that
 * timer, so several strokes can be gathered before it fires and the engine's morvishd() is called.
 * initRecoPen() has to succeed before the first press, since without a recogniser there is no
 * points list and no ink is drawn.
 */
#include "qrecopen.h"

#include "imorvish.h"
#include "ipointslist.h"
#include "qmodulelibrary.h"
#include "qpelanor.h"
#include "safenumbers.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdint>

QRecoPen::QRecoPen() : m_pTimer(new QTimer)
{
    connect(m_pTimer, &QTimer::timeout, this, &QRecoPen::slotDesignShape);
    m_shapeProp.pen.fWidth = 2.0f;
    m_shapeProp.pen.color = QColor(0, 0, 0, 255);
    m_shapeProp.pen.nPenStyle = Qt::SolidLine;
    m_shapeProp.brush.bFill = false;
    m_shapeProp.brush.fillColor = Qt::transparent;
}

// release() sets both pointers to null after giving the objects back, so nothing is released twice
// when it ran first.
QRecoPen::~QRecoPen()
{
    if (m_pPointsList)
        m_pPointsList->release();
    if (m_pMorvish)
        m_pMorvish->release();
    delete m_pTimer;
}

bool QRecoPen::isWaiting() const
{
    return m_pTimer->isActive();
}

bool QRecoPen::initRecoPen()
{
    using Entry = IMorvish *(*)();
    Entry entry = nullptr;
    QString error = QStringLiteral("no recogniser library");
    if (m_hMorvishLib) {
        if (m_hMorvishLib->load())
            entry = m_hMorvishLib->entryPoint<Entry>();
        error = m_hMorvishLib->errorString();
    }
    if (!entry) {
        qWarning("in dlopen(): %s\n", qPrintable(error));
        return false;
    }
    m_pMorvish = entry();
    m_bPressed = false;
    return m_pMorvish != nullptr;
}

void QRecoPen::mousePress(QPointF point)
{
    m_bPressed = true;
    m_lastPoint = point.toPoint();
    // A press within the delay cancels the pending recognition, and the new stroke joins the
    // earlier ones.
    m_pTimer->stop();
    m_points = {m_lastPoint};
    m_grid.clear();
    // This image already carries the ink of earlier strokes. QPixmap shares its data until one
    // copy is painted on, so later drawing leaves the saved one unchanged.
    if (m_pEngine)
        m_pixSaved = *m_pEngine->getImage();
    if (m_pMorvish) {
        // A list is still held here if the last press had no release; the pen owns it until
        // mouseRelease.
        if (m_pPointsList)
            m_pPointsList->release();
        m_pPointsList = m_pMorvish->newPointsList();
        if (m_pPointsList)
            m_pPointsList->pushPoints(m_lastPoint);
    }
}

void QRecoPen::mouseMove(QPointF point)
{
    if (!m_pEngine)
        return;
    const QPoint p = point.toPoint();
    // Small moves are skipped without updating m_lastPoint, so slow movement adds up: from (10,
    // 10), the point (12, 12) is ignored but (13, 10) is taken.
    if (std::abs(m_lastPoint.x() - p.x()) < 3 && std::abs(m_lastPoint.y() - p.y()) < 3)
        return;
    if (!m_bPressed)
        return;
    if (m_pPointsList) {
        m_pPointsList->pushPoints(p);
        m_points.append(p);
    }
    const float zoom = m_pEngine->getViewZoom();
    const float w = m_shapeProp.pen.fWidth;
    QRect r = QRect(m_lastPoint, p).normalized();
    r.adjust(-SafeNumbers::toInt(w), -SafeNumbers::toInt(w), SafeNumbers::toInt(2 * w), SafeNumbers::toInt(2 * w));

    QPixmap *image = m_pEngine->getImage();
    if (m_pPointsList && m_points.size() > 1 && !image->isNull()) {
        // The stroke on the image is the whole stroke laid over the image as it was at the press.
        // Lengthened by one segment it differs from before only within reach of that segment (the
        // old end's cap becomes a join there): that area is restored and what of the stroke
        // reaches it is drawn again, clipped to it.
        const QPoint from = m_points.at(m_points.size() - 2);
        // In image pixels: a pen width of 2 at zoom 1.5 gives (2 + 2) * 1.5 + 2 = 8.
        const double margin = (double(SafeNumbers::toInt(w)) + 2.0) * zoom + 2.0;
        const QRectF seg = QRectF(QPointF(from), QPointF(p)).normalized();
        const QRect area = QRectF(seg.x() * zoom - margin, seg.y() * zoom - margin, seg.width() * zoom + 2 * margin,
                               seg.height() * zoom + 2 * margin)
                               .toAlignedRect()
            & image->rect();
        QPainterPath path;
        const QPen pen(m_shapeProp.pen.color, SafeNumbers::toInt(w), Qt::PenStyle(m_shapeProp.pen.nPenStyle),
            Qt::RoundCap, Qt::RoundJoin);
        // The zoom test guards the divisions that turn the area back into page units. The search
        // reach covers half the pen width plus some slack, so segments lying outside the area
        // whose ink enters it are drawn too; with width 2 at zoom 1 it is 5.
        if (pen.style() == Qt::SolidLine && zoom > 0) {
            m_grid.follow(m_points);
            const QRectF pageArea(area.x() / zoom, area.y() / zoom, area.width() / zoom, area.height() / zoom);
            SegmentGrid<QPoint>::addSegments(path, m_points, m_grid.near(m_points, pageArea, w / 2 + 2 + 2 / zoom));
        } else {
            // A dash pattern runs on from the stroke's start: the whole path keeps it in place.
            path.moveTo(m_points.first());
            for (int i = 1; i < m_points.size(); ++i)
                path.lineTo(m_points.at(i));
        }
        QPainter painter(image);
        painter.setClipRect(area);
        // Source mode replaces pixels instead of blending, so the old ink goes even where the
        // saved image is transparent. The restore must come before scale(), because the area is in
        // image pixels while the path is in page coordinates.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(area, m_pixSaved, area);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(zoom, zoom);
        painter.setPen(pen);
        painter.drawPath(path);
    } else if (!m_pixSaved.isNull()) {
        *image = m_pixSaved;
    }

    QRect view = m_pEngine->rectFromDrawPageToView(r);
    if (m_pParentWidget) {
        view.adjust(-200, -200, 400, 400);
        m_pParentWidget->update(view);
    }
    m_lastPoint = p;
}

void QRecoPen::mouseRelease(QPointF)
{
    // Without this check a stray release would start the timer with no stroke behind it.
    if (!m_bPressed)
        return;
    if (m_pMorvish && m_pPointsList) {
        // A single point makes no stroke, so its list is released instead of being handed over.
        // Either way the pen gives up its pointer afterwards.
        if (m_pPointsList->getCount() > 1)
            m_pMorvish->addPointsList(m_pPointsList);
        else
            m_pPointsList->release();
    }
    m_pPointsList = nullptr;
    // Starting the timer again restarts the full delay, so the wait counts from the last release.
    m_pTimer->start(m_nDelay);
    m_bPressed = false;
}

void QRecoPen::recognise()
{
    if (m_pMorvish)
        m_pMorvish->recognise();
}

int QRecoPen::getRecoShapeType() const
{
    return m_pMorvish ? m_pMorvish->getRecoShapeType() : 0;
}

int QRecoPen::getRecoShapePointCount() const
{
    return m_pMorvish ? m_pMorvish->getRecoShapePointCount() : 0;
}

int QRecoPen::getRecoPolyonCount() const
{
    return m_pMorvish ? m_pMorvish->getRecoPolyonCount() : 0;
}

// Without a recogniser only count is set, to 0; angle and bound keep the caller's values, so count
// has to be checked first.
void QRecoPen::getShapePoint(QPoint *points, int &count, float &angle, bool unrotated, QRect *bound) const
{
    if (m_pMorvish)
        m_pMorvish->getShapePoint(points, count, angle, unrotated, bound);
    else
        count = 0;
}

void QRecoPen::getRecoPolyonData(int index, QList<QPoint> &points, bool &closed) const
{
    if (m_pMorvish)
        m_pMorvish->getRecoPolyonData(index, points, closed);
    else
        points.clear();
}

void QRecoPen::restoreRecognise()
{
    if (m_pMorvish)
        m_pMorvish->restoreRecognise();
}

// Grows a bounding box point by point, starting from a null rect. QRect's right and bottom edges
// are inclusive: (5, 5) followed by (8, 6) gives a width of 4 and a height of 2.
QRect QRecoPen::unitPointToRect(QRect rect, QPoint point)
{
    if (rect.isNull())
        return QRect(point, QSize(1, 1));
    rect.setLeft(qMin(rect.left(), point.x()));
    rect.setTop(qMin(rect.top(), point.y()));
    rect.setRight(qMax(rect.right(), point.x()));
    rect.setBottom(qMax(rect.bottom(), point.y()));
    return rect;
}

// Returns the angle at b in degrees by the law of cosines; ab, bc and ac are squared lengths. For
// (1, 0), (0, 0), (0, 1) they are 1, 1 and 2, so the cosine is 0 and the angle 90. Both a and c
// must differ from b, or the division is 0 by 0.
float QRecoPen::calcAngle(QPoint a, QPoint b, QPoint c)
{
    const double ab = double(a.x() - b.x()) * (a.x() - b.x()) + double(a.y() - b.y()) * (a.y() - b.y());
    const double bc = double(b.x() - c.x()) * (b.x() - c.x()) + double(b.y() - c.y()) * (b.y() - c.y());
    // Recognised corners lie on the page, far inside what 32 bits hold; the wrap-around keeps the
    // arithmetic defined for anything else.
    const std::uint32_t dx = std::uint32_t(a.x()) - std::uint32_t(c.x());
    const std::uint32_t dy = std::uint32_t(a.y()) - std::uint32_t(c.y());
    const std::int32_t ac = std::int32_t(dx * dx + dy * dy);
    return float(std::acos((ab + bc - ac) / (2 * std::sqrt(ab * bc))) * 180.0 / 3.1415927);
}

void QRecoPen::release()
{
    if (m_pPointsList) {
        m_pPointsList->release();
        m_pPointsList = nullptr;
    }
    if (m_pMorvish) {
        m_pMorvish->release();
        m_pMorvish = nullptr;
    }
    // Stopping the timer and clearing the engine keep the pen inert until it is deleted: mouseMove
    // returns at once and the timer slot has no engine to call.
    m_pTimer->stop();
    m_pEngine = nullptr;
    m_pParentWidget = nullptr;
    m_bPressed = false;
    // The pen may be inside its own timer slot here.
    deleteLater();
}

void QRecoPen::slotDesignShape()
{
    // The timer is a repeating one, so it is stopped here to fire once per pause.
    m_pTimer->stop();
    m_bPressed = false;
    // The engine releases the pen: nothing of it is touched after this call.
    if (QPelanor *engine = m_pEngine)
        engine->morvishd();
}
