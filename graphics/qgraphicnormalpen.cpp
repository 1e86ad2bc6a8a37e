#include "qgraphicnormalpen.h"

#include "iwbobject.h"
#include "qpenstrokes.h"
#include "qreplayparam.h"
#include "tagioparam.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>

#include <cmath>

namespace {

// Vector output (PDF) writes every path point as text: there each stroke is drawn as one path
// with its points on a grid of 1/NormalPenVectorGrid pixel, counted from the stroke's first
// point, which the writer prints as short whole numbers, instead of one sub-path of nine-digit
// numbers per piece. A recording (QPicture) is vector output too: pages are recorded to be
// replayed into a PDF or onto a printer.
constexpr qreal NormalPenVectorGrid = 8;

bool normalPenToVector(QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    return engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::Picture);
}

QPointF onVectorGrid(QPointF p, QPointF origin)
{
    return QPointF(
        std::round(p.x() * NormalPenVectorGrid) - origin.x(), std::round(p.y() * NormalPenVectorGrid) - origin.y());
}

// The stroke of two or more points as one path in grid units from `origin`: the same smoothed
// pieces as on screen, each starting where the one before ended. A straight piece's first line
// ends on the line it continues, so it is left out.
QPainterPath vectorStrokePath(const QList<QPointF> &line, QPointF origin)
{
    QPainterPath path(onVectorGrid(line[0], origin));
    if (line.size() == 2) {
        path.lineTo(onVectorGrid(line[1], origin));
        return path;
    }
    QPointF p0 = line[0];
    QPointF p1 = line[1];
    bool lastStraight = true;
    for (int i = 2; i < line.size(); ++i) {
        const QGraphicPen::SmoothPiece piece = QGraphicPen::smoothPiece(p0, p1, line[i]);
        if (piece.straight) {
            path.lineTo(onVectorGrid(piece.p1, origin));
            path.lineTo(onVectorGrid(piece.m2, origin));
        } else {
            path.cubicTo(
                onVectorGrid(piece.m1, origin), onVectorGrid(piece.p1, origin), onVectorGrid(piece.m2, origin));
        }
        lastStraight = piece.straight;
        p0 = piece.m2;
        p1 = line[i];
    }
    if (!lastStraight)
        path.lineTo(onVectorGrid(line.last(), origin));
    return path;
}

