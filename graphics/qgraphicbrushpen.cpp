/*
 * Builds and shows a stroke whose width follows the pointer's speed: slow movement swells it, fast
 * movement thins it. A press sets the base width, the starting width and the clock; each move then
 * gets one width from calcCurPenWidth() and stores it with the point. That working state is
 * static, so only one stroke can be in creation at a time. Drawing, replay and saving use just the
 * stored widths and never measure time again.
 */
#include "qgraphicbrushpen.h"

#include "iwbobject.h"
#include "qpenstrokes.h"
#include "qreplayparam.h"
#include "safenumbers.h"
#include "tagioparam.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

float QGraphicBrushPen::m_fOrgPenWidth = 0.0f;
float QGraphicBrushPen::m_fCurPenWidth = 0.0f;
QElapsedTimer QGraphicBrushPen::m_oTime;
QGraphicBrushPen::ElapsedSource QGraphicBrushPen::m_pfnElapsed = nullptr;

namespace {

const char BrushPenClassName[] = "QGraphicBrushPen";

// Slowness thresholds in milliseconds per page unit, by the whole part of the base width b (1 to
// 10), of which the first 2b - 1 count: the target width is 1 plus the number of them that the
// slowness reaches.
const float Thresholds[10][19] = {
    {5},
    {3, 6, 10},
    {1, 3, 6, 10, 15},
    {1, 2, 4, 8, 12, 15, 20},
    {1, 2, 3, 5, 7, 10, 15, 20, 30},
    {0.5f, 1, 2, 4, 6, 8, 12, 18, 22, 30, 40},
    {0.2f, 0.5f, 1, 2, 4, 6, 8, 10, 12, 15, 20, 30, 40},
    {0.1f, 0.3f, 0.6f, 1, 1.5f, 2, 3, 4, 6, 8, 10, 15, 20, 30, 40},
    {0.1f, 0.3f, 0.5f, 0.8f, 1, 1.2f, 1.6f, 2, 3, 4, 6, 8, 10, 15, 20, 30, 40},
    {0.1f, 0.3f, 0.5f, 0.8f, 1, 1.2f, 1.6f, 2, 2.5f, 3, 4, 5, 6, 8, 10, 15, 20, 30, 40},
};

// The target width of a base outside the table: piecewise linear in the slowness, up to the cap.
double linearTarget(double s, double cap)
{
    // For a base of 12 the cap is 24, and a slowness of 2 gives 4.8 + 4.8 = 9.6.
    if (s <= 1)
        return 0.2 * cap * s;
    if (s <= 3)
        return 0.2 * cap + s * 0.5 * 0.2 * cap;
    if (s <= 5)
        return s * 0.5 * 0.1 * cap + 0.4 * cap;
    if (s <= 15)
        return s / 10 * 0.1 * cap + 0.5 * cap;
    if (s <= 20)
        return s / 5 * 0.1 * cap + 0.6 * cap;
    if (s <= 30)
        return s / 10 * 0.15 * cap + 0.7 * cap;
    if (s <= 40)
        return s / 10 * 0.1 * cap + 0.85 * cap;
    return cap;
}

bool saneWidths(const QList<float> &widths)
{
    // A width of 0 passes, and so does an empty list.
    for (float w : widths)
        if (!SafeNumbers::isSane(w) || w < 0)
            return false;
    return true;
}

} // namespace

QGraphicBrushPen::QGraphicBrushPen()
{
    m_nCanModifyItems = 66; // colour, erasable: the width of a brush stroke never changes
}

void QGraphicBrushPen::release()
{
    m_listLines.clear();
    // The object deletes itself, so it must have been made with new, and no pointer to it may be
    // used after this call.
    delete this;
}

QString QGraphicBrushPen::getGraphicSubType() const
{
    return QStringLiteral("brushpen");
}