QRectF pointsBox(const QList<QPointF> &line)
{
    qreal left = line.first().x();
    qreal right = left;
    qreal top = line.first().y();
    qreal bottom = top;
    for (const QPointF &p : line) {
        left = qMin(left, p.x());
        right = qMax(right, p.x());
        top = qMin(top, p.y());
        bottom = qMax(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The box of a piece's points; a curve stays inside the hull of its control points.
QRectF pieceBox(const QGraphicPen::SmoothPiece &piece)
{
    const qreal left = qMin(qMin(piece.p0.x(), piece.m1.x()), qMin(piece.p1.x(), piece.m2.x()));
    const qreal right = qMax(qMax(piece.p0.x(), piece.m1.x()), qMax(piece.p1.x(), piece.m2.x()));
    const qreal top = qMin(qMin(piece.p0.y(), piece.m1.y()), qMin(piece.p1.y(), piece.m2.y()));
    const qreal bottom = qMax(qMax(piece.p0.y(), piece.m1.y()), qMax(piece.p1.y(), piece.m2.y()));
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

} // namespace

QGraphicNormalPen::QGraphicNormalPen() = default;

QString QGraphicNormalPen::getGraphicSubType() const
{
    return QStringLiteral("normalpen");
}

IGraphicBase *QGraphicNormalPen::clone()
{
    auto *copy = new QGraphicNormalPen;
    cloneLines(copy);
    return copy;
}

void QGraphicNormalPen::mousePress(QPointF point)
{
    startLine(point);
    m_rectUpdate = QRectF(0, 0, 0, 0);
    m_pointPrev[0] = point;
    m_pointPrev[1] = point;
}

void QGraphicNormalPen::mouseMove(QPointF point)
{
    extendLine(point);

    // The next painted piece runs from pending point 0 with control point 1 towards the new
    // point, so all three must lie inside the repaint area, or a sharp turn leaves a trail.
    const QPoint a(roundHalfUp(m_pointPrev[0].x()), roundHalfUp(m_pointPrev[0].y()));
    const QPoint b(roundHalfUp(m_pointPrev[1].x()), roundHalfUp(m_pointPrev[1].y()));
    const QPoint c(roundHalfUp(point.x()), roundHalfUp(point.y()));
    const QRectF span(QPointF(qMin(a.x(), qMin(b.x(), c.x())), qMin(a.y(), qMin(b.y(), c.y()))),
        QPointF(qMax(a.x(), qMax(b.x(), c.x())), qMax(a.y(), qMax(b.y(), c.y()))));
    const qreal grow = 5 + m_fPenWidth;
    m_rectUpdate = span.adjusted(-grow, -grow, grow, grow);
}

void QGraphicNormalPen::calcBound()
{
    m_rectGraphic = QPenStrokes::bound(m_listLines, m_fPenWidth + 2);
}

void QGraphicNormalPen::drawLastModify(QPixmap &page, QPixmap &, QRectF *, float zoom)
{
    if (m_listLines.isEmpty() || m_listLines.last().isEmpty())
        return;
    const QList<QPointF> &line = m_listLines.last();

    QPainter painter(&page);
    painter.scale(zoom, zoom);
    if (line.size() == 1) {
        paintDot(&painter, line.first());
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(strokePen());
    const SmoothPiece piece = smoothPiece(m_pointPrev[0], m_pointPrev[1], line.last());
    paintPiece(&painter, piece);
    m_pointPrev[0] = piece.m2;
    m_pointPrev[1] = line.last();
}

void QGraphicNormalPen::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    painter->save();
    clipAndTransform(painter, clip);
    painter->setPen(strokePen());
    painter->setBrush(Qt::NoBrush);
    if (antialias)
        painter->setRenderHint(QPainter::Antialiasing, true);

    const QRectF area = paintableArea(painter);
    if (normalPenToVector(painter)) {
        drawVector(painter, area);
        painter->restore();
        QGraphicBase::draw(painter, clip, antialias);
        return;
    }
    // The clipped area in the pen's own frame, for the pieces of long strokes; null when every
    // piece is drawn.
    const QRectF ownArea = area.isNull() ? QRectF() : ownFrameArea(painter, area);
    for (const QList<QPointF> &line : std::as_const(m_listLines)) {
        if (line.isEmpty())
            continue;
        if (!area.isNull() && !mayShow(painter, area, pointsBox(line), m_fPenWidth))
            continue;
        if (line.size() == 1) {
            paintDot(painter, line.first());
            continue;
        }
        if (line.size() == 2) {
            painter->drawLine(line[0], line[1]);
            continue;
        }
        // Each piece is a closed outline of its own, so a piece that cannot reach the area
        // changes no pixel of it and is left out.
        const qreal reach = m_fPenWidth;
        const auto reaches = [&](const QRectF &box) { return ownArea.isNull() || meetsArea(ownArea, box, reach); };
        QPainterPath path;
        QPointF p0 = line[0];
        QPointF p1 = line[1];
        bool lastStraight = true;
        QPointF end;
        for (int i = 2; i < line.size(); ++i) {
            const SmoothPiece piece = smoothPiece(p0, p1, line[i]);
            if (reaches(pieceBox(piece)))
                addPiece(path, piece);
            lastStraight = piece.straight;
            end = piece.m2;
            p0 = piece.m2;
            p1 = line[i];
        }
        if (!lastStraight && reaches(QRectF(end, line.last()).normalized())) {
            path.moveTo(end);
            path.lineTo(line.last());
        }
        if (path.isEmpty())
            continue;
        painter->strokePath(path, painter->pen());
    }
    painter->restore();
    QGraphicBase::draw(painter, clip, antialias);
}

void QGraphicNormalPen::drawVector(QPainter *painter, const QRectF &area)
{
    QPen pen = painter->pen();
    pen.setWidthF(pen.widthF() * NormalPenVectorGrid);
    const QTransform frame = painter->transform();
    for (const QList<QPointF> &line : std::as_const(m_listLines)) {
        painter->setTransform(frame);
        if (line.isEmpty() || !mayShow(painter, area, pointsBox(line), m_fPenWidth))
            continue;
        if (line.size() == 1) {
            paintDot(painter, line.first());
            continue;
        }
        const QPointF origin = onVectorGrid(line.first(), QPointF());
        painter->translate(origin / NormalPenVectorGrid);
        painter->scale(1 / NormalPenVectorGrid, 1 / NormalPenVectorGrid);
        painter->strokePath(vectorStrokePath(line, origin), pen);
    }
}

int QGraphicNormalPen::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    if (link != 0)
        return link;
    if (m_listLines.isEmpty())
        return 0;

    const QPointF q = LP2GP(point);
    const qreal w = m_fPenWidth;
    for (const QList<QPointF> &line : std::as_const(m_listLines)) {
        if (line.isEmpty())
            continue;
        bool hit;
        if (line.size() == 1) {
            const QPointF c(roundHalfUp(line.first().x()), roundHalfUp(line.first().y()));
            hit = QRectF(c.x() - w / 2, c.y() - w / 2, w, w).contains(q);
        } else {
            QPainterPath path(line.first());
            for (int i = 1; i < line.size(); ++i)
                path.lineTo(line[i]);
            QPainterPathStroker stroker;
            stroker.setWidth(w + 8); // 4 pixels of tolerance on each side
            hit = stroker.createStroke(path).contains(q);
        }
        if (hit)
            return bodyHitCode();
    }
    return 0;
}

void QGraphicNormalPen::replay(QPainter *painter, QReplayParam *replay)
{
    if (!painter || !replay || replay->isStop())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    setGraphicsTransform(painter);
    painter->setPen(strokePen());

    // The page area the object covers now, so that a moved object repaints where it shows.
    const QRectF bound = getRotateBound();
    const QRect area(
        roundHalfUp(bound.left()), roundHalfUp(bound.top()), roundHalfUp(bound.width()), roundHalfUp(bound.height()));

    for (const QList<QPointF> &line : std::as_const(m_listLines)) {
        if (replay->isStop())
            break;
        if (line.size() < 2)
            continue;
        painter->drawLine(line[0], line[1]);
        replayStep(replay, area);
        QPointF pending = line[1];
        for (int i = 2; i < line.size() && !replay->isStop(); ++i) {
            const SmoothPiece piece = smoothPiece(pending, line[i - 1], line[i]);
            paintPiece(painter, piece);
            pending = piece.m2;
            replayStep(replay, area);
        }
    }
    painter->restore();
}

bool QGraphicNormalPen::read(tagIoParam *io)
{
    if (!QGraphicPen::read(io))
        return false;
    auto *element = static_cast<IWBObject *>(io->pNode);
    m_listLines.clear();
    const int count = element->getPolygonCount();
    for (int i = 0; i < count; ++i) {
        QList<QPointF> points;
        if (!element->getPolygonPoints(i, points) || points.isEmpty())
            continue;
        if (!isReadPointListSane(points)) {
            m_listLines.clear();
            return false;
        }
        m_listLines.append(points);
    }
    completeReadBound();
    return true;
}