IGraphicBase *QGraphicBrushPen::clone()
{
    auto *copy = new QGraphicBrushPen;
    // clonePen() is handed the copy for the inherited part; the lines are this class's own and are
    // added here. The static creation state takes no part.
    clonePen(copy);
    copy->m_listLines = m_listLines;
    return copy;
}

void QGraphicBrushPen::setElapsedSource(ElapsedSource source)
{
    m_pfnElapsed = source;
}

qint64 QGraphicBrushPen::restartClock()
{
    // A source set through setElapsedSource() replaces the timer entirely. Its result is used as
    // the milliseconds since the previous point.
    if (m_pfnElapsed)
        return m_pfnElapsed();
    // Covers a move that no press came before: the clock starts now and the first interval counts
    // as 0.
    if (!m_oTime.isValid()) {
        m_oTime.start();
        return 0;
    }
    return m_oTime.restart();
}

// Restarts the clock and moves the shared current width, so it must be called exactly once per
// point. A second call for the same point would measure almost no time and step the width again.
float QGraphicBrushPen::calcCurPenWidth(QPointF p1, QPointF p2)
{
    const qint64 ms = restartClock();
    float d = float(std::hypot(p1.x() - p2.x(), p1.y() - p2.y()));
    // Two equal points would divide by zero. With this floor, 20 ms without movement count as a
    // slowness of 20000, which reaches every threshold.
    if (d < 0.001f)
        d = 0.001f;
    const float s = float(ms) / d;

    const float base = m_fOrgPenWidth;
    const float cap = 2 * base;
    const int whole = SafeNumbers::toInt(base);
    double target;
    if (whole >= 1 && whole <= 10) {
        const float *row = Thresholds[whole - 1];
        int reached = 0;
        // For a base of 3 and a slowness of 4, the thresholds 1 and 3 are reached and 6 is not, so
        // the target is 3. The limit on the count also keeps the loop out of the zeros that pad
        // the shorter rows, which would all count as reached.
        while (reached < 2 * whole - 1 && !(s < row[reached]))
            ++reached;
        target = 1 + reached;
    } else {
        target = linearTarget(s, cap);
    }

    // One unit at most per point, so the line swells and tapers smoothly.
    const double current = m_fCurPenWidth;
    // Only the direction of the target matters here: from a width of 2, a target of 6 gives 3 for
    // this point. An equal target leaves the width alone.
    if (target > current)
        target = current + 1;
    else if (target < current)
        target = current - 1;
    // The step above may overshoot the cap, so the limit comes after it. The width is whole from
    // the first move on, even where the press began with a fraction.
    target = qMin(target, double(cap));
    m_fCurPenWidth = float(SafeNumbers::toInt(target));
    return m_fCurPenWidth;
}

void QGraphicBrushPen::mousePress(QPointF point)
{
    m_fOrgPenWidth = m_fPenWidth;
    m_oTime.start();
    // The stroke begins thin and has to grow: a base of 9 starts at 3, a base of 2 starts at 2.
    m_fCurPenWidth = m_fOrgPenWidth >= 3.0f ? m_fOrgPenWidth / 3 : 2.0f;
    // Each press opens a new line, so one object can hold several.
    m_listLines.append(QList<QBrushPointF> {QBrushPointF(point, m_fCurPenWidth)});
    m_rectUpdate = QRectF(0, 0, 0, 0);
    m_pointPrev[0] = point;
}

void QGraphicBrushPen::mouseMove(QPointF point)
{
    // Must run before m_pointPrev[0] is overwritten below, since the distance is measured from it.
    const float width = calcCurPenWidth(point, m_pointPrev[0]);
    // Moves may arrive with no line open, for example after the lines were taken out through
    // invoke().
    if (m_listLines.isEmpty())
        m_listLines.append(QList<QBrushPointF>());
    m_listLines.last().append(QBrushPointF(point, width));
    const QPointF from(SafeNumbers::roundToInt(m_pointPrev[0].x()), SafeNumbers::roundToInt(m_pointPrev[0].y()));
    const QPointF to(SafeNumbers::roundToInt(point.x()), SafeNumbers::roundToInt(point.y()));
    // A point can be twice the base wide and so reaches one base width to each side; the extra 5
    // covers rounding and soft edges.
    const qreal grow = m_fPenWidth + 5.0f;
    m_rectUpdate = QRectF(from, to).normalized().adjusted(-grow, -grow, grow, grow);
    m_pointPrev[0] = point;
}

void QGraphicBrushPen::calcBound()
{
    // Half the widest possible point (twice the base) on each side, and a little more.
    m_rectGraphic = QPenStrokes::bound(m_listLines, m_fPenWidth + 2.0f);
}

int QGraphicBrushPen::modifyGraphicProp(const QString &name, int value)
{
    // Reported as not handled, without asking the base class, because the visible widths belong to
    // the points.
    if (name == QLatin1String("stroke-width"))
        return 0;
    return QGraphicPen::modifyGraphicProp(name, value);
}

// Deliberately empty: the base width has to keep matching the point widths that were derived from
// it, and the bound and hit test rely on it.
void QGraphicBrushPen::setPenWidth(float) { }

void QGraphicBrushPen::paintDot(QPainter *painter, const QBrushPointF &point) const
{
    const float w = point.width();
    // The square is centred on the point: a width of 6 at (10, 10) gives a square from (7, 7) with
    // sides of 6.
    const QRect square(SafeNumbers::toInt(float(point.x()) - w / 2), SafeNumbers::toInt(float(point.y()) - w / 2),
        SafeNumbers::toInt(w), SafeNumbers::toInt(w));
    // paintStroke() takes its pen from the painter, so the missing pen set here must not leak into
    // the next line.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_colorPen);
    painter->drawEllipse(square);
    painter->restore();
}

void QGraphicBrushPen::paintStroke(QPainter *painter, const QList<QBrushPointF> &line, const QRectF &ownArea) const
{
    // A single point has no segment and would otherwise stay invisible.
    if (line.size() == 1) {
        paintDot(painter, line.first());
        return;
    }
    // Each segment carries the width of its starting point.
    QPen pen = painter->pen();
    // The width of the last point is never used: four points give three segments, with the widths
    // of the first three.
    for (int i = 1; i < line.size(); ++i) {
        // Every segment is painted on its own, so one that cannot reach the area is left out.
        if (!ownArea.isNull()
            && !meetsArea(ownArea, QRectF(line[i - 1].pointF(), line[i].pointF()).normalized(), line[i - 1].width()))
            continue;
        pen.setWidth(SafeNumbers::toInt(line[i - 1].width()));
        painter->setPen(pen);
        painter->drawLine(line[i - 1].pointF(), line[i].pointF());
    }
}

// Paints just the newest piece onto the page image, where the earlier ones already stand. Only the
// zoom is applied, not the object's own transform.
void QGraphicBrushPen::drawLastModify(QPixmap &page, QPixmap &, QRectF *, float zoom)
{
    if (m_listLines.isEmpty() || m_listLines.last().isEmpty())
        return;
    const QList<QBrushPointF> &line = m_listLines.last();
    QPainter painter(&page);
    painter.scale(zoom, zoom);
    if (line.size() == 1) {
        paintDot(&painter, line.first());
        return;
    }
    const QBrushPointF &last = line[line.size() - 1];
    const QBrushPointF &before = line[line.size() - 2];
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Uses the width of the earlier point, as paintStroke() does, so the stroke keeps its shape
    // when the page is redrawn in full.
    painter.setPen(QPen(m_colorPen, SafeNumbers::toInt(before.width()), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(last.pointF(), before.pointF());
}

void QGraphicBrushPen::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    painter->save();
    clipAndTransform(painter, clip);
    painter->setPen(QPen(m_colorPen, SafeNumbers::toInt(m_fPenWidth), Qt::SolidLine, Qt::RoundCap));
    if (antialias)
        painter->setRenderHint(QPainter::Antialiasing, true);
    // Asked for after the clip and transform are set, since both areas are worked out from the
    // painter. A null area switches the culling off, and everything is painted.
    const QRectF area = paintableArea(painter);
    const QRectF ownArea = area.isNull() ? QRectF() : ownFrameArea(painter, area);
    for (const QList<QBrushPointF> &line : std::as_const(m_listLines)) {
        if (line.isEmpty())
            continue;
        if (!area.isNull()) {
            // Each segment is as wide as its first point.
            qreal left = line.first().x();
            qreal right = left;
            qreal top = line.first().y();
            qreal bottom = top;
            qreal widest = 0;
            for (const QBrushPointF &p : line) {
                left = qMin(left, p.x());
                right = qMax(right, p.x());
                top = qMin(top, p.y());
                bottom = qMax(bottom, p.y());
                widest = qMax(widest, qAbs(qreal(p.width())));
            }
            // Skips the whole line before any of its segments is tested; the widest point stands
            // for the pen, so no thick part is lost.
            if (!mayShow(painter, area, QRectF(QPointF(left, top), QPointF(right, bottom)), widest))
                continue;
        }
        paintStroke(painter, line, ownArea);
    }
    // The object's transform and clip are dropped before the base class draws its part, which gets
    // the same clip again.
    painter->restore();
    QGraphicBase::draw(painter, clip, antialias);
}

QList<QList<QPointF>> QGraphicBrushPen::plainLines() const
{
    QList<QList<QPointF>> lines;
    for (const QList<QBrushPointF> &line : m_listLines) {
        QList<QPointF> points;
        points.reserve(line.size());
        for (const QBrushPointF &p : line)
            points.append(p.pointF());
        lines.append(points);
    }
    return lines;
}

// A hit reported by the base class goes first. Otherwise the point is brought into the object's
// own frame once and compared with each line.
int QGraphicBrushPen::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    if (link != 0 || m_listLines.isEmpty())
        return link;
    const QPointF q = LP2GP(point);
    // The base width alone: the point widths play no part.
    const QList<QList<QPointF>> lines = plainLines();
    for (const QList<QPointF> &line : lines)
        if (QPenStrokes::hits(line, q, m_fPenWidth, m_fPenWidth + 5.0))
            return bodyHitCode();
    return 0;
}

// The id alone decides what data points to, and the casts are unchecked, so the caller must pass
// exactly that list type. For null data 81 gives -1, while 82 and 86 give 0.
int QGraphicBrushPen::invoke(unsigned int id, void *data, unsigned int param)
{
    switch (id) {
    case 81: {
        auto *points = static_cast<QList<QBrushPointF> *>(data);
        return points ? getLastLine(*points, param != 0) : -1;
    }
    case 82: {
        auto *points = static_cast<QList<QBrushPointF> *>(data);
        return points ? addLine(*points) : 0;
    }
    case 86: {
        auto *lines = static_cast<QList<QList<QBrushPointF>> *>(data);
        // With no lines the caller's list is left as it was, not cleared; the 0 is the only sign.
        if (!lines || m_listLines.isEmpty())
            return 0;
        *lines = m_listLines;
        return int(lines->size());
    }
    case 87: {
        // Null data therefore means no lines at all. The bound is not recomputed here, unlike with
        // 82.
        m_listLines.clear();
        if (const auto *lines = static_cast<const QList<QList<QBrushPointF>> *>(data))
            m_listLines = *lines;
        return int(m_listLines.size());
    }
    default:
        return QGraphicPen::invoke(id, data, param);
    }
}

void QGraphicBrushPen::replay(QPainter *painter, QReplayParam *replay)
{
    if (!painter || !replay || replay->isStop())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    setGraphicsTransform(painter);
    QPen pen(m_colorPen, SafeNumbers::toInt(m_fPenWidth), Qt::SolidLine, Qt::RoundCap);
    painter->setPen(pen);
    // Where the object shows now, moved or turned.
    const QRect area = QPenStrokes::replayArea(getRotateBound());
    for (const QList<QBrushPointF> &line : std::as_const(m_listLines)) {
        // A stop leaves the loop instead of the function, so the restore below still matches the
        // save.
        if (replay->isStop())
            break;
        if (line.isEmpty())
            continue;
        if (line.size() == 1) {
            paintDot(painter, line.first());
            continue;
        }
        for (int i = 1; i < line.size() && !replay->isStop(); ++i) {
            pen.setWidth(SafeNumbers::toInt(line[i - 1].width()));
            painter->setPen(pen);
            painter->drawLine(line[i - 1].pointF(), line[i].pointF());
            // One step per segment makes the stroke grow in drawing order; a single dot takes no
            // step of its own.
            replayStep(replay, area);
        }
    }
    painter->restore();
}

bool QGraphicBrushPen::save(tagIoParam *io)
{
    if (!QGraphicPen::save(io))
        return false;
    auto *element = static_cast<IWBObject *>(io->pNode);
    for (const QList<QBrushPointF> &line : std::as_const(m_listLines)) {
        QList<QPointF> points;
        QList<float> widths;
        // Both lists are filled side by side and have the same length, which read() requires of
        // every polyline.
        for (const QBrushPointF &p : line) {
            points.append(p.pointF());
            widths.append(p.width());
        }
        element->setPoints(points, widths, true);
    }
    return true;
}

bool QGraphicBrushPen::read(tagIoParam *io)
{
    if (!QGraphicPen::read(io))
        return false;
    auto *element = static_cast<IWBObject *>(io->pNode);
    // The base width is repaired before the bound may be computed from it below. A stored 0 is
    // kept.
    m_fPenWidth = repairedReadValue(m_fPenWidth, 1.0f, "stroke width");

    QList<QList<QBrushPointF>> lines;
    // Lines are collected apart, so a failure leaves m_listLines as it was, though the inherited
    // fields have been read by then.
    const int count = element->getPolygonCount();
    for (int i = 0; i < count; ++i) {
        QList<QPointF> points;
        QList<float> widths;
        // A polyline whose widths do not match its points cannot be drawn as it was: dropped.
        if (!element->getPolygonPoints(i, points, widths) || points.isEmpty() || points.size() != widths.size())
            continue;
        // A number out of range rejects the whole object, while a mismatch in length above costs
        // just that polyline.
        if (!QPenStrokes::isSane(points) || !saneWidths(widths)) {
            qWarning("%s: damaged point list in a stored object, object not read", BrushPenClassName);
            return false;
        }
        QList<QBrushPointF> line;
        line.reserve(points.size());
        for (int k = 0; k < points.size(); ++k)
            line.append(QBrushPointF(points[k], widths[k]));
        lines.append(line);
    }
    // Must come before completeReadBound(), which may compute the bound from these lines.
    m_listLines = lines;
    completeReadBound();
    return true;
}

int QGraphicBrushPen::addLine(QList<QBrushPointF> &points)
{
    // Stores a copy, so the caller keeps its list. With getLastLine() this lets a line be taken
    // out and put back.
    m_listLines.append(points);
    calcBound();
    return 0;
}

int QGraphicBrushPen::getLastLine(QList<QBrushPointF> &out, bool remove)
{
    if (m_listLines.isEmpty())
        return -1;
    // Appends to what the list already holds, so a caller wanting this line alone passes an empty
    // one.
    out.append(m_listLines.last());
    if (remove) {
        m_listLines.removeLast();
        // The bound shrinks with the removed line; if it was the only one, the bound is computed
        // from an empty list.
        calcBound();
    }
    return 0;
}
